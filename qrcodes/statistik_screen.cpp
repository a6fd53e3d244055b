#include "qrcodes/statistik_screen.h"

#include "qrcodes/core/statistics.h"
#include "qrcodes/monthly_usage.h"
#include "shell/busy_task.h"

StatistikScreen::StatistikScreen(QObject* parent)
    : ResizableScreen(QStringLiteral("statistik_screen"),
                      QUrl(QStringLiteral("qrc:/Dashboard/QrCodes/StatistikScreenView.qml")),
                      parent) {
    // The register is shared: its lock may take a while, so the read waits off the UI thread.
    BusyTask::run(this, &qrcodes::read_monthly_usage, [this](const qrcodes::MonthlyUsage& usage) {
        table_.set_rows(qrcodes::month_table(usage.monthlyCounts));
        total_ = qrcodes::total_count(usage.monthlyCounts);
        problem_ = usage.problem;
        loaded_ = true;
        emit loadedChanged();
    });
}
