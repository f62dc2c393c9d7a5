/*
 * Handles the remote commands that read or change settings and status, passing each to the
 * application's sema, hardware, GPS or display board objects. execute matches the command word and
 * either acts at once or calls a helper. Most reads and writes are wrapped in closures and run on
 * the thread of the object they touch through SerialPathFinder::runOn, by way of runWrites or
 * runOrRefuse, which tell the client when the program is closing or a changed value could not be
 * stored. SetSettings and SetRepetitionTimes first check each item and collect its valid writes,
 * then run that list as one batch per item. Several setters end by emitting
 * backgroundConfigChanged.
 */
#include "remote/settingscommands.h"

#include "app/application.h"
#include "core/appsettingsstore.h"
#include "core/orvaneenum.h"
#include "core/version.h"
#include "device/gps.h"
#include "device/gpsenum.h"
#include "device/systemhw.h"
#include "remote/commandrequest.h"
#include "remote/serialpathfinder.h"
#include "sequence/displayboard.h"
#include "sequence/displayboardenum.h"
#include "sequence/sema.h"
#include "sequence/semaenum.h"
#include "time/datetime.h"

#include <QJsonArray>
#include <QVariantMap>

#include <boost/optional.hpp>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace Vl::Tavix3::UI {

namespace {

using Error = SerialPathFinder::RemoteError;

// The settings of one SetSettings item: the writes in key order and the errors of the keys that
// failed their tests, also in key order.
class SettingsItem
{
public:
    // Holds the item by value; the checks below only queue closures, and nothing is changed until
    // the caller runs writes.
    explicit SettingsItem(const QJsonObject& item)
        : m_item(item)
    {
    }

    // A number key: absent keys are skipped; a value that is no whole number, or fails the test,
    // gets the key's error (when it has one) and is not written.
    void number(const char* key, const std::function<bool(int)>& test, std::optional<Error> error,
        const std::function<void(int)>& write)
    {
        const QJsonValue value = m_item.value(QLatin1String(key));
        if (!CommandRequest::isPresent(value))
            return;
        const std::optional<int> number = CommandRequest::integer(value);
        // A null test accepts any whole number: OutputSoundVolume passes nullptr, so a volume of
        // -5 or 1000 is written as given.
        if (!number || (test && !test(*number))) {
            // With no error given, a failing value is dropped without a word: Brightness 70000
            // fails its test but sends nothing.
            if (error)
                errors.push_back(*error);
            return;
        }
        // The number is captured by value, so the closure needs neither the item nor the JSON
        // value when it runs later on another thread.
        writes.push_back([write, n = *number]() { write(n); });
    }

    // A flag key: only a JSON boolean is written.
    void flag(const char* key, const std::function<void(bool)>& write)
    {
        if (const std::optional<bool> value = CommandRequest::flag(m_item.value(QLatin1String(key))))
            writes.push_back([write, v = *value]() { write(v); });
    }

    // A number of seconds for DelayFalseStart: whole numbers outside 0 to the longest delay the
    // engine can time (negative ones, and those whose milliseconds no timer holds) get the error; a
    // value of another kind (a fraction, a text) is left alone like the other keys without an error
    // of their own.
    void delaySeconds(const char* key, const std::function<void(int)>& write)
    {
        const QJsonValue value = m_item.value(QLatin1String(key));
        if (!value.isDouble())
            return;
        const double seconds = value.toDouble();
        // A fraction such as 2.5 floors to 2, which differs from 2.5, so the key is ignored
        // without an error.
        if (std::floor(seconds) != seconds)
            return;
        // The range is checked on the double before the int conversion below, so a value such as
        // 1e12 gets the error and never reaches int(seconds).
        if (seconds < 0 || seconds > Sema::kMaxDelayFalseStart) {
            errors.push_back(Error::ErrorDelayFalseStart);
            return;
        }
        // The value is whole and within range here, so int(seconds) is exact: 30.0 is written as
        // 30.
        writes.push_back([write, n = int(seconds)]() { write(n); });
    }

