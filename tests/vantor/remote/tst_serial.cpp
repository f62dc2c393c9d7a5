/*
 * Tests the serial layer on its own: a Serial object's byte buffers, its notice queue, the virtual
 * port fed from text files, and the command port that ConnectedSerial starts with one RemoteClient
 * attached. Outgoing text is checked by sending it and then a marker to every channel, so whatever
 * reached the client before the marker is what the tested call produced. Event messages are framed
 * JSON, parsed back and compared field by field. The one test that lowers the process-wide stall
 * timeout restores it with a scope guard, whatever the outcome.
 */
#include "core/stallguard.h"
#include "core/utils.h"
#include "remote/serial.h"
#include "remote/serialbuffer.h"
#include "remoteclient.h"
#include "sequence/folderaccess.h"
#include "testsupport/stallingfile.h"
#include "testsupport/testmain.h"
#include "testsupport/watchdog.h"

#include <QFile>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

using namespace Vl::Tavix3::UI;

Q_DECLARE_METATYPE(SerialEnum::SerialType)

namespace {

// Everything the command server would read from a port now.
QByteArray drain(Serial& serial, const SerialInfoType& port)
{
    QByteArray bytes;
    char byte = 0;
    // readByte returning false ends the loop, so this returns every buffered byte in order, or an
    // empty array for an empty or unknown port.
    while (serial.readByte(port, byte))
        bytes.append(byte);
    return bytes;
}

// A serial layer listening on the command port with one client connected to it.
class ConnectedSerial
{
public:
    bool connect()
    {
        if (!serial.startServer() || !client.connectToServer())
            return false;
        // Without this wait a send could go out before the server counts the client, and the
        // client would miss it.
        return QTest::qWaitFor([this]() { return serial.clientCount() == 1; }, 10000);
    }

    // The messages the client receives for what send sends: a marker sent to every client after
    // it closes them.
    QList<QByteArray> receivedFor(const std::function<void()>& send)
    {
        send();
        const QByteArray marker("\tmarker\x02");
        // The marker goes out on every channel, so it reaches the client even when the tested mask
        // did not; being sent after the tested call, it arrives after anything that call produced.
        serial.serialOutText(SerialEnum::SERIAL_CHANNEL_ALL, 0, QString::fromLatin1(marker));
        QList<QByteArray> before;
        const QByteArray last = client.waitForMessage([&](const QByteArray& message) {
            if (message == marker)
                return true;
            before << message;
            return false;
        });
        // An empty result means no marker came in time; adding "<no marker>" makes the comparison
        // fail instead of passing as an empty list.
        if (last.isEmpty())
            before << QByteArray("<no marker>");
        return before;
    }

    Serial serial;
    RemoteClient client;
};

} // namespace

// The serial layer: channel masks, buffers, notices, and what reaches a client of the command
// port (outgoing text, the event message).
class TestSerial : public QObject
{
    Q_OBJECT

private slots:
    void channelOfSerialType_data();
    void channelOfSerialType();
    void bufferIsFirstInFirstOut();
    void bufferFilledAndDrainedConcurrently();
    void noticeQueueWakesTheConsumer();
    void textFileFeedsTheVirtualPort();
    void missingTextFilePostsNothing();
    void textFileThatDoesNotAnswerIsGivenUp();
    void unknownPortReadsEmpty();
    void outgoingText_data();
    void outgoingText();
    void eventMessage_data();
    void eventMessage();
    void sendEventPushesToEveryClient();
};

void TestSerial::channelOfSerialType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mask");
    // One bit per port type: PC A 1, PC B 2, USB 4, TCP server 8, Bluetooth 16; SER_ALL gives 31,
    // all five together.
    QTest::newRow("PC port A") << int(SerialEnum::SER_PCA) << 1;
    QTest::newRow("PC port B") << int(SerialEnum::SER_PCB) << 2;
    QTest::newRow("USB") << int(SerialEnum::SER_USB) << 4;
    QTest::newRow("TCP server") << int(SerialEnum::SERVER_TCP) << 8;
    QTest::newRow("Bluetooth") << int(SerialEnum::BLUETOOTH) << 16;
    // The maximum type and the value 42, outside the enumeration, both map to 1, the same mask as
    // PC port A.
    QTest::newRow("max serial type") << int(SerialEnum::MAX_SERIAL_TYPE) << 1;
    // The virtual port and SER_NONE have no channel bit, so no masked output reaches them.
    QTest::newRow("virtual") << int(SerialEnum::SER_VIRTUAL) << 0;
    QTest::newRow("modem") << int(SerialEnum::MODEM) << 128;
    QTest::newRow("all") << int(SerialEnum::SER_ALL) << 31;
    QTest::newRow("none") << int(SerialEnum::SER_NONE) << 0;
    QTest::newRow("outside the enumeration") << 42 << 1;
}

