#include "framework/services/CGameLog.h"

#include "framework/services/MachineDescription.h"

#include "platform/LogWriter.h"
#include "platform/Paths.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace
{

CGameLog* s_instance = nullptr;

void DeleteGameLog()
{
    platform::SetLinkReporter(nullptr);
    delete s_instance;
    s_instance = nullptr;
}

const char* const kPageHead = "<html>\n<head>\n<title>Game log</title></head>\n<body>\n"
                              "\t\t<P><FONT face=\"Arial\" color=\"#999999\">\n"
                              "\t\t\t<TABLE id=\"Table1\" cellSpacing=\"0\" cellPadding=\"0\" border=\"0\">\n"
                              "\t\t\t\t<TBODY>\n";
const char* const kTrailer = "</TBODY></TABLE></FONT><FONT color=\"#999999\"></P></FONT></body></html>";
const char* const kRunMarker = "Computername:";
//! Closes the start block's computer name, OS and video cells.
const std::string kCellEnd = "</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n";
const std::size_t kPageHeadLines = 7;
const int kRunsKept = 5;
//! Rows kept until the log starts; a program that never starts its log holds no more than these.
const std::size_t kMostRowsBeforeStart = 1000;

const char* const kInfoLabel = "\t\t<STRONG><FONT color=\"black\">Info:</FONT>\n\t\t</STRONG></FONT>";
const char* const kDebugLabel = "\t\t<STRONG><FONT color=\"green\">Debug:</FONT>\n\t\t</STRONG></FONT>";
const char* const kErrorLabel = "\t\t<STRONG><FONT color=\"red\">Error:</FONT>\n\t\t</STRONG></FONT>";
const char* const kWarningLabel = "\t\t<STRONG><FONT color=\"blue\">Warning:</FONT>\n\t\t</STRONG></FONT>";

std::string TwoDigits(int value)
{
    return (value < 10 ? "0" : "") + ToString(value);
}

std::tm LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    return *std::localtime(&now);
}

// "05.03.2010, 09:07"
std::string DateText(const std::tm& time)
{
    return TwoDigits(time.tm_mday) + "." + TwoDigits(time.tm_mon + 1) + "." + ToString(time.tm_year + 1900) + ", " +
           TwoDigits(time.tm_hour) + ":" + TwoDigits(time.tm_min);
}

// videoAt: where the video text starts within the block.
std::string StartBlock(const std::tm& time, const SMachineDescription& machine, std::size_t& videoAt)
{
    const std::string hyphens(224, '-');
    const std::string separator =
        "\t\t\t\t\t<TR>\n\t\t\t\t\t\t<TD colSpan=\"2\" height=\"19\"><FONT color=\"#999999\" size=\"2\">" + hyphens +
        "</FONT>\n\t\t\t</TD></TR>\n";
    const std::string cellStart = "\t\t\t<TR>\n\t\t\t\t<TD width=\"96\" colSpan=\"2\" height=\"1\">\n";
    const std::string cellEnd = kCellEnd;
    const std::string shortCellEnd = "</FONT></P>\n\t\t\t\t</TD>\n</TR>\n";
    const std::string text = "\t\t\t\t\t<P><FONT color=\"black\" size=\"2\">";

    const std::string beforeVideo = separator + cellStart + "\t\t\t\t\t<P><STRONG><FONT color=\"black\" size=\"2\">" +
                                    DateText(time) + "</FONT></STRONG></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n" + separator +
                                    cellStart + text + "Computername: " + machine.computerName + cellEnd + cellStart +
                                    text + "OS: " + machine.os + cellEnd + cellStart + text +
                                    "Language: " + machine.language + shortCellEnd + cellStart + text +
                                    "Processor: " + machine.processor + shortCellEnd + cellStart + text + "Video: ";
    videoAt = beforeVideo.size();
    return beforeVideo + machine.video + cellEnd + "\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" height=\"1\">\n" + text +
           "Memory status: " + machine.memory +
           "\t\t\t\t\t</FONT></P>\n\t\t\t\t</TD>\n\t\t\t</TR>\n"
           "\t\t\t<TR>\n\t\t\t\t<TD colSpan=\"2\" height=\"17\"><FONT color=\"#999999\" size=\"2\">" +
           hyphens + "</FONT>\n\t\t\t\t</TD>\n\t\t\t</TR>\n";
}

