/*
 * Starts the real program once and drives sequences, bib numbers, repetition times and starting
 * lists through a remote client. It checks the pushed status and event messages and the events
 * logs on disk. Replies arrive mixed with pushed status messages: withoutStatus keeps the
 * acknowledgements, replies and errors, lastStatus searches what an exchange already carried, and
 * waitForStatus and nextStartEvent wait for what comes later. All tests share one program, so many
 * begin by stopping the run or resetting the bib, the display-board mode or the chosen sequence,
 * and end by stopping the run they started. Start moments are taken from the clock a few seconds
 * ahead and compared, to the whole second, with the start event.
 */
#include "remoteclient.h"
#include "testsupport/testmain.h"
#include "vantorprocess.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Parses a literal JSON array. Text that is not an array gives an empty array.
QJsonArray items(const char* json) { return QJsonDocument::fromJson(json).array(); }

// The stored sequence that GetCurrentSequenceName reports as ALPINE SKI.
const QString kAlpineId = QStringLiteral("FB5BC35B-EAF3-4E19-BB64-F5387B230522");

// The data of the last status message among the messages for which the test holds; empty when none.
QJsonObject lastStatus(const QList<QJsonObject>& messages, const std::function<bool(const QJsonObject&)>& test)
{
    // Only status messages reach the test, so acknowledgements, replies and errors never match. A
    // later match replaces an earlier one.
    QJsonObject found;
    for (const QJsonObject& message : messages) {
        if (RemoteClient::isStatus(message) && test(RemoteClient::firstData(message)))
            found = RemoteClient::firstData(message);
    }
    return found;
}

// The messages that are not pushed status messages.
QList<QJsonObject> withoutStatus(const QList<QJsonObject>& messages)
{
    // Message order is kept. Index 0 is still the acknowledgement and index 1 the reply that
    // follows it.
    QList<QJsonObject> rest;
    for (const QJsonObject& message : messages) {
        if (!RemoteClient::isStatus(message))
            rest << message;
    }
    return rest;
}

// Every line of the events logs written so far.
QStringList eventsLogLines()
{
    QStringList lines;
    const QDir folder(VantorProcess::dataPath());
    // Files are sorted by name, so the lines come in the same order on every call. Comparing two
    // snapshots for equality depends on this.
    for (const QString& name : folder.entryList({ QStringLiteral("Events_*.log") }, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        // A file that cannot be opened is skipped and adds no lines. Empty lines are dropped by
        // the split.
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            lines << QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    return lines;
}

} // namespace

// A remote client runs sequences on the real program and follows them through the status output.
// Each remote start opens the run screen and starts once the screen is shown.
class TestRemoteStart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void statusOnRequestCarriesEveryKey();
    void remoteAutoStartRunsAndReportsStatus();
    void pauseRestartAndStop();
    void bibNumberIsReported();
    void bibNumberTakenOrRefused_data();
    void bibNumberTakenOrRefused();
    void statusOutputCanBeSwitchedOff();
    void textOnTheStartLight();
    void repetitionTimes();
    void repetitionTimeNotReadAsWrittenIsRefused_data();
    void repetitionTimeNotReadAsWrittenIsRefused();
    void startWithoutIntervalsIsRefused_data();
    void startWithoutIntervalsIsRefused();
    void startInDisplayboardModeOnlySelects();
    void startNotReadAsWrittenChangesNothing_data();
    void startNotReadAsWrittenChangesNothing();
    void generatedStartOfATableEndingAtItsStartMoment();
    void listSelectedDuringACountdownKeepsItsStart();
    void manualStartWhileAManualRunIsPlanned_data();
    void manualStartWhileAManualRunIsPlanned();
    void sameStartAgainDuringItsCountdown_data();
    void sameStartAgainDuringItsCountdown();

private:
    // Waits for a pushed status whose data satisfies the test; the data, or an empty object.
    QJsonObject waitForStatus(const std::function<bool(const QJsonObject&)>& test, int timeoutMs);
    // The status with every key, as GetStatus answers it.
    QJsonObject fullStatus();
    // The data of the next start event pushed to the client, or an empty object.
    QJsonObject nextStartEvent(int timeoutMs);

    std::unique_ptr<VantorProcess> m_vantor;
    std::unique_ptr<RemoteClient> m_client;
};

void TestRemoteStart::initTestCase()
{
    m_vantor = std::make_unique<VantorProcess>();
    QVERIFY2(m_vantor->start(), qPrintable(m_vantor->output()));
    m_client = std::make_unique<RemoteClient>();
    QVERIFY(m_client->connectToServer());
    // Language 0 and DisplayboardMode 0 for every test. The tests that switch to display-board
    // mode switch back to 0 before they end.
    m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"Language": 0, "DisplayboardMode": 0}])")));
}

void TestRemoteStart::cleanupTestCase()
{
    m_client.reset();
    m_vantor.reset();
}

QJsonObject TestRemoteStart::waitForStatus(const std::function<bool(const QJsonObject&)>& test, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Each wait gets only the time left, so a run of statuses that do not match cannot stretch the
    // total beyond timeoutMs.
    while (clock.elapsed() < timeoutMs) {
        const QByteArray message = m_client->waitForMessage(
            [](const QByteArray& m) { return m.contains("\"Section\":\"Status\",\"Type\":\"Sema\""); },
            int(timeoutMs - clock.elapsed()));
        // An empty message means the wait timed out, so no time is left to wait for another
        // status.
        if (message.isEmpty())
            break;
        const QJsonObject data = RemoteClient::firstData(RemoteClient::parse(message));
        if (test(data))
            return data;
    }
    return QJsonObject();
}

