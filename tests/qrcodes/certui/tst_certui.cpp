/*
 * Once the application exists, creates a CertFixture, has it install resources and set the output
 * folder, registers the certificate fonts, and exposes the fixture to QML as the CertTest
 * singleton.
 */
#include "qrcodes/core/certificate_fonts.h"
#include "tests/qrcodes/certui/cert_fixture.h"
#include "tests/qrcodes/certui/cert_test_setup.h"

#include <QtQml/qqml.h>

void CertTestSetup::applicationAvailable() {
    QuickTestSetup::applicationAvailable();
    m_certFixture = new CertFixture(this);
    m_certFixture->installResources();
    m_certFixture->setOutputFolder();
    qrcodes::registerCertificateFonts();
    qmlRegisterSingletonInstance("DashboardCertTest", 1, 0, "CertTest", m_certFixture);
}

DZ_QUICK_TEST_MAIN_WITH_SETUP(tst_certui, CertTestSetup)
