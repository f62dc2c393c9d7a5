// The application object's settings: start-up bookkeeping, loading, the persisted setters,
// the reset to defaults and the Settings message.
#include "app/application.h"

#include "core/logfilewriter.h"
#include "core/version.h"
#include "device/gps.h"
#include "device/systemhw.h"
#include "remote/serial.h"
#include "sequence/sema.h"
#include "sequence/displayboardenum.h"
#include "sequence/semaenum.h"
#include "time/datetime.h"

#include <QDebug>
#include <QGuiApplication>
#include <QJsonObject>

#include <functional>

namespace Vl::Tavix3::UI {

namespace {

// Key names in the settings store; the Settings message built in settingsMessage uses its own
// literal names, which need not match these.
const QString kApplicationCorrectlyClosed = QStringLiteral("ApplicationCorrectlyClosed");
const QString kVersion = QStringLiteral("Version");
const QString kIsSynchronized = QStringLiteral("IsSynchronized");
const QString kCurrentLanguage = QStringLiteral("CurrentLanguage");
const QString kDateFormat = QStringLiteral("DateFormat");
const QString kTimeFormat = QStringLiteral("TimeFormat");
const QString kIsHighContrast = QStringLiteral("isHighContrast");
const QString kIsTapHandlerEnabled = QStringLiteral("IsTapHandlerEnabled");
const QString kRepetitionTimeIndex = QStringLiteral("RepetitionTimeIndex");
const QString kRepetitionTime1 = QStringLiteral("RepetitionTime1");
const QString kRepetitionTime2 = QStringLiteral("RepetitionTime2");
const QString kRepetitionTime3 = QStringLiteral("RepetitionTime3");
const QString kDisplayboardMode = QStringLiteral("DisplayboardMode");
const QString kDisplayboardTimeColor = QStringLiteral("DisplayboardTimeColor");

// The last version whose settings are kept after an upgrade.
const QVersionNumber kOldestCompatibleVersion(1, 2, 26);
// The longest repetition time is one tick short of a whole day, so the clamp in loadRepetitionTime
// can never let a stored time reach a full day.
static_assert(Application::kMaxRepetitionTime == DateTime::kTicksPerDay - 1);

// Accepts the numbers 0 to MAX_LANGUAGE - 1 and also NO_LANGUAGE, wherever that constant lies.
bool isLanguage(qint64 value)
{
    return (value >= 0 && value < OrvaneEnum::MAX_LANGUAGE) || value == OrvaneEnum::NO_LANGUAGE;
}

// A choice among the numbers 0 to count - 1.
std::function<bool(qint64)> below(int count)
{
    // Each call makes a fresh predicate holding its own count: below(3) accepts 0, 1 and 2 and
    // rejects 3 and -1.
    return [count](qint64 value) { return value >= 0 && value < count; };
}

// Only the three listed colours pass; any other stored number fails the check, and loadChoice then
// leaves the member unchanged.
bool isTimeColor(qint64 value)
{
    return value == DisplayboardEnum::DISP_COLOR_RED || value == DisplayboardEnum::DISP_COLOR_GREEN
        || value == DisplayboardEnum::DISP_COLOR_BLUE;
}

// The value is read into a local first, so the atomic member is written once, and only when the
// store reports success; a missing or unreadable key keeps whatever the member already holds.
template <typename T>
void loadAtomic(const AppSettingsStore& store, const QString& key, std::atomic<T>& member)
{
    T value{};
    if (store.read(key, value))
        member = value;
}

// The same pattern as loadAtomic, with the range check done by readChoice through isValid; a
// stored value that fails it leaves the member as it was.
void loadChoice(const AppSettingsStore& store, const QString& key, std::atomic<int>& member,
    const std::function<bool(qint64)>& isValid)
{
    int value = 0;
    if (store.readChoice(key, value, isValid))
        member = value;
}

// The upper bound passed to readQuantity is itself floored to a whole second, so a value accepted
// here never exceeds the largest whole-second time below a day.
void loadRepetitionTime(const AppSettingsStore& store, const QString& key, std::atomic<qint64>& member)
{
    qint64 value = 0;
    if (!store.readQuantity(key, value, 0, DateTime::floorToSecond(Application::kMaxRepetitionTime)))
        return;
    // Runs start on whole seconds, the moments at which the lights change. A repetition time stored
    // with a fraction of a second (clients could once set one) is taken as the whole seconds that the
    // screens and the clients are shown of it; the file keeps what it holds.
    const qint64 whole = DateTime::floorToSecond(value);
    // With 50000 ticks a second, as the 10000 ticks = 0.2 s delay in the synchronisation code
    // implies, a stored 75000 is used as 50000, and this warning is logged.
    if (whole != value) {
        qWarning().noquote() << QStringLiteral("Setting %1=%2 in %3 has a fraction of a second: %4 is used")
                                    .arg(key)
                                    .arg(value)
                                    .arg(store.fileName())
                                    .arg(whole);
    }
    // Only the member takes the floored value; the store is not written back.
    member = whole;
}

} // namespace

// Each of the three steps has its own try block, so an exception in one is reported and the later
// steps still run.
void Application::startUpBookkeeping()
{
    try {
        // The flag read here is the previous run's value; writing false straight after means the
        // store holds false until something writes true again.
        if (m_appSettings.contains(kApplicationCorrectlyClosed))
            m_applicationCorrectlyClosed = m_appSettings.value(kApplicationCorrectlyClosed).toBool();
        m_appSettings.setValue(kApplicationCorrectlyClosed, false);
    } catch (const std::exception& e) {
        // The context text names the constructor because this bookkeeping runs as part of the
        // application's construction.
        VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::Application::Application");
    }

    try {
        // When no version is stored, m_storedVersion keeps its default empty value, so a first
        // start counts as a version change.
        const QVersionNumber running = QVersionNumber::fromString(getVersion());
        if (m_appSettings.contains(kVersion))
            m_storedVersion = QVersionNumber::fromString(m_appSettings.value(kVersion).toString());
        // The normalized form drops trailing zero segments; setValue's result decides below
        // whether the log may be cleared.
        const bool versionStored = m_appSettings.setValue(kVersion, running.normalized().toString());
        m_versionChanged = m_storedVersion != running;
        // The log is cleared once per new version. A version that cannot be stored would make
        // every start a new version and clear the log each time, the record of a crash before
        // this start included: it is kept then.
        const QVariant logFile = qApp ? qApp->property("LOGFILE") : QVariant();
        // Removed by the log file's own thread: a data folder that does not answer is not waited for.
        if (m_versionChanged && versionStored && logFile.isValid())
            LogFileWriter::remove(logFile.toString());
    } catch (const std::exception& e) {
        VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::Application::Application");
    }

    try {
        // Ticks of the device clock and of the system clock are compared; a difference within
        // ±3000000 ticks counts as close enough.
        const qint64 now = DateTime::qDateTimeToTicks(QDateTime::currentDateTime());
        const qint64 difference = DateTime::getDateTime() - now;
        // The device clock is kept only after an unclean close with the two clocks close;
        // otherwise it is set from the system clock and the stored synchronised flag is cleared.
        if (!m_applicationCorrectlyClosed && difference >= -3000000 && difference <= 3000000) {
            if (!m_appSettings.contains(kIsSynchronized))
                m_appSettings.setValue(kIsSynchronized, false);
        } else {
            // The second argument is the time of day, taken as the remainder of now within one
            // day.
            DateTime::setDateTime(now, now % DateTime::kTicksPerDay, 0, 0, 0);
            m_appSettings.setValue(kIsSynchronized, false);
        }
        m_isSynchronized = true;
    } catch (const std::exception& e) {
        VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::Application::Application");
    }
}

// Returns false only when an exception stops loading; in that case the reset below is skipped and
// the settings loaded before the failure stay.
bool Application::loadSettings()
{
    try {
        // Every value is brought into its range as it is read (AppSettingsStore).
        loadChoice(m_appSettings, kCurrentLanguage, m_currentLanguage, isLanguage);
        loadChoice(m_appSettings, kDateFormat, m_dateFormat, below(OrvaneEnum::MAX_DATE_FORMAT));
        loadChoice(m_appSettings, kTimeFormat, m_timeFormat, below(OrvaneEnum::MAX_TIME_FORMAT));
        // Engine choices are validated here but passed on under the same key; without an engine
        // they are neither read nor applied.
        loadEngineChoice(QStringLiteral("VisualizationMode"), below(SemaEnum::MAX_VISUALIZATION_MODE));
        loadAtomic(m_appSettings, kIsHighContrast, m_isHighContrast);
        loadAtomic(m_appSettings, kIsTapHandlerEnabled, m_isTapHandlerEnabled);
        // Flags go to the engine as stored, unchecked, and only when their key exists.
        for (const char* key : { "IsShowTimeOfDay", "IsCheckFalseStart", "IsGenerateStart" })
            loadEngineFlag(QLatin1String(key));
        loadEngineChoice(QStringLiteral("OffMode"), below(SemaEnum::MAX_SEMA_OFF_MODE));
        for (const char* key : { "IsSkipOutOfWindow", "IsRestartWithNextMinute" })
            loadEngineFlag(QLatin1String(key));
        int delay = 0;
        // The delay is read as a quantity limited to 0 to Sema::kMaxDelayFalseStart before the
        // engine sees it.
        if (m_sema && m_appSettings.readQuantity(QStringLiteral("DelayFalseStart"), delay, 0, Sema::kMaxDelayFalseStart))
            m_sema->loadSetting(QStringLiteral("DelayFalseStart"), delay);
        loadEngineChoice(QStringLiteral("SequenceMode"), below(SemaEnum::MAX_SEQUENCE_MODE));
        // The index selects one of the three repetition times, so only 0, 1 and 2 are accepted.
        loadChoice(m_appSettings, kRepetitionTimeIndex, m_repetitionTimeIndex, below(3));
        loadRepetitionTime(m_appSettings, kRepetitionTime1, m_repetitionTime1);
        loadRepetitionTime(m_appSettings, kRepetitionTime2, m_repetitionTime2);
        loadRepetitionTime(m_appSettings, kRepetitionTime3, m_repetitionTime3);

        // This follows the index and all three times, because getRepetitionTime reads them to pick
        // the time given to the engine.
        if (m_sema)
            m_sema->loadRepetitionTime(getRepetitionTime());

        loadChoice(m_appSettings, kDisplayboardMode, m_displayboardMode, below(2));
        // The time colour 7 (white), which the board cannot show for the time, is one of these.
        loadChoice(m_appSettings, kDisplayboardTimeColor, m_displayboardTimeColor, isTimeColor);

        // Runs after every engine setting above has been passed on.
        if (m_sema)
            m_sema->loadSavedData();
    } catch (const std::exception& e) {
        VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::Application::loadSettings");
        return false;
    }

    // After an upgrade from an old version the operator is offered the defaults; during the
    // start-up there is no window yet, so the question counts as declined.
    if (m_versionChanged && m_storedVersion < kOldestCompatibleVersion)
        resetToDefault();
    // Also returned when the reset was declined.
    return true;
}

// Reads a validated choice under key and hands it to the engine under the same key; does nothing
// without an engine.
void Application::loadEngineChoice(const QString& key, const std::function<bool(qint64)>& isValid)
{
    int value = 0;
    if (m_sema && m_appSettings.readChoice(key, value, isValid))
        m_sema->loadSetting(key, value);
}

// Unlike loadEngineChoice, the stored value is passed as it is, with no range check.
void Application::loadEngineFlag(const QString& key)
{
    if (m_sema && m_appSettings.contains(key))
        m_sema->loadSetting(key, m_appSettings.value(key));
}

// Flushes the store; only setIsSynchronized calls this at once, while the other setters rely on a
// later sync.
void Application::saveSettings()
{
    try {
        m_appSettings.sync();
    } catch (const std::exception& e) {
        VL_REPORT_EXCEPTION(e, "Vl::Tavix3::UI::Application::saveSettings");
    }
}

// No range check: a language that loadLanguage does not handle leaves its translator removed, so
// texts show untranslated. The value is stored before loadLanguage runs.
void Application::setCurrentLanguage(int language)
{
    if (m_currentLanguage == language)
        return;
    m_appSettings.setValue(kCurrentLanguage, language);
    m_currentLanguage = language;
    loadLanguage();
    emit currentLanguageChanged();
}

void Application::setDateFormat(int value)
{
    // exchange stores the new value and returns the old one in a single step, so an unchanged
    // value writes nothing and emits nothing.
    if (m_dateFormat.exchange(value) == value)
        return;
    m_appSettings.setValue(kDateFormat, value);
    emit dateFormatChanged();
    // The derived format strings depend on this value, so their change signals are emitted too.
    emit dateFormatStringChanged();
    emit dateTimeFormatStringChanged();
}

void Application::setTimeFormat(int value)
{
    if (m_timeFormat.exchange(value) == value)
        return;
    m_appSettings.setValue(kTimeFormat, value);
    emit timeFormatChanged();
    emit timeFormatStringChanged();
    emit dateTimeFormatStringChanged();
}

void Application::setIsHighContrast(bool value)
{
    if (m_isHighContrast.exchange(value) == value)
        return;
    m_appSettings.setValue(kIsHighContrast, value);
    emit isHighContrastChanged();
}

void Application::setIsTapHandlerEnabled(bool value)
{
    if (m_isTapHandlerEnabled.exchange(value) == value)
        return;
    m_appSettings.setValue(kIsTapHandlerEnabled, value);
    emit isTapHandlerEnabledChanged();
}

void Application::setIsSynchronized(bool value)
{
    if (m_isSynchronized.exchange(value) == value)
        return;
    m_appSettings.setValue(kIsSynchronized, value);
    // The synchronised flag is written to the file at once, not left for a later sync.
    saveSettings();
    emit isSynchronizedChanged();
}

// The test reads the mode before the exchange below, so the engine is stopped only when entering
// display-board mode from another mode.
void Application::setDisplayboardMode(int value)
{
    // In display-board mode the engine neither draws nor fires while a timing screen is shown: a run
    // ends, as the operator's stop ends it, before the mode changes.
    if (value == OrvaneEnum::DISPLAYBOARD_MODE && m_displayboardMode != OrvaneEnum::DISPLAYBOARD_MODE && m_sema)
        m_sema->setSequenceStatus(false);
    if (m_displayboardMode.exchange(value) == value)
        return;
    m_appSettings.setValue(kDisplayboardMode, value);
    emit displayboardModeChanged();
    emit reloadMenuModel(QString());
}

void Application::setDisplayboardTimeColor(int value)
{
    if (m_displayboardTimeColor.exchange(value) == value)
        return;
    m_appSettings.setValue(kDisplayboardTimeColor, value);
    emit displayboardTimeColorChanged();
}

// No range check or flooring here, unlike the values read at start-up.
void Application::setRepetitionTime1(qlonglong value)
{
    if (m_repetitionTime1.exchange(value) == value)
        return;
    m_appSettings.setValue(kRepetitionTime1, value);
    emit repetitionTime1Changed();
}

void Application::setRepetitionTime2(qlonglong value)
{
    if (m_repetitionTime2.exchange(value) == value)
        return;
    m_appSettings.setValue(kRepetitionTime2, value);
    emit repetitionTime2Changed();
}

void Application::setRepetitionTime3(qlonglong value)
{
    if (m_repetitionTime3.exchange(value) == value)
        return;
    m_appSettings.setValue(kRepetitionTime3, value);
    emit repetitionTime3Changed();
}

// Any index other than 1 or 2 selects the first time.
qlonglong Application::getRepetitionTime() const
{
    switch (m_repetitionTimeIndex) {
    case 1:
        return m_repetitionTime2;
    case 2:
        return m_repetitionTime3;
    default:
        return m_repetitionTime1;
    }
}

// Writes into the slot selected by the current index, through its setter, so the stored value and
// its signal follow.
void Application::setRepetitionTime(qint64 ticks)
{
    switch (m_repetitionTimeIndex) {
    case 1:
        setRepetitionTime2(ticks);
        break;
    case 2:
        setRepetitionTime3(ticks);
        break;
    default:
        setRepetitionTime1(ticks);
        break;
    }
}

// Walks from the requested index in the direction of the change, wrapping 3 to 0 and -1 to 2,
// until it finds a time that is not zero and not below the engine's minimum. If none qualifies, it
// stops back at the old index. Example: old 1, requested 2, third time 0: 2 fails, the walk wraps
// to 0, and it stops there if the first time is usable.
void Application::setRepetitionTimeIndex(int index)
{
    const int oldIndex = m_repetitionTimeIndex;
    if (index == oldIndex)
        return;
    const int step = index > oldIndex ? 1 : -1;
    const qint64 minimum = m_sema ? m_sema->getMinRepetitionTime() : 0;
    int candidate = index;
    for (;;) {
        if (candidate >= 3)
            candidate = 0;
        else if (candidate < 0)
            candidate = 2;
        // Set on each step because getRepetitionTime reads the member to find the candidate's
        // time.
        m_repetitionTimeIndex = candidate;
        const qint64 time = getRepetitionTime();
        if (time != 0 && time >= minimum)
            break;
        if (candidate == oldIndex)
            break;
        candidate += step;
    }
    // Stored and signalled even when the walk ended back at the old index.
    m_appSettings.setValue(kRepetitionTimeIndex, int(m_repetitionTimeIndex));

    if (m_sema) {
        const bool wasRunning = m_sema->sequenceStatus();
        // When the engine reports true for the new time and a run was under way in automatic
        // sequence mode, the run is started again.
        if (m_sema->setRepetitionTime(getRepetitionTime()) && wasRunning && m_sema->sequenceMode() == SemaEnum::SEQUENCE_MODE_AUTO)
            m_sema->setSequenceStatus(true);
    }
    emit repetitionTimeIndexChanged();
}

void Application::resetToDefault()
{
    // During start-up, with no window, the question counts as declined and nothing is reset.
    if (!confirm(tr("Reset to default")))
        return;

    setDateFormat(0);
    setTimeFormat(0);
    setIsHighContrast(false);
    setIsTapHandlerEnabled(false);
    setDisplayboardMode(0);
    setDisplayboardTimeColor(kDefaultDisplayboardTimeColor);

    if (m_gps)
        m_gps->setSyncMode(0);
    if (m_systemHw) {
        m_systemHw->setOutputSoundVolume(10);
        m_systemHw->setPowerSaveTime(1);
        m_systemHw->setBrightnessMode(1);
        m_systemHw->setBrightness(0);
    }

    if (m_sema) {
        m_sema->setVisualizationMode(0);
        m_sema->setIsShowTimeOfDay(true);
        m_sema->setIsCheckFalseStart(true);
        m_sema->setIsGenerateStart(true);
        m_sema->setOffMode(2);
        m_sema->setIsSkipOutOfWindow(false);
        m_sema->setIsRestartWithNextMinute(true);
        m_sema->setDelayFalseStart(0);
        m_sema->setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTO);
    }

