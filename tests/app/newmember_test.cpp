// A member's answer and files describe that member, whatever came before it:
// the result file of a member against its answer.
#include "CSVTiedosto.h"
#include "QELPUU_data.h"
#include "TpaaikkunaFRM.h"
#include "testapp.h"
#include "testutil.h"
#include "textfile.h"

#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---- Automation ---------------------------------------------------------------

// The example floor beam with its normal and fire design switched as asked
// (the sixth row of groups 606 and 626 of an input file).
std::string SituationFile(const std::string& folder, bool normal, bool fire)
{
    CSVTiedosto file;
    file.LoadFromFile(std::string(VELTRANO_EXAMPLES) + "/floor-beam.s01");
    file.SetRow(606, 6, normal ? "1" : "0");
    file.SetRow(626, 6, fire ? "1" : "0");
    const std::string path = folder + "/normal" + (normal ? "-on" : "-off") + "-fire" + (fire ? "-on" : "-off") + ".s01";
    file.SaveToFile(path.c_str());
    return path;
}

// The built program on a copy of the shipped data, answering one first
// call; several run at once.
class ProgramRun {
public:
    explicit ProgramRun(const std::string& call)
    {
        testutil::copyShippedData(home_.path());
        std::filesystem::create_directories(home_.file("fileautomation"));
        std::filesystem::rename(home_.write("fileautomation/call.tmp", call), home_.file("fileautomation/call1.dat"));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VELTRANO_HOME", QString::fromStdString(home_.path()));
        environment.insert("XDG_CACHE_HOME", QString::fromStdString(home_.file("cache")));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(VELTRANO_PROGRAM, {"fileautom"});
    }
    ~ProgramRun()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    // The answer once the program has closed (its call ends with job 999);
    // empty when it does not within the time.
    std::vector<std::string> Answer()
    {
        if (!process_.waitForFinished(300000))
            return {};
        std::vector<std::string> lines;
        textfile::readLines(home_.file("fileautomation/answer1.dat"), lines);
        return lines;
    }

private:
    testutil::TempDir home_;
    QProcess process_;
};

std::vector<std::string> GroupRows(const std::vector<std::string>& answer, int group)
{
    CSVTiedosto file;
    file.LoadFromStrings(answer);
    std::vector<std::string> rows;
    for (int r = 1; r <= file.GetRowCount(group); ++r)
        rows.push_back(file.GetRow(group, r));
    return rows;
}

} // namespace

namespace {

// The utilisation lines of a result file ("Total utilisation\t8.8 %"), in
// their order: one for each situation it describes.
std::vector<std::string> TotalLines(const std::string& text)
{
    std::vector<std::string> totals;
    std::size_t at = 0;
    while ((at = text.find("Total utilisation\t", at)) != std::string::npos) {
        const std::size_t end = text.find('\n', at);
        totals.push_back(text.substr(at, end - at));
        at = end;
    }
    return totals;
}

} // namespace

