// libFuzzer target over the report generator's interpreter: any main
// command file is loaded with its includes and its group 201 run with every
// document recording on, within the step limit, without a crash or a hang.
#include "ReportInterpreter.h"
#include "fuzzutil.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    const std::filesystem::path folder = fuzzutil::ProcessFolder();
    const std::filesystem::path main = folder / "printout.dat";
    if (!fuzzutil::WriteFile(main, data, size))
        return 0;
    folivex::Qeltulkki interp((folder / "folivex").string());
    interp.LoadMain(main.string());
    const folivex::RecordingSwitches on{2, 2, 2, 0, 0};
    interp.RunGroup(201, &on);
    interp.DebugLog();
    return 0;
}
