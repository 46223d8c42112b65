// The failure messages a person reads, each reached through the window's own
// command: what was not done, to which file or value, and what to do next.

#include "ProgramFixture.h"
#include "model/DeclClasses.h"
#include "session/DocumentLock.h"
#include "ui/shell/TextConventions.h"

#include <QAction>
#include <QTest>

namespace {

// The fixture records each shown dialog as caption followed directly by text. The final check
// joins this prefix to the expected message and compares them as one string.
const QString kCaption = QStringLiteral("Qarv 2011|");
// Shared frame for every rates failure. The %1 slot takes the specific reason, and the closing
// line states that the rates directory was left unchanged.
const QString kRatesNotLoaded = QStringLiteral("Не удалось загрузить курсы валют.\n%1\n"
                                               "Справочник курсов не изменен.");

// Builds a whole bank file by filling the root template's slot with the items and putting an XML
// declaration naming windows-1251 in front.
QString bankFile(const QString& root, const QString& items) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>") + root.arg(items);
}

// Root of a single-date file: the rates are Valute elements under one Date attribute.
const QString kDaily = QStringLiteral("<ValCurs Date=\"11.01.2011\" name=\"Foreign Currency "
                                      "Market\">%1</ValCurs>");
// Root of a period file: Record elements each carry their own Date and an Id. R09999 matches the
// record in the data row and is the code the message says the directory lacks.
const QString kPeriod = QStringLiteral("<ValCurs ID=\"R09999\" DateRange1=\"01.01.2011\" "
                                       "DateRange2=\"31.01.2011\" name=\"Foreign Currency Market "
                                       "Dynamic\">%1</ValCurs>");

} // namespace

// Each data row runs failureSaysWhatToDo with a fresh Program, so no lock, file or dialog list
// carries over between rows.
class TestMessages : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any row, so every window the rows start is built under the same text
    // conventions.
    void initTestCase() { TextConventions::apply(); }

    // Each row: what the window is asked to do, and the message it must show
    // ({owner} stands for the lock's owner as the message names it).
    void failureSaysWhatToDo_data() {
        // Selects the branch below: "save held", "save surname", or anything else, which loads the
        // argument as bank.xml.
        QTest::addColumn<QString>("action");
        // The surname for the "save surname" rows, the full bank.xml text for the rates rows, and
        // unused for "save held".
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("message");
        QTest::newRow("save into a file another window holds")
            << "save held" << QString()
            << "Декларация не сохранена: файл открыт в другом окне программы ({owner}). Закройте "
               "его там или сохраните декларацию под другим именем.";
        // A character outside windows-1251 placed after a valid surname. The message must quote
        // both the character and the whole text around it.
        QTest::newRow("a character windows-1251 lacks")
            << "save surname" << QStringLiteral("Иванов ☺")
            << "Декларация не сохранена: символ «☺» в тексте «Иванов ☺» нельзя записать в файл "
               "декларации. Замените его (допустимы русские и латинские буквы, цифры, обычные "
               "знаки препинания) и сохраните декларацию снова.";
        // 10000 characters, one past the limit. The message quotes only the first 40 followed by
        // an ellipsis, so the expected text is built with arg.
        QTest::newRow("a text over 9999 characters")
            << "save surname" << QString(10000, u'Я')
            << QStringLiteral("Декларация не сохранена: текст «%1…» длиннее 9999 символов. "
                              "Сократите его и сохраните декларацию снова.")
                   .arg(QString(40, u'Я'));
        // Well-formed XML whose root the loader rejects. The message names the file bank.xml
        // because the test writes it under that name.
        QTest::newRow("rates: not a bank file")
            << "rates" << QStringLiteral("<Rates/>")
            << kRatesNotLoaded.arg(QStringLiteral(
                   "Файл bank.xml не является файлом курсов валют Банка России. Выберите "
                   "XML-файл, сохраненный со страницы официальных курсов."));
        QTest::newRow("rates: a currency the directory lacks")
            << "rates"
            << bankFile(kPeriod, QStringLiteral("<Record Date=\"11.01.2011\" Id=\"R09999\">"
                                                "<Nominal>1</Nominal><Value>30,1</Value></Record>"))
            << kRatesNotLoaded.arg(QStringLiteral(
                   "В файле есть курсы валюты, которой еще нет в справочнике (код Банка России "
                   "R09999). Сначала загрузите файл курсов на любую дату, в котором есть эта "
                   "валюта, затем повторите загрузку."));
        // The directory gives 398 per 100 units while the file quotes 203,1235 per 1000. Dividing
        // by ten gives 20,31235 per 100, which the message calls not exactly convertible.
        QTest::newRow("rates: units that do not convert exactly")
            << "rates"
            << bankFile(kDaily, QStringLiteral("<Valute ID=\"R01335\"><NumCode>398</NumCode>"
                                               "<CharCode>KZT</CharCode><Nominal>1000</Nominal>"
                                               "<Name>Тенге</Name><Value>203,1235</Value>"
                                               "</Valute>"))
            << kRatesNotLoaded.arg(QStringLiteral(
                   "Курс валюты 398 на 11.01.2011 дан за 1000\u00a0ед., а в справочнике — за "
                   "100\u00a0ед.; точно пересчитать его нельзя."));
    }
    void failureSaysWhatToDo() {
        QFETCH(QString, action);
        QFETCH(QString, argument);
        QFETCH(QString, message);
        Program p;
        // Seeds the directory with currency 398 at 100 units so the unit-mismatch row has
        // something to clash with. The file is written before the window starts.
        p.folder.write(QStringLiteral("CurrencyRates.xml"),
                       QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                                      "<CurrencyRates><Currency Code=\"398\" Name=\"Тенге\" "
                                      "Quantity=\"100\"/></CurrencyRates>"));
        TFormMain& form = p.start();
        const QString target = p.folder.file(QStringLiteral("Иванов.dc1"));
        // A second lock holder inside the test plays the other window. It lives to the end of the
        // function, so the lock is still held while the save runs.
        TDocumentLock other;
        if (action == QLatin1String("save held")) {
            QCOMPARE(other.acquire(target), TDocumentLock::Result::Taken);
            // The recorded owner is read back so the expected text names the same user and host,
            // and the open time in local time to the minute.
            const TLockOwner owner = *TDocumentLock::liveOwner(target);
            message.replace(
                QStringLiteral("{owner}"),
                QStringLiteral("пользователь %1, компьютер %2, открыт %3")
                    .arg(owner.user, owner.host,
                         owner.time.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))));
        } else if (action == QLatin1String("save surname")) {
            form.declaration().person.surname = argument;
        }
        // Only dialogs added after this count are compared, so anything shown during start is
        // excluded.
        const qsizetype before = p.dialogs.shown.size();
        if (action.startsWith(QLatin1String("save"))) {
            // The fixture's save dialog answers with the target path.
            p.dialogs.saveFile = target;
            // The save is expected to be refused.
            QVERIFY(!form.SaveAsDoc());
            // Nothing of the refused declaration reaches the disk.
            QVERIFY(!QFile::exists(target));
        } else {
            // The argument is written verbatim as the chosen file, and the open dialog answers
            // with that file.
            p.folder.write(QStringLiteral("bank.xml"), argument);
            p.dialogs.openFiles = {p.folder.file(QStringLiteral("bank.xml"))};
            // Goes through the window's action, as a user would, instead of calling a loader
            // directly.
            form.acLoadRates->trigger();
        }
        QCOMPARE(p.dialogs.shown.mid(before), QStringList{kCaption + message});
    }
};

QTEST_MAIN(TestMessages)
#include "test_messages.moc"
