// Image tokens: an image drawn by Do or inline, read, replaced, measured,
// placed anew and deleted.
#include "pdl/dal/content/TokenTestSupport.h"

#include "pdl/adp/colors/ColorSpace.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

// Opens small contents built from literal operators, acts on image tokens in them, and checks both
// the values read and the operator text left behind. OpenImages supplies the content, resources
// and objects. Picture then picks a token by index, while At, Nth and End reach the operators
// themselves. The tests share the fixture's m_Content and m_Doc, so each text comparison sees the
// edits made so far in that test. Describe turns an inline image operator into text, so the image
// can be compared before and after a change.
const std::string kRGBInline = "BI /W 2 /H 1 /CS /RGB /BPC 8 ID " + std::string("\xff\x00\x00\x00\x00\xff", 6) + " EI";
// The explicit lengths given to std::string keep the zero bytes of the samples. Read as a plain C
// string, this data would end before its first byte.
const std::string kIndexedInline =
    std::string("BI /W 2 /H 1 /CS [/I /RGB 1 <ff000000ff00>] /BPC 8 /D [1 0] /I true /Intent /Saturation ID ") +
    std::string("\x00\x01", 2) + " EI";
// A mask takes one bit per sample, so 8 by 1 pixels fill one byte, and no colour space is given.
const std::string kMaskInline = std::string("BI /W 8 /H 1 /IM true ID ") + "\xaa" + " EI";
// /CS1 is a resource name, so this image can be read only with resources that define it, as
// kResources does.
const std::string kNamedInline = std::string("BI /W 1 /H 1 /CS /CS1 /BPC 8 ID ") + "\x10\x20\x30" + " EI";

// The object numbers must match those written by Objects. /Fm1 is a form, giving the tests a Do
// whose name exists but is no image.
const char* const kResources = "<< /XObject << /Im1 10 0 R /Fm1 11 0 R >> /ColorSpace << /CS1 12 0 R >> >>";

void Objects(PdfText& pdf)
{
    pdf.Stream(10, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
               "\x80")
        .Stream(11, "/Type /XObject /Subtype /Form /BBox [0 0 1 1]", "0 0 m 1 1 l S")
        .Obj(12, "[/CalRGB << /WhitePoint [0.9505 1 1.089] >>]");
}

// What an inline image operator says, as text.
std::string Describe(const ADP::Content::Operator& op)
{
    // The cast is unchecked, so the caller must pass a BI_ID_EI operator.
    const auto& image = static_cast<const ADP::Content::Operator_BI_ID_EI&>(op);
    std::string text = std::to_string(image.Width) + "x" + std::to_string(image.Height) + " bpc " +
                       std::to_string(image.BitsPerComponent) + " cs " + image.ColorSpaceName;
    // The space and its base are each tested before use. Only a space with a base, such as the
    // indexed one, adds its highest index and table.
    if (!image.ColorSpace.IsEmpty()) {
        text += " family " + std::to_string(static_cast<int>(image.ColorSpace->Family));
        if (!image.ColorSpace->Base.IsEmpty())
            text += " base " + std::to_string(static_cast<int>(image.ColorSpace->Base->Family)) + " hival " +
                    std::to_string(image.ColorSpace->HiVal) + " table " + image.ColorSpace->LookupString;
    }
    for (double d : image.Decode)
        text += " d" + std::to_string(d);
    // The samples are appended raw. std::string compares by length, so bytes after a zero count
    // too.
    text += std::string(image.ImageMask ? " mask" : "") + " intent " + image.Intent +
            (image.Interpolate ? " interpolate" : "") + " data " + image.Data;
    return text;
}

class ImageTokenTest : public TokenTest {
protected:
    static std::string Text1(const ADP::Content::Operator* op)
    {
        // Text takes a list, so a clone goes into a list of one and the content keeps its own
        // operator.
        ADP::Content::Operators one;
        one.push_back(op->Clone());
        return Text(one);
    }
    void OpenImages(const std::string& content, const std::string& resources = kResources)
    {
        Open(content, resources, Objects);
    }
};

