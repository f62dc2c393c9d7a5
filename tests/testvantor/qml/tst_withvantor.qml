import QtQuick 2.15
import QtTest 1.2
import velmora.Orvane 1.0

// TestVantor's window driven as a user drives it against the real Vantor, started by the test on
// its command port: what "Get" reads is shown, and what "Set" or "Send" writes back leaves Vantor
// holding what it held, except for what the user chose. A client of the test's own reads and
// prepares Vantor's state beside the window.
WindowTestCase {
    id: testCase
    name: "WithVantor"

    SignalSpy {
        id: shiftSpy
        signalName: "gpsTimeZoneShift"
    }

    SignalSpy {
        id: settingsSpy
        signalName: "settings3Received"
    }

    function initTestCase() {
        testSupport.recordWarnings()
        verify(testTools.startVantor(), "Vantor did not start")
    }

    function init() {
        openWindow()
        shiftSpy.target = window.backend
        shiftSpy.clear()
        settingsSpy.target = window.backend
        settingsSpy.clear()
    }

    function cleanup() {
        sema.sequenceMode = SemaEnum.SEQUENCE_MODE_AUTO
        testTools.deleteServers()
        shiftSpy.target = null
        settingsSpy.target = null
        closeWindow()
        wait(0)
        compare(testSupport.warnings, [])
    }

    // Asks Vantor through the test's own client and returns the Data of its answer; Vantor must
    // not refuse the request.
    function askVantor(section, data) {
        var reply = testTools.askVantor(section, data ? data : {})
        compare(reply.errors, [], section)
        return reply.data
    }

    function errorLines() {
        return window.logArea.allLines().filter(function(line) { return line.indexOf("] Error! ") >= 0 })
    }

    function test_gpsTimeZoneGoesBackAsRead_data() {
        // Vantor takes shifts that the chooser does not list; one of them read and set again must
        // stay, and so must a listed one. A shift the user chooses is the one written.
        return [
            { tag: "UTC+10:30", stored: 630, shown: "UTC+10:30", ticked: "", chosen: "", written: 630 },
            { tag: "UTC+08:45", stored: 525, shown: "UTC+08:45", ticked: "", chosen: "", written: 525 },
            { tag: "UTC+13:45", stored: 825, shown: "UTC+13:45", ticked: "", chosen: "", written: 825 },
            { tag: "UTC-02:30", stored: -150, shown: "UTC-02:30", ticked: "", chosen: "", written: -150 },
            { tag: "UTC-09:30", stored: -570, shown: "UTC-09:30", ticked: "", chosen: "", written: -570 },
            { tag: "listed UTC+05:45", stored: 345, shown: "UTC+05:45", ticked: "UTC+05:45", chosen: "", written: 345 },
            { tag: "UTC+10:30, then UTC+02:00 chosen", stored: 630, shown: "UTC+10:30", ticked: "",
                chosen: "UTC+02:00", written: 120 },
            { tag: "UTC-09:30, then UTC chosen", stored: -570, shown: "UTC-09:30", ticked: "", chosen: "UTC",
                written: 0 }
        ]
    }

    function test_gpsTimeZoneGoesBackAsRead(data) {
        askVantor("SetGPSTimeZoneShift", { "GPSTimeZoneShift": data.stored })
        connectTo("127.0.0.1")
        showTab("GPS")
        var gps = window.gpsForm
        press("gpsGetButton", gps)
        tryCompare(shiftSpy, "count", 1)
        compare(shiftSpy.signalArguments[0][0], data.stored)
        compare(gps.timeZoneChooser.displayText, data.shown)
        // A shift none of the entries holds leaves no entry current, so that its list opens with
        // none ticked.
        compare(gps.timeZoneChooser.currentText, data.ticked)
        if (data.chosen !== "") {
            choose(gps.timeZoneChooser, data.chosen)
            compare(gps.timeZoneChooser.displayText, data.chosen)
        }
        press("gpsSetButton", gps)
        // Vantor answers one connection in order: the second reading comes after the writes.
        press("gpsGetButton", gps)
        tryCompare(shiftSpy, "count", 2)
        compare(shiftSpy.signalArguments[1][0], data.written)
        compare(askVantor("GetGPSTimeZoneShift").GPSTimeZoneShift, data.written)
        compare(gps.timeZoneChooser.displayText, data.chosen !== "" ? data.chosen : data.shown)
        compare(errorLines(), [])
    }

    // Presses "Get setting" and waits for the answer; then the window has also had the replies to
    // everything it sent before.
    function getSettings() {
        var before = settingsSpy.count
        press("getSettingsButton")
        tryVerify(function() { return settingsSpy.count > before }, 5000, "no settings from Vantor")
    }

    // A fresh Vantor reports settings that none of the choosers' entries holds (language 99, none
    // chosen yet; brightness 1), some of which it refuses back. "Send setting" leaves Vantor holding
    // what it held, without an error, except for the choosers the user changed.
    function test_sendSettingKeepsWhatWasRead() {
        verify(testTools.startVantor(), "Vantor did not start")
        askVantor("SetSettings", { "DateFormat": 1, "TimeFormat": 1, "VisualizationMode": 3, "IsHighContrast": true,
                      "OffMode": 3, "DelayFalseStart": 4, "OutputSoundVolume": 50, "PowerSaveTime": 7,
                      "DisplayboardTimeColor": 4 })
        var held = askVantor("GetSettings")
        compare(held.Language, 99)
        compare(held.Brightness, 1)
        compare(held.PowerSaveTime, 7)

        connectTo("127.0.0.1")
        showTab("Settings")
        var tab = window.settingsTab
        getSettings()
        compare(tab.chooser("language").displayText, "99")
        compare(tab.chooser("brightness").displayText, "1")
        compare(tab.chooser("powerSaveTime").displayText, "7")
        compare(tab.chooser("offMode").displayText, "All on")
        // Values none of the entries holds leave no entry current (none ticked in the list).
        compare(tab.chooser("language").currentText, "")
        compare(tab.chooser("brightness").currentText, "")
        compare(tab.chooser("offMode").currentText, "All on")
        choose(tab.chooser("outputSoundVolume"), "70")
        press("sendSettingsButton")
        getSettings()
        compare(errorLines(), [])
        var expected = JSON.parse(JSON.stringify(held))
        expected.OutputSoundVolume = 70
        compare(askVantor("GetSettings"), expected)
        // Read again, the choosers show what Vantor holds.
        compare(tab.chooser("language").displayText, "99")
        compare(tab.chooser("outputSoundVolume").displayText, "70")

        // A chooser the user changes sends the entry chosen, also one that showed a value read.
        choose(tab.chooser("brightness"), "40")
        compare(tab.chooser("brightness").displayText, "40")
        press("sendSettingsButton")
        getSettings()
        expected.Brightness = 40
        compare(askVantor("GetSettings"), expected)

        // What Vantor holds now is what goes back, until the user changes a chooser.
        askVantor("SetSettings", { "Brightness": 60, "PowerSaveTime": 2 })
        expected.Brightness = 60
        expected.PowerSaveTime = 2
        getSettings()
        compare(tab.chooser("brightness").displayText, "60")
        press("sendSettingsButton")
        getSettings()
        compare(askVantor("GetSettings"), expected)

        // A language the user chooses is one Vantor takes.
        choose(tab.chooser("language"), "Italiano")
        press("sendSettingsButton")
        getSettings()
        expected.Language = 1
        compare(askVantor("GetSettings"), expected)
        compare(errorLines(), [])
    }

    // A freshly started window, connected, nothing read: the brightness chosen and sent changes the
    // brightness only. Connected again, a volume chosen changes the volume only. The log names what
    // was left out.
    function test_sendSettingBeforeGetChangesOnlyWhatWasChosen() {
        verify(testTools.startVantor(), "Vantor did not start")
        askVantor("SetSettings", { "DateFormat": 1, "TimeFormat": 1, "VisualizationMode": 3, "IsHighContrast": true,
                      "OffMode": 3, "DelayFalseStart": 4, "OutputSoundVolume": 50, "PowerSaveTime": 7,
                      "DisplayboardTimeColor": 4 })
        var expected = askVantor("GetSettings")
        connectTo("127.0.0.1")
        showTab("Settings")
        var tab = window.settingsTab
        choose(tab.chooser("brightness"), "60")
        press("sendSettingsButton")
        getSettings()
        expected.Brightness = 60
        compare(askVantor("GetSettings"), expected)
        var labels = tab.definitions.map(function(definition) { return definition.label })
        compare(logLines("Not sent, as neither read from this device nor chosen: "
                         + labels.filter(function(label) { return label !== "Brightness" }).join(", ")
                         + ". Press \"Get setting\" to read them."), 1)

        press("disconnectButton")
        tryVerify(function() { return !window.isConnected })
        connectTo("127.0.0.1")
        choose(tab.chooser("outputSoundVolume"), "70")
        press("sendSettingsButton")
        getSettings()
        expected.OutputSoundVolume = 70
        compare(askVantor("GetSettings"), expected)
        compare(errorLines(), [])
    }

    // The window read the GPS state and the settings from another device (a scripted peer), which
    // then dropped the connection in the middle of a message. Connected to Vantor, "Set status" and
    // "Send setting" change nothing there, every request is acknowledged, and the log says what was
    // not sent.
    function test_valuesReadFromAnotherDeviceDoNotReachVantor() {
        verify(testTools.startVantor(), "Vantor did not start")
        askVantor("SetGPSTimeZoneShift", { "GPSTimeZoneShift": 330 })
        var heldSettings = askVantor("GetSettings")
        var peer = testTools.newServer()
        verify(peer !== null)
        testTools.usePort(window.backend, peer.port())
        connectTo("127.0.0.1")
        tryVerify(function() { return peer.hasClient() })
        showTab("GPS")
        var gps = window.gpsForm
        peer.send("Sema", "GetGPSEnabled", [{ "IsEnabled": true }])
        peer.send("Sema", "GetGPSSyncMode", [{ "GPSSyncMode": 2 }])
        peer.send("Sema", "GetGPSTimeZoneShift", [{ "GPSTimeZoneShift": -570 }])
        peer.send("Sema", "GetSettings", [{ "Language": 1, "OutputSoundVolume": 100, "Brightness": 30,
                      "PowerSaveTime": 30, "OffMode": 2 }])
        tryCompare(gps.timeZoneChooser, "displayText", "UTC-09:30")
        tryCompare(window.settingsTab.chooser("brightness"), "displayText", "30")
        // The switch sent back what it read, and the peer acknowledged it before its message breaks off.
        tryVerify(function() { return peer.requestCount() === 1 })
        compare(peer.request(0).section, "SetGPSEnabled")
        peer.sendFirstHalf("Sema", "GetAllSequences", [{ "Sequences": [] }])
        tryVerify(function() { return testTools.unfinishedBytes(window.backend) > 0 }, 5000, "nothing arrived")
        peer.closeClient()
        tryVerify(function() { return !window.isConnected }, 5000)

        testTools.usePort(window.backend, 21967)
        connectTo("127.0.0.1")
        press("gpsSetButton", gps)
        press("gpsGetButton", gps)
        tryCompare(shiftSpy, "count", 2)
        compare(shiftSpy.signalArguments[1][0], 330)
        compare(gps.timeZoneChooser.displayText, "UTC+05:30")
        showTab("Settings")
        press("sendSettingsButton")
        getSettings()
        compare(askVantor("GetSettings"), heldSettings)
        compare(askVantor("GetGPSTimeZoneShift").GPSTimeZoneShift, 330)
        var errors = errorLines()
        compare(errors.length, 1, errors.join("\n"))
        verify(errors[0].endsWith("] Error! Remote host closed the connection"), errors[0])
        compare(window.logArea.allLines().filter(function(line) {
            return line.indexOf("] Nothing sent: the values were read on an earlier connection.") >= 0 }).length, 2)
    }

    // The network between the window and Vantor cuts the connection in the middle of Vantor's answer
    // to "Get sequences". Connected again, "Start sequence" is reported as Vantor took it: its
    // acknowledgement is taken, the request behind it goes out, and Vantor runs the sequence.
    function test_startAfterAnAnswerCutOff() {
        verify(testTools.startVantor(), "Vantor did not start")
        // A stored sequence long enough for the answer to be cut well inside it.
        var intervals = []
        for (var i = 0; i < 2000; ++i)
            intervals.push({ "Time": -1000000 + i * 100, "Sound": 1, "Color": 1 + i % 3, "IsFalseStartWindow": false })
        askVantor("SetSequence", { "SequenceId": "CUT-1", "SequenceName": "Cut off", "Sequence": intervals })
        var proxy = testTools.newProxy(21967)
        verify(proxy !== null)
        testTools.usePort(window.backend, proxy.port())
        connectTo("127.0.0.1")
        tryVerify(function() { return proxy.hasClient() })
        choose(window.commandsTab.modeChooser, "Manual")
        proxy.cutAfter(16384)
        press("getSequencesButton")
        tryVerify(function() { return proxy.isCut() }, 5000, "the answer was not cut")
        tryVerify(function() { return !window.isConnected }, 5000)
        compare(window.commandsTab.sequenceListView.count, 0)

        testTools.usePort(window.backend, 21967)
        connectTo("127.0.0.1")
        typeInto(window.commandsTab.sequenceIdInput, "CUT-1")
        press("selectByIdButton")
        press("startSequenceButton")
        press("statusOnButton")
        tryVerify(function() { return window.statusIsRunning === "Running" }, 5000, logText())
        press("statusOffButton")
        askVantor("SetStopSequence")
        var errors = errorLines()
        compare(errors.length, 1, errors.join("\n"))
        verify(errors[0].endsWith("] Error! Remote host closed the connection"), errors[0])
    }
    // Vantor holds fourteen sequences of about 200 KB; the link runs at 500 KB/s, a modest wireless
    // link. "Get sequences", then "Start sequence" at once: Vantor acknowledges the start when it
    // takes it, but its acknowledgement reaches the window only behind the answer of over 3 MB,
    // seconds later. The start is not reported as failed, the request queued behind it goes out,
    // and the panel shows the run.
    function test_startAcknowledgedBehindALargeAnswer() {
        verify(testTools.startVantor(), "Vantor did not start")
        var intervals = []
        for (var i = 0; i < 3000; ++i)
            intervals.push({ "Time": -1000000 + i * 100, "Sound": 1, "Color": 1 + i % 3, "IsFalseStartWindow": false })
        for (var n = 0; n < 14; ++n)
            askVantor("SetSequence", { "SequenceId": "LARGE-" + n, "SequenceName": "Large " + n, "Sequence": intervals })
        askVantor("SetCurrentSequenceId", { "SequenceId": "LARGE-3" })
        var proxy = testTools.newProxy(21967)
        verify(proxy !== null)
        proxy.throttle(500000)
        testTools.usePort(window.backend, proxy.port())
        connectTo("127.0.0.1")
        tryVerify(function() { return proxy.hasClient() })
        choose(window.commandsTab.modeChooser, "Manual")
        press("getSequencesButton")
        tryVerify(function() { return proxy.backlog() > 1000000 }, 10000, "the answer is not on its way")
        var started = Date.now()
        press("startSequenceButton")
        press("statusOnButton")
        tryVerify(function() { return window.statusIsRunning === "Running" }, 60000, "the run is not shown")
        // The status request went out only once the start was acknowledged: later than the 3 s
        // that the window waits for an acknowledgement without anything arriving.
        verify(Date.now() - started > 3000, "the link was too fast to hold the acknowledgement back")
        compare(errorLines(), [])
        tryVerify(function() { return window.commandsTab.sequenceListView.count >= 14 }, 60000)
        press("statusOffButton")
        askVantor("SetStopSequence")
        proxy.throttle(0)
        compare(errorLines(), [])
    }
}
