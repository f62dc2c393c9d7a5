import QtQuick 2.15
import QtTest 1.2
import velmora.Orvane 1.0

// TestVantor's window driven as a user drives it, with the mouse and the keyboard, against a
// scripted server at the far end of the connection: what each button puts on the wire, the
// address typed into the masked entry, and the connection lines of the log.
WindowTestCase {
    id: testCase
    name: "Wire"
    farEndReady: function() { return server.hasClient() }

    property var server: null

    function initTestCase() {
        testSupport.recordWarnings()
    }

    function init() {
        sema.sequenceMode = SemaEnum.SEQUENCE_MODE_AUTO
        openWindow()
        server = testTools.newServer()
        verify(server !== null)
        testTools.usePort(window.backend, server.port())
    }

    function cleanup() {
        application.dateFormat = 0
        closeWindow()
        testTools.deleteServers()
        server = null
        sema.sequenceMode = SemaEnum.SEQUENCE_MODE_AUTO
        wait(0)
        compare(testSupport.warnings, [])
    }

    // The parameter object of the request number index, after waiting for it to arrive.
    function requestData(index, section) {
        tryVerify(function() { return server.requestCount() > index }, 5000, "no request " + section)
        var request = server.request(index)
        compare(request.type, "Sema")
        compare(request.section, section)
        compare(request.data.length, 1)
        return request.data[0]
    }

    function test_connectUsesTheTypedAddress() {
        connectTo("127.0.0.1")
        compare(window.backend.ipAddress, "127.0.0.1")
        compare(find("ipAddressInput").displayText, "127.000.000.001")
        compare(find("bannerText").text, "CONNECTED")
        compare(logLines("Connecting to Orvane..."), 1)
        compare(logLines("CONNECTED"), 1)
        verify(!find("connectButton").enabled)
    }

    function test_typedAddressGroups_data() {
        // Loopback addresses where nothing listens: the attempt is refused at once.
        return [
            { tag: "short groups", typed: "127.0.0.5", address: "127.0.0.5", shown: "127.000.000.005" },
            { tag: "full groups", typed: "127.010.001.020", address: "127.10.1.20", shown: "127.010.001.020" },
            { tag: "one digit each", typed: "127.1.2.3", address: "127.1.2.3", shown: "127.001.002.003" }
        ]
    }

    function test_typedAddressGroups(data) {
        window.backend.ipAddress = "127.0.0.1"
        typeInto(find("ipAddressInput"), data.typed)
        press("connectButton")
        compare(window.backend.ipAddress, data.address)
        tryCompare(find("ipAddressInput"), "displayText", data.shown)
        tryVerify(function() { return logText().indexOf("Error! Connection was refused") >= 0 }, 5000)
        verify(!window.isConnected)
        compare(logLines("DISCONNECTED"), 0)
    }

    function test_incompleteAddressIsRefused_data() {
        return [
            { tag: "cleared", typed: "", shown: "___.___.___.___" },
            { tag: "last group empty", typed: "192.168.1.", shown: "192.168.1__.___" },
            { tag: "first group empty", typed: ".0.0.1", shown: "___.0__.0__.1__" },
            { tag: "group above 255", typed: "127.0.0.300", shown: "127.0__.0__.300" }
        ]
    }

    // An address with an empty group or one above 255 is not tried and not stored: the log says
    // why, and the address in use stays.
    function test_incompleteAddressIsRefused(data) {
        window.backend.ipAddress = "127.0.0.1"
        var input = find("ipAddressInput")
        typeInto(input, data.typed)
        compare(input.displayText, data.shown)
        press("connectButton")
        compare(logLines("Not connected: " + data.shown + " is not a whole address. Type a number from 0 to 255 "
                         + "in each of its four groups."), 1)
        compare(logLines("Connecting to Orvane..."), 0)
        compare(window.backend.ipAddress, "127.0.0.1")
        wait(50)
        verify(!window.isConnected)
        verify(!server.hasClient())
    }

    // Before anything is read, "Send setting" sends the choosers the user chose, and the log names
    // the others, left out.
    function test_sendSetting() {
        connectTo("127.0.0.1")
        showTab("Settings")
        var tab = window.settingsTab
        choose(tab.chooser("language"), "Italiano")
        choose(tab.chooser("isHighContrast"), "OFF")
        choose(tab.chooser("offMode"), "Blinking red")
        choose(tab.chooser("outputSoundVolume"), "70")
        choose(tab.chooser("brightness"), "80")
        choose(tab.chooser("displayboardTimeColor"), "Blue")
        press("sendSettingsButton")
        compare(requestData(0, "SetSettings"), {
            "Language": 1, "IsHighContrast": false, "OffMode": 2, "OutputSoundVolume": 70, "Brightness": 80,
            "DisplayboardTimeColor": 4 })
        compare(logLines("Not sent, as neither read from this device nor chosen: Date format, Time format, "
                         + "Visualization Mode, Is Tap Handler Enabled, Is Show Time of day, Is Check False Start, "
                         + "Is Generate Start, Is Skip Out Of Window, Is Restart With Next Minute, Delay false start, "
                         + "Displayboard Mode, Power Save Time, Brightness Mode. Press \"Get setting\" to read them."), 1)
        press("getSettingsButton")
        compare(requestData(1, "GetSettings"), {})
    }

    // On the wire, a setting read from Vantor that Vantor would refuse back (no language chosen yet,
    // 99; a time colour of white, 7) is left out of "Send setting" while the user has not changed it;
    // the others go back as read. A chooser the user changes sends the entry chosen.
    function test_sendSettingLeavesOutWhatVantorRefuses() {
        connectTo("127.0.0.1")
        showTab("Settings")
        press("getSettingsButton")
        compare(requestData(0, "GetSettings"), {})
        var read = {
            "Language": 99, "DateFormat": 1, "TimeFormat": 1, "VisualizationMode": 3, "IsHighContrast": false,
            "IsTapHandlerEnabled": false, "IsShowTimeOfDay": false, "IsCheckFalseStart": false,
            "IsGenerateStart": false, "OffMode": 3, "IsSkipOutOfWindow": false, "IsRestartWithNextMinute": false,
            "DelayFalseStart": 4, "OutputSoundVolume": 50, "DisplayboardMode": 1, "PowerSaveTime": 7,
            "BrightnessMode": 0, "Brightness": 1, "DisplayboardTimeColor": 7 }
        server.send("Sema", "GetSettings", [read])
        var tab = window.settingsTab
        tryCompare(tab.chooser("language"), "displayText", "99")
        compare(tab.chooser("displayboardTimeColor").displayText, "White")
        press("sendSettingsButton")
        var expected = JSON.parse(JSON.stringify(read))
        delete expected.Language
        delete expected.DisplayboardTimeColor
        compare(requestData(1, "SetSettings"), expected)

        choose(tab.chooser("language"), "English")
        choose(tab.chooser("displayboardTimeColor"), "Green")
        press("sendSettingsButton")
        expected.Language = 0
        expected.DisplayboardTimeColor = 2
        compare(requestData(2, "SetSettings"), expected)
    }

    // The milliseconds that adding lines and then a click on a tab cost the window, drawn again,
    // the median of five rounds; with a last line, each round's newest line is that one.
    function costOfLines(addLine, tabIndex, lastLine) {
        var costs = []
        for (var round = 0; round < 5; ++round) {
            var start = Date.now()
            for (var i = 0; i < 300; ++i)
                addLine(i === 299 && lastLine !== undefined ? lastLine : "Line " + round + "." + i)
            mouseClick(window.tabBar.itemAt(round % 2 === 0 ? tabIndex : 0))
            waitForRendering(window.contentItem)
            costs.push(Date.now() - start)
        }
        // The cheapest round: a busy machine only ever adds to a round's time, while the window's
        // own cost for the lines is in every round.
        costs.sort(function(a, b) { return a - b })
        return costs[0]
    }

    function test_floodOfLines_data() {
        return [
            { tag: "errors into the log", type: "SemaError", section: "GetStatus", data: [{ "Error": "Flooding" }],
                longField: "Error", signalName: "someError", tab: 0 },
            { tag: "events", type: "Sema", section: "Event", data: [{ "PhysicalChannel": 1, "Time": "10:00:00.1234",
                    "Date": "01/02/2024", "IsAuto": true, "BibNumber": 7 }], longField: "Time", signalName: "eventReceived",
                tab: 7 }
        ]
    }

    // Twenty thousand lines from Vantor: a line costs the window as much as with a short list, it
    // still answers a click at once, and its memory does not grow with the lines. A line of 2 MB
    // from the peer costs the window no more than a short one.
    function test_floodOfLines(data) {
        connectTo("127.0.0.1")
        window.tabBar.currentIndex = data.tab
        var addLine = data.tab === 0 ? window.log : function(text) { window.eventsTab.addEvent("1", text, "", false, 0) }
        var arrived = { "count": 0 }
        var count = function() { ++arrived.count }
        window.backend[data.signalName].connect(count)
        server.sendRepeated(data.type, data.section, data.data, 1000)
        tryVerify(function() { return arrived.count === 1000 }, 60000, "the first lines did not arrive")
        waitForRendering(window.contentItem)
        var shortListCost = costOfLines(addLine, data.tab)
        var memoryBefore = testTools.residentBytes()

        server.sendRepeated(data.type, data.section, data.data, 19000)
        tryVerify(function() { return arrived.count === 20000 }, 300000, "the flood did not arrive")
        waitForRendering(window.contentItem)
        var longListCost = costOfLines(addLine, data.tab)
        var memoryGrowth = testTools.residentBytes() - memoryBefore

        verify(longListCost <= 3 * shortListCost + 50,
               "300 lines and a click cost " + longListCost + " ms after 20000 lines, " + shortListCost + " ms after 1000")
        verify(memoryGrowth < 32 * 1024 * 1024, "memory grew by " + Math.round(memoryGrowth / 1048576) + " MiB")
        var list = data.tab === 0 ? window.logArea : window.eventsTab.eventsList
        compare(list.count, list.maxLines)
        var lines = list.allLines()
        verify(lines[lines.length - 1].indexOf("Line 4.299") >= 0, lines[lines.length - 1])
        // The newest line is in view.
        tryVerify(function() { return list.view.atYEnd })

        var longData = JSON.parse(JSON.stringify(data.data))
        longData[0][data.longField] = "words of a peer ".repeat(131072)
        server.send(data.type, data.section, longData)
        tryVerify(function() { return arrived.count === 20001 }, 60000, "the long line did not arrive")
        window.backend[data.signalName].disconnect(count)
        var longLineCost = costOfLines(addLine, data.tab, longData[0][data.longField])
        verify(longLineCost <= 3 * shortListCost + 50,
               "300 lines and a click cost " + longLineCost + " ms with a line of 2 MB among them, " + shortListCost
               + " ms without")
        compare(list.count, list.maxLines)
        // The long line is the newest, in view, and drawn as its first 2000 characters.
        tryVerify(function() { return list.view.atYEnd })
        var newest = list.view.itemAtIndex(list.count - 1)
        compare(newest.length, 2001)
        verify(list.allLines()[list.count - 1].indexOf(longData[0][data.longField]) >= 0, "the long line is not kept whole")
    }

    function test_setSema_data() {
        // Vantor reads the dates of requests day first: a date shown month first is turned round.
        return [{ tag: "day first shown", dateFormat: 0 }, { tag: "month first shown", dateFormat: 1 }]
    }

    function test_setSema(data) {
        application.dateFormat = data.dateFormat
        connectTo("127.0.0.1")
        showTab("Sema")
        var tab = window.semaTab
        choose(tab.colorChooser, "Green")
        choose(tab.soundChooser, "Long Bip")
        typeInto(tab.textInput, "42")
        typeInto(tab.showTimeInput, "103000")
        typeInto(tab.showDateInput, data.dateFormat === 1 ? "02012024" : "01022024")
        press("setSemaButton")
        compare(requestData(0, "SetSema"), { "ShowTime": "10:30:00", "ShowDate": "01/02/2024", "Text": "42",
                    "Color": SemaEnum.SEMA_COLOR_GREEN, "Sound": SemaEnum.SEMA_SOUND_LONG_BIP })
    }

    function test_startButtons_data() {
        return [
            { tag: "start, automatic", tab: "Commands", mode: "Automatic", button: "startSequenceButton",
                keys: ["SequenceMode", "StartTime", "StartDate", "RepetitionTime"] },
            { tag: "start, manual", tab: "Commands", mode: "Manual", button: "startSequenceButton",
                keys: ["SequenceMode", "StartTime", "StartDate", "RepetitionTime"] },
            { tag: "set and start by id", tab: "Commands", mode: "Automatic", button: "setAndStartButton",
                keys: ["SequenceMode", "StartTime", "StartDate", "RepetitionTime", "SequenceId"] },
            { tag: "download and start", tab: "Internal Sequence", mode: "Manual", button: "downloadAndStartSequence",
                keys: ["SequenceMode", "StartTime", "StartDate", "RepetitionTime", "SequenceId", "SequenceName",
                    "Sequence"] },
            // Vantor reads the start date day first: shown month first, 3 January is still sent as
            // 03/01, never as 1 March.
            { tag: "start, automatic, date shown month first", tab: "Commands", mode: "Automatic",
                button: "startSequenceButton", dateFormat: 1, typedDate: "01032027", sentDate: "03/01/2027",
                keys: ["SequenceMode", "StartTime", "StartDate", "RepetitionTime"] },
            { tag: "set and start by id, date shown month first", tab: "Commands", mode: "Automatic",
                button: "setAndStartButton", dateFormat: 1, typedDate: "12132027", sentDate: "13/12/2027",
                keys: ["SequenceMode", "StartTime", "StartDate", "RepetitionTime", "SequenceId"] },
            { tag: "download and start, date shown month first", tab: "Internal Sequence", mode: "Automatic",
                button: "downloadAndStartSequence", dateFormat: 1, typedDate: "01032027", sentDate: "03/01/2027",
                keys: ["SequenceMode", "StartTime", "StartDate", "RepetitionTime", "SequenceId", "SequenceName",
                    "Sequence"] }
        ]
    }

    function test_startButtons(data) {
        application.dateFormat = data.dateFormat === undefined ? 0 : data.dateFormat
        connectTo("127.0.0.1")
        showTab("Commands")
        var commands = window.commandsTab
        choose(commands.modeChooser, data.mode)
        var auto = data.mode === "Automatic"
        if (auto) {
            typeInto(commands.startTimeInput, "103000")
            typeInto(commands.startDateInput, data.typedDate === undefined ? "01022024" : data.typedDate)
            typeInto(commands.repetitionInput, "000130")
        }
        typeInto(commands.sequenceIdInput, "S-7")
        var editor = window.sequenceEditorTab
        if (data.tab === "Internal Sequence") {
            showTab(data.tab)
            typeInto(editor.sequenceIdInput, "S-8")
            typeInto(editor.sequenceNameInput, "Morning")
            press("addSequenceRow")
            press("addSequenceRow")
        }
        press(data.button)
        var sent = requestData(0, "SetStartSequence")
        compare(Object.keys(sent).sort(), data.keys.slice().sort())
        compare(sent.SequenceMode, auto ? SemaEnum.SEQUENCE_MODE_AUTO : SemaEnum.SEQUENCE_MODE_MANUAL)
        compare(sent.StartTime, auto ? "10:30:00" : "")
        compare(sent.StartDate, auto ? (data.sentDate === undefined ? "01/02/2024" : data.sentDate) : "")
        compare(sent.RepetitionTime, auto ? "00:01:30" : "")
        if (data.button === "setAndStartButton")
            compare(sent.SequenceId, "S-7")
        if (data.tab === "Internal Sequence") {
            compare(sent.SequenceId, "S-8")
            compare(sent.SequenceName, "Morning")
            compare(sent.Sequence.length, 2)
            compare(sent.Sequence[0], { "Time": 0, "Color": SemaEnum.SEMA_COLOR_OFF, "Sound": SemaEnum.SEMA_SOUND_BIP,
                        "IsFalseStartWindow": true })
        }
    }

    function test_startingListDownloadAndSelect() {
        connectTo("127.0.0.1")
        showTab("Starting List")
        var tab = window.startingListEditorTab
        typeInto(tab.startingListIdInput, "L-1")
        typeInto(tab.startingListNameInput, "Heat 1")
        press("addStartingListRow")
        press("downloadAndSelectStartingList")
        var list = requestData(0, "SetStartingList")
        compare(list, { "StartingListId": "L-1", "StartingListName": "Heat 1",
                    "StartingList": [{ "BibNumber": 0, "Time": "00:00:00" }] })
        compare(requestData(1, "SetCurrentStartingListId"), { "StartingListId": "L-1" })
    }

    function test_saveSequence() {
        showTab("Internal Sequence")
        var tab = window.sequenceEditorTab
        typeInto(tab.sequenceIdInput, "S-9")
        typeInto(tab.sequenceNameInput, "Evening")
        press("addSequenceRow")
        press("addSequenceRow")
        window.semaSequenceModel.setProperty(1, "time", -5)
        var path = testTools.scratchPath("evening.json")
        chooseThroughTheDialog("saveSequence", path)
        tryVerify(function() { return testTools.readFile(path) !== "" }, 5000, "nothing written")
        var saved = JSON.parse(testTools.readFile(path))
        compare(saved.SequenceId, "S-9")
        compare(saved.SequenceName, "Evening")
        compare(saved.Sequence.length, 2)
        compare(saved.Sequence[1].Time, -5)
    }

    // Chooses the file in the file dialog that the button opened.
    function chooseThroughTheDialog(button, path) {
        press(button)
        var accepted = false
        tryVerify(function() {
            accepted = accepted || testTools.acceptFileDialog(path)
            return accepted
        }, 5000, "no file dialog")
        // The offscreen platform warns about the dialog's window.
        testSupport.resetWarnings()
    }

    function test_loadingABrokenFileKeepsTheEditor_data() {
        var sequence = '{"SequenceName": "x", "SequenceId": "S-2", "Sequence": [ {"Time": -5, "Sound": 1, '
                + '"Color": 2, "IsFalseStartWindow": true}]}'
        var list = '{"StartingListName": "Heat 2", "StartingListId": "L-2", "StartingList": [ {"BibNumber": 4, '
                + '"Time": "10:00:00"}]}'
        var sequenceTab = { tab: "Internal Sequence", load: "loadSequence", add: "addSequenceRow",
            model: "semaSequenceModel", editor: "sequenceEditorTab", id: "sequenceIdInput", name: "sequenceNameInput" }
        var listTab = { tab: "Starting List", load: "loadStartingList", add: "addStartingListRow",
            model: "semaStartingListModel", editor: "startingListEditorTab", id: "startingListIdInput",
            name: "startingListNameInput" }
        return [
            { tag: "sequence cut short", editor: sequenceTab, broken: sequence.substring(0, 70), good: sequence,
                goodId: "S-2" },
            { tag: "starting list in the sequence editor", editor: sequenceTab, broken: list, good: sequence,
                goodId: "S-2" },
            { tag: "starting list cut short", editor: listTab, broken: list.substring(0, 91), good: list,
                goodId: "L-2" },
            { tag: "sequence in the starting-list editor", editor: listTab, broken: sequence, good: list,
                goodId: "L-2" }
        ]
    }

    // A file that is not a whole document of the editor's kind leaves the identifier, the name and
    // the rows typed as they were, and the log says why; a whole one then loads.
    function test_loadingABrokenFileKeepsTheEditor(data) {
        showTab(data.editor.tab)
        var tab = window[data.editor.editor]
        var rows = window[data.editor.model]
        typeInto(tab[data.editor.id], "unsaved id")
        typeInto(tab[data.editor.name], "unsaved name")
        for (var i = 0; i < 3; ++i)
            press(data.editor.add)
        var path = testTools.scratchPath("broken.json")
        verify(testTools.writeFile(path, data.broken))
        chooseThroughTheDialog(data.editor.load, path)
        tryVerify(function() { return logText().indexOf("] Error! Error reading file " + path + ": ") >= 0 }, 5000,
                  "no error logged")
        compare(tab[data.editor.id].text, "unsaved id")
        compare(tab[data.editor.name].text, "unsaved name")
        compare(rows.count, 3)
        testSupport.resetWarnings()

        verify(testTools.writeFile(path, data.good))
        chooseThroughTheDialog(data.editor.load, path)
        tryCompare(tab[data.editor.id], "text", data.goodId)
        compare(rows.count, 1)
    }

    function test_setRepetitionTimes() {
        connectTo("127.0.0.1")
        showTab("Repetition Times")
        var tab = window.repetitionTimesTab
        typeInto(tab.time1Input, "00:01:30")
        typeInto(tab.time3Input, "00:05:00")
        typeInto(tab.indexInput, "2")
        press("sendTimesButton")
        // An empty time is left out, and so is the index.
        compare(requestData(0, "SetRepetitionTimes"), { "RepetitionTime1": "00:01:30", "RepetitionTime3": "00:05:00" })
        press("sendIndexButton")
        compare(requestData(1, "SetRepetitionTimes"), { "RepetitionTimeIndex": 2 })
        press("getRepetitionButton")
        compare(requestData(2, "GetRepetitionTimes"), {})
    }

    function test_selectNetworkSendsTheSsid() {
        connectTo("127.0.0.1")
        showTab("Network")
        click(find("trackTouch", window.networkForm))
        compare(requestData(0, "SetEnableWifi"), {})
        server.send("Sema", "GetNetworkList", [{ "NetworkList": [
            { "SSID": "Field", "BSSID": "aa:bb", "SignalLevel": -50, "Quality": "Good", "Selected": false,
                "Password": "" }] }])
        tryVerify(function() { return window.networkForm.currentSelectedItem !== null })
        typeInto(window.networkForm.passwordField, "secret")
        press("selectNetworkButton")
        compare(requestData(1, "SetNetwork"), { "SSID": "Field", "Password": "secret" })
    }

    function test_disconnectWithARequestWaitingLogsOnce() {
        connectTo("127.0.0.1")
        server.setAutoAcknowledge(false)
        press("getVersionButton")
        requestData(0, "GetVersionNumber")
        press("disconnectButton")
        tryVerify(function() { return !window.isConnected })
        wait(50)
        compare(logLines("DISCONNECTED"), 1)
        compare(logLines("Disconnecting from Orvane..."), 1)
        compare(find("bannerText").text, "DISCONNECTED")
        verify(find("connectButton").enabled)
    }

    // Ends the window's connection as the row says: the peer closes it, or the user presses
    // "Disconnect".
    function endConnection(peerCloses) {
        if (peerCloses)
            server.closeClient()
        else
            press("disconnectButton")
        tryVerify(function() { return !window.isConnected }, 5000, "still connected")
    }

    // Connects the window to another scripted server, as to another device.
    function connectToAnother() {
        server = testTools.newServer()
        verify(server !== null)
        testTools.usePort(window.backend, server.port())
        connectTo("127.0.0.1")
    }

    function test_nextConnectionAfterHalfAMessage_data() {
        return [{ tag: "the peer closes", peerCloses: true }, { tag: "Disconnect pressed", peerCloses: false }]
    }

    // A connection ends in the middle of a message. On the next one, "Get status" of the GPS tab puts
    // its three requests on the wire one after another (each after the acknowledgement of the one
    // before), its answer is shown, and no request is reported as failed.
    function test_nextConnectionAfterHalfAMessage(data) {
        connectTo("127.0.0.1")
        server.sendFirstHalf("Sema", "GetVersionNumber", [{ "VersionNumber": "1.0" }])
        tryVerify(function() { return testTools.unfinishedBytes(window.backend) > 0 }, 5000, "nothing arrived")
        endConnection(data.peerCloses)
        var before = server.requestCount()
        connectTo("127.0.0.1")
        showTab("GPS")
        press("gpsGetButton", window.gpsForm)
        tryVerify(function() { return server.requestCount() === before + 3 }, 5000,
                  "an acknowledgement was not taken: the requests behind it were not sent")
        compare(server.request(before).section, "GetGPSEnabled")
        compare(server.request(before + 1).section, "GetGPSTimeZoneShift")
        compare(server.request(before + 2).section, "GetGPSSyncMode")
        server.send("Sema", "GetGPSTimeZoneShift", [{ "GPSTimeZoneShift": 60 }])
        tryCompare(window.gpsForm.timeZoneChooser, "displayText", "UTC+01:00")
        compare(logLines("Error! Error sending request"), 0)
        compare(window.statusVersionNumber, "")
    }

    // The sections of the requests from index on.
    function sectionsFrom(index) {
        var sections = []
        for (var i = index; i < server.requestCount(); ++i)
            sections.push(server.request(i).section)
        return sections
    }

    function test_readValuesAreNotSentToTheNextConnection_data() {
        return [{ tag: "the peer closes", peerCloses: true }, { tag: "Disconnect pressed", peerCloses: false }]
    }

    // The GPS tab read ON, Continuous and UTC-09:30 from one device; connected to another, the tab
    // shows none of them and "Set status" sends none of them back, saying so in the log. What the
    // user then sets is sent.
    function test_readValuesAreNotSentToTheNextConnection(data) {
        connectTo("127.0.0.1")
        showTab("GPS")
        var gps = window.gpsForm
        press("gpsGetButton", gps)
        server.send("Sema", "GetGPSEnabled", [{ "IsEnabled": true }])
        server.send("Sema", "GetGPSSyncMode", [{ "GPSSyncMode": GPSEnum.GPS_SYNC_CONTINUOS }])
        server.send("Sema", "GetGPSTimeZoneShift", [{ "GPSTimeZoneShift": -570 }])
        tryCompare(gps.timeZoneChooser, "displayText", "UTC-09:30")
        tryCompare(gps.syncModeChooser, "displayText", "Continuous")
        tryCompare(gps.gpsSwitch, "checked", true)
        endConnection(data.peerCloses)
        compare(gps.timeZoneChooser.displayText, "")
        compare(gps.syncModeChooser.displayText, "")
        verify(!gps.gpsSwitch.checked)

        connectToAnother()
        showTab("GPS")
        press("gpsSetButton", gps)
        // Requests leave in order: what Set status sent is on the wire before Get status's first.
        press("gpsGetButton", gps)
        tryVerify(function() { return server.requestCount() === 3 }, 5000)
        compare(sectionsFrom(0), ["GetGPSEnabled", "GetGPSTimeZoneShift", "GetGPSSyncMode"])
        compare(logLines("Nothing sent: the values were read on an earlier connection. Press \"Get status\" to read "
                         + "this one's, or choose the values to send."), 1)

        choose(gps.timeZoneChooser, "UTC+02:00")
        press("gpsSetButton", gps)
        tryVerify(function() { return server.requestCount() === 4 }, 5000)
        compare(server.request(3).section, "SetGPSTimeZoneShift")
        compare(server.request(3).data, [{ "GPSTimeZoneShift": 120 }])
        compare(logLines("Not sent, as read on an earlier connection: GPS Enabled, GPS Sync Mode. Press \"Get status\" "
                         + "to read this one's."), 1)
        // Read on this connection, everything goes back.
        server.send("Sema", "GetGPSEnabled", [{ "IsEnabled": false }])
        server.send("Sema", "GetGPSSyncMode", [{ "GPSSyncMode": GPSEnum.GPS_SYNC_ONE_TIME }])
        tryCompare(gps.syncModeChooser, "displayText", "One Time")
        press("gpsSetButton", gps)
        tryVerify(function() { return server.requestCount() === 7 }, 5000)
        compare(sectionsFrom(4), ["SetGPSEnabled", "SetGPSTimeZoneShift", "SetGPSSyncMode"])
        compare(server.request(4).data, [{ "IsEnabled": false }])
        compare(server.request(6).data, [{ "GPSSyncMode": GPSEnum.GPS_SYNC_ONE_TIME }])
    }

    // The Settings tab read every setting from one device and the user chose a volume; connected to
    // another, "Send setting" sends the volume only, and the log names what it left out.
    function test_readSettingsAreNotSentToTheNextConnection() {
        connectTo("127.0.0.1")
        showTab("Settings")
        var tab = window.settingsTab
        press("getSettingsButton")
        server.send("Sema", "GetSettings", [{
            "Language": 1, "DateFormat": 1, "TimeFormat": 1, "VisualizationMode": 3, "IsHighContrast": false,
            "IsTapHandlerEnabled": false, "IsShowTimeOfDay": false, "IsCheckFalseStart": false,
            "IsGenerateStart": false, "OffMode": 3, "IsSkipOutOfWindow": false, "IsRestartWithNextMinute": false,
            "DelayFalseStart": 4, "OutputSoundVolume": 50, "DisplayboardMode": 1, "PowerSaveTime": 7,
            "BrightnessMode": 0, "Brightness": 1 }])
        tryCompare(tab.chooser("language"), "displayText", "Italiano")
        choose(tab.chooser("outputSoundVolume"), "70")
        press("disconnectButton")
        tryVerify(function() { return !window.isConnected })
        compare(tab.chooser("language").displayText, "")
        compare(tab.chooser("powerSaveTime").displayText, "")
        compare(tab.chooser("outputSoundVolume").displayText, "70")

        connectToAnother()
        showTab("Settings")
        press("sendSettingsButton")
        compare(requestData(0, "SetSettings"), { "OutputSoundVolume": 70 })
        var labels = tab.definitions.map(function(definition) { return definition.label })
                                    .filter(function(label) { return label !== "Output Sound Volume" })
        compare(logLines("Not sent, as read on an earlier connection: " + labels.join(", ")
                         + ". Press \"Get setting\" to read this one's."), 1)
        choose(tab.chooser("language"), "English")
        press("sendSettingsButton")
        compare(requestData(1, "SetSettings"), { "Language": 0, "OutputSoundVolume": 70 })
    }

    // The settings of one Vantor, as its "Get setting" answers.
    readonly property var settingsRead: ({
        "Language": 1, "DateFormat": 1, "TimeFormat": 1, "VisualizationMode": 3, "IsHighContrast": false,
        "IsTapHandlerEnabled": false, "IsShowTimeOfDay": false, "IsCheckFalseStart": false, "IsGenerateStart": false,
        "OffMode": 3, "IsSkipOutOfWindow": false, "IsRestartWithNextMinute": false, "DelayFalseStart": 4,
        "OutputSoundVolume": 50, "DisplayboardMode": 1, "PowerSaveTime": 5, "BrightnessMode": 0, "Brightness": 30,
        "DisplayboardTimeColor": 4 })

    // One setting of each kind a user writes to a device: how its value is read, chosen and sent, and
    // what goes on the wire for it.
    function settingKind(name) {
        var settings = window.settingsTab
        var gps = window.gpsForm
        var times = window.repetitionTimesTab
        var kinds = {
            "chooser": { tab: "Settings", send: "sendSettingsButton", readButton: "Get setting",
                section: "SetSettings", key: "Language", readValue: 1,
                read: function() {
                    press("getSettingsButton")
                    server.send("Sema", "GetSettings", [testCase.settingsRead])
                    tryCompare(settings.chooser("language"), "displayText", "Italiano")
                },
                choose: function() { choose(settings.chooser("language"), "English"); return 0 } },
            "switch": { tab: "GPS", send: "gpsSetButton", readButton: "Get status",
                section: "SetGPSEnabled", key: "IsEnabled", readValue: true,
                read: function() {
                    press("gpsGetButton", gps)
                    server.send("Sema", "GetGPSEnabled", [{ "IsEnabled": true }])
                    tryCompare(gps.gpsSwitch, "checked", true)
                },
                choose: function() { click(find("trackTouch", gps)); return gps.gpsSwitch.checked } },
            "number": { tab: "Settings", send: "sendSettingsButton", readButton: "Get setting",
                section: "SetSettings", key: "OutputSoundVolume", readValue: 50,
                read: function() {
                    press("getSettingsButton")
                    server.send("Sema", "GetSettings", [testCase.settingsRead])
                    tryCompare(settings.chooser("outputSoundVolume"), "displayText", "50")
                },
                choose: function() { choose(settings.chooser("outputSoundVolume"), "70"); return 70 } },
            "text": { tab: "Repetition Times", send: "sendTimesButton", readButton: "",
                section: "SetRepetitionTimes", key: "RepetitionTime1", readValue: "00:01:30",
                read: function() {
                    press("getRepetitionButton")
                    server.send("Sema", "GetRepetitionTimes", [{ "RepetitionTime1": "00:01:30" }])
                    tryCompare(times.time1Input, "text", "00:01:30")
                },
                choose: function() { typeInto(times.time1Input, "00:02:00"); return "00:02:00" } }
        }
        return kinds[name]
    }

    function test_valuesWrittenToADevice_data() {
        var rows = []
        var states = ["first start", "after Get", "after a reconnect to the same device",
                      "after a reconnect to another device"]
        states.forEach(function(state) {
            ["chooser", "switch", "number", "text"].forEach(function(kind) {
                [false, true].forEach(function(chosen) {
                    rows.push({ tag: state + ", " + kind + (chosen ? ", chosen" : ""), state: state, kind: kind,
                                chosen: chosen })
                })
            })
        })
        return rows
    }

    // What "Send" writes to a device: the value the user chose, else the value read from this device
    // on this connection, else nothing; a value left out is named in the log with its reason, or the
    // log says that nothing was sent and why.
    function test_valuesWrittenToADevice(data) {
        var kind = settingKind(data.kind)
        connectTo("127.0.0.1")
        showTab(kind.tab)
        if (data.state !== "first start")
            kind.read()
        if (data.state === "after a reconnect to the same device") {
            endConnection(false)
            connectTo("127.0.0.1")
        } else if (data.state === "after a reconnect to another device") {
            endConnection(false)
            connectToAnother()
        }
        showTab(kind.tab)
        var chosenValue = data.chosen ? kind.choose() : undefined
        // Whatever the reading or the choice sent itself has reached the server before the count.
        window.backend.getVersionNumber()
        tryVerify(function() { return server.requestCount() > 0
                               && server.request(server.requestCount() - 1).section === "GetVersionNumber" })
        var before = server.requestCount()
        var linesBefore = window.logArea.allLines().length
        press(kind.send)
        window.backend.getVersionNumber()
        tryVerify(function() { return server.requestCount() > before
                               && server.request(server.requestCount() - 1).section === "GetVersionNumber" })
        var written = undefined
        for (var i = before; i < server.requestCount() - 1; ++i) {
            if (server.request(i).section === kind.section && kind.key in server.request(i).data[0])
                written = server.request(i).data[0][kind.key]
        }
        var expected = data.chosen ? chosenValue : data.state === "after Get" ? kind.readValue : undefined
        compare(written, expected)

        var lines = window.logArea.allLines().slice(linesBefore).map(function(line) {
            return line.substring(line.indexOf("] ") + 2) })
        var expectedLines = []
        if (kind.readButton !== "" && expected === undefined) {
            // Read on the ended connection: the Settings tab read every setting there; the GPS tab
            // only the switch, its two choosers were never read.
            if (data.state === "first start" || data.kind === "switch")
                expectedLines.push("Nothing sent: no value was read from this device or chosen. Press \""
                                   + kind.readButton + "\" to read them, or choose the values to send.")
            else
                expectedLines.push("Nothing sent: the values were read on an earlier connection. Press \""
                                   + kind.readButton + "\" to read this one's, or choose the values to send.")
        }
        compare(lines.filter(function(line) { return line.indexOf("Nothing sent") === 0 }), expectedLines)
        // A value that went is not named among those left out.
        if (expected !== undefined) {
            var label = data.kind === "switch" ? "GPS Enabled" : data.kind === "number" ? "Output Sound Volume"
                                                                                       : "Language"
            compare(lines.filter(function(line) { return line.indexOf("Not sent") === 0 && line.indexOf(label) >= 0 }),
                    [])
        }
        compare(lines.filter(function(line) { return line.indexOf("Error! ") === 0 }), [])
    }

    function test_unlistedValueTicksNoEntry_data() {
        return [
            { tag: "GPS, unlisted zone", tab: "GPS", button: "gpsGetButton", section: "GetGPSTimeZoneShift",
                answer: [{ "GPSTimeZoneShift": 630 }], chooser: "gpsTimeZone", shown: "UTC+10:30", ticked: "" },
            { tag: "GPS, listed zone", tab: "GPS", button: "gpsGetButton", section: "GetGPSTimeZoneShift",
                answer: [{ "GPSTimeZoneShift": 345 }], chooser: "gpsTimeZone", shown: "UTC+05:45",
                ticked: "UTC+05:45" },
            { tag: "Settings, unlisted language", tab: "Settings", button: "getSettingsButton", section: "GetSettings",
                answer: [{ "Language": 99 }], chooser: "language", shown: "99", ticked: "" },
            { tag: "Settings, listed language", tab: "Settings", button: "getSettingsButton", section: "GetSettings",
                answer: [{ "Language": 1 }], chooser: "language", shown: "Italiano", ticked: "Italiano" }
        ]
    }

    // A value read that no entry holds is shown as read, and the chooser's list opens with no entry
    // ticked or highlighted; a listed one is the entry ticked.
    function test_unlistedValueTicksNoEntry(data) {
        connectTo("127.0.0.1")
        showTab(data.tab)
        press(data.button)
        server.send("Sema", data.section, data.answer)
        var chooser = find(data.chooser)
        tryCompare(chooser, "displayText", data.shown)
        click(chooser)
        tryVerify(function() { return chooser.popup.opened })
        var list = chooser.popup.contentItem
        var ticked = []
        var highlighted = []
        for (var i = 0; i < list.count; ++i) {
            list.positionViewAtIndex(i, ListView.Contain)
            var entry = list.itemAtIndex(i)
            if (entry.checked)
                ticked.push(entry.text)
            if (entry.highlighted)
                highlighted.push(entry.text)
        }
        compare(ticked, data.ticked === "" ? [] : [data.ticked])
        compare(highlighted, data.ticked === "" ? [] : [data.ticked])
        chooser.popup.close()
        tryVerify(function() { return !chooser.popup.visible })
    }

    function test_connectionEndForgetsWhatWasRead_data() {
        return [
            { tag: "status panel",
                act: function() { server.send("Sema", "Status", [{ "IsActive": true, "IsRunning": true, "Color": "RED",
                        "Time": "00:00:10", "IsGPSEnabled": true, "BatteryPerc": 80 }]) },
                look: function() { return [find("cellIsRunning").text, find("cellColor").visible,
                        find("cellTime").visible, find("cellIsGPSEnabled").text, window.gpsForm.statusIsGPSEnabled] },
                read: ["Is running: Running", true, true, "IsGPSEnabled: Enabled", "Enabled"],
                after: ["Is running: ", false, false, "IsGPSEnabled: ", ""] },
            { tag: "version and calibration",
                act: function() {
                    server.send("Sema", "GetVersionNumber", [{ "VersionNumber": "3.1.4" }])
                    server.send("GPS", "Calibration", [{ "Message": "Calibrating", "Duration": 60, "Remaining": 42 }])
                },
                look: function() { return [find("versionBox").text, find("calibrationRemaining").text] },
                read: ["3.1.4", "Remaining: 42"], after: ["", "Remaining: "] },
            { tag: "stored sequences and the one picked",
                act: function() {
                    server.send("Sema", "GetAllSequences", [{ "Sequences": [
                        JSON.stringify({ "SequenceId": "A-1", "SequenceName": "Slalom", "Sequence": [] }),
                        JSON.stringify({ "SequenceId": "A-2", "SequenceName": "Giant", "Sequence": [] })] }])
                    tryVerify(function() { return window.commandsTab.sequenceListView.count === 2 })
                    window.commandsTab.sequenceListView.currentIndex = 1
                },
                look: function() { return [window.commandsTab.sequenceListView.count,
                        window.commandsTab.sequenceIdInput.text, window.commandsTab.sequenceNameInput.text] },
                read: [2, "A-2", "Giant"], after: [0, "", ""] },
            { tag: "a sequence id typed",
                act: function() { typeInto(window.commandsTab.sequenceIdInput, "S-7") },
                look: function() { return window.commandsTab.sequenceIdInput.text },
                read: "S-7", after: "S-7" },
            { tag: "repetition times read and typed",
                act: function() {
                    showTab("Repetition Times")
                    typeInto(window.repetitionTimesTab.time3Input, "00:05:00")
                    server.send("Sema", "GetRepetitionTimes", [{ "RepetitionTime1": "00:01:30", "RepetitionTimeIndex": 2 }])
                },
                look: function() { var tab = window.repetitionTimesTab
                    return [tab.time1Input.text, tab.time3Input.text, tab.indexInput.text, find("cellRepetitionIndex").text] },
                read: ["00:01:30", "00:05:00", "2", "Repetition Index: 2"], after: ["", "00:05:00", "", "Repetition Index: "] },
            { tag: "networks and their stored password",
                act: function() {
                    showTab("Network")
                    click(find("trackTouch", window.networkForm))
                    server.send("Sema", "GetNetworkList", [{ "NetworkList": [{ "SSID": "Field", "BSSID": "aa:bb",
                        "SignalLevel": -50, "Quality": "Good", "Selected": true, "Password": "stored" }] }])
                },
                look: function() { var form = window.networkForm
                    return [form.networkList.count, form.passwordField.text, form.enabledSwitch.checked,
                            form.pollTimer.running, form.selectButton.enabled] },
                read: [1, "stored", true, true, true], after: [0, "", false, false, false] },
            { tag: "a password typed",
                act: function() {
                    showTab("Network")
                    server.send("Sema", "GetNetworkList", [{ "NetworkList": [{ "SSID": "Field", "BSSID": "aa:bb",
                        "SignalLevel": -50, "Quality": "Good", "Selected": false, "Password": "stored" }] }])
                    tryVerify(function() { return window.networkForm.currentSelectedItem !== null })
                    typeInto(window.networkForm.passwordField, "typed")
                },
                look: function() { return [window.networkForm.networkList.count, window.networkForm.passwordField.text] },
                read: [1, "typed"], after: [0, "typed"] },
            { tag: "running time on the display board",
                act: function() { showTab("Displayboard Output"); click(window.displayboardOutputTab.runningTimeBox) },
                look: function() { return [window.displayboardOutputTab.runningTimeBox.checked, window.runningTimeTimer.running] },
                read: [true, true], after: [false, false] },
            { tag: "events",
                act: function() { server.send("Sema", "Event", [{ "PhysicalChannel": 1, "Time": "10:00:00.1234",
                        "Date": "01/02/2024", "IsAuto": false, "BibNumber": 7 }]) },
                look: function() { return window.eventsTab.eventsList.allLines() },
                read: ["1 - 10:00:00.1234 - 01/02/2024 - 7"],
                after: ["1 - 10:00:00.1234 - 01/02/2024 - 7", "Connection to 127.0.0.1 ended: the events above came from it"] },
            { tag: "sequence editor",
                act: function() {
                    showTab("Internal Sequence")
                    typeInto(window.sequenceEditorTab.sequenceIdInput, "S-8")
                    press("addSequenceRow")
                },
                look: function() { return [window.sequenceEditorTab.sequenceIdInput.text, window.semaSequenceModel.count] },
                read: ["S-8", 1], after: ["S-8", 1] }
        ]
    }

    // What a connection read is gone from every tab and the status panel once it ends, or marked as
    // the ended connection's (the events); what the user typed or made stays. Nothing is sent for it.
    function test_connectionEndForgetsWhatWasRead(data) {
        connectTo("127.0.0.1")
        data.act()
        tryVerify(function() { return JSON.stringify(data.look()) === JSON.stringify(data.read) }, 5000,
                  "shown: " + JSON.stringify(data.look()))
        press("disconnectButton")
        tryVerify(function() { return !window.isConnected })
        compare(data.look(), data.after)
        // What the window sent before the end has reached the server once it sees the end.
        tryVerify(function() { return !server.hasClient() })
        var before = server.requestCount()
        // A second end (a refused attempt) adds nothing.
        window.backend.disconnectClicked()
        compare(data.look(), data.after)
        connectTo("127.0.0.1")
        compare(data.look(), data.after)
        wait(50)
        compare(server.requestCount(), before)
    }

    function test_fileErrorWithoutConnectionLogsNoDisconnect() {
        window.sequenceEditorTab.loadFrom("file://" + testTools.scratchPath("missing.json"))
        verify(logText().indexOf("Error! ") >= 0)
        compare(logLines("DISCONNECTED"), 0)
        compare(logLines("CONNECTED"), 0)
        // The error is also written to the console, as expected.
        verify(testSupport.warnings.length === 1 && testSupport.warnings[0].indexOf("missing.json") > 0)
        testSupport.resetWarnings()
    }
}
