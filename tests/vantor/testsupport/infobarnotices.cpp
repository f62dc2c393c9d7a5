/*
 * Counts the recorded emissions whose first argument, read as a string, equals the text.
 */
#include "testsupport/infobarnotices.h"

#include <QSignalSpy>

namespace TestSupport {

int noticesOf(const QSignalSpy& spy, const QString& text)
{
    int count = 0;
    for (const QList<QVariant>& notice : spy) {
        if (notice.at(0).toString() == text)
            ++count;
    }
    return count;
}

} // namespace TestSupport
