#pragma once
// The one body of every typed class's static Create: the handle for a value
// found in a low-level object.
//
// - an empty pointer gives an empty handle;
// - a direct object that `accepts` takes becomes a new direct typed object
//   (the parsing constructor's errors pass on);
// - a reference with `resolve` false gives the document's handle, nothing
//   read (a wrong kind shows when the handle first loads the object);
// - a reference with `resolve` true is read first, without stream data, and
//   gives the document's handle only when `accepts` takes the object read;
//   an unreadable reference gives an empty handle;
// - anything else gives an empty handle, never an error.
#include "pdl/adp/document/Document.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

// Direct typed objects nested deeper than this inside one another (each is
// parsed with its parent, one level of recursion per object):
// "PDL::ERR_PDF_STRUCTURE". A file could nest them as deep as its parser
// allows.
const unsigned kMaxDirectNesting = 100;

// Counts the direct objects being parsed on this thread while it lives.
class DirectNestingGuard {
public:
    DirectNestingGuard()
    {
        if (Depth() >= kMaxDirectNesting)
            PDL_THROW(ERR_PDF_STRUCTURE);
        ++Depth();
    }
    ~DirectNestingGuard() { --Depth(); }
    DirectNestingGuard(const DirectNestingGuard&) = delete;
    DirectNestingGuard& operator=(const DirectNestingGuard&) = delete;

private:
    static unsigned& Depth()
    {
        thread_local unsigned depth = 0;
        return depth;
    }
};

// `accepts(document, object)` tells whether the class takes a direct object:
// its kind and any extra check (a /Type, a classification, a length).
template <class C, class Accepts>
Memory::SwapablePtr<C> CreateHandle(Document& document, const COS::ConstObjectPtr& object, bool resolve,
                                    Accepts accepts)
{
    if (!object)
        return Memory::SwapablePtr<C>();
    if (object->type == COS::Object::Reference) {
        if (resolve) {
            const COS::ConstObjectPtr target = PeekObject(document, *object);
            if (!target || !accepts(document, target))
                return Memory::SwapablePtr<C>();
        }
        return Memory::SwapablePtr<C>(document.GetObjectPtr(object));
    }
    if (!accepts(document, object))
        return Memory::SwapablePtr<C>();
    const DirectNestingGuard nesting;
    return Memory::SwapablePtr<C>(new C(document, object));
}

// The usual case: the kind alone decides. A reference to a plain stream
// (PeeksAsPlainStream) is told by its bytes, where a stream or an array is
// asked for.
template <class C>
Memory::SwapablePtr<C> CreateHandle(Document& document, const COS::ConstObjectPtr& object, bool resolve,
                                    COS::Object::Type kind)
{
    if (object && resolve && (kind == COS::Object::Stream || kind == COS::Object::Array) &&
        PeeksAsPlainStream(document, *object))
        return kind == COS::Object::Stream ? Memory::SwapablePtr<C>(document.GetObjectPtr(object))
                                           : Memory::SwapablePtr<C>();
    return CreateHandle<C>(document, object, resolve,
                           [kind](Document&, const COS::ConstObjectPtr& value) { return value->type == kind; });
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
