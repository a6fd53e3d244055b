/*
 * Entry point that runs the tst_shell quick tests, prepared by QuickTestSetup.
 */
#include "support/quick_test_setup.h"

DZ_QUICK_TEST_MAIN_WITH_SETUP(tst_shell, QuickTestSetup)
