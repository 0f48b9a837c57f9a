// libFuzzer target over the frame-model text: any text read as a model must
// be checked and solved (or refused) without a crash or a hang, and the
// queries of a solved model give finite numbers.
#include "FEM_kaikki.h"
#include "fuzzutil.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void RequireFinite(const double* v, int count, const char* what, int number)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(v[i])) {
            std::fprintf(stderr, "%s %d: value %d is not finite\n", what, number, i);
            std::abort();
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 8192)
        return 0;
    const std::vector<std::string> lines = fuzzutil::Lines(data, size);
    FEM_kaikki model;
    model.LoadText("", &lines, 1);
    model.ModelCheck();
    const int status = model.Solve();
    if (status != 1)
        return 0;
    if (model.messageText.GetRowCount(1001) != 0) {
        std::fprintf(stderr, "solved with failure messages\n");
        std::abort();
    }
    for (int c = 0; c < model.loads.rowCount && c < 4; ++c) {
        const int loadCase = model.loads.GetInt(c, 1);
        double v[12];
        for (int m = 0; m < model.members.rowCount; ++m) {
            const int member = model.members.GetInt(m, 0);
            model.MemberEndForces(member, loadCase, v, nullptr);
            RequireFinite(v, 12, "member forces", member);
            model.MemberEndDisplacements(member, loadCase, v, nullptr);
            RequireFinite(v, 12, "member displacements", member);
        }
        for (int s = 0; s < model.supports.rowCount; ++s) {
            const int support = model.supports.GetInt(s, 0);
            model.SupportReactions(support, loadCase, v);
            RequireFinite(v, 6, "support", support);
        }
    }
    return 0;
}
