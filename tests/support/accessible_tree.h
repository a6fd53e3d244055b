#pragma once

#include <QVariantMap>

class QObject;

namespace testsupport {

// What the platform's accessibility bridge (AT-SPI, UI Automation) offers for `object` and below
// it: {role, name, hidden, children}, `role` a QAccessible::Role (the numbers of QML's
// Accessible.List, ...), `hidden` when reported invisible or off screen, `children` the same for
// each accessible child, in the order the bridge offers them. Empty for an object that has no
// accessible interface.
QVariantMap accessibleTree(QObject* object);

} // namespace testsupport
