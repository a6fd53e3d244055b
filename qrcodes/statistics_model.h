#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPair>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The statistics table: twelve rows "Januar" .. "Dezember" with their counts, then "Insgesamt".
// Until a count is known every row shows 0.
class StatisticsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the statistics screen.")

public:
    enum Role { MonthRole = Qt::UserRole + 1, CountRole, IsTotalRole };
    Q_ENUM(Role)

    explicit StatisticsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Rows as qrcodes::monthTable gives them (13, the total last).
    void setRows(const QList<QPair<QString, int>>& rows);
    const QList<QPair<QString, int>>& rows() const { return m_rows; }

private:
    QList<QPair<QString, int>> m_rows;
};
