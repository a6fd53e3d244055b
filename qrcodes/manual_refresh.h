#pragma once

#include <QString>
#include <QStringList>

namespace qrcodes {

// What one manual status refresh of the whole register came to: made on a worker thread.
struct RefreshOutcome {
    enum class End {
        Finished, // queried and rewritten (some rows may have failed)
        NoToken,  // token.txt empty: nothing read, sent or written
        Locked,   // the register's lock could not be had (read or rewrite): show the retry dialog
        Failed,   // ended by the outer failure; the register is unchanged
    };
    End end = End::Finished;
    // The "Fehler" alerts to open, in order: one per failed row, then the outer failure if any.
    QStringList alerts;
};

// Queries the status of every code in the configured register, one request after the other with
// the lock released, then applies the answers by QR UUID to what the register holds at the
// rewrite, so rows other workstations appended meanwhile survive.
RefreshOutcome manualUpdateQrcodesWork();

} // namespace qrcodes
