/*
 * Gives the fixed answer a script reads to see that the binding was registered.
 */
#include "tests/framework/services/bindingprobe/CBindingProbe.h"

std::string CBindingProbe::Answer() const
{
    return "bound";
}
