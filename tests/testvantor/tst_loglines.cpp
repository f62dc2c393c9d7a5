/*
 * Checks LogLines, a list model of log lines that keeps each line whole but shows it through
 * shownText, cut to 2000 characters plus an ellipsis. Old lines are dropped from the front once
 * maxLines or kMaxCharacters is passed, and QAbstractItemModelTester watches that the row signals
 * stay consistent. A selection runs from an anchor row and position to a current one, in either
 * order. Each row reports its span through SelectionStartRole and SelectionEndRole in shown
 * positions, where a position at or past the ellipsis stands for the end of the whole line. The
 * selection follows its lines as older ones leave.
 */
#include "app/loglines.h"
#include "testsupport/testmain.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using Vl::Orvane::UI::LogLines;

// The lines behind the window's log and events areas: what a line shows however long a peer made
// it, which lines are kept, and a selection over several lines that copies the whole text.
class TestLogLines : public QObject
{
    Q_OBJECT

private slots:
    void shownText_data();
    void shownText();
    void keepsTheNewestLines();
    void keepsTheNewestText();
    void selectionOverSeveralLines_data();
    void selectionOverSeveralLines();
    void selectionOfAShortenedLine();
    void selectionTellsTheViewsItsLines();
    void selectionKeepsToItsLinesWhileOldOnesLeave();
    void copyPutsTheWholeTextOnTheClipboard();

private:
    // Reads a row's shown text through the model's data role, as a view would.
    static QString shown(const LogLines& lines, int row)
    {
        return lines.data(lines.index(row), LogLines::ShownRole).toString();
    }
    // Returns a row's selected span in shown positions; an unselected row reports (0, 0) in these
    // tests.
    static QPair<int, int> selectedShown(const LogLines& lines, int row)
    {
        return { lines.data(lines.index(row), LogLines::SelectionStartRole).toInt(),
            lines.data(lines.index(row), LogLines::SelectionEndRole).toInt() };
    }
};

void TestLogLines::shownText_data()
{
    const QString ellipsis(QChar(0x2026));
    // 400000 repeats of a six-character word give 2,400,000 characters, far past the
    // 2000-character cut.
    const QString words = QStringLiteral("start ").repeated(400000);
    const QString clef = QStringLiteral("\U0001D11E");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");
    QTest::newRow("short") << QStringLiteral("[10:00:00.000] CONNECTED") << QStringLiteral("[10:00:00.000] CONNECTED");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("just the bound") << QString(2000, QLatin1Char('x')) << QString(2000, QLatin1Char('x'));
    // Of 2001 characters the last is dropped and the ellipsis takes its place, so the shown text
    // is again 2001 long.
    QTest::newRow("one beyond") << QString(2001, QLatin1Char('x')) << QString(2000, QLatin1Char('x')) + ellipsis;
    QTest::newRow("2.4 MB of words") << words << words.left(2000) + ellipsis;
    // A character outside the basic plane is never cut in two.
    QTest::newRow("surrogate pair at the cut") << QString(1999, QLatin1Char('x')) + clef + QStringLiteral("tail")
                                               << QString(1999, QLatin1Char('x')) + ellipsis;
    // Here the pair sits at positions 1998 and 1999, inside the bound, so it is kept whole before
    // the ellipsis.
    QTest::newRow("surrogate pair before the cut") << QString(1998, QLatin1Char('x')) + clef + QStringLiteral("tail")
                                                   << QString(1998, QLatin1Char('x')) + clef + ellipsis;
}

void TestLogLines::shownText()
{
    QFETCH(QString, line);
    QFETCH(QString, shown);
    LogLines lines;
    lines.append(line);
    // The static cut and the model's role must give the same text.
    QCOMPARE(LogLines::shownText(line), shown);
    QCOMPARE(TestLogLines::shown(lines, 0), shown);
    // The whole line is kept.
    QCOMPARE(lines.line(0), line);
    QCOMPARE(lines.lines(), QStringList { line });
}

