#include "clientfixture.h"
#include "testsupport/testmain.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <poll.h>

namespace {

QJsonArray answer(const char* key, const QJsonValue& value) { return QJsonArray { QJsonObject { { key, value } } }; }

QByteArray versionFrame(const QString& version)
{
    return FakeServer::frame(
        QStringLiteral("Sema"), QStringLiteral("GetVersionNumber"), answer("VersionNumber", version));
}

// The answer to GetAllSequences as Vantor sends it for count stored sequences of about 1.2 MB each.
QByteArray sequencesAnswer(int count)
{
    QJsonArray intervals;
    for (int i = 0; i < 20000; ++i) {
        intervals.append(QJsonObject {
            { "Time", -1000000 + i }, { "Color", 1 + i % 3 }, { "Sound", 1 }, { "IsFalseStartWindow", false } });
    }
    QJsonArray stored;
    for (int i = 0; i < count; ++i) {
        const QJsonObject sequence { { "SequenceId", QStringLiteral("L-%1").arg(i) },
            { "SequenceName", QStringLiteral("Large %1").arg(i) }, { "Sequence", intervals } };
        stored.append(QString::fromUtf8(QJsonDocument(sequence).toJson(QJsonDocument::Compact)));
    }
    return FakeServer::frame(
        QStringLiteral("Sema"), QStringLiteral("GetAllSequences"), QJsonArray { QJsonObject { { "Sequences", stored } } });
}

QByteArray statusFrame(const QJsonObject& keys)
{
    return FakeServer::frame(QStringLiteral("Sema"), QStringLiteral("Status"), QJsonArray { keys });
}

} // namespace

// The message discipline of TestVantor: its envelope, one request on the wire at a time until its
// acknowledgement, the 3 s acknowledgement time-out (driven here with a short one), and the frame
// cutter on the receiving side, against a scripted server.
class TestMessageDiscipline : public QObject
{
    Q_OBJECT

private slots:
    void envelopeWriter();
    void envelopeParser_data();
    void envelopeParser();

    void oneRequestAtATime();
    void replyTimeoutDiscardsTheQueue();
    void acknowledgementTime_data();
    void acknowledgementTime();
    void acknowledgementUnreadWhenTheTimerFires_data();
    void acknowledgementUnreadWhenTheTimerFires();
    void sendWithoutConnectionIsDropped();
    void sendTextOvertakesWaitingRequests();

    void frameSplitOverArrivals();
    void twoFramesInOneArrival();
    void emptyAndBrokenFrames();
    void burstOfTinyFrames();
    void acknowledgementWithEmptyData();
    void errorReplies();

    void bytesOutsideFramesDoNotAccumulate();
    void oversizedFrameIsDropped();
    void largeAnswerIsRead();
    void largeAnswerIsReadAside();
    void repeatedKeysAreRefused();
    void closedConnectionReleasesWaitingRequests();
    void endedConnectionLeavesNothingReceived_data();
    void endedConnectionLeavesNothingReceived();
    void handlerThatRunsTheEventLoop();
};

void TestMessageDiscipline::envelopeWriter()
{
    const QString text = Backend::createJsonData(
        QStringLiteral("Sema"), QStringLiteral("Status"), QString(), QJsonArray { QJsonObject() }, false);
    QVERIFY2(text.startsWith(QStringLiteral("{\"Data\":[{}],\"Header\":{\"ID\":\"")), qPrintable(text));
    QVERIFY(text.endsWith(QStringLiteral("\",\"Section\":\"Status\",\"Type\":\"Sema\"}}")));
    const QString id
        = QJsonDocument::fromJson(text.toUtf8()).object().value("Header").toObject().value("ID").toString();
    QCOMPARE(id.size(), 36);
    QVERIFY(!id.contains(QLatin1Char('{')));

    const QString framed = Backend::createJsonData(
        QStringLiteral("SemaACK"), QString::fromLatin1(""), QStringLiteral("abc"), QJsonArray(), true);
    QCOMPARE(framed,
        QStringLiteral("\x09{\"Data\":[],\"Header\":{\"ID\":\"abc\",\"Section\":\"\",\"Type\":\"SemaACK\"}}\x02"));

    // Requests are always of type "Sema" with one data object.
    const QString request = Backend::convertToJSonString(QStringLiteral("GetStatus"), QJsonObject(), false);
    const QJsonObject root = QJsonDocument::fromJson(request.toUtf8()).object();
    QCOMPARE(root.value("Header").toObject().value("Type").toString(), QStringLiteral("Sema"));
    QCOMPARE(root.value("Header").toObject().value("Section").toString(), QStringLiteral("GetStatus"));
    QCOMPARE(root.value("Data").toArray(), QJsonArray { QJsonObject() });
}

