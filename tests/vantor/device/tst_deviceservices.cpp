/*
 * Tests the desktop device services: each test builds a SystemHw, or a SystemStatus, over a
 * settings store wiped before it, drives it through setters, a drive source or sent events, and
 * checks its properties, the signals its spies caught and what landed in the store. The settings
 * tests call loadSettings first; the drive and touch tests work without it.
 */
#include "core/stallguard.h"
#include "device/systemhw.h"
#include "device/systemstatus.h"
#include "device/touchlistener.h"
#include "testsupport/stalledmount.h"
#include "testsupport/testmain.h"
#include "testsupport/watchdog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>

using namespace Vl::Tavix3::UI;

namespace {

// The store the tests seed and read back, to compare with what SystemHw loads and saves.
QSettings deviceStore()
{
    return QSettings(
        QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Velmora"), QStringLiteral("Orvane"));
}

void clearDeviceStore()
{
    QSettings store = deviceStore();
    store.clear();
    // Written out at once, so a SystemHw made right after finds the store empty.
    store.sync();
}

// Counts the events that reach an object behind the listener.
class EventCounter : public QObject
{
public:
    // Counts presses only; returning QObject::event consumes nothing, so a count that stays put
    // means the listener in front swallowed the event.
    int received = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress)
            ++received;
        return QObject::event(e);
    }
};

} // namespace

// The device services of the desktop build: persisted settings with their defaults, the fixed values
// of the hardware it lacks, the Wi-Fi password store, drive changes and the touch filter.
class TestDeviceServices : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so no test sees values stored by
    // another.
    void init() { clearDeviceStore(); }

    void defaultsAfterLoading();
    void storedBrightnessZeroLoadsAsFifty();
    void settersPersistAndSignalOnlyChanges_data();
    void settersPersistAndSignalOnlyChanges();
    void automaticBrightnessHidesTheManualValue();
    void fixedValuesOfTheDesktop();
    void wifiPasswordsInNameOrder();
    void unknownWifiNetworkIsNotStored();
    void driveChangesAreReportedUntilListed();
    void mountedVolumesOfThePlatform();
    void drivesThatDoNotAnswerAreGivenUp();
    void standbyKeepsClicksFromTheControls();
    void touchDisabledFiltersPointerEvents();
    void systemStatusIsEmpty();
};

void TestDeviceServices::defaultsAfterLoading()
{
    SystemHw hw;
    QSignalSpy battery(&hw, &SystemHw::batteryPercChanged);
    QSignalSpy supply(&hw, &SystemHw::isExtSupplyValidChanged);
    hw.loadSettings();
    QCOMPARE(hw.brightness(), ushort(1));
    QCOMPARE(hw.brightnessMode(), 1);
    QCOMPARE(hw.powerSaveTime(), 1);
    QCOMPARE(hw.outputSoundVolume(), 10);
    QCOMPARE(hw.batteryPerc(), 100);
    QVERIFY(hw.isExtSupplyValid());
    QVERIFY(!hw.isLowBattery());
    // Spies made before loading catch exactly one battery and one supply signal, the battery one
    // carrying 100.
    QCOMPARE(battery.size(), 1);
    QCOMPARE(battery.at(0).at(0).toInt(), 100);
    QCOMPARE(supply.size(), 1);
    QVERIFY(hw.touchEnabled());
    QVERIFY(!hw.isInStandby());
    QVERIFY(!hw.isInCalibration());
}

void TestDeviceServices::storedBrightnessZeroLoadsAsFifty()
{
    {
        // Scoped so the QSettings is destroyed, writing its values out, before SystemHw reads
        // them.
        QSettings store = deviceStore();
        store.setValue(QStringLiteral("Brightness"), 0);
        store.setValue(QStringLiteral("PowerSaveTime"), 5);
        store.setValue(QStringLiteral("OutputSoundVolume"), 70);
    }
    SystemHw hw;
    hw.loadSettings();
    // A stored brightness of 0 comes back as 50; power save time and volume come back as stored.
    QCOMPARE(hw.brightness(), ushort(50));
    QCOMPARE(hw.powerSaveTime(), 5);
    QCOMPARE(hw.outputSoundVolume(), 70);
    // The replacement is not stored.
    QCOMPARE(deviceStore().value(QStringLiteral("Brightness")).toInt(), 0);
}

