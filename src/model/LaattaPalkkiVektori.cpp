/*
 * Derives, from the stored dimensions of a slab element, the widths of flange that belong to its
 * designed rib, and defines the sort order of the slab library. GetPartWidths does the geometry;
 * GetDimensions and SumPartWidths build their totals from its five widths. ribNumbers brings rib
 * count and designed rib into range for both the widths and DesignedRibWidth, which in turn serves
 * sorting and FilterWidth. The public sortMode selects the keys used within a kind and group.
 */
#include "LaattaPalkkiVektori.h"

#include "RowFilters.h"

#include <algorithm>

LaattaPalkkiVektori::LaattaPalkkiVektori(int capacity, int growthStep)
    : SectionLibrary(capacity, growthStep)
{
    // One text, ten integers and twenty reals, the field order of the built-in rows. The methods
    // here index up to int 7 and real 16 directly, so the row must not get shorter.
    SetColumns(1, 10, 20);
}

namespace {

using rowfilter::compare;

// Rib count (at least 1) and the designed rib (within 1..n).
void ribNumbers(const Qelalkio& row, int& n, int& k)
{
    // The count is raised first because std::clamp needs its upper bound to be no less than the
    // lower one. A count of 0 with designed rib 3 gives n = 1 and k = 1.
    n = std::max(1, row.ints[SlabInt::RibCount]);
    k = std::clamp(row.ints[SlabInt::DesignedRib], 1, n);
}

} // namespace

double LaattaPalkkiVektori::DesignedRibWidth(const Qelalkio& row)
{
    int n = 1, k = 1;
    ribNumbers(row, n, k);
    // Tested before k == n, so a single rib takes the first rib's width.
    if (k == 1)
        return row.reals[SlabReal::FirstRibWidth];
    if (k == n)
        return row.reals[SlabReal::LastRibWidth];
    return row.reals[SlabReal::MiddleRibWidth];
}

double LaattaPalkkiVektori::FilterWidth(const Qelalkio& row) const
{
    return DesignedRibWidth(row);
}

int LaattaPalkkiVektori::InsertPosition(const Qelalkio& row) const
{
    // Taken once, as the new row's width is the same in each comparison.
    const double ribWidth = DesignedRibWidth(row);
    return rowfilter::firstAfter(*this, row, [&](const Qelalkio& r, const Qelalkio&) {
        int c = compare(r.ints[SlabInt::Kind], row.ints[SlabInt::Kind]);
        if (c == 0)
            c = compare(r.ints[SlabInt::Group], row.ints[SlabInt::Group]);
        if (c == 0) {
            // Each mode consults its second key only when the first one ties. Mode 5 compares rib
            // numbers as stored, while modes 3 and 4 go through DesignedRibWidth, which brings
            // them into range.
            switch (sortMode) {
            case 1:
                c = compare(r.reals[SlabReal::Height], row.reals[SlabReal::Height]);
                if (c == 0)
                    c = compare(r.reals[SlabReal::Width], row.reals[SlabReal::Width]);
                break;
            case 2:
                c = compare(r.reals[SlabReal::Width], row.reals[SlabReal::Width]);
                if (c == 0)
                    c = compare(r.reals[SlabReal::Height], row.reals[SlabReal::Height]);
                break;
            case 3:
                c = compare(r.reals[SlabReal::RibHeight], row.reals[SlabReal::RibHeight]);
                if (c == 0)
                    c = compare(DesignedRibWidth(r), ribWidth);
                break;
            case 4:
                c = compare(DesignedRibWidth(r), ribWidth);
                if (c == 0)
                    c = compare(r.reals[SlabReal::RibHeight], row.reals[SlabReal::RibHeight]);
                break;
            case 5:
                c = compare(r.ints[SlabInt::DesignedRib], row.ints[SlabInt::DesignedRib]);
                if (c == 0)
                    c = compare(r.reals[SlabReal::RibHeight], row.reals[SlabReal::RibHeight]);
                break;
            default:
                break;
            }
        }
        return c;
    });
}

const Qelalkio* LaattaPalkkiVektori::RowOrActive(int row) const
{
    return Row(row < 0 ? activeRow : row);
}

