#include "WorkingState.h"

#include <gtest/gtest.h>

namespace {

// The main window sets the developer flag after the working state has its start values;
// the method list must follow the flag as it is in the end, not as it was at first.
TEST(DeveloperFlag, MethodListFollowsTheFlagSetAfterConstruction)
{
    const QStringList user{"auto", "per channel map", "free design"};
    const QStringList developer{"auto", "per channel map", "global pigment map", "free design"};

    WorkingState w;  // built with the flag 0
    w.setDeveloper(1);
    EXPECT_EQ(w.developer, 1);
    EXPECT_EQ(w.methods, developer);

    WorkingState d(1);
    d.setDeveloper(0);
    EXPECT_EQ(d.developer, 0);
    EXPECT_EQ(d.methods, user);
}

}  // namespace
