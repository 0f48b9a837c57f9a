// The design library's set of project services.
#include "DesignServices.h"

#include "CSVTiedosto.h"
#include "QELPUU_data.h"
#include "Qelvektori.h"

#include <gtest/gtest.h>

TEST(DesignServices, EveryRoutineIsSetAndNeverLetsAnUncheckedCasePass)
{
    const DesignCheckServices s = MakeDesignCheckServices();
    ASSERT_TRUE(s.HangerCapacity);
    ASSERT_TRUE(s.HolePlacementRules);
    ASSERT_TRUE(s.CuttingPlacementRules);
    ASSERT_TRUE(s.VibrationCheck);

    QELPUU_data project("veltrano", 0);
    project.SetDesignCheckServices(s);
    const double bearingReals[] = {45.0};
    Qelalkio bearing(0, 1, 0, nullptr, bearingReals, nullptr);
    const double resultReals[] = {7.0, 7.0};
    Qelalkio result(0, 2, 0, nullptr, resultReals, nullptr);
    project.DesignChecks().HangerCapacity(project, bearing, result, -1, 0, 2, nullptr, nullptr);
    EXPECT_EQ(result.reals[0], 0.0);
    EXPECT_EQ(result.reals[1], 0.0);
    EXPECT_EQ(project.DesignChecks().HolePlacementRules(project, nullptr, 1, nullptr), 0);
    EXPECT_EQ(project.DesignChecks().CuttingPlacementRules(project, nullptr, 1, nullptr), 0);
}
