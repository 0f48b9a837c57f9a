#include "AutomationTransport.h"

#include "AutomationMessage.h"
#include "CSVTiedosto.h"
#include "ProgramFolder.h"
#include "TextParsing.h"
#include "filewriter.h"
#include "textfile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

AutomationTransport::AutomationTransport(std::string folder) : programFolder(std::move(folder))
{
}

bool AutomationTransport::PlainTextSetting(bool present, double value)
{
    return !present || std::floor(value) == 1.0;
}

std::string AutomationTransport::CallFileName(int worker, int number)
{
    std::string folder = worker < 1 ? "fileautomation" : "fileautomation" + std::to_string(worker);
    return folder + "/call" + std::to_string(number) + ".dat";
}

std::string AutomationTransport::AnswerFileName(int worker, int number)
{
    std::string folder = worker < 1 ? "fileautomation" : "fileautomation" + std::to_string(worker);
    return folder + "/answer" + std::to_string(number) + ".dat";
}

AutomationTransport::~AutomationTransport()
{
    KeepCall();
}

int AutomationTransport::ReadAutomationCall(std::vector<std::string>& memo)
{
    memo.clear();
    lastError.clear();
    callTextProblem.clear();
    callNotRead = false;
    takenElsewhere = false;
    if (fileCallNumber >= 1) {
        KeepCall();
        const std::string path = ProgramFolderPath(programFolder, CallFileName(workerNumber, fileCallNumber));
        // Never through a link, without blocking on anything but a file (a
        // pipe under the name), and nothing read before its kind and size
        // are known.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) {
            const int error = errno;
            if (error == ENOENT || error == ENOTDIR)
                return 0;
            return NotAFile(path, UnopenedCallProblem(path, error));
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            const std::string problem = NotRegularProblem(opened.st_mode);
            ::close(fd);
            return NotAFile(path, problem);
        }
        // The call is taken by one copy only: another copy of the program
        // on the same folder that holds it runs it, and this one leaves it.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK) {
                ::close(fd);
                takenElsewhere = true;
                if (lastTakenElsewhere_ != fileCallNumber)
                    std::fprintf(stderr,
                                 "Veltrano: the automation call %s is being run by another copy of the program on "
                                 "this folder; this copy leaves it to that one.\n",
                                 path.c_str());
                lastTakenElsewhere_ = fileCallNumber;
                return 0;
            }
            // A file system without locks: read as it is.
        }
        // Taken once the other copy was done with it: already answered and
        // removed, or replaced by a newer file of the same name (read at the
        // next poll).
        struct stat now {};
        if (::fstat(fd, &opened) != 0 || opened.st_nlink == 0 || ::stat(path.c_str(), &now) != 0 ||
            now.st_dev != opened.st_dev || now.st_ino != opened.st_ino) {
            ::close(fd);
            return 0;
        }
        std::string bytes;
        if (opened.st_size > static_cast<off_t>(automation::MaxCallBytes)) {
            callTextProblem = TooLargeProblem(static_cast<unsigned long long>(opened.st_size));
            callNotRead = true;
        } else {
            const textfile::ReadEnd end = textfile::readToEnd(fd, bytes, automation::MaxCallBytes,
                                                              static_cast<std::size_t>(opened.st_size));
            if (end == textfile::ReadEnd::Failed) {
                lastError = "Cannot read the automation call " + path + ": " + std::strerror(errno);
                ::close(fd);
                return -1;
            }
            if (end == textfile::ReadEnd::Stopped) {
                // The program is to end: the call stays for the next start.
                ::close(fd);
                return 0;
            }
            if (end == textfile::ReadEnd::TooLarge) {
                // Grown past the limit while it was read.
                callTextProblem = TooLargeProblem(bytes.size());
                callNotRead = true;
                bytes.clear();
            } else {
                callTextProblem = automation::CallTextProblem(bytes);
            }
        }
        if (callTextProblem.empty()) {
            bool stopped = false;
            memo = automation::SplitText(bytes, &stopped);
            if (stopped) {
                // As a read stopped on request: the call stays for the next
                // start.
                ::close(fd);
                return 0;
            }
        }
        // A call file without a line is one that its writer has only just
        // created: deleting it now would lose the call being written into
        // it and leave caller and instance a number apart for good. It is
        // left for the next poll.
        if (memo.empty() && callTextProblem.empty()) {
            ::close(fd);
            return 0;
        }
        ++fileCallNumber;
        heldCall_ = path;
        heldRemovable_ = true;
        heldDescriptor_ = fd;
        heldDevice_ = static_cast<unsigned long long>(opened.st_dev);
        heldInode_ = static_cast<unsigned long long>(opened.st_ino);
        return 1;
    }
    if (!clipboard.read)
        return 0;
    memo = automation::SplitText(clipboard.read(plainTextClipboard));
    return memo.empty() ? 0 : 1;
}

std::string AutomationTransport::TooLargeProblem(unsigned long long size)
{
    return textfile::tooLargeText(size, automation::MaxCallBytes, "call");
}

std::string AutomationTransport::NotRegularProblem(unsigned mode)
{
    return "it is " + textfile::entryKindText(mode) +
           ", not a file; a call is a regular file, so nothing was read from it.";
}

