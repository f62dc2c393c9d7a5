// Backend: one operation per remote command.
#include "client/backend.h"

namespace {

// Wraps a Latin-1 literal as a QString; every command word and parameter name here passes through
// it.
QString key(const char* text) { return QString::fromLatin1(text); }

} // namespace

// Every command except sendText goes through this: convertToJSonString makes one JSON string of
// the word and parameters, and sendMessage sends it, both with the flag true. Calls passing only
// the word rely on a default for parameters declared with the method; nothing is returned, so any
// answer is handled outside this file.
void Backend::request(const QString& word, const QJsonObject& parameters)
{
    sendMessage(convertToJSonString(word, parameters, true), true);
}

// Each query from here sends its word with no parameters; the word is not always the method's
// name, as getEthernet and getWifi show.
void Backend::getStatus() { request(key("GetStatus")); }

void Backend::clearOldStatus() { request(key("ClearOldStatus")); }

void Backend::getCurrentSequenceId() { request(key("GetCurrentSequenceId")); }

void Backend::getCurrentSequenceName() { request(key("GetCurrentSequenceName")); }

void Backend::getCurrentStartingListId() { request(key("GetCurrentStartingListId")); }

void Backend::getCurrentStartingListName() { request(key("GetCurrentStartingListName")); }

void Backend::getAllSequences() { request(key("GetAllSequences")); }

void Backend::getEthernet() { request(key("GetEthernetSettings")); }

void Backend::getWifi() { request(key("GetWifiSettings")); }

void Backend::getWifiEnabled() { request(key("GetWifiEnabled")); }

void Backend::getNetworkList() { request(key("GetNetworkList")); }

void Backend::getSettings() { request(key("GetSettings")); }

void Backend::getVersionNumber() { request(key("GetVersionNumber")); }

void Backend::getSerialNumber() { request(key("GetSerialNumber")); }

void Backend::getGPSEnabled() { request(key("GetGPSEnabled")); }

void Backend::getGPSSyncMode() { request(key("GetGPSSyncMode")); }

void Backend::getGPSTimeZoneShift() { request(key("GetGPSTimeZoneShift")); }

void Backend::getRepetitionTimes() { request(key("GetRepetitionTimes")); }

// Run control, like the output and calibration commands below, uses Set-prefixed words sent
// without parameters.
void Backend::stopSequence() { request(key("SetStopSequence")); }

void Backend::pauseSequence() { request(key("SetPauseSequence")); }

void Backend::restartSequence() { request(key("SetRestartSequence")); }

void Backend::sendSetEnabledOutputStatus() { request(key("SetEnableOutputStatus")); }

void Backend::sendSetDisableOutputStatus() { request(key("SetDisableOutputStatus")); }

// On and off are two separate words, not one word with a flag.
void Backend::enableWifi(bool enable) { request(enable ? key("SetEnableWifi") : key("SetDisableWifi")); }

// Nothing here tracks whether a calibration runs, so a stop without a start is still sent.
void Backend::startCalibration() { request(key("SetStartOscillatorCalibration")); }

void Backend::stopCalibration() { request(key("SetStopOscillatorCalibration")); }

void Backend::startTestCalibration() { request(key("SetStartTestOscillatorCalibration")); }

void Backend::stopTestCalibration() { request(key("SetStopTestOscillatorCalibration")); }

// Each of the next eight setters and deletes sends a one-entry object keyed by what the string
// identifies; an empty id or name goes out as an empty string.
void Backend::setCurrentSequenceId(const QString& sequenceId)
{
    request(key("SetCurrentSequenceId"), { { key("SequenceId"), sequenceId } });
}

void Backend::setCurrentSequenceName(const QString& sequenceName)
{
    request(key("SetCurrentSequenceName"), { { key("SequenceName"), sequenceName } });
}

void Backend::setCurrentStartingListId(const QString& startingListId)
{
    request(key("SetCurrentStartingListId"), { { key("StartingListId"), startingListId } });
}

void Backend::setCurrentStartingListName(const QString& startingListName)
{
    request(key("SetCurrentStartingListName"), { { key("StartingListName"), startingListName } });
}

void Backend::deleteSequenceById(const QString& sequenceId)
{
    request(key("DeleteSequenceById"), { { key("SequenceId"), sequenceId } });
}

void Backend::deleteSequenceByName(const QString& sequenceName)
{
    request(key("DeleteSequenceByName"), { { key("SequenceName"), sequenceName } });
}

void Backend::deleteStartingListById(const QString& startingListId)
{
    request(key("DeleteStartingListById"), { { key("StartingListId"), startingListId } });
}

void Backend::deleteStartingListByName(const QString& startingListName)
{
    request(key("DeleteStartingListByName"), { { key("StartingListName"), startingListName } });
}

// Both fields are always sent, even empty, unlike setRepetitionTimes.
void Backend::setNetwork(const QString& networkName, const QString& password)
{
    request(key("SetNetwork"), { { key("SSID"), networkName }, { key("Password"), password } });
}

