#pragma once
// A page of a document: a handle of the document core and the page dictionary.
// Each request for a page makes a new page object; page objects of one page
// share its state through the core and compare equal. A page object keeps
// the core, and with it the document, alive.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_Page;
}
namespace DAL {

class Core;
class FormField;

class Page {
public:
    typedef boost::shared_ptr<Page> Ptr;
    typedef boost::shared_ptr<const Page> ConstPtr;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Page> PageHandle;

    // An empty core or page: "PDL::ERR_WRONG_PARAM".
    Page(const boost::shared_ptr<Core>& core, const PageHandle& page);
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    virtual ~Page();

    // The same page object, whichever document object made the handles.
    bool operator==(const Page& other) const;
    bool operator!=(const Page& other) const { return !(*this == other); }
    bool IsValid() const;

    // The 1-based position in the core's page list, looked up on every
    // call. Not in the list: "PDL::ERR_INCONSISTENCY" with the object number
    // and generation.
    std::uint32_t GetPageNo() const;
    // The page's /UserUnit as read, 1.0 when absent.
    double GetUserUnit() const;

    // One new form-field object per widget of the page that belongs to a
    // terminal field of the form, in /Annots order; empty without a form. A
    // widget whose terminal field is not in the form: "PDL::ERR_PDF_STRUCTURE";
    // a field without a field type: "PDL::ERR_WRONG_PARAM".
    std::vector<boost::shared_ptr<FormField> > GetFormFields() const;
    // Whether a terminal field with a widget on this page has the partial
    // name `name` (its /T, else the nearest ancestor's).
    bool FormFieldNameExists(const std::u16string& name) const;

    const boost::shared_ptr<Core>& GetCore() const { return m_Core; }
    const PageHandle& GetPageADP() const { return m_PageADP; }

protected:
    // An invalid page (IsValid is false), for test doubles of derived
    // classes.
    Page() = default;

private:
    // Declared in this order so that the page goes before the core.
    boost::shared_ptr<Core> m_Core;
    PageHandle m_PageADP;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
