/*
 * Fills a project's section libraries in a fixed order, each with its own file name and, but for
 * the I-joists, a built-in row to fall back on. The sort modes go in first, because rows take
 * their sorted place as they are added. One failed read does not stop the rest. The remaining
 * functions name default files and create empty libraries by number.
 */
#include "SectionLibraries.h"

#include <cmath>

std::string DefaultProfileLibraryName(int designCodeVersion)
{
    return "Lamvo-S.p0" + std::to_string(designCodeVersion);
}

namespace {

// row counts from 1, so row 0 must not be passed. An empty name in the list still replaces the
// default.
std::string nameOf(const SectionLibraryLoad& load, std::size_t row, const std::string& fallback)
{
    return load.libraryNames.size() >= row ? load.libraryNames[row - 1] : fallback;
}

} // namespace

int LoadSectionLibraries(const SectionLibraryLoad& load, SectionLibrarySet libs)
{
    // The setting is a real and is rounded down: 1.9 gives mode 1. An absent setting leaves the
    // mode as it was.
    if (load.profileSortMode)
        libs.profiles.sortMode = static_cast<int>(std::floor(*load.profileSortMode));
    if (load.joistSortMode)
        libs.joists.sortMode = static_cast<int>(std::floor(*load.joistSortMode));

    // The other six libraries are not emptied here; they keep what they held.
    if (load.dataFolder.empty()) {
        // no data folder chosen yet: only the profile library gets its built-in row
        libs.profiles.Clear();
        libs.profiles.AddRowFromText(ProfiiliVektori::BuiltInRow);
        libs.profiles.fileFlag = 0;
        libs.profiles.activeRow = 0;
        return 0;
    }

    int result = 0;
    // Keeps the first negative code only. The 1 of a built-in row is no failure and is dropped.
    auto note = [&result](int rc) {
        if (rc < 0 && result == 0)
            result = rc;
    };
    note(libs.profiles.LoadFromDataFolder(
        load.dataFolder, nameOf(load, 1, DefaultProfileLibraryName(load.designCodeVersion)), ProfiiliVektori::BuiltInRow));
    if (load.designCodeVersion == 4)
        note(libs.joists.LoadFromDataFolder(load.dataFolder, nameOf(load, 2, I_profVektori::DefaultFileName),
                                            load.memberAngle));
    note(libs.ribbedSlabs.LoadFromDataFolder(load.dataFolder, nameOf(load, 3, LaattaPalkkiVektori::RibbedFileName),
                                             LaattaPalkkiVektori::RibbedBuiltInRow));
    note(libs.boxedSlabs.LoadFromDataFolder(load.dataFolder, nameOf(load, 4, LaattaPalkkiVektori::BoxedFileName),
                                            LaattaPalkkiVektori::BoxedBuiltInRow));
    note(libs.semiBoxedSlabs.LoadFromDataFolder(load.dataFolder,
                                                nameOf(load, 7, LaattaPalkkiVektori::SemiBoxedFileName),
                                                LaattaPalkkiVektori::SemiBoxedBuiltInRow));
    note(libs.gluedI.LoadFromDataFolder(load.dataFolder, nameOf(load, 5, LiimaPalkkiVektori::GluedIFileName),
                                        LiimaPalkkiVektori::GluedIBuiltInRow));
    note(libs.gluedBox.LoadFromDataFolder(load.dataFolder, nameOf(load, 6, LiimaPalkkiVektori::GluedBoxFileName),
                                          LiimaPalkkiVektori::GluedBoxBuiltInRow));
    return result;
}

std::unique_ptr<SectionLibrary> NewSectionLibrary(int kind)
{
    switch (kind) {
    case 1: return std::make_unique<ProfiiliVektori>(20, 20);
    case 2: return std::make_unique<I_profVektori>(20, 20);
    case 3: case 4: case 7: return std::make_unique<LaattaPalkkiVektori>(20, 20);
    case 5: case 6: return std::make_unique<LiimaPalkkiVektori>(20, 20);
    default: return nullptr;
    }
}

std::string DefaultCopyPath(const std::string& path)
{
    // Exactly three characters are replaced, whatever they are: "abc.p04" gives "abc.bu4".
    if (path.size() < 4)
        return "";
    return path.substr(0, path.size() - 3) + "bu4";
}
