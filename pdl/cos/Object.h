#pragma once
// One value type for every PDF object at the low level, told apart by a type
// code. Scalars are held as their text, exactly as read or as to be written;
// the array and dictionary members are used only by the kinds that need them.
// Copies are deep; references are copied as references, never followed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/cos/Array.h"
#include "pdl/cos/Dictionary.h"
#include "pdl/cos/ObjID.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

// Deepest nesting that the recursive walks over objects (copy, comparison,
// tree check) accept: objects on the path from the outermost one to the
// innermost one, both counted. Deeper or cyclic structures throw
// "PDL::ERR_INCONSISTENCY" instead of exhausting the stack.
const unsigned int MaxNestingDepth = 512;

class Object {
public:
    typedef ObjectPtr Ptr;

    enum Type : std::int32_t {
        Keyword = 0,   // text: a bare token; empty text is the empty state
        Reference = 1, // id
        Boolean = 2,   // text: "true" or "false"
        Numeric = 3,   // text: decimal integer or real
        String = 4,    // text: any bytes
        Name = 5,      // text: without the slash, no NUL byte
        Array = 6,     // array
        Dictionary = 7,
        Stream = 8,    // dictionary and text (the data)
        Null = 9
    };

    Type type;
    ObjID id;
    std::string text;
    COS::Array array;
    COS::Dictionary dictionary;

    Object();
    // Deep copy; a null member throws "PDL::ERR_INCONSISTENCY".
    Object(const Object& source);
    // A reference to any id; no range check.
    explicit Object(const ObjID& reference);
    explicit Object(bool value);
    explicit Object(long long value);
    // Non-finite values throw "PDL::ERR_WRONG_PARAM".
    explicit Object(double value);
    // A string, or a name when isName is set (a NUL byte then throws
    // "PDL::ERR_WRONG_PARAM").
    Object(const std::string& bytes, bool isName);
    explicit Object(std::nullptr_t);
    // A text literal would otherwise silently become the boolean true.
    Object(const char*) = delete;
    virtual ~Object();

    // Deep copy; self-assignment does nothing. On failure the target holds
    // what was copied so far.
    Object& operator=(const Object& source);

    // Back to the empty keyword.
    void Clear() noexcept;

    // The Make operations reset the object before setting the new kind; a
    // failed check leaves the object unchanged.
    // Number 1..9,999,999,999 and generation not 65535, else "PDL::ERR_WRONG_PARAM".
    void MakeReference(const ObjID& reference);
    void MakeBoolean(bool value);
    void MakeNumeric(long long value);
    // Non-finite values throw "PDL::ERR_WRONG_PARAM".
    void MakeNumeric(double value);
    void MakeString(const std::string& bytes);
    // A NUL byte throws "PDL::ERR_WRONG_PARAM".
    void MakeName(const std::string& name);
    void MakeArray() noexcept;
    void MakeDictionary() noexcept;
    void MakeStream(const std::string& data);
    void MakeNullObject() noexcept;

    // True when the text holds no NUL byte.
    static bool IsValidName(const std::string& name);

    // Boolean only, else "PDL::ERR_INCONSISTENCY"; true for the text "true".
    bool ToBoolean() const;
    // Numeric only, else "PDL::ERR_WRONG_FORMAT". A real gives its part before
    // the point; values beyond the 64-bit range saturate.
    std::int64_t ToInt() const;
    // ToInt for a value read from a file: false, and `value` untouched, where
    // ToInt fails (the reader takes any run of digits, signs and points as
    // a number, such as "4-").
    bool TryToInt(std::int64_t& value) const;
    // Numeric only, else "PDL::ERR_INCONSISTENCY".
    double ToDouble() const;

    // Structural comparison: numbers by value, dictionaries regardless of entry
    // order, arrays in order.
    bool IsEqual(const Object& other) const;
    bool operator==(const Object& other) const { return IsEqual(other); }
    bool operator!=(const Object& other) const { return !IsEqual(other); }

    // True when no object is reachable twice, counting those already in
    // visited; appends every object walked to visited. A null member throws
    // "PDL::ERR_INCONSISTENCY".
    bool IsWellConstructed(std::vector<const Object*>& visited) const;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
