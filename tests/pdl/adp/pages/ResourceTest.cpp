// Resource dictionaries and the patterns they hold: each entry lands in the
// map of its class, chosen from the object's dictionary alone (no stream is
// decoded), maps are written in byte order, and an entry that no class takes,
// or that is damaged, is kept as read without failing its neighbours.
#include "pdl/adp/GraphicsSupport.h"
#include "pdl/adp/Stub.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/graphics/Dictionary_Pattern_Type2.h"
#include "pdl/adp/graphics/Shading.h"
#include "pdl/adp/graphics/Stream_Pattern_Type1.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/adp/graphics/Stream_XObject_PostScript.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_OC_Membership.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/filters/FilterChain.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_Resource;

namespace {

class Resources : public GraphicsTest {};

} // namespace

TEST_F(Resources, CategoriesReadAndWrittenBack)
{
    EXPECT_EQ(Text(Dictionary_Resource().SaveSerialize()), Canon("<< /ProcSet [/PDF /Text /ImageB /ImageC /ImageI] >>"));
    CheckWritten<Dictionary_Resource>(
        Doc(),
        {
            {"<< >>", "<< >>"},
            {"<< /ProcSet [] >>", "<< >>"},
            {"<< /ProcSet [/ImageC /PDF /ImageC /Foo 3] >>", "<< /ProcSet [/PDF /ImageC] >>"},
            {"<< /ProcSet /PDF >>", "<< /ProcSet /PDF >>"},
            // Byte order of the names; categories in their fixed order, other
            // keys after them.
            {"<< /Type /Resources /Font << /F2 35 0 R /F10 35 0 R >> /ExtGState << /G 27 0 R >> >>",
             "<< /ExtGState << /G 27 0 R >> /Font << /F10 35 0 R /F2 35 0 R >> /Type /Resources >>"},
            // A category by reference is written directly, with what it held.
            {"<< /Font 27 0 R >>", "<< /Font << /Foo 1 >> >>"},
            {"<< /ExtGState [1] /Font 99 0 R >>", "<< /ExtGState [1] /Font 99 0 R >>"},
            // Values no class takes stay in their category.
            {"<< /ExtGState << /N 5 /T << /Type /Font >> >> /ColorSpace << /B true /C /DeviceRGB >>"
             " /Font << /F << /Subtype /Type1 >> >> /Shading << /S 5 >> >>",
             "<< /ExtGState << /N 5 /T << /Type /Font >> >> /ColorSpace << /C /DeviceRGB /B true >>"
             " /Shading << /S 5 >> /Font << /F << /Type /Font /Subtype /Type1 >> >> >>"},
            // XObjects: images, then PostScript, then forms and whatever else.
            {"<< /XObject << /A 24 0 R /B 23 0 R /C 22 0 R /D 99 0 R >> >>",
             "<< /XObject << /C 22 0 R /B 23 0 R /A 24 0 R /D 99 0 R >> >>"},
            {"<< /Properties << /P1 27 0 R /P2 26 0 R /P3 25 0 R /P4 << /Foo 1 >> >> >>",
             "<< /Properties << /P3 25 0 R /P2 26 0 R /P1 27 0 R /P4 << /Foo 1 >> >> >>"},
            {"[]", "PDL::ERR_PDF_SYNTAX"},
        });
}

