import QtQuick 2.15
import QtTest 1.2
import velmora.Orvane 1.0

// Keys on the screens: the menu key acts on its release, holding any key asks to quit, and the
// stack hands a stray key press to its current screen.
TestCase {
    id: testCase
    name: "Keys"
    when: windowShown

    MainWindowHelper {
        id: helper
        testCase: testCase
    }

    // The language menu is pushed over the main menu at start, so there is a screen to leave.
    function init() {
        helper.create(OrvaneEnum.NO_LANGUAGE)
        compare(helper.current().objectName, "Languages")
        compare(helper.root.power_shutdown_menu, 2000)
        compare(helper.window.longPressTimer.interval, 2000)
        // Holding a key is timed with a shorter interval, so the tests need not wait 2 s.
        helper.root.power_shutdown_menu = 150
    }

    function cleanup() {
        helper.dispose()
    }

    // Key events as the platform delivers them, with its time stamps in milliseconds; a time stamp
    // of 0 marks an event made by a test.
    property real keyTime: 1000

    function platformPress(key, repeat) {
        testSupport.pressKey(helper.window, key, repeat, keyTime)
    }

    function platformRelease(key, repeat) {
        testSupport.releaseKey(helper.window, key, repeat, keyTime)
    }

    function test_menuKeyGoesBackOnRelease_data() {
        return [{ "tag": "made by the test", "platform": false }, { "tag": "from the platform", "platform": true }]
    }

    function test_menuKeyGoesBackOnRelease(data) {
        // The press is not held: its release must not race a short hold interval on a slow machine.
        helper.root.power_shutdown_menu = 60000
        if (data.platform)
            platformPress(Qt.Key_Menu, false)
        else
            keyPress(Qt.Key_Menu)
        wait(20)
        compare(helper.current().objectName, "Languages")
        if (data.platform) {
            keyTime += 120
            platformRelease(Qt.Key_Menu, false)
        } else {
            keyRelease(Qt.Key_Menu)
        }
        tryCompare(helper.stack(), "depth", 1)
        helper.waitForStack()
        compare(helper.current().objectName, "initialPage")
        compare(messageBox.questions, [])
    }

    function test_menuKeyOnTheFirstScreenStays() {
        keyClick(Qt.Key_Menu)
        helper.waitForStack()
        keyClick(Qt.Key_Menu)
        helper.waitForStack()
        compare(helper.stack().depth, 1)
        compare(helper.current().objectName, "initialPage")
    }

    function test_holdingAKeyAsksToQuit_data() {
        return [{ "tag": "menu key", "key": Qt.Key_Menu }, { "tag": "F1", "key": Qt.Key_F1 },
                { "tag": "a digit", "key": Qt.Key_5 }]
    }

    function test_holdingAKeyAsksToQuit(data) {
        messageBox.answer = false
        keyPress(data.key)
        tryCompare(messageBox, "questions", ["Quit from Vantor"], 20000)
        keyRelease(data.key)
        helper.waitForStack()
        // Answering no returns to the screen, which the held menu key did not leave.
        compare(helper.current().objectName, "Languages")
        verify(!application.isClosing)
        verify(helper.current().activeFocus)
    }

    // A held key as the desktop's keyboard sends it: one press, then a release and a press with
    // the same time stamp about every 30 ms for as long as it is held, and one release at the end.
    // The platform marks some repeats, all or none.
    function repeatHeldKey(key, marking, goOn) {
        var count = 0
        while (goOn()) {
            wait(25)
            keyTime += 30
            var marked = marking === "all" || (marking === "some" && count % 3 === 0)
            platformRelease(key, marked)
            platformPress(key, marked)
            ++count
        }
    }

    function test_holdingARepeatingKeyAsksOnce_data() {
        var rows = []
        test_holdingAKeyAsksToQuit_data().forEach(function(keyRow) {
            ["all", "some", "none"].forEach(function(marking) {
                rows.push({ "tag": keyRow.tag + ", repeats marked: " + marking, "key": keyRow.key,
                            "marking": marking })
            })
        })
        return rows
    }

    function test_holdingARepeatingKeyAsksOnce(data) {
        var hold = helper.root.power_shutdown_menu
        var screen = helper.current()
        releases.target = screen
        releases.clear()
        messageBox.answer = false
        platformPress(data.key, false)
        var end = Date.now() + 20 * hold
        repeatHeldKey(data.key, data.marking, function() {
            return messageBox.questions.length === 0 && Date.now() < end
        })
        compare(messageBox.questions, ["Quit from Vantor"], "asked while the key repeats")
        // Held on after the answer no, the key asks nothing more.
        end = Date.now() + 3 * hold
        repeatHeldKey(data.key, data.marking, function() { return Date.now() < end })
        compare(messageBox.questions, ["Quit from Vantor"])
        compare(releases.count, 0, "no repeat taken for the key let go")
        keyTime += 20
        platformRelease(data.key, false)
        tryCompare(releases, "count", 1)
        helper.waitForStack()
        // The menu key, held, did not go back.
        compare(helper.current(), screen)
        verify(!application.isClosing)
    }

    SignalSpy {
        id: releases
        signalName: "functionButtonReleased"
    }

    function test_aShortPressAsksNothing() {
        keyClick(Qt.Key_F1)
        wait(300)
        compare(messageBox.questions, [])
    }

    function test_lastKeyIsRemembered() {
        keyClick(Qt.Key_F3)
        compare(helper.current().lastKeyEventKey, Qt.Key_F3)
    }

    function test_strayKeyPressFocusesTheScreen() {
        helper.current().focus = false
        helper.stack().forceActiveFocus()
        verify(!helper.current().activeFocus)
        keyClick(Qt.Key_F1)
        verify(helper.current().activeFocus)
    }

    function test_keysAreIgnoredWhileClosing() {
        application.isClosing = true
        keyClick(Qt.Key_Menu)
        wait(50)
        compare(helper.current().objectName, "Languages")
        application.isClosing = false
    }

    function test_windowCloseAsksFirst() {
        messageBox.answer = false
        helper.window.close()
        compare(messageBox.questions, ["Quit from Vantor"])
        verify(helper.window.visible)
        verify(!application.isClosing)
    }
}
