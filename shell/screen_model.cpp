/*
 * Exposes the registered screens as a flat list with the single role screen, held through QPointer
 * so that a deleted screen reads as null.
 */
#include "shell/screen_model.h"

int ScreenModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_screens.size());
}

QVariant ScreenModel::data(const QModelIndex& index, int role) const {
    // Any other role, or an index out of range, yields an empty QVariant.
    if (role != ScreenRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return QVariant::fromValue(m_screens.at(index.row()).data());
}

QHash<int, QByteArray> ScreenModel::roleNames() const {
    return {{ScreenRole, "screen"}};
}

void ScreenModel::append(Screen* screen) {
    const int row = static_cast<int>(m_screens.size());
    beginInsertRows({}, row, row);
    m_screens.append(screen);
    endInsertRows();
}

void ScreenModel::clear() {
    beginResetModel();
    m_screens.clear();
    endResetModel();
}

Screen* ScreenModel::find(const QString& name) const {
    // Entries whose screen is already gone are skipped, and the first match by name wins.
    for (const QPointer<Screen>& screen : m_screens)
        if (screen && screen->name() == name)
            return screen.data();
    return nullptr;
}
