// Where automation jobs may write a file named by the caller: every form of
// name that reaches one of the program's own files is refused.
#include "AutomationFiles.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace automationfiles;

namespace {

// A program folder with its own files, a data subfolder listed in
// subfolder.dat, a second one that is not listed, and a folder outside.
struct Folders {
    testutil::TempDir home;
    testutil::TempDir outside;
    Folders()
    {
        home.write("subfolder.dat", "[ ==== 11 ==== ]\nEC5_EN\n[ ==== 31 ==== ]\nEC5_EN/agreement.txt\n");
        fs::create_directories(home.file("EC5_EN"));
        fs::create_directories(home.file("OTHER"));
        fs::create_directories(home.file("fileautomation"));
        fs::create_directories(home.file("copies"));
        home.write("EC5_EN/Material001.dat", "[ ==== 1 ==== ]\n");
        home.write("veltrano", "");
        home.write("VeltranoRunning3.tmp", "");
        fs::create_symlink(home.file("EC5_EN/Material001.dat"), outside.file("material-link.dat"));
        fs::create_symlink(home.file("EC5_EN"), outside.file("data-link"));
        fs::create_symlink(home.file("subfolder.dat"), home.file("copies/list-link.dat"));
    }
};

TEST(AutomationFiles, WriteTargetsOfEveryForm)
{
    Folders f;
    const std::string home = f.home.path();
    const std::string out = f.outside.path();
    struct Case {
        std::string name;
        int code;
        std::string path;  // accepted targets
    } cases[] = {
        {"copies/answer.txt", TargetAccepted, home + "/copies/answer.txt"},
        {"copies\\answer.txt", TargetAccepted, home + "/copies/answer.txt"},
        {"answer.txt", TargetAccepted, home + "/answer.txt"},
        {"fileautomation/result.txt", TargetAccepted, home + "/fileautomation/result.txt"},
        {out + "/answer.txt", TargetAccepted, out + "/answer.txt"},
        {"EC5_EN/Material001.dat", TargetInDataFolder, ""},
        {"EC5_EN\\Material001.dat", TargetInDataFolder, ""},
        {"ec5_en/material001.dat", TargetInDataFolder, ""},
        {"EC5_EN/new-file.dat", TargetInDataFolder, ""},
        {"copies/../EC5_EN/Material001.dat", TargetInDataFolder, ""},
        {"./EC5_EN/./Material001.dat", TargetInDataFolder, ""},
        {home + "/EC5_EN/Material001.dat", TargetInDataFolder, ""},
        {home + "/copies/../EC5_EN/Material001.dat", TargetInDataFolder, ""},
        {out + "/material-link.dat", TargetInDataFolder, ""},
        {out + "/data-link/Material001.dat", TargetInDataFolder, ""},
        {"OTHER/x.dat", TargetInDataFolder, ""},  // the data folder in use, passed by the caller
        {"subfolder.dat", TargetProgramFile, ""},
        {"SUBFOLDER.DAT", TargetProgramFile, ""},
        {"copies/list-link.dat", TargetProgramFile, ""},
        {"veltrano", TargetProgramFile, ""},
        {"folivex", TargetProgramFile, ""},
        {"printout.dat", TargetProgramFile, ""},
        {home + "/veltrano", TargetProgramFile, ""},
        {"VeltranoRunning3.tmp", TargetProgramFile, ""},
        {"VeltranoRunning12.tmp", TargetProgramFile, ""},
        {"fileautomation/answer1.dat", TargetProgramFile, ""},
        {"fileautomation/call2.dat", TargetProgramFile, ""},
        {"fileautomation4/answer7.dat", TargetProgramFile, ""},
        {"../answer.txt", TargetOutsideFolder, ""},
        {"copies/../../answer.txt", TargetOutsideFolder, ""},
        {"copies", TargetIsFolder, ""},
        {"EC5_EN", TargetIsFolder, ""},
        {"newfolder/", TargetIsFolder, ""},
        {"", TargetNameUnusable, ""},
        {std::string("a\0b.txt", 7), TargetNameUnusable, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WriteTarget t = ResolveWriteTarget(home, c.name, {home + "/OTHER"});
        EXPECT_EQ(t.code, c.code) << t.message;
        if (c.code == TargetAccepted) {
            EXPECT_EQ(fs::path(t.path), fs::weakly_canonical(c.path));
            EXPECT_EQ(t.message, "");
        } else {
            EXPECT_EQ(t.path, "");
            EXPECT_EQ(t.message.rfind("The file \"", 0), 0u) << t.message;
        }
    }
    EXPECT_EQ(ResolveWriteTarget(home, "EC5_EN/Material001.dat").message,
              "The file \"EC5_EN/Material001.dat\" is not written: it lies in the data folder EC5_EN, whose files "
              "only the program itself changes.");
}

} // namespace