int LaattaPalkkiVektori::GetPartWidths(int row, PartWidths& w) const
{
    // Cleared before the lookup, so the widths are defined even when the row is missing.
    w.fill(0.0);
    const Qelalkio* p = RowOrActive(row);
    if (!p)
        return -1;
    const std::vector<double>& r = p->reals;
    const double topWidth = r[SlabReal::Width];
    const double rib1 = r[SlabReal::FirstRibWidth];
    const double ribN = r[SlabReal::LastRibWidth];
    const double ribM = r[SlabReal::MiddleRibWidth];
    const double topOver1 = r[SlabReal::TopOverhangFirst];
    const double topOverN = r[SlabReal::TopOverhangLast];
    const double gap1 = r[SlabReal::SpacingFirst];
    const double gapN = r[SlabReal::SpacingLast];
    const double bottomWidth = r[SlabReal::BottomWidth];
    const double bottomOver1 = r[SlabReal::BottomOverhangFirst];
    const double bottomOverN = r[SlabReal::BottomOverhangLast];
    const double edgeStrip = r[SlabReal::EdgeStrip];
    const double middleStrip = r[SlabReal::MiddleStrip];
    int n = 1, k = 1;
    ribNumbers(*p, n, k);

    // Half the clear spacings that the row does not give, for the top flange
    // (width r0, overhangs r8, r9) and the bottom flange (r12, r13, r14).
    auto s2 = [&](double width, double over1, double over2) {
        return (width - rib1 - ribN - over1 - over2) / 2.0;
    };
    // Three ribs: the first spacing is given, so the remainder is the second one. SpacingLast is
    // not read for this count.
    auto s3 = [&](double width, double over1, double over2) {
        return (width - rib1 - ribN - ribM - over1 - over2 - gap1) / 2.0;
    };
    // From four ribs on, n - 1 spacings less the two given leave n - 3 equal ones, each halved.
    // Five ribs of 45 in a width of 2400, without overhangs and with end spacings of 500, give
    // (2400 - 225 - 1000) / 4 = 293.75.
    auto sm = [&](double width, double over1, double over2) {
        return (width - rib1 - ribN - (n - 2) * ribM - over1 - over2 - gap1 - gapN) / (2.0 * (n - 3));
    };
    const double top2 = s2(topWidth, topOver1, topOverN), bottom2 = s2(bottomWidth, bottomOver1, bottomOverN);
    const double top3 = s3(topWidth, topOver1, topOverN), bottom3 = s3(bottomWidth, bottomOver1, bottomOverN);
    // Three ribs would make the divisor zero, hence the limit of 4.
    const double topM = n >= 4 ? sm(topWidth, topOver1, topOverN) : 0.0;
    const double bottomM = n >= 4 ? sm(bottomWidth, bottomOver1, bottomOverN) : 0.0;

    if (k == 1) {
        w[0] = rib1;
        w[1] = topOver1;
        w[3] = bottomOver1;
        // A single rib has an overhang on both sides and no spacing. The built-in rows give 77.5 +
        // 45 + 77.5 = 200.
        if (n == 1) {
            w[2] = topOverN;
            w[4] = bottomOverN;
        } else if (n == 2) {
            w[2] = top2;
            w[4] = bottom2;
        } else {
            // The stored spacing is used for both flanges; only derived spacings differ between
            // top and bottom.
            w[2] = w[4] = gap1 / 2.0;
        }
    } else if (k == n) {
        w[0] = ribN;
        w[2] = topOverN;
        w[4] = bottomOverN;
        if (n == 2) {
            w[1] = top2;
            w[3] = bottom2;
        } else if (n == 3) {
            w[1] = top3;
            w[3] = bottom3;
        } else {
            w[1] = w[3] = gapN / 2.0;
        }
    } else {
        w[0] = ribM;
        // Must come before the k == 2 and k == n - 1 tests: the middle of three ribs meets both,
        // and topM is 0 for that count.
        if (n == 3) {
            w[1] = w[3] = gap1 / 2.0;
            w[2] = top3;
            w[4] = bottom3;
        } else if (k == 2) {
            w[1] = w[3] = gap1 / 2.0;
            w[2] = topM;
            w[4] = bottomM;
        } else if (k == n - 1) {
            // The mirror of k == 2: here the given last spacing lies on the right and the derived
            // one on the left.
            w[1] = topM;
            w[3] = bottomM;
            w[2] = w[4] = gapN / 2.0;
        } else {
            w[1] = w[2] = topM;
            w[3] = w[4] = bottomM;
        }
    }

    if (p->ints[SlabInt::Kind] == 3) {
        // a semi-boxed element has bottom flange strips only under its ribs
        if (k == 1) {
            // The edge strip spans the overhang, the rib and a part inside it, so only the inner
            // side is limited. The built-in semi-boxed row gives 200 - 77.5 - 45 = 77.5.
            w[4] = std::min(w[4], edgeStrip - bottomOver1 - rib1);
        } else if (k == n) {
            w[3] = std::min(w[3], edgeStrip - bottomOverN - ribN);
        } else {
            // The middle strip is centred on its rib. A strip of 300 over a rib of 45 leaves 127.5
            // on each side, and half the spacing applies where that is smaller.
            w[3] = std::min(w[3], middleStrip / 2.0 - ribM / 2.0);
            w[4] = std::min(w[4], middleStrip / 2.0 - ribM / 2.0);
        }
    }
    return 0;
}

int LaattaPalkkiVektori::GetDimensions(int row, double* topWidth, double* ribWidth, double* bottomWidth,
                                       double* topThickness, double* ribHeight, double* bottomThickness) const
{
    PartWidths w{};
    // A missing row does not end the method here, because the outputs must still be set to 0.
    const int rc = GetPartWidths(row, w);
    const Qelalkio* p = RowOrActive(row);
    auto put = [](double* out, double v) {
        if (out)
            *out = v;
    };
    put(topWidth, w[1] + w[0] + w[2]);
    put(ribWidth, w[0]);
    put(bottomWidth, w[3] + w[0] + w[4]);
    put(topThickness, p ? p->reals[SlabReal::TopThickness] : 0.0);
    put(ribHeight, p ? p->reals[SlabReal::RibHeight] : 0.0);
    put(bottomThickness, p ? p->reals[SlabReal::BottomThickness] : 0.0);
    return rc;
}

double LaattaPalkkiVektori::SumPartWidths(int row, int flange, int dropNegative) const
{
    PartWidths w{};
    if (GetPartWidths(row, w) != 0)
        return 0.0;
    // Only flange parts pass through this, never the rib. With a rib of 45 and parts of -5 and 100
    // the sum is 145 when negatives are dropped, otherwise 140.
    auto part = [&](double v) { return dropNegative == 1 && v < 0.0 ? 0.0 : v; };
    if (flange == 1)
        return w[0] + part(w[1]) + part(w[2]);
    if (flange == 3)
        return w[0] + part(w[3]) + part(w[4]);
    return 0.0;
}

bool LaattaPalkkiVektori::IsEdgeRib(int row) const
{
    // Asks Row directly, so a negative row is not turned into the active row as in GetPartWidths.
    const Qelalkio* p = Row(row);
    if (!p)
        return false;
    return p->ints[SlabInt::DesignedRib] == 1 || p->ints[SlabInt::DesignedRib] == p->ints[SlabInt::RibCount];
}
