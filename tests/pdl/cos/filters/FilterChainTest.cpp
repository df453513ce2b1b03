// The filter chain without a document: list shapes of /Filter and
// /DecodeParms, the entries it erases, names it refuses, strict mode and what
// a failure leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "FilterTestSupport.h"
#include "pdl/cos/filters/CCITTFax.h"
#include "pdl/cos/filters/BasicFilters.h"
#include "pdl/cos/filters/FilterChain.h"
#include "pdl/cos/filters/LZW.h"
#include "support/DamagedFlate.h"

namespace QVT_UNITY_ID {
using Talvorennick::PDL::Testing::Parse;

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::Testing;
using COS::Filter::DecodeFilterChain;
using COS::Filter::DecodeFilterChainPartly;

namespace {

class FilterChainTest : public FilterTest {};

// Rows of 2 bytes written with the PNG Up predictor, then compressed.
const std::string kRows = std::string("\x02\x01\x02\x02\x01\x01", 6);
const std::string kRowsDecoded = std::string("\x01\x02\x02\x03", 4);

bool Decode(COS::Object& stream, bool strict = false, PDFVersion version = 7)
{
    return DecodeFilterChain(stream, nullptr, strict, version);
}

TEST_F(FilterChainTest, ListShapesOfFilterAndParametersDecodeAlike)
{
    const char* const dictionaries[] = {
        "<< /Length 99 /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 2 >> >>",
        "<< /Length 99 /Filter [ /FlateDecode ] /DecodeParms [ << /Predictor 12 /Columns 2 >> ] >>",
        "<< /Length 99 /Filter /FlateDecode /DecodeParams << /Predictor 12 /Columns 2 >> >>",
        "<< /Length 99 /Filter /FlateDecode /DecodeParams [ << /Predictor 12 /Columns 2 >> ] >>",
        // /DecodeParms wins over the misspelling; both are erased.
        "<< /Length 99 /Filter /FlateDecode /DecodeParams [ null ] /DecodeParms << /Predictor 12 /Columns 2 >> >>",
    };
    for (const char* dictionary : dictionaries) {
        SCOPED_TRACE(dictionary);
        COS::ObjectPtr stream = MakeStream(dictionary, ZlibCompress(kRows));
        EXPECT_TRUE(Decode(*stream));
        EXPECT_EQ(kRowsDecoded, stream->text);
        EXPECT_EQ(1u, stream->dictionary.Size());
        EXPECT_FALSE(stream->dictionary.Get("Filter"));
        EXPECT_FALSE(stream->dictionary.Get("DecodeParms"));
        EXPECT_FALSE(stream->dictionary.Get("DecodeParams"));
        ASSERT_TRUE(stream->dictionary.Get("Length"));
        EXPECT_EQ(99, stream->dictionary.Get("Length")->ToInt());
    }
}

TEST_F(FilterChainTest, FiltersRunInOrderAndNullParametersMeanNone)
{
    // Compressed twice: the outer layer is named first.
    COS::ObjectPtr stream = MakeStream("<< /Filter [ /FlateDecode /FlateDecode ] >>",
                                       ZlibCompress(ZlibCompress(kRows)));
    EXPECT_TRUE(Decode(*stream));
    EXPECT_EQ(kRows, stream->text);

    stream = MakeStream("<< /Filter [ /FlateDecode /FlateDecode ] /DecodeParms [ null << /Predictor 12 /Columns 2 >> ] >>",
                        ZlibCompress(ZlibCompress(kRows)));
    EXPECT_TRUE(Decode(*stream));
    EXPECT_EQ(kRowsDecoded, stream->text);

    // An empty parameter list, or a null one, gives no filter parameters,
    // whatever the number of filters.
    const struct {
        const char* dictionary;
        std::string decoded;
    } cases[] = {
        {"<< /Filter [ /FlateDecode /FlateDecode ] /DecodeParms [ ] >>", kRows},
        {"<< /Filter [ /FlateDecode /FlateDecode ] /DecodeParms null >>", kRows},
        {"<< /Filter /FlateDecode /DecodeParams [ ] >>", ZlibCompress(kRows)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dictionary);
        stream = MakeStream(c.dictionary, ZlibCompress(ZlibCompress(kRows)));
        EXPECT_EQ("", CodeOf([&] { Decode(*stream); }));
        EXPECT_EQ(c.decoded, stream->text);
        EXPECT_EQ(0u, stream->dictionary.Size());
    }
}

TEST_F(FilterChainTest, EveryFilterOfTheListIsDispatchedByName)
{
    // Python's base64.a85encode and hex of zlib.compress(b"Hello, PDF world!").
    const struct {
        const char* dictionary;
        std::string data;
    } cases[] = {
        {"<< /Filter [ /ASCII85Decode /FlateDecode ] >>", "Gb\"@rc,n)Z;$_,\\;^fsFb\"5G5!&=0NKE~>"},
        {"<< /Filter [ /AHx /Fl ] >>", "789CF348CDC9C9D7510870715328CF2FCA4951040031F60584>"},
        {"<< /Filter [ /RunLengthDecode /ASCIIHexDecode /FlateDecode ] >>",
         std::string("\x32", 1) + "789CF348CDC9C9D7510870715328CF2FCA4951040031F60584>" + "\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dictionary);
        COS::ObjectPtr stream = MakeStream(c.dictionary, c.data);
        EXPECT_TRUE(Decode(*stream));
        EXPECT_EQ("Hello, PDF world!", stream->text);
    }
}

TEST_F(FilterChainTest, ImageFiltersReadTheStreamsOwnDictionary)
{
    // Two rows of 16 pixels, Group 4 coded with the parameters the encoder gives.
    const std::string rows = std::string("\x0f\xf0\xff\x00", 4);
    std::string data = rows;
    COS::ObjectPtr parms;
    COS::Filter::CCITTFaxEncode(data, parms, 16, 2, 1);
    ASSERT_TRUE(parms);
    COS::ObjectPtr stream = MakeStream("<< /Filter /CCF /W 16 /H 2 /BPC 1 >>", data);
    stream->dictionary.Set("DecodeParms", parms);
    EXPECT_TRUE(Decode(*stream));
    EXPECT_EQ(rows, stream->text);
}

TEST_F(FilterChainTest, NothingToDecode)
{
    COS::ObjectPtr stream = MakeStream("<< /Filter /FlateDecode >>", "");
    EXPECT_FALSE(Decode(*stream));
    EXPECT_TRUE(stream->dictionary.Get("Filter"));

    stream = MakeStream("<< /Length 3 >>", "abc");
    EXPECT_FALSE(Decode(*stream));
    EXPECT_EQ("abc", stream->text);

    // A /Filter that is neither a name nor an array names no filter.
    stream = MakeStream("<< /Filter 5 /DecodeParams [ ] >>", "abc");
    EXPECT_TRUE(Decode(*stream));
    EXPECT_EQ("abc", stream->text);
    EXPECT_EQ(0u, stream->dictionary.Size());

    COS::ObjectPtr notStream = Parse("<< /Filter /FlateDecode >>");
    EXPECT_EQ("PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION", CodeOf([&] { Decode(*notStream); }));
}

TEST_F(FilterChainTest, RefusedListsAndNames)
{
    const struct {
        const char* dictionary;
        bool strict;
        PDFVersion version;
        const char* code;
    } cases[] = {
        {"<< /Filter [ /FlateDecode /FlateDecode ] /DecodeParms [ null ] >>", false, 7, "PDL::ERR_PDF_SYNTAX"},
        {"<< /Filter [ /FlateDecode ] /DecodeParms [ null null ] >>", false, 7, "PDL::ERR_PDF_SYNTAX"},
        {"<< /Filter [ /FlateDecode /FlateDecode ] /DecodeParms << >> >>", false, 7, "PDL::ERR_PDF_SYNTAX"},
        // A parameter value of another kind is a list without elements.
        {"<< /Filter /FlateDecode /DecodeParms 12 >>", false, 7, "PDL::ERR_PDF_SYNTAX"},
        {"<< /Filter 5 /DecodeParms << >> >>", false, 7, "PDL::ERR_PDF_SYNTAX"},
        {"<< /Filter [ (FlateDecode) ] >>", false, 7, "PDL::ERR_PDF_SYNTAX"},
        {"<< /Filter [ 7 0 R ] >>", false, 7, "PDL::ERR_PDF_SYNTAX"},
        {"<< /Filter /flatedecode >>", false, 7, "PDL::ERR_PDF_SYNTAX"},
        {"<< /Filter /XXX >>", false, 7, "PDL::ERR_PDF_SYNTAX"},
        {"<< /Filter /Fl >>", true, 7, "PDL::ERR_PDF_SYNTAX"},
        {"<< /Filter /Crypt >>", false, 7, "PDL::ERR_INCONSISTENCY"},
        {"<< /Filter [ /FlateDecode /Crypt ] >>", false, 7, "PDL::ERR_INCONSISTENCY"},
        {"<< /Filter /FlateDecode >>", true, 1, "PDL::ERR_PDF_OBJECT_DAMAGED"},
        // References need a document.
        {"<< /Filter 7 0 R >>", false, 7, "PDL::ERR_PDF_SYNTAX"},
        {"<< /Filter /FlateDecode /DecodeParms 7 0 R >>", false, 7, "PDL::ERR_PDF_SYNTAX"},
        {"<< /Filter /FlateDecode /DecodeParms [ 7 0 R ] >>", false, 7, "PDL::ERR_PDF_SYNTAX"},
    };
    const std::string data = ZlibCompress(ZlibCompress("x"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dictionary);
        COS::ObjectPtr stream = MakeStream(c.dictionary, data);
        const COS::Object before(*stream);
        EXPECT_EQ(c.code, CodeOf([&] { Decode(*stream, c.strict, c.version); }));
        EXPECT_EQ(before.dictionary.Size(), stream->dictionary.Size());
    }
    EXPECT_TRUE(ScratchBufferIsFree());
}

TEST_F(FilterChainTest, ShortNamesAndVersionsOutsideStrictMode)
{
    COS::ObjectPtr stream = MakeStream("<< /Filter /Fl >>", ZlibCompress("abc"));
    EXPECT_TRUE(Decode(*stream));
    EXPECT_EQ("abc", stream->text);

    stream = MakeStream("<< /Filter /FlateDecode >>", ZlibCompress("abc"));
    EXPECT_TRUE(Decode(*stream, false, 0));
    EXPECT_EQ("abc", stream->text);

    stream = MakeStream("<< /Filter /FlateDecode >>", ZlibCompress("abc"));
    EXPECT_TRUE(Decode(*stream, true, 2));
    EXPECT_EQ("abc", stream->text);
}

TEST_F(FilterChainTest, FailureKeepsTheLastGoodOutputAndTheEntries)
{
    const std::string inner = "not zlib data";
    COS::ObjectPtr stream = MakeStream("<< /Filter [ /FlateDecode /FlateDecode ] >>", ZlibCompress(inner));
    EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED", CodeOf([&] { Decode(*stream); }));
    EXPECT_EQ(inner, stream->text);
    EXPECT_TRUE(stream->dictionary.Get("Filter"));
    EXPECT_TRUE(ScratchBufferIsFree());
}

// zlib data of `data` ended by a full flush, then a block of the reserved
// type: damage that inflate meets after every byte of `data`.
std::string DeflatedThenDamaged(const std::string& data)
{
    return QvtTest::DeflatedThenDamaged(data, "\xff\xff\xff");
}

std::string Hex(std::string data)
{
    COS::Filter::ASCIIHexEncode(data);
    return data;
}

std::string Base85(std::string data)
{
    COS::Filter::ASCII85Encode(data);
    return data.substr(0, data.size() - 2);
}

// Content to draw is read up to the damage: each text or lossless filter
// that meets damage gives what it decoded before it, and the filters after
// it go on from there. Whole decoding still refuses the same data.
TEST_F(FilterChainTest, PartlyDecodedChainsGiveWhatCameBeforeTheDamage)
{
    const std::string text = "0 0 1 rg 10 10 50 50 re f\n";
    // Larger than the scratch buffer, so that the failing read spans growth.
    const std::string longText = SampleText(50000);
    std::string runLength = text;
    COS::Filter::RunLengthEncode(runLength);
    runLength.pop_back(); // the end byte
    const struct {
        const char* name;
        const char* filter;
        std::string data;
        std::string expected;
    } cases[] = {
        {"hex", "/ASCIIHexDecode", Hex(text) + " 3#4142>", text},
        {"hex, odd digit before damage", "/ASCIIHexDecode", Hex(text) + "3#", text},
        {"hex, damage first", "/ASCIIHexDecode", "#414243>", ""},
        {"base-85", "/ASCII85Decode", Base85(text.substr(0, 24)) + "\x7f!!!!!~>", text.substr(0, 24)},
        {"base-85, z inside a group", "/ASCII85Decode", Base85(text.substr(0, 24)) + "!!z~>", text.substr(0, 24)},
        {"flate", "/FlateDecode", DeflatedThenDamaged(text), text},
        {"flate, long", "/FlateDecode", DeflatedThenDamaged(longText), longText},
        {"run length, literal cut short", "/RunLengthDecode", runLength + std::string("\x05" "ab"), text},
        {"hex damaged, then flate of the prefix", "[ /ASCIIHexDecode /FlateDecode ]",
         Hex(DeflatedThenDamaged(text).substr(0, 30)) + "xx", ZlibInflatePrefix(DeflatedThenDamaged(text).substr(0, 30))},
        {"hex, then damaged flate", "[ /AHx /Fl ]", Hex(DeflatedThenDamaged(text)), text},
        // Decoded as they inflate.
        {"damaged flate of long digits", "[ /FlateDecode /ASCIIHexDecode ]", DeflatedThenDamaged(Hex(longText)),
         longText},
        {"damaged flate of long base-85", "[ /FlateDecode /ASCII85Decode ]", DeflatedThenDamaged(Base85(longText)),
         longText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dictionary = std::string("<< /Length 9 /Filter ") + c.filter + " >>";
        COS::ObjectPtr stream = MakeStream(dictionary, c.data);
        EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED", CodeOf([&] { Decode(*stream); }));
        stream = MakeStream(dictionary, c.data);
        CEL::Errors damage;
        EXPECT_TRUE(DecodeFilterChainPartly(*stream, nullptr, false, 7, damage));
        ASSERT_FALSE(damage.empty());
        EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED", damage.front().GetCode());
        EXPECT_EQ(c.expected, stream->text);
        EXPECT_FALSE(stream->dictionary.Get("Filter"));
        EXPECT_TRUE(stream->dictionary.Get("Length"));
        EXPECT_TRUE(ScratchBufferIsFree());
    }

    // Sound data gives no damage; a failure that is no damage still throws.
    COS::ObjectPtr sound = MakeStream("<< /Filter /ASCIIHexDecode >>", Hex(text) + ">");
    CEL::Errors damage;
    EXPECT_TRUE(DecodeFilterChainPartly(*sound, nullptr, false, 7, damage));
    EXPECT_TRUE(damage.empty());
    EXPECT_EQ(text, sound->text);
    COS::ObjectPtr unknown = MakeStream("<< /Filter [ /ASCIIHexDecode /NoSuchDecode ] >>", Hex(text) + "#");
    EXPECT_EQ("PDL::ERR_PDF_SYNTAX", CodeOf([&] { DecodeFilterChainPartly(*unknown, nullptr, false, 7, damage); }));
}

// An image's filters may produce what its rows hold at their largest depth,
// twice over, and 1 MiB for the headers of a coded image; more from a small
// stream is a decompression bomb whose bytes no image could show.
TEST_F(FilterChainTest, ImageFiltersStopAtWhatTheImageCanHold)
{
    const std::string bomb(3u << 20, '\0');
    std::string lzw = bomb;
    COS::Filter::LZWEncode(lzw);
    std::string runLength = bomb;
    COS::Filter::RunLengthEncode(runLength);
    const struct {
        const char* filter;
        std::string data;
    } cases[] = {{"/FlateDecode", ZlibCompress(bomb)}, {"/LZWDecode", lzw}, {"/RunLengthDecode", runLength}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        const std::string filter = std::string("/Filter ") + c.filter;
        // 3 MiB is beyond 2 × (1 + 1) × 4 bytes and the allowance, also for
        // a colour space whose components are not known.
        for (const char* image : {"/Subtype /Image /Width 1 /Height 4 /BitsPerComponent 8 /ColorSpace /DeviceGray",
                                  "/Subtype /Image /Width 1 /Height 4 /ColorSpace [ /ICCBased 9 0 R ]",
                                  "/Subtype /Image /W 1 /H 4 /IM true"}) {
            SCOPED_TRACE(image);
            COS::ObjectPtr stream = MakeStream("<< " + filter + " " + image + " >>", c.data);
            EXPECT_EQ("PDL::ERR_PDF_STREAM_CORRUPTED", CodeOf([&] { Decode(*stream); }));
            EXPECT_EQ(c.data, stream->text);
            EXPECT_TRUE(ScratchBufferIsFree());
        }
        // Rows that hold the output, and streams that are no image, decode.
        for (const char* fits : {"/Subtype /Image /Width 1024 /Height 1024 /BitsPerComponent 8 /ColorSpace /DeviceRGB",
                                 "/Subtype /Form /Width 1 /Height 1", "/Width 1 /Height 1"}) {
            SCOPED_TRACE(fits);
            COS::ObjectPtr stream = MakeStream("<< " + filter + " " + std::string(fits) + " >>", c.data);
            EXPECT_TRUE(Decode(*stream));
            EXPECT_EQ(bomb, stream->text);
        }
    }
}

} // namespace

} // namespace QVT_UNITY_ID