void TestMessageDiscipline::envelopeParser_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("section");
    QTest::addColumn<int>("dataCount");
    QTest::newRow("type only") << QByteArray(R"({"Header":{"Type":"Sema"},"Data":[]})") << true << "Sema"
                               << "" << 0;
    QTest::newRow("full") << QByteArray(R"({"Header":{"Type":"GPS","Section":"Calibration","ID":"x"},"Data":[{},{}]})")
                          << true << "GPS"
                          << "Calibration" << 2;
    QTest::newRow("numeric type") << QByteArray(R"({"Header":{"Type":5},"Data":[]})") << true << ""
                                  << "" << 0;
    QTest::newRow("null type") << QByteArray(R"({"Header":{"Type":null},"Data":[]})") << false << ""
                               << "" << 0;
    QTest::newRow("empty header keeps data") << QByteArray(R"({"Header":{},"Data":[1]})") << false << ""
                                             << "" << 1;
    QTest::newRow("no data") << QByteArray(R"({"Header":{"Type":"Sema"}})") << false << ""
                             << "" << 0;
    QTest::newRow("array document") << QByteArray("[1,2]") << false << ""
                                    << "" << 0;
    QTest::newRow("empty") << QByteArray() << false << ""
                           << "" << 0;
    QTest::newRow("not JSON") << QByteArray("hello") << false << ""
                              << "" << 0;
    QTest::newRow("leading tab") << QByteArray("\t{\"Header\":{\"Type\":\"SemaACK\"},\"Data\":[]}") << true << "SemaACK"
                                 << "" << 0;
}

void TestMessageDiscipline::envelopeParser()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, ok);
    QFETCH(QString, type);
    QFETCH(QString, section);
    QFETCH(int, dataCount);
    QString outType;
    QString outSection;
    QString outId;
    QJsonArray data;
    QCOMPARE(Backend::parseJsonData(bytes, outType, outSection, outId, data), ok);
    QCOMPARE(outType, type);
    QCOMPARE(outSection, section);
    QCOMPARE(data.size(), dataCount);
}

void TestMessageDiscipline::oneRequestAtATime()
{
    ClientFixture client;
    QVERIFY(client.connect());
    client.backend.getStatus();
    client.backend.getSettings();
    QVERIFY(client.server.waitForRequests(1));
    QTest::qWait(50);
    QCOMPARE(client.server.requests().size(), 1);
    const FakeServer::Request first = client.server.requests().at(0);
    QCOMPARE(first.section, QStringLiteral("GetStatus"));
    QCOMPARE(client.backend.currentRequestId(), first.id);
    QCOMPARE(client.backend.requestQueue().size(), 2);

    // An acknowledgement of another request changes nothing.
    client.server.acknowledge(QStringLiteral("00000000-0000-0000-0000-000000000000"));
    QTest::qWait(50);
    QCOMPARE(client.server.requests().size(), 1);

    client.server.acknowledge(first.id);
    QVERIFY(client.server.waitForRequests(2));
    const FakeServer::Request second = client.server.requests().at(1);
    QCOMPARE(second.section, QStringLiteral("GetSettings"));
    QCOMPARE(client.backend.currentRequestId(), second.id);
    QCOMPARE(client.backend.requestQueue().size(), 1);

    client.server.acknowledge(second.id);
    QVERIFY(QTest::qWaitFor([&] { return client.backend.requestQueue().isEmpty(); }, 20000));
}

void TestMessageDiscipline::replyTimeoutDiscardsTheQueue()
{
    ClientFixture client;
    QVERIFY(client.connect());
    client.backend.setReplyTimeout(100);
    QSignalSpy errors(&client.backend, &Backend::someError);
    client.backend.getStatus();
    client.backend.getSettings();
    client.backend.getVersionNumber();
    QVERIFY(errors.wait(20000));
    QTest::qWait(150);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(),
        QStringLiteral("\"GetStatus\" was not acknowledged within 0.1 s: it may have been carried out; "
                       "the 2 requests after it were not sent"));
    QVERIFY(client.backend.requestQueue().isEmpty());
    QCOMPARE(client.server.requests().size(), 1);

    // The requests are not resent; the next one goes out at once.
    client.backend.getRepetitionTimes();
    QVERIFY(client.server.waitForRequests(2));
    QCOMPARE(client.server.requests().at(1).section, QStringLiteral("GetRepetitionTimes"));
}

