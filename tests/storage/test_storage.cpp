/*
 * Tests the document file format and the file layer beneath it. mTDocumentStorage writes and reads
 * framed values, where a frame is a four-digit length followed by that many bytes, after a 60-byte
 * header. mTFileLoader supplies the bytes and holds the file locked. SafeFile and SaveToFile
 * replace a document through a saving file beside it. The tests cover exact written forms, round
 * trips, refusal of damaged or foreign files, the exception type, code and message of each
 * failure, locking, and failures injected at each write step or caused by a full disk.
 * realDeclaration and realDocument build one full declaration and its saved bytes once, for the
 * tests that need a real file.
 */
#include "FullDiskKit.h"
#include "TestKit.h"
#include "model/DeclClasses.h"
#include "storage/DateTime.h"
#include "storage/SafeFile.h"
#include "storage/StgClasses.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

using namespace StorageMessages;
using namespace TestKit;

class TestStorage : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Every file lives in the one temporary folder that the object keeps for the whole run, so
    // names must differ between tests that need them kept apart.
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }

private slots:
    // The 60-byte header consists of a 4-byte magic, 12 spaces, the 8-character signature, the
    // version "0102", and 32 F characters. After it, the first marker is written as a frame: 0009
    // and then the nine characters of @DeclInfo.
    void headerAndFirstMarker() {
        const QByteArray bytes = writeMeasured(path("h.dc1"), [](mTDocumentStorage& s) {
            s.BeginStream(QStringLiteral("@DeclInfo"));
        });
        QCOMPARE(bytes, "DLSG            Qarv2011"
                        "0102" +
                            QByteArray(32, 'F') + "0009@DeclInfo");
    }

    void writtenForms_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("expected");
        // Each expected value is what follows the 60-byte header. An empty text is a frame whose
        // length is 0000.
        QTest::newRow("empty text") << 0 << QByteArray("0000");
        // Money is held in raw units with four decimal places: 12345000 is written as 1234.5, a
        // frame of length 6, and zero is written as 0.
        QTest::newRow("money 1234.50") << 1 << QByteArray("00061234.5");
        QTest::newRow("money zero") << 2 << QByteArray("00010");
        // -1 is written in its unsigned 16-bit form, 65535, five characters long.
        QTest::newRow("int16 -1") << 3 << QByteArray("000565535");
        QTest::newRow("date 01.01.2011") << 4 << QByteArray("000540544");
        // Three letters take three bytes, one byte per letter.
        QTest::newRow("cyrillic text") << 5 << QByteArray("0003\xc0\xe1\xe2");
        QTest::newRow("negative money") << 6 << QByteArray("0002-1");
        // -1 as a 32-bit integer is written as 4294967295, a frame of 10 characters, and is
        // followed by 0 in its own frame.
        QTest::newRow("int32 as unsigned") << 7
                                           << QByteArray("0010"
                                                         "4294967295"
                                                         "0001"
                                                         "0");
    }
    void writtenForms() {
        QFETCH(int, kind);
        QFETCH(QByteArray, expected);
        const QByteArray bytes = writeMeasured(path("v.dc1"), [kind](mTDocumentStorage& s) {
            switch (kind) {
            case 0:
                s.WriteText(QString());
                break;
            case 1:
                s.WriteMoney(Money::fromRaw(12345000));
                break;
            case 2:
                s.WriteMoney(Money());
                break;
            case 3:
                s.WriteInt16(-1);
                break;
            case 4:
                s.WriteReal(TDateTime::fromYmd(2011, 1, 1));
                break;
            case 5:
                s.WriteText(QStringLiteral("Абв"));
                break;
            case 6:
                s.WriteMoney(Money::fromRoubles(-1));
                break;
            case 7:
                s.WriteInt32(-1);
                s.WriteInt32(0);
                break;
            }
        });
        // mid(60) skips the header, so only the frames written by the row are compared.
        QCOMPARE(bytes.mid(60), expected);
    }

    void roundTripOfEveryKind() {
        const QString file = path("rt.dc1");
        writeMeasured(file, [](mTDocumentStorage& s) {
            s.BeginStream(QStringLiteral("@A"));
            s.WriteText(QStringLiteral("Иванов Иван"));
            s.WriteText(QString());
            s.WriteInt32(123456789);
            s.WriteInt16(-1);
            s.WriteByte(255);
            s.WriteMoney(Money::fromRaw(-123456789));
            s.WriteReal(40544.5);
        });
        // Reading opens the file with size 0 and read-only set. OpenDocument must come before
        // OpenStream, and the values are read back in the order they were written.
        mTFileLoader loader(file, 0, true);
        mTDocumentStorage s(loader);
        s.OpenDocument();
        QCOMPARE(s.signature(), QStringLiteral("Qarv2011"));
        // A file written by this code carries version 1.2.
        QCOMPARE(s.version(), mTDocumentStorage::kVersion12);
        QCOMPARE(s.trailer(), QString(32, QLatin1Char('F')));
        s.OpenStream(QStringLiteral("@A"));
        QCOMPARE(s.currentStream(), QStringLiteral("@A"));
        QCOMPARE(s.ReadText(), QStringLiteral("Иванов Иван"));
        QCOMPARE(s.ReadText(), QString());
        QCOMPARE(s.ReadInt32(), 123456789);
        QCOMPARE(s.ReadInt16(), qint16(-1));
        QCOMPARE(s.ReadByte(), quint8(255));
        QCOMPARE(s.ReadMoney(), Money::fromRaw(-123456789));
        QCOMPARE(s.ReadReal(), 40544.5);
    }

    // Builds a version 1.1 file by hand to check what reading accepts. A comma is taken as the
    // decimal point, so 12,5 reads as raw 125000. The text a reads as money of -1 rouble, and
    // 01.01.2005 reads as a date. The 16 zero bytes after the last frame are accepted, unlike the
    // x in damagedFramesAreRefused.
    void readsOfHandMadeValues() {
        const QString file = path("hand.dc1");
        writeAll(file, header("0101") + frame("@S") + frame("12,5") + frame("a") +
                           frame("01.01.2005") +
                           "0000"
                           "7" +
                           frame("5") + QByteArray(16, '\0'));
        mTFileLoader loader(file, 0, true);
        mTDocumentStorage s(loader);
        s.OpenDocument();
        QCOMPARE(s.version(), mTDocumentStorage::kVersion11);
        s.OpenStream(QStringLiteral("@S"));
        QCOMPARE(s.ReadMoney(), Money::fromRaw(125000));
        QCOMPARE(s.ReadMoney(), Money::fromRoubles(-1));
        QCOMPARE(TDateTime::toDate(s.ReadReal()), QDate(2005, 1, 1));
        // A numeric value with a stored length of 0 still takes one character.
        QCOMPARE(s.ReadInt32(), 7);
        QCOMPARE(s.ReadByte(), quint8(5));
    }

    void refusesBadFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("code");
        // Both a wrong magic and a header cut short are refused as bad format with one code; an
        // empty file gets a message and code of its own.
        QTest::newRow("wrong magic") << QByteArray("XLSG" + header().mid(4)) << kBadFormat << 68;
        QTest::newRow("short header") << QByteArray("DLSG   Qarv") << kBadFormat << 68;
        QTest::newRow("empty file") << QByteArray() << kZeroLength << 25;
    }
    // Opening must throw before QFAIL is reached. The test checks both the message and the numeric
    // code.
    void refusesBadFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, code);
        const QString file = path("bad.dc1");
        writeAll(file, bytes);
        try {
            mTFileLoader loader(file, 0, true);
            mTDocumentStorage s(loader);
            s.OpenDocument();
            QFAIL("no failure");
        } catch (const mEPrivBase& e) {
            QCOMPARE(e.message(), message);
            QCOMPARE(int(e.errorCode()), code);
        }
    }

    // The frame walk is the authority: a file whose frames do not lead from the
    // header to the end is refused as it is opened, before any value is read.
    void damagedFramesAreRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The length 0009 claims nine bytes where only three follow.
        QTest::newRow("a value past the end") << QByteArray(header() + frame("@S") + "0009abc");
        QTest::newRow("letters in a length") << QByteArray(header() + frame("@S") + "00z1" + "1");
        QTest::newRow("bytes before the first frame")
            << QByteArray(header() + "zz" + frame("@S") + frame("v"));
        QTest::newRow("bytes after the last frame")
            << QByteArray(header() + frame("@S") + frame("v") + "x");
        // Version 1.2 does not accept a zero length that still takes one character, so the stray 7
        // makes the walk fail.
        QTest::newRow("a number's short form, not known to 1.2")
            << QByteArray(header() + frame("@S") +
                          "0000"
                          "7");
        // In 1.1, reading 0000 as empty leaves 7x, and reading it as one character leaves x.
        // Neither reading ends exactly at the end of the file.
        QTest::newRow("1.1: neither reading of a short form reaches the end")
            << QByteArray(header("0101") + frame("@S") +
                          "0000"
                          "7x");
    }
    // Every row must be refused inside OpenDocument with bad format and code 301, and the storage
    // must stay uninitialised.
    void damagedFramesAreRefused() {
        QFETCH(QByteArray, bytes);
        const QString file = path("damaged.dc1");
        writeAll(file, bytes);
        mTFileLoader loader(file, 0, true);
        mTDocumentStorage s(loader);
        try {
            s.OpenDocument();
            QFAIL("a damaged file was opened");
        } catch (const mEBadStorage& e) {
            QCOMPARE(e.message(), kBadFormat);
            QCOMPARE(int(e.errorCode()), 301);
        }
        QVERIFY(!s.initialised());
    }

    // Every value ends where the walk found the next frame; a read of another
    // kind that would run across it is refused, not given a neighbour's digit.
    void readsStayOnTheFrames() {
        // Runs in both versions, so even 1.1 does not let an empty frame take the 0 that begins
        // the next frame's length.
        for (const QByteArray version : {"0102", "0101"}) {
            const QString file = path("across.dc1");
            writeAll(file, header(version) + frame("@S") + frame("") + frame("12"));
            readDocument(file, [](mTDocumentStorage& s) {
                s.OpenStream(QStringLiteral("@S"));
                QVERIFY_THROWS_EXCEPTION(mEBadStorage, s.ReadInt32());
            });
        }
    }

    // x1 is a whole frame but not a number. The read throws EConvertError, and the next read still
    // starts at the following frame and returns 1.
    void nonNumericValuesAreConversionErrors() {
        const QString file = path("nan.dc1");
        writeAll(file, header() + frame("@S") + frame("x1") + frame("1"));
        mTFileLoader loader(file, 0, true);
        mTDocumentStorage s(loader);
        s.OpenDocument();
        s.OpenStream(QStringLiteral("@S"));
        QVERIFY_THROWS_EXCEPTION(EConvertError, s.ReadInt32());
        QCOMPARE(s.ReadInt32(), 1);
    }

    // The marker names written inside texts are values, not marker frames, so opening a stream
    // skips them. The search matches a whole frame, which is why @Nalog is not found as the first
    // part of @NalogSub000. When the wanted marker lies behind the current position, the one
    // earlier in the file is taken, and a missing one throws kNoStream with code 210.
    void markersAreFoundByWholeFramesAhead() {
        const QString file = path("m.dc1");
        // The user typed marker names into texts that come before the real markers.
        writeMeasured(file, [](mTDocumentStorage& s) {
            s.BeginStream(QStringLiteral("@PersonName"));
            s.WriteText(QStringLiteral("@PersonAddress"));
            s.WriteText(QStringLiteral("x@Nalogy"));
            s.BeginStream(QStringLiteral("@PersonAddress"));
            s.WriteText(QStringLiteral("адрес"));
            s.BeginStream(QStringLiteral("@NalogSub000"));
            s.WriteText(QStringLiteral("sub"));
            s.BeginStream(QStringLiteral("@Nalog"));
            s.WriteInt16(3);
        });
        mTFileLoader loader(file, 0, true);
        mTDocumentStorage s(loader);
        s.OpenDocument();
        s.OpenStream(QStringLiteral("@PersonName"));
        QCOMPARE(s.ReadText(), QStringLiteral("@PersonAddress"));
        QCOMPARE(s.ReadText(), QStringLiteral("x@Nalogy"));
        s.OpenStream(QStringLiteral("@PersonAddress"));
        QCOMPARE(s.ReadText(), QStringLiteral("адрес"));
        // Not inside the longer name written before it.
        s.OpenStream(QStringLiteral("@Nalog"));
        QCOMPARE(s.ReadInt16(), qint16(3));
        // Behind the position, the first one in the file is taken.
        s.OpenStream(QStringLiteral("@NalogSub000"));
        QCOMPARE(s.ReadText(), QStringLiteral("sub"));
        try {
            s.OpenStream(QStringLiteral("@Missing"));
            QFAIL("found a missing stream");
        } catch (const mEOpenStream& e) {
            QCOMPARE(e.message(), kNoStream);
            QCOMPARE(int(e.errorCode()), 210);
        }
    }

    // Writing before CreateDocument, and reading or opening a stream before OpenDocument, throw
    // mEObjectAccess. A second create or open throws mEAlreadyCreated. Writing to a storage opened
    // for reading throws mEWriteStorage with kReadOnly. Reset makes the storage uninitialised
    // again.
    void operationsNeedTheRightState() {
        mTDocumentStorage m = mTDocumentStorage::Measuring();
        try {
            m.WriteText(QStringLiteral("x"));
            QFAIL("write before the header");
        } catch (const mEObjectAccess& e) {
            QCOMPARE(int(e.errorCode()), 151);
            QCOMPARE(e.message(), kNotInitialised);
        }
        QVERIFY_THROWS_EXCEPTION(mEObjectAccess, m.BeginStream(QStringLiteral("@X")));
        m.CreateDocument(QStringLiteral("Qarv2011"));
        QVERIFY_THROWS_EXCEPTION(mEAlreadyCreated, m.CreateDocument(QStringLiteral("Qarv2011")));

        const QString file = path("ro.dc1");
        writeAll(file, header() + frame("@S"));
        mTFileLoader loader(file, 0, true);
        mTDocumentStorage s(loader);
        QVERIFY_THROWS_EXCEPTION(mEObjectAccess, s.ReadText());
        QVERIFY_THROWS_EXCEPTION(mEObjectAccess, s.OpenStream(QStringLiteral("@S")));
        s.OpenDocument();
        QVERIFY_THROWS_EXCEPTION(mEAlreadyCreated, s.OpenDocument());
        try {
            s.WriteText(QStringLiteral("x"));
            QFAIL("write on a read-only storage");
        } catch (const mEWriteStorage& e) {
            QCOMPARE(int(e.errorCode()), 150);
            QCOMPARE(e.message(), kReadOnly);
        }
        s.Reset();
        QVERIFY(!s.initialised());
    }

    // Japanese letters cannot be written, and neither can text of 10000 characters. 9999 is the
    // longest text accepted. The seven characters of "№ Ёё «»" take one byte each, so the position
    // becomes 60 + 4 + 9999 + 4 + 7 = 10074.
    void textsTheFileCannotHoldAreRefused() {
        mTDocumentStorage m = mTDocumentStorage::Measuring();
        m.CreateDocument(QStringLiteral("Qarv2011"));
        QVERIFY_THROWS_EXCEPTION(mEBadText, m.WriteText(QStringLiteral("日本")));
        // A zero character and the code page's undefined byte would make the file unreadable.
        QVERIFY_THROWS_EXCEPTION(mEBadText, m.WriteText(QStringLiteral("Ив") + QChar(0)));
        QVERIFY_THROWS_EXCEPTION(mEBadText, m.WriteText(QStringLiteral("И") + QChar(0x98)));
        QVERIFY_THROWS_EXCEPTION(mEBadText, m.WriteText(QString(10000, QLatin1Char('x'))));
        m.WriteText(QString(9999, QLatin1Char('x')));
        m.WriteText(QStringLiteral("№ Ёё «»"));
        QCOMPARE(m.position(), 60 + 4 + 9999 + 4 + 7);
    }

    // While the first loader is open, a second one is refused with code 21 and kBusy, both
    // read-only and for writing with a size of 100.
    void aLoaderHoldsTheFileExclusively() {
        const QString file = path("lock.dc1");
        writeAll(file, header());
        mTFileLoader first(file, 0, true);
        for (const bool readOnly : {true, false}) {
            try {
                mTFileLoader second(file, readOnly ? 0 : 100, readOnly);
                QFAIL("second opener succeeded");
            } catch (const mEBadStorage& e) {
                QCOMPARE(int(e.errorCode()), 21);
                QCOMPARE(e.message(), kReadFile + file + QLatin1Char('\r') + kBusy);
            }
        }
        // Another process is refused as well.
        const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
        // flock -n exits with 1 when it cannot take the lock at once, which shows the loader's
        // lock also holds against another process. The check is skipped where flock is not
        // installed.
        if (!flock.isEmpty())
            QCOMPARE(QProcess::execute(flock, {QStringLiteral("-n"), file, QStringLiteral("true")}),
                     1);
    }

    // The exception is thrown after the header and a text were written but before the loader
    // finished, and it unwinds the storage and the loader. The old bytes remain, and the filter,
    // which includes hidden names, finds no saving file left next to keep.dc1.
    void aFailedWriteLeavesTheOldFile() {
        const QString file = path("keep.dc1");
        writeAll(file, "old contents");
        try {
            mTFileLoader loader(file, 100, false);
            mTDocumentStorage s(loader);
            s.CreateDocument(QStringLiteral("Qarv2011"));
            s.WriteText(QStringLiteral("партия"));
            throw std::runtime_error("failure while writing");
        } catch (const std::runtime_error&) {
        }
        QCOMPARE(readAll(file), QByteArray("old contents"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter("keep").size(), 1);
    }

    // A save touches only the document and its own saving file: what a cut-short save
    // left is taken over, the user's own files beside it stay, and so do the old
    // file's permissions and the chain of links the user opened it through.
    void aSaveKeepsWhatLiesBesideTheDocument() {
        // The document is saved through two links, links/link.dc1 pointing to middle.dc1 and
        // middle.dc1 pointing to beside.dc1. The saving file is expected beside the real file,
        // named with a leading dot and a .saving suffix.
        const QString file = path("beside.dc1");
        const QString saving = path(".beside.dc1.saving");
        const QString link = path("links/link.dc1");
        const QString middle = path("middle.dc1");
        const auto text = [](const QString& t) {
            return [t](mTDocumentStorage& s) { s.WriteText(t); };
        };
        writeMeasured(file, text(QStringLiteral("старое")));
        QVERIFY(
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        writeAll(path("beside.dc1.backup"), "the user's copy");
        writeAll(saving, "what a killed save left");
        QVERIFY(QDir().mkpath(path("links")));
        QVERIFY(QFile::link(QStringLiteral("beside.dc1"), middle)); // relative to its folder
        QVERIFY(QFile::link(middle, link));

        // writeMeasured returns the bytes it wrote, and the real file must now hold exactly those
        // bytes.
        const QByteArray saved = writeMeasured(link, text(QStringLiteral("новое")));
        QCOMPARE(readAll(file), saved);
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(QFileInfo(middle).isSymLink());
        QVERIFY(!QFile::exists(path("links/.link.dc1.saving")));
        // Only the permission bits are compared. The owner read, owner write and group read set
        // before the save must survive the replacement.
        QCOMPARE(QFile::permissions(file) & 0x0fff,
                 QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
        QCOMPARE(readAll(path("beside.dc1.backup")), QByteArray("the user's copy"));
        QVERIFY(!QFile::exists(saving));

        // A save running elsewhere holds the saving file: this one is busy and
        // leaves both files as they are.
        writeAll(saving, "another save's bytes");
        QFile other(saving);
        QVERIFY(other.open(QIODevice::ReadWrite));
        // An exclusive non-blocking flock on the saving file stands for another save in progress.
        // The loader for writing must then fail with code 21 and leave both files unchanged.
        QCOMPARE(::flock(other.handle(), LOCK_EX | LOCK_NB), 0);
        try {
            mTFileLoader loader(file, 100, false);
            QFAIL("a second save went ahead");
        } catch (const mEBadStorage& e) {
            QCOMPARE(int(e.errorCode()), 21);
        }
        QCOMPARE(readAll(saving), QByteArray("another save's bytes"));
        QCOMPARE(readAll(file), saved);
    }

    void writingPastTheComputedSizeIsRefused() {
        // A size of 62 leaves 2 bytes after the 60-byte header, and the frame for abc needs 7.
        mTFileLoader loader(path("small.dc1"), 62, false);
        mTDocumentStorage s(loader);
        s.CreateDocument(QStringLiteral("Qarv2011"));
        QVERIFY_THROWS_EXCEPTION(mEBadStorage, s.WriteText(QStringLiteral("abc")));
    }

    void openingAMissingFileCreatesNothing() {
        const QString file = path("absent.dc1");
        QVERIFY_THROWS_EXCEPTION(mEBadStorage, mTFileLoader(file, 0, true));
        QVERIFY(!QFile::exists(file));
    }

    // Checks the message and code of each remaining failure, using an action that must throw
    // mEPrivBase.
    void remainingFailureMessages() {
        const QString file = path("small.dc1");
        writeAll(file, header());
        auto expectFailure = [](const std::function<void()>& action, const QString& message,
                                int code) {
            try {
                action();
                QFAIL("no failure");
            } catch (const mEPrivBase& e) {
                QCOMPARE(e.message(), message);
                QCOMPARE(int(e.errorCode()), code);
            }
        };
        // A view larger than the file cannot be made.
        expectFailure([&] { mTFileLoader(file, 1000, true); }, kMapping, 26);
        // A storage with no block under it.
        expectFailure([] { mTDocumentStorage::Measuring().OpenDocument(); }, kNoMemory, 50);
        // A header written on a read-only storage.
        expectFailure(
            [&] {
                mTFileLoader loader(file, 0, true);
                mTDocumentStorage(loader).CreateDocument(QStringLiteral("Qarv2011"));
            },
            kReadOnly, 51);
        // A block far beyond any declaration is refused before memory is taken.
        expectFailure([&] { mTFileLoader(path("huge.dc1"), qint64(1) << 40, false); }, kOutOfMemory,
                      60);
        QVERIFY(!QFile::exists(path("huge.dc1")));
    }

    // Every length field of a real document one more and one less: each file is
    // refused, as damaged or (where the shifted frames still lead to the end) as
    // missing the stream expected next, so no changed figure is ever read.
    void everyLengthOffByOne_data() {
        QTest::addColumn<qint64>("at");
        QTest::addColumn<int>("length");
        const QByteArray& doc = realDocument();
        // Walks the frames of the real document from the end of the header, reading each
        // four-digit length and jumping 4 plus that length to the next frame. Every length gets a
        // row with one added and, where the result is not negative, one with one subtracted. A
        // length of 9 at p therefore gives rows with 10 and 8, and the next frame is at p + 13.
        for (qint64 p = mTDocumentStorage::kHeaderSize; p < doc.size();) {
            const int length = doc.mid(p, 4).toInt();
            for (const int change : {1, -1})
                if (length + change >= 0)
                    QTest::addRow("length at %lld %+d", p, change) << p << length + change;
            p += 4 + length;
        }
    }
    // Writes the changed length back in four digits, so 10 becomes 0010, and loads the bytes. A
    // refusal must be bad format or a missing stream. A load that succeeds fails the row, and the
    // failure says whether the figures came out unchanged.
    void everyLengthOffByOne() {
        QFETCH(qint64, at);
        QFETCH(int, length);
        QByteArray bytes = realDocument();
        bytes.replace(at, 4, QByteArray::number(length).rightJustified(4, '0'));
        mTDeclaration d;
        try {
            d.LoadFromBlock(bytes);
        } catch (const mEPrivBase& e) {
            QVERIFY2(e.message() == kBadFormat || e.message() == kNoStream,
                     qPrintable(e.message()));
            return;
        }
        QFAIL(d.ToJson() == realDeclaration().ToJson() ? "loaded" : "loaded with changed figures");
    }

    // Only a regular file of a size a declaration can have is read, and only a
    // regular file is replaced: anything else is a message at once, before any
    // memory is taken for its size.
    void onlyRegularFilesOfADocumentsSize_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("code");
        QTest::newRow("folder") << "folder" << kIsFolder << 22;
        QTest::newRow("channel") << "fifo" << kIsDevice << 22;
        QTest::newRow("link to a device") << "device" << kIsDevice << 22;
        // The sparse file is a regular file that is only too large, so it gets its own code, 23.
        QTest::newRow("4 GB, sparse") << "huge" << kTooLarge.arg(4096).arg(512) << 23;
        // A link to itself fails with the system reason for ELOOP.
        QTest::newRow("a loop of links") << "loop" << SystemReason(ELOOP) << 21;
    }
    // Makes the row's kind of entry at the document's name and loads it. Peak memory may grow by
    // less than 16 MiB, with ru_maxrss counted in kilobytes. Except for the too-large row, writing
    // must also be refused with the same reason, by writeMeasured and by SafeFile::Write, and the
    // path must still not be a regular file afterwards.
    void onlyRegularFilesOfADocumentsSize() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(int, code);
        const QString file = path(qPrintable(kind + QStringLiteral(".dc1")));
        const QByteArray name = QFile::encodeName(file);
        if (kind == u"folder") {
            QVERIFY(QDir().mkpath(file));
        } else if (kind == u"fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        } else if (kind == u"device") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        } else if (kind == u"loop") {
            QVERIFY(QFile::link(file, file));
        } else {
            writeAll(file, header());
            // Extends the header to 4 GiB without writing data, which leaves a sparse file.
            QCOMPARE(::truncate(name.constData(), qint64(4) << 30), 0);
        }
        const long before = peakRssKb();
        try {
            mTDeclaration().LoadFromFile(file);
            QFAIL("loaded");
        } catch (const mEBadStorage& e) {
            QCOMPARE(e.message(), kReadFile + file + QLatin1Char('\r') + reason);
            QCOMPARE(int(e.errorCode()), code);
        }
        QVERIFY(peakRssKb() - before < 16 * 1024);
        // The too-large file is regular, so the write checks that follow do not apply to it.
        if (code == 23)
            return;
        try {
            writeMeasured(file, [](mTDocumentStorage&) {});
            QFAIL("written");
        } catch (const mEBadStorage& e) {
            QCOMPARE(e.message(), kWriteFile + file + QLatin1Char('\r') + reason);
        }
        QCOMPARE(SafeFile::Write(file, "x"), kWriteFile + file + QLatin1Char('\r') + reason);
        // lstat examines the name itself, so the link rows are checked as links and were not
        // replaced by a regular file.
        struct stat st {};
        QCOMPARE(::lstat(name.constData(), &st), 0);
        QVERIFY(!S_ISREG(st.st_mode));
    }

    // Another program cuts the file short and writes it back while it is read:
    // each load has all of it or says so, and never crashes.
    void aFileChangedWhileReadIsNeverHalfRead() {
        // Saves a large declaration, with 200 added texts of 900 characters. A second thread then
        // keeps cutting the file to half its size and writing the second half back every 500
        // microseconds, while 300 loads run. Each load must give the full declaration or throw bad
        // format or the changed-while-reading message. The count of whole loads is only printed.
        const QString file = path("changing.dc1");
        mTDeclaration big;
        big.FromJson(realDeclaration().ToJson());
        for (int i = 0; i < 200; ++i)
            big.thirteenSources.Get(big.thirteenSources.Add()).sourceName = QString(900, u'Ж');
        big.SaveToFile(file);
        const QByteArray whole = readAll(file);
        const QJsonObject reference = big.ToJson();
        std::atomic<bool> stop{false};
        std::thread cutter([&] {
            const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY);
            const qint64 half = whole.size() / 2;
            // The loop also stops at the first failing truncate or write.
            while (!stop && fd >= 0) {
                if (::ftruncate(fd, half) != 0 ||
                    ::pwrite(fd, whole.constData() + half, size_t(whole.size() - half), half) < 0)
                    break;
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            ::close(fd);
        });
        int whole_loads = 0;
        for (int i = 0; i < 300; ++i) {
            try {
                mTDeclaration d;
                d.LoadFromFile(file);
                QCOMPARE(d.ToJson(), reference);
                ++whole_loads;
            } catch (const mEBadStorage& e) {
                QVERIFY2(e.message() == kBadFormat || e.message() == kReadFile + file +
                                                                         QLatin1Char('\r') +
                                                                         kChangedWhileReading,
                         qPrintable(e.message()));
            }
        }
        stop = true;
        cutter.join();
        qInfo("%d of 300 loads found the file whole", whole_loads);
    }

    // A write that fails at any step says which file and why, and leaves the old
    // file as it was and nothing else beside it: the document's own writer and
    // the one the other writers share.
    void failedWritesLeaveTheOldFile_data() {
        QTest::addColumn<bool>("document");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        using SafeFile::Step;
        // Each fault pairs a SafeFile step with the errno injected there. Every fault gets one row
        // for SaveToFile and one for SafeFile::Write.
        const struct {
            Step step;
            int error;
            const char* what;
        } faults[] = {{Step::Create, EROFS, "created on a read-only disk"},
                      {Step::Write, ENOSPC, "written on a full disk"},
                      {Step::Write, EDQUOT, "written over the quota"},
                      {Step::Sync, EIO, "synced with an I/O error"},
                      {Step::Rename, EACCES, "renamed without the right"}};
        for (const bool document : {true, false})
            for (const auto& f : faults)
                QTest::addRow("%s: %s", document ? "document" : "shared", f.what)
                    << document << int(f.step) << f.error;
    }
    // With the fault active, the write must return the write-file message naming the file, a
    // carriage return and the errno's reason. The old contents must remain, and old.dc1 must be
    // the only entry in the folder.
    void failedWritesLeaveTheOldFile() {
        QFETCH(bool, document);
        QFETCH(int, step);
        QFETCH(int, error);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("old.dc1"));
        writeAll(file, "old contents");
        const FullDiskKit::Fault fault(SafeFile::Step(step), error);
        QCOMPARE(document ? saveMessage(realDeclaration(), file)
                          : SafeFile::Write(file, realDocument()),
                 kWriteFile + file + QLatin1Char('\r') + SystemReason(error));
        QCOMPARE(readAll(file), QByteArray("old contents"));
        QCOMPARE(FullDiskKit::entries(folder.path()), QStringList{QStringLiteral("old.dc1")});
    }

    // The same on a disk that really fills up: the new file does not fit.
    void aFullDiskLeavesTheOldFile() {
        // A disk of 64 KiB holds the real document. The enlarged declaration, with eleven texts of
        // 9999 characters at one byte each, cannot fit, and neither can 128 KiB of raw bytes. Both
        // writes must report ENOSPC and leave only the old file.
        FullDiskKit::SmallDisk disk;
        const QString folder = path("small-disk");
        QARV_SMALL_DISK(disk, folder, 64 * 1024);
        const QString file = folder + QStringLiteral("/doc.dc1");
        realDeclaration().SaveToFile(file);
        const QByteArray old = readAll(file);
        mTDeclaration big;
        big.FromJson(realDeclaration().ToJson());
        big.representativeName = QString(9999, u'Ж');
        for (int i = 0; i < 10; ++i)
            big.thirteenSources.Get(big.thirteenSources.Add()).sourceName = QString(9999, u'Ж');
        const QString full = kWriteFile + file + QLatin1Char('\r') + SystemReason(ENOSPC);
        QCOMPARE(saveMessage(big, file), full);
        QCOMPARE(SafeFile::Write(file, QByteArray(128 * 1024, 'x')), full);
        QCOMPARE(readAll(file), old);
        QCOMPARE(FullDiskKit::entries(folder), QStringList{QStringLiteral("doc.dc1")});
    }

    // A document its mode bits keep from being written is not replaced, by root
    // either; the message is the one for a busy or read-only file.
    void writeProtectedDocumentsAreKept_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("written");
        QTest::newRow("r--r--r--") << 0444 << false;
        QTest::newRow("r--r-----") << 0440 << false;
        QTest::newRow("rw-r--r--") << 0644 << true;
        QTest::newRow("rw-------") << 0600 << true;
    }
    // Both writes go through a link to the file. The mode decides whether they succeed, whatever
    // the user running them. SaveToFile refuses with the busy message under the read-file wording,
    // while SafeFile::Write refuses with kWriteProtected. The file's mode and the link remain
    // afterwards.
    void writeProtectedDocumentsAreKept() {
        QFETCH(int, mode);
        QFETCH(bool, written);
        const QString file = path("protected.dc1");
        const QString link = path("protected-link.dc1");
        // The rows share one file name, so what a previous row left is removed first.
        QFile::remove(file);
        QFile::remove(link);
        writeAll(file, "old contents");
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
        QVERIFY(QFile::link(file, link));
        const QString message = saveMessage(realDeclaration(), link);
        QCOMPARE(message, written ? QString() : kReadFile + link + QLatin1Char('\r') + kBusy);
        QCOMPARE(SafeFile::Write(link, "shared"),
                 written ? QString() : kWriteFile + link + QLatin1Char('\r') + kWriteProtected);
        QCOMPARE(readAll(file), written ? QByteArray("shared") : QByteArray("old contents"));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), mode);
        QVERIFY(QFileInfo(link).isSymLink());
    }

    void initTestCase() { QVERIFY(dir.isValid()); }

