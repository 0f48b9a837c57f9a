// The platform services on Qt: message boxes and file dialogs, the system
// clipboard, QTimer and the desktop's document opener and process starter.
// A QApplication must exist before any of them is used; they belong to the
// user-interface thread.
#pragma once

#include "Platform.h"

#include <memory>

class QComboBox;
class QTimer;
class QWidget;

namespace platform {

class QtDialogs : public Dialogs {
public:
    // Boxes and dialogs are modal to the parent (null: to the application).
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

protected:
    int ShowMessage(const MessageRequest& request) override;
    bool ShowOpenFile(const FileRequest& request, std::string& path) override;
    bool ShowSaveFile(const FileRequest& request, std::string& path) override;

private:
    QWidget* parent_;
};

// The application's clipboard. Offscreen it is private to the process.
class QtClipboard : public Clipboard {
public:
    std::string Text() const override;
    bool SetText(const std::string& text) override;
    bool HasData(const std::string& mimeType) const override;
    std::string Data(const std::string& mimeType) const override;
    bool AddData(const std::string& mimeType, const std::string& bytes) override;
};

class QtTimer : public Timer {
public:
    QtTimer();
    ~QtTimer() override;
    void Start(int intervalMilliseconds) override;
    void Stop() override;
    bool Active() const override;
    int Interval() const override;

private:
    std::unique_ptr<QTimer> timer_;
};

// Documents and addresses through the desktop's launcher (xdg-open, whose
// failure is told through the current dialogs once it ends; elsewhere
// QDesktopServices::openUrl), programs through QProcess::startDetached with
// an argument list.
class QtLauncher : public Launcher {
public:
    // The process id still names a live process.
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

// One set of the Qt services, for the program's start-up to own and install.
struct QtServices {
    explicit QtServices(QWidget* dialogParent = nullptr) : dialogs(dialogParent) {}
    // Makes these the current services (timers made as QtTimer).
    void Install();

    QtDialogs dialogs;
    QtClipboard clipboard;
    QtLauncher launcher;
};

} // namespace platform
