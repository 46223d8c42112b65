/*
 * Declares the exceptions that the storage and the model throw, and the Russian messages they
 * carry. mEPrivBase keeps the message both as a QString for display and as UTF-8 bytes, so what()
 * can return a pointer that lives as long as the exception; an error code fixed at construction
 * and a context code set later travel along with it. The macro stamps out subclasses that differ
 * only by type, so catch clauses can tell the failures apart. EConvertError stands apart: it
 * derives from std::runtime_error and carries only the refused text, quoted.
 */
#pragma once

#include <QString>
#include <stdexcept>

// Exceptions of the document storage and the model. Users see only the message;
// the codes travel along for diagnosis.
class mEPrivBase : public std::exception {
public:
    // The UTF-8 copy is made once here, so what() only returns a stored pointer and can stay
    // noexcept.
    mEPrivBase(const QString& message, quint16 errorCode)
        : message_(message), utf8_(message.toUtf8()), errorCode_(errorCode) {}

    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }
    quint16 errorCode() const noexcept { return errorCode_; }
    quint16 contextCode() const noexcept { return contextCode_; }
    // The context code stays 0 until it is set, and it may be set after the exception is thrown.
    void setContextCode(quint16 code) noexcept { contextCode_ = code; }

private:
    QString message_;
    QByteArray utf8_;
    quint16 errorCode_ = 0;
    quint16 contextCode_ = 0;
};

// Each subclass inherits the constructor that takes a message and a code.
#define QARV_DECLARE_STORAGE_EXCEPTION(Name)                                                       \
    class Name : public mEPrivBase {                                                               \
    public:                                                                                        \
        using mEPrivBase::mEPrivBase;                                                              \
    }

QARV_DECLARE_STORAGE_EXCEPTION(mEMemoryAllocate);
QARV_DECLARE_STORAGE_EXCEPTION(mEWriteStorage);
QARV_DECLARE_STORAGE_EXCEPTION(mEBadStorage);
QARV_DECLARE_STORAGE_EXCEPTION(mEAlreadyCreated);
QARV_DECLARE_STORAGE_EXCEPTION(mEObjectAccess);
QARV_DECLARE_STORAGE_EXCEPTION(mEOpenStream);
// A text that the document file cannot hold (no windows-1251 form, or too long to frame).
QARV_DECLARE_STORAGE_EXCEPTION(mEBadText);

#undef QARV_DECLARE_STORAGE_EXCEPTION

// A value in the file that is not a number, date or amount of its kind.
class EConvertError : public std::runtime_error {
public:
    // A text of 12x gives "'12x' is not a valid value"; toStdString encodes it as UTF-8.
    explicit EConvertError(const QString& text)
        : std::runtime_error(("'" + text + "' is not a valid value").toStdString()) {}
};

namespace StorageMessages {
// Ends in ": " so that the file's name can follow it, as kWriteFile does.
inline const QString kReadFile = QStringLiteral("Ошибка чтения файла: ");
inline const QString kBusy = QStringLiteral("Возможно он занят, или с признаком 'read only'");
inline const QString kZeroLength =
    QStringLiteral("Создаваемый фаил отображения не может быть нулевой длины.");
inline const QString kMapping = QStringLiteral("Не удается создать отображение файла.");
inline const QString kNoMemory = QStringLiteral("Не выделена память.");
inline const QString kReadOnly = QStringLiteral("Попытка записи в память только для чтения");
inline const QString kAlreadyCreated = QStringLiteral("Объект уже был создан.");
inline const QString kBadFormat =
    QStringLiteral("Неправильный формат файла декларации, возможно он поврежден.");
inline const QString kNotInitialised =
    QStringLiteral("Попытка доступа к неинициализированным данным.");
inline const QString kNoStream = QStringLiteral("Попытка открытия несуществующего потока");
inline const QString kOutOfMemory = QStringLiteral("Недостаточно свободной памяти.");
inline const QString kWriteFile = QStringLiteral("Ошибка записи файла: ");
// The reasons after a file's name, on a line of their own.
inline const QString kIsFolder = QStringLiteral("это папка, а не файл");
inline const QString kIsDevice = QStringLiteral("это не обычный файл, а канал или устройство");
inline const QString kWriteProtected = QStringLiteral("файл защищен от записи (только для чтения)");
// %1 is the file's size and %2 the limit, both in megabytes, filled in by arg.
inline const QString kTooLarge = QStringLiteral(
    "файл слишком велик для декларации (%1 МБ, а декларация не бывает больше %2 МБ)");
inline const QString kChangedWhileReading =
    QStringLiteral("файл был изменен или укорочен другой программой во время чтения");
} // namespace StorageMessages
