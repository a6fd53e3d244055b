#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>

#include <functional>

namespace updater {

// Writes a stream to a file in chunks of a fixed size, whatever sizes the pieces arrive in, and
// calls `onChunk(bytesWrittenSoFar)` after each chunk. The last chunk may be shorter.
class ChunkedFileWriter {
public:
    ChunkedFileWriter(const QString& path, qsizetype chunkSize,
                      std::function<void(qint64)> onChunk);

    bool open(); // creates or truncates the file
    bool add(QByteArrayView piece);
    bool finish(); // writes the short last chunk and closes the file
    qint64 written() const { return written_; }
    QString errorString() const { return file_.errorString(); }

private:
    bool write_chunk(QByteArrayView chunk);

    QFile file_;
    qsizetype chunkSize_;
    std::function<void(qint64)> onChunk_;
    QByteArray pending_;
    qint64 written_ = 0;
};

} // namespace updater
