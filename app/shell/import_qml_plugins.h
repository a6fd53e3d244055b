#pragma once

// Include once in an executable (the program, a Qt Quick Test) that links its QML modules with
// dz_link_qml_plugins(): registers every statically linked module of ours with the QML engine.
#include <QtQml/qqmlextensionplugin.h>

#ifdef DZ_QML_DZ_SHELL
Q_IMPORT_QML_PLUGIN(Dashboard_ShellPlugin)
#endif
#ifdef DZ_QML_DZ_APP
Q_IMPORT_QML_PLUGIN(Dashboard_AppPlugin)
#endif
#ifdef DZ_QML_DZ_RECORDS
Q_IMPORT_QML_PLUGIN(Dashboard_RecordsPlugin)
#endif
#ifdef DZ_QML_DZ_QRCODES
Q_IMPORT_QML_PLUGIN(Dashboard_QrCodesPlugin)
#endif
