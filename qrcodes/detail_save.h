#pragma once

#include "records/core/record_database.h"

namespace qrcodes {

// What became of "Speichern" on the detail screen: made on a worker thread.
struct SaveOutcome {
    enum class Kind {
        Saved,   // the record's row holds the edits
        NoMatch, // no row has the record's UUID: the file is unchanged
        Locked,  // the lock could not be had: nothing written
        Failed,  // any other failure: nothing written, `problem` says why (German)
    };
    Kind kind = Kind::Saved;
    QString problem;
};

// Writes the edited fields into the first row of the configured record database whose first cell
// is `ownerUuid`, as one transaction on what the file holds now, so that rows other workstations
// wrote since the record was shown survive. A null owner matches no row.
SaveOutcome saveRecordFields(const QString& ownerUuid, const records::FieldList& fields);

} // namespace qrcodes
