#pragma once
// The font model: one object per font dictionary of a document, answering
// how the font's character codes map to Unicode text, widths and glyphs.
// The base resolves the descriptor, opens the font program (the embedded
// one, else the installed substitute the caller's matcher names) as a
// FreeType face, fixes the base name and the ToUnicode chain, and turns
// whole code strings into text and back through the per-code operations of
// its subclasses (SimpleFont with FontType1, FontTrueType and FontType3;
// FontType0).
//
// Every per-code operation looks only at the first code of its argument;
// callers step through a string by the length the model reports.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/fonts/Dictionary_FontDescriptor.h"
#include "pdl/dal/fontkit/ToUnicodeCMap.h"
#include "pdl/freetype/Face.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {
class Operators;
} // namespace Content
} // namespace ADP
namespace DAL {
namespace FontKit {

class CMaps;
class MetricsFace;

// A character's name in error data: "U+" and at least four hex digits.
std::wstring UnicodeName(char32_t c);

class BasicFont : private boost::noncopyable {
public:
    typedef boost::shared_ptr<BasicFont> Ptr;
    // Gives the name and file path of the installed font that stands in for
    // the model's font. Asked at most once per model, and only when the
    // substitute is needed: matching may build the installed-font index.
    typedef std::function<void(std::string& name, std::wstring& path)> SystemFontMatcher;

    // A matcher that gives the name and path as they stand.
    static SystemFontMatcher FixedMatch(const std::string& name, const std::wstring& path);

    // Font descriptor /Flags values.
    enum Flag : std::uint32_t {
        FixedPitch = 1,
        Serif = 2,
        Symbolic = 4,
        Script = 8,
        Nonsymbolic = 32,
        Italic = 64,
        AllCap = 65536,
        SmallCap = 131072,
        ForceBold = 262144
    };

    virtual ~BasicFont();

    // Number of bytes of the first code.
    virtual std::size_t GetCharCodeSize(const std::string& codes) const = 0;
    // The text of the first code and the number of bytes it took (at least
    // 1). Empty codes: "PDL::ERR_WRONG_PARAM".
    virtual std::size_t GetU16Code(const std::string& codes, std::u16string& text) const = 0;
    // The code whose text starts `text` and the number of units it covers
    // (at least 1). None, or one of width 0: "PDL::ERR_CANNOT_MAP_CHARACTER";
    // empty text: "PDL::ERR_WRONG_PARAM".
    virtual std::size_t GetCharCode(const std::u16string& text, std::string& codes) const = 0;
    // Advance of the first code in text space for a font size of 1.
    virtual double GetWidth(const std::string& codes) const = 0;
    // The font bounding box in text space for a font size of 1: true when it
    // comes from the font program, false from the descriptor's /FontBBox.
    // Neither usable: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    virtual bool GetBoundingBox(RectAltTS& box) const;
    virtual bool IsHorWriteMode() const = 0;
    // The installed font matched for the font, embedded or not; the first
    // call of a model whose face is embedded runs the matcher, whose errors
    // pass on (the next call asks again).
    virtual void GetSystemFontMatch(std::string& name, std::wstring& path) const;
    // The face that draws the glyphs. A font read from the metrics of its
    // missing face (below): that face's "PDL::ERR_MISSING_RESOURCE".
    virtual FreeType::Face::Ptr GetFace() const = 0;
    virtual FreeType::GID GetGID(const std::string& codes) const = 0;
    // For a code whose glyph GetFace's face lacks (GetGID gives 0): the glyph
    // in a second face, which `face` is set to (kept as long as the model);
    // 0, and `face` empty, where there is none. The base: none (Type0 fonts
    // of the CJK collections have one, FontType0.h).
    virtual FreeType::GID GetFallbackGlyph(const std::string& codes, FreeType::Face::Ptr& face) const;
    // Type 1 only; the base: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    virtual std::string GetCharName(const std::string& codes) const;
    // Type 3 only; the base: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    virtual boost::shared_ptr<const ADP::Content::Operators> GetCharProc(const std::string& codes) const;
    // Vertical writing: the position vector of the first code's glyph, in
    // text space for a font size of 1 (the glyph is drawn moved by minus
    // it). The base, and any font written horizontally: (0, 0).
    virtual void GetVerticalOrigin(const std::string& codes, double& vx, double& vy) const;

