// Loading a ToUnicode CMap from CMap text: the text from its start, the
// damaged-text fallback that starts at the first section keyword, the
// embedded stream of a font and the named CMaps.
#include "pdl/dal/fontkit/ToUnicodeCMap.h"

#include "pdl/adp/fonts/Stream_Font_ToUnicode.h"
#include "pdl/dal/fontkit/CMapText.h"
#include "pdl/dal/fontkit/EmbeddedCMapText.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

void ToUnicodeCMap::Load(IO::Stream::Ptr stream)
{
    try {
        CMapText::ReadUnicodeCMap(*this, stream, true);
    } catch (const CEL::Errors&) {
        LoadDamaged(stream);
    }
}

void ToUnicodeCMap::LoadDamaged(IO::Stream::Ptr stream)
{
    m_CodespaceRanges.clear();
    m_Mappings.Clear();
    try {
        CMapText::Tokens tokens(stream);
        const std::int64_t end = stream->GetLength() - 1;
        std::int64_t start = -1;
        for (const char* keyword : {"begincodespacerange", "beginbfchar", "beginbfrange"}) {
            const std::int64_t found = stream->FindString(keyword, 0, end, IO::InputStream::Forward);
            if (found >= 0 && (start < 0 || found < start))
                start = found;
        }
        if (start < 0)
            PDL_THROW(ERR_PDF_RESOURCE_DAMAGED);
        tokens.Seek(start);
        CMapText::ReadUnicodeText(tokens, m_CodespaceRanges, m_Mappings, false, CMapText::UseCMapFunc());
    } catch (CEL::Errors& errors) {
        PDL_ADD_BACK(errors, ERR_PDF_RESOURCE_DAMAGED);
        throw;
    }
}

void ToUnicodeCMap::LoadEmbedded(ADP::Memory::SwapablePtr<ADP::Stream_Font_ToUnicode> stream)
{
    LoadEmbeddedText(stream, [this](IO::Stream::Ptr text) { Load(text); });
}

void ToUnicodeCMap::LoadStandard(const std::string& name)
{
    CMapText::LoadNamed(name, {{"Adobe-Identity-UCS2", CMapText::l_AdobeIdentityUCS2CMap}},
                        [this](IO::Stream::Ptr stream) { Load(stream); });
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
