#pragma once

#include <functional>

#include <sys/types.h>

namespace testing_support
{

//! Forks a process that runs take (e.g. takes a lock) and then waits until it is killed; returns its pid once take
//! has run. The test fails when take reports false. The caller kills and reaps the process; should the test program
//! end first (a failed assertion that skips the kill, a crash, a time limit), the process ends with it. Each one
//! keeps a descriptor open in the test program.
pid_t StartHoldingProcess(const std::function<bool()>& take);

} // namespace testing_support