    // The use clock: adds 1 to the cache's counter and keeps the new value.
    void UpdateTimeStamp() const;
    std::uint64_t GetTimeStamp() const { return m_Stamp; }

    // 0 Type1, 1 MMType1, 2 TrueType, 3 Type3, 4 Type0.
    int GetFontType() const;
    std::string GetBaseFontName() const;
    // Whether the descriptor holds a font program, readable or not.
    bool IsEmbedded() const { return m_Embedded; }
    // A value outside Flag: "PDL::ERR_WRONG_PARAM" with the value.
    bool IsFlagSet(std::uint32_t flag) const;
    // Whether the texts of the codes are guesses that nothing in the file or
    // the face bears out (FontTrueType.h): text written in the font may
    // show glyphs of other characters.
    bool GuessesTextOfCodes() const { return m_TextGuessed; }

    std::u16string GetU16Codes(std::string codes) const;
    // The codes of the text; letters of a Latin ligature that the font has
    // no codes for one by one take the ligature's code when it has one.
    std::string GetCharCodes(std::u16string text) const;

    // The code of a space (GetCharCode of " "), found once and kept: false,
    // and an empty code, when the font has none (the answer of
    // "PDL::ERR_CANNOT_MAP_CHARACTER", kept too); other errors pass on and
    // are met again by the next call.
    bool GetSpaceCode(std::string& code) const;
    // How often the space code was looked for (for tests).
    std::size_t GetSpaceLookups() const { return m_SpaceLookups; }

    // /BaseFont as stored (a subset tag included), else the descriptor's
    // /FontName; for Type0 fonts those of the first descendant, then the
    // font's own /BaseFont (alone when it has no first descendant). May be
    // empty. An empty handle: "PDL::ERR_WRONG_PARAM".
    static std::string GetBaseFontName(ADP::Dictionary_FontPtr font);
    // The font's descriptor, for Type0 fonts that of the first descendant;
    // empty when there is none (also for a Type0 font without a first
    // descendant). An empty handle: "PDL::ERR_WRONG_PARAM"; a descriptor that
    // does not read as one (the font dictionary itself, for one): its errors
    // followed by "PDL::ERR_PDF_RESOURCE_DAMAGED".
    static ADP::Dictionary_FontDescriptorPtr GetDescriptor(ADP::Dictionary_FontPtr font);
    // GetDescriptor, except that a descriptor that does not read is left out
    // (an empty handle) with a warning of its errors followed by
    // "PDL::ERR_PDF_RESOURCE_DAMAGED".
    static ADP::Dictionary_FontDescriptorPtr GetUsableDescriptor(ADP::Dictionary_FontPtr font);
    // A Type0 font whose /DescendantFonts gives no CIDFont (a [null] array).
    static bool LacksDescendant(const ADP::Dictionary_FontPtr& font);