TEST_F(ImageTokenTest, ADoReadsTheDocumentsOwnImageXObject)
{
    OpenImages("/Im1 Do /Fm1 Do /Gone Do");
    const Image::Ptr image = Picture(0)->GetImage();
    EXPECT_FALSE(image->IsInline());
    EXPECT_EQ(10u, image->GetImageADP().GetObjID().objNo);
    EXPECT_EQ(1u, image->GetWidth());
    // A form and an unknown name give the same error, whereas a content without resources, opened
    // below, gives ERR_INCONSISTENCY.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { Picture(1)->GetImage(); }).GetCode());
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { Picture(2)->GetImage(); }).GetCode());
    OpenImages("/Im1 Do", "");
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastError([&] { Picture()->GetImage(); }).GetCode());
}

TEST_F(ImageTokenTest, InlineImagesAreReadDetachedFromTheirOperator)
{
    OpenImages(kRGBInline + " " + kNamedInline + " " + kMaskInline);
    const Image::Ptr rgb = Picture(0)->GetImage();
    EXPECT_TRUE(rgb->IsInline());
    EXPECT_EQ(ADP::ColorSpace::Type::DeviceRGB, rgb->GetColorSpaceADP()->Family);
    const auto& op = static_cast<const ADP::Content::Operator_BI_ID_EI&>(**Nth(OperatorType::BI_ID_EI));
    // Compares addresses, not values: the image must hold a colour space object other than the
    // operator's.
    EXPECT_FALSE(rgb->GetColorSpaceADP().operator->() == op.ColorSpace.operator->());
    EXPECT_EQ(std::string("\xff\x00\x00\x00\x00\xff", 6), rgb->GetHeldSamples());

    const Image::Ptr named = Picture(1)->GetImage();
    // A named space leads to the document's own object 12.
    EXPECT_EQ(12u, named->GetColorSpaceADP().GetObjID().objNo);

    const Image::Ptr mask = Picture(2)->GetImage();
    EXPECT_TRUE(mask->IsMask());
    Picture(2)->SetImage(mask);
    EXPECT_NE(std::string::npos, Now().find("/IM true")) << Now();
}

TEST_F(ImageTokenTest, AnInlineImageSetBackWritesTheSameImage)
{
    for (const std::string& image : {kRGBInline, kIndexedInline, kNamedInline, kMaskInline}) {
        OpenImages("q 10 0 0 10 5 5 cm " + image + " Q");
        const std::string before = Describe(**Nth(OperatorType::BI_ID_EI));
        const ImageToken::Ptr token = Picture();
        token->SetImage(token->GetImage());
        // The operator is looked up again, since SetImage may have replaced the one described
        // before.
        EXPECT_EQ(before, Describe(**Nth(OperatorType::BI_ID_EI)));
        EXPECT_TRUE(Recorded());
        // The translation from the cm must survive the exchange of the image.
        EXPECT_EQ(5, token->GetTranslateX());
    }
}

TEST_F(ImageTokenTest, AnXObjectImageTakesItsNameOrANewOne)
{
    OpenImages(kRGBInline + " /Im1 Do");
    const ImageToken::Ptr first = Picture(0);
    first->SetImage(Picture(1)->GetImage());
    // The image already has a name in the resources, so the inline operator becomes a Do with that
    // same name.
    EXPECT_EQ("/Im1 Do /Im1 Do", Now());
    const std::uint8_t gray[1] = {0x40};
    const Image::Ptr added =
        m_Doc->AddImage(1, 1, 1, ColorSpace::Gray18, 8, gray, 1, 0, 0, 0, 0, nullptr, 0);
    first->SetImage(added);
    // The added image has no name yet and gets the unused Im0. The second Do still draws Im1.
    EXPECT_EQ("/Im0 Do /Im1 Do", Now());
    EXPECT_EQ(0, first->GetTransMtxF().e);
    SaveChecked();
}

