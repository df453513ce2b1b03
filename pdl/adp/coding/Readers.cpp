/*
 * Reads single values out of low-level objects and peeks at the objects behind references. The
 * value readers share one path: follow a reference one level, check the kind, convert, and only
 * then store, so a refused value leaves the target unchanged; required decides between false and
 * an exception. Peeking answers from the innermost matching PeekOnce, then from a PeekCache, and
 * only then from the document. Both helpers form per-thread stacks linked through their outer
 * pointers, so they must be destroyed in reverse order of creation, on the thread that created
 * them.
 */
#include "pdl/adp/coding/Readers.h"

#include <limits>
#include <type_traits>

#include "pdl/adp/document/Document.h"
#include "pdl/adp/Memory/SwapableRef.h"
#include "pdl/adp/document/PeekCache.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// Step shared by every reader: a reference is replaced by its target. False
// when there is no target to read (the document's errors are thrown inside
// ReadObject when `required`).
bool Resolve(Document& document, COS::ConstObjectPtr& object, bool required)
{
    // The pointer must not be null on entry. It can become null when a reference is followed,
    // which the return value then reports as no target.
    if (object->type == COS::Object::Reference)
        object = ReadObject(document, object, required);
    return static_cast<bool>(object);
}

// Resolve, then the kind: a value of another kind is absent, or
// "PDL::ERR_PDF_SYNTAX" when required.
bool ResolveKind(Document& document, COS::ConstObjectPtr& object, COS::Object::Type kind, bool required)
{
    if (!Resolve(document, object, required))
        return false;
    // Only one level was followed, so a reference that leads to another reference fails here as
    // the wrong kind.
    if (object->type != kind) {
        if (required)
            PDL_THROW(ERR_PDF_SYNTAX);
        return false;
    }
    return true;
}

// The target of a reference, read one level deep; anything else unchanged.
template <class Ptr>
Ptr ReadTarget(Document& document, Ptr object, bool required)
{
    // A null pointer comes back as null without an error, whatever required says.
    if (!object || object->type != COS::Object::Reference)
        return object;
    COS::ObjectPtr target;
    // Errors come back as a list, and an empty one means success. Otherwise the list is thrown as
    // it is or reported as a warning, and then the caller gets null.
    const CEL::Errors errors = document.GetCOSObject(*object, target);
    if (errors.empty())
        return target;
    if (required)
        throw errors;
    COS::ReportWarning(errors);
    return Ptr();
}

bool IsBookkeepingFailure(const CEL::Errors& errors)
{
    if (errors.empty())
        return false;
    // Only the last error of the list counts; IsOwnFailure below looks through all of them.
    const std::string code = errors.back().GetCode();
    return code == GetErrorCodeString(ERR_MM_GENERAL_FAILURE) || code == GetErrorCodeString(ERR_MM_INCONSISTENCY);
}

// Failures that say nothing about the file: they end what is being done.
bool IsOwnFailure(const CEL::Errors& errors)
{
    // One match anywhere in the list is enough, so errors added after it do not hide it.
    for (const CEL::Error& error : errors) {
        const std::string code = error.GetCode();
        if (code == GetErrorCodeString(ERR_MM_GENERAL_FAILURE) || code == GetErrorCodeString(ERR_MM_INCONSISTENCY) ||
            code == GetErrorCodeString(ERR_NOT_ENOUGH_MEMORY) ||
            code == CEL::GetErrorCodeString(CEL::notEnoughMemory) || code == CEL::GetErrorCodeString(CEL::aborted))
            return true;
    }
    return false;
}

} // namespace

COS::ConstObjectPtr ReadObject(Document& document, COS::ConstObjectPtr object, bool required)
{
    return ReadTarget(document, object, required);
}

COS::ObjectPtr ReadObject(Document& document, COS::ObjectPtr object, bool required)
{
    return ReadTarget(document, object, required);
}

namespace {

// The innermost PeekOnce of this thread.
PeekOnce*& CurrentPeek()
{
    // Returned by reference so that the constructor and destructor can replace the pointer. Each
    // thread has its own, so the stack needs no lock and one thread does not see another's
    // entries.
    thread_local PeekOnce* current = nullptr;
    return current;
}

} // namespace

