import QtQuick 2.15
import QtQuick.Controls 2.15
import velmora.Orvane 1.0

// A read-only list of text lines on a white ground, the newest at the bottom. Only the lines in
// view are drawn, each up to its first 2000 characters, so a line costs the same however many came
// before it and however long its text; the newest maxLines are kept, and older ones leave the list.
// New lines bring the view to the end only while it is there, so a user who scrolled up to read
// keeps the line in view. The mouse selects text, also over several lines (a drag, or a click and a
// Shift+click); Ctrl+C copies the selected lines whole, Ctrl+A selects all of them.
Rectangle {
    id: root

    property alias maxLines: lines.maxLines
    readonly property alias count: lines.count
    readonly property alias lines: lines
    property alias view: view
    // A move to the end is due, for the lines that arrived since the window was last drawn.
    property bool endDue: false
    // The view's height before its last change.
    property real lastViewHeight: 0
    // The height of what the area says above its lines.
    readonly property real captionHeight: view.y

    color: "white"
    border.color: "grey"

    function append(text) {
        var follow = root.endDue || root.showsTheEnd(view.height)
        lines.append(text)
        if (follow)
            root.moveToTheEndLater()
    }

    // Whether the newest line ends inside a view of that height where the view stands. Lines come
    // in with heights the list does not know before it draws them, so where the view stands in
    // its content says less than where the newest line is drawn.
    function showsTheEnd(viewHeight) {
        if (lines.count === 0 || viewHeight <= 0)
            return true
        var last = view.itemAtIndex(lines.count - 1)
        return last !== null && last.y + last.height <= view.contentY + viewHeight + 1
    }

    // Once for all the lines that arrive before the window is drawn again.
    function moveToTheEndLater() {
        root.endDue = true
        Qt.callLater(root.moveToTheEnd)
    }

    function moveToTheEnd() {
        root.endDue = false
        // A jump over lines not drawn yet lands where their estimated heights put the end; once
        // they are drawn, the next move lands there.
        for (var i = 0; i < 3; ++i) {
            view.positionViewAtEnd()
            if (root.showsTheEnd(view.height))
                return
        }
    }

    // The lines kept, oldest first, each whole.
    function allLines() {
        return lines.lines()
    }

    function copy() {
        return lines.copySelection()
    }

    // The line and the position in its shown text under a point of the view, the point held inside
    // the view; below the last line is the end of the last line.
    function placeAt(x, y) {
        if (lines.count === 0)
            return null
        var contentX = Math.max(0, Math.min(view.width - 1, x)) + view.contentX
        var contentY = Math.max(0, Math.min(view.height - 1, y)) + view.contentY
        var row = view.indexAt(contentX, contentY)
        if (row < 0) {
            var last = view.itemAtIndex(lines.count - 1)
            if (last && contentY >= last.y)
                return { "row": lines.count - 1, "position": last.length }
            return { "row": 0, "position": 0 }
        }
        var item = view.itemAtIndex(row)
        return { "row": row, "position": item.positionAt(contentX - item.x, contentY - item.y) }
    }

    Keys.onPressed: {
        if (event.matches(StandardKey.Copy)) {
            lines.copySelection()
            event.accepted = true
        } else if (event.matches(StandardKey.SelectAll)) {
            lines.selectAll()
            event.accepted = true
        }
    }

    LogLines {
        id: lines
    }

    // In the window's own text size and colour, as readable as the lines below it.
    Label {
        id: caption
        objectName: root.objectName + "Caption"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 5
        anchors.rightMargin: 5
        anchors.topMargin: 2
        wrapMode: Text.Wrap
        text: qsTr("Keeps the newest %1 lines (%2 MiB at most) in memory, not in a file. Drag to select, Ctrl+C copies.")
              .arg(root.maxLines).arg(lines.maxMebibytes)
    }

    Rectangle {
        id: captionLine
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: caption.bottom
        anchors.topMargin: 2
        anchors.leftMargin: 1
        anchors.rightMargin: 1
        height: 1
        color: "#DDDDDD"
    }

    ListView {
        id: view
        objectName: root.objectName + "View"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: captionLine.bottom
        anchors.bottom: parent.bottom
        anchors.margins: 1
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: lines
        ScrollBar.vertical: ScrollBar {
            id: scrollBar
        }
        // A view that showed the newest line goes on showing it at its new height.
        onHeightChanged: {
            if (root.endDue || root.showsTheEnd(root.lastViewHeight))
                root.moveToTheEndLater()
            root.lastViewHeight = view.height
        }

        delegate: TextEdit {
            readonly property int selectedFrom: model.selectionStart
            readonly property int selectedTo: model.selectionEnd

            function showSelection() {
                if (selectedFrom < selectedTo)
                    select(selectedFrom, selectedTo)
                else
                    deselect()
            }

            width: view.width - 8
            x: 4
            readOnly: true
            // The list selects, over several lines; a line does not take the focus.
            selectByMouse: false
            activeFocusOnPress: false
            // A peer's text is shown as it came, never as markup.
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.WrapAnywhere
            text: model.shown
            onSelectedFromChanged: showSelection()
            onSelectedToChanged: showSelection()
            Component.onCompleted: showSelection()
        }
    }

    // Selection with the mouse over the lines; the scroll bar and the wheel stay the view's.
    MouseArea {
        id: selecting
        objectName: root.objectName + "Selecting"

        property real lastX: 0
        property real lastY: 0

        function extendTo(x, y) {
            lastX = x
            lastY = y
            var place = root.placeAt(x, y)
            if (place)
                lines.extendSelection(place.row, place.position)
        }

        x: view.x
        y: view.y
        width: view.width - scrollBar.width
        height: view.height
        acceptedButtons: Qt.LeftButton
        preventStealing: true
        cursorShape: Qt.IBeamCursor
        onPressed: {
            root.forceActiveFocus()
            var place = root.placeAt(mouse.x, mouse.y)
            if (!place)
                return
            if (mouse.modifiers & Qt.ShiftModifier)
                lines.extendSelection(place.row, place.position)
            else
                lines.select(place.row, place.position, place.row, place.position)
            lastX = mouse.x
            lastY = mouse.y
        }
        onPositionChanged: {
            extendTo(mouse.x, mouse.y)
            dragScroll.running = mouse.y < 0 || mouse.y >= height
        }
        onReleased: dragScroll.running = false
        onCanceled: dragScroll.running = false
    }

    // A drag above or below the lines scrolls them and selects on.
    Timer {
        id: dragScroll
        interval: 50
        repeat: true
        onTriggered: {
            var beyond = selecting.lastY < 0 ? selecting.lastY : selecting.lastY - selecting.height
            var step = Math.max(-60, Math.min(60, beyond))
            var top = view.originY
            var bottom = Math.max(top, view.originY + view.contentHeight - view.height)
            view.contentY = Math.max(top, Math.min(bottom, view.contentY + step))
            selecting.extendTo(selecting.lastX, selecting.lastY)
        }
    }
}
