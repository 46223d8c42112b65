#pragma once

#include "StreamDef.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Holds a document file open with an exclusive lock and gives its bytes as one block.
// Reading takes only a regular file of a size a declaration can have and reads it
// whole into memory, so that a file cut short meanwhile is a message, not a crash.
// Writing fills a block of the final size in memory, and Commit() writes it beside
// the real file behind any links under one fixed name (".NAME.saving"), syncs it
// and renames it into place, so a failure midway leaves the old file untouched and
// a save cut short leaves only that file, which the next save takes over.
class mTFileLoader {
public:
    mTFileLoader(const QString& fileName, qint64 mapSize, bool readOnly);
    ~mTFileLoader();
    mTFileLoader(const mTFileLoader&) = delete;
    mTFileLoader& operator=(const mTFileLoader&) = delete;

    const QString& fileName() const { return fileName_; }
    bool readOnly() const { return readOnly_; }
    bool opened() const { return opened_; }
    qint64 size() const { return size_; }
    const char* block() const { return block_; }
    // The block to write into, taken at the first asking; nullptr when reading.
    char* writableBlock();

    // Writes the block to the file; only for a writable loader.
    void Commit();
    // The same with the content in pieces, as a collecting storage hands it over;
    // together they must be exactly the size given, and no block is taken.
    void Commit(const std::vector<QByteArray>& pieces);

    // No declaration comes near this; a larger file is refused before any memory is taken.
    static constexpr qint64 kLargestDocument = qint64(512) << 20;

private:
    void close();
    void openForReading(qint64 mapSize);
    void readWhole();
    void openSaving();
    void commitPieces(const std::vector<QByteArrayView>& pieces);

    QString fileName_;
    bool readOnly_ = true;
    bool opened_ = false;
    qint64 size_ = 0;
    const char* block_ = nullptr;
    int lockFd_ = -1;    // the document itself, locked; read from when reading
    QString target_;     // the real file behind the name's links, which the rename replaces
    QString savingName_; // beside it, written before the rename
    int savingFd_ = -1;
    int keepMode_ = -1; // the old document's permissions, kept by the new one
    QByteArray buffer_;
};
