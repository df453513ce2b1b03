// Shadings of types 1 to 7: the kind of object and the entries of each type
// checked, the defaults of Domain, Matrix and Extend left out when written,
// and the mesh data kept byte for byte.
#include "pdl/adp/GraphicsSupport.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/adp/graphics/Shading.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Shading;

namespace {

// Reads shadings from text, as plain dictionaries for types 1 to 3 and as streams for the mesh
// types, and compares what is written with an expected text or error name. A table of rows goes
// through one loop that builds the object, completes the expected text and compares. The second
// test looks at the members left after reading, at references and at a mesh shading built in
// memory.
class Shadings : public GraphicsTest {};

// The least an axial shading needs, without the surrounding brackets so that a row can append
// further entries.
const char* const kAxial = "/ShadingType 2 /ColorSpace /DeviceRGB /Function 21 0 R /Coords [0 0 1 0]";
// Incomplete on purpose: /BitsPerFlag and /Decode are left to the rows, which add them rightly,
// wrongly or not at all.
const char* const kMesh = "/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 8";

} // namespace

TEST_F(Shadings, ReadCheckedAndWrittenBack)
{
    const std::string axial = kAxial, mesh = kMesh;
    // /AntiAlias false is written although the input has no such entry, and /Function moves behind
    // /Coords. Both hold for the rows below as well.
    const std::string axialOut = "/ShadingType 2 /ColorSpace /DeviceRGB /AntiAlias false /Coords [0 0 1 0]"
                                 " /Function 21 0 R";
    const std::string meshOut = "/ShadingType 4 /ColorSpace /DeviceRGB /AntiAlias false /BitsPerCoordinate 8"
                                " /BitsPerComponent 8 /BitsPerFlag 2 /Decode [0 1 0 1 0 1 0 1 0 1]";
    // Five pairs of limits: x, y and the three components of DeviceRGB, so ten numbers. The
    // DeviceGray rows need 2 + 1 pairs, so six.
    const std::string decode = " /BitsPerFlag 2 /Decode [0 1 0 1 0 1 0 1 0 1]";
    // The entries come without brackets. A null data pointer asks for a plain dictionary, anything
    // else for a stream, even an empty string. The last field holds the expected entries or an
    // error name.
    struct Row {
        std::string entries;
        const char* data;
        std::string written;
    };
    // Numbers fail in two ways. 256 bits per coordinate or -1 vertices per row give
    // ERR_OUT_OF_RANGE, while 3 bits or a single vertex are numbers of a possible size but not
    // allowed, and give ERR_PDF_SYNTAX. A default such as /Domain [0 1] is dropped, but a /Domain
    // or /Matrix of the wrong length is kept. /Decode is stricter: five numbers or no entry fail,
    // yet an empty array passes and is left out.
    const Row rows[] = {
        {axial, nullptr, axialOut},
        {axial + " /Background [1 0 0] /BBox [0 0 10 10] /AntiAlias true", nullptr,
         "/ShadingType 2 /ColorSpace /DeviceRGB /Background [1 0 0] /BBox [0 0 10 10] /AntiAlias true"
         " /Coords [0 0 1 0] /Function 21 0 R"},
        // The kind of object, the type and the colour space.
        {axial, "data", "PDL::ERR_PDF_SYNTAX"},
        {mesh + decode, nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/ShadingType 8 /ColorSpace /DeviceRGB", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/ShadingType 0 /ColorSpace /DeviceRGB", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/ColorSpace /DeviceRGB /Function 21 0 R /Coords [0 0 1 0]", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/ShadingType 2 /Function 21 0 R /Coords [0 0 1 0]", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/ShadingType 2 /ColorSpace 5 /Function 21 0 R /Coords [0 0 1 0]", nullptr,
         "/ShadingType 2 /ColorSpace 5 /AntiAlias false /Coords [0 0 1 0] /Function 21 0 R"},
        {"/ShadingType 2 /ColorSpace [/Indexed /DeviceRGB 300 (a)] /Function 21 0 R /Coords [0 0 1 0]", nullptr,
         "PDL::ERR_PDF_SYNTAX"},
        // Coords, Domain, Extend and Function of types 1 to 3.
        {"/ShadingType 2 /ColorSpace /DeviceRGB /Function 21 0 R /Coords [0 0 1 0 1]", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/ShadingType 2 /ColorSpace /DeviceRGB /Function 21 0 R /Coords [0 0 /x 0]", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/ShadingType 2 /ColorSpace /DeviceRGB /Function 21 0 R", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/ShadingType 3 /ColorSpace /DeviceRGB /Function 21 0 R /Coords [0 0 0 1 1 1]", nullptr,
         "/ShadingType 3 /ColorSpace /DeviceRGB /AntiAlias false /Coords [0 0 0 1 1 1] /Function 21 0 R"},
        {axial + " /Domain [0 1] /Extend [false false]", nullptr, axialOut},
        {axial + " /Domain [0 0.5] /Extend [false true]", nullptr,
         "/ShadingType 2 /ColorSpace /DeviceRGB /AntiAlias false /Coords [0 0 1 0] /Domain [0 0.5]"
         " /Function 21 0 R /Extend [false true]"},
        {axial + " /Extend [true]", nullptr, axialOut + " /Extend [true]"},
        {"/ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0]", nullptr, "PDL::ERR_PDF_SYNTAX"},
        {"/ShadingType 2 /ColorSpace /DeviceRGB /Function /Identity /Coords [0 0 1 0]", nullptr,
         "/ShadingType 2 /ColorSpace /DeviceRGB /AntiAlias false /Coords [0 0 1 0] /Function /Identity"},
        {"/ShadingType 2 /ColorSpace /DeviceRGB /Function [21 0 R 21 0 R 21 0 R] /Coords [0 0 1 0]", nullptr,
         "/ShadingType 2 /ColorSpace /DeviceRGB /AntiAlias false /Coords [0 0 1 0] /Function [21 0 R 21 0 R 21 0 R]"},
        {"/ShadingType 1 /ColorSpace /DeviceRGB /Function 21 0 R /Domain [0 1 0 1] /Matrix [1 0 0 1 0 0]", nullptr,
         "/ShadingType 1 /ColorSpace /DeviceRGB /AntiAlias false /Function 21 0 R"},
        {"/ShadingType 1 /ColorSpace /DeviceRGB /Function 21 0 R /Domain [0 2 0 1] /Matrix [2 0 0 2 0 0]", nullptr,
         "/ShadingType 1 /ColorSpace /DeviceRGB /AntiAlias false /Domain [0 2 0 1] /Matrix [2 0 0 2 0 0]"
         " /Function 21 0 R"},
        {"/ShadingType 1 /ColorSpace /DeviceRGB /Function 21 0 R /Domain [0 1 0] /Matrix [1 0 0 1 0]", nullptr,
         "/ShadingType 1 /ColorSpace /DeviceRGB /AntiAlias false /Domain [0 1 0] /Matrix [1 0 0 1 0]"
         " /Function 21 0 R"},
        // The bit depths, VerticesPerRow and Decode of the mesh shadings.
        {mesh + decode, "\x01\x02", meshOut},
        {"/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 24 /BitsPerComponent 16" + decode, "",
         "/ShadingType 4 /ColorSpace /DeviceRGB /AntiAlias false /BitsPerCoordinate 24 /BitsPerComponent 16"
         " /BitsPerFlag 2 /Decode [0 1 0 1 0 1 0 1 0 1]"},
        {"/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 3 /BitsPerComponent 8" + decode, "",
         "PDL::ERR_PDF_SYNTAX"},
        {"/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 256 /BitsPerComponent 8" + decode, "",
         "PDL::ERR_OUT_OF_RANGE"},
        {"/ShadingType 4 /ColorSpace /DeviceRGB /BitsPerCoordinate 8 /BitsPerComponent 24" + decode, "",
         "PDL::ERR_PDF_SYNTAX"},
        {mesh + " /BitsPerFlag 1 /Decode [0 1 0 1 0 1 0 1 0 1]", "", "PDL::ERR_PDF_SYNTAX"},
        {mesh + " /Decode [0 1 0 1 0 1 0 1 0 1]", "", "PDL::ERR_PDF_SYNTAX"},
        {mesh + " /BitsPerFlag 2 /Decode [0 1 0 1 0]", "", "PDL::ERR_PDF_SYNTAX"},
        {mesh + " /BitsPerFlag 2", "", "PDL::ERR_PDF_SYNTAX"},
        {mesh + " /BitsPerFlag 2 /Decode []", "",
         "/ShadingType 4 /ColorSpace /DeviceRGB /AntiAlias false /BitsPerCoordinate 8 /BitsPerComponent 8"
         " /BitsPerFlag 2"},
        {"/ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /VerticesPerRow 2"
         " /Decode [0 1 0 1 0 1] /Function 20 0 R",
         "mesh",
         "/ShadingType 5 /ColorSpace /DeviceGray /AntiAlias false /BitsPerCoordinate 8 /BitsPerComponent 8"
         " /VerticesPerRow 2 /Decode [0 1 0 1 0 1] /Function 20 0 R"},
        {"/ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /VerticesPerRow 1"
         " /Decode [0 1 0 1 0 1]",
         "", "PDL::ERR_PDF_SYNTAX"},
        {"/ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 8 /BitsPerComponent 8 /VerticesPerRow -1"
         " /Decode [0 1 0 1 0 1]",
         "", "PDL::ERR_OUT_OF_RANGE"},
        {"/ShadingType 6 /ColorSpace /DeviceRGB /BitsPerCoordinate 16 /BitsPerComponent 8 /BitsPerFlag 8"
         " /Decode [0 1 0 1 0 1 0 1 0 1] /Filter /ASCIIHexDecode /Length 4",
         "4142>",
         "/ShadingType 6 /ColorSpace /DeviceRGB /AntiAlias false /BitsPerCoordinate 16 /BitsPerComponent 8"
         " /BitsPerFlag 8 /Decode [0 1 0 1 0 1 0 1 0 1] /Filter /ASCIIHexDecode"},
    };
    for (const Row& row : rows) {
        // All rows share the comparison at the end of the loop, so the entries are attached to a
        // failure to tell which row it was.
        SCOPED_TRACE(row.entries);
        // The pointer is tested and not the length, so "" still makes a stream. The rows with a
        // wrong bit depth rely on this: with null they would fail for the kind of object instead.
        const COS::ConstObjectPtr object =
            row.data ? StreamObj(row.entries, row.data) : Obj("<< " + row.entries + " >>");
        std::string expected = row.written;
        // compare gives 0 when the text starts with PDL::, so the block runs only for rows that
        // expect a written shading; error names stay as they are.
        if (expected.compare(0, 5, "PDL::")) {
            expected = Canon("<< " + expected + " >>");
            // The data is expected as stored, still encoded: 4142> and not the AB it stands for.
            // Being C strings, the rows cannot hold a zero byte; the lattice shading in the next
            // test covers that case.
            if (row.data)
                expected += std::string(" stream(") + (row.entries.find("ASCIIHex") == std::string::npos ? row.data : "4142>") + ")";
        }
        // Written gives either the text or the name of the error, so one comparison serves both
        // kinds of row.
        EXPECT_EQ(Written<Shading>(Doc(), object), expected);
    }
}

