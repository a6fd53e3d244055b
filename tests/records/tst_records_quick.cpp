/*
 * Runs the records Quick tests, set up by RecordsQuickSetup.
 */
#include "records_quick_setup.h"

DZ_QUICK_TEST_MAIN_WITH_SETUP(tst_records_quick, RecordsQuickSetup)
