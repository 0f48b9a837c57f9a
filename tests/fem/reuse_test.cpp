// A model that is solved again, loaded with another text in between, copied
// or solved past a check it has passed gives the very results of a fresh
// model: every displacement, end force, diagram, curve and reaction equal
// to the last bit.
#include "femtest.h"

#include <gtest/gtest.h>

#include <cstring>

using femtest::ModelText;

namespace {

// A three-span beam in the X-Y plane with a hinge, an elastic foot on a
// link bar (coupled as the frame-model writer couples it), node loads and
// member loads of every type in global and local directions, in three load
// cases given out of order; scale multiplies the uniform loads.
ModelText spanModel(int elementsPerSpan, double scale = 1.0)
{
    ModelText t;
    const int elements = 3 * elementsPerSpan;
    const double length = 1200.0 / elementsPerSpan;
    for (int i = 0; i <= elements; ++i)
        t.node(i + 1, i * length, 0.02 * i * length);
    for (int i = 1; i <= elements; ++i)
        t.member(i, i, i + 1, i == elementsPerSpan + 1 ? "6111110" : "6111111");
    t.node(1001, elementsPerSpan * length, -500.0).member(1001, 1001, elementsPerSpan + 1);
    t.coupling(1, 1001 + 1000, 1001, "6001000").node(2001, elementsPerSpan * length, -500.0);
    t.support(1, 1, "6111100").support(2, 2 * elementsPerSpan + 1, "6011100");
    t.support(3, elements + 1, "6011100").support(4, 2001, "6111111");
    int load = 0;
    for (int c : {3, 1, 2})
        for (int i = 1; i <= elements; i += c) {
            t.load(++load, c, 2, 2, i, -2, (-1.0 - 0.1 * c) * scale);
            t.load(++load, c, 2, 1, i, 2, -500.0 * c, 0.0, 0.3 * length);
            t.load(++load, c, 2, 3, i, -3, 0.4, 0.9, 0.1 * length, 0.8 * length);
            t.load(++load, c, 1, 1, i + 1, 6, 1e4 * c);
        }
    return t;
}

// Every result of every member, support and load case in one list.
std::vector<double> allResults(const FEM_kaikki& m, int elementsPerSpan)
{
    std::vector<double> out;
    Qelvektori diagram(20, 20);
    Qelvektori curve(20, 20);
    FEM_ratkaisija::SetUpDiagramTable(diagram, 7);
    FEM_ratkaisija::SetUpCurveTable(curve, 7);
    std::vector<int> members;
    for (int i = 1; i <= 3 * elementsPerSpan; ++i)
        members.push_back(i);
    members.push_back(1001);
    for (int c = 1; c <= 3; ++c) {
        for (int member : members) {
            double v[12];
            m.MemberEndDisplacements(member, c, v, &curve);
            out.insert(out.end(), v, v + 12);
            m.MemberEndForces(member, c, v, &diagram);
            out.insert(out.end(), v, v + 12);
            for (int r = 0; r < 7; ++r) {
                for (int k = 0; k < 7; ++k)
                    out.push_back(diagram.GetReal(r, k));
                for (int k = 0; k < 4; ++k)
                    out.push_back(curve.GetReal(r, k));
            }
        }
        for (int s = 1; s <= 4; ++s) {
            double r[6];
            m.SupportReactions(s, c, r);
            out.insert(out.end(), r, r + 6);
        }
        const double* u = m.Displacements(m.LoadCaseIndex(c));
        if (u)
            out.insert(out.end(), u, u + m.EquationCount());
    }
    return out;
}

std::vector<double> freshResults(const ModelText& t, int elementsPerSpan, int shear)
{
    FEM_kaikki m;
    EXPECT_EQ(femtest::solve(m, t, shear), 1);
    return allResults(m, elementsPerSpan);
}

TEST(FemReuse, ASolvedModelSolvedAgainOrAfterAnotherGivesTheSameResults)
{
    const ModelText big = spanModel(8);
    const ModelText small = spanModel(2);
    const ModelText other = spanModel(5);
    const std::vector<double> expected = freshResults(big, 8, 0);
    ASSERT_GT(expected.size(), 1000u);

    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, big), 1);
    ASSERT_EQ(m.Solve(), 1);  // on its own expanded tables
    EXPECT_EQ(allResults(m, 8), expected);
    ASSERT_EQ(femtest::solve(m, small), 1);  // smaller: the buffers are kept
    EXPECT_EQ(allResults(m, 2), freshResults(small, 2, 0));
    ASSERT_EQ(femtest::solve(m, big), 1);
    EXPECT_EQ(allResults(m, 8), expected);
    ASSERT_EQ(femtest::solve(m, other), 1);
    EXPECT_EQ(allResults(m, 5), freshResults(other, 5, 0));
}

