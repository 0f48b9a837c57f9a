/*
 * Stands in for desktop services by recording each request and answering from fields the test
 * sets. Dialogs take their answers from queues, the clipboard is a map, and the timer and launcher
 * act only on what the test calls or fills in.
 */
#include "Headless.h"

#include <algorithm>

namespace platform {

ScriptedDialogs::ScriptedDialogs()
{
    onSuppressed = [this](const std::string& text) { suppressed.push_back(text); };
}

int ScriptedDialogs::ShowMessage(const MessageRequest& request)
{
    messages.push_back(request);
    // An unscripted message uses up nothing; a scripted answer is not compared with the request.
    if (answers.empty())
        return DefaultAnswer(request);
    int answer = answers.front();
    answers.pop_front();
    return answer;
}

bool ScriptedDialogs::NextFile(const FileRequest& request, std::string& path)
{
    fileRequests.push_back(request);
    if (files.empty())
        return false;
    std::string next = files.front();
    files.pop_front();
    // The empty entry has already been taken, so files "" and "a.csv" cancel the first dialog and
    // answer the second. path stays unchanged on a cancel.
    if (next.empty())
        return false;
    path = next;
    return true;
}

bool ScriptedDialogs::ShowOpenFile(const FileRequest& request, std::string& path)
{
    return NextFile(request, path);
}

bool ScriptedDialogs::ShowSaveFile(const FileRequest& request, std::string& path)
{
    return NextFile(request, path);
}

std::string MemoryClipboard::Text() const
{
    return Data("text/plain");
}

bool MemoryClipboard::SetText(const std::string& text)
{
    // Drops the other formats too, so AddData has to come after SetText to add to it.
    formats.clear();
    formats["text/plain"] = text;
    return true;
}

bool MemoryClipboard::HasData(const std::string& mimeType) const
{
    return formats.count(mimeType) != 0;
}

std::string MemoryClipboard::Data(const std::string& mimeType) const
{
    auto it = formats.find(mimeType);
    return it == formats.end() ? std::string() : it->second;
}

bool MemoryClipboard::AddData(const std::string& mimeType, const std::string& bytes)
{
    formats[mimeType] = bytes;
    return true;
}

void ManualTimer::Start(int intervalMilliseconds)
{
    interval_ = intervalMilliseconds;
    active_ = true;
}

bool ManualTimer::Fire()
{
    // InTick keeps a handler that calls Fire from starting a second tick inside the first.
    if (!active_ || InTick() || !onTick)
        return false;
    Tick();
    return true;
}

bool RecordingLauncher::Open(const std::string& target, bool)
{
    opened.push_back(target);
    return succeed && opens;
}

bool RecordingLauncher::Start(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder)
{
    started.push_back({program, arguments, workingFolder, {}});
    return succeed;
}

bool RecordingLauncher::StartWatched(const std::string& program, const std::vector<std::string>& arguments,
                                     const std::string& workingFolder, long long& id)
{
    const bool started = Start(program, arguments, workingFolder);
    // Failed starts are recorded as well and use up a number: if the first fails, the next gets id
    // 2. The parameterless this-> is needed as the local started hides the list.
    id = started ? static_cast<long long>(this->started.size()) : 0;
    return started;
}

bool RecordingLauncher::StartTold(const std::string& program, const std::vector<std::string>& arguments,
                                  const std::string& workingFolder, Ended ended)
{
    // The callback is only stored, even when the start reports failure.
    started.push_back({program, arguments, workingFolder, std::move(ended)});
    return succeed;
}

bool RecordingLauncher::ProgramRunning(long long id) const
{
    // An id that was never given out also counts as running.
    return std::find(ended.begin(), ended.end(), id) == ended.end();
}

} // namespace platform