// The result file of job 31 describes the member the answer describes:
// the situations it is designed for, item 11 its larger total, never the
// file of the member before; a member without a result says why in line 321.
TEST(NewMember, ResultFileAndAnswerDescribeTheMemberAsked)
{
    testutil::TempDir files;
    const std::string in = files.path();
    const std::string fireOnly = SituationFile(in, false, true);
    const std::string both = SituationFile(in, true, true);
    // The opened member: C24 70x245 over 4200 mm, fire R30 on all four sides.
    const struct {
        const char* what;
        std::string file;   // opened by job 43
        std::string keys;   // a calculation job on the opened member (no key 1), if any
        std::string keyed;  // its keyed lines, if any
        const char* noResult;  // the cause line 321 ends with, or nothing
    } cases[] = {
        {"fire design alone", fireOnly, "", "", nullptr},
        {"both situations", both, "", "", nullptr},
        // 45 mm less two charring depths of 7 + 0.65 x 30 = 26.5 mm leaves nothing.
        {"a section that burns through", both, "50=C24\n51=45x220\n", "",
         "No result: the section burns through at the fire resistance R30."},
        // A hole 60 mm high at mid-height leaves (245 - 60) / 2 = 92.5 mm >=
        // 0.35 x 245 = 85.75 mm above and below it; on the residual section
        // 245 - 2 x 26.5 = 192 mm only (192 - 60) / 2 = 66 mm < 0.35 x 192 = 67.2 mm.
        {"a placement rule broken on the residual section", both, "51=70x245\n", "101=H1;1;1500;60;60;0\n",
         "No result: a placement rule of a hole or notch is broken on the residual section of the fire design "
         "(Hole 1: The timber left above or below the hole is less than 0.35 h)."},
    };
    // Before each member a glulam floor beam with a result file of its own.
    std::string jobs, groups;
    auto group = [&](int number, const std::string& rows) {
        groups += "[ ==== " + std::to_string(number) + " ==== ]\n" + rows;
    };
    int n = 0;
    for (const auto& c : cases) {
        const std::string member = "31=" + in + "/member-" + std::to_string(++n) + ".txt\n";
        jobs += "100=" + std::to_string(1000 + n) + "\n1\n31\n100=" + std::to_string(1100 + n) + "\n43\n";
        group(1000 + n, "1=1\n50=GL24h\n51=90x315\n31=" + in + "/before-" + std::to_string(n) + ".txt\n");
        group(1100 + n, "1=1\n41=" + c.file + "\n" + member);
        if (!c.keys.empty()) {
            jobs += "100=" + std::to_string(1200 + n) + "\n";
            group(1200 + n, c.keys + member + (c.keyed.empty() ? "" : "61=" + std::to_string(1300 + n) + "\n"));
            if (!c.keyed.empty())
                group(1300 + n, c.keyed);
        }
        jobs += "1\n31\n300=" + std::to_string(4000 + n) + "\n";
        group(4000 + n, "11\n");
    }
    const std::vector<std::string> answer =
        ProgramRun("VELTRANO DATA EXCHANGE\n1\n1\n[ ==== 11 ==== ]\n1=Files\n[ ==== 21 ==== ]\n" + jobs + "501\n999\n" +
                   groups + "[ ==== 999 ==== ]\n")
            .Answer();
    ASSERT_FALSE(answer.empty());
    n = 0;
    for (const auto& c : cases) {
        ++n;
        const auto rows = GroupRows(answer, 4000 + n);
        ASSERT_FALSE(rows.empty()) << c.what;
        const std::string file = testutil::readAll(in + "/member-" + std::to_string(n) + ".txt");
        ASSERT_FALSE(file.empty()) << c.what;
        EXPECT_NE(file, testutil::readAll(in + "/before-" + std::to_string(n) + ".txt")) << c.what;
        // One text for each situation designed, the normal design's first.
        const bool normal = c.file == both;
        const std::size_t fireAt = file.find("Fire design (accidental design situation");
        EXPECT_NE(fireAt, std::string::npos) << c.what;
        EXPECT_EQ(file.find("Normal temperature design") < fireAt, normal) << c.what;
        const std::vector<std::string> totals = TotalLines(file);
        if (c.noResult) {
            EXPECT_EQ(rows[0], "11\t= 999.0") << c.what;
            ASSERT_EQ(rows.size(), 2u) << c.what;
            EXPECT_EQ(rows[1].rfind("321\t=", 0), 0u) << c.what;
            EXPECT_NE(rows[1].find(c.noResult), std::string::npos) << rows[1];
            EXPECT_TRUE(file.find("No result") != std::string::npos || file.find("burns through") != std::string::npos)
                << c.what;
            continue;
        }
        ASSERT_EQ(totals.size(), normal ? 2u : 1u) << c.what;
        double largest = 0.0;
        for (const auto& line : totals)
            largest = std::max(largest, std::stod(line.substr(18)));
        char item[32];
        std::snprintf(item, sizeof item, "11\t= %.1f", largest);
        EXPECT_EQ(rows[0], item) << c.what;
    }
}
