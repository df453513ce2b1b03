#pragma once
// The glyphs that the pages of a document show, as the font models see
// them: for each shown code, its page, the font's base name, the code, the
// text and the width (for a vertical font, the vertical displacement, which
// is negative downwards). Each font is built once, as the font cache would build
// it; an unembedded font gets a font of Debian's font packages in its place
// (the URW fonts for the standard 14, else DejaVu Sans).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pdl/adp/Dictionary_Font.h"
#include "pdl/dal/helpers/CMaps.h"
#include "pdl/dal/helpers/FontTrueType.h"
#include "pdl/dal/helpers/FontType0.h"
#include "pdl/dal/helpers/FontType1.h"
#include "pdl/dal/helpers/FontType3.h"
#include "tools/GlyphWalker.h"

namespace Talvorennick {
namespace PDL {
namespace Tools {

struct ShownGlyph {
    int page = 0;
    std::string font;
    bool embedded = false;
    bool horizontal = true;
    std::string code;
    std::u16string text;
    double width = 0;
};

// The installed font that stands in for an unembedded one.
inline std::wstring SubstituteFor(const std::string& baseName)
{
    struct Entry {
        const char* name;
        const char* file;
    };
    static const Entry l_Standard[] = {
        {"Times-BoldItalic", "NimbusRoman-BoldItalic"}, {"Times-Bold", "NimbusRoman-Bold"},
        {"Times-Italic", "NimbusRoman-Italic"},         {"Times", "NimbusRoman-Regular"},
        {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"}, {"Helvetica-Bold", "NimbusSans-Bold"},
        {"Helvetica-Oblique", "NimbusSans-Italic"},     {"Helvetica", "NimbusSans-Regular"},
        {"Arial,BoldItalic", "NimbusSans-BoldItalic"},  {"Arial,Bold", "NimbusSans-Bold"},
        {"Arial,Italic", "NimbusSans-Italic"},          {"Arial", "NimbusSans-Regular"},
        {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic"}, {"Courier-Bold", "NimbusMonoPS-Bold"},
        {"Courier-Oblique", "NimbusMonoPS-Italic"},     {"Courier", "NimbusMonoPS-Regular"},
        {"Symbol", "StandardSymbolsPS"},                {"ZapfDingbats", "D050000L"},
    };
    const std::string name = baseName.size() > 7 && baseName[6] == '+' ? baseName.substr(7) : baseName;
    for (const Entry& entry : l_Standard) {
        if (name.compare(0, std::char_traits<char>::length(entry.name), entry.name) == 0) {
            const std::string path = std::string("/usr/share/fonts/type1/urw-base35/") + entry.file + ".t1";
            return std::wstring(path.begin(), path.end());
        }
    }
    return L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

class FontGlyphs : public GlyphWalker {
public:
    explicit FontGlyphs(ADP::Document& document) : GlyphWalker(document) {}

    std::vector<ShownGlyph> glyphs;
    // Fonts that could not be built, with the reason.
    std::vector<std::string> failures;

private:
    struct Model {
        std::string name;
        DAL::Helpers::BasicFont::Ptr font;
    };

    const Model& Font(const COS::ConstObjectPtr& reference)
    {
        const std::string key = reference && reference->type == COS::Object::Reference
                                    ? std::to_string(reference->id.objNo)
                                    : std::to_string(reinterpret_cast<std::uintptr_t>(reference.get()));
        auto found = m_Models.find(key);
        if (found != m_Models.end())
            return found->second;
        Model& model = m_Models[key];
        if (!reference)
            return model;
        try {
            const ADP::Dictionary_FontPtr font = ADP::Dictionary_Font::Create(m_Document, reference, true);
            if (font.IsEmpty())
                return model;
            model.name = DAL::Helpers::BasicFont::GetBaseFontName(font);
            const std::wstring substitute = SubstituteFor(model.name);
            const std::string substituteName(substitute.begin(), substitute.end());
            typedef ADP::Dictionary_Font::Subtype Subtype;
            switch (font->subtype) {
            case Subtype::Type1:
            case Subtype::MMType1:
                model.font.reset(new DAL::Helpers::FontType1(m_Counter, m_CMaps, font, m_Library, substituteName,
                                                             substitute));
                break;
            case Subtype::TrueType:
                model.font.reset(new DAL::Helpers::FontTrueType(m_Counter, m_CMaps, font, m_Library,
                                                                substituteName, substitute));
                break;
            case Subtype::Type3:
                model.font.reset(new DAL::Helpers::FontType3(m_Counter, m_CMaps, font, m_Library, substituteName,
                                                             substitute));
                break;
            case Subtype::Type0:
                model.font.reset(new DAL::Helpers::FontType0(m_Counter, m_CMaps, font, m_Library, substituteName,
                                                             substitute));
                break;
            }
        } catch (const CEL::Errors& errors) {
            failures.push_back(key + " " + model.name + ": " + Printable(errors));
        }
        return model;
    }

    void Show(const COS::ConstObjectPtr& reference, const std::string& bytes) override
    {
        const Model& model = Font(reference);
        if (!model.font)
            return;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::string rest = bytes.substr(at);
            ShownGlyph glyph;
            glyph.page = m_Page;
            glyph.font = model.name;
            glyph.embedded = model.font->IsEmbedded();
            glyph.horizontal = model.font->IsHorWriteMode();
            std::size_t length = 1;
            try {
                length = model.font->GetU16Code(rest, glyph.text);
            } catch (const CEL::Errors&) {
                try {
                    length = model.font->GetCharCodeSize(rest);
                } catch (const CEL::Errors&) {
                    length = 1;
                }
            }
            length = std::max<std::size_t>(1, std::min(length, rest.size()));
            glyph.code = rest.substr(0, length);
            try {
                glyph.width = model.font->GetWidth(glyph.code);
            } catch (const CEL::Errors&) {
                glyph.width = 0;
            }
            glyphs.push_back(glyph);
            at += length;
        }
    }

    boost::shared_ptr<std::uint64_t> m_Counter{new std::uint64_t(0)};
    DAL::Helpers::CMaps m_CMaps;
    FreeType::Library::Ptr m_Library{new FreeType::Library};
    std::map<std::string, Model> m_Models;
};

} // namespace Tools
} // namespace PDL
} // namespace Talvorennick
