#pragma once

#include "qrcodes/core/status_rule.h"
#include "storage/shared_csv_file.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qrcodes {

// Header of a register this program creates: UUID;OwnerUUID;CreatedAt;UseDate;Status.
extern const QStringList kRegisterHeader;

// One register row keyed by header name.
using RegisterRow = QHash<QString, QString>;

// The QR code register: every call is one locked access to the file at `path` (taken afresh by
// the caller from the configuration). Throws StorageError. A register of 0 bytes is a register
// without any row: it reads as no rows and is never rewritten.
class QrRegister {
public:
    explicit QrRegister(QString path);

    const QString& path() const { return m_file.path(); }

    // Header and rows by position, as read (used by the QR list and the statistics).
    csv::Table read() const;

    // Every non-empty data row keyed by header name; cells a short row lacks are "".
    QList<RegisterRow> readMappings() const;

    // One code: UUID, owner UUID, issue time stamp, UseDate, Status. A missing or empty register
    // is created with kRegisterHeader first.
    void append(const csv::Row& row) const;

    // Applies the status answers by QR code UUID to what the register holds now, in one locked
    // transaction, and writes it back: blank lines are dropped, short rows filled up to the
    // header, cells beyond the header kept. A register without data rows is left byte for byte
    // as it is (returns false). Missing register: StorageError(Missing), never created. A header
    // without UUID, UseDate or Status: StorageError(MissingColumn), nothing written.
    bool applyStatusAnswers(const QHash<QString, StatusAnswer>& answersByUuid) const;

private:
    SharedCsvFile m_file;
};

} // namespace qrcodes
