// The XObjects to delete are gathered first, depth first with a set of the
// ones met, so that an XObject named twice is deleted once and a form whose
// resources lead back to itself is not entered again. Those that the
// document still reaches are then taken out, and the rest deleted, each form
// after what it names.
#include "pdl/dal/XObjectDeletion.h"

#include <unordered_set>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/catalog/Dictionary_DocumentInformation.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/adp/graphics/Stream_XObject_PostScript.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/ObjectReach.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> FormHandle;

struct XObject {
    ADP::Memory::SwapablePtrBase handle;
    bool form;
};

// A form's XObject resources: images, PostScript XObjects, forms, each in
// name order.
std::vector<XObject> NamedBy(FormHandle form)
{
    std::vector<XObject> named;
    ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> resources = form->Resources;
    if (resources.IsEmpty())
        return named;
    for (const auto& entry : resources->XObject().EntriesA)
        if (!entry.second.IsEmpty())
            named.push_back(XObject{entry.second, false});
    for (const auto& entry : resources->XObject().EntriesB)
        if (!entry.second.IsEmpty())
            named.push_back(XObject{entry.second, false});
    for (const auto& entry : resources->XObject().EntriesC)
        if (!entry.second.IsEmpty())
            named.push_back(XObject{entry.second, true});
    return named;
}

// Appends the XObject, and first for a form what it names, in the order of
// deletion; one met before is passed over.
void Gather(const XObject& start, std::unordered_set<const void*>& met, std::vector<XObject>& order)
{
    if (!met.insert(start.handle.GetRef()).second)
        return;
    if (!start.handle.IsIndirect())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!start.form) {
        order.push_back(start);
        return;
    }
    struct Frame {
        XObject form;
        std::vector<XObject> named;
        std::size_t next;
    };
    std::vector<Frame> stack{Frame{start, NamedBy(FormHandle(start.handle)), 0}};
    while (!stack.empty()) {
        if (stack.back().next == stack.back().named.size()) {
            order.push_back(stack.back().form);
            stack.pop_back();
            continue;
        }
        const XObject next = stack.back().named[stack.back().next++];
        if (!met.insert(next.handle.GetRef()).second)
            continue;
        if (!next.handle.IsIndirect())
            PDL_THROW(ERR_WRONG_PARAM);
        if (next.form)
            stack.push_back(Frame{next, NamedBy(FormHandle(next.handle)), 0});
        else
            order.push_back(next);
    }
}

template <class Handle>
void GatherAll(const std::vector<Handle>& handles, bool form, std::unordered_set<const void*>& met,
               std::vector<XObject>& order)
{
    for (const Handle& handle : handles)
        if (!handle.IsEmpty())
            Gather(XObject{handle, form}, met, order);
}

} // namespace

void DeleteXObjectsRecursively(const boost::shared_ptr<Core>& core,
                               const std::vector<ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image> >& images,
                               const std::vector<ADP::Memory::SwapablePtr<ADP::Stream_XObject_PostScript> >& postScripts,
                               const std::vector<FormHandle>& forms)
{
    if (!core)
        PDL_THROW(ERR_WRONG_PARAM);
    std::unordered_set<const void*> met;
    std::vector<XObject> order;
    GatherAll(images, false, met, order);
    GatherAll(postScripts, false, met, order);
    GatherAll(forms, true, met, order);
    if (order.empty())
        return;

    ADP::Document& document = core->DocumentADP;
    ObjectIDSet unused;
    for (const XObject& xobject : order)
        unused.insert(xobject.handle.GetObjID());
    std::vector<COS::ObjID> roots;
    if (!core->Catalog.IsEmpty() && core->Catalog.IsIndirect())
        roots.push_back(core->Catalog.GetObjID());
    if (!core->Info.IsEmpty() && core->Info.IsIndirect())
        roots.push_back(core->Info.GetObjID());
    DropReachable(document, roots, ObjectIDSet(), unused);
    for (const XObject& xobject : order)
        if (unused.count(xobject.handle.GetObjID()))
            document.DeleteObject(xobject.handle);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
