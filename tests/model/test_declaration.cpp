/*
 * Tests mTDeclaration's file format and JSON form. Covered are the streams a new or empty document
 * writes, the sections income flags create, sheet counts, error codes and messages for bad or busy
 * files, damaged files, and reading older editions. The round-trip test builds a declaration with
 * every section through declarationWithEverySection, strips derived values, sets the switches one
 * way or the other, and uses Mutator to give every remaining leaf a value of its own. It then
 * checks through collectUnchanged and differingPaths that only switch-dependent fields are lost on
 * the way through the file.
 */
#include "TestKit.h"
#include "model/DeclClasses.h"
#include "model/JsonIO.h"
#include "storage/DateTime.h"
#include "storage/StgClasses.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace StorageMessages;
using namespace TestKit;

namespace {

// Writes a file of another edition: the signature and version it had, then the
// values body writes.
void writeEdition(const QString& path, const QString& signature, const QByteArray& version,
                  const StorageBody& body) {
    // Bytes 24 to 27 hold the version. In the version row of loadFailures, the first 24 characters
    // are "DLSG", twelve spaces and "Qarv2011", and "0x02" follows. Here they are overwritten with
    // the edition's version, such as "0101", and the file is rewritten.
    QByteArray bytes = writeMeasured(path, body, signature);
    bytes.replace(24, 4, version);
    writeAll(path, bytes);
}

// Yes/no fields that decide which other fields the file holds.
const QStringList kSwitches = {"granted",          "hasConfirmedExpenses", "childrenConst",
                               "disabledConst",    "thirdConst",           "ownMonthlyData",
                               "combinationGiven", "singleParentGiven"};
// The fields those switches leave out of the file, one way or the other.
const QStringList kSwitchedFields = {
    "unconfirmedExpenses", "depreciation",     "expensesTotal",    "labourContractExpenses",
    "labourExpenses",      "materialExpenses", "otherExpenses",    "otherExpenseParts",
    "childrenCount",       "childrenByMonth",  "disabledCount",    "disabledByMonth",
    "thirdCount",          "thirdByMonth",     "monthIncome",      "monthExpense",
    "monthTicked",         "monthCombination", "monthSingleParent"};

// The tree with edit applied to every object in it, outer ones first.
QJsonValue editObjects(const QJsonValue& v, const std::function<void(QJsonObject&)>& edit) {
    // Each object is edited before its children are walked, so values the edit adds or changes are
    // walked too. The input tree is never changed, and scalars come back as they are.
    if (v.isObject()) {
        QJsonObject o = v.toObject();
        edit(o);
        for (auto it = o.begin(); it != o.end(); ++it)
            it.value() = editObjects(it.value(), edit);
        return o;
    }
    if (v.isArray()) {
        QJsonArray a = v.toArray();
        for (auto it = a.begin(); it != a.end(); ++it)
            *it = editObjects(*it, edit);
        return a;
    }
    return v;
}

// Every switch on, or every switch but the deductions' "granted" off.
QJsonValue withSwitches(const QJsonValue& v, bool on) {
    // Only keys named in kSwitches that hold booleans are touched. "granted" is true in both
    // settings, so the deductions stay present even when every other switch is off.
    return editObjects(v, [on](QJsonObject& o) {
        for (auto it = o.begin(); it != o.end(); ++it)
            if (kSwitches.contains(it.key()) && it.value().isBool())
                it.value() = on || it.key() == QLatin1String("granted");
    });
}

// Gives every leaf of a JSON tree a value unlike its default. Strings become a date,
// an amount or a Cyrillic text, whichever the model takes for that key.
class Mutator {
public:
    // accepts_ decides whether a changed tree is kept. A rejected candidate leaves root_ as it
    // was, and the next candidate for that leaf is tried.
    explicit Mutator(std::function<bool(const QJsonObject&)> accepts) : accepts_(accepts) {}

    // counter_ is not reset here, so a second run goes on numbering from where the first stopped
    // and produces other values.
    QJsonObject run(QJsonObject root) {
        root_ = root;
        mutate(QStringList());
        return root_;
    }

private:
    // A path item that reads as an integer indexes an array, and any other item names an object
    // key. For example, {"thirteenSources", "0", "rows"} reaches the first payer's rows.
    static QJsonValue get(const QJsonValue& v, const QStringList& path, int i = 0) {
        if (i == path.size())
            return v;
        bool isIndex = false;
        const int index = path[i].toInt(&isIndex);
        return get(isIndex ? v.toArray().at(index) : v.toObject().value(path[i]), path, i + 1);
    }
    // Rebuilds each level along the path with the leaf put in its place and returns the new root.
    static QJsonValue set(const QJsonValue& v, const QStringList& path, const QJsonValue& leaf,
                          int i = 0) {
        if (i == path.size())
            return leaf;
        bool isIndex = false;
        const int index = path[i].toInt(&isIndex);
        if (isIndex) {
            QJsonArray a = v.toArray();
            a[index] = set(a.at(index), path, leaf, i + 1);
            return a;
        }
        QJsonObject o = v.toObject();
        o[path[i]] = set(o.value(path[i]), path, leaf, i + 1);
        return o;
    }

