#pragma once
// What the searches of the tokens over one content work out in a forward
// pass over its operator list, made within a read scope of the content
// (Content::ReadScope) and kept until the content changes: the elements by
// position, the operator in effect for each graphics-state parameter after
// each element, the last gs of the save level after each element, the
// text line matrix before each element, and the last font looked up. Each
// part is filled on first use; the whole index is made anew when the list
// changes, except through the edits that leave its answers as they were
// (Carry, Insert).
// An answer that only the walk over the list can give (it fails there) is
// marked, and the walk gives it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CEL/Matrix.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/dal/Content.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class ContentIndex {
public:
    typedef ADP::Content::Operators::iterator OpIt;
    // Positions stand in 32 bits; these two values are not positions.
    static constexpr std::uint32_t None = 0xFFFFFFFF;
    static constexpr std::uint32_t Walk = 0xFFFFFFFE;
    // The room beyond the list's elements that each part with an entry per
    // element is made with: the insertions the index follows come in runs
    // (a new path's operators), and the first would otherwise move every
    // part to a larger block.
    static constexpr std::size_t kRoom = 64;
    // A part with an entry per element, each `value`, made with that room.
    template <class T>
    static std::vector<T> NewPart(std::size_t elements, const T& value = T())
    {
        std::vector<T> part;
        part.reserve(elements + kRoom);
        part.resize(elements, value);
        return part;
    }

    // An element without operator, or a list too long for 32-bit positions,
    // leaves the index unusable: every answer is then walked.
    explicit ContentIndex(Content& content);
    ContentIndex(const ContentIndex&) = delete;
    ContentIndex& operator=(const ContentIndex&) = delete;

    // Made for the list as it is now (asked at every search in a scope).
    bool Fits(const Content& content) const
    {
        return m_Revision == content.GetRevision() && m_Size == content.OperatorList.size();
    }
    // The position of an element of the list (the end: none).
    bool Find(const OpIt& it, std::uint32_t& at) const;

    // An index kept through an edit that leaves its answers as they were,
    // so that the next read scope need not walk the list again. Each is
    // called right after the edit, on an index that fitted just before it.
    //
    // A TJ changed in place: its type, and with it every answer, stays.
    void Carry(const Content& content);
    // `inserted` was put before the element at `at` (or last, when `at` is
    // the count), an operator that sets nothing the index answers: a path
    // construction or painting operator. The elements from `at` on move on
    // by one. False, leaving the index stale, for any other operator, an
    // insertion before the first element or far from the end, or an
    // unusable index.
    bool Insert(const Content& content, std::uint32_t at, const OpIt& inserted);

    std::vector<OpIt> Nodes;
    // The type code of the operator of each element, for the passes that
    // look at types alone.
    std::vector<std::int32_t> Types;

    // Filled by Token::GetParamChangingOp: per parameter bit, the operator
    // in effect after each element (its position, None or Walk) as the
    // stretches of elements over which it stays the same, in order; the
    // first stretch begins at 0, so a part made is never empty.
    struct Stretch {
        std::uint32_t From;
        std::uint32_t Answer;
    };
    std::array<std::vector<Stretch>, 64> Params;
    // What each gs sets, with a bit of its own for a failing look-up; 0 for
    // any other operator. Read with the first parameter asked for.
    std::vector<std::uint64_t> GSEntries;
    // Filled by Token::FindLastOpSameContext for gs: the position of the
    // last gs at the save level in effect after each element, or None.
    std::vector<std::uint32_t> LastGS;

    // Filled by TextObject::CalcTlmRel: the line matrix before each element,
    // as the place of its line in Lines. The matrix changes only at the few
    // operators that set or move the line, so each element holds a place
    // rather than a matrix of its own.
    struct Line {
        bool Known = false;
        PDL::MatrixUTS2C Matrix;
    };
    std::vector<std::uint32_t> LineOf;
    std::vector<Line> Lines;

    // Filled by TextObject::InitTMCTMCache: the last placement it worked
    // out and what from, taken again for text at the same line matrix and
    // CTM (the TJs of one line, mostly).
    struct Placement {
        bool Known = false;
        PDL::MatrixUTS2C Line;
        DecomposedMatrixC2US CTM;
        DecomposedMatrixUTS2US Result;
    };
    Placement LastPlacement;

    // Filled by TextObject::OpItToTffs: the font of the last Tf it looked
    // up in the resources, taken again for the same Tf (the TJs of a page
    // mostly share one). The resources stay as they are while the index
    // lives.
    struct FontLookup {
        bool Known = false;
        OpIt Tf;
        ADP::Dictionary_FontPtr Font;
    };
    FontLookup LastFont;
    // Filled by the same at its first Tf: the fonts the resources hold, in
    // the order of their names, taken at one reading when they are at most
    // kFontNames.
    struct NamedFont {
        std::string Name;
        ADP::Dictionary_FontPtr Font;
    };
    static constexpr std::size_t kFontNames = 4096;
    bool FontsTaken = false;
    std::vector<NamedFont> FontsByName;

private:
    std::uint64_t m_Revision;
    std::size_t m_Size;
    const OpIt m_End;
    // Open addressing over the element addresses: each slot holds a
    // position + 1, or 0 when empty; a power of two, at least twice the
    // elements.
    std::vector<std::uint32_t> m_Slots;
    std::size_t SlotOf(const void* element) const;
    // Fills the slots anew from the elements.
    void Rehash();
    // Puts `entry` (a position + 1) in the first free slot from the
    // element's own.
    void Place(const void* element, std::uint32_t entry);
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