void TestRemoteStart::statusOnRequestCarriesEveryKey()
{
    // GetStatus is answered by two messages, and the second is a status message with the full
    // data.
    QList<QJsonObject> messages = m_client->exchange(RemoteClient::frame("GetStatus"));
    QCOMPARE(messages.size(), 2);
    QVERIFY(RemoteClient::isStatus(messages.at(1)));
    const QJsonObject status = RemoteClient::firstData(messages.at(1));
    for (const char* key : { "DisplayboardMode", "IsActive", "TimeOfDay", "IsSynchronized", "IsGPSEnabled",
             "IsWifiEnabled", "BatteryPerc", "IsExtSupplyValid", "IsLowBattery", "IsRunning", "BibNumber" })
        QVERIFY2(status.contains(key), key);
    QCOMPARE(status.value("BatteryPerc").toInt(), 100);
    QCOMPARE(status.value("IsActive").toBool(), false);

    // Forced again: every key again, although nothing changed.
    messages = m_client->exchange(RemoteClient::frame("GetStatus"));
    // Only the key lists are compared, not the values: the time of day may change between the two
    // requests.
    QCOMPARE(RemoteClient::firstData(messages.at(1)).keys(), status.keys());
}

void TestRemoteStart::remoteAutoStartRunsAndReportsStatus()
{
    // Status output is switched on so that the run and the light colours are pushed. A later test
    // switches it off again.
    m_client->exchange(RemoteClient::frame("SetEnableOutputStatus"));
    // The first interval of the alpine sequence lights 10 s before the start: shortly after the
    // run screen has opened.
    const QDateTime startMoment = QDateTime::currentDateTime().addSecs(14);
    QJsonObject start { { "SequenceMode", 1 }, { "StartTime", startMoment.toString(QStringLiteral("HH:mm:ss")) },
        { "StartDate", startMoment.toString(QStringLiteral("dd/MM/yyyy")) }, { "RepetitionTime", "00:01:00" },
        { "SequenceId", kAlpineId } };
    // The 20 s timeout covers the reply, which waits for the run screen. Pushed statuses can
    // arrive within the same exchange.
    const QList<QJsonObject> all = m_client->exchange(RemoteClient::frame("SetStartSequence", { start }), 20000);
    const QList<QJsonObject> messages = withoutStatus(all);
    QCOMPARE(messages.size(), 1);
    QCOMPARE(RemoteClient::header(messages.at(0)).value("Type").toString(), QStringLiteral("SemaACK"));

    const auto isRunning = [](const QJsonObject& s) { return s.value("IsRunning").toBool(); };
    // The running status may already have arrived with the reply. A later one is waited for only
    // if it did not.
    QJsonObject running = lastStatus(all, isRunning);
    if (running.isEmpty())
        running = waitForStatus(isRunning, 20000);
    QVERIFY2(!running.isEmpty(), "no status reported the sequence running");
    const QJsonObject lit = waitForStatus([](const QJsonObject& s) { return s.contains("Color"); }, 30000);
    QVERIFY2(!lit.isEmpty(), "no status reported a colour");
    // The first colour reported must be red, and the status carrying it also carries the time and
    // the yellow pixel count.
    QCOMPARE(lit.value("Color").toString(), QStringLiteral("RED"));
    QVERIFY(lit.contains("Time"));
    QVERIFY(lit.contains("YellowPixelCount"));

    const QList<QJsonObject> name = withoutStatus(m_client->exchange(RemoteClient::frame("GetCurrentSequenceName")));
    // Index 1 of the list without statuses: the acknowledgement comes first, then the reply.
    QCOMPARE(RemoteClient::firstData(name.at(1)), QJsonObject({ { "SequenceName", "ALPINE SKI" } }));
}

void TestRemoteStart::pauseRestartAndStop()
{
    // A command's status counts whether it arrived within the same exchange or later, within 20 s.
    const auto expect = [this](const QString& command, const std::function<bool(const QJsonObject&)>& test) {
        const QList<QJsonObject> all = m_client->exchange(RemoteClient::frame(command));
        return !lastStatus(all, test).isEmpty() || !waitForStatus(test, 20000).isEmpty();
    };
    // IsRunning must be present as well as false. Otherwise a status carrying only other keys
    // would pass as not running; the stop check requires IsActive in the same way.
    QVERIFY(expect("SetPauseSequence",
        [](const QJsonObject& s) { return s.contains("IsRunning") && !s.value("IsRunning").toBool(); }));
    QVERIFY(expect("SetRestartSequence", [](const QJsonObject& s) { return s.value("IsRunning").toBool(); }));
    QVERIFY(expect("SetStopSequence",
        [](const QJsonObject& s) { return s.contains("IsActive") && !s.value("IsActive").toBool(); }));
}

QJsonObject TestRemoteStart::fullStatus()
{
    const QList<QJsonObject> messages = m_client->exchange(RemoteClient::frame("GetStatus"));
    // BibNumber tells the full answer apart from pushed statuses in the same exchange that may
    // lack it.
    return lastStatus(messages, [](const QJsonObject& s) { return s.contains("BibNumber"); });
}

QJsonObject TestRemoteStart::nextStartEvent(int timeoutMs)
{
    const QByteArray message = m_client->waitForMessage(
        [](const QByteArray& m) { return m.contains("\"Section\":\"Event\""); }, timeoutMs);
    return message.isEmpty() ? QJsonObject() : RemoteClient::firstData(RemoteClient::parse(message));
}

void TestRemoteStart::bibNumberIsReported()
{
    const auto bibInStatus = [this]() { return fullStatus().value("BibNumber"); };
    // A number and numeric text are both taken, and 0 sets the bib to zero.
    m_client->exchange(RemoteClient::frame("SetBibNumber", items(R"([{"BibNumber": 42}])")));
    QCOMPARE(bibInStatus().toInt(), 42);
    m_client->exchange(RemoteClient::frame("SetBibNumber", items(R"([{"BibNumber": "17"}])")));
    QCOMPARE(bibInStatus().toInt(), 17);
    m_client->exchange(RemoteClient::frame("SetBibNumber", items(R"([{"BibNumber": 0}])")));
    QCOMPARE(bibInStatus().toInt(), 0);
    // The bib is 0 both before and after this request, so the 5 in the first item does not stay in
    // place.
    m_client->exchange(RemoteClient::frame("SetBibNumber", items(R"([{"BibNumber": 5}, {}])")));
    QCOMPARE(bibInStatus().toInt(), 0);
}

