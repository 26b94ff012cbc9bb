#include "platform/sdl/UrlOpener.h"

#include "platform/TextHelpers.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace platform
{
namespace
{

bool StartsWithIgnoringCase(const std::string& text, const char* prefix)
{
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i)
    {
        if (i >= text.size())
            return false;
        if (LowerAscii(text[i]) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

bool IsWebAddress(const std::string& url)
{
    std::size_t schemeLength = 0;
    if (StartsWithIgnoringCase(url, "http://"))
        schemeLength = 7;
    else if (StartsWithIgnoringCase(url, "https://"))
        schemeLength = 8;
    if (schemeLength == 0 || url.size() == schemeLength)
        return false;
    for (const char c : url)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

bool OpenWebAddress(const std::string& url)
{
    if (!IsWebAddress(url))
        return false;

    // Everything the child needs is made before fork: after it only async-signal-safe calls are allowed.
    std::string argument = url;
    char program[] = "xdg-open";
    char* const arguments[] = {program, &argument[0], nullptr};

    // The child starts the browser in a grandchild and leaves at once: we wait only for the child, and the
    // browser, orphaned, is reaped by init instead of lingering as our zombie.
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
        {
            ::execvp(program, arguments);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace platform
