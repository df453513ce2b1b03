#pragma once
// Readers from low-level values into plain values, and the one-level
// resolution of references through the typed document.
//
// Every reader takes the typed document, the value and a last flag
// `required`, and returns whether it stored a value. A reference is followed
// one level first. With `required` false a value that cannot be read (of
// another kind, out of the target's range, a reference that does not
// resolve) gives false and leaves the output untouched; with `required` true
// it is thrown: "PDL::ERR_PDF_SYNTAX" for the kind, "PDL::ERR_OUT_OF_RANGE"
// for the range, the document's own errors for a reference. A null object is
// a value of another kind, not an absent one. Callers look a key up first
// and never pass an empty pointer.
//
// Errors that the document throws by itself while following a reference, and
// those of the number conversions, pass through whatever `required` says.
#include <cstdint>
#include <string>

#include "pdl/adp/Memory/ObjRepPtr.h"
#include "pdl/adp/coding/ASCIIString.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/ObjID.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace CEL {
class Errors;
}
namespace PDL {
namespace COS {
class Object;
}
namespace ADP {

class Document;
namespace Memory {
struct SwapableRef;
}

// The object a reference names, in its current form (changes not yet saved
// included, stream data decoded); anything that is not a reference, an empty
// pointer included, comes back unchanged. Errors the document returns are
// thrown as they are with `required`, else reported as a warning and an
// empty pointer is returned. One
// level only: a reference that names a reference gives that reference.
COS::ConstObjectPtr ReadObject(Document& document, COS::ConstObjectPtr object, bool required);
COS::ObjectPtr ReadObject(Document& document, COS::ObjectPtr object, bool required);

// The object a reference names, for a look at its kind and entries only: a
// stream's data is not decoded. A reference that cannot be read (an invalid
// id included) gives an empty pointer, its errors reported as a warning;
// failures of the document's own bookkeeping ("PDL::ERR_MM_...") are thrown.
COS::ConstObjectPtr PeekObject(Document& document, const COS::Object& reference);

// Whether the object a reference names is a stream whose bytes in the file
// plainly make one (Document::IsPlainStreamInFile), so that PeekObject would
// give a stream without a word: told without reading it. False when not sure
// or when a peek holds the object already (PeekObject then gives it).
bool PeeksAsPlainStream(Document& document, const COS::Object& reference);

// The form in the file of the object a handle's record holds, peeked as
// PeekObject peeks it, when the document holds the object only there (not
// loaded, changed or a view); an empty pointer for any other record, or none.
// A typed object read so is never built, so it does not stay loaded.
COS::ConstObjectPtr PeekFormInFile(const Memory::SwapableRef* record);

// While it lives, the peeks on this thread of the object that `element`
// names (when it is a reference) read that object once: every later peek of
// it gets the same object, which is why nothing may change the document
// meanwhile. A peek that fails is not kept, so each one reads and reports
// again. For the alternatives of one array element, each of which peeks the
// element to decide whether it takes it. Scopes nest; an inner one hides an
// outer one only for its own object.
class PeekOnce {
public:
    PeekOnce(const Document& document, const COS::Object& element);
    ~PeekOnce();
    PeekOnce(const PeekOnce&) = delete;
    PeekOnce& operator=(const PeekOnce&) = delete;

private:
    friend COS::ConstObjectPtr PeekObject(Document& document, const COS::Object& reference);
    friend bool PeeksAsPlainStream(Document& document, const COS::Object& reference);
    // The innermost scope of this thread for the object, or null.
    static PeekOnce* Find(const Document& document, const COS::ObjID& id);

    const Document* m_Document;
    COS::ObjID m_ID;
    COS::ConstObjectPtr m_Object;
    // Told a plain stream by its bytes.
    bool m_PlainStream = false;
    PeekOnce* m_Outer;
};

// Reports the errors of a value that failed to parse through the low-level
// warning hook, with an entry "PDL::ERR_PDF_OBJECT_DAMAGED" naming its key.
// Errors that are not about the file's data (the document's bookkeeping,
// memory, a cancelled operation) are thrown on instead.
void ReportDamagedValue(const CEL::Errors& errors, const std::string& key);

// The document's entry (handle) for the object a reference names; nothing is
// read.
Memory::ObjRepPtr GetObjectPtr(Document& document, const COS::ConstObjectPtr& reference);

bool GetBoolean(Document& document, COS::ConstObjectPtr object, bool& value, bool required);

// Integers: the number's integer part (a real is truncated toward zero),
// stored when the target type can hold it; ranges are compared as signed
// 64-bit values, so a negative value fits no unsigned type. Out of range
// with `required`: "PDL::ERR_OUT_OF_RANGE" with the type's smallest value,
// the value read and the type's largest value.
template <class T>
bool GetIntegerT(Document& document, COS::ConstObjectPtr object, T& value, bool required);
bool GetInteger(Document& document, COS::ConstObjectPtr object, signed char& value, bool required);
bool GetInteger(Document& document, COS::ConstObjectPtr object, short& value, bool required);
bool GetInteger(Document& document, COS::ConstObjectPtr object, int& value, bool required);
// Any number; no range test.
bool GetInteger(Document& document, COS::ConstObjectPtr object, std::int64_t& value, bool required);
bool GetInteger(Document& document, COS::ConstObjectPtr object, unsigned char& value, bool required);
bool GetInteger(Document& document, COS::ConstObjectPtr object, unsigned short& value, bool required);
bool GetInteger(Document& document, COS::ConstObjectPtr object, unsigned int& value, bool required);
bool GetInteger(Document& document, COS::ConstObjectPtr object, unsigned long long& value, bool required);
// The other spellings of the 64-bit types on this platform (std::int64_t is
// long and std::uint64_t unsigned long here): the same as the forms above.
bool GetInteger(Document& document, COS::ConstObjectPtr object, long long& value, bool required);
bool GetInteger(Document& document, COS::ConstObjectPtr object, unsigned long& value, bool required);

// Any number, integer or real.
bool GetDouble(Document& document, COS::ConstObjectPtr object, double& value, bool required);
// A number within the finite float range (ends included), rounded to the
// nearest float; out of range with `required`: "PDL::ERR_OUT_OF_RANGE" with
// the value.
bool GetDouble(Document& document, COS::ConstObjectPtr object, float& value, bool required);

// A string's bytes, zero bytes included.
bool GetString(Document& document, COS::ConstObjectPtr object, std::string& value, bool required);
// A string whose bytes are all below 128. Otherwise with `required` the
// conversion's entry is thrown with this reader's "PDL::ERR_PDF_SYNTAX"
// behind it.
bool GetString(Document& document, COS::ConstObjectPtr object, ASCIIString& value, bool required);

// A name's characters, without the slash.
bool GetName(Document& document, COS::ConstObjectPtr object, std::string& value, bool required);
// The same as a name string; a zero byte fails like the ASCII string reader.
bool GetName(Document& document, COS::ConstObjectPtr object, COS::NameString& value, bool required);

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
