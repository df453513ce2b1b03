// The resources of a content and the names of new resources. A new resource
// never changes a resource dictionary in place: the page or form gets its own
// copy with the new entry, so a dictionary shared with other pages or
// inherited from the page tree stays as it was.
#include "pdl/dal/Content.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/dal/InheritedAttributes.h"
#include "pdl/dal/Resources.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

template <class Map>
void AppendKeys(const Map& entries, std::list<std::string>& names)
{
    for (const auto& entry : entries)
        names.push_back(entry.first);
}

// Entries of a category that no class took keep their names in use too.
void AppendKept(const COS::Dictionary& kept, std::list<std::string>& names)
{
    for (std::size_t i = 0; i < kept.Size(); ++i)
        names.push_back(kept[i].key);
}

void CollectNames(const ResourcesPtr& handle, std::list<std::string>& names,
                  std::unordered_set<const void*>& enteredForms)
{
    if (handle.IsEmpty())
        return;
    ADP::Memory::AutoLockPtr pin(handle);
    const ADP::Dictionary_Resource& resources = *handle.operator->();
    AppendKeys(resources.ExtGState().Entries, names);
    AppendKept(resources.ExtGState().m_OtherEntries, names);
    AppendKeys(resources.ColorSpace().Entries, names);
    AppendKept(resources.ColorSpace().m_OtherEntries, names);
    AppendKeys(resources.Pattern().EntriesA, names);
    AppendKeys(resources.Pattern().EntriesB, names);
    AppendKept(resources.Pattern().m_OtherEntries, names);
    AppendKeys(resources.Shading().Entries, names);
    AppendKept(resources.Shading().m_OtherEntries, names);
    AppendKeys(resources.XObject().EntriesA, names);
    AppendKeys(resources.XObject().EntriesB, names);
    // Each form's name, then its own resources' names, depth first; a form
    // is entered once, so that resources leading back to it end the walk.
    const auto forms = resources.XObject().EntriesC;
    for (const auto& form : forms) {
        names.push_back(form.first);
        if (form.second.IsEmpty() || !enteredForms.insert(form.second.GetRef()).second)
            continue;
        try {
            CollectNames(form.second->Resources, names, enteredForms);
        } catch (CEL::Errors& errors) {
            // A form whose resources cannot be read (a stream where its
            // dictionary belongs, say) names nothing a new name could clash
            // with: it is passed over, as its drawing passes over it.
            if (!COS::IsMissingOrDamaged(errors))
                throw;
            COS::ReportWarning(errors);
        }
    }
    AppendKept(resources.XObject().m_OtherEntries, names);
    AppendKeys(resources.Font().Entries, names);
    AppendKept(resources.Font().m_OtherEntries, names);
    for (const char* procSet : {"PDF", "Text", "ImageB", "ImageC", "ImageI"})
        names.push_back(procSet);
    AppendKeys(resources.Properties().EntriesA, names);
    AppendKeys(resources.Properties().EntriesB, names);
    AppendKeys(resources.Properties().EntriesC, names);
    AppendKept(resources.Properties().m_OtherEntries, names);
}

} // namespace

Content::ResourcesHandle Content::GetResources() const
{
    if (!FormADP.IsEmpty())
        return FormADP->Resources;
    if (PageADP.IsEmpty())
        return ResourcesHandle();
    return PageResources(PageADP);
}

Content::ResourcesHandle Content::PageResources(const PageHandle& page)
{
    // The page's own, else up the /Parent chain as every inherited entry.
    return GetInheritedElement_Resource(page);
}

void Content::GetNamesList(const ResourcesHandle& resources, std::list<std::string>& names)
{
    std::unordered_set<const void*> enteredForms;
    CollectNames(resources, names, enteredForms);
}

void Content::GenerateUniqueName(const ResourcesHandle& resources, std::string& name)
{
    if (resources.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const std::string prefix = name.empty() ? std::string("RES") : name;
    std::list<std::string> used;
    GetNamesList(resources, used);
    const std::unordered_set<std::string> taken(used.begin(), used.end());
    for (long long n = 0; n < INT_MAX; ++n) {
        std::string candidate = prefix + std::to_string(n);
        if (!taken.count(candidate)) {
            name = std::move(candidate);
            return;
        }
    }
    name.clear();
    PDL_THROW(ERR_NOT_ENOUGH_RESOURCES);
}

Content::ResourcesHandle Content::OwnResources(const ResourcesHandle& found)
{
    ResourcesHandle own = found.IsEmpty() ? ResourcesHandle(new ADP::Dictionary_Resource()) : CloneResources(found);
    // The kept search index read the resources the list names.
    ++Revision;
    if (!FormADP.IsEmpty()) {
        FormHandle form = FormADP;
        form.MarkModified();
        form->Resources = own;
    } else {
        PageHandle page = PageADP;
        page.MarkModified();
        page->Resources = own;
    }
    return own;
}

namespace {

template <class Map, class Handle>
const std::string* FindName(const Map& entries, const Handle& handle)
{
    for (const auto& entry : entries)
        if (entry.second.GetRef() == handle.GetRef())
            return &entry.first;
    return nullptr;
}

} // namespace

template <class Handle, class Category>
std::string Content::AddResource(const Handle& handle, Category category, const char* prefix)
{
    if (handle.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const ResourcesHandle found = GetResources();
    if (!found.IsEmpty()) {
        ADP::Memory::AutoLockPtr pin(found);
        ResourcesHandle held = found;
        if (const std::string* name = FindName(category(*held.operator->()), handle))
            return *name;
    }
    ResourcesHandle own = OwnResources(found);
    std::string name = prefix;
    GenerateUniqueName(own, name);
    category(*own.operator->())[name] = handle;
    ++Revision;
    return name;
}

std::string Content::AddResourceIfNotExists(const ADP::Memory::SwapablePtr<ADP::Dictionary_Font>& font)
{
    return AddResource(font, [](ADP::Dictionary_Resource& r) -> auto& { return r.Font().Entries; }, "F");
}

std::string Content::AddResourceIfNotExists(const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image>& image)
{
    return AddResource(image, [](ADP::Dictionary_Resource& r) -> auto& { return r.XObject().EntriesA; }, "Im");
}

std::string Content::AddResourceIfNotExists(const ADP::Memory::SwapablePtr<ADP::ColorSpace>& colorSpace)
{
    return AddResource(colorSpace, [](ADP::Dictionary_Resource& r) -> auto& { return r.ColorSpace().Entries; },
                       "CS");
}

std::string Content::AddResourceIfNotExists(
    const ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter>& state)
{
    return AddResource(state, [](ADP::Dictionary_Resource& r) -> auto& { return r.ExtGState().Entries; }, "GS");
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