void TestRemoteStart::bibNumberTakenOrRefused_data()
{
    QTest::addColumn<QJsonValue>("bib");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("taken");
    // The rows cover the edges of the int range. 2147483648 is one beyond the largest int and is
    // refused, while 2147483647 is taken both as a number and as text with a leading blank.
    // Letters, fractions and flags are refused; -7 is taken.
    QTest::newRow("too large, as text") << QJsonValue("99999999999") << true << 0;
    QTest::newRow("too large, as number") << QJsonValue(99999999999.0) << true << 0;
    QTest::newRow("one beyond the largest, as text") << QJsonValue("2147483648") << true << 0;
    QTest::newRow("too large, negative") << QJsonValue("-99999999999") << true << 0;
    QTest::newRow("non-numeric") << QJsonValue("12a") << true << 0;
    QTest::newRow("a fraction") << QJsonValue(1.5) << true << 0;
    QTest::newRow("a flag") << QJsonValue(true) << true << 0;
    QTest::newRow("negative") << QJsonValue(-7) << false << -7;
    QTest::newRow("the largest, as number") << QJsonValue(2147483647) << false << 2147483647;
    QTest::newRow("the largest, as text") << QJsonValue(" 2147483647") << false << 2147483647;
}

// SetBibNumber and SetStartSequence take the same bib numbers, and refuse the same values with the
// same error: a value no bib number can hold changes neither the bib nor the run.
void TestRemoteStart::bibNumberTakenOrRefused()
{
    QFETCH(QJsonValue, bib);
    QFETCH(bool, refused);
    QFETCH(int, taken);
    const QStringList errors = refused ? QStringList { R"({"Error":"Error to set bib number","ErrorIndex":20})" }
                                       : QStringList();
    // Every row starts from bib 5, so a refused value shows as 5, unchanged.
    const int before = 5;
    // Stopping first makes IsActive below depend only on the start this row makes.
    m_client->exchange(RemoteClient::frame("SetStopSequence")
        + RemoteClient::frame("SetBibNumber", { QJsonObject { { "BibNumber", before } } }));
    QCOMPARE(fullStatus().value("BibNumber").toInt(), before);

    // errorsIn gives each error's data as compact JSON text. An accepted value gives an empty
    // list.
    QCOMPARE(RemoteClient::errorsIn(
                 m_client->exchange(RemoteClient::frame("SetBibNumber", { QJsonObject { { "BibNumber", bib } } }))),
        errors);
    QCOMPARE(fullStatus().value("BibNumber").toInt(), refused ? before : taken);

    // The bib is put back to 5 before the start, so only the start's own BibNumber can change it.
    m_client->exchange(RemoteClient::frame("SetBibNumber", { QJsonObject { { "BibNumber", before } } }));
    // A MANUAL start with no time, carrying the bib in the start request itself.
    const QJsonObject start { { "SequenceId", kAlpineId }, { "SequenceMode", 0 }, { "BibNumber", bib } };
    QCOMPARE(RemoteClient::errorsIn(m_client->exchange(RemoteClient::frame("SetStartSequence", { start }))), errors);
    const QJsonObject status = fullStatus();
    // A refused bib leaves the run inactive; an accepted bib lets the start become active.
    QCOMPARE(status.value("IsActive").toBool(), !refused);
    QCOMPARE(status.value("BibNumber").toInt(), refused ? before : taken);
    m_client->exchange(RemoteClient::frame("SetStopSequence"));
}

void TestRemoteStart::statusOutputCanBeSwitchedOff()
{
    m_client->exchange(RemoteClient::frame("SetDisableOutputStatus"));
    // Messages queued before the switch took effect are dropped, so only what comes afterwards is
    // checked.
    m_client->takeMessages();
    // The time of day changes every second; nothing is pushed for it any more.
    QTest::qWait(1200);
    const QList<QByteArray> pushed = m_client->takeMessages();
    for (const QByteArray& message : pushed)
        QVERIFY2(!message.contains("\"Section\":\"Status\""), message.constData());
}

void TestRemoteStart::textOnTheStartLight()
{
    // Text, colour, sound and a time and date to show are all taken with a single message in
    // reply.
    const QList<QJsonObject> messages = m_client->exchange(RemoteClient::frame("SetSema",
        items(R"([{"Text": "GO", "Color": 4, "Sound": 1, "ShowTime": "12:00:00", "ShowDate": "01/02/2025"}])")));
    QCOMPARE(messages.size(), 1);
    // The second item has a number where text is expected. There is still one message, so no error
    // is reported for it.
    QCOMPARE(m_client->exchange(RemoteClient::frame("SetMessage", items(R"([{"Message": "Hello"}, {"Message": 3}])")))
                 .size(),
        1);
}