void TestDeviceServices::settersPersistAndSignalOnlyChanges_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("value");
    QTest::newRow("power save") << "PowerSaveTime" << 10;
    QTest::newRow("brightness") << "Brightness" << 80;
    QTest::newRow("brightness mode") << "BrightnessMode" << 0;
    QTest::newRow("volume") << "OutputSoundVolume" << 55;
}

void TestDeviceServices::settersPersistAndSignalOnlyChanges()
{
    QFETCH(QString, key);
    QFETCH(int, value);
    SystemHw hw;
    hw.loadSettings();
    // Maps the store key to its property; any other key falls through to the volume, so a new data
    // row needs its own branch here.
    const QByteArray property = key == "PowerSaveTime" ? "powerSaveTime"
        : key == "Brightness"                          ? "brightness"
        : key == "BrightnessMode"                      ? "brightnessMode"
                                                       : "outputSoundVolume";
    const QMetaProperty meta = hw.metaObject()->property(hw.metaObject()->indexOfProperty(property));
    // The spy follows the property's own notify signal, so one body covers all four setters.
    QSignalSpy changed(&hw, meta.notifySignal());
    QVERIFY(hw.setProperty(property, value));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(deviceStore().value(key).toInt(), value);

    // The store is wiped and the same value set again: no second signal and nothing written, so an
    // equal value is dropped before it is persisted.
    clearDeviceStore();
    QVERIFY(hw.setProperty(property, value));
    QCOMPARE(changed.size(), 1);
    QVERIFY(!deviceStore().contains(key));
}

void TestDeviceServices::automaticBrightnessHidesTheManualValue()
{
    SystemHw hw;
    hw.loadSettings();
    // Mode 0 here hides the manual value: brightness reads 0, a manual set in that mode neither
    // signals nor replaces the stored 70, and mode 1 shows 70 again.
    hw.setBrightness(70);
    hw.setBrightnessMode(0);
    QCOMPARE(hw.brightness(), ushort(0));
    QSignalSpy changed(&hw, &SystemHw::brightnessChanged);
    hw.setBrightness(20);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(deviceStore().value(QStringLiteral("Brightness")).toInt(), 70);
    hw.setBrightnessMode(1);
    QCOMPARE(hw.brightness(), ushort(70));
}

void TestDeviceServices::fixedValuesOfTheDesktop()
{
    SystemHw hw;
    hw.loadSettings();
    // The same fixed answers come back whatever interface name is asked for.
    QCOMPARE(hw.getCurrentIPAddress(QStringLiteral("eth0")), QStringLiteral("127.0.0.1"));
    QCOMPARE(hw.getCurrentSubnetMask(QStringLiteral("wlan0")), QStringLiteral("255.255.255.0"));
    QCOMPARE(hw.getCurrentModeStr(QStringLiteral("eth0")), QStringLiteral("DHCP"));
    QVERIFY(hw.getListWifiNetwork().isEmpty());
    QVERIFY(!hw.isBluetoothEnabled());
    QVERIFY(hw.isRechargeEnabled());

    QSignalSpy wifi(&hw, &SystemHw::isWifiEnabledChanged);
    // The write is accepted, yet Wi-Fi stays off and no change is signalled.
    QVERIFY(hw.setProperty("isWifiEnabled", true));
    QVERIFY(!hw.isWifiEnabled());
    QCOMPARE(wifi.size(), 0);

    QSignalSpy calibration(&hw, &SystemHw::isInCalibrationChanged);
    // Calibration cannot start, but disabling it still signals once while its value stays false.
    QVERIFY(!hw.activateBatteryCalibration());
    hw.disableCalibration();
    QVERIFY(!hw.isInCalibration());
    QCOMPARE(calibration.size(), 1);
}

