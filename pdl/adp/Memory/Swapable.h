#pragma once
// Root of every typed PDF object. A typed object is reached only through the
// handles of this folder; an indirect one may be dropped from memory by its
// document and rebuilt later from its low-level form, so it carries no state
// that SaveSerialize does not write.
#include <cstdint>

#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Memory {

class Swapable {
public:
    // Only High objects are unloaded by the document's automatic swap pass.
    enum class SwappingPriority : std::int32_t { Low = 0, Medium = 1, High = 2 };

    explicit Swapable(SwappingPriority priority) : m_SwappingPriority(priority) {}
    virtual ~Swapable() = default;

    // A new object equal to the current state, indirect values written as
    // references; never empty. Callers may change the result.
    virtual COS::ObjectPtr SaveSerialize() const = 0;

    SwappingPriority GetSwappingPriority() const { return m_SwappingPriority; }

protected:
    Swapable(const Swapable&) = default;
    Swapable& operator=(const Swapable&) = default;

private:
    SwappingPriority m_SwappingPriority;
};

} // namespace Memory
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
