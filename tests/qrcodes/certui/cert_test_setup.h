#pragma once

#include "support/quick_test_setup.h"

class CertFixture;

// The shell's setup (working folder, Material, our modules, `Fixture`) plus `CertTest`
// (import DashboardCertTest): certificate resources, output folder, recording desktop.
class CertTestSetup : public QuickTestSetup {
    Q_OBJECT

public slots:
    void applicationAvailable();

private:
    CertFixture* m_certFixture = nullptr;
};
