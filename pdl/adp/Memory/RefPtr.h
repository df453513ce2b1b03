#pragma once
// A counted reference to a control record: the base of every handle. Copying
// a handle shares the record; nothing is ever deep-copied. The last release
// of a record destroys its object (if loaded) and the record.
//
// Handles are used by one thread at a time, like the document they belong to:
// counts, stamps and the use clock are plain values.
#include "pdl/adp/Memory/SwapableRef.h"
#include "pdl/cos/ObjID.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Document;

namespace Memory {

class Swapable;

class RefPtr {
public:
    RefPtr() : m_Ref(nullptr) {}
    // Null: an empty handle. Otherwise a new direct record that owns the
    // object (also when making the record fails: the object is then deleted).
    explicit RefPtr(Swapable* object);
    // A new indirect record, not loaded, then stamped. A null document or an
    // invalid id: "PDL::ERR_WRONG_PARAM".
    RefPtr(Document* document, const COS::ObjID& id);
    RefPtr(const RefPtr& other);
    RefPtr& operator=(const RefPtr& other);
    // Releases the reference; a broken count cannot be reported here and is
    // left as it is.
    virtual ~RefPtr();

    // Shares `ref` (may be null) in place of the current record.
    void AssignRef(SwapableRef* ref);
    // Gives the document's next use stamp to an indirect record. An indirect
    // record without document: "PDL::ERR_MM_INCONSISTENCY".
    void IncTimeStamp() const;
    // Gives up the share; the handle is empty afterwards. A record whose count
    // is already 0: "PDL::ERR_INCONSISTENCY" (the handle keeps it).
    void ReleaseRef() const;

    bool IsEmpty() const { return m_Ref == nullptr; }
    // The shared record, null for an empty handle.
    SwapableRef* GetRef() const { return m_Ref; }

protected:
    // Const operations of handles may drop the reference.
    mutable SwapableRef* m_Ref;
};

} // namespace Memory
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
