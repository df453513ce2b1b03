// The FreeType face and library wrappers over Debian's fonts: opening from
// memory and from files, charmap selection and the save/restore pair,
// glyph lookups by code and by name, advances and bounding boxes.
#include "pdl/freetype/Face.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "pdl/ErrorCodes.h"
#include "pdl/io/IoTestSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using FreeType::Face;
using FreeType::Library;
using PDL::Testing::ScratchDir;

namespace {

const std::wstring kSans = L"/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const std::wstring kType1 = L"/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1";

std::string Code(ErrorCode code) { return GetErrorCodeString(code); }

// The code text and first data text of the last entry thrown.
template <class Callable>
std::pair<std::string, std::wstring> Failure(Callable&& callable)
{
    try {
        callable();
    } catch (const CEL::Errors& errors) {
        return {errors.back().GetCode(), errors.back().GetData(0)};
    }
    return {};
}

std::string ReadFile(const std::wstring& path)
{
    std::ifstream file(std::string(path.begin(), path.end()), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// A bitmap-only font: FreeType gives it no units per em.
const char kBitmapFont[] = "STARTFONT 2.1\n"
                           "FONT -misc-test-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
                           "SIZE 8 75 75\n"
                           "FONTBOUNDINGBOX 8 8 0 0\n"
                           "STARTPROPERTIES 2\nFONT_ASCENT 8\nFONT_DESCENT 0\nENDPROPERTIES\n"
                           "CHARS 1\n"
                           "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n"
                           "FF\nFF\nFF\nFF\nFF\nFF\nFF\nFF\nENDCHAR\n"
                           "ENDFONT\n";

class FaceTest : public ::testing::Test {
protected:
    Library::Ptr m_Library{new Library};
};

TEST_F(FaceTest, RefusesMissingArgumentsAndUnreadableBytes)
{
    const char byte = 0;
    EXPECT_EQ(Code(ERR_WRONG_PARAM), Failure([&] { Face(m_Library, nullptr, 10); }).first);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), Failure([&] { Face(m_Library, &byte, 0); }).first);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), Failure([&] { Face(Library::ConstPtr(), &byte, 1); }).first);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), Failure([&] { Face(m_Library, std::wstring()); }).first);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), Failure([&] { Face(m_Library, L"/nonexistent/font.ttf"); }).first);

    ScratchDir dir;
    std::ofstream(dir.Path() / "text.ttf") << std::string(4096, 'x');
    std::ofstream(dir.Path() / "empty.ttf");
    // FreeType's "unknown file format" is 2; a file's refusal names the file
    // last.
    const std::string text(4096, 'x');
    EXPECT_EQ(std::make_pair(Code(ERR_UNKNOWN), std::wstring(L"2")),
              Failure([&] { Face(m_Library, text.data(), text.size()); }));
    EXPECT_EQ(std::make_pair(Code(ERR_UNKNOWN), dir.File("text.ttf")),
              Failure([&] { Face(m_Library, dir.File("text.ttf")); }));
    EXPECT_EQ(Code(ERR_UNKNOWN), Failure([&] { Face(m_Library, dir.File("empty.ttf")); }).first);
}

TEST_F(FaceTest, AnswersGlyphQuestionsFromMemoryAndFromAFile)
{
    const std::string bytes = ReadFile(kSans);
    ASSERT_FALSE(bytes.empty());
    Face fromMemory(m_Library, bytes.data(), bytes.size());
    Face fromFile(m_Library, kSans);
    for (Face* face : {&fromMemory, &fromFile}) {
        EXPECT_EQ("LiberationSans", face->GetPostScriptName());
        ASSERT_TRUE(face->SetCharmap(Face::Encoding::MSUnicode));
        EXPECT_TRUE(face->CharmapEncodingIs(Face::Encoding::Unicode));
        const FreeType::GID a = face->GetGID(0x41ul);
        EXPECT_NE(0u, a);
        EXPECT_EQ(a, face->GetGID(std::string("A")));
        EXPECT_EQ("A", face->GetGlyphName(a));
        EXPECT_EQ(0u, face->GetGID(std::string("no-such-glyph")));
        // 1366 font units of 2048 per em.
        EXPECT_NEAR(1366.0 / 2048, face->GetGlyphHorAdvance(a, 1), 1e-12);
        const RectAltTS box = face->GetBoundingBox();
        EXPECT_LT(box.x1, 0);
        EXPECT_LT(box.y1, 0);
        EXPECT_GT(box.x2, 1);
        EXPECT_GT(box.y2, 0.9);
    }
    EXPECT_EQ(Code(ERR_WRONG_PARAM), Failure([&] { fromFile.GetGlyphName(0); }).first);
}

