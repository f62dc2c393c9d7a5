#pragma once

#include <QString>

class QFile;

namespace Vl::Tavix3::UI {

// Appends text lines to a file so that the file only ever holds whole lines, also on a full
// disk: each line is one write, and a line the disk takes only in part is cut back out of the
// file, so that nothing is glued onto a piece of it. The caller keeps a line that was refused.
class LineAppender
{
public:
    // Opens file for appending in text mode, without a write buffer (a buffer would keep the rest
    // of a refused line and write it, glued to a later one, when space returns).
    static bool open(QFile& file);
    // Appends line and a line end to a file opened by open(); false when the line is not in the
    // file, with the reason in error.
    static bool append(QFile& file, const QString& line, QString* error = nullptr);
};

} // namespace Vl::Tavix3::UI
