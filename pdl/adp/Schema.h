#pragma once
// The typed-object pattern as data: a typed class declares its members and,
// once each, the PDF keys they live under; reading (with the type checks),
// Create, SaveSerialize and keeping what the class does not model come from
// here and from the bases of TypedClass.h.
//
// ---- Adding a typed class ------------------------------------------------
// 1. The header (several small classes may share one) includes
//    "pdl/adp/TypedClass.h" and the headers of its member types only:
//
//      class Dictionary_MediaOffset : public TypedDictionary<Dictionary_MediaOffset> {
//          PDL_ADP_TYPED(Dictionary_MediaOffset)
//          enum class Subtype { T, F, M };
//
//          Subtype S = Subtype::T;                       // the initial value is
//          Memory::SwapablePtr<Dictionary_Timespan> T;   // the default
//          Memory::SwapablePtr<Integer> F;
//          Memory::SwapablePtr<TextString> M;
//      };
//
//    The base is TypedDictionary<X>, TypedStream<X> or, for objects that may
//    be either (functions, shadings, halftones), TypedDictionaryOrStream<X>.
//    PDL_ADP_TYPED(X) declares the default constructor, the parsing
//    constructor, GetSchema and X::Ptr (the handle type); the names Ptr,
//    Self, Frame, GetSchema, MakeSchema and ReadMembers are taken. Give every
//    plain member its default as its initializer: a new object has it, a
//    parsed object keeps it when the key is absent or its value does not
//    fit. Members may be handles of other typed classes, plain values,
//    sequences, std::optional, and containers by value: Array, Array2,
//    Array3, FixedArray2 (Arrays.h), Dictionary, Dictionary2, Dictionary3
//    (Dictionaries.h); tree nodes (NameTree.h, NumberTree.h) are held by
//    handle. Another class referring to X before its definition (Document.h
//    declares the catalog, information and signature classes; a /Parent)
//    forward-declares it and holds Memory::SwapablePtr<X>.
//
// 2. The source file defines the schema: the rows in table order, which is
//    the order of reading and writing.
//
//      namespace {
//      const Bimap<COS::NameString, Dictionary_MediaOffset::Subtype>& SMap()
//      {
//          static const Bimap<COS::NameString, Dictionary_MediaOffset::Subtype> table = {
//              {COS::NameConvert("T"), Dictionary_MediaOffset::Subtype::T}, ...};
//          return table;
//      }
//      }
//      PDL_ADP_SCHEMA(Dictionary_MediaOffset)
//      {
//          return Schema<Self>()
//              .Type({"MediaOffset"})
//              .Member("S", &Self::S, SMap()).Required(ERR_PDF_SYNTAX)
//              .When("S", {"T"}).Member("T", &Self::T).Required(ERR_PDF_SYNTAX)
//              .When("S", {"F"}).Member("F", &Self::F).Required(ERR_PDF_SYNTAX)
//              .When("S", {"M"}).Member("M", &Self::M).Required(ERR_PDF_SYNTAX);
//      }
//
//    Only that source file includes this header, so the templates below are
//    instantiated once per class.
//
// ---- What a schema says ----------------------------------------------------
//   Type(names[, create, parse])
//                  /Type is one of the names; each NameRule (SchemaBase.h)
//                  says how Create and the parsing constructor check it
//                  (both AbsentOrListed unless given; Type(names, optional)
//                  is the older form of the same). Written first: the name
//                  read when the parser let another through, else names[0].
//   TypeImplied(function)
//                  a dictionary without /Type that the function accepts (its
//                  /Subtype says what it is) passes the /Type rules: the
//                  parsing constructor reads it as names[0], with a warning.
//   TypeWithheld(function)
//                  a dictionary read without /Type whose kept entries the
//                  function accepts is written without one, as read (the
//                  name would make a reader take it for another class).
//   Names(key, names[, create, parse])
//                  the same for another fixed name (/S /S of a timespan).
//   Classify(group, type[, code])
//                  Create takes only what GetDictionaryType puts in the class;
//                  with `code` the parsing constructor refuses anything else
//                  with it.
//   Accept(function)
//                  one more test of Create's (an entry that must be absent).
//   Member(key, &Self::m[, Need::Required])
//                  the member's type says how it is read and written
//                  (ValueIO.h): plain values, handles (X::Create, resolve
//                  off), sequences, std::optional, containers by value.
//   Member(key, &Self::m, AsName[, Need::Required])
//                  a std::string member holding a name.
//   Member(key, &Self::m, bimap[, Need::Required])
//                  an enumeration (E or std::optional<E>) through a
//                  PDL::Bimap from a name (COS::NameString keys), a string
//                  (std::string keys) or an integer (long long keys).
//   Alternatives(key, &Self::a, &Self::b, ...)
//                  one entry held by one of several members, plain values and
//                  handles mixed (a function, an array or a name): each is
//                  offered the value in turn (handles with resolve on) and
//                  the first that takes it keeps it. Written: the first
//                  member, in this order, that differs from its default.
//   In(&Self::group, &Group::m)
//                  in place of &Self::m in Member and Alternatives: a member
//                  of a member structure (a subtype's entries held together).
//   Custom(key, read, write[, isDefault])
//                  anything else, by two functions. Without isDefault the
//                  member is at its default while write gives nothing; with
//                  it, a default that writes something (a value always
//                  written) still gives way to the entry kept as read.
//   When(key, {values}) ... EndWhen()
//                  the rows between are read and written only while the
//                  member of the row `key` (declared before) holds one of the
//                  values (names, or integers as text: {"4", "5"}). Their
//                  entries are kept as read while it does not. Rows of
//                  different groups may share a key.
// Modifiers of the row just declared:
//   .RequiredUnless(function)  Required, but not for the dictionaries the
//                  function accepts (an ink may lack /Rect).
//   .Required(code)  the key must be there, else `code` (default
//                  "PDL::ERR_PDF_OBJECT_DAMAGED") with the key; a value that
//                  does not fit throws the reader's error ("PDL::ERR_PDF_
//                  SYNTAX"), an unknown enumeration name too.
//   .Present(code) the key must be there, else `code` (as Required); a
//                  value of another kind is no error: kept as read, the
//                  member at its default.
//   .Strict()      the key may be absent; a value that does not fit throws
//                  as under Required.
//   .Resolve()     a handle is read with resolve on (a reference is taken
//                  only when it leads to the class's kind).
//   .OmitDefault() not written while the member holds its default.
//
// ---- What reading and writing do -----------------------------------------
// An optional entry whose value does not fit (another kind, an unknown
// enumeration name, a value that reads as nothing such as an empty array)
// leaves the member at its default; so does one whose value fails to parse
// (a broken text string, a three-number /Rect), which is also reported
// through the low-level warning hook. Either way the value is kept as read
// and written back in the member's place while the member holds its default.
// Entries no row models are kept and written after the members, in the
// order read. To drop a kept entry, erase it from m_OtherEntries.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "pdl/adp/Bimap.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/SchemaBase.h"
#include "pdl/adp/TypedClass.h"
#include "pdl/adp/ValueIO.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

