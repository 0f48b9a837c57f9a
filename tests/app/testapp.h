// The one application object of the window tests (offscreen unless a
// platform is set), made on first use and never destroyed: destroying it
// among the exit-time statics would outlive parts of Qt it still needs.
// And the program folder the window tests run in.
#pragma once

#include "DocumentLauncher.h"
#include "Headless.h"
#include "MemberFigure.h"
#include "testutil.h"

#include <QImage>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// How many times longer a test waits for the built program before it
// gives up: more in the sanitizer build, whose programs run several times
// slower. A wait that ends at its event costs nothing more.
constexpr int TimeScale = VELTRANO_TEST_TIME_SCALE;
// A time limit in milliseconds of a wait for the program, for this build.
constexpr int Scaled(int milliseconds) { return milliseconds * TimeScale; }

class QApplication;
class QObject;
class QWidget;
class TpaaikkunaFRM;
class QELPUU_data;

QApplication& App();

// The class name of a widget as the compiler spells it, without the
// length prefix of the mangled form ("14TMitAseFRMView" -> "TMitAseFRMView").
std::string ClassOf(const QObject* object);

// Where a window test keeps a picture for a look by eye: the renders folder
// of the build (made when missing), never the working folder.
std::string KeptPicture(const std::string& name);

// A member figure drawn by `draw` as a page paints it in a paint area of
// width x height: the picture, the boxes the figure placed, and the
// picture's frame in the same logical units (0.1 mm per pixel, y up).
struct DrawnFigure {
    QImage picture;
    FigureView::Boxes boxes;
    PlacedLabels::Box frame;
};
DrawnFigure DrawFigureWithBoxes(int (*draw)(Canvas*, QELPUU_data*, const FigureView&), QELPUU_data& project,
                                int width, int height);

// A copy of the shipped data folder as the program folder (VELTRANO_HOME),
// with scripted dialogs, an in-memory clipboard and a recording launcher
// installed as the platform's services; all undone when it goes.
struct ProgramHome {
    testutil::TempDir dir;
    platform::ScriptedDialogs dialogs;
    platform::MemoryClipboard clipboard;
    platform::RecordingLauncher launcher;

    ProgramHome();
    ~ProgramHome();
    ProgramHome(const ProgramHome&) = delete;
    ProgramHome& operator=(const ProgramHome&) = delete;
};

// The shipped floor beam opened as a user opens a file, in a program folder
// of its own: from a copy in a folder of its own (Save writes the copy
// back), with the program's document opener. The window is not shown yet.
struct OpenedFloorBeam {
    ProgramHome home;
    testutil::TempDir out;
    const std::string folder = out.path();
    const std::string model = folder + "/floor-beam.s01";
    DocumentLauncher documents;  // outlives the window's project
    std::unique_ptr<TpaaikkunaFRM> window;

    // prepare (when given) changes the program folder before the window is made.
    // arguments (when given) start the window instead of the model's name
    // (an automation start that opens the model by its call).
    explicit OpenedFloorBeam(const std::function<void(ProgramHome&)>& prepare = nullptr,
                             const std::vector<std::string>& arguments = {});
    ~OpenedFloorBeam();
};

// Shows the main window and runs the event loop until its first showing is
// done; false when that takes more than 10 s (times TimeScale). agree answers the user
// agreement with yes; a width above 0 sizes the window first.
bool ShowAndWait(TpaaikkunaFRM& window, bool agree = true, int width = 0, int height = 0);

// ShowAndWait, then the section 70x245 of the shipped library chosen (the
// floor-beam example passes the normal design with it).
bool ShowWith70x245(TpaaikkunaFRM& window);

// A hole of the given name at a third of the span (80 x 80), a notch at the
// end support (150 long, 40 deep) and a hinge at mid-span, as the dialogs
// store them.
void AddOpenings(QELPUU_data& project, const char* holeName);

// Every support of the member hung in a joist hanger: its bearing width 0,
// as the structure page's hanger choice stores it (the floor-beam example
// bears on its walls).
void HangSupports(QELPUU_data& project);

// A control a user can change: a button, a box, an edit or spin box that is
// not read-only, a slider, a tree, list or table a user can pick in or tick,
// a text a user can type into. The inner parts of a box, a spin box, a view
// and a tab bar are no controls apart from it, nor are scroll bars.
bool IsUserControl(const QWidget* c);

// Calls visit as the window stands and again with each page a user can turn
// to on each of its tab boxes, then turns the tabs back.
void OnEveryTab(QWidget* window, const std::function<void()>& visit);

// Turns the window's tabs by the mouse until the control shows; false when
// no tab shows it.
bool BringIntoView(QWidget* window, QWidget* control);

// The first line where two saved model files differ, with the group it lies
// in; empty when their lines are the same. The lines of the group named by
// skippedGroup ("[ ==== 2 ==== ]") are left out of the comparison.
std::string FirstDifference(const std::string& first, const std::string& second,
                            const std::string& skippedGroup = "");

// The built program started as a calling program starts it, on a copy of
// the shipped data folder (VELTRANO_HOME), offscreen unless environment sets
// QT_QPA_PLATFORM; environment adds variables (name, value). Killed when it
// goes if still running.
class BuiltProgram {
public:
    explicit BuiltProgram(const std::vector<std::string>& arguments,
                          const std::vector<std::pair<std::string, std::string>>& environment = {});
    ~BuiltProgram();
    BuiltProgram(const BuiltProgram&) = delete;
    BuiltProgram& operator=(const BuiltProgram&) = delete;
    // Starts the program (the one a user starts when none is named).
    bool Start(const QString& program = QString());
    // Writes the call whole (a temporary name, then a rename), as a calling
    // program should.
    void WriteCall(const std::string& folder, int n, const std::string& text);
    // Waits for the answer file and returns its lines; empty after the
    // timeout (times TimeScale).
    std::vector<std::string> WaitForAnswer(const std::string& folder, int n, int timeoutMs = 20000);

    testutil::TempDir home;
    QProcess process;
    QStringList args;
};

// Whether a window program that started on a display it cannot use ended
// as it must: where it was asked to end while it waited (requested), with
// status 0 and nothing said of the display; else with exit code 3 and the
// plain message naming the display, and nothing of the window library's
// own failure. errors: what the program said on its error output.
::testing::AssertionResult EndedAsWithoutADisplay(const QProcess& process, const std::string& errors,
                                                  const std::string& display, bool requested);
