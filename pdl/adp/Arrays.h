#pragma once
// Typed arrays whose elements are typed objects, held as handles:
//   Array<T>            every element of one class (T a handle type,
//                       Memory::SwapablePtr<X>);
//   Array2<A, B>        every element one of two classes;
//   Array3<A, B, C>     every element one of three classes;
//   FixedArray2<A, B>   consecutive pairs [a b].
// Each is used as the std::vector of its items. An element that fits no
// class keeps its place as an empty handle, and the element as read is kept
// with it and written back unchanged (a null stays null); assigning a handle
// to the element drops what was kept.
#include <cstddef>
#include <vector>

#include "pdl/adp/Bases.h"
#include "pdl/adp/CreateHandle.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

// The typed class of a handle type.
template <class H>
struct HandleClass;
template <class X>
struct HandleClass<Memory::SwapablePtr<X> > {
    typedef X type;
};

// X::Create for the class of a handle type.
template <class H>
H CreateElement(Document& document, const COS::ConstObjectPtr& object, bool resolve)
{
    return HandleClass<H>::type::Create(document, object, resolve);
}

// A deep copy of an element that no class took, so that it is written back
// as it was.
inline COS::ConstObjectPtr KeepElement(const COS::ConstObjectPtr& object)
{
    return COS::ConstObjectPtr(new COS::Object(*object));
}

// What an element whose handles are all empty is written as.
inline COS::ObjectPtr WriteKept(const COS::ConstObjectPtr& kept)
{
    return kept ? COS::ObjectPtr(new COS::Object(*kept)) : MakeNullObject();
}

namespace Detail {

// Steps shared by every container's Fill: follows a reference once and tests
// the kind. False when there is nothing to read; another kind with `required`
// throws "PDL::ERR_PDF_SYNTAX".
inline bool PrepareContainer(Document& document, COS::ConstObjectPtr& object, COS::Object::Type kind,
                             bool required)
{
    if (!object)
        return false;
    if (object->type == COS::Object::Reference) {
        object = ReadObject(document, object, required);
        if (!object)
            return false;
    }
    if (object->type != kind) {
        if (required)
            PDL_THROW(ERR_PDF_SYNTAX);
        return false;
    }
    return true;
}

inline bool PrepareArray(Document& document, COS::ConstObjectPtr& object, bool required)
{
    return PrepareContainer(document, object, COS::Object::Array, required);
}

// The item for one element of an array of alternatives: every alternative
// is tried (resolve on, so that a referenced element is read to decide; it
// is read once for all of them). With all alternatives set the element is
// ambiguous: "PDL::ERR_PDF_STRUCTURE" with `required`, otherwise an item of
// empty handles.
template <class Item>
Item MakeAlternativesItem(Document& document, const COS::ConstObjectPtr& element, bool required)
{
    Item item;
    {
        const PeekOnce once(document, *element);
        item.Make(document, element);
    }
    if (item.AllSet()) {
        if (required)
            PDL_THROW(ERR_PDF_STRUCTURE);
        item = Item();
    }
    if (item.NoneSet())
        item.m_Kept = KeepElement(element);
    return item;
}

} // namespace Detail

// One element of Array<T>: the handle, and the element as read while no
// class took it.
template <class T>
class ArrayElement : public T {
public:
    ArrayElement() = default;
    ArrayElement(const T& handle) : T(handle) {}
    ArrayElement& operator=(const T& handle)
    {
        T::operator=(handle);
        m_Kept.reset();
        return *this;
    }

    COS::ConstObjectPtr m_Kept;
};

template <class T>
class Array : public ArrayBase, public std::vector<ArrayElement<T> > {
public:
    typedef ArrayElement<T> Element;
    typedef Memory::SwapablePtr<Array> Ptr;

    Array() = default;
    // An array, else "PDL::ERR_WRONG_PARAM"; then Fill with `required` on.
    Array(Document& document, const COS::ConstObjectPtr& object) : ArrayBase(document, object)
    {
        Fill(document, object, true);
    }
    ~Array() override = default;

