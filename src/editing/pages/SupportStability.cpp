// Whether the supports and hinges hold the member in its plane: the
// supports' restraints are counted (horizontal, vertical, a support holding
// both ways, restraints beyond what is needed), every hinge takes one
// restraint away, and no run of three hinges or free ends may follow one
// another. Lateral supports hold the member sideways only and take no part.
#include "PageTree.h"

#include "QELPUU_data.h"
#include "ValueRanges.h"

#include <algorithm>
#include <vector>

namespace {

void Fail(std::string& text, QELPUU_data& p, int row)
{
    // A message longer than the window's text box takes is cut.
    text = p.vocabulary.GetText(432, row).substr(0, 255);
}

} // namespace

int CheckSupportStability(std::string& text, QELPUU_data& p)
{
    const RakenneVektori& st = p.geometry;
    const SivuTukiVektori& lat = p.lateralSupports;
    const double A = p.geometry.pitchAngle;
    const double L = p.geometry.spanLength;
    bool failed = false;
    auto fail = [&](int row) {
        Fail(text, p, row);
        failed = true;
    };

    std::vector<int> supports, hinges;
    for (int r = 0; r < st.rowCount; ++r)
        if (st.GetInt(r, GeometryInt::Type) == RakenneVektori::Support)
            supports.push_back(r);
    for (int r = 0; r < lat.rowCount; ++r)
        if (lat.GetInt(r, LateralInt::Type) == 2)
            hinges.push_back(r);

    int H = 0, V = 0, R = 0, S = 0;
    if (!supports.empty()) {
        for (int r : supports) {
            switch (st.GetInt(r, GeometryInt::Fixity)) {
            case 6111111:
                ++H, ++V, ++R, S += 2;
                break;
            case 6111000:
                if ((V > 0 && A < 90.0) || (H > 0 && A > 0.0))
                    ++S;
                ++H, ++V, ++R;
                break;
            case 6011000:
                if (V > 0 && A < 90.0)
                    ++S;
                ++V;
                break;
            case 6101000:
                if (H > 0 && A > 0.0)
                    ++S;
                ++H;
                break;
            case 6021000:
                if (A < 0.1) {
                    if (V > 0)
                        ++S;
                    ++V;
                } else if (A > 89.9) {
                    if (H > 0)
                        ++S;
                    ++H;
                } else {
                    if (H > 0 || V > 0)
                        ++S;
                    ++V, ++H;
                }
                break;
            default:
                break;
            }
        }
        if (A > 1.0 && A < 89.0 && ((H > 1 && V > 0) || (H > 0 && V > 1)))
            ++R;
        if (H < 1 || V < 1 || S < 1 || R < 1)
            fail(1);
    } else {
        fail(1);
    }

    // Places along the member are judged as the frame model judges them:
    // within valuerange::SamePlace they are one node, and hinges at one
    // place are one hinge.
    auto supportAt = [&](double x) {
        for (int r : supports)
            if (valuerange::SamePlace(st.GetReal(r, GeometryReal::X), x))
                return r;
        return -1;
    };
    std::vector<double> hingePlaces;
    for (int h : hinges) {
        const double x = lat.GetReal(h, LateralReal::X);
        if (std::none_of(hingePlaces.begin(), hingePlaces.end(),
                         [x](double other) { return valuerange::SamePlace(other, x); }))
            hingePlaces.push_back(x);
    }
    auto hingeAt = [&](double x) {
        return std::any_of(hingePlaces.begin(), hingePlaces.end(),
                           [x](double h) { return valuerange::SamePlace(h, x); });
    };

    if (!hingePlaces.empty()) {
        for (double x : hingePlaces) {
            if (valuerange::SamePlace(x, 0.0) || valuerange::SamePlace(x, L)) {
                const int at = supportAt(x);
                if (at < 0 || st.GetInt(at, GeometryInt::Fixity) != 6111111)
                    fail(1);
            }
            --S;
        }
        if (S < 1)
            fail(1);
    }

    if (!failed) {
        std::vector<double> positions;
        auto add = [&](double x) {
            if (std::none_of(positions.begin(), positions.end(),
                             [x](double other) { return valuerange::SamePlace(other, x); }))
                positions.push_back(x);
        };
        for (int r : supports)
            add(st.GetReal(r, GeometryReal::X));
        for (double x : hingePlaces)
            add(x);
        std::sort(positions.begin(), positions.end());
        if (!positions.empty()) {
            bool endFailed = false;
            if (hingeAt(positions.front())) {
                fail(2);
                endFailed = true;
            }
            if (hingeAt(positions.back())) {
                fail(3);
                endFailed = true;
            }
            if (!endFailed) {
                int run = 0;
                for (std::size_t i = 0; i < positions.size(); ++i) {
                    const double x = positions[i];
                    if (hingeAt(x)) {
                        ++run;
                        if (supportAt(x) >= 0 && run == 2)
                            run = 1;
                    } else {
                        const int r = supportAt(x);
                        const bool end = i == 0 || i + 1 == positions.size();
                        if (end && r >= 0 && st.GetInt(r, GeometryInt::Fixity) != 6111111)
                            ++run;
                        else
                            run = 0;
                    }
                    if (run >= 3) {
                        fail(4);
                        break;
                    }
                }
            }
        }
    }
    return failed ? -1 : 0;
}
