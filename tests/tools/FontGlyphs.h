#pragma once
// The glyphs that the pages of a document show, as the font models see
// them: for each shown code, its page, the font's name as mutool's trace
// gives it, the code, the text and the width (for a vertical font, the
// vertical displacement, which is negative downwards), with the width the
// font dictionary itself gives for the code. Each font is built once by a
// font cache of the library, so that an unembedded font gets the installed
// font the library matches for it.
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/dal/fontkit/Fonts.h"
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
    // The width the dictionary's entries give, by the width rules of the
    // format: /Widths (scaled by /FontMatrix for Type 3) or /MissingWidth
    // for simple fonts, /W or /DW for Identity-encoded composite fonts.
    enum class Rule { Value, Program, Unknown } rule = Rule::Unknown;
    double ruleWidth = 0;
};

// A font that could not be built, on a page.
struct FailedFont {
    int page = 0;
    std::string font;
    std::string reason;
};

class FontGlyphs : public GlyphWalker {
public:
    explicit FontGlyphs(ADP::Document& document) : GlyphWalker(document) {}

    std::vector<ShownGlyph> glyphs;
    // Fonts that could not be built, once per page.
    std::vector<FailedFont> failures;

private:
    struct Model {
        std::string name;
        DAL::FontKit::BasicFont::Ptr font;
        std::string error;
        COS::ConstObjectPtr dictionary;
        std::string subtype;
        int failedOnPage = 0;
    };

    COS::ConstObjectPtr Get(const COS::ConstObjectPtr& dictionary, const char* key)
    {
        if (!dictionary || dictionary->type != COS::Object::Dictionary)
            return COS::ConstObjectPtr();
        return Resolve(dictionary->dictionary.Get(key));
    }
    static bool Number(const COS::ConstObjectPtr& object, double& value)
    {
        if (!object || object->type != COS::Object::Numeric)
            return false;
        value = std::strtod(object->text.c_str(), nullptr);
        return true;
    }
    std::string NameOf(const COS::ConstObjectPtr& object)
    {
        return object && object->type == COS::Object::Name ? object->text : std::string();
    }

    // mutool's name of the font: a Type 3 font's /Name, else "Unnamed-T3";
    // any other font's base name.
    std::string TraceName(const Model& model, const ADP::Dictionary_FontPtr& font)
    {
        if (model.subtype == "Type3") {
            const COS::ConstObjectPtr name = Get(model.dictionary, "Name");
            return name && name->type == COS::Object::Name ? name->text : "Unnamed-T3";
        }
        return DAL::FontKit::BasicFont::GetBaseFontName(font);
    }

    Model& Font(const COS::ConstObjectPtr& reference)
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
        model.dictionary = Resolve(reference);
        model.subtype = NameOf(Get(model.dictionary, "Subtype"));
        try {
            const ADP::Dictionary_FontPtr font = ADP::Dictionary_Font::Create(m_Document, reference, true);
            if (font.IsEmpty())
                return model;
            model.name = TraceName(model, font);
            model.font = m_Cache.CacheFont(font);
        } catch (const CEL::Errors& errors) {
            model.font.reset();
            model.error = key + ": " + Printable(errors);
            if (model.name.empty())
                model.name = model.subtype == "Type3" ? "Unnamed-T3" : NameOf(Get(model.dictionary, "BaseFont"));
        }
        return model;
    }

    // The dictionary's width of a code, in text space per unit of font size.
    void RuleWidth(Model& model, const std::string& code, ShownGlyph& glyph)
    {
        const COS::ConstObjectPtr& font = model.dictionary;
        double value = 0;
        if (model.subtype == "Type0") {
            const COS::ConstObjectPtr encoding = Get(font, "Encoding");
            const std::string name = NameOf(encoding);
            if (name != "Identity-H" || code.size() != 2)
                return;
            const COS::ConstObjectPtr descendants = Get(font, "DescendantFonts");
            if (!descendants || descendants->type != COS::Object::Array || descendants->array.Size() == 0)
                return;
            const COS::ConstObjectPtr cidFont = Resolve(descendants->array[0]);
            const unsigned cid = static_cast<unsigned char>(code[0]) * 256u + static_cast<unsigned char>(code[1]);
            double width = Number(Get(cidFont, "DW"), value) ? value : 1000;
            const COS::ConstObjectPtr w = Get(cidFont, "W");
            if (w && w->type == COS::Object::Array) {
                const COS::Array& items = w->array;
                for (std::size_t i = 0; i + 1 < items.Size();) {
                    double first = 0, last = 0;
                    if (!Number(Resolve(items[i]), first))
                        return;
                    const COS::ConstObjectPtr next = Resolve(items[i + 1]);
                    if (next && next->type == COS::Object::Array) {
                        if (cid >= first && cid - first < next->array.Size() &&
                            Number(Resolve(next->array[static_cast<std::size_t>(cid - first)]), value))
                            width = value;
                        i += 2;
                    } else {
                        if (i + 2 >= items.Size() || !Number(next, last) || !Number(Resolve(items[i + 2]), value))
                            return;
                        if (cid >= first && cid <= last)
                            width = value;
                        i += 3;
                    }
                }
            }
            glyph.rule = ShownGlyph::Rule::Value;
            glyph.ruleWidth = width / 1000;
            return;
        }
        const unsigned c = static_cast<unsigned char>(code[0]);
        double scale = 0.001;
        if (model.subtype == "Type3") {
            const COS::ConstObjectPtr matrix = Get(font, "FontMatrix");
            if (!matrix || matrix->type != COS::Object::Array || matrix->array.Size() != 6 ||
                !Number(Resolve(matrix->array[0]), scale))
                return;
        }
        double first = 0;
        const COS::ConstObjectPtr widths = Get(font, "Widths");
        if (Number(Get(font, "FirstChar"), first) && widths && widths->type == COS::Object::Array && c >= first &&
            c - first < widths->array.Size() &&
            Number(Resolve(widths->array[static_cast<std::size_t>(c - first)]), value)) {
            glyph.rule = ShownGlyph::Rule::Value;
            glyph.ruleWidth = value * scale;
            return;
        }
        if (model.subtype == "Type3")
            return;
        if (Number(Get(Get(font, "FontDescriptor"), "MissingWidth"), value)) {
            glyph.rule = ShownGlyph::Rule::Value;
            glyph.ruleWidth = value * scale;
            return;
        }
        glyph.rule = ShownGlyph::Rule::Program;
    }

    void Show(const COS::ConstObjectPtr& reference, const std::string& bytes) override
    {
        Model& model = Font(reference);
        if (!model.font) {
            if (!model.error.empty() && model.failedOnPage != m_Page) {
                model.failedOnPage = m_Page;
                failures.push_back({m_Page, model.name, model.error});
            }
            return;
        }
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
            if (glyph.horizontal)
                RuleWidth(model, glyph.code, glyph);
            glyphs.push_back(glyph);
            at += length;
        }
    }

    DAL::FontKit::Fonts m_Cache;
    std::map<std::string, Model> m_Models;
};

} // namespace Tools
} // namespace PDL
} // namespace Talvorennick