void TestMessageDiscipline::acknowledgementTime_data()
{
    // link: "fast", nothing comes before the acknowledgement; "slow", an answer to an earlier
    // request comes before it and is still arriving when the wait ends; "stalled", that answer
    // stops arriving halfway. ack: "on time", "late" (after the wait ended) or "never".
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("ack");
    QTest::addColumn<int>("queued");
    for (const char* link : { "fast", "slow", "stalled" }) {
        for (const char* ack : { "on time", "late", "never" }) {
            for (int queued : { 0, 1, 3 })
                QTest::addRow("%s link, acknowledged %s, %d queued", link, ack, queued) << link << ack << queued;
        }
    }
}

void TestMessageDiscipline::acknowledgementTime()
{
    // The peer holds a request's acknowledgement back, or sends it behind a large answer. A request
    // is reported only when nothing it waits for is still arriving, and then as what it is: perhaps
    // carried out, with the requests behind it not sent. A late acknowledgement is logged. The wait
    // runs on a clock of the test; the time-out is fired by the test.
    QFETCH(QString, link);
    QFETCH(QString, ack);
    QFETCH(int, queued);
    ClientFixture client;
    QVERIFY(client.connect());
    constexpr int kWait = 600000;
    client.backend.setReplyTimeout(kWait);
    qint64 clock = 0;
    client.backend.setSteadyClock([&clock] { return clock; });
    QStringList errors;
    QStringList messages;
    QStringList versions;
    connect(&client.backend, &Backend::someError, this, [&](const QString& text) { errors << text; });
    connect(&client.backend, &Backend::someMessage, this, [&](const QString& text) { messages << text; });
    connect(&client.backend, &Backend::versionNumber, this, [&](const QString& version) { versions << version; });

    client.backend.setStartingList(QStringLiteral("L-1"), QStringLiteral("Heat 1"), {});
    for (int i = 0; i < queued; ++i)
        client.backend.getSettings();
    QVERIFY(client.server.waitForRequests(1));
    const QString id = client.server.requests().at(0).id;
    const QByteArray answer = versionFrame(QString(200 * 1024, QLatin1Char('9')));
    const int half = answer.size() / 2;
    if (link != QLatin1String("fast")) {
        clock = 1000;
        client.server.send(answer.left(half));
        QVERIFY(QTest::qWaitFor([&] { return client.backend.receiveBuffer().size() == half; }, 20000));
    }
    const auto sendRest = [&](bool withAcknowledgement) {
        QByteArray bytes = link == QLatin1String("fast") ? QByteArray() : answer.mid(half);
        if (withAcknowledgement)
            bytes += FakeServer::frame(QStringLiteral("SemaACK"), QString(), {}, id);
        client.server.send(bytes);
    };
    // Every queued request goes out, each after the acknowledgement of the one before.
    const auto allGoOut = [&] {
        for (int i = 1; i <= queued; ++i) {
            if (!client.server.waitForRequests(i + 1))
                return false;
            client.server.acknowledge(client.server.requests().at(i).id);
        }
        return QTest::qWaitFor([&] { return client.backend.requestQueue().isEmpty(); }, 20000);
    };
    const QString notAcknowledged
        = QStringLiteral("\"SetStartingList\" was not acknowledged within 600 s: it may have been carried out")
        + (queued == 1       ? QStringLiteral("; the request after it was not sent")
                : queued > 1 ? QStringLiteral("; the %1 requests after it were not sent").arg(queued)
                             : QString());

    if (ack == QLatin1String("on time")) {
        sendRest(true);
        QVERIFY(allGoOut());
        QCOMPARE(errors, QStringList());
        QCOMPARE(messages, QStringList());
        QCOMPARE(versions.size(), link == QLatin1String("fast") ? 0 : 1);
        return;
    }

    clock = kWait;
    client.backend.onReplyTimeout();
    if (link != QLatin1String("fast")) {
        // Half the answer came 1 s after the request; the other half is still on its way, and the
        // acknowledgement behind it: the wait goes on from the last bytes received.
        QCOMPARE(errors, QStringList());
        // The timer runs for the rest, about 1 s (a coarse timer may add 5 %), not for a whole wait.
        QVERIFY2(client.backend.replyTimeRemaining() > 0 && client.backend.replyTimeRemaining() <= 1050,
            qPrintable(QString::number(client.backend.replyTimeRemaining())));
        QCOMPARE(client.backend.requestQueue().size(), queued + 1);
    }
    if (link == QLatin1String("slow")) {
        clock = kWait + 500;
        sendRest(ack == QLatin1String("late"));
        QVERIFY(QTest::qWaitFor([&] { return !versions.isEmpty(); }, 20000));
        if (ack == QLatin1String("late")) {
            QVERIFY(allGoOut());
            QCOMPARE(errors, QStringList());
            QCOMPARE(messages, QStringList());
            return;
        }
        // The whole answer came without the acknowledgement behind it: a whole wait from its end.
        clock = kWait + 1000;
        client.backend.onReplyTimeout();
        QCOMPARE(errors, QStringList());
        QVERIFY(client.backend.replyTimeRemaining() > kWait - 1000);
        clock = kWait + 500 + kWait;
        client.backend.onReplyTimeout();
    } else if (link == QLatin1String("stalled")) {
        clock = kWait + 1000;
        client.backend.onReplyTimeout();
    }
    QCOMPARE(errors, QStringList { notAcknowledged });
    QVERIFY(client.backend.requestQueue().isEmpty());
    QCOMPARE(client.backend.replyTimeRemaining(), -1);

    if (ack == QLatin1String("late")) {
        clock += 2500;
        sendRest(true);
        QVERIFY(QTest::qWaitFor([&] { return !messages.isEmpty(); }, 20000));
        QCOMPARE(messages,
            QStringList { QStringLiteral("\"SetStartingList\" was acknowledged late, %1 s after it was sent: the "
                                         "device received it")
                              .arg(QString::number(clock / 1000.0, 'f', 1)) });
        // Once only.
        client.server.acknowledge(id);
    }
    // The requests behind it were not sent; the next one goes out at once.
    client.backend.getRepetitionTimes();
    QVERIFY(client.server.waitForRequests(2));
    QCOMPARE(client.server.requests().at(1).section, QStringLiteral("GetRepetitionTimes"));
    QTest::qWait(50);
    QCOMPARE(client.server.requests().size(), 2);
    QCOMPARE(errors.size(), 1);
    QCOMPARE(messages.size(), ack == QLatin1String("late") ? 1 : 0);
    // The answer in front of the acknowledgement is read whole once its rest arrives.
    const bool answerEnded
        = link == QLatin1String("slow") || (link == QLatin1String("stalled") && ack == QLatin1String("late"));
    QCOMPARE(versions.size(), answerEnded ? 1 : 0);
}

