/*
 * Tests the Bluetooth LE serial socket, the status texts, the device finder and the device handler
 * without a radio. ScriptedSocket records outgoing chunks and lets each test deliver the module's
 * write confirmations and notifications by hand, so chunking, flow control, buffering and closing
 * can be stepped through one at a time. RecordingHandler stands in for the finder's handler and
 * records which devices are handed to it. cleanup resets the shared application after each test,
 * because one test installs an application that is closing.
 */
#include "app/application.h"
#include "app/sharedapplication.h"
#include "bluetooth/bluetoothbaseclass.h"
#include "bluetooth/devicefinder.h"
#include "bluetooth/devicehandler.h"
#include "bluetooth/qvspsocket.h"
#include "testsupport/testmain.h"

#include <QBluetoothAddress>
#include <QBluetoothLocalDevice>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The socket with its module replaced: chunks are recorded instead of written, and the module's
// confirmations and notifications are delivered by the test.
class ScriptedSocket : public NorVSP::QVSPSocket
{
public:
    using NorVSP::QVSPSocket::QVSPSocket;
    using Role = NorVSP::QVSPSocket::Role;

    // Each chunk the socket tried to write, in order; a chunk is only recorded here and is never
    // confirmed until confirmWrite runs.
    QList<QByteArray> chunks;

    void open(Manufacturer manufacturer)
    {
        setManufacturer(manufacturer);
        // The module's confirmation of the ModemIn write is what opens the stream: the connected
        // signal fires and the state becomes connected, as
        // writesLeaveInChunksAfterEachConfirmation checks. The value depends on the manufacturer.
        handleCharacteristicWritten(Role::ModemIn, QByteArray(1, manufacturer == Laird ? 0x01 : 0x00));
    }
    void confirmWrite()
    {
        // Confirms the last recorded chunk, which lets the socket send its next chunk; with
        // nothing recorded it confirms an empty value.
        handleCharacteristicWritten(Role::DataToDevice, chunks.isEmpty() ? QByteArray() : chunks.last());
    }
    void modemOut(const QByteArray& value) { handleCharacteristicChanged(Role::ModemOut, value); }
    void receive(const QByteArray& value) { handleCharacteristicChanged(Role::DataFromDevice, value); }

protected:
    bool writeChunk(const QByteArray& chunk) override
    {
        // Reporting success without writing leaves the socket waiting for confirmWrite, like a
        // real module.
        chunks << chunk;
        return true;
    }
};

// A handler that records what the finder hands it, without a radio.
class RecordingHandler : public DeviceHandler
{
public:
    using DeviceHandler::DeviceHandler;

    // Set by a test to make connected() report an open connection.
    bool isConnected = false;
    QList<QSharedPointer<DeviceInfo>> handed;

    // The finder asks this to decide whether a target may still be handed over; see
    // finderHandsTheTargetToTheHandler.
    bool connected() const override { return isConnected; }
    void setDevice(const QSharedPointer<DeviceInfo>& device) override { handed << device; }
};

QBluetoothDeviceInfo lowEnergyDevice(const QString& address, const QString& name)
{
    // A class of device of 0 and the LE configuration give the finder a low-energy device by
    // default; finderNameFilter switches it to a classic one.
    QBluetoothDeviceInfo device(QBluetoothAddress(address), name, 0);
    device.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    return device;
}

} // namespace

// The dormant Bluetooth LE serial port: chunked sending with flow control and a bounded write
// buffer, receiving, closing, the device finder's name filter and target device, and the status texts.
class TestBluetooth : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void writesLeaveInChunksAfterEachConfirmation();
    void writeBufferIsBounded();
    void modemOutPausesSending_data();
    void modemOutPausesSending();
    void writingWhileNotConnectedFails();
    void connectionClosedDuringWrite();
    void receiving();
    void closing();
    void closingWhileTheApplicationCloses();
    void statusTexts();
    void finderNameFilter_data();
    void finderNameFilter();
    void finderHandsTheTargetToTheHandler();
    void finderWithoutAnAdapter();
    void errorOfADeletedSocketIsIgnored_data();
    void errorOfADeletedSocketIsIgnored();
};

