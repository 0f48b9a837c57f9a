/*
 * Gives the window tests a program to work on, either inside the test process or as a separate
 * one. In the process, App makes the one application, ProgramHome puts a data folder and scripted
 * services under it, and OpenedFloorBeam builds the main window on top; the window is then shown
 * by ShowAndWait before a test works with it. BuiltProgram instead runs the executable in its own
 * environment and talks to it through numbered call and answer files. The remaining helpers change
 * the model, draw figures, walk through a window's controls and compare results.
 */
#include "testapp.h"

#include "QELPUU_data.h"
#include "QtCanvas.h"
#include "TpaaikkunaFRM.h"
#include "VeltranoApplication.h"
#include "textfile.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <QApplication>
#include <QProcessEnvironment>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <typeinfo>
#include <filesystem>
#include <sstream>

QApplication& App()
{
    // Set before the application is constructed, because Qt picks its platform plugin there and a
    // later change has no effect.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt allows one application object per process, so one made elsewhere is reused.
    if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance()))
        return *running;
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so all three
    // are static.
    static int argc = 1;
    static char name[] = "velapp_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new VeltranoApplication(argc, argv);
    // Tests close their windows one after another; with Qt's default, closing the last one would
    // ask the application to quit.
    app->setQuitOnLastWindowClosed(false);
    return *app;
}

ProgramHome::ProgramHome()
{
    App();
    testutil::copyShippedData(dir.path());
    setenv("VELTRANO_HOME", dir.path().c_str(), 1);
    platform::Services services;
    services.dialogs = &dialogs;
    services.clipboard = &clipboard;
    services.launcher = &launcher;
    // The services are pointers to members of this object, so it must outlive every window that
    // uses them. The destructor installs an empty set before those members go.
    platform::Install(services);
}

