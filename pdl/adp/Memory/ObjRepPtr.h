#pragma once
// The typed document's entry for one of its indirect objects: a handle that
// the document keeps for as long as it lives, so the record of an indirect
// object never dies before its document.
#include "pdl/adp/Memory/RefPtr.h"
#include "pdl/cos/ObjID.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Document;

namespace Memory {

class SwapablePtrBase;

class ObjRepPtr : public RefPtr {
public:
    ObjRepPtr() = default;
    ObjRepPtr(const ObjRepPtr& other) = default;
    // A new indirect record, not loaded and clean (see RefPtr).
    ObjRepPtr(Document* document, const COS::ObjID& id) : RefPtr(document, id) {}
    // Shares the handle's record and makes it indirect: document and id
    // stored, modified flag set; every handle on the record sees the id at
    // once. A null document, an empty handle or an invalid id:
    // "PDL::ERR_WRONG_PARAM", and nothing is shared.
    ObjRepPtr(Document* document, const COS::ObjID& id, const SwapablePtrBase& handle);
    ObjRepPtr& operator=(const ObjRepPtr& other);
    ~ObjRepPtr() override = default;

    // The order of bulk unloading: loaded unpinned entries, least recently
    // used first; then loaded pinned entries; then unloaded ones (the last two
    // groups by record address). True when `a` goes before `b`. The same
    // entry twice: "PDL::ERR_INCONSISTENCY"; an empty entry:
    // "PDL::ERR_MM_INCONSISTENCY".
    static bool Compare(const ObjRepPtr& a, const ObjRepPtr& b);
};

} // namespace Memory
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
