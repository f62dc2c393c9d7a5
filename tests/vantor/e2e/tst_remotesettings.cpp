/*
 * Drives the real program over its remote protocol and checks its settings, device and GPS
 * commands end to end. One program and one client start once for the whole class, and init sends
 * the defaults before every test so that each test starts from the same settings. The get helper
 * sends a getter and reduces the two messages it expects to the data of the reply. Tests that look
 * at what was stored read the application's and the device services' INI files directly. Values
 * outside SetSettings, such as repetition times and the GPS shift, are put back by the tests that
 * change them.
 */
#include "remoteclient.h"
#include "testsupport/testmain.h"
#include "testsupport/unwritablefile.h"
#include "vantorprocess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLockFile>
#include <QSettings>
#include <QTest>

#include <memory>

namespace {

// Parses a literal JSON array. Text that is not an array gives an empty array, so a malformed
// literal would send no items at all instead of failing here.
QJsonArray items(const char* json) { return QJsonDocument::fromJson(json).array(); }

// The values init sends before each test. Two tests compare the whole GetSettings reply with this
// single object, so it must list every key that reply carries, with the same JSON kinds.
const char* const kDefaults = R"([{"Language": 0, "DateFormat": 0, "TimeFormat": 0, "VisualizationMode": 0,
    "DisplayboardTimeColor": 2, "IsHighContrast": false, "IsTapHandlerEnabled": false, "IsShowTimeOfDay": true,
    "IsCheckFalseStart": true, "IsGenerateStart": true, "OffMode": 2, "IsSkipOutOfWindow": false,
    "IsRestartWithNextMinute": true, "DelayFalseStart": 0, "OutputSoundVolume": 10, "DisplayboardMode": 0,
    "PowerSaveTime": 1, "BrightnessMode": 1, "Brightness": 1}])";

QString deviceSettingsPath()
{
    // Built from XDG_CONFIG_HOME alone, with no fallback to a default folder. With the variable
    // unset, the path begins at the root.
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Velmora/Orvane.conf");
}

QString fileText(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty string. The callers' contains checks then fail
    // and print that empty text as their message.
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The settings and device commands of the real program: what GetSettings reports after SetSettings,
// what is stored, the values left alone, and the network, version and GPS commands.
class TestRemoteSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void settingsRoundTrip();
    void settingsAreStored();
    void everyItemIsApplied();
    void valuesOfTheWrongKindAreLeftAlone();
    void displayboardModeTakesAnyNumber();
    void fixedAnswersOfTheDesktop_data();
    void fixedAnswersOfTheDesktop();
    void gpsModeAndShift();
    void delayFalseStartIsKeptInRange_data();
    void delayFalseStartIsKeptInRange();
    void settingsThatCannotBeStored_data();
    void settingsThatCannotBeStored();
    void settingsFileThatDoesNotAnswer();

private:
    // Sends a getter and returns the data of its reply. On a wrong message count or a wrong
    // section it returns a small object naming what was seen, so a failed QCOMPARE shows the cause
    // instead of an empty object.
    QJsonObject get(const QString& command);

    std::unique_ptr<VantorProcess> m_vantor;
    std::unique_ptr<RemoteClient> m_client;
};

// Starts the program once for every test and shows its output if it fails to start. The connection
// must succeed before any test can exchange.
void TestRemoteSettings::initTestCase()
{
    m_vantor = std::make_unique<VantorProcess>();
    QVERIFY2(m_vantor->start(), qPrintable(m_vantor->output()));
    m_client = std::make_unique<RemoteClient>();
    QVERIFY(m_client->connectToServer());
}

void TestRemoteSettings::cleanupTestCase()
{
    // The client is dropped before the program, so the connection closes while the server process
    // still exists.
    m_client.reset();
    m_vantor.reset();
}

void TestRemoteSettings::init()
{
    // One message in reply means the request was taken without an error. Resetting every key here
    // makes each test independent of the ones run before it.
    QCOMPARE(m_client->exchange(RemoteClient::frame("SetSettings", items(kDefaults))).size(), 1);
}

QJsonObject TestRemoteSettings::get(const QString& command)
{
    // A getter is answered by two messages. The second carries the reply under the command's own
    // Section, and the first is not examined.
    const QList<QJsonObject> messages = m_client->exchange(RemoteClient::frame(command));
    if (messages.size() != 2)
        return QJsonObject { { "Messages", messages.size() } };
    if (RemoteClient::header(messages.at(1)).value("Section").toString() != command)
        return QJsonObject { { "Section", RemoteClient::header(messages.at(1)).value("Section") } };
    return RemoteClient::firstData(messages.at(1));
}

