#include "platform/LogWriter.h"

#include "platform/Paths.h"

#include <cerrno>
#include <csignal>
#include <utility>

namespace platform
{
namespace
{

//! The answers of a stream that could only have taken the row by waiting, or has no one to take it.
bool WouldHaveToWait(int why)
{
    return why == EAGAIN || why == EWOULDBLOCK || why == ENXIO || why == EPIPE;
}

extern "C" void OnBrokenPipe(int) {}

} // namespace

LogWriter::LogWriter(DroppedNote note) : m_note(std::move(note)) {}

LogWriter::Result LogWriter::Start(const std::string& path, const std::string& page)
{
    m_dropped = 0;
    if (WriteFileAtomically(path, page))
        return Result::Written;
    // Refused as no regular file: a device or a FIFO takes the page as a log's row; anything else fails below.
    return errno == ENOTSUP ? Append(path, page) : Result::Failed;
}

LogWriter::Result LogWriter::Append(const std::string& path, const std::string& row)
{
    const bool written = m_dropped == 0 ? AppendToFile(path, row) : AppendToFile(path, m_note(m_dropped) + row);
    if (written)
    {
        m_dropped = 0;
        return Result::Written;
    }
    if (!WouldHaveToWait(errno))
        return Result::Failed;
    if (!row.empty())
        ++m_dropped;
    return Result::Dropped;
}

void IgnoreBrokenPipes()
{
    struct sigaction current = {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
        return; // set aside already, for the programs it starts too
    struct sigaction action = {};
    action.sa_handler = &OnBrokenPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGPIPE, &action, nullptr);
}

} // namespace platform
