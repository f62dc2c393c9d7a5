// Backend: the answers, pushed status, settings, events and calibration reports of Vantor.
#include "client/backend.h"
#include "common/jsontextscreen.h"

#include <QDebug>
#include <QJsonDocument>

#include <exception>

namespace {

// Turns a Latin-1 key literal into the QString that every JSON lookup and map insertion in this
// file uses.
QString key(const char* text) { return QString::fromLatin1(text); }

} // namespace

// Handles each object of an answer's data array by the answer's section; an unknown section is
// passed over silently. sequenceLists holds sequence lists already built for a "GetAllSequences"
// answer, one per object, in the same order as the data.
void Backend::parseAnswerData(
    const QString& section, const QJsonArray& data, const QList<QVariantList>& sequenceLists)
{
    // A thrown exception is only logged, and the objects after the one that threw are not handled.
    try {
        // Starts at -1 so that the increment at the top of each pass gives 0 for the first object,
        // the index used into sequenceLists.
        int objectIndex = -1;
        for (const QJsonValue& item : data) {
            ++objectIndex;
            const QJsonObject object = item.toObject();
            if (section == QLatin1String("Status")) {
                // readStatus changes only the fields this object carries, so the three signals
                // below also repeat the last known text of every field it leaves out.
                readStatus(object);
                emit semaStatus1(m_status[IsActive], m_status[TimeOfDay], m_status[IsRunning], m_status[Color],
                    m_status[YellowPixelCount], m_status[Time], m_status[DisplayboardMode], m_status[BibNumber]);
                emit semaStatus2(m_status[IsSynchronized], m_status[IsGPSEnabled], m_status[IsGPSValid],
                    m_status[GPSSynchedStatus], m_status[IsGPSSynchedByCountinuos], m_status[GPSNumSatellites]);
                emit semaStatus3(m_status[IsWifiEnabled], m_status[WifiSignalLevel], m_status[BatteryPerc],
                    m_status[IsExtSupplyValid], m_status[IsLowBattery]);
            } else if (section == QLatin1String("GetCurrentSequenceName")) {
                const QJsonValue value = object.value(key("SequenceName"));
                // A missing name emits nothing and no error, unlike the wifi, version and GPS
                // sections below.
                if (isValidJsonValue(value))
                    emit currentSequenceName(value.toString());
            } else if (section == QLatin1String("GetCurrentSequenceId")) {
                const QJsonValue value = object.value(key("SequenceId"));
                if (isValidJsonValue(value))
                    emit currentSequenceId(value.toString());
            } else if (section == QLatin1String("GetWifiEnabled")) {
                const QJsonValue value = object.value(key("IsEnabled"));
                if (isValidJsonValue(value))
                    emit wifiEnabled(value.toBool());
                else
                    emit someError(tr("Error to get wifi enabled"));
            } else if (section == QLatin1String("GetNetworkList")) {
                const QJsonValue value = object.value(key("NetworkList"));
                // Only this object is skipped; the loop goes on with the next one.
                if (!isValidJsonValue(value))
                    continue;
                QVariantList list;
                for (const QJsonValue& entry : value.toArray()) {
                    // A field missing from a network entry becomes an empty string, 0 or false
                    // through the toX conversions, and the entry is still listed.
                    const QJsonObject network = entry.toObject();
                    QVariantMap map;
                    map.insert(key("SSID"), network.value(key("SSID")).toString());
                    map.insert(key("BSSID"), network.value(key("BSSID")).toString());
                    map.insert(key("SignalLevel"), network.value(key("SignalLevel")).toInt());
                    map.insert(key("Quality"), network.value(key("Quality")).toString());
                    map.insert(key("Selected"), network.value(key("Selected")).toBool());
                    map.insert(key("Password"), network.value(key("Password")).toString());
                    list << map;
                }
                emit wifiScanResultsDone(list);
            } else if (section == QLatin1String("GetSettings") || section == QLatin1String("Settings")) {
                // The settings of every object are merged and reported once for the whole answer.
                emitSettings(data);
                // emitSettings has already read every object of data, so the loop stops here
                // rather than emit the settings again for each further object.
                break;
            } else if (section == QLatin1String("GetVersionNumber")) {
                const QJsonValue value = object.value(key("VersionNumber"));
                if (isValidJsonValue(value))
                    emit versionNumber(value.toString());
                else
                    emit someError(tr("Error to get Version number"));
            } else if (section == QLatin1String("GetGPSEnabled")) {
                const QJsonValue value = object.value(key("IsEnabled"));
                if (isValidJsonValue(value))
                    emit gpsIsEnabled(value.toBool());
                else
                    emit someError(tr("Error to get GPS IsEnabled"));
            } else if (section == QLatin1String("GetGPSSyncMode")) {
                const QJsonValue value = object.value(key("GPSSyncMode"));
                if (isValidJsonValue(value))
                    emit gpsSyncMode(value.toInt());
                else
                    emit someError(tr("Error to get GPS Synch Mode"));
            } else if (section == QLatin1String("GetGPSTimeZoneShift")) {
                const QJsonValue value = object.value(key("GPSTimeZoneShift"));
                if (isValidJsonValue(value))
                    emit gpsTimeZoneShift(value.toInt());
                else
                    emit someError(tr("Error to get GPS Time Zone Shift"));
            } else if (section == QLatin1String("Event")) {
                // The channel is sent on as text; a missing or non-numeric channel becomes "0",
                // and a missing bib number becomes 0.
                emit eventReceived(QString::number(object.value(key("PhysicalChannel")).toInt()),
                    object.value(key("Time")).toString(), object.value(key("Date")).toString(),
                    object.value(key("IsAuto")).toBool(), object.value(key("BibNumber")).toInt());
            } else if (section == QLatin1String("Calibration")) {
                const QJsonValue duration = object.value(key("Duration"));
                const QJsonValue remaining = object.value(key("Remaining"));
                // A missing duration or remaining count is sent as an empty string, so a receiver
                // can tell it apart from a real 0.
                emit calibrationReceived(object.value(key("Message")).toString(),
                    isValidJsonValue(duration) ? QString::number(duration.toInt()) : QString(),
                    isValidJsonValue(remaining) ? QString::number(remaining.toInt()) : QString());
            } else if (section == QLatin1String("GetAllSequences")) {
                // The list built ahead for this object's index is used when there is one;
                // otherwise the "Sequences" array is parsed here. For example, object index 2 with
                // a sequenceLists of size 2 is parsed here.
                emit sequencesResultsDone(objectIndex < sequenceLists.size()
                        ? sequenceLists.at(objectIndex)
                        : sequenceList(object.value(key("Sequences")).toArray()));
            } else if (section == QLatin1String("GetRepetitionTimes")) {
                const QJsonValue index = object.value(key("RepetitionTimeIndex"));
                // The three repetition times pass through as strings; only the index is converted
                // from a number, and it is empty when missing.
                emit repetitionTimesReceived(object.value(key("RepetitionTime1")).toString(),
                    object.value(key("RepetitionTime2")).toString(), object.value(key("RepetitionTime3")).toString(),
                    isValidJsonValue(index) ? QString::number(index.toInt()) : QString());
            } else if (section == QLatin1String("GetEthernetSettings")) {
                // This section, like the wifi settings below, uses lowercase keys; missing ones
                // come out as empty strings.
                emit ethernetSettings(object.value(key("address")).toString(), object.value(key("netMask")).toString(),
                    object.value(key("mode")).toString());
            } else if (section == QLatin1String("GetWifiSettings")) {
                emit wifiSettings(object.value(key("address")).toString(), object.value(key("netMask")).toString(),
                    object.value(key("mode")).toString());
            }
        }
    } catch (const std::exception& e) {
        qDebug() << e.what();
    }
}