void TestRemoteSettings::settingsRoundTrip()
{
    // The defaults are checked first, so a failure here points at init rather than at the change
    // below.
    QCOMPARE(get("GetSettings"), items(kDefaults).at(0).toObject());
    // Every key differs from its default except DisplayboardMode and BrightnessMode. A key that is
    // ignored, or stored under another key, therefore shows up in the comparison.
    const QJsonObject changed = items(R"([{"Language": 2, "DateFormat": 1, "TimeFormat": 1, "VisualizationMode": 6,
        "DisplayboardTimeColor": 4, "IsHighContrast": true, "IsTapHandlerEnabled": true, "IsShowTimeOfDay": false,
        "IsCheckFalseStart": false, "IsGenerateStart": false, "OffMode": 0, "IsSkipOutOfWindow": true,
        "IsRestartWithNextMinute": false, "DelayFalseStart": 3, "OutputSoundVolume": 80, "DisplayboardMode": 0,
        "PowerSaveTime": 5, "BrightnessMode": 1, "Brightness": 65}])")
                                    .at(0)
                                    .toObject();
    QCOMPARE(m_client->exchange(RemoteClient::frame("SetSettings", { changed })).size(), 1);
    QCOMPARE(get("GetSettings"), changed);
}

void TestRemoteSettings::settingsAreStored()
{
    // A partial item: the keys it does not name keep their values. DateFormat belongs to the
    // application's file and the other two keys to the device file, so one request writes both
    // files.
    m_client->exchange(RemoteClient::frame(
        "SetSettings", items(R"([{"DateFormat": 1, "PowerSaveTime": 30, "OutputSoundVolume": 55}])")));
    // The file is read right after the reply, so the write must be finished by the time the
    // request is answered.
    QSettings application(VantorProcess::settingsPath(), QSettings::IniFormat);
    QCOMPARE(application.value("DateFormat").toInt(), 1);
    QSettings device(deviceSettingsPath(), QSettings::IniFormat);
    QCOMPARE(device.value("PowerSaveTime").toInt(), 30);
    QCOMPARE(device.value("OutputSoundVolume").toInt(), 55);
}

void TestRemoteSettings::everyItemIsApplied()
{
    // The middle item is a number, not an object. It is skipped, and the object after it is still
    // applied.
    m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"TimeFormat": 1}, 5, {"OffMode": 3}])")));
    const QJsonObject settings = get("GetSettings");
    QCOMPARE(settings.value("TimeFormat").toInt(), 1);
    QCOMPARE(settings.value("OffMode").toInt(), 3);
}

void TestRemoteSettings::valuesOfTheWrongKindAreLeftAlone()
{
    // Each value has the wrong JSON kind or is out of range: text for a number, a number for a
    // flag, a fraction, a value too large, and null. Brightness appears twice and only one copy
    // survives parsing, yet neither copy is taken. Unlike an out-of-range whole delay, the
    // fractional delay brings no error message.
    const QList<QJsonObject> messages = m_client->exchange(RemoteClient::frame("SetSettings",
        items(R"([{"Brightness": "80", "IsHighContrast": 1, "DelayFalseStart": 2.5, "OutputSoundVolume": 1e12,
                   "PowerSaveTime": null, "Brightness": 70000}])")));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(get("GetSettings"), items(kDefaults).at(0).toObject());
}

void TestRemoteSettings::displayboardModeTakesAnyNumber()
{
    // 7 lies outside the values the other tests use, yet it is stored and reported back exactly as
    // sent.
    m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"DisplayboardMode": 7}])")));
    QCOMPARE(get("GetSettings").value("DisplayboardMode").toInt(), 7);
}

void TestRemoteSettings::fixedAnswersOfTheDesktop_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QJsonObject>("reply");
    // The replies are fixed whatever was set before: the empty serial number and the empty network
    // list are the expected answers.
    QTest::newRow("version") << "GetVersionNumber" << QJsonObject { { "VersionNumber", "1.2.34" } };
    QTest::newRow("serial number") << "GetSerialNumber" << QJsonObject { { "SerialNumber", "" } };
    QTest::newRow("wifi") << "GetWifiEnabled" << QJsonObject { { "IsEnabled", false } };
    QTest::newRow("networks") << "GetNetworkList" << QJsonObject { { "NetworkList", QJsonArray() } };
    QTest::newRow("gps off") << "GetGPSEnabled" << QJsonObject { { "IsEnabled", false } };
    QTest::newRow("gps mode") << "GetGPSSyncMode" << QJsonObject { { "GPSSyncMode", 0 } };
}

