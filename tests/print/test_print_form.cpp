// The approved form's layout, from its tables to the filled pages: the pages
// of three declarations against their golden descriptions, the barcodes, the
// tables against what the exporter writes, every value in its cells.

#include "TestKit.h"
#include "print/form/FormPainter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QtTest>
#include <set>

namespace {

// Reads one of the export tests' golden declarations and decodes it from windows-1251, so its
// Cyrillic element and attribute names compare equal to the UTF-16 names the form tables use.
QString goldenXml(const QString& name) {
    const QByteArray bytes = TestKit::readAll(QStringLiteral(QARV_SOURCE_DIR) +
                                              "/tests/export/data/golden/" + name + ".xml");
    QStringDecoder decode("windows-1251");
    return decode(bytes);
}

// Unlike the golden files, this fixture is read as UTF-8.
QString everySheetXml() {
    return QString::fromUtf8(
        TestKit::readAll(QStringLiteral(QARV_SOURCE_DIR "/tests/print/data/every_sheet.xml")));
}

// FillForm reports trouble through the error string, and the test only prints it. A fill problem
// then shows up as a failed comparison further on, not as a stop here.
TFilledForm filled(const QString& xml) {
    QString error;
    TFilledForm form = FillForm(xml, &error);
    if (!error.isEmpty())
        qWarning() << error;
    return form;
}

// Digits and letters of a value as its cells hold them, without dashes and points.
QString bare(QString s) {
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char('.'));
    // The percent sign after a rate goes too, so a rate's cells compare with its bare attribute
    // value.
    s.remove(QLatin1Char('%'));
    return s.trimmed();
}

// A node of the parsed declaration with its slash path from the element the walk started at. The
// path is used only in failure messages.
struct Walk {
    const TXmlNode* node;
    QString path;
};

// Collects nodes depth first, each node before its children. Started with an empty path on НДФЛ3,
// the node gets "/НДФЛ3" and a child X gets "/НДФЛ3/X". The stored pointers stay valid only while
// the form that owns the nodes lives.
void walk(const TXmlNode& n, const QString& path, std::vector<Walk>& out) {
    out.push_back({&n, path + QLatin1Char('/') + n.name});
    for (const TXmlNode& c : n.children)
        walk(c, path + QLatin1Char('/') + n.name, out);
}

// Pixels of ink in a with no ink of b within two pixels: a glyph placed a
// pixel apart has none, a text left out has hundreds.
int strayInk(const QImage& a, const QImage& b) {
    // Both images are read one byte a pixel (Grayscale8) with b's size, so a and b must match in
    // size and format. Dark means below 128.
    const int w = b.width(), h = b.height(), r = 2;
    // Dilation in two passes over a square of radius r: across marks pixels with ink in b within
    // two columns on their row. The second pass widens that over two rows, giving a 5×5
    // neighbourhood.
    std::vector<uchar> across(std::size_t(w) * h), near(std::size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool ink = false;
            for (int dx = qMax(0, x - r); dx <= qMin(w - 1, x + r) && !ink; ++dx)
                ink = b.constScanLine(y)[dx] < 128;
            across[std::size_t(y) * w + x] = ink;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool ink = false;
            for (int dy = qMax(0, y - r); dy <= qMin(h - 1, y + r) && !ink; ++dy)
                ink = across[std::size_t(dy) * w + x];
            near[std::size_t(y) * w + x] = ink;
        }
    // Counts a's dark pixels whose 5×5 neighbourhood in b has no ink at all.
    int stray = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            stray += a.constScanLine(y)[x] < 128 && !near[std::size_t(y) * w + x];
    return stray;
}

} // namespace

