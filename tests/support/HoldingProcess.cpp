#include "tests/support/HoldingProcess.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace testing_support
{

pid_t StartHoldingProcess(const std::function<bool()>& take)
{
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    // Only this program holds the write end (later children drop it when they end or start another program), so
    // the child reads the end of it when the test program ends, however it ends.
    int lifeline[2];
    EXPECT_EQ(::pipe2(lifeline, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close(ready[0]);
        ::close(lifeline[1]);
        const char answer = take() ? 'y' : 'n';
        (void)::write(ready[1], &answer, 1);
        char none = 0;
        while (::read(lifeline[0], &none, 1) < 0 && errno == EINTR)
        {
        }
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(lifeline[0]);
    char answer = 0;
    EXPECT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(answer, 'y');
    return child;
}

} // namespace testing_support
