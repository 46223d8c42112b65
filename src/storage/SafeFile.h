#pragma once

#include <QByteArrayView>
#include <QString>

#include "SystemReason.h"

// What every writer of the program shares: a file is written whole beside the
// real file behind any chain of links, synced, and only then renamed over it, so
// a full disk, a quota or an I/O error leaves the old file exactly as it was.
// Each failure is told in Russian with the file's name and the reason.
namespace SafeFile {

// The steps a writer takes; the tests may make any of them fail.
enum class Step { Create, Write, Sync, Rename };
// Returns the error (an errno value) to fail the step of writing fileName (the
// real file's name) with, 0 to let it run.
using FaultSeam = int (*)(Step step, const QString& fileName);
// Tests only: nullptr puts the real behaviour back.
void SetFaultSeam(FaultSeam seam);
// The error the seam puts into this step, 0 when none.
int InjectedFault(Step step, const QString& fileName);

// Why a file of that mode (from stat) is no document: a folder, a channel, a device.
QString NotRegularReason(unsigned mode);
// "Ошибка записи файла: NAME", a line break and the reason.
QString WriteMessage(const QString& fileName, int error);

// The file a name stands for: the end of its chain of symbolic links (which may
// not exist yet). The name itself when it is no link; error set on a loop.
QString RealFile(const QString& fileName, int* error = nullptr);
// An existing file whose mode bits give this user no write permission. Judged
// by the bits alone, as an owner, group member or other, so root is refused too.
bool ReadOnlyByMode(const QString& realFile);

// The whole block, retried after interruptions; false with errno set. fileName
// names the file being written for the fault seam.
bool WriteAll(int fd, const char* data, qint64 size, const QString& fileName);
// Puts the folder's entries on the disk after a rename; 0 or the error.
int SyncFolder(const QString& fileName);

// Writes bytes as the new content of fileName (through its links). Returns the
// message for the user, empty when the file is written and on the disk.
[[nodiscard]] QString Write(const QString& fileName, QByteArrayView bytes);

} // namespace SafeFile
