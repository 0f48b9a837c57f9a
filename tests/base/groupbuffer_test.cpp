// The one-block group text against the group file it stands in for: the
// same lines, groups and row counts from a file and from a line list.
#include "GroupBuffer.h"

#include "CSVTiedosto.h"
#include "KeptMemory.h"
#include "Qelkryptaus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "testutil.h"

namespace {

struct TextCase {
    const char* name;
    std::string bytes;  // the file's content
};

const TextCase textCases[] = {
    {"plain", "[ ==== 101 ==== ]\n1;0;0;0\n2;1000;0;0\n[ ==== 201 ==== ]\n1;1;2\n"},
    {"crlf", "[ ==== 101 ==== ]\r\n1;0;0;0\r\n2;1000;0;0\r\n"},
    {"carriage returns only at line ends", "a\rb\r\r\n\r\n[ ==== 5 ==== ]\r\nx\r"},
    {"blank lines", "\n[ ==== 101 ==== ]\n\n1;0;0;0\n\n\n2;5;0;0\n\n"},
    {"no newline at the end", "[ ==== 101 ==== ]\n1;0;0;0\n2;1000;0;0"},
    {"a header at the end", "[ ==== 101 ==== ]\n1;0;0;0\n[ ==== 201 ==== ]"},
    {"a group twice: the last counts", "[ ==== 101 ==== ]\n1;0;0;0\n[ ==== 7 ==== ]\nq\n[ ==== 101 ==== ]\n5;1;0;0\n"},
    {"negative, odd and large headers",
     "pre\n[ ==== -4 ==== ]\nd\n[ ====  +7 ==== ], KPL=3\ne\n[ ==== 5000 ==== ]\nf\ng\n[ ==== x ==== ]\nh\n"},
    {"a NUL byte in a line", std::string("[ ==== 101 ==== ]\n1;0;0\0;0\n", 27)},
    {"empty", ""},
    {"only a newline", "\n"},
};

const int groupsLookedAt[] = {-4, 0, 5, 7, 99, 101, 201, 5000};

void expectSameAs(const GroupBuffer& buffer, const CSVTiedosto& file, const std::string& name)
{
    ASSERT_EQ(buffer.LineCount(), file.LineCount()) << name;
    for (int i = 0; i < file.LineCount(); ++i)
        EXPECT_EQ(std::string(buffer.Line(i)), file.Lines()[static_cast<std::size_t>(i)]) << name << ", line " << i;
    EXPECT_EQ(buffer.Lines(), file.Lines()) << name;
    for (int group : groupsLookedAt) {
        EXPECT_EQ(buffer.HasGroup(group), file.HasGroup(group)) << name << ", group " << group;
        EXPECT_EQ(buffer.GetRowCount(group), file.GetRowCount(group)) << name << ", group " << group;
        // (The group file addresses the rows of group 0 and below as lines
        // of the whole file.)
        if (group > 0 && file.HasGroup(group) && file.GetRowCount(group) > 0) {
            EXPECT_EQ(std::string(buffer.Line(buffer.FirstRowLine(group))), file.GetRow(group, 1))
                << name << ", group " << group;
        }
    }
}

TEST(GroupBuffer, ReadsEveryTextAsTheGroupFileDoes)
{
    testutil::TempDir dir;
    for (const TextCase& c : textCases) {
        const std::string path = dir.write("text.dat", c.bytes);
        CSVTiedosto file;
        ASSERT_EQ(file.LoadFromFile(path), 0) << c.name;
        GroupBuffer fromFile;
        ASSERT_EQ(fromFile.LoadFromFile(path), 0) << c.name;
        EXPECT_EQ(fromFile.FileName(), path);
        expectSameAs(fromFile, file, c.name);
        // The lines as a list, loaded over the text of the file.
        GroupBuffer fromLines = fromFile;
        ASSERT_EQ(fromLines.LoadFromStrings(file.Lines()), 0) << c.name;
        EXPECT_EQ(fromLines.FileName(), "");
        expectSameAs(fromLines, file, c.name);
        // A copy reads the same.
        const GroupBuffer copy = fromLines;
        expectSameAs(copy, file, c.name);
    }
}

TEST(GroupBuffer, DeciphersAnEncipheredTextAndRefusesAMissingFile)
{
    testutil::TempDir dir;
    CSVTiedosto plain;
    plain.LoadFromStrings({"[ ==== 101 ==== ]", "1;0;0;0", "2;1000;0;0"});
    plain.cipherFlag = 1;
    const std::string path = dir.file("secret.dat");
    ASSERT_EQ(plain.SaveToFile(path.c_str()), 0);
    GroupBuffer text;
    ASSERT_EQ(text.LoadFromFile(path), 0);
    EXPECT_EQ(text.cipherFlag, 1);
    expectSameAs(text, plain, "enciphered file");
    std::vector<std::string> enciphered;
    Qelkryptaus cipher;
    cipher.EncipherLines(plain.Lines(), enciphered);
    ASSERT_EQ(text.LoadFromStrings(enciphered), 0);
    EXPECT_EQ(text.cipherFlag, 1);
    expectSameAs(text, plain, "enciphered lines");

    EXPECT_EQ(text.LoadFromFile(dir.file("missing.dat")), -1);
    EXPECT_EQ(text.LineCount(), 0);
    EXPECT_FALSE(text.HasGroup(101));
    EXPECT_EQ(text.LoadFromFile(dir.path()), -1) << "a folder is no file";
}

TEST(KeptMemory, ALargeBlockIsKeptForTheNextAndSmallOnesAreNot)
{
    keptmemory::ReleaseAll();
    ASSERT_EQ(keptmemory::KeptBytes(), 0u);
    const std::size_t large = 9u << 20;
    char* block = static_cast<char*>(keptmemory::Take(large));
    block[0] = 1;
    block[large - 1] = 2;
    keptmemory::Give(block, large);
    EXPECT_GE(keptmemory::KeptBytes(), large);
    // A request that fits takes the kept block again, its pages still there.
    char* again = static_cast<char*>(keptmemory::Take(large - 1000));
    EXPECT_EQ(again, block);
    EXPECT_EQ(keptmemory::KeptBytes(), 0u);
    // One far smaller does not take a block that would waste most of it.
    keptmemory::Give(again, large - 1000);
    char* small = static_cast<char*>(keptmemory::Take(300u << 10));
    EXPECT_NE(small, block);
    keptmemory::Give(small, 300u << 10);
    // Blocks below the least size go back to the allocator.
    const std::size_t kept = keptmemory::KeptBytes();
    void* tiny = keptmemory::Take(1000);
    keptmemory::Give(tiny, 1000);
    EXPECT_EQ(keptmemory::KeptBytes(), kept);
    keptmemory::ReleaseAll();
    EXPECT_EQ(keptmemory::KeptBytes(), 0u);
}

#if defined(__linux__)
// The pages of [data, data + bytes) that are present, by page.
std::vector<bool> PresentPages(const char* data, std::size_t bytes)
{
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> flags((bytes + page - 1) / page);
    if (::mincore(const_cast<char*>(data), bytes, flags.data()) != 0)
        return {};
    std::vector<bool> present;
    for (unsigned char f : flags)
        present.push_back((f & 1) != 0);
    return present;
}

// The flags of the mapping that holds address (the VmFlags line of
// /proc/self/smaps; "hg" marks memory asked for as huge pages).
std::string MappingFlags(const void* address)
{
    std::ifstream smaps("/proc/self/smaps");
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long long from = 0, to = 0;
        char dash = 0;
        std::istringstream head(line);
        if (head >> std::hex >> from >> dash >> to && dash == '-')
            inside = from <= at && at < to;
        else if (inside && line.compare(0, 8, "VmFlags:") == 0)
            return line;
    }
    return {};
}

