#pragma once
// An additional-actions dictionary (/AA of annotations, widgets, fields,
// pages and the catalog): trigger events mapped to actions. Every trigger is
// read and written whatever the owner.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Action;

class Dictionary_AdditionalActions : public TypedDictionary<Dictionary_AdditionalActions> {
    PDL_ADP_TYPED(Dictionary_AdditionalActions)
    typedef Memory::SwapablePtr<Dictionary_Action> ActionPtr;

    // The cursor enters, leaves, presses and releases in the annotation.
    ActionPtr E;
    ActionPtr X;
    ActionPtr D;
    ActionPtr U;
    // The annotation gets and loses the input focus; the loss is written
    // /Bl and read from /Bl or /BI.
    ActionPtr Fo;
    ActionPtr BI;
    // The annotation's page opens, closes, becomes visible, is hidden.
    ActionPtr PO;
    ActionPtr PC;
    ActionPtr PV;
    ActionPtr PI;
    // The page opens, closes (for a field: the value is recalculated).
    ActionPtr O;
    ActionPtr C;
    // A field's keystroke, format and validation.
    ActionPtr K;
    ActionPtr F;
    ActionPtr V;
    // The document closes, is saved, was saved, is printed, was printed.
    ActionPtr WC;
    ActionPtr WS;
    ActionPtr DS;
    ActionPtr WP;
    ActionPtr DP;
};

typedef Memory::SwapablePtr<Dictionary_AdditionalActions> Dictionary_AdditionalActionsPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
