#pragma once

#include "config/ini_file.h"

#include <QSize>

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
    // that passed a login, which creates the file with "size_set" = "True". So does a size smaller
    // than the smallest one in either direction (zero and negative sizes included): the window
    // keeps its size for this run and nothing is recorded, so a corrected value applies in a later
    // run.
    void apply(QWindow* window);
    bool pending() const { return m_pending; }

    // The smallest size that is applied: the one the first screen needs to show all it holds.
    void setSmallestSize(QSize size) { m_smallest = size; }

private:
    IniFile m_snapshot;
    bool m_pending = true;
    QSize m_smallest{1, 1};
};
