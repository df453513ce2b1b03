/*
 * Checks the texts of the PDL error codes and the entries that PDL_THROW and PDL_ADD_BACK make
 * from them. Three tests call GetErrorCodeString directly, for chosen codes, for the whole range 1
 * to 45 and for values outside it; the last one catches a thrown list and appends to it.
 */
#include "pdl/ErrorCodes.h"

#include <cstring>
#include <set>
#include <string>

#include <gtest/gtest.h>

using namespace Talvorennick;

TEST(PdlErrorCodes, TextsFollowTheEnumeratorNames)
{
    const struct {
        PDL::ErrorCode code;
        const char* text;
    } cases[] = {
        {PDL::ERR_UNKNOWN, "PDL::ERR_UNKNOWN"},
        {PDL::ERR_WRONG_PARAM, "PDL::ERR_WRONG_PARAM"},
        {PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION, "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"},
        {PDL::ERR_PDF_INCOMPATIBLE_SEC_HANDLER, "PDL::ERR_PDF_INCOMPATIBLE_SEC_HANDLER"},
        {PDL::ERR_IMG_UNRECOGNIZED_FORMAT, "PDL::ERR_IMG_UNRECOGNIZED_FORMAT"},
        {PDL::ERR_FILE_IO, "PDL::ERR_FILE_IO"},
        {PDL::ERR_FORM_NO_DATA, "PDL::ERR_FORM_NO_DATA"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, PDL::GetErrorCodeString(c.code));
    // Pins the numbers as well as the texts; 45 is also where the loop of the next test ends.
    EXPECT_EQ(8, PDL::ERR_WRONG_PARAM);
    EXPECT_EQ(45, PDL::ERR_FORM_NO_DATA);
}

TEST(PdlErrorCodes, EveryCodeHasItsOwnText)
{
    std::set<std::string> seen;
    for (int code = 1; code <= 45; ++code) {
        const std::string text = PDL::GetErrorCodeString(static_cast<PDL::ErrorCode>(code));
        // With a start position of 0, rfind can match only at the beginning, which makes this a
        // prefix check.
        EXPECT_EQ(0u, text.rfind("PDL::ERR_", 0)) << code;
        EXPECT_TRUE(seen.insert(text).second) << text;
    }
}

TEST(PdlErrorCodes, OutsideTheTableGivesEmptyText)
{
    for (int code : {0, -1, 46, 1000})
        EXPECT_STREQ("", PDL::GetErrorCodeString(static_cast<PDL::ErrorCode>(code))) << code;
}

TEST(PdlErrorCodes, ThrowAndAddBackCarryTextFunctionLineAndData)
{
    CEL::Errors caught;
    unsigned line = 0;
    try {
        // Must stay directly above PDL_THROW: the + 1 stands for the distance between the two
        // lines.
        line = __LINE__ + 1;
        PDL_THROW(PDL::ERR_OUT_OF_RANGE, 7, L"page");
    } catch (const CEL::Errors& errors) {
        caught = errors;
    }
    ASSERT_EQ(1u, caught.size());
    EXPECT_EQ("PDL::ERR_OUT_OF_RANGE", caught[0].GetCode());
    EXPECT_EQ(line, caught[0].GetLine());
    // gtest puts the test's name in the class it generates, so the recorded function must include
    // more than the bare TestBody.
    EXPECT_NE(nullptr, std::strstr(caught[0].GetFunction(), "ThrowAndAddBack"));
    EXPECT_EQ(L"7", caught[0].GetData(0));
    EXPECT_EQ(L"page", caught[0].GetData(1));

    PDL_ADD_BACK(caught, PDL::ERR_UNKNOWN);
    ASSERT_EQ(2u, caught.size());
    EXPECT_EQ("PDL::ERR_UNKNOWN", caught.back().GetCode());
    EXPECT_EQ(L"", caught.back().GetData(0));
}