private:
    // On Linux ru_maxrss is the peak resident size of the process in kilobytes, and the callers
    // compare it in those units.
    static long peakRssKb() {
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return usage.ru_maxrss;
    }

    // The export tests' resident with every kind of income, as qarv-cli builds it.
    static const mTDeclaration& realDeclaration() {
        // Built once on first use from the export test data and never freed. A missing data file
        // ends the run through qFatal.
        static const mTDeclaration* d = [] {
            QFile f(QStringLiteral(QARV_SOURCE_DIR "/tests/export/data/resident_full.json"));
            if (!f.open(QIODevice::ReadOnly))
                qFatal("no resident_full.json");
            auto* made = new mTDeclaration;
            made->InitAsNewDocument(TDateTime::fromYmd(2012, 4, 2));
            made->FromJson(QJsonDocument::fromJson(f.readAll()).object());
            return made;
        }();
        return *d;
    }
    const QByteArray& realDocument() {
        // Saved once to real.dc1 in this object's folder, and the bytes are kept for every later
        // call.
        static const QByteArray bytes = [this] {
            realDeclaration().SaveToFile(path("real.dc1"));
            return readAll(path("real.dc1"));
        }();
        return bytes;
    }

    // What saving says: empty when it is written.
    static QString saveMessage(const mTDeclaration& d, const QString& file) {
        // Returns the message of the mEPrivBase that saving throws, or an empty string when the
        // file was written.
        try {
            d.SaveToFile(file);
        } catch (const mEPrivBase& e) {
            return e.message();
        }
        return QString();
    }
};

QTEST_GUILESS_MAIN(TestStorage)
#include "test_storage.moc"
