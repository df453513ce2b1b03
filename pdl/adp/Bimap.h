#pragma once
// A fixed two-way table between PDF names (or integers) and the enumerators
// a typed class keeps for them: names map to enumerators when a dictionary
// is read and back when it is written. Built once from its list, which may
// repeat neither a key nor a value; only read afterwards, so any number of
// threads may look up at once. Lookups scan the pairs in order (the tables
// hold a few dozen at most). A table is a function's local static, built on
// its first use rather than when the library is loaded.
#include <initializer_list>
#include <utility>
#include <vector>

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {

// A is the key type (COS::NameString or long long), B the value type (an
// enumeration); the two always differ.
template <class A, class B>
class Bimap {
public:
    // A repeated key or value: "PDL::ERR_WRONG_PARAM".
    Bimap(std::initializer_list<std::pair<A, B> > pairs)
    {
        m_Pairs.reserve(pairs.size());
        for (const std::pair<A, B>& pair : pairs) {
            for (const std::pair<A, B>& stored : m_Pairs)
                if (stored.first == pair.first)
                    PDL_THROW(ERR_WRONG_PARAM);
            for (const std::pair<A, B>& stored : m_Pairs)
                if (stored.second == pair.second)
                    PDL_THROW(ERR_WRONG_PARAM);
            m_Pairs.push_back(pair);
        }
    }

    // The value of a key; an unknown key: "PDL::ERR_OBJECT_NOT_FOUND".
    const B& Map(const A& key) const
    {
        if (const B* value = Find(key))
            return *value;
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    }

    // The key of a value; an unknown value: "PDL::ERR_OBJECT_NOT_FOUND".
    const A& Map(const B& value) const
    {
        if (const A* key = Find(value))
            return *key;
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    }

    // The same without an error: null when unknown.
    const B* Find(const A& key) const
    {
        for (const std::pair<A, B>& pair : m_Pairs)
            if (pair.first == key)
                return &pair.second;
        return nullptr;
    }
    const A* Find(const B& value) const
    {
        for (const std::pair<A, B>& pair : m_Pairs)
            if (pair.second == value)
                return &pair.first;
        return nullptr;
    }

private:
    std::vector<std::pair<A, B> > m_Pairs;
};

} // namespace PDL
} // namespace Talvorennick