// closingWhileTheApplicationCloses installs an application that is closing, so it is removed after
// every test so that no later test inherits it.
void TestBluetooth::cleanup() { Vl::Orvane::UI::resetSharedApplication(); }

void TestBluetooth::writesLeaveInChunksAfterEachConfirmation()
{
    ScriptedSocket socket(nullptr);
    QSignalSpy connected(&socket, &NorVSP::QVSPSocket::connected);
    socket.open(NorVSP::QVSPSocket::Laird);
    QCOMPARE(connected.count(), 1);
    QCOMPARE(socket.state(), QBluetoothSocket::ConnectedState);
    QVERIFY(socket.isClearToSend());

    QSignalSpy written(&socket, &QIODevice::bytesWritten);
    const QByteArray data(45, 'x');
    // The whole write is accepted at once, but only one 20-byte chunk goes out before a
    // confirmation.
    QCOMPARE(socket.write(data), qint64(45));
    QCOMPARE(socket.chunks.size(), 1);
    QCOMPARE(socket.chunks.at(0).size(), 20);
    // 45 bytes leave as 20, 20 and 5, each chunk only after the one before it is confirmed.
    socket.confirmWrite();
    QCOMPARE(socket.chunks.size(), 2);
    QCOMPARE(socket.chunks.at(1).size(), 20);
    socket.confirmWrite();
    QCOMPARE(socket.chunks.size(), 3);
    QCOMPARE(socket.chunks.at(2).size(), 5);
    // The third confirmation finds nothing left to send, so no fourth chunk follows.
    socket.confirmWrite();
    QCOMPARE(socket.chunks.size(), 3);
    QCOMPARE(socket.bytesToWrite(), qint64(0));
    // bytesWritten fires once per confirmed chunk, and not once per write call.
    QCOMPARE(written.count(), 3);
    QVERIFY(socket.isClearToSend());
}

void TestBluetooth::writeBufferIsBounded()
{
    ScriptedSocket socket(nullptr);
    socket.open(NorVSP::QVSPSocket::Laird);
    // For Laird, "0" pauses sending, so everything written next stays in the buffer.
    socket.modemOut("0");
    QCOMPARE(socket.write(QByteArray(96, 'a')), qint64(96));
    QCOMPARE(socket.bytesToWrite(), qint64(96));
    QSignalSpy errors(&socket, &NorVSP::QVSPSocket::error);
    // 96 + 4000 = 4096 bytes would fill the 4096-byte limit, so the whole write is refused and an
    // error is emitted.
    QCOMPARE(socket.write(QByteArray(4000, 'b')), qint64(-1));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(socket.errorString(), QStringLiteral("Internal write buffer overflow (max. size 4096), write failed"));
    QCOMPARE(socket.lastError(), QLowEnergyService::OperationError);
    // The refused write left the buffer at 96 bytes, and 96 + 3999 = 4095 is just under the limit,
    // so this write is accepted.
    QCOMPARE(socket.write(QByteArray(3999, 'c')), qint64(3999));
    QCOMPARE(socket.bytesToWrite(), qint64(4095));
}

void TestBluetooth::modemOutPausesSending_data()
{
    QTest::addColumn<int>("manufacturer");
    QTest::addColumn<QByteArray>("stop");
    QTest::addColumn<QByteArray>("go");
    QTest::newRow("Laird") << int(NorVSP::QVSPSocket::Laird) << QByteArray("0") << QByteArray("1");
    // For Laird any value other than the stop value resumes sending, an empty notification
    // included.
    QTest::newRow("Laird, empty notification") << int(NorVSP::QVSPSocket::Laird) << QByteArray("0") << QByteArray();
    // BlueRadios uses the opposite values: "1" stops and "0" goes.
    QTest::newRow("BlueRadios") << int(NorVSP::QVSPSocket::BlueRadios) << QByteArray("1") << QByteArray("0");
}

