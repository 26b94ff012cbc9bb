#pragma once

#include <string>

//! A class in a library of its own whose script binding nothing in the test program refers to.
class CBindingProbe
{
public:
    std::string Answer() const;
};