    // Appends one element per array element: the element class's Create,
    // resolve off (a reference becomes an unread handle). True when an array
    // was read; an empty pointer, an unreadable reference or another kind
    // give false, the last two thrown with `required`.
    bool Fill(Document& document, COS::ConstObjectPtr object, bool required)
    {
        if (!Detail::PrepareArray(document, object, required))
            return false;
        const COS::Array& elements = object->array;
        this->reserve(this->size() + elements.Size());
        for (std::size_t i = 0; i < elements.Size(); ++i) {
            Element element(CreateElement<T>(document, elements[i], false));
            if (element.IsEmpty())
                element.m_Kept = KeepElement(elements[i]);
            this->push_back(element);
        }
        return true;
    }

    static Memory::SwapablePtr<Array> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
    {
        return CreateHandle<Array>(document, object, resolve, COS::Object::Array);
    }

    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr array(new COS::Object());
        array->MakeArray();
        array->array.Reserve(this->size());
        for (const Element& element : *this)
            array->array.PushBack(element.IsEmpty() ? WriteKept(element.m_Kept) : Serialize(element));
        return array;
    }
};

template <class A, class B>
struct Array2Item {
    Array2Item() = default;
    Array2Item(const A& a, const B& b) : ObjectA(a), ObjectB(b) {}

    void Make(Document& document, const COS::ConstObjectPtr& element)
    {
        ObjectA = CreateElement<A>(document, element, true);
        ObjectB = CreateElement<B>(document, element, true);
    }
    bool AllSet() const { return !ObjectA.IsEmpty() && !ObjectB.IsEmpty(); }
    bool NoneSet() const { return ObjectA.IsEmpty() && ObjectB.IsEmpty(); }
    // The first handle set, else what was kept.
    COS::ObjectPtr Write() const
    {
        if (!ObjectA.IsEmpty())
            return Serialize(ObjectA);
        if (!ObjectB.IsEmpty())
            return Serialize(ObjectB);
        return WriteKept(m_Kept);
    }

    A ObjectA;
    B ObjectB;
    // The element as read, while no alternative took it.
    COS::ConstObjectPtr m_Kept;
};

template <class A, class B, class C>
struct Array3Item {
    Array3Item() = default;
    Array3Item(const Array3Item&) = default;
    Array3Item(Array3Item&&) = default;
    Array3Item& operator=(const Array3Item&) = default;
    Array3Item& operator=(Array3Item&&) = default;
    // One alternative set, the other two empty.
    Array3Item(const A& a) : ObjectA(a) {}
    Array3Item(const B& b) : ObjectB(b) {}
    Array3Item(const C& c) : ObjectC(c) {}

    void Make(Document& document, const COS::ConstObjectPtr& element)
    {
        ObjectA = CreateElement<A>(document, element, true);
        ObjectB = CreateElement<B>(document, element, true);
        ObjectC = CreateElement<C>(document, element, true);
    }
    // Only an element that all three take is ambiguous; one that two take
    // keeps both.
    bool AllSet() const { return !ObjectA.IsEmpty() && !ObjectB.IsEmpty() && !ObjectC.IsEmpty(); }
    bool NoneSet() const { return ObjectA.IsEmpty() && ObjectB.IsEmpty() && ObjectC.IsEmpty(); }
    COS::ObjectPtr Write() const
    {
        if (!ObjectA.IsEmpty())
            return Serialize(ObjectA);
        if (!ObjectB.IsEmpty())
            return Serialize(ObjectB);
        if (!ObjectC.IsEmpty())
            return Serialize(ObjectC);
        return WriteKept(m_Kept);
    }

    A ObjectA;
    B ObjectB;
    C ObjectC;
    COS::ConstObjectPtr m_Kept;
};

// The shared body of Array2 and Array3.
template <class Item>
class AlternativesArray : public ArrayBase, public std::vector<Item> {
public:
    AlternativesArray() = default;
    AlternativesArray(Document& document, const COS::ConstObjectPtr& object) : ArrayBase(document, object)
    {
        Fill(document, object, true);
    }
    ~AlternativesArray() override = default;

    // As Array::Fill, each element tried against every alternative.
    bool Fill(Document& document, COS::ConstObjectPtr object, bool required)
    {
        if (!Detail::PrepareArray(document, object, required))
            return false;
        const COS::Array& elements = object->array;
        this->reserve(this->size() + elements.Size());
        for (std::size_t i = 0; i < elements.Size(); ++i)
            this->push_back(Detail::MakeAlternativesItem<Item>(document, elements[i], required));
        return true;
    }

    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr array(new COS::Object());
        array->MakeArray();
        array->array.Reserve(this->size());
        for (const Item& item : *this)
            array->array.PushBack(item.Write());
        return array;
    }
};

