// Headless services for tests: dialogs answered by a script, a clipboard in
// memory, a timer fired by hand and a launcher that records instead of
// starting anything. None of them blocks or touches the desktop.
#pragma once

#include "Platform.h"

#include <deque>
#include <map>

namespace platform {

// Answers messages from answers and file dialogs from files, in order; an
// empty script gives the default answer and cancels file dialogs. Every
// request is kept for the test to read.
class ScriptedDialogs : public Dialogs {
public:
    std::deque<int> answers;
    std::deque<std::string> files;  // "" cancels that dialog

    std::vector<MessageRequest> messages;      // shown messages, in order
    std::vector<FileRequest> fileRequests;     // shown file dialogs, in order
    std::vector<std::string> suppressed;       // automation mode's hidden boxes

    ScriptedDialogs();

protected:
    int ShowMessage(const MessageRequest& request) override;
    bool ShowOpenFile(const FileRequest& request, std::string& path) override;
    bool ShowSaveFile(const FileRequest& request, std::string& path) override;

private:
    bool NextFile(const FileRequest& request, std::string& path);
};

class MemoryClipboard : public Clipboard {
public:
    std::string Text() const override;
    bool SetText(const std::string& text) override;
    bool HasData(const std::string& mimeType) const override;
    std::string Data(const std::string& mimeType) const override;
    bool AddData(const std::string& mimeType, const std::string& bytes) override;

    std::map<std::string, std::string> formats;  // "text/plain" holds the text
};

// Ticks only when the test calls Fire().
class ManualTimer : public Timer {
public:
    void Start(int intervalMilliseconds) override;
    void Stop() override { active_ = false; }
    bool Active() const override { return active_; }
    int Interval() const override { return interval_; }
    // One tick while active (and not already ticking); true when onTick ran.
    bool Fire();

private:
    bool active_ = false;
    int interval_ = 0;
};

class RecordingLauncher : public Launcher {
public:
    struct Started {
        std::string program;  // the resolved executable
        std::vector<std::string> arguments;
        std::string workingFolder;
        Ended ended;  // for a program started to be told its end: the test tells it
    };
    std::vector<std::string> opened;  // documents and addresses handed on
    std::vector<Started> started;
    bool succeed = true;  // what Open and Start report
    // What Open reports besides: false stands for a desktop without a file
    // launcher (no xdg-open), where programs still start.
    bool opens = true;
    // Programs started watched get ids 1, 2, ... (their place in started);
    // they run until the test puts their id here.
    std::vector<long long> ended;

    bool ProgramRunning(long long id) const override;

protected:
    bool Open(const std::string& target, bool webAddress) override;
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& workingFolder) override;
    bool StartWatched(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder, long long& id) override;
    bool StartTold(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingFolder, Ended ended) override;
};

} // namespace platform
