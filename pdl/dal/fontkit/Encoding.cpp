#include "pdl/dal/fontkit/Encoding.h"

#include <algorithm>
#include <cstring>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

void TextEnc::Index() const
{
    ByName* index = new ByName;
    std::int32_t* firstIndex = index->firstIndex;
    for (int b = 0; b < 256; ++b) {
        firstIndex[b] = -1;
        index->groupBegin[b] = 0;
        index->groupEnd[b] = 0;
    }
    // One pass: the first record of each first byte is the one kept.
    for (std::int32_t i = 0;; ++i) {
        const char* name = Name(i);
        if (!name) {
            if (m_Table[i].code == 0)
                break;
            continue;
        }
        const unsigned char b = static_cast<unsigned char>(name[0]);
        if (b >= 32 && b < 128 && firstIndex[b] < 0)
            firstIndex[b] = i;
    }
    // A lookup reads from the first record of its byte up to the next
    // separator: those records' positions, sorted by name (stable, so that
    // the first of one name in the table comes first), each byte's apart.
    std::size_t total = 0;
    std::int32_t ends[256] = {};
    for (int b = 0; b < 256; ++b) {
        std::int32_t end = firstIndex[b];
        if (end < 0)
            continue;
        while (m_Table[end].name != kNoName)
            ++end;
        ends[b] = end;
        total += std::size_t(end - firstIndex[b]);
    }
    std::int32_t* byName = new std::int32_t[total + 1];
    std::int32_t next = 0;
    for (int b = 0; b < 256; ++b) {
        const std::int32_t start = firstIndex[b];
        if (start < 0)
            continue;
        index->groupBegin[b] = next;
        for (std::int32_t i = start; i < ends[b]; ++i)
            byName[next++] = i;
        index->groupEnd[b] = next;
        // The generated tables keep each group in this order already: a
        // check of neighbours costs a comparison a record, the sort twenty.
        const auto byBytes = [this](std::int32_t x, std::int32_t y) { return std::strcmp(Name(x), Name(y)) < 0; };
        if (!std::is_sorted(byName + index->groupBegin[b], byName + next, byBytes))
            std::stable_sort(byName + index->groupBegin[b], byName + next, byBytes);
    }
    index->positions = byName;
    m_ByName = index;
}

bool TextEnc::GetCode(const std::string& name, unsigned short& code) const
{
    code = 0;
    if (!m_Table)
        return false;
    std::call_once(m_Indexed, [this] { Index(); });
    const ByName& index = *m_ByName;
    const unsigned char first = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
    const std::int32_t start = index.firstIndex[first];
    // No record's name holds a zero byte.
    if (start < 0 || name.find('\0') != std::string::npos)
        return false;
    const char* wanted = name.c_str();
    const std::int32_t* begin = index.positions + index.groupBegin[first];
    const std::int32_t* end = index.positions + index.groupEnd[first];
    const std::int32_t* found = std::lower_bound(begin, end, wanted, [this](std::int32_t i, const char* key) {
        return std::strcmp(Name(i), key) < 0;
    });
    if (found == end || std::strcmp(Name(*found), wanted) != 0)
        return false;
    code = m_Table[*found].code;
    return true;
}

void TextEnc::IndexCodes() const
{
    std::int32_t* firstOfCode = new std::int32_t[256];
    for (int c = 0; c < 256; ++c)
        firstOfCode[c] = -1;
    for (std::int32_t i = 0;; ++i) {
        if (!Name(i)) {
            if (m_Table[i].code == 0)
                break;
            continue;
        }
        const std::uint16_t code = m_Table[i].code;
        if (code < 256 && firstOfCode[code] < 0)
            firstOfCode[code] = i;
    }
    m_FirstOfCode = firstOfCode;
}

bool TextEnc::GetName(unsigned short code, std::string& name) const
{
    if (!m_Table)
        return false;
    if (code < 256) {
        std::call_once(m_CodesIndexed, [this] { IndexCodes(); });
        const std::int32_t first = m_FirstOfCode[code];
        if (first < 0)
            return false;
        name = Name(first);
        return true;
    }
    for (std::int32_t i = 0;; ++i) {
        const char* recordName = Name(i);
        if (!recordName) {
            if (m_Table[i].code == 0)
                return false;
            continue;
        }
        if (m_Table[i].code == code) {
            name = recordName;
            return true;
        }
    }
}

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