    // Filled in the order of the calls made on this item; the caller runs them together in one
    // runWrites batch.
    std::vector<std::function<void()>> writes;
    // Only checks that were given an error add to this list; the caller sends these after the
    // batch has run.
    std::vector<Error> errors;

private:
    QJsonObject m_item;
};

// Both ends are included: inRange(5, 0, 5) and inRange(0, 0, 5) are true, inRange(6, 0, 5) is
// false.
bool inRange(int value, int low, int high) { return value >= low && value <= high; }

// Runs writes, in order, on the thread of context (see SerialPathFinder::runOn) and tells whether
// they ran (none to run is no wait); stored tells whether the settings stores could write every value
// they changed.
bool runWrites(
    SerialPathFinder& server, QObject* context, const std::vector<std::function<void()>>& writes, bool& stored)
{
    // Set before the empty check, so a caller sees stored as true when there was nothing to run or
    // the run was refused.
    stored = true;
    // An item whose keys were all absent or rejected makes no call to runOn and counts as run.
    if (writes.empty())
        return true;
    return server.runOn(context, [&writes, &stored]() {
        // The counter is taken on the thread that runs the writes, before and after them: 3 before
        // and 4 after makes stored false.
        const quint64 failedBefore = AppSettingsStore::failedWritesOnThisThread();
        for (const auto& write : writes)
            write();
        stored = AppSettingsStore::failedWritesOnThisThread() == failedBefore;
    });
}

// Runs effect on the thread of context (see SerialPathFinder::runOn); when the program closes before
// it ran, the client hears so and the result is false. A change the settings store could not write
// is in effect, and the client hears that it is not stored.
bool runOrRefuse(
    SerialPathFinder& server, const CommandRequest& request, QObject* context, const std::function<void()>& effect)
{
    bool stored = true;
    // The single effect runs as a one-element batch, so the same stored check applies to it.
    if (runWrites(server, context, { effect }, stored)) {
        if (!stored)
            server.sendError(request, Error::ErrorSettingsNotStored);
        // True even when the value was not stored, so the caller still sends its reply or emits
        // its signal after ErrorSettingsNotStored.
        return true;
    }
    // On refusal the caller gets false and must send no reply of its own; GetWifiEnabled, for one,
    // then answers only with this error.
    server.sendError(request, Error::ErrorProgramClosing);
    return false;
}

} // namespace

