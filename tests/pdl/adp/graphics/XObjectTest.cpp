// Image, PostScript and form XObjects and the dictionaries they hold: type
// tests in Create and in the parsers, required entries with their codes,
// values of two kinds under one key, and what is written back.
#include "pdl/adp/GraphicsSupport.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/graphics/Dictionary_AlternateImage.h"
#include "pdl/adp/graphics/Dictionary_Reference.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/adp/graphics/Stream_XObject_PostScript.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_OC_Membership.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/JPX.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Stream_XObject_Form;
using ADP::Stream_XObject_Image;

namespace {

// Reads XObject dictionaries from PDF text, saves them again and compares the result with expected
// text or with an error code. Tables of rows go through Check for whole round trips, while the
// member tests build single objects and look at which member a value landed in. Two outcomes
// recur: an entry that breaks the object raises a code, and a value that merely does not fit its
// member leaves that member empty or at its default and is written back as read. References such
// as 22 0 R point into the document that the fixture supplies through Doc().
class XObjects : public GraphicsTest {};

// One round trip: the entries go in without the enclosing << >>, and so does the expected text,
// because Check adds the brackets to both.
struct Row {
    std::string entries;
    std::string written; // the entries written, or the error code
};

// What C writes for a stream of the entries with data "d".
template <class C>
void Check(ADP::Document& document, const Row& row)
{
    // The rows of a table share one assertion, so the trace is what tells which row failed.
    SCOPED_TRACE(row.entries);
    // compare gives 0 when the text starts with "PDL::", so an error code is expected as it
    // stands. Any other text is wrapped as a dictionary and followed by the stream data "d". An
    // expected dictionary must therefore not begin with "PDL::".
    const std::string expected =
        row.written.compare(0, 5, "PDL::") ? Canon("<< " + row.written + " >>") + " stream(d)" : row.written;
    EXPECT_EQ(Written<C>(document, StreamObj(row.entries, "d")), expected);
}

// The least an image needs to be read and saved, with /Type already in its normal spelling, so
// that the same string can serve as input and as the start of the expected output.
const std::string kImageEntries = "/Type /XObject /Subtype /Image /Width 2 /Height 3";

} // namespace

