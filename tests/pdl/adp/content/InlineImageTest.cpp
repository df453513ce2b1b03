// The typed inline image: its keys and colour spaces, what it writes, and
// images that keep their samples through repeated loads and saves.
#include <gtest/gtest.h>

#include "pdl/adp/content/PageContentSupport.h"
#include "pdl/adp/content/TypedContentSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using namespace Talvorennick::PDL::ADP::Content;

namespace {

// Builds typed images from short dictionary texts and turns them back into text, so that the tests
// can state both sides as strings.
class InlineImage : public AdpTest {
protected:
    // Parses the dictionary text and builds the typed operator from it, so a bad key or colour
    // space throws from here and not from the save.
    static Operator_BI_ID_EI Image(const std::string& dictionary, const std::string& data = "x")
    {
        return Operator_BI_ID_EI(COS::Testing::InlineImage(dictionary, data), 7, false);
    }
    // Saves into an untyped operator and describes that, which shows the keys chosen and their
    // order without encoding any samples.
    static std::string Saved(const Operator_BI_ID_EI& image)
    {
        COS::Content::Operator out;
        image.SaveSerialize(out);
        return COS::Testing::Describe(out);
    }
    // Collects the samples of the inline images in list order, so two lists can be compared image
    // by image. The type test is what makes the downcast valid.
    static std::vector<std::string> Samples(const Operators& list)
    {
        std::vector<std::string> samples;
        for (const Operator* op : list)
            if (op->Type == OperatorType::BI_ID_EI)
                samples.push_back(static_cast<const Operator_BI_ID_EI*>(op)->Data);
        return samples;
    }
};

TEST_F(InlineImage, ReadsFullAndShortKeysAndWritesShortOnes)
{
    // On success data must be empty, which is why the rows that save carry L"".
    struct Case {
        const char* dictionary;
        const char* saved; // or the error code, then the first data text
        const wchar_t* data;
    };
    // When both spellings of a key occur, the first one in the dictionary wins: /W 3 before /Width
    // 4 gives 3, and /Height 2 before /H 1 gives 2. Numbers are cut to the width of their member:
    // 264 - 256 leaves 8 bits per component, and 4294967297 - 4294967296 leaves a width of 1.
    // False flags and an empty /D are left out, as are the filter and length keys. A lone name
    // that is no device space, such as /CS0 or /I, is kept as a name, but inside an array it is an
    // error.
    const Case cases[] = {
        {"<< >>", "BI ID EI: << /BPC 1 /H 0 /W 0 >> (x)", L""},
        {"<< /W 3 /Width 4 /Height 2 /H 1 >>", "BI ID EI: << /BPC 1 /H 2 /W 3 >> (x)", L""},
        {"<< /ColorSpace /DeviceRGB /BitsPerComponent 8 >>", "BI ID EI: << /BPC 8 /CS /RGB /H 0 /W 0 >> (x)", L""},
        {"<< /CS /CalCMYK >>", "BI ID EI: << /BPC 1 /CS /CMYK /H 0 /W 0 >> (x)", L""},
        {"<< /CS [/G] >>", "BI ID EI: << /BPC 1 /CS /G /H 0 /W 0 >> (x)", L""},
        {"<< /CS /CS0 >>", "BI ID EI: << /BPC 1 /CS /CS0 /H 0 /W 0 >> (x)", L""},
        {"<< /CS /I >>", "BI ID EI: << /BPC 1 /CS /I /H 0 /W 0 >> (x)", L""},
        {"<< /CS [/I /RGB 1 (abcdef)] >>",
         "BI ID EI: << /BPC 1 /CS [ /Indexed /DeviceRGB 1 (abcdef) ] /H 0 /W 0 >> (x)", L""},
        {"<< /D [1 0] /IM true /Intent /Perceptual /I true /F /Fl /DP << >> /L 3 >>",
         "BI ID EI: << /BPC 1 /H 0 /W 0 /D [ 1 0 ] /IM true /Intent /Perceptual /I true >> (x)", L""},
        {"<< /IM false /I false /D [] >>", "BI ID EI: << /BPC 1 /H 0 /W 0 >> (x)", L""},
        {"<< /BPC 264 /W 4294967297 >>", "BI ID EI: << /BPC 8 /H 0 /W 1 >> (x)", L""},
        {"<< /CS [/CS0] >>", "PDL::ERR_PDF_SYNTAX", L"CS0"},
        {"<< /CS [/I /RGB 1] >>", "PDL::ERR_PDF_SYNTAX", L"3"},
        {"<< /CS 3 >>", "PDL::ERR_PDF_SYNTAX", L"3"},
        {"<< /CS (G) >>", "PDL::ERR_PDF_SYNTAX", L"4"},
        {"<< /CS [/Indexed /CS0 1 (ab)] >>", "PDL::ERR_PDF_SYNTAX", L"CS0"},
        {"<< /CS [/Pattern /RGB 1 (ab)] >>", "PDL::ERR_PDF_SYNTAX", L"Pattern"},
        {"<< /CS [/I /RGB /one (ab)] >>", "PDL::ERR_PDF_SYNTAX", L"5"},
        {"<< /Intent (Perceptual) >>", "PDL::ERR_PDF_SYNTAX", L""},
        {"<< /D [/a] >>", "PDL::ERR_INCONSISTENCY", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dictionary);
        std::string saved;
        std::wstring data;
        // Caught by hand and not through LastCode, because the error's first data text is compared
        // as well as its code.
        try {
            saved = Saved(Image(c.dictionary));
        } catch (const CEL::Errors& errors) {
            // The code takes the place of the saved text, so one comparison serves both kinds of
            // row.
            saved = errors.back().GetCode();
            data = errors.back().GetData(0);
        }
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(data, c.data);
    }
}

TEST_F(InlineImage, ColourSpacesWithoutAnInlineFormAreRefusedWhenSaving)
{
    ADP::Document document(0);
    Operator_BI_ID_EI image;
    // Starts as a direct object; AddNewObject makes it an object of the document, and the handle
    // then counts as indirect.
    ADP::Memory::SwapablePtr<ADP::ColorSpace> indirect(new ADP::ColorSpace(ADP::ColorSpace::Type::DeviceRGB));
    document.AddNewObject(indirect);
    image.ColorSpace = indirect;
    // DeviceRGB itself has an inline form, so it is the reference that is refused: an inline image
    // dictionary cannot hold one.
    EXPECT_EQ(LastCode([&] { Saved(image); }), Code(ERR_INCONSISTENCY));
    // The name takes precedence: the indirect handle is still set, yet saving now succeeds and
    // writes only the name.
    image.ColorSpaceName = "CS1";
    EXPECT_EQ(Saved(image), "BI ID EI: << /BPC 1 /CS /CS1 /H 0 /W 0 >> ()");
    // The name has to go first, or it would keep hiding the handle and the CalRGB space would
    // never be looked at.
    image.ColorSpaceName.clear();
    // This space is direct, so now the family is the reason for the refusal.
    image.ColorSpace.Reset(new ADP::ColorSpace(ADP::ColorSpace::Type::CalRGB));
    EXPECT_EQ(LastCode([&] { Saved(image); }), Code(ERR_INCONSISTENCY));

    // Copies share the colour-space object.
    Operator_BI_ID_EI indexed = Image("<< /CS [/I /G 1 (ab)] >>");
    // Clone returns a new operator that the caller owns, hence the unique_ptr.
    std::unique_ptr<Operator> copy(indexed.Clone());
    // Changed through the original only, yet the copy below writes 0 instead of 1. Code that needs
    // a separate colour space must give the copy a new one.
    indexed.ColorSpace->HiVal = 0;
    EXPECT_EQ(Saved(static_cast<Operator_BI_ID_EI&>(*copy)),
              "BI ID EI: << /BPC 1 /CS [ /Indexed /DeviceGray 0 (ab) ] /H 0 /W 0 >> (x)");
}

TEST_F(InlineImage, ImagesKeepTheirSamplesThroughRepeatedSaves)
{
    const std::string file = COS::Testing::ReadFile(std::string(QVT_TEST_DATA_DIR) + "/qpdf-inline-images.pdf");
    std::unique_ptr<ADP::Document> document = OpenBytes(file);
    const std::vector<PageContent> pages = PageContents(*document);
    ASSERT_FALSE(pages.empty());
    Operators original;
    LoadText(pages[0].data, original, 2);
    const std::vector<std::string> samples = Samples(original);
    // Makes sure the page really supplies many images; with an empty list the comparisons below
    // would hold without testing anything.
    ASSERT_GT(samples.size(), 100u);

    COS::Compression lossy; // the document layer's settings: lossy allowed
    for (const COS::Compression& settings : {lossy, Lossless(true)}) {
        // The first save sets the reference text, and each cycle must give exactly these bytes
        // again. A lossy or unstable encoding would drift over the three rounds.
        std::string content = SaveText(original, 2, settings);
        for (int cycle = 0; cycle < 3; ++cycle) {
            Operators list;
            LoadText(content, list, 2);
            // The samples are checked apart from the bytes, since content could be stable and
            // still hold the wrong samples.
            EXPECT_TRUE(Samples(list) == samples);
            const std::string again = SaveText(list, 2, settings);
            EXPECT_TRUE(again == content);
            content = again;
        }
    }

    // Changed images are encoded anew, here with ASCII85 around Flate, and
    // decode to the new samples.
    for (Operator* op : original) {
        if (op->Type == OperatorType::BI_ID_EI) {
            std::string& data = static_cast<Operator_BI_ID_EI*>(op)->Data;
            // Inverting all bits always gives a different byte, for example 0x00 becomes 0xFF, so
            // no image can pass as unchanged. The length stays the same, so it still fits the
            // image's width and height.
            data[0] = static_cast<char>(~data[0]);
        }
    }
    // Taken again after the change; the earlier samples no longer describe this list.
    const std::vector<std::string> changed = Samples(original);
    std::string content = SaveText(original, 2, Lossless(true));
    // Filters are listed in decoding order, so A85 comes first although it was applied last when
    // encoding.
    EXPECT_NE(content.find("/F [ /A85 /Fl ]"), std::string::npos);
    for (int cycle = 0; cycle < 3; ++cycle) {
        Operators list;
        LoadText(content, list, 2);
        EXPECT_TRUE(Samples(list) == changed);
        // Each round loads what the round before saved, so the new samples must survive repeated
        // encoding. Only the samples are compared here, not the bytes.
        content = SaveText(list, 2, Lossless(true));
    }
}

TEST_F(InlineImage, ColorSpaceReadsDeviceAndIndexedForms)
{
    ADP::Document document(0);
    struct Case {
        const char* object;
        const char* saved; // or the error code
    };
    // ColorSpace writes the full family names even when it reads the short ones; the short forms
    // seen in inline images come from the operator's own save. Nested spaces follow the same rule,
    // and a highest index of 12.9 is cut to 12. The space at the end of each text belongs to the
    // syntax writer's output.
    const Case cases[] = {
        {"/G", "/DeviceGray "},
        {"/CMYK", "/DeviceCMYK "},
        {"/CalCMYK", "/DeviceCMYK "},
        {"[/DeviceRGB /extra]", "/DeviceRGB "},
        {"[/I /RGB 255 (abc)]", "[ /Indexed /DeviceRGB 255 (abc) ] "},
        {"[/Indexed [/Indexed /G 1 (ab)] 12.9 (abc)]", "[ /Indexed [ /Indexed /DeviceGray 1 (ab) ] 12 (abc) ] "},
        {"[/Indexed /G 256 (a)]", "PDL::ERR_PDF_SYNTAX"},
        {"[/Indexed /G -1 (a)]", "PDL::ERR_PDF_SYNTAX"},
        {"[/Indexed /G 1]", "PDL::ERR_PDF_SYNTAX"},
        {"[/Indexed /G 1 /a]", "PDL::ERR_PDF_SYNTAX"},
        {"[/Indexed (G) 1 (a)]", "PDL::ERR_PDF_SYNTAX"},
        {"/Indexed", "PDL::ERR_PDF_SYNTAX"},
        {"/Unknown", "PDL::ERR_PDF_SYNTAX"},
        {"(G)", "PDL::ERR_PDF_SYNTAX"},
        {"[/CalRGB << >>]", "PDL::ERR_PDF_SYNTAX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        const COS::ConstObjectPtr object = COS::Reader(COS::Testing::Bytes(c.object), nullptr, 7, false).Read(false, true);
        std::string saved;
        // If reading or saving throws, saved is never assigned and code holds the error. An empty
        // code therefore means that saved can be compared.
        const std::string code = LastCode([&] { saved = COS::Testing::Syntax(*ADP::ColorSpace(document, object).SaveSerialize()); });
        EXPECT_EQ(code.empty() ? saved : code, c.saved);
    }
    EXPECT_EQ(LastCode([] { ADP::ColorSpace(static_cast<ADP::ColorSpace::Type>(11)); }), Code(ERR_WRONG_PARAM));
    ADP::ColorSpace indexed(ADP::ColorSpace::Type::Indexed);
    indexed.HiVal = 1;
    // The unset base adds no element, and the unset lookup is written as an empty string.
    EXPECT_EQ(COS::Testing::Syntax(*indexed.SaveSerialize()), "[ /Indexed 1 () ] ");
    // A number can be no colour space, and Create reports that by an empty handle, not by
    // throwing.
    EXPECT_TRUE(ADP::ColorSpace::Create(document, COS::ObjectPtr(new COS::Object(3ll)), false).IsEmpty());
}

} // namespace