void TestBluetooth::modemOutPausesSending()
{
    QFETCH(int, manufacturer);
    QFETCH(QByteArray, stop);
    QFETCH(QByteArray, go);
    ScriptedSocket socket(nullptr);
    socket.open(NorVSP::QVSPSocket::Manufacturer(manufacturer));
    socket.modemOut(stop);
    QVERIFY(!socket.isClearToSend());
    socket.write("hello");
    // While paused, a write is only buffered.
    QCOMPARE(socket.chunks.size(), 0);
    socket.modemOut(go);
    QVERIFY(socket.isClearToSend());
    // On resuming, the buffered five bytes go out as one chunk.
    QCOMPARE(socket.chunks, QList<QByteArray> { "hello" });
}

void TestBluetooth::writingWhileNotConnectedFails()
{
    ScriptedSocket socket(nullptr);
    // The socket was never opened, so the base QIODevice refuses the write with its warning before
    // any chunk is made.
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (NorVSP::QVSPSocket): device not open");
    QCOMPARE(socket.write("x"), qint64(-1));
    QCOMPARE(socket.chunks.size(), 0);
}

void TestBluetooth::connectionClosedDuringWrite()
{
    ScriptedSocket socket(nullptr);
    socket.open(NorVSP::QVSPSocket::Laird);
    // The write lets pending events run first; one of them closes the connection.
    QTimer::singleShot(0, &socket, [&socket] { socket.close(); });
    QSignalSpy errors(&socket, &NorVSP::QVSPSocket::error);
    // The close runs during the write, so the write fails with an error of its own instead of
    // sending a chunk.
    QCOMPARE(socket.write("lost?"), qint64(-1));
    QCOMPARE(errors.count(), 1);
    QCOMPARE(socket.errorString(), QStringLiteral("Cannot write while not connected"));
    QCOMPARE(socket.chunks.size(), 0);
}

void TestBluetooth::receiving()
{
    ScriptedSocket socket(nullptr);
    // Data that arrives before the stream is open waits and is announced when it opens.
    socket.receive("early ");
    QSignalSpy ready(&socket, &QIODevice::readyRead);
    socket.open(NorVSP::QVSPSocket::Laird);
    QCOMPARE(ready.count(), 1);
    socket.receive("line\nrest");
    QCOMPARE(ready.count(), 2);
    QVERIFY(socket.canReadLine());
    // The 6 early bytes plus the 9 later ones make 15, all read as one stream.
    QCOMPARE(socket.bytesAvailable(), qint64(15));
    QCOMPARE(socket.readLine(), QByteArray("early line\n"));
    QCOMPARE(socket.readAll(), QByteArray("rest"));
}

void TestBluetooth::closing()
{
    ScriptedSocket socket(nullptr);
    socket.open(NorVSP::QVSPSocket::Laird);
    // Pausing keeps "pending" in the buffer, so the close below has unsent bytes to drop.
    socket.modemOut("0");
    socket.write("pending");
    QSignalSpy disconnected(&socket, &NorVSP::QVSPSocket::disconnected);
    QSignalSpy states(&socket, &NorVSP::QVSPSocket::stateChanged);
    socket.close();
    QVERIFY(!socket.isOpen());
    QCOMPARE(disconnected.count(), 1);
    // One close gives two state changes and ends unconnected, with the buffer emptied.
    QCOMPARE(states.count(), 2);
    QCOMPARE(socket.state(), QBluetoothSocket::UnconnectedState);
    QCOMPARE(socket.bytesToWrite(), qint64(0));
    socket.close();
    // A second close emits nothing more.
    QCOMPARE(disconnected.count(), 1);
}

void TestBluetooth::closingWhileTheApplicationCloses()
{
    auto application
        = QSharedPointer<Vl::Orvane::UI::Application>::create(QCoreApplication::instance(), nullptr, nullptr);
    Vl::Orvane::UI::setSharedApplication(application);
    // With the application closing, close stops at the closing state and never emits disconnected.
    application->setIsClosing(true);
    ScriptedSocket socket(nullptr);
    socket.open(NorVSP::QVSPSocket::Laird);
    QSignalSpy disconnected(&socket, &NorVSP::QVSPSocket::disconnected);
    socket.close();
    QCOMPARE(disconnected.count(), 0);
    QCOMPARE(socket.state(), QBluetoothSocket::ClosingState);
}

