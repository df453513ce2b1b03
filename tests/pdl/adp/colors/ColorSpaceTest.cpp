// Colour spaces of the eleven families read from their names and arrays,
// written back with the families' full names and without parameters at their
// defaults; what the members do not hold is written back as read.
#include "pdl/adp/GraphicsSupport.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/colors/Dictionary_CS_DeviceN_Attributes.h"
#include "pdl/adp/colors/Dictionary_CS_DeviceN_MixingHints.h"
#include "pdl/adp/colors/Dictionary_CS_DeviceN_Process.h"
#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/adp/graphics/Function.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::ColorSpace;

namespace {

// The numbered objects that the cases refer to, such as 21 0 R, belong to the document that Doc()
// returns, so a change to that document can change the results expected here.
class ColorSpaces : public GraphicsTest {};

// One input with its single expected outcome. Both outcomes share a field because an error code is
// told apart by its "PDL::" prefix, which no written colour space starts with.
struct Case {
    const char* object;
    const char* written; // or the error code
};

} // namespace

TEST_F(ColorSpaces, ReadAndWrittenBack)
{
    // Some values traced through the table: a highest index of 12.9 is cut to 12, and -1 and 256
    // fall outside 0 to 255. A Gamma of -2 becomes 0, while the name /x is kept as read. One zero
    // in a CalRGB Gamma puts the whole array back to its default, so it is not written. For Lab,
    // Range [0 -10 ...] has its limits reversed and falls back to the default, but the equal
    // limits of [5 5 ...] are accepted. A lookup string behind a reference is written directly; a
    // lookup stream keeps its reference.
    const Case cases[] = {
        // Names and abbreviations; CalCMYK is DeviceCMYK.
        {"/G", "/DeviceGray"},
        {"/RGB", "/DeviceRGB"},
        {"/CMYK", "/DeviceCMYK"},
        {"/CalCMYK", "/DeviceCMYK"},
        {"[/CalCMYK << /WhitePoint [1 1 1] >>]", "/DeviceCMYK"},
        {"[/DeviceRGB /extra]", "/DeviceRGB"},
        {"/Pattern", "[/Pattern]"},
        {"[/Pattern /DeviceRGB]", "[/Pattern /DeviceRGB]"},
        {"/CalGray", "PDL::ERR_PDF_SYNTAX"},
        {"/I", "PDL::ERR_PDF_SYNTAX"},
        {"/Separation", "PDL::ERR_PDF_SYNTAX"},
        {"/Unknown", "PDL::ERR_PDF_SYNTAX"},
        {"(DeviceRGB)", "PDL::ERR_PDF_SYNTAX"},
        {"[(DeviceRGB)]", "PDL::ERR_PDF_SYNTAX"},
        {"[/Pattern /DeviceRGB /DeviceGray]", "PDL::ERR_PDF_SYNTAX"},
        // Cal and Lab: checked white points, repaired parameters, defaults
        // left out, other entries kept.
        {"[/CalGray << /WhitePoint [0.9505 1 1.089] >>]", "[/CalGray << /WhitePoint [0.9505 1 1.089] >>]"},
        {"[/CalGray << /WhitePoint [0.9505 1.0001 1.089] >>]", "PDL::ERR_PDF_SYNTAX"},
        {"[/Lab << /WhitePoint [0.9505 1.0001 1.089] >>]", "PDL::ERR_PDF_SYNTAX"},
        {"[/CalGray << /WhitePoint [1 1 1 1] >>]", "PDL::ERR_PDF_SYNTAX"},
        {"[/Lab << /WhitePoint 9 0 R >>]", "PDL::ERR_PDF_SYNTAX"},
        {"[/CalGray << /BlackPoint [0 0 0] >>]", "PDL::ERR_PDF_SYNTAX"},
        {"[/CalGray]", "PDL::ERR_PDF_SYNTAX"},
        {"[/CalGray << /WhitePoint [1 1 1] /Gamma -2 >>]", "[/CalGray << /WhitePoint [1 1 1] /Gamma 0 >>]"},
        {"[/CalGray << /WhitePoint [1 1 1] /Gamma /x /Foo 1 >>]",
         "[/CalGray << /WhitePoint [1 1 1] /Gamma /x /Foo 1 >>]"},
        {"[/CalRGB << /WhitePoint [1 1 1] /Gamma [2.2 0 2.2] /Matrix [1 0 0 0 1 0 0 0 1] >>]",
         "[/CalRGB << /WhitePoint [1 1 1] >>]"},
        {"[/CalRGB << /WhitePoint [1 1 1] /BlackPoint [-0.1 0 0] /Gamma [1.8 1.8 1.8] >>]",
         "[/CalRGB << /WhitePoint [1 1 1] /Gamma [1.8 1.8 1.8] >>]"},
        {"[/CalRGB << /WhitePoint [1 1 1] /BlackPoint [0.1 /x 0] >>]",
         "[/CalRGB << /WhitePoint [1 1 1] /BlackPoint [0.1 0 0] >>]"},
        {"[/Lab << /WhitePoint [1 1 1] /Range [0 -10 -100 100] >>]", "[/Lab << /WhitePoint [1 1 1] >>]"},
        {"[/Lab << /WhitePoint [1 1 1] /Range [5 5 -100 100] >>]",
         "[/Lab << /WhitePoint [1 1 1] /Range [5 5 -100 100] >>]"},
        // Dictionaries given by reference are read and written directly.
        {"[/CalGray 36 0 R]", "[/CalGray << /WhitePoint [0.9505 1 1.089] /Gamma 2.2 >>]"},
        {"[/CalRGB 36 0 R]", "[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma 2.2 >>]"},
        {"[/Lab 27 0 R]", "PDL::ERR_PDF_SYNTAX"},
        {"[/CalGray 99 0 R]", "PDL::ERR_PDF_SYNTAX"},
        // ICCBased needs a reference, not fetched.
        {"[/ICCBased 33 0 R]", "[/ICCBased 33 0 R]"},
        {"[/ICCBased << /N 3 >>]", "PDL::ERR_PDF_SYNTAX"},
        // Indexed.
        {"[/I /RGB 255 (abc)]", "[/Indexed /DeviceRGB 255 (abc)]"},
        {"[/Indexed /DeviceGray 12.9 <00ff>]", "[/Indexed /DeviceGray 12 <00ff>]"},
        {"[/Indexed /DeviceGray 256 (a)]", "PDL::ERR_PDF_SYNTAX"},
        {"[/Indexed /DeviceGray -1 (a)]", "PDL::ERR_PDF_SYNTAX"},
        {"[/Indexed /DeviceGray 1]", "PDL::ERR_PDF_SYNTAX"},
        {"[/Indexed 28 0 R 0 29 0 R]", "[/Indexed 28 0 R 0 (abc)]"},
        {"[/Indexed 30 0 R 0 33 0 R]", "[/Indexed 30 0 R 0 33 0 R]"},
        {"[/Indexed /DeviceRGB 0 99 0 R]", "PDL::ERR_OBJECT_NOT_FOUND"},
        {"[/Indexed [/Indexed /G 0 (a)] 0 (abc)]", "[/Indexed [/Indexed /DeviceGray 0 (a)] 0 (abc)]"},
        {"[/Indexed [/Indexed /G 300 (a)] 0 (abc)]", "PDL::ERR_PDF_SYNTAX"},
        // Separation and DeviceN: a tint transform given directly is read in
        // both; one that is no function stays in its place.
        {"[/Separation /Spot /DeviceCMYK 21 0 R]", "[/Separation /Spot /DeviceCMYK 21 0 R]"},
        {"[/Separation /Spot /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]",
         "[/Separation /Spot /DeviceGray << /FunctionType 2 /Domain [0 1] /N 1 >>]"},
        {"[/Separation /Spot /DeviceGray /Identity]", "[/Separation /Spot /DeviceGray /Identity]"},
        {"[/Separation (Spot) /DeviceGray 21 0 R]", "PDL::ERR_PDF_SYNTAX"},
        {"[/Separation /Spot /DeviceGray]", "PDL::ERR_PDF_SYNTAX"},
        {"[/DeviceN [/A /B] /DeviceRGB << /FunctionType 2 /Domain [0 1 0 1] /N 1 >>]",
         "[/DeviceN [/A /B] /DeviceRGB << /FunctionType 2 /Domain [0 1 0 1] /N 1 >>]"},
        {"[/DeviceN [/A] /DeviceGray 21 0 R 5]", "[/DeviceN [/A] /DeviceGray 21 0 R 5]"},
        {"[/DeviceN [/A] /DeviceGray 21 0 R << /Subtype /NChannel /Foo 1 >>]",
         "[/DeviceN [/A] /DeviceGray 21 0 R << /Subtype /NChannel /Foo 1 >>]"},
        {"[/DeviceN [] /DeviceGray 21 0 R]", "PDL::ERR_PDF_SYNTAX"},
        {"[/DeviceN [/A 5] /DeviceGray 21 0 R]", "PDL::ERR_PDF_SYNTAX"},
        {"[/DeviceN [/A] /DeviceGray]", "PDL::ERR_PDF_SYNTAX"},
        {"[/DeviceN [/A] 5 21 0 R]", "PDL::ERR_PDF_SYNTAX"},
        {"[/DeviceN [/A] /DeviceGray << /Domain [0 1] >>]", "PDL::ERR_PDF_SYNTAX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        // compare returns 0 when the text starts with "PDL::", so an error code is used as it
        // stands and anything else goes through Canon first, which keeps the spacing of the table
        // from mattering.
        const std::string expected = std::string(c.written).compare(0, 5, "PDL::") ? Canon(c.written) : c.written;
        EXPECT_EQ(Written<ColorSpace>(Doc(), c.object), expected);
    }
}

TEST_F(ColorSpaces, MembersOfEachFamily)
{
    // The numbers differ within each array, so a value stored at the wrong index cannot pass
    // unnoticed.
    const ColorSpace calRGB(Doc(), Obj("[/CalRGB << /WhitePoint [0.9505 1 1.089] /BlackPoint [0.1 0.2 0.3]"
                                       " /Gamma [1.8 2 2.2] /Matrix [1 2 3 4 5 6 7 8 9] >>]"));
    EXPECT_EQ(calRGB.Family, ColorSpace::Type::CalRGB);
    EXPECT_EQ(calRGB.WhitePoint[2], 1.089);
    EXPECT_EQ(calRGB.BlackPoint[1], 0.2);
    EXPECT_EQ(calRGB.CalRGBParams.Gamma[2], 2.2);
    EXPECT_EQ(calRGB.CalRGBParams.Matrix[8], 9);

    // Range is missing from the dictionary, so both pairs must come from the default of -100 to
    // 100.
    const ColorSpace lab(Doc(), Obj("[/Lab << /WhitePoint [1 1 1] >>]"));
    EXPECT_EQ(lab.LabParams.Range[0], -100);
    EXPECT_EQ(lab.LabParams.Range[3], 100);

    // The lookup table is held either as a stream handle or as a string. Here 33 0 R is a stream,
    // so the handle keeps the reference and the string stays empty.
    const ColorSpace indexed(Doc(), Obj("[/Indexed 28 0 R 1 33 0 R]"));
    EXPECT_TRUE(indexed.Base.IsIndirect());
    EXPECT_EQ(indexed.HiVal, 1);
    EXPECT_TRUE(indexed.LookupStream.IsIndirect());
    EXPECT_TRUE(indexed.LookupString.empty());

    // The alternate space and the tint transform are reached through handles, so using -> on them
    // gives the parsed objects and not the references.
    const ColorSpace separation(Doc(), Obj("[/Separation /Spot /DeviceCMYK 21 0 R]"));
    EXPECT_EQ(separation.ColorantName, "Spot");
    EXPECT_EQ(separation.AlternateSpace->Family, ColorSpace::Type::DeviceCMYK);
    EXPECT_EQ(separation.TintTransform->C1.size(), 3u);

    // The attributes mix valid entries with ones of the wrong type: /X 5 among the colourants, 5
    // among the components and /x among the solidities. The checks below show what becomes of
    // each.
    const ColorSpace deviceN(
        Doc(), Obj("[/DeviceN [/Cyan /Black] /DeviceCMYK 20 0 R << /Subtype /NChannel /Colorants << /Cyan"
                   " [/Separation /Cyan /DeviceCMYK 21 0 R] /Black [/Separation /Black /DeviceCMYK 21 0 R] /X 5 >>"
                   " /Process << /ColorSpace 28 0 R /Components [/Cyan 5 /Black] >>"
                   " /MixingHints << /Solidities << /Cyan 0.5 /Black /x >> /DotGain << /Cyan 21 0 R >> >> >>]"));
    // This must be an ASSERT, since the next line indexes the second name.
    ASSERT_EQ(deviceN.DeviceNParams.Names.size(), 2u);
    EXPECT_EQ(deviceN.DeviceNParams.Names[1], "Black");
    EXPECT_EQ(deviceN.DeviceNParams.TintTransform->FunctionType, ADP::Function::FunctionType::PostScriptCalculator);
    // A plain reference to the object behind the handle; it is valid only as long as deviceN keeps
    // that object.
    const ADP::Dictionary_CS_DeviceN_Attributes& attributes = *deviceN.DeviceNParams.Attributes.operator->();
    EXPECT_EQ(attributes.Subtype->m_Value, "NChannel");
    // /X 5 is no colour space, so only Cyan and Black become entries.
    EXPECT_EQ(attributes.Colorants->Entries.size(), 2u);
    // The 5 is no name but still takes up a place, so the count is three and Black stays third.
    // Dropping it would shift the components after it.
    EXPECT_EQ(attributes.Process->Components->size(), 3u);
    EXPECT_FALSE(attributes.Process->ColorSpace.IsEmpty());
    // Only Cyan has a number here; /Black /x is not counted as an entry, though saving still
    // writes it.
    EXPECT_EQ(attributes.MixingHints->Solidities->Entries.size(), 1u);
    // Colourants in byte order; the number and the name kept in their
    // dictionaries; the array keeps its empty place.
    EXPECT_EQ(Text(deviceN.DeviceNParams.Attributes->SaveSerialize()),
              Canon("<< /Subtype /NChannel /Colorants << /Black [/Separation /Black /DeviceCMYK 21 0 R] /Cyan"
                    " [/Separation /Cyan /DeviceCMYK 21 0 R] /X 5 >> /Process << /ColorSpace 28 0 R"
                    " /Components [/Cyan 5 /Black] >> /MixingHints << /Solidities << /Cyan 0.5 /Black /x >>"
                    " /DotGain << /Cyan 21 0 R >> >> >>"));

    // A process colour space that is no colour space is left out of the
    // member and kept as read.
    const ADP::Dictionary_CS_DeviceN_Process process(Doc(), Obj("<< /ColorSpace 27 0 R >>"));
    // A bad nested colour space does not make the process dictionary fail; the handle is left
    // empty instead.
    EXPECT_TRUE(process.ColorSpace.IsEmpty());
    EXPECT_EQ(Text(process.SaveSerialize()), Canon("<< /ColorSpace 27 0 R >>"));
}

// A family name, colourant name or highest index given as a reference is
// read through it and written back as that reference while it keeps its
// value; a reference to anything else is a syntax error.
TEST_F(ColorSpaces, ReferencesWhereNamesAndNumbersBelong)
{
    // Object 30 0 R is the name DeviceRGB and 41 0 R the number 42, as the checks after the loop
    // show. The same reference can therefore be right in one place and wrong in another: 30 0 R
    // serves as a colourant name but not as a highest index, and 41 0 R the other way round. A
    // device family is written as its bare name, so a reference to that name does not survive.
    const Case cases[] = {
        {"[30 0 R]", "/DeviceRGB"},
        {"[30 0 R /extra]", "/DeviceRGB"},
        {"[/Indexed /DeviceGray 41 0 R <00>]", "[/Indexed /DeviceGray 41 0 R <00>]"},
        {"[/Separation 30 0 R /DeviceGray 21 0 R]", "[/Separation 30 0 R /DeviceGray 21 0 R]"},
        {"[/DeviceN [30 0 R /B] /DeviceGray 21 0 R]", "[/DeviceN [30 0 R /B] /DeviceGray 21 0 R]"},
        {"[27 0 R]", "PDL::ERR_PDF_SYNTAX"},
        {"[99 0 R]", "PDL::ERR_PDF_SYNTAX"},
        {"[/Indexed /DeviceGray 30 0 R <00>]", "PDL::ERR_PDF_SYNTAX"},
        {"[/Separation 41 0 R /DeviceGray 21 0 R]", "PDL::ERR_PDF_SYNTAX"},
        {"[/DeviceN 28 0 R /DeviceGray 21 0 R]", "PDL::ERR_PDF_SYNTAX"},
        {"[/DeviceN [41 0 R] /DeviceGray 21 0 R]", "PDL::ERR_PDF_SYNTAX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        const std::string expected = std::string(c.written).compare(0, 5, "PDL::") ? Canon(c.written) : c.written;
        EXPECT_EQ(Written<ColorSpace>(Doc(), c.object), expected);
    }
    // The object has to be changeable here: the reference is written only while the member equals
    // what was read through it, and the next steps break that match.
    ColorSpace separation(Doc(), Obj("[/Separation 30 0 R /DeviceGray 21 0 R]"));
    EXPECT_EQ(separation.ColorantName, "DeviceRGB");
    // "Spot" no longer equals the DeviceRGB read from 30 0 R, so saving writes the new name
    // directly. Writing the old reference would lose the change.
    separation.ColorantName = "Spot";
    EXPECT_EQ(Text(separation.SaveSerialize()), Canon("[/Separation /Spot /DeviceGray 21 0 R]"));
    ColorSpace indexed(Doc(), Obj("[/Indexed /DeviceGray 41 0 R <00>]"));
    EXPECT_EQ(indexed.HiVal, 42);
    // 0 differs from the 42 behind 41 0 R, so the number replaces the reference, by the same rule
    // as for the colourant name.
    indexed.HiVal = 0;
    EXPECT_EQ(Text(indexed.SaveSerialize()), Canon("[/Indexed /DeviceGray 0 <00>]"));
}

TEST_F(ColorSpaces, RepairedCalRGBWhitePointIsReported)
{
    // All three coordinates are out of range, yet the constructor does not throw: CalRGB replaces
    // the whole white point by [1 1 1], whereas the same kind of error in CalGray or Lab is a
    // syntax error.
    const ColorSpace space(Doc(), Obj("[/CalRGB << /WhitePoint [0 1.0001 -1] >>]"));
    EXPECT_EQ(Text(space.SaveSerialize()), Canon("[/CalRGB << /WhitePoint [1 1 1] >>]"));
    // One warning covers the three bad coordinates. The count is taken after saving, so it also
    // shows that saving reports nothing more.
    ASSERT_EQ(m_Warnings.codes.size(), 1u);
    EXPECT_EQ(m_Warnings.codes[0], Code(ERR_PDF_SYNTAX));
}

TEST_F(ColorSpaces, FamilyConstructorAndCreate)
{
    // With eleven families counted from zero, 10 is the last valid value and 11 the first one
    // refused.
    EXPECT_EQ(LastCode([] { ColorSpace(static_cast<ColorSpace::Type>(11)); }), Code(ERR_WRONG_PARAM));
    // The white point is written even when it is the [1 1 1] that the constructor sets, unlike the
    // optional parameters, which are left out at their defaults.
    EXPECT_EQ(Text(ColorSpace(ColorSpace::Type::CalRGB).SaveSerialize()), Canon("[/CalRGB << /WhitePoint [1 1 1] >>]"));
    EXPECT_EQ(Text(ColorSpace(ColorSpace::Type::Lab).SaveSerialize()), Canon("[/Lab << /WhitePoint [1 1 1] >>]"));
    const ColorSpace gray(ColorSpace::Type::CalGray);
    EXPECT_EQ(gray.CalGrayParams.Gamma, 1);
    // Base is never set, and an empty base adds no element to the array, not even a null. The
    // highest index therefore follows the family name at once, and the unset lookup is written as
    // an empty string.
    ColorSpace indexed(ColorSpace::Type::Indexed);
    indexed.HiVal = 1;
    EXPECT_EQ(Text(indexed.SaveSerialize()), Canon("[/Indexed 1 ()]"));
    // A new DeviceN space can be constructed but not saved, so its parameters have to be filled in
    // between the two.
    EXPECT_EQ(LastCode([] { ColorSpace(ColorSpace::Type::DeviceN).SaveSerialize(); }), Code(ERR_WRONG_PARAM));
    ColorSpace broken(ColorSpace::Type::DeviceGray);
    // Family is an open member, so assigning it gets past the constructor's check. Saving has to
    // catch the value itself, and does so with a different code from the constructor's.
    broken.Family = static_cast<ColorSpace::Type>(12);
    EXPECT_EQ(LastCode([&] { broken.SaveSerialize(); }), Code(ERR_INCONSISTENCY));

    // Create answers an object of an unsuitable type with an empty handle where the constructor
    // would throw, so callers must test IsEmpty.
    EXPECT_TRUE(ColorSpace::Create(Doc(), Obj("5"), false).IsEmpty());
    EXPECT_TRUE(ColorSpace::Create(Doc(), Obj("<< >>"), true).IsEmpty());
    // With resolve set, the target of the reference is looked at first, so a dictionary or an
    // absent object already gives an empty handle here.
    EXPECT_TRUE(ColorSpace::Create(Doc(), Ref(kOtherDict), true).IsEmpty());
    EXPECT_TRUE(ColorSpace::Create(Doc(), Ref(kAbsent), true).IsEmpty());
    // Resolving only checks the target; the handle still holds the reference, so saving it does
    // not copy the array into its owner.
    EXPECT_TRUE(ColorSpace::Create(Doc(), Ref(kCSArray), true).IsIndirect());
    // Without resolve the dictionary fails only when the handle loads it.
    ColorSpace::Ptr lazy = ColorSpace::Create(Doc(), Ref(kOtherDict), false);
    ASSERT_TRUE(lazy.IsIndirect());
    // The access through -> is what loads the object and throws; the cast to void only marks the
    // value as unused.
    EXPECT_EQ(LastCode([&] { (void)lazy->Family; }), Code(ERR_PDF_SYNTAX));
}