// A member of one of the class's member structures (entries held together,
// such as an annotation's markup entries): In(&Self::markup, &Markup::T).
// Rows take it wherever they take a member.
template <class C, class S, class M>
struct InGroup {
    S C::*group;
    M S::*member;
};
template <class C, class S, class M>
InGroup<C, S, M> In(S C::*group, M S::*member)
{
    return InGroup<C, S, M>{group, member};
}

namespace Detail {

// Where a row's member is: a member pointer or an InGroup path. Member<P> is
// its type; At reaches it in an object.
template <class P>
struct PathOf;
template <class C, class M>
struct PathOf<M C::*> {
    typedef M Member;
};
template <class C, class S, class M>
struct PathOf<InGroup<C, S, M> > {
    typedef M Member;
};
template <class P>
using Member = typename PathOf<P>::Member;

template <class C, class M>
M& At(C& object, M C::*member)
{
    return object.*member;
}
template <class C, class M>
const M& At(const C& object, M C::*member)
{
    return object.*member;
}
template <class C, class S, class M>
M& At(C& object, const InGroup<C, S, M>& path)
{
    return (object.*path.group).*path.member;
}
template <class C, class S, class M>
const M& At(const C& object, const InGroup<C, S, M>& path)
{
    return (object.*path.group).*path.member;
}

// A new object of C, whose members hold their defaults; C without a default
// constructor has none and its plain members count as default when
// value-initialised.
template <class C, class = void>
struct Prototype {
    template <class P>
    static bool IsDefault(const C& object, const P& path)
    {
        return At(object, path) == Member<P>();
    }
};
template <class C>
struct Prototype<C, typename std::enable_if<std::is_default_constructible<C>::value>::type> {
    template <class P>
    static bool IsDefault(const C& object, const P& path)
    {
        return At(object, path) == At(Instance(), path);
    }
    static const C& Instance()
    {
        static const C prototype;
        return prototype;
    }
};

// Handles and containers have no default but empty.
template <class M>
struct IsTypedValue
    : std::integral_constant<bool, std::is_base_of<Memory::SwapablePtrBase, M>::value ||
                                       std::is_base_of<Memory::Swapable, M>::value> {};

template <class C, class P>
typename std::enable_if<IsTypedValue<Member<P> >::value, bool>::type MemberIsDefault(const C& object, const P& path)
{
    return !ValueIO<Member<P> >::Writes(At(object, path));
}
template <class C, class P>
typename std::enable_if<!IsTypedValue<Member<P> >::value, bool>::type MemberIsDefault(const C& object,
                                                                                     const P& path)
{
    return Prototype<C>::IsDefault(object, path);
}

template <class C, class P>
bool ReadMember(C& object, const P& path, Document& document, const COS::ConstObjectPtr& value, bool required,
                bool resolve)
{
    Member<P>& target = At(object, path);
    return ValueIO<Member<P> >::Read(document, value, target, required, resolve) &&
           ValueIO<Member<P> >::Writes(target);
}

template <class C, class P>
COS::ObjectPtr WriteMember(const C& object, const P& path)
{
    const Member<P>& source = At(object, path);
    return ValueIO<Member<P> >::Writes(source) ? ValueIO<Member<P> >::Write(source) : COS::ObjectPtr();
}

template <class C, class P>
class MemberRow : public RowIO {
public:
    explicit MemberRow(const P& path) : m_Path(path) {}
    bool Read(void* object, Document& document, const COS::ConstObjectPtr& value, bool required,
              bool resolve) const override
    {
        return ReadMember(*static_cast<C*>(object), m_Path, document, value, required, resolve);
    }
    COS::ObjectPtr Write(const void* object) const override
    {
        return WriteMember(*static_cast<const C*>(object), m_Path);
    }
    bool IsDefault(const void* object) const override
    {
        return MemberIsDefault(*static_cast<const C*>(object), m_Path);
    }

private:
    P m_Path;
};

// The key of an enumeration as read and written: a name, a string or an
// integer (bodies in Schema.cpp).
bool ReadEnumKey(Document& document, const COS::ConstObjectPtr& value, COS::NameString& key, bool required);
bool ReadEnumKey(Document& document, const COS::ConstObjectPtr& value, std::string& key, bool required);
bool ReadEnumKey(Document& document, const COS::ConstObjectPtr& value, long long& key, bool required);
COS::ObjectPtr WriteEnumKey(const COS::NameString& key);
COS::ObjectPtr WriteEnumKey(const std::string& key);
COS::ObjectPtr WriteEnumKey(long long key);
// A value that fits no key of the table, or no alternative, read with
// `required`: "PDL::ERR_PDF_SYNTAX"; a name or string outside the table is
// the entry's data text.
void ThrowUnfit();
void ThrowUnfit(const COS::NameString& key);
void ThrowUnfit(const std::string& key);
void ThrowUnfit(long long key);

template <class E>
E& EnumTarget(E& value, E*)
{
    return value;
}
template <class E>
E& EnumTarget(std::optional<E>& value, E*)
{
    if (!value)
        value = E();
    return *value;
}
template <class E>
const E* EnumSource(const E& value)
{
    return &value;
}
template <class E>
const E* EnumSource(const std::optional<E>& value)
{
    return value ? &*value : nullptr;
}

// The member (path P) is E or std::optional<E>.
template <class C, class P, class K, class E>
class EnumRow : public RowIO {
public:
    EnumRow(const P& path, const Bimap<K, E>& map) : m_Path(path), m_Map(map) {}
    bool Read(void* object, Document& document, const COS::ConstObjectPtr& value, bool required,
              bool) const override
    {
        K key = K();
        if (!ReadEnumKey(document, value, key, required))
            return false;
        const E* found = m_Map.Find(key);
        if (!found) {
            if (required)
                ThrowUnfit(key);
            return false;
        }
        EnumTarget(At(*static_cast<C*>(object), m_Path), static_cast<E*>(nullptr)) = *found;
        return true;
    }
    // A value the table does not hold (a caller's cast) writes nothing.
    COS::ObjectPtr Write(const void* object) const override
    {
        const E* value = EnumSource(At(*static_cast<const C*>(object), m_Path));
        const K* key = value ? m_Map.Find(*value) : nullptr;
        return key ? WriteEnumKey(*key) : COS::ObjectPtr();
    }
    bool IsDefault(const void* object) const override
    {
        return Prototype<C>::IsDefault(*static_cast<const C*>(object), m_Path);
    }

private:
    P m_Path;
    // Tables are file-scope statics of the class's source file.
    const Bimap<K, E>& m_Map;
};

bool ReadNameText(Document& document, const COS::ConstObjectPtr& value, std::string& text, bool required);
COS::ObjectPtr WriteNameText(const std::string& text);

template <class C>
class NameTextRow : public RowIO {
public:
    explicit NameTextRow(std::string C::*member) : m_Member(member) {}
    bool Read(void* object, Document& document, const COS::ConstObjectPtr& value, bool required,
              bool) const override
    {
        std::string text;
        if (!ReadNameText(document, value, text, required))
            return false;
        static_cast<C*>(object)->*m_Member = text;
        return true;
    }
    COS::ObjectPtr Write(const void* object) const override
    {
        return WriteNameText(static_cast<const C*>(object)->*m_Member);
    }
    bool IsDefault(const void* object) const override
    {
        return Prototype<C>::IsDefault(*static_cast<const C*>(object), m_Member);
    }

private:
    std::string C::*m_Member;
};

template <class C, class... P>
class AlternativesRow : public RowIO {
public:
    explicit AlternativesRow(const P&... paths) : m_Paths(paths...) {}
    // In order; the first member that takes the value stops the others.
    bool Read(void* object, Document& document, const COS::ConstObjectPtr& value, bool required,
              bool) const override
    {
        C& target = *static_cast<C*>(object);
        // Each alternative reads a referenced value to decide: it is read
        // once for all.
        const PeekOnce once(document, *value);
        bool taken = false;
        std::apply(
            [&](const auto&... paths) {
                ((taken = taken || ReadMember(target, paths, document, value, false, true)), ...);
            },
            m_Paths);
        if (!taken && required)
            ThrowUnfit();
        return taken;
    }
    COS::ObjectPtr Write(const void* object) const override
    {
        const C& source = *static_cast<const C*>(object);
        COS::ObjectPtr written;
        bool found = false;
        std::apply(
            [&](const auto&... paths) {
                ((found = found ||
                          (!MemberIsDefault(source, paths) && (written = WriteMember(source, paths), true))),
                 ...);
            },
            m_Paths);
        return written;
    }
    bool IsDefault(const void* object) const override
    {
        const C& source = *static_cast<const C*>(object);
        return std::apply([&](const auto&... paths) { return (MemberIsDefault(source, paths) && ...); }, m_Paths);
    }

private:
    std::tuple<P...> m_Paths;
};

template <class C>
class CustomRow : public RowIO {
public:
    typedef std::function<bool(C&, Document&, const COS::ConstObjectPtr&, bool)> ReadFunc;
    typedef std::function<COS::ObjectPtr(const C&)> WriteFunc;
    typedef std::function<bool(const C&)> DefaultFunc;
    CustomRow(ReadFunc read, WriteFunc write, DefaultFunc isDefault)
        : m_Read(std::move(read)), m_Write(std::move(write)), m_IsDefault(std::move(isDefault))
    {
    }
    bool Read(void* object, Document& document, const COS::ConstObjectPtr& value, bool required,
              bool) const override
    {
        return m_Read(*static_cast<C*>(object), document, value, required);
    }
    COS::ObjectPtr Write(const void* object) const override { return m_Write(*static_cast<const C*>(object)); }
    bool IsDefault(const void* object) const override
    {
        return m_IsDefault ? m_IsDefault(*static_cast<const C*>(object)) : !Write(object);
    }

private:
    ReadFunc m_Read;
    WriteFunc m_Write;
    DefaultFunc m_IsDefault;
};

} // namespace Detail

