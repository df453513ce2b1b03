#pragma once
// Which optional content is drawn. Content is hidden only by the document's
// default configuration (the catalog's /OCProperties /D: /BaseState, /ON,
// /OFF); a membership dictionary is visible by its /VE expression when it
// has one, else by its /P policy over /OCGs. A group that is not among the
// document's groups (/OCProperties /OCGs), a missing group and an empty
// membership are visible.
#include <set>
#include <vector>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/cos/ObjID.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
class Object;
}
namespace ADP {
class Dictionary_OC_Group;
class Dictionary_OC_Membership;
class Document;
} // namespace ADP
namespace DAL {

class Core;

namespace Rendering {

class OptionalContent {
public:
    // Reads nothing yet: the configuration is read on the first question.
    explicit OptionalContent(Core& core);
    // Whether this answers for the document of `core`.
    bool Serves(const Core& core) const { return &m_Core == &core; }

    bool IsVisible(const ADP::Memory::SwapablePtr<ADP::Dictionary_OC_Group>& group);
    bool IsVisible(const ADP::Memory::SwapablePtr<ADP::Dictionary_OC_Membership>& membership);
    // An object's /OC, read as a group or as a membership dictionary (form
    // and image XObjects, annotations): the membership when both are set,
    // visible when neither is.
    bool IsVisible(const ADP::Memory::SwapablePtr<ADP::Dictionary_OC_Group>& group,
                   const ADP::Memory::SwapablePtr<ADP::Dictionary_OC_Membership>& membership);

    // The groups whose state the configuration decides, each once: those of
    // /OCGs in its order when it was read, else those /ON and /OFF name.
    const std::vector<COS::ObjID>& Groups();
    // Whether group `id` is on at start, and whether /ON or /OFF names it.
    bool IsOn(const COS::ObjID& id) { return GroupOn(id); }
    bool NamedOn(const COS::ObjID& id);
    bool NamedOff(const COS::ObjID& id);
    // Whether a group the configuration does not name is on (/BaseState).
    bool BaseOn()
    {
        Load();
        return m_BaseOn;
    }

    // Deepest nesting of a /VE expression that is evaluated; a deeper one
    // counts as visible.
    static const unsigned kMaxExpressionDepth = 32;

private:
    void Load();
    bool GroupOn(const COS::ObjID& id);
    // 1 visible, 0 hidden, -1 not an expression that can be evaluated.
    int Evaluate(const COS::Object& expression, unsigned depth);

    Core& m_Core;
    bool m_Loaded = false;
    bool m_BaseOn = true;
    // The document's groups, when /OCGs was read.
    std::set<COS::ObjID> m_Known;
    bool m_HasKnown = false;
    std::set<COS::ObjID> m_On;
    std::set<COS::ObjID> m_Off;
    std::vector<COS::ObjID> m_Groups;
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