TEST_F(Resources, EachEntryLandsInTheMapOfItsClass)
{
    const Dictionary_Resource resources(
        Doc(), Obj("<< /XObject << /Im 22 0 R /PS 23 0 R /Fm 24 0 R /Gone 99 0 R /Bad 38 0 R >>"
                   " /Pattern << /T 37 0 R /Like 31 0 R /X 32 0 R /D 27 0 R /S << /PatternType 2 >> >>"
                   " /Properties << /G 25 0 R /M 26 0 R /O 27 0 R >>"
                   " /ColorSpace << /CS0 28 0 R /CS1 [/ICCBased 33 0 R] >> /Shading << /Sh 34 0 R >>"
                   " /Font << /F1 35 0 R >> /ExtGState << /GS0 << /CA 0.5 >> >> >>"));
    const auto keys = [](const auto& map) {
        std::string list;
        for (const auto& entry : map)
            list += entry.first + " ";
        return list;
    };
    EXPECT_EQ(keys(resources.XObject().EntriesA), "Bad Im ");
    EXPECT_EQ(keys(resources.XObject().EntriesB), "PS ");
    EXPECT_EQ(keys(resources.XObject().EntriesC), "Fm Gone ");
    // A stream without /Type goes to the tiling patterns whatever its
    // /PatternType; every other reference to the shading patterns.
    EXPECT_EQ(keys(resources.Pattern().EntriesA), "Like T ");
    EXPECT_EQ(keys(resources.Pattern().EntriesB), "D S X ");
    EXPECT_EQ(keys(resources.Properties().EntriesA), "G ");
    EXPECT_EQ(keys(resources.Properties().EntriesB), "M ");
    EXPECT_EQ(keys(resources.Properties().EntriesC), "O ");
    EXPECT_EQ(keys(resources.ColorSpace().Entries), "CS0 CS1 ");
    EXPECT_EQ(keys(resources.Shading().Entries), "Sh ");
    EXPECT_EQ(keys(resources.Font().Entries), "F1 ");
    EXPECT_EQ(resources.ExtGState().Entries.at("GS0")->CA->GetAsDouble(), 0.5);
    EXPECT_TRUE(resources.ProcSet().empty());
    EXPECT_EQ(resources.Shading().Entries.at("Sh")->ShadingType, ADP::Shading::ShadingType::Axial);
    // The tiling map takes what it cannot parse: it fails when loaded.
    EXPECT_EQ(LastCode([&] { (void)resources.Pattern().EntriesA.at("Like")->XStep; }), Code(ERR_PDF_SYNTAX));
    EXPECT_TRUE(resources.Pattern().EntriesB.at("S")->Shading.IsEmpty());

    EXPECT_TRUE(Dictionary_Resource::Create(Doc(), Ref(kCSArray), true).IsEmpty());
    EXPECT_TRUE(Dictionary_Resource::Create(Doc(), Ref(kAbsent), true).IsEmpty());
    Dictionary_Resource::Ptr lazy = Dictionary_Resource::Create(Doc(), Ref(kCSArray), false);
    ASSERT_TRUE(lazy.IsIndirect());
    EXPECT_EQ(LastCode([&] { lazy->ProcSet(); }), Code(ERR_PDF_SYNTAX));
}

TEST_F(Resources, ReadingDecodesNoStreamData)
{
    const std::uint64_t before = COS::Filter::DecodedFilterChains();
    const Dictionary_Resource resources(
        Doc(), Obj("<< /XObject << /Im 22 0 R /Bad 38 0 R /Fm 24 0 R >> /Pattern << /T 37 0 R >>"
                   " /ColorSpace << /CS [/Indexed /DeviceRGB 0 33 0 R] >> /Shading << /Sh 34 0 R >> >>"));
    // Loading the typed objects reads their dictionaries only.
    const ADP::Stream_XObject_Image::Ptr image = resources.XObject().EntriesA.at("Im");
    EXPECT_EQ(image->Width, 1u);
    const ADP::Stream_XObject_Image::Ptr bad = resources.XObject().EntriesA.at("Bad");
    EXPECT_EQ(bad->Height, 1u);
    EXPECT_EQ(resources.Pattern().EntriesA.at("T")->XStep, 1);
    EXPECT_FALSE(resources.ColorSpace().Entries.at("CS")->LookupStream.IsEmpty());
    EXPECT_EQ(COS::Filter::DecodedFilterChains(), before);
    EXPECT_TRUE(m_Warnings.codes.empty());
    // The image's samples are decoded when read.
    EXPECT_EQ(image->m_Data.Get(), "\xff");
    EXPECT_EQ(COS::Filter::DecodedFilterChains(), before + 1);
}

TEST_F(Resources, ADamagedEntryLeavesItsNeighbours)
{
    const Dictionary_Resource resources(
        Doc(), Obj("<< /Font << /F1 << /Type /Font /Subtype /Type1 /ToUnicode [1] >> /F2 35 0 R >>"
                   " /ColorSpace << /C1 [/Indexed /DeviceRGB 300 (a)] /C2 /DeviceRGB >>"
                   " /XObject << /X1 << /Subtype /Image >> /X2 22 0 R >>"
                   " /ExtGState << /G1 << /Type /ExtGState /SMask << /S /Alpha >> >> >> >>"));
    EXPECT_EQ(resources.Font().Entries.size(), 2u); // the font keeps its damaged value
    EXPECT_EQ(resources.ColorSpace().Entries.size(), 1u);
    EXPECT_EQ(resources.XObject().EntriesA.size(), 1u);
    EXPECT_EQ(resources.ExtGState().Entries.size(), 1u); // its damaged soft mask is kept inside it
    EXPECT_EQ(m_Warnings.codes.size(), 4u);            // the colour space and the mask, two entries each
    EXPECT_EQ(Text(resources.SaveSerialize()),
              Canon("<< /ExtGState << /G1 << /Type /ExtGState /SMask << /S /Alpha >> >> >>"
                    " /ColorSpace << /C2 /DeviceRGB /C1 [/Indexed /DeviceRGB 300 (a)] >>"
                    " /XObject << /X2 22 0 R /X1 << /Subtype /Image >> >>"
                    " /Font << /F1 << /Type /Font /Subtype /Type1 /ToUnicode [1] >> /F2 35 0 R >> >>"));
}