// Values come as QVariant so the screens can pass undefined or null for a setting they leave
// alone; only supplied ones reach the object.
void Backend::setSettings(const QVariant& language, const QVariant& dateFormat, const QVariant& timeFormat,
    const QVariant& visualizationMode, const QVariant& isHighContrast, const QVariant& isTapHandlerEnabled,
    const QVariant& isShowTimeOfDay, const QVariant& isCheckFalseStart, const QVariant& isGenerateStart,
    const QVariant& offMode, const QVariant& isSkipOutOfWindow, const QVariant& isRestartWithNextMinute,
    const QVariant& delayFalseStart, const QVariant& outputSoundVolume, const QVariant& displayboardMode,
    const QVariant& powerSaveTime, const QVariant& brightnessMode, const QVariant& brightness,
    const QVariant& displayboardTimeColor)
{
    // value refers to the method's parameter, so a row is valid only during this call; isFlag
    // picks a JSON boolean over a number.
    struct Setting
    {
        const char* name;
        const QVariant& value;
        bool isFlag;
    };
    // Row order does not set message order, since QJsonObject keeps keys sorted; a repeated name
    // would overwrite the earlier entry.
    const Setting settings[] = {
        { "Language", language, false },
        { "DateFormat", dateFormat, false },
        { "TimeFormat", timeFormat, false },
        { "VisualizationMode", visualizationMode, false },
        { "IsHighContrast", isHighContrast, true },
        { "IsTapHandlerEnabled", isTapHandlerEnabled, true },
        { "IsShowTimeOfDay", isShowTimeOfDay, true },
        { "IsCheckFalseStart", isCheckFalseStart, true },
        { "IsGenerateStart", isGenerateStart, true },
        { "OffMode", offMode, false },
        { "IsSkipOutOfWindow", isSkipOutOfWindow, true },
        { "IsRestartWithNextMinute", isRestartWithNextMinute, true },
        { "DelayFalseStart", delayFalseStart, false },
        { "OutputSoundVolume", outputSoundVolume, false },
        { "DisplayboardMode", displayboardMode, false },
        { "PowerSaveTime", powerSaveTime, false },
        { "BrightnessMode", brightnessMode, false },
        { "Brightness", brightness, false },
        { "DisplayboardTimeColor", displayboardTimeColor, false },
    };
    QJsonObject parameters;
    for (const Setting& setting : settings) {
        // A setting without a value (the QML's undefined or null) is left out: Vantor keeps it.
        if (!setting.value.isValid() || setting.value.userType() == QMetaType::Nullptr)
            continue;
        // An IsHighContrast of 1 is sent as true, a Brightness given as "80" as 80, and a string
        // that is not a number as 0.
        parameters.insert(key(setting.name),
            setting.isFlag ? QJsonValue(setting.value.toBool()) : QJsonValue(setting.value.toInt()));
    }
    // Sent even when every value was left out, with an empty object.
    request(key("SetSettings"), parameters);
}

void Backend::setGPSEnabled(bool isEnabled) { request(key("SetGPSEnabled"), { { key("IsEnabled"), isEnabled } }); }

void Backend::setGPSSyncMode(int gpsSyncMode)
{
    request(key("SetGPSSyncMode"), { { key("GPSSyncMode"), gpsSyncMode } });
}

void Backend::setGPSTimeZoneShift(int gpsTimeZoneShift)
{
    request(key("SetGPSTimeZoneShift"), { { key("GPSTimeZoneShift"), gpsTimeZoneShift } });
}

// setEthernet and setWifi send the same three fields, always, and differ only in the word.
void Backend::setEthernet(const QString& address, const QString& netMask, const QString& mode)
{
    request(key("SetEthernet"), { { key("Address"), address }, { key("NetMask"), netMask }, { key("Mode"), mode } });
}

void Backend::setWifi(const QString& address, const QString& netMask, const QString& mode)
{
    request(key("SetWifi"), { { key("Address"), address }, { key("NetMask"), netMask }, { key("Mode"), mode } });
}

// An empty argument leaves its key out, so only non-empty ones are sent.
void Backend::setRepetitionTimes(const QString& repetitionTime1, const QString& repetitionTime2,
    const QString& repetitionTime3, const QString& repetitionTimeIndex)
{
    QJsonObject parameters;
    if (!repetitionTime1.isEmpty())
        parameters.insert(key("RepetitionTime1"), repetitionTime1);
    if (!repetitionTime2.isEmpty())
        parameters.insert(key("RepetitionTime2"), repetitionTime2);
    if (!repetitionTime3.isEmpty())
        parameters.insert(key("RepetitionTime3"), repetitionTime3);
    // Only the index becomes a number: "2" is sent as 2, while non-empty text that is not decimal
    // is sent as 0, not left out.
    if (!repetitionTimeIndex.isEmpty())
        parameters.insert(key("RepetitionTimeIndex"), repetitionTimeIndex.toInt(nullptr, 10));
    request(key("SetRepetitionTimes"), parameters);
}

