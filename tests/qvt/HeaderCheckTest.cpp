#include <gtest/gtest.h>

extern "C" int QvtHeaderCheckRun(void);

TEST(QvtHeaderCheck, EveryDeclaredFunctionCallableFromC)
{
    EXPECT_EQ(QvtHeaderCheckRun(), 0);
}
