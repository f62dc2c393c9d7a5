/*
 * Keeps the device's settings in the settings store and plays tones, while the other hardware
 * queries return fixed values or do nothing. The constructor picks a tone sink and builds one
 * AudioOutput worker per kToneTable entry, all sharing m_toneMutex; the destructor drops the sink
 * before deleting the workers. m_sinkMutex guards the sink and the audibility flags, because the
 * sink's observer runs on the tone output's thread. loadSettings reads every stored value and then
 * marks the hardware started, so that an inaudible sink is reported to the operator only from then
 * on. Drive listings are compared against m_driveSnapshot to raise devicesConnectedChanged.
 */
#include "device/systemhw.h"

#include "app/application.h"
#include "core/exceptionhandler.h"
#include "core/sharedapplication.h"
#include "core/utils.h"
#include "device/audiooutput.h"
#include "device/drivelist.h"
#include "device/tonesink.h"
#include "device/tonesinkchooser.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QVariantMap>

#include <exception>
#include <limits>

namespace Vl::Tavix3::UI {

namespace {
const QString kIsKeyBeepOn = QStringLiteral("IsKeyBeepOn");
const QString kPowerSaveTime = QStringLiteral("PowerSaveTime");
const QString kBrightness = QStringLiteral("Brightness");
const QString kBrightnessMode = QStringLiteral("BrightnessMode");
const QString kWifiPasswords = QStringLiteral("WifiPasswords");
const QString kIsWifiEnabled = QStringLiteral("IsWifiEnabled");
const QString kOutputSoundVolume = QStringLiteral("OutputSoundVolume");
// The two brightness modes readChoice accepts; in mode 0 brightness() gives m_autoBrightness
// instead of the stored value.
constexpr int kAutoBrightness = 0;
constexpr int kManualBrightness = 1;
} // namespace

SystemHw::SystemHw(QObject* parent)
    : QObject(parent)
    , m_settings(QStringLiteral("Velmora"), QStringLiteral("Orvane"))
{
    // The choice carries the sink and whether it can be heard; an inaudible choice is only
    // reported once loadSettings has run.
    const ToneSinkChooser::Choice tones
        = ToneSinkChooser::choose(ToneSinkChooser::forcedChoice(), ToneSinkChooser::platformOutputs());
    setToneSink(tones.sink, tones.audible);
    // Eleven table entries give eleven workers, each a Qt child of this object and each handed the
    // same mutex.
    for (const auto& tone : kToneTable)
        m_audioOutputs.push_back(new AudioOutput(&m_toneMutex, tone.frequencyHz, tone.durationMs, this));
}

// The tone workers go first, while the mutex they were handed still exists.
SystemHw::~SystemHw()
{
    // Detaching the sink first takes its observer back, so no audibility call is posted to this
    // object while it is being torn down.
    setToneSink(nullptr);
    for (AudioOutput* output : m_audioOutputs)
        delete output;
    m_audioOutputs.clear();
}

void SystemHw::setSound(uint freq_hz, uint duration_ms)
{
    // The shared_ptr copy keeps the sink alive through start even if setToneSink swaps it on
    // another thread meanwhile.
    const std::shared_ptr<ToneSink> sink = toneSink();
    if (!sink)
        return;
    // A failing sink is only reported, so the QML caller never sees the exception.
    try {
        sink->start(freq_hz, duration_ms);
    } catch (const std::exception& e) {
        VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::SystemHw::setSound");
    }
}

void SystemHw::setToneSink(std::shared_ptr<ToneSink> sink, bool audible)
{
    QMutexLocker locker(&m_sinkMutex);
    // Once this returns the old sink calls no more; its calls come from the tone output's thread.
    if (m_toneSink)
        m_toneSink->setAudibilityObserver(nullptr);
    m_toneSink = std::move(sink);
    if (m_toneSink)
        m_toneSink->setAudibilityObserver([this](bool nowAudible) {
            QMetaObject::invokeMethod(
                this, [this, nowAudible]() { toneAudibilityChanged(nowAudible); }, Qt::QueuedConnection);
        });
    // A sink whose device is not there yet (a sound card whose server has not answered, with the
    // log standing in) cannot be heard now; the observer tells when that changes.
    m_tonesAudible = audible && (!m_toneSink || m_toneSink->isAudible());
}

// At hardware start, when the screens already listen to the info bar, and each time tones can no
// longer be heard after that; once for each time.
void SystemHw::reportInaudibleTones()
{
    {
        QMutexLocker locker(&m_sinkMutex);
        // Nothing is said while tones are audible, after they were already reported, or before
        // loadSettings set m_hardwareStarted; an inaudible sink at construction is thus reported
        // exactly once, from loadSettings.
        if (m_tonesAudible || m_inaudibleTonesReported || !m_hardwareStarted)
            return;
        // The flag is set under the lock so that two racing callers report once, while the message
        // itself is shown outside the lock.
        m_inaudibleTonesReported = true;
    }
    qWarning() << "Tones cannot be played: no sound card or PC speaker answers; tones go to the log";
    Utils::showInfoMessage(tr("No sound output: tones are not heard"), 10000, Utils::kErrorColor);
}

void SystemHw::toneAudibilityChanged(bool audible)
{
    bool wasReported = false;
    {
        QMutexLocker locker(&m_sinkMutex);
        m_tonesAudible = audible;
        // Regaining sound clears the reported flag so a later loss is told again; "played again"
        // only follows a loss that was told, e.g. a loss and recovery before loadSettings show
        // nothing.
        if (audible) {
            wasReported = m_inaudibleTonesReported;
            m_inaudibleTonesReported = false;
        }
    }
    if (!audible) {
        reportInaudibleTones();
    } else if (wasReported) {
        qInfo() << "Tones can be played again";
        Utils::showInfoMessage(tr("Tones can be played again"), 10000, Utils::kDoneColor);
    }
}

std::shared_ptr<ToneSink> SystemHw::toneSink() const
{
    QMutexLocker locker(&m_sinkMutex);
    return m_toneSink;
}

void SystemHw::loadSettings()
{
    // Every value is brought into its range as it is read (AppSettingsStore): minutes are never
    // negative, percentages lie from 0 to 100, the mode is automatic or manual.
    m_settings.read(kIsKeyBeepOn, m_isKeyBeepOn);
    // Minutes from 0 up to the largest int; percentages below are kept within 0 to 100.
    m_settings.readQuantity(kPowerSaveTime, m_powerSaveTime, 0, std::numeric_limits<int>::max());
    m_settings.readQuantity(kBrightness, m_brightness, 0, 100);
    m_settings.readChoice(kBrightnessMode, m_brightnessMode,
        [](qint64 value) { return value == kAutoBrightness || value == kManualBrightness; });
    QString passwords;
    // A missing or empty entry leaves the map as it is; otherwise the map is replaced, and text
    // that is not a JSON object leaves it empty, with non-string values read as empty passwords.
    if (m_settings.read(kWifiPasswords, passwords) && !passwords.isEmpty()) {
        m_wifiPasswords.clear();
        const QJsonObject object = QJsonDocument::fromJson(passwords.toUtf8()).object();
        for (auto it = object.begin(); it != object.end(); ++it)
            m_wifiPasswords.insert(it.key(), it.value().toString());
    }
    // Read for the device's sake; the Wi-Fi of this build stays off whatever it holds.
    bool isWifiEnabled = false;
    m_settings.read(kIsWifiEnabled, isWifiEnabled);
    m_settings.readQuantity(kOutputSoundVolume, m_outputSoundVolume, 0, 100);
    setOutputSoundVolume(m_outputSoundVolume);

    // Fixed battery state: full, on a valid external supply, signalled on each load.
    m_batteryPerc = 100;
    emit batteryPercChanged(100);
    m_isExtSupplyValid = true;
    emit isExtSupplyValidChanged(true);
    // A stored brightness of 0 becomes 50 in memory only; nothing is written back or signalled.
    if (m_brightness == 0)
        m_brightness = 50;
    {
        QMutexLocker locker(&m_sinkMutex);
        // Set only now, so reportInaudibleTones below may finally tell a sink found inaudible
        // earlier.
        m_hardwareStarted = true;
    }
    reportInaudibleTones();
}

void SystemHw::setHwSynchroAtTime(qint64, int, int) { }

bool SystemHw::activateBatteryCalibration()
{
    // Always refused; the message appears only while a shared application exists.
    if (const QSharedPointer<Application> application = sharedApplication())
        application->messageBox()->show(tr("Calibration is not allowed in emulator mode"), 3000);
    return false;
}

void SystemHw::touchListenerListenTo(QObject* object) { m_touchListener.listenTo(object); }

void SystemHw::setDriveSource(DriveSource source) { m_driveSource = std::move(source); }

std::optional<QStringList> SystemHw::currentDrives() const { return DriveList::paths(m_driveSource); }

QVariantList SystemHw::mountedVolumes()
{
    // Drives that do not answer list nothing, and the snapshot stays as it was.
    const std::optional<QVariantList> volumes = DriveList::volumes();
    // Unanswering drives give an empty list and leave the snapshot untouched.
    if (!volumes)
        return {};
    if (const std::optional<QStringList> drives = currentDrives())
        m_driveSnapshot = *drives;
    return *volumes;
}

QStringList SystemHw::drives()
{
    if (const std::optional<QStringList> drives = currentDrives())
        m_driveSnapshot = *drives;
    // When the drives do not answer, this is the last listing, which is empty until one succeeds.
    return m_driveSnapshot;
}

void SystemHw::checkForDriveChanges()
{
    const std::optional<QStringList> current = currentDrives();
    if (!current)
        return;
    // The snapshot stays as it was: the change is reported until the drives are listed again.
    bool changed = current->size() != m_driveSnapshot.size();
    for (const QString& path : *current)
        changed = changed || !m_driveSnapshot.contains(path);
    if (changed)
        emit devicesConnectedChanged();
}

// Fixed values whatever interface is named.
QString SystemHw::getCurrentIPAddress(const QString&) const { return QStringLiteral("127.0.0.1"); }

QString SystemHw::getCurrentSubnetMask(const QString&) const { return QStringLiteral("255.255.255.0"); }

QString SystemHw::getCurrentModeStr(const QString&) const { return QStringLiteral("DHCP"); }

void SystemHw::disableCalibration()
{
    try {
        m_isInCalibration = false;
        emit isInCalibrationChanged();
    } catch (const std::exception&) {
        if (const QSharedPointer<Application> application = sharedApplication())
            application->messageBox()->show(tr("Error deactivating battery calibration"), 3000);
    }
}

QString SystemHw::getWifiPassword(const QString& wifiName)
{
    // An unknown network is remembered (in memory only) with an empty password.
    return m_wifiPasswords[wifiName];
}

void SystemHw::setWifiPassword(const QString& wifiName, const QString& password)
{
    // The whole map is written back as one compact JSON object string, the form loadSettings
    // parses.
    m_wifiPasswords.insert(wifiName, password);
    QJsonObject object;
    for (auto it = m_wifiPasswords.cbegin(); it != m_wifiPasswords.cend(); ++it)
        object.insert(it.key(), it.value());
    m_settings.setValue(kWifiPasswords, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

void SystemHw::clearAllBT() { Utils::showInfoMessage(tr("DONE!"), 3000, Utils::kDoneColor); }

void SystemHw::setPowerSaveTime(int value)
{
    // An unchanged value is neither stored nor signalled; the other setters below follow the same
    // rule.
    if (m_powerSaveTime == value)
        return;
    m_powerSaveTime = value;
    m_settings.setValue(kPowerSaveTime, value);
    emit powerSaveTimeChanged();
}

// m_autoBrightness is only given its initial 0 in this class, so automatic mode reports 0.
ushort SystemHw::brightness() const { return m_brightnessMode == kAutoBrightness ? m_autoBrightness : m_brightness; }

void SystemHw::setBrightness(ushort value)
{
    // Ignored outside manual mode, so in automatic mode the stored manual value stays as it is.
    if (m_brightness == value || m_brightnessMode != kManualBrightness)
        return;
    m_brightness = value;
    m_settings.setValue(kBrightness, int(value));
    emit brightnessChanged();
}

void SystemHw::setBrightnessMode(int value)
{
    if (m_brightnessMode == value)
        return;
    m_brightnessMode = value;
    m_settings.setValue(kBrightnessMode, value);
    emit brightnessModeChanged();
}

void SystemHw::setTouchEnabled(bool value)
{
    if (m_touchListener.isTouchEnabled() == value)
        return;
    m_touchListener.setTouchEnabled(value);
    emit touchEnabledChanged();
}

void SystemHw::setIsInStandby(bool value)
{
    if (m_isInStandby == value)
        return;
    m_isInStandby = value;
    // Standby is passed on to the touch listener as well.
    m_touchListener.setStandby(value);
    emit isInStandbyChanged();
}

void SystemHw::setBatteryCalibrationMessage(const QString& value)
{
    if (m_batteryCalibrationMessage == value)
        return;
    m_batteryCalibrationMessage = value;
    emit batteryCalibrationMessageChanged();
}

void SystemHw::setWifiStatus(const QString& value)
{
    if (m_wifiStatus == value)
        return;
    m_wifiStatus = value;
    emit wifiStatusChanged();
}

void SystemHw::setWifiSignalLevel(int value)
{
    if (m_wifiSignalLevel == value)
        return;
    m_wifiSignalLevel = value;
    emit wifiSignalLevelChanged();
}

void SystemHw::setIsBluetoothDeviceConnected(bool value)
{
    if (m_isBluetoothDeviceConnected == value)
        return;
    m_isBluetoothDeviceConnected = value;
    emit isBluetoothDeviceConnectedChanged();
}

void SystemHw::setBluetoothDeviceConnectedName(const QString& value)
{
    if (m_bluetoothDeviceName == value)
        return;
    m_bluetoothDeviceName = value;
    // A name change raises isBluetoothDeviceConnectedChanged, the notify signal the property
    // declares for the name.
    emit isBluetoothDeviceConnectedChanged();
}

void SystemHw::setOutputSoundVolume(int value)
{
    if (m_outputSoundVolume != value) {
        m_outputSoundVolume = value;
        m_settings.setValue(kOutputSoundVolume, value);
        emit outputSoundVolumeChanged();
    }
    // The loudspeaker-volume hook of the device has nothing to drive here.
}

} // namespace Vl::Tavix3::UI
