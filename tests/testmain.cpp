// Entry of every test binary: the C locale is forced, as in both programs,
// and the user's cache and state folders are the build's own, so that what
// the programs keep there (the start-up check's passes, the recovery copies
// of models) never reaches the folders of the user who runs the tests.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Line by line, so that the log of a test ended at its time-out shows
    // how far it came and what it reported.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::setlocale(LC_ALL, "C");
    ::setenv("XDG_CACHE_HOME", VELTRANO_TEST_CACHE, 1);
    ::setenv("XDG_STATE_HOME", VELTRANO_TEST_STATE, 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
