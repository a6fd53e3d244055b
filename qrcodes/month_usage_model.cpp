/*
 * Serves month names and usage counts to QML, one row per German month name followed by a final
 * total row, under the roles month, count and isTotal. set_rows swaps in a complete new list
 * inside a single model reset.
 */
#include "qrcodes/month_usage_model.h"

#include "qrcodes/core/statistics.h"

MonthUsageModel::MonthUsageModel(QObject* parent)
    : QAbstractListModel(parent) {
    for (const QString& month : qrcodes::kGermanMonthNames)
        rows_.append({month, 0});
    // IsTotalRole marks whatever row is last, so any list passed to set_rows needs its total row
    // at the end as well.
    rows_.append({QString::fromLatin1(qrcodes::kTotalLabel), 0});
}

int MonthUsageModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant MonthUsageModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const auto& [month, count] = rows_.at(index.row());
    switch (role) {
    case MonthRole:
        return month;
    case CountRole:
        return count;
    case IsTotalRole:
        return index.row() == rows_.size() - 1;
    default:
        return {};
    }
}

QHash<int, QByteArray> MonthUsageModel::roleNames() const {
    return {{MonthRole, "month"}, {CountRole, "count"}, {IsTotalRole, "isTotal"}};
}

void MonthUsageModel::set_rows(const QList<QPair<QString, int>>& rows) {
    beginResetModel();
    rows_ = rows;
    endResetModel();
}