void TestRemoteStart::repetitionTimes()
{
    // The times come in the first item and the index in the second, and both are applied.
    m_client->exchange(RemoteClient::frame("SetRepetitionTimes",
        items(R"([{"RepetitionTime1": "00:01:30", "RepetitionTime2": "01:30", "RepetitionTime3": "00:05:00"},
                  {"RepetitionTimeIndex": 2}])")));
    const QList<QJsonObject> messages = m_client->exchange(RemoteClient::frame("GetRepetitionTimes"));
    QCOMPARE(messages.size(), 2);
    // A repetition time without hours is minutes and seconds.
    QCOMPARE(RemoteClient::firstData(messages.at(1)),
        QJsonObject({ { "RepetitionTime1", "00:01:30" }, { "RepetitionTime2", "00:01:30" },
            { "RepetitionTime3", "00:05:00" }, { "RepetitionTimeIndex", 2 } }));
}

void TestRemoteStart::repetitionTimeNotReadAsWrittenIsRefused_data()
{
    QTest::addColumn<QJsonValue>("time");
    QTest::newRow("a word") << QJsonValue("later");
    QTest::newRow("a sign") << QJsonValue("-00:00:20");
    QTest::newRow("a field too many") << QJsonValue("12:00:00:00");
    QTest::newRow("a blank in the hours") << QJsonValue("1 2:00:00");
    QTest::newRow("blanks and colons") << QJsonValue("  :  :  ");
    QTest::newRow("empty") << QJsonValue("");
    QTest::newRow("a number") << QJsonValue(90);
    QTest::newRow("a fraction of a second") << QJsonValue("00:00:40.5");
}

// A repetition time that cannot be read as written refuses its item whole (never a repetition time
// of 0); the items after it are still taken.
void TestRemoteStart::repetitionTimeNotReadAsWrittenIsRefused()
{
    QFETCH(QJsonValue, time);
    // Known starting values, so the checks below can tell refused items by these values.
    m_client->exchange(RemoteClient::frame("SetRepetitionTimes",
        items(R"([{"RepetitionTime1": "00:00:30", "RepetitionTime2": "00:01:00", "RepetitionTime3": "00:02:00",
                   "RepetitionTimeIndex": 0}])")));
    const QJsonArray request { QJsonObject { { "RepetitionTime1", "00:00:40" }, { "RepetitionTime2", time },
                                   { "RepetitionTimeIndex", 1 } },
        QJsonObject { { "RepetitionTime3", "00:03:00" } } };
    QCOMPARE(RemoteClient::errorsIn(m_client->exchange(RemoteClient::frame("SetRepetitionTimes", request))),
        QStringList { R"({"Error":"Error repetition time","ErrorIndex":4})" });
    const QList<QJsonObject> messages = m_client->exchange(RemoteClient::frame("GetRepetitionTimes"));
    // Expected: 00:00:30, 00:01:00 and index 0 from before, because the first item was refused
    // even in its valid keys, and 00:03:00 from the second item.
    QCOMPARE(RemoteClient::firstData(messages.value(1)),
        QJsonObject({ { "RepetitionTime1", "00:00:30" }, { "RepetitionTime2", "00:01:00" },
            { "RepetitionTime3", "00:03:00" }, { "RepetitionTimeIndex", 0 } }));
}

void TestRemoteStart::startWithoutIntervalsIsRefused_data()
{
    // Each row is the value of the Sequence key, put into the request as raw JSON: an empty list,
    // and values of other kinds.
    QTest::addColumn<QByteArray>("sequence");
    QTest::newRow("empty list") << QByteArray("[]");
    QTest::newRow("number") << QByteArray("5");
    QTest::newRow("text") << QByteArray("\"RED\"");
    QTest::newRow("object") << QByteArray(R"({"Time": -5, "Color": 2, "Sound": 1})");
    QTest::newRow("flag") << QByteArray("true");
}

// A sequence sent along that has no intervals is refused as a stored one would be, before anything
// changes: the operator's sequence stays selected and nothing starts.
void TestRemoteStart::startWithoutIntervalsIsRefused()
{
    QFETCH(QByteArray, sequence);
    // The operator's sequence: ALPINE SKI, chosen (in display-board mode, which shows no run screen
    // for it) and not running.
    QCOMPARE(RemoteClient::errorsIn(
                 m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"DisplayboardMode": 1}])"))
                     + RemoteClient::frame("SetCurrentSequenceId", { QJsonObject { { "SequenceId", kAlpineId } } })
                     + RemoteClient::frame("SetSettings", items(R"([{"DisplayboardMode": 0}])")))),
        QStringList());
    const auto selected = [this]() {
        const QList<QJsonObject> id = withoutStatus(m_client->exchange(RemoteClient::frame("GetCurrentSequenceId")));
        const QList<QJsonObject> name
            = withoutStatus(m_client->exchange(RemoteClient::frame("GetCurrentSequenceName")));
        // Id and name are joined into one string, so one comparison shows both when either
        // differs.
        return RemoteClient::firstData(id.value(1)).value("SequenceId").toString() + QLatin1Char(' ')
            + RemoteClient::firstData(name.value(1)).value("SequenceName").toString();
    };
    const QString before = selected();
    QCOMPARE(before, kAlpineId + QStringLiteral(" ALPINE SKI"));

    // A sequence sent by name, with no id. The refusal can then come only from its Sequence value.
    const QByteArray request
        = "[{\"SequenceMode\": 0, \"SequenceName\": \"NO INTERVALS\", \"Sequence\": " + sequence + "}]";
    const QList<QJsonObject> messages
        = withoutStatus(m_client->exchange(RemoteClient::frame("SetStartSequence", items(request.constData()))));
    QCOMPARE(RemoteClient::errorsIn(messages), QStringList({ R"({"Error":"Error sequence","ErrorIndex":14})" }));
    QCOMPARE(selected(), before);
    // Only a status carrying IsActive is used, so a partial pushed status cannot be taken for the
    // answer.
    const QJsonObject status = lastStatus(m_client->exchange(RemoteClient::frame("GetStatus")),
        [](const QJsonObject& s) { return s.contains("IsActive"); });
    QCOMPARE(status.value("IsActive"), QJsonValue(false));
    QCOMPARE(status.value("IsRunning"), QJsonValue(false));
}

