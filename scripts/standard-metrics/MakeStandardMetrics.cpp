// Writes the C++ source of the shipped faces' metrics tables
// (MetricsFace.h): what FreeType answers for each face that the library
// shows fonts that are not embedded with (the standard fonts' URW faces, the
// Liberation faces, Nimbus Sans Narrow), read from the face files at build
// time.
//
// Usage: make_standard_metrics OUTPUT.cpp BASEFONT FACEFILE [BASEFONT FACEFILE]...
//
// For each face: its PostScript name, the units per em and bounding box,
// every glyph's name and unscaled advance in glyph order, the glyph indices
// in the order of their names (a name's first glyph first, as FreeType finds
// a name), and each charmap with every code it maps (FT_Get_Char_Index over
// the whole Unicode range, so that the table answers every code as the face
// does). A face that is neither a plain Type 1 face nor a TrueType face with
// glyph names, or whose values do not fit the tables' fields, stops the
// build.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_FONT_FORMATS_H
#include FT_TYPE1_TABLES_H

namespace {

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "make_standard_metrics: %s\n", what.c_str());
    std::exit(1);
}

struct Charmap {
    unsigned long encoding = 0;
    unsigned platform = 0;
    unsigned encodingId = 0;
    std::vector<std::pair<unsigned long, unsigned>> pairs;
};

struct FaceData {
    std::string baseFont;
    std::string file;
    std::string postScriptName;
    long unitsPerEm = 0;
    long box[4] = {0, 0, 0, 0};
    std::vector<std::string> names;
    std::vector<long> advances;
    std::vector<Charmap> charmaps;
};

// A Type 1 face's font matrix must be the one FreeType normalises to the
// identity, so that the unscaled advances read as the library reads them.
void CheckPlainMatrix(FT_Face face, const std::string& path)
{
    FT_Fixed matrix[4] = {0, 0, 0, 0};
    for (FT_UInt i = 0; i < 4; ++i)
        if (FT_Get_PS_Font_Value(face, PS_DICT_FONT_MATRIX, i, &matrix[i], sizeof(FT_Fixed)) !=
            static_cast<FT_Long>(sizeof(FT_Fixed)))
            Fail(path + ": no font matrix");
    if (matrix[0] != 0x10000 || matrix[1] != 0 || matrix[2] != 0 || matrix[3] != 0x10000)
        Fail(path + ": a font matrix other than the plain one");
}

// The unscaled advances as the library reads them (all in one run).
FaceData Read(FT_Library library, const std::string& baseFont, const std::string& path)
{
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
        Fail("FreeType opens no face in " + path);
    FaceData data;
    data.baseFont = baseFont;
    data.file = path.substr(path.find_last_of('/') + 1);
    const char* format = FT_Get_Font_Format(face);
    const bool type1 = format && std::strcmp(format, "Type 1") == 0;
    if (!format || (!type1 && std::strcmp(format, "TrueType") != 0) || !FT_HAS_GLYPH_NAMES(face))
        Fail(path + " is neither a Type 1 nor a TrueType face with glyph names");
    if (type1)
        CheckPlainMatrix(face, path);
    const char* postScriptName = FT_Get_Postscript_Name(face);
    if (!postScriptName || !*postScriptName)
        Fail(path + ": no PostScript name");
    data.postScriptName = postScriptName;
    data.unitsPerEm = face->units_per_EM;
    if (data.unitsPerEm <= 0)
        Fail(path + ": no units per em");
    data.box[0] = face->bbox.xMin;
    data.box[1] = face->bbox.yMin;
    data.box[2] = face->bbox.xMax;
    data.box[3] = face->bbox.yMax;
    const FT_Long count = face->num_glyphs;
    if (count <= 0 || count > 65535)
        Fail(path + ": a glyph count outside the tables' range");
    std::vector<FT_Fixed> advances(static_cast<std::size_t>(count));
    if (FT_Get_Advances(face, 0, static_cast<FT_UInt>(count), FT_LOAD_NO_SCALE, advances.data()) != 0)
        Fail(path + ": the advances do not read");
    for (FT_Long gid = 0; gid < count; ++gid) {
        char name[256] = {0};
        if (FT_Get_Glyph_Name(face, static_cast<FT_UInt>(gid), name, sizeof name) != 0 || !name[0] ||
            std::strlen(name) >= sizeof name - 1)
            Fail(path + ": a glyph without a name of its own");
        data.names.push_back(name);
        if (advances[gid] < 0 || advances[gid] > 65535)
            Fail(path + ": an advance outside the tables' range");
        data.advances.push_back(advances[gid]);
    }
    for (FT_Int k = 0; k < face->num_charmaps; ++k) {
        const FT_CharMap charmap = face->charmaps[k];
        if (FT_Set_Charmap(face, charmap) != 0)
            Fail(path + ": a charmap FreeType does not select");
        Charmap map;
        map.encoding = charmap->encoding;
        map.platform = charmap->platform_id;
        map.encodingId = charmap->encoding_id;
        for (unsigned long code = 0; code <= 0x10FFFF; ++code) {
            const FT_UInt gid = FT_Get_Char_Index(face, code);
            if (gid == 0)
                continue;
            if (code > 0xFFFF || gid >= static_cast<FT_UInt>(count))
                Fail(path + ": a charmap entry outside the tables' range");
            map.pairs.emplace_back(code, gid);
        }
        data.charmaps.push_back(map);
    }
    FT_Done_Face(face);
    return data;
}

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

