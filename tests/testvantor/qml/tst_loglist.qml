import QtQuick 2.15
import QtTest 1.2
import velmora.Orvane 1.0

// The log and the "Events" tab of TestVantor's window as a user reads them, with a scripted server
// at the far end of the connection: a line that a peer made megabytes long, text selected with the
// mouse over several lines and copied, and a view that stays where the user scrolled to.
TestCase {
    id: testCase
    name: "LogAreas"
    when: windowShown

    property var window: null
    property var server: null

    function initTestCase() {
        testSupport.recordWarnings()
    }

    function init() {
        testSupport.resetWarnings()
        var component = Qt.createComponent("qrc:/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window !== null)
        waitForRendering(window.contentItem)
        server = testTools.newServer()
        verify(server !== null)
        testTools.usePort(window.backend, server.port())
    }

    function cleanup() {
        window.backend.disconnectClicked()
        window.destroy()
        window = null
        testTools.deleteServers()
        server = null
        wait(0)
        compare(testSupport.warnings, [])
    }

    function connect() {
        window.backend.ipAddress = "127.0.0.1"
        mouseClick(findChild(window.contentItem, "connectButton"))
        tryVerify(function() { return window.isConnected && server.hasClient() }, 5000, "not connected")
    }

    // The list of the log ("log") or of the "Events" tab ("events"), with its tab shown.
    function areaOf(name) {
        window.tabBar.currentIndex = name === "log" ? 0 : 7
        waitForRendering(window.contentItem)
        return name === "log" ? window.logArea : window.eventsTab.eventsList
    }

    // Adds a line through the window's own handler of the area, as the signals of the client do.
    function addLine(name, text) {
        if (name === "log")
            window.log(text)
        else
            window.eventsTab.addEvent("1", text, "01/02/2024", false, 0)
    }

    // A point over a line, in the coordinates of the list's view: at the given part of the line's
    // width, in the middle of its first row of text.
    function pointOn(list, row, part) {
        var view = list.view
        var item = view.itemAtIndex(row)
        verify(item !== null, "line " + row + " is not drawn")
        // Mouse events land on whole pixels.
        return { "x": Math.round(item.x + item.contentWidth * part), "y": Math.round(item.y - view.contentY + 8), "item": item }
    }

    // The position in the line's shown text under such a point.
    function positionAt(point) {
        return point.item.positionAt(point.x - point.item.x, point.y + point.item.ListView.view.contentY - point.item.y)
    }

    function scrollUp(view) {
        mouseWheel(view, view.width / 2, view.height / 2, 0, 360)
        tryVerify(function() { return !view.atYEnd && !view.moving }, 5000, "the wheel did not scroll up")
    }

    function scrollToTheEnd(view) {
        for (var i = 0; i < 100 && !view.atYEnd; ++i) {
            mouseWheel(view, view.width / 2, view.height / 2, 0, -360)
            tryVerify(function() { return !view.moving }, 5000)
        }
        verify(view.atYEnd, "the wheel did not reach the end")
    }

    function test_longLineFromAPeer_data() {
        var time = { "PhysicalChannel": 1, "Time": "10:00:00.1234", "Date": "01/02/2024", "IsAuto": false, "BibNumber": 0 }
        var longEvent = JSON.parse(JSON.stringify(time))
        longEvent.Time = "lap time of a peer ".repeat(110000)
        return [
            { tag: "an error text into the log", area: "log", type: "SemaError", section: "GetStatus",
                long: { "Error": "words of a peer ".repeat(131072) }, short: { "Error": "Short" },
                longLine: "] Error! " + "words of a peer ".repeat(131072) },
            { tag: "an event's time into the events", area: "events", type: "Sema", section: "Event",
                long: longEvent, short: time, longLine: "1 - " + longEvent.Time + " - 01/02/2024" }
        ]
    }

    // One line of 2 MB from a peer: the window draws its first 2000 characters and goes on taking
    // lines as before, while copying it gives the whole text.
    function test_longLineFromAPeer(data) {
        connect()
        var list = areaOf(data.area)
        var view = list.view
        var row = list.count
        server.send(data.type, data.section, [data.long])
        tryVerify(function() { return list.count === row + 1 }, 60000, "the long line did not arrive")
        waitForRendering(window.contentItem)

        // Twenty more lines, one at a time, each drawn before the next comes. The guard is
        // generous: only a window that lays the long line out again with every line reaches it.
        var started = Date.now()
        for (var i = 0; i < 20; ++i) {
            server.send(data.type, data.section, [data.short])
            tryVerify(function() { return list.count === row + 2 + i }, 60000, "line " + i + " did not arrive")
            waitForRendering(window.contentItem)
            verify(Date.now() - started < 120000, "20 short lines after the long one took over 120 s")
        }
        mouseClick(window.tabBar.itemAt(1))
        mouseClick(window.tabBar.itemAt(data.area === "log" ? 0 : 7))
        verify(Date.now() - started < 120000, "the window did not answer a click")
        tryVerify(function() { return view.atYEnd })

        // The line drawn holds its first 2000 characters and "…"; the list keeps it whole.
        view.positionViewAtIndex(row, ListView.Beginning)
        waitForRendering(window.contentItem)
        var drawn = view.itemAtIndex(row)
        var whole = list.allLines()[row]
        verify(whole.endsWith(data.longLine), "the line is not kept whole")
        compare(drawn.length, 2001)
        compare(drawn.text, whole.substring(0, 2000) + "\u2026")

        // Selected from its start to after its "…" with a click and a Shift+click, and copied: the
        // whole text of the line.
        var start = pointOn(list, row, 0)
        mouseClick(view, start.x, start.y)
        view.positionViewAtIndex(row, ListView.End)
        waitForRendering(window.contentItem)
        var after = drawn.positionToRectangle(drawn.length)
        var end = { "x": Math.round(drawn.x + after.x + 3), "y": Math.round(drawn.y + after.y + after.height / 2 - view.contentY) }
        mouseClick(view, end.x, end.y, Qt.LeftButton, Qt.ShiftModifier)
        testTools.setClipboardText("")
        keyClick(Qt.Key_C, Qt.ControlModifier)
        compare(testTools.clipboardText(), whole)

        // On to the start of the next line: the line and its end.
        view.positionViewAtIndex(row + 1, ListView.Beginning)
        waitForRendering(window.contentItem)
        var next = pointOn(list, row + 1, 0)
        mouseClick(view, next.x, next.y, Qt.LeftButton, Qt.ShiftModifier)
        testTools.setClipboardText("")
        keyClick(Qt.Key_C, Qt.ControlModifier)
        compare(testTools.clipboardText(), whole + "\n")
    }

    function test_selectAndCopyOverSeveralLines_data() {
        return [{ tag: "log", area: "log" }, { tag: "events", area: "events" }]
    }

    // A drag from the middle of one line to the middle of another selects what lies between, as a
    // text area does, and Ctrl+C copies it; the lines drawn show the selection.
    function test_selectAndCopyOverSeveralLines(data) {
        window.height = 1100
        var list = areaOf(data.area)
        var view = list.view
        for (var i = 0; i < 8; ++i)
            addLine(data.area, "start " + i + " of the heat, bib " + (100 + i))
        // Text that looks like markup is shown and copied as it came.
        addLine(data.area, "start 8 <b>of the heat</b> &amp; <img src=\"bib.png\"> 108")
        waitForRendering(window.contentItem)
        view.positionViewAtBeginning()
        waitForRendering(window.contentItem)
        var lines = list.allLines()
        var markup = view.itemAtIndex(8)
        compare(markup.length, lines[8].length)
        compare(markup.getText(0, markup.length), lines[8])

        var from = pointOn(list, 1, 0.5)
        var to = pointOn(list, 4, 0.4)
        var fromPosition = positionAt(from)
        var toPosition = positionAt(to)
        verify(fromPosition > 0 && fromPosition < lines[1].length, fromPosition)
        verify(toPosition > 0 && toPosition < lines[4].length, toPosition)
        mousePress(view, from.x, from.y)
        mouseMove(view, (from.x + to.x) / 2, (from.y + to.y) / 2, -1, Qt.LeftButton)
        mouseMove(view, to.x, to.y, -1, Qt.LeftButton)
        mouseRelease(view, to.x, to.y)
        var expected = [lines[1].substring(fromPosition), lines[2], lines[3], lines[4].substring(0, toPosition)].join("\n")
        compare(view.itemAtIndex(1).selectedText, lines[1].substring(fromPosition))
        compare(view.itemAtIndex(2).selectedText, lines[2])
        compare(view.itemAtIndex(4).selectedText, lines[4].substring(0, toPosition))
        compare(view.itemAtIndex(0).selectedText, "")
        compare(view.itemAtIndex(5).selectedText, "")
        testTools.setClipboardText("")
        keyClick(Qt.Key_C, Qt.ControlModifier)
        compare(testTools.clipboardText(), expected)

        // Dragged upwards, from the end of line 6 to the start of line 2.
        var end = pointOn(list, 6, 1.2)
        var begin = pointOn(list, 2, 0)
        mousePress(view, end.x, end.y)
        mouseMove(view, begin.x, begin.y, -1, Qt.LeftButton)
        mouseRelease(view, begin.x, begin.y)
        keyClick(Qt.Key_C, Qt.ControlModifier)
        compare(testTools.clipboardText(), lines.slice(2, 7).join("\n"))

        // A click selects nothing; Ctrl+A selects every line.
        mouseClick(view, begin.x, begin.y)
        compare(view.itemAtIndex(3).selectedText, "")
        keyClick(Qt.Key_A, Qt.ControlModifier)
        keyClick(Qt.Key_C, Qt.ControlModifier)
        compare(testTools.clipboardText(), lines.join("\n"))

        // The area says what it keeps.
        var caption = findChild(window.contentItem, list.objectName + "Caption")
        verify(caption.visible)
        verify(caption.text.indexOf(String(list.maxLines)) >= 0, caption.text)
        verify(caption.text.indexOf("not in a file") >= 0, caption.text)
        // As readable as the window's other text: no smaller than the lines below it, and as dark as
        // the status panel's text.
        captionMetrics.font = caption.font
        var captionHeight = captionMetrics.height
        captionMetrics.font = view.itemAtIndex(0).font
        verify(captionHeight >= captionMetrics.height, "caption " + captionHeight + " px, lines " + captionMetrics.height)
        var bodyText = findChild(window.contentItem, "cellIsActive")
        verify(contrast(caption.color, list.color) >= contrast(bodyText.color, list.color),
               "contrast " + contrast(caption.color, list.color) + ", body text " + contrast(bodyText.color, list.color))
    }

    FontMetrics {
        id: captionMetrics
    }

    // The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
    function contrast(first, second) {
        function luminance(color) {
            function channel(value) {
                return value <= 0.03928 ? value / 12.92 : Math.pow((value + 0.055) / 1.055, 2.4)
            }
            return 0.2126 * channel(color.r) + 0.7152 * channel(color.g) + 0.0722 * channel(color.b)
        }
        var a = luminance(first)
        var b = luminance(second)
        return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)
    }

    function test_dragBeyondTheViewSelectsOn_data() {
        return [{ tag: "log, smallest window", area: "log" }, { tag: "events", area: "events" }]
    }

    // A drag that leaves the lines at the bottom scrolls them and selects on to the newest line.
    function test_dragBeyondTheViewSelectsOn(data) {
        window.height = window.minimumHeight
        var list = areaOf(data.area)
        var view = list.view
        for (var i = 0; i < 60; ++i)
            addLine(data.area, "line " + i)
        waitForRendering(window.contentItem)
        view.positionViewAtIndex(10, ListView.Beginning)
        waitForRendering(window.contentItem)
        var from = pointOn(list, 10, 0)
        mousePress(view, from.x, from.y)
        mouseMove(view, view.width / 2, view.height + 30, -1, Qt.LeftButton)
        tryVerify(function() { return view.atYEnd }, 20000, "the drag did not scroll to the end")
        // The newest line, from its start to under the pointer.
        mouseMove(view, view.width - 20, view.height + 30, -1, Qt.LeftButton)
        mouseRelease(view, view.width - 20, view.height + 30)
        keyClick(Qt.Key_C, Qt.ControlModifier)
        compare(testTools.clipboardText(), list.allLines().slice(10).join("\n"))
    }

    function test_viewFollowsTheEndOnlyAtTheEnd_data() {
        return [{ tag: "log", area: "log" }, { tag: "events", area: "events" }]
    }

    // New lines keep the newest in view while the view is at the end; a user who scrolled up to
    // read an earlier line stays there, also when the window changes its height, until the view
    // is scrolled back to the end.
    function test_viewFollowsTheEndOnlyAtTheEnd(data) {
        connect()
        var list = areaOf(data.area)
        var view = list.view
        for (var i = 0; i < 60; ++i)
            addLine(data.area, "line " + i)
        waitForRendering(window.contentItem)
        tryVerify(function() { return view.atYEnd })

        scrollUp(view)
        var count = list.count
        var contentY = view.contentY
        var top = view.indexAt(10, view.contentY + 2)
        verify(top >= 0 && top < 59, top)
        // Lines from the server as well as from the window itself.
        if (data.area === "log")
            server.send("SemaError", "GetStatus", [{ "Error": "Late answer" }])
        else
            server.send("Sema", "Event", [{ "PhysicalChannel": 2, "Time": "10:00:01", "Date": "01/02/2024",
                                             "IsAuto": false, "BibNumber": 5 }])
        tryVerify(function() { return list.count === count + 1 }, 5000)
        for (i = 0; i < 5; ++i)
            addLine(data.area, "later " + i)
        waitForRendering(window.contentItem)
        wait(50)
        compare(view.contentY, contentY)
        compare(view.indexAt(10, view.contentY + 2), top)
        verify(!view.atYEnd)
        window.height = window.height + 40
        waitForRendering(window.contentItem)
        wait(50)
        compare(view.indexAt(10, view.contentY + 2), top)

        // Back at the end, the view follows again.
        scrollToTheEnd(view)
        for (i = 0; i < 5; ++i)
            addLine(data.area, "newest " + i)
        waitForRendering(window.contentItem)
        tryVerify(function() { return view.atYEnd })
        var newest = view.itemAtIndex(list.count - 1)
        verify(newest !== null && newest.y + newest.height <= view.contentY + view.height + 1)
        window.height = window.height - 40
        waitForRendering(window.contentItem)
        tryVerify(function() { return view.atYEnd })
    }
}