void TestMessageDiscipline::acknowledgementUnreadWhenTheTimerFires_data()
{
    QTest::addColumn<int>("requests");
    QTest::newRow("the last request") << 1;
    QTest::newRow("another request waiting") << 2;
}

void TestMessageDiscipline::acknowledgementUnreadWhenTheTimerFires()
{
    // The window's thread was held up (a large answer) while the acknowledgement arrived: it waits in
    // the socket, unread, when the reply timer fires. It counts; no error is reported.
    QFETCH(int, requests);
    ClientFixture client;
    QVERIFY(client.connect());
    QSignalSpy errors(&client.backend, &Backend::someError);
    client.backend.getStatus();
    if (requests > 1)
        client.backend.getSettings();
    QVERIFY(client.server.waitForRequests(1));
    client.server.acknowledge(client.server.requests().at(0).id);
    // Without running the event loop: the bytes are in the system's buffer of the client's socket.
    pollfd socket { int(client.backend.clientStuff()->socket()->socketDescriptor()), POLLIN, 0 };
    QCOMPARE(::poll(&socket, 1, 5000), 1);
    QCOMPARE(client.backend.requestQueue().size(), requests);
    client.backend.onReplyTimeout();
    QCOMPARE(errors.count(), 0);
    QCOMPARE(client.backend.requestQueue().size(), requests - 1);
    if (requests > 1) {
        QVERIFY(client.server.waitForRequests(2));
        QCOMPARE(client.server.requests().at(1).section, QStringLiteral("GetSettings"));
        QCOMPARE(client.backend.currentRequestId(), client.server.requests().at(1).id);
    }

    // The timer firing again with nothing arrived is a time-out, as always.
    if (requests > 1) {
        client.backend.onReplyTimeout();
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).toString(),
            QStringLiteral("\"GetSettings\" was not acknowledged within 3 s: it may have been carried out"));
        QVERIFY(client.backend.requestQueue().isEmpty());
    }
    QVERIFY(client.backend.currentStatus());
}

void TestMessageDiscipline::sendWithoutConnectionIsDropped()
{
    Backend backend;
    QSignalSpy errors(&backend, &Backend::someError);
    backend.getStatus();
    backend.sendText(QStringLiteral("ABC"));
    QVERIFY(backend.requestQueue().isEmpty());
    QCOMPARE(errors.count(), 0);
}

void TestMessageDiscipline::sendTextOvertakesWaitingRequests()
{
    ClientFixture client;
    QVERIFY(client.connect());
    client.backend.getStatus();
    client.backend.getSettings();
    client.backend.sendText(QStringLiteral("12:00"));
    QVERIFY(client.server.waitForRequests(2));
    QCOMPARE(client.server.requests().at(1).section, QStringLiteral("DisplayboardOutput"));
    QCOMPARE(client.server.requests().at(1).data, (QJsonArray { QJsonObject { { "Text", "12:00" } } }));
    // The text is not queued: the waiting request is still the first.
    QCOMPARE(client.backend.requestQueue().size(), 2);
    client.server.acknowledge(client.server.requests().at(0).id);
    QVERIFY(client.server.waitForRequests(3));
    QCOMPARE(client.server.requests().at(2).section, QStringLiteral("GetSettings"));
}

