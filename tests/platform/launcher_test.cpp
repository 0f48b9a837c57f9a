/*
 * Checks how documents, addresses and programs are opened or started: what is refused, how a
 * program name is found, how arguments are handed over and how a failure reaches the user. The
 * recording launcher notes what it is asked to start, while the Qt launcher runs small shell
 * scripts written into a temporary folder. Its results come after the call has returned, so those
 * tests run the event loop until a file, a callback or a message appears. Messages go through the
 * installed services, which a test that installs its own resets at its end.
 */
#include "Headless.h"
#include "QtPlatform.h"
#include "qtapp.h"

#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace platform;

// Writes the script and gives it mode 0755, so that it counts as a program whatever its name says.
std::string executable(const testutil::TempDir& dir, const std::string& name, const std::string& script)
{
    std::string path = dir.write(name, script);
    ::chmod(path.c_str(), 0755);
    return path;
}

TEST(Launcher, OpensDocumentsAndAddressesButNothingRunnable)
{
    testutil::TempDir dir;
    std::string document = dir.write("report.pdf", "%PDF");
    std::string desktop = dir.write("evil.desktop", "[Desktop Entry]\nExec=rm -rf ~\n");
    // Has a document's ending but the execute bit set: the mode, not the name, gets it refused.
    std::string program = executable(dir, "tool.pdf", "#!/bin/sh\n");

    RecordingLauncher launcher;
    EXPECT_TRUE(launcher.OpenDocument(document));
    EXPECT_TRUE(launcher.OpenDocument("file://" + document));
    EXPECT_TRUE(launcher.OpenDocument(dir.path()));
    EXPECT_TRUE(launcher.OpenDocument("https://example.org/help?x=1"));
    EXPECT_TRUE(launcher.OpenDocument("MAILTO:someone@example.org"));
    EXPECT_FALSE(launcher.OpenDocument(desktop));
    EXPECT_FALSE(launcher.OpenDocument(program));
    EXPECT_FALSE(launcher.OpenDocument(dir.file("missing.pdf")));
    EXPECT_FALSE(launcher.OpenDocument("javascript:alert(1)"));
    EXPECT_FALSE(launcher.OpenDocument(""));
    EXPECT_EQ(launcher.opened,
              (std::vector<std::string>{document, document, dir.path(), "https://example.org/help?x=1",
                                        "MAILTO:someone@example.org"}));
    EXPECT_FALSE(Launcher::RefusalReason(program).empty());
}

// A desktop without a file launcher (no xdg-open): opening fails, and the
// message names the file and its folder, or the address.
TEST(Launcher, OpeningThatFailsIsToldWithTheFileAndItsFolder)
{
    testutil::TempDir dir;
    const std::string document = dir.write("Load_combinations_all.txt", "LC1\n");
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    launcher.opens = false;
    Services services;
    services.dialogs = &dialogs;
    services.launcher = &launcher;
    // OpenDocumentOrTell shows its message through the current services, so the test's own dialogs
    // have to be installed before the first call.
    Install(services);
    struct Case {
        std::string target;
        std::vector<std::string> told;
    };
    // Each expected part is looked for on its own in the one message shown. The missing file is
    // told with its own reason instead of the lack of a program, and an address has no folder to
    // name.
    const Case cases[] = {
        {document,
         {"The file \"Load_combinations_all.txt\" could not be opened: no program on this computer is set up to open "
          "it",
          "xdg-open", "The file is in the folder:\n" + dir.path()}},
        {dir.file("help.html"),
         {"The file \"help.html\" could not be opened: the document does not exist.", dir.path()}},
        {"https://example.org/help", {"The address https://example.org/help could not be opened", "web browser"}},
    };
    for (const Case& c : cases) {
        dialogs.messages.clear();
        EXPECT_FALSE(launcher.OpenDocumentOrTell(c.target)) << c.target;
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.target;
        EXPECT_EQ(dialogs.messages[0].icon, Icon::Warning);
        for (const auto& part : c.told)
            EXPECT_NE(dialogs.messages[0].text.find(part), std::string::npos) << dialogs.messages[0].text;
    }
    // Where the desktop opens it, nothing is said.
    launcher.opens = true;
    dialogs.messages.clear();
    EXPECT_TRUE(launcher.OpenDocumentOrTell(document));
    EXPECT_TRUE(dialogs.messages.empty());
    // Taken back before dialogs and launcher go out of scope, as the services only point at them.
    Install(Services{});
}

