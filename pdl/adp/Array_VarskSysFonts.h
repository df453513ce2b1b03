#pragma once
// The library's private list of font files added to a document.
// The array is kept as read and written back unchanged until its elements are
// modelled.
#include "pdl/adp/Bases.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Array_VarskSysFonts : public ArrayBase {
public:
    typedef Memory::SwapablePtr<Array_VarskSysFonts> Ptr;

    // An empty array.
    Array_VarskSysFonts();
    // An array, else "PDL::ERR_WRONG_PARAM".
    Array_VarskSysFonts(Document& document, const COS::ConstObjectPtr& object);
    ~Array_VarskSysFonts() override = default;

    // A direct array is read at once; a reference gives the document's
    // handle, with `resolve` only when it names an array. Anything else: an
    // empty handle, no error.
    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool resolve);
    COS::ObjectPtr SaveSerialize() const override;

    // The array as read.
    COS::ConstObjectPtr m_Array;
};

typedef Array_VarskSysFonts::Ptr Array_VarskSysFontsPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
