#pragma once

#include "shell/screen.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>

// The registered screens in the order of registration, one role `screen`. A list model (and not a
// list property) so that registering a screen adds one view and keeps the others alive.
class ScreenModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by SharedScreenManager.")

public:
    enum Role { ScreenRole = Qt::UserRole + 1 };
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void append(Screen* screen);
    void clear();
    Screen* find(const QString& name) const;

private:
    QList<QPointer<Screen>> m_screens;
};
