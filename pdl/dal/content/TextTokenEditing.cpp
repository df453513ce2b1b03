// Editing the characters of a text token in its TJ: moving a character (an
// adjustment before it), inserting characters and removing them, and the
// tidying of the TJ that every edit runs.
//
// Every check, the range of the index included, runs before the first
// change, so a failing edit leaves the TJ as it was. Each change records the
// TJ for undo first; recording may run the document's snapshot hook, so the
// TJ's items are read again after each record instead of held across it.
#include "pdl/dal/content/TextToken.h"

#include <cmath>
#include <iterator>

#include "CEL/TextConversion.h"
#include "pdl/dal/content/TJItems.h"
#include "pdl/dal/content/TextWalk.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::OperatorType;
typedef ADP::Content::Operator_TJ::Item Item;

void Record(Content& content, const Token::OpIt& op) { RecordTJ(content, op); }

// Removes the items `drop` accepts, examining the same index again after
// each removal.
template <class Drop>
void RemoveItems(Content& content, const Token::OpIt& op, Drop drop)
{
    for (std::size_t i = 0;;) {
        ADP::Content::Operator_TJ* tj = TJOf(op);
        if (!tj || i >= tj->Items.size())
            return;
        if (!drop(tj->Items[i])) {
            ++i;
            continue;
        }
        Record(content, op);
        tj = TJOf(op);
        if (tj && i < tj->Items.size() && drop(tj->Items[i]))
            tj->Items.erase(tj->Items.begin() + i);
    }
}

bool EmptyString(const Item& item) { return !item.IsAdjustment && item.AsStr().empty(); }
bool ZeroAdjustment(const Item& item) { return item.IsAdjustment && item.AsAdjTS() == 0; }

// Puts an adjustment just before the character found at `at`, splitting its
// string item when the character lies inside it.
template <class Position, class Unit>
void InsertAdjustmentBefore(ADP::Content::Operator_TJ::ItemList& items, const Position& at, Unit adjustment)
{
    std::size_t item = at.Item;
    if (at.Offset > 0) {
        std::string& codes = items[item].AsStr();
        const Item head = StringItem(codes.substr(0, at.Offset));
        codes.erase(0, at.Offset);
        items.insert(items.begin() + item, head);
        ++item;
    }
    items.insert(items.begin() + item, AdjustmentItem(adjustment));
}

} // namespace

void OptimizeOp(Content& content, Token::OpIt op)
{
    if (!TJOf(op))
        return;
    RemoveItems(content, op, EmptyString);
    RemoveItems(content, op, ZeroAdjustment);
    for (std::size_t i = 1;;) {
        ADP::Content::Operator_TJ* tj = TJOf(op);
        if (!tj || i >= tj->Items.size())
            break;
        if (tj->Items[i - 1].IsAdjustment != tj->Items[i].IsAdjustment) {
            ++i;
            continue;
        }
        Record(content, op);
        tj = TJOf(op);
        if (!tj || i >= tj->Items.size())
            break;
        Item& into = tj->Items[i - 1];
        const Item& from = tj->Items[i];
        if (into.IsAdjustment != from.IsAdjustment)
            continue;
        if (into.IsAdjustment)
            into.AsAdjTS() += from.AsAdjTS();
        else
            into.AsStr() += from.AsStr();
        tj->Items.erase(tj->Items.begin() + i);
    }
    RemoveItems(content, op, ZeroAdjustment);
}

TextToken::CharPosition TextToken::FindChar(const FontKit::BasicFont& font, std::size_t index) const
{
    CharPosition position;
    std::size_t count = 0;
    const TJItems& items = TJAt(m_TokenOpIt).Items;
    for (std::size_t j = 0; j < items.size(); ++j) {
        if (items[j].IsAdjustment)
            continue;
        const std::string& codes = items[j].AsStr();
        for (std::size_t pos = 0; pos < codes.size(); pos += NextCodeLength(font, codes, pos)) {
            if (count++ == index) {
                position.Found = true;
                position.Item = j;
                position.Offset = pos;
                return position;
            }
        }
    }
    return position;
}

