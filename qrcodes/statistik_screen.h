#pragma once

#include "qrcodes/statistics_model.h"
#include "shell/resizable_screen.h"

// The statistics screen `statistik_screen`: how many QR codes of the register were used in each
// calendar month (over all years), and their total. The register is read once, when the screen is
// built after the login, on a worker behind the busy overlay; the numbers then stay as they are
// until the next program start. A register that cannot be read shows zeros and says why.
class StatistikScreen : public ResizableScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created after the login and registered in SharedScreenManager.")
    Q_PROPERTY(StatisticsModel* all_months_data READ all_months_data CONSTANT)
    Q_PROPERTY(int gesamt_qrcodes READ gesamt_qrcodes NOTIFY loadedChanged)
    Q_PROPERTY(QString problem READ problem NOTIFY loadedChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)

public:
    explicit StatistikScreen(QObject* parent = nullptr);

    StatisticsModel* all_months_data() { return &m_table; }
    int gesamt_qrcodes() const { return m_total; }
    QString problem() const { return m_problem; }
    bool loaded() const { return m_loaded; }

signals:
    void loadedChanged();

private:
    StatisticsModel m_table;
    int m_total = 0;
    QString m_problem;
    bool m_loaded = false;
};