void TestDeviceServices::wifiPasswordsInNameOrder()
{
    {
        // The first SystemHw ends with this block, before the store is read and a second one loads
        // it.
        SystemHw hw;
        hw.loadSettings();
        hw.setWifiPassword(QStringLiteral("Zermatt"), QStringLiteral("z-pass"));
        hw.setWifiPassword(QStringLiteral("Alpe"), QStringLiteral("a\"pass"));
    }
    const QString stored = deviceStore().value(QStringLiteral("WifiPasswords")).toString();
    // Stored in name order whatever the order of the calls, the quote escaped as JSON; reloaded,
    // the password has its plain quote again.
    QCOMPARE(stored, QStringLiteral(R"({"Alpe":"a\"pass","Zermatt":"z-pass"})"));

    SystemHw reloaded;
    reloaded.loadSettings();
    QCOMPARE(reloaded.getWifiPassword(QStringLiteral("Alpe")), QStringLiteral("a\"pass"));
    QCOMPARE(reloaded.getWifiPassword(QStringLiteral("Zermatt")), QStringLiteral("z-pass"));
}

void TestDeviceServices::unknownWifiNetworkIsNotStored()
{
    SystemHw hw;
    hw.loadSettings();
    hw.setWifiPassword(QStringLiteral("Known"), QStringLiteral("secret"));
    const QString before = deviceStore().value(QStringLiteral("WifiPasswords")).toString();
    // An unknown network yields an empty password, and the stored text stays the same character
    // for character.
    QCOMPARE(hw.getWifiPassword(QStringLiteral("Unknown")), QString());
    QCOMPARE(deviceStore().value(QStringLiteral("WifiPasswords")).toString(), before);
}

void TestDeviceServices::driveChangesAreReportedUntilListed()
{
    SystemHw hw;
    QStringList platform { QStringLiteral("/"), QStringLiteral("/media/usb0") };
    // The source refers to the local list, so each later change to it is what the next check sees.
    hw.setDriveSource([&platform]() { return platform; });
    QSignalSpy changed(&hw, &SystemHw::devicesConnectedChanged);

    // Listing the drives takes the snapshot the checks compare with; an unchanged platform signals
    // nothing.
    QCOMPARE(hw.drives(), platform);
    hw.checkForDriveChanges();
    QCOMPARE(changed.size(), 0);

    platform << QStringLiteral("/media/usb1");
    hw.checkForDriveChanges();
    // Until the drives are listed again the change is reported at every check: two checks, two
    // signals; after listing, none.
    hw.checkForDriveChanges();
    QCOMPARE(changed.size(), 2);
    hw.drives();
    hw.checkForDriveChanges();
    QCOMPARE(changed.size(), 2);

    // The same number of drives, one swapped for another.
    platform = QStringList { QStringLiteral("/"), QStringLiteral("/media/usb0"), QStringLiteral("/media/usb9") };
    // Three drives before and after, yet one differs: the contents are compared, not the count.
    hw.checkForDriveChanges();
    QCOMPARE(changed.size(), 3);
}

void TestDeviceServices::mountedVolumesOfThePlatform()
{
    SystemHw hw;
    QSignalSpy changed(&hw, &SystemHw::devicesConnectedChanged);
    const QVariantList volumes = hw.mountedVolumes();
    // Read from the real platform, so at least one mounted volume must exist; each display name
    // begins with its root path.
    QVERIFY(!volumes.isEmpty());
    for (const QVariant& volume : volumes) {
        const QVariantMap entry = volume.toMap();
        const QString root = entry.value(QStringLiteral("RootPath")).toString();
        QVERIFY(!root.isEmpty());
        QVERIFY(entry.value(QStringLiteral("DisplayName")).toString().startsWith(root));
        QVERIFY(entry.contains(QStringLiteral("Name")));
    }
    // Listing the volumes takes the snapshot the change check compares with.
    hw.checkForDriveChanges();
    QCOMPARE(changed.size(), 0);
}

