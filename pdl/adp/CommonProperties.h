#pragma once
// The common root of every typed PDF class below Memory::Swapable: it fixes
// the swapping priority of its class, and its parsing form refuses an empty
// object pointer, the first check of every parsing constructor.
#include "pdl/adp/Memory/Swapable.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Document;

class CommonProperties : public Memory::Swapable {
public:
    explicit CommonProperties(SwappingPriority priority) : Memory::Swapable(priority) {}
    // An empty object: "PDL::ERR_WRONG_PARAM". The document is not used.
    CommonProperties(SwappingPriority priority, Document& document, const COS::ConstObjectPtr& object);
    ~CommonProperties() override = default;

protected:
    CommonProperties(const CommonProperties&) = default;
    CommonProperties& operator=(const CommonProperties&) = default;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
