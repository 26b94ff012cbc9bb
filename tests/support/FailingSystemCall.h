#pragma once

#include <functional>

namespace testing_support
{

//! Runs work on a thread of its own on which the system call number fails with error (a seccomp filter), as it
//! does on the threads and processes that thread starts; with flags, only calls whose third argument has one of
//! those bits set fail. The calling thread is left as it was.
void RunWithFailingSystemCall(long number, int error, const std::function<void()>& work, unsigned flags = 0);

} // namespace testing_support