OpenedFloorBeam::OpenedFloorBeam(const std::function<void(ProgramHome&)>& prepare,
                                 const std::vector<std::string>& arguments)
{
    // Runs while no window exists yet, so the window's constructor already finds the changed
    // program folder.
    if (prepare)
        prepare(home);
    std::filesystem::copy_file(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01", model);
    window = std::make_unique<TpaaikkunaFRM>(arguments.empty() ? std::vector<std::string>{model} : arguments);
    window->Project().SetDocumentOpener(&documents);
}

// Defined here, where TpaaikkunaFRM is a complete type, as unique_ptr needs to delete it. Members
// go in reverse order: the window first, then the document opener, the model's folder and last the
// program home.
OpenedFloorBeam::~OpenedFloorBeam() = default;

ProgramHome::~ProgramHome()
{
    unsetenv("VELTRANO_HOME");
    platform::Install(platform::Services{});
}

bool ShowAndWait(TpaaikkunaFRM& window, bool agree, int width, int height)
{
    // Replaced before show, since the question may come during the first showing. Without agree
    // the window keeps the askAgreement it has.
    if (agree)
        window.askAgreement = [] { return true; };
    if (width > 0)
        window.resize(width, height);
    window.show();
    QElapsedTimer clock;
    clock.start();
    while (!window.FirstShowingDone()) {
        if (clock.elapsed() > Scaled(10000))
            return false;
        // Handles events for at most 20 ms at a time, so the time limit is looked at again between
        // the slices.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QCoreApplication::processEvents();
    return true;
}

// False means either that the showing timed out or that no section is in force after the choice.
bool ShowWith70x245(TpaaikkunaFRM& window)
{
    if (!ShowAndWait(window))
        return false;
    ProfiiliVektori& profiles = window.Project().profiles;
    profiles.activeRow = profiles.FindByName("70x245");
    return profiles.HasSection();
}

std::string KeptPicture(const std::string& name)
{
    std::filesystem::create_directories(VELTRANO_RENDER_DIR);
    return std::string(VELTRANO_RENDER_DIR) + "/" + name;
}

DrawnFigure DrawFigureWithBoxes(int (*draw)(Canvas*, QELPUU_data*, const FigureView&), QELPUU_data& project,
                                int width, int height)
{
    DrawnFigure figure;
    figure.picture = QImage(width + 1, height + 1, QImage::Format_RGB888);
    figure.picture.fill(Qt::white);
    double perPixel = 0.0;
    {
        // The inner block ends the painter before the figure is returned, as an image must not
        // change hands while it is painted on. The scale is read inside it, while the canvas still
        // exists.
        QPainter painter(&figure.picture);
        platform::QtCanvas canvas(painter);
        FigureView view;
        view.width = width;
        view.height = height;
        view.boxes = &figure.boxes;
        draw(&canvas, &project, view);
        // Logical units are 0.1 mm, so there are 10 to a millimetre. At 4 pixels per mm a pixel is
        // 2.5 units, and a width of 801 gives a frame 800 * 2.5 = 2000 units wide. The vertical
        // scale serves both directions.
        perPixel = 10.0 / canvas.Context().PixelsPerMmY();
    }
    figure.frame = {0, 0, static_cast<int>((width - 1) * perPixel), static_cast<int>((height - 1) * perPixel)};
    return figure;
}

void HangSupports(QELPUU_data& p)
{
    RakenneVektori& g = p.geometry;
    for (int r = 0; r < g.rowCount; ++r)
        if (g.GetInt(r, GeometryInt::Type) == RakenneVektori::Support) {
            // The whole row of reals is copied, so that the support keeps its place and other
            // values when the row is set with the new width.
            std::vector<double> reals = g.Row(r)->reals;
            reals[GeometryReal::Width] = 0.0;
            g.SetRow(r, nullptr, reals, nullptr);
        }
}

void AddOpenings(QELPUU_data& p, const char* holeName)
{
    // The places follow the span of the model as loaded: for 4800 the hole lies at 1600, the notch
    // at 4800 and the hinge at 2400.
    const double L = p.geometry.spanLength;
    {
        const char* name[] = {holeName};
        int ints[2] = {0, 0};
        double reals[4] = {L / 3.0, 80.0, 80.0, 0.0};
        p.holes.AddRow(name, reals, ints);
    }
    {
        const char* name[] = {"End notch"};
        int ints[2] = {2, 1};
        double reals[4] = {L, 150.0, 40.0, 0.0};
        p.notches.AddRow(name, reals, ints);
    }
    {
        const char* name[] = {"Joint"};
        // A hinge shares the table of the lateral supports and is told from a brace by its type,
        // 2.
        int ints[2] = {2, 0};
        double reals[5] = {L / 2.0, 0.0, 0.0, 0.0, 0.0};
        p.lateralSupports.AddRow(name, reals, ints);
    }
}

std::string ClassOf(const QObject* object)
{
    // Dereferencing gives the type of the object itself, not QObject; the pointer must not be
    // null.
    std::string name = typeid(*object).name();
    // Only leading digits are dropped. The mangled name of a class in a namespace starts with N,
    // so it comes back whole.
    size_t i = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9')
        ++i;
    return name.substr(i);
}

bool IsUserControl(const QWidget* c)
{
    // Starts at the parent and climbs all the way up. The line edit in an editable combo box is
    // therefore left out, while the box itself passes and is counted once.
    for (const QWidget* p = c->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QTabBar*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QAbstractItemView*>(p))
            return false;
    // Must come before the last test, because a scroll bar is also a QAbstractSlider.
    if (qobject_cast<const QScrollBar*>(c))
        return false;
    if (auto* edit = qobject_cast<const QLineEdit*>(c))
        return !edit->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(c))
        return !text->isReadOnly();
    // QPlainTextEdit does not derive from QTextEdit, so the test above does not catch it.
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(c))
        return !plain->isReadOnly();
    if (auto* spin = qobject_cast<const QAbstractSpinBox*>(c))
        return !spin->isReadOnly();
    if (auto* view = qobject_cast<const QAbstractItemView*>(c)) {
        if (view->selectionMode() != QAbstractItemView::NoSelection)
            return true;
        // A list a user only ticks.
        if (auto* list = qobject_cast<const QListWidget*>(view))
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->data(Qt::CheckStateRole).isValid())
                    return true;
        return false;
    }
    return qobject_cast<const QAbstractButton*>(c) || qobject_cast<const QComboBox*>(c) ||
           qobject_cast<const QAbstractSlider*>(c);
}

void OnEveryTab(QWidget* window, const std::function<void()>& visit)
{
    // Visits add up over the tab boxes: two boxes with 3 and 2 visible pages give 1 + 3 + 2 = 6
    // calls. The page that was open is visited again, so visit must bear repetition.
    visit();
    for (QTabWidget* t : window->findChildren<QTabWidget*>()) {
        const int was = t->currentIndex();
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i)) {
                t->setCurrentIndex(i);
                visit();
            }
        t->setCurrentIndex(was);
    }
}

bool BringIntoView(QWidget* window, QWidget* control)
{
    // Asks whether the control would show once the window does, so it also works on a window not
    // shown yet.
    if (control->isVisibleTo(window))
        return true;
    for (QTabWidget* t : window->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i) && t->widget(i)->isAncestorOf(control)) {
                QTabBar* bar = t->tabBar();
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
                // A control inside nested tab boxes may need a turn in more than one of them, so
                // the search goes on when one click is not enough.
                if (control->isVisibleTo(window))
                    return true;
            }
    return control->isVisibleTo(window);
}

