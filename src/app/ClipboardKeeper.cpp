#include "ClipboardKeeper.h"

#include "FirstCall.h"
#include "Platform.h"
#include "ProgramFolder.h"
#include "WindowDisplay.h"
#include "WindowStart.h"
#include "textfile.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace clipboardkeeper {

namespace {

constexpr const char* PlainText = "text/plain";
constexpr int TakeOverMilliseconds = 5000;

bool KeptFormat(const std::string& type)
{
    return type == PlainText || type == platform::ZentravixMimeType;
}

// The kept formats, served from memory; every read of the data by another
// program is told to onRead. Nothing is stored in QMimeData itself, so each
// read comes through retrieveData.
class ServedData : public QMimeData {
public:
    ServedData(const Formats& formats, std::function<void()> onRead) : onRead_(std::move(onRead))
    {
        for (const auto& [type, bytes] : formats) {
            types_.append(QString::fromStdString(type));
            bytes_.append(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        }
    }

    QStringList formats() const override { return types_; }
    bool hasFormat(const QString& type) const override { return types_.contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType metaType) const override
    {
        const qsizetype at = types_.indexOf(type);
        if (at < 0)
            return QVariant();
        if (onRead_)
            onRead_();
        if (metaType.id() == QMetaType::QString)
            return QString::fromUtf8(bytes_[at]);
        return bytes_[at];
    }

private:
    QStringList types_;
    QList<QByteArray> bytes_;
    std::function<void()> onRead_;
};

bool InProcessClipboard()
{
    return windowdisplay::ShowsNoWindow(QGuiApplication::platformName().toStdString());
}

bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Starts the keeper with input on its standard input: its own session (a
// caller's Ctrl+C or end of its terminal does not reach it), output to
// /dev/null (a caller reading the program's output to its end does not wait
// for the keeper) and no other open file. The pid in pid.
bool StartKeeper(const std::string& input, pid_t& pid)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    // The keeper serves on the platform this program runs on, however that
    // was named.
    std::string self = RunningExecutable().string();
    std::string option = "-platform";
    std::string platform = QGuiApplication::platformName().toStdString();
    std::string argument = KeeperArgument;
    char* argv[] = {self.data(), option.data(), platform.data(), argument.data(), nullptr};
    const int started = ::posix_spawn(&pid, self.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(fds[0]);
    if (started != 0) {
        ::close(fds[1]);
        return false;
    }
    // A keeper that ends before it has read everything must not end this
    // program by SIGPIPE.
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &before);
    const bool written = WriteAll(fds[1], input);
    ::close(fds[1]);
    ::sigaction(SIGPIPE, &before, nullptr);
    return written;
}

bool ReadAllInput(std::string& input)
{
    return textfile::appendAll(0, input, MostBytes + 1024);
}

} // namespace

std::string Encode(const Formats& formats)
{
    std::string out;
    for (const auto& [type, bytes] : formats)
        out += type + "\n" + std::to_string(bytes.size()) + "\n" + bytes;
    return out;
}

bool Decode(const std::string& input, Formats& formats)
{
    formats.clear();
    std::size_t at = 0, total = 0;
    while (at < input.size()) {
        const std::size_t typeEnd = input.find('\n', at);
        if (typeEnd == std::string::npos)
            return false;
        std::string type = input.substr(at, typeEnd - at);
        const std::size_t sizeEnd = input.find('\n', typeEnd + 1);
        if (!KeptFormat(type) || sizeEnd == std::string::npos || sizeEnd == typeEnd + 1 || sizeEnd - typeEnd > 11)
            return false;
        std::size_t size = 0;
        for (std::size_t i = typeEnd + 1; i < sizeEnd; ++i) {
            if (input[i] < '0' || input[i] > '9')
                return false;
            size = size * 10 + static_cast<std::size_t>(input[i] - '0');
        }
        total += size;
        if (total > MostBytes || input.size() - (sizeEnd + 1) < size)
            return false;
        formats.emplace_back(std::move(type), input.substr(sizeEnd + 1, size));
        at = sizeEnd + 1 + size;
    }
    return !formats.empty();
}

bool HandOver()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()) || InProcessClipboard())
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard->ownsClipboard() ? clipboard->mimeData() : nullptr;
    if (!data)
        return false;
    Formats formats;
    for (const char* type : {PlainText, platform::ZentravixMimeType})
        if (data->hasFormat(type)) {
            const QByteArray bytes = data->data(type);
            formats.emplace_back(type, std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        }
    const std::string input = Encode(formats);
    if (formats.empty() || input.size() > MostBytes)
        return false;
    pid_t pid = 0;
    if (!StartKeeper(input, pid))
        return false;
    // The keeper has it once this program no longer owns the clipboard.
    QElapsedTimer clock;
    clock.start();
    while (clipboard->ownsClipboard() && clock.elapsed() < TakeOverMilliseconds) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return false;  // the keeper ended without taking it
        QEventLoop wait;
        QTimer::singleShot(20, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return !clipboard->ownsClipboard();
}

int Keep(int& argc, char** argv)
{
    std::string input;
    Formats formats;
    if (!ReadAllInput(input) || !Decode(input, formats)) {
        std::fprintf(stderr, "Veltrano: the clipboard keeper got no clipboard data it could take.\n");
        return 2;
    }
    windowstart::Guard start(argc, argv, "Veltrano", firstcall::WithoutAWindow());
    QGuiApplication app(argc, argv);
    start.Started();
    if (InProcessClipboard())
        return 3;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // After a read the keeper ends once no further read came for a moment.
    QTimer readDone;
    readDone.setSingleShot(true);
    QObject::connect(&readDone, &QTimer::timeout, &app, &QCoreApplication::quit);
    clipboard->setMimeData(new ServedData(formats, [&readDone] { readDone.start(ReadGraceMilliseconds); }));
    // Something else put on the clipboard: nothing left to keep.
    QObject::connect(clipboard, &QClipboard::changed, &app, [clipboard, &app](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && !clipboard->ownsClipboard())
            app.quit();
    });
    QTimer::singleShot(KeepSeconds * 1000, &app, &QCoreApplication::quit);
    app.exec();
    return 0;
}

} // namespace clipboardkeeper
