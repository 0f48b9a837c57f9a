// libFuzzer target over the sheet interpreter: any command file (also read
// as the data file) declares group 201 and runs group 300 within the line
// limit, without a crash or a hang.
#include "Qeltulkki.h"
#include "fuzzutil.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    const std::vector<std::string> lines = fuzzutil::Lines(data, size);
    Qeltulkki script;
    script.CommandFile().LoadFromStrings(lines);
    script.DataFile().LoadFromStrings(lines);
    script.debug = size % 2;
    script.DeclareVariables(201);
    script.RunGroup(300);
    script.LogFile();
    return 0;
}