template <class C>
class Schema : public SchemaBase {
public:
    // Reads the value into the object; false when it does not fit.
    typedef std::function<bool(C& object, Document& document, const COS::ConstObjectPtr& value, bool required)>
        ReadFunc;
    // The value to write, or the empty pointer for none.
    typedef std::function<COS::ObjectPtr(const C& object)> WriteFunc;

    Schema& Type(std::initializer_list<const char*> names, NameRule create = NameRule::AbsentOrListed,
                 NameRule parse = NameRule::AbsentOrListed)
    {
        SetType(names, create, parse);
        return *this;
    }
    Schema& Type(std::initializer_list<const char*> names, bool optional)
    {
        const NameRule rule = optional ? NameRule::AbsentOrListed : NameRule::Listed;
        return Type(names, rule, rule);
    }

    Schema& TypeImplied(AcceptFunc implied)
    {
        SetTypeImplied(implied);
        return *this;
    }

    Schema& TypeWithheld(bool (*withheld)(const COS::Dictionary& kept))
    {
        SetTypeWithheld(withheld);
        return *this;
    }

    Schema& Names(const char* key, std::initializer_list<const char*> names,
                  NameRule create = NameRule::AbsentOrListed, NameRule parse = NameRule::AbsentOrListed)
    {
        AddNames(key, names, create, parse);
        return *this;
    }
    Schema& Names(const char* key, std::initializer_list<const char*> names, bool optional)
    {
        const NameRule rule = optional ? NameRule::AbsentOrListed : NameRule::Listed;
        return Names(key, names, rule, rule);
    }