// Returns false when one of the four application objects is missing or the word is unknown; every
// known word returns true, even one answered only with an error.
bool SettingsCommands::execute(SerialPathFinder& server, const CommandRequest& request)
{
    const QSharedPointer<Application> app = server.application();
    // All four objects are checked here, so the helpers below use app->sema(), systemHw(), gps()
    // and displayboard() without checking them again.
    if (!app || !app->sema() || !app->systemHw() || !app->gps() || !app->displayboard())
        return false;
    Sema* sema = app->sema();
    SystemHw* hw = app->systemHw();
    GPS* gps = app->gps();
    const QString& word = request.command();

    if (word == QLatin1String("DisplayboardOutput")) {
        displayboardOutput(server, request);
    } else if (word == QLatin1String("SetSema")) {
        setSema(server, request);
    } else if (word == QLatin1String("SetMessage")) {
        setMessage(server, request);
    } else if (word == QLatin1String("GetStatus")) {
        // The status message itself is the answer.
        sema->sendStatus(true);
    } else if (word == QLatin1String("SetEnableOutputStatus")) {
        // Enabling sends one status at once; disabling, below, sends none.
        sema->sendStatus(true);
        sema->setIsOutputStatusEnabled(true);
    } else if (word == QLatin1String("SetDisableOutputStatus")) {
        sema->setIsOutputStatusEnabled(false);
    } else if (word == QLatin1String("ClearOldStatus")) {
        sema->clearSentStatus();
    } else if (word == QLatin1String("SetSettings")) {
        setSettings(server, request);
    } else if (word == QLatin1String("GetSettings")) {
        // An empty result means the read was refused by runOn, the only case in which
        // currentSettings gives none.
        if (const std::optional<QJsonObject> settings = currentSettings(server))
            server.sendReply(request, *settings);
        else
            server.sendError(request, Error::ErrorProgramClosing);
    } else if (word == QLatin1String("GetRepetitionTimes")) {
        getRepetitionTimes(server, request);
    } else if (word == QLatin1String("SetRepetitionTimes")) {
        setRepetitionTimes(server, request);
    } else if (word == QLatin1String("GetVersionNumber")) {
        server.sendReply(request, { { QStringLiteral("VersionNumber"), getVersion() } });
    } else if (word == QLatin1String("GetSerialNumber")) {
        server.sendReply(request, { { QStringLiteral("SerialNumber"), app->getSerialNumber() } });
    } else if (word == QLatin1String("SetEnableWifi") || word == QLatin1String("SetDisableWifi")) {
        // One branch serves both words; enable is true only for SetEnableWifi.
        const bool enable = word == QLatin1String("SetEnableWifi");
        // The signal is emitted only when the change ran; a refusal has already been answered by
        // runOrRefuse.
        if (runOrRefuse(server, request, hw, [hw, enable]() { hw->setIsWifiEnabled(enable); }))
            emit app->backgroundConfigChanged();
    } else if (word == QLatin1String("GetWifiEnabled")) {
        // This initial false is never sent: the reply goes out only after the read has run.
        bool enabled = false;
        if (runOrRefuse(server, request, hw, [hw, &enabled]() { enabled = hw->isWifiEnabled(); }))
            server.sendReply(request, { { QStringLiteral("IsEnabled"), enabled } });
    } else if (word == QLatin1String("SetNetwork")) {
        setNetwork(server, request);
    } else if (word == QLatin1String("GetNetworkList")) {
        getNetworkList(server, request);
    } else if (word == QLatin1String("GetEthernetSettings") || word == QLatin1String("GetWifiSettings")
        || word == QLatin1String("SetEthernetSettings") || word == QLatin1String("SetWiFiSettings")) {
        // Known words without an effect in this build.
    } else if (word == QLatin1String("GetGPSEnabled")) {
        bool enabled = false;
        if (runOrRefuse(server, request, gps, [gps, &enabled]() { enabled = gps->isEnabled(); }))
            server.sendReply(request, { { QStringLiteral("IsEnabled"), enabled } });
    } else if (word == QLatin1String("SetGPSSyncMode")) {
        setGpsSyncMode(server, request);
    } else if (word == QLatin1String("GetGPSSyncMode")) {
        int mode = 0;
        if (runOrRefuse(server, request, gps, [gps, &mode]() { mode = gps->syncMode(); }))
            server.sendReply(request, { { QStringLiteral("GPSSyncMode"), mode } });
    } else if (word == QLatin1String("SetGPSTimeZoneShift")) {
        setGpsTimeZoneShift(server, request);
    } else if (word == QLatin1String("GetGPSTimeZoneShift")) {
        int shift = 0;
        if (runOrRefuse(server, request, gps, [gps, &shift]() { shift = gps->timeZoneShift(); }))
            server.sendReply(request, { { QStringLiteral("GPSTimeZoneShift"), shift } });
    } else if (word == QLatin1String("SetStartOscillatorCalibration")) {
        // The result is not needed here: a refusal is already answered with ErrorProgramClosing,
        // and a successful run sends no reply.
        runOrRefuse(server, request, gps, [gps]() { gps->execCalibration(); });
    } else if (word == QLatin1String("SetStartTestOscillatorCalibration")) {
        runOrRefuse(server, request, gps, [gps]() { gps->checkCalibration(); });
    } else if (word == QLatin1String("SetStopOscillatorCalibration")
        || word == QLatin1String("SetStopTestOscillatorCalibration")) {
        runOrRefuse(server, request, gps, [gps]() { gps->stopCalibration(); });
    } else {
        // An unknown word is left to the caller, which receives false.
        return false;
    }
    return true;
}

