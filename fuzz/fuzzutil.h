// Helpers shared by the libFuzzer targets: the input as lines, and a
// temporary folder of the fuzzing process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzzutil {

// The input cut at '\n' (a '\r' before it dropped); a last line without
// '\n' counts too.
std::vector<std::string> Lines(const uint8_t* data, size_t size);

// A folder "veltrano-fuzz-<pid>" in the system's temporary folder, made on
// the first call and removed when the process ends normally (libFuzzer ends
// through exit() after -runs or -max_total_time). Folders of fuzzing
// processes that no longer run (a crash skips the exit handlers) are removed
// at the first call.
const std::filesystem::path& ProcessFolder();

// Writes the bytes to a file; false when that fails.
bool WriteFile(const std::filesystem::path& path, const uint8_t* data, size_t size);

} // namespace fuzzutil
