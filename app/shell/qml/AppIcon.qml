import QtQuick
import QtQuick.Controls.impl
import Dashboard.Shell

// A Material Design icon by name, tinted with `color`.
IconImage {
    property string name
    source: name ? AppResources.icon(name) : ""
    sourceSize.width: width
    sourceSize.height: height
    color: "black"
}