    // The Latin ligatures ff, fi, fl, ffi, ffl and st: the code point of a
    // text that is exactly one of them (else false and 0), and the letters
    // of such a code point (else false and an empty text). An empty text or
    // the code point 0: "PDL::ERR_WRONG_PARAM".
    static bool UnicodeMultipleToSingle(const std::u16string& text, std::uint16_t& code);
    static bool UnicodeSingleToMultiple(std::uint16_t code, std::u16string& text);

protected:
    // The use counter, the document's CMap factory, the font, the FreeType
    // library and the matcher of the installed font that stands in for it,
    // run only when no embedded program opens. A null counter, library or
    // matcher, or an empty font: "PDL::ERR_WRONG_PARAM". A Type0 font
    // without a first descendant gets no face. Errors of
    // the matcher, of reading the installed font and of the ToUnicode chain
    // pass on (a damaged map is none: see CMaps), but for a font whose
    // missing face is a shipped face (a standard font's, a Liberation face,
    // Nimbus Sans Narrow), which reads from the metrics of that face
    // (m_Metrics). A descriptor that does not read is left out with a
    // warning, a broken embedded program silently: the installed font
    // serves instead. A program whose data
    // breaks off is used as far as it decodes, with a warning, when its
    // tables lie within what decoded.
    BasicFont(boost::shared_ptr<std::uint64_t> useCounter, CMaps& cmaps, ADP::Dictionary_FontPtr font,
              FreeType::Library::Ptr library, const SystemFontMatcher& systemFont);

    ADP::Dictionary_FontPtr m_Font;
    ADP::Dictionary_FontDescriptorPtr m_Descriptor;
    FreeType::Face::Ptr m_Face;
    bool m_Embedded = false;
    bool m_FaceFromEmbedded = false;
    bool m_TextGuessed = false;
    std::string m_BaseFontName;
    ToUnicodeCMap::Ptr m_ToUnicode;

    // A font that is not embedded and whose face, a shipped face, is
    // missing: the metrics of that face (no m_Face), and the error that says
    // which file and package are missing, for what needs the face.
    std::unique_ptr<MetricsFace> m_Metrics;
    CEL::Errors m_MissingFace;

    // The face of an installed font file, its Unicode charmap active where
    // it has one. Errors of reading the file pass on.
    FreeType::Face::Ptr OpenInstalledFace(const std::wstring& path) const;

    // The glyph of a Unicode value in the face's Unicode charmap (a
    // FreeType::Face, or the MetricsFace of a missing one): the active one
    // when it is Unicode, else the first, selected for the lookup alone; 0
    // when it maps no such value.
    template <class Face>
    static FreeType::GID GlyphOfUnicode(Face& face, std::uint32_t value)
    {
        typedef FreeType::Face::Encoding Charmap;
        if (face.CharmapEncodingIs(Charmap::Unicode))
            return face.GetGID(static_cast<unsigned long>(value));
        const std::int32_t active = face.GetCharmapNo();
        FreeType::GID gid = 0;
        if (face.SetCharmap(Charmap::Unicode))
            gid = face.GetGID(static_cast<unsigned long>(value));
        face.SetCharmapNo(active);
        return gid;
    }

private:
    // The descriptor's handle as GetDescriptor finds it, not yet read.
    static ADP::Dictionary_FontDescriptorPtr DescriptorHandle(ADP::Dictionary_FontPtr font);
    // A face over bytes that live exactly as long as the face.
    FreeType::Face::Ptr OpenFace(std::string bytes) const;
    void OpenEmbeddedProgram();
    void OpenSystemFont();
    // The steps of GetCharCodes; with `ligatures`, EncodeLigature first.
    std::string EncodeText(const std::u16string& text, bool ligatures) const;
    // At `at`, the letters of a Latin ligature the font cannot show one by
    // one but has the ligature of: its code, and `at` moved past them.
    bool EncodeLigature(const std::u16string& text, std::size_t& at, std::string& code) const;
    // Runs the matcher unless it has answered before; its answer is kept.
    void MatchSystemFont() const;

    boost::shared_ptr<std::uint64_t> m_UseCounter;
    mutable std::uint64_t m_Stamp = 0;
    FreeType::Library::Ptr m_Library;
    SystemFontMatcher m_Matcher;
    mutable bool m_Matched = false;
    mutable std::string m_SystemFontName;
    mutable std::wstring m_SystemFontPath;
    // The space code once looked for: 0 not yet, 1 found, 2 none.
    mutable int m_SpaceKnown = 0;
    mutable std::string m_SpaceCode;
    mutable std::size_t m_SpaceLookups = 0;
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
