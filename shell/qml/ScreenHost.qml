pragma ComponentBehavior: Bound

import QtQuick
import Dashboard.Shell

// Draws every registered screen with its own view (created once, kept while registered) and
// slides between them when SharedScreenManager switches. When a slide has finished, the manager
// runs the entered screen's on_enter. A switch puts the keyboard focus on the new screen's first
// control (ScreenFocus), and the focus never stays on a screen that slid away (ScreenFocusRule).
FocusScope {
    id: host
    clip: true

    property int slideDuration: 300
    property var views: ({})

    Component.onCompleted: SharedScreenManager.window = Window.window

    function viewOf(name) {
        return name in views ? views[name] : null
    }

    function slide(from, to, direction) {
        if (animation.running)
            animation.complete()
        const incoming = viewOf(to)
        const outgoing = viewOf(from)
        if (!incoming)
            return
        const sign = direction === "right" ? -1 : 1
        incoming.x = sign * host.width
        incoming.visible = true
        incoming.focus = true
        focusRule.enter(incoming)
        incomingSlide.target = incoming
        incomingSlide.from = sign * host.width
        outgoingSlide.target = outgoing
        outgoingSlide.to = -sign * host.width
        animation.leaving = outgoing
        animation.entering = to
        animation.start()
    }

    ScreenFocusRule {
        id: focusRule
    }

    Connections {
        target: SharedScreenManager
        function onSwitched(from, to, direction) {
            host.slide(from, to, direction)
        }
    }

    Repeater {
        model: SharedScreenManager.screens
        delegate: Loader {
            id: view
            required property Screen screen
            width: host.width
            height: host.height
            visible: false
            Component.onCompleted: {
                host.views[screen.name] = view
                setSource(screen.viewSource, { screen: screen })
                // Visibility is managed by the slide from here on.
                visible = screen.name === SharedScreenManager.current
                focus = visible
                if (visible)
                    focusRule.show(view)
            }
            Component.onDestruction: {
                if (host.views[screen.name] === view)
                    delete host.views[screen.name]
            }
        }
    }

    ParallelAnimation {
        id: animation
        property Item leaving
        property string entering
        NumberAnimation {
            id: incomingSlide
            property: "x"
            to: 0
            duration: host.slideDuration
            easing.type: Easing.OutCubic
        }
        NumberAnimation {
            id: outgoingSlide
            property: "x"
            from: 0
            duration: host.slideDuration
            easing.type: Easing.OutCubic
        }
        onFinished: {
            if (leaving) {
                leaving.visible = false
                leaving.x = 0
            }
            SharedScreenManager.screenShown(entering)
        }
    }
}
