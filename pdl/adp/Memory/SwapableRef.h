#pragma once
// The control record shared by every handle on one typed object.
//
// A direct record (id 0 0, no document) always holds its object, which it
// owns. An indirect record (valid id, its document) holds the object only
// while it is loaded. Where the current form of an indirect object lives:
//   loaded                      the typed object
//   not loaded, modified        the document's temporary store, under the id
//   not loaded, not modified    the low-level document (the file)
//
// The document's entry for an id holds the object as the class that loaded
// it. A handle of an unrelated class reaches a view instead: a record of the
// same id and document holding an object of its own class, built from the
// object's current form (Document.h, Views). Views are never written; a
// change made through one first makes it the document's entry.
#include <cstdint>

#include "pdl/cos/ObjID.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Document;

namespace Memory {

class Swapable;

struct SwapableRef {
    // Largest number of live pins on one record.
    static constexpr std::uint16_t kMaxLocks = 65535;

    SwapableRef(Swapable* object, const COS::ObjID& id, Document* document)
        : m_RefCount(1), m_Object(object), m_TimeStamp(0), m_ObjID(id), m_Document(document), m_LockCount(0),
          m_Modified(false), m_Order(0), m_QueuedStamp(0)
    {
    }
    SwapableRef(const SwapableRef&) = delete;
    SwapableRef& operator=(const SwapableRef&) = delete;

    bool IsIndirect() const { return m_ObjID.IsValid(); }
    // An indirect object that is not loaded, not changed and not a view: its
    // current form is the low-level document's, so it can be read from there
    // without building it.
    bool IsOnlyInTheFile() const { return IsIndirect() && !m_Object && !m_Modified && !m_View; }

    // Handles sharing the record.
    std::int32_t m_RefCount;
    // Owned; null while an indirect object is not loaded.
    Swapable* m_Object;
    // The document's use clock at the last access; 0 until the first.
    std::uint64_t m_TimeStamp;
    // (0, 0) for a direct object.
    COS::ObjID m_ObjID;
    // Not owned; null for a direct object. Handles may outlive the document:
    // such records keep the dangling pointer and must only be released.
    Document* m_Document;
    std::uint16_t m_LockCount;
    // Changed or added since the document was last saved.
    bool m_Modified;
    // The document's bookkeeping of loaded objects (ADP::SwapQueue): the
    // place of the entry in the document's list, and the use stamp under
    // which the record was last queued.
    std::uint64_t m_Order;
    std::uint64_t m_QueuedStamp;
    // A view rather than the document's entry for the id.
    bool m_View = false;
    // A view whose object went out of date while pinned: it is rebuilt at the
    // first access after the last pin is gone.
    bool m_Stale = false;
};

} // namespace Memory
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