// Ignored without an answer unless the application is in DISPLAYBOARD_MODE and the request has at
// least one item.
void SettingsCommands::displayboardOutput(SerialPathFinder& server, const CommandRequest& request)
{
    const QSharedPointer<Application> app = server.application();
    if (app->displayboardMode() != OrvaneEnum::DISPLAYBOARD_MODE || request.isEmpty())
        return;
    // Only the first item is read; any later items are ignored.
    const QJsonObject item = request.firstItem();
    // Drawn whether or not the screen has opened in time.
    server.showOutputScreen();
    Displayboard* board = app->displayboard();
    const QJsonValue text = item.value(QStringLiteral("Text"));
    // Text takes precedence: an item holding both Text and Clear draws the text and never clears.
    if (CommandRequest::isPresent(text)) {
        const QString shown = SerialPathFinder::boardText(CommandRequest::text(text));
        board->drawText(0, 0, shown, app->displayboardTimeColor(), DisplayboardEnum::DISP_COLOR_OFF,
            DisplayboardEnum::DISP_FONT_BIG, true);
        // The application keeps the text as made by outputText from what was drawn, so its record
        // follows the board.
        app->setDisplayboardOutput(SerialPathFinder::outputText(shown));
    } else if (CommandRequest::isPresent(item.value(QStringLiteral("Clear")))) {
        // Clearing also empties the application's record of the output, matching the blank board.
        board->reset(true);
        app->setDisplayboardOutput(QString());
    }
}

// Color and Sound are required; when either is absent, not a whole number or out of its enum
// range, nothing is shown or played.
void SettingsCommands::setSema(SerialPathFinder& server, const CommandRequest& request)
{
    const QSharedPointer<Application> app = server.application();
    Sema* sema = app->sema();
    const std::optional<int> colour = CommandRequest::integer(request.lastValue(QStringLiteral("Color")));
    // Color is checked before Sound, so a request wrong in both gets only ErrorColor.
    if (!colour || !inRange(*colour, SemaEnum::NO_SEMA_COLOR, SemaEnum::SEMA_COLOR_ALL)) {
        server.sendError(request, Error::ErrorColor);
        return;
    }
    const std::optional<int> sound = CommandRequest::integer(request.lastValue(QStringLiteral("Sound")));
    if (!sound || !inRange(*sound, SemaEnum::NO_SEMA_SOUND, SemaEnum::SEMA_SOUND_LONG_BOOP)) {
        server.sendError(request, Error::ErrorSound);
        return;
    }
    const QString text = CommandRequest::text(request.lastValue(QStringLiteral("Text")));
    const QJsonValue showTime = request.lastValue(QStringLiteral("ShowTime"));
    // ShowTime is read with ':' and '.' as separators; an absent or unreadable value gives none,
    // which leaves boardTime at 0.
    const boost::optional<qint64> time = CommandRequest::isPresent(showTime)
        ? DateTime::stringToTimeWithPoint(CommandRequest::text(showTime), false, ':', '.')
        : boost::none;
    qint64 boardTime = 0;
    if (time) {
        const QJsonValue showDate = request.lastValue(QStringLiteral("ShowDate"));
        // ShowDate is read as DD/MM/YYYY with '/' separators; without it DateTime::getDate()
        // supplies the date part.
        const qint64 date = CommandRequest::isPresent(showDate) ? qint64(DateTime::stringToDateWithPoint(
                                CommandRequest::text(showDate), '/', OrvaneEnum::DATE_FORMAT_DD_MM_YYYY, nullptr))
                                                                : qint64(DateTime::getDate());
        boardTime = date + *time;
    }
    // These calls run on the calling thread, not through runOn, and no reply is sent.
    sema->showText(text, SemaEnum::SemaColor(*colour));
    sema->playSound(SemaEnum::SemaSound(*sound));
    app->displayboard()->sendPixels(boardTime);
}

// Every item with a non-empty Message is passed to setInfo in item order; items without one are
// skipped, and no reply is sent.
void SettingsCommands::setMessage(SerialPathFinder& server, const CommandRequest& request)
{
    Sema* sema = server.application()->sema();
    for (int i = 0; i < request.itemCount(); ++i) {
        const QString message = CommandRequest::text(request.item(i).value(QStringLiteral("Message")));
        if (!message.isEmpty())
            sema->setInfo(message);
    }
}