    bool tryLeaf(const QStringList& path, const QJsonValue& leaf) {
        const QJsonObject candidate = set(root_, path, leaf).toObject();
        if (!accepts_(candidate))
            return false;
        root_ = candidate;
        return true;
    }

    // The tree is re-read from root_ on each call, since leaves changed earlier are already in it.
    // Values under a switch name are left as withSwitches set them.
    void mutate(const QStringList& path) {
        const QJsonValue v = get(root_, path);
        if (!path.isEmpty() && kSwitches.contains(path.last()))
            return;
        if (v.isObject()) {
            // The keys are copied first because root_ is replaced as the children change.
            const QStringList keys = v.toObject().keys();
            for (const QString& k : keys)
                mutate(path + QStringList{k});
        } else if (v.isArray()) {
            for (int i = 0; i < v.toArray().size(); ++i)
                mutate(path + QStringList{QString::number(i)});
        } else if (v.isBool()) {
            // A boolean is simply flipped.
            tryLeaf(path, !v.toBool());
        } else if (v.isNull()) {
            // A null leaf is given an amount string.
            tryLeaf(path, QStringLiteral("12.5"));
        } else if (v.isDouble()) {
            const double d = v.toDouble();
            // For a number d, d+1, d-1, 1 and 2 are tried in that order until the model accepts
            // one.
            for (const double candidate : {d + 1, d - 1, 1.0, 2.0})
                if (tryLeaf(path, candidate))
                    return;
        } else if (v.isString()) {
            // One count per string leaf keeps the values apart. With counter_ at 13, a date
            // becomes 2010-02-14.
            ++counter_;
            static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d$"));
            if (date.match(v.toString()).hasMatch()) {
                tryLeaf(path, QDate(2010, 1 + counter_ % 12, 1 + counter_ % 28)
                                  .toString(QStringLiteral("yyyy-MM-dd")));
                return;
            }
            // Codes take digits only, so many of them, and a share is at most one.
            for (const QString& candidate :
                 {QStringLiteral("Текст №%1 «ё»").arg(counter_),
                  QStringLiteral("%1.%2").arg(1000 + counter_).arg(counter_ % 9 + 1),
                  QString::number(7000 + counter_ % 1000), QString::number(10 + counter_ % 90),
                  QStringLiteral("0.%1").arg(counter_ % 9 + 1)})
                if (tryLeaf(path, candidate))
                    return;
        }
    }

