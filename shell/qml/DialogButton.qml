import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A dialog's button, its text written as given (Material would set it in capitals). Flat buttons
// show their text in the accent colour in every dialog; `raised` ones are filled with it.
Button {
    id: button

    property bool raised: false

    flat: !raised
    highlighted: true
    font.capitalization: Font.MixedCase
    Accessible.name: text

    FocusFrame {
        control: button
    }
}