void TestMessageDiscipline::frameSplitOverArrivals()
{
    ClientFixture client;
    QVERIFY(client.connect());
    QSignalSpy versions(&client.backend, &Backend::versionNumber);
    const QByteArray frame = versionFrame(QStringLiteral("1.2.34"));
    client.server.send("noise" + frame.left(10));
    QVERIFY(QTest::qWaitFor([&] { return client.backend.receiveBuffer().size() == 10; }, 20000));
    // The bytes before the TAB are gone as soon as the TAB has been seen.
    QVERIFY(client.backend.receiveBuffer().startsWith('\x09'));
    QCOMPARE(versions.count(), 0);
    client.server.send(frame.mid(10));
    QVERIFY(versions.wait());
    QCOMPARE(versions.count(), 1);
    QCOMPARE(versions.at(0).at(0).toString(), QStringLiteral("1.2.34"));
    QVERIFY(client.backend.receiveBuffer().isEmpty());
}

void TestMessageDiscipline::twoFramesInOneArrival()
{
    ClientFixture client;
    QVERIFY(client.connect());
    QSignalSpy versions(&client.backend, &Backend::versionNumber);
    client.server.send(versionFrame(QStringLiteral("A")) + versionFrame(QStringLiteral("B")));
    QVERIFY(QTest::qWaitFor([&] { return versions.count() == 2; }, 20000));
    QCOMPARE(versions.at(0).at(0).toString(), QStringLiteral("A"));
    QCOMPARE(versions.at(1).at(0).toString(), QStringLiteral("B"));
}

void TestMessageDiscipline::emptyAndBrokenFrames()
{
    Backend backend;
    QSignalSpy versions(&backend, &Backend::versionNumber);
    QSignalSpy errors(&backend, &Backend::someError);
    backend.receivedSomething(QByteArray("\x09\x02"));
    QVERIFY(backend.receiveBuffer().isEmpty());
    backend.receivedSomething(QByteArray("\x09{not json}\x02"));
    QVERIFY(backend.receiveBuffer().isEmpty());
    // A second TAB does not restart the frame: everything up to the STX is one text, which is not JSON.
    backend.receivedSomething("\x09garbage" + versionFrame(QStringLiteral("X")));
    QCOMPARE(versions.count(), 0);
    QVERIFY(backend.receiveBuffer().isEmpty());
    backend.receivedSomething(versionFrame(QStringLiteral("Y")));
    QCOMPARE(versions.count(), 1);
    QCOMPARE(errors.count(), 0);
}

