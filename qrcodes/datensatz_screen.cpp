#include "qrcodes/datensatz_screen.h"

#include "app/shell/busy_task.h"
#include "app/shell/diagnostic.h"
#include "app/shell/feedback.h"
#include "app/shell/shared_screen_manager.h"
#include "qrcodes/certificate_dialogs.h"
#include "qrcodes/core/service.h"
#include "qrcodes/detail_save.h"
#include "qrcodes/manual_refresh.h"
#include "qrcodes/qr_creation.h"
#include "qrcodes/session_token.h"

#include <QUuid>

namespace {

const QString kUuidColumn = QStringLiteral("UUID");
const QString kErrorTitle = QStringLiteral("Fehler");

// A creation and the reload of the list that follows it, made together on one worker.
struct CreationWithReload {
    qrcodes::CreationOutcome creation;
    std::optional<qrcodes::QrListSnapshot> reload;
};

struct RefreshWithReload {
    std::optional<qrcodes::RefreshOutcome> refresh; // none while a background round runs
    qrcodes::QrListSnapshot reload;
};

} // namespace

DatensatzScreen::DatensatzScreen(QObject* parent)
    : ResizableScreen(QStringLiteral("datensatz_screen"),
                      QUrl(QStringLiteral("qrc:/Dashboard/QrCodes/DatensatzScreenView.qml")),
                      parent)
    , m_qr_rv(new QRRecycleView(get_selected_owner_uuid(), this)) {}

QVariantList DatensatzScreen::details_rows() const {
    QVariantList rows;
    for (const auto& [caption, value] : m_grid) {
        rows << QVariantMap{{QStringLiteral("caption"), caption}, {QStringLiteral("value"), value}};
    }
    return rows;
}

void DatensatzScreen::on_enter() {
    ResizableScreen::on_enter();
    m_title = QStringLiteral("Dashboard Zalvo - Datensatz");
    emit titleChanged();
    diagnostic(QStringLiteral("Entering DatensatzScreen"));
}

void DatensatzScreen::update_details(const records::FieldList& details_dict) {
    m_details_dict = details_dict;
    update_details_grid(false);
    m_qr_rv->set_owner_uuid(m_selected_owner_uuid);
    m_qr_rv->load_qr_data();
}

void DatensatzScreen::update_details(const QVariantList& details_dict) {
    records::FieldList fields;
    for (const QVariant& entry : details_dict) {
        if (entry.canConvert<QVariantMap>() && entry.typeId() != QMetaType::QVariantList) {
            const QVariantMap pair = entry.toMap();
            fields.append({pair.value(QStringLiteral("name")).toString(),
                           pair.value(QStringLiteral("value")).toString()});
        } else {
            const QVariantList pair = entry.toList();
            fields.append({pair.value(0).toString(), pair.value(1).toString()});
        }
    }
    update_details(fields);
}

void DatensatzScreen::update_details_grid(bool edit_mode) {
    m_grid.clear();
    m_edit_texts.clear();
    for (const auto& [name, value] : m_details_dict.value_or(records::FieldList{})) {
        if (name == kUuidColumn) {
            set_selected_owner_uuid(value);
            continue;
        }
        m_grid.append({name + QLatin1Char(':'), value});
        m_edit_texts << value;
    }
    m_edit_mode = edit_mode;
    emit details_gridChanged();
}

void DatensatzScreen::set_selected_owner_uuid(const QString& uuid) {
    if (uuid == m_selected_owner_uuid && !m_selected_owner_uuid.isNull()) {
        return;
    }
    m_selected_owner_uuid = uuid;
    emit selected_owner_uuidChanged();
}

void DatensatzScreen::go_back() {
    SharedScreenManager* manager = SharedScreenManager::instance();
    manager->setTransition(QStringLiteral("right"));
    manager->setCurrent(QStringLiteral("main_screen"));
    manager->setTransition(QStringLiteral("left"));
}

void DatensatzScreen::edit_data() {
    diagnostic(QStringLiteral("Datensatz bearbeiten wurde gedrückt"));
    update_details_grid(true);
}

void DatensatzScreen::set_edit_text(int row, const QString& text) {
    if (row >= 0 && row < m_edit_texts.size()) {
        m_edit_texts[row] = text;
    }
}

void DatensatzScreen::cancel_edit() {
    diagnostic(QStringLiteral("Bearbeitung abgebrochen."));
    update_details_grid(false);
}

void DatensatzScreen::save_details() {
    diagnostic(QStringLiteral("Details gespeichern..."));
    if (!m_edit_mode || !m_details_dict) {
        return;
    }
    records::FieldList edits;
    for (qsizetype row = 0; row < m_grid.size(); ++row) {
        QString name = m_grid.at(row).first;
        while (name.endsWith(QLatin1Char(':'))) {
            name.chop(1);
        }
        edits.append({name, m_edit_texts.at(row)});
    }
    for (const auto& [name, value] : edits) {
        auto entry = std::find_if(m_details_dict->begin(), m_details_dict->end(),
                                  [&name](const auto& field) { return field.first == name; });
        if (entry != m_details_dict->end()) {
            entry->second = value;
        } else {
            m_details_dict->append({name, value});
        }
    }
    BusyTask::run(
        this,
        [owner = m_selected_owner_uuid, edits] {
            return qrcodes::save_record_fields(owner, edits);
        },
        [this](const qrcodes::SaveOutcome& outcome) {
            switch (outcome.kind) {
            case qrcodes::SaveOutcome::Kind::Saved:
                diagnostic(QStringLiteral("Details erfolgreich gespeichert."));
                update_details_grid(false);
                break;
            case qrcodes::SaveOutcome::Kind::NoMatch:
                update_details_grid(false);
                break;
            case qrcodes::SaveOutcome::Kind::Locked:
                m_qr_rv->show_retry_dialog(QStringLiteral("load_qr_data"));
                break;
            case qrcodes::SaveOutcome::Kind::Failed:
                diagnostic(outcome.problem);
                Feedback::instance()->show_alert(kErrorTitle, outcome.problem);
                break;
            }
        });
}