// Becomes the innermost entry of this thread and keeps the former one for the destructor to
// restore. For an element that is no reference the document is null, so Find passes over the
// entry.
PeekOnce::PeekOnce(const Document& document, const COS::Object& element)
    : m_Document(element.type == COS::Object::Reference ? &document : nullptr), m_ID(element.id),
      m_Outer(CurrentPeek())
{
    CurrentPeek() = this;
}

PeekOnce::~PeekOnce() { CurrentPeek() = m_Outer; }

PeekOnce* PeekOnce::Find(const Document& document, const COS::ObjID& id)
{
    PeekOnce* once = CurrentPeek();
    // Both document and id must match, because two documents can use the same id for different
    // objects. The walk goes outwards and ends with null if nothing matches.
    while (once && !(once->m_Document == &document && once->m_ID == id))
        once = once->m_Outer;
    return once;
}

COS::ConstObjectPtr PeekObject(Document& document, const COS::Object& reference)
{
    if (reference.type != COS::Object::Reference)
        return COS::ConstObjectPtr();
    PeekOnce* const once = PeekOnce::Find(document, reference.id);
    // The nearest store is asked first. It is empty until a peek succeeds, after which further
    // peeks at the same reference need no read.
    if (once && once->m_Object)
        return once->m_Object;
    PeekCache* const cache = PeekCache::Of(document);
    if (cache) {
        if (COS::ConstObjectPtr kept = cache->Get(reference.id)) {
            // Copied inward, so the next peek stops at the PeekOnce without a look-up in the
            // cache.
            if (once)
                once->m_Object = kept;
            return kept;
        }
    }
    // A failure stores nothing, neither in the PeekOnce nor in the cache, so the next peek asks
    // the document again.
    try {
        // Not decoded: a kind check must not run a stream's filters.
        COS::ConstObjectPtr object = document.GetCOSObject(reference.id, false);
        if (once)
            once->m_Object = object;
        if (cache)
            cache->Keep(reference.id, object);
        return object;
    } catch (const CEL::Errors& errors) {
        // A bookkeeping failure is passed on; other errors caught here become a warning and a null
        // result, so an unreadable object counts as absent.
        if (IsBookkeepingFailure(errors))
            throw;
        COS::ReportWarning(errors);
        return COS::ConstObjectPtr();
    }
}

bool PeeksAsPlainStream(Document& document, const COS::Object& reference)
{
    if (reference.type != COS::Object::Reference)
        return false;
    PeekOnce* const once = PeekOnce::Find(document, reference.id);
    // Once the object itself is held, the answer is false even for a plain stream; PeekObject can
    // then give the object without another read.
    if (once && once->m_Object)
        return false;
    if (once && once->m_PlainStream)
        return true;
    const PeekCache* const cache = PeekCache::Of(document);
    // The cache is tested first, so the document is asked only about objects that are not kept
    // there.
    if ((cache && cache->Get(reference.id)) || !document.IsPlainStreamInFile(reference.id))
        return false;
    // Only a yes is remembered; a no is worked out again at the next call.
    if (once)
        once->m_PlainStream = true;
    return true;
}

COS::ConstObjectPtr PeekFormInFile(const Memory::SwapableRef* record)
{
    if (!record || !record->IsOnlyInTheFile())
        return COS::ConstObjectPtr();
    // PeekObject takes a reference object, so a temporary one is built from the record's id; it is
    // needed only during the call.
    COS::Object reference;
    reference.MakeReference(record->m_ObjID);
    return PeekObject(*record->m_Document, reference);
}

namespace {

// The innermost PeekCache of this thread.
PeekCache*& CurrentCache()
{
    thread_local PeekCache* current = nullptr;
    return current;
}

} // namespace

PeekCache::PeekCache(const Document& document) : m_Document(&document), m_Outer(CurrentCache())
{
    CurrentCache() = this;
}

PeekCache::~PeekCache() { CurrentCache() = m_Outer; }

PeekCache* PeekCache::Of(const Document& document)
{
    // The innermost cache of the document wins, so a nested one for the same document hides the
    // outer one until it is destroyed.
    for (PeekCache* cache = CurrentCache(); cache; cache = cache->m_Outer)
        if (cache->m_Document == &document)
            return cache;
    return nullptr;
}

COS::ConstObjectPtr PeekCache::Get(const COS::ObjID& id) const
{
    const auto found = m_Objects.find(id);
    return found == m_Objects.end() ? COS::ConstObjectPtr() : found->second;
}

