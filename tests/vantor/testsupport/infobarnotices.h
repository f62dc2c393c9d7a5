#pragma once

#include <QString>

class QSignalSpy;

namespace TestSupport {

// How many of the info bar's notices, as a spy on showInfoMessage recorded them, have the given text.
int noticesOf(const QSignalSpy& spy, const QString& text);

} // namespace TestSupport
