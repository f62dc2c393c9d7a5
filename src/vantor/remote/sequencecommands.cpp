#include "remote/sequencecommands.h"

#include "app/application.h"
#include "core/orvaneenum.h"
#include "remote/commandrequest.h"
#include "remote/serialpathfinder.h"
#include "sequence/filesystemproxymodel.h"
#include "sequence/sema.h"
#include "sequence/semaenum.h"
#include "time/datetime.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QUuid>

#include <algorithm>
#include <boost/optional.hpp>
#include <optional>

namespace Vl::Tavix3::UI {

namespace {

using Error = SerialPathFinder::RemoteError;

// A time or a date as a client gives it: not given when the key is missing, null or an empty text;
// otherwise read as written (TickTime), and unreadable when it is not one.
struct GivenTime
{
    bool given = false;
    boost::optional<qint64> ticks;

    bool unreadable() const { return given && !ticks; }
};

GivenTime givenTime(const QJsonValue& value, boost::optional<qint64> (*read)(const QString&))
{
    if (!CommandRequest::isPresent(value) || (value.isString() && value.toString().trimmed().isEmpty()))
        return {};
    return { true, value.isString() ? read(value.toString()) : boost::none };
}

// A bib number as a client gives it: a whole number that an int holds, as a JSON number or as a
// decimal text. Nothing for any other value: a number beyond the int range is refused, never cut
// down to some other bib.
std::optional<int> bibOf(const QJsonValue& value)
{
    if (const std::optional<int> number = CommandRequest::integer(value))
        return number;
    if (!value.isString())
        return std::nullopt;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// A text that is there and not empty.
bool isNonEmptyText(const QJsonValue& value) { return value.isString() && !value.toString().isEmpty(); }

// The intervals of a sequence or the entries of a starting list: a list of at least one.
bool isDocumentContent(const QJsonValue& value) { return value.isArray() && !value.toArray().isEmpty(); }

} // namespace

bool SequenceCommands::execute(SerialPathFinder& server, const CommandRequest& request)
{
    const QSharedPointer<Application> app = server.application();
    Sema* sema = app ? app->sema() : nullptr;
    if (!sema)
        return false;
    const QString& word = request.command();

    if (word == QLatin1String("SetCurrentSequenceName")) {
        setCurrentSequence(server, request, false);
    } else if (word == QLatin1String("GetCurrentSequenceName")) {
        server.sendReply(request, { { QStringLiteral("SequenceName"), sema->getSelectedSequenceName() } });
    } else if (word == QLatin1String("SetCurrentSequenceId")) {
        setCurrentSequence(server, request, true);
    } else if (word == QLatin1String("GetCurrentSequenceId")) {
        server.sendReply(request, { { QStringLiteral("SequenceId"), sema->getSelectedSequenceId() } });
    } else if (word == QLatin1String("GetAllSequences")) {
        server.sendReply(request, { { QStringLiteral("Sequences"), sema->getAllSequences().array() } });
    } else if (word == QLatin1String("SetSequence")) {
        storeDocument(server, request, true);
    } else if (word == QLatin1String("DeleteSequenceById")) {
        deleteDocument(server, request, true, true);
    } else if (word == QLatin1String("DeleteSequenceByName")) {
        deleteDocument(server, request, true, false);
    } else if (word == QLatin1String("SetStartSequence")) {
        setStartSequence(server, request);
    } else if (word == QLatin1String("SetStopSequence")) {
        setStopSequence(server);
    } else if (word == QLatin1String("SetPauseSequence")) {
        sema->setIsOff(true);
    } else if (word == QLatin1String("SetRestartSequence")) {
        sema->setIsOff(false);
    } else if (word == QLatin1String("SetBibNumber")) {
        setBibNumber(server, request);
    } else if (word == QLatin1String("SetStartingList")) {
        storeDocument(server, request, false);
    } else if (word == QLatin1String("SetCurrentStartingListName")) {
        setCurrentStartingList(server, request, false);
    } else if (word == QLatin1String("GetCurrentStartingListName")) {
        server.sendReply(request, { { QStringLiteral("StartingListName"), sema->startListName() } });
    } else if (word == QLatin1String("SetCurrentStartingListId")) {
        setCurrentStartingList(server, request, true);
    } else if (word == QLatin1String("GetCurrentStartingListId")) {
        server.sendReply(request, { { QStringLiteral("StartingListId"), sema->getStartingListId() } });
    } else if (word == QLatin1String("DeleteStartingListById")) {
        deleteDocument(server, request, false, true);
    } else if (word == QLatin1String("DeleteStartingListByName")) {
        deleteDocument(server, request, false, false);
    } else {
        return false;
    }
    return true;
}

void SequenceCommands::showRunScreen(SerialPathFinder& server)
{
    const QSharedPointer<Application> app = server.application();
    Sema* sema = app->sema();
    if (app->displayboardMode() != OrvaneEnum::COUNTDOWN_MODE)
        return;
    if (!app->isInTimingMenu())
        sema->saveCurrentData();
    server.askForRunScreen(sema->getSequenceType());
}

bool SequenceCommands::showRunScreenAndWait(SerialPathFinder& server)
{
    const QSharedPointer<Application> app = server.application();
    QElapsedTimer waited;
    waited.start();
    // Whether the run screen is still open (and the data to restore saved) is known only once a
    // hide asked for before has been handled.
    if (!server.waitForScreens(SerialPathFinder::kScreenWaitMs))
        return false;
    showRunScreen(server);
    const int rest = int(std::max<qint64>(0, SerialPathFinder::kScreenWaitMs - waited.elapsed()));
    return server.waitForScreens(rest) && app->isInTimingMenu();
}

void SequenceCommands::setCurrentSequence(SerialPathFinder& server, const CommandRequest& request, bool byId)
{
    Sema* sema = server.application()->sema();
    const QString key = byId ? QStringLiteral("SequenceId") : QStringLiteral("SequenceName");
    const QString text = CommandRequest::text(request.lastValue(key));
    const bool selected = byId ? sema->selectSequenceById(text) : sema->selectSequenceByName(text);
    if (!selected) {
        server.sendError(request, byId ? Error::SequenceNotExistsById : Error::SequenceNotExistsByName);
        return;
    }
    showRunScreen(server);
}

void SequenceCommands::storeDocument(SerialPathFinder& server, const CommandRequest& request, bool isSequence)
{
    const Error missingDocument = isSequence ? Error::ErrorSequence : Error::ErrorStartingList;
    if (request.isEmpty()) {
        server.sendError(request, missingDocument);
        return;
    }
    const QJsonObject document = request.firstItem();
    const QJsonValue id = document.value(isSequence ? QStringLiteral("SequenceId") : QStringLiteral("StartingListId"));
    const QJsonValue name
        = document.value(isSequence ? QStringLiteral("SequenceName") : QStringLiteral("StartingListName"));
    const QJsonValue content = document.value(isSequence ? QStringLiteral("Sequence") : QStringLiteral("StartingList"));
    if (!isNonEmptyText(id)) {
        server.sendError(request, isSequence ? Error::ErrorSequenceId : Error::ErrorStartingListId);
        return;
    }
    if (!isNonEmptyText(name)) {
        server.sendError(request, isSequence ? Error::ErrorSequenceName : Error::ErrorStartingListName);
        return;
    }
    if (!isDocumentContent(content)) {
        server.sendError(request, missingDocument);
        return;
    }
    // A starting list is stored only when it can be installed: a start whose time or date cannot be
    // read as written is refused now, not when the list is selected, perhaps on the race day.
    if (!isSequence) {
        const char* reason = nullptr;
        int entry = 0;
        if (!Sema::readStartingList(QJsonDocument(document), 0, &reason, &entry)) {
            qWarning().noquote() << "Starting list" << id.toString() << "not stored:" << QLatin1String(reason)
                                 << QStringLiteral("(entry %1)").arg(entry);
            server.sendError(request, missingDocument);
            return;
        }
    }
    // The store writes the new file completely before the older ones of the same identifier go; a
    // document it could not store leaves the folder as it was, and the client hears so.
    const QString stored = FileSystemProxyModel::storeCustomDocument(
        isSequence ? FileSystemProxyModel::DocumentKind::Sequence : FileSystemProxyModel::DocumentKind::StartingList,
        document);
    if (stored.isEmpty()) {
        server.sendError(request, missingDocument);
        return;
    }
    emit server.application()->internalFilesChanged();
}

void SequenceCommands::deleteDocument(
    SerialPathFinder& server, const CommandRequest& request, bool isSequence, bool byId)
{
    const auto kind
        = isSequence ? FileSystemProxyModel::DocumentKind::Sequence : FileSystemProxyModel::DocumentKind::StartingList;
    const QString key = isSequence ? (byId ? QStringLiteral("SequenceId") : QStringLiteral("SequenceName"))
                                   : (byId ? QStringLiteral("StartingListId") : QStringLiteral("StartingListName"));
    const QString text = CommandRequest::text(request.lastValue(key));
    int removed = 0;
    bool deleted = false;
    if (byId) {
        // Every file of the identifier goes, so that no older version comes back in place of the deleted
        // one; or, where one of them cannot be removed, every one stays and the client hears so.
        deleted = FileSystemProxyModel::removeCustomFilesById(kind, text, QString(), &removed) && removed > 0;
    } else {
        // Only the file of that name: another file holding its identifier is another document to the user.
        const QString path = isSequence ? FileSystemProxyModel::findCustomSequenceFileByName(text)
                                        : FileSystemProxyModel::findCustomStartingListFileByName(text);
        deleted = FileSystemProxyModel::removeCustomFile(path);
        removed = deleted ? 1 : 0;
    }
    if (removed > 0)
        emit server.application()->internalFilesChanged();
    if (deleted)
        return;
    if (isSequence)
        server.sendError(request, byId ? Error::SequenceNotExistsById : Error::SequenceNotExistsByName);
    else
        server.sendError(request, byId ? Error::StartingListNotExistsById : Error::StartingListNotExistsByName);
}

void SequenceCommands::setStartSequence(SerialPathFinder& server, const CommandRequest& request)
{
    const QSharedPointer<Application> app = server.application();
    Sema* sema = app->sema();
    // The start is planned as at this moment, however long its run screen takes to open.
    const qint64 requestedAt = DateTime::getDateTime();
    if (request.isEmpty()) {
        server.sendError(request, Error::ErrorSequence);
        return;
    }
    QJsonObject first = request.firstItem();
    QString sequenceId = CommandRequest::text(first.value(QStringLiteral("SequenceId")));
    const QJsonValue modeValue = first.value(QStringLiteral("SequenceMode"));
    // A missing mode, or one that is no whole number, reads as -1: no mode.
    const int mode = CommandRequest::integer(modeValue).value_or(-1);
    const GivenTime givenStartTime = givenTime(first.value(QStringLiteral("StartTime")), &DateTime::readTimeOfDay);
    const GivenTime givenStartDate = givenTime(first.value(QStringLiteral("StartDate")), &DateTime::readDate);
    const GivenTime givenRepetition = givenTime(first.value(QStringLiteral("RepetitionTime")), &DateTime::readDuration);
    const QJsonValue bibValue = first.value(QStringLiteral("BibNumber"));
    const std::optional<int> bibNumber = bibOf(bibValue);

    // A start is planned only for the moment the client wrote: a time or a date that cannot be read
    // as written (a corrected day, another order of the fields, a sign or a field too many, a
    // fraction of a second) is refused before anything changes, as is a MANUAL start whose moment
    // has passed.
    if (givenStartTime.unreadable() || givenStartDate.unreadable()) {
        server.sendError(request, Error::ErrorStartTime);
        return;
    }
    if (givenRepetition.unreadable()) {
        server.sendError(request, Error::ErrorRepetitionTime);
        return;
    }
    const boost::optional<qint64> startTime = givenStartTime.ticks;
    boost::optional<qint64> startDate = givenStartDate.ticks;
    const boost::optional<qint64> repetitionTime = givenRepetition.ticks;
    if (mode == SemaEnum::SEQUENCE_MODE_MANUAL && startTime) {
        const qint64 moment = Sema::remoteStartMoment(*startTime, startDate, requestedAt);
        if (Sema::isRemoteStartPast(moment, requestedAt)) {
            const QString when = DateTime::displayDate(moment) + QLatin1Char(' ') + DateTime::displayCronoTime(moment);
            qWarning().noquote() << "Remote start refused: its moment" << when.trimmed() << "has passed";
            server.sendError(request, Error::ErrorStartTime);
            return;
        }
        // The day is settled here, so that the engine starts at the moment checked.
        startDate = moment - *startTime;
    }
    // A MANUAL run switched on for a planned moment takes no start for another until it ends or is
    // stopped, its countdown begun or not. It is refused before the sequence the request names is
    // selected or loaded: that would stop the run, and the start refused would have replaced it.
    if (mode == SemaEnum::SEQUENCE_MODE_MANUAL
        && sema->refusesManualStart(startTime ? boost::optional<qint64>(*startDate + *startTime) : boost::none)) {
        qWarning() << "Remote start refused: a MANUAL run is switched on for another moment";
        server.sendError(request, Error::ErrorStartTime);
        return;
    }

    // AUTOSTART starts the starting list installed, whose entries carry their own times: without one
    // that has a start to come, nothing would ever start, and the request is refused before anything
    // changes.
    if (mode == SemaEnum::SEQUENCE_MODE_AUTOSTART && !sema->hasStartingListEntryToStart()) {
        qWarning() << "Remote AUTOSTART refused: no starting list with a start to come is installed";
        server.sendError(request, Error::ErrorStartingList);
        return;
    }

    // A sequence sent along is loaded before any other test, under a new identifier of its own; one
    // without intervals, which the store would refuse as well, is refused before anything changes.
    const QJsonValue sequence = first.value(QStringLiteral("Sequence"));
    if (CommandRequest::isPresent(sequence)) {
        if (!isDocumentContent(sequence)) {
            server.sendError(request, Error::ErrorSequence);
            return;
        }
        first.insert(QStringLiteral("SequenceId"), QUuid::createUuid().toString());
        sequenceId.clear();
        sema->loadCustomSequence(QJsonDocument(first));
        sema->setSequenceType(SemaEnum::SEMA_SEQUENCE_CUSTOM);
    }

    if (mode < SemaEnum::SEQUENCE_MODE_MANUAL || mode >= SemaEnum::MAX_SEQUENCE_MODE) {
        server.sendError(request, Error::ErrorSequenceMode);
        return;
    }
    if (mode == SemaEnum::SEQUENCE_MODE_AUTO) {
        if (!startTime) {
            server.sendError(request, Error::ErrorStartTime);
            return;
        }
        if (!repetitionTime) {
            server.sendError(request, Error::ErrorRepetitionTime);
            return;
        }
        if (!startDate)
            startDate = qint64(DateTime::getDate());
    }
    if (CommandRequest::isPresent(bibValue) && !bibNumber) {
        server.sendError(request, Error::ErrorBibNumber);
        return;
    }

    // The sequence chosen already is not chosen again: that would stop its run, which the same
    // start sent again during its countdown leaves alone.
    const QString selectedId = sema->getSelectedSequenceId();
    const bool found = !sequenceId.isEmpty() && sequenceId != selectedId ? sema->selectSequenceById(sequenceId)
                                                                         : !selectedId.isEmpty();
    if (!found) {
        server.sendError(request, Error::SequenceNotExistsById);
        return;
    }
    if (app->displayboardMode() != OrvaneEnum::COUNTDOWN_MODE)
        return;
    if (mode == SemaEnum::SEQUENCE_MODE_AUTO && sema->sequenceMode() == SemaEnum::SEQUENCE_MODE_AUTO
        && *repetitionTime < qint64(sema->getMinRepetitionTime())) {
        server.sendError(request, Error::ErrorRepetitionTime);
        return;
    }

    // The run screen takes over the engine's state when it opens, and a run screen that a hide
    // closes stops its run: the start goes to the engine only once the screen it belongs to is
    // shown. A start that cannot be shown is not started at all.
    if (!showRunScreenAndWait(server)) {
        if (server.isStopping())
            return;
        qWarning() << "Remote start: the run screen was not shown within" << SerialPathFinder::kScreenWaitMs
                   << "ms; nothing started";
        server.sendError(request, Error::ErrorShowSequenceScreen);
        return;
    }
    // The engine refuses what could not be told before the run screen was shown: a start that can
    // no longer be given on time, one that comes while a MANUAL run is switched on for another
    // moment, or a starting list whose last start passed meanwhile.
    switch (sema->setRemoteStartSequence(
        mode, startTime, startDate, repetitionTime, bibNumber ? QVariant(*bibNumber) : QVariant(), requestedAt)) {
    case Sema::RemoteStart::Taken:
        break;
    case Sema::RemoteStart::StartTimeRefused:
        qWarning() << "Remote start refused: its start can no longer be given on time, or a MANUAL run is on for another";
        server.sendError(request, Error::ErrorStartTime);
        break;
    case Sema::RemoteStart::RepetitionTimeRefused:
        server.sendError(request, Error::ErrorRepetitionTime);
        break;
    case Sema::RemoteStart::NoStartingList:
        qWarning() << "Remote AUTOSTART refused: the starting list has no start to come";
        server.sendError(request, Error::ErrorStartingList);
        break;
    }
}

void SequenceCommands::setStopSequence(SerialPathFinder& server)
{
    Sema* sema = server.application()->sema();
    sema->lock();
    sema->setSequenceStatus(false);
    server.askToHideRunScreen();
    sema->unlock();
}

void SequenceCommands::setBibNumber(SerialPathFinder& server, const CommandRequest& request)
{
    Sema* sema = server.application()->sema();
    for (int i = 0; i < request.itemCount(); ++i) {
        // An item without a bib number, or with 0, clears the bib; a value that is no bib number is
        // refused and changes nothing.
        const QJsonValue value = request.item(i).value(QStringLiteral("BibNumber"));
        const std::optional<int> number = bibOf(value);
        if (CommandRequest::isPresent(value) && !number) {
            server.sendError(request, Error::ErrorBibNumber);
            continue;
        }
        sema->setBibNumber(number && *number != 0 ? boost::optional<int>(*number) : boost::none);
    }
}

void SequenceCommands::setCurrentStartingList(SerialPathFinder& server, const CommandRequest& request, bool byId)
{
    Sema* sema = server.application()->sema();
    const QString key = byId ? QStringLiteral("StartingListId") : QStringLiteral("StartingListName");
    const QString text = CommandRequest::text(request.lastValue(key));
    const bool selected = byId ? sema->selectStartingListById(text) : sema->selectStartingListByName(text);
    if (!selected)
        server.sendError(request, byId ? Error::StartingListNotExistsById : Error::StartingListNotExistsByName);
}

} // namespace Vl::Tavix3::UI
