#include "tests/support/TestChild.h"

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace testing_support
{

pid_t ForkTestChild()
{
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    // The signal comes when the thread that forked ends; the test programs fork on their main thread. A parent
    // that ended before the request was made is caught by the check after it.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
        ::_exit(127);
    return 0;
}

} // namespace testing_support
