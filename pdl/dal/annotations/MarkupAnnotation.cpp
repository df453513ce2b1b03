// The markup annotation: author, opacity, rich text, creation date, subject,
// intent, popup, reply chains and groups.
#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/document/Document.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Date.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/annotations/Popup.h"
#include "pdl/dal/annotations/TextMarkupAnnotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::TextString> TextStringPtr;
typedef ADP::Memory::SwapablePtr<ADP::TextStream> TextStreamPtr;

// Rich text of this many characters or more goes into a stream.
const std::size_t RichTextStreamLength = 1024;

// Both ends of the range, 0 and 1, are allowed.
bool IsOpacity(double opacity)
{
    // NaN fails both comparisons.
    return opacity >= 0 && opacity <= 1;
}

} // namespace

MarkupAnnotation::MarkupAnnotation(const AnnotHandle& annotation, const PageHandle& page,
                                   const boost::shared_ptr<Core>& core)
    : Annotation(annotation, page, core)
{
    // Other subtypes are refused with their number, because the methods of this class read and
    // write the markup entries.
    if (!AnnotIsMarkup(annotation))
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::uint32_t>(GetType()));
}

MarkupAnnotation::MarkupAnnotation(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation,
                                   const PageHandle& page, Type type, const PDL::RectAltUS& rect, double opacity,
                                   const std::wstring& name)
    : Annotation(core, annotation, page, type, rect, name)
{
    if (!IsOpacity(opacity))
        PDL_THROW(ERR_WRONG_PARAM, opacity);
    ADP::Dictionary_Annotation& dict = Dict();
    dict.markup.CA = opacity;
    // GetCreationDate throws without this entry, so a newly created annotation gets it at once.
    dict.markup.CreationDate = Date::GetCurrent();
}

void MarkupAnnotation::SetOpacity(double opacity)
{
    Dict();
    // The range check comes before the comparison, so NaN and values such as 1.5 are reported and
    // never reach the dictionary. Setting the current opacity again leaves the modification date
    // alone.
    if (!IsOpacity(opacity))
        PDL_THROW(ERR_WRONG_PARAM, opacity);
    if (GetOpacity() == opacity)
        return;
    AnnotHandle handle = GetAnnotADP();
    handle.MarkModified();
    handle->markup.CA = opacity;
    SetModificationDate();
}

// Takes any name; PolyLine overrides it to accept its own intents only. This version does not
// stamp the modification date, and neither do JoinGroup and QuitGroup.
void MarkupAnnotation::SetIntent(const COS::NameString& intent)
{
    if (GetIntent() == intent)
        return;
    AnnotHandle handle = GetAnnotADP();
    handle.MarkModified();
    handle->markup.IT = intent;
}

bool MarkupAnnotation::IsTextMarkupAnnotation() const
{
    Dict();
    return AnnotIsTextMarkup(GetAnnotADP());
}

const TextMarkupAnnotation& MarkupAnnotation::AsTextMarkupAnnotation() const
{
    if (!IsTextMarkupAnnotation())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // The dictionary's subtype decides above, but the cast also needs this object to be of the C++
    // class. A wrapper of another class would make it throw std::bad_cast.
    return dynamic_cast<const TextMarkupAnnotation&>(*this);
}

TextMarkupAnnotation& MarkupAnnotation::AsTextMarkupAnnotation()
{
    if (!IsTextMarkupAnnotation())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return dynamic_cast<TextMarkupAnnotation&>(*this);
}

Annotation::Ptr MarkupAnnotation::GetRepliedTo() const
{
    if (!IsReply())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // Replies and group members both keep their target in /IRT, so the check above decides which
    // meaning applies. The target is wrapped with this annotation's own page.
    return Create(GetCore(), GetPageADP(), Dict().markup.IRT);
}

Annotation::Ptr MarkupAnnotation::GetGroupPrimary() const
{
    if (!IsGroupSubordinate())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // The same entry as in GetRepliedTo, read here as the head of the group.
    return Create(GetCore(), GetPageADP(), Dict().markup.IRT);
}

Popup::Ptr MarkupAnnotation::GetMarkupPopup() const
{
    const AnnotHandle popup = Dict().markup.Popup;
    if (popup.IsEmpty())
        return Popup::Ptr();
    // Each call makes a new wrapper around the same popup dictionary, so compare the annotations
    // behind two results, not the pointers.
    return Popup::Ptr(new Popup(popup, GetPageADP(), GetCore()));
}

Popup::Ptr MarkupAnnotation::AddMarkupPopup()
{
    // An annotation has at most one popup, and a second call throws instead of returning the
    // existing one.
    if (!Dict().markup.Popup.IsEmpty())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    AnnotAddPopup(GetCore(), GetPageADP(), GetAnnotADP());
    SetModificationDate();
    // Reads /Popup again, so the result depends on AnnotAddPopup having filled that entry.
    return GetMarkupPopup();
}