TEST_F(XObjects, ImagesReadAndWrittenBack)
{
    // An image that gives no /BitsPerComponent is written with the default of 1, so this is the
    // expected start for most rows below.
    const std::string out = kImageEntries + " /BitsPerComponent 1";
    // The first rows fix which code belongs to which fault: no /Subtype is a damaged object, a
    // wrong one a syntax error, no /Width a damaged resource, -1 out of range and 0 an
    // inconsistency. /Type may be absent or spelled /Xobject and is written as /XObject.
    // /ImageMask false is the default and is dropped, while /ImageMask 1 is no boolean and stays.
    // In /Mask [0 70000] the second number exceeds 65535, the limit of the 16-bit mask values, so
    // the array is kept as read.
    const Row rows[] = {
        {"/Subtype /Image /Width 2 /Height 3", out},
        {"/Type /Xobject /Subtype /Image /Width 2 /Height 3", out},
        {"/Type /Image /Subtype /Image /Width 2 /Height 3", "PDL::ERR_PDF_SYNTAX"},
        {"/Width 2 /Height 3", "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"/Subtype /Form /Width 2 /Height 3", "PDL::ERR_PDF_SYNTAX"},
        {"/Subtype /Image /Height 3", "PDL::ERR_PDF_RESOURCE_DAMAGED"},
        {"/Subtype /Image /Width -1 /Height 3", "PDL::ERR_OUT_OF_RANGE"},
        {"/Subtype /Image /Width /x /Height 3", "PDL::ERR_PDF_SYNTAX"},
        {"/Subtype /Image /Width 0 /Height 3", "PDL::ERR_INCONSISTENCY"},
        {kImageEntries + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Intent /Perceptual /ImageMask false /Decode [1 0]"
                  " /Interpolate true /SMask 24 0 R /SMaskInData 1 /Name /Im1 /StructParent 4 /ID (id)"
                  " /Matte [0 0 0]",
         kImageEntries + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Intent /Perceptual /Decode [1 0] /Interpolate true"
                  " /SMask 24 0 R /SMaskInData 1 /Name /Im1 /StructParent 4 /ID (id) /Matte [0 0 0]"},
        // Values that do not fit stay as read.
        {kImageEntries + " /BitsPerComponent 300 /ImageMask 1 /Decode [1 /X 0]",
         kImageEntries + " /BitsPerComponent 300 /ImageMask 1 /Decode [1 /X 0]"},
        // /Mask: an image, colour-key ranges, or kept as read.
        {kImageEntries + " /Mask [0 255 0 255 0 255]", out + " /Mask [0 255 0 255 0 255]"},
        {kImageEntries + " /Mask 22 0 R", out + " /Mask 22 0 R"},
        {kImageEntries + " /Mask 24 0 R", out + " /Mask 24 0 R"},
        {kImageEntries + " /Mask [0 70000]", out + " /Mask [0 70000]"},
        {kImageEntries + " /Mask /None", out + " /Mask /None"},
        // /OC as a group or a membership dictionary; another dictionary kept.
        {kImageEntries + " /OC 25 0 R", out + " /OC 25 0 R"},
        {kImageEntries + " /OC 26 0 R", out + " /OC 26 0 R"},
        {kImageEntries + " /OC 27 0 R", out + " /OC 27 0 R"},
        {kImageEntries + " /Alternates [5 << /Image 22 0 R /DefaultForPrinting true >>]",
         out + " /Alternates [5 << /Image 22 0 R /DefaultForPrinting true >>]"},
    };
    for (const Row& row : rows)
        Check<Stream_XObject_Image>(Doc(), row);
}

TEST_F(XObjects, ImageMembers)
{
    // One image holds a reference in each entry that can take two kinds, so the checks below can
    // show that one member of a pair is filled and the other left empty.
    const Stream_XObject_Image image(
        Doc(), StreamObj(kImageEntries + " /Mask 22 0 R /OC 26 0 R /Alternates [5 << /Image 22 0 R >>] /SMask 24 0 R", "d"));
    EXPECT_EQ(image.Width, 2u);
    EXPECT_EQ(image.Height, 3u);
    EXPECT_EQ(image.BitsPerComponent, 1);
    EXPECT_TRUE(image.Mask.IsIndirect());
    EXPECT_TRUE(image.MaskArray.empty());
    EXPECT_TRUE(image.OCGroup.IsEmpty());
    EXPECT_TRUE(image.OCMembership.IsIndirect());
    // Stops the test here if the size is wrong, since the next two lines index the list. The 5 is
    // no alternate image but still takes a slot, which keeps the positions of the entries after
    // it.
    ASSERT_EQ(image.Alternates->size(), 2u);
    EXPECT_TRUE((*image.Alternates.operator->())[0].IsEmpty());
    EXPECT_TRUE((*image.Alternates.operator->())[1]->Image.IsIndirect());
    // The soft mask names a form: taken unread, it fails when loaded.
    ASSERT_TRUE(image.SMask.IsIndirect());
    // Reading a member through the reference is what loads the object, so the error appears here
    // and not when the image was built. The code is the one a wrong /Subtype gives in the table
    // above.
    EXPECT_EQ(LastCode([&] { (void)image.SMask->Width; }), Code(ERR_PDF_SYNTAX));

    // Four numbers make two ranges, 0 to 255 and 10 to 20. No /ColorSpace is given, so the ranges
    // are accepted without a component count to match them against.
    const Stream_XObject_Image keyed(Doc(), StreamObj(kImageEntries + " /Mask [0 255 10 20]", "d"));
    EXPECT_EQ(keyed.MaskArray, (std::vector<std::uint16_t>{0, 255, 10, 20}));

    // With both members of a pair set, the second kind is written.
    Stream_XObject_Image image2;
    // Both sizes must be set before saving, as a width of 0 ends in ERR_INCONSISTENCY.
    image2.Width = image2.Height = 1;
    // With false as the last argument a reference is taken without looking at its target; with
    // true the target is read and its type tested.
    image2.Mask = Stream_XObject_Image::Create(Doc(), Ref(kImage), false);
    image2.MaskArray = {1, 2};
    image2.OCGroup = ADP::Dictionary_OC_Group::Create(Doc(), Ref(kGroup), false);
    image2.OCMembership = ADP::Dictionary_OC_Membership::Create(Doc(), Ref(kMembership), false);
    image2.m_Data.Set("x");
    // /Mask comes from MaskArray and not from the image reference, and /OC is 26 0 R, the
    // membership, not the group. Code that switches a saved image to the first kind must therefore
    // clear the second member.
    EXPECT_EQ(Text(image2.SaveSerialize()),
              Canon("<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 1 /Mask [1 2]"
                    " /OC 26 0 R >>") +
                  " stream(x)");
    EXPECT_EQ(LastCode([] { Stream_XObject_Image().SaveSerialize(); }), Code(ERR_INCONSISTENCY));

    // Create takes only image streams, looking at their dictionaries.
    EXPECT_FALSE(Stream_XObject_Image::Create(Doc(), StreamObj(kImageEntries, ""), false).IsEmpty());
    // Create answers a type mismatch with an empty pointer, where the constructor raises
    // ERR_PDF_OBJECT_DAMAGED for the same lack of /Subtype.
    EXPECT_TRUE(Stream_XObject_Image::Create(Doc(), StreamObj("/Width 1 /Height 1", ""), false).IsEmpty());
    // The entries are right, but a plain dictionary has no stream and is refused.
    EXPECT_TRUE(Stream_XObject_Image::Create(Doc(), Obj("<< /Subtype /Image /Width 1 /Height 1 >>"), true).IsEmpty());
    EXPECT_TRUE(Stream_XObject_Image::Create(Doc(), Ref(kPostScript), true).IsEmpty());
    EXPECT_TRUE(Stream_XObject_Image::Create(Doc(), Ref(kImage), true).IsIndirect());
    EXPECT_TRUE(Stream_XObject_Image::Create(Doc(), Ref(kBadFlate), true).IsIndirect());
}

// JPEG 2000 data tells the colour space and depth of its samples: written
// back as read while still coded, and with them once decoded.
TEST_F(XObjects, DecodedJpeg2000SamplesAreWrittenWithTheirColourSpaceAndDepth)
{
    // 18 bytes: 2 columns by 3 rows by 3 components of 8 bits. Changing the size or the colour
    // space means changing this length too.
    const std::string samples = "abcdefghijklmnopqr";
    std::string coded = samples;
    COS::Object unused;
    // Encodes the string in place, which is why it works on a copy. The samples are compared byte
    // for byte further down, so the quality given here has to preserve them exactly.
    COS::Filter::JPXEncode(coded, unused, 2, 3, 8, "DeviceRGB", COS::Compression::CMImageComprQuality(100));
    const Stream_XObject_Image image(Doc(), StreamObj(kImageEntries + " /Filter /JPXDecode", coded));
    // This save must come before the data is asked for. The coded bytes and their filter go out
    // untouched, and the depth is still the default 1, although the samples have 8 bits.
    EXPECT_EQ(Text(image.SaveSerialize()),
              Canon("<< " + kImageEntries + " /BitsPerComponent 1 /Filter /JPXDecode >>") + " stream(" + coded + ")");
    // Get decodes the data and changes what later saves write, even though the image is const.
    // Moving this line above the first save would break that check.
    EXPECT_EQ(image.m_Data.Get(), samples);
    EXPECT_EQ(Text(image.SaveSerialize()),
              Canon("<< " + kImageEntries + " /BitsPerComponent 8 /ColorSpace /DeviceRGB >>") + " stream(" + samples +
                  ")");
    // 18 bytes over 6 pixels leave 3 components of 8 bits each.
    EXPECT_EQ(image.DecodedComponents(8), 3u);
}

TEST_F(XObjects, AlternatesAndPostScript)
{
    // /Image may be absent from an alternate image: the dictionary still reads, and nothing is
    // added for it.
    EXPECT_EQ(Written<ADP::Dictionary_AlternateImage>(Doc(), "<< /DefaultForPrinting true >>"),
              Canon("<< /DefaultForPrinting true >>"));
    EXPECT_EQ(Written<ADP::Dictionary_AlternateImage>(Doc(), "[]"), Code(ERR_PDF_SYNTAX));

    typedef ADP::Stream_XObject_PostScript PostScript;
    // /Type is filled in when absent. The two rows after this one separate a wrong /Subtype from
    // an absent one, with the same codes as for images.
    Check<PostScript>(Doc(), {"/Subtype /PS /Level1 23 0 R", "/Type /XObject /Subtype /PS /Level1 23 0 R"});
    Check<PostScript>(Doc(), {"/Type /XObject /Subtype /Image", "PDL::ERR_PDF_SYNTAX"});
    Check<PostScript>(Doc(), {"/Type /XObject", "PDL::ERR_PDF_OBJECT_DAMAGED"});
    EXPECT_TRUE(PostScript::Create(Doc(), Ref(kImage), true).IsEmpty());
    EXPECT_TRUE(PostScript::Create(Doc(), Ref(kPostScript), true).IsIndirect());
}

TEST_F(XObjects, FormsReadAndWrittenBack)
{
    // The box is put in order when read: [10 20 0 5] has its corners swapped, and taking the
    // smaller x and y first gives [0 5 10 20].
    const std::string out = "/Type /XObject /Subtype /Form /BBox [0 5 10 20]";
    // Unlike an image, a form may leave out /Subtype, and even an empty dictionary reads, with a
    // box of zeros. The identity matrix is the default and is dropped. A box of three numbers, a
    // box holding a name and a matrix of five numbers are not errors: they are written back as
    // read. The long row also carries a /Resources of the wrong kind and the unknown entry /Foo,
    // both of which must survive.
    const Row rows[] = {
        {"/BBox [10 20 0 5]", out},
        {"/Type /Xobject /Subtype /Form /BBox [10 20 0 5] /Matrix [1 0 0 1 0 0]", out},
        {"/Type /Form /BBox [0 0 1 1]", "PDL::ERR_PDF_SYNTAX"},
        {"/Subtype /Image /BBox [0 0 1 1]", "PDL::ERR_PDF_SYNTAX"},
        {"/BBox [0 0 612]", "/Type /XObject /Subtype /Form /BBox [0 0 612]"},
        {"/BBox [0 0 612 /X]", "/Type /XObject /Subtype /Form /BBox [0 0 612 /X]"},
        {"", "/Type /XObject /Subtype /Form /BBox [0 0 0 0]"},
        {"/BBox [10 20 0 5] /Matrix [2 0 0 2 0 0] /FormType 1 /Resources 5 /Group 27 0 R /Ref << /F (a.pdf) >>"
         " /Metadata 14 0 R /PieceInfo << /App << /Private 1 >> >> /LastModified (D:20050105103015Z) /StructParent 1"
         " /StructParents 2 /OPI << /2.0 << /Version 2 >> >> /OC 25 0 R /Name /Fm1 /Foo (kept)",
         "/Type /XObject /Subtype /Form /FormType 1 /BBox [0 5 10 20] /Matrix [2 0 0 2 0 0] /Resources 5"
         " /Group 27 0 R /Ref << /F (a.pdf) >> /Metadata 14 0 R /PieceInfo << /App << /Private 1 >> >>"
         " /LastModified (D:20050105103015Z) /StructParent 1 /StructParents 2 /OPI << /2.0 << /Version 2 >> >>"
         " /OC 25 0 R /Name /Fm1 /Foo (kept)"},
        {"/BBox [0 0 1 1] /Matrix [1 0 0 1 0]", "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Matrix [1 0 0 1 0]"},
    };
    for (const Row& row : rows)
        Check<Stream_XObject_Form>(Doc(), row);
}

TEST_F(XObjects, FormMembersAndCreate)
{
    const Stream_XObject_Form form(Doc(), StreamObj("/BBox [10 20 0 5] /Resources << /XObject << /I 22 0 R >> >>"
                                                    " /Group << /S /Transparency >> /OC 26 0 R /FormType 1",
                                                    "q Q"));
    // The member holds the ordered corners, so the reordering happens on reading and not just on
    // saving.
    EXPECT_EQ(form.BBox, (std::array<double, 4>{0, 5, 10, 20}));
    EXPECT_EQ(form.Resources->XObject().EntriesA.size(), 1u);
    EXPECT_FALSE(form.Group.IsEmpty());
    EXPECT_TRUE(form.OCMembership.IsIndirect());
    EXPECT_EQ(form.FormType->m_Value, 1);
    EXPECT_EQ(form.m_Data.Get(), "q Q");

    // A direct group without /S is damaged: the form reads, the group is kept
    // as read and reported.
    const Stream_XObject_Form damaged(Doc(), StreamObj("/BBox [0 0 1 1] /Group << /Type /Group >>", ""));
    EXPECT_TRUE(damaged.Group.IsEmpty());
    EXPECT_EQ(Text(damaged.SaveSerialize()->dictionary.Get("Group")), Canon("<< /Type /Group >>"));
    // The fault in the group does not stop the form, so the warning collected by the fixture is
    // the one sign of it besides the empty member.
    EXPECT_FALSE(m_Warnings.codes.empty());

    // An empty dictionary passes, because a form's /Subtype may be absent. A /Type that
    // contradicts it is refused on the next line.
    EXPECT_FALSE(Stream_XObject_Form::Create(Doc(), StreamObj("", ""), false).IsEmpty());
    EXPECT_TRUE(Stream_XObject_Form::Create(Doc(), StreamObj("/Type /Form", ""), false).IsEmpty());
    EXPECT_TRUE(Stream_XObject_Form::Create(Doc(), Obj("<< /Subtype /Form >>"), true).IsEmpty());
    EXPECT_TRUE(Stream_XObject_Form::Create(Doc(), Ref(kImage), true).IsEmpty());
    EXPECT_TRUE(Stream_XObject_Form::Create(Doc(), Ref(kForm), true).IsIndirect());
    // The same reference to an image was refused two checks earlier, where true had the target
    // tested. With false it is taken unread, so a wrong type would show when the form is loaded.
    EXPECT_TRUE(Stream_XObject_Form::Create(Doc(), Ref(kImage), false).IsIndirect());
}

TEST_F(XObjects, ReferenceDictionaries)
{
    typedef ADP::Dictionary_Reference Reference;
    // A string under /F goes to FString and leaves F empty. /Page 0 is written back, so a zero
    // page is not treated as a default, and no /Type is added when none was read.
    const Reference strings(Doc(), Obj("<< /F (a.pdf) /Page 0 /ID [(a) 5] >>"));
    EXPECT_EQ(strings.FString->m_Value, "a.pdf");
    EXPECT_TRUE(strings.F.IsEmpty());
    EXPECT_EQ(strings.Page->m_Value, 0);
    EXPECT_EQ(strings.ID->size(), 2u);
    EXPECT_EQ(Text(strings.SaveSerialize()), Canon("<< /F (a.pdf) /Page 0 /ID [(a) 5] >>"));

    // The other kind of both entries: a file specification by reference goes to F, and a text
    // /Page to PageLabel as UTF-16.
    Reference labels(Doc(), Obj("<< /Type /Ref /F 40 0 R /Page (iv) >>"));
    EXPECT_TRUE(labels.F.IsIndirect());
    EXPECT_EQ(labels.PageLabel->m_Value, u"iv");
    EXPECT_EQ(Text(labels.SaveSerialize()), Canon("<< /F 40 0 R /Page (iv) /Type /Ref >>"));
    // F and PageLabel are still set from the parse, so each pair now has two values. On saving,
    // FString wins over F and PageLabel wins over Page, which is why the page number 3 does not
    // appear.
    labels.FString = ADP::String::Create(Doc(), Obj("(b.pdf)"), false);
    labels.Page = ADP::Integer::Create(Doc(), Obj("3"), false);
    EXPECT_EQ(Text(labels.SaveSerialize()), Canon("<< /F (b.pdf) /Page (iv) /Type /Ref >>"));
}
