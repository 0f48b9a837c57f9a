// Loading the seven section libraries of a project at reset: which file each
// library is read from, in which order, and what a library holds when its
// file is missing. The caller passes the project state that the loading
// needs (data folder, the library names of the language file, the member's
// pitch angle, the design-code version and the sort-mode settings).
#pragma once

#include "I_profVektori.h"
#include "LaattaPalkkiVektori.h"
#include "LiimaPalkkiVektori.h"
#include "ProfiiliVektori.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The project's libraries, by reference; none is owned here.
struct SectionLibrarySet {
    ProfiiliVektori& profiles;
    I_profVektori& joists;
    LaattaPalkkiVektori& ribbedSlabs;
    LaattaPalkkiVektori& boxedSlabs;
    LaattaPalkkiVektori& semiBoxedSlabs;
    LiimaPalkkiVektori& gluedI;
    LiimaPalkkiVektori& gluedBox;
};

struct SectionLibraryLoad {
    std::string dataFolder;
    // Rows of the language file's group 13 (row 1 first); a row k replaces
    // the default name of its library when the group has at least k rows:
    // 1 profile, 2 I-joist, 3 ribbed, 4 boxed, 5 glued I, 6 glued box,
    // 7 semi-boxed.
    std::vector<std::string> libraryNames;
    double memberAngle = 0.0;      // pitch angle in degrees, for the I-joist filter
    int designCodeVersion = 4;     // the I-joist library is loaded only for 4
    std::optional<double> profileSortMode;  // numbered setting 521 when present
    std::optional<double> joistSortMode;    // numbered setting 522 when present
};

// Default file name of the profile library for a design-code version
// ("Lamvo-S.p0%d").
std::string DefaultProfileLibraryName(int designCodeVersion);

// Applies the sort modes, then loads every library in the order profile,
// I-joist, ribbed, boxed, semi-boxed, glued I, glued box (see
// SectionLibrary::LoadFromDataFolder). Without a data folder only the
// profile library is set, to its built-in row. Returns 0 when every library was read
// whole or took its built-in row, else the first negative read code.
int LoadSectionLibraries(const SectionLibraryLoad& load, SectionLibrarySet libraries);

// An empty library of kind k as the rows of the language file's group 13
// number them (1 profile, 2 I-joist, 3 ribbed, 4 boxed, 5 glued I, 6 glued
// box, 7 semi-boxed); null for another number.
std::unique_ptr<SectionLibrary> NewSectionLibrary(int kind);

// The copy of a library file that the library windows restore the library
// from: the path with the extension ".bu4" in place of its own three
// characters ("" when the path is too short to have one).
std::string DefaultCopyPath(const std::string& path);
