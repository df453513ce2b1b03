#pragma once
// A typed holder of a low-level object of any kind, kept and written back
// unchanged: the typed form of entries the library keeps without reading
// them, and the last alternative where an entry may hold one of several
// classes.
#include "pdl/adp/CommonProperties.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Stub : public CommonProperties {
public:
    Stub();
    // A deep copy of any object, a reference kept as a reference; an empty
    // pointer: "PDL::ERR_WRONG_PARAM".
    Stub(Document& document, const COS::ConstObjectPtr& object);
    ~Stub() override = default;

    // A reference gives the document's handle without reading it, whatever
    // `resolve` says; any other object a new stub.
    static Memory::SwapablePtr<Stub> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve);
    // A deep copy of m_Object; an unfilled stub: "PDL::ERR_INCONSISTENCY".
    COS::ObjectPtr SaveSerialize() const override;

    COS::ObjectPtr m_Object;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
