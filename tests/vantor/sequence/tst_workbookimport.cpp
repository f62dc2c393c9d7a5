/*
 * Checks how starting lists are imported from .xlsx workbooks, at three levels.
 * FileSystemProxyModel::importStartingList turns a file into a JSON document holding a name, a
 * fresh identifier, the starts and a problem text. XlsxDocument and XlsxCell form the reader under
 * it. Sema installs a list from a file and keeps the active one when the file is refused. Every
 * slot reads workbooks that initTestCase generates with a Python script, so it must run first.
 * Problems are matched as prefixes in importedStarts and in full in
 * refusedFilesLeaveTheActiveList, and the last slot checks the same texts through a German
 * translator.
 */
#include "app/startup.h"
#include "sequence/filesystemproxymodel.h"
#include "sequence/sema.h"
#include "sequence/semaports.h"
#include "sequence/startinglistworkbook.h"
#include "sequence/xlsxdocument.h"
#include "testsupport/pythonscript.h"
#include "testsupport/testmain.h"
#include "time/datetime.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QUuid>

#include <memory>

using namespace Vl::Tavix3::UI;

// Registers the error enum with the meta-type system, which QTest::addColumn and QFETCH need in
// order to carry it as a column of unreadableWorkbooks_data.
Q_DECLARE_METATYPE(XlsxDocument::Error)

namespace {

// Holds every generated workbook; names the script does not write, such as missing.xlsx and
// missing.json, are expected to be absent here.
QString workbookFolder() { return TestSupport::testRoot() + QStringLiteral("/workbooks"); }

QString workbook(const QString& name) { return workbookFolder() + QLatin1Char('/') + name; }

// Builds one expected start in the shape the import gives it. Date is added only when given,
// because an extra empty Date key would make the QJsonArray comparison fail.
QJsonObject start(int bib, const QString& time, const QString& date = QString())
{
    QJsonObject object { { "BibNumber", bib }, { "Time", time } };
    if (!date.isEmpty())
        object.insert("Date", date);
    return object;
}

// Turns a date text into ticks with the engine's own parser, so expected start ticks can be built
// as date ticks plus seconds of the day. The parser's result is not checked, so test texts must be
// dates it reads.
qint64 dateTicks(const QString& text)
{
    qint64 ticks = 0;
    DateTime::parseDate(text, &ticks);
    return ticks;
}

} // namespace

// Starting lists read from workbooks, the reader under them, and what becomes of damaged or hostile
// workbooks. The workbooks are written by tests/vantor/sequence/workbooks.py when the test starts.
class TestWorkbookImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void importedStarts_data();
    void importedStarts();
    void documentNamesTheList();
    void unreadableWorkbooks_data();
    void unreadableWorkbooks();
    void readerKeepsCellsByRowAndColumn();
    void serialNumbersAsDates_data();
    void serialNumbersAsDates();
    void installingFromWorkbooks();
    void hiddenRowsAreLeftOutAndTold();
    void refusedFilesLeaveTheActiveList_data();
    void refusedFilesLeaveTheActiveList();
    void viewerFormShowsWhatWasRead();
    void messagesAreTranslated();
};

void TestWorkbookImport::initTestCase()
{
    // Removing the folder first keeps workbooks of an earlier run from lingering; the script then
    // writes every file the slots open, and its failure text is empty on success.
    QDir(workbookFolder()).removeRecursively();
    const QString failure = TestSupport::runPythonScript(QStringList { QStringLiteral(WORKBOOKS_SCRIPT), workbookFolder() });
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Done once here, before any slot builds a Sema or a FileSystemProxyModel.
    FileSystemProxyModel::createAppDataFolders();
}

