import QtQuick 2.15
import QtTest 1.2

// The tests of TestVantor's window as its user drives it, with the mouse and the keyboard: the
// window made for each test, and what the user does with it (find, scroll to, click, type, choose,
// connect to the address typed) and reads in its log.
TestCase {
    id: testCase
    when: windowShown

    property var window: null
    // True once the far end of the connection has taken the window's connection.
    property var farEndReady: function() { return true }

    function openWindow() {
        testSupport.resetWarnings()
        var component = Qt.createComponent("qrc:/main.qml")
        compare(component.status, Component.Ready, component.errorString())
        window = component.createObject(null)
        verify(window !== null)
        waitForRendering(window.contentItem)
    }

    function closeWindow() {
        window.backend.disconnectClicked()
        window.destroy()
        window = null
    }

    function find(name, from) {
        var item = findChild(from ? from : window.contentItem, name)
        verify(item !== null, "no item " + name)
        return item
    }

    function showTab(title) {
        for (var i = 0; i < window.tabBar.count; ++i) {
            if (window.tabBar.itemAt(i).text === title) {
                window.tabBar.currentIndex = i
                waitForRendering(window.contentItem)
                return
            }
        }
        fail("no tab " + title)
    }

    // Scrolls the view that holds the item until the item is inside it, as the user would.
    function scrollIntoView(item) {
        for (var view = item.parent; view; view = view.parent) {
            if (view.contentY === undefined || view.contentHeight === undefined)
                continue
            var top = item.mapToItem(view.contentItem, 0, 0).y
            if (top < view.contentY || top + item.height > view.contentY + view.height) {
                view.contentY = Math.max(0, Math.min(top - 5, view.contentHeight - view.height))
                waitForRendering(window.contentItem)
            }
            return
        }
    }

    // A click at the middle of the item, after checking that the user can reach it there.
    function click(item) {
        scrollIntoView(item)
        verify(item.visible && item.enabled, item.objectName + " cannot be clicked")
        mouseClick(item)
    }

    function press(name, from) {
        click(find(name, from))
    }

    function typeInto(input, text) {
        click(input)
        input.selectAll()
        keyClick(Qt.Key_Delete)
        for (var i = 0; i < text.length; ++i)
            keyClick(text.charAt(i))
    }

    // Opens the chooser with a click and clicks the entry with the given text.
    function choose(chooser, text) {
        click(chooser)
        tryVerify(function() { return chooser.popup.opened }, 20000, "the list of " + chooser.objectName + " did not open")
        var list = chooser.popup.contentItem
        for (var i = 0; i < list.count; ++i) {
            list.positionViewAtIndex(i, ListView.Contain)
            var entry = list.itemAtIndex(i)
            if (entry && entry.text === text) {
                mouseClick(entry)
                tryVerify(function() { return !chooser.popup.visible })
                compare(chooser.currentText, text)
                return
            }
        }
        fail("no entry " + text + " in " + chooser.objectName)
    }

    function connectTo(address) {
        typeInto(find("ipAddressInput"), address)
        press("connectButton")
        tryVerify(function() { return window.isConnected && testCase.farEndReady() }, 5000, "not connected")
    }

    function logText() {
        return window.logArea.allLines().join("\n")
    }

    function logLines(text) {
        return window.logArea.allLines().filter(function(line) { return line.endsWith("] " + text) }).length
    }
}
