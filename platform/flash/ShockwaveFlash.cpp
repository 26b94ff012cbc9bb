#include "platform/flash/ShockwaveFlash.h"

namespace platform
{
namespace com
{

namespace
{

//! The Flash control's identifiers differ only in their first word.
constexpr GUID FlashGuid(std::uint32_t data1)
{
    return {data1, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
}

} // namespace

const GUID CLSID_ShockwaveFlash = FlashGuid(0xD27CDB6E);
const GUID IID_IShockwaveFlash = FlashGuid(0xD27CDB6C);
const GUID DIID__IShockwaveFlashEvents = FlashGuid(0xD27CDB6D);

} // namespace com
} // namespace platform
