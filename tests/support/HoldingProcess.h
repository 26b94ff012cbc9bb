#pragma once

#include <functional>

#include <sys/types.h>

namespace testing_support
{

//! Forks a process that runs take (e.g. takes a lock) and then waits until it is killed; returns its pid once take
//! has run. The test fails when take reports false. The caller kills and reaps the process; it dies with the
//! test program at the latest.
pid_t StartHoldingProcess(const std::function<bool()>& take);

} // namespace testing_support
