// Helpers shared by the section services of the project object: the library
// that holds each section family, the part materials of built-up sections
// and the safe arithmetic of the stiffness formulas.
#pragma once

#include "PartMaterialValues.h"
#include "QELPUU_data.h"

#include <cmath>

namespace sectionfamily {

enum Family { IJoist = 0, Rectangle = 1, Ribbed = 2, Boxed = 3, GluedI = 4, GluedBox = 5, SemiBoxed = 6 };

inline bool IsSlab(int f) { return f == Ribbed || f == Boxed || f == SemiBoxed; }
inline bool IsGlued(int f) { return f == GluedI || f == GluedBox; }
// The family's name as the design page offers it (vocabulary group 331);
// "" for a code outside 0..6.
inline std::string FamilyName(const KieliSanasto& words, int family)
{
    static const int rows[7] = {10, 11, 13, 14, 15, 16, 17};
    return family >= IJoist && family <= SemiBoxed ? words.GetText(331, rows[family]) : std::string();
}
// Families with a bottom flange among the slabs.
inline bool HasBottomFlange(int f) { return f == Boxed || f == SemiBoxed; }

// The library of a family; null for a code outside 0..6.
inline SectionLibrary* Library(QELPUU_data& p, int family)
{
    switch (family) {
    case IJoist: return &p.joists;
    case Rectangle: return &p.profiles;
    case Ribbed: return &p.ribbedSlabs;
    case Boxed: return &p.boxedSlabs;
    case SemiBoxed: return &p.semiBoxedSlabs;
    case GluedI: return &p.gluedI;
    case GluedBox: return &p.gluedBox;
    default: return nullptr;
    }
}
inline const SectionLibrary* Library(const QELPUU_data& p, int family)
{
    return Library(const_cast<QELPUU_data&>(p), family);
}

inline LaattaPalkkiVektori* SlabLibrary(QELPUU_data& p, int family)
{
    switch (family) {
    case Ribbed: return &p.ribbedSlabs;
    case Boxed: return &p.boxedSlabs;
    case SemiBoxed: return &p.semiBoxedSlabs;
    default: return nullptr;
    }
}

// Integer column of the material of part 1 (top flange), 2 (rib or web) or
// 3 (bottom flange) in a slab or glued row; -1 for another part.
inline int PartMaterialColumn(int family, int part)
{
    static const int slab[3] = {SlabInt::TopMaterial, SlabInt::RibMaterial, SlabInt::BottomMaterial};
    static const int glued[3] = {GluedInt::TopMaterial, GluedInt::WebMaterial, GluedInt::BottomMaterial};
    if (part < 1 || part > 3)
        return -1;
    if (IsSlab(family))
        return slab[part - 1];
    if (IsGlued(family))
        return glued[part - 1];
    return -1;
}

// Material of a part in the active row of the family's library; 0 when the
// library has no section or the part is outside 1..3.
inline int PartMaterial(QELPUU_data& p, int family, int part)
{
    const SectionLibrary* lib = Library(p, family);
    const int column = PartMaterialColumn(family, part);
    if (!lib || column < 0 || !lib->HasSection())
        return 0;
    return lib->GetInt(lib->activeRow, column);
}

// Real variable id of the part's material (level = part), for the family.
inline double PartVariable(QELPUU_data& p, int family, int part, int id)
{
    double value = 0.0;
    const int material = PartMaterial(p, family, part);
    if (material <= 0)
        return 0.0;
    p.materials.GetVariable(part, material, id, nullptr, &value, nullptr, family);
    return value;
}

inline bool Finite(double v) { return std::isfinite(v); }

// The group of the material table that lists the service classes a family
// is designed for (111 the I-joists, 311 the slabs, 511 the glued profiles,
// 11 the rectangles); 0 for no family. The design page's box lists it, and
// an input file's service class and key 102 of a call are held to it.
inline int ServiceClassGroup(int family)
{
    switch (family) {
    case IJoist: return 111;
    case Rectangle: return 11;
    case Ribbed:
    case Boxed:
    case SemiBoxed: return 311;
    case GluedI:
    case GluedBox: return 511;
    default: return 0;
    }
}
// The service classes the family is designed for: 1 to this; 0 where the
// table lists none for it (the design page's box is then empty, and no
// class is held to a list).
inline int ServiceClassCount(const QELPUU_data& p, int family)
{
    const int group = ServiceClassGroup(family);
    return group > 0 ? p.materials.Table().GetRowCount(group) : 0;
}

} // namespace sectionfamily
