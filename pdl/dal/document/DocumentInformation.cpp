// The document information dictionary and the XMP metadata stream of a
// document. The packet is opaque bytes, not kept in step with the dictionary.
#include "pdl/dal/document/Document.h"

#include "pdl/adp/Date.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/catalog/Stream_Metadata.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

typedef ADP::Dictionary_DocumentInformation Information;

ADP::Memory::SwapablePtr<Information> Document::InfoHandle() const
{
    if (DocCore->Info.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    return DocCore->Info;
}

std::u16string Document::GetText(ADP::TextString Information::*member) const
{
    const ADP::Memory::SwapablePtr<Information> info = InfoHandle();
    return (info.operator->()->*member).m_Value;
}

void Document::SetText(ADP::TextString Information::*member, const std::u16string& text)
{
    ADP::Memory::SwapablePtr<Information> info = InfoHandle();
    info.MarkModified();
    (info.operator->()->*member).m_Value = text;
}

std::u16string Document::GetTitle() const { return GetText(&Information::Title); }
std::u16string Document::GetAuthor() const { return GetText(&Information::Author); }
std::u16string Document::GetSubject() const { return GetText(&Information::Subject); }
std::u16string Document::GetKeywords() const { return GetText(&Information::Keywords); }
std::u16string Document::GetCreator() const { return GetText(&Information::Creator); }
void Document::SetTitle(const std::u16string& text) { SetText(&Information::Title, text); }
void Document::SetAuthor(const std::u16string& text) { SetText(&Information::Author, text); }
void Document::SetSubject(const std::u16string& text) { SetText(&Information::Subject, text); }
void Document::SetKeywords(const std::u16string& text) { SetText(&Information::Keywords, text); }
void Document::SetCreator(const std::u16string& text) { SetText(&Information::Creator, text); }

namespace {

Date DateOf(const ADP::Memory::SwapablePtr<ADP::Date>& date)
{
    if (date.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return Date(date);
}

} // namespace

Date Document::GetCreationDate() const
{
    const ADP::Memory::SwapablePtr<Information> info = InfoHandle();
    return DateOf(info->CreationDate);
}

Date Document::GetModDate() const
{
    const ADP::Memory::SwapablePtr<Information> info = InfoHandle();
    return DateOf(info->ModDate);
}

Information::Trapped Document::GetTrapped() const
{
    const ADP::Memory::SwapablePtr<Information> info = InfoHandle();
    return info->trapped;
}

void Document::GetMetadata(std::string& xmp) const
{
    xmp.clear();
    if (DocCore->Catalog.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = DocCore->Catalog;
    const ADP::Memory::SwapablePtr<ADP::Stream_Metadata> metadata = catalog->Metadata;
    if (metadata.IsEmpty())
        return;
    xmp = metadata->m_Data.Get();
}

void Document::SetMetadata(const std::string& xmp) const
{
    std::string current;
    GetMetadata(current);
    if (current == xmp)
        return;
    ADP::Document& typed = DocCore->DocumentADP;
    ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = DocCore->Catalog;
    ADP::Memory::SwapablePtr<ADP::Stream_Metadata> metadata = catalog->Metadata;
    if (!xmp.empty()) {
        if (metadata.IsEmpty() || metadata.IsDirect()) {
            metadata = ADP::Memory::SwapablePtr<ADP::Stream_Metadata>(new ADP::Stream_Metadata());
            typed.AddNewObject(metadata);
            catalog.MarkModified();
            catalog->Metadata = metadata;
        } else {
            metadata.MarkModified();
        }
        metadata->m_Data.Set(xmp);
        return;
    }
    if (metadata.IsIndirect())
        typed.DeleteObject(metadata);
    catalog.MarkModified();
    catalog->Metadata = ADP::Memory::SwapablePtr<ADP::Stream_Metadata>();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