TEST(FemReuse, ACopiedModelSolvesAsTheModelOfItsText)
{
    const ModelText t = spanModel(6);
    FEM_kaikki source;
    const auto lines = t.lines();
    source.LoadText("", &lines, 1);
    ASSERT_EQ(source.ModelCheck(), 0);

    FEM_kaikki copy;  // with shear deformation, as frame model 2
    ASSERT_EQ(femtest::solve(copy, spanModel(2), 1), 1);  // an earlier model goes
    copy.CopyModel(source);
    EXPECT_EQ(copy.Status(), 0);
    EXPECT_EQ(copy.inputText.Lines(), source.inputText.Lines());
    ASSERT_EQ(copy.SolveChecked(), 1);
    EXPECT_EQ(copy.messageText.LineCount(), 0);
    EXPECT_EQ(allResults(copy, 6), freshResults(t, 6, 1));

    ASSERT_EQ(source.SolveChecked(), 1);
    EXPECT_EQ(allResults(source, 6), freshResults(t, 6, 0));
}

TEST(FemReuse, ACopySolvedLikeItsSourceGivesTheResultsOfItsOwnSolution)
{
    // The copy (with shear deformation, as frame model 2) takes the load
    // vectors of its solved source only while the tables are the same:
    // after a change of a load value in the copy, or in the source after
    // its solution, or with a source that is not solved, it works them out
    // itself. Every way gives the results of a fresh model of its tables.
    const ModelText t = spanModel(6);
    const auto lines = t.lines();
    auto changeLoad = [](FEM_kaikki& m) {
        for (int r = 0; r < m.loads.rowCount; ++r)
            if (m.loads.GetInt(r, 2) == 2 && m.loads.GetInt(r, 3) == 2) {
                m.loads.SetReal(r, 0, m.loads.GetReal(r, 0) * 1.5);
                return;
            }
    };
    enum Change { None, InCopy, InSource, SourceNotSolved, InBothAfterTheSolution };
    for (Change change : {None, InCopy, InSource, SourceNotSolved, InBothAfterTheSolution}) {
        SCOPED_TRACE(change);
        FEM_kaikki source;
        source.LoadText("", &lines, 1);
        ASSERT_EQ(source.ModelCheck(), 0);
        FEM_kaikki copy;
        copy.solver.shearDeformation = 1;
        ASSERT_EQ(femtest::solve(copy, spanModel(2), 1), 1);  // an earlier model goes
        copy.CopyModel(source);
        if (change != SourceNotSolved) {
            ASSERT_EQ(source.SolveChecked(), 1);
        }
        if (change == InCopy || change == InBothAfterTheSolution)
            changeLoad(copy);
        if (change == InSource || change == InBothAfterTheSolution)
            changeLoad(source);
        ASSERT_EQ(copy.SolveCheckedLike(&source), 1);
        EXPECT_EQ(copy.messageText.LineCount(), 0);
        // The same tables solved on their own.
        FEM_kaikki own;
        own.solver.shearDeformation = 1;
        own.LoadText("", &lines, 1);
        if (change == InCopy || change == InBothAfterTheSolution)
            changeLoad(own);
        ASSERT_EQ(own.Solve(), 1);
        EXPECT_EQ(allResults(copy, 6), allResults(own, 6));
    }
}