void TestLogLines::keepsTheNewestLines()
{
    LogLines lines;
    // Fails the test if any insertion or removal of rows, including the dropping of old lines, is
    // signalled inconsistently.
    QAbstractItemModelTester tester(&lines, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy counted(&lines, &LogLines::countChanged);
    QCOMPARE(lines.maxLines(), 10000);
    lines.setMaxLines(3);
    for (int i = 0; i < 5; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    QCOMPARE(lines.count(), 3);
    QCOMPARE(lines.lines(), (QStringList { "line 2", "line 3", "line 4" }));
    QCOMPARE(shown(lines, 0), QStringLiteral("line 2"));
    // One count change per line until the list is full; a full list keeps its count.
    QCOMPARE(counted.count(), 3);

    // Shrinking the bound drops the oldest line at once, and with it the count changes a fourth
    // time.
    lines.setMaxLines(2);
    QCOMPARE(lines.lines(), (QStringList { "line 3", "line 4" }));
    QCOMPARE(counted.count(), 4);
}

void TestLogLines::keepsTheNewestText()
{
    LogLines lines;
    QAbstractItemModelTester tester(&lines, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(lines.maxMebibytes(), 64);
    // Each appended line is a quarter of the bound, so four of them reach it and the fifth pushes
    // out the 'a' line.
    const int quarter = int(LogLines::kMaxCharacters / 4);
    for (char name : { 'a', 'b', 'c', 'd', 'e' })
        lines.append(QString(quarter, QLatin1Char(name)));
    // Four quarters fill the bound: the oldest leaves.
    QCOMPARE(lines.count(), 4);
    QCOMPARE(lines.line(0).at(0), QLatin1Char('b'));
    QCOMPARE(lines.line(3).at(0), QLatin1Char('e'));

    // The newest line is kept whole even when it alone is beyond the bound.
    const QString huge(int(LogLines::kMaxCharacters) + 10, QLatin1Char('h'));
    lines.append(huge);
    QCOMPARE(lines.count(), 1);
    QCOMPARE(lines.line(0).size(), huge.size());
    // The huge line plus the new one is beyond the bound, so the huge line leaves in turn.
    lines.append(QStringLiteral("after"));
    QCOMPARE(lines.lines(), QStringList { QStringLiteral("after") });
}

void TestLogLines::selectionOverSeveralLines_data()
{
    QTest::addColumn<int>("anchorRow");
    QTest::addColumn<int>("anchorPosition");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("selected");
    // The lines are one, beta, bravo, charlie, an empty one and echo. This row runs from beta at 3
    // ("a") through bravo to charlie up to 4 ("char").
    QTest::newRow("down, inside lines") << 1 << 3 << 3 << 4 << "a\nbravo\nchar";
    QTest::newRow("up, the same") << 3 << 4 << 1 << 3 << "a\nbravo\nchar";
    QTest::newRow("whole lines") << 0 << 0 << 2 << 5 << "one\nbeta\nbravo";
    QTest::newRow("inside one line") << 2 << 1 << 2 << 4 << "rav";
    // From charlie at 5 ("ie") over the empty line to echo up to 2 ("ec").
    QTest::newRow("an empty line within") << 3 << 5 << 5 << 2 << "ie\n\nec";
    QTest::newRow("positions beyond a line end there") << 0 << 99 << 1 << 99 << "\nbeta";
    // Row 42 is taken as the last row and position 99 as the end of echo. Starting on the empty
    // line gives the leading newline.
    QTest::newRow("rows beyond the list end there") << 4 << 0 << 42 << 99 << "\necho";
    // An empty selection still emits selectionChanged once, but hasSelection is false.
    QTest::newRow("nothing") << 2 << 2 << 2 << 2 << "";
}

void TestLogLines::selectionOverSeveralLines()
{
    QFETCH(int, anchorRow);
    QFETCH(int, anchorPosition);
    QFETCH(int, row);
    QFETCH(int, position);
    QFETCH(QString, selected);
    LogLines lines;
    QAbstractItemModelTester tester(&lines, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const char* text : { "one", "beta", "bravo", "charlie", "", "echo" })
        lines.append(QString::fromLatin1(text));
    QSignalSpy changed(&lines, &LogLines::selectionChanged);
    lines.select(anchorRow, anchorPosition, row, position);
    QCOMPARE(lines.selectedText(), selected);
    QCOMPARE(lines.hasSelection(), !selected.isEmpty());
    QCOMPARE(changed.count(), 1);

    lines.selectAll();
    QCOMPARE(lines.selectedText(), QStringLiteral("one\nbeta\nbravo\ncharlie\n\necho"));
    lines.clearSelection();
    QVERIFY(!lines.hasSelection());
    QCOMPARE(lines.selectedText(), QString());
}

void TestLogLines::selectionOfAShortenedLine()
{
    LogLines lines;
    const QString words = QStringLiteral("lap ").repeated(500000);
    lines.append(QStringLiteral("before"));
    lines.append(words);
    lines.append(QStringLiteral("after"));

    // Pointing at the "…" or after it stands for the end of the whole line.
    lines.select(0, 2, 1, 2001);
    // The long line is 2,000,000 characters. Shown position 2001 lies after the ellipsis and takes
    // the whole line, while position 2 of "before" gives "fore".
    QCOMPARE(lines.selectedText(), QStringLiteral("fore\n") + words);
    QCOMPARE(selectedShown(lines, 1), qMakePair(0, 2001));
    // Position 2000 is just before the ellipsis, so exactly the first 2000 characters of the whole
    // line are selected.
    lines.extendSelection(1, 2000);
    QCOMPARE(lines.selectedText(), QStringLiteral("fore\n") + words.left(2000));
    QCOMPARE(selectedShown(lines, 1), qMakePair(0, 2000));

    // From inside the long line to the next one: the rest of the whole text comes along.
    lines.select(1, 1996, 2, 3);
    QCOMPARE(lines.selectedText(), words.mid(1996) + QStringLiteral("\naft"));
    // The shown span reaches 2001, past the ellipsis, because the selection goes on beyond the
    // cut.
    QCOMPARE(selectedShown(lines, 1), qMakePair(1996, 2001));
    QCOMPARE(selectedShown(lines, 2), qMakePair(0, 3));
    QCOMPARE(selectedShown(lines, 0), qMakePair(0, 0));

    lines.selectAll();
    // Six for "before", the whole long line, five for "after" and two newlines.
    QCOMPARE(lines.selectedText().size(), 6 + 1 + words.size() + 1 + 5);
}

void TestLogLines::selectionTellsTheViewsItsLines()
{
    LogLines lines;
    for (int i = 0; i < 10; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    QSignalSpy changed(&lines, &LogLines::dataChanged);
    // Collects the rows named by dataChanged since the last call. A signal that lacks either
    // selection role makes the result {-1}, so every check on it fails.
    auto rowsTold = [&changed]() {
        QSet<int> rows;
        for (const QList<QVariant>& signal : qAsConst(changed)) {
            const int top = signal.at(0).toModelIndex().row();
            const int bottom = signal.at(1).toModelIndex().row();
            for (int row = top; row <= bottom; ++row)
                rows << row;
            const auto roles = signal.at(2).value<QVector<int>>();
            if (!roles.contains(LogLines::SelectionStartRole) || !roles.contains(LogLines::SelectionEndRole))
                return QSet<int> { -1 };
        }
        changed.clear();
        return rows;
    };

    // An empty selection changes no row's span, so no view is told anything.
    lines.select(2, 1, 2, 1);
    QCOMPARE(rowsTold(), QSet<int>());
    lines.extendSelection(5, 3);
    QCOMPARE(rowsTold(), (QSet<int> { 2, 3, 4, 5 }));
    QCOMPARE(selectedShown(lines, 2), qMakePair(1, 6));
    QCOMPARE(selectedShown(lines, 4), qMakePair(0, 6));
    QCOMPARE(selectedShown(lines, 5), qMakePair(0, 3));
    // Moving the end tells the lines between the old and the new end, and the first line.
    lines.extendSelection(7, 0);
    // QSet::contains with a set checks that these rows are among those told.
    QVERIFY(rowsTold().contains(QSet<int> { 5, 6, 7 }));
    // Back above the anchor: every line that was selected and every one that now is.
    lines.extendSelection(0, 2);
    QVERIFY(rowsTold().contains(QSet<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
    // The anchor stays at row 2, position 1, and now ends the selection. Row 0 is selected from 2,
    // row 2 up to 1, and row 3 not at all.
    QCOMPARE(selectedShown(lines, 0), qMakePair(2, 6));
    QCOMPARE(selectedShown(lines, 2), qMakePair(0, 1));
    QCOMPARE(selectedShown(lines, 3), qMakePair(0, 0));
    QCOMPARE(lines.selectedText(), QStringLiteral("ne 0\nline 1\nl"));
    lines.clearSelection();
    QVERIFY(rowsTold().contains(QSet<int> { 0, 1, 2 }));
    for (int row = 0; row < 10; ++row)
        QCOMPARE(selectedShown(lines, row), qMakePair(0, 0));
}

void TestLogLines::selectionKeepsToItsLinesWhileOldOnesLeave()
{
    LogLines lines;
    QAbstractItemModelTester tester(&lines, QAbstractItemModelTester::FailureReportingMode::QtTest);
    lines.setMaxLines(4);
    for (int i = 0; i < 4; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    lines.select(1, 2, 2, 4);
    QCOMPARE(lines.selectedText(), QStringLiteral("ne 1\nline"));

    // The lines selected move up the list, and the selection with them.
    QSignalSpy changed(&lines, &LogLines::selectionChanged);
    lines.append(QStringLiteral("line 4"));
    QCOMPARE(lines.selectedText(), QStringLiteral("ne 1\nline"));
    QCOMPARE(selectedShown(lines, 0), qMakePair(2, 6));
    QCOMPARE(changed.count(), 0);

    // Its first line leaves: the selection begins at the oldest line kept.
    lines.append(QStringLiteral("line 5"));
    QCOMPARE(lines.selectedText(), QStringLiteral("line"));
    QCOMPARE(changed.count(), 1);
    // A selection made further keeps that beginning.
    lines.extendSelection(2, 6);
    QCOMPARE(lines.selectedText(), QStringLiteral("line 2\nline 3\nline 4"));

    // All of it leaves: nothing is selected.
    lines.select(0, 0, 1, 3);
    lines.append(QStringLiteral("line 6"));
    lines.append(QStringLiteral("line 7"));
    QVERIFY(!lines.hasSelection());
    QCOMPARE(lines.selectedText(), QString());
    for (int row = 0; row < lines.count(); ++row)
        QCOMPARE(selectedShown(lines, row), qMakePair(0, 0));
}

void TestLogLines::copyPutsTheWholeTextOnTheClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Known text on the clipboard shows whether the copy with nothing selected touched it.
    clipboard->setText(QStringLiteral("kept"));
    LogLines lines;
    const QString longText = QStringLiteral("Error! ") + QStringLiteral("words ").repeated(350000);
    lines.append(QStringLiteral("[10:00:00.000] CONNECTED"));
    lines.append(longText);
    lines.append(QStringLiteral("[10:00:02.000] DISCONNECTED"));

    // Nothing selected: the clipboard keeps what it held.
    QVERIFY(!lines.copySelection());
    QCOMPARE(clipboard->text(), QStringLiteral("kept"));

    // The first 15 characters are the bracketed time and its space. Row 2 at 99 is taken as the
    // end of that line, and the long line is copied whole even though it is shown cut.
    lines.select(0, 15, 2, 99);
    QVERIFY(lines.copySelection());
    QCOMPARE(
        clipboard->text(), QStringLiteral("CONNECTED\n") + longText + QStringLiteral("\n[10:00:02.000] DISCONNECTED"));
}

VANTOR_TEST_CLASS(TestLogLines)
#include "tst_loglines.moc"
