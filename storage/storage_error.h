#pragma once

#include <QString>
#include <stdexcept>

// A failure of one access to a shared CSV file. Thrown by the storage layer, caught at the UI
// edge (the retry dialog for LockFailed, message() for the others). Whenever one is thrown the
// file holds what it held before the access.
class StorageError : public std::runtime_error {
public:
    // UnclosedQuote: the last line ends inside a quoted cell, so a row added behind it would become
    // part of that cell (only an append refuses such a file). TooLarge: 2 GiB or more, beyond
    // what a read can hold. WouldBeTooLarge: a write would make the file TooLarge, after which
    // nobody could read or add to it; nothing is written.
    enum class Kind {
        LockFailed,
        Missing,
        NotUtf8,
        NoHeader,
        UnclosedQuote,
        TooLarge,
        WouldBeTooLarge,
        MissingColumn,
        Io
    };

    // `detail` is what the kind alone does not say: the missing column's name for MissingColumn,
    // the system's error text for Io; empty otherwise.
    // An Io error writes its diagnostic() as a diagnostic line: message() leaves the system's
    // (English) text out.
    StorageError(Kind kind, QString path, QString detail = {});

    Kind kind() const { return m_kind; }
    QString path() const { return m_path; }
    QString detail() const { return m_detail; }
    // The same error reported for another path (the codec does not know which file it parses).
    StorageError withPath(const QString& path) const;

    // The one German sentence that tells the user what went wrong with which file.
    QString message() const;
    // message() with the system's error text, for diagnostic lines (also what()).
    QString diagnostic() const;

private:
    struct Quiet {};
    StorageError(Kind kind, QString path, QString detail, Quiet);

    Kind m_kind;
    QString m_path;
    QString m_detail;
};
