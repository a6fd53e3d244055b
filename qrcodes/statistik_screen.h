#pragma once

#include "qrcodes/month_usage_model.h"
#include "shell/resizable_screen.h"

// The statistics screen `statistik_screen`: how many QR codes of the register were used in each
// calendar month (over all years), and their total. The register is read once, when the screen is
// built after the login, on a worker behind the busy overlay; the numbers then stay as they are
// until the next program start. A register that cannot be read shows zeros and says why.
class StatistikScreen : public ResizableScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created after the login and registered in SharedScreenManager.")
    Q_PROPERTY(MonthUsageModel* all_months_data READ all_months_data CONSTANT)
    Q_PROPERTY(int gesamt_qrcodes READ gesamt_qrcodes NOTIFY loadedChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY loadedChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)

public:
    explicit StatistikScreen(QObject* parent = nullptr);

    MonthUsageModel* all_months_data() { return &table_; }
    int gesamt_qrcodes() const { return total_; }
    QString problem() const { return problem_; }
    bool loaded() const { return loaded_; }

signals:
    void loadedChanged();

private:
    MonthUsageModel table_;
    int total_ = 0;
    QString problem_;
    bool loaded_ = false;
};
