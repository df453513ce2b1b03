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

// The check-box, radio-button, signature-field and signature-status functions.
extern "C" int QvtButtonSignatureHeaderCheckRun(void);

TEST(QvtHeaderCheck, ButtonAndSignatureFunctionsCallableFromC)
{
    EXPECT_EQ(QvtButtonSignatureHeaderCheckRun(), 0);
}