void SettingsCommands::setSettings(SerialPathFinder& server, const CommandRequest& request)
{
    const QSharedPointer<Application> app = server.application();
    Application* application = app.data();
    Sema* sema = app->sema();
    SystemHw* hw = app->systemHw();
    // Taken before any write so that a DisplayboardMode change made by any item can be detected
    // after the loop.
    const bool wasBoardMode = app->displayboardMode() == OrvaneEnum::DISPLAYBOARD_MODE;
    for (int i = 0; i < request.itemCount(); ++i) {
        // Each item is checked and written on its own, so one item's rejected keys do not stop its
        // other keys or the items after it.
        SettingsItem item(request.item(i));
        item.number(
            "Language", [](int v) { return inRange(v, 0, OrvaneEnum::MAX_LANGUAGE - 1); }, Error::ErrorLanguage,
            [application](int v) { application->setCurrentLanguage(v); });
        item.number(
            "DateFormat", [](int v) { return inRange(v, 0, OrvaneEnum::MAX_DATE_FORMAT - 1); }, Error::ErrorDateFormat,
            [application](int v) { application->setDateFormat(v); });
        item.number(
            "TimeFormat", [](int v) { return inRange(v, 0, OrvaneEnum::MAX_TIME_FORMAT - 1); }, Error::ErrorTimeFormat,
            [application](int v) { application->setTimeFormat(v); });
        item.number(
            "VisualizationMode", [](int v) { return inRange(v, 0, SemaEnum::MAX_VISUALIZATION_MODE - 1); },
            Error::ErrorVisualizationMode, [sema](int v) { sema->setVisualizationMode(v); });
        // Only red, green and blue are accepted; any other colour value, off included, gets
        // ErrorTimeColor.
        item.number(
            "DisplayboardTimeColor",
            [](int v) {
                return v == DisplayboardEnum::DISP_COLOR_RED || v == DisplayboardEnum::DISP_COLOR_GREEN
                    || v == DisplayboardEnum::DISP_COLOR_BLUE;
            },
            Error::ErrorTimeColor, [application](int v) { application->setDisplayboardTimeColor(v); });
        item.flag("IsHighContrast", [application](bool v) { application->setIsHighContrast(v); });
        item.flag("IsTapHandlerEnabled", [application](bool v) { application->setIsTapHandlerEnabled(v); });
        item.flag("IsShowTimeOfDay", [sema](bool v) { sema->setIsShowTimeOfDay(v); });
        item.flag("IsCheckFalseStart", [sema](bool v) { sema->setIsCheckFalseStart(v); });
        item.flag("IsGenerateStart", [sema](bool v) { sema->setIsGenerateStart(v); });
        item.number(
            "OffMode", [](int v) { return inRange(v, 0, SemaEnum::MAX_SEMA_OFF_MODE - 1); }, Error::ErrorOffMode,
            [sema](int v) { sema->setOffMode(v); });
        item.flag("IsSkipOutOfWindow", [sema](bool v) { sema->setIsSkipOutOfWindow(v); });
        item.flag("IsRestartWithNextMinute", [sema](bool v) { sema->setIsRestartWithNextMinute(v); });
        item.delaySeconds("DelayFalseStart", [sema](int v) { sema->setDelayFalseStart(v); });
        // These four keys have no test and no error: any whole number is written as given.
        item.number("OutputSoundVolume", nullptr, std::nullopt, [hw](int v) { hw->setOutputSoundVolume(v); });
        item.number(
            "DisplayboardMode", nullptr, std::nullopt, [application](int v) { application->setDisplayboardMode(v); });
        item.number("PowerSaveTime", nullptr, std::nullopt, [hw](int v) { hw->setPowerSaveTime(v); });
        item.number("BrightnessMode", nullptr, std::nullopt, [hw](int v) { hw->setBrightnessMode(v); });
        // The brightness is an unsigned 16-bit number; a value beyond it is no brightness.
        item.number(
            "Brightness", [](int v) { return inRange(v, 0, std::numeric_limits<ushort>::max()); }, std::nullopt,
            [hw](int v) { hw->setBrightness(ushort(v)); });

        // The screens read these objects on the GUI thread: they are changed there, one item at a time.
        bool stored = true;
        // For each item its writes run first, then its key errors are sent, then
        // ErrorSettingsNotStored, then ErrorProgramClosing.
        const bool written = runWrites(server, application, item.writes, stored);
        for (const Error error : item.errors)
            server.sendError(request, error);
        if (!stored)
            server.sendError(request, Error::ErrorSettingsNotStored);
        if (!written) {
            // The program closes: this item's changes and those of the items after it are not made.
            server.sendError(request, Error::ErrorProgramClosing);
            // Items already written before the closing stay in effect.
            break;
        }
    }
    // NEW SESSION opens the output screen in display-board mode and the run screens otherwise: the
    // timing screen of the mode left closes, and the requests after this one find it closed.
    if (wasBoardMode != (app->displayboardMode() == OrvaneEnum::DISPLAYBOARD_MODE) && app->isInTimingMenu())
        server.askToCloseNewSession();
    // Emitted once per request, even when nothing was written or the loop stopped on closing.
    emit app->backgroundConfigChanged();
}

