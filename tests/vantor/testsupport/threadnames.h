#pragma once

#include <QString>

namespace TestSupport {

// How many threads of this process run under a name that begins with the prefix (cut as the kernel
// cuts names, to 15 characters).
int threadsNamed(const QString& prefix);

} // namespace TestSupport
