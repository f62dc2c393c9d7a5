import QtQuick 2.15

// One choice out of a list, stepped with plus and minus icons; both ends wrap round. A value held
// that none of the choices has is shown as it is, with no choice current, until the user steps.
Item {
    id: root

    property int verticalSpacing: 7
    property int itemIndex: 0
    // A ListModel or an array of { text, value }.
    property var model: []
    property var initialValue
    // The value shown while no choice is current; undefined while one is.
    property var unlistedValue: undefined
    // How a value that none of the choices has is shown.
    property var valueText: function(value) { return String(value) }

    signal valueChanged(var value)

    readonly property int count: model ? (model.count !== undefined ? model.count : model.length) : 0

    function choice(index) {
        if (index < 0 || index >= count)
            return undefined
        return model.get !== undefined ? model.get(index) : model[index]
    }

    function indexOfValue(value) {
        for (var i = 0; i < count; ++i) {
            if (choice(i).value === value)
                return i
        }
        return -1
    }

    // Shows the choice of the value, or the value itself when no choice has it.
    function selectValue(value) {
        var index = indexOfValue(value)
        itemIndex = index
        unlistedValue = index < 0 ? value : undefined
    }

    // The choice a step leads to from a value that no choice has: the next one above or below it
    // when the choices go up in value, else the first one up and the last one down.
    function indexBeside(value, up) {
        var ascending = typeof value === "number"
        var below = 0
        for (var i = 0; i < count && ascending; ++i) {
            var current = choice(i).value
            ascending = typeof current === "number" && (i === 0 || current > choice(i - 1).value)
            if (ascending && current < value)
                below = i + 1
        }
        if (!ascending)
            return up ? 0 : count - 1
        return up ? below % count : (below - 1 + count) % count
    }

    function step(up) {
        if (count === 0)
            return
        if (itemIndex < 0 || itemIndex >= count)
            itemIndex = indexBeside(unlistedValue, up)
        else
            itemIndex = up ? (itemIndex + 1) % count : (itemIndex - 1 + count) % count
        unlistedValue = undefined
        valueChanged(choice(itemIndex).value)
    }

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Component.onCompleted: {
        if (initialValue !== undefined)
            selectValue(initialValue)
    }

    Column {
        id: column
        width: parent.width
        spacing: root.verticalSpacing

        StepButton {
            objectName: "plus"
            isPlus: true
            anchors.horizontalCenter: parent.horizontalCenter
            onClicked: root.step(true)
        }

        Text {
            objectName: "valueText"
            width: parent.width
            height: 48
            text: root.itemIndex >= 0 && root.itemIndex < root.count ? root.choice(root.itemIndex).text
                  : root.unlistedValue !== undefined ? root.valueText(root.unlistedValue) : ""
            color: colorText
            font.pixelSize: 40
            font.bold: true
            fontSizeMode: Text.Fit
            minimumPixelSize: 12
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        StepButton {
            objectName: "minus"
            isPlus: false
            anchors.horizontalCenter: parent.horizontalCenter
            onClicked: root.step(false)
        }
    }
}
