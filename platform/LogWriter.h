#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace platform
{

// Rows of a log, each appended to the log's file on its own (opened and closed for every row, so the log survives a
// crash). A regular file takes every row. A character device or a FIFO (a log to /dev/null, or to a program that
// reads it) never makes the game wait: a row that would have to wait (the FIFO's reader does not keep up, there is
// no reader, the reader went away) is dropped, and once rows go out again the log first says, once, how many were
// dropped, in the words its owner gives.
class LogWriter
{
public:
    enum class Result
    {
        Written, //!< every byte went in
        Dropped, //!< the stream could not take it without waiting: the row is counted and dropped
        Failed,  //!< the file cannot be written (errno says why)
    };
    //! The note that goes in front of the first row written after count rows were dropped.
    using DroppedNote = std::function<std::string(std::size_t count)>;

    explicit LogWriter(DroppedNote note);

    //! Makes the file at path a new log holding page: a regular file (or nothing) is replaced whole
    //! (WriteFileAtomically), a character device or a FIFO gets page as a row. Nothing counts as dropped before.
    Result Start(const std::string& path, const std::string& page);
    //! Appends row (and the dropped rows' note, when one is due) to the file at path.
    Result Append(const std::string& path, const std::string& row);

private:
    DroppedNote m_note;
    std::size_t m_dropped = 0;
};

//! A write into a FIFO or a socket whose reader went away fails with EPIPE instead of ending the process: a log's
//! reader that goes away costs rows, never the game. For the whole process; a program it starts gets the default
//! again, as the signal is caught rather than set aside (unless it was set aside when the process started).
void IgnoreBrokenPipes();

} // namespace platform
