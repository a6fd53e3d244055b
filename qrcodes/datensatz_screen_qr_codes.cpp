/*
 * Handles the QR code side of the detail screen: creating a code at the service and recording it,
 * refreshing statuses, and handing ticked codes to the certificate builder. Each wait runs through
 * BusyTask::run, whose worker lambda captures copies of what it needs and returns a result struct
 * that the second lambda applies. Creation and refresh read the list again in the same worker.
 * Rows the register could not take yet are queued on the list view and passed to every reload as
 * pending rows.
 */
#include "qrcodes/datensatz_screen.h"

#include "platform/diagnostic_line.h"
#include "qrcodes/certificate_dialogs.h"
#include "qrcodes/core/service.h"
#include "qrcodes/core/session_token.h"
#include "qrcodes/manual_refresh.h"
#include "qrcodes/qr_creation.h"
#include "shell/busy_task.h"
#include "shell/feedback.h"

#include <QUuid>

// The QR code side of the detail screen: creating codes, refreshing their status, certificates.

namespace {

const QString kErrorTitle = QStringLiteral("Fehler");

// A creation and the reload of the list that follows it, made together on one worker.
struct CreationWithReload {
    qrcodes::CreationOutcome creation;
    // Empty for the outcomes that recorded nothing, so the list keeps its current rows.
    std::optional<qrcodes::QrListSnapshot> reload;
};

struct RefreshWithReload {
    std::optional<qrcodes::RefreshOutcome> refresh; // none while a background round runs
    // Read in either case, so the list is refreshed even when the manual query was skipped.
    qrcodes::QrListSnapshot reload;
};

} // namespace

void DatensatzScreen::create_qr_code() {
    // One code per press: a double click or Enter followed by a click creates one.
    const Press press = Press::begin(this, "create_qr_code");
    if (!press) {
        return;
    }
    // Checked before anything is created, so a missing token file costs no request.
    const std::optional<QString> token = qrcodes::readSessionToken();
    if (!token) {
        platform::printDiagnostic(QStringLiteral("Token-Datei nicht gefunden."));
        show_alert_dialog(QStringLiteral(
            "Die Datei token.txt wurde nicht gefunden. Bitte melden Sie sich neu an."));
        return;
    }
    // The new code's UUID is made before the worker starts and travels into it by copy.
    const QString qrUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Only an owner as long as a hyphenated UUID, 36 characters, is accepted; an empty owner comes
    // from a record without a UUID.
    const QString owner = get_selected_owner_uuid();
    // Characters, not UTF-16 units, as the owner test counts them.
    if (owner.isEmpty() || owner.toUcs4().size() != 36) {
        platform::printDiagnostic(QStringLiteral("Fehler: OwnerUUID ist ungültig oder fehlt."));
        show_alert_dialog(QStringLiteral("OwnerUUID ist ungültig oder fehlt."));
        return;
    }
    BusyTask::run(
        press,
        [token = *token, qrUuid, owner, pending = m_qr_rv->pendingRows(),
         listOwner = m_qr_rv->owner_uuid()] {
            CreationWithReload result{qrcodes::createAndRecord(token, qrUuid, owner), {}};
            using Kind = qrcodes::CreationOutcome::Kind;
            const Kind kind = result.creation.kind;
            // Reload only when the row was written or is waiting to be written; the other outcomes
            // leave the register as it was.
            if (kind == Kind::Recorded || kind == Kind::RegisterLocked ||
                kind == Kind::RegisterFailed) {
                QList<csv::Row> toAppend = pending;
                // A row the register did not take is added to this reload's pending rows, because
                // finishCreation queues it on the view only after the worker returns.
                if (kind != Kind::Recorded) {
                    toAppend << result.creation.row;
                }
                result.reload = qrcodes::readQrList(listOwner, toAppend);
            }
            return result;
        },
        [this](const CreationWithReload& result) {
            // finishCreation runs first and queues the row for later loads, then the snapshot
            // replaces the shown rows.
            finishCreation(result.creation);
            if (result.reload) {
                m_qr_rv->applySnapshot(*result.reload);
            }
        });
}