    Schema& Classify(DictionaryTypeGroup group, DictionaryType type)
    {
        SetClass(group, type);
        return *this;
    }
    Schema& Classify(DictionaryTypeGroup group, DictionaryType type, ErrorCode parse)
    {
        SetClass(group, type);
        SetClassError(parse);
        return *this;
    }

    Schema& Accept(AcceptFunc accept)
    {
        SetAccept(accept);
        return *this;
    }

    template <class M>
    Schema& Member(const char* key, M C::*member, Need need = Need::Optional)
    {
        AddRow(key, new Detail::MemberRow<C, M C::*>(member), need);
        return *this;
    }
    template <class S, class M>
    Schema& Member(const char* key, InGroup<C, S, M> path, Need need = Need::Optional)
    {
        AddRow(key, new Detail::MemberRow<C, InGroup<C, S, M> >(path), need);
        return *this;
    }

    Schema& Member(const char* key, std::string C::*member, NameText, Need need = Need::Optional)
    {
        AddRow(key, new Detail::NameTextRow<C>(member), need);
        return *this;
    }

    template <class M, class K, class E>
    Schema& Member(const char* key, M C::*member, const Bimap<K, E>& map, Need need = Need::Optional)
    {
        static_assert(std::is_same<M, E>::value || std::is_same<M, std::optional<E> >::value,
                      "an enumeration member is E or std::optional<E>");
        AddRow(key, new Detail::EnumRow<C, M C::*, K, E>(member, map), need);
        return *this;
    }
    template <class S, class M, class K, class E>
    Schema& Member(const char* key, InGroup<C, S, M> path, const Bimap<K, E>& map, Need need = Need::Optional)
    {
        static_assert(std::is_same<M, E>::value || std::is_same<M, std::optional<E> >::value,
                      "an enumeration member is E or std::optional<E>");
        AddRow(key, new Detail::EnumRow<C, InGroup<C, S, M>, K, E>(path, map), need);
        return *this;
    }