void TestWorkbookImport::importedStarts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QJsonArray>("starts");
    // The beginning of the reason the rows must not become the active list; empty when they may.
    QTest::addColumn<QString>("problem");

    // Five rows, each with its own date. The expected Date texts keep the two- or four-digit year
    // as written, and 10:04:00.00 keeps its zero hundredths; installingFromWorkbooks reads that as
    // 10:04:00.
    QTest::newRow("times, dates and texts")
        << "times.xlsx"
        << QJsonArray { start(12, "09:30:00", "12/05/24"), start(15, "10:01:30", "13/05/2024"),
               start(7, "10:02:00", "12/05/2024"), start(3, "10:03:00", "13/05/24"),
               start(4, "10:04:00.00", "14/05/24") }
        << QString();
    // A title row is not a start, so nothing is returned and the problem names row 1.
    QTest::newRow("column titles in row 1")
        << "header.xlsx" << QJsonArray() << "Row 1 of sheet \"Sheet\" is not a start";
    // Row 1 gives bib 12. Row 2, with bib 0, is refused, yet the rows read before it still come
    // back; the problem alone keeps them from becoming the active list.
    QTest::newRow("bib 0 ends the list") << "bibzero.xlsx" << QJsonArray { start(12, "09:00:00") }
                                         << "Row 2 of sheet \"Sheet\" is not a start";
    const QString plainNumber = QStringLiteral("has a start time that is a plain number");
    // A time of day stored as a number with a number format, rather than a time format, counts as
    // a plain number and is refused. The start in the row before it is still returned.
    QTest::newRow("a day fraction in a number format")
        << "dayfraction.xlsx" << QJsonArray { start(12, "09:30:00") } << "Row 2 of sheet \"Sheet\" " + plainNumber;
    QTest::newRow("09:00 as a plain number")
        << "ninefraction.xlsx" << QJsonArray { start(11, "08:59:00") } << "Row 2 of sheet \"Sheet\" " + plainNumber;
    QTest::newRow("noon as a plain number")
        << "noonfraction.xlsx" << QJsonArray() << "Row 1 of sheet \"Sheet\" " + plainNumber;
    QTest::newRow("a whole number as a time")
        << "wholenumbertime.xlsx" << QJsonArray() << "Row 1 of sheet \"Sheet\" " + plainNumber;
    QTest::newRow("a quoted word is no date format")
        << "quotedformat.xlsx" << QJsonArray() << "Row 1 of sheet \"Sheet\" " + plainNumber;
    // The problem names row 1, yet starts 12 and 13 both come back without a Date key: an
    // unreadable date is dropped from its start but still blocks the list.
    QTest::newRow("dates that cannot be read are left out")
        << "baddate.xlsx" << QJsonArray { start(12, "09:00:00"), start(13, "09:01:00") }
        << "Row 1 of sheet \"Sheet\" has a start date that cannot be read";
    QTest::newRow("a fraction is no bib")
        << "fractionalbib.xlsx" << QJsonArray() << "Row 1 of sheet \"Sheet\" is not a start";
    // Negative bibs pass; only 0 is refused, and the padded bib reads as plain 8.
    QTest::newRow("negative and padded bibs")
        << "negativebib.xlsx" << QJsonArray { start(-4, "09:00:00"), start(8, "09:01:00") } << QString();
    QTest::newRow("a time the parser refuses")
        << "badtime.xlsx" << QJsonArray { start(12, "09:00:00") } << "Row 2 of sheet \"Sheet\" is not a start";
    const QString emptyRowBefore = QStringLiteral("Row 2 of sheet \"Sheet\" is empty, but further rows follow it");
    QTest::newRow("an empty row between starts")
        << "gap.xlsx" << QJsonArray { start(12, "09:00:00") } << emptyRowBefore;
    QTest::newRow("an empty row before a date")
        << "gapbeforedate.xlsx" << QJsonArray { start(12, "09:00:00") } << emptyRowBefore;
    // Cells holding empty texts count as an empty row, just as missing cells do. This sheet is
    // named Only, and the message carries that name.
    QTest::newRow("a row of empty texts between starts")
        << "emptytextgap.xlsx" << QJsonArray { start(12, "09:00:00") }
        << "Row 2 of sheet \"Only\" is empty, but further rows follow it";
    QTest::newRow("a bib without a time")
        << "bibonly.xlsx" << QJsonArray { start(12, "09:00:00") } << "Row 2 of sheet \"Sheet\" is not a start";
    QTest::newRow("a time without a bib")
        << "timeonly.xlsx" << QJsonArray { start(12, "09:00:00") } << "Row 2 of sheet \"Sheet\" is not a start";
    QTest::newRow("a bib without a time in the last row")
        << "lastbibonly.xlsx" << QJsonArray { start(12, "09:00:00") } << "Row 2 of sheet \"Sheet\" is not a start";
    QTest::newRow("a date alone") << "dateonly.xlsx" << QJsonArray { start(12, "09:00:00") }
                                  << "Row 2 of sheet \"Sheet\" is not a start";
    // Empty rows after the last start raise no problem; readerKeepsCellsByRowAndColumn shows that
    // their cells only carry a format.
    QTest::newRow("empty rows after the last start")
        << "trailing.xlsx" << QJsonArray { start(12, "09:00:00"), start(13, "09:01:00") } << QString();
    QTest::newRow("empty texts after the last start")
        << "emptytexts.xlsx" << QJsonArray { start(12, "09:00:00") } << QString();
    // A text of blanks in the time column is no time, so row 1 is not a start and nothing is
    // returned.
    QTest::newRow("a blank text is no time")
        << "blanktime.xlsx" << QJsonArray() << "Row 1 of sheet \"Only\" is not a start";
    // Only the last suffix decides that the file is a workbook, whatever dots come before it.
    QTest::newRow("dots before the suffix")
        << "Race 12.05.2027.xlsx" << QJsonArray { start(31, "10:00:00", "12/05/2027") } << QString();
    QTest::newRow("other columns are ignored")
        << "othercolumns.xlsx" << QJsonArray { start(12, "09:00:00") } << QString();
    QTest::newRow("empty sheet") << "empty.xlsx" << QJsonArray() << "Sheet \"Sheet\" holds no start";
    // Of several sheets, the one shown when the workbook was saved is read;
    // readerKeepsCellsByRowAndColumn finds that it is named Race.
    QTest::newRow("the sheet shown when saved")
        << "activetab.xlsx" << QJsonArray { start(21, "11:00:00") } << QString();
    QTest::newRow("1904 date system") << "date1904.xlsx" << QJsonArray { start(5, "09:45:00", "12/05/24") }
                                      << QString();
    QTest::newRow("shared, rich and inline texts")
        << "handmade.xlsx" << QJsonArray { start(11, "09:00:00"), start(22, "09:01:00"), start(23, "09:02:00") }
        << QString();
    // A zip package named .xls is read as .xlsx, while legacy.xls, an old binary workbook, is
    // refused in unreadableWorkbooks: the content decides, not the name.
    QTest::newRow("an .xlsx package named .xls") << "renamed.xls" << QJsonArray { start(9, "08:00:00") } << QString();
    // Text times may lack seconds and are kept as written; installingFromWorkbooks reads 07:02 and
    // 9:33 as hours and minutes.
    QTest::newRow("text times without seconds")
        << "textminutes.xlsx" << QJsonArray { start(51, "07:02"), start(52, "9:33"), start(53, "07:02:56") }
        << QString();
    // A cell in a duration format is refused once it reaches 24 hours; hiddenRowsAreLeftOutAndTold
    // checks that the reader marks such a cell as a duration.
    QTest::newRow("a duration of a day or more") << "duration.xlsx" << QJsonArray { start(12, "09:00:00") }
                                                 << "Row 2 of sheet \"Sheet\" has a start time of 24 hours or more";
    QTest::newRow("a fraction of a second") << "fraction.xlsx" << QJsonArray { start(12, "09:00:00") }
                                            << "Row 2 of sheet \"Sheet\" has a start time with a fraction of a second";
    QTest::newRow("a fraction of a second written as text")
        << "textfraction.xlsx" << QJsonArray { start(12, "09:00:00") }
        << "Row 2 of sheet \"Sheet\" has a start time with a fraction of a second";
    // A start-time cell holding a date and a time starts on its own date where column C is empty.
    QTest::newRow("date and time in one cell")
        << "datetimes.xlsx"
        << QJsonArray { start(31, "09:30:00", "14/12/2026"), start(32, "09:31:00", "14/12/26"),
               start(33, "07:05:09", "15/12/2026"), start(34, "09:33:00") }
        << QString();
    QTest::newRow("date and time as an ISO date cell")
        << "isodatetime.xlsx" << QJsonArray { start(35, "10:15:00", "14/12/2026") } << QString();
    // Row 1 gives bib 31 on 14/12/2026. In row 2 the time cell carries 14/12/2026 while column C
    // holds 15/12/2026, and the two must agree.
    QTest::newRow("a date-time cell dated another day than its date cell")
        << "datetimeconflict.xlsx" << QJsonArray { start(31, "09:30:00", "14/12/2026") }
        << "Row 2 of sheet \"Sheet\" has a start time dated 14/12/2026 but a start date of 15/12/2026";
    QTest::newRow("a date-time cell dated another day than its text date")
        << "datetimetextconflict.xlsx" << QJsonArray()
        << "Row 1 of sheet \"Sheet\" has a start time dated 14/12/2026 but a start date of 13/12/2026";
    // Ten starts: bibs 61 to 70 at 10:00 to 10:09, with the minute padded to two digits by arg(i,
    // 2, 10, '0'). Every start carries the date of the single merged cell.
    QJsonArray mergedDate;
    for (int i = 0; i < 10; ++i)
        mergedDate << start(61 + i, QStringLiteral("10:%1:00").arg(i, 2, 10, QLatin1Char('0')), "13/12/26");
    QTest::newRow("one date merged over the list") << "mergeddate.xlsx" << mergedDate << QString();
    QTest::newRow("a text date merged over the list")
        << "mergedtextdate.xlsx"
        << QJsonArray { start(71, "11:00:00", "14/12/2026"), start(72, "11:01:00", "14/12/2026"),
               start(73, "11:02:00", "14/12/2026") }
        << QString();
    // Only visible rows come back; hiddenRowsAreLeftOutAndTold checks how many were left out.
    QTest::newRow("rows hidden by a filter")
        << "filtered.xlsx"
        << QJsonArray { start(80, "12:00:00"), start(82, "12:02:00"), start(83, "12:03:00"), start(85, "12:05:00"),
               start(86, "12:06:00") }
        << QString();
    // A hidden flag written as true and one written as 1 both hide their rows, leaving bibs 91, 93
    // and 95.
    QTest::newRow("rows hidden as true or 1")
        << "hiddentrue.xlsx" << QJsonArray { start(91, "13:01:00"), start(93, "13:03:00"), start(95, "13:05:00") }
        << QString();
    // When the sheet shown at save time holds notes, that sheet is still the one read, so row 1 of
    // Notes is refused rather than another sheet searched.
    QTest::newRow("a notes sheet shown when saved")
        << "notesactive.xlsx" << QJsonArray() << "Row 1 of sheet \"Notes\" is not a start";
}

