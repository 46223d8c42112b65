/*
 * Exercises the masked line edits under Qt Test: TMaskedEdit in its free-text, digit, letter and
 * currency kinds, TMaskedDocEdit in its document-number shapes, and the RomanNumerals helpers
 * behind the Roman shape. Each case builds a fresh widget and feeds it keys, pastes, drops,
 * input-method commits, loads or programmatic sets. It then compares the resulting text, the count
 * of changed signals, the content notices counted in notices_ and the dialog texts captured in
 * dialogs_.shown. Data-driven cases pair a _data slot that fills rows with the slot of the same
 * name that fetches them. init resets the counters before every case, so each case's expected
 * counts start from zero.
 */
#include "ScriptedDialogs.h"
#include "UiTestKit.h"
#include "model/RomanNumerals.h"
#include "ui/shell/TextConventions.h"
#include "ui/widgets/ContentNotice.h"
#include "ui/widgets/MaskedDocEdit.h"
#include "ui/widgets/MaskedEdit.h"

#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

using UiTestKit::paste;
using UiTestKit::typeText;

namespace {

// Expected text of the refusal dialog; %1 takes the phrase naming the rejected characters with
// their code points, exactly as the missing column of pastes_data or onlyWindows1251Characters
// gives it, so the whole message is compared.
const QString kRefusedPaste = QStringLiteral(
    "Qarv 2011|Текст не вставлен: в кодировке windows-1251, в которой хранятся декларация и файл "
    "обмена, нет %1.");

// The roads a text takes into a field besides the keys of a paste.
enum class Road { Keys, ContextMenu, Drop };

// Delivers text to an edit by one road: the kit's paste helper, the clipboard plus the widget's
// own context-menu Paste action, or a drag-enter followed by a drop of plain-text mime data. The
// menu action is found by an English or Russian text prefix, so either UI language works; the last
// match wins.
void pasteBy(Road road, TFilteredEdit* e, const QString& text) {
    switch (road) {
    case Road::Keys:
        UiTestKit::paste(e, text);
        return;
    case Road::ContextMenu: {
        // The menu's Paste action reads the system clipboard, so the text goes there before the
        // menu is built.
        QApplication::clipboard()->setText(text);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(2, 2),
                                    e->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(e, &menuEvent);
        // Sending the event pops the menu up; it is looked up as the active popup widget, and the
        // row fails here if no menu appeared.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QAction* pasteAction = nullptr;
        for (QAction* a : menu->actions())
            if (a->text().startsWith(QStringLiteral("&Paste")) ||
                a->text().startsWith(QStringLiteral("Вст")))
                pasteAction = a;
        QVERIFY(pasteAction);
        pasteAction->trigger();
        // Closing the popup keeps it from staying the active popup into the next row.
        menu->close();
        return;
    }
    case Road::Drop: {
        QMimeData data;
        data.setText(text);
        // One point inside the widget near its right edge, used for both events so they read as
        // one drag.
        const QPointF at(e->width() - 2, 2);
        // The enter comes first, mirroring the order of a real drag before the drop.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &drop);
        return;
    }
    }
}

} // namespace

// Registers Road with the meta-type system so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(Road)

class TestMaskedEdit : public QObject {
    Q_OBJECT
    int notices_ = 0;
    // Holds the texts of the dialogs shown during a case in its shown list, which the cases
    // compare against kRefusedPaste.
    ScriptedDialogs dialogs_;

private slots:
    // Applies the program's text conventions once before any case and routes every content notice
    // to the notices_ counter; the receiver is keyed to this object and removed in
    // cleanupTestCase.
    void initTestCase() {
        TextConventions::apply();
        ContentNotice::setReceiver(this, [this] { ++notices_; });
    }
    void cleanupTestCase() { ContentNotice::clearReceiver(this); }
    // Runs before each case, so notices and dialogs from earlier cases never leak into later
    // comparisons.
    void init() {
        notices_ = 0;
        dialogs_.shown.clear();
    }