    // Each path is a member pointer of C or an InGroup path.
    template <class... P>
    Schema& Alternatives(const char* key, P... paths)
    {
        AddRow(key, new Detail::AlternativesRow<C, P...>(paths...), Need::Optional);
        return *this;
    }

    Schema& Custom(const char* key, ReadFunc read, WriteFunc write, Need need = Need::Optional)
    {
        AddRow(key, new Detail::CustomRow<C>(std::move(read), std::move(write), nullptr), need);
        return *this;
    }
    // Whether the object holds the default; the default is written while no
    // entry was kept.
    typedef std::function<bool(const C& object)> DefaultFunc;
    Schema& Custom(const char* key, ReadFunc read, WriteFunc write, DefaultFunc isDefault,
                   Need need = Need::Optional)
    {
        AddRow(key, new Detail::CustomRow<C>(std::move(read), std::move(write), std::move(isDefault)), need);
        return *this;
    }

    Schema& When(const char* key, std::initializer_list<const char*> values)
    {
        OpenGate(key, values);
        return *this;
    }
    Schema& EndWhen()
    {
        CloseGate();
        return *this;
    }

    Schema& Required(ErrorCode missing = ERR_PDF_OBJECT_DAMAGED)
    {
        Row& row = LastRow();
        row.need = Need::Required;
        row.missing = missing;
        return *this;
    }
    // Required, except in the dictionaries for which `unless` says true.
    Schema& RequiredUnless(AcceptFunc unless)
    {
        Required();
        LastRow().unless = unless;
        return *this;
    }
    Schema& Present(ErrorCode missing = ERR_PDF_OBJECT_DAMAGED)
    {
        Row& row = LastRow();
        row.need = Need::Present;
        row.missing = missing;
        return *this;
    }
    Schema& Strict()
    {
        LastRow().need = Need::Strict;
        return *this;
    }
    Schema& Resolve()
    {
        LastRow().resolve = true;
        return *this;
    }
    Schema& OmitDefault()
    {
        LastRow().omitDefault = true;
        return *this;
    }
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
