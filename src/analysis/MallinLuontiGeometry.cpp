// The model generator's geometry step: spacing, pitch, span length and
// supports of the member from the type's parameter sets, the lateral
// supports of roof beams, the section family and library limits, and the
// trimming of loads, holes and notches to the new length.
#include "MallinLuonti.h"

#include "NumberedSettings.h"
#include "TextParsing.h"
#include "QELPUU_data.h"
#include "SectionFamilies.h"
#include "ValueRanges.h"
#include "numbers.h"
#include "textfile.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

// A place along a roof beam of `length` [mm] as the member stores it: with
// the two decimals of its length (valuerange::LengthAlongMember), never
// beyond its end.
double Along(double v, double length)
{
    return std::clamp(valuerange::LengthAlongMember(v, 0.0), 0.0, length);
}

void AddSupport(RakenneVektori& g, int code, double x, double width, double stiffener, double connector)
{
    const char* texts[] = {" "};
    const int ints[] = {RakenneVektori::Support, code};
    const double reals[] = {x, width, stiffener, connector, 0.0};
    g.AddRow(texts, reals, ints);
}

void AddLateralSupport(SivuTukiVektori& table, double x)
{
    table.AddRowFromText(" ;1;6004000;" + num::fixed(x, 2) + ";0.000;0.000;0.000;0.000");
}

} // namespace

void MallinLuonti::ReloadLibraries()
{
    QELPUU_data& p = *project_;
    SectionLibrary* libraries[] = {&p.profiles, &p.joists, &p.ribbedSlabs, &p.boxedSlabs, &p.gluedI, &p.gluedBox};
    for (SectionLibrary* library : libraries) {
        const std::string file = library->FileName();
        if (file.empty() || !textfile::exists(file))
            continue;
        if (library == &p.joists)
            p.joists.Reload(file, p.geometry.pitchAngle);
        else
            library->Reload(file);
        // The member's own section, where the file no longer gives it.
        if (library != sectionfamily::Library(p, p.sectionFamily) || library->LostSection().empty())
            continue;
        const char* now = library->HasSection() ? library->GetText(library->activeRow, SectionText::Name) : nullptr;
        p.sectionNotices.push_back("the section " + library->LostSection() +
                                   " of the member is no longer in the library file " + textfile::fileNameOf(file) +
                                   " as it was: the member now has " +
                                   (now ? "the section " + std::string(now) : std::string("no section")));
    }
}