TEST(FemReuse, ASolvedCopyOfASolvedModelGivesTheResultsOfItsTables)
{
    // SolveCopyOf takes the tables of its source as they are now; from a
    // solved source (end releases worked out, equations numbered) it takes
    // the numbering too. Every way gives the results of a fresh model of
    // those tables, with the copy's own shear deformation.
    const ModelText t = spanModel(6);
    const auto lines = t.lines();
    auto changeLoad = [](FEM_kaikki& m) {
        for (int r = 0; r < m.loads.rowCount; ++r)
            if (m.loads.GetInt(r, 2) == 2 && m.loads.GetInt(r, 3) == 3) {
                m.loads.SetReal(r, 1, m.loads.GetReal(r, 1) * 1.5);
                return;
            }
    };
    enum Source { Solved, NotSolved, LoadChangedAfterItsSolution, SolvedTwice };
    for (Source state : {Solved, NotSolved, LoadChangedAfterItsSolution, SolvedTwice}) {
        SCOPED_TRACE(state);
        FEM_kaikki source;
        source.LoadText("", &lines, 1);
        ASSERT_EQ(source.ModelCheck(), 0);
        if (state != NotSolved) {
            ASSERT_EQ(source.SolveChecked(), 1);
        }
        if (state == SolvedTwice) {
            ASSERT_EQ(source.SolveChecked(), 1);
        }
        if (state == LoadChangedAfterItsSolution)
            changeLoad(source);
        FEM_kaikki copy;
        copy.solver.shearDeformation = 1;
        ASSERT_EQ(femtest::solve(copy, spanModel(2), 1), 1);  // an earlier model goes
        ASSERT_EQ(copy.SolveCopyOf(source), 1);
        EXPECT_EQ(copy.messageText.LineCount(), 0);
        FEM_kaikki own;
        own.solver.shearDeformation = 1;
        own.LoadText("", &lines, 1);
        if (state == LoadChangedAfterItsSolution)
            changeLoad(own);
        ASSERT_EQ(own.Solve(), 1);
        EXPECT_EQ(copy.EquationCount(), own.EquationCount());
        EXPECT_EQ(allResults(copy, 6), allResults(own, 6));
        // The source keeps its own solution.
        if (state != NotSolved && state != LoadChangedAfterItsSolution) {
            EXPECT_EQ(allResults(source, 6), freshResults(t, 6, 0));
        }
    }
}

TEST(FemReuse, MemberLengthsOfASolvedModelFollowItsTables)
{
    // A solved model answers from its element table while the rows there
    // are those a search finds: a node moved after the solution moves the
    // length with it, and rows shifted by a deleted row are searched anew.
    const ModelText t = spanModel(3);
    const auto lines = t.lines();
    FEM_kaikki solved, plain;
    solved.LoadText("", &lines, 1);
    plain.LoadText("", &lines, 1);
    ASSERT_EQ(solved.Solve(), 1);
    auto lengthsOf = [](const FEM_kaikki& m) {
        std::vector<double> out;
        for (int member : {1, 2, 4, 5, 9, 1001, 77})
            out.push_back(m.MemberLength(member));
        return out;
    };
    EXPECT_EQ(lengthsOf(solved), lengthsOf(plain));
    for (FEM_kaikki* m : {&solved, &plain})
        m->nodes.SetReal(m->nodes.FindRow(2), 1, 37.5);
    EXPECT_EQ(lengthsOf(solved), lengthsOf(plain));
    EXPECT_NE(lengthsOf(solved)[0], solved.MemberLength(3));
    for (FEM_kaikki* m : {&solved, &plain})
        m->nodes.DeleteRow(0);
    EXPECT_EQ(lengthsOf(solved), lengthsOf(plain));
    EXPECT_EQ(solved.MemberLength(1), 0.0);  // its start node is gone
}

TEST(FemReuse, MemberLoadsByMemberAnswerAsASearchOfTheLoadTable)
{
    // A row added to the load table after the solution (in a case of its
    // own) makes every query search the table again: the answers for the
    // solved cases stay the same to the last bit.
    const ModelText t = spanModel(4);
    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, t), 1);
    const std::vector<double> indexed = allResults(m, 4);
    m.loads.AddLoad(9999, 99, 2, 2, 1, -2, -5.0);
    EXPECT_EQ(allResults(m, 4), indexed);
}

