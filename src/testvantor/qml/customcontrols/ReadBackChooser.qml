import QtQuick 2.15

// A chooser of a value that is read from Vantor and sent back to it. Until the user picks an entry,
// what goes back is the value last read, also one that none of the entries holds, which the chooser
// then shows as read, with no entry current; before anything is read, the current entry goes.
ComboBoxItem {
    id: root

    // The value last read; undefined before the first answer and when an answer had none.
    property var readValue: undefined
    // The user has picked an entry since the last value was read.
    property bool changedByUser: false
    // The values Vantor takes back, where it refuses others (undefined: it takes any).
    property var acceptedValues: undefined
    // How a value that no entry holds is shown.
    property var valueText: function(value) { return String(value) }

    // The value read, as shown, when none of the entries holds it; empty otherwise.
    readonly property string unlistedText: changedByUser || readValue === undefined || holds(readValue)
                                           ? "" : valueText(readValue)

    function holds(value) {
        for (var i = 0; i < root.count; ++i) {
            var entry = root.entryAt(i)
            if (entry && entry.value === value)
                return true
        }
        return false
    }

    // Takes a value read from Vantor (the caller selects the entry it shows under it). A value that
    // no entry holds leaves no entry current, so that the list opens with none ticked.
    function read(value) {
        readValue = value === null ? undefined : value
        changedByUser = false
        if (unlistedText !== "")
            currentIndex = -1
    }

    // What goes back to Vantor: the entry the user picked; else the value read, or undefined (to be
    // left out) when Vantor would refuse it back; else, before any answer, the current entry.
    function valueToSend() {
        if (!changedByUser && readValue !== undefined) {
            if (acceptedValues !== undefined && acceptedValues.indexOf(readValue) < 0)
                return undefined
            return readValue
        }
        return root.entryAt(root.currentIndex).value
    }

    displayText: unlistedText !== "" ? unlistedText : currentText
    onActivated: changedByUser = true
}