void TestSerial::channelOfSerialType()
{
    QFETCH(int, type);
    QFETCH(int, mask);
    QCOMPARE(Serial::getSerialChannel(static_cast<SerialEnum::SerialType>(type)), mask);
}

void TestSerial::bufferIsFirstInFirstOut()
{
    SerialBuffer buffer;
    char byte = 0;
    QVERIFY(buffer.isEmpty());
    QVERIFY(!buffer.takeByte(byte));

    QByteArray expected;
    // Values run 0..250 and wrap, so a byte moved or lost shows up as a mismatch in the final
    // comparison.
    for (int i = 0; i < 10000; ++i)
        expected.append(char(i % 251));
    buffer.append(expected.left(6000));
    QByteArray taken;
    for (int i = 0; i < 5000 && buffer.takeByte(byte); ++i)
        taken.append(byte);
    // After taking 5000 of the first 6000, 1000 remain; 3999 more plus the single last byte make
    // 5000, and the order must survive the refill.
    buffer.append(expected.mid(6000, 3999));
    buffer.append(expected.at(9999));
    QCOMPARE(buffer.size(), 5000);
    while (buffer.takeByte(byte))
        taken.append(byte);
    QCOMPARE(taken, expected);
    QVERIFY(buffer.isEmpty());

    buffer.append(QByteArray("abc"));
    buffer.clear();
    QVERIFY(buffer.isEmpty());
}

void TestSerial::bufferFilledAndDrainedConcurrently()
{
    SerialBuffer buffer;
    constexpr int kChunks = 2000;
    std::unique_ptr<QThread> producer(QThread::create([&buffer]() {
        // Each chunk is one digit written 7 times, so a torn or reordered chunk would show as a
        // mixed 7-byte slice below.
        for (int i = 0; i < kChunks; ++i)
            buffer.append(QByteArray::number(i % 10).repeated(7));
    }));
    producer->start();
    QByteArray taken;
    char byte = 0;
    // The consumer spins until all 2000 × 7 = 14000 bytes are taken, yielding whenever the buffer
    // is momentarily empty.
    while (taken.size() < kChunks * 7) {
        if (buffer.takeByte(byte))
            taken.append(byte);
        else
            QThread::yieldCurrentThread();
    }
    QVERIFY(producer->wait(10000));
    for (int i = 0; i < kChunks; ++i)
        QCOMPARE(taken.mid(i * 7, 7), QByteArray::number(i % 10).repeated(7));
}

