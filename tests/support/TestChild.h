#pragma once

#include <sys/types.h>

namespace testing_support
{

//! fork(), for a child of the test program that must not outlive it: the child is killed when the test program
//! ends, however it ends (a failed assertion that skips the test's own kill, a crash, the time limit of ctest or
//! a kill by hand). Returns as fork does; in the child, 0.
pid_t ForkTestChild();

} // namespace testing_support