void DatensatzScreen::finishCreation(const qrcodes::CreationOutcome& outcome) {
    using Kind = qrcodes::CreationOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Recorded:
        break;
    case Kind::Refused:
        show_alert_dialog(QStringLiteral("Fehler beim Senden an die API: ") + outcome.detail);
        break;
    case Kind::NoAnswer:
        show_alert_dialog(QStringLiteral("Fehler beim Senden an die API: ") + outcome.detail);
        break;
    case Kind::ConfigFailed:
        show_alert_dialog(outcome.detail);
        break;
    case Kind::NoCreatedAt:
        platform::printDiagnostic(
            QStringLiteral("Antwort ohne createdAt, QR-Code nicht eingetragen."));
        show_alert_dialog(
            QStringLiteral("Der QR-Code wurde beim Server erstellt, aber die Antwort enthält kein "
                           "Erstellungsdatum (createdAt). Er wurde deshalb nicht in die "
                           "qrcodes.csv eingetragen."));
        break;
    case Kind::RegisterLocked:
        // The load that follows appends the row first, as does every later load of the list.
        m_qr_rv->queueRegisterRow(outcome.row);
        // The retry dialog is told to run load_qr_data again.
        m_qr_rv->show_retry_dialog(QStringLiteral("load_qr_data"));
        break;
    case Kind::RegisterFailed:
        m_qr_rv->queueRegisterRow(outcome.row, true); // told right here
        platform::printDiagnostic(outcome.detail);
        show_alert_dialog(
            QStringLiteral("Der QR-Code wurde erstellt, konnte aber noch nicht in die "
                           "qrcodes.csv eingetragen werden: ") +
            outcome.detail);
        break;
    }
}

void DatensatzScreen::refresh_qr_status() {
    const Press press = Press::begin(this, "refresh_qr_status");
    if (!press) {
        return;
    }
    // Read once, at the press: a round that starts later runs alongside this refresh.
    const bool backgroundRoundRunning = service::is_updating.load();
    BusyTask::run(
        press,
        [backgroundRoundRunning, owner = m_qr_rv->owner_uuid(), pending = m_qr_rv->pendingRows()] {
            RefreshWithReload result;
            // If a background round was running at the press, no status is queried and refresh
            // stays empty; only the list is read.
            if (backgroundRoundRunning) {
                platform::printDiagnostic(QStringLiteral(
                    "Regelmäßiges Update läuft, manuelle Aktualisierung übersprungen."));
            } else {
                platform::printDiagnostic(
                    QStringLiteral("Manuelle Aktualisierung der qrcodes.csv..."));
                result.refresh = qrcodes::manualUpdateQrcodesWork();
                platform::printDiagnostic(QStringLiteral("Manuelle Aktualisierung abgeschlossen."));
            }
            result.reload = qrcodes::readQrList(owner, pending);
            return result;
        },
        [this](const RefreshWithReload& result) {
            if (result.refresh) {
                finishRefresh(*result.refresh);
            }
            m_qr_rv->applySnapshot(result.reload);
        });
}

// Unlike refresh_qr_status, this takes no Press, skips the background-round check and does not
// reload the list afterwards.
void DatensatzScreen::manual_update_qrcodes() {
    BusyTask::run(
        this, [] { return qrcodes::manualUpdateQrcodesWork(); },
        [this](const qrcodes::RefreshOutcome& outcome) { finishRefresh(outcome); });
}

void DatensatzScreen::finishRefresh(const qrcodes::RefreshOutcome& outcome) {
    // Each failure gets its own alert, stacked in the order they happened.
    for (const QString& message : outcome.alerts) {
        Feedback::instance()->showAlert(kErrorTitle, message);
    }
    // A lock opens the retry dialog after any alerts have been shown.
    if (outcome.end == qrcodes::RefreshOutcome::End::Locked) {
        m_qr_rv->show_retry_dialog(QStringLiteral("load_qr_data"));
    }
}

void DatensatzScreen::generate_pdf() {
    const QStringList uuids = m_qr_rv->selectedUuids();
    // pdfRequested carries the same UUID list the builder receives, and it is emitted first.
    emit pdfRequested(uuids);
    // The record's fields go along as held, possibly empty when no record was shown.
    CertificateDialogs::instance()->generate_pdf(m_details_dict, uuids);
}
