// The project's document opener on the platform's launcher.
#include "DocumentLauncher.h"
#include "Headless.h"
#include "QELPUU_data.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// Each test points a DocumentLauncher at a RecordingLauncher and checks two things: the
// DocumentOpener code that comes back and the list of targets that reached the launcher. Files are
// made in a temporary folder, so the expected paths are built at run time. The last test goes one
// level up, through a project's OpenDocument, and checks the message the user gets.
TEST(DocumentLauncher, OpensThroughTheLauncherWithTheProjectsResultCodes)
{
    testutil::TempDir dir;
    const std::string manual = dir.write("manual.pdf", "%PDF");
    // The name ends in .pdf but the mode set next makes it executable: the NotAvailable row below
    // shows that the extension alone does not get a file opened.
    const std::string tool = dir.write("tool.pdf", "#!/bin/sh\n");
    ::chmod(tool.c_str(), 0755);

    struct Case {
        std::string target;
        int result;
        const char* handedOn;  // what the launcher received, "" for nothing
    };
    const Case cases[] = {
        {manual, DocumentOpener::Opened, manual.c_str()},
        {"www.example.org/help", DocumentOpener::Opened, "https://www.example.org/help"},
        {"https://example.org/help", DocumentOpener::Opened, "https://example.org/help"},
        {dir.file("missing.pdf"), DocumentOpener::DocumentNotFound, ""},
        {tool, DocumentOpener::NotAvailable, ""},
        {"javascript:alert(1)", DocumentOpener::DocumentNotFound, ""},
    };
    for (const auto& c : cases) {
        // A new launcher for each row, so that opened holds this row's target alone.
        platform::RecordingLauncher launcher;
        DocumentLauncher opener(&launcher);
        EXPECT_EQ(opener.Open(nullptr, c.target), c.result) << c.target;
        // An empty handedOn has '\0' as its first character and gives an empty list, not a list
        // with one empty string.
        const std::vector<std::string> expected =
            *c.handedOn ? std::vector<std::string>{c.handedOn} : std::vector<std::string>{};
        EXPECT_EQ(launcher.opened, expected) << c.target;
        EXPECT_TRUE(launcher.started.empty()) << c.target;
    }
}

// A desktop starts no "associated program with these arguments": the
// document itself is opened, no program is run.
TEST(DocumentLauncher, OpenWithOpensTheDocumentWithoutStartingAProgram)
{
    testutil::TempDir dir;
    const std::string manual = dir.write("manual.pdf", "%PDF");
    platform::RecordingLauncher launcher;
    DocumentLauncher opener(&launcher);
    EXPECT_EQ(opener.OpenWith(nullptr, manual, {"/A page=3 " + manual}), DocumentOpener::Opened);
    // The whole list is compared, so the "/A page=3" argument must not show up in it.
    EXPECT_EQ(launcher.opened, std::vector<std::string>{manual});
    EXPECT_TRUE(launcher.started.empty());
}

TEST(DocumentLauncher, AFailedOpenIsReported)
{
    testutil::TempDir dir;
    const std::string manual = dir.write("manual.pdf", "%PDF");
    platform::RecordingLauncher launcher;
    launcher.succeed = false;
    DocumentLauncher opener(&launcher);
    EXPECT_EQ(opener.Open(nullptr, manual), DocumentOpener::NotAvailable);
}

// A Help button on a desktop without a file launcher: the help file is named
// with its folder in a message instead of nothing happening.
TEST(DocumentLauncher, HelpTheDesktopCannotOpenIsTold)
{
    testutil::TempDir dir;
    // The data is in place before the project is constructed on this folder.
    testutil::copyShippedData(dir.path());
    QELPUU_data project(dir.file("veltrano"), 0);
    platform::ScriptedDialogs dialogs;
    platform::RecordingLauncher launcher;
    launcher.opens = false;
    platform::Services services;
    services.dialogs = &dialogs;
    services.launcher = &launcher;
    platform::Install(services);
    DocumentLauncher opener(&launcher);
    project.SetDocumentOpener(&opener);
    EXPECT_EQ(project.OpenDocument(nullptr, 1), DocumentOpener::NotAvailable);
    // Asserted, not expected, because the next line indexes the first message.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const std::string& text = dialogs.messages[0].text;
    EXPECT_NE(text.find("\"help.html\" could not be opened"), std::string::npos) << text;
    EXPECT_NE(text.find("The file is in the folder:\n" + dir.file("EC5_EN")), std::string::npos) << text;
    // The installed services point to this test's locals, so an empty set replaces them before
    // those are destroyed.
    platform::Install(platform::Services{});
}

} // namespace