TEST_F(FaceTest, CharmapSelectionCanBeSavedClearedAndRestored)
{
    Face face(m_Library, kSans);
    const std::int32_t count = face.GetCharmapsNum();
    ASSERT_GE(count, 2);
    ASSERT_TRUE(face.SetCharmap(Face::Encoding::MacRoman));
    const std::int32_t mac = face.GetCharmapNo();
    EXPECT_TRUE(face.CharmapEncodingIs(Face::Encoding::MacRoman));
    EXPECT_FALSE(face.CharmapEncodingIs(Face::Encoding::MSUnicode));
    // Mac Roman 0x8E is e acute.
    const FreeType::GID eacute = face.GetGID(0x8Eul);
    EXPECT_EQ("eacute", face.GetGlyphName(eacute));

    EXPECT_TRUE(face.SetCharmapNo(-1));
    EXPECT_EQ(-1, face.GetCharmapNo());
    EXPECT_EQ(0u, face.GetGID(0x41ul));
    EXPECT_FALSE(face.CharmapEncodingIs(Face::Encoding::Any));
    EXPECT_FALSE(face.CharmapEncodingIs(static_cast<Face::Encoding>(7)));

    EXPECT_TRUE(face.SetCharmapNo(mac));
    EXPECT_EQ(mac, face.GetCharmapNo());
    EXPECT_EQ(eacute, face.GetGID(0x8Eul));
    EXPECT_EQ(std::make_pair(Code(ERR_WRONG_PARAM), std::wstring(L"7")),
              Failure([&] { face.CharmapEncodingIs(static_cast<Face::Encoding>(7)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), Failure([&] { face.SetCharmapNo(count); }).first);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), Failure([&] { face.SetCharmap(static_cast<Face::Encoding>(7)); }).first);
    EXPECT_FALSE(face.SetCharmap(Face::Encoding::MSSymbol));
    EXPECT_EQ(mac, face.GetCharmapNo());
}

TEST_F(FaceTest, Type1ProgramsHaveAdobeCharmapsAndGlyphNames)
{
    Face face(m_Library, kType1);
    EXPECT_EQ("NimbusSans-Regular", face.GetPostScriptName());
    ASSERT_TRUE(face.SetCharmap(Face::Encoding::AdobeStandard));
    // StandardEncoding 0xAE is fi.
    const FreeType::GID fi = face.GetGID(0xAEul);
    EXPECT_NE(0u, fi);
    EXPECT_EQ(fi, face.GetGID(std::string("fi")));
    EXPECT_EQ("fi", face.GetGlyphName(fi));
    EXPECT_NEAR(0.5, face.GetGlyphHorAdvance(fi, 1), 0.01);
}

TEST_F(FaceTest, ABitmapFaceHasNoWidthsAndNoBoundingBox)
{
    Face face(m_Library, kBitmapFont, sizeof kBitmapFont - 1);
    ASSERT_TRUE(face.SetCharmap(Face::Encoding::Any));
    const FreeType::GID a = face.GetGID(0x41ul);
    EXPECT_NE(0u, a);
    EXPECT_EQ(0.0, face.GetGlyphHorAdvance(a, 1));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), Failure([&] { face.GetBoundingBox(); }).first);
}

TEST_F(FaceTest, AFaceKeepsItsLibraryAlive)
{
    Face::Ptr face(new Face(m_Library, kSans));
    m_Library.reset();
    ASSERT_TRUE(face->SetCharmap(Face::Encoding::Unicode));
    EXPECT_NE(0u, face->GetGID(0x42ul));
    face.reset();
}

} // namespace

namespace {

// The name read through a stream over the file is the name of the face
// opened over the whole file, for every outline format at hand; a file
// that holds no face gives none, and a truncated one no more than FreeType
// can read of it.
TEST_F(FaceTest, ThePostScriptNameOfAFileIsThatOfItsFace)
{
    int files = 0;
    for (const char* folder : {"/usr/share/fonts/truetype", "/usr/share/fonts/opentype", "/usr/share/fonts/type1"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() == ".afm")
                continue;
            SCOPED_TRACE(entry.path().string());
            const Face face(m_Library, entry.path().wstring());
            EXPECT_EQ(face.GetPostScriptName(), Face::ReadPostScriptName(m_Library, entry.path().wstring()));
            ++files;
        }
    }
    EXPECT_GE(files, 60);

