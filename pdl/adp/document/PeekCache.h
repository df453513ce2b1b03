#pragma once
// While it lives, every peek (PeekObject) on this thread at an object of
// the document reads that object once: later peeks get the same object. For
// passes that only read and that peek at the same objects again and again,
// such as drawing a page whose forms each carry a large resource dictionary
// naming the same XObjects. Nothing may change the document meanwhile. A
// peek that fails is not kept. Scopes nest; the innermost one of the
// document serves.
#include <unordered_map>

#include "pdl/cos/ObjID.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Document;

class PeekCache {
public:
    explicit PeekCache(const Document& document);
    ~PeekCache();
    PeekCache(const PeekCache&) = delete;
    PeekCache& operator=(const PeekCache&) = delete;

    // The innermost cache of the document on this thread; null when none.
    static PeekCache* Of(const Document& document);
    // The object kept for the id; empty when none is.
    COS::ConstObjectPtr Get(const COS::ObjID& id) const;
    void Keep(const COS::ObjID& id, const COS::ConstObjectPtr& object);
    // The object kept for the id, which is then no longer kept (the loader
    // of typed objects takes a peeked object as read); empty when none is.
    COS::ConstObjectPtr Take(const COS::ObjID& id);

private:
    const Document* m_Document;
    PeekCache* m_Outer;
    std::unordered_map<COS::ObjID, COS::ConstObjectPtr, COS::ObjID::Hasher> m_Objects;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
