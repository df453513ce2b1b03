#pragma once
// Where the targets of actions live in a document: the page whose /Annots
// lists an annotation or a widget, and the terminal field that owns a widget.
// Objects are matched by identity (the same indirect object), never by
// content. The page index and the field list are made once per finder, on
// first use, so that resolving a list of targets is one pass over the pages.
#include <unordered_map>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/cos/ObjID.h"
#include "pdl/dal/forms/FormFieldWalks.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_Annotation;
class Dictionary_Page;
} // namespace ADP
namespace DAL {

class Core;

class TargetFinder {
public:
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Page> PageHandle;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Annotation> AnnotHandle;
    typedef ADP::Dictionary_InteractiveForm_FieldPtr FieldHandle;

    explicit TargetFinder(boost::shared_ptr<Core> core);

    // The first page, in page order, whose /Annots lists the object; an
    // empty handle when none does (or the object is no indirect object).
    PageHandle PageOf(const ADP::Memory::SwapablePtrBase& dictionary);
    // The same, failing: an empty core or dictionary: "PDL::ERR_WRONG_PARAM"
    // with whether each is absent; on no page: "PDL::ERR_OBJECT_NOT_FOUND".
    PageHandle FindPage(const AnnotHandle& annotation);
    PageHandle FindPage(const FieldHandle& widget);
    // The terminal field of a widget: itself when merged with its field, else
    // the first terminal field of the form whose /Kids hold it (none:
    // "PDL::ERR_PDF_STRUCTURE"); a field without widget part:
    // "PDL::ERR_PDF_STRUCTURE". The errors of the form walk pass on.
    FieldHandle FindField(const FieldHandle& widget);

private:
    PageHandle FindPage(const ADP::Memory::SwapablePtrBase& dictionary, bool empty);

    boost::shared_ptr<Core> m_Core;
    bool m_Indexed = false;
    std::unordered_map<COS::ObjID, PageHandle, COS::ObjID::Hasher> m_Pages;
    bool m_FieldsRead = false;
    FormFieldList m_Fields;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
