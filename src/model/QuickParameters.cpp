/*
 * Checks one parameter set against a table of the integers that carry a meaning, and against the
 * lists of the model file that those integers point into. FieldsOf gives the table of a structure
 * type; QuickParameterCheck keeps the fields of the requested set, turns the kind of each into the
 * codes it may hold, and lets RowCode judge the number. The first refusal ends the walk, so the
 * caller gets one problem at a time, in table order. List lengths are read from the model at each
 * check.
 */
#include "QuickParameters.h"

#include "SectionFamilies.h"
#include "ValueRanges.h"
#include "WizardVektori.h"

#include <string>
#include <vector>

namespace {

// What one whole number of a set holds.
enum class Holds {
    LoadCase,  // a load case of the type's list (group code*100+2), from 1; 0 none
    Variant,   // a row of a list of variant load types (group `list`), from 0
    Count,     // the number of spans (of a column, of segments), from 1
    Family,    // a section family
    Switch,    // 0 or 1
    Pattern,   // the lateral supports of a roof beam: 0 none, 1 to 6
};

// The tables in FieldsOf fill this by position, so the order of the members must match them.
// `index` counts from 0 within the set's integers, and `list` matters for Variant alone.
struct Field {
    int set, index;
    Holds holds;
    int list = 0;  // Variant: the model file's group
    const char* what;
};

// The fields of each structure type the generator reads (MallinLuonti):
// every other number of a set is carried as it stands.
std::vector<Field> FieldsOf(int typeCode)
{
    switch (typeCode) {
    case 1:
        return {{1, 0, Holds::Count, 0, "the number of spans"},
                {2, 2, Holds::Family, 0, "the section family"},
                {2, 3, Holds::Switch, 0, "the web stiffener switch"},
                {3, 0, Holds::LoadCase, 0, "the load case of the permanent load"},
                {3, 1, Holds::LoadCase, 0, "the load case of the finishes and partitions"},
                {3, 3, Holds::LoadCase, 0, "the load case of the imposed load"},
                {3, 4, Holds::Variant, WizardVektori::ImposedCategoryGroup, "the imposed-load category"}};
    // The three codes share one table. A meaning may sit at another index in another type: the
    // section family has index 3 of set 2 here, but index 2 in types 1 and 3.
    case 2:
    case 5:
    case 6:
        return {{1, 0, Holds::Count, 0, "the number of spans"},
                {2, 3, Holds::Family, 0, "the section family"},
                {2, 4, Holds::Switch, 0, "the web stiffener switch"},
                {2, 5, Holds::Switch, 0, "the switch of a section upright"},
                {2, 6, Holds::Pattern, 0, "the lateral-support pattern"},
                {2, 7, Holds::Switch, 0, "the tapered-beam type"},
                {3, 0, Holds::LoadCase, 0, "the load case of the permanent load"},
                {3, 2, Holds::LoadCase, 0, "the load case of the snow load"},
                {3, 3, Holds::Variant, WizardVektori::SnowLoadTypeGroup, "the snow load type"},
                {3, 6, Holds::LoadCase, 0, "the load case of the wind pressure"},
                {3, 7, Holds::LoadCase, 0, "the load case of the wind uplift"}};
    case 3:
        return {{1, 0, Holds::Count, 0, "the number of segments"},
                {2, 0, Holds::Switch, 0, "the base fixity (1 clamped)"},
                {2, 2, Holds::Family, 0, "the section family"},
                {2, 4, Holds::Switch, 0, "the web stiffener switch"},
                {3, 0, Holds::LoadCase, 0, "the load case of the first point load"},
                {3, 1, Holds::LoadCase, 0, "the load case of the imposed load"},
                {3, 2, Holds::Variant, WizardVektori::ColumnImposedCategoryGroup, "the imposed-load category"},
                {3, 3, Holds::LoadCase, 0, "the load case of the snow load"},
                {3, 4, Holds::Variant, WizardVektori::ColumnSnowLoadTypeGroup, "the snow load type"},
                {3, 5, Holds::LoadCase, 0, "the load case of the wind load"}};
    case 4:
        return {{1, 0, Holds::Count, 0, "the number of spans"}};
    // An unlisted type has no fields, so QuickParameterCheck finds nothing to refuse in it.
    default:
        return {};
    }
}

std::vector<int> FromTo(int first, int last)
{
    // A last below first gives an empty list, as for a Variant whose group has no rows (0 to -1).
    std::vector<int> codes;
    for (int k = first; k <= last; ++k)
        codes.push_back(k);
    return codes;
}

} // namespace

RowCheck QuickParameterCheck(const WizardVektori& model, int typeCode, int set, const Qelalkio& row)
{
    const std::string what = "Parameter set " + std::to_string(set) + " of structure type " + std::to_string(typeCode);
    for (const Field& field : FieldsOf(typeCode)) {
        if (field.set != set)
            continue;
        const std::string name = "integer " + std::to_string(field.index + 1) + " (" + field.what + ")";
        std::vector<int> codes;
        std::string meanings;
        switch (field.holds) {
        case Holds::LoadCase: {
            const int cases = model.GetRowCount(typeCode * 100 + 2);
            // Load cases count from 1, so the list length itself is a valid code: three cases
            // allow 0 to 3, and an empty list leaves 0 alone. Type 3 looks in group 302.
            codes = FromTo(0, cases);
            meanings = "0 none, 1 to " + std::to_string(cases) + " the load cases of the type's list in the model file";
            break;
        }
        case Holds::Variant: {
            const int rows = model.GetRowCount(field.list);
            // Variants are numbered by row from 0, unlike the load cases: four rows allow 0 to 3.
            codes = FromTo(0, rows - 1);
            meanings = "0 to " + std::to_string(rows - 1) + ", the rows of group " + std::to_string(field.list) +
                       " of the model file";
            break;
        }
        case Holds::Count: {
            const int most = typeCode == 3 ? valuerange::MaxColumnSegments : valuerange::MaxSpans;
            codes = FromTo(1, most);
            meanings = "1 to " + std::to_string(most);
            break;
        }
        case Holds::Family:
            // The range holds only while the family codes run without a gap between these two
            // constants; the 0 to 6 of the message is plain text and must be kept in step by hand.
            codes = FromTo(sectionfamily::IJoist, sectionfamily::SemiBoxed);
            meanings = "0 to 6, the section families";
            break;
        case Holds::Switch:
            codes = {0, 1};
            meanings = "0 or 1";
            break;
        case Holds::Pattern:
            codes = FromTo(0, 6);
            meanings = "0 none, 1 to 3 along the member, 4 to 6 in each span";
            break;
        }
        if (RowCheck check = RowCode(what, name.c_str(), RowInt(row, field.index), codes, meanings); !check.Usable())
            return check;
    }
    return {};
}