// All checks run before the first write, so a refused call leaves both annotations as they were.
// The null test has to come before the primary is used.
void MarkupAnnotation::JoinGroup(const Annotation::Ptr primary)
{
    if (IsGroupSubordinate())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (GetPageADP().IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    if (!primary)
        PDL_THROW(ERR_WRONG_PARAM);
    // The primary must not be a subordinate itself: with B in the group of A, C has to join A, not
    // B.
    if (primary->IsGroupSubordinate())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // Pages are compared by object reference, because two wrappers of the same page are different
    // handles.
    if (primary->GetPageADP().GetRef() != GetPageADP().GetRef())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // Its /IRT would name itself.
    if (primary->GetAnnotADP().GetRef() == GetAnnotADP().GetRef())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    AnnotHandle handle = GetAnnotADP();
    handle.MarkModified();
    // /IRT and the reply type belong together, as the type tells a group member from a reply. An
    // annotation that was a reply loses its old target here.
    handle->markup.IRT = primary->GetAnnotADP();
    handle->markup.rt = ADP::Dictionary_Annotation::Markup::RT::Group;
}

void MarkupAnnotation::QuitGroup()
{
    if (!IsGroupSubordinate())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    AnnotHandle handle = GetAnnotADP();
    handle.MarkModified();
    handle->markup.IRT = AnnotHandle();
    // R is the default reply type. Left at Group, the type would go on describing a membership
    // that no longer has a primary.
    handle->markup.rt = ADP::Dictionary_Annotation::Markup::RT::R;
}

std::wstring MarkupAnnotation::GetTitle() const
{
    const TextStringPtr title = Dict().markup.T;
    return title.IsEmpty() ? std::wstring() : CEL::ToWStr(TextStringPtr(title)->m_Value);
}

void MarkupAnnotation::SetTitle(const std::wstring& title)
{
    if (GetTitle() == title)
        return;
    const std::u16string text = CEL::ToU16(title);
    TextStringPtr value;
    // An empty title leaves the handle empty, so /T is removed instead of holding an empty string.
    // GetTitle returns an empty string for a missing /T, so both read the same.
    if (!text.empty()) {
        value = TextStringPtr(new ADP::TextString());
        value->m_Value = text;
    }
    AnnotHandle handle = GetAnnotADP();
    handle.MarkModified();
    handle->markup.T = value;
    SetModificationDate();
}

double MarkupAnnotation::GetOpacity() const
{
    return Dict().markup.CA;
}

std::wstring MarkupAnnotation::GetText() const
{
    const ADP::Dictionary_Annotation::Markup& markup = Dict().markup;
    // The text lives in a string or in a stream. If a dictionary has both, the string wins;
    // SetText leaves one at most.
    if (!markup.RC.IsEmpty())
        return CEL::ToWStr(TextStringPtr(markup.RC)->m_Value);
    if (!markup.RC_Stream.IsEmpty())
        return CEL::ToWStr(TextStreamPtr(markup.RC_Stream)->m_Text);
    return std::wstring();
}

void MarkupAnnotation::SetText(const std::wstring& richText)
{
    if (GetText() == richText)
        return;
    const std::u16string text = CEL::ToU16(richText);
    ADP::Document& document = GetCore()->DocumentADP;
    AnnotHandle handle = GetAnnotADP();
    handle.MarkModified();

    TextStringPtr asString;
    TextStreamPtr asStream;
    if (!richText.empty()) {
        const COS::PDFFormat format = document.GetFormat();
        // The length counts wchar_t elements, not bytes: 1023 of them make a string, 1024 a
        // stream, unless the document's format has both flags set.
        if (richText.size() < RichTextStreamLength || (format.CRTStream && format.Compressed)) {
            asString = TextStringPtr(new ADP::TextString());
            asString->m_Value = text;
        } else {
            asStream = TextStreamPtr(new ADP::TextStream());
            asStream->m_Text = text;
            // A PDF stream has to be an object of its own, while the string form can sit directly
            // in the dictionary.
            document.AddNewObject(asStream);
        }
    }
    // An old value that is an object of its own goes with it.
    ADP::Dictionary_Annotation::Markup& markup = handle->markup;
    // Must happen before the assignments below, which overwrite the handles to the old objects. A
    // direct value needs no deletion, as it disappears when overwritten.
    if (!markup.RC.IsEmpty() && markup.RC.IsIndirect())
        document.DeleteObject(markup.RC);
    if (!markup.RC_Stream.IsEmpty() && markup.RC_Stream.IsIndirect())
        document.DeleteObject(markup.RC_Stream);
    // Both entries are written, so changing from string to stream clears the other form, and an
    // empty text clears both.
    markup.RC = asString;
    markup.RC_Stream = asStream;
    SetModificationDate();
}

Date MarkupAnnotation::GetCreationDate() const
{
    const ADP::Memory::SwapablePtr<ADP::Date> created = Dict().markup.CreationDate;
    // A wrapped dictionary may lack the date. Unlike the title there is no neutral value to
    // return, so callers must expect the throw.
    if (created.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return Date(created);
}

std::wstring MarkupAnnotation::GetSubject() const
{
    return CEL::ToWStr(Dict().markup.Subj.m_Value);
}

void MarkupAnnotation::SetSubject(const std::wstring& subject)
{
    const std::u16string text = CEL::ToU16(subject);
    // The subject is held by value, not behind a handle, so there is no test for a missing entry.
    // An empty subject is stored as an empty string.
    if (Dict().markup.Subj.m_Value == text)
        return;
    AnnotHandle handle = GetAnnotADP();
    handle.MarkModified();
    handle->markup.Subj.m_Value = text;
    SetModificationDate();
}

COS::NameString MarkupAnnotation::GetIntent() const
{
    return Dict().markup.IT;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