std::string AutomationTransport::UnopenedCallProblem(const std::string& path, int error)
{
    if (const std::string link = textfile::symbolicLinkText(path); !link.empty())
        return "it is " + link + "; a call is a regular file written under its own name, and links are not followed.";
    return std::string("it cannot be opened (") + std::strerror(error) + ").";
}

int AutomationTransport::NotAFile(const std::string& path, const std::string& problem)
{
    // Answered as a call file that is not a call, with what it is; the
    // entry itself is left as it is (nothing of it is removed).
    callTextProblem = problem;
    callNotRead = true;
    ++fileCallNumber;
    heldCall_ = path;
    heldRemovable_ = false;
    return 1;
}

std::string AutomationTransport::HeldCallName() const
{
    if (heldCall_.empty())
        return "";
    return CallFileName(workerNumber, fileCallNumber - 1);
}

void AutomationTransport::KeepCall()
{
    heldCall_.clear();
    if (heldDescriptor_ >= 0)
        ::close(std::exchange(heldDescriptor_, -1));
}

void AutomationTransport::FinishCall()
{
    if (heldCall_.empty())
        return;
    const std::string path = heldCall_;
    // Removed while still locked: a copy that waits for the lock then
    // finds the file gone.
    struct stat st {};
    if (heldRemovable_ && ::stat(path.c_str(), &st) == 0 && static_cast<unsigned long long>(st.st_dev) == heldDevice_ &&
        static_cast<unsigned long long>(st.st_ino) == heldInode_ && ::unlink(path.c_str()) != 0 && errno != ENOENT)
        lastError = "Cannot delete the automation call " + path + ": " + std::strerror(errno);
    KeepCall();
}

int AutomationTransport::SendAutomationAnswer(const std::vector<std::string>& memo, int statusFlag)
{
    return SendAutomationAnswerText(automation::JoinLines(memo), statusFlag);
}

int AutomationTransport::SendAutomationAnswerText(const std::string& text, int statusFlag)
{
    lastError.clear();
    if (fileCallNumber >= 1 && statusFlag == 0) {
        std::string path = ProgramFolderPath(programFolder, AnswerFileName(workerNumber, fileCallNumber - 1));
        std::error_code error;
        std::filesystem::create_directories(textfile::folderOf(path), error);
        // The calling program reads the answer at once: it appears whole
        // (a temporary file and a rename), without waiting for the disk.
        // The answer's name is the program's own: never written through a
        // link, never onto a file of the installation.
        if (textfile::writeAtomic(path, text, textfile::Flush::NoWait, filewriter::Guard::Own) != 0) {
            const filewriter::Failure& failure = filewriter::lastFailure();
            lastError = "Cannot write the automation answer " + path + ": " +
                        (failure.why.empty() ? std::string(std::strerror(errno)) : failure.why);
            // The caller waits for this answer in vain: its call stays, to
            // be sent again.
            KeepCall();
            return -1;
        }
        ++answerFilesWritten;
        FinishCall();
        return 0;
    }
    if (!clipboard.write || !clipboard.write(text, plainTextClipboard)) {
        lastError = "Cannot put the automation answer on the clipboard";
        return -1;
    }
    return 0;
}

namespace automationlog {

void AddLine(CSVTiedosto& log, const std::string& line)
{
    if (log.GetRowCount(1) >= 20000) {
        log.DeleteGroup(1, 0);
        const std::string dashes(40, '-');
        log.AddRow(1, dashes);
        log.AddRow(1, "MAXIMUM LINES EXCEEDED, RESTARTED");
        log.AddRow(1, dashes);
    }
    log.AddRow(1, line);
}

int FirstFreeNumber(const std::string& folder, const std::string& prefix)
{
    for (int n = 1; n <= 998; ++n)
        if (!textfile::exists(textfile::join(folder, prefix + std::to_string(n) + ".txt")))
            return n;
    return 998;
}

int WriteLogFile(CSVTiedosto& log, int& counter, const std::string& prefix, const std::string& folder,
                 std::vector<std::string>& memo, const std::string& timeText)
{
    std::string name = prefix + std::to_string(counter) + ".txt";
    AddLine(log, name);
    ++counter;
    memo.push_back(timeText);
    AddLine(log, timeText);
    return textfile::writeLinesAtomic(textfile::join(folder, name), memo) == 0 ? 0 : -1;
}

int WriteLogText(CSVTiedosto& log, int& counter, const std::string& prefix, const std::string& folder,
                 const std::string& text, const std::string& timeText)
{
    std::string name = prefix + std::to_string(counter) + ".txt";
    AddLine(log, name);
    ++counter;
    AddLine(log, timeText);
    std::string content;
    content.reserve(text.size() + timeText.size() + 1);
    content += text;
    content += timeText;
    content += '\n';
    return textfile::writeAtomic(textfile::join(folder, name), content) == 0 ? 0 : -1;
}

int SaveCallsAndAnswers(const CSVTiedosto& log, const std::string& folder, std::vector<std::string>& memo)
{
    memo = log.Lines();
    int n = FirstFreeNumber(folder, "CallsAndAnswers");
    std::string path = textfile::join(folder, "CallsAndAnswers" + std::to_string(n) + ".txt");
    return textfile::writeLinesAtomic(path, memo) == 0 ? 0 : -1;
}

std::string TimeText()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%d.%m.%Y %H:%M:%S", &local);
    return buffer;
}

} // namespace automationlog
