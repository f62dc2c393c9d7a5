import QtQuick 2.15

// A chooser of a value that is read from Vantor and sent back to it. What goes back is the entry the
// user picked, or else the value last read on the connection in use, also one that none of the
// entries holds, which the chooser then shows as read, with no entry current. A chooser that nothing
// was read into and the user has not picked from shows no entry and sends nothing, at the first
// start as after a connection has ended: a value read on an ended connection is forgotten.
ComboBoxItem {
    id: root

    // The value last read; undefined before the first answer and when an answer had none.
    property var readValue: undefined
    // An answer has been read on the connection in use, and the user has not picked an entry since.
    property bool isRead: false
    // The user picked the current entry, and nothing has been read since.
    property bool chosen: false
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
    // no entry holds leaves no entry current, so that the list opens with none ticked; an answer
    // without the value leaves none current either.
    function read(value) {
        readValue = value === null ? undefined : value
        isRead = true
        chosen = false
        stale = false
        if (readValue === undefined || unlistedText !== "")
            currentIndex = -1
    }

    // The connection ended: a value read on it is not offered to the next one. An entry the user
    // picked stays.
    function forgetRead() {
        if (!isRead)
            return
        isRead = false
        readValue = undefined
        stale = true
        currentIndex = -1
    }

    // Why nothing goes back: "stale" (read on an earlier connection), "unknown" (neither read on this
    // connection nor picked), "refused" (read, but Vantor refuses it back); empty when a value goes.
    function leftOutReason() {
        if (stale)
            return "stale"
        if (isRead) {
            if (readValue === undefined)
                return "unknown"
            return acceptedValues !== undefined && acceptedValues.indexOf(readValue) < 0 ? "refused" : ""
        }
        return chosen && root.entryAt(root.currentIndex) ? "" : "unknown"
    }

    // What goes back to Vantor; undefined when it is left out (see leftOutReason).
    function valueToSend() {
        if (leftOutReason() !== "")
            return undefined
        return isRead ? readValue : root.entryAt(root.currentIndex).value
    }

    currentIndex: -1
    displayText: unlistedText !== "" ? unlistedText : currentText
    onActivated: {
        isRead = false
        chosen = true
        stale = false
    }
}