void TestMessageDiscipline::burstOfTinyFrames()
{
    // A broken peer's burst of 4 MiB of empty frames is cut in one pass: the window must not freeze
    // on it. Cutting each frame off the front of the buffer moves the rest of the buffer for every
    // frame: two million times here, about a minute's work, while one pass takes a small part of a
    // second. The bound lies far from both, so that neither a loaded machine nor a fast one blurs them.
    Backend backend;
    QSignalSpy versions(&backend, &Backend::versionNumber);
    const QByteArray empty = "\x09\x02";
    QByteArray burst;
    while (burst.size() < 4 * 1024 * 1024)
        burst += empty;
    const QByteArray last = versionFrame(QStringLiteral("after the burst"));
    QElapsedTimer clock;
    clock.start();
    backend.receivedSomething(burst + last + last.left(7));
    const qint64 elapsed = clock.elapsed();
    QCOMPARE(versions.count(), 1);
    QCOMPARE(versions.at(0).at(0).toString(), QStringLiteral("after the burst"));
    QCOMPARE(backend.receiveBuffer(), last.left(7));
    QVERIFY2(elapsed < 20000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
}

void TestMessageDiscipline::acknowledgementWithEmptyData()
{
    ClientFixture client;
    QVERIFY(client.connect());
    QSignalSpy versions(&client.backend, &Backend::versionNumber);
    QSignalSpy errors(&client.backend, &Backend::someError);
    client.backend.getVersionNumber();
    QVERIFY(client.server.waitForRequests(1));
    client.server.acknowledge(client.server.requests().at(0).id);
    // An answer whose Data is empty is ignored.
    client.server.send(FakeServer::frame(QStringLiteral("Sema"), QStringLiteral("GetVersionNumber"), QJsonArray()));
    QVERIFY(QTest::qWaitFor([&] { return client.backend.requestQueue().isEmpty(); }, 20000));
    QTest::qWait(50);
    QCOMPARE(versions.count(), 0);
    QCOMPARE(errors.count(), 0);
}

void TestMessageDiscipline::errorReplies()
{
    ClientFixture client;
    QVERIFY(client.connect());
    QSignalSpy errors(&client.backend, &Backend::someError);
    client.backend.getStatus();
    QVERIFY(client.server.waitForRequests(1));
    client.server.send(FakeServer::frame(QStringLiteral("SemaError"), QStringLiteral("SetSema"),
        QJsonArray { QJsonObject { { "Error", "Error color" }, { "ErrorIndex", 5 } } }));
    QVERIFY(errors.wait());
    QCOMPARE(errors.at(0).at(0).toString(), QStringLiteral("Error color"));
    // Without "Error" nothing is reported; neither reply touches the queue.
    client.server.send(FakeServer::frame(
        QStringLiteral("SemaError"), QStringLiteral("SetSema"), QJsonArray { QJsonObject { { "ErrorIndex", 5 } } }));
    QTest::qWait(100);
    QCOMPARE(errors.count(), 1);
    QCOMPARE(client.backend.requestQueue().size(), 1);
}

void TestMessageDiscipline::bytesOutsideFramesDoNotAccumulate()
{
    Backend backend;
    QSignalSpy versions(&backend, &Backend::versionNumber);
    const QByteArray noise(64 * 1024, 'n');
    for (int i = 0; i < 16; ++i)
        backend.receivedSomething(noise);
    QVERIFY(backend.receiveBuffer().isEmpty());
    backend.receivedSomething(versionFrame(QStringLiteral("1")) + "trailing");
    QCOMPARE(versions.count(), 1);
    QVERIFY(backend.receiveBuffer().isEmpty());
}

void TestMessageDiscipline::oversizedFrameIsDropped()
{
    Backend backend;
    QSignalSpy versions(&backend, &Backend::versionNumber);
    QSignalSpy errors(&backend, &Backend::someError);
    backend.receivedSomething(QByteArray("\x09"));
    const QByteArray chunk(1024 * 1024, 'a');
    for (int i = 0; i < Backend::kMaxFrameBytes / chunk.size() + 1; ++i) {
        backend.receivedSomething(chunk);
        QVERIFY(backend.receiveBuffer().size() <= Backend::kMaxFrameBytes + chunk.size());
    }
    QVERIFY(backend.receiveBuffer().size() < chunk.size());
    // The window's log says what was dropped, once.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(),
        QStringLiteral("Received message dropped: more than %1 MiB without its end").arg(Backend::kMaxFrameBytes >> 20));
    // The rest of the dropped frame, up to its STX, is ignored; the next frame is read.
    backend.receivedSomething("tail\x02" + versionFrame(QStringLiteral("after")));
    QCOMPARE(versions.count(), 1);
    QCOMPARE(versions.at(0).at(0).toString(), QStringLiteral("after"));
    QCOMPARE(errors.count(), 1);
}

void TestMessageDiscipline::largeAnswerIsRead()
{
    // The list of stored sequences as Vantor sends it for eighteen sequences of about 1.2 MB: an
    // answer of over 20 MiB, arriving in the pieces a socket delivers while it streams in.
    Backend backend;
    QSignalSpy sequences(&backend, &Backend::sequencesResultsDone);
    QSignalSpy errors(&backend, &Backend::someError);
    const QByteArray answer = sequencesAnswer(18);
    QVERIFY(answer.size() > 20 * 1024 * 1024);
    constexpr int kPiece = 64 * 1024;
    for (int offset = 0; offset < answer.size(); offset += kPiece)
        backend.receivedSomething(answer.mid(offset, kPiece));
    // Read aside; a wait that only a hang exceeds.
    QVERIFY(QTest::qWaitFor([&] { return !sequences.isEmpty() || !errors.isEmpty(); }, 120000));
    QVERIFY2(errors.isEmpty(), qPrintable(errors.value(0).value(0).toString()));
    QCOMPARE(sequences.count(), 1);
    const QVariantList list = sequences.at(0).at(0).toList();
    QCOMPARE(list.size(), 18);
    QCOMPARE(list.at(17).toMap().value("SequenceId").toString(), QStringLiteral("L-17"));
    QVERIFY(backend.receiveBuffer().isEmpty());
}