// The end values a design run adds up (MemberEndCurve, MemberEndDiagram) are
// the rows r = 0 and r = 1 of the curve and diagram tables to the last bit
// (the sign of a zero too), whether worked out or kept; a new solution or a
// changed load table is never answered from values kept for the old one.
TEST(FemReuse, EndCurvesAndDiagramsAreTheEndRowsOfTheTablesOfTheSolution)
{
    auto endRows = [](const FEM_kaikki& m, int member, int c, double (&curve)[2][4], double (&diagram)[2][7]) {
        Qelvektori ct(20, 20), dt(20, 20);
        FEM_ratkaisija::SetUpCurveTable(ct, 2);
        FEM_ratkaisija::SetUpDiagramTable(dt, 2);
        double v[12];
        m.MemberEndDisplacements(member, c, v, &ct);
        m.MemberEndForces(member, c, v, &dt);
        for (int j = 0; j < 2; ++j) {
            for (int k = 0; k < 4; ++k)
                curve[j][k] = ct.GetReal(j, k);
            for (int k = 0; k < 7; ++k)
                diagram[j][k] = dt.GetReal(j, k);
        }
    };
    // Every member (and one the model lacks) in the solved cases and one it
    // lacks, asked twice: worked out, then kept.
    auto check = [&](const FEM_kaikki& m, int elementsPerSpan, const char* stage) {
        std::vector<int> members{1001, 555};
        for (int i = 1; i <= 3 * elementsPerSpan; ++i)
            members.push_back(i);
        for (int c : {1, 2, 3, 7})
            for (int member : members) {
                double curve[2][4], diagram[2][7];
                endRows(m, member, c, curve, diagram);
                for (int pass = 0; pass < 2; ++pass) {
                    double ec[2][4], ed[2][7];
                    m.MemberEndCurve(member, c, ec);
                    m.MemberEndDiagram(member, c, ed);
                    EXPECT_EQ(std::memcmp(ec, curve, sizeof ec), 0)
                        << stage << ": curve of member " << member << ", case " << c << ", pass " << pass;
                    EXPECT_EQ(std::memcmp(ed, diagram, sizeof ed), 0)
                        << stage << ": diagram of member " << member << ", case " << c << ", pass " << pass;
                }
            }
    };

    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, spanModel(4)), 1);
    check(m, 4, "first solution");
    // Another model in the same object: a different element count and load
    // table, then the first again with shear deformation.
    ASSERT_EQ(femtest::solve(m, spanModel(2)), 1);
    check(m, 2, "second model");
    ASSERT_EQ(femtest::solve(m, spanModel(4), 1), 1);
    check(m, 4, "with shear deformation");
    // A load row added after the solution: the queries search the table.
    double before[2][7];
    m.MemberEndDiagram(1, 2, before);
    m.loads.AddLoad(9999, 2, 2, 1, 1, -2, -800.0, 0.0, 50.0);
    double after[2][7];
    m.MemberEndDiagram(1, 2, after);
    check(m, 4, "after a load row was added");
    EXPECT_NE(std::memcmp(before, after, sizeof before), 0);
}

// The end curves of two models asked together (the design asks the model
// without and the one with shear deformation so) are each model's own, to
// the last bit: for two models of one text, which share the load terms, for
// models of different texts, which do not, and after the other model has
// been solved for another text.
TEST(FemReuse, EndCurvesOfTwoModelsAskedTogetherAreEachModelsOwn)
{
    // A change of the load values after the solution, in the rows it keeps.
    auto shiftLoads = [](FEM_kaikki& model) {
        for (int r = 0; r < model.loads.rowCount; ++r)
            if (model.loads.GetInt(r, 2) == 2 && model.loads.GetInt(r, 3) != 2) {
                model.loads.SetReal(r, 0, model.loads.GetReal(r, 0) * 1.37);
                model.loads.SetReal(r, 2, model.loads.GetReal(r, 2) * 0.61);
            }
    };
    auto check = [&](const FEM_kaikki& m, const FEM_kaikki& other, const ModelText& text,
                     const ModelText& otherText, int elementsPerSpan, const char* stage, bool shifted = false) {
        FEM_kaikki own, otherOwn;
        ASSERT_EQ(femtest::solve(own, text, 0), 1);
        ASSERT_EQ(femtest::solve(otherOwn, otherText, 1), 1);
        if (shifted)
            shiftLoads(otherOwn);
        std::vector<int> members{1001, 555};
        for (int i = 1; i <= 3 * elementsPerSpan; ++i)
            members.push_back(i);
        for (int pass = 0; pass < 2; ++pass)
            for (int c : {2, 1, 3, 7})
                for (int member : members) {
                    double a[2][4], b[2][4], ea[2][4], eb[2][4];
                    m.MemberEndCurves(other, member, c, a, b);
                    own.MemberEndCurve(member, c, ea);
                    otherOwn.MemberEndCurve(member, c, eb);
                    EXPECT_EQ(std::memcmp(a, ea, sizeof a), 0)
                        << stage << ": member " << member << ", case " << c << ", pass " << pass;
                    EXPECT_EQ(std::memcmp(b, eb, sizeof b), 0)
                        << stage << ": other, member " << member << ", case " << c << ", pass " << pass;
                }
    };
    const ModelText text = spanModel(4);
    ModelText changed = spanModel(4);
    changed.load(999, 2, 2, 2, 3, -2, -4.0);
    FEM_kaikki m, other;
    ASSERT_EQ(femtest::solve(m, text, 0), 1);
    ASSERT_EQ(femtest::solve(other, text, 1), 1);
    check(m, other, text, text, 4, "one text");
    ASSERT_EQ(femtest::solve(other, changed, 1), 1);
    check(m, other, text, changed, 4, "another load in the other");
    ASSERT_EQ(femtest::solve(other, text, 1), 1);
    check(m, other, text, text, 4, "the same text again");
    const ModelText heavier = spanModel(4, 1.25);  // the same rows, other values
    ASSERT_EQ(femtest::solve(other, heavier, 1), 1);
    check(m, other, text, heavier, 4, "other load values in the other");
    ASSERT_EQ(femtest::solve(other, text, 1), 1);
    shiftLoads(other);
    check(m, other, text, text, 4, "loads changed after the other's solution", true);
    // A copy solved from m's solution (its numbering and load vectors
    // taken), asked together with m, then with loads changed in it after.
    ASSERT_EQ(other.SolveCopyOf(m), 1);
    check(m, other, text, text, 4, "a solved copy");
    shiftLoads(other);
    check(m, other, text, text, 4, "loads changed in a solved copy after its solution", true);
}

} // namespace

