// Where automation jobs may write a file named by the caller: every form of
// name that reaches one of the program's own files is refused.
#include "AutomationFiles.h"
#include "ProgramFolder.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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
        home.write("subfolder.dat", "[ ==== 11 ==== ]\nEC5_EN\n[ ==== 31 ==== ]\nterms/agreement.txt\n");
        fs::create_directories(home.file("EC5_EN"));
        fs::create_directories(home.file("OTHER"));
        fs::create_directories(home.file("fileautomation"));
        fs::create_directories(home.file("copies"));
        home.write("EC5_EN/Material001.dat", "[ ==== 1 ==== ]\n");
        home.write("veltrano", "");
        home.write("VeltranoRunning3.tmp", "");
        // The report generator's folder, a terms file outside the data
        // folder, and a second data folder that subfolder.dat does not list.
        fs::create_directories(home.file("Folivex"));
        home.write("Folivex/folivex", "program");
        home.write("Folivex/printout.dat", "script");
        home.write("Folivex/layout.dat", "layout");
        fs::create_directories(home.file("terms"));
        home.write("terms/agreement.txt", "terms");
        home.write("terms/other.txt", "");
        fs::create_directories(home.file("EC5_FI"));
        home.write("EC5_FI/lang001.dat", "");
        home.write("EC5_FI/Material001.dat", "");
        home.write("EC5_EN/lang001.dat", "");
        home.write("EC5_EN/model001.dat", "");
        home.write("EC5_EN/automation001.dat", "");
        home.write("EC5_EN/help.html", "");
        fs::create_directories(home.file("EC5_EN/templates"));
        home.write("EC5_EN/templates/holes001.dat", "");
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
        {"Folivex/folivex", TargetProgramFile, ""},
        {"Folivex/printout.dat", TargetProgramFile, ""},
        {"Folivex/layout.dat", TargetProgramFile, ""},
        {"folivex/new.pdf", TargetProgramFile, ""},
        {"copies/../Folivex/layout.dat", TargetProgramFile, ""},
        {home + "/Folivex/folivex", TargetProgramFile, ""},
        {"terms/agreement.txt", TargetProgramFile, ""},
        {"terms/other.txt", TargetAccepted, home + "/terms/other.txt"},
        {"EC5_FI/Material001.dat", TargetInDataFolder, ""},
        {"README.md", TargetProgramFile, ""},
        {"autosave.tmp", TargetProgramFile, ""},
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

// A file that a shared library of this process was loaded from, as the
// system lists the process's mapped files (not through the loader).
std::string MappedLibrary(const std::string& part)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash != std::string::npos && line.find(part, slash) != std::string::npos)
            return line.substr(slash);
    }
    return {};
}

