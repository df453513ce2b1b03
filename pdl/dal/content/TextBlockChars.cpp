// The characters of one line of a text block, numbered from 0 across the
// line's TJ operators in the order the glyph walk meets them: reading them,
// moving one (alone or with the rest of its line), inserting and removing.
#include "pdl/dal/content/TextBlock.h"

#include <cmath>
#include <iterator>

#include "CEL/TextConversion.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/content/TJItems.h"
#include "pdl/dal/content/TextWalk.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Content::Operator_TJ::Item Item;

} // namespace

// Where characters go in: the TJ, the item and the byte, and how.
struct TextBlock::CharSlot {
    enum Kind {
        NewTJ,        // a line without TJ: a new TJ after its line start
        BeforeItem,   // before the adjustment item `item`
        InString,     // into the string item `item` at `byte`
        Append        // at the end of the line's last TJ
    };
    // In this default case `op` is the Td or T* that starts the line. In the other three it is a
    // TJ.
    Kind kind = NewTJ;
    OpIt op;
    std::size_t item = 0;
    std::size_t byte = 0;
};

// Changes nothing, so callers can use it as a check before their first edit. A slot holds an
// iterator and indexes into the item list, and is stale once the block has been tidied or edited.
TextBlock::CharSlot TextBlock::FindSlot(const LineOpIts& lines, std::size_t line, std::size_t position) const
{
    if (line >= lines.first.size())
        PDL_THROW(ERR_WRONG_PARAM, line, position);
    CharSlot slot;
    const std::vector<OpIt>& tjs = lines.first[line];
    if (tjs.empty()) {
        if (line == 0)
            PDL_THROW(ERR_INCONSISTENCY);
        if (position != 0)
            PDL_THROW(ERR_WRONG_PARAM, line, position);
        slot.op = lines.second[line - 1];
        return slot;
    }
    const FontKit::BasicFont::Ptr font = BlockFont();
    std::size_t count = 0;
    for (const OpIt& op : tjs) {
        const ADP::Content::Operator_TJ::ItemList& items = TJAt(op).Items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            slot.op = op;
            slot.item = i;
            if (items[i].IsAdjustment) {
                // A position next to an adjustment resolves to the near side of it. In "AB",
                // adjustment, "CD", position 2 goes before the adjustment, so new characters join
                // "AB" and the gap stays in front of "C".
                if (count == position) {
                    slot.kind = CharSlot::BeforeItem;
                    return slot;
                }
                continue;
            }
            const std::string& codes = items[i].Str;
            for (std::size_t b = 0; b < codes.size(); b += NextCodeLength(*font, codes, b)) {
                // The count is of codes, not bytes. With two-byte codes, position 1 gives byte 2.
                // Where one TJ ends and the next begins with a string, the slot is byte 0 of that
                // next string.
                if (count++ == position) {
                    slot.kind = CharSlot::InString;
                    slot.byte = b;
                    return slot;
                }
            }
        }
    }
    // One past the last glyph is allowed and means appending. With 4 glyphs, position 4 reaches
    // the Append slot and position 5 is refused.
    if (count != position)
        PDL_THROW(ERR_WRONG_PARAM, position);
    slot.kind = CharSlot::Append;
    slot.op = tjs.back();
    return slot;
}

// --- Reading ---

std::size_t TextBlock::GetCharsNum(std::size_t line) const
{
    // Runs without state, because counting needs neither boxes nor baselines.
    struct Count : GlyphProcessor {
        explicit Count(std::size_t line) : GlyphProcessor(false, line, line) {}
        bool OnGlyph(const OpIt&, std::size_t, std::size_t, const std::string&, const std::wstring&,
                     const PDL::RectAltOC&, const PDL::SegmentOC&) override
        {
            ++chars;
            return true;
        }
        std::size_t chars = 0;
    } count(line);
    EnumGlyphs(count);
    return count.chars;
}

TextObject::OldChars TextBlock::GetChars(std::size_t line) const
{
    struct Collect : GlyphProcessor {
        explicit Collect(std::size_t line) : GlyphProcessor(true, line, line) {}
        bool OnGlyph(const OpIt&, std::size_t, std::size_t, const std::string& code, const std::wstring& text,
                     const PDL::RectAltOC& box, const PDL::SegmentOC& baseline) override
        {
            chars.push_back(OldChar(text, code, box, baseline));
            return true;
        }
        OldChars chars;
    } collect(line);
    EnumGlyphs(collect);
    return collect.chars;
}