std::string EntryRow(const std::tm& time, const char* label, const std::string& message)
{
    return "<TR>\n\t<TD width=\"12\" height=\"8\" valign=\"TOP\"><FONT color=\"#999999\" size=\"2\">\n" +
           TwoDigits(time.tm_hour) + ":" + TwoDigits(time.tm_min) + ":" + TwoDigits(time.tm_sec) + ":  " +
           "\t\t</FONT></TD>\t<TD width=\"1800\" height=\"8\"><FONT size=\"2\">\n\t<FONT color=\"black\" "
           "size=\"2\">\n" +
           label + message + "\t</FONT></TD>\n</TR>\n";
}

//! What a log that is a FIFO says once its reader takes rows again.
std::string DroppedRowsNote(std::size_t count)
{
    return ToString(count) + (count == 1 ? " row" : " rows") +
           " of the log went nowhere: its reader did not take them in time, and the game does not wait for it";
}

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string ReadWholeFile(const std::string& path)
{
    std::string text;
    platform::ReadRegularFile(path, text);
    return text;
}

// A run that crashed while writing leaves a file without its closing tags, perhaps ending inside a row: keep
// what stands before the last complete row and close the page again.
std::string RepairedLog(const std::string& text)
{
    if (EndsWith(text, kTrailer))
        return text;
    const std::string rowEnd = "</TR>\n";
    const std::size_t lastRowEnd = text.rfind(rowEnd);
    if (lastRowEnd == std::string::npos)
        return std::string();
    return text.substr(0, lastRowEnd + rowEnd.size()) + kTrailer;
}

// Lines keep their "\n"; the text after the last "\n" is the last line.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size())
    {
        const std::size_t newline = text.find('\n', begin);
        const std::size_t end = newline == std::string::npos ? text.size() : newline + 1;
        lines.push_back(text.substr(begin, end - begin));
        begin = end;
    }
    return lines;
}

// The rows of the last five runs: from the row holding the fifth "Computername:" from the end (its date and
// separator rows are dropped) up to the line before the old trailer.
std::string KeptRows(const std::string& oldText)
{
    if (oldText.find(kRunMarker) == std::string::npos)
        return std::string();
    const std::vector<std::string> lines = SplitLines(oldText);
    if (lines.size() < 2)
        return std::string();
    const std::size_t last = lines.size() - 2;
    std::size_t first = kPageHeadLines;
    int runs = 0;
    for (std::size_t index = last + 1; index-- > kPageHeadLines;)
    {
        if (lines[index].find(kRunMarker) != std::string::npos && ++runs == kRunsKept)
        {
            first = index - 2;
            break;
        }
    }
    std::string kept;
    for (std::size_t index = first; index <= last; ++index)
        kept += lines[index];
    return kept;
}

} // namespace

CGameLog* CGameLog::Instance()
{
    if (!s_instance)
    {
        s_instance = new CGameLog();
        std::atexit(&DeleteGameLog);
        // A link that the file functions do not follow is worth a row: the game treats the name as missing.
        platform::SetLinkReporter([](const std::string& text) { Instance()->Warning(text); });
    }
    return s_instance;
}

CGameLog::CGameLog()
    : m_stream([](std::size_t count)
               { return EntryRow(LocalTimeNow(), kWarningLabel, DroppedRowsNote(count)); })
{
}

void CGameLog::SetFileName(const std::string& path)
{
    // A log of another file is not started yet: its rows wait for its Start, never go to the file before.
    if (!path.empty() && path != m_fileName)
        m_trailer.clear();
    m_fileName = path;
}

void CGameLog::SetMachineDescriber(MachineDescriber describer)
{
    m_describeMachine = std::move(describer);
}