void TestMessageDiscipline::largeAnswerIsReadAside()
{
    // A large answer is parsed off the window's thread: the arrival that brings it returns at once.
    // The acknowledgement that came behind it lets the next request go at once; the answers behind
    // it wait for it and follow in their order.
    ClientFixture client;
    QVERIFY(client.connect());
    QStringList seen;
    connect(&client.backend, &Backend::sequencesResultsDone, this,
        [&](const QVariantList& list) { seen << QStringLiteral("%1 sequences").arg(list.size()); });
    connect(&client.backend, &Backend::versionNumber, this, [&](const QString& version) { seen << version; });
    connect(&client.backend, &Backend::someError, this, [&](const QString& error) { seen << error; });
    client.backend.getAllSequences();
    client.backend.getVersionNumber();
    client.backend.getRepetitionTimes();
    QVERIFY(client.server.waitForRequests(1));
    client.server.acknowledge(client.server.requests().at(0).id);
    QVERIFY(client.server.waitForRequests(2));
    const QString versionId = client.server.requests().at(1).id;
    const QByteArray answer = sequencesAnswer(3);
    QVERIFY(answer.size() > Backend::kLargeFrameBytes);

    client.backend.receivedSomething(answer + FakeServer::frame(QStringLiteral("SemaACK"), QString(), {}, versionId)
        + versionFrame(QStringLiteral("1.2.34")));
    QCOMPARE(seen, QStringList());
    QCOMPARE(client.backend.requestQueue().size(), 1);
    QVERIFY(client.server.waitForRequests(3));
    QCOMPARE(client.server.requests().at(2).section, QStringLiteral("GetRepetitionTimes"));

    QVERIFY(QTest::qWaitFor([&] { return seen.size() == 2; }, 120000));
    QCOMPARE(seen, (QStringList { "3 sequences", "1.2.34" }));
    // Later messages, with nothing left to wait for, are dispatched at once.
    client.backend.receivedSomething(versionFrame(QStringLiteral("1.2.35")));
    QCOMPARE(seen.last(), QStringLiteral("1.2.35"));
}

void TestMessageDiscipline::repeatedKeysAreRefused()
{
    Backend backend;
    QSignalSpy versions(&backend, &Backend::versionNumber);
    backend.receivedSomething(QByteArray(
        R"({"Data":[{"VersionNumber":"1","VersionNumber":"2"}],"Header":{"Type":"Sema","Section":"GetVersionNumber"}})")
                                  .prepend('\x09')
                                  .append('\x02'));
    QCOMPARE(versions.count(), 0);
    QVERIFY(backend.receiveBuffer().isEmpty());
}

void TestMessageDiscipline::closedConnectionReleasesWaitingRequests()
{
    ClientFixture client;
    QVERIFY(client.connect());
    QSignalSpy errors(&client.backend, &Backend::someError);
    client.backend.getStatus();
    client.backend.getSettings();
    QVERIFY(client.server.waitForRequests(1));
    QSignalSpy status(&client.backend, &Backend::statusChanged);
    client.backend.disconnectClicked();
    QVERIFY(QTest::qWaitFor([&] { return !status.isEmpty(); }, 20000));
    QVERIFY(client.backend.requestQueue().isEmpty());
    // The first request reached the peer and may have been carried out; the second never left.
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.at(0).at(0).toString(),
        QStringLiteral("Connection ended before the request was acknowledged: it may have been carried out; "
                       "the request after it was not sent"));

    // At once on the next connection, not behind a request of the old one.
    QSignalSpy reconnected(&client.backend, &Backend::statusChanged);
    client.backend.connectClicked();
    QVERIFY(reconnected.wait());
    QVERIFY(client.server.waitForClient());
    client.backend.getVersionNumber();
    QVERIFY(client.server.waitForRequests(2));
    QCOMPARE(client.server.requests().at(1).section, QStringLiteral("GetVersionNumber"));
    QCOMPARE(errors.count(), 1);
}

void TestMessageDiscipline::endedConnectionLeavesNothingReceived_data()
{
    QTest::addColumn<bool>("largeAnswer");
    QTest::addColumn<bool>("peerCloses");
    QTest::newRow("half a message, the peer closes") << false << true;
    QTest::newRow("half a message, Disconnect pressed") << false << false;
    QTest::newRow("a large answer read until after the next connection, Disconnect pressed") << true << false;
}

