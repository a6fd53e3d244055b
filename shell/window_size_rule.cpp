/*
 * Applies the window size from the start-up snapshot at most once per snapshot. readSnapshot arms
 * it, and the first apply call disarms it whatever the outcome. That call then either gives up
 * with a diagnostic line or resizes the window and marks size_set both in the snapshot and in the
 * file.
 */
#include "shell/window_size_rule.h"

#include "config/config_file.h"
#include "platform/diagnostic_line.h"

#include <QWindow>

namespace {
constexpr auto kSection = "WINDOW";

void recordSizeSetInFile() {
    try {
        // The lambda adds only the section and this one key to the contents it is handed.
        config::rewrite([](IniFile& current) {
            current.addSection(kSection);
            current.setBool(kSection, "size_set", true);
        });
    } catch (const ConfigError& error) {
        platform::printDiagnostic("Fenstergröße konnte nicht in config.ini vermerkt werden: " +
                                  error.message());
    }
}
} // namespace

void WindowSizeRule::readSnapshot() {
    m_pending = true;
    try {
        m_snapshot = IniFile::read(config::kFileName);
    } catch (const ConfigError& error) {
        platform::printDiagnostic("config.ini nicht lesbar: " + error.message());
        m_snapshot = IniFile();
    }
}

void WindowSizeRule::apply(QWindow* window) {
    if (!m_pending)
        return;
    // Cleared before any check, so a refused or unreadable size is not tried again in this run.
    m_pending = false;
    int width = 0;
    int height = 0;
    try {
        if (m_snapshot.boolValue(kSection, "size_set"))
            return;
        width = m_snapshot.intValue(kSection, "width");
        height = m_snapshot.intValue(kSection, "height");
    } catch (const ConfigError& error) {
        platform::printDiagnostic("Fenstergröße nicht angewendet: " + error.message());
        return;
    }
    // An unset or zero smallest size still demands 1 x 1; for example, a size of 0 x 600 is
    // refused.
    const QSize smallest = m_smallest.expandedTo(QSize(1, 1));
    if (width < smallest.width() || height < smallest.height()) {
        platform::printDiagnostic(QStringLiteral("Fenstergröße %1 x %2 nicht angewendet: kleiner "
                                                 "als %3 x %4.")
                                      .arg(width)
                                      .arg(height)
                                      .arg(smallest.width())
                                      .arg(smallest.height()));
        return;
    }
    // Without a window, the size still counts as set and is recorded.
    if (window) {
        window->setWindowStates(Qt::WindowNoState);
        window->resize(width, height);
    }
    m_snapshot.setBool(kSection, "size_set", true);
    recordSizeSetInFile();
}
