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

// The line, square, circle, polygon and polyline functions.
extern "C" int QvtShapesHeaderCheckRun(void);

TEST(QvtHeaderCheck, ShapeAnnotationFunctionsCallableFromC)
{
    EXPECT_EQ(QvtShapesHeaderCheckRun(), 0);
}

// The point-list and icon functions of the annotation kinds.
extern "C" int QvtAnnotPointsHeaderCheckRun(void);

TEST(QvtHeaderCheck, AnnotationPointAndIconFunctionsCallableFromC)
{
    EXPECT_EQ(QvtAnnotPointsHeaderCheckRun(), 0);
}

// The combo-box, list-box and push-button functions.
extern "C" int QvtChoiceHeaderCheckRun(void);

TEST(QvtHeaderCheck, ChoiceAndPushButtonFunctionsCallableFromC)
{
    EXPECT_EQ(QvtChoiceHeaderCheckRun(), 0);
}

// Replies, groups, states and the markup, sticky-note and popup functions.
extern "C" int QvtMarkupHeaderCheckRun(void);

TEST(QvtHeaderCheck, MarkupFunctionsCallableFromC)
{
    EXPECT_EQ(QvtMarkupHeaderCheckRun(), 0);
}

// The check-box, radio-button, signature-field and signature-status functions.
extern "C" int QvtButtonSignatureHeaderCheckRun(void);

TEST(QvtHeaderCheck, ButtonAndSignatureFunctionsCallableFromC)
{
    EXPECT_EQ(QvtButtonSignatureHeaderCheckRun(), 0);
}

// The creators of the remaining kinds and the link and watermark functions.
extern "C" int QvtAnnotCreatorsHeaderCheckRun(void);

TEST(QvtHeaderCheck, AnnotationCreatorsCallableFromC)
{
    EXPECT_EQ(QvtAnnotCreatorsHeaderCheckRun(), 0);
}
