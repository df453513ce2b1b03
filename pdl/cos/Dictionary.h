#pragma once
// Entries of a PDF dictionary or stream dictionary, kept in insertion order.
//
// Lookups compare keys byte for byte: by a linear scan while the dictionary is
// small, through a key index built on demand once it is large, so that
// dictionaries of many keys (hostile files) do not cost quadratic time. Checked operations keep
// every value non-null and never a stream (a stream is reached only through a
// reference); a null value given to Set removes the key. The non-const
// operator[] by key hands out the stored pointer itself; code that writes
// through it must keep the invariants. Copies are deep; Set shares the pointer.
#include <cstddef>
#include <memory>
#include <string>

#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class Dictionary {
public:
    struct DicItem {
        std::string key; // the name without its slash
        ObjectPtr value;
    };

    Dictionary();
    // Deep copy; a null value in the source throws "PDL::ERR_INCONSISTENCY".
    Dictionary(const Dictionary& source);
    ~Dictionary();
    // Deep copy; assigning to itself makes new copies of the values. On failure
    // the target has the source's size and holds the entries copied so far.
    Dictionary& operator=(const Dictionary& source);

    std::size_t Size() const { return m_Size; }
    bool Empty() const { return m_Size == 0; }

    // Value of the key, or an empty pointer when it is absent. A stored null
    // value throws "PDL::ERR_INCONSISTENCY".
    ObjectPtr Get(const std::string& key);
    const ConstObjectPtr Get(const std::string& key) const;

    // Value of the first entry, in entry order, whose key is name1 (even when
    // empty), or name2 or name3 when these are not empty; else an empty pointer.
    ObjectPtr GetAny(const std::string& name1, const std::string& name2, const std::string& name3);
    const ConstObjectPtr GetAny(const std::string& name1, const std::string& name2,
                                const std::string& name3) const;

    // A null value erases the key. A key holding a NUL byte or a stream value
    // throws "PDL::ERR_WRONG_PARAM". An existing key keeps its position.
    void Set(const std::string& key, ObjectPtr value);
    // Removes the key; an absent key changes nothing.
    void Erase(const std::string& key);
    // Grows the storage to exactly count entries when it holds fewer.
    void Reserve(std::size_t count);
    void Clear();

    // Entry at a position in insertion order; a position not below Size()
    // throws "PDL::ERR_WRONG_PARAM".
    const DicItem& operator[](std::size_t position) const;
    // The stored value pointer of the key; an absent key is first appended with
    // a new null object. The key is not checked for NUL bytes.
    ObjectPtr& operator[](const std::string& key);
    const ConstObjectPtr operator[](const std::string& key) const;

private:
    friend class Object;
    void Swap(Dictionary& other) noexcept;
    // Position of the key, or Size() when absent.
    std::size_t Find(const std::string& key) const;
    const ObjectPtr& FindAny(const std::string& name1, const std::string& name2,
                             const std::string& name3) const;
    // Raises the capacity by 3 when it is full.
    void Grow();
    // Records an entry just appended at position in the key index, if built.
    void IndexAppended(std::size_t position);

    struct KeyIndex;

    std::unique_ptr<DicItem[]> m_Items;
    mutable std::unique_ptr<KeyIndex> m_Index; // key -> position; null until needed
    std::size_t m_Size;
    std::size_t m_Capacity;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
