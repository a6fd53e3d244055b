#include "qrcodes/datensatz_screen.h"

#include "platform/diagnostic_line.h"
#include "qrcodes/detail_save.h"
#include "shell/busy_task.h"
#include "shell/feedback.h"
#include "shell/shared_screen_manager.h"

#include <algorithm>

// The record side of the detail screen: showing, editing and saving the record, and the way back.

namespace {

const QString kUuidColumn = QStringLiteral("UUID");
const QString kErrorTitle = QStringLiteral("Fehler");

} // namespace

DatensatzScreen::DatensatzScreen(QObject* parent)
    : ResizableScreen(QStringLiteral("datensatz_screen"),
                      QUrl(QStringLiteral("qrc:/Dashboard/QrCodes/DatensatzScreenView.qml")),
                      parent)
    , m_qr_rv(new QRRecycleView(get_selected_owner_uuid(), this)) {}

QVariantList DatensatzScreen::detailsRows() const {
    QVariantList rows;
    for (const auto& [caption, value] : m_grid) {
        // A screen reader meets caption and value as one line, as the eye reads the row.
        const QString spoken = (caption + u' ' + value).trimmed();
        rows << QVariantMap{{QStringLiteral("caption"), caption},
                            {QStringLiteral("value"), value},
                            {QStringLiteral("spoken"), spoken}};
    }
    return rows;
}

void DatensatzScreen::on_enter() {
    ResizableScreen::on_enter();
    m_title = QStringLiteral("Dashboard Zalvo - Datensatz");
    emit titleChanged();
    platform::printDiagnostic(QStringLiteral("Entering DatensatzScreen"));
}

void DatensatzScreen::update_details(const records::FieldList& details_dict) {
    m_details_dict = details_dict;
    update_details_grid(false);
    m_qr_rv->setOwnerUuid(m_selected_owner_uuid);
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
    m_editTexts.clear();
    // A record without a UUID (it vanished from the file before it could be read, or a blank
    // line was opened) belongs to nobody: keeping the owner of the record shown before would list
    // that person's codes under an empty record, and a new code or a certificate would go to them.
    QString owner;
    for (const auto& [name, value] : m_details_dict.value_or(records::FieldList{})) {
        if (name == kUuidColumn) {
            owner = value;
            continue;
        }
        m_grid.append({name + QLatin1Char(':'), value});
        m_editTexts << value;
    }
    setSelectedOwnerUuid(owner);
    m_edit_mode = edit_mode;
    emit gridRebuilt();
}

void DatensatzScreen::setSelectedOwnerUuid(const QString& uuid) {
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
    platform::printDiagnostic(QStringLiteral("Datensatz bearbeiten wurde gedrückt"));
    update_details_grid(true);
    emit editStarted();
}

void DatensatzScreen::setEditText(int row, const QString& text) {
    if (row >= 0 && row < m_editTexts.size()) {
        m_editTexts[row] = text;
    }
}

void DatensatzScreen::cancel_edit() {
    platform::printDiagnostic(QStringLiteral("Bearbeitung abgebrochen."));
    endEdit();
}

void DatensatzScreen::endEdit() {
    update_details_grid(false);
    emit editEnded();
}

void DatensatzScreen::save_details() {
    const Press press = Press::begin(this, "save_details");
    if (!press) {
        return;
    }
    platform::printDiagnostic(QStringLiteral("Details gespeichern..."));
    if (!m_edit_mode || !m_details_dict) {
        return;
    }
    records::FieldList edits;
    for (qsizetype row = 0; row < m_grid.size(); ++row) {
        QString name = m_grid.at(row).first;
        while (name.endsWith(QLatin1Char(':'))) {
            name.chop(1);
        }
        edits.append({name, m_editTexts.at(row)});
    }
    BusyTask::run(
        press,
        [owner = m_selected_owner_uuid, edits] { return qrcodes::saveRecordFields(owner, edits); },
        [this, edits](const qrcodes::SaveOutcome& outcome) {
            switch (outcome.kind) {
            case qrcodes::SaveOutcome::Kind::Saved:
                platform::printDiagnostic(QStringLiteral("Details erfolgreich gespeichert."));
                takeEdits(edits);
                endEdit();
                break;
            case qrcodes::SaveOutcome::Kind::NoMatch:
                takeEdits(edits);
                endEdit();
                break;
            case qrcodes::SaveOutcome::Kind::Locked:
                // Nothing was written and the fields keep what was typed: "Erneut versuchen"
                // saves them again.
                Feedback::instance()->showStorageFailure(this, true, QString(),
                                                         [this] { save_details(); });
                break;
            case qrcodes::SaveOutcome::Kind::Failed:
                platform::printDiagnostic(outcome.problem);
                Feedback::instance()->showAlert(kErrorTitle, outcome.problem);
                break;
            }
        });
}

// The record shown takes the edits once the file holds them, so that the grid, a later
// "Abbrechen" and the certificate never show values the record database does not have.
void DatensatzScreen::takeEdits(const records::FieldList& edits) {
    if (!m_details_dict) {
        return;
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
}

void DatensatzScreen::show_alert_dialog(const QString& message) {
    Feedback::instance()->showMissingFieldAlert(message);
}
