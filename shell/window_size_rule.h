#pragma once

#include "config/ini_file.h"

class QWindow;

// The one-time window size: decided on the snapshot of config.ini taken at start-up; the one
// change ("size_set" = "True") is recorded in the file as it is at that moment, so values written
// after the snapshot (the login's USER values) survive.
class WindowSizeRule {
public:
    // Takes the snapshot (a missing file gives an empty one).
    void readSnapshot();
    // Applies the size if still pending. A snapshot without readable WINDOW values leaves the
    // window alone (and says so on a diagnostic line) - the file it describes cannot exist in a run
    // that passed a login, which creates the file with "size_set" = "True".
    void apply(QWindow* window);
    bool pending() const { return m_pending; }

private:
    IniFile m_snapshot;
    bool m_pending = true;
};