void TestRemoteSettings::fixedAnswersOfTheDesktop()
{
    QFETCH(QString, command);
    QFETCH(QJsonObject, reply);
    // SetEnableWifi is sent first, and the Wi-Fi getter must still report it disabled. This shows
    // the fixed replies do not follow the commands that would change them.
    m_client->exchange(RemoteClient::frame("SetEnableWifi"));
    QCOMPARE(get(command), reply);
}

void TestRemoteSettings::gpsModeAndShift()
{
    // Only the first item's mode is expected to hold. Afterwards the reply shows 2, not the 3 of
    // the second item.
    m_client->exchange(RemoteClient::frame("SetGPSSyncMode", items(R"([{"GPSSyncMode": 2}, {"GPSSyncMode": 3}])")));
    QCOMPARE(get("GetGPSSyncMode"), QJsonObject({ { "GPSSyncMode", 2 } }));
    // With a sync mode of 2, GPS is reported enabled. After mode 0 at the end of this test, it is
    // reported disabled.
    QCOMPARE(get("GetGPSEnabled"), QJsonObject({ { "IsEnabled", true } }));
    // A negative mode and a mode sent as text are both left alone, so the mode stays 2.
    m_client->exchange(RemoteClient::frame("SetGPSSyncMode", items(R"([{"GPSSyncMode": -1}, {"GPSSyncMode": "1"}])")));
    QCOMPARE(get("GetGPSSyncMode"), QJsonObject({ { "GPSSyncMode", 2 } }));

    // A negative shift is kept as sent. It is read back both through the getter and from the
    // device file.
    m_client->exchange(RemoteClient::frame("SetGPSTimeZoneShift", items(R"([{"GPSTimeZoneShift": -330}])")));
    QCOMPARE(get("GetGPSTimeZoneShift"), QJsonObject({ { "GPSTimeZoneShift", -330 } }));
    QSettings device(deviceSettingsPath(), QSettings::IniFormat);
    QCOMPARE(device.value("GPSSyncMode").toInt(), 2);
    QCOMPARE(device.value("GPSTimeZoneShift").toInt(), -330);

    // Both are reset to 0, because init's SetSettings does not carry them. Later tests then start
    // with GPS off and no shift.
    m_client->exchange(RemoteClient::frame("SetGPSSyncMode", items(R"([{"GPSSyncMode": 0}])")));
    m_client->exchange(RemoteClient::frame("SetGPSTimeZoneShift", items(R"([{"GPSTimeZoneShift": 0}])")));
    QCOMPARE(get("GetGPSEnabled"), QJsonObject({ { "IsEnabled", false } }));
}

void TestRemoteSettings::delayFalseStartIsKeptInRange_data()
{
    // The delay travels as raw JSON text, so values such as 1e12 or -1e12 reach the program
    // exactly as written.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("negative") << QByteArray("-1") << false;
    QTest::newRow("zero") << QByteArray("0") << true;
    QTest::newRow("normal") << QByteArray("7") << true;
    // The longest delay whose milliseconds a timer holds, and the first beyond.
    QTest::newRow("largest") << QByteArray("2147483") << true;
    QTest::newRow("first too large") << QByteArray("2147484") << false;
    QTest::newRow("int limit") << QByteArray("2147483647") << false;
    QTest::newRow("huge") << QByteArray("1e12") << false;
    QTest::newRow("huge negative") << QByteArray("-1e12") << false;
}