template <class T>
void WriteArray(std::ostream& out, const char* type, const char* name, const std::vector<T>& values)
{
    out << "extern const " << type << " " << name << "[] = {";
    for (std::size_t i = 0; i < values.size(); ++i)
        out << (i % 16 == 0 ? "\n    " : " ") << values[i] << ",";
    out << "\n};\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc % 2 != 0)
        Fail("usage: make_standard_metrics OUTPUT.cpp BASEFONT FACEFILE [BASEFONT FACEFILE]...");
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        Fail("FreeType does not start");
    std::vector<FaceData> faces;
    for (int i = 2; i + 1 < argc; i += 2)
        faces.push_back(Read(library, argv[i], argv[i + 1]));
    FT_Done_FreeType(library);

    // One block of names, each once, ended by a zero byte.
    std::string block;
    std::map<std::string, unsigned> offsets;
    std::vector<unsigned> glyphNames, advances, byName, codes, codeGlyphs;
    std::ostringstream facesOut, charmapsOut;
    std::size_t charmapCount = 0;
    for (const FaceData& face : faces) {
        if (face.baseFont.size() >= 32 || face.file.size() >= 40 || face.postScriptName.size() >= 40)
            Fail(face.baseFont + ": a name longer than the tables hold");
        const std::size_t firstGlyph = glyphNames.size();
        for (std::size_t gid = 0; gid < face.names.size(); ++gid) {
            const auto found = offsets.find(face.names[gid]);
            unsigned offset = 0;
            if (found != offsets.end()) {
                offset = found->second;
            } else {
                offset = static_cast<unsigned>(block.size());
                offsets.emplace(face.names[gid], offset);
                block += face.names[gid];
                block += '\0';
            }
            glyphNames.push_back(offset);
            advances.push_back(static_cast<unsigned>(face.advances[gid]));
        }
        std::vector<unsigned> order(face.names.size());
        for (std::size_t gid = 0; gid < order.size(); ++gid)
            order[gid] = static_cast<unsigned>(gid);
        std::stable_sort(order.begin(), order.end(),
                         [&face](unsigned a, unsigned b) { return face.names[a] < face.names[b]; });
        byName.insert(byName.end(), order.begin(), order.end());
        const std::size_t firstCharmap = charmapCount;
        for (const Charmap& map : face.charmaps) {
            charmapsOut << "    {" << map.encoding << "u, " << map.platform << ", " << map.encodingId << ", "
                        << codes.size() << ", " << map.pairs.size() << "},\n";
            for (const auto& pair : map.pairs) {
                codes.push_back(static_cast<unsigned>(pair.first));
                codeGlyphs.push_back(pair.second);
            }
            ++charmapCount;
        }
        facesOut << "    {" << Quoted(face.baseFont) << ", " << Quoted(face.file) << ", " << Quoted(face.postScriptName)
                 << ", " << face.unitsPerEm << ", {"
                 << face.box[0] << ", " << face.box[1] << ", " << face.box[2] << ", " << face.box[3] << "}, "
                 << firstGlyph << ", " << face.names.size() << ", " << firstCharmap << ", " << face.charmaps.size()
                 << "},\n";
    }

    std::ofstream out(argv[1], std::ios::binary);
    out << "// Generated by scripts/standard-metrics/MakeStandardMetrics.cpp from the shipped faces; do not\n"
           "// edit.\n"
           "#include \"pdl/dal/fontkit/MetricsFace.h\"\n\n"
           "namespace Talvorennick {\nnamespace PDL {\nnamespace DAL {\nnamespace FontKit {\n"
           "namespace StandardMetrics {\n\n";
    out << "extern const char kNames[] =";
    for (std::size_t at = 0; at < block.size();) {
        const std::size_t end = block.find('\0', at);
        out << "\n    " << Quoted(block.substr(at, end - at)) << " \"\\0\"";
        at = end + 1;
    }
    out << ";\n";
    WriteArray(out, "std::uint32_t", "kGlyphNames", glyphNames);
    WriteArray(out, "std::uint16_t", "kAdvances", advances);
    WriteArray(out, "std::uint16_t", "kByName", byName);
    WriteArray(out, "std::uint16_t", "kCodes", codes);
    WriteArray(out, "std::uint16_t", "kCodeGlyphs", codeGlyphs);
    out << "extern const Charmap kCharmaps[] = {\n" << charmapsOut.str() << "};\n";
    out << "extern const Face kFaces[] = {\n" << facesOut.str() << "};\n";
    out << "extern const std::size_t kFaceCount = " << faces.size() << ";\n\n";
    out << "} // namespace StandardMetrics\n} // namespace FontKit\n} // namespace DAL\n} // namespace PDL\n"
           "} // namespace Talvorennick\n";
    if (!out)
        Fail(std::string("cannot write ") + argv[1]);
    return 0;
}
