/*
 * Finds Bluetooth Low Energy devices whose names start with an accepted prefix and hands one to a
 * DeviceHandler. setInRescan(true) starts a scan that stops after 10 000 ms. That scan adds each
 * new accepted device once to m_devices and emits deviceFound. connectToService sets a target
 * address and starts a scan with no time limit, and addDevice passes the target to the handler
 * when it appears. The handler's connectedChanged restarts that search when the link drops, or
 * stops the scan once it connects outside a rescan.
 */
#include "bluetooth/devicefinder.h"

#include "bluetooth/devicehandler.h"

#include <QBluetoothAddress>
#include <QBluetoothLocalDevice>
#include <QDebug>
#include <QMutexLocker>

#include <algorithm>

// The list is built once, on first use, and shared by every call.
const QStringList& DeviceFinder::acceptedPrefixes()
{
    static const QStringList prefixes { QStringLiteral("FRL410"), QStringLiteral("FRL120"), QStringLiteral("FRL430"),
        QStringLiteral("FRL440"), QStringLiteral("ZNT310"), QStringLiteral("ZNT320") };
    return prefixes;
}

DeviceFinder::DeviceFinder(DeviceHandler* handler, QObject* parent)
    : BluetoothBaseClass(parent)
    , m_deviceHandler(handler)
    , m_deviceDiscoveryAgent(new QBluetoothDeviceDiscoveryAgent(this))
{
    connect(m_deviceDiscoveryAgent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &DeviceFinder::addDevice);
    connect(m_deviceDiscoveryAgent,
        QOverload<QBluetoothDeviceDiscoveryAgent::Error>::of(&QBluetoothDeviceDiscoveryAgent::error), this,
        &DeviceFinder::scanError);
    connect(m_deviceDiscoveryAgent, &QBluetoothDeviceDiscoveryAgent::finished, this, &DeviceFinder::scanFinished);
    connect(m_deviceDiscoveryAgent, &QBluetoothDeviceDiscoveryAgent::canceled, this, &DeviceFinder::scanFinished);
    if (m_deviceHandler)
        connect(m_deviceHandler, &DeviceHandler::connectedChanged, this, &DeviceFinder::onDeviceConnectedChanged);
}

// The agent is a child and is destroyed after this body runs; cut off now, its finished or
// canceled signal cannot reach scanFinished on a half-destroyed object.
DeviceFinder::~DeviceFinder() { m_deviceDiscoveryAgent->disconnect(this); }

bool DeviceFinder::scanning() const { return m_deviceDiscoveryAgent->isActive(); }

void DeviceFinder::stopAgent()
{
    if (m_deviceDiscoveryAgent->isActive())
        m_deviceDiscoveryAgent->stop();
}

// A timeout of 0 makes the agent search until it is stopped. For example, startSearch(10000)
// clears the messages and ends by itself. startSearch(0) keeps the messages and runs until
// stopAgent is called.
void DeviceFinder::startSearch(int timeout)
{
    QMutexLocker locker(&m_mutex);
    stopAgent();
    if (timeout != 0)
        clearMessages();
    m_scanningTimout = timeout;
    m_deviceDiscoveryAgent->setLowEnergyDiscoveryTimeout(timeout);
    m_deviceDiscoveryAgent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    emit scanningTimoutChanged();
    emit scanningChanged();
    // A scan that cannot start (no adapter, or one switched off) has reported its error already.
    if (m_deviceDiscoveryAgent->isActive())
        setInfo(tr("Scanning for devices..."));
}

// The service name is ignored. The address is stored before the scan restarts, so addDevice on the
// new scan already compares against it.
void DeviceFinder::connectToService(const QString& address, const QString&)
{
    QMutexLocker locker(&m_mutex);
    m_targetAddress = address;
    stopAgent();
    startSearch(0);
}

