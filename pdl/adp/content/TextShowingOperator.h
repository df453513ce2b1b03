#pragma once
// The one text-showing class: TJ with its strings and position adjustments.
// The factory turns Tj, ' and " into sequences that end in a TJ, so every
// piece of text shown in loaded content is an Operator_TJ.
#include <string>
#include <vector>

#include "CEL/Geometry.h"
#include "pdl/adp/content/Operator.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

class Operator_TJ : public Operator, public TextDrawingOperator {
public:
    struct Item {
        bool IsAdjustment = false;
        // The operand times -0.001: a distance in text space.
        TextSpace::Unit Adjustment = 0;
        // The operand's text as read: written back as long as Adjustment
        // holds the value read from it, so that a loaded adjustment saves
        // unchanged. Empty for an adjustment made here.
        std::string Operand;
        // The bytes of a string item.
        std::string Str;

        // The checked way to the members: the wrong kind of item throws
        // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
        std::string& AsStr();
        const std::string& AsStr() const;
        TextSpace::Unit& AsAdjTS();
        const TextSpace::Unit& AsAdjTS() const;
    };

    // One array operand of strings and numbers; bare words in it are
    // skipped. Anything else: "PDL::ERR_PDF_SYNTAX".
    Operator_TJ(const COS::Content::Operator& op, PDFVersion version, bool strict);
    // Exactly one item.
    explicit Operator_TJ(const Item& item);
    Operator_TJ(const Operator_TJ&) = default;
    void SaveSerialize(COS::Content::Operator& target) const override;

    typedef std::vector<Item, OperatorAllocator<Item>> ItemList;
    ItemList Items;
};

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
