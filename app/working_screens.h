#pragma once

#include "app/shell/resizable_screen.h"

// One factory per working screen; LoginApp::initialize_other_screens registers what they make.
// Each screen's owner replaces its placeholder here with `return new TheirScreen();`.
namespace working_screens {
Screen* create_main_screen();
Screen* create_statistik_screen();
Screen* create_datensatz_screen();
} // namespace working_screens

// Stands in for a working screen that is not built yet: its name, and the sidebar where the
// real screen has one.
class PlaceholderScreen : public ResizableScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the working screen factories.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(bool hasSidebar READ hasSidebar CONSTANT)

public:
    PlaceholderScreen(const QString& name, QString title, bool hasSidebar);
    QString title() const { return title_; }
    bool hasSidebar() const { return hasSidebar_; }

private:
    QString title_;
    bool hasSidebar_;
};
