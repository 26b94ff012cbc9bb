#include "fuzz/support/FuzzSupport.h"

#include "src/Base/GameManager/PlayerChecksum.h"
#include "src/Base/GameManager/SPreferences.h"
#include "src/Screens/Level/CGameState.h"
#include "framework/services/XMLDocument.h"

#include <cstdlib>

// A player state file checked, read into a game state with its preferences, and saved back as the game saves
// it: whatever was read must be saved so that it passes the check on the next start.

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = fuzz::WriteInput("Player_state.xml", data, size);
    XMLDocument document("");
    document.Load(path);
    VerifyChecksum(document, "Data");
    CGameState state(path);
    SPreferences preferences;
    preferences.Load(document);

    const std::unique_ptr<XMLDocument> saved = state.MakeDocument();
    preferences.Save(*saved);
    AppendChecksum(*saved, "Data");
    const std::string savedPath = fuzz::InputFolder() + "saved_state.xml";
    if (!saved->Save(savedPath))
        std::abort();
    XMLDocument reloaded("");
    if (!reloaded.Load(savedPath) || !VerifyChecksum(reloaded, "Data"))
        std::abort();
    return 0;
}
