#include "pdl/dal/fontkit/FontType3.h"

#include <algorithm>
#include <map>

#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/fontkit/Encoding.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

namespace {

typedef boost::shared_ptr<const ADP::Content::Operators> ProcPtr;

// The procedure parsed as PDF 1.7 content, not strictly. Data damaged part
// way gives the procedure read before the damage, with a warning; a
// procedure of which nothing can be read gives none, with a warning.
ProcPtr Parse(const ADP::Memory::SwapablePtr<ADP::Stream>& stream, const std::string& name)
{
    try {
        const ADP::Memory::AutoLockPtr pin(stream);
        CEL::Errors damage;
        std::string unkept;
        const std::string& data = stream->m_Data.ReadReadable(damage, unkept);
        if (!damage.empty()) {
            if (data.empty())
                throw damage;
            PDL_ADD_BACK(damage, ERR_PDF_RESOURCE_DAMAGED, name);
            COS::ReportWarning(damage);
        }
        const boost::shared_ptr<const IO::InputStream> input(new IO::ConstStringBuffer(data));
        boost::shared_ptr<ADP::Content::Operators> operators(new ADP::Content::Operators);
        ADP::Content::Load(input, 7, false, *operators, true);
        return operators;
    } catch (CEL::Errors& errors) {
        PDL_ADD_BACK(errors, ERR_PDF_RESOURCE_DAMAGED, name);
        COS::ReportWarning(errors);
        return ProcPtr();
    }
}

} // namespace

FontType3::FontType3(boost::shared_ptr<std::uint64_t> useCounter, CMaps& cmaps, ADP::Dictionary_FontPtr font,
                     FreeType::Library::Ptr library, const SystemFontMatcher& systemFont)
    : SimpleFont(useCounter, cmaps, font, library, systemFont)
{
    const ADP::Memory::AutoLockPtr pin(m_Font);
    const std::map<std::string, ADP::Memory::SwapablePtr<ADP::Stream> >& procs = m_Font->CharProcs.Entries;
    // A font without glyph procedures (no /CharProcs, an empty one, or one
    // whose entries name nothing) still gives its codes' text and widths, as
    // other readers give them; it draws nothing.
    if (procs.empty()) {
        CEL::Errors damage;
        PDL_ADD_BACK(damage, ERR_PDF_RESOURCE_DAMAGED, "CharProcs");
        COS::ReportWarning(damage);
    }
    const WidthInputs inputs = ReadWidthInputs();
    const double missingWidth = inputs.hasMissingWidth ? inputs.missingWidth : 0.0;
    const TextEnc* base = BaseTable(false);
    const std::map<std::uint8_t, std::string> differences = ReadDifferences();
    const double a = m_Font->FontMatrix[0];
    const double c = m_Font->FontMatrix[2];

    for (unsigned code = 0; code < 256; ++code) {
        std::string name = GlyphNameOf(code, differences, base);

        double w = missingWidth;
        if (!inputs.widths.empty() && inputs.firstChar <= code && code <= inputs.lastChar &&
            code - inputs.firstChar < inputs.widths.size())
            w = inputs.widths[code - inputs.firstChar];

        CodeEntry& entry = m_Codes[code];
        entry.gid = 0;
        entry.unicode = UnicodeOf(code, name, false);
        // A glyph name that gives no character (the bare numbers "65", "66"
        // some makers give their glyphs) leaves the code standing for itself.
        if (entry.unicode.empty() && name != ".notdef")
            entry.unicode.assign(1, static_cast<char16_t>(code));
        // The horizontal extent of the glyph-space box (0, 0)-(w, 1) in text
        // space; never negative, whatever the sign of w.
        const double xs[] = {0.0, a * w, c, a * w + c};
        entry.width = *std::max_element(xs, xs + 4) - *std::min_element(xs, xs + 4);

        if (!name.empty() && procs.find(name) != procs.end())
            m_GlyphNames[code] = std::move(name);
    }
}

FontType3::~FontType3() = default;

bool FontType3::GetBoundingBox(RectAltTS& box) const
{
    if (m_Font.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const ADP::Memory::AutoLockPtr pin(m_Font);
    const std::array<double, 6>& m = m_Font->FontMatrix;
    const std::array<double, 4>& b = m_Font->FontBBox;
    const double corners[4][2] = {{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}};
    double xs[4];
    double ys[4];
    for (int i = 0; i < 4; ++i) {
        xs[i] = m[0] * corners[i][0] + m[2] * corners[i][1] + m[4];
        ys[i] = m[1] * corners[i][0] + m[3] * corners[i][1] + m[5];
    }
    box.x1 = *std::min_element(xs, xs + 4);
    box.y1 = *std::min_element(ys, ys + 4);
    box.x2 = *std::max_element(xs, xs + 4);
    box.y2 = *std::max_element(ys, ys + 4);
    if (!(box.x1 < box.x2) || !(box.y1 < box.y2))
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return false;
}

FreeType::Face::Ptr FontType3::GetFace() const { PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION); }

FreeType::GID FontType3::GetGID(const std::string&) const { PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION); }

boost::shared_ptr<const ADP::Content::Operators> FontType3::GetCharProc(const std::string& codes) const
{
    if (codes.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    UpdateTimeStamp();
    const unsigned code = static_cast<unsigned char>(codes[0]);
    if (!m_GlyphRead[code]) {
        m_GlyphRead[code] = true;
        const std::string& name = m_GlyphNames[code];
        if (!name.empty()) {
            // Codes that share a name share its parsed procedure: the lists
            // are never changed, and each stream is parsed once.
            const auto done = m_Parsed.find(name);
            if (done != m_Parsed.end()) {
                m_GlyphProcs[code] = done->second;
            } else {
                ADP::Memory::SwapablePtr<ADP::Stream> stream;
                {
                    const ADP::Memory::AutoLockPtr pin(m_Font);
                    const auto& procs = m_Font->CharProcs.Entries;
                    const auto proc = procs.find(name);
                    if (proc != procs.end())
                        stream = proc->second;
                }
                m_GlyphProcs[code] = m_Parsed[name] = Parse(stream, name);
            }
        }
    }
    const ProcPtr& proc = m_GlyphProcs[code];
    if (!proc)
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return proc;
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
