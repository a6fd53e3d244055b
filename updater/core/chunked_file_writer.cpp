#include "updater/core/chunked_file_writer.h"

#include <QFileInfo>

namespace updater {

ChunkedFileWriter::ChunkedFileWriter(const QString& path, qsizetype chunkSize,
                                     std::function<void(qint64)> onChunk)
    : m_file(path)
    , m_chunkSize(chunkSize)
    , m_onChunk(std::move(onChunk)) {
    m_pending.reserve(m_chunkSize);
}

bool ChunkedFileWriter::open() {
    // A file of that name is replaced by a fresh one, not written into: through a hard link the
    // bytes would land in a file elsewhere, and a named pipe would wait for ever. A symbolic link
    // is the caller's to judge (an update run refuses one in the archive's place before it
    // downloads).
    if (!QFileInfo(m_file.fileName()).isSymLink())
        QFile::remove(m_file.fileName());
    return m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool ChunkedFileWriter::add(QByteArrayView piece) {
    if (!m_pending.isEmpty()) {
        const qsizetype missing = std::min(m_chunkSize - m_pending.size(), piece.size());
        m_pending.append(piece.first(missing));
        piece = piece.sliced(missing);
        if (m_pending.size() < m_chunkSize)
            return true;
        if (!writeChunk(m_pending))
            return false;
        m_pending.clear();
    }
    while (piece.size() >= m_chunkSize) {
        if (!writeChunk(piece.first(m_chunkSize)))
            return false;
        piece = piece.sliced(m_chunkSize);
    }
    m_pending.append(piece);
    return true;
}

bool ChunkedFileWriter::finish() {
    if (!m_pending.isEmpty() && !writeChunk(m_pending))
        return false;
    m_pending.clear();
    if (!m_file.flush())
        return false;
    m_file.close();
    return m_file.error() == QFileDevice::NoError;
}

void ChunkedFileWriter::discard() {
    m_file.close();
    m_file.remove();
}

bool ChunkedFileWriter::writeChunk(QByteArrayView chunk) {
    m_written += chunk.size();
    if (m_file.write(chunk.data(), chunk.size()) != chunk.size())
        return false;
    m_onChunk(m_written);
    return true;
}

} // namespace updater
