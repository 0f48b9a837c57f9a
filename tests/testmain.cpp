// Entry of every test binary: the C locale is forced, as in both programs,
// and the user's cache folder is one of the build's own, so that what the
// programs keep there (the start-up check's passes) never reaches the
// cache of the user who runs the tests.
#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C");
    ::setenv("XDG_CACHE_HOME", VELTRANO_TEST_CACHE, 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
