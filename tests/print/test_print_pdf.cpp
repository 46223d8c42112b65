// The printed form of the real module, written by qarv-cli pdf and read back
// with pdftotext: what the XML holds is on the page of its sheet, long sheets
// flow over copies of their page with nothing lost, nothing overlaps or leaves
// the page. A value in cells reads as one word: its cells' characters joined,
// the dashes of unused cells dropped.

#include "TestKit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <algorithm>
#include <map>

namespace {

struct Run {
    int code = -1;
    QString out, err;
};

Run run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The export tests' declarations.
QString exportData(const QString& name) {
    return QStringLiteral(QARV_SOURCE_DIR "/tests/export/data/") + name;
}

Run cli(const QStringList& args) {
    return run(QStringLiteral(QARV_BIN_DIR "/qarv-cli"), args);
}

struct Box {
    double x0, y0, x1, y1;
    QString word;
};

// The word boxes of every page, and the page size, from pdftotext -bbox.
QList<QList<Box>> wordBoxes(const QString& pdf, QSizeF* size) {
    const Run r = run(QStringLiteral("pdftotext"), {"-bbox", "-enc", "UTF-8", pdf, "-"});
    QList<QList<Box>> pages;
    static const QRegularExpression page(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)"));
    for (const QString& line : r.out.split(QLatin1Char('\n'))) {
        if (const auto m = page.match(line); m.hasMatch()) {
            *size = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            pages.append(QList<Box>());
        } else if (const auto w = word.match(line); w.hasMatch() && !pages.isEmpty()) {
            QString text = w.captured(5);
            text.replace("&amp;", "&")
                .replace("&lt;", "<")
                .replace("&gt;", ">")
                .replace("&quot;", "\"");
            pages.last().append({w.captured(1).toDouble(), w.captured(2).toDouble(),
                                 w.captured(3).toDouble(), w.captured(4).toDouble(), text});
        }
    }
    return pages;
}

// The words of each page in reading order, the characters of neighbouring
// cells (one cell's width apart on one line) joined into one word, without the
// dashes of unused cells (a field of dashes alone stays as it is) and the
// percent sign after a rate.
QList<QStringList> pageWords(const QString& pdf) {
    QSizeF size;
    QList<QStringList> pages;
    for (QList<Box> boxes : wordBoxes(pdf, &size)) {
        std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
            return qRound(a.y0) != qRound(b.y0) ? a.y0 < b.y0 : a.x0 < b.x0;
        });
        QStringList words;
        const Box* last = nullptr;
        for (const Box& b : boxes) {
            const bool cell = b.word.size() == 1;
            if (cell && last && last->word.size() == 1 && qAbs(last->y0 - b.y0) < 0.5 &&
                qAbs((b.x0 - last->x0) - 13) < 1.5)
                words.last() += b.word;
            else
                words << b.word;
            last = &b;
        }
        for (QString& w : words) {
            if (w.size() > 1 && w.count(QLatin1Char('-')) < w.size())
                w.remove(QLatin1Char('-'));
            if (w.size() > 1 && w.endsWith(QLatin1Char('%')))
                w.chop(1);
        }
        pages << words;
    }
    return pages;
}

// An element of the XML with its attributes, and its children.
struct Node {
    QString name;
    std::vector<std::pair<QString, QString>> attrs;
    std::vector<Node> children;
    QString attr(const QString& n) const {
        for (const auto& [k, v] : attrs)
            if (k == n)
                return v;
        return {};
    }
    void collect(const QString& n, std::vector<const Node*>& out) const {
        for (const Node& c : children) {
            if (c.name == n)
                out.push_back(&c);
            c.collect(n, out);
        }
    }
    std::vector<const Node*> all(const QString& n) const {
        std::vector<const Node*> out;
        collect(n, out);
        return out;
    }
};

Node parseXml(QString text) {
    text.remove(0, text.indexOf(QLatin1String("?>")) + 2);
    QXmlStreamReader r(text);
    Node root;
    std::vector<Node*> path;
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            Node* n = &root;
            if (!path.empty()) {
                path.back()->children.emplace_back();
                n = &path.back()->children.back();
            }
            n->name = r.name().toString();
            for (const auto& a : r.attributes())
                n->attrs.emplace_back(a.name().toString(), a.value().toString());
            path.push_back(n);
        } else if (t == QXmlStreamReader::EndElement) {
            path.pop_back();
        }
    }
    return root;
}