// Writes display text into m_status for each status key present in the object; keys that are
// absent leave the stored text as it was.
void Backend::readStatus(const QJsonObject& object)
{
    // Looks the name up into the caller's value and reports whether isValidJsonValue accepts it,
    // so each test below reads the value only once.
    auto present = [&object](const char* name, QJsonValue& value) {
        value = object.value(QString::fromLatin1(name));
        return isValidJsonValue(value);
    };
    // Picks one of two translated words for a boolean.
    auto flag = [](bool value, const QString& yes, const QString& no) { return value ? yes : no; };
    QJsonValue value;
    if (present("IsActive", value))
        m_status[IsActive] = flag(value.toBool(), tr("Enabled"), tr("Disabled"));
    if (present("DisplayboardMode", value))
        m_status[DisplayboardMode] = value.toInt() == 1 ? tr("Displayboard") : tr("Countdown");
    if (present("TimeOfDay", value))
        m_status[TimeOfDay] = value.toString();
    if (present("IsRunning", value))
        m_status[IsRunning] = flag(value.toBool(), tr("Running"), tr("Stopped"));
    if (present("Color", value))
        m_status[Color] = value.toString();
    if (present("YellowPixelCount", value))
        m_status[YellowPixelCount] = value.toString();
    if (present("Time", value))
        m_status[Time] = value.toString();
    if (present("IsSynchronized", value))
        m_status[IsSynchronized] = flag(value.toBool(), tr("Synch"), tr("No Synch"));
    if (present("IsGPSEnabled", value))
        m_status[IsGPSEnabled] = flag(value.toBool(), tr("Enabled"), tr("Disabled"));
    if (present("IsGPSValid", value))
        m_status[IsGPSValid] = flag(value.toBool(), tr("Valid"), tr("Not valid"));
    if (present("GPSSynchedStatus", value)) {
        // The GPS sync state codes 1 and 3 share one text. Any code other than 0 to 3 clears the
        // field, so the text of an earlier state does not stay on screen.
        switch (value.toInt()) {
        case 0:
            m_status[GPSSynchedStatus] = tr("Disabled");
            break;
        case 1:
        case 3:
            m_status[GPSSynchedStatus] = tr("Waiting for GPS signal");
            break;
        case 2:
            m_status[GPSSynchedStatus] = tr("Synchronized");
            break;
        default:
            m_status[GPSSynchedStatus] = QString::fromLatin1("");
            break;
        }
    }
    if (present("IsGPSSynchedByCountinuos", value))
        m_status[IsGPSSynchedByCountinuos] = flag(value.toBool(), tr("Yes"), tr("No"));
    // Numeric fields are stored as decimal text, e.g. 7 satellites become "7".
    if (present("GPSNumSatellites", value))
        m_status[GPSNumSatellites] = QString::number(value.toInt());
    if (present("IsWifiEnabled", value))
        m_status[IsWifiEnabled] = flag(value.toBool(), tr("Enabled"), tr("Disabled"));
    if (present("WifiSignalLevel", value))
        m_status[WifiSignalLevel] = value.toString();
    if (present("BatteryPerc", value))
        m_status[BatteryPerc] = QString::number(value.toInt());
    if (present("IsExtSupplyValid", value))
        m_status[IsExtSupplyValid] = flag(value.toBool(), tr("Valid"), tr("Not valid"));
    if (present("IsLowBattery", value))
        m_status[IsLowBattery] = flag(value.toBool(), tr("Yes"), tr("No"));
    if (present("BibNumber", value))
        m_status[BibNumber] = QString::number(value.toInt());
}