void TestMessageDiscipline::endedConnectionLeavesNothingReceived()
{
    // The first peer reports a running sequence, then the connection ends in the middle of a
    // message, or while a large answer is read aside. On the next connection the first request's
    // acknowledgement lets the second go out, and only what the new peer sends is reported.
    QFETCH(bool, largeAnswer);
    QFETCH(bool, peerCloses);
    ClientFixture client;
    QVERIFY(client.connect());
    // Only a missing acknowledgement keeps a request waiting here, never the time-out.
    client.backend.setReplyTimeout(600000);
    QStringList versions;
    QList<QStringList> statuses;
    QStringList errors;
    int sequenceLists = 0;
    connect(&client.backend, &Backend::versionNumber, this, [&](const QString& version) { versions << version; });
    connect(&client.backend, &Backend::semaStatus1, this,
        [&](const QString& isActive, const QString&, const QString& isRunning, const QString&, const QString&,
            const QString& time) {
            statuses << QStringList { isActive, isRunning, time };
        });
    connect(&client.backend, &Backend::someError, this, [&](const QString& error) { errors << error; });
    connect(&client.backend, &Backend::sequencesResultsDone, this, [&] { ++sequenceLists; });

    client.server.send(statusFrame({ { "IsActive", true }, { "IsRunning", true }, { "Time", "00:00:10" } }));
    QVERIFY(QTest::qWaitFor([&] { return statuses.size() == 1; }, 20000));
    QCOMPARE(statuses.at(0), (QStringList { "Enabled", "Running", "00:00:10" }));
    QSignalSpy ended(&client.backend, &Backend::statusChanged);
    // The pool's one thread is held until the next connection has delivered its messages, so that
    // the large answer's reading ends only then.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    QSemaphore held;
    const auto release = qScopeGuard([&] {
        held.release();
        pool->waitForDone();
        pool->setMaxThreadCount(threads);
    });
    if (largeAnswer) {
        pool->setMaxThreadCount(1);
        pool->start([&held] { held.acquire(); });
        client.backend.receivedSomething(sequencesAnswer(2));
    } else {
        const QByteArray half = versionFrame(QStringLiteral("1.0"));
        client.server.send(half.left(half.size() / 2));
        QVERIFY(QTest::qWaitFor([&] { return !client.backend.receiveBuffer().isEmpty(); }, 20000));
    }
    if (peerCloses)
        client.server.closeClient();
    else
        client.backend.disconnectClicked();
    QVERIFY(QTest::qWaitFor([&] { return !ended.isEmpty(); }, 20000));
    QCOMPARE(ended.at(0).at(0).toBool(), false);
    QCoreApplication::processEvents();

    client.server.setAutoAcknowledge(true);
    const int before = client.server.requests().size();
    QSignalSpy reconnected(&client.backend, &Backend::statusChanged);
    client.backend.connectClicked();
    QVERIFY(reconnected.wait());
    QVERIFY(client.server.waitForClient());
    client.backend.getStatus();
    client.backend.getVersionNumber();
    QVERIFY2(client.server.waitForRequests(before + 2), "the first request's acknowledgement was not taken");
    QCOMPARE(client.server.requests().at(before + 1).section, QStringLiteral("GetVersionNumber"));
    QVERIFY(QTest::qWaitFor([&] { return client.backend.requestQueue().isEmpty(); }, 20000));

    // A status message carries what changed: nothing the first peer reported is merged into it.
    client.server.send(statusFrame({ { "Time", "10:00:00" } }) + versionFrame(QStringLiteral("2.0")));
    QVERIFY(QTest::qWaitFor([&] { return !versions.isEmpty(); }, 20000));
    QCOMPARE(versions, QStringList { "2.0" });
    QCOMPARE(statuses.size(), 2);
    QCOMPARE(statuses.at(1), (QStringList { "", "", "10:00:00" }));
    // The ended connection's answer, read by now, is not reported on this one.
    held.release();
    pool->waitForDone();
    QCoreApplication::processEvents();
    QCOMPARE(sequenceLists, 0);
    QCOMPARE(versions, QStringList { "2.0" });
    QCOMPARE(errors, peerCloses ? QStringList { "Remote host closed the connection" } : QStringList());
}

void TestMessageDiscipline::handlerThatRunsTheEventLoop()
{
    ClientFixture client;
    QVERIFY(client.connect());
    QStringList seen;
    bool nested = false;
    connect(&client.backend, &Backend::versionNumber, this, [&](const QString& version) { seen << version; });
    connect(&client.backend, &Backend::someError, this, [&](const QString& error) {
        seen << error;
        if (nested)
            return;
        nested = true;
        // More bytes arrive while this handler lets the event loop run.
        client.server.send(versionFrame(QStringLiteral("3")));
        QTest::qWait(100);
    });
    client.server.send(FakeServer::frame(QStringLiteral("SemaError"), QStringLiteral("X"),
                           QJsonArray { QJsonObject { { "Error", "E" } } })
        + versionFrame(QStringLiteral("2")));
    QVERIFY2(QTest::qWaitFor([&] { return seen.size() == 3; }, 20000), qPrintable(seen.join(",")));
    QCOMPARE(seen, (QStringList { "E", "2", "3" }));
}

VANTOR_TEST_CLASS(TestMessageDiscipline)
#include "tst_messagediscipline.moc"
