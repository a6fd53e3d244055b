import QtQuick
import QtQuick.Controls.impl
import Dashboard.Shell

// A Material Design icon by name, tinted with `color`.
IconImage {
    required property string iconName
    source: AppResources.icon(iconName)
    sourceSize.width: width
    sourceSize.height: height
    color: "black"
}
