#pragma once
// The frame of a typed class: the bases TypedDictionary, TypedStream and
// TypedDictionaryOrStream, and PDL_ADP_TYPED, the line that declares a
// class's two constructors, its schema function and its handle type. This is
// what a typed class's header includes; its schema (Schema.h) is written in
// its source file. The guide to writing a class is at the top of Schema.h.
//
// The bodies here only pass the class's schema to functions compiled once
// (Schema.cpp), so a header of typed classes costs its includers little.
#include "pdl/adp/Bases.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/SchemaBase.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

template <class C>
class Schema;

namespace Detail {

enum class TypedKind { Dictionary, Stream, DictionaryOrStream };

// The body of every typed class's Create: an empty pointer or a value of
// another kind gives an empty handle; a direct dictionary (stream) that the
// schema accepts becomes a new direct object built by `make`, its parsing
// errors passed on; a reference gives the document's handle, with `resolve`
// only when the object it names is of the kind and accepted (an unreadable
// one is reported as a warning and gives an empty handle).
Memory::SwapablePtrBase CreateTyped(Document& document, const COS::ConstObjectPtr& object, bool resolve,
                                    const SchemaBase& schema, TypedKind kind,
                                    Memory::SwapablePtrBase::CreatorFunc make);

// The body of every typed class's SaveSerialize: a new dictionary, or a
// stream when `data` is given, with /Type, the other names, the members in
// schema order, the kept entries in the order read, then the data. An object
// whose parsing constructor did not read its members (they would lose their
// entries): "PDL::ERR_INCONSISTENCY".
COS::ObjectPtr WriteTyped(const SchemaBase& schema, const void* object, bool membersRead,
                          const COS::Dictionary& kept, const StreamData* data);

// What differs between the bases a typed class stands on: the stream flag
// of reading, the data of writing, and the accepted /Type names a new
// dictionary notes.
inline bool IsStreamObject(const DictionaryBase&) { return false; }
inline bool IsStreamObject(const StreamBase&) { return true; }
inline bool IsStreamObject(const DictionaryOrStreamBase& object) { return object.m_IsStream; }
inline const StreamData* DataToWrite(const DictionaryBase&) { return nullptr; }
inline const StreamData* DataToWrite(const StreamBase& object) { return &object.m_Data; }
inline const StreamData* DataToWrite(const DictionaryOrStreamBase& object)
{
    return object.m_IsStream ? &object.m_Data : nullptr;
}
inline void NoteTypes(DictionaryBase& object, const SchemaBase& schema) { object.m_Types = schema.Types(); }
inline void NoteTypes(CommonProperties&, const SchemaBase&) {}

// The body of the three bases below: Base is DictionaryBase, StreamBase or
// DictionaryOrStreamBase; C::GetSchema() gives C's schema (a Schema<C>, seen
// here as its SchemaBase).
template <class C, class Base, TypedKind Kind>
class TypedBase : public Base {
public:
    static Memory::SwapablePtr<C> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
    {
        return Memory::SwapablePtr<C>(
            CreateTyped(document, object, resolve, C::GetSchema(), Kind, &Memory::SwapablePtr<C>::Creator));
    }

    // /Type, the other names, the members in schema order, the kept entries
    // in the order read, then a stream's data.
    COS::ObjectPtr SaveSerialize() const override
    {
        return WriteTyped(C::GetSchema(), static_cast<const C*>(this), m_MembersRead, this->m_OtherEntries,
                          DataToWrite(*this));
    }

protected:
    TypedBase() : m_MembersRead(true) { NoteTypes(*this, C::GetSchema()); }
    // The object's kind, else "PDL::ERR_PDF_SYNTAX"; the rest is ReadMembers'.
    TypedBase(Document& document, const COS::ConstObjectPtr& object)
        : Base(document, object, ReadBySchema()), m_MembersRead(false)
    {
        NoteTypes(*this, C::GetSchema());
    }
    ~TypedBase() override = default;

    // The schema's checks and rows; called by the parsing constructor's body
    // (the members exist only from then on).
    void ReadMembers(Document& document, const COS::ConstObjectPtr& object)
    {
        C::GetSchema().Read(static_cast<C*>(this), document, object, IsStreamObject(*this), this->m_OtherEntries);
        m_MembersRead = true;
    }

private:
    bool m_MembersRead;
};

} // namespace Detail

// The base of a typed dictionary class C (see Schema.h).
template <class C>
class TypedDictionary : public Detail::TypedBase<C, DictionaryBase, Detail::TypedKind::Dictionary> {
protected:
    typedef TypedDictionary Frame;
    using Detail::TypedBase<C, DictionaryBase, Detail::TypedKind::Dictionary>::TypedBase;
};

// The same for a typed stream class.
template <class C>
class TypedStream : public Detail::TypedBase<C, StreamBase, Detail::TypedKind::Stream> {
protected:
    typedef TypedStream Frame;
    using Detail::TypedBase<C, StreamBase, Detail::TypedKind::Stream>::TypedBase;
};

// The same for a class whose objects are a dictionary or a stream
// (m_IsStream tells which; a new object is a dictionary until it is set).
template <class C>
class TypedDictionaryOrStream
    : public Detail::TypedBase<C, DictionaryOrStreamBase, Detail::TypedKind::DictionaryOrStream> {
protected:
    typedef TypedDictionaryOrStream Frame;
    using Detail::TypedBase<C, DictionaryOrStreamBase, Detail::TypedKind::DictionaryOrStream>::TypedBase;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick

// The fixed frame of typed class X, first in its body: a default constructor
// (members at their initial values), the parsing constructor, the schema
// function (defined with PDL_ADP_SCHEMA) and X::Ptr, its handle type.
#define PDL_ADP_TYPED(X)                                                                            \
public:                                                                                             \
    typedef ::Talvorennick::PDL::ADP::Memory::SwapablePtr<X> Ptr;                                   \
    X() = default;                                                                                  \
    X(::Talvorennick::PDL::ADP::Document& document, const ::Talvorennick::PDL::COS::ConstObjectPtr& object) \
        : Frame(document, object)                                                                   \
    {                                                                                               \
        ReadMembers(document, object);                                                              \
    }                                                                                               \
    static const ::Talvorennick::PDL::ADP::SchemaBase& GetSchema();                                 \
                                                                                                    \
private:                                                                                            \
    typedef X Self;                                                                                 \
    static ::Talvorennick::PDL::ADP::Schema<X> MakeSchema();                                        \
                                                                                                    \
public:

// Defines X's schema function, built once from the body that follows:
//   PDL_ADP_SCHEMA(Dictionary_Border)
//   {
//       return Schema<Self>().Type({"Border"}).Member("W", &Self::W);
//   }
#define PDL_ADP_SCHEMA(X)                                                                           \
    const ::Talvorennick::PDL::ADP::SchemaBase& X::GetSchema()                                      \
    {                                                                                               \
        static const ::Talvorennick::PDL::ADP::Schema<X> schema = X::MakeSchema();                  \
        return schema;                                                                              \
    }                                                                                               \
    ::Talvorennick::PDL::ADP::Schema<X> X::MakeSchema()
