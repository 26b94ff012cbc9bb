#include "tests/support/HoldingProcess.h"

#include "tests/support/TestChild.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace testing_support
{

pid_t StartHoldingProcess(const std::function<bool()>& take)
{
    int ready[2];
    EXPECT_EQ(::pipe(ready), 0);
    const pid_t child = ForkTestChild();
    if (child == 0)
    {
        ::close(ready[0]);
        const char answer = take() ? 'y' : 'n';
        (void)::write(ready[1], &answer, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char answer = 0;
    EXPECT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(answer, 'y');
    return child;
}

} // namespace testing_support
