#include "testsupport/tiedprocess.h"

#include <csignal>
#include <sys/prctl.h>

namespace TestSupport {

// Runs in the child, between fork and exec.
void TiedProcess::setupChildProcess() { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }

} // namespace TestSupport