void TextToken::OffsetChar(const std::size_t index, const PDL::ObjectContextSpace::Unit delta,
                           const bool moveFollowing)
{
    CheckLive();
    if (delta == 0)
        return;
    const Tffs tffs = GetTffs(m_TokenOpIt);
    const FontKit::BasicFont::Ptr font = FontModel(tffs.first);
    const double th = font->IsHorWriteMode() ? GetTh(m_TokenOpIt) : 1.0;
    if (!FindChar(*font, index).Found)
        PDL_THROW(ERR_WRONG_PARAM, index);
    const double adjustment = delta / (tffs.second * th);
    // Written in thousandths of the size.
    if (!IsWritableNumber(adjustment * 1000))
        PDL_THROW(ERR_WRONG_PARAM, delta);
    // A later TJ that reads the text matrix this TJ leaves behind would move
    // with the character: an adjustment back at the end keeps it.
    const bool compensate =
        !moveFollowing && !IsGSParmSafeToChange(GSParameter::TextMatrix, std::next(m_TokenOpIt), ListEnd());

    Record(*m_Content, m_TokenOpIt);
    OptimizeOp(*m_Content, m_TokenOpIt);
    const CharPosition at = FindChar(*font, index);
    if (!at.Found)
        PDL_THROW(ERR_WRONG_PARAM, index);
    Record(*m_Content, m_TokenOpIt);
    TJItems& items = TJAt(m_TokenOpIt).Items;
    InsertAdjustmentBefore(items, at, adjustment);
    if (compensate)
        items.push_back(AdjustmentItem(-adjustment));
    OptimizeOp(*m_Content, m_TokenOpIt);
}

void TextToken::SetCharOffset(const std::size_t index, const PDL::ObjectContextSpace::Unit offset,
                              const bool moveFollowing)
{
    CheckLive();
    if (!std::isfinite(offset))
        PDL_THROW(ERR_WRONG_PARAM);
    OffsetChar(index, offset - GetCharOffset(index), moveFollowing);
}

bool TextToken::AddChars(const std::size_t index, const std::wstring& text)
{
    CheckLive();
    if (text.empty())
        return false;
    const FontKit::BasicFont::Ptr font = TokenFont();
    const std::string codes = font->GetCharCodes(CEL::ToU16(text));
    if (codes.empty())
        return false;
    if (index > CountChars(*font))
        PDL_THROW(ERR_WRONG_PARAM, index);

    OptimizeOp(*m_Content, m_TokenOpIt);
    CharPosition before;
    if (index > 0) {
        before = FindChar(*font, index - 1);
        if (!before.Found)
            PDL_THROW(ERR_WRONG_PARAM, index);
    }
    Record(*m_Content, m_TokenOpIt);
    TJItems& items = TJAt(m_TokenOpIt).Items;
    if (index > 0) {
        std::string& into = items[before.Item].AsStr();
        into.insert(before.Offset + NextCodeLength(*font, into, before.Offset), codes);
        return true;
    }
    for (Item& item : items) {
        if (!item.IsAdjustment) {
            item.AsStr().insert(0, codes);
            return true;
        }
    }
    items.insert(items.begin(), StringItem(codes));
    return true;
}

bool TextToken::AddChars(const std::size_t index, const TextObject::NewChars& chars)
{
    CheckLive();
    TJAt(m_TokenOpIt);
    if (chars.empty())
        return false;
    const Tffs tffs = GetTffs(m_TokenOpIt);
    const FontKit::BasicFont::Ptr font = FontModel(tffs.first);
    const TJItems added = CharsToTJItems(chars, tffs.second, font->IsHorWriteMode(), GetTc(m_TokenOpIt),
                                         GetTw(m_TokenOpIt), GetTh(m_TokenOpIt));
    const std::size_t total = CountChars(*font);
    if (index > total)
        PDL_THROW(ERR_WRONG_PARAM, index);

    OptimizeOp(*m_Content, m_TokenOpIt);
    Record(*m_Content, m_TokenOpIt);
    TJItems& items = TJAt(m_TokenOpIt).Items;
    std::size_t count = 0;
    for (std::size_t j = 0; j < items.size(); ++j) {
        if (items[j].IsAdjustment) {
            if (count == index) {
                items.insert(items.begin() + j, added.begin(), added.end());
                return true;
            }
            continue;
        }
        std::string& codes = items[j].AsStr();
        for (std::size_t pos = 0; pos < codes.size(); pos += NextCodeLength(*font, codes, pos)) {
            if (count++ != index)
                continue;
            if (added.size() == 1) {
                codes.insert(pos, added.front().AsStr());
            } else if (pos > 0) {
                const Item head = StringItem(codes.substr(0, pos));
                codes.erase(0, pos);
                items.insert(items.begin() + j, head);
                items.insert(items.begin() + j + 1, added.begin(), added.end());
            } else {
                items.insert(items.begin() + j, added.begin(), added.end());
            }
            return true;
        }
    }
    if (!items.empty() && !items.back().IsAdjustment && added.size() == 1)
        items.back().AsStr() += added.front().AsStr();
    else
        items.insert(items.end(), added.begin(), added.end());
    return true;
}

