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

    bool open(); // creates the file afresh
    bool add(QByteArrayView piece);
    bool finish();  // writes the short last chunk and closes the file
    void discard(); // closes and removes the file
    qint64 written() const { return m_written; }
    QFileDevice::FileError error() const { return m_file.error(); }
    QString errorString() const { return m_file.errorString(); }

private:
    bool writeChunk(QByteArrayView chunk);

    QFile m_file;
    qsizetype m_chunkSize;
    std::function<void(qint64)> m_onChunk;
    QByteArray m_pending;
    qint64 m_written = 0;
};

} // namespace updater