void TestWorkbookImport::importedStarts()
{
    QFETCH(QString, file);
    QFETCH(QJsonArray, starts);
    QFETCH(QString, problem);
    // Starts as a non-empty text, so a successful import has to clear it; the comparison with
    // QString() then proves that it did.
    QString reported = QStringLiteral("not set");
    const QJsonObject object = FileSystemProxyModel::importStartingList(workbook(file), &reported).object();
    // Compared even when a problem is set, because the starts read before the refused row are
    // still in the document.
    QCOMPARE(object.value("StartingList").toArray(), starts);
    // Only the beginning of the problem is compared, because the full text goes on past a colon
    // with a remedy; refusedFilesLeaveTheActiveList compares the full text.
    if (problem.isEmpty())
        QCOMPARE(reported, QString());
    else
        QVERIFY2(reported.startsWith(problem), qPrintable(reported));
}

void TestWorkbookImport::documentNamesTheList()
{
    // Called without a problem pointer. The name is the file name without its suffix.
    const QJsonObject first = FileSystemProxyModel::importStartingList(workbook("times.xlsx")).object();
    QCOMPARE(first.value("StartingListName").toString(), QStringLiteral("times"));
    const QString id = first.value("StartingListId").toString();
    // The braces match the default QUuid::toString form. A second import of the same file must get
    // a different identifier, so the id does not come from the file.
    QVERIFY(id.startsWith('{') && id.endsWith('}'));
    QVERIFY(!QUuid(id).isNull());
    const QJsonObject again = FileSystemProxyModel::importStartingList(workbook("times.xlsx")).object();
    QVERIFY(again.value("StartingListId").toString() != id);

    // Unreadable workbooks still give the name and an identifier, with no starts.
    const QJsonObject damaged = FileSystemProxyModel::importStartingList(workbook("notzip.xlsx")).object();
    QCOMPARE(damaged.value("StartingListName").toString(), QStringLiteral("notzip"));
    QVERIFY(!damaged.value("StartingListId").toString().isEmpty());
    QCOMPARE(damaged.value("StartingList").toArray(), QJsonArray());

    // The last suffix makes the workbook, and only the suffix is left out of the name.
    const QString dotted = workbook("Race 12.05.2027.xlsx");
    QCOMPARE(FileSystemProxyModel::importStartingList(dotted).object().value("StartingListName").toString(),
        QStringLiteral("Race 12.05.2027"));

    // Only the exact suffixes make a workbook: this one is read as JSON, and is none.
    QString problem;
    QVERIFY(FileSystemProxyModel::importStartingList(workbook("upper.XLSX"), &problem).isEmpty());
    QCOMPARE(problem, QStringLiteral("The file holds no starting list"));
    // The chooser's list name follows the same suffix rule: times for times.xlsx, empty for
    // upper.XLSX, and the whole dotted name for the dotted workbook.
    FileSystemProxyModel model;
    QCOMPARE(model.getStartingListName(workbook("times.xlsx")), QStringLiteral("times"));
    QVERIFY(model.getStartingListName(workbook("upper.XLSX")).isEmpty());
    QCOMPARE(model.getStartingListName(dotted), QStringLiteral("Race 12.05.2027"));
}

