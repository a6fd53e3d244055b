/*
 * A fixed-shape list model for the statistics table: the constructor fills one zero row per month
 * name plus the total row, QML reads each row through three roles, and setRows swaps the whole
 * list in one model reset.
 */
#include "qrcodes/statistics_model.h"

#include "qrcodes/core/statistics.h"

StatisticsModel::StatisticsModel(QObject* parent)
    : QAbstractListModel(parent) {
    for (const QString& month : qrcodes::kGermanMonthNames)
        m_rows.append({month, 0});
    m_rows.append({QString::fromLatin1(qrcodes::kTotalLabel), 0});
}

int StatisticsModel::rowCount(const QModelIndex& parent) const {
    // A flat list: child indexes have no rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant StatisticsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const auto& [month, count] = m_rows.at(index.row());
    switch (role) {
    case MonthRole:
        return month;
    case CountRole:
        return count;
    case IsTotalRole:
        // Only the last row is the total, so setRows must keep the total last.
        return index.row() == m_rows.size() - 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> StatisticsModel::roleNames() const {
    return {{MonthRole, "month"}, {CountRole, "count"}, {IsTotalRole, "isTotal"}};
}

void StatisticsModel::setRows(const QList<QPair<QString, int>>& rows) {
    beginResetModel();
    m_rows = rows;
    endResetModel();
}
