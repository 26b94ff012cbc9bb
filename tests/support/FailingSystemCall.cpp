/*
 * Builds a classic BPF seccomp program and installs it on a new thread, so only that thread, and
 * what it starts, sees the chosen system call fail with the given errno.
 */
#include "tests/support/FailingSystemCall.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <thread>
#include <vector>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

namespace testing_support
{

namespace
{

//! The filter: fail the call (when its third argument has one of flags, if any), allow every other.
std::vector<sock_filter> FailingFilter(long number, int error, unsigned flags)
{
    // Jump offsets count skipped instructions: with no flags, a different call number skips the
    // one errno return to reach allow; with flags, it also skips the argument load and the bit
    // test, 3 in all.
    const unsigned char skipToAllow = flags ? 3 : 1;
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(number), 0, skipToAllow),
    };
    if (flags)
    {
        // The argument's low half, on a little-endian machine.
        program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args) + 2 * sizeof(__u64)));
        // If any flag bit is set, the filter falls through to the errno return; otherwise it skips
        // one instruction to allow.
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, flags, 0, 1));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)));
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return program;
}

} // namespace

void RunWithFailingSystemCall(long number, int error, const std::function<void()>& work, unsigned flags)
{
    std::vector<sock_filter> filter = FailingFilter(number, error, flags);
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    std::thread(
        [&]
        {
            // An unprivileged thread needs no-new-privs before it may install a filter; a failed
            // ASSERT returns from the lambda, so work does not run.
            ASSERT_EQ(::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0), 0);
            ASSERT_EQ(::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program), 0);
            work();
        })
        .join();
}

} // namespace testing_support
