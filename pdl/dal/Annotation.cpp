#include "pdl/dal/Annotation.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/Dictionary_Page.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/dal/AppearanceDrawing.h"
#include "pdl/dal/ContentEditor.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Date.h"
#include "pdl/dal/Page.h"

#define PDL_ANNOT_CHECK()                                  \
    do {                                                   \
        if (m_AnnotDict.IsEmpty())                         \
            PDL_THROW(ERR_OBJECT_NOT_FOUND);               \
    } while (0)

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_Annotation Dict;
typedef Annotation::AnnotHandle AnnotHandle;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray> AnnotsHandle;

Dict& Of(const AnnotHandle& handle)
{
    AnnotHandle held = handle;
    return *held.operator->();
}

// The page's /Annots; empty handles fail as the reply walks say.
AnnotsHandle AnnotsOf(const Annotation::PageHandle& page, const AnnotHandle& target)
{
    if (page.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    Annotation::PageHandle held = page;
    const AnnotsHandle annots = held->Annots;
    if (annots.IsEmpty() || target.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return annots;
}

// The annotation items of /Annots whose /IRT is `target` and that `accept`
// takes, in order.
template <class Accept>
void CollectAnswers(const Annotation::PageHandle& page, const AnnotHandle& target, std::vector<AnnotHandle>& out,
                    Accept accept)
{
    out.clear();
    AnnotsHandle annots = AnnotsOf(page, target);
    const ADP::Memory::AutoLockPtr pinPage(page);
    const ADP::Memory::AutoLockPtr pinAnnots(annots);
    for (std::size_t i = 0; i < annots->size(); ++i) {
        const AnnotHandle item = (*annots.operator->())[i].ObjectB;
        if (item.IsEmpty() || !accept(item))
            continue;
        const AnnotHandle irt = Of(item).markup.IRT;
        if (!irt.IsEmpty() && irt.GetRef() == target.GetRef())
            out.push_back(item);
    }
}

} // namespace

Annotation::Annotation(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : m_AnnotDict(annotation), m_PageDict(page), m_Core(core)
{
    if (m_AnnotDict.IsEmpty() || m_PageDict.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!m_Core)
        PDL_THROW(ERR_INCONSISTENCY);
    if (!m_AnnotDict.IsIndirect())
        PDL_THROW(ERR_WRONG_PARAM);
}

Annotation::~Annotation() = default;

Annotation::Ptr Annotation::Create(const boost::shared_ptr<Core>& core, const PageHandle& page,
                                   const AnnotHandle& annotation)
{
    if (!core || page.IsEmpty() || annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const Type type = Of(annotation).subtype;
    switch (type) {
    case Type::Text:
        return Ptr(new StickyNote(annotation, page, core));
    case Type::PrinterMark:
    case Type::TrapNet:
    case Type::ThreeD:
        PDL_THROW(ERR_NOT_IMPLEMENTED);
    default:
        break;
    }
    if (static_cast<std::uint32_t>(type) > static_cast<std::uint32_t>(Type::ThreeD))
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::uint32_t>(type));
    if (Dict::IsMarkup(type))
        return Ptr(new MarkupAnnotation(annotation, page, core));
    return Ptr(new Annotation(annotation, page, core));
}

PDL::RectAltUS Annotation::GetRect() const
{
    PDL_ANNOT_CHECK();
    return Of(m_AnnotDict).Rect;
}

void Annotation::SetRect(const PDL::RectAltUS& rect)
{
    PDL_ANNOT_CHECK();
    if (GetRect() == rect)
        return;
    AnnotHandle annotation = m_AnnotDict;
    annotation.MarkModified();
    annotation->Rect = rect;
    annotation->M = Date::GetCurrent();
    annotation->M_String = ADP::Memory::SwapablePtr<ADP::TextString>();
}

ADP::Dictionary_Annotation::F Annotation::GetFlags() const
{
    PDL_ANNOT_CHECK();
    return Of(m_AnnotDict).f;
}

void Annotation::Render(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                        const CEL::RightAnglesDegs& rotation) const
{
    PDL_ANNOT_CHECK();
    const Dict& dict = Of(m_AnnotDict);
    const Rendering::Renderer::Options options;
    DrawAppearance(renderer, m_Core, dict.AP, dict.AS, static_cast<int>(appearance), GetRect(), area, rotation,
                   options);
    // The text under a marking stays readable: the page's content runs once
    // more over the area.
    const Type type = dict.subtype;
    if (type == Type::Highlight || type == Type::Underline || type == Type::Squiggly)
        Page(m_Core, m_PageDict)
            .GetContentEditor()
            ->Render(renderer, area, rotation, Rendering::Renderer::RectAdjustment::None, options, nullptr, nullptr);
}

bool Annotation::operator==(const Annotation& other) const
{
    if (m_AnnotDict.IsEmpty() || other.m_AnnotDict.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return m_AnnotDict.GetRef() == other.m_AnnotDict.GetRef();
}

Annotation::Type Annotation::GetType() const
{
    PDL_ANNOT_CHECK();
    return Of(m_AnnotDict).subtype;
}

bool Annotation::IsMarkupAnnotation() const
{
    PDL_ANNOT_CHECK();
    return AnnotIsMarkup(m_AnnotDict);
}

MarkupAnnotation& Annotation::AsMarkupAnnotation()
{
    if (!IsMarkupAnnotation())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return dynamic_cast<MarkupAnnotation&>(*this);
}

const MarkupAnnotation& Annotation::AsMarkupAnnotation() const
{
    if (!IsMarkupAnnotation())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return dynamic_cast<const MarkupAnnotation&>(*this);
}

bool Annotation::IsRoot() const
{
    PDL_ANNOT_CHECK();
    return AnnotIsRoot(m_AnnotDict);
}

bool Annotation::IsReply() const
{
    PDL_ANNOT_CHECK();
    return AnnotIsReply(m_AnnotDict);
}

bool Annotation::IsStateReply() const
{
    PDL_ANNOT_CHECK();
    return AnnotIsStateReply(m_AnnotDict);
}

std::vector<MarkupAnnotation::Ptr> Annotation::GetReplies() const
{
    PDL_ANNOT_CHECK();
    if (!IsRoot() && !IsReply())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    std::vector<AnnotHandle> found;
    AnnotGetReplies(m_PageDict, m_AnnotDict, found);
    std::vector<MarkupAnnotation::Ptr> replies;
    replies.reserve(found.size());
    for (const AnnotHandle& reply : found)
        replies.push_back(boost::dynamic_pointer_cast<MarkupAnnotation>(Create(m_Core, m_PageDict, reply)));
    return replies;
}

std::vector<StickyNote::Ptr> Annotation::GetStateReplies() const
{
    PDL_ANNOT_CHECK();
    if (!IsRoot() && !IsReply() && !IsStateReply())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    std::vector<AnnotHandle> found;
    AnnotGetStateReplies(m_PageDict, m_AnnotDict, found);
    std::vector<StickyNote::Ptr> replies;
    replies.reserve(found.size());
    for (const AnnotHandle& reply : found)
        replies.push_back(StickyNote::Ptr(new StickyNote(reply, m_PageDict, m_Core)));
    return replies;
}

MarkupAnnotation::MarkupAnnotation(const AnnotHandle& annotation, const PageHandle& page,
                                   const boost::shared_ptr<Core>& core)
    : Annotation(annotation, page, core)
{
    if (!AnnotIsMarkup(annotation))
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::uint32_t>(Of(annotation).subtype));
}

Annotation::Ptr MarkupAnnotation::GetMarkupPopup() const
{
    const AnnotHandle popup = Of(GetAnnotADP()).markup.Popup;
    if (popup.IsEmpty())
        return Annotation::Ptr();
    return Create(GetCore(), GetPageADP(), popup);
}

StickyNote::StickyNote(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    if (Of(annotation).subtype != Type::Text)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::uint32_t>(Of(annotation).subtype));
}

bool AnnotIsMarkup(const AnnotHandle& annotation)
{
    if (annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    return Dict::IsMarkup(Of(annotation).subtype);
}

bool AnnotIsStateReply(const AnnotHandle& annotation)
{
    if (annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const Dict& dict = Of(annotation);
    return dict.subtype == Dict::Subtype::Text && !dict.Text_StateModel.m_Value.empty() && !dict.markup.IRT.IsEmpty() &&
           dict.markup.rt == Dict::Markup::RT::R;
}

bool AnnotIsReply(const AnnotHandle& annotation)
{
    if (annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const Dict& dict = Of(annotation);
    if (!Dict::IsMarkup(dict.subtype))
        return false;
    if (dict.subtype == Dict::Subtype::Text && !dict.Text_StateModel.m_Value.empty())
        return false;
    return !dict.markup.IRT.IsEmpty() && dict.markup.rt == Dict::Markup::RT::R;
}

bool AnnotIsRoot(const AnnotHandle& annotation)
{
    if (annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const Dict& dict = Of(annotation);
    if (Dict::IsMarkup(dict.subtype) && !dict.markup.IRT.IsEmpty() && dict.markup.rt == Dict::Markup::RT::R)
        return false;
    return !(dict.subtype == Dict::Subtype::Popup && !dict.Popup_Parent.IsEmpty());
}

void AnnotGetReplies(const Annotation::PageHandle& page, const AnnotHandle& target, std::vector<AnnotHandle>& replies)
{
    CollectAnswers(page, target, replies, [](const AnnotHandle& item) { return AnnotIsReply(item); });
}

void AnnotGetStateReplies(const Annotation::PageHandle& page, const AnnotHandle& target,
                          std::vector<AnnotHandle>& replies)
{
    CollectAnswers(page, target, replies, [](const AnnotHandle& item) { return AnnotIsStateReply(item); });
}

namespace {

// Takes out the first item whose `side` shares the handle's control record.
template <class Handle, class Side>
void RemoveItem(const Annotation::PageHandle& page, const Handle& handle, Side side)
{
    if (page.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    Annotation::PageHandle held = page;
    AnnotsHandle annots = held->Annots;
    if (annots.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    if (handle.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const ADP::Memory::AutoLockPtr pin(annots.IsIndirect() ? ADP::Memory::SwapablePtrBase(annots)
                                                           : ADP::Memory::SwapablePtrBase(held));
    ADP::Dictionary_Page::AnnotsArray& items = *annots.operator->();
    for (auto it = items.begin(); it != items.end(); ++it) {
        const Handle& candidate = (*it).*side;
        if (candidate.IsEmpty() || candidate.GetRef() != handle.GetRef())
            continue;
        const std::size_t index = static_cast<std::size_t>(it - items.begin());
        // An array of its own carries the change; one held in the page, the page.
        if (annots.IsIndirect())
            annots.MarkModified();
        else
            held.MarkModified();
        AnnotsHandle current = held->Annots;
        current->erase(current->begin() + static_cast<std::ptrdiff_t>(index));
        return;
    }
    PDL_THROW(ERR_OBJECT_NOT_FOUND);
}

} // namespace

void PageAppendAnnot(const Annotation::PageHandle& page,
                     const ADP::Memory::SwapablePtr<ADP::Dictionary_InteractiveForm_Field>& widget)
{
    if (page.IsEmpty() || widget.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    Annotation::PageHandle target = page;
    if (target->Annots.IsEmpty()) {
        target.MarkModified();
        target->Annots = AnnotsHandle(new ADP::Dictionary_Page::AnnotsArray());
    }
    AnnotsHandle annots = target->Annots;
    if (annots.IsIndirect())
        annots.MarkModified();
    else
        target.MarkModified();
    ADP::Dictionary_Page::AnnotsArray::Item item;
    item.ObjectA = widget;
    target->Annots->push_back(item);
}

void PageRemoveAnnot(const Annotation::PageHandle& page, const AnnotHandle& annotation)
{
    RemoveItem(page, annotation, &ADP::Dictionary_Page::AnnotsArray::Item::ObjectB);
}

void PageRemoveAnnot(const Annotation::PageHandle& page,
                     const ADP::Memory::SwapablePtr<ADP::Dictionary_InteractiveForm_Field>& widget)
{
    RemoveItem(page, widget, &ADP::Dictionary_Page::AnnotsArray::Item::ObjectA);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