// All values are read in one runOn call on the application's thread; none is returned when that
// call is refused.
std::optional<QJsonObject> SettingsCommands::currentSettings(SerialPathFinder& server)
{
    const QSharedPointer<Application> app = server.application();
    Application* application = app.data();
    Sema* sema = app->sema();
    SystemHw* hw = app->systemHw();
    QJsonObject settings;
    const bool read = server.runOn(application, [&settings, application, sema, hw]() {
        settings.insert(QStringLiteral("Language"), application->currentLanguage());
        settings.insert(QStringLiteral("DateFormat"), application->dateFormat());
        settings.insert(QStringLiteral("TimeFormat"), application->timeFormat());
        // Enum values are cast to int so that the JSON value holds the number.
        settings.insert(QStringLiteral("VisualizationMode"), int(sema->visualizationMode()));
        settings.insert(QStringLiteral("DisplayboardTimeColor"), application->displayboardTimeColor());
        settings.insert(QStringLiteral("IsHighContrast"), application->isHighContrast());
        settings.insert(QStringLiteral("IsTapHandlerEnabled"), application->isTapHandlerEnabled());
        settings.insert(QStringLiteral("IsShowTimeOfDay"), sema->isShowTimeOfDay());
        settings.insert(QStringLiteral("IsCheckFalseStart"), sema->isCheckFalseStart());
        settings.insert(QStringLiteral("IsGenerateStart"), sema->isGenerateStart());
        settings.insert(QStringLiteral("OffMode"), int(sema->offMode()));
        settings.insert(QStringLiteral("IsSkipOutOfWindow"), sema->isSkipOutOfWindow());
        settings.insert(QStringLiteral("IsRestartWithNextMinute"), sema->isRestartWithNextMinute());
        settings.insert(QStringLiteral("DelayFalseStart"), sema->delayFalseStart());
        settings.insert(QStringLiteral("OutputSoundVolume"), hw->outputSoundVolume());
        settings.insert(QStringLiteral("DisplayboardMode"), application->displayboardMode());
        settings.insert(QStringLiteral("PowerSaveTime"), hw->powerSaveTime());
        settings.insert(QStringLiteral("BrightnessMode"), hw->brightnessMode());
        // Passed through quint16, so the reply lies between 0 and 65535, the same range
        // SetSettings accepts for Brightness.
        settings.insert(QStringLiteral("Brightness"), int(quint16(hw->brightness())));
    });
    if (!read)
        return std::nullopt;
    return settings;
}

