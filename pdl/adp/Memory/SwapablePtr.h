#pragma once
// Typed handles. SwapablePtr<T>::operator-> is the only way from a handle to
// its object: it stamps the object as used, builds an unloaded indirect object
// through T's creator, and checks the class of an object found in memory. An
// indirect object that the document holds as an unrelated class is read as a
// T all the same: the handle moves to the document's view of the object as a
// T (SwapableRef.h). A direct object of another class empties the handle and
// throws std::bad_cast.
//
// The pointer operator-> returns stays valid only while the object stays in
// memory. Loading a stream object of the same document runs the swap pass,
// which may unload any unpinned object of priority High; code that keeps a
// raw pointer across other accesses to the document holds an AutoLockPtr.
#include <type_traits>
#include <typeinfo>

#include "pdl/adp/Memory/ObjRepPtr.h"
#include "pdl/adp/Memory/RefPtr.h"
#include "pdl/adp/Memory/Swapable.h"
#include "pdl/cos/ObjID.h"
#include "pdl/cos/ObjectPtr.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Document;

namespace Memory {

class SwapablePtrBase : public RefPtr {
public:
    // Builds a new typed object from the low-level form of an indirect object.
    typedef Swapable* (*CreatorFunc)(Document& document, const COS::ConstObjectPtr& object);
    // Whether an object is of a handle's class.
    typedef bool (*ClassTest)(const Swapable* object);

    SwapablePtrBase() = default;
    // A new direct object (see RefPtr).
    explicit SwapablePtrBase(Swapable* object) : RefPtr(object) {}
    SwapablePtrBase(const SwapablePtrBase& other) = default;
    // Shares the record of any handle or entry.
    explicit SwapablePtrBase(const RefPtr& other) : RefPtr(other) {}
    SwapablePtrBase& operator=(const SwapablePtrBase& other) = default;
    ~SwapablePtrBase() override = default;

    // The record's id, (0, 0) for a direct object. These three fail with
    // "PDL::ERR_MM_GENERAL_FAILURE" on an empty handle.
    COS::ObjID GetObjID() const;
    bool IsIndirect() const;
    bool IsDirect() const;

    // Builds the typed object of an unloaded indirect object with `creator`
    // from the form the document gives (LoadCOSObject) and returns it. Empty,
    // direct or already loaded: "PDL::ERR_MM_INCONSISTENCY". When the document
    // or the creator fails the record stays unloaded, and a form kept in the
    // document's temporary store stays there.
    Swapable* LoadObject(CreatorFunc creator) const;
    // Announces a change of the indirect object to its document (undo).
    // Empty, direct or without document: "PDL::ERR_MM_INCONSISTENCY".
    void OnSetNew() const;
    // Drops the record; a non-null object gets a new direct record.
    void Reset(Swapable* object);

protected:
    // SwapablePtr<T>::MarkModified with T's creator and class test.
    void MarkModified(CreatorFunc creator, ClassTest isA) const;
    // Moves the handle of an indirect object to the record that holds the
    // object as the class `isA` tests for (Document::Resolve) and returns the
    // object. Direct or without document: "PDL::ERR_MM_INCONSISTENCY".
    Swapable* Resolve(CreatorFunc creator, ClassTest isA) const;
};

template <class T>
class SwapablePtr : public SwapablePtrBase {
public:
    SwapablePtr() = default;
    // The object becomes a direct object owned by the new record.
    explicit SwapablePtr(T* object) : SwapablePtrBase(object) {}
    SwapablePtr(const SwapablePtr& other) = default;
    // A handle of a derived class shares its record.
    template <class U, class = typename std::enable_if<std::is_base_of<T, U>::value>::type>
    SwapablePtr(const SwapablePtr<U>& other) : SwapablePtrBase(other)
    {
    }
    // The document's entry: the handle shares its record.
    SwapablePtr(const ObjRepPtr& entry) : SwapablePtrBase(entry) {}
    // Any other handle: the class is checked at the first access.
    explicit SwapablePtr(const SwapablePtrBase& other) : SwapablePtrBase(other) {}
    SwapablePtr& operator=(const SwapablePtr& other) = default;
    SwapablePtr& operator=(const ObjRepPtr& entry)
    {
        AssignRef(entry.GetRef());
        return *this;
    }
    ~SwapablePtr() override = default;

    // The object, loaded first when needed. Empty: "PDL::ERR_MM_GENERAL_FAILURE";
    // errors of loading and of T's parsing constructor pass on (the record
    // stays unloaded). An indirect object held as another class is read as a
    // T in a view; a direct one empties the handle and throws std::bad_cast.
    T* operator->()
    {
        if (!m_Ref)
            PDL_THROW(PDL::ERR_MM_GENERAL_FAILURE);
        return Access();
    }
    const T* operator->() const
    {
        if (!m_Ref)
            PDL_THROW(PDL::ERR_MM_GENERAL_FAILURE);
        return Access();
    }

    // `new T(document, object)`; the parsing constructor's failure passes on.
    static Swapable* Creator(Document& document, const COS::ConstObjectPtr& object)
    {
        return new T(document, object);
    }

    // Call before every change of the object through the handle: records the
    // change for undo, loads the object while it is still clean (so that it is
    // read from the file) and sets the modified flag; a view becomes the
    // document's entry first, and the object's other views go out of date.
    // Nothing for an empty handle or a direct object, which is saved through
    // its parent.
    void MarkModified() { SwapablePtrBase::MarkModified(&Creator, &IsA); }

private:
    static bool IsA(const Swapable* object) { return dynamic_cast<const T*>(object) != nullptr; }

    T* Access() const
    {
        // Checked here, not in the class body: a class may hold a handle of
        // its own kind (/Parent, /Next) while it is still incomplete.
        static_assert(std::is_base_of<Swapable, T>::value, "typed classes derive from Memory::Swapable");
        // The stamp comes first and stays when what follows fails.
        IncTimeStamp();
        Swapable* object = m_Ref->m_Object;
        if (object && !(m_Ref->m_Stale && m_Ref->m_LockCount == 0)) {
            if (T* typed = dynamic_cast<T*>(object))
                return typed;
            if (!m_Ref->IsIndirect()) {
                ReleaseRef();
                throw std::bad_cast();
            }
        } else if (!object && !m_Ref->m_View) {
            return static_cast<T*>(LoadObject(&Creator));
        }
        return static_cast<T*>(Resolve(&Creator, &IsA));
    }
};

// The untyped handle: returns the object as the record holds it, null while
// an indirect object is not loaded; it never loads and never checks a class.
template <>
class SwapablePtr<Swapable> : public SwapablePtrBase {
public:
    SwapablePtr() = default;
    explicit SwapablePtr(Swapable* object) : SwapablePtrBase(object) {}
    SwapablePtr(const SwapablePtr& other) = default;
    template <class U, class = typename std::enable_if<std::is_base_of<Swapable, U>::value>::type>
    SwapablePtr(const SwapablePtr<U>& other) : SwapablePtrBase(other)
    {
    }
    SwapablePtr(const ObjRepPtr& entry) : SwapablePtrBase(entry) {}
    explicit SwapablePtr(const SwapablePtrBase& other) : SwapablePtrBase(other) {}
    SwapablePtr& operator=(const SwapablePtr& other) = default;
    ~SwapablePtr() override = default;

    // Empty: "PDL::ERR_MM_GENERAL_FAILURE".
    const Swapable* operator->() const;
};

} // namespace Memory
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
