#include "LaattaPalkkiVektori.h"

#include "RowFilters.h"

#include <algorithm>

LaattaPalkkiVektori::LaattaPalkkiVektori(int capacity, int growthStep)
    : SectionLibrary(capacity, growthStep)
{
    SetColumns(1, 10, 20);
}

namespace {

using rowfilter::compare;

// Rib count (at least 1) and the designed rib (within 1..n).
void ribNumbers(const Qelalkio& row, int& n, int& k)
{
    n = std::max(1, row.ints[3]);
    k = std::clamp(row.ints[4], 1, n);
}

} // namespace

double LaattaPalkkiVektori::DesignedRibWidth(const Qelalkio& row)
{
    int n = 1, k = 1;
    ribNumbers(row, n, k);
    if (k == 1)
        return row.reals[5];
    if (k == n)
        return row.reals[6];
    return row.reals[7];
}

double LaattaPalkkiVektori::FilterWidth(const Qelalkio& row) const
{
    return DesignedRibWidth(row);
}

int LaattaPalkkiVektori::InsertPosition(const Qelalkio& row) const
{
    const double ribWidth = DesignedRibWidth(row);
    return rowfilter::firstAfter(*this, row, [&](const Qelalkio& r, const Qelalkio&) {
        int c = compare(r.ints[0], row.ints[0]);
        if (c == 0)
            c = compare(r.ints[2], row.ints[2]);
        if (c == 0) {
            switch (sortMode) {
            case 1:
                c = compare(r.reals[1], row.reals[1]);
                if (c == 0)
                    c = compare(r.reals[0], row.reals[0]);
                break;
            case 2:
                c = compare(r.reals[0], row.reals[0]);
                if (c == 0)
                    c = compare(r.reals[1], row.reals[1]);
                break;
            case 3:
                c = compare(r.reals[2], row.reals[2]);
                if (c == 0)
                    c = compare(DesignedRibWidth(r), ribWidth);
                break;
            case 4:
                c = compare(DesignedRibWidth(r), ribWidth);
                if (c == 0)
                    c = compare(r.reals[2], row.reals[2]);
                break;
            case 5:
                c = compare(r.ints[4], row.ints[4]);
                if (c == 0)
                    c = compare(r.reals[2], row.reals[2]);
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
    w.fill(0.0);
    const Qelalkio* p = RowOrActive(row);
    if (!p)
        return -1;
    const std::vector<double>& r = p->reals;
    int n = 1, k = 1;
    ribNumbers(*p, n, k);

    // Half the clear spacings that the row does not give, for the top flange
    // (width r0, overhangs r8, r9) and the bottom flange (r12, r13, r14).
    auto s2 = [&](double width, double over1, double over2) {
        return (width - r[5] - r[6] - over1 - over2) / 2.0;
    };
    auto s3 = [&](double width, double over1, double over2) {
        return (width - r[5] - r[6] - r[7] - over1 - over2 - r[10]) / 2.0;
    };
    auto sm = [&](double width, double over1, double over2) {
        return (width - r[5] - r[6] - (n - 2) * r[7] - over1 - over2 - r[10] - r[11]) / (2.0 * (n - 3));
    };
    const double top2 = s2(r[0], r[8], r[9]), bottom2 = s2(r[12], r[13], r[14]);
    const double top3 = s3(r[0], r[8], r[9]), bottom3 = s3(r[12], r[13], r[14]);
    const double topM = n >= 4 ? sm(r[0], r[8], r[9]) : 0.0;
    const double bottomM = n >= 4 ? sm(r[12], r[13], r[14]) : 0.0;

    if (k == 1) {
        w[0] = r[5];
        w[1] = r[8];
        w[3] = r[13];
        if (n == 1) {
            w[2] = r[9];
            w[4] = r[14];
        } else if (n == 2) {
            w[2] = top2;
            w[4] = bottom2;
        } else {
            w[2] = w[4] = r[10] / 2.0;
        }
    } else if (k == n) {
        w[0] = r[6];
        w[2] = r[9];
        w[4] = r[14];
        if (n == 2) {
            w[1] = top2;
            w[3] = bottom2;
        } else if (n == 3) {
            w[1] = top3;
            w[3] = bottom3;
        } else {
            w[1] = w[3] = r[11] / 2.0;
        }
    } else {
        w[0] = r[7];
        if (n == 3) {
            w[1] = w[3] = r[10] / 2.0;
            w[2] = top3;
            w[4] = bottom3;
        } else if (k == 2) {
            w[1] = w[3] = r[10] / 2.0;
            w[2] = topM;
            w[4] = bottomM;
        } else if (k == n - 1) {
            w[1] = topM;
            w[3] = bottomM;
            w[2] = w[4] = r[11] / 2.0;
        } else {
            w[1] = w[2] = topM;
            w[3] = w[4] = bottomM;
        }
    }

    if (p->ints[0] == 3) {
        // a semi-boxed element has bottom flange strips only under its ribs
        if (k == 1) {
            w[4] = std::min(w[4], r[15] - r[13] - r[5]);
        } else if (k == n) {
            w[3] = std::min(w[3], r[15] - r[14] - r[6]);
        } else {
            w[3] = std::min(w[3], r[16] / 2.0 - r[7] / 2.0);
            w[4] = std::min(w[4], r[16] / 2.0 - r[7] / 2.0);
        }
    }
    return 0;
}

int LaattaPalkkiVektori::GetDimensions(int row, double* topWidth, double* ribWidth, double* bottomWidth,
                                       double* topThickness, double* ribHeight, double* bottomThickness) const
{
    PartWidths w{};
    const int rc = GetPartWidths(row, w);
    const Qelalkio* p = RowOrActive(row);
    auto put = [](double* out, double v) {
        if (out)
            *out = v;
    };
    put(topWidth, w[1] + w[0] + w[2]);
    put(ribWidth, w[0]);
    put(bottomWidth, w[3] + w[0] + w[4]);
    put(topThickness, p ? p->reals[3] : 0.0);
    put(ribHeight, p ? p->reals[2] : 0.0);
    put(bottomThickness, p ? p->reals[4] : 0.0);
    return rc;
}

double LaattaPalkkiVektori::SumPartWidths(int row, int flange, int dropNegative) const
{
    PartWidths w{};
    if (GetPartWidths(row, w) != 0)
        return 0.0;
    auto part = [&](double v) { return dropNegative == 1 && v < 0.0 ? 0.0 : v; };
    if (flange == 1)
        return w[0] + part(w[1]) + part(w[2]);
    if (flange == 3)
        return w[0] + part(w[3]) + part(w[4]);
    return 0.0;
}

bool LaattaPalkkiVektori::IsEdgeRib(int row) const
{
    const Qelalkio* p = Row(row);
    if (!p)
        return false;
    return p->ints[4] == 1 || p->ints[4] == p->ints[3];
}