template <class A, class B>
class Array2 : public AlternativesArray<Array2Item<A, B> > {
public:
    typedef Array2Item<A, B> Item;

    Array2() = default;
    Array2(Document& document, const COS::ConstObjectPtr& object) : AlternativesArray<Item>(document, object) {}
    ~Array2() override = default;

    static Memory::SwapablePtr<Array2> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
    {
        return CreateHandle<Array2>(document, object, resolve, COS::Object::Array);
    }
};

template <class A, class B, class C>
class Array3 : public AlternativesArray<Array3Item<A, B, C> > {
public:
    typedef Array3Item<A, B, C> Item;

    Array3() = default;
    Array3(Document& document, const COS::ConstObjectPtr& object) : AlternativesArray<Item>(document, object) {}
    ~Array3() override = default;

    static Memory::SwapablePtr<Array3> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
    {
        return CreateHandle<Array3>(document, object, resolve, COS::Object::Array);
    }
};

template <class A, class B>
struct FixedArray2Item {
    FixedArray2Item() = default;
    FixedArray2Item(const A& a, const B& b) : ObjectA(a), ObjectB(b) {}

    A ObjectA;
    B ObjectB;
    // The elements of a pair that did not fit (or a last element without a
    // partner), written back as they were while a handle is empty.
    std::vector<COS::ConstObjectPtr> m_Kept;
};

template <class A, class B>
class FixedArray2 : public ArrayBase, public std::vector<FixedArray2Item<A, B> > {
public:
    typedef FixedArray2Item<A, B> Item;

    FixedArray2() = default;
    // An array, else "PDL::ERR_WRONG_PARAM"; then Fill with `required` on.
    FixedArray2(Document& document, const COS::ConstObjectPtr& object) : ArrayBase(document, object)
    {
        Fill(document, object, true);
    }
    ~FixedArray2() override = default;

    // Appends one item per pair [a b]: an item when both alternatives take
    // their element (resolve on); a pair that does not fit is no error: it
    // becomes an item with empty handles that keeps its elements, and so does
    // a last element without a partner. An empty pointer, an unreadable
    // reference or another kind give false, the last two thrown with
    // `required` ("PDL::ERR_PDF_SYNTAX" for the kind).
    bool Fill(Document& document, COS::ConstObjectPtr object, bool required)
    {
        if (!Detail::PrepareArray(document, object, required))
            return false;
        const COS::Array& elements = object->array;
        this->reserve(this->size() + (elements.Size() + 1) / 2);
        for (std::size_t j = 0; j < elements.Size(); j += 2) {
            Item item;
            if (j + 1 < elements.Size()) {
                item.ObjectA = CreateElement<A>(document, elements[j], true);
                item.ObjectB = CreateElement<B>(document, elements[j + 1], true);
            }
            if (item.ObjectA.IsEmpty() || item.ObjectB.IsEmpty()) {
                item = Item();
                for (std::size_t k = j; k < j + 2 && k < elements.Size(); ++k)
                    item.m_Kept.push_back(KeepElement(elements[k]));
            }
            this->push_back(item);
        }
        return true;
    }

    static Memory::SwapablePtr<FixedArray2> Create(Document& document, const COS::ConstObjectPtr& object,
                                                   bool resolve)
    {
        return CreateHandle<FixedArray2>(document, object, resolve, COS::Object::Array);
    }

    // Items with both handles set as two elements each; an item with an
    // empty handle as the elements it kept (none for a new incomplete item).
    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr array(new COS::Object());
        array->MakeArray();
        array->array.Reserve(2 * this->size());
        for (const Item& item : *this) {
            if (!item.ObjectA.IsEmpty() && !item.ObjectB.IsEmpty()) {
                array->array.PushBack(Serialize(item.ObjectA));
                array->array.PushBack(Serialize(item.ObjectB));
                continue;
            }
            for (const COS::ConstObjectPtr& kept : item.m_Kept)
                array->array.PushBack(WriteKept(kept));
        }
        return array;
    }
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