void PeekCache::Keep(const COS::ObjID& id, const COS::ConstObjectPtr& object) { m_Objects[id] = object; }

COS::ConstObjectPtr PeekCache::Take(const COS::ObjID& id)
{
    const auto found = m_Objects.find(id);
    if (found == m_Objects.end())
        return COS::ConstObjectPtr();
    // Copied before the erase, which destroys the entry that the iterator refers to.
    const COS::ConstObjectPtr object = found->second;
    m_Objects.erase(found);
    return object;
}

void ReportDamagedValue(const CEL::Errors& errors, const std::string& key)
{
    // Lack of memory, an abort and bookkeeping failures are thrown on; only the remaining errors
    // are softened to a warning that names the key.
    if (IsOwnFailure(errors))
        throw errors;
    CEL::Errors warnings(errors);
    PDL_ADD_BACK(warnings, ERR_PDF_OBJECT_DAMAGED, key);
    COS::ReportWarning(warnings);
}

Memory::ObjRepPtr GetObjectPtr(Document& document, const COS::ConstObjectPtr& reference)
{
    return document.GetObjectPtr(reference);
}

bool GetBoolean(Document& document, COS::ConstObjectPtr object, bool& value, bool required)
{
    if (!ResolveKind(document, object, COS::Object::Boolean, required))
        return false;
    value = object->ToBoolean();
    return true;
}

template <class T>
bool GetIntegerT(Document& document, COS::ConstObjectPtr object, T& value, bool required)
{
    static_assert(std::is_integral<T>::value && sizeof(T) <= sizeof(std::int64_t), "integer targets only");
    if (!Resolve(document, object, required))
        return false;
    if (object->type != COS::Object::Numeric) {
        if (required)
            PDL_THROW(ERR_PDF_SYNTAX, static_cast<int>(object->type));
        return false;
    }
    const std::int64_t read = object->ToInt();
    const T smallest = std::numeric_limits<T>::min();
    const T largest = std::numeric_limits<T>::max();
    // Compared as signed 64-bit values; an unsigned 64-bit target only loses
    // the negative values.
    const bool tooSmall = read < static_cast<std::int64_t>(smallest);
    // For an unsigned 64-bit target the largest value would become -1 in the cast and refuse every
    // number from 0 up, so the upper test is switched off. For unsigned char, 300 is above 255 and
    // too large, and -1 is below 0 and too small.
    const bool tooLarge = sizeof(T) < sizeof(std::int64_t) || std::is_signed<T>::value
                              ? read > static_cast<std::int64_t>(largest)
                              : false;
    if (tooSmall || tooLarge) {
        if (required)
            PDL_THROW(ERR_OUT_OF_RANGE, smallest, static_cast<long long>(read), largest);
        return false;
    }
    value = static_cast<T>(read);
    return true;
}

// long and long long have no instantiation here, because their overloads below do not use the
// template.
template bool GetIntegerT<signed char>(Document&, COS::ConstObjectPtr, signed char&, bool);
template bool GetIntegerT<short>(Document&, COS::ConstObjectPtr, short&, bool);
template bool GetIntegerT<int>(Document&, COS::ConstObjectPtr, int&, bool);
template bool GetIntegerT<unsigned char>(Document&, COS::ConstObjectPtr, unsigned char&, bool);
template bool GetIntegerT<unsigned short>(Document&, COS::ConstObjectPtr, unsigned short&, bool);
template bool GetIntegerT<unsigned int>(Document&, COS::ConstObjectPtr, unsigned int&, bool);
template bool GetIntegerT<unsigned long long>(Document&, COS::ConstObjectPtr, unsigned long long&, bool);
template bool GetIntegerT<unsigned long>(Document&, COS::ConstObjectPtr, unsigned long&, bool);

bool GetInteger(Document& document, COS::ConstObjectPtr object, signed char& value, bool required)
{
    return GetIntegerT(document, object, value, required);
}

bool GetInteger(Document& document, COS::ConstObjectPtr object, short& value, bool required)
{
    return GetIntegerT(document, object, value, required);
}

bool GetInteger(Document& document, COS::ConstObjectPtr object, int& value, bool required)
{
    return GetIntegerT(document, object, value, required);
}