// The line's start arrives through OnStartLine before the glyph does, and the walk stops at the
// glyph asked for. State is needed, or both positions would be missing.
PDL::ObjectContextSpace::Unit TextBlock::GetCharOffset(std::size_t line, std::size_t index) const
{
    struct Find : GlyphProcessor {
        Find(std::size_t line, std::size_t index) : GlyphProcessor(true, line, index, index) {}
        bool OnStartLine(const OpIt&, const PDL::OffsetOC&, const CEL::Point<ObjectContextSpace>& start) override
        {
            startX = start.x;
            return true;
        }
        bool OnGlyph(const OpIt&, std::size_t, std::size_t, const std::string&, const std::wstring&,
                     const PDL::RectAltOC&, const PDL::SegmentOC& baseline) override
        {
            offset = baseline.x1 - startX;
            return false;
        }
        double startX = 0;
        double offset = 0;
    } find(line, index);
    EnumGlyphs(find);
    return find.offset;
}

// --- Moving ---

void TextBlock::SetCharOffset(std::size_t line, std::size_t index, double offset, bool moveFollowing)
{
    CheckLive();
    if (!std::isfinite(offset))
        PDL_THROW(ERR_WRONG_PARAM);
    // Turns a place into a move: a glyph at 40 that should stand at 50 gets a delta of 10.
    // GetCharOffset refuses an unknown line or character here, before any change.
    OffsetChar(line, index, offset - GetCharOffset(line, index), moveFollowing);
}

void TextBlock::OffsetChar(std::size_t line, std::size_t index, PDL::ObjectContextSpace::Unit delta,
                           bool moveFollowing)
{
    CheckLive();
    // Comes before the line and character checks, so a move of 0 succeeds even for a line that
    // does not exist.
    if (delta == 0)
        return;
    // Undoes the size and scaling that the pen applies to an adjustment. A move of 6 at size 12
    // and scaling 1 gives 0.5, which is 500 thousandths.
    const double adjustment = delta / (GetTh(m_TokenOpIt) * GetTfs(m_TokenOpIt));
    // Written in thousandths of the size.
    if (!IsWritableNumber(adjustment * 1000))
        PDL_THROW(ERR_WRONG_PARAM, delta);
    CheckLine(line);
    const std::size_t chars = GetCharsNum(line);
    if (index >= chars)
        PDL_THROW(ERR_WRONG_PARAM, index, chars - 1, index);

    // Moving the rest of the line shifts where the block ends, so the text after it has to be
    // pinned. Moving one glyph writes two adjustments that cancel out, so tidying is enough.
    // Neither removes a glyph, so `index` stays valid.
    if (moveFollowing)
        Prepare(false);
    else
        OptimizeOps();
    struct Move : GlyphProcessor {
        Move(Content& content, std::size_t line, std::size_t index, double adjustment, bool moveFollowing)
            : GlyphProcessor(false, line, index, index), content(content), adjustment(adjustment),
              moveFollowing(moveFollowing)
        {
        }
        bool OnGlyph(const OpIt& op, std::size_t item, std::size_t position, const std::string& code,
                     const std::wstring&, const PDL::RectAltOC&, const PDL::SegmentOC&) override
        {
            RecordTJ(content, op);
            ADP::Content::Operator_TJ::ItemList& items = TJOf(op)->Items;
            std::size_t i = item;
            // Cuts the string so that the glyph begins an item of its own. Moving B of "ABC" alone
            // by 0.5 gives "A", 0.5, "B", -0.5, "C". With the rest following, it gives "A", 0.5,
            // "BC".
            if (position > 0) {
                const Item head = StringItem(items[i].Str.substr(0, position));
                items[i].Str.erase(0, position);
                items.insert(items.begin() + i, head);
                ++i;
            }
            if (!moveFollowing && items[i].Str != code) {
                const Item tail = StringItem(items[i].Str.substr(code.size()));
                items[i].Str.erase(code.size());
                items.insert(items.begin() + i + 1, tail);
            }
            items.insert(items.begin() + i, AdjustmentItem(adjustment));
            if (!moveFollowing)
                items.insert(items.begin() + i + 2, AdjustmentItem(-adjustment));
            // One glyph is all there is to move, and the walk must not go on over items that were
            // just split.
            return false;
        }
        Content& content;
        double adjustment;
        bool moveFollowing;
    } move(*m_Content, line, index, adjustment, moveFollowing);
    EnumGlyphs(move);
    OptimizeOps();
}

// --- Inserting and removing ---

bool TextBlock::AddChars(std::size_t line, std::size_t position, const std::wstring& text)
{
    CheckLive();
    if (text.empty())
        return false;
    const std::string codes = Encode(text);
    if (codes.empty())
        return false;
    // Called only for its checks: a wrong line or position throws here, before InsertItems makes
    // its first change.
    FindSlot(GetOpIts(), line, position);
    InsertItems(line, position, nullptr, codes);
    return true;
}