// The first page holding all these words in this order (0-based), -1 for none.
int pageWith(const QList<QStringList>& pages, const QStringList& phrase) {
    for (int i = 0; i < pages.size(); ++i) {
        const QStringList& w = pages[i];
        for (int k = 0; k + phrase.size() <= w.size(); ++k)
            if (w.mid(k, phrase.size()) == phrase)
                return i;
    }
    return -1;
}

QStringList words(const QString& s) {
    return s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Every single-word value of the element is on the page.
void expectValuesOn(const QStringList& page, const Node& n, const QString& where) {
    for (const auto& [name, value] : n.attrs)
        if (!value.contains(QLatin1Char(' ')))
            QVERIFY2(page.contains(value), qPrintable(where + ": " + name + "=" + value));
}

// The form's order: 35 percent is section 3, 9 percent section 4.
const std::map<QString, QString> kSections = {{"НалБаза13", "Раздел 1."},
                                              {"НалБаза30", "Раздел 2."},
                                              {"НалБаза35", "Раздел 3."},
                                              {"НалБаза9", "Раздел 4."},
                                              {"НалБаза15", "Раздел 5."}};

// A resident with count sources at 13 percent; one name long enough to wrap.
QByteArray manySources(int count) {
    QJsonObject d =
        QJsonDocument::fromJson(TestKit::readAll(exportData("new_document.json"))).object();
    QJsonArray sources;
    for (int i = 0; i < count; ++i) {
        QString name = QStringLiteral("ООО Источник %1").arg(i);
        if (i == 500)
            name = QStringLiteral("Общество с ограниченной ответственностью ").repeated(6) +
                   QStringLiteral("Ж").repeated(150);
        sources.append(QJsonObject{
            {"sourceInn", QStringLiteral("77%1").arg(i, 8, 10, QLatin1Char('0'))},
            {"sourceKpp", "770101001"},
            {"sourceOkato", "45286552000"},
            {"sourceName", name},
            {"taxWithheld", "130"},
            {"taxableIncome", "1000"},
            {"taxComputed", "130"},
            {"rows",
             QJsonArray{QJsonObject{{"incomeCode", 2000}, {"amount", "1000"}, {"month", 1}}}}});
    }
    d["thirteenSources"] = sources;
    return QJsonDocument(d).toJson();
}

} // namespace

