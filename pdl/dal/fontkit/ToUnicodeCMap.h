#pragma once
// A ToUnicode CMap: character codes to UTF-16 text and back, with a chain of
// base CMaps consulted when this one has no answer. Loaded once from CMap
// text (a font's /ToUnicode stream, or a named CMap), then only read.
#include <cstddef>
#include <string>

#include "pdl/dal/fontkit/BFMappings.h"
#include "pdl/dal/fontkit/ChainedCMap.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Stream_Font_ToUnicode;
namespace Memory {
template <class T>
class SwapablePtr;
}
} // namespace ADP

namespace DAL {
namespace FontKit {

class ToUnicodeCMap : public ChainedCMap<ToUnicodeCMap> {
public:
    ToUnicodeCMap() = default;
    ~ToUnicodeCMap() override = default;

    // Reads CMap text from its start; on any failure it reads it again with
    // LoadDamaged, whose outcome is the result.
    void Load(IO::Stream::Ptr stream);
    // Reads the text from its first section keyword, without "usecmap".
    // Every failure gets "PDL::ERR_PDF_RESOURCE_DAMAGED" appended.
    void LoadDamaged(IO::Stream::Ptr stream);
    // Load over the decoded data of the stream, pinned meanwhile. Data that
    // cannot be decoded is a damaged resource: the decoder's errors followed
    // by "PDL::ERR_PDF_RESOURCE_DAMAGED".
    void LoadEmbedded(ADP::Memory::SwapablePtr<ADP::Stream_Font_ToUnicode> stream);
    // "Adobe-Identity-UCS2" (built in), or the file of that name in the
    // folder "CMaps". Empty name: "PDL::ERR_WRONG_PARAM"; no such CMap:
    // "PDL::ERR_OBJECT_NOT_FOUND".
    void LoadStandard(const std::string& name);

    // The length of the code `codes` begins with. Empty: "PDL::ERR_WRONG_PARAM";
    // unknown to the whole chain: "PDL::ERR_OBJECT_NOT_FOUND".
    std::size_t GetCharCodeSize(const std::string& codes) const;
    // The text of the code `codes` begins with. `size` in: the length a
    // bfchar must have (0: any); out: the code's length. A code in a
    // code-space range of a CMap without a mapping sets `size` and fails
    // with "PDL::ERR_CANNOT_MAP_CHARACTER" (its bases are not asked); unknown
    // to the whole chain: the same error, `size` unchanged.
    void CharCode2Unicode(const std::string& codes, std::size_t& size, std::u16string& text) const;
    // The same without the error for a code that has no text: false (and
    // `size` as above) where CharCode2Unicode fails with
    // "PDL::ERR_CANNOT_MAP_CHARACTER". Font models ask it for every code of
    // a font, most of which a subset's CMap does not map.
    bool FindUnicode(const std::string& codes, std::size_t& size, std::u16string& text) const;
    // The code for the text at the start of `text`; `size` gets the units
    // used. Empty: "PDL::ERR_WRONG_PARAM"; no mapping in the chain:
    // "PDL::ERR_CANNOT_MAP_CHARACTER".
    void Unicode2CharCode(const std::u16string& text, std::size_t& size, std::string& codes) const;

    BFMappings m_Mappings;
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
