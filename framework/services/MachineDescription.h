#pragma once

#include "framework/services/CGameLog.h"

#include <cstdint>
#include <string>

// The texts of the game log's start block, read from the running system.

std::string GetComputerNameString(); //!< host name; empty when unknown
std::string GetOSVersionString();    //!< distribution and kernel; "Unknown" when neither can be read
std::string GetLanguageString();     //!< the user's locale, e.g. "en_US.UTF-8"
std::string GetProcessorString();    //!< model name and "~<MHz> Mhz"
std::string GetVideoString();        //!< renderer, driver, version and texture stages; empty before a device
std::string GetMemoryStatusString(); //!< physical and virtual memory in mb

//! "physical %.1f mb (available %.1f mb), virtual %.1f mb (available %.1f mb)" from byte counts.
std::string FormatMemoryStatus(std::uint64_t physicalBytes, std::uint64_t physicalAvailableBytes,
                               std::uint64_t virtualBytes, std::uint64_t virtualAvailableBytes);

//! All six texts above.
SMachineDescription DescribeMachine();
