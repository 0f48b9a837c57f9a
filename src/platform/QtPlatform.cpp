#include "QtPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <QUrl>

#include <memory>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

QString q(const std::string& s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::string s(const QString& q)
{
    return q.toUtf8().toStdString();
}

QClipboard* systemClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

QString startFolder(const FileRequest& request)
{
    if (request.fileName.empty())
        return q(request.folder);
    if (request.folder.empty())
        return q(request.fileName);
    return q(request.folder + "/" + request.fileName);
}

} // namespace

// ---------------------------------------------------------------- dialogs

int QtDialogs::ShowMessage(const MessageRequest& request)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (request.icon) {
    case Icon::None: icon = QMessageBox::NoIcon; break;
    case Icon::Information: icon = QMessageBox::Information; break;
    case Icon::Warning: icon = QMessageBox::Warning; break;
    case Icon::Error: icon = QMessageBox::Critical; break;
    case Icon::Question: icon = QMessageBox::Question; break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (request.buttons) {
    case Buttons::Ok: buttons = QMessageBox::Ok; break;
    case Buttons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Buttons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case Buttons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    }
    auto toButton = [](int answer) {
        switch (answer) {
        case AnswerCancel: return QMessageBox::Cancel;
        case AnswerYes: return QMessageBox::Yes;
        case AnswerNo: return QMessageBox::No;
        default: return QMessageBox::Ok;
        }
    };
    QMessageBox box(icon, q(request.caption), q(request.text), buttons, parent_);
    box.setDefaultButton(toButton(DefaultAnswer(request)));
    // Closing the box by its frame or Escape counts as its default "no".
    if (request.buttons == Buttons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Cancel: return AnswerCancel;
    case QMessageBox::Yes: return AnswerYes;
    case QMessageBox::No: return AnswerNo;
    case QMessageBox::Ok: return AnswerOk;
    default: break;
    }
    return ClosedAnswer(request);
}