void TestRemoteStart::startInDisplayboardModeOnlySelects()
{
    m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"DisplayboardMode": 1}])")));
    // Names the sequence that is read back below as NORDIK SKI, so the selection shows in the
    // name.
    const QList<QJsonObject> messages = withoutStatus(m_client->exchange(RemoteClient::frame(
        "SetStartSequence", items(R"([{"SequenceMode": 0, "SequenceId": "26DED030-6120-417C-934F-468598800AEC"}])"))));
    // Only the acknowledgement: no wait for a run screen that display-board mode never shows (it
    // would end in the error that the screen could not be shown), and no run either.
    QCOMPARE(RemoteClient::errorsIn(messages), QStringList());
    // A single message: the acknowledgement, and nothing after it.
    QCOMPARE(messages.size(), 1);
    const QJsonObject status = lastStatus(m_client->exchange(RemoteClient::frame("GetStatus")),
        [](const QJsonObject& s) { return s.contains("IsActive"); });
    QCOMPARE(status.value("IsActive"), QJsonValue(false));
    QCOMPARE(status.value("IsRunning"), QJsonValue(false));
    const QList<QJsonObject> name = withoutStatus(m_client->exchange(RemoteClient::frame("GetCurrentSequenceName")));
    QCOMPARE(RemoteClient::firstData(name.at(1)), QJsonObject({ { "SequenceName", "NORDIK SKI" } }));
    // Display-board texts get no acknowledgement.
    QCOMPARE(
        withoutStatus(m_client->exchange(RemoteClient::frame("DisplayboardOutput", items(R"([{"Text": "HELLO"}])"))))
            .size(),
        0);
    m_client->exchange(RemoteClient::frame("SetSettings", items(R"([{"DisplayboardMode": 0}])")));
}

void TestRemoteStart::startNotReadAsWrittenChangesNothing_data()
{
    QTest::addColumn<QJsonObject>("start");
    QTest::addColumn<QString>("error");
    // Expected error texts: one for a bad start time or date, one for a bad repetition time, each
    // with its own index.
    const QString startTime = R"({"Error":"Error start time","ErrorIndex":3})";
    const QString repetitionTime = R"({"Error":"Error repetition time","ErrorIndex":4})";
    // Moments an hour ahead, so a refusal comes from the format and not from a passed moment. The
    // date is taken from the same moment, so it stays right across midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QString inAnHour = now.addSecs(3600).toString("HH:mm:ss");
    const QDate day = now.addSecs(3600).date();
    const auto autoStart = [&](const QJsonValue& time, const QJsonValue& date, const QJsonValue& repetition) {
        return QJsonObject { { "SequenceMode", 1 }, { "StartTime", time }, { "StartDate", date },
            { "RepetitionTime", repetition } };
    };
    const auto manualStart = [](const QJsonValue& time, const QJsonValue& date) {
        QJsonObject start { { "SequenceMode", 0 }, { "StartTime", time } };
        // A null date leaves StartDate out of the request.
        if (!date.isNull())
            start.insert("StartDate", date);
        return start;
    };

    QTest::newRow("AUTO, an ISO date") << autoStart(inAnHour, day.toString("yyyy-MM-dd"), "00:01:00") << startTime;
    // Month 13 cannot be a month in day-first order, so this date is refused rather than read with
    // day and month swapped.
    QTest::newRow("AUTO, month first") << autoStart(inAnHour, "12/13/2030", "00:01:00") << startTime;
    QTest::newRow("AUTO, 31 February") << autoStart(inAnHour, "31/02/2030", "00:01:00") << startTime;
    QTest::newRow("AUTO, a field before the hours")
        << autoStart("12:00:00:00", day.toString("dd/MM/yyyy"), "00:01:00") << startTime;
    QTest::newRow("AUTO, a blank in the hours")
        << autoStart("1 2:00:00", day.toString("dd/MM/yyyy"), "00:01:00") << startTime;
    QTest::newRow("AUTO, a signed repetition")
        << autoStart(inAnHour, day.toString("dd/MM/yyyy"), "-00:00:20") << repetitionTime;
    QTest::newRow("AUTO, a repetition with a field too many")
        << autoStart(inAnHour, day.toString("dd/MM/yyyy"), "12:00:00:00") << repetitionTime;
    QTest::newRow("MANUAL, a date with dots") << manualStart(inAnHour, day.toString("dd.MM.yyyy")) << startTime;
    QTest::newRow("MANUAL, a sign before the time") << manualStart("-00:00:20", QJsonValue()) << startTime;
    QTest::newRow("MANUAL, blanks and colons") << manualStart("  :  :  ", QJsonValue()) << startTime;
    QTest::newRow("MANUAL, a time as a number") << manualStart(36000, QJsonValue()) << startTime;
    // A time one minute ahead paired with the date of 86400 seconds earlier, which puts the moment
    // in the past.
    QTest::newRow("MANUAL, its moment a day ago")
        << manualStart(now.addSecs(60).toString("HH:mm:ss"), now.addSecs(60 - 86400).toString("dd/MM/yyyy"))
        << startTime;
    // The lights change on whole seconds: a start within a second would be stamped before its light.
    QTest::newRow("MANUAL, a fraction of a second") << manualStart(inAnHour + ".5", QJsonValue()) << startTime;
    QTest::newRow("AUTO, a start time with a fraction of a second")
        << autoStart(inAnHour + ".5", day.toString("dd/MM/yyyy"), "00:01:00") << startTime;
    QTest::newRow("AUTO, a repetition with a fraction of a second")
        << autoStart(inAnHour, day.toString("dd/MM/yyyy"), "00:00:20.5") << repetitionTime;
    // AUTOSTART starts the starting list installed: without one, nothing would ever start.
    const QString noList = R"({"Error":"Error starting list","ErrorIndex":16})";
    QTest::newRow("AUTOSTART without a starting list") << QJsonObject { { "SequenceMode", 2 } } << noList;
    // The values of a valid AUTO start, but with mode 2, so the missing list is the only possible
    // cause of the refusal.
    QJsonObject withTimes = autoStart(inAnHour, day.toString("dd/MM/yyyy"), "00:01:00");
    withTimes.insert("SequenceMode", 2);
    QTest::newRow("AUTOSTART with start values, without a starting list") << withTimes << noList;
    withTimes.insert("Sequence",
        QJsonArray { QJsonObject { { "Time", -5 }, { "Color", 2 }, { "Sound", 1 } },
            QJsonObject { { "Time", 0 }, { "Color", 4 }, { "Sound", 3 } } });
    QTest::newRow("AUTOSTART with a sequence, without a starting list") << withTimes << noList;
}