void TestRemoteSettings::delayFalseStartIsKeptInRange()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, accepted);
    // The delay is set to 5 first. A refused value then shows as 5 unchanged, which tells it apart
    // from a value set to 0 or to the limit.
    QCOMPARE(m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"DelayFalseStart": 5}])"))).size(), 1);

    // The other keys of the item are applied whatever becomes of the delay.
    const QByteArray request = R"([{"DelayFalseStart": )" + value + R"(, "PowerSaveTime": 9}])";
    const QList<QJsonObject> messages
        = m_client->exchange(RemoteClient::frame("SetSettings", QJsonDocument::fromJson(request).array()));
    const QJsonObject settings = get("GetSettings");
    QCOMPARE(settings.value("PowerSaveTime").toInt(), 9);
    if (accepted) {
        QCOMPARE(messages.size(), 1);
        // The sent text is parsed the same way as in the request, so the comparison checks the
        // JSON kind as well as the number.
        const QJsonValue sent = QJsonDocument::fromJson("[" + value + "]").array().at(0);
        QCOMPARE(settings.value("DelayFalseStart"), sent);
        return;
    }
    // A refused delay adds a second message: an error in the SetSettings section. PowerSaveTime
    // was checked above to be applied all the same.
    QCOMPARE(messages.size(), 2);
    QCOMPARE(RemoteClient::header(messages.at(1)).value("Type").toString(), QStringLiteral("SemaError"));
    QCOMPARE(RemoteClient::header(messages.at(1)).value("Section").toString(), QStringLiteral("SetSettings"));
    QCOMPARE(RemoteClient::firstData(messages.at(1)),
        (QJsonObject { { "Error", "Error delay false start" }, { "ErrorIndex", 22 } }));
    QCOMPARE(settings.value("DelayFalseStart").toInt(), 5);
}

void TestRemoteSettings::settingsThatCannotBeStored_data()
{
    QTest::addColumn<bool>("device"); // the device services' file, else the application's
    QTest::addColumn<QString>("command");
    QTest::addColumn<QByteArray>("failing"); // Data sent while the file cannot be written
    QTest::addColumn<QByteArray>("stored"); // Data sent once it can
    QTest::addColumn<QString>("getter"); // reads back what failing set
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("onDisk"); // in the file after the second request

    // Each row fails on one key while its file is unwritable, then sends another key once the file
    // can be written. onDisk shows whether the waiting key reached the file with that second
    // write. Where both requests name the same key, the later value is the one expected on disk.
    QTest::newRow("application setting") << false << "SetSettings" << QByteArray(R"([{"DateFormat": 1}])")
                                         << QByteArray(R"([{"TimeFormat": 1}])") << "GetSettings" << "DateFormat"
                                         << QJsonValue(1) << "DateFormat=1";
    QTest::newRow("engine setting") << false << "SetSettings" << QByteArray(R"([{"OffMode": 0}])")
                                    << QByteArray(R"([{"OffMode": 1}])") << "GetSettings" << "OffMode"
                                    << QJsonValue(0) << "OffMode=1";
    QTest::newRow("device setting") << true << "SetSettings" << QByteArray(R"([{"PowerSaveTime": 7}])")
                                    << QByteArray(R"([{"OutputSoundVolume": 40}])") << "GetSettings"
                                    << "PowerSaveTime" << QJsonValue(7) << "PowerSaveTime=7";
    // The repetition time is written to the file as a number, not as the time text sent, so onDisk
    // gives that stored number.
    QTest::newRow("repetition time") << false << "SetRepetitionTimes"
                                     << QByteArray(R"([{"RepetitionTime2": "00:01:30"}])")
                                     << QByteArray(R"([{"RepetitionTime3": "00:02:30"}])") << "GetRepetitionTimes"
                                     << "RepetitionTime2" << QJsonValue("00:01:30") << "RepetitionTime2=4500000";
    // Both requests set the same key, so the file must end up holding the second value, 120.
    QTest::newRow("GPS time zone") << true << "SetGPSTimeZoneShift" << QByteArray(R"([{"GPSTimeZoneShift": 60}])")
                                   << QByteArray(R"([{"GPSTimeZoneShift": 120}])") << "GetGPSTimeZoneShift"
                                   << "GPSTimeZoneShift" << QJsonValue(60) << "GPSTimeZoneShift=120";
}