// Needs no range test, as the target is as wide as the value GetIntegerT takes from ToInt; the
// long long overload builds on this one.
bool GetInteger(Document& document, COS::ConstObjectPtr object, std::int64_t& value, bool required)
{
    if (!Resolve(document, object, required))
        return false;
    if (object->type != COS::Object::Numeric) {
        if (required)
            PDL_THROW(ERR_PDF_SYNTAX, static_cast<int>(object->type));
        return false;
    }
    value = object->ToInt();
    return true;
}

bool GetInteger(Document& document, COS::ConstObjectPtr object, unsigned char& value, bool required)
{
    return GetIntegerT(document, object, value, required);
}

bool GetInteger(Document& document, COS::ConstObjectPtr object, unsigned short& value, bool required)
{
    return GetIntegerT(document, object, value, required);
}

bool GetInteger(Document& document, COS::ConstObjectPtr object, unsigned int& value, bool required)
{
    return GetIntegerT(document, object, value, required);
}

bool GetInteger(Document& document, COS::ConstObjectPtr object, unsigned long long& value, bool required)
{
    return GetIntegerT(document, object, value, required);
}

bool GetInteger(Document& document, COS::ConstObjectPtr object, long long& value, bool required)
{
    // A long long cannot be bound to a std::int64_t reference where that type is long, so the
    // number passes through a local of the same width.
    std::int64_t read = 0;
    if (!GetInteger(document, object, read, required))
        return false;
    value = read;
    return true;
}

bool GetInteger(Document& document, COS::ConstObjectPtr object, unsigned long& value, bool required)
{
    return GetIntegerT(document, object, value, required);
}

bool GetDouble(Document& document, COS::ConstObjectPtr object, double& value, bool required)
{
    if (!Resolve(document, object, required))
        return false;
    if (object->type != COS::Object::Numeric) {
        if (required)
            PDL_THROW(ERR_PDF_SYNTAX, static_cast<int>(object->type));
        return false;
    }
    value = object->ToDouble();
    return true;
}

bool GetDouble(Document& document, COS::ConstObjectPtr object, float& value, bool required)
{
    if (!Resolve(document, object, required))
        return false;
    if (object->type != COS::Object::Numeric) {
        if (required)
            PDL_THROW(ERR_PDF_SYNTAX, static_cast<int>(object->type));
        return false;
    }
    const double read = object->ToDouble();
    // The lower limit is -largest because numeric_limits<float>::min() is the smallest positive
    // normal number, not the most negative one. 1e39 is refused, while 0.1 passes and merely loses
    // precision in the cast.
    const double largest = std::numeric_limits<float>::max();
    // Written so that a NaN fails too.
    if (!(read >= -largest && read <= largest)) {
        if (required)
            PDL_THROW(ERR_OUT_OF_RANGE, read);
        return false;
    }
    value = static_cast<float>(read);
    return true;
}

bool GetString(Document& document, COS::ConstObjectPtr object, std::string& value, bool required)
{
    if (!ResolveKind(document, object, COS::Object::String, required))
        return false;
    value = object->text;
    return true;
}

bool GetString(Document& document, COS::ConstObjectPtr object, ASCIIString& value, bool required)
{
    if (!ResolveKind(document, object, COS::Object::String, required))
        return false;
    try {
        value = ASCIIConvert(object->text);
    } catch (CEL::Errors& errors) {
        if (!required)
            return false;
        // The errors are caught by reference, so the one added here travels with the rethrown
        // list, behind the conversion's own.
        PDL_ADD_BACK(errors, ERR_PDF_SYNTAX);
        throw;
    }
    return true;
}

bool GetName(Document& document, COS::ConstObjectPtr object, std::string& value, bool required)
{
    if (!ResolveKind(document, object, COS::Object::Name, required))
        return false;
    value = object->text;
    return true;
}

bool GetName(Document& document, COS::ConstObjectPtr object, COS::NameString& value, bool required)
{
    if (!ResolveKind(document, object, COS::Object::Name, required))
        return false;
    // A value can be a name and still be refused by the conversion, which then counts like a wrong
    // kind: false, or an exception when required.
    try {
        value = COS::NameConvert(object->text);
    } catch (CEL::Errors& errors) {
        if (!required)
            return false;
        PDL_ADD_BACK(errors, ERR_PDF_SYNTAX);
        throw;
    }
    return true;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