std::string FirstDifference(const std::string& first, const std::string& second, const std::string& skippedGroup)
{
    std::istringstream a(first), b(second);
    std::string la, lb, group;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, la));
        const bool moreB = static_cast<bool>(std::getline(b, lb));
        // Stands before the skip below; otherwise the loop would never end when the skipped group
        // is the last one.
        if (!moreA && !moreB)
            return {};
        if (moreA && la.rfind("[ ====", 0) == 0)
            group = la;
        // The group's heading is still compared, only the lines under it are passed over. Both
        // texts advance together, so the group needs the same number of lines in each for the rest
        // to line up.
        if (!skippedGroup.empty() && group == skippedGroup && la != group)
            continue;
        if (!moreA || !moreB || la != lb)
            return "line " + std::to_string(line) + " (after " + group + "): first \"" + (moreA ? la : "<end>") +
                   "\", second \"" + (moreB ? lb : "<end>") + "\"";
    }
}

BuiltProgram::BuiltProgram(const std::vector<std::string>& arguments,
                           const std::vector<std::pair<std::string, std::string>>& environment)
{
    testutil::copyShippedData(home.path());
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert("VELTRANO_HOME", QString::fromStdString(home.path()));
    variables.insert("QT_QPA_PLATFORM", "offscreen");
    // Inserted last, so a caller's value replaces any set above, VELTRANO_HOME included. The
    // test's own environment stays as it is.
    for (const auto& [name, value] : environment)
        variables.insert(QString::fromStdString(name), QString::fromStdString(value));
    process.setProcessEnvironment(variables);
    // Error output goes straight to the test's own; a test that wants to read it must change the
    // mode before Start.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    for (const auto& a : arguments)
        args << QString::fromStdString(a);
}

BuiltProgram::~BuiltProgram()
{
    // The program is stopped before its home folder goes.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
}

bool BuiltProgram::Start(const QString& program)
{
    process.start(program.isEmpty() ? QString(VELTRANO_PROGRAM) : program, args);
    // True means that the process runs, not that its window is up or that it reads calls.
    return process.waitForStarted(10000);
}

void BuiltProgram::WriteCall(const std::string& folder, int n, const std::string& text)
{
    std::filesystem::create_directories(home.file(folder));
    const std::string path = home.file(folder + "/call" + std::to_string(n) + ".dat");
    // Written in the same folder, so the rename stays on one file system and the program sees
    // either no call or a complete one.
    const std::string temporary = home.write(folder + "/call.tmp", text);
    std::filesystem::rename(temporary, path);
}

std::vector<std::string> BuiltProgram::WaitForAnswer(const std::string& folder, int n, int timeoutMs)
{
    const std::string path = home.file(folder + "/answer" + std::to_string(n) + ".dat");
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Scaled(timeoutMs));
    while (std::chrono::steady_clock::now() < end) {
        std::vector<std::string> lines;
        // A file that is there but empty or unreadable counts as no answer yet and is tried again
        // after the pause.
        if (textfile::exists(path) && textfile::readLines(path, lines) == 0 && !lines.empty())
            return lines;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

::testing::AssertionResult EndedAsWithoutADisplay(const QProcess& process, const std::string& errors,
                                                  const std::string& display, bool requested)
{
    // Comes first because the exit code means nothing after a crash. The process must have
    // finished before this is called.
    if (process.exitStatus() != QProcess::NormalExit)
        return ::testing::AssertionFailure() << "the program did not end by itself (signal or crash)\n" << errors;
    const auto has = [&errors](const std::string& text) { return errors.find(text) != std::string::npos; };
    if (requested) {
        if (process.exitCode() != 0 || has("no X display"))
            return ::testing::AssertionFailure() << "asked to end, it ended with exit code " << process.exitCode()
                                                 << " and said:\n" << errors;
        return ::testing::AssertionSuccess();
    }
    if (process.exitCode() != 3)
        return ::testing::AssertionFailure() << "exit code " << process.exitCode() << ", not 3\n" << errors;
    if (!has("no X display was found: no X server answers on DISPLAY=" + display + ", so the window cannot open.") ||
        !has("QT_QPA_PLATFORM=offscreen"))
        return ::testing::AssertionFailure() << "not the plain message naming DISPLAY=" << display << ":\n" << errors;
    // The right exit code and message are not enough: the library's own words beside them still
    // fail the check.
    for (const char* own : {"qt.qpa", "X connection to", "Reinstalling"})
        if (has(own))
            return ::testing::AssertionFailure() << "the window library's own failure (" << own << "):\n" << errors;
    return ::testing::AssertionSuccess();
}
