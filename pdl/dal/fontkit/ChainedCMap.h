#pragma once
// What the three CMap kinds share beyond BasicCMap: the base CMap of their
// own kind, consulted when a CMap has no answer, and the walk along that
// chain. The walk is iterative and bounded by kMaxBaseChain: the factory
// and the loaders refuse links that would close a loop, and the bound keeps
// a lookup finite whatever happens.
#include <cstddef>

#include <boost/shared_ptr.hpp>

#include "pdl/dal/fontkit/BasicCMap.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

template <class C>
class ChainedCMap : public BasicCMap {
public:
    typedef boost::shared_ptr<C> Ptr;
    typedef boost::shared_ptr<const C> ConstPtr;

    // Replaces the base CMap; the previous one is released.
    void SetBaseCMap(Ptr base) { m_Base = base; }
    const Ptr& GetBaseCMap() const { return m_Base; }

    // Calls `step` with this CMap, then each base in turn, until it returns
    // true; false when none did.
    template <class Step>
    bool WalkChain(Step step) const
    {
        const C* cmap = static_cast<const C*>(this);
        for (std::size_t depth = 0; cmap && depth < kMaxBaseChain; cmap = cmap->m_Base.get(), ++depth)
            if (step(*cmap))
                return true;
        return false;
    }

protected:
    ChainedCMap() = default;
    ~ChainedCMap() override = default;

private:
    Ptr m_Base;
};

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