// A start whose time or date cannot be read as the client wrote it, whose MANUAL moment has passed,
// or an AUTOSTART without a starting list to start, is refused before anything changes: the sequence
// chosen stays, nothing runs, no start is sent or written to the events log.
void TestRemoteStart::startNotReadAsWrittenChangesNothing()
{
    QFETCH(QJsonObject, start);
    QFETCH(QString, error);
    // The same state before every row: no run, bib 5, and ALPINE SKI chosen through display-board
    // mode, which is then switched off again.
    m_client->exchange(RemoteClient::frame("SetStopSequence")
        + RemoteClient::frame("SetBibNumber", { QJsonObject { { "BibNumber", 5 } } })
        + RemoteClient::frame("SetSettings", items(R"([{"DisplayboardMode": 1}])"))
        + RemoteClient::frame("SetCurrentSequenceId", { QJsonObject { { "SequenceId", kAlpineId } } })
        + RemoteClient::frame("SetSettings", items(R"([{"DisplayboardMode": 0}])")));
    // A snapshot taken before the start; any start that got written would add a line.
    const QStringList loggedBefore = eventsLogLines();

    // Another sequence and bib 33, so a change to either would show in the checks below.
    start.insert("SequenceId", "26DED030-6120-417C-934F-468598800AEC");
    start.insert("BibNumber", 33);
    const QList<QJsonObject> messages
        = withoutStatus(m_client->exchange(RemoteClient::frame("SetStartSequence", { start })));
    QCOMPARE(RemoteClient::errorsIn(messages), QStringList { error });

    const QList<QJsonObject> id = withoutStatus(m_client->exchange(RemoteClient::frame("GetCurrentSequenceId")));
    QCOMPARE(RemoteClient::firstData(id.value(1)).value("SequenceId").toString(), kAlpineId);
    const QJsonObject status = fullStatus();
    QCOMPARE(status.value("IsActive"), QJsonValue(false));
    QCOMPARE(status.value("IsRunning"), QJsonValue(false));
    QCOMPARE(status.value("BibNumber").toInt(), 5);
    // Waits 1.5 s for any event. An empty result means no start was pushed in that time.
    const QByteArray event
        = m_client->waitForMessage([](const QByteArray& m) { return m.contains("\"Section\":\"Event\""); }, 1500);
    QVERIFY2(event.isEmpty(), event.constData());
    QCOMPARE(eventsLogLines(), loggedBefore);
}

// A custom table whose silent last interval is its start moment, started remotely: the start the
// program generates at that moment reaches the client and, once the run is over, the events log.
void TestRemoteStart::generatedStartOfATableEndingAtItsStartMoment()
{
    const QString id = QStringLiteral("0E5A7C31-1D2B-4C3D-8E4F-5A6B7C8D9E0F");
    QJsonObject sequence = items(R"([{"SequenceName": "ENDS AT ZERO",
        "Sequence": [{"Time": -3, "Color": 2, "Sound": 2, "IsFalseStartWindow": false},
                     {"Time": 0, "Color": 1, "Sound": 0, "IsFalseStartWindow": false}]}])")
                               .at(0)
                               .toObject();
    sequence.insert("SequenceId", id);
    QCOMPARE(
        RemoteClient::errorsIn(m_client->exchange(RemoteClient::frame("SetSequence", { sequence }))), QStringList());

    // MANUAL with a start time and its date: that moment is the start moment, the red light 3 s
    // before it, on whichever day it falls.
    const QDateTime startMoment = QDateTime::currentDateTime().addSecs(6);
    const QString startTime = startMoment.toString(QStringLiteral("HH:mm:ss"));
    const QJsonObject start { { "SequenceMode", 0 }, { "StartTime", startTime },
        { "StartDate", startMoment.toString(QStringLiteral("dd/MM/yyyy")) }, { "SequenceId", id } };
    // The event may already be among the reply's messages, so they are searched before waiting for
    // a new one.
    const QList<QJsonObject> answered = m_client->exchange(RemoteClient::frame("SetStartSequence", { start }), 20000);
    QCOMPARE(RemoteClient::errorsIn(answered), QStringList());
    const auto isEvent = [](const QJsonObject& message) {
        return RemoteClient::header(message).value("Section").toString() == QLatin1String("Event");
    };
    QJsonObject event;
    for (const QJsonObject& message : answered) {
        if (isEvent(message))
            event = message;
    }
    if (event.isEmpty()) {
        const QByteArray message
            = m_client->waitForMessage([](const QByteArray& m) { return m.contains("\"Section\":\"Event\""); }, 20000);
        QVERIFY2(!message.isEmpty(), "no event reached the client");
        event = RemoteClient::parse(message);
    }
    const QJsonObject data = RemoteClient::firstData(event);
    QCOMPARE(data.value("PhysicalChannel").toInt(), 9);
    QCOMPARE(data.value("IsAuto").toBool(), true);
    // Only HH:mm:ss is compared, leaving out whatever follows the seconds in the event time.
    QCOMPARE(data.value("Time").toString().left(8), startTime);

    // The record "Id;BibNumber;PhysicalChannel;Time;..." of that start in the events log.
    const QString eventId = data.value("Id").toString();
    QVERIFY(!eventId.isEmpty());
    QString record;
    QElapsedTimer waited;
    waited.start();
    // Polled every 100 ms for up to 10 s, because the record appears only after the run is over.
    while (record.isEmpty() && waited.elapsed() < 10000) {
        const QStringList logs
            = QDir(VantorProcess::dataPath()).entryList({ QStringLiteral("Events_*.log") }, QDir::Files);
        for (const QString& name : logs) {
            QFile file(VantorProcess::dataPath() + QLatin1Char('/') + name);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            for (const QString& line : QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'))) {
                // Matched on the event id followed by a semicolon, so an id that begins another id
                // does not match.
                if (line.startsWith(eventId + QLatin1Char(';')))
                    record = line;
            }
        }
        if (record.isEmpty())
            QTest::qWait(100);
    }
    QVERIFY2(!record.isEmpty(), "the generated start is not in the events log");
    const QStringList fields = record.split(QLatin1Char(';'));
    // Fields 2 and 3 are the physical channel and the time, in the record layout given above.
    QCOMPARE(fields.value(2), QStringLiteral("9"));
    QCOMPARE(fields.value(3).left(8), startTime);
    m_client->exchange(RemoteClient::frame("SetStopSequence"));
}