// Whether the system gives huge pages to memory that asks for them.
bool HugePagesOnRequest()
{
    std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string text;
    std::getline(mode, text);
    return text.find("[always]") != std::string::npos || text.find("[madvise]") != std::string::npos;
}

// A table is given all of its pages present, in a block asked for as huge
// pages whatever the table's size; where the system gives no huge pages,
// only the pages of the table are present. A larger table that takes the
// kept block again has all of its pages present.
TEST(KeptMemory, TheTablesPagesArePresentInHugePages)
{
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t block = std::size_t{2} << 20;
    const bool huge = HugePagesOnRequest();
    const struct {
        std::size_t first, second;  // bytes asked for, then of the same block again
    } cases[] = {
        {300u << 10, 1500u << 10},
        {block + (100u << 10), block + (900u << 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        keptmemory::ReleaseAll();
        const std::size_t mapped = (c.first + block - 1) / block * block;
        char* table = static_cast<char*>(keptmemory::Take(c.first));
        std::vector<bool> present = PresentPages(table, mapped);
        ASSERT_EQ(present.size(), mapped / page);
        const auto used = static_cast<std::ptrdiff_t>((c.first + page - 1) / page);
        EXPECT_EQ(std::count(present.begin(), present.begin() + used, true), used);
        if (huge)
            EXPECT_NE(MappingFlags(table).find(" hg"), std::string::npos) << MappingFlags(table);
        else
            EXPECT_EQ(std::count(present.begin() + used, present.end(), true), 0);
        keptmemory::Give(table, c.first);
        char* again = static_cast<char*>(keptmemory::Take(c.second));
        ASSERT_EQ(again, table);
        present = PresentPages(again, c.second);
        EXPECT_EQ(std::count(present.begin(), present.end(), true), static_cast<std::ptrdiff_t>(present.size()));
        keptmemory::Give(again, c.second);
    }
    keptmemory::ReleaseAll();
}
#endif

// What is kept follows the need: all the blocks of the largest recent
// round of use (a model's lists, however large), and no more than the
// most in use at once in the last rounds once the models get smaller.
TEST(KeptMemory, WhatIsKeptFollowsTheNeedOfTheLastRounds)
{
    keptmemory::ReleaseAll();
    const std::size_t block = 4u << 20;  // two huge pages
    std::vector<void*> blocks;
    for (int i = 0; i < 3; ++i)
        blocks.push_back(keptmemory::Take(block));
    for (void* b : blocks)
        keptmemory::Give(b, block);
    EXPECT_EQ(keptmemory::NeededBytes(), 3 * block);
    EXPECT_EQ(keptmemory::KeptBytes(), 3 * block);
    // The same round again takes the very blocks.
    std::vector<void*> again;
    for (int i = 0; i < 3; ++i)
        again.push_back(keptmemory::Take(block));
    EXPECT_TRUE(std::is_permutation(again.begin(), again.end(), blocks.begin()));
    EXPECT_EQ(keptmemory::KeptBytes(), 0u);
    for (void* b : again)
        keptmemory::Give(b, block);
    // Rounds that use one block: the need of the three-block rounds is
    // forgotten after NeedRounds of them, and what it kept goes back.
    for (std::size_t round = 0; round < keptmemory::NeedRounds; ++round) {
        void* one = keptmemory::Take(block);
        EXPECT_NE(std::find(blocks.begin(), blocks.end(), one), blocks.end());
        keptmemory::Give(one, block);
    }
    EXPECT_EQ(keptmemory::NeededBytes(), block);
    EXPECT_EQ(keptmemory::KeptBytes(), block);
    keptmemory::ReleaseAll();
    EXPECT_EQ(keptmemory::KeptBytes(), 0u);
}

} // namespace