TEST_F(Shadings, MembersOfEachType)
{
    const Shading axial(Doc(), Obj(std::string("<< ") + kAxial + " /Extend [true 7] /Domain [0 1 0] >>"));
    EXPECT_EQ(axial.ShadingType, Shading::ShadingType::Axial);
    EXPECT_EQ(axial.ColorSpace->Family, ADP::ColorSpace::Type::DeviceRGB);
    EXPECT_TRUE(axial.Function.IsIndirect());
    EXPECT_TRUE(axial.FunctionArray.IsEmpty());
    EXPECT_EQ(axial.Coords, (std::vector<double>{0, 0, 1, 0}));
    // /Extend [true 7] is not taken in part: because 7 is no boolean, even the valid first value
    // is ignored and the default false remains.
    EXPECT_FALSE(axial.Extend[0]); // not two booleans: kept as read
    // An axial domain has two numbers, so [0 1 0] fills nothing.
    EXPECT_TRUE(axial.Domain.empty());

    const Shading array(Doc(), Obj("<< /ShadingType 3 /ColorSpace 30 0 R /Coords [0 0 0 1 1 1]"
                                   " /Function [21 0 R 5 21 0 R] >>"));
    EXPECT_TRUE(array.ColorSpace.IsIndirect());
    EXPECT_TRUE(array.Function.IsEmpty());
    ASSERT_EQ(array.FunctionArray->size(), 3u);
    // The 5 is no function and leaves an empty slot. The size stays 3, so the third function keeps
    // its index.
    EXPECT_TRUE((*array.FunctionArray.operator->())[1].IsEmpty());

    // A colour space read with resolve: a reference to anything else is no
    // colour space, and the entry is kept.
    const Shading noSpace(Doc(), Obj("<< /ShadingType 2 /ColorSpace 27 0 R /Coords [0 0 1 0] /Function 21 0 R >>"));
    EXPECT_TRUE(noSpace.ColorSpace.IsEmpty());
    // Although the member is empty, the reference read from the file is written back, so the entry
    // is not lost.
    EXPECT_EQ(Text(noSpace.SaveSerialize()->dictionary.Get("ColorSpace")), "27 0 R");

    // The length 2 is needed because the data begins with a zero byte; without it the string would
    // be empty. The six numbers of /Decode are the pairs for x, y and gray.
    const Shading lattice(Doc(), StreamObj("/ShadingType 5 /ColorSpace /DeviceGray /BitsPerCoordinate 32"
                                           " /BitsPerComponent 12 /VerticesPerRow 7 /Decode [0 1 0 1 0 1]",
                                           std::string("\x00\x01", 2)));
    EXPECT_EQ(lattice.BitsPerCoordinate, 32);
    EXPECT_EQ(lattice.BitsPerComponent, 12);
    // A lattice has no edge flags, so the member stays 0. Its rows are described by VerticesPerRow
    // instead.
    EXPECT_EQ(lattice.BitsPerFlag, 0);
    EXPECT_EQ(lattice.VerticesPerRow, 7u);
    EXPECT_EQ(lattice.m_Data.Get(), std::string("\x00\x01", 2));

    EXPECT_TRUE(Shading::Create(Doc(), Obj("[1 2]"), true).IsEmpty());
    EXPECT_TRUE(Shading::Create(Doc(), Ref(kCSArray), true).IsEmpty());
    // Resolving checks the target but does not replace the reference; the arrow in the next check
    // reaches the shading behind it.
    EXPECT_TRUE(Shading::Create(Doc(), Ref(kShading), true).IsIndirect());
    EXPECT_EQ(Shading::Create(Doc(), Ref(kShading), true)->ShadingType, Shading::ShadingType::Axial);

    // A mesh shading made in memory: the two bit depths that are not set are written as 1, and the
    // data makes the result a stream. The six numbers of Decode fit DeviceGray, as in the lattice
    // above.
    Shading coons(Shading::ShadingType::CoonsPatch);
    coons.ColorSpace = ADP::ColorSpace::Ptr(new ADP::ColorSpace(ADP::ColorSpace::Type::DeviceGray));
    coons.BitsPerFlag = 2;
    coons.Decode = {0, 1, 0, 1, 0, 1};
    coons.m_Data.Set("patch");
    EXPECT_EQ(Text(coons.SaveSerialize()),
              Canon("<< /ShadingType 6 /ColorSpace /DeviceGray /AntiAlias false /BitsPerCoordinate 1"
                    " /BitsPerComponent 1 /BitsPerFlag 2 /Decode [0 1 0 1 0 1] >>") +
                  " stream(patch)");
}
