// Characters read from and written into text objects: the records, the
// conversion of characters read into characters to write with the same
// spacing, and the TJ items that write characters with given offsets.
#include "pdl/dal/content/TextObject.h"

#include <cmath>

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

TextObject::OldChar::OldChar(const std::wstring& text_, const std::string& code_, const PDL::RectAltOC& box_,
                             const PDL::SegmentOC& baseline_)
    : text(text_), code(code_), box(box_), baseline(baseline_)
{
    if (code.empty())
        PDL_THROW(ERR_WRONG_PARAM);
}

TextObject::NewChar::NewChar(const std::string& code_, PDL::ObjectContextSpace::Unit offset_)
    : code(code_), offset(offset_)
{
    if (code.empty())
        PDL_THROW(ERR_WRONG_PARAM);
}

TextObject::NewChars TextObject::Convert(const OldChars& chars)
{
    NewChars result;
    result.reserve(chars.size());
    for (std::size_t j = 0; j < chars.size(); ++j) {
        const double offset = j == 0 ? chars[j].baseline.x1 : chars[j].baseline.x1 - chars[j - 1].baseline.x2;
        result.push_back(NewChar(chars[j].code, offset));
    }
    return result;
}

TextObject::TJItems TextObject::CharsToTJItems(const NewChars& chars, double fontSize, bool horizontal, double tc,
                                               double tw, double th)
{
    TJItems items;
    if (chars.empty())
        return items;
    const double scaling = horizontal ? th : 1.0;
    // Adjustments are divided by both.
    if (fontSize == 0 || scaling == 0 || !std::isfinite(fontSize) || !std::isfinite(scaling))
        PDL_THROW(ERR_WRONG_PARAM);
    items.reserve(chars.size());
    for (const NewChar& c : chars) {
        if (c.offset != 0) {
            const double space = c.code.size() == 1 && c.code[0] == ' ' ? tw : 0;
            ADP::Content::Operator_TJ::Item adjustment;
            adjustment.IsAdjustment = true;
            adjustment.AsAdjTS() = ((c.offset / scaling) - space - tc) / fontSize;
            // Written in thousandths of the size.
            if (!IsWritableNumber(adjustment.AsAdjTS() * 1000))
                PDL_THROW(ERR_WRONG_PARAM, c.offset);
            items.push_back(adjustment);
        }
        if (items.empty() || items.back().IsAdjustment) {
            ADP::Content::Operator_TJ::Item text;
            text.AsStr() = c.code;
            items.push_back(text);
        } else {
            items.back().AsStr() += c.code;
        }
    }
    return items;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
