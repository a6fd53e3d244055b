#include "qrcodes/core/certificate_fonts.h"
#include "tests/qrcodes/certui/cert_fixture.h"
#include "tests/qrcodes/certui/cert_test_setup.h"

#include <QtQml/qqml.h>
#include <QtQuickTest/quicktest.h>

void CertTestSetup::applicationAvailable() {
    QuickTestSetup::applicationAvailable();
    certFixture_ = new CertFixture(this);
    certFixture_->installResources();
    certFixture_->setOutputFolder();
    qrcodes::register_certificate_fonts();
    qmlRegisterSingletonInstance("DashboardCertTest", 1, 0, "CertTest", certFixture_);
}

QUICK_TEST_MAIN_WITH_SETUP(tst_certui, CertTestSetup)
