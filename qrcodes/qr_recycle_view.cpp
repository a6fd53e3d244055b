/*
 * A list model of one owner's QR codes for QML. load_qr_data reads the register on a worker
 * through readQrList, handing over the queued rows; applySnapshot settles that queue, then
 * replaces the rows, opens the retry dialog or logs the failure. Card labels are computed once per
 * row into m_labels, parallel to m_original_data. Ticks are kept by row content in m_ticked,
 * survive a reload when the same row returns, and selectedUuids turns them into UUIDs.
 */
#include "qrcodes/qr_recycle_view.h"

#include "platform/diagnostic_line.h"
#include "qrcodes/qr_card_text.h"
#include "shell/busy_task.h"
#include "shell/feedback.h"

#include <QPointer>

QRRecycleView::QRRecycleView(const QString& owner_uuid, QObject* parent)
    : QAbstractListModel(parent)
    , m_owner_uuid(owner_uuid) {}

int QRRecycleView::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_original_data.size());
}

QVariant QRRecycleView::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    // m_labels holds one list per row, each with at least one label from cardLabels, so first()
    // always exists.
    const QStringList& labels = m_labels.at(index.row());
    switch (role) {
    case QrValueRole:
        // Label 0 is the trimmed code UUID cell, the text the QR image encodes.
        return labels.first();
    case DetailLabelsRole:
        return QStringList(labels.mid(1));
    case SelectedRole:
        return is_selected(index.row());
    case WrappableLabelsRole: {
        QStringList wrappable;
        for (const QString& label : labels.mid(1))
            wrappable << qrcodes::wrappableCardLabel(label);
        return wrappable;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> QRRecycleView::roleNames() const {
    return {{QrValueRole, "qrValue"},
            {DetailLabelsRole, "detailLabels"},
            {SelectedRole, "selected"},
            {WrappableLabelsRole, "wrappableLabels"}};
}

void QRRecycleView::setOwnerUuid(const QString& owner_uuid) {
    // Nullness is compared too, because QString equality treats null and empty as equal while
    // readQrList lists nothing only for a null owner.
    if (owner_uuid == m_owner_uuid && owner_uuid.isNull() == m_owner_uuid.isNull()) {
        return;
    }
    m_owner_uuid = owner_uuid;
    // Clears the shown rows; the new owner's codes appear only after the next load_qr_data.
    update_table({});
    emit owner_uuidChanged();
}

void QRRecycleView::load_qr_data() {
    BusyTask::run(
        this,
        [owner = m_owner_uuid, pending = m_pending] { return qrcodes::readQrList(owner, pending); },
        [this](const qrcodes::QrListSnapshot& snapshot) { applySnapshot(snapshot); });
}

void QRRecycleView::applySnapshot(const qrcodes::QrListSnapshot& snapshot) {
    // The queue is settled before the outcome is checked, since a Locked or Unreadable snapshot
    // can still report rows already appended.
    takePendingOutcome(snapshot);
    switch (snapshot.outcome) {
    case qrcodes::QrListSnapshot::Outcome::Loaded:
        m_headers = snapshot.headers;
        update_table(snapshot.rows);
        break;
    case qrcodes::QrListSnapshot::Outcome::Locked:
        show_retry_dialog(QStringLiteral("load_qr_data"));
        break;
    case qrcodes::QrListSnapshot::Outcome::Unreadable:
        platform::printDiagnostic(QStringLiteral("QR-Code-Liste nicht geladen: ") +
                                  snapshot.problem);
        break;
    }
    // Emitted for every outcome, failures included.
    emit loaded();
}

void QRRecycleView::update_table(const QList<csv::Row>& rows) {
    platform::printDiagnostic(QStringLiteral("Update Table"));
    // Taken before the reset to decide whether countChanged fires afterwards.
    const int previousCount = rowCount();
    beginResetModel();
    m_original_data = rows;
    m_labels.clear();
    QSet<csv::Row> stillTicked;
    for (const csv::Row& row : rows) {
        platform::printDiagnostic(row.join(QStringLiteral(", ")));
        const QStringList labels = qrcodes::cardLabels(row);
        m_labels << labels;
        const bool withImage = !labels.first().isEmpty();
        if (!withImage) {
            platform::printDiagnostic(QStringLiteral("Ungültiger QR-Code-Wert: ") + labels.first());
        }
        // Tick box, image, labels: what the row shows.
        platform::printDiagnostic(QStringLiteral("Anzahl der Kinder in QRCard: %1")
                                      .arg(1 + (withImage ? 1 : 0) + labels.size()));
        // Ticks are keyed by the whole row, so a tick survives only if the identical row comes
        // back; ticks of vanished rows are dropped.
        if (m_ticked.contains(row)) {
            stillTicked.insert(row);
        }
    }
    m_ticked = stillTicked;
    endResetModel();
    if (!rows.isEmpty()) {
        platform::printDiagnostic(QStringLiteral("Letztes Element in data: ") +
                                  rows.last().join(QStringLiteral(", ")));
    }
    if (previousCount != rowCount()) {
        emit countChanged();
    }
}

void QRRecycleView::queueRegisterRow(const csv::Row& row, bool reported) {
    // Queued rows are appended at the next load; reported marks, by code UUID, that the user was
    // already told about this row, so the failure alert skips it.
    m_pending << row;
    if (reported) {
        m_pendingReported.insert(row.value(0));
    }
}

void QRRecycleView::takePendingOutcome(const qrcodes::QrListSnapshot& snapshot) {
    // Clamped to the queue size; the written rows are the front ones, since readQrList appends in
    // queue order. With four queued and two written, rows 0 and 1 leave the queue and their marks.
    const qsizetype written = std::min<qsizetype>(snapshot.pendingWritten, m_pending.size());
    for (qsizetype i = 0; i < written; ++i) {
        m_pendingReported.remove(m_pending.at(i).value(0));
    }
    m_pending.remove(0, written);
    if (snapshot.pendingProblem.isEmpty()) {
        return;
    }
    // Counts queued rows not yet alerted and marks them, so the same rows cause no second alert on
    // later loads.
    qsizetype untold = 0;
    for (const csv::Row& row : std::as_const(m_pending)) {
        if (!m_pendingReported.contains(row.value(0))) {
            m_pendingReported.insert(row.value(0));
            ++untold;
        }
    }
    if (untold == 0) {
        return; // told before: the rows stay queued for the next load without another alert
    }
    const QString what =
        untold == 1 ? QStringLiteral("Ein erstellter QR-Code konnte noch nicht")
                    : QStringLiteral("%1 erstellte QR-Codes konnten noch nicht").arg(untold);
    Feedback::instance()->showAlert(
        QStringLiteral("Fehler"),
        what + QStringLiteral(" in die qrcodes.csv eingetragen werden: ") +
            snapshot.pendingProblem +
            QStringLiteral(" Der Eintrag wird beim nächsten Laden der Liste wiederholt."));
}

void QRRecycleView::show_retry_dialog(const QString& method_name) {
    // "Erneut versuchen" leaves the dialog open: the user closes it with "Abbrechen".
    Feedback::instance()->show_retry_dialog(
        [list = QPointer<QRRecycleView>(this), method_name](RetryRequest*) {
            if (list) {
                list->retry(method_name);
            }
        });
}

void QRRecycleView::retry(const QString& method_name) {
    // The dialog names the method to run again; this list offers only its reload.
    if (method_name == QLatin1String("load_qr_data")) {
        load_qr_data();
    }
}

bool QRRecycleView::is_selected(int row) const {
    return row >= 0 && row < rowCount() && m_ticked.contains(m_original_data.at(row));
}

void QRRecycleView::setSelected(int row, bool selected) {
    // Out-of-range rows and unchanged states leave the model untouched and emit nothing.
    if (row < 0 || row >= rowCount() || is_selected(row) == selected) {
        return;
    }
    if (selected) {
        m_ticked.insert(m_original_data.at(row));
    } else {
        m_ticked.remove(m_original_data.at(row));
    }
    // Rows holding the same cells share the tick: refresh them all.
    emit dataChanged(index(0), index(rowCount() - 1), {SelectedRole});
}

QString QRRecycleView::get_uuid(int row) const {
    // Out-of-range rows give an empty string rather than failing.
    return row >= 0 && row < rowCount() ? qrcodes::uuidOfLabels(m_labels.at(row)) : QString();
}

QStringList QRRecycleView::selectedUuids() const {
    // Follows row order; identical rows share one tick, so each of them adds its UUID.
    QStringList uuids;
    for (int row = 0; row < rowCount(); ++row) {
        if (is_selected(row)) {
            uuids << get_uuid(row);
        }
    }
    return uuids;
}