void CGameLog::Start()
{
    m_trailer.clear();
    if (m_fileName.empty())
        return;
    const std::string path = platform::ResolvePath(m_fileName);
    // Anything but a regular file there (a FIFO, a link to a device) is not read.
    std::string oldText;
    const bool oldLogRead = platform::ReadRegularFile(path, oldText) != platform::FileState::Unreadable;
    oldText = RepairedLog(oldText);
    const SMachineDescription machine = m_describeMachine ? m_describeMachine() : DescribeMachine();
    const std::string kept = kPageHead + KeptRows(oldText);
    std::size_t videoAt = 0;
    const std::string content = kept + StartBlock(LocalTimeNow(), machine, videoAt) + m_rowsBeforeStart + kTrailer;
    // The new file replaces the old one whole, so a crash during the start never leaves a broken log; a device or a
    // FIFO gets the page as it stands, unless it would have to wait for it.
    if (m_stream.Start(path, content) == platform::LogWriter::Result::Failed)
    {
        std::fprintf(stderr, "Failed to start the log %s: %s\n", path.c_str(), std::strerror(errno));
        return;
    }
    m_rowsBeforeStart.clear();
    m_rowCountBeforeStart = 0;
    m_trailer = kTrailer;
    m_videoAt = kept.size() + videoAt;
    m_video = machine.video;
    if (oldLogRead)
        return;
    std::string written;
    if (platform::ReadRegularFile(path, written) == platform::FileState::Read)
        Warning("The old log " + path + " is not a regular file that can be read; a new log replaces it");
    else
        Warning("The log " + path + " is not a regular file: the log is written to it as it stands");
}

void CGameLog::SetVideo(const std::string& text)
{
    if (m_fileName.empty() || m_trailer.empty() || text == m_video)
        return;
    const std::string path = platform::ResolvePath(m_fileName);
    std::string content = ReadWholeFile(path);
    // Entries only ever go after the start block, so the line stands where Start wrote it, unless another
    // writer replaced the file; then it is left alone.
    const std::string oldLine = m_video + kCellEnd;
    if (content.size() < m_videoAt || content.compare(m_videoAt, oldLine.size(), oldLine) != 0)
        return;
    content.replace(m_videoAt, m_video.size(), text);
    if (platform::WriteFileAtomically(path, content))
        m_video = text;
}

void CGameLog::Info(const std::string& message)
{
    WriteEntry(kInfoLabel, message);
}

void CGameLog::Debug(const std::string& message)
{
    WriteEntry(kDebugLabel, message);
}

void CGameLog::Error(const std::string& message)
{
    if (!WriteEntry(kErrorLabel, message))
        std::fprintf(stderr, "Error: %s\n", message.c_str());
}

void CGameLog::Warning(const std::string& message)
{
    WriteEntry(kWarningLabel, message);
}

bool CGameLog::WriteEntry(const char* label, const std::string& message)
{
    if (m_trailer.empty())
    {
        KeepUntilStart(EntryRow(LocalTimeNow(), label, message));
        return true;
    }
    if (m_fileName.empty())
        return false;
    std::FILE* file = platform::OpenRegularFile(m_fileName, "rb+");
    if (!file)
        return errno == EINVAL && m_stream.Append(m_fileName, EntryRow(LocalTimeNow(), label, message)) ==
                                      platform::LogWriter::Result::Written;
    // The row goes in front of the closing tags, which follow it again. Should the file not end with them
    // (another writer, a full disk), the row is appended instead of overwriting what is there.
    const long trailerSize = static_cast<long>(m_trailer.size());
    std::string tail(m_trailer.size(), '\0');
    const bool endsWithTrailer = std::fseek(file, -trailerSize, SEEK_END) == 0 &&
                                 std::fread(&tail[0], 1, tail.size(), file) == tail.size() && tail == m_trailer;
    const std::string text = EntryRow(LocalTimeNow(), label, message) + m_trailer;
    bool written = std::fseek(file, endsWithTrailer ? -trailerSize : 0, SEEK_END) == 0 &&
                   std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fclose(file) == 0 && written;
    return written;
}

void CGameLog::KeepUntilStart(const std::string& row)
{
    if (m_rowCountBeforeStart == kMostRowsBeforeStart)
        return;
    m_rowsBeforeStart += row;
    ++m_rowCountBeforeStart;
}
