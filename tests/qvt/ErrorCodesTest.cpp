/*
 * Checks how the text code of an internal error turns into a public number and into a plain
 * sentence. The tests build error lists by hand and pass them straight to the mapping functions,
 * without a document. The last entry of a list decides the number; an empty list gives 0 and an
 * unknown text 4001. CEL codes start at 1001 and PDL codes at 3001, while the layer's own codes
 * keep small numbers.
 */
#include "qvt/ErrorCodes.h"

#include <string>

#include <gtest/gtest.h>

#include "pdl/ErrorCodes.h"

using namespace Talvorennick;

namespace {

// Wraps the code in a list of one entry, so the entry that decides is the one given.
int MapText(const std::string& code)
{
    return QVT::MapErrorCode(CEL::Errors(CEL::ErrorInfo(code), "f()", 1));
}

struct CodeCase {
    const char* text;
    int publicCode;
};

} // namespace

TEST(QvtErrorCodes, CodeTextsOfTheCLayer)
{
    EXPECT_STREQ(QVT::GetErrorCodeString(QVT::ErrorCode::unknown), "QVT::ErrorCode::unknown");
    EXPECT_STREQ(QVT::GetErrorCodeString(QVT::ErrorCode::notInitialized), "QVT::ErrorCode::notInitialized");
    EXPECT_STREQ(QVT::GetErrorCodeString(QVT::ErrorCode::notImplemented), "QVT::ErrorCode::notImplemented");
    EXPECT_STREQ(QVT::GetErrorCodeString(QVT::ErrorCode::alreadyInitialized), "QVT::ErrorCode::alreadyInitialized");
    // Enumerator values are not the public numbers: notImplemented maps to 9 below, yet the value
    // 9 has no text here. Values outside the enumeration give an empty string, not null.
    EXPECT_STREQ(QVT::GetErrorCodeString(static_cast<QVT::ErrorCode>(9)), "");
    EXPECT_STREQ(QVT::GetErrorCodeString(static_cast<QVT::ErrorCode>(-1)), "");
}

TEST(QvtErrorCodes, MapsEachFamilyByTheLastEntry)
{
    // Texts must match exactly. Lower case, a trailing space or a bare prefix falls through to
    // 4001, as the standard exceptions do.
    const CodeCase cases[] = {
        {"QVT::ErrorCode::unknown", 1},
        {"QVT::ErrorCode::wrongParam", 2},
        {"QVT::ErrorCode::wrongFormat", 3},
        {"QVT::ErrorCode::alreadyInitialized", 4},
        {"QVT::ErrorCode::itemNotFound", 5},
        {"QVT::ErrorCode::notInitialized", 6},
        {"QVT::ErrorCode::notImplemented", 9},
        {"CEL::wrongParam", 1001},
        {"CEL::aborted", 1014},
        {"CEL::javaScriptEngineFailure", 1015},
        {"PDL::ERR_UNKNOWN", 3001},
        {"PDL::ERR_WRONG_PARAM", 3008},
        {"PDL::ERR_NOT_INITIALIZED", 3012},
        {"PDL::ERR_FORM_NO_DATA", 3045},
        {"std::bad_cast", 4001},
        {"std::bad_alloc", 4001},
        {"STD::2:ENOENT", 4001},
        {"", 4001},
        {"pdl::ERR_WRONG_PARAM", 4001},
        {"PDL::ERR_WRONG_PARAM ", 4001},
        {"QVT::ErrorCode::", 4001},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(MapText(c.text), c.publicCode) << '"' << c.text << '"';
}

TEST(QvtErrorCodes, EveryLowerLayerCodeHasItsNumber)
{
    // CEL values count from 0, so wrongParam gives 1001 and the last one, 14, gives 1015.
    for (int value = CEL::wrongParam; value <= CEL::javaScriptEngineFailure; ++value)
        EXPECT_EQ(MapText(CEL::GetErrorCodeString(static_cast<CEL::ErrorCode>(value))), 1001 + value);
    // PDL values count from 1, hence the base of 3000: 1 gives 3001 and 45 gives 3045.
    for (int value = PDL::ERR_UNKNOWN; value <= PDL::ERR_FORM_NO_DATA; ++value)
        EXPECT_EQ(MapText(PDL::GetErrorCodeString(static_cast<PDL::ErrorCode>(value))), 3000 + value);
}

TEST(QvtErrorCodes, EmptyListAndLastEntryDecide)
{
    EXPECT_EQ(QVT::MapErrorCode(CEL::Errors()), 0);

    CEL::Errors errors(CEL::ErrorInfo("PDL::ERR_WRONG_PARAM"), "f()", 1);
    // The first entry alone would give 3008; the one added behind it makes the result 1014.
    errors.AddBack(CEL::ErrorInfo("CEL::aborted"), "g()", 2);
    EXPECT_EQ(QVT::MapErrorCode(errors), 1014);
}

// A missing library or resource file is named in the sentence.
TEST(QvtErrorCodes, AMissingLibraryOrResourceIsNamed)
{
    // The name travels as the first data value. When it is empty, the sentence ends without the
    // colon.
    const struct {
        const char* code;
        const char* name;
        const wchar_t* sentence;
    } cases[] = {
        {"PDL::ERR_MISSING_RESOURCE", "libtiff.so.6", L"a library or resource file is missing: libtiff.so.6"},
        {"PDL::ERR_MISSING_RESOURCE", "D050000L.pfb", L"a library or resource file is missing: D050000L.pfb"},
        {"PDL::ERR_MISSING_RESOURCE", "", L"a library or resource file is missing"},
        {"CEL::externalResourceNotFound", "CMaps/UniGB-UCS2-H", L"a resource file is missing: CMaps/UniGB-UCS2-H"},
    };
    for (const auto& c : cases) {
        const CEL::Errors errors(CEL::ErrorInfo(c.code), "f()", 1, std::string(c.name));
        EXPECT_EQ(QVT::DescribeFailure(errors), c.sentence) << c.code;
    }
    // A sentence of its own goes before the one of the code.
    CEL::Errors said(CEL::ErrorInfo("PDL::ERR_MISSING_RESOURCE"), "f()", 1, "x");
    // The given text replaces the code's sentence entirely; the file name "x" does not appear
    // either.
    said.Said(L"the environment variable QVT_RESOURCE_DIR names no folder");
    EXPECT_EQ(QVT::DescribeFailure(said), L"the environment variable QVT_RESOURCE_DIR names no folder");
}