void TextToken::RemoveChars(const std::size_t index, std::size_t count)
{
    CheckLive();
    if (count == 0)
        return;
    RemoveCodes(*TokenFont(), index, count);
}

void TextToken::RemoveCodes(const FontKit::BasicFont& font, const std::size_t index, std::size_t count)
{
    const std::size_t total = CountChars(font);
    if (index >= total)
        PDL_THROW(ERR_WRONG_PARAM, index);
    if (count > total - index)
        PDL_THROW(ERR_WRONG_PARAM, count - (total - index));

    OptimizeOp(*m_Content, m_TokenOpIt);
    const CharPosition at = FindChar(font, index);
    if (!at.Found)
        PDL_THROW(ERR_WRONG_PARAM, index);
    std::size_t item = at.Item;
    std::size_t offset = at.Offset;
    for (; count > 0; --count) {
        Record(*m_Content, m_TokenOpIt);
        TJItems& items = TJAt(m_TokenOpIt).Items;
        while (item < items.size() && (items[item].IsAdjustment || offset >= items[item].AsStr().size())) {
            ++item;
            offset = 0;
        }
        if (item >= items.size())
            PDL_THROW(ERR_WRONG_PARAM, count);
        std::string& codes = items[item].AsStr();
        codes.erase(offset, NextCodeLength(font, codes, offset));
    }
    OptimizeOp(*m_Content, m_TokenOpIt);
}

TextWalk TextToken::GetRemovalState() const
{
    CheckLive();
    return StartWalk(m_TokenOpIt, false);
}

void TextToken::RemoveCharsInPlace(const std::size_t index, std::size_t count)
{
    CheckLive();
    if (count == 0)
        return;
    RemoveCharsInPlace(index, count, StartWalk(m_TokenOpIt, false));
}

void TextToken::RemoveCharsInPlace(const std::size_t index, std::size_t count, const TextWalk& walk)
{
    CheckLive();
    if (count == 0)
        return;
    if (!walk.HasFont())
        PDL_THROW(ERR_PDF_SYNTAX);
    const FontKit::BasicFont& font = walk.Model();
    const std::size_t total = CountChars(font);
    if (index >= total)
        PDL_THROW(ERR_WRONG_PARAM, index);
    if (count > total - index)
        PDL_THROW(ERR_WRONG_PARAM, count - (total - index));

    // The advance of the removed codes as the walk moves over them; an
    // adjustment a moves by a·Tfs in either writing mode (times Th along a
    // horizontal line, as the codes do).
    double advance = 0;
    std::size_t n = 0;
    for (const Item& item : TJAt(m_TokenOpIt).Items) {
        if (item.IsAdjustment)
            continue;
        const std::string& codes = item.AsStr();
        for (std::size_t pos = 0; pos < codes.size() && n < index + count;) {
            const std::size_t length = NextCodeLength(font, codes, pos);
            if (n++ >= index) {
                const std::string code = codes.substr(pos, length);
                advance += font.GetWidth(code) * walk.Tfs + walk.Tc + (length == 1 && code[0] == ' ' ? walk.Tw : 0);
            }
            pos += length;
        }
    }
    const double adjustment = advance / walk.Tfs;
    if (!IsWritableNumber(adjustment * 1000))
        PDL_THROW(ERR_WRONG_PARAM);

    RemoveCodes(font, index, count);
    if (adjustment == 0)
        return;
    const CharPosition at = FindChar(font, index);
    Record(*m_Content, m_TokenOpIt);
    TJItems& items = TJAt(m_TokenOpIt).Items;
    if (!at.Found)
        items.push_back(AdjustmentItem(adjustment));
    else
        InsertAdjustmentBefore(items, at, adjustment);
    OptimizeOp(*m_Content, m_TokenOpIt);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
