#include "records_quick_setup.h"

#include <QtQuickTest/quicktest.h>

QUICK_TEST_MAIN_WITH_SETUP(tst_records_quick, RecordsQuickSetup)