namespace {

// The equivalent nodal loads the solution keeps for the end forces answer
// for the load values as they stand: values changed after the solution (the
// row count unchanged) give the end forces and diagrams that a search of the
// changed load table gives.
TEST(FemReuse, EndForcesFollowLoadValuesChangedAfterTheSolution)
{
    auto shift = [](FEM_kaikki& model) {
        for (int r = 0; r < model.loads.rowCount; ++r)
            if (model.loads.GetInt(r, 2) == 2 && r % 3 != 0) {
                model.loads.SetReal(r, 0, model.loads.GetReal(r, 0) * 1.37);
                model.loads.SetReal(r, 2, model.loads.GetReal(r, 2) * 0.61);
            }
    };
    const ModelText t = spanModel(4);
    FEM_kaikki kept, searched;
    ASSERT_EQ(femtest::solve(kept, t), 1);
    ASSERT_EQ(femtest::solve(searched, t), 1);
    const std::vector<double> before = allResults(kept, 4);
    shift(kept);
    shift(searched);
    // A row in a case of its own: the queries of this model search the table.
    searched.loads.AddLoad(9999, 99, 2, 2, 1, -2, -5.0);
    const std::vector<double> after = allResults(kept, 4);
    EXPECT_EQ(after, allResults(searched, 4));
    EXPECT_NE(after, before);
}

// A continuous beam of many elements, one support every twenty, with a
// uniform and a point load on every loaded span in each of twelve cases:
// its band and load vectors are over a megabyte each.
ModelText longBeam(int elements, double scale)
{
    ModelText t;
    for (int i = 0; i <= elements; ++i)
        t.node(i + 1, 100.0 * i, 0.0);
    for (int i = 1; i <= elements; ++i)
        t.member(i, i, i + 1);
    int support = 0;
    for (int i = 0; i <= elements; i += 20)
        t.support(++support, i + 1, i == 0 ? "6111100" : "6011100");
    int load = 0;
    for (int c = 1; c <= 12; ++c)
        for (int i = 1; i <= elements; ++i)
            if (((i - 1) / 20 + c) % 3 == 0) {
                t.load(++load, c, 2, 2, i, -2, -scale * (1.0 + 0.01 * c));
                t.load(++load, c, 2, 1, i, 2, -50.0 * scale, 0.0, 30.0);
            }
    return t;
}

// The large buffers of a model that is gone serve the next one: a model
// solved after a larger one with other loads was solved and destroyed gives
// the results of its first solution.
TEST(FemReuse, AModelAfterALargerOneThatIsGoneGivesTheSameResults)
{
    auto results = [](const FEM_kaikki& m) {
        std::vector<double> out;
        for (int c = 1; c <= 12; ++c) {
            const double* u = m.Displacements(m.LoadCaseIndex(c));
            if (u)
                out.insert(out.end(), u, u + m.EquationCount());
            for (int member = 1; member <= 2500; member += 7) {
                double f[12];
                m.MemberEndForces(member, c, f, nullptr);
                out.insert(out.end(), f, f + 12);
            }
        }
        return out;
    };
    const ModelText t = longBeam(2500, 1.0);
    std::vector<double> first;
    {
        FEM_kaikki m;
        ASSERT_EQ(femtest::solve(m, t), 1);
        first = results(m);
    }
    ASSERT_GT(first.size(), 12u * 15000u);
    {
        FEM_kaikki larger;
        ASSERT_EQ(femtest::solve(larger, longBeam(3000, 3.0), 1), 1);
    }
    FEM_kaikki m;
    ASSERT_EQ(femtest::solve(m, t), 1);
    EXPECT_EQ(results(m), first);
}

} // namespace
