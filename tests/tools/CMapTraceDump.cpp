// Prints, for every glyph that the pages of a PDF show in a font with a
// /ToUnicode CMap or in a Type0 font, the page number, the font's /BaseFont
// and the Unicode text the library's CMaps give for its code, one glyph a
// line: "<page>\t<font>\t<hex code>\t<UTF-16 units in hex, or -"> ".
// scripts/compare-cmap-trace.py sets this beside `mutool draw -F trace`.
//
// Usage: cmap_trace_dump <resource-dir> <file.pdf>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "pdl/adp/document/Init.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/dal/fontkit/CMaps.h"
#include "pdl/io/File.h"
#include "tools/GlyphWalker.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using DAL::FontKit::CIDToUnicodeCMap;
using DAL::FontKit::EncodingCMap;
using DAL::FontKit::ToUnicodeCMap;
using Tools::Hex;
using Tools::Hex16;
using Tools::Printable;

namespace {

// What Font() remembers of one font. While usable is false, Show() prints nothing for the font;
// the CMap pointers that could not be made stay null.
struct FontInfo {
    bool usable = false;
    std::string name;
    ToUnicodeCMap::Ptr toUnicode;
    EncodingCMap::Ptr encoding;
    CIDToUnicodeCMap::Ptr collection;
};

class Dumper : public Tools::GlyphWalker {
public:
    explicit Dumper(ADP::Document& document) : GlyphWalker(document) {}

private:
    // Builds a font's CMaps on its first use and returns the kept entry afterwards. The returned
    // reference stays good while more fonts are added, because a std::map does not move its
    // elements.
    FontInfo& Font(const COS::ConstObjectPtr& reference)
    {
        // An indirect font is keyed by its object number, so 12 0 R gives "12"; a font written
        // directly in the resources has no number and is keyed by its address.
        const std::string key = reference && reference->type == COS::Object::Reference
                                    ? std::to_string(reference->id.objNo)
                                    : std::to_string(reinterpret_cast<std::uintptr_t>(reference.get()));
        auto found = m_Fonts.find(key);
        if (found != m_Fonts.end())
            return found->second;
        // The entry goes in before anything can throw, so a font that fails is remembered as
        // unusable and its error is printed once, not for each string shown in it.
        FontInfo& info = m_Fonts[key];
        if (!reference)
            return info;
        try {
            const ADP::Dictionary_FontPtr font = ADP::Dictionary_Font::Create(m_Document, reference, true);
            if (font.IsEmpty())
                return info;
            // The base name of a Type0 font is its descendant's.
            COS::ConstObjectPtr dictionary = Resolve(reference);
            if (font->subtype == ADP::Dictionary_Font::Subtype::Type0) {
                const COS::ConstObjectPtr descendants = Resolve(dictionary->dictionary.Get("DescendantFonts"));
                if (descendants && descendants->type == COS::Object::Array && descendants->array.Size() > 0)
                    dictionary = Resolve(descendants->array[0]);
            }
            const COS::ConstObjectPtr base =
                dictionary && dictionary->type == COS::Object::Dictionary
                    ? Resolve(dictionary->dictionary.Get("BaseFont"))
                    : COS::ConstObjectPtr();
            info.name = base ? base->text : std::string();
            info.toUnicode = m_CMaps.CreateToUnicodeCMaps(font);
            if (font->subtype == ADP::Dictionary_Font::Subtype::Type0) {
                info.encoding = m_CMaps.CreateEncodingCMaps(font);
                // A failure here must not reach the outer catch, which would leave the font
                // unusable although its other CMaps can still give text.
                try {
                    info.collection = m_CMaps.CreateCIDToUnicodeCMaps(font, info.encoding);
                } catch (const CEL::Errors&) {
                }
            }
            // The collection does not count by itself: it maps CIDs, and only the encoding turns a
            // code into a CID.
            info.usable = info.toUnicode || info.encoding;
        } catch (const CEL::Errors& errors) {
            std::fprintf(stderr, "font %s: %s\n", key.c_str(), Printable(errors).c_str());
        }
        return info;
    }

    void Show(const COS::ConstObjectPtr& reference, const std::string& bytes) override
    {
        const FontInfo& font = Font(reference);
        if (!font.usable)
            return;
        for (std::size_t at = 0; at < bytes.size();) {
            const std::string rest = bytes.substr(at);
            std::size_t length = 1;
            // Without an encoding CMap each code is one byte; a size that cannot be read also
            // falls back to one byte.
            if (font.encoding) {
                try {
                    length = font.encoding->GetCharCodeSize(rest);
                } catch (const CEL::Errors&) {
                    length = 1;
                }
            }
            // The last code may be cut short: with two-byte codes, a string of 5 bytes gives codes
            // of 2, 2 and 1 bytes.
            length = std::min(length, rest.size());
            const std::string code = rest.substr(0, length);
            std::u16string text;
            bool mapped = false;
            // The font's own /ToUnicode is asked first. When it throws, mapped stays false and the
            // lookup below gets its turn.
            if (font.toUnicode) {
                try {
                    std::size_t size = 0;
                    font.toUnicode->CharCode2Unicode(code, size, text);
                    mapped = true;
                } catch (const CEL::Errors&) {
                }
            }
            // The second way to the text takes two steps, code to CID and CID to Unicode, so it
            // needs both CMaps.
            if (!mapped && font.encoding && font.collection) {
                try {
                    std::size_t size = 0;
                    CID cid = 0;
                    font.encoding->CharCode2CID(code, size, cid);
                    font.collection->CID2Unicode(cid, text);
                    mapped = true;
                } catch (const CEL::Errors&) {
                }
            }
            // "-" stands for a code that no lookup could map; mapped is tested rather than the
            // text, which may be empty after a successful lookup.
            std::printf("%d\t%s\t%s\t%s\n", m_Page, font.name.c_str(), Hex(code).c_str(),
                        mapped ? Hex16(text).c_str() : "-");
            at += length;
        }
    }

    DAL::FontKit::CMaps m_CMaps;
    std::map<std::string, FontInfo> m_Fonts;
};

} // namespace

// Exits with 2 for wrong arguments, 3 when the library does not start and 1 when opening or
// walking the document throws. A font that fails is caught in Font() and leaves the status at 0.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <resource-dir> <file.pdf>\n", argv[0]);
        return 2;
    }
    if (!ADP::Initialize({CEL::ToWStr(std::string(argv[1]))}, L"", nullptr, nullptr).empty())
        return 3;
    int status = 0;
    try {
        IO::Stream::Ptr file(new IO::File(CEL::ToWStr(std::string(argv[2])), false, true));
        ADP::Document document(file, COS::SecurityHandler::Ptr(), 0, nullptr);
        // The dumper is a temporary and the document is local to the try block, so both are
        // destroyed before UnInitialize() runs.
        Dumper(document).Run();
    } catch (const CEL::Errors& errors) {
        std::fprintf(stderr, "%s\n", Printable(errors).c_str());
        status = 1;
    }
    ADP::UnInitialize();
    return status;
}