    std::function<bool(const QJsonObject&)> accepts_;
    QJsonObject root_;
    int counter_ = 0;
};

// Leaves of b equal to those of a at the same place, named by path.
void collectUnchanged(const QJsonValue& a, const QJsonValue& b, const QString& path,
                      QStringList& out) {
    // Walks a's shape. Each leaf of a equal to the leaf at the same place in b is recorded by a
    // path such as ".person.surname" or ".rows[0]".
    if (a.isObject()) {
        const QJsonObject ao = a.toObject();
        for (auto it = ao.begin(); it != ao.end(); ++it)
            collectUnchanged(it.value(), b.toObject().value(it.key()), path + '.' + it.key(), out);
    } else if (a.isArray()) {
        for (int i = 0; i < a.toArray().size(); ++i)
            collectUnchanged(a.toArray().at(i), b.toArray().at(i),
                             path + QStringLiteral("[%1]").arg(i), out);
    } else if (a == b) {
        out << path;
    }
}

// Paths of the leaves where a and b differ.
void differingPaths(const QJsonValue& a, const QJsonValue& b, const QString& path,
                    QStringList& out) {
    // The keys of both objects are walked, so a key on only one side is reported. Arrays of
    // different lengths, or values of different kinds, are reported as a single path.
    if (a.isObject() && b.isObject()) {
        QStringList keys = a.toObject().keys() + b.toObject().keys();
        keys.removeDuplicates();
        for (const QString& k : keys)
            differingPaths(a.toObject().value(k), b.toObject().value(k), path + '.' + k, out);
    } else if (a.isArray() && b.isArray() && a.toArray().size() == b.toArray().size()) {
        for (int i = 0; i < a.toArray().size(); ++i)
            differingPaths(a.toArray().at(i), b.toArray().at(i),
                           path + QStringLiteral("[%1]").arg(i), out);
    } else if (a != b) {
        out << path;
    }
}

QString differences(const QJsonValue& a, const QJsonValue& b) {
    QStringList out;
    differingPaths(a, b, QString(), out);
    return out.join(QStringLiteral(", "));
}

// On failure, the macro prints only the differing paths instead of both whole objects.
#define COMPARE_JSON(actual, expected)                                                             \
    do {                                                                                           \
        const QString diff = differences(QJsonValue(actual), QJsonValue(expected));                \
        QVERIFY2(diff.isEmpty(), qPrintable(diff));                                                \
    } while (false)

// Removes the values the model derives from others, so the rest can vary freely.
QJsonValue withoutDerived(const QJsonValue& v) {
    // These values are derived, so after a change elsewhere they would no longer match. They are
    // dropped so the model computes them again.
    return editObjects(v, [](QJsonObject& o) {
        o.remove(QStringLiteral("incomeInRubles"));
        o.remove(QStringLiteral("taxInRubles"));
        // A 13 percent payer's total is the sum of its rows; elsewhere it is entered.
        if (o.contains(QStringLiteral("rows")))
            o.remove(QStringLiteral("totalIncome"));
    });
}

std::unique_ptr<mTDeclaration> declarationWithEverySection() {
    auto d = std::make_unique<mTDeclaration>();
    d->InitAsNewDocument(TDateTime::fromYmd(2012, 2, 1));
    // 15 turns on every section. incomeFlagsRebuildSections shows 14 dropping the 13 and 30
    // percent lists.
    d->SetIncomeFlags(15);
    // Both 13 percent lists get one payer with two rows in month 1, and month values 0, 2, …, 10
    // roubles for months 0, 2, …, 10.
    for (auto* list : {&d->thirteenSources, &d->thirteenNrSources}) {
        mTThirteenPercent& p = list->Get(list->Add());
        // Rows as the income dialog makes them: always in a month.
        mTThirteenPercent::IncomeRow row;
        row.month = 1;
        p.AddRow(row);
        p.AddRow(row);
        for (int m = 0; m < 12; m += 2)
            p.SetMonthValue(m, Money::fromRoubles(m));
    }
    d->thirtyFiveSources.Add();
    d->thirtySources.Add();
    d->currencyIncomes.Add();
    d->businessActivities.Add();
    d->businessActivities.Add();
    // The second activity has no confirmed expenses, so both settings of that switch are present
    // in the defaults.
    d->businessActivities.Get(1).hasConfirmedExpenses = 0;
    d->repetitIncomes.Add();
    d->notifiedPayments.Add();
    // The deduction is granted, with two child-education entries and two pension contracts, so its
    // lists are not empty.
    d->socialDeduction.FromJson(
        QJsonObject{{"granted", true},
                    {"childEducation", QJsonArray{"1", "2"}},
                    {"pensionContracts", QJsonArray{QJsonObject{}, QJsonObject{}}}},
        QStringLiteral("socialDeduction"));
    return d;
}

} // namespace

