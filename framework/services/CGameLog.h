#pragma once

#include "platform/LogWriter.h"

#include <functional>
#include <locale>
#include <sstream>
#include <string>

//! What the start block of each run says about the machine.
struct SMachineDescription
{
    std::string computerName;
    std::string os;
    std::string language;
    std::string processor;
    std::string video;
    std::string memory;
};

//! The game's diagnostic log, an HTML page ("Log.html" in the save folder). Each entry is one table row with the
//! time of day and a coloured level; the file is complete HTML again after every entry, and each start keeps the
//! rows of the five runs before it.
class CGameLog
{
public:
    using MachineDescriber = std::function<SMachineDescription()>;

    //! The instance, created on first call; never null. Deleted at exit.
    static CGameLog* Instance();

    //! Another file than the current one counts as not started until the next Start; the empty name keeps the
    //! log as it is, without a file.
    void SetFileName(const std::string& path);
    const std::string& GetFileName() const { return m_fileName; }

    //! Where Start takes the machine description from (DescribeMachine unless set; tests install fakes).
    void SetMachineDescriber(MachineDescriber describer);

    //! Rewrites the file for a new run: page head, the rows of at most five earlier runs, a new start block and
    //! the rows written since the last start. A character device or a FIFO under the name takes the page and
    //! every row as it stands (a log to /dev/null is silenced), but never makes the game wait: what it cannot take
    //! at once is dropped, and a Warning row says how many rows were dropped once rows go in again (LogWriter).
    //! Nothing is written when the file cannot be created (standard error says why); the log then counts as not
    //! started.
    void Start();

    //! Replaces the video text of this run's start block: the graphics device is made after the log starts.
    //! Nothing happens before Start, or when the file no longer holds the block Start wrote.
    void SetVideo(const std::string& text);

    // One row each. Rows written while the log is not started are kept (the first thousand) and written by the
    // next Start; after a Start they are dropped without a file name, or when the file cannot be written. An
    // error that cannot be written goes to standard error instead, so that no failure passes unsaid.
    void Info(const std::string& message);
    void Debug(const std::string& message);
    void Error(const std::string& message);
    void Warning(const std::string& message);

private:
    CGameLog();

    //! False when the row is lost: the log is started but its file cannot be written.
    bool WriteEntry(const char* label, const std::string& message);
    void KeepUntilStart(const std::string& row);

    std::string m_fileName; //!< full path of the log file; empty until set
    std::string m_trailer;  //!< closing tags of the page; empty until Start
    MachineDescriber m_describeMachine;
    std::size_t m_videoAt = 0;     //!< where the start block's video text begins in the file
    std::string m_video;           //!< the video text the file holds there
    std::string m_rowsBeforeStart; //!< rows written while the log was not started
    std::size_t m_rowCountBeforeStart = 0;
    platform::LogWriter m_stream; //!< starts the file, and writes a device or a FIFO under its name
};

//! value as a standard text stream writes it (numbers in the classic locale).
template <class T> std::string ToString(const T& value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}
