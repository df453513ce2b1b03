#pragma once
// A dictionary whose every value is a typed object of one class, keyed by
// name (the states of an appearance sub-dictionary, the sub-dictionaries of
// a resource dictionary). Entries live in a map ordered by key bytes and are
// written back in that order. An entry whose value the class does not take
// is kept in m_OtherEntries and written back unchanged.
#include <map>
#include <string>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Bases.h"
#include "pdl/adp/CreateHandle.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/Readers.h"
#include "pdl/adp/Writers.h"
#include "pdl/cos/Object.h"
#include "pdl/io/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

template <class T>
class Dictionary : public DictionaryBase {
public:
    Dictionary() = default;
    // A dictionary (an empty pointer: "PDL::ERR_WRONG_PARAM", another kind:
    // "PDL::ERR_PDF_SYNTAX"); then Fill with `required` on.
    Dictionary(Document& document, const COS::ConstObjectPtr& object) : DictionaryBase(document, object)
    {
        Fill(document, object, true);
    }
    ~Dictionary() override = default;

    // Stores the value class's Create (resolve off: a reference becomes an
    // unread handle) of every entry under its key, replacing a handle already
    // stored there. True when a dictionary was read; an empty pointer, an
    // unreadable reference or another kind give false, the last two thrown
    // with `required`.
    bool Fill(Document& document, COS::ConstObjectPtr object, bool required)
    {
        if (!object)
            return false;
        if (object->type == COS::Object::Reference) {
            object = ReadObject(document, object, required);
            if (!object)
                return false;
        }
        if (object->type != COS::Object::Dictionary) {
            if (required)
                PDL_THROW(ERR_PDF_SYNTAX);
            return false;
        }
        const COS::Dictionary& entries = object->dictionary;
        for (std::size_t i = 0; i < entries.Size(); ++i) {
            const COS::Dictionary::DicItem& item = entries[i];
            const T handle = CreateElement<T>(document, item.value, false);
            if (handle.IsEmpty()) {
                KeepEntry(item.key, item.value);
                continue;
            }
            // The base kept every entry of a parsed dictionary.
            Entries[item.key] = handle;
            ClaimEntry(item.key);
        }
        return true;
    }

    static Memory::SwapablePtr<Dictionary> Create(Document& document, const COS::ConstObjectPtr& object,
                                                  bool resolve)
    {
        return CreateHandle<Dictionary>(document, object, resolve, COS::Object::Dictionary);
    }

    // The kept entries, then every entry of Entries in key order; an empty
    // handle writes nothing.
    COS::ObjectPtr SaveSerialize() const override
    {
        const COS::ObjectPtr object = DictionaryBase::SaveSerialize();
        for (const auto& entry : Entries)
            Serialize(*object, entry.first, entry.second);
        return object;
    }

    std::map<std::string, T> Entries;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
