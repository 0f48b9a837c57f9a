#include "Envelopes.h"

#include "CombinationResults.h"
#include "Deflections.h"
#include "QELPUU_data.h"

#include <vector>

void UpdateEnvelopeRow(Qelvektori& envelope, int i, bool maximum, double start, bool hasPosition, double position,
                       int from, int to, const double* cur)
{
    const int n = envelope.RealCount();
    const Qelalkio* existing = envelope.Row(i);
    std::vector<double> reals = existing ? existing->reals
                                         : std::vector<double>(static_cast<std::size_t>(n), maximum ? -start : start);
    bool changed = false;
    if (hasPosition && n > 0 && reals[0] != position) {
        reals[0] = position;
        changed = true;
    }
    for (int col = from; col <= to && col < n; ++col) {
        const double v = cur[col - from];
        double& e = reals[static_cast<std::size_t>(col)];
        if (maximum ? v > e : v < e) {
            e = v;
            changed = true;
        }
    }
    if (!existing)
        envelope.AddRow(nullptr, reals, nullptr);
    else if (changed)
        envelope.SetRow(i, nullptr, reals, nullptr);
}

void ForceEnvelope4(QELPUU_data& project, Qelvektori& minimum, Qelvektori& maximum, int t)
{
    Qelvektori work(20, 20);
    work.SetColumns(0, 0, ForceReal::Count);
    minimum.Clear();
    maximum.Clear();
    const KuormaYhdVektori& combinations = project.workingLoads.combinations;
    int k = -1;
    for (int r = 0; r < combinations.rowCount; ++r) {
        const int type = combinations.GetInt(r, CombinationInt::DesignType);
        if (type <= 0)
            continue;
        ++k;
        if (type != t)
            continue;
        CombinationForces4(project, k, -1, work);
        for (int i = 0; i < work.rowCount; ++i) {
            const Qelalkio* row = work.Row(i);
            const double* cur = row->reals.data() + ForceReal::N;
            const double x = row->reals[ForceReal::X];
            UpdateEnvelopeRow(minimum, i, false, ForceEnvelopeStart, true, x, ForceReal::N, ForceReal::Mz, cur);
            UpdateEnvelopeRow(maximum, i, true, ForceEnvelopeStart, true, x, ForceReal::N, ForceReal::Mz, cur);
        }
    }
}

void DeflectionEnvelope4(QELPUU_data& project, Qelvektori& minimum, Qelvektori& maximum, int c, int r)
{
    Qelvektori curves[4] = {Qelvektori(20, 20), Qelvektori(20, 20), Qelvektori(20, 20), Qelvektori(20, 20)};
    for (Qelvektori& t : curves)
        t.SetColumns(0, 0, CurveReal::Count);
    minimum.Clear();
    maximum.Clear();
    if (c < 1 || c > 3)
        return;
    const MitoitusAsetukset& settings = project.designSituation == 2 ? project.fireSettings : project.coldSettings;
    const Qelvektori& allowed = settings.allowedDeflections;
    const int d = r >= 0 && r < allowed.rowCount ? allowed.GetInt(r, AllowedDeflectionInt::Kind) : 0;
    const int u = d != 0 ? DeflectionGroup(d) : 0;
    const int v = DeflectionSelector(d);
    if (u == 0)
        return;
    double A = 0.0, B = 0.0;
    PreCamberTerms(project.geometry.IsSimpleSingleSpan(), project.geometry.spanLength, settings.preCamber, A, B);

    const KuormaYhdVektori& combinations = project.workingLoads.combinations;
    int k = -1;
    for (int row = 0; row < combinations.rowCount; ++row) {
        const int type = combinations.GetInt(row, CombinationInt::DesignType);
        if (type <= 0)
            continue;
        ++k;
        if (type != DesignServiceability)
            continue;
        const int g = combinations.GetInt(row, CombinationInt::Group);
        if (project.projectLoads.combinations.GetGroup(g) != u)
            continue;
        CombinationDeflections4(project, k, curves[0], curves[1], curves[2], curves[3]);
        for (int i = 0; i < curves[0].rowCount; ++i) {
            std::array<double, 4> values{};
            for (int m = 0; m < 4; ++m)
                values[static_cast<std::size_t>(m)] = curves[m].GetReal(i, c);
            const double x = curves[0].GetReal(i, CurveReal::X);
            const double value = SelectedDeflection(v, values, x, A, B);
            UpdateEnvelopeRow(minimum, i, false, DeflectionEnvelopeStart, true, x, c, c, &value);
            UpdateEnvelopeRow(maximum, i, true, DeflectionEnvelopeStart, true, x, c, c, &value);
        }
    }
}

void SupportReactionEnvelope4(QELPUU_data& project, Qelvektori& minimum, Qelvektori& maximum,
                              Qelvektori* minimumPerClass, Qelvektori* maximumPerClass, int t, int lateral,
                              int axes)
{
    Qelvektori work(20, 20);
    work.SetColumns(0, 0, ReactionReal::Count);
    minimum.Clear();
    maximum.Clear();
    if (minimumPerClass)
        minimumPerClass->Clear();
    if (maximumPerClass)
        maximumPerClass->Clear();
    const KuormaYhdVektori& combinations = project.workingLoads.combinations;
    const int count = combinations.CountCombinations(-1);
    for (int k = 0; k < count; ++k) {
        const int header = combinations.HeaderRow(k);
        if (header < 0 || combinations.GetInt(header, CombinationInt::DesignType) != t)
            continue;
        const int D = project.DurationClassOfCase(project.designCodeVersion, k, -1);
        work.Clear();
        CombinationSupportReactions4(project, k, -1, work, lateral, axes);
        for (int i = 0; i < work.rowCount; ++i) {
            const double* cur = work.Row(i)->reals.data();
            UpdateEnvelopeRow(minimum, i, false, ReactionEnvelopeStart, false, 0.0, 0, ReactionReal::Count - 1, cur);
            UpdateEnvelopeRow(maximum, i, true, ReactionEnvelopeStart, false, 0.0, 0, ReactionReal::Count - 1, cur);
            // A class beyond the table's width has no columns to go to; the
            // caller sizes the table from the number of classes it knows.
            if (D < 1)
                continue;
            const int from = ReactionReal::Count * (D - 1);
            const int to = ReactionReal::Count * D - 1;
            if (minimumPerClass && to < minimumPerClass->RealCount())
                UpdateEnvelopeRow(*minimumPerClass, i, false, ReactionEnvelopeStart, false, 0.0, from, to, cur);
            if (maximumPerClass && to < maximumPerClass->RealCount())
                UpdateEnvelopeRow(*maximumPerClass, i, true, ReactionEnvelopeStart, false, 0.0, from, to, cur);
        }
    }
}