// Once the target is cleared, onDeviceConnectedChanged no longer restarts the search after a
// disconnect. Any scan already running keeps going.
void DeviceFinder::disconnectFromService()
{
    QMutexLocker locker(&m_mutex);
    m_targetAddress.clear();
    if (m_deviceHandler)
        m_deviceHandler->setDevice(QSharedPointer<DeviceInfo>());
}

void DeviceFinder::addDevice(const QBluetoothDeviceInfo& device)
{
    QMutexLocker locker(&m_mutex);
    if (!(device.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
        return;
    qDebug() << "*****";
    qDebug() << "Address: " << device.address().toString();
    qDebug() << "Name: " << device.name();
    qDebug() << "*****";
    const QString name = device.name();
    // Matching is case-sensitive and only at the start, so "FRL410-A" is accepted and "frl410" is
    // not.
    const bool accepted = std::any_of(acceptedPrefixes().cbegin(), acceptedPrefixes().cend(),
        [&name](const QString& prefix) { return name.startsWith(prefix, Qt::CaseSensitive); });
    if (!accepted)
        return;
    const QString address = device.address().toString();
    // The target is handed on only while the handler is neither connected nor changing status, so
    // repeated discovery reports leave a link alone. The target is never added to m_devices.
    if (!m_targetAddress.isEmpty() && address == m_targetAddress) {
        if (m_deviceHandler && !m_deviceHandler->inStatusChanging() && !m_deviceHandler->connected())
            m_deviceHandler->setDevice(QSharedPointer<DeviceInfo>::create(device));
        return;
    }
    // Outside a rescan, only the target is of interest.
    if (!m_inRescan)
        return;
    // Duplicates are recognised by their address text.
    for (const QSharedPointer<DeviceInfo>& known : qAsConst(m_devices)) {
        if (known->getAddress() == address)
            return;
    }
    m_devices.append(QSharedPointer<DeviceInfo>::create(device));
    setInfo(tr("Low Energy device found. Scanning more..."));
    emit deviceFound(address, name);
}

void DeviceFinder::scanError(QBluetoothDeviceDiscoveryAgent::Error error)
{
    // Without an adapter the agent reports an input-output error, or an invalid adapter.
    if (error == QBluetoothDeviceDiscoveryAgent::PoweredOffError)
        setError(tr("The Bluetooth adaptor is powered off."));
    else if (QBluetoothLocalDevice::allDevices().isEmpty())
        setError(tr("No Bluetooth adapter is present."));
    else if (error == QBluetoothDeviceDiscoveryAgent::InputOutputError)
        setError(tr("Writing or reading from the device resulted in an error."));
    else
        setError(tr("An unknown error has occurred."));
    // The scan has ended with the error.
    setInfo(QString());
    emit scanningChanged();
}

// This also runs on canceled, so a scan ended by stopAgent is reported the same way, judged by
// m_devices, which only a rescan fills.
void DeviceFinder::scanFinished()
{
    QMutexLocker locker(&m_mutex);
    if (m_devices.isEmpty())
        setError(tr("No Low Energy devices found."));
    else
        setInfo(tr("Scanning done."));
    emit scanningChanged();
}

void DeviceFinder::onDeviceConnectedChanged(bool isConnected)
{
    QMutexLocker locker(&m_mutex);
    // A lost link with a target still set resumes the search, unless a scan is already running.
    if (!isConnected && !m_targetAddress.isEmpty()) {
        if (!m_deviceDiscoveryAgent->isActive())
            startSearch(0);
    } else if (isConnected && !m_inRescan) {
        stopAgent();
    }
}

void DeviceFinder::setInRescan(bool inRescan)
{
    QMutexLocker locker(&m_mutex);
    if (inRescan == m_inRescan)
        return;
    m_inRescan = inRescan;
    emit inRescanChanged();
    // Entering a rescan starts from an empty list. Leaving it resumes the search for an
    // unconnected target.
    if (inRescan) {
        m_devices.clear();
        startSearch(10000);
    } else {
        stopAgent();
        if (!m_targetAddress.isEmpty() && m_deviceHandler && !m_deviceHandler->connected())
            startSearch(0);
    }
}
