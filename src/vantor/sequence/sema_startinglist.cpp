// Starting lists: the screen form of a starting-list file, and the validation through which a
// starting-list document becomes the engine's active starting list.
#include "core/exceptionhandler.h"
#include "sequence/filesystemproxymodel.h"
#include "sequence/sema.h"
#include "time/datetime.h"

#include <QDebug>
#include <QJsonArray>
#include <QMutexLocker>

#include <exception>

namespace Vl::Tavix3::UI {

namespace {

bool isPresent(const QJsonValue& value) { return !value.isUndefined() && !value.isNull(); }

constexpr int kNoticeMs = 10000;

} // namespace

QVariantMap Sema::loadStartingList(const QString& fileName)
{
    try {
        const QJsonDocument document = FileSystemProxyModel::importStartingList(fileName);
        if (document.isEmpty())
            return {};
        const QJsonObject object = document.object();
        QVariantList entries;
        for (const QJsonValue& value : object.value(QStringLiteral("StartingList")).toArray()) {
            const QJsonObject entry = value.toObject();
            entries << QVariantMap { { QStringLiteral("bibNumber"), entry.value(QStringLiteral("BibNumber")).toInt() },
                { QStringLiteral("time"), entry.value(QStringLiteral("Time")).toString() },
                { QStringLiteral("date"), entry.value(QStringLiteral("Date")).toString() } };
        }
        return QVariantMap { { QStringLiteral("startingListName"),
                                 object.value(QStringLiteral("StartingListName")).toString() },
            { QStringLiteral("startingListId"), object.value(QStringLiteral("StartingListId")).toString() },
            { QStringLiteral("startingList"), entries } };
    } catch (const std::exception& e) {
        qDebug() << e.what();
        return {};
    }
}

QSharedPointer<StartingList> Sema::readStartingList(
    const QJsonDocument& document, qint64 today, const char** reason, int* entryNumber)
{
    const auto refuse = [reason, entryNumber](const char* message, int number) {
        if (reason)
            *reason = message;
        if (entryNumber)
            *entryNumber = number;
        return QSharedPointer<StartingList>();
    };

    const QJsonObject object = document.object();
    auto list = QSharedPointer<StartingList>::create();

    const QJsonValue name = object.value(QStringLiteral("StartingListName"));
    if (!isPresent(name) || name.toString().isEmpty())
        return refuse(QT_TR_NOOP("Error to get name"), 0);
    list->name = name.toString();

    const QJsonValue id = object.value(QStringLiteral("StartingListId"));
    if (!isPresent(id) || id.toString().isEmpty())
        return refuse(QT_TR_NOOP("Error to get id"), 0);
    list->id = id.toString();

    const QJsonValue starts = object.value(QStringLiteral("StartingList"));
    if (!isPresent(starts))
        return refuse(QT_TR_NOOP("Error to get starting list"), 0);

    int number = 0;
    for (const QJsonValue& value : starts.toArray()) {
        ++number;
        const QJsonObject element = value.toObject();
        auto entry = QSharedPointer<StartingListEntry>::create();

        const QJsonValue bib = element.value(QStringLiteral("BibNumber"));
        if (isPresent(bib)) {
            entry->bibNumber = bib.toInt();
            if (entry->bibNumber == 0)
                return refuse(QT_TR_NOOP("Error to set bib number"), number);
        }

        // A start is read as the time and date written, or the list is refused: "09:32" is 09:32,
        // never 00:09:32, and a date the parser would have to correct names another day.
        const QJsonValue time = element.value(QStringLiteral("Time"));
        if (isPresent(time)) {
            const boost::optional<qint64> ticks = DateTime::readTimeOfDay(time.toString());
            if (!ticks)
                return refuse(QT_TR_NOOP("Error to set time"), number);
            entry->startTick = *ticks;
        }

        const QJsonValue date = element.value(QStringLiteral("Date"));
        if (isPresent(date)) {
            const boost::optional<qint64> midnight = DateTime::readDate(date.toString());
            if (!midnight)
                return refuse(QT_TR_NOOP("Error to set date"), number);
            entry->startTick += *midnight;
        } else {
            entry->startTick += today;
        }
        list->entries << entry;
    }
    return list;
}

bool Sema::setStartingList(const QJsonDocument& document)
{
    QMutexLocker locker(&m_stateMutex);
    const char* reason = nullptr;
    const QSharedPointer<StartingList> list = readStartingList(document, DateTime::getDate(), &reason);
    if (!list) {
        // Written without the change signal: the screens read it after a refused list.
        m_errorMessage = tr(reason);
        return false;
    }
    m_startingList = list;
    const qint64 now = DateTime::floorToSecond(DateTime::getDateTime());
    if (m_sequenceMode != SemaEnum::SEQUENCE_MODE_AUTOSTART || isRunUnderWay()
        || (m_currentIndex && m_isOff && m_plannedStart)) {
        // The list is taken for the runs to come: a run whose lights have begun goes on as it is
        // (its entry, when the list holds it, is done with once it has started), a paused sequence
        // stays paused, and AUTO and MANUAL, which do not follow a list, are left as they are.
        m_listPlan = StartingListPlan(list, m_listPlan);
        if (m_sequenceMode == SemaEnum::SEQUENCE_MODE_AUTOSTART) {
            QList<StartingListPlan::PassedOver> passedOver;
            m_listPlan.passDue(now, StartingListPlan::Reason::Passed, passedOver);
            reportPassedOver(passedOver);
        }
        warnCrowdedList(now);
    } else {
        // AUTOSTART plans its next run from the list; started now, it warns of a crowded list.
        const bool running = bool(m_currentIndex);
        m_listPlan.release(m_startReached);
        m_listPlan = StartingListPlan(list, m_listPlan);
        startSequenceAt(DateTime::getDateTime());
        if (running)
            warnCrowdedList(now);
    }
    locker.unlock();
    emit startListNameChanged();
    return true;
}

bool Sema::setStartingListFromFile(const QString& fileName)
{
    QString problem;
    QString notice;
    const QJsonDocument document = FileSystemProxyModel::importStartingList(fileName, &problem, &notice);
    if (!problem.isEmpty() || document.isEmpty()) {
        // The screen shows this message: a file that yields no list must not leave an older one there.
        QMutexLocker locker(&m_stateMutex);
        m_errorMessage = problem.isEmpty() ? tr("Error to get starting list") : problem;
        return false;
    }
    if (!setStartingList(document))
        return false;
    // Rows left out of the list (hidden by a filter) are said once the list is in force.
    if (!notice.isEmpty()) {
        qInfo().noquote() << "Starting list" << fileName << "-" << notice;
        showInfo(notice, kNoticeMs, kWarningColour);
    }
    return true;
}

bool Sema::selectStartingListById(const QString& id)
{
    if (id.isEmpty())
        return false;
    const QJsonDocument document = FileSystemProxyModel::findStartingListDocumentById(id);
    if (document.isEmpty())
        return false;
    return installSelectedStartingList(document);
}

bool Sema::selectStartingListByName(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QJsonDocument document = FileSystemProxyModel::findStartingListDocumentByName(name);
    if (document.isEmpty())
        return false;
    return installSelectedStartingList(document);
}

bool Sema::installSelectedStartingList(const QJsonDocument& document)
{
    if (setStartingList(document))
        return true;
    // A stored list found but refused: the client hears only that it cannot be selected, so the
    // reason goes to the diagnostic log.
    const char* reason = "";
    int entry = 0;
    readStartingList(document, 0, &reason, &entry);
    const QJsonObject object = document.object();
    QString where;
    if (entry > 0)
        where = QStringLiteral(" (entry %1)").arg(entry);
    qWarning().noquote() << "Starting list" << object.value(QStringLiteral("StartingListId")).toString()
                         << "not installed:" << QLatin1String(reason) + where;
    return false;
}

} // namespace Vl::Tavix3::UI
