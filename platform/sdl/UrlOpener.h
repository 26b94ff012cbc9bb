#pragma once

#include <string>

// Opening a web address in the user's browser through xdg-open. Only http and https addresses are opened,
// so text from data files or scripts can never run a program or open a local file.

namespace platform
{

//! True for "http://..." and "https://..." (scheme in any letter case) without spaces or control characters.
bool IsWebAddress(const std::string& url);

//! Starts xdg-open with url (UTF-8) as its one argument, without a shell and without waiting for it; false
//! when url is not a web address or the program could not be started.
bool OpenWebAddress(const std::string& url);

} // namespace platform
