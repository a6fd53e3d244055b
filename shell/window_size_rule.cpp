#include "shell/window_size_rule.h"

#include "config/config_file.h"
#include "platform/diagnostic_line.h"

#include <QWindow>

namespace {
constexpr auto kSection = "WINDOW";

void record_size_set_in_file() {
    try {
        config::rewrite([](IniFile& current) {
            current.addSection(kSection);
            current.setBool(kSection, "size_set", true);
        });
    } catch (const ConfigError& error) {
        platform::print_diagnostic("Fenstergröße konnte nicht in config.ini vermerkt werden: " +
                                   error.message());
    }
}
} // namespace

void WindowSizeRule::read_snapshot() {
    pending_ = true;
    try {
        snapshot_ = IniFile::read(config::kFileName);
    } catch (const ConfigError& error) {
        platform::print_diagnostic("config.ini nicht lesbar: " + error.message());
        snapshot_ = IniFile();
    }
}

void WindowSizeRule::apply(QWindow* window) {
    if (!pending_)
        return;
    pending_ = false;
    int width = 0;
    int height = 0;
    try {
        if (snapshot_.boolValue(kSection, "size_set"))
            return;
        width = snapshot_.intValue(kSection, "width");
        height = snapshot_.intValue(kSection, "height");
    } catch (const ConfigError& error) {
        platform::print_diagnostic("Fenstergröße nicht angewendet: " + error.message());
        return;
    }
    if (window) {
        window->setWindowStates(Qt::WindowNoState);
        window->resize(width, height);
    }
    snapshot_.setBool(kSection, "size_set", true);
    record_size_set_in_file();
}