// AUTO counts down to a start when a client selects a stored starting list: the start is made at
// its second all the same, and the next run comes a repetition later.
void TestRemoteStart::listSelectedDuringACountdownKeepsItsStart()
{
    // Its only start lies in 2099, so no start of the list falls within the test.
    const QJsonObject list = items(R"([{"StartingListId": "countdown-list", "StartingListName": "Countdown",
        "StartingList": [{"BibNumber": 1, "Time": "10:00:00", "Date": "01/01/2099"}]}])")
                                 .at(0)
                                 .toObject();
    QCOMPARE(
        RemoteClient::errorsIn(m_client->exchange(RemoteClient::frame("SetStartingList", { list }))), QStringList());
    m_client->exchange(RemoteClient::frame("SetEnableOutputStatus"));

    const QDateTime startMoment = QDateTime::currentDateTime().addSecs(14);
    const QString startTime = startMoment.toString(QStringLiteral("HH:mm:ss"));
    const QJsonObject start { { "SequenceMode", 1 }, { "StartTime", startTime },
        { "StartDate", startMoment.toString(QStringLiteral("dd/MM/yyyy")) }, { "RepetitionTime", "00:00:30" },
        { "SequenceId", kAlpineId } };
    QCOMPARE(RemoteClient::errorsIn(m_client->exchange(RemoteClient::frame("SetStartSequence", { start }), 20000)),
        QStringList());
    // Five seconds before the start, as the board shows it.
    const QJsonObject countdown
        = waitForStatus([](const QJsonObject& s) { return s.value("Time").toString().trimmed() == "-5"; }, 30000);
    QVERIFY2(!countdown.isEmpty(), "the countdown did not reach -5");
    // Selecting the list at -5 must be taken without error. The checks below show the start then
    // keeps its second.
    QCOMPARE(RemoteClient::errorsIn(m_client->exchange(RemoteClient::frame(
                 "SetCurrentStartingListId", { QJsonObject { { "StartingListId", "countdown-list" } } }))),
        QStringList());

    const QJsonObject event = nextStartEvent(20000);
    QVERIFY2(!event.isEmpty(), "no start reached the client");
    QCOMPARE(event.value("PhysicalChannel").toInt(), 9);
    QCOMPARE(event.value("IsSkipped").toBool(), false);
    QCOMPARE(event.value("Time").toString().left(8), startTime);
    m_client->exchange(RemoteClient::frame("SetStopSequence"));
}

void TestRemoteStart::manualStartWhileAManualRunIsPlanned_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("stopFirst");
    QTest::addColumn<bool>("refused");
    // The sequence the second start names: the first one's, or ALPINE SKI.
    QTest::addColumn<bool>("otherSequence");
    // Which start's moment the start made is stamped at, and the bib it carries.
    QTest::addColumn<bool>("atSecondMoment");
    QTest::addColumn<int>("bib");

    // The second start is taken only when it repeats the first, or after a stop. The start made
    // then carries bib 5, and it carries 4 when the second start is refused.
    QTest::newRow("for another moment") << "another" << false << true << false << false << 4;
    QTest::newRow("for another moment, another sequence") << "another" << false << true << true << false << 4;
    QTest::newRow("for now") << "now" << false << true << false << false << 4;
    QTest::newRow("the same start again") << "same" << false << false << false << false << 5;
    QTest::newRow("after SetStopSequence") << "another" << true << false << false << true << 5;
}

