#include "shell/screen_model.h"

int ScreenModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(screens_.size());
}

QVariant ScreenModel::data(const QModelIndex& index, int role) const {
    if (role != ScreenRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return QVariant::fromValue(screens_.at(index.row()).data());
}

QHash<int, QByteArray> ScreenModel::roleNames() const {
    return {{ScreenRole, "screen"}};
}

void ScreenModel::append(Screen* screen) {
    const int row = static_cast<int>(screens_.size());
    beginInsertRows({}, row, row);
    screens_.append(screen);
    endInsertRows();
}

void ScreenModel::clear() {
    beginResetModel();
    screens_.clear();
    endResetModel();
}

Screen* ScreenModel::find(const QString& name) const {
    for (const QPointer<Screen>& screen : screens_)
        if (screen && screen->name() == name)
            return screen.data();
    return nullptr;
}