TEST_F(ImageTokenTest, ANewImageIsPlacedWhereItsDoWasInserted)
{
    OpenImages("0 0 m 9 9 l S " + kRGBInline);
    const Image::Ptr held = Picture()->GetImage();
    const std::uint8_t gray[1] = {0x40};
    const Image::Ptr added = m_Doc->AddImage(1, 1, 1, ColorSpace::Gray18, 8, gray, 1, 0, 0, 0, 0, nullptr, 0);
    const std::string inlineText = Describe(**Nth(OperatorType::BI_ID_EI));

    // The Do is inserted without a name as a placeholder, and the ImageToken constructor then
    // fills it in.
    OpIt place = m_Content->InsertOperator(At(0), new ADP::Content::Operator_Do());
    const ImageToken first(CorePtr(), m_Content, place, added, PDL::MatrixOC2US(20, 0, 0, 10, 1, 2));
    // Objects follow here, so the matrix is enclosed in q and Q. Otherwise the path and the inline
    // image after it would be scaled and moved too.
    EXPECT_EQ(0u, Now().find("q 20 0 0 10 1 2 cm /Im0 Do Q 0 0 m 9 9 l S BI")) << Now();

    place = m_Content->InsertOperator(End(), new ADP::Content::Operator_Do());
    const ImageToken second(CorePtr(), m_Content, place, held, PDL::MatrixOC2US(2, 0, 0, 2, 0, 0));
    EXPECT_EQ(OperatorType::cm, (*std::prev(place))->Type);
    EXPECT_EQ("2 0 0 2 0 0 cm", Text1(*std::prev(place)));
    // An inline image turns the placeholder into a BI operator, and place must lead to it
    // afterwards.
    EXPECT_EQ(inlineText, Describe(**place));
    ExpectCachesAgree();
    SaveChecked();

    // Refusals leave the placeholder as it was.
    place = m_Content->InsertOperator(End(), new ADP::Content::Operator_Do());
    // Taken with the new placeholder already inserted, so the comparison after the four refusals
    // covers it as well.
    const std::string before = Now();
    const Document::Ptr other = NewDocument();
    const Image::Ptr foreign = other->AddImage(1, 1, 1, ColorSpace::Gray18, 8, gray, 1, 0, 0, 0, 0, nullptr, 0);
    // The content now starts with q and cm, so At(1) is the cm and not a Do.
    const CEL::Error notDo = LastError([&] { ImageToken(CorePtr(), m_Content, At(1), held, PDL::MatrixOC2US()); });
    EXPECT_EQ(Code(ERR_INCONSISTENCY), notDo.GetCode());
    EXPECT_EQ(L"12", notDo.GetData(0));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastError([&] { ImageToken(CorePtr(), m_Content, place, Image::Ptr(), PDL::MatrixOC2US()); })
                  .GetCode());
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION),
              LastError([&] { ImageToken(CorePtr(), m_Content, place, foreign, PDL::MatrixOC2US()); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] {
                  ImageToken(CorePtr(), m_Content, place, held, PDL::MatrixOC2US(std::nan(""), 0, 0, 1, 0, 0));
              }).GetCode());
    EXPECT_EQ(before, Now());
}

TEST_F(ImageTokenTest, TheUnitSquareIsTheImageAndItsBorderIsInside)
{
    OpenImages("q 100 0 0 50 300 500 cm /Im1 Do Q");
    const ImageToken::Ptr image = Picture();
    EXPECT_TRUE(image->IsInside(PDL::PointUS(300, 500)));
    // The matrix takes the unit corner (1, 1) to 100 + 300 = 400 and 50 + 500 = 550. An x of
    // 400.01 maps back to 1.0001, just outside.
    EXPECT_TRUE(image->IsInside(PDL::PointUS(400, 550)));
    EXPECT_TRUE(image->IsInside(PDL::PointUS(350, 525)));
    EXPECT_FALSE(image->IsInside(PDL::PointUS(400.01, 525)));
    const PDL::RectAltUS box = image->GetBoundingRectF();
    EXPECT_EQ(300, box.x1);
    EXPECT_EQ(550, box.y2);
}

TEST_F(ImageTokenTest, DeletionErasesTheImageOperatorAlone)
{
    OpenImages("q 100 0 0 50 300 500 cm /Im1 Do Q");
    const ImageToken::Ptr image = Picture();
    image->Delete();
    EXPECT_EQ("q 100 0 0 50 300 500 cm Q", Now());
    // The token object outlives its operator, but reading through it is refused.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { image->GetImage(); }).GetCode());
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { image->IsInside(PDL::PointUS()); }).GetCode());
    TheCore().Undo(true);
    // Undo brings the same token object back to life, with its placement, and Redo empties it
    // again.
    EXPECT_EQ(300, image->GetTranslateX());
    TheCore().Redo();
    EXPECT_TRUE(image->IsNull());
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