// A MANUAL run planned by a client, its first interval still to come: a MANUAL start for another
// moment, or for now, with a sequence named as clients name it, is refused before anything changes,
// and the run starts at its moment with its bib; the same start again is taken, and after a stop the
// next start is the client's.
void TestRemoteStart::manualStartWhileAManualRunIsPlanned()
{
    QFETCH(QString, second);
    QFETCH(bool, stopFirst);
    QFETCH(bool, refused);
    QFETCH(bool, otherSequence);
    QFETCH(bool, atSecondMoment);
    QFETCH(int, bib);

    const QString id = QStringLiteral("7B1E2D3C-4A5B-4C6D-9E8F-0A1B2C3D4E5F");
    QJsonObject sequence = items(R"([{"SequenceName": "SHORT",
        "Sequence": [{"Time": -3, "Color": 2, "Sound": 2, "IsFalseStartWindow": false},
                     {"Time": 0, "Color": 1, "Sound": 1, "IsFalseStartWindow": true},
                     {"Time": 2, "Color": 0, "Sound": 0, "IsFalseStartWindow": false}]}])")
                               .at(0)
                               .toObject();
    sequence.insert("SequenceId", id);
    // Stops any run and stores SHORT in one exchange, so the first start plans a fresh run.
    QCOMPARE(RemoteClient::errorsIn(m_client->exchange(
                 RemoteClient::frame("SetStopSequence") + RemoteClient::frame("SetSequence", { sequence }))),
        QStringList());
    // Drops what was pushed so far, so the event waited for below belongs to this row.
    m_client->takeMessages();

    const auto manualStart = [](const QDateTime& moment, int number, const QString& sequenceId) {
        QJsonObject start { { "SequenceMode", 0 }, { "BibNumber", number }, { "SequenceId", sequenceId } };
        // An invalid moment, as the now row passes, sends a start with no time or date.
        if (moment.isValid()) {
            start.insert("StartTime", moment.toString(QStringLiteral("HH:mm:ss")));
            start.insert("StartDate", moment.toString(QStringLiteral("dd/MM/yyyy")));
        }
        return RemoteClient::frame("SetStartSequence", { start });
    };
    // Its first interval 12 s away: the second start comes well before it.
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime first = now.addSecs(15);
    // another is 4 s after first, so a start stamped at it differs from first in the compared
    // HH:mm:ss.
    const QDateTime another = now.addSecs(19);
    QCOMPARE(RemoteClient::errorsIn(withoutStatus(m_client->exchange(manualStart(first, 4, id), 20000))),
        QStringList());
    const QJsonObject before = fullStatus();
    // The planned run already reports running, with bib 4, before its first interval.
    QCOMPARE(before.value("BibNumber").toInt(), 4);
    QCOMPARE(before.value("IsRunning"), QJsonValue(true));

    if (stopFirst)
        m_client->exchange(RemoteClient::frame("SetStopSequence"));
    // The now row sends no moment, the same row repeats first, and the other rows send another.
    const QDateTime secondMoment = second == QLatin1String("now") ? QDateTime()
        : second == QLatin1String("same")                         ? first
                                                                  : another;
    const QList<QJsonObject> answered
        = withoutStatus(m_client->exchange(manualStart(secondMoment, 5, otherSequence ? kAlpineId : id), 20000));
    QCOMPARE(RemoteClient::errorsIn(answered),
        refused ? QStringList { R"({"Error":"Error start time","ErrorIndex":3})" } : QStringList());
    if (refused) {
        // Nothing changed: the run, its bib and the sequence chosen are as before.
        const QJsonObject after = fullStatus();
        // Color is compared too, so a refused start must not change the light either.
        for (const char* key : { "BibNumber", "IsActive", "IsRunning", "Color" })
            QCOMPARE(after.value(key), before.value(key));
        const QList<QJsonObject> chosen
            = withoutStatus(m_client->exchange(RemoteClient::frame("GetCurrentSequenceId")));
        QCOMPARE(RemoteClient::firstData(chosen.value(1)).value("SequenceId").toString(), id);
    }

    // 30 s covers both first, 15 s after the moment taken above, and another, 19 s after it.
    const QJsonObject event = nextStartEvent(30000);
    QVERIFY2(!event.isEmpty(), "no start reached the client");
    QCOMPARE(event.value("PhysicalChannel").toInt(), 9);
    QCOMPARE(event.value("BibNumber").toInt(), bib);
    // Compared with the second start's moment only after a stop, and with the first start's moment
    // otherwise.
    QCOMPARE(event.value("Time").toString().left(8),
        (atSecondMoment ? another : first).toString(QStringLiteral("HH:mm:ss")));
    m_client->exchange(RemoteClient::frame("SetStopSequence"));
}

void TestRemoteStart::sameStartAgainDuringItsCountdown_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("MANUAL") << 0;
    QTest::newRow("AUTO") << 1;
}

// A client sends its start again, naming the sequence as clients do, while that start counts down:
// the countdown goes on with its lights, and the start is made at its second, once and not skipped.
void TestRemoteStart::sameStartAgainDuringItsCountdown()
{
    QFETCH(int, mode);
    // Stopping, enabling status and draining the queue make the countdown and the event come from
    // this row alone.
    m_client->exchange(RemoteClient::frame("SetStopSequence"));
    m_client->exchange(RemoteClient::frame("SetEnableOutputStatus"));
    m_client->takeMessages();

    const QDateTime startMoment = QDateTime::currentDateTime().addSecs(14);
    const QString startTime = startMoment.toString(QStringLiteral("HH:mm:ss"));
    QJsonObject start { { "SequenceMode", mode }, { "StartTime", startTime },
        { "StartDate", startMoment.toString(QStringLiteral("dd/MM/yyyy")) }, { "BibNumber", 8 },
        { "SequenceId", kAlpineId } };
    // AUTO carries a repetition time, as every AUTO start in these tests does. MANUAL is sent
    // without one.
    if (mode == 1)
        start.insert("RepetitionTime", "00:00:30");
    QCOMPARE(RemoteClient::errorsIn(m_client->exchange(RemoteClient::frame("SetStartSequence", { start }), 20000)),
        QStringList());
    const QJsonObject countdown
        = waitForStatus([](const QJsonObject& s) { return s.value("Time").toString().trimmed() == "-5"; }, 30000);
    QVERIFY2(!countdown.isEmpty(), "the countdown did not reach -5");
    // The same start sent again at -5 is taken without error, while a MANUAL start for another
    // moment is refused.
    QCOMPARE(RemoteClient::errorsIn(
                 withoutStatus(m_client->exchange(RemoteClient::frame("SetStartSequence", { start }), 20000))),
        QStringList());
    const QJsonObject after = fullStatus();
    QCOMPARE(after.value("IsRunning"), QJsonValue(true));
    QCOMPARE(after.value("BibNumber").toInt(), 8);

    // One event with bib 8, at the original second and not skipped. These checks fail if the start
    // sent again moved or skipped it.
    const QJsonObject event = nextStartEvent(20000);
    QVERIFY2(!event.isEmpty(), "no start reached the client");
    QCOMPARE(event.value("PhysicalChannel").toInt(), 9);
    QCOMPARE(event.value("IsSkipped").toBool(), false);
    QCOMPARE(event.value("BibNumber").toInt(), 8);
    QCOMPARE(event.value("Time").toString().left(8), startTime);
    m_client->exchange(RemoteClient::frame("SetStopSequence"));
}

VANTOR_TEST_CLASS(TestRemoteStart)
#include "tst_remotestart.moc"