void Backend::setSema(
    int semaColor, int semaSound, const QString& semaText, const QString& showTime, const QString& showDate)
{
    // All five are always sent: color and sound as numbers, the rest as strings, empty ones
    // included.
    request(key("SetSema"),
        {
            { key("ShowTime"), showTime },
            { key("ShowDate"), showDate },
            { key("Text"), semaText },
            { key("Color"), semaColor },
            { key("Sound"), semaSound },
        });
}

void Backend::setBibNumber(boost::optional<uint> bibNumber)
{
    QJsonObject parameters;
    // An empty optional sends the command without BibNumber; a value is widened to qint64, which
    // QJsonValue takes, so 4000000000 keeps its value.
    if (bibNumber)
        parameters.insert(key("BibNumber"), qint64(*bibNumber));
    request(key("SetBibNumber"), parameters);
}

void Backend::sendText(const QString& text)
{
    // Bypasses request: same message building, but false, not true, as sendMessage's second
    // argument.
    sendMessage(convertToJSonString(key("DisplayboardOutput"), { { key("Text"), text } }, true), false);
}

void Backend::setSequence(const QString& sequenceId, const QString& sequenceName, const QList<SemaInterval>& intervals)
{
    request(key("SetSequence"),
        {
            { key("SequenceId"), sequenceId },
            { key("SequenceName"), sequenceName },
            { key("Sequence"), intervalsToJson(intervals) },
        });
}

void Backend::startSequence(int sequenceMode, const QString& startTime, const QString& startDate,
    const QString& repetitionTime, const QString& sequenceId, const QString& sequenceName,
    const QList<SemaInterval>& intervals, bool withIntervals)
{
    QJsonObject parameters {
        { key("SequenceMode"), sequenceMode },
        { key("StartTime"), startTime },
        { key("StartDate"), startDate },
        { key("RepetitionTime"), repetitionTime },
    };
    if (!sequenceId.isEmpty())
        parameters.insert(key("SequenceId"), sequenceId);
    if (!sequenceName.isEmpty())
        parameters.insert(key("SequenceName"), sequenceName);
    // Driven by the flag, not the list: true with an empty list still adds a Sequence entry.
    if (withIntervals)
        parameters.insert(key("Sequence"), intervalsToJson(intervals));
    request(key("SetStartSequence"), parameters);
}

void Backend::setSequenceQML(const QString& sequenceId, const QString& sequenceName, const QVariantList& list)
{
    setSequence(sequenceId, sequenceName, mapsToIntervals(list));
}

void Backend::setTestSequence(const QString& sequenceId, const QString& sequenceName)
{
    setSequence(sequenceId, sequenceName, testSequence());
}

void Backend::startSequenceQML(
    int sequenceMode, const QString& startTime, const QString& startDate, const QString& repetitionTime)
{
    // The shorter overloads pass empty strings and an empty list, which the full path leaves out
    // of the message.
    startSequenceQML(sequenceMode, startTime, startDate, repetitionTime, QString(), QString(), QVariantList());
}

void Backend::startSequenceQML(int sequenceMode, const QString& startTime, const QString& startDate,
    const QString& repetitionTime, const QString& sequenceId)
{
    startSequenceQML(sequenceMode, startTime, startDate, repetitionTime, sequenceId, QString(), QVariantList());
}

void Backend::startSequenceQML(int sequenceMode, const QString& startTime, const QString& startDate,
    const QString& repetitionTime, const QString& sequenceId, const QString& sequenceName)
{
    startSequenceQML(sequenceMode, startTime, startDate, repetitionTime, sequenceId, sequenceName, QVariantList());
}

void Backend::startSequenceQML(int sequenceMode, const QString& startTime, const QString& startDate,
    const QString& repetitionTime, const QString& sequenceId, const QString& sequenceName,
    const QVariantList& listSemaInterval)
{
    // withIntervals follows what mapsToIntervals produced, so a list yielding no intervals sends
    // no Sequence entry.
    const QList<SemaInterval> intervals = mapsToIntervals(listSemaInterval);
    startSequence(
        sequenceMode, startTime, startDate, repetitionTime, sequenceId, sequenceName, intervals, !intervals.isEmpty());
}

void Backend::setStartingList(
    const QString& startingListId, const QString& startingListName, const QVariantList& listStartingList)
{
    setStartingList(startingListId, startingListName, listStartingList, false);
}

void Backend::setStartingList(const QString& startingListId, const QString& startingListName,
    const QVariantList& listStartingList, bool selectStartList)
{
    request(key("SetStartingList"),
        {
            { key("StartingListId"), startingListId },
            { key("StartingListName"), startingListName },
            { key("StartingList"), startingListToJson(listStartingList) },
        });
    // When selecting, SetCurrentStartingListId with the same id follows the stored list, never
    // precedes it.
    if (selectStartList)
        setCurrentStartingListId(startingListId);
}