void SettingsCommands::getRepetitionTimes(SerialPathFinder& server, const CommandRequest& request)
{
    const QSharedPointer<Application> app = server.application();
    Application* application = app.data();
    QJsonObject times;
    // Read where the screens and the settings change them, so that the four values belong to one set;
    // each as hours, minutes and whole seconds.
    const bool read = runOrRefuse(server, request, application, [&times, application]() {
        times.insert(QStringLiteral("RepetitionTime1"), DateTime::displayTotalTime(application->repetitionTime1()));
        times.insert(QStringLiteral("RepetitionTime2"), DateTime::displayTotalTime(application->repetitionTime2()));
        times.insert(QStringLiteral("RepetitionTime3"), DateTime::displayTotalTime(application->repetitionTime3()));
        times.insert(QStringLiteral("RepetitionTimeIndex"), application->repetitionTimeIndex());
    });
    // On refusal runOrRefuse has already sent ErrorProgramClosing, so no reply follows.
    if (read)
        server.sendReply(request, times);
}

void SettingsCommands::setRepetitionTimes(SerialPathFinder& server, const CommandRequest& request)
{
    const QSharedPointer<Application> app = server.application();
    Application* application = app.data();
    for (int i = 0; i < request.itemCount(); ++i) {
        const QJsonObject item = request.item(i);
        std::vector<std::function<void()>> writes;
        // A time that cannot be read as written ("later", "-00:00:20", a field too many) refuses the
        // item: none of its values is set, rather than a repetition time of 0.
        bool unreadable = false;
        // An absent key gives none without marking the item; only a present value that
        // readDuration rejects sets unreadable.
        const auto time = [&item, &unreadable](const char* key) -> std::optional<qint64> {
            const QJsonValue value = item.value(QLatin1String(key));
            if (!CommandRequest::isPresent(value))
                return std::nullopt;
            const boost::optional<qint64> ticks = DateTime::readDuration(CommandRequest::text(value));
            if (!ticks)
                unreadable = true;
            return ticks ? std::optional<qint64>(*ticks) : std::nullopt;
        };
        // The three times are parsed and queued before the index, and the batch runs them in that
        // order.
        if (const auto t = time("RepetitionTime1"))
            writes.push_back([application, v = *t]() { application->setRepetitionTime1(v); });
        if (const auto t = time("RepetitionTime2"))
            writes.push_back([application, v = *t]() { application->setRepetitionTime2(v); });
        if (const auto t = time("RepetitionTime3"))
            writes.push_back([application, v = *t]() { application->setRepetitionTime3(v); });
        const QJsonValue indexValue = item.value(QStringLiteral("RepetitionTimeIndex"));
        // An index that is present but not a whole number is not set, with no error of its own.
        const std::optional<int> index
            = CommandRequest::isPresent(indexValue) ? CommandRequest::integer(indexValue) : std::nullopt;
        // Checked only after all three times have been parsed, so one unreadable time drops the
        // readable times and the index of the same item too.
        if (unreadable) {
            server.sendError(request, Error::ErrorRepetitionTime);
            continue;
        }
        if (index)
            writes.push_back([application, v = *index]() { application->setRepetitionTimeIndex(v); });
        // Set during a run that a remote start saved the times for, they are the ones the run
        // screen goes back to when it is left: a screen's leaving never takes back a client's set.
        if (!writes.empty())
            writes.push_back([sema = app->sema()]() { sema->resaveRepetitionTimes(); });
        // When runWrites is refused, stored stays true, so a refused item sends only
        // ErrorProgramClosing.
        bool stored = true;
        const bool written = runWrites(server, application, writes, stored);
        if (!written) {
            // The program closes: this item's times and those of the items after it are not set.
            server.sendError(request, Error::ErrorProgramClosing);
            break;
        }
        if (!stored)
            server.sendError(request, Error::ErrorSettingsNotStored);
        // Runs on this thread after the batch, and only for items that set the index.
        if (index)
            app->sema()->showRepetitionTimeInfo();
    }
    // Emitted once per request, even when every item was refused or the loop stopped early.
    emit app->backgroundConfigChanged();
}

