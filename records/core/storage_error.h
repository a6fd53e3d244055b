#pragma once

#include <QString>
#include <stdexcept>

// A failure of one access to a shared CSV file. Thrown by the storage layer, caught at the UI
// edge (the retry dialog for LockFailed, a German message for the others). Whenever one is
// thrown the file holds what it held before the access.
class StorageError : public std::runtime_error {
public:
    enum class Kind { LockFailed, Missing, NotUtf8, NoHeader, MissingColumn, Io };

    StorageError(Kind kind, QString path, QString detail)
        : std::runtime_error(detail.toStdString())
        , m_kind(kind)
        , m_path(std::move(path))
        , m_detail(std::move(detail)) {}

    Kind kind() const { return m_kind; }
    QString path() const { return m_path; }
    QString detail() const { return m_detail; }
    // The same error reported for another path (the codec does not know which file it parses).
    StorageError withPath(const QString& path) const { return {m_kind, path, m_detail}; }

private:
    Kind m_kind;
    QString m_path;
    QString m_detail;
};
