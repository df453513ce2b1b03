#include <gtest/gtest.h>

extern "C" int QvtHeaderCheckRun(void);

TEST(QvtHeaderCheck, EveryDeclaredFunctionCallableFromC)
{
    EXPECT_EQ(QvtHeaderCheckRun(), 0);
}

// The annotation functions and the typed annotation handle names.
extern "C" int QvtAnnotsHeaderCheckRun(void);

TEST(QvtHeaderCheck, AnnotationFunctionsCallableFromC)
{
    EXPECT_EQ(QvtAnnotsHeaderCheckRun(), 0);
}

// The creators of the remaining kinds and the link and watermark functions.
extern "C" int QvtAnnotCreatorsHeaderCheckRun(void);

TEST(QvtHeaderCheck, AnnotationCreatorsCallableFromC)
{
    EXPECT_EQ(QvtAnnotCreatorsHeaderCheckRun(), 0);
}
