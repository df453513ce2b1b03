// The document's signed signature fields, and signing with a new field.
#include <set>
#include <string>

#include "CEL/Progress.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/forms/FormFieldWalks.h"
#include "pdl/dal/forms/Signature.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;

std::u16string ToU16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

} // namespace

std::vector<Signature::Ptr> Document::SigGetSignatures(CEL::ProgressMonitor* monitor) const
{
    const std::vector<Page::Ptr> pages = GetPages();
    CEL::ProgressReporter reporter(pages.size() == 1 ? nullptr : monitor, 0, static_cast<long long>(pages.size()));
    std::vector<Signature::Ptr> signatures;
    for (const Page::Ptr& page : pages) {
        for (const FormField::Ptr& field : page->GetFormFields())
            if (field->GetType() == FormField::Type::Signature && field->HasValue())
                signatures.push_back(boost::static_pointer_cast<Signature>(field));
        ++reporter;
    }
    return signatures;
}

Signature::Ptr Document::Sign(const boost::shared_ptr<const Image>& image, std::uint32_t pageNo,
                              const PDL::RectAltUS& rect, const COS::SigCertSel& certificate)
{
    const std::uint32_t count = GetPagesNum();
    if (pageNo == 0 || pageNo > count)
        PDL_THROW(ERR_WRONG_PARAM, pageNo, count);
    // Everything that would make the signing fail is checked before the
    // field is made, so that a refused request leaves no unsigned field.
    SigCheckCertificate(certificate);
    if (DocCore->SignaturePending)
        PDL_THROW(ERR_OBJECT_ALREADY_EXISTS);
    // The appearance draws the image as an XObject of this document.
    if (image && (image->IsInline() || image->GetCore() != DocCore))
        PDL_THROW(ERR_WRONG_PARAM);

    const Page::Ptr page(new Page(DocCore, DocCore->PageList()[pageNo - 1]));
    // The page's own widgets must lead to fields of the form.
    DocCore->EnumTerminalFormFields(page->GetPageADP());
    // The name is unique in the whole form, not only on this page: a second
    // "Signature0" would merge with the first under one full name.
    const std::set<std::u16string> taken = TakenFieldNames(*DocCore);
    std::u16string name;
    for (unsigned long long j = 0;; ++j) {
        name = u"Signature" + ToU16(std::to_string(j));
        if (!taken.count(name))
            break;
    }
    const Signature::Ptr signature(new Signature(DocCore, page->GetPageADP(), name, rect));
    signature->Sign(image, certificate);
    return signature;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
