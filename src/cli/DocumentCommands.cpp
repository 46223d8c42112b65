#include "DocumentCommands.h"

#include "CommandGuard.h"
#include "model/DeclClasses.h"
#include "model/JsonIO.h"
#include "session/DocumentSession.h"
#include "storage/DateTime.h"
#include "storage/SafeFile.h"
#include "storage/StreamDef.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cerrno>
#include <functional>
#include <map>

namespace {

class EUsage : public std::runtime_error {
public:
    explicit EUsage(const QString& text) : std::runtime_error(text.toStdString()) {}
};

const QString kUsage = kCliUsage;

// A document open in a window is not written over behind its back; the lock is
// held while writing so that no window opens it half-way.
void saveUnlocked(const mTDeclaration& declaration, const QString& file) {
    TDocumentLock lock;
    const QString refused = TDocumentSession::writeLocked(declaration, file, lock);
    if (!refused.isEmpty())
        throw EUsage(refused);
}

// The command's output: straight into its file, or into the text of a stream
// that has none. Output that does not get out is a failure, not a short answer.
void put(QTextStream& out, const QByteArray& bytes) {
    QIODevice* device = out.device();
    if (!device) {
        out << QString::fromUtf8(bytes);
        return;
    }
    out.flush();
    errno = 0;
    if (device->write(bytes) != bytes.size())
        throw EUsage(QStringLiteral("Ошибка записи в стандартный вывод\r") +
                     SystemReason(errno ? errno : EIO));
}

// A value's text as QJsonDocument::Indented writes it at that depth: Qt's own
// text for it, every line after the first moved in by the depth (no string of
// it holds a line break: JSON escapes them).
QByteArray indentedJson(const QJsonValue& v, int depth) {
    QByteArray text;
    if (v.isObject()) {
        text = QJsonDocument(v.toObject()).toJson(QJsonDocument::Indented);
    } else if (v.isArray()) {
        text = QJsonDocument(v.toArray()).toJson(QJsonDocument::Indented);
    } else {
        text = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
        text = text.mid(1, text.size() - 2);
    }
    if (text.endsWith('\n'))
        text.chop(1);
    return text.replace("\n", "\n" + QByteArray(4 * depth, ' '));
}

// The same text as QJsonDocument(declaration.ToJson()).toJson(Indented), written
// one list element at a time: the whole tree of a large declaration would take
// many times the document's size.
void writeJson(const mTDeclaration& declaration, QTextStream& out) {
    QJsonObject top = declaration.JsonWithoutLists();
    std::map<QString, mTDeclaration::JsonList> lists;
    for (mTDeclaration::JsonList& list : declaration.JsonLists()) {
        top.insert(list.key, QJsonArray()); // keeps its place in the key order
        lists.emplace(list.key, std::move(list));
    }
    const QStringList keys = top.keys();
    put(out, "{\n");
    for (qsizetype k = 0; k < keys.size(); ++k) {
        QByteArray member = "    " + indentedJson(keys[k], 0) + ": ";
        const auto list = lists.find(keys[k]);
        if (list == lists.end() || list->second.size == 0) {
            member += indentedJson(top.value(keys[k]), 1);
        } else {
            put(out, member + "[\n");
            const mTDeclaration::JsonList& l = list->second;
            for (int i = 0; i < l.size; ++i)
                put(out,
                    "        " + indentedJson(l.element(i), 2) + (i + 1 < l.size ? ",\n" : "\n"));
            member = "    ]";
        }
        put(out, member + (k + 1 < keys.size() ? ",\n" : "\n"));
    }
    put(out, "}\n");
}

// A command that takes exactly count arguments.
int RunWithArgs(const QStringList& args, QTextStream& err, qsizetype count, const QString& usage,
                const std::function<void()>& body) {
    return RunGuarded(err, [&] {
        if (args.size() != count)
            throw EUsage(kUsage + usage);
        body();
        return 0;
    });
}

} // namespace

int RunNew(const QStringList& args, QTextStream& out, QTextStream& err) {
    Q_UNUSED(out);
    return RunGuarded(err, [&] {
        QString file;
        QDate date = QDate::currentDate();
        for (int i = 0; i < args.size(); ++i) {
            if (args[i] == QLatin1String("--date") && i + 1 < args.size()) {
                date = QDate::fromString(args[++i], QStringLiteral("yyyy-MM-dd"));
                if (!date.isValid())
                    throw EUsage(kCliBadDate);
            } else if (file.isEmpty()) {
                file = args[i];
            } else {
                throw EUsage(kUsage + QStringLiteral("new OUT.dc1 [--date YYYY-MM-DD]"));
            }
        }
        if (file.isEmpty())
            throw EUsage(kUsage + QStringLiteral("new OUT.dc1 [--date YYYY-MM-DD]"));
        mTDeclaration declaration;
        declaration.InitAsNewDocument(TDateTime::fromDate(date));
        saveUnlocked(declaration, file);
        return 0;
    });
}

int RunSave(const QStringList& args, QTextStream& out, QTextStream& err) {
    Q_UNUSED(out);
    return RunWithArgs(args, err, 2, QStringLiteral("save IN OUT.dc1"), [&] {
        mTDeclaration declaration;
        declaration.LoadFromFile(args[0]);
        saveUnlocked(declaration, args[1]);
    });
}

int RunJson(const QStringList& args, QTextStream& out, QTextStream& err) {
    return RunWithArgs(args, err, 1, QStringLiteral("json IN"), [&] {
        mTDeclaration declaration;
        declaration.LoadFromFile(args[0]);
        writeJson(declaration, out);
    });
}

int RunBuild(const QStringList& args, QTextStream& out, QTextStream& err) {
    Q_UNUSED(out);
    return RunWithArgs(args, err, 2, QStringLiteral("build IN.json OUT.dc1"), [&] {
        QFile in(args[0]);
        errno = 0;
        if (!in.open(QIODevice::ReadOnly))
            throw EUsage(StorageMessages::kReadFile + args[0] + u'\r' +
                         SystemReason(errno ? errno : EIO));
        const QJsonObject root = JsonIO::ParseObject(in.readAll(), args[0]);
        // Keys not given keep what the New command would make.
        mTDeclaration declaration;
        declaration.InitAsNewDocument(TDateTime::today());
        declaration.FromJson(root);
        saveUnlocked(declaration, args[1]);
    });
}