    ScratchDir dir;
    std::ofstream(dir.Path() / "text.ttf") << std::string(4096, 'x');
    std::ofstream(dir.Path() / "empty.ttf");
    const std::string sans = ReadFile(kSans);
    std::ofstream(dir.Path() / "cut.ttf", std::ios::binary) << sans.substr(0, 2048);
    std::ofstream(dir.Path() / "bitmap.bdf") << kBitmapFont;
    EXPECT_EQ("", Face::ReadPostScriptName(m_Library, dir.File("text.ttf")));
    EXPECT_EQ("", Face::ReadPostScriptName(m_Library, dir.File("empty.ttf")));
    EXPECT_EQ("", Face::ReadPostScriptName(m_Library, dir.File("cut.ttf")));
    EXPECT_EQ(Face(m_Library, dir.File("bitmap.bdf")).GetPostScriptName(),
              Face::ReadPostScriptName(m_Library, dir.File("bitmap.bdf")));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), Failure([&] { Face::ReadPostScriptName(m_Library, L"/nonexistent/a.ttf"); }).first);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), Failure([&] { Face::ReadPostScriptName(Library::ConstPtr(), kSans); }).first);
}

} // namespace

namespace {

// Read from the width operator alone or from the loaded glyph, the advance
// is the same for every glyph of every face at hand, Type 1 or not.
TEST_F(FaceTest, UnscaledAdvancesAreThoseOfLoadedGlyphs)
{
    int faces = 0;
    const std::string shipped = std::string(QVT_BUILD_DIR) + "/res/Fonts";
    for (const std::string& folder : {std::string("/usr/share/fonts/X11/Type1"), std::string("/usr/share/fonts/type1"),
                                      shipped, std::string("/usr/share/fonts/truetype/liberation2")}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".pfb" && extension != ".t1" && extension != ".ttf"))
                continue;
            SCOPED_TRACE(entry.path().string());
            const Face face(m_Library, entry.path().wstring());
            for (long gid = 0; gid < face.GetHandle()->num_glyphs; ++gid) {
                const double fast = face.GetUnscaledAdvance(static_cast<FreeType::GID>(gid));
                ASSERT_EQ(face.GetGlyphHorAdvance(static_cast<FreeType::GID>(gid), 1), fast) << gid;
            }
            ++faces;
        }
    }
    EXPECT_GE(faces, 40);
}

// A bare CFF font of four glyphs whose charset names glyphs 1 and 3 "A"
// and glyph 2 "B" (standard strings 34 and 35): FreeType finds glyph 1 for
// "A", the first of that name.
std::string CffWithATwice()
{
    const auto number = [](std::uint32_t value) {
        return std::string{'\x1d', char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    };
    // Header, Name INDEX ("Dup"), Top DICT INDEX, String and Global Subr
    // INDEXes (empty), charset, CharStrings INDEX (four endchar), Private.
    const std::uint32_t charset = 44, charStrings = 51, priv = 63, privSize = 2;
    const std::string dict = number(charset) + "\x0f" + number(charStrings) + "\x11" + number(privSize) +
                             number(priv) + "\x12";
    std::string cff("\x01\x00\x04\x01", 4);
    cff += std::string("\x00\x01\x01\x01\x04", 5) + "Dup";
    cff += std::string("\x00\x01\x01\x01", 4) + char(1 + dict.size()) + dict;
    cff += std::string("\x00\x00\x00\x00", 4);
    cff += std::string("\x00\x00\x22\x00\x23\x00\x22", 7);
    cff += std::string("\x00\x04\x01\x01\x02\x03\x04\x05\x0e\x0e\x0e\x0e", 12);
    cff += "\x8b\x14";
    return cff;
}

// Names looked up many times in a face (indexed after the first few for
// Type 1 faces) find the glyph FreeType's own lookup finds, for every name of
// every face and for names no glyph has; a name that two glyphs have finds
// the first.
TEST_F(FaceTest, GlyphNamesFindTheGlyphsFreeTypeFinds)
{
    int faces = 0;
    const std::string shipped = std::string(QVT_BUILD_DIR) + "/res/Fonts";
    for (const std::string& folder : {std::string("/usr/share/fonts/X11/Type1"), std::string("/usr/share/fonts/type1"),
                                      shipped, std::string("/usr/share/fonts/opentype/urw-base35"),
                                      std::string("/usr/share/fonts/truetype/liberation2")}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() ||
                (extension != ".pfb" && extension != ".t1" && extension != ".ttf" && extension != ".otf"))
                continue;
            SCOPED_TRACE(entry.path().string());
            const Face face(m_Library, entry.path().wstring());
            std::vector<std::string> names{"", "no-such-glyph", ".notdef", "A", "a", "space"};
            for (long gid = 1; gid < face.GetHandle()->num_glyphs; ++gid)
                names.push_back(face.GetGlyphName(static_cast<FreeType::GID>(gid)));
            for (int round = 0; round < 2; ++round)
                for (const std::string& name : names)
                    ASSERT_EQ(FT_Get_Name_Index(face.GetHandle(), name.c_str()), face.GetGID(name)) << name;
            ++faces;
        }
    }
    EXPECT_GE(faces, 40);

    const std::string cff = CffWithATwice();
    const Face face(m_Library, cff.data(), cff.size());
    ASSERT_EQ(4, face.GetHandle()->num_glyphs);
    ASSERT_EQ("A", face.GetGlyphName(3));
    for (int round = 0; round < 4; ++round)
        for (const std::string name : {"A", "B", "C", ".notdef", ""})
            ASSERT_EQ(FT_Get_Name_Index(face.GetHandle(), name.c_str()), face.GetGID(name)) << name;
    EXPECT_EQ(1u, face.GetGID(std::string("A")));
}

} // namespace

