// The inline-image stages: decoding through every filter named, and the
// choice and recording of filters when saving.
#include <gtest/gtest.h>

#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/cos/content/ContentTestSupport.h"
#include "pdl/cos/content/Decoder.h"
#include "pdl/cos/content/Encoder.h"
#include "pdl/cos/filters/BasicFilters.h"
#include "pdl/cos/filters/Flate.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS::Testing;
using COS::Content::Decoder;
using COS::Content::Encoder;
using COS::Content::Operator;

namespace {

// Both helpers run one operator through a stage and turn the outcome into text, so a test compares
// a single string whether the stage succeeds or throws. On an error the code replaces the
// description, and whatever the collector already holds is ignored.
class InlineImageCoding : public DocumentTest {
protected:
    // The one operator the stage handed on, described; or the error code.
    std::string Decode(const Operator& op, PDFVersion version = 7, bool strict = false)
    {
        Collector collector;
        Decoder decoder(version, strict, collector);
        const std::string code = LastCode([&] { decoder.Consume(op); });
        if (!code.empty())
            return code;
        // "calls" stands for no operator or more than one handed on. It cannot be mistaken for a
        // description, since those begin with the operator's name and a colon.
        return collector.operators.size() == 1 ? Describe(collector.operators[0]) : "calls";
    }
    std::string Encode(const Operator& op, const COS::Compression& settings, PDFVersion version = 7)
    {
        Collector collector;
        Encoder encoder(version, settings, collector);
        const std::string code = LastCode([&] { encoder.Consume(op); });
        if (!code.empty())
            return code;
        // If the stage handed nothing on, at() throws here, outside LastCode, and the test fails.
        // Only the dictionary is returned, with the trailing space Syntax leaves, so the expected
        // dictionaries below end in a space; the encoded data is not compared.
        const Operator& out = collector.operators.at(0);
        return Syntax(*out.Operands[0]);
    }
    // The image modes as the cases below show them: 0 compresses losslessly, 1 picks a filter by
    // the kind of image, 2 leaves the samples uncompressed. Settings not named here keep their
    // defaults.
    static COS::Compression Settings(int image, int bilevel, bool ascii85)
    {
        COS::Compression settings;
        settings.m_ImageMode = image;
        settings.m_NoBilevelCompression = bilevel;
        settings.m_ASCII85 = ascii85;
        return settings;
    }
    // The filter encodes in place, so the parameter is taken by value and the caller's string
    // stays unchanged.
    static std::string Flate(std::string data)
    {
        COS::Filter::FlateEncode(data);
        return data;
    }
    static std::string A85(std::string data)
    {
        COS::Filter::ASCII85Encode(data);
        return data;
    }
};

TEST_F(InlineImageCoding, DecoderUndoesEveryFilterAndDropsItsEntries)
{
    EXPECT_EQ(Decode(InlineImage("<< /W 2 /F /AHx >>", "4142>")), "BI ID EI: << /W 2 >> (AB)");
    // /F lists filters in decoding order, so the data is built the other way round: Flate first,
    // then ASCII85 around it.
    EXPECT_EQ(Decode(InlineImage("<< /F [/A85 /Fl] /H 1 >>", A85(Flate("samples")))),
              "BI ID EI: << /H 1 >> (samples)");
    // PNG predictor "Up" on rows of two bytes, with the long keys.
    const std::string rows("\x02\x01\x02\x02\x01\x01", 6);
    // Each row starts with tag 2, "Up", which adds the row above. The first row, 1 2, has zeros
    // above it and stays 1 2; the second, 1 1, becomes 2 3. Six bytes decode to four.
    EXPECT_EQ(Decode(InlineImage("<< /Filter /FlateDecode /DecodeParams << /Predictor 12 /Columns 2 >> >>",
                                 Flate(rows))),
              "BI ID EI: << >> (\x01\x02\x02\x03)");
    EXPECT_EQ(Decode(InlineImage("<< /F [] /DP [] /W 1 >>", "x")), "BI ID EI: << /W 1 >> (x)");
    // An empty parameter list gives no parameters to any filter.
    EXPECT_EQ(Decode(InlineImage("<< /F [/A85 /Fl] /DP [] >>", A85(Flate("samples")))),
              "BI ID EI: << >> (samples)");
    EXPECT_EQ(Decode(InlineImage("<< /F 7 >>", "x")), "BI ID EI: << >> (x)");
    // Empty data is handed on as it is, filters and all.
    EXPECT_EQ(Decode(InlineImage("<< /F /JPXDecode >>", "")), "BI ID EI: << /F /JPXDecode >> ()");

    // A single dictionary cannot be matched to two filters, unlike the empty list above, which
    // counts as no parameters.
    EXPECT_EQ(Decode(InlineImage("<< /F [/A85 /Fl] /DP << >> >>", "x")), Code(ERR_PDF_SYNTAX));
    EXPECT_EQ(Decode(InlineImage("<< /F /JPXDecode >>", "x")), Code(ERR_PDF_SYNTAX));
    EXPECT_EQ(Decode(InlineImage("<< /F [(Fl)] >>", "x")), Code(ERR_PDF_SYNTAX));
    // Flate arrived with PDF 1.2. For version 1 strict mode refuses it, while the lenient call
    // below still decodes it.
    EXPECT_EQ(Decode(InlineImage("<< /F /Fl >>", Flate("x")), 1, true), Code(ERR_PDF_OBJECT_DAMAGED));
    EXPECT_EQ(Decode(InlineImage("<< /F /Fl >>", Flate("x")), 1, false), "BI ID EI: << >> (x)");
    Operator noData = InlineImage("<< >>", "");
    // The flag is the opposite of the one InlineImage passes for its data, so the second operand
    // is no longer the kind of object the decoder accepts.
    noData.Operands[1].reset(new COS::Object(std::string("x"), true));
    EXPECT_EQ(Decode(noData), Code(ERR_WRONG_PARAM));
}

TEST_F(InlineImageCoding, EncoderChoosesFiltersByImageAndSettings)
{
    // Sixteen bytes are exactly a 4 by 4 image with one 8-bit component. The 1-bit cases need
    // fewer, and the encoder accepts the surplus.
    const std::string gray(16, '\x80');
    struct Case {
        const char* dictionary;
        COS::Compression settings;
        PDFVersion version;
        const char* expected;
    };
    // Version 1 has no Flate, so LZW takes its place. ASCII85 is applied last and thus named
    // first, and /DP then holds one null per filter. 16-bit samples came with PDF 1.5, so version
    // 4 refuses them. Failing cases expect the text of the error code instead of a dictionary.
    const Case cases[] = {
        {"<< /W 4 /H 4 /BPC 1 /CS /G >>", Settings(1, 0, false), 7,
         "<< /W 4 /H 4 /BPC 1 /CS /G /F /CCF /DP << /K -1 /Columns 4 /Rows 4 /EndOfBlock true >> >> "},
        {"<< /W 4 /H 4 /BPC 1 /CS /G >>", Settings(1, 1, false), 7, "<< /W 4 /H 4 /BPC 1 /CS /G >> "},
        {"<< /W 4 /H 4 /BPC 1 /CS /DeviceRGB >>", Settings(1, 0, false), 7,
         "<< /W 4 /H 4 /BPC 1 /CS /DeviceRGB /F /Fl >> "},
        {"<< /W 4 /H 4 /BPC 8 /CS /G >>", Settings(1, 0, false), 7, "<< /W 4 /H 4 /BPC 8 /CS /G /F /DCT >> "},
        {"<< /W 4 /H 4 /BPC 8 /CS /I >>", Settings(1, 0, false), 2, "<< /W 4 /H 4 /BPC 8 /CS /I /F /Fl >> "},
        {"<< /W 4 /H 4 /BPC 8 /CS /G >>", Settings(0, 0, true), 1,
         "<< /W 4 /H 4 /BPC 8 /CS /G /F [ /A85 /LZW ] /DP [ null null ] >> "},
        {"<< /W 4 /H 4 /BPC 8 /CS /G >>", Settings(2, 0, true), 7, "<< /W 4 /H 4 /BPC 8 /CS /G /F /A85 >> "},
        {"<< /W 4 /H 4 /BPC 8 /CS /G >>", Settings(2, 0, false), 7, "<< /W 4 /H 4 /BPC 8 /CS /G >> "},
        {"<< /W 16 /H 1 /IM true >>", Settings(0, 0, false), 7, "<< /W 16 /H 1 /IM true /F /Fl >> "},
        // A colour space of the resources is legal; its family is unknown,
        // so the image is compressed losslessly.
        {"<< /W 4 /H 4 /BPC 8 /CS /CS0 >>", Settings(1, 0, false), 7, "<< /W 4 /H 4 /BPC 8 /CS /CS0 /F /Fl >> "},
        // Already encoded: handed on as it is, unchecked.
        {"<< /Filter /Fl >>", Settings(1, 0, true), 7, "<< /Filter /Fl >> "},
        {"<< /W 1 /H 1 /BPC 16 /CS /G >>", Settings(1, 0, false), 4, "PDL::ERR_PDF_UNSUPPORTED_FEATURE"},
        {"<< /W 1 /H 1 /BPC 3 /CS /G >>", Settings(1, 0, false), 7, "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"<< /W -1 /H 1 /BPC 8 /CS /G >>", Settings(1, 0, false), 7, "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"<< /W 1 /H 1 /IM true /CS /G >>", Settings(1, 0, false), 7, "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"<< /W 1 /H 1 /BPC 8 /CS /G /DP << >> >>", Settings(1, 0, false), 7, "PDL::ERR_PDF_OBJECT_DAMAGED"},
    };
    for (const Case& c : cases) {
        // Several cases share a dictionary and differ only in settings or version, so a failure is
        // told apart by its expected string as well.
        SCOPED_TRACE(c.dictionary);
        EXPECT_EQ(Encode(InlineImage(c.dictionary, gray), c.settings, c.version), c.expected);
    }
}

TEST_F(InlineImageCoding, EncodePutsANewFilterInFrontAndMovesLongKeys)
{
    Collector unused;
    // Encode is called directly with a given filter, so the choice made from the settings in
    // Consume plays no part. The collector is only there for the constructor and is not examined.
    Encoder encoder(7, COS::Compression(), unused);
    Operator op = InlineImage("<< /F [/A85 /Fl] >>", "data");
    encoder.Encode(op, Encoder::FilterType::RunLength, false, 0, 0, 0, "");
    // The newest filter must be undone first, so it goes to the front. /DP has to stay parallel to
    // /F: three filters, three entries.
    EXPECT_EQ(Syntax(*op.Operands[0]), "<< /F [ /RL /A85 /Fl ] /DP [ null null null ] >> ");
    op = InlineImage("<< /F [/A85 /Fl] /DP [] >>", "data");
    encoder.Encode(op, Encoder::FilterType::RunLength, false, 0, 0, 0, "");
    EXPECT_EQ(Syntax(*op.Operands[0]), "<< /F [ /RL /A85 /Fl ] /DP [ null null null ] >> ");

    // A single name and a single dictionary become lists under the short keys. The null added for
    // ASCIIHex keeps the predictor dictionary in second place, beside /FlateDecode.
    op = InlineImage("<< /Filter /FlateDecode /DecodeParms << /Predictor 1 >> >>", "data");
    encoder.Encode(op, Encoder::FilterType::ASCIIHex, false, 0, 0, 0, "");
    EXPECT_EQ(Syntax(*op.Operands[0]), "<< /F [ /AHx /FlateDecode ] /DP [ null << /Predictor 1 >> ] >> ");
    // The bytes of "data" are 64 61 74 61 in hexadecimal.
    EXPECT_EQ(op.Operands[1]->text, "64617461");

    Encoder old(1, COS::Compression(), unused);
    op = InlineImage("<< >>", "data");
    // A filter asked for by name is not replaced: version 1 gets an error here, where Consume
    // falls back to LZW.
    EXPECT_EQ(LastCode([&] { old.Encode(op, Encoder::FilterType::Flate, true, 1, 1, 8, "G"); }),
              Code(ERR_PDF_UNSUPPORTED_FEATURE));
    EXPECT_EQ(LastCode([&] { encoder.Encode(op, Encoder::FilterType::DCT, false, 1, 1, 8, "G"); }),
              Code(ERR_INCONSISTENCY));
}

TEST_F(InlineImageCoding, EncodedImagesDecodeToTheSamples)
{
    std::string samples;
    // The values run from 0 to 252 without wrapping, and include 0, 12 and 32, which PDF counts as
    // white space and which must survive the trip.
    for (int i = 0; i < 64; ++i)
        samples += static_cast<char>(i * 4);
    for (bool ascii85 : {false, true}) {
        // Version 1 takes the LZW path and version 7 the Flate path, each with and without
        // ASCII85, which makes four round trips.
        for (PDFVersion version : {1u, 7u}) {
            Collector encoded;
            Encoder(version, Settings(0, 0, ascii85), encoded)
                .Consume(InlineImage("<< /W 8 /H 8 /BPC 8 /CS /G >>", samples));
            // Written, read back and decoded.
            const std::vector<Operator> read = Tokenize(Write(encoded.operators, version));
            Collector decoded;
            // Only decoded samples are compared, because text data such as ASCII85 may take in the
            // separators written around it when it is read back.
            Decoder(version, false, decoded).Consume(read.at(0));
            EXPECT_EQ(decoded.operators.at(0).Operands[1]->text, samples);
        }
    }
}

} // namespace
