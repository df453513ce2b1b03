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

} // namespace Detail

// The base of a typed dictionary class C (see Schema.h); C::GetSchema()
// gives its schema (a Schema<C>, seen here as its SchemaBase).
template <class C>
class TypedDictionary : public DictionaryBase {
public:
    typedef TypedDictionary Frame;

    static Memory::SwapablePtr<C> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
    {
        return Memory::SwapablePtr<C>(Detail::CreateTyped(document, object, resolve, C::GetSchema(),
                                                          Detail::TypedKind::Dictionary,
                                                          &Memory::SwapablePtr<C>::Creator));
    }

    // /Type, the other names, the members in schema order, then the kept
    // entries in the order read.
    COS::ObjectPtr SaveSerialize() const override
    {
        return Detail::WriteTyped(C::GetSchema(), static_cast<const C*>(this), m_MembersRead, m_OtherEntries,
                                  nullptr);
    }

protected:
    TypedDictionary() : DictionaryBase(C::GetSchema().Types(), true), m_MembersRead(true) {}
    // A dictionary, else "PDL::ERR_PDF_SYNTAX"; the rest is ReadMembers'.
    TypedDictionary(Document& document, const COS::ConstObjectPtr& object)
        : DictionaryBase(document, object, ReadBySchema()), m_MembersRead(false)
    {
        m_Types = C::GetSchema().Types();
    }
    ~TypedDictionary() override = default;

    // The schema's checks and rows; called by the parsing constructor's body
    // (the members exist only from then on).
    void ReadMembers(Document& document, const COS::ConstObjectPtr& object)
    {
        C::GetSchema().Read(static_cast<C*>(this), document, object, false, m_OtherEntries);
        m_MembersRead = true;
    }

private:
    bool m_MembersRead;
};

// The same for a typed stream class: the entries, then the data.
template <class C>
class TypedStream : public StreamBase {
public:
    typedef TypedStream Frame;

    static Memory::SwapablePtr<C> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
    {
        return Memory::SwapablePtr<C>(Detail::CreateTyped(document, object, resolve, C::GetSchema(),
                                                          Detail::TypedKind::Stream,
                                                          &Memory::SwapablePtr<C>::Creator));
    }

    COS::ObjectPtr SaveSerialize() const override
    {
        return Detail::WriteTyped(C::GetSchema(), static_cast<const C*>(this), m_MembersRead, m_OtherEntries,
                                  &m_Data);
    }

protected:
    TypedStream() : m_MembersRead(true) {}
    TypedStream(Document& document, const COS::ConstObjectPtr& object)
        : StreamBase(document, object, ReadBySchema()), m_MembersRead(false)
    {
    }
    ~TypedStream() override = default;

    void ReadMembers(Document& document, const COS::ConstObjectPtr& object)
    {
        C::GetSchema().Read(static_cast<C*>(this), document, object, true, m_OtherEntries);
        m_MembersRead = true;
    }

private:
    bool m_MembersRead;
};

// The same for a class whose objects are a dictionary or a stream
// (m_IsStream tells which; a new object is a dictionary until it is set).
template <class C>
class TypedDictionaryOrStream : public DictionaryOrStreamBase {
public:
    typedef TypedDictionaryOrStream Frame;

    static Memory::SwapablePtr<C> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
    {
        return Memory::SwapablePtr<C>(Detail::CreateTyped(document, object, resolve, C::GetSchema(),
                                                          Detail::TypedKind::DictionaryOrStream,
                                                          &Memory::SwapablePtr<C>::Creator));
    }

    COS::ObjectPtr SaveSerialize() const override
    {
        return Detail::WriteTyped(C::GetSchema(), static_cast<const C*>(this), m_MembersRead, m_OtherEntries,
                                  m_IsStream ? &m_Data : nullptr);
    }

protected:
    TypedDictionaryOrStream() : m_MembersRead(true) {}
    TypedDictionaryOrStream(Document& document, const COS::ConstObjectPtr& object)
        : DictionaryOrStreamBase(document, object, ReadBySchema()), m_MembersRead(false)
    {
    }
    ~TypedDictionaryOrStream() override = default;

    void ReadMembers(Document& document, const COS::ConstObjectPtr& object)
    {
        C::GetSchema().Read(static_cast<C*>(this), document, object, m_IsStream, m_OtherEntries);
        m_MembersRead = true;
    }

private:
    bool m_MembersRead;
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