int MallinLuonti::BuildGeometry(int type)
{
    if (!project_ || type < 1 || type > 4)
        return UnknownType;
    QELPUU_data& p = *project_;
    RakenneVektori& g = p.geometry;

    // Connector indices of the present supports, by position.
    std::vector<double> connectors;
    for (int row = 0; row < g.rowCount; ++row)
        if (g.GetInt(row, GeometryInt::Type) == RakenneVektori::Support)
            connectors.push_back(g.GetReal(row, GeometryReal::Connector));
    auto connectorAt = [&connectors](int i, double width) {
        if (width > 0.0)
            return 0.0;
        if (connectors.empty())
            return 0.0;
        return connectors[std::min<std::size_t>(static_cast<std::size_t>(i), connectors.size() - 1)];
    };

    LoadParameterSet(type);
    // A refused pitch leaves the member as it was.
    if (!PitchAllowed(type))
        return PitchRefused;
    if (!LengthAllowed(type))
        return LengthRefused;

    const auto& s1r = reals[0];
    const auto& s2r = reals[1];
    const auto& s1i = ints[0];
    const auto& s2i = ints[1];
    (void)s1i;
    const int n = SpanCount(type);
    double H = s1r[0] + s1r[10];
    if (type != 3)
        for (int j = 1; j <= n; ++j)
            H += s1r[static_cast<std::size_t>(j)];

    const int keptRow = g.currentRow;  // a regenerated type 4 keeps its current row (below)
    g.Clear();
    g.currentRow = keptRow;
    int mode = setting::FloorFixityMode.FallbackInt();
    double setting = 0.0;
    if (p.Setting(setting::FloorFixityMode, setting))
        mode = static_cast<int>(std::floor(setting));
    const int firstCode = mode == 2 ? FixityFreeAlongAxis : FixityPinned;
    const int lastCode = mode == 2 ? FixityPinned : FixityFreeAlongAxis;
    auto width = [&s1r](int j) { return s1r[static_cast<std::size_t>(10 + j)]; };  // j = 1..6

    if (type == 1) {
        g.spacing = s2r[0];
        g.pitchAngle = 0.0;
        g.tilt = 0.0;
        g.spanLength = H;
        g.ridgeX = -1.0;
        const double stiffener = (s2i[2] == 0 && s2i[3] == 0) ? 1.0 : 0.0;
        double x = s1r[0];
        AddSupport(g, firstCode, x, width(1), stiffener, connectorAt(0, width(1)));
        for (int j = 1; j <= n; ++j) {
            x += s1r[static_cast<std::size_t>(j)];
            AddSupport(g, j == n ? lastCode : FixityFreeAlongAxis, x, width(j + 1), stiffener,
                       connectorAt(j, width(j + 1)));
        }
        p.sectionFamily = s2i[2];
        p.previousSectionFamily = s2i[2];
        p.familyInts[0] = s2i[3];
        SetLibraryHeightLimit(s2r[1]);
    } else if (type == 2) {
        const int code = TypeCode(type);
        const double pitch = s2r[0];
        const double c = code == 5 ? 1.0 : std::cos(pitch * Pi / 180.0);
        g.spacing = s2r[1];
        g.pitchAngle = pitch;
        g.tilt = 0.0;
        // Roof variant 2 is a purlin: a level member along the roof whose
        // section is either tilted with the roof (the tilt takes the pitch)
        // or stands upright. Its loads are resolved for a level member in
        // both cases, so the member is never pitched.
        if (code == 5) {
            g.tilt = s2i[5] == 0 ? pitch : 0.0;
            g.pitchAngle = 0.0;
        }
        const int pattern = code == 2 ? 0 : s2i[6];
        // The length along the slope that LengthAllowed held to the member's
        // range.
        const double length = SetsLength(type);
        g.spanLength = length;
        g.ridgeX = -1.0;
        const double stiffener = (s2i[3] == 0 && s2i[4] == 0) ? 1.0 : 0.0;
        double x = Along(s1r[0] / c, length);
        AddSupport(g, firstCode, x, width(1), stiffener, connectorAt(0, width(1)));
        double running = s1r[0] / c;
        for (int j = 1; j <= n; ++j) {
            running = std::min(running + s1r[static_cast<std::size_t>(j)] / c, H / c);
            x = Along(running, length);
            AddSupport(g, j == n ? lastCode : FixityFreeAlongAxis, x, width(j + 1), stiffener,
                       connectorAt(j, width(j + 1)));
        }

        // Lateral supports. Positions of the per-span patterns are summed
        // from the horizontal lengths and taken along the member (divided by
        // c), like the supports.
        SivuTukiVektori& lateral = p.lateralSupports;
        lateral.DeleteType(1);
        const double L = g.spanLength;
        if (pattern >= 1 && pattern <= 3) {
            for (int k = 1; k <= pattern; ++k)
                AddLateralSupport(lateral, L * k / (pattern + 1));
        } else if (pattern >= 4 && pattern <= 6) {
            if (s1r[0] > 0.0)
                AddLateralSupport(lateral, 0.0);
            if (s1r[10] > 0.0)
                AddLateralSupport(lateral, H / c);
            const int parts = pattern - 2;  // 2, 3 or 4 parts per span
            double start = s1r[0];
            for (int j = 1; j <= n; ++j) {
                const double span = s1r[static_cast<std::size_t>(j)];
                for (int k = 1; k < parts; ++k)
                    AddLateralSupport(lateral, (start + span * k / parts) / c);
                start += span;
            }
        }
        if (code == 6)
            p.taperedValues[1] = s2i[7];
        p.sectionFamily = s2i[3];
        p.previousSectionFamily = s2i[3];
        p.familyInts[0] = s2i[4];
        SetLibraryHeightLimit(s2r[2]);
    } else if (type == 3) {
        double L = 0.0;
        for (int j = 0; j < n; ++j)
            L += s1r[static_cast<std::size_t>(j)];
        g.spacing = s2r[1];
        g.pitchAngle = 90.0;
        g.tilt = 0.0;
        g.spanLength = L;
        g.ridgeX = -1.0;
        const double stiffener = (s2i[2] == 0 && s2i[4] == 0) ? 1.0 : 0.0;
        // A base fixity other than 0 (pinned) or 1 (clamped) is taken as pinned.
        AddSupport(g, s2i[0] == 1 ? FixityClamped : FixityPinned, 0.0, 100.0, stiffener, 0.0);
        double x = 0.0;
        for (int j = 0; j < n - 1; ++j) {
            x += s1r[static_cast<std::size_t>(j)];
            AddSupport(g, FixityFreeInY, x, 100.0, stiffener, 0.0);
        }
        p.sectionFamily = s2i[2];
        p.previousSectionFamily = s2i[2];
        p.familyInts[0] = s2i[4];
        SetLibraryHeightLimit(s2r[3]);
    } else {
        const double pitch = s1r[18];
        const double c = std::cos(pitch * Pi / 180.0);
        g.spacing = s1r[19];
        g.pitchAngle = pitch;
        g.tilt = 0.0;
        g.spanLength = H / c;
        g.ridgeX = -1.0;
        double x = s1r[0] / c;
        AddSupport(g, FixityPinned, x, width(1), 0.0, 0.0);
        for (int j = 1; j <= n; ++j) {
            x += s1r[static_cast<std::size_t>(j)] / c;
            AddSupport(g, FixityFreeAlongAxis, x, width(j + 1), 0.0, 0.0);
        }
    }

    ReloadLibraries();
    if (type != 4 || g.currentRow >= g.rowCount) {
        g.currentRow = -1;
        p.lateralSupports.currentRow = -1;
    }
    const double L = g.spanLength;
    p.projectLoads.CutAtEnd(L, 0, 0.0);
    p.holes.DeleteBeyond(L);
    p.userPoints.DeleteBeyond(L);
    p.notches.DeleteBeyond(L);
    double limit = 0.0;
    if (p.Setting(setting::PitchLimit, limit))
        p.pitchLimitFlag = g.pitchAngle <= limit ? 1 : 0;
    return Done;
}
