#pragma once
// One entry of a document's cross-reference table: whether the object number
// is in use, its generation, and where the object lives (a byte offset in the
// file, or an index inside an object stream).
#include <cstdint>

#include "pdl/cos/ObjID.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class CRTEntry {
public:
    // FreedCompressed: the entry was freed while its object sat in an object
    // stream of the file. Created: the number was handed out for a new
    // object after the document was read, so no object of the bytes read
    // can mean it.
    enum Flag : std::uint8_t { InUse = 2, Modified = 4, FreedCompressed = 8, Created = 16 };

    // The position is the byte offset when `container` is 0, otherwise the
    // index inside object stream `container`, of which the low 32 bits count.
    CRTEntry(const ObjID& id, ObjNo container, std::int64_t position, bool inUse, bool modified)
        : m_Flags(static_cast<std::uint8_t>((inUse ? InUse : 0) | (modified ? Modified : 0))),
          m_ID(id),
          m_Container(container),
          m_Position(0)
    {
        SetPosition(position);
    }
    CRTEntry(const CRTEntry& other) = default;
    CRTEntry& operator=(const CRTEntry& other) = default;

    // Flags take no part in the comparison.
    bool operator==(const CRTEntry& other) const;
    bool operator!=(const CRTEntry& other) const { return !(*this == other); }

    bool IsInUse() const { return (m_Flags & InUse) != 0; }
    bool NotInUse() const { return !IsInUse(); }
    bool IsModified() const { return (m_Flags & Modified) != 0; }
    bool NotModified() const { return !IsModified(); }
    void SetInUse() { m_Flags = static_cast<std::uint8_t>(m_Flags | InUse); }
    void ClearInUse() { m_Flags = static_cast<std::uint8_t>(m_Flags & ~InUse); }
    void SetModified() { m_Flags = static_cast<std::uint8_t>(m_Flags | Modified); }
    void ClearModified() { m_Flags = static_cast<std::uint8_t>(m_Flags & ~Modified); }
    bool IsCreated() const { return (m_Flags & Created) != 0; }
    void SetCreated() { m_Flags = static_cast<std::uint8_t>(m_Flags | Created); }

    // Byte offset of a direct object (container 0).
    std::int64_t GetOffset() const { return m_Position; }
    // Index of a compressed object inside its object stream.
    std::uint32_t GetIndex() const { return static_cast<std::uint32_t>(m_Position); }
    // Sets the offset or, with a container, the index from the low 32 bits.
    void SetPosition(std::int64_t position)
    {
        m_Position = m_Container == 0 ? position : static_cast<std::int64_t>(static_cast<std::uint32_t>(position));
    }

    // Orders entries by object number.
    static bool Compare(const CRTEntry& a, const CRTEntry& b) { return a.m_ID.objNo < b.m_ID.objNo; }

    std::uint8_t m_Flags;
    ObjID m_ID;
    ObjNo m_Container;
    // Offset or index as m_Container selects; an index is stored zero-extended.
    std::int64_t m_Position;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