// The installation (here: the folder of this test program and everything
// below it) and every library the process has loaded are refused however
// the name reaches them: absolute, with "..", through a link to a folder
// or to the file, or a link whose file does not exist yet. A relative name
// that leaves the program folder through a link is refused as "../" is.
// Each refusal names the file the name leads to.
TEST(AutomationFiles, InstalledFilesAreRefusedWhereverTheNameLeads)
{
    Folders f;
    const std::string home = f.home.path();
    const std::string out = f.outside.path();
    const fs::path exe = fs::canonical(RunningExecutable());
    const std::string installed = exe.parent_path().string();
    const std::string installedName = exe.parent_path().filename().string();
    const std::string library = MappedLibrary("libstdc++");
    ASSERT_FALSE(library.empty());
    const std::string libraryTarget = fs::canonical(library).string();
    // A file beside the program that is none of its own by name.
    std::string beside;
    for (const auto& entry : fs::directory_iterator(installed))
        if (entry.is_regular_file() && entry.path() != exe)
            beside = entry.path().string();
    ASSERT_FALSE(beside.empty());

    f.outside.write("outside.txt", "keep");
    fs::create_symlink(out + "/outside.txt", home + "/outlink.txt");
    fs::create_symlink(out, home + "/outfolder");
    fs::create_symlink(installed, home + "/installed");
    fs::create_symlink(installed, out + "/installed");
    fs::create_symlink(exe, out + "/program-link");
    fs::create_symlink(beside, out + "/beside-link");
    fs::create_symlink(library, out + "/library-link.so");
    fs::create_symlink(installed + "/not-there-yet.txt", out + "/dangling-installed");
    fs::create_symlink(home + "/EC5_EN/not-there-yet.dat", home + "/copies/dangling-data");
    fs::create_symlink(home + "/loop-b", home + "/loop-a");
    fs::create_symlink(home + "/loop-a", home + "/loop-b");
    struct Case {
        std::string name;
        int code;
        std::string leadsTo;  // named in the message when the name does not say it
    } cases[] = {
        {"outlink.txt", TargetOutsideFolder, out + "/outside.txt"},
        {"outfolder/new.txt", TargetOutsideFolder, out + "/new.txt"},
        {"installed/new.txt", TargetOutsideFolder, installed + "/new.txt"},
        {exe.string(), TargetProgramFile, ""},
        {out + "/program-link", TargetProgramFile, exe.string()},
        {beside, TargetInstalled, ""},
        {out + "/beside-link", TargetInstalled, beside},
        {installed + "/new.txt", TargetInstalled, ""},
        {installed + "/new-folder/new.txt", TargetInstalled, ""},
        {installed + "/../" + installedName + "/new.txt", TargetInstalled, ""},
        {home + "/installed/new.txt", TargetInstalled, installed + "/new.txt"},
        {out + "/installed/../" + installedName + "/new.txt", TargetInstalled, installed + "/new.txt"},
        {out + "/dangling-installed", TargetInstalled, installed + "/not-there-yet.txt"},
        {library, TargetInstalled, library == libraryTarget ? "" : libraryTarget},
        {out + "/library-link.so", TargetInstalled, libraryTarget},
        {"copies/dangling-data", TargetInDataFolder, home + "/EC5_EN/not-there-yet.dat"},
        {"loop-a", TargetNameUnusable, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WriteTarget t = ResolveWriteTarget(home, c.name);
        EXPECT_EQ(t.code, c.code) << t.message;
        EXPECT_EQ(t.path, "");
        EXPECT_EQ(t.message.rfind("The file \"" + c.name + "\" ", 0), 0u) << t.message;
        if (!c.leadsTo.empty()) {
            EXPECT_NE(t.message.find("\"" + fs::weakly_canonical(c.leadsTo).string() + "\""), std::string::npos)
                << t.message;
        }
    }
    EXPECT_EQ(ResolveWriteTarget(home, "outlink.txt").message,
              "The file \"outlink.txt\" is not written: it leads to \"" + out +
                  "/outside.txt\", outside the program folder; a relative name must stay inside the program folder "
                  "(give a full path to write elsewhere).");
    EXPECT_EQ(ResolveWriteTarget(home, installed + "/new.txt").message,
              "The file \"" + installed + "/new.txt\" is not written: it lies in the program's installation (\"" +
                  installed + "\" and everything below it), which no job writes into.");
    // A link that leads outside is still followed for an absolute name:
    // there the caller chooses.
    EXPECT_EQ(ResolveWriteTarget(home, home + "/outlink.txt").path, out + "/outside.txt");
    EXPECT_EQ(testutil::readAll(out + "/outside.txt"), "keep");
}

// No other path reaches an installed file: a hard link to one, a bind mount
// of an installed folder (where this test may mount) or of an installed
// file, and a library beside a loaded one that the program has not loaded
// yet are refused, however new or old the name; a file of its own with two
// names and a new file elsewhere are not. The installed folder is added as
// the window program adds Qt's plug-in folder.
TEST(AutomationFiles, NoOtherPathReachesAnInstalledFile)
{
    Folders f;
    const std::string home = f.home.path();
    testutil::TempDir installed, other;
    const std::string inst = fs::canonical(installed.path()).string();
    installed.write("installed.dat", "INSTALLED");
    fs::create_directories(installed.file("sub"));
    installed.write("sub/deep.dat", "DEEP");
    AddInstalledFolder(installed.path(), true);
    fs::create_hard_link(installed.file("installed.dat"), other.file("linked.png"));
    fs::create_hard_link(installed.file("sub/deep.dat"), other.file("deep-link.png"));
    other.write("mine.png", "mine");
    fs::create_hard_link(other.file("mine.png"), other.file("mine-too.png"));

    // A library of the folder of a loaded one that this process has not
    // loaded.
    const fs::path libraries = fs::canonical(MappedLibrary("libstdc++")).parent_path();
    std::string notLoaded;
    for (const auto& entry : fs::directory_iterator(libraries))
        if (entry.is_regular_file() && entry.path().extension() == ".so" &&
            MappedLibrary(entry.path().filename().string()).empty()) {
            notLoaded = entry.path().string();
            break;
        }
    ASSERT_FALSE(notLoaded.empty());

    struct Case {
        std::string name;
        int code;
        std::string why;
    } cases[] = {
        {other.file("linked.png"), TargetInstalled,
         "it is another name (a hard link or a mount) of the installed file \"" + inst + "/installed.dat\""},
        {other.file("deep-link.png"), TargetInstalled, "of the installed file \"" + inst + "/sub/deep.dat\""},
        {installed.file("sub/new.png"), TargetInstalled, "it lies in \"" + inst + "\", a folder of the libraries"},
        {notLoaded, TargetInstalled, "it lies in \"" + libraries.string() + "\", the folder of libraries"},
        {other.file("mine.png"), TargetAccepted, ""},
        {other.file("new.png"), TargetAccepted, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WriteTarget t = ResolveWriteTarget(home, c.name);
        EXPECT_EQ(t.code, c.code) << t.message;
        EXPECT_NE(t.message.find(c.why), std::string::npos) << t.message;
    }

    // Bind mounts, where this test may mount (as root); the file mounted
    // has no other name.
    fs::create_directories(other.file("mounted"));
    other.write("single.png", "");
    installed.write("alone.dat", "ALONE");
    if (::mount(installed.file("sub").c_str(), other.file("mounted").c_str(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "no bind mounts here (not root)";
    const bool fileMounted =
        ::mount(installed.file("alone.dat").c_str(), other.file("single.png").c_str(), nullptr, MS_BIND, nullptr) ==
        0;
    const WriteTarget inFolder = ResolveWriteTarget(home, other.file("mounted/new.png"));
    const WriteTarget onFile = ResolveWriteTarget(home, other.file("single.png"));
    ::umount(other.file("mounted").c_str());
    if (fileMounted)
        ::umount(other.file("single.png").c_str());
    EXPECT_EQ(inFolder.code, TargetInstalled);
    EXPECT_NE(inFolder.message.find("it lies in \"" + inst + "/sub\""), std::string::npos) << inFolder.message;
    ASSERT_TRUE(fileMounted);
    EXPECT_EQ(onFile.code, TargetInstalled);
    EXPECT_NE(onFile.message.find("of the installed file \"" + inst + "/alone.dat\""), std::string::npos)
        << onFile.message;
}

// A target that is no file (a fifo, the program's own output reached as
// /proc/self/fd/N, a device as root) is never replaced, and the data folder
// reached through a bind mount of it (as root) is the data folder still.
TEST(AutomationFiles, NoFileAndNoOtherPathToTheDataFolderIsWritten)
{
    Folders f;
    const std::string home = f.home.path();
    const std::string out = f.outside.path();
    ASSERT_EQ(::mkfifo((out + "/fifo").c_str(), 0600), 0);
    fs::create_hard_link(f.home.file("EC5_EN/Material001.dat"), out + "/material-hard-link.dat");
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const bool root = ::geteuid() == 0;
    fs::create_directories(out + "/view");
    const bool mounted =
        root && ::mount(f.home.file("EC5_EN").c_str(), (out + "/view").c_str(), nullptr, MS_BIND, nullptr) == 0;
    struct Case {
        std::string name;
        int code;
        std::string why;
    };
    std::vector<Case> cases = {
        {out + "/fifo", TargetNotAFile, "it is a fifo (named pipe), not a regular file"},
        {"/proc/self/fd/" + std::to_string(ends[1]), TargetNotAFile, "it is a fifo (named pipe)"},
        {out + "/new.txt", TargetAccepted, ""},
        {out + "/material-hard-link.dat", TargetInDataFolder,
         "it lies in the data folder EC5_EN, whose files only the program itself changes (\"" + out +
             "/material-hard-link.dat\" is another name of \""},
    };
    if (root) {
        ASSERT_EQ(::mknod((out + "/null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        cases.push_back({out + "/null", TargetNotAFile, "it is a character device, not a regular file"});
    }
    if (mounted) {
        cases.push_back({out + "/view/Material001.dat", TargetInDataFolder, "it lies in the data folder EC5_EN"});
        cases.push_back({out + "/view/templates/new.dat", TargetInDataFolder, "is another path to"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WriteTarget t = ResolveWriteTarget(home, c.name);
        EXPECT_EQ(t.code, c.code) << t.message;
        EXPECT_NE(t.message.find(c.why), std::string::npos) << t.message;
    }
    if (mounted)
        ::umount((out + "/view").c_str());
    EXPECT_TRUE(fs::is_fifo(out + "/fifo"));
    if (root) {
        EXPECT_TRUE(fs::is_character_file(out + "/null"));
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

// Where "subfolder.dat" is there but is not read, the data folders it lists
// are not known: no job writes anywhere (nor enciphers a file), and the
// refusal tells the list and why. Nothing at its name lists no folder, as
// before.
TEST(AutomationFiles, AFolderListThatIsNotReadLetsNothingBeWritten)
{
    Folders f;
    const std::string home = f.home.path();
    const std::string list = f.home.file("subfolder.dat");
    fs::remove(list);
    fs::create_directories(f.home.file("entries"));
    for (const testutil::UnreadEntry& e : testutil::MakeUnreadEntries(f.home.file("entries"), "data-folder list")) {
        SCOPED_TRACE(e.name);
        if (e.name != "missing.dat")
            fs::rename(f.home.file("entries/" + e.name), list);
        const WriteTarget write = ResolveWriteTarget(home, f.outside.file("new.txt"));
        const WriteTarget cipher = ResolveCipherTarget(home, "EC5_EN/Material001.dat");
        if (e.name == "missing.dat" || e.name == "dangling.dat") {
            EXPECT_EQ(write.code, TargetAccepted) << write.message;
            EXPECT_EQ(cipher.code, TargetAccepted) << cipher.message;
        } else {
            const std::string why = "the data-folder list \"" + list + "\" was not read: " + e.why +
                                    " Without it the program cannot tell its data folders, which no job writes into.";
            EXPECT_EQ(write.code, TargetFolderListUnread);
            EXPECT_EQ(write.message, "The file \"" + f.outside.file("new.txt") + "\" is not written: " + why);
            EXPECT_EQ(cipher.code, TargetFolderListUnread);
            EXPECT_EQ(cipher.message, "The file \"EC5_EN/Material001.dat\" is not written: " + why);
        }
        std::error_code ec;
        fs::remove_all(list, ec);
    }
}

// Jobs 221 and 222 work only on the data files that ship enciphered or may
// be: the group files and libraries directly in a data folder. Program files, the call's own files and anything outside are
// refused; a missing file is passed over.
TEST(AutomationFiles, CipherTargetsAreOnlyTheDataFilesTheCipherIsFor)
{
    Folders f;
    const std::string home = f.home.path();
    const std::string out = f.outside.path();
    f.outside.write("outside.txt", "");
    f.outside.write("lang001.dat", "");
    struct Case {
        std::string name;
        int code;
        std::string path;
    } cases[] = {
        {"EC5_EN/Material001.dat", TargetAccepted, home + "/EC5_EN/Material001.dat"},
        {"EC5_EN\\lang001.dat", TargetAccepted, home + "/EC5_EN/lang001.dat"},
        {"EC5_EN/model001.dat", TargetAccepted, home + "/EC5_EN/model001.dat"},
        {home + "/EC5_EN/model001.dat", TargetAccepted, home + "/EC5_EN/model001.dat"},
        {out + "/material-link.dat", TargetAccepted, home + "/EC5_EN/Material001.dat"},
        {"EC5_FI/Material001.dat", TargetAccepted, home + "/EC5_FI/Material001.dat"},
        {"EC5_EN/automation001.dat", TargetAccepted, home + "/EC5_EN/automation001.dat"},
        {"EC5_EN/help.html", TargetNotCipherFile, ""},
        {"EC5_EN/templates/holes001.dat", TargetNotCipherFile, ""},
        {"Folivex/folivex", TargetNotCipherFile, ""},
        {"subfolder.dat", TargetNotCipherFile, ""},
        {"veltrano", TargetNotCipherFile, ""},
        {out + "/outside.txt", TargetNotCipherFile, ""},
        {out + "/lang001.dat", TargetNotCipherFile, ""},
        {"../outside-the-program-folder.txt", TargetOutsideFolder, ""},
        {"EC5_EN", TargetIsFolder, ""},
        {"EC5_EN/lang999.dat", TargetMissing, ""},
        {"", TargetNameUnusable, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const WriteTarget t = ResolveCipherTarget(home, c.name);
        EXPECT_EQ(t.code, c.code) << t.message;
        if (c.code == TargetAccepted)
            EXPECT_EQ(fs::path(t.path), fs::weakly_canonical(c.path));
        else
            EXPECT_EQ(t.message.rfind("The file \"", 0), 0u) << t.message;
    }
}

} // namespace
