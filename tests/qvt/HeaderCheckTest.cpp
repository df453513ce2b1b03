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

// The combo-box, list-box and push-button functions.
extern "C" int QvtChoiceHeaderCheckRun(void);

TEST(QvtHeaderCheck, ChoiceAndPushButtonFunctionsCallableFromC)
{
    EXPECT_EQ(QvtChoiceHeaderCheckRun(), 0);
}
