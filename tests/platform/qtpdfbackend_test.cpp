// The PDF engine on Qt: where the document is written, what a failed write
// leaves, the open-after-create hand-off and text measuring.
#include "Headless.h"
#include "QtPdfBackend.h"
#include "qtapp.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

void writeTwoPages(platform::QtPdfBackend& engine, const std::string& path)
{
    engine.SetFileName(path);
    engine.BeginDoc();
    engine.BeginFooter();
    engine.TextOut(0, 2, std::string("Page ") + platform::PageNumberToken + "/" + platform::PageCountToken);
    engine.EndFooter();
    engine.TextOut(0, 0, "first");
    engine.NewPage();
    engine.TextOut(0, 0, "second");
    engine.EndDoc();
}

TEST(QtPdfBackend, WritesThroughAPartFileAndHandsTheDocumentToTheLauncher)
{
    qtApp();
    testutil::TempDir dir;
    platform::RecordingLauncher launcher;
    platform::Services services;
    services.launcher = &launcher;
    platform::Install(services);

    const std::string pdf = dir.file("report.pdf");
    platform::QtPdfBackend engine;
    writeTwoPages(engine, pdf);
    EXPECT_TRUE(launcher.opened.empty());  // not asked to open
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_FALSE(fs::exists(pdf + ".part"));
    EXPECT_EQ(testutil::readAll(pdf).substr(0, 5), "%PDF-");

    // Writing again replaces the document, and now it is opened.
    engine.SetOpenAfterCreate(true);
    writeTwoPages(engine, pdf);
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0], pdf);
    EXPECT_EQ(engine.Written().size(), 2u);
    platform::Install({});
}

TEST(QtPdfBackend, FailedWriteThrowsAndLeavesNoFile)
{
    qtApp();
    testutil::TempDir dir;
    const std::string pdf = dir.file("no-such-folder/report.pdf");
    platform::QtPdfBackend engine;
    EXPECT_THROW(writeTwoPages(engine, pdf), std::runtime_error);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_FALSE(fs::exists(pdf + ".part"));
    EXPECT_THROW(writeTwoPages(engine, ""), std::runtime_error);
    // Drawing outside a document is dropped; ending none does nothing.
    EXPECT_NO_THROW(engine.TextOut(0, 0, "loose"));
    EXPECT_NO_THROW(engine.EndDoc());
    EXPECT_TRUE(engine.Written().empty());
}

// A document that cannot be written whole never takes the old one's place:
// on a full disk (a small file system of its own, as root) the PDF would
// be cut short; a folder or a device of the document's name is never
// replaced. Each failure says why, and no temporary file is left.
TEST(QtPdfBackend, AnOldDocumentStaysUntilTheNewOneIsWhole)
{
    qtApp();
    testutil::TempDir dir, full;
    const bool root = ::mount("tmpfs", full.path().c_str(), "tmpfs", 0, "size=64k") == 0;
    fs::create_directories(dir.file("folder.pdf"));
    ASSERT_EQ(::mkfifo(dir.file("fifo.pdf").c_str(), 0600), 0);
    struct Case {
        std::string pdf;
        std::string why;
    };
    std::vector<Case> cases = {
        {dir.file("folder.pdf"), "is not written: it names a folder."},
        {dir.file("fifo.pdf"), "is not written: it is a fifo (named pipe), not a regular file"},
    };
    if (root) {
        const std::string old = full.write("old.pdf", std::string(20000, 'o'));
        // The rest of the space taken.
        full.write("filler", std::string(64 * 1024 - 20000 - 8192, 'f'));
        cases.push_back({old, "could not be written: No space left on device"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pdf);
        const std::string kind = fs::is_directory(c.pdf) ? "folder" : fs::is_fifo(c.pdf) ? "fifo" : "file";
        const std::string before = kind == "file" ? testutil::readAll(c.pdf) : "";
        platform::QtPdfBackend engine;
        std::string error;
        engine.SetFileName(c.pdf);
        engine.BeginDoc();
        for (int page = 0; page < 40; ++page) {
            if (page > 0)
                engine.NewPage();
            for (int line = 0; line < 60; ++line)
                engine.TextOut(10, 10 + line * 4, "page " + std::to_string(page) + " line " + std::to_string(line) +
                                                      " the quick brown fox jumps over the lazy dog");
        }
        try {
            engine.EndDoc();
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_EQ(fs::is_directory(c.pdf) ? "folder" : fs::is_fifo(c.pdf) ? "fifo" : "file", kind);
        if (kind == "file") {
            EXPECT_EQ(testutil::readAll(c.pdf), before);
        }
        EXPECT_TRUE(engine.Written().empty());
        for (const auto& e : fs::directory_iterator(fs::path(c.pdf).parent_path()))
            EXPECT_EQ(e.path().filename().string().find("tmp-"), std::string::npos) << e.path();
    }
    if (root)
        ::umount(full.path().c_str());
}

TEST(QtPdfBackend, TextWidthGrowsWithTextAndFontAndMeasuresPlaceholdersAsDigits)
{
    qtApp();
    platform::QtPdfBackend engine;
    engine.SetFontName("DejaVu Sans");
    engine.SetFontSize(10);
    const double one = engine.TextWidth("M");
    // A 10 pt capital M is about 0.8 em = 0.8 x 10 x 0.3528 mm wide.
    EXPECT_GT(one, 2.0);
    EXPECT_LT(one, 4.0);
    EXPECT_NEAR(engine.TextWidth("MMMM"), 4 * one, 0.05);
    EXPECT_NEAR(engine.TextWidth(std::string("Page ") + platform::PageNumberToken), engine.TextWidth("Page 1"), 1e-9);
    engine.SetFontSize(20);
    EXPECT_NEAR(engine.TextWidth("M"), 2 * one, 0.05);
}

} // namespace
