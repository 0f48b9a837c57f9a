// Golden result texts: a text is compared with its file below
// tests/fixtures/results; VELTRANO_WRITE_GOLDEN=1 rewrites the file instead
// (review the diff). Tabs are written "<TAB>" so that the files show them.
#pragma once

#include "TextSection.h"
#include "testutil.h"
#include "textfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace resultstest {

inline std::string Visible(const std::string& text)
{
    std::string out;
    for (char ch : text)
        out += ch == '\t' ? std::string("<TAB>") : std::string(1, ch);
    return out;
}

inline void ExpectGoldenText(const std::string& name, const std::string& text)
{
    const std::string path = testutil::fixture("results/" + name);
    if (std::getenv("VELTRANO_WRITE_GOLDEN"))
        textfile::writeAtomic(path, text);
    EXPECT_EQ(text, testutil::readAll(path)) << name;
}

inline void ExpectGolden(const std::string& name, const TextSection& section)
{
    ExpectGoldenText(name, Visible(section.Text()));
}

inline bool HasLine(const TextSection& s, const std::string& line)
{
    return std::find(s.Lines().begin(), s.Lines().end(), line) != s.Lines().end();
}

} // namespace resultstest
