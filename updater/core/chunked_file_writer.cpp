#include "updater/core/chunked_file_writer.h"

namespace updater {

ChunkedFileWriter::ChunkedFileWriter(const QString& path, qsizetype chunkSize,
                                     std::function<void(qint64)> onChunk)
    : file_(path)
    , chunkSize_(chunkSize)
    , onChunk_(std::move(onChunk)) {
    pending_.reserve(chunkSize_);
}

bool ChunkedFileWriter::open() {
    return file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool ChunkedFileWriter::add(QByteArrayView piece) {
    if (!pending_.isEmpty()) {
        const qsizetype missing = std::min(chunkSize_ - pending_.size(), piece.size());
        pending_.append(piece.first(missing));
        piece = piece.sliced(missing);
        if (pending_.size() < chunkSize_)
            return true;
        if (!write_chunk(pending_))
            return false;
        pending_.clear();
    }
    while (piece.size() >= chunkSize_) {
        if (!write_chunk(piece.first(chunkSize_)))
            return false;
        piece = piece.sliced(chunkSize_);
    }
    pending_.append(piece);
    return true;
}

bool ChunkedFileWriter::finish() {
    if (!pending_.isEmpty() && !write_chunk(pending_))
        return false;
    pending_.clear();
    if (!file_.flush())
        return false;
    file_.close();
    return file_.error() == QFileDevice::NoError;
}

bool ChunkedFileWriter::write_chunk(QByteArrayView chunk) {
    written_ += chunk.size();
    if (file_.write(chunk.data(), chunk.size()) != chunk.size())
        return false;
    onChunk_(written_);
    return true;
}

} // namespace updater