    // The times come first, so that the walk to a usable index sees the default times.
    setRepetitionTime1(kDefaultRepetitionTime1);
    setRepetitionTime2(kDefaultRepetitionTime2);
    setRepetitionTime3(kDefaultRepetitionTime3);
    // Returns early when the index is already 0, which is why the engine is given the selected
    // time explicitly just below.
    setRepetitionTimeIndex(0);
    if (m_sema) {
        m_sema->setRepetitionTime(getRepetitionTime());
        m_sema->resetAllIntervals();
    }

    Utils::showInfoMessage(tr("DONE!"), 3000, Utils::kDoneColor);
}

// Hardware fields are present only with a hardware object, and engine fields only with an engine.
QString Application::settingsMessage() const
{
    QJsonObject data;
    if (m_systemHw) {
        // Passing through quint16 turns a negative brightness into its 16-bit form: -1 is sent as
        // 65535.
        data.insert(QStringLiteral("Brightness"), int(quint16(m_systemHw->brightness())));
        data.insert(QStringLiteral("BrightnessMode"), m_systemHw->brightnessMode());
        data.insert(QStringLiteral("OutputSoundVolume"), m_systemHw->outputSoundVolume());
        data.insert(QStringLiteral("PowerSaveTime"), m_systemHw->powerSaveTime());
    }
    data.insert(QStringLiteral("DateFormat"), int(m_dateFormat));
    data.insert(QStringLiteral("DisplayboardMode"), int(m_displayboardMode));
    data.insert(QStringLiteral("DisplayboardTimeColor"), int(m_displayboardTimeColor));
    data.insert(QStringLiteral("IsHighContrast"), bool(m_isHighContrast));
    data.insert(QStringLiteral("IsTapHandlerEnabled"), bool(m_isTapHandlerEnabled));
    data.insert(QStringLiteral("Language"), int(m_currentLanguage));
    data.insert(QStringLiteral("TimeFormat"), int(m_timeFormat));
    if (m_sema) {
        data.insert(QStringLiteral("DelayFalseStart"), m_sema->delayFalseStart());
        data.insert(QStringLiteral("IsCheckFalseStart"), m_sema->isCheckFalseStart());
        data.insert(QStringLiteral("IsGenerateStart"), m_sema->isGenerateStart());
        data.insert(QStringLiteral("IsRestartWithNextMinute"), m_sema->isRestartWithNextMinute());
        data.insert(QStringLiteral("IsShowTimeOfDay"), m_sema->isShowTimeOfDay());
        data.insert(QStringLiteral("IsSkipOutOfWindow"), m_sema->isSkipOutOfWindow());
        data.insert(QStringLiteral("OffMode"), m_sema->offMode());
        data.insert(QStringLiteral("VisualizationMode"), m_sema->visualizationMode());
    }
    return Utils::convertToJSonString(QStringLiteral("Sema"), QStringLiteral("Settings"), data, true);
}

void Application::sendSettings()
{
    const QString text = settingsMessage();
    // Without a serial link the message is built and dropped.
    if (m_serial)
        m_serial->serialOutText(31, 0, text);
}

} // namespace Vl::Tavix3::UI
