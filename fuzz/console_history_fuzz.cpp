#include "fuzz/support/FuzzSupport.h"

#include "framework/bellwright/CConsole.h"

// A console history file read by a new console; the position it names must land inside the history.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::WriteInput("ConsoleHistory.txt", data, size);
    Bellwright::CConsole console(path);
    if (console.GetHistoryPosition() > console.GetHistory().size())
        __builtin_trap();
    return 0;
}
