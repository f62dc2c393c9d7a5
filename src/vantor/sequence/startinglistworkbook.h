#pragma once

#include <QCoreApplication>
#include <QJsonDocument>
#include <QString>

namespace Vl::Tavix3::UI {

// A starting list kept in a spreadsheet workbook: one start per row from row 1 down, the bib number
// in column 1, the start time of day in column 2 and an optional start date in column 3. A start-time
// cell that holds a date and a time gives the start's date when column 3 is empty. Empty rows may only
// follow the last start; hidden rows are not read.
class StartingListWorkbook
{
    Q_DECLARE_TR_FUNCTIONS(Vl::Tavix3::UI::StartingListWorkbook)

public:
    // The starting-list document of the workbook: its file name without the last suffix, a new braced
    // identifier and the starts read. A workbook that cannot be read gives the document without starts.
    // problem receives why the rows must not become the active starting list: the workbook cannot be
    // read, it holds no start, a row that holds values is not a start (a time that is a plain number,
    // a duration of a day or more or a time with a fraction of a second included), an empty row has
    // further rows after it, a row's date cannot be read, or a row's start-time cell is dated another
    // day than its start date. Rows after the first that is not a start
    // are never read. Hidden rows (a saved filter) are left out, and notice says how many.
    static QJsonDocument read(const QString& fileName, QString* problem = nullptr, QString* notice = nullptr);
};

} // namespace Vl::Tavix3::UI