TEST_F(Resources, TilingPatterns)
{
    typedef ADP::Stream_Pattern_Type1 Tiling;
    const std::string entries = "/PatternType 1 /PaintType 2 /TilingType 3 /BBox [0 0 10 10] /XStep 10 /YStep 10"
                                " /Resources 27 0 R";
    const std::string out = "/Type /Pattern " + entries;
    struct Row {
        std::string entries;
        std::string written;
    };
    const Row rows[] = {
        {entries, out},
        {"/Type /Pattern " + entries + " /Matrix [1 0 0 1 0 0]", out},
        {entries + " /Matrix [1 0 0 1 0 0.5]", out + " /Matrix [1 0 0 1 0 0.5]"},
        {entries + " /Matrix [1 0 0 1 0]", out + " /Matrix [1 0 0 1 0]"},
        {"/PatternType 1 /PaintType 1 /TilingType 1 /BBox [10 10 0 0] /XStep -5 /YStep 0 /Resources 5",
         "/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [10 10 0 0] /XStep -5 /YStep 0"
         " /Resources 5"},
        {"/Type /XObject " + entries, "PDL::ERR_PDF_SYNTAX"},
        {"/PatternType 2 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >>",
         "PDL::ERR_PDF_SYNTAX"},
        {"/PatternType 1 /PaintType 3 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >>",
         "PDL::ERR_PDF_SYNTAX"},
        {"/PatternType 1 /PaintType 300 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >>",
         "PDL::ERR_OUT_OF_RANGE"},
        {"/PatternType 1 /PaintType -1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >>",
         "PDL::ERR_OUT_OF_RANGE"},
        {"/PatternType 1 /PaintType 1 /TilingType 0 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >>",
         "PDL::ERR_PDF_SYNTAX"},
        {"/PatternType 1 /PaintType 1 /TilingType 4 /BBox [0 0 1 1] /XStep 1 /YStep 1 /Resources << >>",
         "PDL::ERR_PDF_SYNTAX"},
        {"/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1] /XStep 1 /YStep 1 /Resources << >>",
         "PDL::ERR_PDF_SYNTAX"},
        {"/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /YStep 1 /Resources << >>",
         "PDL::ERR_PDF_SYNTAX"},
        {"/PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 1 1] /XStep 1 /YStep 1", "PDL::ERR_PDF_SYNTAX"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entries);
        const std::string expected =
            row.written.compare(0, 5, "PDL::") ? Canon("<< " + row.written + " >>") + " stream(cell)" : row.written;
        EXPECT_EQ(Written<Tiling>(Doc(), StreamObj(row.entries, "cell")), expected);
    }

    const Tiling tiling(Doc(), StreamObj(entries, "cell"));
    EXPECT_EQ(tiling.PaintType, Tiling::Painting::uncolored);
    EXPECT_EQ(tiling.TilingType, Tiling::Tiling::constantSpacingFasterTiling);
    EXPECT_TRUE(tiling.Resources.IsIndirect());
    EXPECT_EQ(Text(Tiling().SaveSerialize()),
              Canon("<< /Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 0 0] /XStep 0"
                    " /YStep 0 >>") +
                  " stream()");
    EXPECT_TRUE(Tiling::Create(Doc(), Obj("<< /PatternType 1 >>"), false).IsEmpty());
    EXPECT_TRUE(Tiling::Create(Doc(), StreamObj("/Type /XObject", ""), false).IsEmpty());
    EXPECT_TRUE(Tiling::Create(Doc(), Ref(kPatternLike), true).IsIndirect());
}

TEST_F(Resources, ShadingPatterns)
{
    typedef ADP::Dictionary_Pattern_Type2 ShadingPattern;
    CheckWritten<ShadingPattern>(
        Doc(), {
                   {"<< /PatternType 2 >>", "<< /Type /Pattern /PatternType 2 >>"},
                   {"<< /Type /Pattern /PatternType 2 /Shading 34 0 R /Matrix [1 0 0 1 5 5] /ExtGState 27 0 R >>",
                    "<< /Type /Pattern /PatternType 2 /Shading 34 0 R /Matrix [1 0 0 1 5 5] /ExtGState 27 0 R >>"},
                   {"<< /PatternType 2 /Shading [1] /ExtGState /GS >>",
                    "<< /Type /Pattern /PatternType 2 /Shading [1] /ExtGState /GS >>"},
                   {"<< /PatternType 1 >>", "PDL::ERR_PDF_SYNTAX"},
                   {"<< /Shading 34 0 R >>", "PDL::ERR_PDF_SYNTAX"},
               });
    const ShadingPattern pattern(Doc(), Obj("<< /PatternType 2 /Shading 34 0 R >>"));
    EXPECT_TRUE(pattern.Shading.IsIndirect());
    EXPECT_TRUE(ShadingPattern::Create(Doc(), StreamObj("/PatternType 2", ""), false).IsEmpty());
    EXPECT_TRUE(ShadingPattern::Create(Doc(), Obj("<< /Type /XObject /PatternType 2 >>"), false).IsEmpty());
}