namespace {

// A glyph's outline as FreeType loads it unscaled: points, tags, contours.
std::string OutlineOf(const Face& face, FreeType::GID gid)
{
    if (FT_Load_Glyph(face.GetHandle(), gid, FT_LOAD_NO_SCALE) != 0)
        return "no glyph";
    const FT_Outline& outline = face.GetHandle()->glyph->outline;
    std::string bytes(reinterpret_cast<const char*>(outline.points), sizeof(FT_Vector) * outline.n_points);
    bytes.append(outline.tags, outline.tags + outline.n_points);
    bytes.append(reinterpret_cast<const char*>(outline.contours), sizeof(short) * outline.n_contours);
    return bytes;
}

// A face from a file gives every glyph of the face opened over the file's
// bytes, a Type 1 one (read through a stream, no copy kept) as a TrueType
// one (over its bytes), and needs the file no more once open: removed or
// rewritten in place, it changes no glyph. A file that only starts as a
// Type 1 program fails as FreeType refuses it.
TEST_F(FaceTest, AFaceFromAFileNeedsTheFileNoMoreOnceOpen)
{
    for (const std::wstring& font : {kType1, kSans}) {
        SCOPED_TRACE(std::string(font.begin(), font.end()));
        const std::string bytes = ReadFile(font);
        ASSERT_FALSE(bytes.empty());
        const Face fromMemory(m_Library, bytes.data(), bytes.size());
        const long glyphs = fromMemory.GetHandle()->num_glyphs;
        ASSERT_GT(glyphs, 100);

        ScratchDir dir;
        const std::filesystem::path removed = dir.Path() / "removed";
        const std::filesystem::path changed = dir.Path() / "changed";
        std::ofstream(removed, std::ios::binary) << bytes;
        std::ofstream(changed, std::ios::binary) << bytes;
        const Face fromRemoved(m_Library, removed.wstring());
        const Face fromChanged(m_Library, changed.wstring());
        std::filesystem::remove(removed);
        {
            std::fstream file(changed, std::ios::binary | std::ios::in | std::ios::out);
            file.seekp(static_cast<std::streamoff>(bytes.size() / 4));
            file << std::string(bytes.size() / 2, '\x7f');
        }
        for (long gid = 0; gid < glyphs; ++gid) {
            const std::string outline = OutlineOf(fromMemory, FreeType::GID(gid));
            ASSERT_EQ(outline, OutlineOf(fromRemoved, FreeType::GID(gid))) << gid;
            ASSERT_EQ(outline, OutlineOf(fromChanged, FreeType::GID(gid))) << gid;
        }
        EXPECT_EQ(fromMemory.GetPostScriptName(), fromChanged.GetPostScriptName());
    }

    ScratchDir dir;
    std::ofstream(dir.Path() / "pfb.t1") << std::string("\x80\x01", 2) << std::string(4096, 'x');
    std::ofstream(dir.Path() / "pfa.t1") << "%!PS-AdobeFont-1.0: Cut" << std::string(4096, ' ');
    for (const char* name : {"pfb.t1", "pfa.t1"})
        EXPECT_EQ(Code(ERR_UNKNOWN), Failure([&] { Face(m_Library, dir.File(name)); }).first) << name;
}

} // namespace