void TestBluetooth::statusTexts()
{
    BluetoothBaseClass base;
    QSignalSpy error(&base, &BluetoothBaseClass::errorChanged);
    QSignalSpy info(&base, &BluetoothBaseClass::infoChanged);
    base.setError(QStringLiteral("E"));
    // The same error set twice notifies only once.
    base.setError(QStringLiteral("E"));
    base.setInfo(QStringLiteral("I"));
    QCOMPARE(error.count(), 1);
    QCOMPARE(info.count(), 1);
    base.clearMessages();
    QCOMPARE(base.error(), QString());
    QCOMPARE(base.info(), QString());
    // Clearing a set error notifies again, which makes the error count 2.
    QCOMPARE(error.count(), 2);
}

void TestBluetooth::finderNameFilter_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("lowEnergy");
    QTest::addColumn<bool>("found");
    QTest::newRow("Zentha with a suffix") << "ZNT320-0042" << true << true;
    QTest::newRow("Forlo") << "FRL410" << true << true;
    // Matching is case-sensitive: the lower-case name is dropped.
    QTest::newRow("lower case") << "znt320-0042" << true << false;
    QTest::newRow("other device") << "Headset" << true << false;
    // A name that matches is still dropped when the device is classic Bluetooth only.
    QTest::newRow("classic Bluetooth") << "FRL120" << false << false;
}

void TestBluetooth::finderNameFilter()
{
    QFETCH(QString, name);
    QFETCH(bool, lowEnergy);
    QFETCH(bool, found);
    RecordingHandler handler;
    DeviceFinder finder(&handler);
    // In a rescan, found devices are listed and announced, but nothing is handed to the handler.
    finder.setInRescan(true);
    QSignalSpy deviceFound(&finder, &DeviceFinder::deviceFound);
    QBluetoothDeviceInfo device = lowEnergyDevice(QStringLiteral("00:11:22:33:44:55"), name);
    if (!lowEnergy)
        device.setCoreConfigurations(QBluetoothDeviceInfo::BaseRateCoreConfiguration);
    finder.addDevice(device);
    // The same device added twice is listed and announced only once.
    finder.addDevice(device);
    QCOMPARE(deviceFound.count(), found ? 1 : 0);
    QCOMPARE(finder.devices().size(), found ? 1 : 0);
    QCOMPARE(handler.handed.size(), 0);
    // Leaves the finder out of rescan before it is destroyed.
    finder.setInRescan(false);
}

void TestBluetooth::finderHandsTheTargetToTheHandler()
{
    RecordingHandler handler;
    DeviceFinder finder(&handler);
    finder.connectToService(QStringLiteral("00:11:22:33:44:55"), QStringLiteral("ZNT320"));
    // Connecting to a given service is not a rescan, so only the target address matters below.
    QVERIFY(!finder.inRescan());
    QSignalSpy deviceFound(&finder, &DeviceFinder::deviceFound);
    finder.addDevice(lowEnergyDevice(QStringLiteral("00:11:22:33:44:55"), QStringLiteral("ZNT320-1")));
    // The device at the target address is handed over once, even though its name differs from the
    // one given.
    QCOMPARE(handler.handed.size(), 1);
    QCOMPARE(handler.handed.at(0)->getAddress(), QStringLiteral("00:11:22:33:44:55"));
    // Another device is not listed outside a rescan.
    finder.addDevice(lowEnergyDevice(QStringLiteral("66:11:22:33:44:55"), QStringLiteral("ZNT320-2")));
    QCOMPARE(deviceFound.count(), 0);
    // Not while the handler is connected.
    handler.isConnected = true;
    finder.addDevice(lowEnergyDevice(QStringLiteral("00:11:22:33:44:55"), QStringLiteral("ZNT320-1")));
    QCOMPARE(handler.handed.size(), 1);
    finder.disconnectFromService();
    // Disconnecting clears the target, so later devices are no longer handed over.
    QCOMPARE(finder.targetAddress(), QString());
}

