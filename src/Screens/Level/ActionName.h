#pragma once

#include <string>

//! The name of a timed action added here: the source file, the line in parentheses, a blank, the function's
//! signature and ": ".
#define OAK_ACTION_NAME() (std::string(__FILE__) + "(" + std::to_string(__LINE__) + ") " + __PRETTY_FUNCTION__ + ": ")
