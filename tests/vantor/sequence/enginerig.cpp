/*
 * Builds a test rig that implements every outlet interface of the start-light engine (Sema), owns
 * the engine, a real Displayboard and a software timer, and installs its atomic m_now as the
 * global DateTime clock. Tests move time with runUntil, tick, setNow or stallFor. runUntil counts
 * the timer down every 10 ms and calls the engine's sequenceTick on each 100 ms boundary. Each
 * outlet call becomes a text line through record, and board calls are then passed on to the real
 * board. Jobs handed to run() are only queued; runJobs executes them after each tick, start or
 * event unless held. The trace, steady times, frames, log records and job queue all share
 * m_traceMutex.
 */
#include "enginerig.h"

#include "testsupport/boardgrid.h"
#include "core/utils.h"
#include "sequence/displayboardenum.h"
#include "time/datetime.h"

#include <QJsonArray>
#include <QRegularExpression>

using namespace Vl::Tavix3::UI;

namespace {

QString colourName(SemaEnum::SemaColor colour)
{
    // Any colour not listed, including values outside the enum, is written as "NONE".
    switch (colour) {
    case SemaEnum::SEMA_COLOR_OFF:
        return QStringLiteral("OFF");
    case SemaEnum::SEMA_COLOR_RED:
        return QStringLiteral("RED");
    case SemaEnum::SEMA_COLOR_YELLOW:
        return QStringLiteral("YELLOW");
    case SemaEnum::SEMA_COLOR_GREEN:
        return QStringLiteral("GREEN");
    case SemaEnum::SEMA_COLOR_PIXEL:
        return QStringLiteral("PIXEL");
    case SemaEnum::SEMA_COLOR_YELLOW_PIXEL:
        return QStringLiteral("YELLOW_PIXEL");
    case SemaEnum::SEMA_COLOR_ALL:
        return QStringLiteral("ALL");
    default:
        return QStringLiteral("NONE");
    }
}

// Seconds with a sign, whole or with tenths: "-10", "0", "-1.5".
QString seconds(qint64 ticks, bool tenths)
{
    if (!tenths)
        return QString::number(ticks / EngineRig::kSecond);
    // One tenth of a second is kSecond / 10 = 5000 ticks. Division truncates toward zero, so
    // -75000 ticks gives -15 tenths, shown as "-1.5". The sign is taken apart so that "-0.5" keeps
    // its minus, which a plain magnitude / 10 of a negative count would lose.
    const qint64 tenthCount = ticks / 5000;
    const QString sign = tenthCount < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = tenthCount < 0 ? -tenthCount : tenthCount;
    return sign + QString::number(magnitude / 10) + QLatin1Char('.') + QString::number(magnitude % 10);
}

} // namespace

qint64 EngineRig::day() { return DateTime::dateToTicks(DateParts { 10, 3, 2026 }); }

qint64 EngineRig::at(const QString& timeOfDay)
{
    // Splits on either ':' or '.', so "12:00:05.250" gives four parts. A missing part reads as
    // empty and counts 0, so "12:00" is 12:00:00.000.
    const QStringList parts = timeOfDay.split(QRegularExpression(QStringLiteral("[:.]")));
    const qint64 h = parts.value(0).toLongLong();
    const qint64 m = parts.value(1).toLongLong();
    const qint64 s = parts.value(2).toLongLong();
    const qint64 ms = parts.value(3).toLongLong();
    // Example: "12:00:05.250" is (12*60+0)*60+5 = 43205 s, giving 43205*50000 + 250*50 ticks after
    // day().
    return day() + ((h * 60 + m) * 60 + s) * kSecond + ms * kMs;
}

qint64 EngineRig::at(const QDate& date, const QString& timeOfDay)
{
    // Keeps only the time-of-day offset of at(timeOfDay) and adds it to the given date's midnight
    // ticks, with DateParts in day, month, year order as day() uses.
    return at(timeOfDay) - day() + DateTime::dateToTicks(DateParts { date.day(), date.month(), date.year() });
}

