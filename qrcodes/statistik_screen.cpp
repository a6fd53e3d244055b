#include "qrcodes/statistik_screen.h"

#include "qrcodes/core/statistics.h"
#include "qrcodes/statistics_usage.h"
#include "shell/busy_task.h"

StatistikScreen::StatistikScreen(QObject* parent)
    : ResizableScreen(QStringLiteral("statistik_screen"),
                      QUrl(QStringLiteral("qrc:/Dashboard/QrCodes/StatistikScreenView.qml")),
                      parent) {
    // The register is shared: its lock may take a while, so the read waits off the UI thread.
    BusyTask::run(this, &qrcodes::readStatisticsUsage,
                  [this](const qrcodes::StatisticsUsage& usage) {
                      m_table.setRows(qrcodes::monthTable(usage.monthlyCounts));
                      m_total = qrcodes::totalCount(usage.monthlyCounts);
                      m_problem = usage.problem;
                      m_loaded = true;
                      emit loadedChanged();
                  });
}
