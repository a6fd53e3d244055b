/*
 * Turns an object's accessibility interface into nested maps by walking its children depth first.
 * A null object, or one without an interface, yields an empty map.
 */
#include "support/accessible_tree.h"

#include <QAccessible>
#include <QVariantList>

namespace testsupport {

namespace {

QVariantMap treeOf(const QAccessibleInterface* node) {
    QVariantList children;
    for (int i = 0; i < node->childCount(); ++i) {
        // Children the interface reports as null are skipped, not added as empty entries.
        if (const QAccessibleInterface* child = node->child(i))
            children.append(treeOf(child));
    }
    const QAccessible::State state = node->state();
    return {{QStringLiteral("role"), int(node->role())},
            {QStringLiteral("name"), node->text(QAccessible::Name)},
            {QStringLiteral("hidden"), state.invisible || state.offscreen},
            {QStringLiteral("children"), children}};
}

} // namespace

QVariantMap accessibleTree(QObject* object) {
    const QAccessibleInterface* node =
        object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    return node ? treeOf(node) : QVariantMap();
}

} // namespace testsupport
