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

// Replies, groups, states and the markup, sticky-note and popup functions.
extern "C" int QvtMarkupHeaderCheckRun(void);

TEST(QvtHeaderCheck, MarkupFunctionsCallableFromC)
{
    EXPECT_EQ(QvtMarkupHeaderCheckRun(), 0);
}
