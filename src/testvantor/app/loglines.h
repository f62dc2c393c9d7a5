#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <QStringList>

#include <deque>

namespace Vl::Orvane::UI {

// The lines of one of the window's logs (QML type "LogLines"), the newest last: the newest
// maxLines lines and at most kMaxCharacters characters of them, each line kept whole but shown
// only up to its first kShownLength characters, so that drawing a line costs the same however
// long the text a peer sent; and a selection that may run over several lines, whose text is
// copied whole.
class LogLines : public QAbstractListModel
{
    Q_OBJECT
    // The number of lines kept.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // How many lines are kept at most; older ones leave the list.
    Q_PROPERTY(int maxLines READ maxLines WRITE setMaxLines NOTIFY maxLinesChanged)
    // How much text is kept at most, in MiB.
    Q_PROPERTY(int maxMebibytes READ maxMebibytes CONSTANT)
    // Whether the selection holds at least one character.
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)

public:
    enum Role {
        // The text drawn for the line: its first kShownLength characters, and "…" after them when
        // the line is longer.
        ShownRole = Qt::UserRole + 1,
        // The selected part of the shown text, from the start to the end position; equal positions
        // when nothing of the line is selected.
        SelectionStartRole,
        SelectionEndRole
    };

    static constexpr int kShownLength = 2000;
    static constexpr int kDefaultMaxLines = 10000;
    // 64 MiB of text; the newest line is kept whole even when it alone is longer.
    static constexpr qint64 kMaxCharacters = 32 * 1024 * 1024;

    explicit LogLines(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_lines.size()); }
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int value);
    static int maxMebibytes() { return int(kMaxCharacters * int(sizeof(QChar)) / (1024 * 1024)); }
    bool hasSelection() const;

    // The text drawn for a line (see ShownRole).
    static QString shownText(const QString& line);

    Q_INVOKABLE void append(const QString& line);
    // The whole text of one line, and of every line kept, oldest first.
    Q_INVOKABLE QString line(int row) const;
    Q_INVOKABLE QStringList lines() const;

    // Selection. Positions are places in a line's shown text, as the user points at them; a place
    // on or after the "…" of a shortened line stands for the end of the whole line. The selection
    // keeps to its lines while older lines leave the list.
    Q_INVOKABLE void select(int anchorRow, int anchorPosition, int row, int position);
    // Moves the end of the selection that the user is making, keeping where it began.
    Q_INVOKABLE void extendSelection(int row, int position);
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void clearSelection();
    // The selected text: the whole text of each selected line, lines joined by "\n".
    Q_INVOKABLE QString selectedText() const;
    // Puts the selected text on the clipboard; false when nothing is selected.
    Q_INVOKABLE bool copySelection() const;

signals:
    void countChanged();
    void maxLinesChanged();
    void selectionChanged();

private:
    // A place in the log: the line's number since the log began (so it does not move when older
    // lines leave) and a position in the line's whole text.
    struct Place
    {
        qint64 serial = 0;
        int position = 0;
    };

    static bool before(const Place& a, const Place& b);
    qint64 lastSerial() const { return m_firstSerial + qint64(m_lines.size()) - 1; }
    Place placeAt(int row, int shownPosition) const;
    // The selection's first and last places among the lines kept; false when it holds nothing.
    bool selectedRange(Place* from, Place* to) const;
    // The selected part of one line's whole text; false when none of it is selected.
    bool selectedPart(qint64 serial, int* from, int* to) const;
    void setSelection(const Place& anchor, const Place& cursor);
    // Tells the views about the lines whose selection changed between two ranges.
    void selectionRowsChanged(bool hadRange, const Place& oldFrom, const Place& oldTo);
    void dropOldest(int lines);

    std::deque<QString> m_lines;
    qint64 m_firstSerial = 0;
    qint64 m_characters = 0;
    int m_maxLines = kDefaultMaxLines;
    Place m_anchor;
    Place m_cursor;
};

} // namespace Vl::Orvane::UI