// QtTest runs each private slot as a test, feeding a slot named with _data as the rows of the slot
// of the same name without it.
class TestPrintForm : public QObject {
    Q_OBJECT
private slots:
    void pagesMatchTheirGoldenDescription_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("resident with every common sheet") << "resident_full";
        QTest::newRow("non-resident without INN") << "nonresident";
        QTest::newRow("4-NDFL with a representative") << "ndfl4";
    }
    // Compares the description line by line so the first differing line is reported with its
    // 1-based number. Only then are the line counts compared. With QARV_UPDATE_GOLDEN set, the
    // file is rewritten from the current output before being read, so the comparison then passes.
    void pagesMatchTheirGoldenDescription() {
        QFETCH(QString, name);
        const QString described = DescribeForm(filled(goldenXml(name)));
        const QString file = QStringLiteral(QARV_SOURCE_DIR "/tests/print/data/") + name + ".txt";
        if (qEnvironmentVariableIsSet("QARV_UPDATE_GOLDEN"))
            TestKit::writeAll(file, described.toUtf8());
        const QStringList expected =
            QString::fromUtf8(TestKit::readAll(file)).split(QLatin1Char('\n'));
        const QStringList actual = described.split(QLatin1Char('\n'));
        for (int i = 0; i < qMin(expected.size(), actual.size()); ++i)
            QVERIFY2(expected[i] == actual[i],
                     qPrintable(QStringLiteral("line %1:\n  want %2\n  got  %3")
                                    .arg(i + 1)
                                    .arg(expected[i], actual[i])));
        QCOMPARE(actual.size(), expected.size());
    }

    // EAN-8 rule: weight 3 on positions 0, 2, 4 and 6, weight 1 on the others, check digit
    // included, and the sum ends in 0. For 03305027: 0+3+9+0+15+0+6+7 = 40.
    void barcodesCarryValidCheckDigits() {
        // The barcodes found on earlier and later blanks obey the same rule.
        for (const char* seen : {"03305027", "03307069", "03308042", "03310045", "03312087"})
            QCOMPARE(Ean8CheckDigit(QString::fromLatin1(seen).left(7)), QLatin1Char(seen[7]));
        // Seven-digit barcodes already seen. A second insert of the same code fails unless it is
        // the one code that may repeat.
        std::set<QString> serials;
        for (const TPageKind& kind : FormPageKinds()) {
            // Page kinds store seven digits, and the eighth is computed by Ean8CheckDigit.
            const QString seven = QString::fromLatin1(kind.barcode);
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d{7}$")).match(seven).hasMatch(),
                     qPrintable(seven));
            const QString code = seven + Ean8CheckDigit(seven);
            int sum = 0;
            for (int i = 0; i < 8; ++i)
                sum += code.at(i).digitValue() * (i % 2 == 0 ? 3 : 1);
            QVERIFY2(sum % 10 == 0, qPrintable(code));
            // Only the two parts of sheet Г3 share their blank page.
            if (!serials.insert(seven).second)
                QCOMPARE(seven, QStringLiteral("0331014"));
        }
        // The one 2011 barcode seen on the blank itself.
        for (const TPageKind& kind : FormPageKinds())
            if (QString::fromUtf16(kind.name) == QStringLiteral("Раздел 2"))
                QCOMPARE(QString::fromLatin1(kind.barcode) +
                             Ean8CheckDigit(QString::fromLatin1(kind.barcode)),
                         QStringLiteral("03310045"));
    }

    // Gathers the text of every .cpp and .h under src/export and src/calc, skipping files whose
    // names start with CalcReport. Every name a page kind reads must then appear there as a quoted
    // literal.
    void everySourceIsOneTheExporterWrites() {
        // The exporter names its elements, and takes the names of computed
        // values from the calculation, which bears them.
        QString exporter;
        for (const char* folder : {"/src/export", "/src/calc"})
            for (const QFileInfo& f : QDir(QStringLiteral(QARV_SOURCE_DIR) + QLatin1String(folder))
                                          .entryInfoList({"*.cpp", "*.h"}, QDir::Files))
                if (!f.fileName().startsWith(QLatin1String("CalcReport")))
                    exporter += QString::fromUtf8(TestKit::readAll(f.filePath()));
        // A known element name must be found, which shows the sources were found and decoded as
        // UTF-8 before any name is judged missing.
        QVERIFY(exporter.contains(QStringLiteral("\"ДоходИстРФ\"")));
        const auto written = [&exporter](QStringView name) {
            return exporter.contains(QLatin1Char('"') + name.toString() + QLatin1Char('"'));
        };
        QStringList unknown;
        // A source may list alternatives split by '|', each a path of steps split by '/'. "A/B|C"
        // checks A, B and C. Empty steps, as from a leading slash, are skipped.
        const auto check = [&](QStringView what, const QString& where) {
            for (QStringView alternative : what.split(u'|'))
                for (QStringView step : alternative.split(u'/'))
                    if (!step.isEmpty() && !written(step))
                        unknown << where + QStringLiteral(": ") + step.toString();
        };
        int sources = 0;
        for (const TPageKind& kind : FormPageKinds()) {
            const QString where = QString::fromUtf16(kind.name);
            check(QStringView(kind.element), where);
            check(QStringView(kind.repeat), where);
            for (const auto& part : {kind.head, kind.block, kind.tail})
                for (const TFormLine& line : part) {
                    const QStringView source(line.source);
                    // Empty, "!" and "#pages" sources name no element, so they are left out of the
                    // check.
                    if (source.isEmpty() || source == u"!" || source == u"#pages")
                        continue;
                    QVERIFY2(line.kind != TCellKind::None, qPrintable(where));
                    check(source, where + QLatin1Char(' ') + QString::fromUtf16(line.caption));
                    ++sources;
                }
        }
        // A lower bound, so an empty or misread table cannot pass with no sources checked.
        QVERIFY(sources > 250);
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1Char('\n'))));
    }

    void everyValueLandsInItsCells_data() {
        QTest::addColumn<QString>("xml");
        QTest::newRow("resident") << goldenXml("resident_full");
        QTest::newRow("non-resident") << goldenXml("nonresident");
        QTest::newRow("4-NDFL") << goldenXml("ndfl4");
        QTest::newRow("every sheet and list") << everySheetXml();
    }
    // Maps each printed (node, attribute) to its filled line. Every non-blank attribute under the
    // document's НДФЛ3 or НДФЛ4 element must then be printed, fully and uncut, in its cells.
    void everyValueLandsInItsCells() {
        QFETCH(QString, xml);
        const TFilledForm form = filled(xml);
        QVERIFY(!form.pages.empty());
        std::map<std::pair<const TXmlNode*, QString>, const TFilledLine*> printed;
        for (const TFilledPage& page : form.pages)
            for (const TFilledLine& l : page.lines)
                if (l.node)
                    printed[{l.node, l.attribute}] = &l;
        const TXmlNode* document = form.document->child(u"Документ");
        QVERIFY(document);
        std::vector<Walk> nodes;
        for (const TXmlNode& c : document->children)
            if (c.name == u"НДФЛ3" || c.name == u"НДФЛ4")
                walk(c, QString(), nodes);
        int values = 0;
        for (const Walk& w : nodes)
            for (const auto& [name, value] : w.node->attributes) {
                if (value.trimmed().isEmpty())
                    continue;
                ++values;
                const auto it = printed.find({w.node, name});
                QVERIFY2(it != printed.end(), qPrintable(w.path + '/' + name + '=' + value));
                const TFilledLine& l = *it->second;
                // Text cells hold capitals, so the value is compared upper-cased.
                QString expected = value.toUpper();
                // Money is normalised to two kopeck digits: "1234" becomes "1234.00", and "1234.5"
                // passes the next check and becomes "1234.50". bare then makes both sides
                // "123450".
                if (l.line->kind == TCellKind::Money && !expected.contains(QLatin1Char('.')))
                    expected += QStringLiteral(".00");
                if (l.line->kind == TCellKind::Money &&
                    expected.indexOf(QLatin1Char('.')) == expected.size() - 2)
                    expected += QLatin1Char('0');
                // cut must be zero, meaning no character was lost for lack of cells.
                QVERIFY2(bare(l.cells) == bare(expected) && l.cut == 0,
                         qPrintable(w.path + '/' + name + ": " + value + " in " + l.cells));
            }
        QVERIFY(values > 0);
    }

    void pagesFlowWithinTheGridAndNumberThemselves() {
        // Many sources, contracts and months: every copy of a sheet keeps its
        // barcode, blocks stay whole on the grid, "Стр." counts the pages.
        QString xml = everySheetXml();
        const QString source = QStringLiteral(
            "<РасчДохНал Доход=\"11.01\" ДоходОбл=\"11.02\" НалИсчисл=\"1103\" "
            "НалУдерж=\"1104\"><ИстЮЛ Наим=\"ООО\" ИННЮЛ=\"7707083893\" КПП=\"1\"/></РасчДохНал>");
        // Ten more sources go in before the closing ДоходИстРФ tag, so sheet А must spill over
        // several copies of its page.
        xml.replace(QStringLiteral("</ДоходИстРФ>"), source.repeated(10) + "</ДоходИстРФ>");
        const TFilledForm form = filled(xml);
        int sheetA = 0;
        for (std::size_t i = 0; i < form.pages.size(); ++i) {
            const TFilledPage& page = form.pages[i];
            // Pages are numbered from 1 in the order they are stored.
            QCOMPARE(page.number, int(i) + 1);
            // Only the first seven digits are compared, since the eighth is the check digit.
            QCOMPARE(page.barcode.left(7), QString::fromLatin1(page.kind->barcode));
            for (const TFilledLine& l : page.lines)
                QVERIFY2(l.row + std::max(1, int(l.line->lines)) <= FormGrid::kBodyRows,
                         qPrintable(QString::fromUtf16(page.kind->name)));
            if (QString::fromUtf16(page.kind->name) == QStringLiteral("Лист А"))
                ++sheetA;
        }
        // 12 sources, three a page; the last goes on with the totals.
        QCOMPARE(sheetA, 5);
        // The page count as the form prints it, three digits with leading zeros: 14 pages read
        // "014".
        const QString count = QStringLiteral("%1").arg(form.pages.size(), 3, 10, QLatin1Char('0'));
        QVERIFY(DescribeForm(form).contains(QStringLiteral("(страниц): ") + count));
    }

    void cellsTakeValuesAsTheFormWants_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("cells");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("cut");
        const int text = int(TCellKind::Text), money = int(TCellKind::Money),
                  date = int(TCellKind::Date), share = int(TCellKind::Share);
        // Text is left-aligned in capitals, unused cells hold dashes, and the point of "ул." keeps
        // its cell.
        QTest::newRow("text in capitals, dashes after") << text << 6 << "ул. а"
                                                        << "УЛ. А-" << 0;
        QTest::newRow("empty text all dashes") << text << 3 << ""
                                               << "---" << 0;
        QTest::newRow("too long text is cut and says so") << text << 3 << "АБВГ"
                                                          << "АБВ" << 1;
        // Five cells hold the roubles left-aligned with dashes after, then the point and two
        // kopeck cells: "1234" then one dash, then ".50".
        QTest::newRow("kopecks") << money << 5 << "1234.5"
                                 << "1234-.50" << 0;
        QTest::newRow("whole roubles as an amount") << money << 8 << "150000"
                                                    << "150000--.00" << 0;
        // With three cells, one rouble digit and one kopeck digit do not fit, so cut counts 2.
        QTest::newRow("digits beyond the cells") << money << 3 << "1234.567"
                                                 << "123.56" << 2;
        QTest::newRow("empty amount") << money << 3 << ""
                                      << "---.--" << 0;
        // A date has a fixed layout, so its cell count is given as 0.
        QTest::newRow("date") << date << 0 << "15.03.2012"
                              << "15.03.2012" << 0;
        QTest::newRow("no date") << date << 0 << ""
                                 << "--.--.----" << 0;
        QTest::newRow("share") << share << 3 << "1/2"
                               << "1--/2--" << 0;
    }
    void cellsTakeValuesAsTheFormWants() {
        QFETCH(int, kind);
        QFETCH(int, cells);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QFETCH(int, cut);
        // Only the cell kind and the cell count vary. The other fields of the line are left empty
        // or zero.
        const TFormLine line{"", u"", TCellKind(kind), quint8(cells), 1, u"", 0, 0};
        int lost = 0;
        const QString got = CellText(line, value, false, &lost);
        // Only a prefix is checked, but the length must equal the line's slots on one row.
        QVERIFY2(got.startsWith(expected), qPrintable(got));
        QCOMPARE(got.size(), SlotsPerRow(line));
        QCOMPARE(lost, cut);
        // What the tax office fills in stays blank, separators kept.
        const QString blank = CellText(line, value, true);
        QCOMPARE(blank.size(), got.size());
        QVERIFY(!blank.contains(QLatin1Char('-')));
    }

    void captionsFitTheirPlaces() {
        // Built from an empty form, so only the layout tables are judged, with no declaration
        // data.
        const TFormPages pages{TFilledForm()};
        const QStringList faults = pages.captionsThatDoNotFit();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The preview records its pages, and a recording gets texts as text rather
    // than glyphs: what it shows must be what is drawn straight onto a page.
    void aRecordedPageLooksAsTheDrawnOne() {
        const TFormPages pages(filled(goldenXml("resident_full")));
        QVERIFY(pages.pageCount() > 3);
        const auto image = [](const std::function<void(QPainter&)>& paint) {
            // The same factor scales both axes, so the page keeps its proportions on the image.
            QImage i(1240, 1754, QImage::Format_Grayscale8); // A4 at 150 dpi
            i.fill(Qt::white);
            QPainter p(&i);
            p.scale(i.width() / FormGrid::kPageWidth, i.width() / FormGrid::kPageWidth);
            paint(p);
            return i;
        };
        for (int page = 0; page < pages.pageCount(); ++page) {
            QPicture recorded;
            QPainter r(&recorded);
            pages.paintPage(r, page);
            r.end();
            const QImage shown = image([&](QPainter& p) { p.drawPicture(0, 0, recorded); });
            const QImage drawn = image([&](QPainter& p) { pages.paintPage(p, page); });
            // Stray ink is counted both ways: in the preview but not on the page, and on the page
            // but not in the preview. Each is a missing or moved mark.
            const int strays = strayInk(shown, drawn) + strayInk(drawn, shown);
            QVERIFY2(
                strays < 20,
                qPrintable(
                    QStringLiteral("page %1: %2 pixels of ink apart").arg(page + 1).arg(strays)));
        }
    }

    // A run of cells is drawn as one frame with its dividers as one dashed
    // stroke: each cell must still show a line at either side and none inside.
    void everyCellIsFramed() {
        using namespace FormGrid;
        const TFormPages pages(filled(goldenXml("resident_full")));
        // Pixels per point, the page painted at 300 dpi.
        const qreal dots = 300 / 72.0;
        QImage image(qRound(kPageWidth * dots), qRound(kPageHeight * dots),
                     QImage::Format_Grayscale8);
        // Ink within a pixel of the point, in points.
        const auto ink = [&](qreal x, qreal y) {
            // Looks at the pixel at the point and its left and right neighbours. Lightness below
            // 160 counts as ink.
            const int px = qRound(x * dots), py = qRound(y * dots);
            for (int dx = -1; dx <= 1; ++dx)
                if (image.pixelColor(px + dx, py).lightness() < 160)
                    return true;
            return false;
        };
        int checked = 0;
        for (int index = 0; index < pages.pageCount(); ++index) {
            image.fill(Qt::white);
            QPainter p(&image);
            p.scale(dots, dots);
            pages.paintPage(p, index);
            p.end();
            for (const TFilledLine& l : pages.form().pages[std::size_t(index)].lines) {
                const int perRow = SlotsPerRow(*l.line);
                // The cells wrap every perRow slots: 40 characters at 20 a row give rows 0 and 1.
                // The perRow guard keeps a line of no slots from looping forever.
                for (int row = 0; perRow > 0 && row * perRow < l.cells.size(); ++row) {
                    // A little below a cell's top: above its character, within its sides.
                    const qreal y =
                        kBodyTop + (l.row + row) * kRowHeight + (kRowHeight - kCellHeight) / 2 + 2;
                    for (int slot = 0; slot < perRow; ++slot) {
                        // Separator slots are not cells and have no frame of their own.
                        if (IsSeparatorSlot(*l.line, slot))
                            continue;
                        const qreal x = kLeft + (l.line->column + slot) * kCellWidth;
                        const QString where = QStringLiteral("page %1, line %2 \"%3\", cell %4")
                                                  .arg(index + 1)
                                                  .arg(QLatin1String(l.line->code),
                                                       QString::fromUtf16(l.line->caption))
                                                  .arg(slot + 1);
                        // The left and right edges of the cell need ink, and 1.5 points in from
                        // either edge there must be none, so no divider runs through the cell.
                        QVERIFY2(ink(x, y) && ink(x + kCellWidth, y), qPrintable(where));
                        QVERIFY2(!ink(x + 1.5, y) && !ink(x + kCellWidth - 1.5, y),
                                 qPrintable(where));
                        ++checked;
                    }
                }
            }
        }
        // Proves the walk covered the filled lines rather than skipping them all.
        QVERIFY(checked > 1000);
    }

    void aMissingFontIsSaidAndReplaced() {
        // By default the cells' font must load as Liberation Mono with nothing to report.
        const TFormFonts present = LoadFormFonts();
        QVERIFY2(present.notice.isEmpty(), qPrintable(present.notice));
        QCOMPARE(present.cells.familyName(), QStringLiteral("Liberation Mono"));
        // An unknown family leaves a notice naming the package to install, and still gives a
        // usable cells font.
        const TFormFonts missing = LoadFormFonts(QStringLiteral("Нет Такого Шрифта"));
        QVERIFY(missing.notice.contains(QStringLiteral("fonts-liberation2")));
        QVERIFY(missing.cells.isValid());
        // The form is still drawn, and says why it looks different.
        const TFormPages pages(filled(goldenXml("ndfl4")), missing);
        QCOMPARE(pages.notice(), missing.notice);
        QTemporaryDir dir;
        // WritePdf returns an empty string on success, and the file must begin with the PDF
        // header.
        QCOMPARE(WritePdf(pages, dir.filePath("f.pdf")), QString());
        QVERIFY(TestKit::readAll(dir.filePath("f.pdf")).startsWith("%PDF-"));
    }
};

// QTEST_MAIN creates a GUI application here, as the font and painting tests need one.
QTEST_MAIN(TestPrintForm)
#include "test_print_form.moc"