void TestBluetooth::finderWithoutAnAdapter()
{
    // The test needs the real discovery agent to fail, which happens only without an adapter.
    if (!QBluetoothLocalDevice::allDevices().isEmpty())
        QSKIP("this machine has a Bluetooth adapter");
    RecordingHandler handler;
    DeviceFinder finder(&handler);
    QSignalSpy scanning(&finder, &DeviceFinder::scanningChanged);
    for (bool rescan : { false, true }) {
        // A search, and a rescan of the device list, on the real discovery agent.
        if (rescan)
            finder.setInRescan(true);
        else
            finder.startSearch();
        // The error arrives asynchronously from the agent, so the test waits up to five seconds
        // for it.
        QVERIFY(QTest::qWaitFor([&] { return !finder.error().isEmpty(); }, 5000));
        QCOMPARE(finder.error(), QStringLiteral("No Bluetooth adapter is present."));
        // No scan runs, and none is said to.
        QVERIFY(!finder.scanning());
        QCOMPARE(finder.info(), QString());
        // scanning changed at least once, so the UI was told the scan had started and stopped.
        QVERIFY(!scanning.isEmpty());
        // Messages and spy are cleared so that the second round, a rescan, is judged on its own.
        finder.clearMessages();
        scanning.clear();
    }
    finder.setInRescan(false);
}

void TestBluetooth::errorOfADeletedSocketIsIgnored_data()
{
    QTest::addColumn<bool>("nextDevice");
    QTest::newRow("no device") << false;
    QTest::newRow("another device") << true;
}

// The handler takes a socket's error after the event loop has run; by then another setDevice may
// have deleted that socket. Its error is then dropped: nothing reads the deleted socket, and the
// connection of the next socket stays under way.
void TestBluetooth::errorOfADeletedSocketIsIgnored()
{
    QFETCH(bool, nextDevice);
    // The handler creates its socket as a child of socketParent, which lets the test find it and
    // count it after the next setDevice.
    QObject socketParent;
    DeviceHandler handler(nullptr, &socketParent);
    handler.setDevice(QSharedPointer<DeviceInfo>::create(
        lowEnergyDevice(QStringLiteral("00:11:22:33:44:55"), QStringLiteral("ZNT320-1"))));
    NorVSP::QVSPSocket* socket = socketParent.findChild<NorVSP::QVSPSocket*>();
    QVERIFY(socket);
    QVERIFY(handler.inStatusChanging());
    // Whatever the local adapter reports for the connection attempt comes first.
    QTest::qWait(50);
    QVERIFY(handler.inStatusChanging());

    // The handler is a capture-less lambda, so it can convert to QtMessageHandler, a plain
    // function pointer; for that reason the collected texts live in a static list instead of a
    // captured one.
    static QStringList s_criticals;
    s_criticals.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg)
                s_criticals << text;
        });
    // The error is only queued for the handler here; the setDevice below deletes this socket
    // before it is delivered.
    emit socket->error(QLowEnergyService::OperationError);
    handler.setDevice(nextDevice ? QSharedPointer<DeviceInfo>::create(lowEnergyDevice(
                                       QStringLiteral("66:11:22:33:44:55"), QStringLiteral("ZNT320-2")))
                                 : QSharedPointer<DeviceInfo>());
    // With another device, the one socket left is the new one; without a device, no socket
    // remains.
    QCOMPARE(socketParent.findChildren<NorVSP::QVSPSocket*>().size(), nextDevice ? 1 : 0);
    // Delivers the queued error of the deleted socket while the message handler is still
    // collecting.
    QCoreApplication::processEvents();
    // The earlier handler is restored before the checks, so QTest's own output is not swallowed.
    qInstallMessageHandler(previous);
    QVERIFY2(s_criticals.filter(QStringLiteral("Bluetooth LE VSP error")).isEmpty(), qPrintable(s_criticals.join("; ")));
    // With the next device its connection is still under way; without one, no change is left open.
    QCOMPARE(handler.inStatusChanging(), nextDevice);
}

VANTOR_TEST_CLASS(TestBluetooth)
#include "tst_bluetooth.moc"