TEST(Launcher, ExeNamesAreTriedWithoutTheSuffix)
{
    testutil::TempDir dir;
    std::string tool = executable(dir, "assistant", "#!/bin/sh\n");
    executable(dir, "both.exe", "#!/bin/sh\n");
    dir.write("plain.exe", "not executable");

    RecordingLauncher launcher;
    ASSERT_TRUE(launcher.StartProgram("./assistant.exe", {"1,2,3", "a b"}, dir.path()));
    ASSERT_EQ(launcher.started.size(), 1u);
    // The relative name is joined to the working folder as it stands, hence the ./ inside the
    // path. The suffix is gone because only assistant exists, not assistant.exe.
    EXPECT_EQ(launcher.started[0].program, dir.path() + "/./assistant");
    EXPECT_EQ(launcher.started[0].arguments, (std::vector<std::string>{"1,2,3", "a b"}));
    EXPECT_EQ(launcher.started[0].workingFolder, dir.path());

    // A runnable file that really has the suffix keeps it. plain.exe lacks the execute bit and
    // there is no plain beside it, so the result is empty. A suffix in capitals is dropped as
    // well.
    EXPECT_EQ(Launcher::ResolveProgram(dir.path() + "/both.exe"), dir.path() + "/both.exe");
    EXPECT_EQ(Launcher::ResolveProgram(dir.path() + "/plain.exe"), "");
    EXPECT_EQ(Launcher::ResolveProgram(tool + ".EXE"), tool);
    EXPECT_NE(Launcher::ResolveProgram("sh.exe"), "") << "found on PATH without the suffix";
    EXPECT_FALSE(launcher.StartProgram("no-such-program-here.exe", {}));
    EXPECT_EQ(launcher.started.size(), 1u);
}

// Double quotes join words and are themselves dropped, blanks separate, and characters such as ;
// or $ stay ordinary text.
TEST(Launcher, ParameterTextsSplitWithoutAShell)
{
    EXPECT_EQ(SplitArguments("-a \"two words\" 3,4,5"), (std::vector<std::string>{"-a", "two words", "3,4,5"}));
    EXPECT_EQ(SplitArguments("  "), std::vector<std::string>{});
    EXPECT_EQ(SplitArguments("x;rm $(y)"), (std::vector<std::string>{"x;rm", "$(y)"}));
}

// The real launcher hands each argument over as it is: nothing is read by a
// shell.
TEST(QtLauncher, StartsAProgramWithItsArgumentList)
{
    qtApp();
    testutil::TempDir dir;
    std::string out = dir.file("args.txt");
    // The script writes to args.tmp and renames it as its last step, so args.txt appears complete
    // and its mere existence tells that the output can be read.
    std::string script = executable(dir, "echoargs",
                                    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > args.tmp\n"
                                    "pwd >> args.tmp\nmv args.tmp args.txt\n");
    QtLauncher launcher;
    ASSERT_TRUE(launcher.StartProgram(script + ".exe", {"a b", "$(touch injected)", ";echo x"}, dir.path()));
    // The condition gets its state through a void pointer, so the lambda captures nothing and the
    // path travels in this struct.
    struct Context {
        std::string path;
    } context{out};
    ASSERT_TRUE(processEventsUntil([](void* c) { return textfile::exists(static_cast<Context*>(c)->path); },
                                   &context, 10000));
    EXPECT_EQ(testutil::readAll(out), "a b\n$(touch injected)\n;echo x\n" + dir.path() + "\n");
    EXPECT_FALSE(textfile::exists(dir.file("injected")));
}