// Gathers the known settings keys from every object of the answer into one map, so settings split
// over several objects come out as a single report. A later object wins for a key it repeats:
// Language 1 in the first object and 2 in the second gives 2.
void Backend::emitSettings(const QJsonArray& data)
{
    // Keys in the first table are read with toInt and those in the second with toBool; a settings
    // key that is in neither table is ignored.
    static const char* const kIntKeys[] = { "Language", "DateFormat", "TimeFormat", "VisualizationMode", "OffMode",
        "DelayFalseStart", "OutputSoundVolume", "DisplayboardMode", "PowerSaveTime", "Brightness", "BrightnessMode",
        "DisplayboardTimeColor" };
    static const char* const kBoolKeys[] = { "IsHighContrast", "IsTapHandlerEnabled", "IsShowTimeOfDay",
        "IsCheckFalseStart", "IsGenerateStart", "IsSkipOutOfWindow", "IsRestartWithNextMinute" };
    QVariantMap values;
    for (const QJsonValue& item : data) {
        const QJsonObject object = item.toObject();
        for (const char* name : kIntKeys) {
            const QJsonValue value = object.value(QString::fromLatin1(name));
            if (isValidJsonValue(value))
                values.insert(QString::fromLatin1(name), value.toInt());
        }
        for (const char* name : kBoolKeys) {
            const QJsonValue value = object.value(QString::fromLatin1(name));
            if (isValidJsonValue(value))
                values.insert(QString::fromLatin1(name), value.toBool());
        }
    }
    // An absent key reads as an invalid variant.
    auto v = [&values](const char* name) { return values.value(QString::fromLatin1(name)); };
    // Each signal takes its values in its own fixed order, which is not the order of the tables:
    // for example, BrightnessMode comes before Brightness.
    emit settings1Received(v("Language"), v("DateFormat"), v("TimeFormat"), v("VisualizationMode"), v("IsHighContrast"),
        v("IsTapHandlerEnabled"), v("IsShowTimeOfDay"), v("IsCheckFalseStart"));
    emit settings2Received(
        v("IsGenerateStart"), v("OffMode"), v("IsSkipOutOfWindow"), v("IsRestartWithNextMinute"), v("DelayFalseStart"));
    emit settings3Received(v("OutputSoundVolume"), v("DisplayboardMode"), v("PowerSaveTime"), v("BrightnessMode"),
        v("Brightness"), v("DisplayboardTimeColor"));
}

// Each entry is a JSON string that holds a sequence object as text; it is parsed only when
// JsonTextScreen accepts it.
QVariantList Backend::sequenceList(const QJsonArray& sequences)
{
    QVariantList list;
    for (const QJsonValue& entry : sequences) {
        // An entry that is not a string gives empty text, which then reads as an empty object.
        const QByteArray text = entry.toString().toUtf8();
        QJsonObject document;
        if (Vl::Common::JsonTextScreen::isSafeToParse(text))
            document = QJsonDocument::fromJson(text).object();
        QVariantMap map;
        // An unreadable entry still adds a map with an empty name and id, so the list has one map
        // per input entry.
        map.insert(key("SequenceName"), document.value(key("SequenceName")).toString());
        map.insert(key("SequenceId"), document.value(key("SequenceId")).toString());
        list << map;
    }
    return list;
}