void TestWorkbookImport::unreadableWorkbooks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<XlsxDocument::Error>("error");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing.xlsx" << XlsxDocument::Error::CannotOpen << "The file cannot be opened";
    // The old binary format gets its own error and a message telling the user how to save the
    // list. Every damaged package below maps to NotAWorkbook, NoSheet, TooLarge or Damaged.
    QTest::newRow("old binary workbook") << "legacy.xls" << XlsxDocument::Error::LegacyWorkbook
                                         << "Old .xls workbooks cannot be read: save the list as .xlsx";
    QTest::newRow("not a zip") << "notzip.xlsx" << XlsxDocument::Error::NotAWorkbook << "The file is not a workbook";
    QTest::newRow("empty file") << "zerobytes.xlsx" << XlsxDocument::Error::NotAWorkbook
                                << "The file is not a workbook";
    QTest::newRow("zip without workbook")
        << "nobook.xlsx" << XlsxDocument::Error::NotAWorkbook << "The file is not a workbook";
    QTest::newRow("cut short") << "truncated.xlsx" << XlsxDocument::Error::NotAWorkbook << "The file is not a workbook";
    QTest::newRow("workbook without sheet")
        << "nosheet.xlsx" << XlsxDocument::Error::NoSheet << "The workbook has no sheet";
    // A sheet whose content inflates past the reader's size bound is stopped as TooLarge instead
    // of being read.
    QTest::newRow("sheet inflating past the bound")
        << "bomb.xlsx" << XlsxDocument::Error::TooLarge << "The workbook is too large";
    // Entity expansion in the XML counts as damage. So do a shared-text index past the table, a
    // bad cell reference, a number cell that does not parse and a zip entry with the wrong
    // checksum.
    QTest::newRow("entity expansion") << "laughs.xlsx" << XlsxDocument::Error::Damaged << "The workbook is damaged";
    QTest::newRow("broken XML") << "badxml.xlsx" << XlsxDocument::Error::Damaged << "The workbook is damaged";
    QTest::newRow("shared text out of range")
        << "badshared.xlsx" << XlsxDocument::Error::Damaged << "The workbook is damaged";
    QTest::newRow("bad cell reference") << "badreference.xlsx" << XlsxDocument::Error::Damaged
                                        << "The workbook is damaged";
    QTest::newRow("number that is none") << "badnumber.xlsx" << XlsxDocument::Error::Damaged
                                         << "The workbook is damaged";
    QTest::newRow("wrong checksum") << "checksum.xlsx" << XlsxDocument::Error::Damaged << "The workbook is damaged";
}

