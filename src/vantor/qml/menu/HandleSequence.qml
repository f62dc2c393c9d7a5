import QtQuick 2.15
import QtQuick.Controls 2.15
import velmora.Orvane 1.0

// The run screen: prepares the sequence when it opens, starts, pauses and resumes it, follows
// the engine while it runs, and stops it when the screen is left.
HandleSequenceForm {
    id: root

    // Marks the run screen on the stack; openers overwrite its objectName.
    readonly property bool isRunScreen: true
    readonly property bool openedFromMenu: formParam === undefined || formParam === null || formParam === ""
    // The custom sequence file it was opened for cannot be read: nothing may run, the screen closes.
    property bool unreadableFile: false
    // A screen opened from this one (the race settings) covers it, and the sequence mode as it
    // was when it did.
    property bool covered: false
    property int modeWhenCovered: -1
    // Opened in display-board mode (a client switched the mode while the sequence menu was open):
    // the board belongs to the clients' texts and the engine runs no sequence there, the screen closes.
    property bool inBoardMode: false

    function initialPage() {
        if (!openedFromMenu)
            return parseInt(formParam)
        if (isManual)
            return 2
        if (isAutoStart)
            return 4
        return 0
    }

    function nextWholeMinute() {
        return (1 + Math.floor(dateTimeUtil.getTime() / DateTimeUtil.QMIN1)) * DateTimeUtil.QMIN1
    }

    function repetitionBelowMinimum() {
        return isAuto && setRepetition.minTime !== undefined && setRepetition.time < setRepetition.minTime
    }

    function open() {
        sema.lock()
        try {
            sema.initSema()
            if (openedFromMenu) {
                if (/^[0-9]+$/.test(objectName)) {
                    sema.setSequenceType(parseInt(objectName))
                } else {
                    if (!sema.setCustomSequenceFromFile(objectName)) {
                        // Never run the custom table loaded before under this file's name.
                        unreadableFile = true
                        return
                    }
                    sema.setSequenceType(SemaEnum.SEMA_SEQUENCE_CUSTOM)
                }
                if (isAuto)
                    proposeAutoStart()
                displayboard.reset()
            } else {
                setTime.time = sema.startTime
                displayboard.reset(false)
            }
            setRepetition.time = sema.repetitionTime
            setRepetition.minTime = sema.getMinRepetitionTime()
            application.isInTimingMenu = true
        } finally {
            sema.unlock()
        }
    }

    // AUTO: the next whole minute as start time, with the repetition time chosen in the settings
    // (the next usable one when it is too short for the sequence).
    function proposeAutoStart() {
        sema.repetitionTime = application.getRepetitionTime()
        var start = nextWholeMinute()
        sema.startTime = start
        setTime.time = start
        if (sema.repetitionTime < sema.getMinRepetitionTime())
            application.repetitionTimeIndex = application.repetitionTimeIndex + 1
    }

    // The sequence mode changed in the race settings: the screen goes on where it opens in the new
    // mode, the start time of AUTO, the list of AUTOSTART or MANUAL's running view, armed.
    function followNewMode() {
        if (isAuto) {
            sema.lock()
            try {
                proposeAutoStart()
                setRepetition.time = sema.repetitionTime
                setRepetition.minTime = sema.getMinRepetitionTime()
            } finally {
                sema.unlock()
            }
            page = 0
        } else if (isAutoStart) {
            page = 4
        } else {
            page = 2
            startWhenShown()
        }
    }

    function leave() {
        sema.lock()
        try {
            sema.sequenceStatus = false
            displayboard.reset()
            application.isInTimingMenu = false
        } finally {
            sema.unlock()
        }
        sema.loadSavedData()
    }

    function startWhenShown() {
        if (page === 2 && openedFromMenu && !unreadableFile && !sema.sequenceStatus)
            sema.sequenceStatus = true
    }

    function stepRepetition(step) {
        application.repetitionTimeIndex = application.repetitionTimeIndex + step
        if (isAuto && sema.repetitionTime < sema.getMinRepetitionTime())
            sema.displayRepetitionTimeIsNotValid()
        else
            setRepetition.time = sema.repetitionTime
    }

    function confirmRepetition() {
        if (repetitionBelowMinimum()) {
            sema.displayRepetitionTimeIsNotValid()
            return
        }
        sema.repetitionTime = setRepetition.time
        page = 2
    }

    formSubTitle: {
        switch (page) {
        case 0:
            return "1/2 " + qsTr("TIME") + application.languageChanged
        case 1:
            return "2/2 " + qsTr("REPETITION") + " (" + (application.repetitionTimeIndex + 1) + ")"
                    + application.languageChanged
        case 2:
            return (isRunning ? qsTr("RUNNING") : qsTr("PAUSE")) + application.languageChanged
        case 3:
            return qsTr("EDIT REPETITION") + " (" + (application.repetitionTimeIndex + 1) + ")"
                    + application.languageChanged
        case 4:
            return qsTr("GET LIST FROM") + application.languageChanged
        default:
            return ""
        }
    }

    onPageChanged: startWhenShown()
    onPopping: {
        if (!inBoardMode)
            leave()
    }

    // A change made on a screen opened from here (the sequence mode in the race settings) may have
    // stopped the sequence: shown again, the running view starts or arms it; in another mode the
    // screen goes on as it opens in that mode.
    StackView.onDeactivated: {
        covered = true
        modeWhenCovered = sema.sequenceMode
    }
    StackView.onActivated: {
        if (!covered)
            return
        covered = false
        if (sema.sequenceMode !== modeWhenCovered)
            followNewMode()
        else
            startWhenShown()
    }

    Component.onCompleted: {
        if (application.displayboardMode === OrvaneEnum.DISPLAYBOARD_MODE) {
            inBoardMode = true
            utils.showInfoMessage(qsTr("Displayboard mode: no sequence can run"), 3000, colorRed)
            Qt.callLater(mainForm.menuPressed)
            return
        }
        open()
        if (unreadableFile) {
            utils.showInfoMessage(qsTr("The sequence file cannot be read") + application.languageChanged, 3000,
                                  colorRed)
            Qt.callLater(mainForm.menuPressed)
            return
        }
        page = initialPage()
        startWhenShown()
    }

    setRepetition.onValueChanged: sema.repetitionTime = value

    previousRepetitionTouch.onClicked: stepRepetition(-1)
    nextRepetitionTouch.onClicked: stepRepetition(1)
    editRepetitionTouch.onClicked: {
        // A remote start may have changed the repetition time since the screen opened.
        setRepetition.time = sema.repetitionTime
        page = 3
    }

    leftTouch.onClicked: {
        if (page === 1) {
            page = 0
        } else if (page === 2 && isAutoStart) {
            page = 4
        } else if (page === 3) {
            if (repetitionBelowMinimum())
                sema.displayRepetitionTimeIsNotValid()
            else
                page = 2
        } else if (page === 5) {
            page = 4
        } else {
            mainForm.menuPressed()
        }
    }

    rightTouch.onClicked: {
        if (page === 0) {
            sema.startTime = setTime.time
            sema.startDate = dateTimeUtil.getDate()
            page = 1
        } else if (page === 1 || page === 3) {
            confirmRepetition()
        } else if (page === 4) {
            page = 2
        } else if (page === 2) {
            txtSemaTime.text = ""
            if (!sema.sequenceStatus || (isManual && sema.isOff)) {
                // Stopped, or armed in MANUAL: OK starts it; MANUAL counts down from the operator's start.
                sema.setSequenceStatus(true)
                if (isManual)
                    sema.setActivationTime(false)
            } else {
                sema.changePause()
            }
        }
    }

    settingsTouch.onClicked: mainForm.openScreen("qrc:/menu/Settings.qml", {
        "objectName": "settingsForm", "formTitle": qsTr("Settings"), "formMenuTitle": qsTr("Settings"),
        "formParam": "RACE" })

    customButton.onPressed: mainForm.openScreen("qrc:/menu/ImportStartingList.qml", {
        "objectName": "ImportStartingListForm",
        "formTitle": mainForm.translatedText("HandleSequence", QT_TRANSLATE_NOOP("HandleSequence", "CUSTOM")),
        "formMenuTitle": qsTr("CUSTOM"),
        "formParam": "custom" })

    usbButton.onPressed: mainForm.openScreen("qrc:/menu/ImportStartingList.qml", {
        "objectName": "ImportStartingListForm", "formTitle": "USB", "formMenuTitle": "USB", "formParam": "USB" })

    Connections {
        target: sema
        // A client's repetition times, or a client's start, may change the run's repetition time
        // while the editor shows it: the editor follows, and the operator's next step starts there.
        function onRepetitionTimeChanged() {
            var time = sema.repetitionTime
            if ((page === 1 || page === 3) && time !== undefined && time !== null && setRepetition.time !== time)
                setRepetition.time = time
        }
        function onTimeChanged(text) {
            timeOfDay.text = text.trim()
        }
        function onSemaTimeChanged(text) {
            txtSemaTime.text = text.trim()
        }
        function onSemaYellowChanged(isOn) {
            semaYellow.isOn = isOn
        }
        function onSemaGreenChanged(isOn) {
            semaGreen.isOn = isOn
        }
        function onSemaRedChanged(isOn) {
            semaRed.isOn = isOn
        }
    }
}
