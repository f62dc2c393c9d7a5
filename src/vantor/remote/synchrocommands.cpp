/*
 * Answers the synchronisation frames that arrive on a serial port. execute checks the frame with
 * HexFrame and dispatches on its command field to stateRequest or switchRequest; both reply on the
 * same port through server.serial(). stateRequest looks up the port's connection ticks under the
 * Application's BT-connections mutex. switchRequest may change the enable and synchronised state,
 * runs work on the GPS and Application objects through server.runOn, and marks the port's
 * connection as synced.
 */
#include "remote/synchrocommands.h"

#include "app/application.h"
#include "device/gps.h"
#include "device/gpsenum.h"
#include "remote/hexframe.h"
#include "remote/serial.h"
#include "remote/serialpathfinder.h"
#include "sequence/sema.h"

#include <QDebug>
#include <QMutexLocker>

namespace Vl::Tavix3::UI {

void SynchroCommands::execute(SerialPathFinder& server, const SerialInfoType& port, const QByteArray& frame)
{
    // Nothing is answered without an application or for a frame HexFrame rejects; commands other
    // than the two below are ignored as well.
    if (!server.application() || !HexFrame::isValid(frame))
        return;
    const QString command = HexFrame::command(frame);
    if (command == QLatin1String("7010"))
        stateRequest(server, port);
    else if (command == QLatin1String("7011"))
        switchRequest(server, port, frame);
}

void SynchroCommands::stateRequest(SerialPathFinder& server, const SerialInfoType& port)
{
    const QSharedPointer<Application> app = server.application();
    qint64 connectTicks = 0;
    {
        // The mutex is held only while the connection list is scanned and is released before the
        // answer is built and sent.
        QMutexLocker locker(&app->btConnectionsMutex());
        for (const BTConnectionInfo& connection : app->btConnections()) {
            if (connection.serialId == port.portId) {
                connectTicks = connection.connectTicks;
                break;
            }
        }
    }
    // A port with no matching connection, or one whose ticks are zero, gets no answer at all.
    if (connectTicks == 0)
        return;
    const QByteArray answer
        = HexFrame::stateAnswer(app->ambrelSyncEnabled(), connectTicks, app->isAmbrelSynchronized());
    server.serial()->serialOutText(port, QString::fromLatin1(answer));
}

void SynchroCommands::switchRequest(SerialPathFinder& server, const SerialInfoType& port, const QByteArray& frame)
{
    const QSharedPointer<Application> app = server.application();
    // The frames have no error answer: a switch the closing program could not complete is not
    // acknowledged, as if the frame had not arrived.
    const auto closing = []() { qWarning() << "Synchronisation frame 7011 not completed: the program is closing"; };
    const quint32 flags = quint32(HexFrame::hexField(frame, HexFrame::kFlagsOffset, 8));
    // Read before any change, so that the synchronise step below requires the partner to have been
    // enabled before this frame.
    const bool wasEnabled = app->ambrelSyncEnabled();

    if (flags & HexFrame::kApplyEnableFlag) {
        app->setAmbrelSyncEnabled(HexFrame::hexByteAt(frame, HexFrame::kEnableOffset) != 0);
        if (app->ambrelSyncEnabled()) {
            GPS* gps = app->gps();
            // A false result from runOn is taken to mean the program is closing: the handler
            // returns without sending the switch answer.
            if (gps && !server.runOn(gps, [gps]() { gps->setSyncMode(GPSEnum::GPS_SYNC_NONE); }))
                return closing();
        } else {
            // Switching off also clears the synchronised state.
            app->setIsAmbrelSynchronized(false);
        }
    }

    // Only a partner that was switched on already may synchronise: one frame that switches on and
    // carries a valid time does not.
    if (wasEnabled && app->ambrelSyncEnabled() && (flags & HexFrame::kTimeValidFlags) == HexFrame::kTimeValidFlags) {
        // The partner's time has no clock to set in this build.
        const quint64 partnerTime = HexFrame::hexField(frame, HexFrame::kTimeOffset, 16);
        Q_UNUSED(partnerTime);
        app->setIsAmbrelSynchronized(true);
        // A missing sequence engine does not stop the synchronisation; only its stop and cyclic
        // restart are skipped.
        if (Sema* sema = app->sema()) {
            sema->stopForSynchronisation();
            sema->startSequenceCyclic();
        }
        Application* application = app.data();
        if (!server.runOn(application, [application]() { application->setIsSynchronized(true); }))
            return closing();
        // Only the marking needs the lock. A port with no connection entry still gets the switch
        // answer below.
        QMutexLocker locker(&app->btConnectionsMutex());
        for (BTConnectionInfo& connection : app->btConnections()) {
            if (connection.serialId == port.portId) {
                connection.isSynced = true;
                break;
            }
        }
    }

    // Sent for every frame that reaches this point, whether or not any flag applied.
    server.serial()->serialOutText(port, QString::fromLatin1(HexFrame::switchAnswer()));
}

} // namespace Vl::Tavix3::UI