void TestWorkbookImport::unreadableWorkbooks()
{
    QFETCH(QString, file);
    QFETCH(XlsxDocument::Error, error);
    QFETCH(QString, message);
    // A document that failed to load gives no cell at all, and its errorString must equal the
    // problem that importStartingList reports below.
    const XlsxDocument document(workbook(file));
    QVERIFY(!document.isLoaded());
    QCOMPARE(document.error(), error);
    QCOMPARE(document.errorString(), message);
    QVERIFY(!document.cellAt(1, 1));

    QString problem;
    // Even on failure the import returns a document, and its StartingList is empty.
    const QJsonObject object = FileSystemProxyModel::importStartingList(workbook(file), &problem).object();
    QCOMPARE(problem, message);
    QCOMPARE(object.value("StartingList").toArray(), QJsonArray());
}

void TestWorkbookImport::readerKeepsCellsByRowAndColumn()
{
    const XlsxDocument handmade(workbook("handmade.xlsx"));
    QVERIFY(handmade.isLoaded());
    QCOMPARE(handmade.sheetName(), QStringLiteral("Only"));
    // A shared text keeps its text form, so bib 11 reads as the string 11; a plain number reads as
    // a double and is not a date.
    QCOMPARE(handmade.cellAt(1, 1)->value(), QVariant(QStringLiteral("11")));
    QCOMPARE(handmade.cellAt(2, 1)->value(), QVariant(22.0));
    QVERIFY(!handmade.cellAt(2, 1)->isDateTime());
    // In the 1904 system a bare time of day lands on 1 January 1904, the system's base day, in
    // UTC.
    QCOMPARE(handmade.cellAt(3, 2)->dateTime(), QDateTime(QDate(1904, 1, 1), QTime(9, 2), Qt::UTC));
    // Rows and columns start at 1. Row 4, past the last row of 3, gives null, as do row 0 and any
    // column beyond kMaxColumn.
    QVERIFY(!handmade.cellAt(4, 1));
    QVERIFY(!handmade.cellAt(0, 1));
    QVERIFY(!handmade.cellAt(1, XlsxDocument::kMaxColumn + 1));
    QCOMPARE(handmade.lastRow(), 3);
    // Cells that only carry a format hold no value: rows 5 to 7 of this sheet do not count.
    QCOMPARE(XlsxDocument(workbook("trailing.xlsx")).lastRow(), 2);
    // A workbook that fails to load has lastRow 0.
    QCOMPARE(XlsxDocument(workbook("notzip.xlsx")).lastRow(), 0);

    const XlsxDocument active(workbook("activetab.xlsx"));
    QCOMPARE(active.sheetName(), QStringLiteral("Race"));

    // Cells right of the last column wanted are not kept.
    const XlsxDocument narrow(workbook("othercolumns.xlsx"), 3);
    QVERIFY(narrow.cellAt(1, 2));
    QVERIFY(!narrow.cellAt(1, 4));
    const XlsxDocument wide(workbook("othercolumns.xlsx"));
    QCOMPARE(wide.cellAt(1, 4)->value(), QVariant(QStringLiteral("note")));

    // More cells than are kept make the workbook too large; fewer columns keep it within bounds.
    QCOMPARE(XlsxDocument(workbook("manycells.xlsx")).error(), XlsxDocument::Error::TooLarge);
    const XlsxDocument firstColumns(workbook("manycells.xlsx"), 2);
    QVERIFY(firstColumns.isLoaded());
    QVERIFY(firstColumns.cellAt(62, 2));
}

