#pragma once
// An explicit destination: a page and how to show it.
// The array is kept as read and written back unchanged until its elements are
// modelled.
#include "pdl/adp/Bases.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Destination : public ArrayBase {
public:
    typedef Memory::SwapablePtr<Destination> Ptr;

    // An empty array.
    Destination();
    // An array, else "PDL::ERR_WRONG_PARAM".
    Destination(Document& document, const COS::ConstObjectPtr& object);
    ~Destination() override = default;

    // A direct array is read at once; a reference gives the document's
    // handle, with `resolve` only when it names an array. Anything else: an
    // empty handle, no error.
    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool resolve);
    COS::ObjectPtr SaveSerialize() const override;

    // The array as read.
    COS::ConstObjectPtr m_Array;
};

typedef Destination::Ptr DestinationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