class TestPrintPdf : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QVERIFY2(run(QStringLiteral("pdftotext"), {"-v"}).code == 0,
                 "pdftotext (poppler-utils) is needed: scripts/install-deps.sh installs it");
    }

    void formHoldsTheDocument_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("pages");
        // Two title pages, each section, one page a payment line, each sheet
        // (З and И take two pages each); 4-NDFL is one page.
        QTest::newRow("resident with every sheet") << "resident_full" << 25;
        QTest::newRow("non-resident") << "nonresident" << 12;
        QTest::newRow("4-NDFL") << "ndfl4" << 1;
    }
    void formHoldsTheDocument() {
        QFETCH(QString, json);
        QFETCH(int, pages);
        QTemporaryDir dir;
        const QString doc = dir.filePath("d.dc1"), pdf = dir.filePath("d.pdf");
        QCOMPARE(cli({"build", exportData(json + ".json"), doc}).code, 0);
        const Run xml = cli({"xml", doc, "--date", "2012-03-15"});
        QCOMPARE(xml.code, 0);
        const Run made = cli({"pdf", doc, pdf, "--date", "2012-03-15"});
        QVERIFY2(made.code == 0, qPrintable(made.err + made.out));
        QCOMPARE(made.out, QStringLiteral("Страниц: %1\n").arg(pages));
        QVERIFY(
            run("pdfinfo", {pdf})
                .out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))));

        // Every font inside the file, so the form reads the same on any machine;
        // the cells in Liberation Mono.
        const QStringList fonts = run("pdffonts", {pdf}).out.split('\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        QVERIFY(fonts.join('\n').contains(QStringLiteral("LiberationMono")));
        for (const QString& font : fonts) {
            const QStringList columns = font.split(' ', Qt::SkipEmptyParts);
            QVERIFY2(columns.size() > 5 && columns.at(columns.size() - 5) == "yes",
                     qPrintable(font));
        }

        const QList<QStringList> text = pageWords(pdf);
        QCOMPARE(text.size(), pages);
        const Node root = parseXml(xml.out);
        const QString inn =
            root.all("СведФЛ1").empty()
                ? (root.all("НПФЛ").empty() ? QString() : root.all("НПФЛ")[0]->attr("ИННФЛ"))
                : root.all("СведФЛ1")[0]->attr("ИННФЛ");
        const Node* name = !root.all("ФИОФЛ").empty() ? root.all("ФИОФЛ")[0]
                                                      : root.all("НПФЛ")[0]->children.data();
        const QString surname = name->attr("Фамилия");
        const QString kind = root.all("НДФЛ4").empty() ? "3" : "4";
        const QString year = root.all("Документ")[0]->attr("ОтчетГод");
        const QString info = run("pdfinfo", {pdf}).out;
        QVERIFY2(info.contains(QStringLiteral("Title:           %1-НДФЛ за %2 год — %3 %4.")
                                   .arg(kind, year, surname, name->attr("Имя").left(1))),
                 qPrintable(info));
        QVERIFY(
            info.contains(QStringLiteral("Author:          ") + surname + ' ' + name->attr("Имя")));
        QVERIFY(info.contains(QStringLiteral("Creator:         Qarv 2011 ")));
        for (int i = 0; i < pages; ++i) {
            const QStringList& w = text[i];
            QVERIFY(w.contains(QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'))));
            QVERIFY(inn.isEmpty() ? w.contains("------------") : w.contains(inn));
            // The title page has the surname in its cells, the others on their surname line.
            QVERIFY2(
                pageWith({w}, i == 0 ? QStringList{surname} : QStringList{"Фамилия", surname}) == 0,
                qPrintable(surname));
        }
        // The title page: the total page count, the signer's part.
        QVERIFY(text[0].contains(QStringLiteral("%1").arg(pages, 3, 10, QLatin1Char('0'))));
        QVERIFY(pageWith({text[0]}, words("Достоверность и полноту сведений, указанных в "
                                          "настоящей декларации, подтверждаю:")) == 0);
        QVERIFY(text[0].contains(root.all("Документ")[0]->attr("ДатаДок")));
        for (const Node* signer : root.all("Подписант"))
            for (const Node& part : signer->children)
                expectValuesOn(text[0], part, "signer");

        for (const auto& [element, title] : kSections)
            for (const Node* section : root.all(element)) {
                const int page = pageWith(text, words(title));
                QVERIFY2(page >= 0, qPrintable(title));
                expectValuesOn(text[page], *section, title);
            }
        // Payment lines, each on its own copy of section 6 in the document's order.
        const auto lines = root.all("ПодлУплВозв");
        int k = 0;
        for (int page = 0; page < text.size(); ++page)
            if (pageWith({text[page]}, words("Раздел 6.")) == 0) {
                QVERIFY(k < int(lines.size()));
                expectValuesOn(text[page], *lines[std::size_t(k++)], "Раздел 6");
            }
        QCOMPARE(k, int(lines.size()));
        // Income by source: each rate on its own sheet with its sources.
        for (const Node* sheet : root.all("ДоходИстРФ")) {
            const QString rate = QString::number(sheet->attr("Ставка").toInt());
            int page = 0;
            while (page < text.size() && !(pageWith({text[page]}, words("Лист А.")) == 0 &&
                                           text[page].contains(sheet->attr("Ставка"))))
                ++page;
            QVERIFY(page < text.size());
            expectValuesOn(text[page], *sheet, "Лист А " + rate);
            for (const Node* payer : sheet->all("ИстЮЛ"))
                QVERIFY(text[page].contains(payer->attr("ИННЮЛ")));
            for (const Node* payer : sheet->all("ИстФЛИн"))
                QVERIFY(text[page].contains(payer->attr("ИННФЛ")));
        }
    }

    void aLongSheetFlowsOverPagesWithNothingLost() {
        QTemporaryDir dir;
        const QString json = dir.filePath("many.json"), doc = dir.filePath("many.dc1"),
                      pdf = dir.filePath("many.pdf");
        TestKit::writeAll(json, manySources(999));
        QCOMPARE(cli({"build", json, doc}).code, 0);
        const Run made = cli({"pdf", doc, pdf, "--no-check"});
        QVERIFY2(made.code == 0, qPrintable(made.err));
        const QList<QStringList> text = pageWords(pdf);

        std::map<QString, int> seen;
        for (const QStringList& page : text)
            for (const QString& w : page)
                if (w.size() == 10 && w.startsWith("77"))
                    ++seen[w];
        QCOMPARE(int(seen.size()), 999);
        for (const auto& [inn, times] : seen)
            QVERIFY2(times == 1, qPrintable(inn));

        // The sheet goes on over copies of its page, each with the sheet's
        // barcode, up to the last page.
        const int first = pageWith(text, words("Лист А."));
        QVERIFY(first >= 0);
        int last = first;
        while (last + 1 < text.size() && pageWith({text[last + 1]}, words("Лист А.")) == 0)
            ++last;
        for (int i = first; i <= last; ++i)
            QVERIFY(pageWith({text[i]}, {"0331", "0090"}) == 0);
        for (int i = last + 1; i < text.size(); ++i)
            QVERIFY2(pageWith({text[i]}, words("Лист А.")) != 0, qPrintable(QString::number(i)));
        QVERIFY2(last - first > 300, qPrintable(QString::number(last - first)));

        // The long name fills its three rows of cells and is cut after the last,
        // as the paper form has it; nothing overlaps, nothing leaves the page.
        QSizeF size;
        const auto boxes = wordBoxes(pdf, &size);
        QCOMPARE(boxes.size(), text.size());
        for (int p = 0; p < boxes.size(); ++p) {
            QList<Box> page = boxes[p];
            // Swept from the left, so that only boxes sharing some x are compared:
            // a thousand pages of pairs were minutes under the sanitizers.
            std::sort(page.begin(), page.end(),
                      [](const Box& a, const Box& b) { return a.x0 < b.x0; });
            QString fault;
            for (int i = 0; i < page.size() && fault.isEmpty(); ++i) {
                const Box& a = page[i];
                if (a.x0 < 10 || a.x1 > size.width() - 10 || a.y0 < 10 || a.y1 > size.height() - 10)
                    fault = QString("%1 leaves the page").arg(a.word);
                for (int j = i + 1; j < page.size() && page[j].x0 < a.x1 - 0.5; ++j) {
                    const Box& b = page[j];
                    if (qMin(a.y1, b.y1) - qMax(a.y0, b.y0) > 0.5 &&
                        qMin(a.x1, b.x1) - qMax(a.x0, b.x0) > 0.5) {
                        fault = QString("%1 / %2").arg(a.word, b.word);
                        break;
                    }
                }
            }
            QVERIFY2(fault.isEmpty(), qPrintable(QString("page %1: %2").arg(p + 1).arg(fault)));
        }
        const int named = pageWith(text, {QStringLiteral("7700000500")});
        QVERIFY(named >= 0);
        QCOMPARE(text[named].count(QStringLiteral("ОБЩЕСТВО")), 3);
        for (const QString& w : text[named])
            QVERIFY2(!w.startsWith(QStringLiteral("Ж")), qPrintable(w));
    }

    void commandFailuresAndExitCodes_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        QTest::newRow("no output")
            << QStringList{"pdf", "IN"} << 2 << "Использование: qarv-cli pdf";
        QTest::newRow("bad date") << QStringList{"pdf", "IN", "OUT", "--date", "2012-13-01"} << 2
                                  << "--date: дата записывается в виде ГГГГ-ММ-ДД";
        QTest::newRow("missing document") << QStringList{"pdf", "нет.dc1", "OUT"} << 2 << "";
        QTest::newRow("check finding") << QStringList{"pdf", "NEW", "OUT"} << 1 << "";
        QTest::newRow("folder that does not exist")
            << QStringList{"pdf", "NEW", "нет/x.pdf", "--no-check"} << 2
            << "Не удалось записать файл PDF";
    }
    void commandFailuresAndExitCodes() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, err);
        QTemporaryDir dir;
        QCOMPARE(cli({"new", dir.filePath("new.dc1"), "--date", "2012-03-01"}).code, 0);
        for (QString& a : args) {
            if (a == "NEW")
                a = dir.filePath("new.dc1");
            else if (a != "pdf" && !a.startsWith("--") && !a.startsWith("2012"))
                a = dir.filePath(a);
        }
        const Run r = cli(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(err), qPrintable(r.err));
        QVERIFY(!QFile::exists(args.size() > 2 ? args[2] : QString()) || args.size() <= 2);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"new.dc1"});
    }
};

QTEST_GUILESS_MAIN(TestPrintPdf)
#include "test_print_pdf.moc"