void TestSerial::noticeQueueWakesTheConsumer()
{
    Serial serial;
    SerialInfoType port;
    // On an empty queue take gives up after its 10 ms timeout and returns false.
    QVERIFY(!serial.noticeQueue().take(port, 10));

    std::unique_ptr<QThread> consumer(QThread::create([&serial, &port]() {
        SerialInfoType taken;
        if (serial.noticeQueue().take(taken, 10000))
            port = taken;
    }));
    consumer->start();
    QTemporaryDir dir(TestSupport::testRoot() + QStringLiteral("/serial-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("requests.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\t{}\x02");
    file.close();
    // Reading the file posts a notice for the virtual port, which wakes the consumer blocked in
    // take.
    QVERIFY(serial.readTextFile(path));
    QVERIFY(consumer->wait(10000));
    QCOMPARE(port.portId, Serial::kVirtualPortId);
    QCOMPARE(port.type, SerialEnum::SER_VIRTUAL);
}

void TestSerial::textFileFeedsTheVirtualPort()
{
    Serial serial;
    QTemporaryDir dir(TestSupport::testRoot() + QStringLiteral("/serial-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("requests.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Passing a length keeps the bytes after the embedded zero byte, where construction from a
    // plain C string would stop.
    const QByteArray content("\t{\"Header\":{}}\x02$7010\r\xff\x00 tail", 26);
    file.write(content);
    file.close();

    QVERIFY(serial.readTextFile(path));
    // Each read appends the whole file and posts its own notice, so two reads give two notices and
    // the content twice, in order.
    QVERIFY(serial.readTextFile(path));
    QCOMPARE(serial.noticeQueue().size(), 2);
    const SerialInfoType port { Serial::kVirtualPortId, SerialEnum::SER_VIRTUAL };
    QVERIFY(!serial.isBufferEmpty(port));
    QCOMPARE(drain(serial, port), content + content);
    QVERIFY(serial.isBufferEmpty(port));
}

void TestSerial::missingTextFilePostsNothing()
{
    Serial serial;
    QVERIFY(!serial.readTextFile(TestSupport::testRoot() + QStringLiteral("/no-such-file.txt")));
    QCOMPARE(serial.noticeQueue().size(), 0);
    QVERIFY(serial.isBufferEmpty({ Serial::kVirtualPortId, SerialEnum::SER_VIRTUAL }));
}

void TestSerial::textFileThatDoesNotAnswerIsGivenUp()
{
    // The short timeout lets readTextFile give up on the stalled file quickly instead of waiting
    // the default bound.
    StallGuard::setTimeoutMs(500);
    const auto restore = qScopeGuard([]() { StallGuard::setTimeoutMs(StallGuard::kDefaultTimeoutMs); });
    Serial serial;
    const QString folder = TestSupport::testRoot() + QStringLiteral("/stalled-requests");
    {
        const TestSupport::StallingFile stalled(folder + QStringLiteral("/requests.txt"));
        QVERIFY(stalled.isInPlace());
        // If the call hangs, the watchdog answers the file after 20 s to free it; fired() then
        // reports that the caller waited.
        const TestSupport::Watchdog watchdog(20000, [&stalled]() { stalled.answer(); });
        QVERIFY(!serial.readTextFile(stalled.path()));
        QVERIFY2(!watchdog.fired(), "the caller waited on the file that does not answer");
        QCOMPARE(serial.noticeQueue().size(), 0);
        // Answering releases the stalled file, so the folder's guard can leave its stalled state,
        // checked just below.
        stalled.answer();
    }
    QTRY_VERIFY(!FolderAccess::guardOf(folder + QStringLiteral("/requests.txt"))->isStalled());
}

void TestSerial::unknownPortReadsEmpty()
{
    Serial serial;
    // Preset so the test can see that a failed read leaves the output byte untouched.
    char byte = 'x';
    QVERIFY(!serial.readByte({ 1, SerialEnum::SER_PCA }, byte));
    QVERIFY(serial.isBufferEmpty({ 1, SerialEnum::SER_PCA }));
    QVERIFY(serial.isBufferEmpty({ 0, SerialEnum::SER_NONE }));
    QCOMPARE(byte, 'x');
}

void TestSerial::outgoingText_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("sent");
    QTest::newRow("all channels") << 31 << true;
    // The rows show the client receiving only when bit 0, PC port A's mask, is set: 0x81 (bit 0
    // plus the modem's 128) sends, while 30, 0 and 128 do not.
    QTest::newRow("PC port A only") << 1 << true;
    QTest::newRow("every channel but PC port A") << 30 << false;
    QTest::newRow("no channel") << 0 << false;
    QTest::newRow("modem") << 128 << false;
    QTest::newRow("A among others") << 0x81 << true;
}

void TestSerial::outgoingText()
{
    QFETCH(int, mask);
    QFETCH(bool, sent);
    ConnectedSerial connected;
    QVERIFY(connected.connect());
    Serial& serial = connected.serial;
    // Non-ASCII characters check the encoding: the client must receive exactly the UTF-8 bytes of
    // the text.
    const QString text = QStringLiteral("\tZürich – 5 °C\x02");
    const QList<QByteArray> expected = sent ? QList<QByteArray> { text.toUtf8() } : QList<QByteArray>();
    QCOMPARE(connected.receivedFor([&]() { serial.serialOutText(mask, 99, text); }), expected);

    // Replies addressed to a port use the mask of its type.
    QCOMPARE(connected.receivedFor([&]() {
        // Both port types map to mask 0, as channelOfSerialType shows, so neither reply reaches
        // the client; the SER_PCA reply below maps to 1 and does.
        serial.serialOutText(SerialInfoType { Serial::kVirtualPortId, SerialEnum::SER_VIRTUAL }, text);
        serial.serialOutText(SerialInfoType { 0, SerialEnum::SER_NONE }, text);
    }),
        QList<QByteArray>());
    QCOMPARE(connected.receivedFor([&]() {
        serial.serialOutText(SerialInfoType { 1, SerialEnum::SER_PCA }, text);
    }),
        QList<QByteArray> { text.toUtf8() });
}

void TestSerial::eventMessage_data()
{
    QTest::addColumn<int>("bib"); // -1: none
    QTest::addColumn<qint64>("channel");
    QTest::addColumn<bool>("isAuto");
    QTest::addColumn<bool>("isSkipped");
    QTest::addColumn<bool>("isScartIn");
    QTest::newRow("no bib") << -1 << qint64(1) << false << false << false;
    QTest::newRow("generated start") << 42 << qint64(9) << true << true << false;
    QTest::newRow("false start on a radio lap") << 7 << qint64(190) << false << false << true;
    QTest::newRow("64-bit channel") << 0 << (qint64(1) << 40) << false << false << false;
}

void TestSerial::eventMessage()
{
    QFETCH(int, bib);
    QFETCH(qint64, channel);
    QFETCH(bool, isAuto);
    QFETCH(bool, isSkipped);
    QFETCH(bool, isScartIn);
    Event event;
    if (bib >= 0)
        event.bibNumber = bib;
    event.ticks = 85985280000000 + 2266939500; // 30/06/2024 12:35:38.7900
    event.physicalChannel = channel;
    event.isAuto = isAuto;
    event.isSkipped = isSkipped;
    event.isScartIn = isScartIn;

    const QString text = Serial::eventMessage(event);
    QVERIFY(text.startsWith(QChar(0x09)));
    QVERIFY(text.endsWith(QChar(0x02)));
    QString type, section, id;
    QJsonArray data;
    // The leading tab and trailing 0x02 frame the message and are cut off before the JSON is
    // parsed.
    QVERIFY(Utils::parseJsonData(text.mid(1, text.size() - 2), type, section, id, data));
    QCOMPARE(type, QStringLiteral("Sema"));
    QCOMPARE(section, QStringLiteral("Event"));
    QCOMPARE(id.size(), 36);
    // The header's 36-character ID is not the event's own id, which travels in the data as "Id".
    QVERIFY(id != event.id);
    QCOMPARE(data.size(), 1);
    const QJsonObject object = data.at(0).toObject();
    // QJsonObject keeps its keys sorted, so this list is in alphabetical order rather than the
    // order they were written.
    QCOMPARE(object.keys(),
        (QStringList { "BibNumber", "Date", "Id", "IsAuto", "IsScartIn", "IsSkipped", "PhysicalChannel", "Time" }));
    QCOMPARE(object.value("Id").toString(), event.id);
    QCOMPARE(object.value("BibNumber").toInt(-1), bib < 0 ? 0 : bib);
    // JSON numbers come back as doubles; 1 << 40 is well inside the 53 bits a double holds
    // exactly, so the 64-bit channel survives.
    QCOMPARE(qint64(object.value("PhysicalChannel").toDouble()), channel);
    QCOMPARE(object.value("Time").toString(), QStringLiteral("12:35:38.7900"));
    QCOMPARE(object.value("Date").toString(), QStringLiteral("30/06/2024"));
    // The default passed to toBool is the opposite of the expected value, so a missing key fails
    // the comparison.
    QCOMPARE(object.value("IsAuto").toBool(!isAuto), isAuto);
    QCOMPARE(object.value("IsSkipped").toBool(!isSkipped), isSkipped);
    QCOMPARE(object.value("IsScartIn").toBool(!isScartIn), isScartIn);
}

void TestSerial::sendEventPushesToEveryClient()
{
    ConnectedSerial connected;
    QVERIFY(connected.connect());
    Serial& serial = connected.serial;
    // A null event pointer sends nothing: only the marker arrives.
    QCOMPARE(connected.receivedFor([&]() { serial.sendEvent(EntityPtr<Event>()); }), QList<QByteArray>());
    const auto event = EntityPtr<Event>::create();
    const QList<QByteArray> received = connected.receivedFor([&]() { serial.sendEvent(event); });
    QCOMPARE(received.size(), 1);
    // Only the data parts are compared; the headers are not, so their ID plays no part here.
    QCOMPARE(RemoteClient::firstData(RemoteClient::parse(received.at(0))),
        RemoteClient::firstData(RemoteClient::parse(Serial::eventMessage(*event).toUtf8())));
    const QString text = QString::fromUtf8(received.at(0));
    QVERIFY(text.contains(QStringLiteral("\"Id\":\"%1\"").arg(event->id)));
    QVERIFY(text.contains(QStringLiteral("\"Section\":\"Event\"")));
}

VANTOR_TEST_CLASS(TestSerial)
#include "tst_serial.moc"