class TestDeclaration : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // The saved size must equal ComputeFileSize, and the declaration stream must match these
    // frames from byte 60 on. The file must then hold the agents' section before the tax payments
    // and end with an empty @Nalog count.
    void newDocumentFrames() {
        mTDeclaration d;
        d.InitAsNewDocument(TDateTime::fromYmd(2011, 1, 1));
        const QString file = path("new.dc1");
        d.SaveToFile(file);
        const QByteArray bytes = readAll(file);
        QCOMPARE(bytes.size(), d.ComputeFileSize());
        const QByteArray declInfo =
            frames({"@DeclInfo", "",  "",  "0", "0", "40544", "0", "5", "0",
                    "1",         "1", "0", "0", "0", "0",     "0", "0", "0",
                    "0",         "0", "0", "",  "0", "",      "",  "0", "@PersonName"});
        QCOMPARE(bytes.mid(60, declInfo.size()), declInfo);
        // Bit 0 alone: the agents' section with four empty lists, then the deductions.
        QVERIFY(bytes.contains(frames({"@DeclInquiry", "0", "0", "0", "0"})));
        QVERIFY(bytes.indexOf("@DeclInquiry") < bytes.indexOf("@Nalog"));
        QVERIFY(bytes.endsWith(frames({"@Nalog", "0"})));
    }

    // A declaration without InitAsNewDocument has no income, so neither the agents' section nor
    // the @Pens stream is written, yet it loads back to the same JSON.
    void noIncomeMeansNoDeductionStreams() {
        mTDeclaration d;
        const QString file = path("none.dc1");
        d.SaveToFile(file);
        const QByteArray bytes = readAll(file);
        QCOMPARE(bytes.size(), d.ComputeFileSize());
        QVERIFY(bytes.contains("@PersonName"));
        QVERIFY(bytes.contains("@WorkPhone"));
        QVERIFY(!bytes.contains("@DeclInquiry"));
        QVERIFY(!bytes.contains("@Pens"));
        QVERIFY(bytes.endsWith(frames({"@Nalog", "0"})));
        mTDeclaration back;
        back.LoadFromFile(file);
        QCOMPARE(back.ToJson(), d.ToJson());
    }

    // Going from 15 to 14 clears bit 0 and empties the 13 and 30 percent lists, while the currency
    // list is kept. Setting the bit again brings nothing back.
    void incomeFlagsRebuildSections() {
        mTDeclaration d;
        d.SetIncomeFlags(15);
        d.thirteenSources.Add();
        d.thirtySources.Add();
        d.currencyIncomes.Add();
        d.SetIncomeFlags(14);
        QCOMPARE(d.thirteenSources.Count(), 0);
        QCOMPARE(d.thirtySources.Count(), 0);
        QCOMPARE(d.currencyIncomes.Count(), 1);
        d.SetIncomeFlags(15);
        QCOMPARE(d.thirteenSources.Count(), 0);
        QCOMPARE(d.currencyIncomes.Count(), 1);
    }

    // Remove throws std::out_of_range on an index outside the list and leaves the list as it was.
    void removingAWrongIndexChangesNothing() {
        mTDeclaration d;
        d.SetIncomeFlags(mTDeclaration::kFlagCurrency);
        d.currencyIncomes.Get(d.currencyIncomes.Add()).sourceName = QStringLiteral("первый");
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, d.currencyIncomes.Remove(1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, d.currencyIncomes.Remove(-1));
        QCOMPARE(d.currencyIncomes.Count(), 1);
        d.currencyIncomes.Remove(0);
        QCOMPARE(d.currencyIncomes.Count(), 0);
    }

    // With counting on and 2 sheets entered, UpdateAutoSheets(3) gives 5, and UpdateAutoSheets(5)
    // then gives 7, because the earlier 3 are replaced, not added to. SetAttachmentSheets is
    // ignored while counting is on. With counting off, UpdateAutoSheets(9) only records 9 in
    // autoCountedSheets, and SetAttachmentSheets(10) takes effect.
    void sheetCounts() {
        mTDeclaration d;
        d.autoCountSheets = 1;
        d.attachmentSheets = 2;
        d.UpdateAutoSheets(3);
        QCOMPARE(d.attachmentSheets, 5);
        d.UpdateAutoSheets(5);
        QCOMPARE(d.attachmentSheets, 7);
        d.SetAttachmentSheets(10);
        QCOMPARE(d.attachmentSheets, 7);
        d.autoCountSheets = 0;
        d.UpdateAutoSheets(9);
        QCOMPARE(d.attachmentSheets, 7);
        QCOMPARE(d.autoCountedSheets, 9);
        d.SetAttachmentSheets(10);
        QCOMPARE(d.attachmentSheets, 10);
    }

    // Every field given a value of its own survives JSON -> file -> JSON, under one
    // setting of the switches or the other.
    void completeDeclarationRoundTrip() {
        const QJsonObject defaults = declarationWithEverySection()->ToJson();
        // A tree is accepted whenever a fresh declaration can take it without an EJsonError.
        Mutator mutator([](const QJsonObject& o) {
            try {
                mTDeclaration probe;
                probe.FromJson(o);
                return true;
            } catch (const EJsonError&) {
                return false;
            }
        });
        QList<QStringList> lostUnder;
        for (const bool on : {true, false}) {
            // Derived values are removed so the mutator can change their inputs freely, and the
            // switches are set for this pass.
            const QJsonObject start = withSwitches(withoutDerived(defaults), on).toObject();
            mTDeclaration built;
            built.FromJson(mutator.run(start));
            const QJsonObject expected = built.ToJson();

            QStringList unchanged;
            // Compared with the defaults under the same switches, every leaf must have changed
            // except incomeFlags and the switches themselves.
            collectUnchanged(withSwitches(defaults, on), expected, QString(), unchanged);
            // incomeFlags stays 15 so that every section exists.
            unchanged.removeAll(QStringLiteral(".incomeFlags"));
            for (const QString& sw : kSwitches)
                unchanged.removeIf([&](const QString& p) { return p.endsWith('.' + sw); });
            QVERIFY2(unchanged.isEmpty(), qPrintable(unchanged.join(", ")));

            const QString file = path(QStringLiteral("complete%1.dc1").arg(on));
            built.SaveToFile(file);
            QCOMPARE(QFileInfo(file).size(), built.ComputeFileSize());
            mTDeclaration loaded;
            loaded.LoadFromFile(file);
            QStringList lost;
            // After the file round trip, only fields the switches leave out may differ. The field
            // is the last path item without its index, so ".a.childrenByMonth[3]" gives
            // "childrenByMonth".
            differingPaths(expected, loaded.ToJson(), QString(), lost);
            for (const QString& p : lost) {
                const QString field = p.section('.', -1).section('[', 0, 0);
                QVERIFY2(kSwitchedFields.contains(field), qPrintable(p));
            }
            lostUnder << lost;

            // What was loaded saves to the same bytes.
            const QString again = path(QStringLiteral("again%1.dc1").arg(on));
            loaded.SaveToFile(again);
            QCOMPARE(readAll(again), readAll(file));
        }
        // A field lost under one setting must be kept under the other, so every field is stored in
        // at least one of them.
        for (const QString& p : lostUnder[0])
            QVERIFY2(!lostUnder[1].contains(p), qPrintable(p + " is never stored"));
    }

    // Texts equal to stream names must load as plain values, not be taken for the start of a
    // stream.
    void userTextsThatLookLikeMarkers() {
        auto d = declarationWithEverySection();
        d->person.surname = QStringLiteral("@DeclInfo");
        d->person.city = QStringLiteral("@PersonAddress");
        d->person.firstName = QStringLiteral("@PersonAddress");
        d->thirteenSources.Get(0).sourceName = QStringLiteral("@Nalog");
        d->thirteenSources.Get(0).sourceInn = QStringLiteral("@DeclInquiry");
        d->notifiedPayments.Get(0).paymentLabel = QStringLiteral("@NalogSub000");
        d->currencyIncomes.Get(0).sourceName = QStringLiteral("@Pens");
        const QString file = path("markers.dc1");
        d->SaveToFile(file);
        mTDeclaration loaded;
        loaded.LoadFromFile(file);
        COMPARE_JSON(loaded.ToJson(), d->ToJson());
    }

    // Saving must not change any value in the declaration, derived ones included.
    void calculationInputsAreNotTouchedBySaving() {
        auto d = declarationWithEverySection();
        const QJsonObject before = d->ToJson();
        d->SaveToFile(path("same.dc1"));
        QCOMPARE(d->ToJson(), before);
    }

    // A text with no windows-1251 form aborts the save with mEBadText naming the text. The old
    // file's bytes stay as they were, and no second file starting with "keep", hidden or not, is
    // left beside it.
    void aFailedSaveKeepsTheOldFile() {
        const QString file = path("keep.dc1");
        auto d = declarationWithEverySection();
        d->SaveToFile(file);
        const QByteArray old = readAll(file);
        d->businessActivities.Get(0).activityCode = QStringLiteral("漢字");
        try {
            d->SaveToFile(file);
            QFAIL("a text without a windows-1251 form was saved");
        } catch (const mEBadText& e) {
            QVERIFY(e.message().contains(QStringLiteral("漢字")));
        }
        QCOMPARE(readAll(file), old);
        QCOMPARE(QDir(dir.path()).entryList({"keep*"}, QDir::Files | QDir::Hidden).size(), 1);
    }

    // Each row gives the file's bytes and the message, error code and context code the exception
    // must carry.
    void loadFailures_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("errorCode");
        QTest::addColumn<int>("contextCode");
        // header() gives a valid file head, to which the rows below add stream frames.
        const QByteArray head = header();
        QTest::newRow("not a container") << QByteArray("PK\x03\x04 not a declaration at all, "
                                                       "but long enough for a header.....")
                                         << kBadFormat << 68 << 391;
        QTest::newRow("version not numeric") << QByteArray("DLSG            Qarv2011"
                                                           "0x02" +
                                                           QByteArray(32, 'F'))
                                             << kBadFormat << 392 << 0;
        // Not a storage error of the opening kind, so it keeps no context.
        QTest::newRow("empty file") << QByteArray() << kZeroLength << 25 << 0;
        QTest::newRow("no declaration stream")
            << head + frames({"@Other"}) << kNoStream << 210 << 0;
        QTest::newRow("value not a number")
            << head + frames({"@DeclInfo", "", "", "x"}) << kBadFormat << 397 << 0;
        QTest::newRow("cut short")
            << head + frames({"@DeclInfo", "7701"}) << kBadFormat << 300 << 0;
        // The declaration stream is complete, but the declarant's @PersonName stream never
        // follows.
        QTest::newRow("missing person")
            << head + frames({"@DeclInfo", "",  "",  "0", "0", "40544", "0", "5", "0",
                              "0",         "1", "0", "0", "0", "0",     "0", "0", "0",
                              "0",         "0", "0", "",  "0", "",      "",  "0"})
            << kNoStream << 210 << 371;
    }
    void loadFailures() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, errorCode);
        QFETCH(int, contextCode);
        const QString file = path("fail.dc1");
        writeAll(file, bytes);
        try {
            mTDeclaration d;
            d.LoadFromFile(file);
            QFAIL("a bad file loaded");
        } catch (const mEPrivBase& e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(int(e.errorCode()), errorCode);
            QCOMPARE(int(e.contextCode()), contextCode);
        }
    }

    // Covers a file that is missing, a file held open by a loader, and a target folder that does
    // not exist.
    void aMissingFileAndABusyFile() {
        try {
            mTDeclaration d;
            d.LoadFromFile(path("absent.dc1"));
            QFAIL("loaded a missing file");
        } catch (const mEBadStorage& e) {
            QCOMPARE(int(e.contextCode()), 390);
            QCOMPARE(e.message(), kReadFile + path("absent.dc1"));
        }
        const QString file = path("busy.dc1");
        mTDeclaration().SaveToFile(file);
        // holder keeps the file held until the end of the slot, through the save attempt below.
        mTFileLoader holder(file, 0, true);
        try {
            mTDeclaration().SaveToFile(file);
            QFAIL("saved over a busy file");
        } catch (const mEBadStorage& e) {
            QCOMPARE(int(e.errorCode()), 21);
            QCOMPARE(int(e.contextCode()), 389);
        }
        // A folder that does not exist: the file cannot be created, and the
        // message says it is writing that failed, and why.
        const QString nowhere = path("no such folder/new.dc1");
        try {
            mTDeclaration().SaveToFile(nowhere);
            QFAIL("saved into a missing folder");
        } catch (const mEBadStorage& e) {
            QCOMPARE(int(e.errorCode()), 20);
            QCOMPARE(int(e.contextCode()), 389);
            QCOMPARE(e.message(),
                     kWriteFile + nowhere + QStringLiteral("\rфайл или папка не найдены"));
        }
    }

    // The payment count in the @Nalog stream is raised from 1 to 5 while only one payment stream
    // exists, so opening the second one must throw mEOpenStream.
    void aCountLargerThanTheStreams() {
        auto d = declarationWithEverySection();
        const QString file = path("count.dc1");
        d->SaveToFile(file);
        QByteArray bytes = readAll(file);
        // Five notified payments announced, one present.
        QVERIFY(bytes.contains(frames({"@Nalog", "1"})));
        // replace changes every occurrence, and the check above shows there is at least one.
        bytes.replace(frames({"@Nalog", "1"}), frames({"@Nalog", "5"}));
        writeAll(file, bytes);
        mTDeclaration loaded;
        QVERIFY_THROWS_EXCEPTION(mEOpenStream, loaded.LoadFromFile(file));
    }

    // A damaged file never crashes, hangs or escapes as anything but a storage error.
    void damagedFilesFailCleanly() {
        auto d = declarationWithEverySection();
        const QString good = path("good.dc1");
        d->SaveToFile(good);
        const QByteArray bytes = readAll(good);
        const QString file = path("damaged.dc1");
        int loaded = 0;
        auto attempt = [&](const QByteArray& content) {
            writeAll(file, content);
            try {
                mTDeclaration probe;
                probe.LoadFromFile(file);
                ++loaded;
            } catch (const mEPrivBase&) {
            }
        };
        // Truncated copies are tried every 7 bytes, from an empty file up to one byte short of the
        // full length.
        for (qsizetype cut = 0; cut < bytes.size(); cut += 7)
            attempt(bytes.left(cut));
        // A fixed seed makes every run try the same 400 damaged copies, each with three bytes set
        // to random values.
        QRandomGenerator random(2011);
        for (int i = 0; i < 400; ++i) {
            QByteArray content = bytes;
            for (int k = 0; k < 3; ++k)
                content[random.bounded(int(content.size()))] = char(random.bounded(256));
            attempt(content);
        }
        // Successful loads from both loops must stay below 400, so damage has to be detected at
        // least part of the time.
        QVERIFY(loaded < 400);
    }

    void trailingZerosLoad() {
        auto d = declarationWithEverySection();
        const QString file = path("zeros.dc1");
        d->SaveToFile(file);
        // 512 zero bytes after the last stream must not stop the file from loading.
        writeAll(file, readAll(file) + QByteArray(512, '\0'));
        mTDeclaration loaded;
        loaded.LoadFromFile(file);
        COMPARE_JSON(loaded.ToJson(), d->ToJson());
    }

    // The expected income is saved inside @DeclBusiness, and only frames after that marker are
    // changed. The loaded value of 200 shows the business section's copy is the one read.
    void businessSecondCopiesWin() {
        mTDeclaration d;
        d.SetIncomeFlags(mTDeclaration::kFlagBusiness);
        d.expectedIncome = Money::fromRoubles(100);
        d.representativeDocument = QStringLiteral("первая");
        const QString file = path("copies.dc1");
        d.SaveToFile(file);
        QByteArray bytes = readAll(file);
        // Change the copies in the business section only.
        const qsizetype business = bytes.indexOf("@DeclBusiness");
        QVERIFY(business > 0);
        QByteArray tail = bytes.mid(business);
        // 100 roubles is written as the text "100".
        QVERIFY(tail.contains(frames({"100"})));
        tail.replace(frames({"100"}), frames({"200"}));
        writeAll(file, bytes.left(business) + tail);
        mTDeclaration loaded;
        loaded.LoadFromFile(file);
        QCOMPARE(loaded.expectedIncome, Money::fromRoubles(200));
        QCOMPARE(loaded.representativeDocument, QStringLiteral("первая"));
    }

    // Amounts up to the full range of the money type survive the file.
    void extremeAmountsRoundTrip() {
        // A large value and both extremes of qint64 must load back with the same raw value.
        for (const qint64 raw : {qint64(1000000000000005000), std::numeric_limits<qint64>::max(),
                                 std::numeric_limits<qint64>::min()}) {
            mTDeclaration d;
            d.expectedIncome = Money::fromRaw(raw);
            const QString file = path("extreme.dc1");
            d.SaveToFile(file);
            mTDeclaration loaded;
            loaded.LoadFromFile(file);
            QCOMPARE(loaded.expectedIncome.raw(), raw);
        }
    }

    // Older editions: what each stored of the declarant, and nothing else is taken.
    void oldestEdition() {
        const QString file = path("2004.dc1");
        // A 2004 edition holds only the declarant. The inspection code written in @DeclInfo must
        // be ignored.
        writeEdition(file, QStringLiteral("Qarv2004"), "0101", [](mTDocumentStorage& s) {
            s.BeginStream(QStringLiteral("@DeclInfo"));
            s.WriteText(QStringLiteral("7701"));
            s.BeginStream(QStringLiteral("@PersonName"));
            for (const char* t : {"Петров", "Пётр", "Петрович", "770100000000", "r1", "r2"})
                s.WriteText(QString::fromUtf8(t));
            s.BeginStream(QStringLiteral("@PersonDocument"));
            s.WriteInt16(21);
            s.WriteText(QStringLiteral("Паспорт гражданина РФ"));
            s.WriteText(QStringLiteral("45 01 123456"));
            s.WriteText(QStringLiteral("02.03.2001"));
            // Dates are read day first, so 02.03.2001 is 2 March and 4.5.1970 is 4 May.
            s.WriteText(QStringLiteral("4.5.1970"));
            s.WriteText(QStringLiteral("ОВД Арбат"));
            s.WriteText(QStringLiteral("Москва"));
            s.BeginStream(QStringLiteral("@Foreigner"));
            for (const char* t : {"1", "РОССИЯ", "", "643"})
                s.WriteText(QString::fromUtf8(t));
            s.BeginStream(QStringLiteral("@PersonAddress"));
            s.WriteText(QStringLiteral("101000"));
            s.WriteInt16(77);
            // Eight address texts. The fifth, "Тверская", becomes the street and the eighth, "5",
            // becomes the flat.
            for (const char* t : {"г. Москва", "", "Москва", "", "Тверская", "1", "", "5"})
                s.WriteText(QString::fromUtf8(t));
        });
        mTDeclaration d;
        d.LoadFromFile(file);
        const mTPersonInformation& p = d.person;
        QCOMPARE(p.surname, QStringLiteral("Петров"));
        QCOMPARE(p.reservedText2, QStringLiteral("r2"));
        QCOMPARE(TDateTime::toDate(p.idDocIssueDate), QDate(2001, 3, 2));
        QCOMPARE(TDateTime::toDate(p.birthDate), QDate(1970, 5, 4));
        QCOMPARE(p.idDocIssuer, QStringLiteral("ОВД Арбат"));
        QCOMPARE(p.birthPlace, QStringLiteral("Москва"));
        QCOMPARE(p.regionCode, qint16(77));
        QCOMPARE(p.street, QStringLiteral("Тверская"));
        QCOMPARE(p.flat, QStringLiteral("5"));
        // Fields this edition did not store keep the values of a new mTPersonInformation.
        const mTPersonInformation fresh;
        QCOMPARE(p.addressKind, fresh.addressKind);
        QCOMPARE(p.okato, fresh.okato);
        QCOMPARE(p.homePhone, fresh.homePhone);
        QCOMPARE(p.foreignHomePhone1, fresh.foreignHomePhone1);
        // Nothing but the declarant comes from an older edition.
        QVERIFY(d.inspectionCode.isEmpty());
        QCOMPARE(d.incomeFlags(), quint8(0));
    }

    void recentEditionGivesTheWholeDeclarant() {
        mTPersonInformation person;
        person.surname = QStringLiteral("Сидорова");
        person.addressKind = 1;
        person.okato = QStringLiteral("45286555000");
        person.homePhone = QStringLiteral("+7 495 000-00-00");
        person.foreignWorkPhone2 = QStringLiteral("раб.");
        person.reservedFlag = 1;
        const QString file = path("2009.dc1");
        // A 2009 edition stores the declarant in the current layout, so every field loads. The
        // code and the 15 in @DeclInfo are ignored, and taxpayerKind keeps its default of 5.
        writeEdition(file, QStringLiteral("Qarv2009"), "0102", [&](mTDocumentStorage& s) {
            s.BeginStream(QStringLiteral("@DeclInfo"));
            s.WriteText(QStringLiteral("7701"));
            s.WriteInt16(15);
            person.SaveToStorage(s);
        });
        mTDeclaration d;
        d.LoadFromFile(file);
        QCOMPARE(d.person.ToJson(), person.ToJson());
        QVERIFY(d.inspectionCode.isEmpty());
        QCOMPARE(d.incomeFlags(), quint8(0));
        QCOMPARE(d.taxpayerKind, quint8(5));
    }

    void otherSignatureReadsTheCommonCore() {
        const QString file = path("other.dc1");
        // The other signature is read for the declarant core only. The name stream here has four
        // texts, and reservedText2 still loads as "0".
        writeEdition(file, QStringLiteral("Decl2003"), "0101", [](mTDocumentStorage& s) {
            s.BeginStream(QStringLiteral("@DeclInfo"));
            s.BeginStream(QStringLiteral("@PersonName"));
            for (const char* t : {"Орлов", "Олег", "", "123"})
                s.WriteText(QString::fromUtf8(t));
            s.BeginStream(QStringLiteral("@PersonDocument"));
            s.WriteInt16(10);
            s.WriteText(QStringLiteral("Паспорт иностранного гражданина"));
            s.WriteText(QStringLiteral("AB 1"));
            s.WriteText(QStringLiteral("01.01.2000"));
            s.WriteText(QStringLiteral("01.01.1960"));
            s.BeginStream(QStringLiteral("@Foreigner"));
            // Only the citizenship kind "2" and an empty text are given, yet the test expects the
            // citizenship code to load as "643".
            s.WriteText(QStringLiteral("2"));
            s.WriteText(QStringLiteral(""));
            s.BeginStream(QStringLiteral("@PersonAddress"));
            s.WriteText(QStringLiteral("190000"));
            s.WriteInt16(78);
            for (int i = 0; i < 8; ++i)
                s.WriteText(QStringLiteral("a%1").arg(i));
        });
        mTDeclaration d;
        d.LoadFromFile(file);
        const mTPersonInformation fresh;
        QCOMPARE(d.person.surname, QStringLiteral("Орлов"));
        QCOMPARE(d.person.reservedText2, QStringLiteral("0"));
        QCOMPARE(d.person.idDocKind, qint16(10));
        QCOMPARE(TDateTime::toDate(d.person.birthDate), QDate(1960, 1, 1));
        QCOMPARE(d.person.idDocIssuer, fresh.idDocIssuer);
        QCOMPARE(d.person.citizenshipKind, QStringLiteral("2"));
        QCOMPARE(d.person.citizenshipCode, QStringLiteral("643"));
        QCOMPARE(d.person.regionCode, qint16(78));
        QCOMPARE(d.person.flat, QStringLiteral("a7"));
    }

    // A 2010 edition without a @Foreigner stream leaves the citizenship at "РОССИЯ" and "643". The
    // ninth address text, "7010", becomes okato.
    void missingForeignBlockKeepsCitizenshipDefaults() {
        const QString file = path("noforeign.dc1");
        mTPersonInformation person;
        person.citizenshipCountry = QStringLiteral("ГЕРМАНИЯ");
        person.city = QStringLiteral("Тула");
        writeEdition(file, QStringLiteral("Qarv2010"), "0102", [&](mTDocumentStorage& s) {
            s.BeginStream(QStringLiteral("@DeclInfo"));
            // The declarant's streams without "@Foreigner".
            s.BeginStream(QStringLiteral("@PersonName"));
            for (int i = 0; i < 6; ++i)
                s.WriteText(QString());
            s.BeginStream(QStringLiteral("@PersonDocument"));
            s.WriteInt16(21);
            for (int i = 0; i < 2; ++i)
                s.WriteText(QString());
            s.WriteReal(40000);
            s.WriteReal(30000);
            s.WriteText(QString());
            s.WriteText(QString());
            s.WriteByte(0);
            s.BeginStream(QStringLiteral("@PersonAddress"));
            // The address stream starts with a byte here and has nine texts after the region code.
            s.WriteByte(1);
            s.WriteText(QStringLiteral("300000"));
            s.WriteInt16(71);
            for (const char* t : {"Тульская область", "", "Тула", "", "", "", "", "", "7010"})
                s.WriteText(QString::fromUtf8(t));
            for (const char* stream : {"@HomePhone", "@WorkPhone"}) {
                s.BeginStream(QString::fromLatin1(stream));
                s.WriteText(QString());
                s.WriteText(QString());
            }
        });
        mTDeclaration d;
        d.LoadFromFile(file);
        QCOMPARE(d.person.city, QStringLiteral("Тула"));
        QCOMPARE(d.person.okato, QStringLiteral("7010"));
        QCOMPARE(d.person.citizenshipCountry, QStringLiteral("РОССИЯ"));
        QCOMPARE(d.person.citizenshipCode, QStringLiteral("643"));
    }
};

QTEST_GUILESS_MAIN(TestDeclaration)
#include "test_declaration.moc"
