/*
 * Answers whether content in optional groups is drawn, from the states in the document's default
 * configuration. The first question runs Load, which turns the catalog's lists into sets of object
 * ids; later ones only look ids up there. GroupOn decides a single group, and both the policy
 * count and the recursive Evaluate rest on it. A membership's expression is tried first, and its
 * -1 hands the decision to the policy over the listed groups.
 */
#include "pdl/dal/rendering/OptionalContent.h"

#include "pdl/adp/Stub.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/layers/Dictionary_OC_Configuration.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_OC_Membership.h"
#include "pdl/adp/layers/Dictionary_OC_Properties.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/dal/Core.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_OC_Group> GroupPtr;

// Enters the indirect groups of a list into `ids`, and those new there into
// `order` when given.
template <class List>
void AddGroups(const ADP::Memory::SwapablePtr<List>& list, std::set<COS::ObjID>& ids,
               std::vector<COS::ObjID>* order = nullptr)
{
    if (list.IsEmpty())
        return;
    // The insertion comes before the test of `order`, so ids are entered even when no order is
    // wanted, and a repeated group is listed once, at its first place.
    for (const auto& group : *list.operator->())
        if (!group.IsEmpty() && group.IsIndirect() && ids.insert(group.GetObjID()).second && order)
            order->push_back(group.GetObjID());
}

} // namespace

OptionalContent::OptionalContent(Core& core) : m_Core(core) {}

void OptionalContent::Load()
{
    if (m_Loaded)
        return;
    // Set before the reading, so that a document without a catalog or without properties is not
    // examined again at each question.
    m_Loaded = true;
    if (m_Core.Catalog.IsEmpty())
        return;
    ADP::Memory::SwapablePtr<ADP::Dictionary_OC_Properties> properties = m_Core.Catalog->OCProperties;
    if (properties.IsEmpty())
        return;
    if (!properties->OCGs.IsEmpty()) {
        try {
            AddGroups(properties->OCGs, m_Known, &m_Groups);
            m_HasKnown = true;
        } catch (const CEL::Errors& errors) {
            // A reference to another kind of object than an array (a
            // dictionary) is read as any /OCGs of another kind: /ON and /OFF
            // name the groups.
            m_Known.clear();
            // Groups entered before the error go too: m_HasKnown stays false, so GroupOn does not
            // take a partial list for the whole one.
            m_Groups.clear();
            COS::ReportWarning(errors);
        }
    }
    ADP::Memory::SwapablePtr<ADP::Dictionary_OC_Configuration> config = properties->D;
    if (config.IsEmpty())
        return;
    if (!config->BaseState.IsEmpty() && config->BaseState->m_Value == "OFF")
        m_BaseOn = false;
    AddGroups(config->ON, m_On);
    AddGroups(config->OFF, m_Off);
    if (!m_HasKnown) {
        // A fresh set, because m_On and m_Off already hold these ids and would report none as new.
        // With 5 and 6 in /ON and 6 and 7 in /OFF, the groups become 5, 6, 7.
        std::set<COS::ObjID> named;
        AddGroups(config->ON, named, &m_Groups);
        AddGroups(config->OFF, named, &m_Groups);
    }
}

const std::vector<COS::ObjID>& OptionalContent::Groups()
{
    Load();
    return m_Groups;
}

bool OptionalContent::NamedOn(const COS::ObjID& id)
{
    Load();
    return m_On.count(id) != 0;
}

bool OptionalContent::NamedOff(const COS::ObjID& id)
{
    Load();
    return m_Off.count(id) != 0;
}

bool OptionalContent::GroupOn(const COS::ObjID& id)
{
    Load();
    // Comes before the two lists: a group outside /OCGs is on even if /OFF names it.
    if (m_HasKnown && !m_Known.count(id))
        return true;
    // Tested before /ON, so a group in both lists is off.
    if (m_Off.count(id))
        return false;
    if (m_On.count(id))
        return true;
    return m_BaseOn;
}

bool OptionalContent::IsVisible(const GroupPtr& group)
{
    if (group.IsEmpty() || !group.IsIndirect())
        return true;
    return GroupOn(group.GetObjID());
}

int OptionalContent::Evaluate(const COS::Object& expression, unsigned depth)
{
    // The outermost expression has depth 0, so depth 32 is still evaluated and 33 gives up the
    // whole expression.
    if (depth > kMaxExpressionDepth)
        return -1;
    if (expression.type == COS::Object::Reference)
        return GroupOn(expression.id) ? 1 : 0;
    if (expression.type != COS::Object::Array || expression.array.Size() < 2)
        return -1;
    const COS::ConstObjectPtr op = expression.array[0];
    if (!op || op->type != COS::Object::Name)
        return -1;
    std::vector<int> values;
    // Operands are all evaluated before the operator is applied, so one that cannot be read spoils
    // the result even where another would settle it: Or over a visible group and a null element
    // gives -1, not 1.
    for (std::size_t i = 1; i < expression.array.Size(); ++i) {
        const COS::ConstObjectPtr element = expression.array[i];
        if (!element)
            return -1;
        const int value = Evaluate(*element, depth + 1);
        if (value < 0)
            return -1;
        values.push_back(value);
    }
    if (op->text == "Not")
        return values.size() == 1 ? 1 - values[0] : -1;
    if (op->text == "And") {
        for (int value : values)
            if (!value)
                return 0;
        return 1;
    }
    if (op->text == "Or") {
        for (int value : values)
            if (value)
                return 1;
        return 0;
    }
    return -1;
}

bool OptionalContent::IsVisible(const ADP::Memory::SwapablePtr<ADP::Dictionary_OC_Membership>& membership)
{
    if (membership.IsEmpty())
        return true;
    if (!membership->VE.IsEmpty() && membership->VE->m_Object) {
        const int value = Evaluate(*membership->VE->m_Object, 0);
        if (value >= 0)
            return value == 1;
    }
    std::vector<GroupPtr> groups;
    if (!membership->OCGs_Group.IsEmpty())
        groups.push_back(membership->OCGs_Group);
    if (!membership->OCGs_Array.IsEmpty())
        for (const auto& group : *membership->OCGs_Array.operator->())
            if (!group.IsEmpty())
                groups.push_back(group);
    // Without this, the default policy would hide an empty membership, as 0 > 0 is false.
    if (groups.empty())
        return true;
    std::size_t on = 0;
    for (const GroupPtr& group : groups)
        on += IsVisible(group) ? 1 : 0;
    // With two of three groups on, AllOn and AllOff hide the content, while AnyOff and the default
    // show it.
    switch (membership->P) {
    case ADP::Dictionary_OC_Membership::VisibilityPolicy::AllOn:
        return on == groups.size();
    case ADP::Dictionary_OC_Membership::VisibilityPolicy::AnyOff:
        return on < groups.size();
    case ADP::Dictionary_OC_Membership::VisibilityPolicy::AllOff:
        return on == 0;
    default:
        return on > 0;
    }
}

bool OptionalContent::IsVisible(const GroupPtr& group,
                                const ADP::Memory::SwapablePtr<ADP::Dictionary_OC_Membership>& membership)
{
    return membership.IsEmpty() ? IsVisible(group) : IsVisible(membership);
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