bool TextBlock::AddChars(std::size_t line, std::size_t position, const TextObject::NewChars& chars)
{
    CheckLive();
    if (chars.empty())
        return false;
    // The spacing in effect where the characters go.
    const CharSlot slot = FindSlot(GetOpIts(), line, position);
    // Font and size are the same across the block, so its first operator serves. Tc and Tw can
    // change within it and are therefore read at the slot.
    const Tffs tffs = GetTffs(m_TokenOpIt);
    const bool horizontal = FontModel(tffs.first)->IsHorWriteMode();
    const TJItems items =
        CharsToTJItems(chars, tffs.second, horizontal, GetTc(slot.op), GetTw(slot.op), GetTh(slot.op));
    InsertItems(line, position, &items, std::string());
    return true;
}

void TextBlock::InsertItems(std::size_t line, std::size_t position, const TJItems* items, const std::string& codes)
{
    Prepare(false);
    // Searched again because Prepare may have joined or erased the items and TJ operators an
    // earlier slot pointed to. The position itself still holds, as tidying keeps the glyphs.
    const CharSlot slot = FindSlot(GetOpIts(), line, position);
    const TJItems added = items ? *items : TJItems(1, StringItem(codes));
    if (slot.kind == CharSlot::NewTJ) {
        ADP::Content::Operator_TJ* tj = new ADP::Content::Operator_TJ(StringItem(std::string()));
        tj->Items = added;
        m_Content->InsertOperator(std::next(slot.op), tj);
        OptimizeOps();
        return;
    }
    RecordTJ(*m_Content, slot.op);
    ADP::Content::Operator_TJ::ItemList& into = TJAt(slot.op).Items;
    // A lone string can be merged into an existing string. Anything with adjustments has to stand
    // as separate items.
    const bool single = added.size() == 1 && !added.front().IsAdjustment;
    switch (slot.kind) {
    case CharSlot::BeforeItem: into.insert(into.begin() + slot.item, added.begin(), added.end()); break;
    case CharSlot::InString:
        if (single) {
            into[slot.item].Str.insert(slot.byte, added.front().Str);
        } else if (slot.byte > 0) {
            // Splits the string around the new items: "ABCD" at byte 2 becomes "AB", the added
            // items, "CD". At byte 0 no split is needed, and the items simply go in front.
            const Item head = StringItem(into[slot.item].Str.substr(0, slot.byte));
            into[slot.item].Str.erase(0, slot.byte);
            into.insert(into.begin() + slot.item, head);
            into.insert(into.begin() + slot.item + 1, added.begin(), added.end());
        } else {
            into.insert(into.begin() + slot.item, added.begin(), added.end());
        }
        break;
    default:
        // The line's last TJ can be empty or end with an adjustment. In both cases there is no
        // string to extend, and the items are added at its end.
        if (single && !into.empty() && !into.back().IsAdjustment)
            into.back().Str += added.front().Str;
        else
            into.insert(into.end(), added.begin(), added.end());
        break;
    }
    OptimizeOps();
}

void TextBlock::RemoveChars(std::size_t line, std::size_t first, std::size_t number)
{
    CheckLive();
    if (number == 0)
        return;
    CheckLine(line);
    const std::size_t chars = GetCharsNum(line);
    // The last character reached: the largest value when the line has none.
    if (first >= chars)
        PDL_THROW(ERR_WRONG_PARAM, first, chars - 1, first + number - 1);
    // Compared by subtraction, since `first + number` could overflow. With 5 characters, first 3
    // and number 4, only 2 are left, and the error carries 4 and the 2 that are missing.
    if (number > chars - first)
        PDL_THROW(ERR_WRONG_PARAM, number, number - (chars - first));
    Prepare(false);
    struct Remove : GlyphProcessor {
        Remove(Content& content, std::size_t line, std::size_t first, std::size_t number)
            : GlyphProcessor(false, line, first, first + number - 1), content(content), left(number)
        {
        }
        bool OnGlyph(const OpIt& op, std::size_t item, std::size_t position, const std::string& code,
                     const std::wstring&, const PDL::RectAltOC&, const PDL::SegmentOC&) override
        {
            RecordTJ(content, op);
            ADP::Content::Operator_TJ::ItemList& items = TJOf(op)->Items;
            items[item].Str.erase(position, code.size());
            // True when the code removed was the last of its string. The adjustments that follow
            // it in the same TJ go too, so the gap behind a removed glyph does not remain:
            // removing B from "AB", adjustment, "CD" leaves "A" and "CD".
            if (position == items[item].Str.size())
                while (item + 1 < items.size() && items[item + 1].IsAdjustment)
                    items.erase(items.begin() + item + 1);
            // Stops the walk once the requested number is gone. Until then the walk continues with
            // the code that has moved up to the same byte.
            return --left > 0;
        }
        Content& content;
        std::size_t left;
    } remove(*m_Content, line, first, number);
    EnumGlyphs(remove);
    if (remove.left != 0)
        PDL_THROW(ERR_WRONG_PARAM, number, remove.left);
    OptimizeOps();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