void DatensatzScreen::create_qr_code() {
    const std::optional<QString> token = qrcodes::read_session_token();
    if (!token) {
        diagnostic(QStringLiteral("Token-Datei nicht gefunden."));
        show_alert_dialog(QStringLiteral(
            "Die Datei token.txt wurde nicht gefunden. Bitte melden Sie sich neu an."));
        return;
    }
    const QString qrUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString owner = get_selected_owner_uuid();
    // Characters, not UTF-16 units, as the owner test counts them.
    if (owner.isEmpty() || owner.toUcs4().size() != 36) {
        diagnostic(QStringLiteral("Fehler: OwnerUUID ist ungültig oder fehlt."));
        show_alert_dialog(QStringLiteral("OwnerUUID ist ungültig oder fehlt."));
        return;
    }
    BusyTask::run(
        this,
        [token = *token, qrUuid, owner, pending = m_qr_rv->pending_rows(),
         listOwner = m_qr_rv->owner_uuid()] {
            CreationWithReload result{qrcodes::create_and_record(token, qrUuid, owner), {}};
            using Kind = qrcodes::CreationOutcome::Kind;
            const Kind kind = result.creation.kind;
            if (kind == Kind::Recorded || kind == Kind::RegisterLocked ||
                kind == Kind::RegisterFailed) {
                QList<csv::Row> toAppend = pending;
                if (kind != Kind::Recorded) {
                    toAppend << result.creation.row;
                }
                result.reload = qrcodes::read_qr_list(listOwner, toAppend);
            }
            return result;
        },
        [this](const CreationWithReload& result) {
            finish_creation(result.creation);
            if (result.reload) {
                m_qr_rv->apply_snapshot(*result.reload);
            }
        });
}

void DatensatzScreen::finish_creation(const qrcodes::CreationOutcome& outcome) {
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
        diagnostic(QStringLiteral("Antwort ohne createdAt, QR-Code nicht eingetragen."));
        show_alert_dialog(
            QStringLiteral("Der QR-Code wurde beim Server erstellt, aber die Antwort enthält kein "
                           "Erstellungsdatum (createdAt). Er wurde deshalb nicht in die "
                           "qrcodes.csv eingetragen."));
        break;
    case Kind::RegisterLocked:
        // The load that follows appends the row first, as does every later load of the list.
        m_qr_rv->queue_register_row(outcome.row);
        m_qr_rv->show_retry_dialog(QStringLiteral("load_qr_data"));
        break;
    case Kind::RegisterFailed:
        m_qr_rv->queue_register_row(outcome.row);
        diagnostic(outcome.detail);
        show_alert_dialog(
            QStringLiteral("Der QR-Code wurde erstellt, konnte aber noch nicht in die "
                           "qrcodes.csv eingetragen werden: ") +
            outcome.detail);
        break;
    }
}

void DatensatzScreen::refresh_qr_status() {
    // Read once, at the press: a round that starts later runs alongside this refresh.
    const bool backgroundRoundRunning = service::is_updating.load();
    BusyTask::run(
        this,
        [backgroundRoundRunning, owner = m_qr_rv->owner_uuid(), pending = m_qr_rv->pending_rows()] {
            RefreshWithReload result;
            if (backgroundRoundRunning) {
                diagnostic(QStringLiteral(
                    "Regelmäßiges Update läuft, manuelle Aktualisierung übersprungen."));
            } else {
                diagnostic(QStringLiteral("Manuelle Aktualisierung der qrcodes.csv..."));
                result.refresh = qrcodes::manual_update_qrcodes_work();
                diagnostic(QStringLiteral("Manuelle Aktualisierung abgeschlossen."));
            }
            result.reload = qrcodes::read_qr_list(owner, pending);
            return result;
        },
        [this](const RefreshWithReload& result) {
            if (result.refresh) {
                finish_refresh(*result.refresh);
            }
            m_qr_rv->apply_snapshot(result.reload);
        });
}

void DatensatzScreen::manual_update_qrcodes() {
    BusyTask::run(
        this, [] { return qrcodes::manual_update_qrcodes_work(); },
        [this](const qrcodes::RefreshOutcome& outcome) { finish_refresh(outcome); });
}

void DatensatzScreen::finish_refresh(const qrcodes::RefreshOutcome& outcome) {
    // Each failure gets its own alert, stacked in the order they happened.
    for (const QString& message : outcome.alerts) {
        Feedback::instance()->show_alert(kErrorTitle, message);
    }
    if (outcome.end == qrcodes::RefreshOutcome::End::Locked) {
        m_qr_rv->show_retry_dialog(QStringLiteral("load_qr_data"));
    }
}

void DatensatzScreen::generate_pdf() {
    const QStringList uuids = m_qr_rv->selected_uuids();
    emit pdf_requested(uuids);
    CertificateDialogs::instance()->generate_pdf(m_details_dict, uuids);
}

void DatensatzScreen::show_alert_dialog(const QString& message) {
    Feedback::instance()->show_missing_field_alert(message);
}
