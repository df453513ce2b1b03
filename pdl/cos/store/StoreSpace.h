#pragma once
// Where the texts of a temporary store lie in its files, and the free space
// they leave: the placed texts in order of place (file, then offset) and the
// holes between them indexed by size, so that placing, finding neighbours and
// dropping a text cost a logarithm of the number of texts.
//
// Placement takes the smallest hole that holds the text, the lowest place
// among equal ones. Holes are the gaps between two texts of one file and the
// room after the last text of a file, where text placed after another must
// end below kPlacedEndLimit. The space in front of the first text of a file
// is never a hole. Only when no hole fits does text go to offset 0 of a file
// without texts: file 0, or a file between two used ones that follows a used
// one, else a new file after all others (even when unused files exist).
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "pdl/cos/ObjID.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class StoreSpace {
public:
    // What a placed text is, for the one who stores and reads it.
    enum class Form : std::uint8_t { Object, Plain, Stream };
    // One placed text.
    struct Entry {
        ObjID m_ID;
        std::uint8_t m_FileIndex;
        std::int64_t m_Offset;
        std::int64_t m_Length;
        Form m_Form = Form::Object;
    };
    struct PlaceOrder {
        bool operator()(const Entry& a, const Entry& b) const
        {
            return a.m_FileIndex != b.m_FileIndex ? a.m_FileIndex < b.m_FileIndex : a.m_Offset < b.m_Offset;
        }
    };
    typedef std::set<Entry, PlaceOrder> Entries;
    typedef Entries::const_iterator Iterator;

    // Where new text goes: the file (equal to the number of files when a new
    // one must be added) and the offset in it.
    struct Place {
        std::size_t fileIndex;
        std::int64_t offset;
    };

    // Text placed after another text must end below this offset of its file;
    // only text at offset 0 of a file may be longer.
    static constexpr std::int64_t kPlacedEndLimit = 2147483648LL;

    // The place for text of `length` bytes in a store of `fileCount` files.
    Place FindPlace(std::uint64_t length, std::size_t fileCount) const;
    // Enters a text; it must lie in free space and not be empty, else
    // "PDL::ERR_INCONSISTENCY" and nothing changes.
    Iterator Insert(const Entry& entry);
    // Drops a text: its bytes become free space.
    void Erase(Iterator entry);
    void Clear();

    const Entries& GetEntries() const { return m_Entries; }
    std::size_t Size() const { return m_Entries.size(); }

private:
    struct Hole {
        std::uint64_t capacity;
        std::uint8_t fileIndex;
        std::int64_t offset;
        bool operator<(const Hole& other) const;
    };
    // The hole after `entry` when `next` follows it in place order; its
    // capacity is 0 when there is none.
    Hole HoleAfter(const Entry& entry, Iterator next) const;
    void AddHole(const Hole& hole);
    void RemoveHole(const Hole& hole);

    Entries m_Entries;
    std::set<Hole> m_Holes;
    // Texts per file index.
    std::vector<std::size_t> m_FileCounts;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