    // No key puts a line break, a tab or another control character into a field.
    void controlKeysTypeNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::newRow("Ctrl+J, a line feed") << int(Qt::Key_J) << int(Qt::ControlModifier) << "\n";
        QTest::newRow("Ctrl+M, a carriage return")
            << int(Qt::Key_M) << int(Qt::ControlModifier) << "\r";
        QTest::newRow("Ctrl+I, a tab") << int(Qt::Key_I) << int(Qt::ControlModifier) << "\t";
        // Tab and Enter carry control text too, so they are checked beside their Ctrl forms.
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "\t";
        QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "\r";
        // Key_unknown with a control character as its text shows the filter must judge the text,
        // not only the key code.
        QTest::newRow("a key with a control character's text")
            << int(Qt::Key_unknown) << 0 << QString(QChar(u'\x01'));
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << QString(QChar(u'\x1b'));
        QTest::newRow("a key typing DEL") << int(Qt::Key_Delete) << 0 << QString(QChar(u'\x7f'));
    }
    void controlKeysTypeNothing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        // The key is sent between two typed halves, so anything it inserted, or any caret move,
        // would break the joined name Иван.
        TMaskedEdit e(edtNone, 0);
        typeText(&e, QStringLiteral("Ив"));
        // Both press and release are sent, as a real keystroke would be.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(&e, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::KeyboardModifiers(modifiers), text);
        QApplication::sendEvent(&e, &release);
        typeText(&e, QStringLiteral("ан"));
        QCOMPARE(e.text(), QStringLiteral("Иван"));
    }

    // Every road of a paste cleans the text the same way and refuses, naming
    // them, the characters the files cannot hold.
    void pastes_data() {
        QTest::addColumn<Road>("road");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("missing"); // named in the message; empty: no message
        // Each road is crossed with the same six rows, so all three roads are held to identical
        // outcomes; a row name joins road and case, for example "keys, a surname with its line
        // break".
        const std::pair<const char*, Road> roads[] = {
            {"keys", Road::Keys}, {"context menu", Road::ContextMenu}, {"drop", Road::Drop}};
        for (const auto& [how, road] : roads) {
            // Structured bindings cannot be captured by a lambda before C++20, hence the
            // init-captures copying how and road.
            const auto row = [how = how, road = road](const char* what, int kind,
                                                      const QString& pasted, const QString& kept,
                                                      const QString& missing) {
                QTest::newRow(qPrintable(
                    QStringLiteral("%1, %2").arg(QLatin1String(how), QLatin1String(what))))
                    << road << kind << pasted << kept << missing;
            };
            row("a surname with its line break", edtNone, QStringLiteral("Сидоров\n"),
                QStringLiteral("Сидоров"), QString());
            // The expected text shows the leading space and trailing tab gone and the CR LF pair
            // turned into one space.
            row("a name over two lines", edtNone, QStringLiteral(" Иванов\r\nИван\t"),
                QStringLiteral("Иванов Иван"), QString());
            row("an INN copied with its line end", edtDigital, QStringLiteral("500100732259\r\n"),
                QStringLiteral("500100732259"), QString());
            // In this case the currency field gets twelve whole and two fraction digits, so 1234,5
            // fits once the line end is gone.
            row("an amount from a spreadsheet cell", edtCurrency, QStringLiteral("1234,5\n"),
                QStringLiteral("1234,5"), QString());
            // A refused paste keeps nothing, not even the letters windows-1251 has, and the
            // message names each missing character once: Ñ occurs twice in the text but once in
            // the list.
            row("letters windows-1251 lacks", edtNone, QStringLiteral("Ñandú Ñ\n"), QString(),
                QStringLiteral("символов «Ñ» (U+00D1), «ú» (U+00FA)"));
            // U+1F600 is a surrogate pair in QString, yet the message names it once as a single
            // code point and uses the singular wording.
            row("a sign beyond the first plane", edtNone, QStringLiteral("Ок \U0001F600"),
                QString(), QStringLiteral("символа «\U0001F600» (U+1F600)"));
        }
    }
    void pastes() {
        QFETCH(Road, road);
        QFETCH(int, kind);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(QString, missing);
        // Only the currency kind gets limits, 12 whole and 2 fraction digits; the others get 0,
        // which the rows here treat as no length limit.
        TMaskedEdit e(TEditTypeControlEnum(kind), kind == edtCurrency ? 12 : 0,
                      kind == edtCurrency ? 2 : 0);
        QSignalSpy changed(&e, &TMaskedEdit::changed);
        pasteBy(road, &e, pasted);
        QCOMPARE(e.text(), kept);
        // A kept text raises exactly one changed signal, however many characters it carried; a
        // refused paste, which leaves the field empty here, raises none.
        QCOMPARE(changed.count(), kept.isEmpty() ? 0 : 1);
        // A dialog is expected only for refused rows, and then exactly one.
        QCOMPARE(dialogs_.shown,
                 missing.isEmpty() ? QStringList() : QStringList{kRefusedPaste.arg(missing)});
    }

    // A paste into a text lands at the caret, over the selection, still cleaned.
    void pasteReplacesTheSelection() {
        TMaskedEdit e(edtNone, 0);
        typeText(&e, QStringLiteral("ул. Ленина, д. 5"));
        // Selects "Ленина" (start 4, length 6), so the paste has to replace it rather than insert
        // at the end.
        e.setSelection(4, 6);
        paste(&e, QStringLiteral("Тверская\r\n"));
        QCOMPARE(e.text(), QStringLiteral("ул. Тверская, д. 5"));
    }

    // An input method may commit a line break with its text; the text still counts.
    void inputMethodCommitLosesItsControls() {
        TMaskedEdit e(edtNone, 0);
        // A commit with no preedit text, as an input method sends when it finishes a word.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("Сидоров\n"));
        QApplication::sendEvent(&e, &commit);
        QCOMPARE(e.text(), QStringLiteral("Сидоров"));
    }

    // A text an older file brought with a line break stays, so nothing is lost,
    // and stays editable; no road adds another such character.
    void loadedLineBreakStaysEditable() {
        TMaskedEdit e(edtNone, 0);
        // loadText keeps the stored value as it is, including the line break that the other roads
        // strip.
        e.loadText(QStringLiteral("Сид\nоров"));
        // Moves the caret to the end without selecting, so the typed letter is appended.
        e.end(false);
        typeText(&e, QStringLiteral("а"));
        QCOMPARE(e.text(), QStringLiteral("Сид\nорова"));
        // The new tab does not reach the text, while the loaded line break is still kept.
        e.setText(QStringLiteral("Сид\nор\tова"));
        QCOMPARE(e.text(), QStringLiteral("Сид\nорова"));
        e.selectAll();
        // Replacing the whole text by a paste strips the trailing line break, so the field ends
        // with no control character.
        paste(&e, QStringLiteral("Сидорова\n"));
        QCOMPARE(e.text(), QStringLiteral("Сидорова"));
        // setText, like paste, does not let in a line break it would add.
        e.setText(QStringLiteral("Сидорова\n"));
        QCOMPARE(e.text(), QStringLiteral("Сидорова"));
    }

    void moneyTyping_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("twelve whole digits, separator, two fraction digits") << "123456789012,34"
                                                                             << "123456789012,34";
        QTest::newRow("a thirteenth whole digit is dropped") << "1234567890123"
                                                             << "123456789012";
        QTest::newRow("a third fraction digit is dropped") << "5,678"
                                                           << "5,67";
        // A typed point turns into the comma the field shows as its separator.
        QTest::newRow("a point becomes the program's comma") << "7.5"
                                                             << "7,5";
        // After the first separator a second one is ignored, so the 3 becomes a fraction digit:
        // 1,2.3 gives 1,23.
        QTest::newRow("a second separator does nothing") << "1,2.3"
                                                         << "1,23";
        QTest::newRow("letters and signs are dropped") << "-1a2+b"
                                                       << "12";
        // A separator with no whole digit before it is refused, so only the 5 survives.
        QTest::newRow("a lone separator is no amount") << ",5"
                                                       << "5";
    }
    void moneyTyping() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        // Twelve whole digits and two fraction digits, as in every currency case here.
        TMaskedEdit e(edtCurrency, 12, 2);
        typeText(&e, typed);
        QCOMPARE(e.text(), shown);
    }

    void moneyValue() {
        TMaskedEdit e(edtCurrency, 12, 2);
        typeText(&e, "1234,5");
        // The raw unit is a ten-thousandth: 1234,5 gives 12345000, and the 15000 loaded below
        // shows as 1,5.
        QCOMPARE(e.money(), Money::fromRaw(12345000));
        // An empty field reads as a default Money.
        e.setText(QString());
        QCOMPARE(e.money(), Money());
        e.loadMoney(Money::fromRaw(15000));
        // A loaded value is shown without a trailing zero: 1,5, not 1,50.
        QCOMPARE(e.text(), QStringLiteral("1,5"));
    }

    void moneyPasteRejectedRestoresAndRaisesNothing() {
        TMaskedEdit e(edtCurrency, 12, 2);
        typeText(&e, "45");
        QSignalSpy changed(&e, &TMaskedEdit::changed);
        const int before = notices_;
        e.selectAll();
        // A paste that would leave an invalid amount is undone whole: 45 returns, and neither the
        // changed signal nor a content notice fires.
        paste(&e, "12a");
        QCOMPARE(e.text(), QStringLiteral("45"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(notices_, before);
    }

    void moneyPasteBlankClears() {
        TMaskedEdit e(edtCurrency, 12, 2);
        typeText(&e, "45");
        QSignalSpy changed(&e, &TMaskedEdit::changed);
        e.selectAll();
        // A paste of only spaces counts as clearing the field, a real change that emits one
        // signal.
        paste(&e, "   ");
        QCOMPARE(e.text(), QString());
        QCOMPARE(changed.count(), 1);
    }

    void moneyPasteOverLimitRestores() {
        TMaskedEdit e(edtCurrency, 12, 2);
        // Thirteen whole digits break the limit of twelve and three fraction digits the limit of
        // two; both pastes are refused whole, not cut as typing cuts them in moneyTyping.
        paste(&e, "1234567890123");
        QCOMPARE(e.text(), QString());
        paste(&e, "12,345");
        QCOMPARE(e.text(), QString());
        paste(&e, "12,34");
        QCOMPARE(e.text(), QStringLiteral("12,34"));
    }

    // However narrow the window, an amount field keeps room for ten digits and
    // the kopecks; other fields give way as before.
    void amountFieldIsNotSqueezed() {
        QWidget top;
        auto* amount = new TMaskedEdit(edtCurrency, 12, 2);
        auto* digits = new TMaskedEdit(edtDigital, 12);
        auto* layout = new QHBoxLayout(&top);
        layout->addWidget(amount);
        layout->addWidget(digits);
        top.show();
        // Shrinks the window to 10 pixels wide, so the layout must squeeze both fields below their
        // natural sizes.
        top.resize(10, top.height());
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        const QFontMetrics fm = amount->fontMetrics();
        // Ten nines, the comma and two nines measure the least content width the amount field has
        // to keep.
        QVERIFY(amount->contentsRect().width() >=
                fm.horizontalAdvance(QStringLiteral("9999999999,99")));
        // The digit field ends up narrower than ten digits, showing the minimum holds for the
        // currency field only.
        QVERIFY(digits->width() < fm.horizontalAdvance(QStringLiteral("9999999999")));
    }

    void digitsField() {
        TMaskedEdit e(edtDigital, 12);
        // Typing drops the letter and stops at twelve digits.
        typeText(&e, "12345678901a23");
        QCOMPARE(e.text(), QStringLiteral("123456789012"));
        e.clear();
        // A paste containing a space is refused outright rather than stripped; leading zeros in
        // 0042 are kept, so the text is not treated as a number.
        paste(&e, "12 34");
        QCOMPARE(e.text(), QString());
        paste(&e, "0042");
        QCOMPARE(e.text(), QStringLiteral("0042"));
    }

    void charField() {
        TMaskedEdit e(edtChar, 5);
        // edtChar with length 5 takes letters and the dash but not digits: the 1 is dropped and
        // typing stops after Анна-.
        typeText(&e, QStringLiteral("Ан1на-Мария"));
        QCOMPARE(e.text(), QStringLiteral("Анна-"));
        QTest::keyClick(&e, Qt::Key_Backspace);
        QCOMPARE(e.text(), QStringLiteral("Анна"));
        // A pasted digit is refused as well.
        paste(&e, "7");
        QCOMPARE(e.text(), QStringLiteral("Анна"));
    }

    void freeTextField() {
        TMaskedEdit e(edtNone, 7);
        // Length 7 cuts "12 корп. 3" after seven characters; a length of 0 lets all 300 through.
        typeText(&e, QStringLiteral("12 корп. 3"));
        QCOMPARE(e.text(), QStringLiteral("12 корп"));
        TMaskedEdit unlimited(edtNone, 0);
        typeText(&unlimited, QString(300, QLatin1Char('x')));
        QCOMPARE(unlimited.text().size(), 300);
    }

    // The document file is windows-1251: nothing else may reach the model.
    void onlyWindows1251Characters() {
        TMaskedEdit e(edtNone, 0);
        // Typing drops 中 but keeps €, which windows-1251 has; the single dialog expected below
        // shows that typed characters are skipped without a message.
        typeText(&e, QStringLiteral("Ива中н€"));
        QCOMPARE(e.text(), QStringLiteral("Иван€"));
        // A paste with any missing character is refused whole, even its space, and leaves the text
        // unchanged.
        paste(&e, QStringLiteral("Ñ ü"));
        QCOMPARE(e.text(), QStringLiteral("Иван€"));
        QCOMPARE(dialogs_.shown, QStringList{kRefusedPaste.arg(
                                     QStringLiteral("символов «Ñ» (U+00D1), «ü» (U+00FC)"))});
        // An all-Greek set is refused and keeps the previous text rather than leaving the field
        // empty.
        e.setText(QStringLiteral("Ελλάδα"));
        QCOMPARE(e.text(), QStringLiteral("Иван€"));

        TMaskedDocEdit d;
        // The document edit filters the same way: the Latin A and Cyrillic Б pass, 中 does not.
        typeText(&d, QStringLiteral("AБ中"));
        QCOMPARE(d.text(), QStringLiteral("AБ"));
    }

    void programmaticSetIsChecked() {
        TMaskedEdit e(edtDigital, 4);
        e.setText("123");
        QCOMPARE(e.text(), QStringLiteral("123"));
        // Five digits over a limit of four: the set is refused whole, leaving 123, not cut to
        // 1234.
        e.setText("12345");
        QCOMPARE(e.text(), QStringLiteral("123"));
    }

    void enterIsNotTakenByTheField() {
        TMaskedEdit e(edtNone, 0);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(&e, &press);
        // Leaving Return unaccepted lets Qt pass it on to the parent, so a dialog's default button
        // can still act on it.
        QVERIFY(!press.isAccepted());
    }

    void noticesOnlyForAcceptedChanges() {
        TMaskedEdit e(edtDigital, 3);
        QSignalSpy changed(&e, &TMaskedEdit::changed);
        typeText(&e, "12");
        // Each accepted keystroke sends one notice: two digits, two notices.
        QCOMPARE(notices_, 2);
        // A rejected letter sends none.
        typeText(&e, "a");
        QCOMPARE(notices_, 2);
        // Only the 3 fits the limit of three and the 4 is dropped, so one more notice and three
        // changed signals in all.
        typeText(&e, "34");
        QCOMPARE(notices_, 3);
        QCOMPARE(changed.count(), 3);
        e.setText("123"); // same text: no change
        QCOMPARE(notices_, 3);
    }

    void loadedTextIsKeptAndSendsNothing() {
        TMaskedDocEdit d;
        d.setEditType(edtR_BB);
        // The loaded value has a space where typing would put a dash, yet it is kept as stored and
        // raises no notice.
        d.loadText(QStringLiteral("XIV АБ 123456"));
        QCOMPARE(d.text(), QStringLiteral("XIV АБ 123456"));
        QCOMPARE(notices_, 0);
        // The user can still correct it step by step.
        d.end(false);
        // Backspace removes one character without reformatting the rest.
        QTest::keyClick(&d, Qt::Key_Backspace);
        QCOMPARE(d.text(), QStringLiteral("XIV АБ 12345"));
        d.selectAll();
        // After select-all, typing replaces the loaded value and follows the typing rules again,
        // so the field inserts the space before the digits.
        typeText(&d, QStringLiteral("IX-ЖР123"));
        QCOMPARE(d.text(), QStringLiteral("IX-ЖР 123"));
    }

    void romanValueAndCanonical_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("numeral");
        QTest::newRow("1") << 1 << "I";
        QTest::newRow("4") << 4 << "IV";
        QTest::newRow("9") << 9 << "IX";
        QTest::newRow("14") << 14 << "XIV";
        QTest::newRow("19") << 19 << "XIX";
        QTest::newRow("40") << 40 << "XL";
        QTest::newRow("44") << 44 << "XLIV";
        QTest::newRow("49") << 49 << "XLIX";
        QTest::newRow("90") << 90 << "XC";
        QTest::newRow("99") << 99 << "XCIX";
        QTest::newRow("388") << 388 << "CCCLXXXVIII";
        // Four hundred is CCCC: the canonical form used here has no CD.
        QTest::newRow("400 has no D") << 400 << "CCCC";
        // Zero maps to the empty string and back, and the empty string counts as canonical.
        QTest::newRow("0") << 0 << "";
    }
    void romanValueAndCanonical() {
        QFETCH(int, value);
        QFETCH(QString, numeral);
        QCOMPARE(RomanNumerals::canonical(value), numeral);
        // Checks both directions and that the canonical string passes isCanonical.
        QCOMPARE(RomanNumerals::value(numeral), value);
        QVERIFY(RomanNumerals::isCanonical(numeral));
    }

    void romanNotCanonical() {
        QVERIFY(!RomanNumerals::isCanonical(u"IIII"));
        QVERIFY(!RomanNumerals::isCanonical(u"XXXX"));
        QVERIFY(!RomanNumerals::isCanonical(u"VX"));
        QVERIFY(!RomanNumerals::isCanonical(u"IC"));
        // value still reads a non-canonical numeral by subtraction, IC as 100 minus 1, though
        // isCanonical rejects it.
        QCOMPARE(RomanNumerals::value(u"IC"), 99);
    }

    void docTyping_data() {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // A digit 1 becomes I, Cyrillic Х becomes X and small letters rise to capitals, so 1Х-жр
        // gives IX-ЖР.
        QTest::newRow("roman: 1 Х - ж р gives IX-ЖР") << int(edtR_BB) << "1Х-жр"
                                                      << "IX-ЖР";
        // A keystroke that would make the numeral non-canonical is dropped, here the fourth I.
        QTest::newRow("roman: IIII stops at III") << int(edtR_BB) << "IIII"
                                                  << "III";
        QTest::newRow("roman: XLIV is accepted") << int(edtR_BB) << "XLIV"
                                                 << "XLIV";
        QTest::newRow("roman: XXXX is not") << int(edtR_BB) << "XXXX"
                                            << "XXX";
        QTest::newRow("roman: small Latin letters") << int(edtR_BB) << "xiv"
                                                    << "XIV";
        // Cyrillic С, Л and У stand in for C, L and V.
        QTest::newRow("roman: Cyrillic aids Л С У") << int(edtR_BB) << "СЛУ"
                                                    << "CLV";
        // The space between the letters and the digits is inserted by the field, not typed.
        QTest::newRow("roman: the digit after two letters brings the space")
            << int(edtR_BB) << "XIV-АБ1"
            << "XIV-АБ 1";
        // Six digits at most: the seventh is dropped.
        QTest::newRow("roman: full birth certificate") << int(edtR_BB) << "XIV-аб1234567"
                                                       << "XIV-АБ 123456";
        QTest::newRow("roman: a second dash is dropped") << int(edtR_BB) << "I--А"
                                                         << "I-А";
        // A digit straight after the dash is dropped, because the two letters must come first.
        QTest::newRow("roman: no digit before the letters") << int(edtR_BB) << "I-5"
                                                            << "I-";
        QTest::newRow("roman: other letters in the series") << int(edtR_BB) << "ЖI"
                                                            << "I";
        // The numeral part stops at nine characters: the eleven of CCCLXXXVIII become CCCLXXXVI.
        QTest::newRow("roman: nine letters at most") << int(edtR_BB) << "CCCLXXXVIII"
                                                     << "CCCLXXXVI";
        // edt99_ groups ten digits as two, two and six with spaces the field adds; the eleventh
        // digit is dropped.
        QTest::newRow("passport: ten digits") << int(edt99_) << "12345678901"
                                              << "12 34 567890";
        QTest::newRow("passport: typed spaces are dropped") << int(edt99_) << "1 2 3"
                                                            << "12 3";
        QTest::newRow("99: two and seven digits") << int(edt99) << "1234567890"
                                                  << "12 3456789";
        QTest::newRow("BB: а б 1 gives АБ 1") << int(edtBB) << "аб1"
                                              << "АБ 1";
        QTest::newRow("BB: a capital stays") << int(edtBB) << "А"
                                             << "А";
        // BB stops at six digits, while BB0 in the next row takes seven.
        QTest::newRow("BB: six digits") << int(edtBB) << "ЖЖ12345678"
                                        << "ЖЖ 123456";
        QTest::newRow("BB0: seven digits") << int(edtBB0) << "ЖЖ12345678"
                                           << "ЖЖ 1234567";
        // BB takes Cyrillic letters only, so the Latin A is dropped.
        QTest::newRow("BB: Latin letters dropped") << int(edtBB) << "AБ"
                                                   << "Б";
        // None1 and None2 are plain length limits of twenty and fourteen characters.
        QTest::newRow("None1: twenty characters") << int(edtNone1) << "123456789012345678901"
                                                  << "12345678901234567890";
        QTest::newRow("None2: fourteen characters") << int(edtNone2) << "123456789012345678901"
                                                    << "12345678901234";
    }
    void docTyping() {
        QFETCH(int, shape);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TMaskedDocEdit d;
        // The shape is set before any typing; docShapeChangeAppliesToNextKey covers a change in
        // the middle of entry.
        d.setEditType(TDocumentMaskEnum(shape));
        typeText(&d, typed);
        QCOMPARE(d.text(), shown);
    }

    void docDefaultIsNone1AndBackspaceDeletes() {
        TMaskedDocEdit d;
        // A new document edit starts as edtNone1, whose limit of twenty the next lines probe.
        QCOMPARE(d.EditType(), edtNone1);
        typeText(&d, QString(20, QChar(u'Ж')));
        typeText(&d, QStringLiteral("Ж"));
        QCOMPARE(d.text().size(), 20);
        // Backspace still deletes at full length.
        QTest::keyClick(&d, Qt::Key_Backspace);
        QCOMPARE(d.text().size(), 19);
    }

    void docPaste_data() {
        QTest::addColumn<int>("shape");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        // A paste is rewritten as typing would be: х1у becomes XIV, small Cyrillic letters become
        // capitals, and the pasted space before the digits is kept.
        QTest::newRow("roman rewritten to capitals and Roman letters")
            << int(edtR_BB) << "х1у-аб 123456"
            << "XIV-АБ 123456";
        QTest::newRow("roman without a dash") << int(edtR_BB) << "xix"
                                              << "XIX";
        // A paste breaking any rule, such as a non-canonical numeral, seven digits or three
        // letters, is refused whole and leaves the field empty.
        QTest::newRow("roman not canonical") << int(edtR_BB) << "IIII-АБ 1"
                                             << "";
        QTest::newRow("roman, seven digits") << int(edtR_BB) << "I-АБ 1234567"
                                             << "";
        QTest::newRow("roman, three letters") << int(edtR_BB) << "I-АБВ"
                                              << "";
        QTest::newRow("99 fits") << int(edt99) << "12 1234567"
                                 << "12 1234567";
        QTest::newRow("99 letters") << int(edt99) << "1a 12"
                                    << "";
        QTest::newRow("99_ fits") << int(edt99_) << "45 01 123456"
                                  << "45 01 123456";
        QTest::newRow("99_ seven last digits") << int(edt99_) << "45 01 1234567"
                                               << "";
        // Three digits with no space do not match the spaced two, two and six form of edt99_.
        QTest::newRow("99_ no space, three digits") << int(edt99_) << "450"
                                                    << "";
        QTest::newRow("BB capitals") << int(edtBB) << "аб 123"
                                     << "АБ 123";
        QTest::newRow("BB seven digits") << int(edtBB) << "АБ 1234567"
                                         << "";
        QTest::newRow("BB0 seven digits") << int(edtBB0) << "АБ 1234567"
                                          << "АБ 1234567";
        // Over-length pastes into None1 and None2 are refused, not cut.
        QTest::newRow("None1 twenty-one") << int(edtNone1) << QString(21, QLatin1Char('x')) << "";
        QTest::newRow("None2 fifteen") << int(edtNone2) << QString(15, QLatin1Char('x')) << "";
    }
    void docPaste() {
        QFETCH(int, shape);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        TMaskedDocEdit d;
        d.setEditType(TDocumentMaskEnum(shape));
        paste(&d, pasted);
        QCOMPARE(d.text(), kept);
    }

    void docShapeChangeAppliesToNextKey() {
        TMaskedDocEdit d;
        // 12 is typed under the default edtNone1; after the switch the next keys follow edt99_,
        // and the earlier 12 becomes its first pair.
        typeText(&d, "12");
        d.setEditType(edt99_);
        typeText(&d, "345678901");
        QCOMPARE(d.text(), QStringLiteral("12 34 567890"));
    }
};

// Generates main, which creates the application object the widgets need and runs each private slot
// as a test.
QTEST_MAIN(TestMaskedEdit)
#include "test_masked_edit.moc"
