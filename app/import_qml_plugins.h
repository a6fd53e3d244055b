#pragma once

// Include once in an executable (the program, a Qt Quick Test) that links its QML modules with
// dz_link_qml_plugins(): registers every statically linked module of ours with the QML engine.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Dashboard_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Dashboard_AppPlugin)
Q_IMPORT_QML_PLUGIN(Dashboard_RecordsPlugin)
Q_IMPORT_QML_PLUGIN(Dashboard_QrCodesPlugin)
