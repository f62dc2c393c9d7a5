import QtQuick 2.15
import QtQuick.Controls 2.15
import velmora.Orvane 1.0
import "../customcontrols"

// The "GPS" tab: reads and writes Vantor's GPS switch, synchronisation mode and time-zone shift.
Item {
    id: root

    property var window
    readonly property var backend: window.backend
    property string statusIsSynchronized: ""
    property string statusIsGPSEnabled: ""
    property string statusIsGPSValid: ""
    property string statusIsGPSSynchedByCountinuos: ""
    // The switch shows what was read or switched on the connection in use.
    property bool gpsEnabledKnown: false
    // The switch's state was read or switched on a connection that has ended; "Set status" leaves
    // it out until it is read or switched again.
    property bool gpsEnabledStale: false
    // The switch is being set back without telling Vantor.
    property bool forgetting: false

    property alias gpsSwitch: gpsSwitch
    property alias syncModeChooser: syncModeChooser
    property alias timeZoneChooser: timeZoneChooser

    // A shift in minutes as the time-zone chooser writes it: "UTC", "UTC+05:30", "UTC-03:30".
    function zoneText(shift) {
        if (shift === 0)
            return "UTC"
        var minutes = Math.abs(shift)
        return "UTC" + (shift > 0 ? "+" : "-") + root.window.pad(Math.floor(minutes / 60), 2) + ":"
                + root.window.pad(minutes % 60, 2)
    }

    function zones() {
        var shifts = [0, 60, 120, 180, 210, 240, 270, 300, 330, 345, 360, 390, 420, 480, 510, 540, 570, 600, 660, 720,
                      780, 840, -60, -120, -180, -210, -240, -270, -300, -360, -420, -480, -540, -600, -660, -720,
                      -780, -840]
        var list = []
        for (var i = 0; i < shifts.length; ++i)
            list.push({ "text": zoneText(shifts[i]), "value": shifts[i] })
        return list
    }

    // Selects the first entry with the value; a value without an entry leaves the entry as it is.
    function selectValue(chooser, value) {
        for (var i = 0; i < chooser.model.length; ++i) {
            if (chooser.model[i].value === value) {
                chooser.currentIndex = i
                return
            }
        }
    }

    // The connection ended: what was read on it is not sent to the next one.
    function forgetConnection() {
        if (root.gpsEnabledKnown) {
            root.gpsEnabledKnown = false
            root.gpsEnabledStale = true
            root.forgetting = true
            gpsSwitch.checked = false
            root.forgetting = false
        }
        syncModeChooser.forgetRead()
        timeZoneChooser.forgetRead()
        root.statusIsSynchronized = ""
        root.statusIsGPSEnabled = ""
        root.statusIsGPSValid = ""
        root.statusIsGPSSynchedByCountinuos = ""
    }

    // Sends the switch, the time zone and the sync mode: what the user set and what was read on this
    // connection; the log says what was left out and why.
    function setStatus() {
        var sent = 0
        var leftOut = root.window.leftOutOf([[qsTr("Time zone"), timeZoneChooser],
                                             [qsTr("GPS Sync Mode"), syncModeChooser]])
        if (root.gpsEnabledKnown) {
            root.backend.setGPSEnabled(gpsSwitch.checked)
            ++sent
        } else {
            leftOut[root.gpsEnabledStale ? "stale" : "unknown"].unshift(qsTr("GPS Enabled"))
        }
        var zone = timeZoneChooser.valueToSend()
        if (zone !== undefined) {
            root.backend.setGPSTimeZoneShift(zone)
            ++sent
        }
        var syncMode = syncModeChooser.valueToSend()
        if (syncMode !== undefined) {
            root.backend.setGPSSyncMode(syncMode)
            ++sent
        }
        root.window.reportLeftOut(leftOut, sent > 0, qsTr("Get status"))
    }

    Connections {
        target: root.backend
        function onGpsIsEnabled(enabled) {
            root.gpsEnabledKnown = true
            root.gpsEnabledStale = false
            gpsSwitch.checked = enabled
        }
        function onGpsSyncMode(syncMode) {
            root.selectValue(syncModeChooser, syncMode)
            syncModeChooser.read(syncMode)
        }
        function onGpsTimeZoneShift(timeZoneShift) {
            root.selectValue(timeZoneChooser, timeZoneShift)
            timeZoneChooser.read(timeZoneShift)
        }
        function onSemaStatus2(isSynchronized, isGPSEnabled, isGPSValid, gpsSynchedStatus, isGPSSynchedByCountinuos,
                               gpsNumSatellites) {
            if (root.statusIsSynchronized !== isSynchronized) root.statusIsSynchronized = isSynchronized
            if (root.statusIsGPSEnabled !== isGPSEnabled) root.statusIsGPSEnabled = isGPSEnabled
            if (root.statusIsGPSValid !== isGPSValid) root.statusIsGPSValid = isGPSValid
            if (root.statusIsGPSSynchedByCountinuos !== isGPSSynchedByCountinuos)
                root.statusIsGPSSynchedByCountinuos = isGPSSynchedByCountinuos
        }
    }

    Label {
        id: gpsEnabledLabel
        x: 0
        y: 0
        text: qsTr("GPS Enabled")
    }
    SwitchItem {
        id: gpsSwitch
        objectName: "gpsSwitch"
        x: 0
        // Below its label.
        y: gpsEnabledLabel.y + gpsEnabledLabel.height + 2
        onCheckedChanged: {
            if (root.forgetting)
                return
            root.gpsEnabledKnown = true
            root.gpsEnabledStale = false
            root.backend.setGPSEnabled(checked)
        }
    }

    Label {
        id: syncModeLabel
        x: 0
        y: 88
        text: qsTr("GPS Sync Mode")
    }
    ReadBackChooser {
        id: syncModeChooser
        objectName: "gpsSyncMode"
        x: 0
        // Below its label.
        y: syncModeLabel.y + syncModeLabel.height + 2
        width: 190
        height: 42
        backColor: "#F4F2F5"
        borderColor: "grey"
        borderColorUnselected: "grey"
        textRole: "text"
        model: [{ "text": qsTr("One Time"), "value": GPSEnum.GPS_SYNC_ONE_TIME },
            { "text": qsTr("None"), "value": GPSEnum.GPS_SYNC_NONE },
            { "text": qsTr("Continuous"), "value": GPSEnum.GPS_SYNC_CONTINUOS }]
    }

    Label {
        id: timeZoneLabel
        x: 200
        y: 88
        text: qsTr("Time zone")
    }
    // Vantor takes shifts that none of the entries holds (UTC+10:30, UTC-09:30 ...): one read is shown
    // as read and goes back as it is until the user picks an entry.
    ReadBackChooser {
        id: timeZoneChooser
        objectName: "gpsTimeZone"
        x: 200
        // Below its label.
        y: timeZoneLabel.y + timeZoneLabel.height + 2
        width: 190
        height: 42
        backColor: "#F4F2F5"
        borderColor: "grey"
        borderColorUnselected: "grey"
        textRole: "text"
        model: root.zones()
        valueText: root.zoneText
    }

    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 5
        spacing: 10
        layoutDirection: Qt.RightToLeft

        BetterButton {
            objectName: "gpsSetButton"
            text: qsTr("Set status")
            onClicked: root.setStatus()
        }
        BetterButton {
            objectName: "gpsGetButton"
            text: qsTr("Get status")
            onClicked: {
                root.backend.getGPSEnabled()
                root.backend.getGPSTimeZoneShift()
                root.backend.getGPSSyncMode()
            }
        }
    }
}
