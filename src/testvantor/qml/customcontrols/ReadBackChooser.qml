import QtQuick 2.15

// A chooser of a value that is read from Vantor and sent back to it. Until the user picks an entry,
// what goes back is the value last read, also one that none of the entries holds, which the chooser
// then shows as read, with no entry current; before anything is read, the current entry goes. A
// value read on a connection that has ended is forgotten: the chooser then shows nothing and sends
// nothing until it is read again or the user picks an entry.
ComboBoxItem {
    id: root

    // The value last read; undefined before the first answer and when an answer had none.
    property var readValue: undefined
    // An answer has been read on the connection in use, and the user has not picked an entry since.
    property bool isRead: false
    // What the chooser showed was read on a connection that has ended; nothing goes back.
    property bool stale: false
    // The values Vantor takes back, where it refuses others (undefined: it takes any).
    property var acceptedValues: undefined
    // How a value that no entry holds is shown.
    property var valueText: function(value) { return String(value) }

    // The value read, as shown, when none of the entries holds it; empty otherwise.
    readonly property string unlistedText: !isRead || readValue === undefined || holds(readValue)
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
        isRead = true
        stale = false
        if (unlistedText !== "")
            currentIndex = -1
    }

    // The connection ended: a value read on it is not offered to the next one. An entry the user
    // picked stays, as does the first entry of a chooser that nothing was read into.
    function forgetRead() {
        if (!isRead)
            return
        isRead = false
        readValue = undefined
        stale = true
        currentIndex = -1
    }

    // What goes back to Vantor: the entry the user picked; else the value read, or undefined (to be
    // left out) when Vantor would refuse it back; undefined for a value read on an earlier
    // connection; else, before any answer, the current entry.
    function valueToSend() {
        if (stale)
            return undefined
        if (isRead && readValue !== undefined) {
            if (acceptedValues !== undefined && acceptedValues.indexOf(readValue) < 0)
                return undefined
            return readValue
        }
        var entry = root.entryAt(root.currentIndex)
        return entry ? entry.value : undefined
    }

    displayText: unlistedText !== "" ? unlistedText : currentText
    onActivated: {
        isRead = false
        stale = false
    }
}