void TestRemoteSettings::settingsThatCannotBeStored()
{
    QFETCH(bool, device);
    QFETCH(QString, command);
    QFETCH(QByteArray, failing);
    QFETCH(QByteArray, stored);
    QFETCH(QString, getter);
    QFETCH(QString, key);
    QFETCH(QJsonValue, value);
    QFETCH(QString, onDisk);
    // device chooses the file the row's key is written to. The log line checked below must name
    // the same path.
    const QString path = device ? deviceSettingsPath() : VantorProcess::settingsPath();
    {
        // Scoped to this block, which ends before the request that is expected to be stored.
        TestSupport::UnwritableFile unwritable(path);
        const QList<QJsonObject> messages
            = m_client->exchange(RemoteClient::frame(command, QJsonDocument::fromJson(failing).array()));
        // While the file cannot be written, the error arrives as the second message, in the
        // section of the command sent.
        QCOMPARE(messages.size(), 2);
        QCOMPARE(RemoteClient::header(messages.at(1)).value("Type").toString(), QStringLiteral("SemaError"));
        QCOMPARE(RemoteClient::header(messages.at(1)).value("Section").toString(), command);
        QCOMPARE(RemoteClient::firstData(messages.at(1)),
            (QJsonObject { { "Error", "Error to store the settings" }, { "ErrorIndex", 24 } }));
        // The value holds for this run, and the log says it is not stored.
        QCOMPARE(get(getter).value(key), value);
        QVERIFY(m_vantor->waitForLog(QStringLiteral("Settings not stored: %1 cannot be written to %2").arg(key, path)));
    }
    // Once the file can be written, a request is stored again, and with it what waited.
    QCOMPARE(m_client->exchange(RemoteClient::frame(command, QJsonDocument::fromJson(stored).array())).size(), 1);
    // The file is read right after the reply, so the write, including the value that waited, must
    // be done before the answer.
    const QString text = fileText(path);
    QVERIFY2(text.contains(onDisk), qPrintable(text));

    // Puts back the repetition times and the GPS shift, which init does not reset, so the next row
    // and later tests start from known values.
    m_client->exchange(RemoteClient::frame("SetRepetitionTimes",
        items(R"([{"RepetitionTime1": "00:00:30", "RepetitionTime2": "00:01:00", "RepetitionTime3": "00:02:00"}])")));
    m_client->exchange(RemoteClient::frame("SetGPSTimeZoneShift", items(R"([{"GPSTimeZoneShift": 0}])")));
}

void TestRemoteSettings::settingsFileThatDoesNotAnswer()
{
    // The same error data as the unwritable-file case: a locked file is reported like a file that
    // cannot be written.
    const QJsonObject notStored { { "Error", "Error to store the settings" }, { "ErrorIndex", 24 } };
    {
        // Another program holds the lock of the settings file, as one on another machine sharing a
        // network home may for as long as its own write waits; Qt's write of the file waits for it
        // (up to 30 s, after which it takes the lock as stale).
        QLockFile lock(VantorProcess::settingsPath() + QStringLiteral(".lock"));
        // A timeout of 0 takes the lock at once or fails the test straight away. If the lock is
        // already held, the test does not wait for it.
        QVERIFY(lock.tryLock(0));
        QElapsedTimer answered;
        answered.start();
        QList<QJsonObject> messages
            = m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"DateFormat": 1}])")), 20000);
        QCOMPARE(messages.size(), 2);
        QCOMPARE(RemoteClient::firstData(messages.at(1)), notStored);
        // The program waits 2 s for the file.
        QVERIFY2(answered.elapsed() < 8000, qPrintable(QString::number(answered.elapsed())));
        QVERIFY(m_vantor->waitForLog(QStringLiteral("Settings not stored: DateFormat cannot be written to %1: the file "
                                                    "does not answer")
                                         .arg(VantorProcess::settingsPath())));
        // Not waited for again; every value holds for the run.
        answered.restart();
        // The lock is still held. The elapsed check below shows that this second request does not
        // wait for the file again.
        messages = m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"TimeFormat": 1}])")));
        QCOMPARE(messages.size(), 2);
        QCOMPARE(RemoteClient::firstData(messages.at(1)), notStored);
        const QJsonObject settings = get("GetSettings");
        QCOMPARE(settings.value("DateFormat").toInt(), 1);
        QCOMPARE(settings.value("TimeFormat").toInt(), 1);
        // Waiting again would take as long as the first wait.
        QVERIFY2(answered.elapsed() < 1500, qPrintable(QString::number(answered.elapsed())));
    }
    // Nothing is lost: once the file answers, what waited is written, change after change (the file
    // answers again with the first write, before the last is in it).
    QVERIFY(m_vantor->waitForLog(QStringLiteral("Settings file %1 answers again").arg(VantorProcess::settingsPath())));
    QString text;
    // Polled for up to 10 s, because the waiting changes are written one after another. The last
    // text read becomes the failure message.
    const bool written = QTest::qWaitFor(
        [&text] {
            text = fileText(VantorProcess::settingsPath());
            return text.contains("DateFormat=1") && text.contains("TimeFormat=1");
        },
        10000);
    QVERIFY2(written, qPrintable(text));
}

VANTOR_TEST_CLASS(TestRemoteSettings)
#include "tst_remotesettings.moc"