void TestWorkbookImport::serialNumbersAsDates_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("dateFormat");
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<QDateTime>("expected");
    // Builds UTC date-times to match what XlsxCell gives.
    const auto at = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
    };
    // 0.3958333333 of a day is 9.5 hours, so 09:30 on day 0, which is 31 December 1899.
    QTest::newRow("half past nine") << QVariant(0.3958333333) << true << false << at(1899, 12, 31, 9, 30);
    QTest::newRow("noon of a day") << QVariant(45424.5) << true << false << at(2024, 5, 12, 12);
    // Serial 59 is 28 February 1900 and 61 is 1 March 1900. The 1900 date system counts a 29
    // February 1900 that the calendar never had, so the numbers on either side skip it.
    QTest::newRow("before the missing leap day") << QVariant(59.0) << true << false << at(1900, 2, 28);
    QTest::newRow("after the missing leap day") << QVariant(61.0) << true << false << at(1900, 3, 1);
    // 45424 in the 1900 system and 43962 in the 1904 system are both 12 May 2024: the bases lie
    // 1462 days apart, and .25 adds 06:00.
    QTest::newRow("1904 system") << QVariant(43962.25) << true << true << at(2024, 5, 12, 6);
    // A fraction a hair short of a whole day rounds to the next midnight, not to 23:59:59.
    QTest::newRow("rounds up to midnight") << QVariant(45424.9999999999) << true << false << at(2024, 5, 13);
    // A number format, a negative value, a value past the last day or a text: each gives no date,
    // and dateTime returns an invalid QDateTime.
    QTest::newRow("number format") << QVariant(45424.5) << false << false << QDateTime();
    QTest::newRow("negative") << QVariant(-1.0) << true << false << QDateTime();
    QTest::newRow("past the last day") << QVariant(1e12) << true << false << QDateTime();
    QTest::newRow("text") << QVariant(QStringLiteral("45424")) << true << false << QDateTime();
}

void TestWorkbookImport::serialNumbersAsDates()
{
    QFETCH(QVariant, value);
    QFETCH(bool, dateFormat);
    QFETCH(bool, date1904);
    QFETCH(QDateTime, expected);
    const XlsxCell cell(value, dateFormat, date1904);
    // isDateTime must match the validity of the expected value, so the invalid rows also check
    // that dateTime returns an invalid value.
    QCOMPARE(cell.isDateTime(), expected.isValid());
    QCOMPARE(cell.dateTime(), expected);
}

void TestWorkbookImport::installingFromWorkbooks()
{
    Sema sema;
    // times.xlsx reports no problem, so the install succeeds and replaces the engine's list.
    QVERIFY(sema.setStartingListFromFile(workbook("times.xlsx")));
    const QSharedPointer<StartingList> list = sema.startingList();
    // The installed list takes its name from the file name, like StartingListName in the document.
    QCOMPARE(list->name, QStringLiteral("times"));
    QCOMPARE(list->entries.size(), 5);
    QCOMPARE(list->entries.at(0)->bibNumber, 12);
    // The two-digit year of a date cell is read as 20yy.
    QCOMPARE(list->entries.at(0)->startTick, dateTicks("12/05/2024") + 34200 * DateTime::QSEC1);
    // A start-time cell with a date of its own and nothing in column C starts on that date.
    QCOMPARE(list->entries.at(2)->startTick, dateTicks("12/05/2024") + 36120 * DateTime::QSEC1);
    // 36240 seconds is 10:04:00; the zero hundredths of 10:04:00.00 add nothing.
    QCOMPARE(list->entries.at(4)->startTick, dateTicks("14/05/2024") + 36240 * DateTime::QSEC1);
    QVERIFY(sema.setStartingListFromFile(workbook("datetimes.xlsx")));
    // 34200 seconds is 09:30:00, on the date held by the time cell itself.
    QCOMPARE(sema.startingList()->entries.at(0)->startTick, dateTicks("14/12/2026") + 34200 * DateTime::QSEC1);
    QCOMPARE(sema.startingList()->entries.at(2)->startTick,
        dateTicks("15/12/2026") + (7 * 3600 + 5 * 60 + 9) * DateTime::QSEC1);
    // Bib 34 has neither a dated time cell nor a column C date, so it starts today, as
    // DateTime::getDate() gives it.
    QCOMPARE(
        sema.startingList()->entries.at(3)->startTick, DateTime::getDate() + (9 * 3600 + 33 * 60) * DateTime::QSEC1);

    // Text times without seconds are hours and minutes.
    QVERIFY(sema.setStartingListFromFile(workbook("textminutes.xlsx")));
    // 7 * 3600 + 2 * 60 is 07:02 with zero seconds; 9:33 reads the same way as 09:33.
    QCOMPARE(
        sema.startingList()->entries.at(0)->startTick, DateTime::getDate() + (7 * 3600 + 2 * 60) * DateTime::QSEC1);
    QCOMPARE(
        sema.startingList()->entries.at(1)->startTick, DateTime::getDate() + (9 * 3600 + 33 * 60) * DateTime::QSEC1);

    // Every start below a merged date cell is on that date, not today.
    QVERIFY(sema.setStartingListFromFile(workbook("mergeddate.xlsx")));
    QCOMPARE(sema.startingList()->entries.size(), 10);
    // Bib 61 + i starts at 10:00 plus i minutes, on 13/12/2026.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(sema.startingList()->entries.at(i)->startTick,
            dateTicks("13/12/2026") + (10 * 3600 + i * 60) * DateTime::QSEC1);
}

