#pragma once

#include <QString>
#include <cerrno>
#include <utility>

// Why a system call failed, in the user's words: one wording for each code,
// whether the document, a directory file or a PDF was being read or written.
inline QString SystemReason(int error) {
    static constexpr std::pair<int, const char*> kReasons[] = {
        {ENOSPC, "на диске нет свободного места"},
        {EDQUOT, "превышена дисковая квота пользователя"},
        {EIO, "ошибка ввода-вывода на диске"},
        {EROFS, "диск доступен только для чтения"},
        {EACCES, "нет прав доступа"},
        {EPERM, "нет прав доступа"},
        {ENOENT, "файл или папка не найдены"},
        {ENOTDIR, "в пути к файлу вместо папки стоит файл"},
        {EISDIR, "на месте файла находится папка"},
        {ENAMETOOLONG, "слишком длинное имя файла"},
        {EFBIG, "файл слишком велик для этого диска"},
        {ELOOP, "символические ссылки образуют петлю"},
        {EMFILE, "открыто слишком много файлов"},
        {ENFILE, "открыто слишком много файлов"},
        {EBUSY, "файл занят другой программой"},
        {ETXTBSY, "файл занят другой программой"},
        {ENOMEM, "недостаточно памяти"},
        {EEXIST, "файл с таким именем уже существует"},
    };
    for (const auto& [code, words] : kReasons)
        if (code == error)
            return QString::fromUtf8(words);
    return QStringLiteral("системная ошибка %1").arg(error);
}
