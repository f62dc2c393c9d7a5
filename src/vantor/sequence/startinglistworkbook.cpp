#include "sequence/startinglistworkbook.h"

#include "sequence/xlsxdocument.h"
#include "time/datetime.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QUuid>

#include <cmath>
#include <limits>

namespace Vl::Tavix3::UI {

namespace {

constexpr int kBibColumn = 1;
constexpr int kTimeColumn = 2;
constexpr int kDateColumn = 3;
constexpr qint64 kMillisecondsPerDay = 24 * 60 * 60 * 1000;

// The bib number of a cell: a whole number, or a text of digits.
bool toBibNumber(const QVariant& value, int* bib)
{
    bool ok = false;
    if (value.userType() == QMetaType::Double) {
        const double number = value.toDouble();
        if (number != std::trunc(number) || number < std::numeric_limits<int>::min()
            || number > std::numeric_limits<int>::max())
            return false;
        *bib = static_cast<int>(number);
        return true;
    }
    if (value.userType() != QMetaType::QString)
        return false;
    *bib = value.toString().trimmed().toInt(&ok, 10);
    return ok;
}

// A cell counts as empty when the sheet has none there, when it only carries a format, and when its
// text is empty or blank (a formula that yields "", an empty shared text): a blank time would
// otherwise be read as midnight.
bool isBlank(const XlsxCell* cell)
{
    if (!cell || !cell->hasValue())
        return true;
    const QVariant value = cell->value();
    return value.userType() == QMetaType::QString && value.toString().trimmed().isEmpty();
}

} // namespace

QJsonDocument StartingListWorkbook::read(const QString& fileName, QString* problem, QString* notice)
{
    QString firstProblem;
    const auto note = [&firstProblem](const QString& text) {
        if (firstProblem.isEmpty())
            firstProblem = text;
    };

    QJsonObject object { { QStringLiteral("StartingListName"), QFileInfo(fileName).completeBaseName() },
        { QStringLiteral("StartingListId"), QUuid::createUuid().toString() } };
    QJsonArray starts;

    // Only the three columns of a start are read: whatever else the sheet holds costs nothing.
    const XlsxDocument workbook(fileName, kDateColumn);
    if (!workbook.isLoaded())
        note(workbook.errorString());
    // Every message names the sheet read: the one shown when the workbook was saved, which may not
    // be the sheet of the list.
    const QString sheet = workbook.sheetName();

    const auto notAStart = [&sheet](int row) {
        return tr("Row %1 of sheet \"%2\" is not a start: it needs a bib number other than 0 and a time of day")
            .arg(row)
            .arg(sheet);
    };
    const auto withFraction = [&sheet](int row) {
        return tr("Row %1 of sheet \"%2\" has a start time with a fraction of a second: give whole seconds")
            .arg(row)
            .arg(sheet);
    };
    const auto unreadableDate = [&sheet](int row) {
        return tr("Row %1 of sheet \"%2\" has a start date that cannot be read").arg(row).arg(sheet);
    };
    // Empty rows may only close the list: one between starts would silently drop those after it.
    int emptyRow = 0;
    int hiddenRows = 0;
    for (int row = 1; workbook.isLoaded() && row <= workbook.lastRow(); ++row) {
        const XlsxCell* bibCell = workbook.cellAt(row, kBibColumn);
        const XlsxCell* timeCell = workbook.cellAt(row, kTimeColumn);
        const XlsxCell* dateCell = workbook.cellAt(row, kDateColumn);
        const bool hasDate = !isBlank(dateCell);
        const bool isEmpty = isBlank(bibCell) && isBlank(timeCell) && !hasDate;
        // A row hidden by a saved filter or by hand is one the secretary took off the list.
        if (workbook.isRowHidden(row)) {
            if (!isEmpty)
                ++hiddenRows;
            continue;
        }
        if (isEmpty) {
            if (emptyRow == 0)
                emptyRow = row;
            continue;
        }
        if (emptyRow != 0) {
            note(tr("Row %1 of sheet \"%2\" is empty, but further rows follow it: remove the empty row")
                     .arg(emptyRow)
                     .arg(sheet));
            break;
        }
        if (isBlank(bibCell) || isBlank(timeCell)) {
            note(notAStart(row));
            break;
        }

        // A number is a time of day only in a time format: 0.375 in a number format would otherwise
        // become a start 0.375 s after midnight instead of 09:00.
        if (!timeCell->isDateTime() && timeCell->value().userType() == QMetaType::Double) {
            note(tr("Row %1 of sheet \"%2\" has a start time that is a plain number: give the cell a time format "
                    "or write the time as text")
                     .arg(row)
                     .arg(sheet));
            break;
        }
        if (timeCell->isDateTime()) {
            // A duration of a day or more (25:00:00) has no time of day; and a start list holds
            // whole seconds: neither is read as another time than the one the sheet shows.
            if (timeCell->isDuration()
                && std::llround(timeCell->value().toDouble() * kMillisecondsPerDay) >= kMillisecondsPerDay) {
                note(tr("Row %1 of sheet \"%2\" has a start time of 24 hours or more: a start time is a time of day")
                         .arg(row)
                         .arg(sheet));
                break;
            }
            if (timeCell->dateTime().time().msec() != 0) {
                note(withFraction(row));
                break;
            }
        }
        const QString timeText = timeCell->isDateTime()
            ? timeCell->dateTime().time().toString(QStringLiteral("HH:mm:ss"))
            : timeCell->value().toString();
        // The lights change on whole seconds: "09:30:13.5" written as text would be a start stamped
        // half a second before its light.
        if (DateTime::isTimeOfDayWithFraction(timeText)) {
            note(withFraction(row));
            break;
        }

        QString dateText;
        if (hasDate) {
            dateText = dateCell->isDateTime() ? dateCell->dateTime().date().toString(QStringLiteral("dd/MM/yy"))
                                              : dateCell->value().toString();
        }
        // Registration exports often write the date and the time in one column: a start-time cell
        // that holds a day starts on that day. Given a date of its own as well, the two must agree.
        const QString dayOfTime
            = timeCell->hasDay() ? timeCell->dateTime().date().toString(QStringLiteral("dd/MM/yyyy")) : QString();

        // "9:33" written as text is 09:33, hours and minutes.
        int bib = 0;
        if (!toBibNumber(bibCell->value(), &bib) || bib == 0 || !DateTime::readTimeOfDay(timeText)) {
            note(notAStart(row));
            break;
        }

        QJsonObject start { { QStringLiteral("BibNumber"), bib }, { QStringLiteral("Time"), timeText } };
        const boost::optional<qint64> date = hasDate ? DateTime::readDate(dateText) : boost::none;
        const boost::optional<qint64> dayOfTimeDate = dayOfTime.isEmpty() ? boost::none : DateTime::readDate(dayOfTime);
        if ((hasDate && !date) || (!dayOfTime.isEmpty() && !dayOfTimeDate)) {
            note(unreadableDate(row));
        } else if (date && dayOfTimeDate && *date != *dayOfTimeDate) {
            note(tr("Row %1 of sheet \"%2\" has a start time dated %3 but a start date of %4: the two dates must "
                    "agree")
                     .arg(row)
                     .arg(sheet, DateTime::displayDate(*dayOfTimeDate), DateTime::displayDate(*date)));
            break;
        }
        if (date)
            start.insert(QStringLiteral("Date"), dateText);
        else if (dayOfTimeDate)
            start.insert(QStringLiteral("Date"), dayOfTime);
        starts.append(start);
    }

    if (workbook.isLoaded() && starts.isEmpty())
        note(tr("Sheet \"%1\" holds no start").arg(sheet));
    object.insert(QStringLiteral("StartingList"), starts);
    if (problem)
        *problem = firstProblem;
    if (notice) {
        notice->clear();
        if (hiddenRows > 0)
            *notice = tr("Hidden rows left out: %1").arg(hiddenRows);
    }
    return QJsonDocument(object);
}

} // namespace Vl::Tavix3::UI
