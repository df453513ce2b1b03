/*
 * Sends each shared property of a popup either to its parent markup annotation or to the
 * Annotation base, depending on IsMarkupPopup. GetParent builds the parent object anew from the
 * dictionary handle, so no parent is cached and a changed /Parent is seen by the next call. A
 * title has no fallback in the base, so without a parent its accessors throw. The open state skips
 * this routing and lives in the popup's own dictionary.
 */
#include "pdl/dal/annotations/Popup.h"

#include "pdl/ErrorCodes.h"
#include "pdl/dal/Date.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Popup::Popup(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : Annotation(annotation, page, core)
{
    RequireType(Type::Popup);
}

Popup::Popup(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
             const PDL::RectAltUS& rect, const std::wstring& name)
    : Annotation(core, annotation, page, Type::Popup, rect, name)
{
}

bool Popup::IsMarkupPopup() const
{
    Dict();
    return AnnotIsMarkupPopup(GetAnnotADP());
}

MarkupAnnotation::Ptr Popup::GetParent() const
{
    if (!IsMarkupPopup())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    const AnnotHandle parent = Dict().Popup_Parent;
    // The subtype is tested on the dictionary before an object is built, so a wrong parent is
    // reported as a fault of the document and not as an internal one.
    if (!AnnotIsMarkup(parent))
        PDL_THROW(ERR_PDF_STRUCTURE, static_cast<std::uint32_t>(AnnotHandle(parent)->subtype));
    // The parent is wrapped with the popup's own page handle; its page is not looked up
    // separately.
    const MarkupAnnotation::Ptr markup =
        boost::dynamic_pointer_cast<MarkupAnnotation>(Create(GetCore(), GetPageADP(), parent));
    // Reached when the subtype passed as markup but the object created for it is not a
    // MarkupAnnotation.
    if (!markup)
        PDL_THROW(ERR_INCONSISTENCY);
    return markup;
}

std::wstring Popup::GetContents() const
{
    // The base is named explicitly, since an unqualified call would enter this override again. The
    // other accessors with a fallback do the same.
    return IsMarkupPopup() ? GetParent()->GetContents() : Annotation::GetContents();
}

void Popup::SetContents(const std::wstring& contents)
{
    // The temporary parent object ends with this statement; the popup's own contents entry is not
    // written.
    if (IsMarkupPopup())
        GetParent()->SetContents(contents);
    else
        Annotation::SetContents(contents);
}

void Popup::GetModificationDate(Date& date, std::wstring& text) const
{
    if (IsMarkupPopup())
        GetParent()->GetModificationDate(date, text);
    else
        Annotation::GetModificationDate(date, text);
}

Annotation::ColorRGB Popup::GetColor() const
{
    return IsMarkupPopup() ? GetParent()->GetColor() : Annotation::GetColor();
}

void Popup::SetColor(const ColorRGB& color)
{
    if (IsMarkupPopup())
        GetParent()->SetColor(color);
    else
        Annotation::SetColor(color);
}

std::wstring Popup::GetTitle() const
{
    if (!IsMarkupPopup())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return GetParent()->GetTitle();
}

void Popup::SetTitle(const std::wstring& title)
{
    if (!IsMarkupPopup())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    GetParent()->SetTitle(title);
}

bool Popup::GetIsOpen() const
{
    return Dict().Popup_Open;
}

void Popup::SetIsOpen(bool open)
{
    // Setting the current state again neither marks the annotation modified nor moves its date.
    if (Dict().Popup_Open == open)
        return;
    AnnotHandle handle = GetAnnotADP();
    handle.MarkModified();
    handle->Popup_Open = open;
    SetModificationDate();
}

PrinterMark::PrinterMark(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : Annotation(annotation, page, core)
{
    // Runs after the base constructor, so a wrong subtype throws out of construction and no object
    // results.
    RequireType(Type::PrinterMark);
}

PrinterMark::PrinterMark(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                         const PDL::RectAltUS& rect, const std::wstring& name)
    : Annotation(core, annotation, page, Type::PrinterMark, rect, name)
{
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
