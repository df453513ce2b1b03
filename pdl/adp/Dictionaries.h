#pragma once
// Typed dictionaries whose values are typed objects, keyed by name:
//   Dictionary<T>            every value of one class (T a handle type);
//   Dictionary2<A, B>        values of one of two classes;
//   Dictionary3<A, B, C>     values of one of three classes.
// Entries live in one map per class, ordered by key bytes, and are written
// back in that order. An entry whose value no class takes is kept in
// m_OtherEntries and written back unchanged after them.
#include <map>
#include <string>
#include <utility>

#include "pdl/adp/Arrays.h"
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

namespace Detail {

// Offers the value to each alternative in turn, with its resolve flag; the
// first handle set goes into that alternative's map. False when none took it.
inline bool StoreFirst(const std::string&) { return false; }
template <class H, class... Rest>
bool StoreFirst(const std::string& key, Document& document, const COS::ConstObjectPtr& value, bool resolve,
                std::map<std::string, H>& entries, Rest&&... rest)
{
    const H handle = CreateElement<H>(document, value, resolve);
    if (!handle.IsEmpty()) {
        entries[key] = handle;
        return true;
    }
    return StoreFirst(key, std::forward<Rest>(rest)...);
}

template <class H>
void WriteEntries(COS::Object& object, const std::map<std::string, H>& entries)
{
    for (const auto& entry : entries)
        Serialize(object, entry.first, entry.second);
}

} // namespace Detail

// The shared body of Dictionary, Dictionary2 and Dictionary3: Derived has
// Store(document, key, value), true when an alternative took the value, and
// WriteMaps(object).
template <class Derived>
class HandleDictionary : public DictionaryBase {
public:
    HandleDictionary() = default;
    // A dictionary (an empty pointer: "PDL::ERR_WRONG_PARAM", another kind:
    // "PDL::ERR_PDF_SYNTAX"); Derived's constructor then runs Fill.
    HandleDictionary(Document& document, const COS::ConstObjectPtr& object)
        : DictionaryBase(document, object, ReadBySchema())
    {
    }
    ~HandleDictionary() override = default;

    // Stores every entry in the map of the first alternative that takes it
    // (a key met again replaces the earlier handle); an entry that none takes
    // is kept and written back unchanged. True when a dictionary was read;
    // an empty pointer, an unreadable reference or another kind give false,
    // the last two thrown with `required`. A direct value that fails to parse
    // is thrown with `required`; without, it is kept as read and reported as
    // a warning, and the other entries are read.
    bool Fill(Document& document, COS::ConstObjectPtr object, bool required)
    {
        if (!Detail::PrepareContainer(document, object, COS::Object::Dictionary, required))
            return false;
        const COS::Dictionary& entries = object->dictionary;
        for (std::size_t i = 0; i < entries.Size(); ++i) {
            const COS::Dictionary::DicItem& item = entries[i];
            if (StoreEntry(document, item, required))
                ClaimEntry(item.key);
            else
                KeepEntry(item.key, item.value);
        }
        return true;
    }

    static Memory::SwapablePtr<Derived> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
    {
        return CreateHandle<Derived>(document, object, resolve, COS::Object::Dictionary);
    }

private:
    bool StoreEntry(Document& document, const COS::Dictionary::DicItem& item, bool required)
    {
        if (required)
            return static_cast<Derived*>(this)->Store(document, item.key, item.value);
        try {
            return static_cast<Derived*>(this)->Store(document, item.key, item.value);
        } catch (const CEL::Errors& errors) {
            ReportDamagedValue(errors, item.key);
            return false;
        }
    }

public:
    // Each map's entries in key order, one map after the other (a key in two
    // maps is written once, with the later map's value), then the kept
    // entries; an empty handle writes nothing.
    COS::ObjectPtr SaveSerialize() const override
    {
        COS::ObjectPtr object(new COS::Object());
        object->MakeDictionary();
        static_cast<const Derived*>(this)->WriteMaps(*object);
        WriteOtherEntries(object->dictionary);
        return object;
    }
};

// A dictionary whose every value is a typed object of one class, keyed by
// name (the states of an appearance sub-dictionary, the sub-dictionaries of a
// resource dictionary); values read with resolve off.
template <class T>
class Dictionary : public HandleDictionary<Dictionary<T> > {
public:
    Dictionary() = default;
    Dictionary(Document& document, const COS::ConstObjectPtr& object)
        : HandleDictionary<Dictionary<T> >(document, object)
    {
        this->Fill(document, object, true);
    }
    ~Dictionary() override = default;

    bool Empty() const { return Entries.empty() && this->m_OtherEntries.Empty(); }
    bool Store(Document& document, const std::string& key, const COS::ConstObjectPtr& value)
    {
        return Detail::StoreFirst(key, document, value, false, Entries);
    }
    void WriteMaps(COS::Object& object) const { Detail::WriteEntries(object, Entries); }

    std::map<std::string, T> Entries;
};

// Values of one of two classes: the first class's Create with resolve on,
// then the second's with resolve off.
template <class A, class B>
class Dictionary2 : public HandleDictionary<Dictionary2<A, B> > {
public:
    Dictionary2() = default;
    Dictionary2(Document& document, const COS::ConstObjectPtr& object)
        : HandleDictionary<Dictionary2<A, B> >(document, object)
    {
        this->Fill(document, object, true);
    }
    ~Dictionary2() override = default;

    bool Empty() const { return EntriesA.empty() && EntriesB.empty() && this->m_OtherEntries.Empty(); }
    bool Store(Document& document, const std::string& key, const COS::ConstObjectPtr& value)
    {
        return Detail::StoreFirst(key, document, value, true, EntriesA, document, value, false, EntriesB);
    }
    void WriteMaps(COS::Object& object) const
    {
        Detail::WriteEntries(object, EntriesA);
        Detail::WriteEntries(object, EntriesB);
    }

    std::map<std::string, A> EntriesA;
    std::map<std::string, B> EntriesB;
};

// Values of one of three classes: the first two classes' Create with resolve
// on, then the third's with resolve off.
template <class A, class B, class C>
class Dictionary3 : public HandleDictionary<Dictionary3<A, B, C> > {
public:
    Dictionary3() = default;
    Dictionary3(Document& document, const COS::ConstObjectPtr& object)
        : HandleDictionary<Dictionary3<A, B, C> >(document, object)
    {
        this->Fill(document, object, true);
    }
    ~Dictionary3() override = default;

    bool Empty() const
    {
        return EntriesA.empty() && EntriesB.empty() && EntriesC.empty() && this->m_OtherEntries.Empty();
    }
    bool Store(Document& document, const std::string& key, const COS::ConstObjectPtr& value)
    {
        // The first two classes each read a referenced value to decide: it
        // is read once for both.
        const PeekOnce once(document, *value);
        return Detail::StoreFirst(key, document, value, true, EntriesA, document, value, true, EntriesB, document,
                                  value, false, EntriesC);
    }
    void WriteMaps(COS::Object& object) const
    {
        Detail::WriteEntries(object, EntriesA);
        Detail::WriteEntries(object, EntriesB);
        Detail::WriteEntries(object, EntriesC);
    }

    std::map<std::string, A> EntriesA;
    std::map<std::string, B> EntriesB;
    std::map<std::string, C> EntriesC;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
