import QtQuick 2.15
import "../customcontrols"

// The "Events" tab: one line per timing event that Vantor pushes.
Item {
    id: root

    property var window
    property alias eventsList: eventsList
    // Events have arrived since the last connection ended.
    property bool eventsOfThisConnection: false

    // The connection to the address ended: a line below its events says where they came from, so
    // that they are not taken for the next connection's. The events stay.
    function forgetConnection(address) {
        if (!eventsOfThisConnection)
            return
        eventsOfThisConnection = false
        eventsList.append(qsTr("Connection to %1 ended: the events above came from it").arg(address))
    }

    function addEvent(phisicalChannel, time, date, isAuto, bibNumber) {
        eventsOfThisConnection = true
        var line = phisicalChannel + " - " + time + " - " + date
        if (isAuto)
            line += " - " + qsTr("Auto")
        if (bibNumber !== 0)
            line += " - " + bibNumber
        eventsList.append(line)
    }

    LogList {
        id: eventsList
        objectName: "eventsArea"
        anchors.fill: parent
        anchors.margins: 5
        border.color: "transparent"
    }
}