bool QtDialogs::ShowOpenFile(const FileRequest& request, std::string& path)
{
    if (!request.newFileAllowed) {
        QString chosen =
            QFileDialog::getOpenFileName(parent_, q(request.caption), startFolder(request), q(request.filter));
        if (chosen.isEmpty())
            return false;
        path = s(chosen);
        return true;
    }
    // Any name is taken, an existing file or one to be made; a folder that
    // does not exist is told and the dialog shown again.
    QFileDialog dialog(parent_, q(request.caption), startFolder(request), q(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QFileInfo chosen(dialog.selectedFiles().first());
        if (chosen.absoluteDir().exists()) {
            path = s(chosen.absoluteFilePath());
            return true;
        }
        QMessageBox::warning(&dialog, q(request.caption),
                             QStringLiteral("The folder %1 does not exist. Choose a folder that exists.")
                                 .arg(chosen.absolutePath()));
    }
    return false;
}

bool QtDialogs::ShowSaveFile(const FileRequest& request, std::string& path)
{
    QFileDialog dialog(parent_, q(request.caption), startFolder(request), q(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.defaultSuffix.empty())
        dialog.setDefaultSuffix(q(request.defaultSuffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = s(dialog.selectedFiles().first());
    return true;
}

// -------------------------------------------------------------- clipboard

std::string QtClipboard::Text() const
{
    QClipboard* clipboard = systemClipboard();
    return clipboard ? s(clipboard->text()) : std::string();
}

bool QtClipboard::SetText(const std::string& text)
{
    QClipboard* clipboard = systemClipboard();
    if (!clipboard)
        return false;
    clipboard->setText(q(text));
    return true;
}

bool QtClipboard::HasData(const std::string& mimeType) const
{
    QClipboard* clipboard = systemClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(q(mimeType));
}

std::string QtClipboard::Data(const std::string& mimeType) const
{
    QClipboard* clipboard = systemClipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasFormat(q(mimeType)))
        return "";
    QByteArray bytes = data->data(q(mimeType));
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool QtClipboard::AddData(const std::string& mimeType, const std::string& bytes)
{
    QClipboard* clipboard = systemClipboard();
    if (!clipboard)
        return false;
    // The clipboard takes a new object; the formats already there are
    // copied into it first so that they stay.
    auto* data = new QMimeData;
    if (const QMimeData* old = clipboard->mimeData()) {
        const QStringList formats = old->formats();
        for (const QString& format : formats)
            data->setData(format, old->data(format));
    }
    data->setData(q(mimeType), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    clipboard->setMimeData(data);
    return true;
}

// ------------------------------------------------------------------ timer

QtTimer::QtTimer() : timer_(std::make_unique<QTimer>())
{
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { Tick(); });
}

QtTimer::~QtTimer() = default;

void QtTimer::Start(int intervalMilliseconds)
{
    timer_->start(intervalMilliseconds < 0 ? 0 : intervalMilliseconds);
}

void QtTimer::Stop()
{
    timer_->stop();
}

bool QtTimer::Active() const
{
    return timer_->isActive();
}

int QtTimer::Interval() const
{
    return timer_->interval();
}

// --------------------------------------------------------------- launcher

bool QtLauncher::Open(const std::string& target, bool webAddress)
{
    QUrl url = webAddress ? QUrl(q(target), QUrl::StrictMode) : QUrl::fromLocalFile(q(target));
    if (!url.isValid())
        return false;
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // xdg-open, run here rather than through QDesktopServices, which starts
    // it detached and so never learns that it found no program to open the
    // target. It may run as long as the program it opened, so it is watched
    // without waiting, by its process id; one still running as this program
    // ends is left to run (nothing of it belongs to this program's objects).
    std::string argument = (webAddress ? url.toString(QUrl::FullyEncoded) : QFileInfo(q(target)).absoluteFilePath())
                               .toStdString();
    char program[] = "xdg-open";
    char* argv[] = {program, argument.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int started = ::posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        TellNotOpened(target, "no program on this computer can open it (the desktop's launcher, xdg-open, is not "
                              "installed)");
        return true;
    }
    QObject* owner = QCoreApplication::instance();
    if (!owner)
        return true;
    auto* watch = new QTimer(owner);
    watch->setInterval(100);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, pid, target] {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == 0 || (ended < 0 && errno == EINTR))
            return;
        watch->stop();
        watch->deleteLater();
        if (ended != pid)
            return;  // no longer ours to tell
        if (WIFSIGNALED(status))
            TellNotOpened(target, "the desktop's launcher, xdg-open, stopped unexpectedly");
        else if (WEXITSTATUS(status) != 0)
            TellNotOpened(target, LauncherExitReason(WEXITSTATUS(status)));
        else
            AfterNotOpened(target, nullptr);
    });
    watch->start();
    return true;
#else
    return QDesktopServices::openUrl(url);
#endif
}

bool QtLauncher::Start(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder)
{
    QStringList list;
    for (const auto& argument : arguments)
        list << q(argument);
    return QProcess::startDetached(q(program), list, q(workingFolder));
}

bool QtLauncher::StartWatched(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder, long long& id)
{
    QStringList list;
    for (const auto& argument : arguments)
        list << q(argument);
    qint64 pid = 0;
    const bool started = QProcess::startDetached(q(program), list, q(workingFolder), &pid);
    id = started ? static_cast<long long>(pid) : 0;
    return started;
}

bool QtLauncher::StartTold(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workingFolder, Ended ended)
{
    QObject* owner = QCoreApplication::instance();
    if (!owner)
        return Start(program, arguments, workingFolder);
    // Its error output comes through a pipe, read as it comes so that the
    // program never waits for it; its end is watched by its process id
    // without waiting (no object of this program owns it, so it runs on
    // when this program ends first).
    int errors[2];
    if (::pipe2(errors, O_CLOEXEC) != 0)
        return false;
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = 0;
    const int started = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(errors[1]);
    if (started != 0) {
        ::close(errors[0]);
        return false;
    }
    const int reader = errors[0];
    ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) | O_NONBLOCK);
    auto* watch = new QTimer(owner);
    watch->setInterval(100);
    auto told = std::make_shared<std::string>();
    QObject::connect(watch, &QTimer::timeout, watch, [watch, pid, reader, told, ended = std::move(ended)] {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(reader, buffer, sizeof buffer);
            if (n <= 0)
                break;
            if (told->size() < 65536)
                told->append(buffer, static_cast<std::size_t>(n));
        }
        int status = 0;
        const pid_t gone = ::waitpid(pid, &status, WNOHANG);
        if (gone == 0 || (gone < 0 && errno == EINTR))
            return;
        watch->stop();
        watch->deleteLater();
        ::close(reader);
        if (gone != pid)
            return;  // no longer ours to tell
        if (ended)
            ended(WIFSIGNALED(status) ? -WTERMSIG(status) : WEXITSTATUS(status), *told);
    });
    watch->start();
    return true;
}

bool QtLauncher::ProgramRunning(long long id) const
{
    if (id <= 0)
        return true;
    // A detached program is no child of ours: signal 0 only asks whether
    // the process still exists.
    return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

void QtServices::Install()
{
    Services services;
    services.dialogs = &dialogs;
    services.clipboard = &clipboard;
    services.launcher = &launcher;
    services.makeTimer = [] { return std::unique_ptr<Timer>(new QtTimer); };
    platform::Install(services);
}

} // namespace platform