// Converts to local time first, so the result follows the same local wall clock the engine's ticks
// count.
qint64 EngineRig::localTicks(const QDateTime& utc) { return DateTime::qDateTimeToTicks(utc.toLocalTime()); }

QString EngineRig::stamp(qint64 ticks)
{
    // The double modulo wraps any value into one day, so times on other days or before day() still
    // print a time of day. Example: day() - 1 tick gives kTicksPerDay - 1, printed as
    // 23:59:59.999.
    qint64 t = ((ticks - day()) % DateTime::kTicksPerDay + DateTime::kTicksPerDay) % DateTime::kTicksPerDay;
    const qint64 ms = t % kSecond / kMs;
    t /= kSecond;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(t / 3600, 2, 10, QLatin1Char('0'))
        .arg(t / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(t % 60, 2, 10, QLatin1Char('0'))
        .arg(ms, 3, 10, QLatin1Char('0'));
}

QString EngineRig::modeName(int mode)
{
    // Any mode other than MANUAL and AUTO is named "AUTOSTART".
    switch (mode) {
    case SemaEnum::SEQUENCE_MODE_MANUAL:
        return QStringLiteral("MANUAL");
    case SemaEnum::SEQUENCE_MODE_AUTO:
        return QStringLiteral("AUTO");
    default:
        return QStringLiteral("AUTOSTART");
    }
}

QJsonDocument EngineRig::startingList(const QString& entries)
{
    QJsonArray list;
    // Rows are separated by ';' and empty rows are skipped. simplified() collapses runs of blanks,
    // so the fields split on single spaces. Each row needs at least a bib and a time. Example: "7
    // 12:00:00" becomes {BibNumber: 7, Time: "12:00:00"}. A third field is stored as Date, and
    // later fields are ignored.
    for (const QString& row : entries.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = row.simplified().split(QLatin1Char(' '));
        QJsonObject entry { { "BibNumber", f.at(0).toInt() }, { "Time", f.at(1) } };
        if (f.size() > 2)
            entry.insert("Date", f.at(2));
        list.append(entry);
    }
    return QJsonDocument(
        QJsonObject { { "StartingListName", "List" }, { "StartingListId", "list-1" }, { "StartingList", list } });
}

EngineRig::EngineRig() = default;

std::shared_ptr<EngineRig> EngineRig::create(const QString& startTime)
{
    // The constructor is private, so the shared_ptr is made from new here rather than with
    // make_shared.
    std::shared_ptr<EngineRig> rig(new EngineRig());
    rig->m_now = at(startTime);
    EngineRig* clock = rig.get();
    // The global clock reads this rig through a raw pointer. The destructor removes it before the
    // rig is freed.
    DateTime::setClock([clock]() { return clock->m_now.load(); });
    rig->m_sema = std::make_unique<Sema>();
    rig->m_sema->setDisplayboard(&rig->m_board);
    // The engine does not own the rig: the rig owns the engine.
    const std::shared_ptr<EngineRig> outlets(rig.get(), [](EngineRig*) {});
    // Every port points at this one object through the non-owning pointer, so the engine never
    // keeps the rig alive and no ownership cycle forms.
    SemaPorts ports;
    ports.board = outlets;
    ports.tones = outlets;
    ports.remote = outlets;
    ports.eventsLog = outlets;
    ports.messages = outlets;
    ports.jobs = outlets;
    ports.application = outlets;
    // The engine's steady clock reads m_steadyMs, which only runUntil, runFor and stallFor
    // advance; setNow leaves it alone.
    ports.steadyMs = [clock]() { return clock->m_steadyMs.load(); };
    rig->m_sema->setPorts(ports);
    return rig;
}

EngineRig::~EngineRig()
{
    // Jobs left queued would make the engine wait for them.
    m_holdJobs = false;
    // Runs before the engine is destroyed, so the queued jobs still find it alive.
    runJobs();
    m_sema.reset();
    // Cleared last, so the engine's own teardown still reads the rig's clock.
    DateTime::setClock(nullptr);
}

void EngineRig::record(const QString& text)
{
    QMutexLocker locker(&m_traceMutex);
    // m_trace and m_traceSteadyMs are appended together and cleared together, so index i in one
    // matches index i in the other; steadyTrace relies on this.
    m_trace.append({ m_now, text });
    m_traceSteadyMs.append(m_steadyMs);
}

void EngineRig::clearTrace()
{
    QMutexLocker locker(&m_traceMutex);
    m_trace.clear();
    m_traceSteadyMs.clear();
}

void EngineRig::tick()
{
    // Jobs the tick queued run at once unless holdJobs is set, in which case they wait for
    // runJobs.
    m_sema->sequenceTick(0);
    if (!m_holdJobs)
        runJobs();
}

void EngineRig::runUntil(qint64 ticks)
{
    // Steps on the whole 10 ms of the day, also after a test set the clock between them.
    const qint64 step = 10 * kMs;
    for (;;) {
        // Takes the next whole 10 ms of the day strictly after m_now. Example: at 12:00:00.003 the
        // offset within the step is 3 ms, so next is 12:00:00.010. At 12:00:00.010 exactly, next
        // is 12:00:00.020.
        const qint64 next = m_now + step - ((m_now - day()) % step + step) % step;
        // A step landing exactly on the target is still taken, so a tick at the target time runs.
        if (next > ticks)
            break;
        m_steadyMs += (next - m_now) / kMs;
        m_now = next;
        m_timer.countDown();
        // Only every tenth step, on a whole 100 ms of the day, calls the engine's tick.
        if ((m_now - day()) % (100 * kMs) == 0)
            tick();
    }
    // The rest after the last step moves the steady clock too. A target earlier than now moves
    // only m_now back, and the steady clock stays where it was.
    if (ticks > m_now)
        m_steadyMs += (ticks - m_now) / kMs;
    m_now = ticks;
}

void EngineRig::runJobs()
{
    for (;;) {
        std::function<void()> job;
        {
            // Each job is taken under the lock but run outside it, because a job may call run(),
            // which takes the same mutex. Jobs queued by a job are picked up by the same loop, so
            // it ends only when the queue is empty.
            QMutexLocker locker(&m_traceMutex);
            if (m_jobs.isEmpty())
                return;
            job = m_jobs.takeFirst();
        }
        job();
    }
}

void EngineRig::setCustomTable(const QList<SemaInterval>& table)
{
    // The table is emptied first, so a shorter table leaves no intervals from an earlier one
    // behind.
    m_sema->resetListInterval(SemaEnum::SEMA_SEQUENCE_CUSTOM);
    for (int i = 0; i < table.size(); ++i)
        m_sema->setInterval(i, SemaEnum::SEMA_SEQUENCE_CUSTOM, table.at(i));
}

void EngineRig::startRedGreenOff(int redFrom, int offAt, int startDay, qint64 repetitionTicks)
{
    setCustomTable({ SemaInterval { redFrom, SemaEnum::SEMA_SOUND_LONG_BOOP, SemaEnum::SEMA_COLOR_RED, false },
        SemaInterval { 0, SemaEnum::SEMA_SOUND_LONG_BIP, SemaEnum::SEMA_COLOR_GREEN, true },
        SemaInterval { offAt, SemaEnum::NO_SEMA_SOUND, SemaEnum::SEMA_COLOR_OFF, false } });
    // startAuto sets the start date to day(), and the next line then moves it startDay days on.
    // Example: startDay 1 puts the start at 12:00:00 the following day.
    startAuto(SemaEnum::SEMA_SEQUENCE_CUSTOM, QStringLiteral("12:00:00"), repetitionTicks);
    m_sema->setStartDate(QVariant(qlonglong(day() + startDay * DateTime::kTicksPerDay)));
    m_sema->setSequenceStatus(true);
    // Runs the queued jobs even when holdJobs is set.
    runJobs();
}

void EngineRig::startAuto(int type, const QString& startTime, qint64 repetitionTicks)
{
    m_sema->setSequenceType(SemaEnum::SemaSequenceType(type));
    m_sema->setSequenceMode(SemaEnum::SEQUENCE_MODE_AUTO);
    m_sema->setStartDate(QVariant(qlonglong(day())));
    // The start time is stored as an offset from midnight, so "12:00:00" is 43200 * 50000 ticks.
    m_sema->setStartTime(QVariant(qlonglong(at(startTime) - day())));
    m_sema->setRepetitionTime(QVariant(qlonglong(repetitionTicks)));
    m_sema->setSequenceStatus(true);
    if (!m_holdJobs)
        runJobs();
}

EntityPtr<Event> EngineRig::sendEvent(qint64 ticks, int channel, bool isFalling, boost::optional<qint64> steadyMs)
{
    const auto event = EntityPtr<Event>::create();
    event->ticks = ticks;
    event->physicalChannel = channel;
    // By default this is back-dated from the current steady time by the time elapsed since ticks.
    // Example: now 12:00:01.000, ticks 12:00:00.500 and steady time 1000000 give 999500.
    event->steadyMs = steadyMs ? *steadyMs : m_steadyMs - (m_now - ticks) / kMs;
    m_sema->onEventReceived(QVariant::fromValue(event), isFalling);
    if (!m_holdJobs)
        runJobs();
    return event;
}

QStringList EngineRig::trace(const QStringList& prefixes) const
{
    QMutexLocker locker(&m_traceMutex);
    QStringList result;
    for (const auto& entry : m_trace) {
        for (const QString& prefix : prefixes) {
            // An entry matching several prefixes appears once, and entries keep the order in which
            // they were written.
            if (entry.second.startsWith(prefix)) {
                result << stamp(entry.first) + QLatin1Char(' ') + entry.second;
                break;
            }
        }
    }
    return result;
}

QList<QPair<qint64, QString>> EngineRig::steadyTrace(const QStringList& prefixes) const
{
    QMutexLocker locker(&m_traceMutex);
    QList<QPair<qint64, QString>> result;
    for (int i = 0; i < m_trace.size(); ++i) {
        const auto& entry = m_trace.at(i);
        for (const QString& prefix : prefixes) {
            if (entry.second.startsWith(prefix)) {
                result.append({ m_traceSteadyMs.at(i), stamp(entry.first) + QLatin1Char(' ') + entry.second });
                break;
            }
        }
    }
    return result;
}

QStringList EngineRig::texts(const QStringList& prefixes) const
{
    QMutexLocker locker(&m_traceMutex);
    QStringList result;
    for (const auto& entry : m_trace) {
        for (const QString& prefix : prefixes) {
            if (entry.second.startsWith(prefix)) {
                result << entry.second;
                break;
            }
        }
    }
    return result;
}

QList<QJsonObject> EngineRig::statusMessages() const
{
    QMutexLocker locker(&m_traceMutex);
    QList<QJsonObject> result;
    for (const auto& entry : m_trace) {
        if (entry.second.startsWith(QLatin1String("status ")))
            result << QJsonDocument::fromJson(entry.second.mid(7).toUtf8()).object();
    }
    return result;
}

// ---- SemaBoard: recorded, then drawn on a real board ----

void EngineRig::reset(bool sendPixels)
{
    record(sendPixels ? QStringLiteral("reset+send") : QStringLiteral("reset"));
    m_board.reset(sendPixels);
}

void EngineRig::drawSemaLights(SemaEnum::VisualizationMode mode, bool timeOfDayShown, SemaEnum::SemaColor colour,
    int pixelCount, bool deltaShown, bool isOff)
{
    QString text = QStringLiteral("lights ") + colourName(colour);
    // The dot count is added only when positive, so a zero count reads as just the colour.
    if (pixelCount > 0)
        text += QStringLiteral(" dots %1").arg(pixelCount);
    record(text);
    m_board.drawSemaLights(mode, timeOfDayShown, colour, pixelCount, deltaShown, isOff);
}

void EngineRig::drawSemaTime(SemaEnum::VisualizationMode mode, bool timeOfDayShown, boost::optional<qint64> time,
    bool deltaShown, SemaEnum::SemaColor colour, boost::optional<int> bib)
{
    // Three cases: with no time the band is blank; with deltaShown the time is written with
    // tenths, as in "delta -1.5"; otherwise whole seconds, as in "time -10".
    if (!time)
        record(QStringLiteral("time -"));
    else if (deltaShown)
        record(QStringLiteral("delta ") + seconds(*time, true));
    else
        record(QStringLiteral("time ") + seconds(*time, false));
    m_board.drawSemaTime(mode, timeOfDayShown, time, deltaShown, colour, bib);
}

void EngineRig::drawSemaText(
    SemaEnum::VisualizationMode mode, bool timeOfDayShown, const QString& text, SemaEnum::SemaColor colour)
{
    record(QStringLiteral("text ") + text);
    m_board.drawSemaText(mode, timeOfDayShown, text, colour);
}

void EngineRig::drawTimeOfDay(const QString& text)
{
    // The trace keeps the text trimmed, while the board receives it as given.
    record(QStringLiteral("tod ") + text.trimmed());
    // Where the board puts it for the application's menu and colour, here the rig's: the board
    // would ask the application object, which the rig has not.
    m_board.drawText(1, inTimingMenu ? 0 : 4, text, displayboardTimeColor(), DisplayboardEnum::DISP_COLOR_OFF,
        DisplayboardEnum::DISP_FONT_SMALL, false);
}

void EngineRig::drawText(int x, int y, const QString& text, int foreground, int background, int font, bool send)
{
    record(QStringLiteral("draw %1,%2 %3").arg(x).arg(y).arg(text));
    m_board.drawText(x, y, text, foreground, background, font, send);
}

void EngineRig::fillRect(int x, int y, int width, int height, int colour, bool send)
{
    record(QStringLiteral("fill %1,%2,%3,%4").arg(x).arg(y).arg(width).arg(height));
    m_board.fillRect(x, y, width, height, colour, send);
}

void EngineRig::clearTextArea(bool timeOfDayShown)
{
    record(QStringLiteral("clear"));
    m_board.clearTextArea(timeOfDayShown);
}

bool EngineRig::sendPixels(qint64 time)
{
    const bool sent = m_board.sendPixels(time);
    if (sent) {
        record(QStringLiteral("publish"));
        // The grid is built before the lock is taken, and record, which locks by itself, has
        // already returned, so the non-recursive mutex is never locked twice.
        const QString frame = boardGrid(m_board).join(QLatin1Char('\n'));
        QMutexLocker locker(&m_traceMutex);
        // Only a frame equal to the last one stored is dropped. A sequence of frames A, B, A keeps
        // all three.
        if (m_frames.isEmpty() || m_frames.last().second != frame)
            m_frames.append({ m_now, frame });
    }
    return sent;
}

QStringList EngineRig::frames() const
{
    QMutexLocker locker(&m_traceMutex);
    QStringList result;
    for (const auto& frame : m_frames)
        result << stamp(frame.first) + QLatin1Char('\n') + frame.second;
    return result;
}

void EngineRig::fillRed()
{
    record(QStringLiteral("red"));
    m_board.fillRed();
}

void EngineRig::fillGreen()
{
    record(QStringLiteral("green"));
    m_board.fillGreen();
}

void EngineRig::fillBlue()
{
    record(QStringLiteral("blue"));
    m_board.fillBlue();
}

void EngineRig::fillSingleDrivers(int driverIndex)
{
    record(QStringLiteral("drivers %1").arg(driverIndex));
    m_board.fillSingleDrivers(driverIndex);
}

// ---- The other outlets ----

void EngineRig::playTone(uint frequencyHz, uint durationMs)
{
    record(QStringLiteral("tone %1 %2").arg(frequencyHz).arg(durationMs));
}

static QString eventWords(const Event& event)
{
    // The channel comes first, then the event's own time of day, followed by the skipped and scart
    // flags when set.
    QString text = QStringLiteral("ch%1 %2").arg(event.physicalChannel).arg(EngineRig::stamp(event.ticks));
    if (event.isSkipped)
        text += QStringLiteral(" skipped");
    if (event.isScartIn)
        text += QStringLiteral(" scart");
    return text;
}

void EngineRig::sendEvent(const EntityPtr<Event>& event)
{
    QString text = QStringLiteral("event ") + eventWords(*event)
        + QStringLiteral(" bib%1").arg(event->bibNumber ? QString::number(*event->bibNumber) : QStringLiteral("-"));
    if (event->isAuto)
        text += QStringLiteral(" auto");
    record(text);
}

void EngineRig::sendStatusText(const QString& framedMessage)
{
    QString type;
    QString section;
    QString id;
    QJsonArray data;
    QString body = framedMessage;
    // The framing characters are removed only when the message both starts and ends with them.
    if (body.startsWith(QChar(0x09)) && body.endsWith(QChar(0x02)))
        body = body.mid(1, body.size() - 2);
    // Only a parsed message of type "Sema", section "Status" with exactly one data element counts.
    // Anything else is traced as "status-malformed" with the framed message as received.
    if (!Utils::parseJsonData(body, type, section, id, data) || type != QLatin1String("Sema")
        || section != QLatin1String("Status") || data.size() != 1) {
        record(QStringLiteral("status-malformed ") + framedMessage);
        return;
    }
    record(QStringLiteral("status ")
        + QString::fromUtf8(QJsonDocument(data.at(0).toObject()).toJson(QJsonDocument::Compact)));
}

void EngineRig::writeEventRecord(const EntityPtr<Event>& event)
{
    // The trace line leaves out the bib, while the stored log record below adds it.
    record(QStringLiteral("log ") + eventWords(*event));
    QMutexLocker locker(&m_traceMutex);
    m_logRecords << eventWords(*event)
            + QStringLiteral(" bib%1").arg(event->bibNumber ? QString::number(*event->bibNumber) : QStringLiteral("-"));
}

QStringList EngineRig::logRecords() const
{
    QMutexLocker locker(&m_traceMutex);
    return m_logRecords;
}

void EngineRig::showInfoMessage(const QString& text, int, const QString&) { record(QStringLiteral("info ") + text); }

void EngineRig::showMessageBox(const QString& text, int) { record(QStringLiteral("box ") + text); }

bool EngineRig::confirm(const QString& text)
{
    record(QStringLiteral("confirm ") + text);
    return confirmAnswer;
}

void EngineRig::run(std::function<void()> job)
{
    QMutexLocker locker(&m_traceMutex);
    // Jobs are only queued here; runJobs executes them in the order they arrived.
    m_jobs.append(std::move(job));
}

void EngineRig::applySynchroAtTime(boost::optional<qint64> ticks, bool)
{
    // left(8) keeps hh:mm:ss and drops the milliseconds. The second argument is not traced.
    record(ticks ? QStringLiteral("synchro ") + stamp(*ticks).left(8) : QStringLiteral("synchro -"));
}

void EngineRig::setRepetitionTimeIndex(int index)
{
    // The index wraps into the three repetitionTimes slots, so 4 becomes 1. The callback then
    // receives the wrapped value.
    repetitionTimeIndexValue = index % 3;
    if (onRepetitionTimeIndex)
        onRepetitionTimeIndex(repetitionTimeIndexValue);
}