namespace {

// The operator's info bar, as the engine's outlet for it.
class InfoBar : public SemaOperatorMessages
{
public:
    // Keeps each info text so the test can count how often a notice appears. Message boxes are
    // dropped, and confirm answers no to every question.
    void showInfoMessage(const QString& text, int, const QString&) override { shown << text; }
    void showMessageBox(const QString&, int) override { }
    bool confirm(const QString&) override { return false; }

    QStringList shown;
};

} // namespace

// Rows a saved filter hides are left out, and the operator is told how many once the list is in force.
void TestWorkbookImport::hiddenRowsAreLeftOutAndTold()
{
    QString problem;
    QString notice = QStringLiteral("not set");
    FileSystemProxyModel::importStartingList(workbook("filtered.xlsx"), &problem, &notice);
    QCOMPARE(problem, QString());
    // Three rows of filtered.xlsx are hidden by its saved filter, and the notice gives that count.
    const QString told = QStringLiteral("Hidden rows left out: 3");
    QCOMPARE(notice, told);
    // notice still holds the text from filtered.xlsx, so this import must clear it to empty when
    // nothing is hidden.
    FileSystemProxyModel::importStartingList(workbook("times.xlsx"), &problem, &notice);
    QCOMPARE(notice, QString());

    Sema sema;
    // The application's ports with only the message outlet replaced, so the engine's notices land
    // in infoBar.
    SemaPorts ports = SemaPorts::forApplication();
    const auto infoBar = std::make_shared<InfoBar>();
    ports.messages = infoBar;
    sema.setPorts(ports);
    QVERIFY(sema.setStartingListFromFile(workbook("filtered.xlsx")));
    QCOMPARE(sema.startingList()->entries.size(), 5);
    // Shown once when the list is installed, not once per hidden row.
    QCOMPARE(infoBar->shown.count(told), 1);
    infoBar->shown.clear();
    QVERIFY(sema.setStartingListFromFile(workbook("times.xlsx")));
    QCOMPARE(infoBar->shown.filter(QStringLiteral("Hidden rows")), QStringList());

    // The reader tells the hidden rows, and merged cells give every cell the range's value.
    const XlsxDocument filtered(workbook("filtered.xlsx"));
    QVERIFY(filtered.isRowHidden(2));
    QVERIFY(!filtered.isRowHidden(3));
    const XlsxDocument merged(workbook("mergeddate.xlsx"));
    // Row 10 is the last cell of the merged range in column C and carries row 1's date; row 11
    // lies past the range.
    QVERIFY(merged.cellAt(10, 3));
    QCOMPARE(merged.cellAt(10, 3)->dateTime(), merged.cellAt(1, 3)->dateTime());
    QVERIFY(!merged.cellAt(11, 3));
    // A cell in a duration format reports itself as one; an ordinary time cell does not.
    QVERIFY(XlsxDocument(workbook("duration.xlsx")).cellAt(2, 2)->isDuration());
    QVERIFY(!XlsxDocument(workbook("times.xlsx")).cellAt(1, 2)->isDuration());
}

void TestWorkbookImport::refusedFilesLeaveTheActiveList_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    // Here the whole message is compared: the prefix checked in importedStarts, then a colon and
    // what the user should change.
    QTest::newRow("column titles")
        << workbook("header.xlsx")
        << "Row 1 of sheet \"Sheet\" is not a start: it needs a bib number other than 0 and a "
           "time of day";
    QTest::newRow("a bad row in the middle") << workbook("bibzero.xlsx")
                                             << "Row 2 of sheet \"Sheet\" is not a start: it needs a bib number other "
                                                "than 0 and a time of day";
    QTest::newRow("a date that cannot be read")
        << workbook("baddate.xlsx") << "Row 1 of sheet \"Sheet\" has a start date that cannot be read";
    QTest::newRow("two dates of a start") << workbook("datetimeconflict.xlsx")
                                          << "Row 2 of sheet \"Sheet\" has a start time dated 14/12/2026 but a start "
                                             "date of 15/12/2026: the two dates must agree";
    QTest::newRow("a fraction of a second") << workbook("textfraction.xlsx")
                                            << "Row 2 of sheet \"Sheet\" has a start time with a fraction of a second: "
                                               "give whole seconds";
    QTest::newRow("a time that is a plain number")
        << workbook("ninefraction.xlsx")
        << "Row 2 of sheet \"Sheet\" has a start time that is a plain number: give the cell a time format or write the "
           "time as text";
    QTest::newRow("an empty row between starts") << workbook(
        "gap.xlsx") << "Row 2 of sheet \"Sheet\" is empty, but further rows follow it: remove the empty row";
    QTest::newRow("a half row") << workbook("bibonly.xlsx")
                                << "Row 2 of sheet \"Sheet\" is not a start: it needs a bib number other than 0 and a "
                                   "time of day";
    // Messages that name no row carry no remedy: an empty sheet, damage, and a file that is
    // neither a workbook nor JSON.
    QTest::newRow("empty sheet") << workbook("empty.xlsx") << "Sheet \"Sheet\" holds no start";
    QTest::newRow("old binary workbook") << workbook("legacy.xls")
                                         << "Old .xls workbooks cannot be read: save the list as .xlsx";
    QTest::newRow("damaged") << workbook("badxml.xlsx") << "The workbook is damaged";
    QTest::newRow("no workbook, no JSON") << workbook("upper.XLSX") << "The file holds no starting list";
    // A missing JSON file gets the same text as a file that holds no list.
    QTest::newRow("missing JSON file") << workbook("missing.json") << "The file holds no starting list";
}