void TestDeviceServices::drivesThatDoNotAnswerAreGivenUp()
{
    StallGuard::setTimeoutMs(500);
    // The short timeout keeps the wait brief; the guard puts the default back even when QSKIP or a
    // failed check returns early.
    const auto restore = qScopeGuard([]() { StallGuard::setTimeoutMs(StallGuard::kDefaultTimeoutMs); });
    SystemHw hw;
    const QStringList before = hw.drives();
    QSignalSpy changed(&hw, &SystemHw::devicesConnectedChanged);
    {
        // A network share whose server went away: asking its size waits.
        TestSupport::StalledMount share(TestSupport::testRoot() + QStringLiteral("/share"));
        // Skipped where no share that does not answer can be mounted.
        if (!share.isMounted())
            QSKIP(qPrintable(QStringLiteral("no drive that does not answer: ") + share.error()));
        // Releases the share after 20 s so a hung call cannot hold the test, and fired tells that
        // it had to.
        const TestSupport::Watchdog watchdog(20000, [&share]() { share.release(); });
        // The stalled drive is given up: the volume list comes back empty instead of waiting.
        QVERIFY(hw.mountedVolumes().isEmpty());
        // Not asked again while the first question waits: what was listed before, no change.
        QCOMPARE(hw.drives(), before);
        hw.checkForDriveChanges();
        QCOMPARE(changed.count(), 0);
        QVERIFY2(!watchdog.fired(), "the caller waited on the drive that does not answer");
    }
    // Once the share has gone, the drives answer again.
    QTRY_VERIFY(!hw.mountedVolumes().isEmpty());
    QCOMPARE(hw.drives(), before);
}

void TestDeviceServices::standbyKeepsClicksFromTheControls()
{
    SystemHw hw;
    EventCounter window;
    hw.touchListenerListenTo(&window);
    // Passing null afterwards leaves the window listened to: the presses below still go through
    // the listener.
    hw.touchListenerListenTo(nullptr);
    QSignalSpy touchBegin(hw.touchListener(), &TouchListener::touchBegin);
    QSignalSpy keyPress(hw.touchListener(), &TouchListener::keyPress);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    QCOMPARE(window.received, 1);
    // Outside standby a press reaches the window and is reported as a touch begin.
    QCOMPARE(touchBegin.size(), 1);

    hw.setIsInStandby(true);
    QCoreApplication::sendEvent(&window, &press);
    // In standby the press is held back, while the key press below still reaches the window and is
    // reported.
    QCOMPARE(window.received, 1);
    QCoreApplication::sendEvent(&window, &key);
    QCOMPARE(window.received, 2);
    QCOMPARE(keyPress.size(), 1);

    hw.setIsInStandby(false);
    QCoreApplication::sendEvent(&window, &press);
    // Out of standby presses pass again: the third event counted after press, key and press.
    QCOMPARE(window.received, 3);
}

void TestDeviceServices::touchDisabledFiltersPointerEvents()
{
    SystemHw hw;
    EventCounter window;
    hw.touchListenerListenTo(&window);
    QSignalSpy touchEnabled(&hw, &SystemHw::touchEnabledChanged);
    QSignalSpy touchBegin(hw.touchListener(), &TouchListener::touchBegin);
    // With touch off, the press below neither reaches the window nor is reported as a touch begin.
    hw.setTouchEnabled(false);
    QVERIFY(!hw.touchEnabled());
    QCOMPARE(touchEnabled.size(), 1);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    QCOMPARE(window.received, 0);
    QCOMPARE(touchBegin.size(), 0);
}

void TestDeviceServices::systemStatusIsEmpty()
{
    SystemStatus status;
    const QMetaObject* meta = status.metaObject();
    // Twelve properties of its own beyond QObject's, each read as an empty string on the desktop.
    QCOMPARE(meta->propertyCount() - meta->propertyOffset(), 12);
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        QCOMPARE(meta->property(i).read(&status).toString(), QString());
}

// Supplies the test program's entry point for this class.
VANTOR_TEST_CLASS(TestDeviceServices)
#include "tst_deviceservices.moc"