// A program started to be told its end tells its exit status (minus the
// signal that ended it) and what it wrote to its error output, in its
// working folder, once it has ended.
TEST(QtLauncher, AProgramsEndIsToldWithItsStatusAndErrors)
{
    qtApp();
    testutil::TempDir dir;
    // The first script prints its working folder, which shows that the given one was used. The
    // last one ends itself with signal 9, told as -9, and what it wrote before is still delivered.
    struct Case {
        std::string script;
        int status;
        std::string errors;
    } cases[] = {
        {"#!/bin/sh\necho \"Folivex: no room in $(pwd)\" >&2\nexit 3\n", 3, "Folivex: no room in " + dir.path() + "\n"},
        {"#!/bin/sh\nexit 0\n", 0, ""},
        {"#!/bin/sh\necho half >&2\nkill -KILL $$\n", -9, "half\n"},
    };
    QtLauncher launcher;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string program = executable(dir, "ends", c.script);
        struct Told {
            bool ended = false;
            // 1000 is none of the expected statuses, so a status that was not passed on would
            // show.
            int status = 1000;
            std::string errors;
        } told;
        // The callback writes into told by reference, so the wait below has to see the end of the
        // program before told goes out of scope.
        ASSERT_TRUE(launcher.StartProgramTold(program, {}, dir.path(), [&told](int status, const std::string& errors) {
            told.ended = true;
            told.status = status;
            told.errors = errors;
        }));
        ASSERT_TRUE(processEventsUntil([](void* t) { return static_cast<Told*>(t)->ended; }, &told, 10000));
        EXPECT_EQ(told.status, c.status);
        EXPECT_EQ(told.errors, c.errors);
    }
    EXPECT_FALSE(launcher.StartProgramTold(dir.file("no-such-program"), {}, dir.path(), nullptr));
}

// The desktop's launcher that starts but opens nothing says so only by its
// exit status, after the caller has gone on: the message comes then, naming
// the file, its folder and the reason. A launcher that opens the file says
// nothing.
TEST(QtLauncher, ALauncherThatOpensNothingIsToldWhenItEnds)
{
    qtApp();
    testutil::TempDir dir;
    const std::string page = dir.write("help.html", "<html></html>");
    const std::string bin = dir.file("bin");
    ::mkdir(bin.c_str(), 0755);
    // Copied into a string before PATH is replaced, since setenv may invalidate the pointer from
    // getenv. With PATH cut down to bin, the xdg-open found there is the one written by the test.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", bin.c_str(), 1);
    ScriptedDialogs dialogs;
    QtLauncher launcher;
    Services services;
    services.dialogs = &dialogs;
    services.launcher = &launcher;
    Install(services);
    struct Case {
        const char* then;  // what xdg-open does once it has noted its argument; null: none installed
        std::vector<std::string> told;  // empty: nothing is said
    };
    const Case cases[] = {
        {"exit 3",
         {"The file \"help.html\" could not be opened: no program on this computer is set up to open it",
          "xdg-open, ended with exit status 3", "The file is in the folder:\n" + dir.path()}},
        {"exit 4", {"the program set up to open it failed", "exit status 4"}},
        {"exit 1", {"xdg-open, failed with exit status 1"}},
        {nullptr, {"help.html", "xdg-open, is not installed", dir.path()}},
        {"exit 0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.then ? c.then : "no xdg-open");
        // Both files of the case before are removed: an old seen.txt could pass for this case's,
        // and the case without a script needs xdg-open to be absent.
        const std::string seen = dir.file("seen.txt");
        ::unlink(seen.c_str());
        ::unlink((bin + "/xdg-open").c_str());
        if (c.then)
            executable(dir, "bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > " + seen + "\n" + c.then + "\n");
        dialogs.messages.clear();
        // True in all five cases, even without xdg-open: a failure is told only later, while the
        // event loop runs.
        EXPECT_TRUE(launcher.OpenDocumentOrTell(page));
        struct Context {
            ScriptedDialogs* dialogs;
        } context{&dialogs};
        // The silent case uses up its whole wait, as no message ends it early, and so is given a
        // shorter one.
        const bool told = processEventsUntil(
            [](void* x) { return !static_cast<Context*>(x)->dialogs->messages.empty(); }, &context,
            c.told.empty() ? 1500 : 10000);
        if (c.then) {
            EXPECT_EQ(testutil::readAll(seen), page) << "the file is handed over by its full path";
        }
        ASSERT_EQ(told, !c.told.empty());
        if (!told)
            continue;
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].icon, Icon::Warning);
        for (const auto& part : c.told)
            EXPECT_NE(dialogs.messages[0].text.find(part), std::string::npos) << dialogs.messages[0].text;
    }
    ::setenv("PATH", oldPath.c_str(), 1);
    Install(Services{});
}

} // namespace
