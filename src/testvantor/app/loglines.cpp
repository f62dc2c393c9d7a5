/*
 * Keeps a bounded list of log lines as a list model for QML, with a text selection that can span
 * lines. Each line has a serial number, its row plus m_firstSerial. Dropping the oldest lines
 * advances m_firstSerial, so the anchor and cursor stay tied to their lines; each is held as a
 * serial and a position in the line's whole text. Lines longer than kShownLength are shown cut
 * with an ellipsis, and shownPosition and placeAt translate between shown and whole-text
 * positions. Every selection change goes through setSelection, which refreshes the selection roles
 * of only the rows whose bounds may have changed.
 */
#include "app/loglines.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>

namespace Vl::Orvane::UI {

namespace {

const QChar kEllipsis(0x2026);

bool isShortened(const QString& line) { return line.size() > LogLines::kShownLength; }

// How many characters of the line are shown before the "…"; a pair of surrogates stays together.
int shownPrefix(const QString& line)
{
    if (!isShortened(line))
        return line.size();
    int prefix = LogLines::kShownLength;
    // Cutting between a high and a low surrogate would leave half a character, so the cut moves
    // one back, to kShownLength − 1.
    if (line.at(prefix - 1).isHighSurrogate())
        --prefix;
    return prefix;
}

// A position in the line's whole text as a position in its shown text.
int shownPosition(const QString& line, int position)
{
    const int prefix = shownPrefix(line);
    // A place beyond the shown prefix of a cut line maps to just after the ellipsis: with a prefix
    // of 100, position 150 becomes 101, while 40 stays 40.
    return isShortened(line) && position > prefix ? prefix + 1 : std::min(position, prefix);
}

} // namespace

LogLines::LogLines(QObject* parent)
    : QAbstractListModel(parent)
{
}

int LogLines::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant LogLines::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const QString& line = m_lines.at(size_t(index.row()));
    switch (role) {
    case Qt::DisplayRole:
    case ShownRole:
        return shownText(line);
    case SelectionStartRole:
    case SelectionEndRole: {
        int from = 0;
        int to = 0;
        // Rows outside the selection report 0 for both ends, an empty selection.
        if (!selectedPart(m_firstSerial + index.row(), &from, &to))
            return 0;
        return shownPosition(line, role == SelectionStartRole ? from : to);
    }
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> LogLines::roleNames() const
{
    return { { ShownRole, "shown" }, { SelectionStartRole, "selectionStart" }, { SelectionEndRole, "selectionEnd" } };
}

void LogLines::setMaxLines(int value)
{
    // At least one line is always kept; 0 or a negative value becomes 1.
    value = std::max(1, value);
    if (value == m_maxLines)
        return;
    m_maxLines = value;
    emit maxLinesChanged();
    if (count() > m_maxLines) {
        dropOldest(count() - m_maxLines);
        emit countChanged();
    }
}

bool LogLines::hasSelection() const
{
    Place from;
    Place to;
    return selectedRange(&from, &to);
}

QString LogLines::shownText(const QString& line)
{
    if (!isShortened(line))
        return line;
    return line.left(shownPrefix(line)) + kEllipsis;
}

void LogLines::append(const QString& line)
{
    beginInsertRows(QModelIndex(), count(), count());
    m_lines.push_back(line);
    m_characters += line.size();
    endInsertRows();

    // The newest line stays, however long; older ones leave until both bounds hold.
    int excess = std::max(0, count() - m_maxLines);
    // A copy of the total is used to count, before anything is removed, how many oldest lines must
    // go: first those over m_maxLines, then more while the characters exceed kMaxCharacters,
    // stopping before the newest line.
    qint64 characters = m_characters;
    for (int i = 0; i < excess; ++i)
        characters -= m_lines.at(size_t(i)).size();
    while (characters > kMaxCharacters && excess < count() - 1)
        characters -= m_lines.at(size_t(excess++)).size();
    if (excess > 0)
        dropOldest(excess);
    // Dropping exactly one line leaves the count as it was before the append, so only then is
    // countChanged not emitted.
    if (excess != 1)
        emit countChanged();
}

// Rows out of range give an empty text.
QString LogLines::line(int row) const { return row >= 0 && row < count() ? m_lines.at(size_t(row)) : QString(); }

QStringList LogLines::lines() const
{
    QStringList all;
    all.reserve(count());
    for (const QString& line : m_lines)
        all << line;
    return all;
}

void LogLines::select(int anchorRow, int anchorPosition, int row, int position)
{
    if (m_lines.empty())
        return;
    setSelection(placeAt(anchorRow, anchorPosition), placeAt(row, position));
}

void LogLines::extendSelection(int row, int position)
{
    if (m_lines.empty())
        return;
    // An anchor whose line has left the list holds at the oldest line kept.
    Place anchor = m_anchor;
    if (anchor.serial < m_firstSerial)
        anchor = Place { m_firstSerial, 0 };
    setSelection(anchor, placeAt(row, position));
}

void LogLines::selectAll()
{
    if (m_lines.empty())
        return;
    setSelection(Place { m_firstSerial, 0 }, Place { lastSerial(), m_lines.back().size() });
}

// Anchor and cursor at the same place make an empty range.
void LogLines::clearSelection() { setSelection(Place { m_firstSerial, 0 }, Place { m_firstSerial, 0 }); }

QString LogLines::selectedText() const
{
    Place from;
    Place to;
    if (!selectedRange(&from, &to))
        return QString();
    QStringList parts;
    for (qint64 serial = from.serial; serial <= to.serial; ++serial) {
        int start = 0;
        int end = 0;
        selectedPart(serial, &start, &end);
        // selectedRange has clipped the start to the oldest kept line, so the row index serial −
        // m_firstSerial is never negative.
        parts << m_lines.at(size_t(serial - m_firstSerial)).mid(start, end - start);
    }
    return parts.join(QLatin1Char('\n'));
}

bool LogLines::copySelection() const
{
    // The clipboard belongs to a GUI application; there is none to fill without one.
    if (!hasSelection() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QGuiApplication::clipboard()->setText(selectedText());
    return true;
}

bool LogLines::before(const Place& a, const Place& b)
{
    return a.serial < b.serial || (a.serial == b.serial && a.position < b.position);
}

LogLines::Place LogLines::placeAt(int row, int shownPosition) const
{
    // count() − 1 must be 0 or more for the clamp; the public callers return early on an empty
    // list.
    row = std::clamp(row, 0, count() - 1);
    const QString& line = m_lines.at(size_t(row));
    const int prefix = shownPrefix(line);
    int position = std::clamp(shownPosition, 0, prefix);
    // Pointing on or past the ellipsis means the line's end, so the hidden tail is selected too: a
    // 250-character line with prefix 100 maps shown position 101 to 250.
    if (isShortened(line) && shownPosition > prefix)
        position = line.size();
    return Place { m_firstSerial + row, position };
}

bool LogLines::selectedRange(Place* from, Place* to) const
{
    if (m_lines.empty())
        return false;
    *from = before(m_cursor, m_anchor) ? m_cursor : m_anchor;
    *to = before(m_cursor, m_anchor) ? m_anchor : m_cursor;
    // A selection lying wholly in dropped lines no longer exists.
    if (to->serial < m_firstSerial)
        return false;
    if (from->serial < m_firstSerial)
        *from = Place { m_firstSerial, 0 };
    // Equal ends make no selection.
    return before(*from, *to);
}

bool LogLines::selectedPart(qint64 serial, int* from, int* to) const
{
    Place first;
    Place last;
    if (!selectedRange(&first, &last) || serial < first.serial || serial > last.serial)
        return false;
    *from = serial == first.serial ? first.position : 0;
    *to = serial == last.serial ? last.position : m_lines.at(size_t(serial - m_firstSerial)).size();
    return true;
}

void LogLines::setSelection(const Place& anchor, const Place& cursor)
{
    Place oldFrom;
    Place oldTo;
    // The old range is read before anchor and cursor change, so rows that lose their selection are
    // refreshed too.
    const bool hadRange = selectedRange(&oldFrom, &oldTo);
    m_anchor = anchor;
    m_cursor = cursor;
    selectionRowsChanged(hadRange, oldFrom, oldTo);
    emit selectionChanged();
}

void LogLines::selectionRowsChanged(bool hadRange, const Place& oldFrom, const Place& oldTo)
{
    Place newFrom;
    Place newTo;
    const bool hasRange = selectedRange(&newFrom, &newTo);
    const QVector<int> roles { SelectionStartRole, SelectionEndRole };
    auto changed = [this, &roles](qint64 first, qint64 last) {
        // Serials are clamped to the kept lines, so ranges reaching into dropped lines refresh
        // only rows that exist.
        const int top = int(std::max(first, m_firstSerial) - m_firstSerial);
        const int bottom = int(std::min(last, lastSerial()) - m_firstSerial);
        if (top <= bottom)
            emit dataChanged(index(top), index(bottom), roles);
    };
    if (hadRange && hasRange) {
        // Lines between both ranges' ends were wholly selected before and still are.
        changed(std::min(oldFrom.serial, newFrom.serial), std::max(oldFrom.serial, newFrom.serial));
        changed(std::min(oldTo.serial, newTo.serial), std::max(oldTo.serial, newTo.serial));
    } else if (hadRange) {
        changed(oldFrom.serial, oldTo.serial);
    } else if (hasRange) {
        changed(newFrom.serial, newTo.serial);
    }
}

void LogLines::dropOldest(int lines)
{
    const bool hadSelection = hasSelection();
    // This is measured against the first serial before the drop: when the earlier of anchor and
    // cursor lies in the lines about to go, the selection shrinks or vanishes, so selectionChanged
    // follows.
    const bool touchesDropped = std::min(m_anchor.serial, m_cursor.serial) < m_firstSerial + lines;
    beginRemoveRows(QModelIndex(), 0, lines - 1);
    for (int i = 0; i < lines; ++i) {
        m_characters -= m_lines.front().size();
        m_lines.pop_front();
    }
    // Advancing the first serial keeps every remaining line's serial, and so every place in it,
    // unchanged.
    m_firstSerial += lines;
    endRemoveRows();
    if (hadSelection && touchesDropped)
        emit selectionChanged();
}

} // namespace Vl::Orvane::UI