void SettingsCommands::setNetwork(SerialPathFinder& server, const CommandRequest& request)
{
    const QSharedPointer<Application> app = server.application();
    SystemHw* hw = app->systemHw();
    const QJsonValue ssid = request.lastValue(QStringLiteral("SSID"));
    // The SSID must be a non-empty JSON string; a number or empty text gets ErrorWifiSsid and no
    // change is made.
    if (!ssid.isString() || ssid.toString().isEmpty()) {
        server.sendError(request, Error::ErrorWifiSsid);
        return;
    }
    // The Password needs no check; whatever CommandRequest::text makes of it is passed on.
    const QString password = CommandRequest::text(request.lastValue(QStringLiteral("Password")));
    if (runOrRefuse(
            server, request, hw, [hw, name = ssid.toString(), password]() { hw->setWifiConfig(name, password); }))
        emit app->backgroundConfigChanged();
}

// Builds the whole list in one runOn call on the hardware object's thread and replies only if that
// call ran.
void SettingsCommands::getNetworkList(SerialPathFinder& server, const CommandRequest& request)
{
    SystemHw* hw = server.application()->systemHw();
    QJsonArray networks;
    const bool read = runOrRefuse(server, request, hw, [hw, &networks]() {
        for (const QVariant& entry : hw->getListWifiNetwork()) {
            // Fields missing from an entry become empty text, 0 or false through QVariant's
            // conversions.
            const QVariantMap network = entry.toMap();
            const QString ssid = network.value(QStringLiteral("SSID")).toString();
            QJsonObject object;
            object.insert(QStringLiteral("SSID"), ssid);
            object.insert(QStringLiteral("BSSID"), network.value(QStringLiteral("BSSID")).toString());
            object.insert(QStringLiteral("SignalLevel"), network.value(QStringLiteral("SignalLevel")).toInt());
            object.insert(QStringLiteral("Quality"), network.value(QStringLiteral("Quality")).toString());
            object.insert(QStringLiteral("Selected"), network.value(QStringLiteral("Selected")).toBool());
            // The password is looked up by each entry's SSID, one call per listed network.
            object.insert(QStringLiteral("Password"), hw->getWifiPassword(ssid));
            networks.append(object);
        }
    });
    if (read)
        server.sendReply(request, { { QStringLiteral("NetworkList"), networks } });
}

void SettingsCommands::setGpsSyncMode(SerialPathFinder& server, const CommandRequest& request)
{
    const QSharedPointer<Application> app = server.application();
    GPS* gps = app->gps();
    // With GPS sync not enabled, the request gets this single error and none of its items is read.
    if (!app->enabledSyncGPS()) {
        server.sendError(request, Error::ErrorGpsModeAmbrel);
        return;
    }
    for (int i = 0; i < request.itemCount(); ++i) {
        const std::optional<int> mode = CommandRequest::integer(request.item(i).value(QStringLiteral("GPSSyncMode")));
        // Items whose mode is missing, not whole or outside GPS_SYNC_NONE to MAX_GPS_SYNC_MODE - 1
        // are skipped without an error.
        if (!mode || !inRange(*mode, GPSEnum::GPS_SYNC_NONE, GPSEnum::MAX_GPS_SYNC_MODE - 1))
            continue;
        // A refused run ends the request; items already applied stay, and each applied item emits
        // its own signal.
        if (!runOrRefuse(server, request, gps, [gps, m = *mode]() { gps->setSyncMode(m); }))
            return;
        emit app->backgroundConfigChanged();
    }
}

void SettingsCommands::setGpsTimeZoneShift(SerialPathFinder& server, const CommandRequest& request)
{
    const QSharedPointer<Application> app = server.application();
    GPS* gps = app->gps();
    for (int i = 0; i < request.itemCount(); ++i) {
        const QJsonValue value = request.item(i).value(QStringLiteral("GPSTimeZoneShift"));
        // Absent and non-integer values are skipped without an error; no range is checked here,
        // and any whole number goes to setTimeZoneShift.
        if (!CommandRequest::isPresent(value))
            continue;
        const std::optional<int> minutes = CommandRequest::integer(value);
        if (!minutes)
            continue;
        // As with the sync mode, a refusal stops the remaining items and each applied item emits
        // the signal once.
        if (!runOrRefuse(server, request, gps, [gps, m = *minutes]() { gps->setTimeZoneShift(m); }))
            return;
        emit app->backgroundConfigChanged();
    }
}

} // namespace Vl::Tavix3::UI