void TestWorkbookImport::refusedFilesLeaveTheActiveList()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    Sema sema;
    // trailing.xlsx installs cleanly, and its list must survive each refusal below.
    QVERIFY(sema.setStartingListFromFile(workbook("trailing.xlsx")));
    const QSharedPointer<StartingList> installed = sema.startingList();
    // A message left from an earlier refusal is not what the screen shows for this one.
    QVERIFY(!sema.setStartingList(QJsonDocument(QJsonObject { { "StartingListId", "x" } })));
    // Set up after the earlier refusal, so only signals from the refused file are counted.
    QSignalSpy spy(&sema, &Sema::startListNameChanged);
    QVERIFY(!sema.setStartingListFromFile(file));
    QCOMPARE(sema.errorMessage(), message);
    // The same shared pointer, not an equal copy, shows that the active list was left in place.
    QCOMPARE(sema.startingList(), installed);
    QCOMPARE(spy.count(), 0);
}

void TestWorkbookImport::viewerFormShowsWhatWasRead()
{
    Sema sema;
    // loadStartingList fills the viewer's form even when the import reports a problem. header.xlsx
    // gives its name and an empty list; bibzero.xlsx gives the row read before the refused one,
    // with an empty date.
    const QVariantMap header = sema.loadStartingList(workbook("header.xlsx"));
    QCOMPARE(header.value("startingListName").toString(), QStringLiteral("header"));
    QCOMPARE(header.value("startingList").toList(), QVariantList());

    const QVariantMap list = sema.loadStartingList(workbook("bibzero.xlsx"));
    QCOMPARE(list.value("startingList").toList(),
        (QVariantList { QVariantMap { { "bibNumber", 12 }, { "time", "09:00:00" }, { "date", "" } } }));
}

void TestWorkbookImport::messagesAreTranslated()
{
    // Runs first because the .qm file below is read from a :/ resource path.
    initResources();
    QTranslator german;
    QVERIFY(german.load(QStringLiteral(":/resources/languages/Orvane_de_DE.qm")));
    // From here on every translated lookup gives German; removing the translator at the end brings
    // back the English texts that later slots compare.
    QCoreApplication::installTranslator(&german);
    QString problem;
    // problem is reused: each import overwrites it, so each check sees only its own file's
    // message.
    FileSystemProxyModel::importStartingList(workbook("legacy.xls"), &problem);
    QCOMPARE(
        problem, QStringLiteral("Alte .xls-Arbeitsmappen können nicht gelesen werden: die Liste als .xlsx speichern"));
    FileSystemProxyModel::importStartingList(workbook("bibzero.xlsx"), &problem);
    QVERIFY2(problem.startsWith(QStringLiteral("Zeile 2 von Blatt „Sheet“ ist kein Start")), qPrintable(problem));
    FileSystemProxyModel::importStartingList(workbook("gap.xlsx"), &problem);
    QCOMPARE(problem,
        QStringLiteral("Zeile 2 von Blatt „Sheet“ ist leer, aber es folgen weitere Zeilen: die leere Zeile entfernen"));
    FileSystemProxyModel::importStartingList(workbook("noonfraction.xlsx"), &problem);
    QVERIFY2(problem.startsWith(QStringLiteral("Zeile 1 von Blatt „Sheet“ hat als Startzeit eine bloße Zahl")),
        qPrintable(problem));
    FileSystemProxyModel::importStartingList(workbook("upper.XLSX"), &problem);
    QCOMPARE(problem, QStringLiteral("Die Datei enthält keine Startliste"));
    FileSystemProxyModel::importStartingList(workbook("datetimeconflict.xlsx"), &problem);
    QCOMPARE(problem,
        QStringLiteral("Zeile 2 von Blatt „Sheet“ hat eine Startzeit vom 14/12/2026, aber das Startdatum 15/12/2026: "
                       "die Daten müssen gleich sein"));
    QString notice;
    // The hidden-rows notice is translated as well and keeps its count of 3.
    FileSystemProxyModel::importStartingList(workbook("filtered.xlsx"), &problem, &notice);
    QCOMPARE(notice, QStringLiteral("Ausgeblendete Zeilen weggelassen: 3"));
    QCoreApplication::removeTranslator(&german);
}

VANTOR_TEST_CLASS(TestWorkbookImport)
#include "tst_workbookimport.moc"
