#pragma once
// An encoding CMap of a composite (Type0) font: character codes (one or
// more bytes from the front of a text string) to CIDs and back, with its
// writing mode and the character collection it declares. Loaded once from a
// predefined CMap (Identity-H and Identity-V built in, the others from the
// folder "CMaps") or an embedded CMap stream, then only read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pdl/dal/fontkit/ChainedCMap.h"
#include "pdl/dal/fontkit/CMapRecords.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace CEL {
class Errors;
}
namespace PDL {
namespace ADP {
class Stream_CMap;
namespace Memory {
template <class T>
class SwapablePtr;
}
} // namespace ADP

namespace DAL {
namespace FontKit {

class EncodingCMap : public ChainedCMap<EncodingCMap> {
public:
    EncodingCMap() = default;
    ~EncodingCMap() override = default;

    // Reads a CMap program. Any failure: its entries followed by
    // "PDL::ERR_PDF_RESOURCE_DAMAGED"; what was read before stays.
    void Load(IO::Stream::Ptr stream);
    // Reads a CMap program of a document, keeping what parses: entries that
    // fail to read are left out, data that ends early ends the program, a
    // base the resources lack is none. A program so damaged is reported as a
    // warning (its first failure followed by "PDL::ERR_PDF_RESOURCE_DAMAGED")
    // and reads the codes it does not map as Identity: a code in its code
    // space by its value, another through Identity-H (Identity-V when it
    // writes vertically) as its base, unless it has a base of its own.
    void LoadLenient(IO::Stream::Ptr stream);
    // "Identity-H", "Identity-V" (built in) or the file of that name in the
    // folder "CMaps". Empty: "PDL::ERR_WRONG_PARAM"; none:
    // "PDL::ERR_OBJECT_NOT_FOUND".
    void LoadStandard(const std::string& name);
    // LoadLenient over the stream's decoded data, pinned meanwhile; data
    // that cannot be decoded fails with its errors followed by
    // "PDL::ERR_PDF_RESOURCE_DAMAGED".
    void LoadEmbedded(ADP::Memory::SwapablePtr<ADP::Stream_CMap> stream);

    // The length of the code at the front of `bytes`. Empty:
    // "PDL::ERR_WRONG_PARAM"; unknown to the chain: "PDL::ERR_OBJECT_NOT_FOUND".
    std::size_t GetCharCodeSize(const std::string& bytes) const;
    // The CID and length of the code at the front of `bytes`. A code in a
    // code-space range of a CMap without a mapping sets `length` and fails
    // with "PDL::ERR_CANNOT_MAP_CHARACTER" (its bases are not asked);
    // unknown to the chain: the same error, `length` unchanged.
    void CharCode2CID(const std::string& bytes, std::size_t& length, PDL::CID& cid) const;
    // A code for the CID. CID 0: "PDL::ERR_WRONG_PARAM"; none in the chain:
    // "PDL::ERR_CANNOT_MAP_CHARACTER".
    void CID2CharCode(PDL::CID cid, std::string& code) const;
    // This CMap's own writing mode; the base is not asked.
    bool IsHorWriteMode() const { return m_Horizontal; }
    // The length of the longest code of the chain's mappings and code-space
    // ranges: its answers depend on that many bytes at most.
    std::size_t LongestCode() const;

    bool m_Horizontal = true;
    // Read by LoadLenient with damage: codes of its code space that it does
    // not map are their own CIDs.
    bool m_Damaged = false;
    std::vector<CIDChar> m_CIDChars;
    std::vector<CIDRange> m_CIDRanges;
    std::vector<CIDRange> m_NotdefRanges;

private:
    // What the chain answered for a code: its length, and its CID when it
    // maps to one.
    struct Answer {
        PDL::CID cid = 0;
        std::uint8_t length = 0;
        bool sized = false;
        bool mapped = false;
    };
    // The answers for the strings that begin with one byte: that byte alone,
    // and that byte followed by each second byte.
    struct Page {
        Answer alone;
        std::array<Answer, 256> second;
    };

    // Where the answer for `bytes` (not empty) is kept: the chain's answer
    // depends on as many first bytes as its longest code has, and the
    // answers of codes met are kept by those bytes (failures are not kept):
    // in pages for codes of up to two bytes, by the bytes' value for codes
    // of up to seven (kMaxKeptLong answers at most). Null otherwise. The
    // answers go when the base changes.
    Answer* Kept(const std::string& bytes) const;
    static const std::size_t kMaxKeptLong = 1 << 14;

    mutable bool m_KeptKnown = false;
    mutable const EncodingCMap* m_KeptBase = nullptr;
    mutable std::size_t m_LongestCode = 0;
    mutable std::array<std::unique_ptr<Page>, 256> m_Kept;
    mutable std::unordered_map<std::uint64_t, Answer> m_KeptLong;

    // The length of this CMap's own first mapping or code-space range that
    // matches `bytes`, in the order cidchar, cidrange, notdefrange,
    // code-space; 0 when none does. `mapped` tells a mapping, whose CID is
    // set, from a code-space range.
    std::size_t Match(const std::string& bytes, PDL::CID& cid, bool& mapped) const;

    // Where Match finds the first entry that matches without walking every
    // one: the first cidchar of each code, and for each first byte the
    // ranges (in their order) whose first bytes span it. Made on the first
    // match for the entries there are then, and made again when their
    // numbers change; ranges spanning more than kMaxIndexedSpans first
    // bytes in all are walked instead.
    struct MatchIndex {
        std::size_t chars = 0;
        std::size_t ranges[2] = {0, 0};
        // By code (CodeKey), the first cidchar of it.
        std::vector<std::pair<std::uint64_t, std::uint32_t> > firstChar;
        bool rangesIndexed = false;
        std::array<std::vector<std::uint32_t>, 256> rangesByByte[2];
    };
    static const std::size_t kMaxIndexedSpans = 1 << 20;
    // CMaps of more entries than this are matched through the index.
    static const std::size_t kIndexedEntries = 64;
    const MatchIndex& Index() const;
    mutable std::unique_ptr<MatchIndex> m_Index;

    // The loaders' body. Without `damage` the first failure passes on; with
    // it, failures of entries are kept there and the entry left out.
    void Read(IO::Stream::Ptr stream, CEL::Errors* damage);
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
