#pragma once
// The typed-object pattern as data. A typed dictionary or stream class
// declares its members and, once each, the PDF keys they live under; reading
// (with the type checks), Create and SaveSerialize come from here, and the
// entries the class does not model are kept and written back unchanged.
//
//   class Dictionary_Border : public TypedDictionary<Dictionary_Border> {
//   public:
//       Dictionary_Border() = default;
//       Dictionary_Border(Document& document, const COS::ConstObjectPtr& object)
//           : TypedDictionary(document, object) { ReadMembers(document, object); }
//       static const Schema<Dictionary_Border>& GetSchema();
//
//       std::optional<double> m_W;
//       Memory::SwapablePtr<Array<Memory::SwapablePtr<Number> > > m_D;
//   };
//
//   const Schema<Dictionary_Border>& Dictionary_Border::GetSchema()
//   {
//       static const Schema<Dictionary_Border> schema = Schema<Dictionary_Border>()
//           .Type({"Border"}, true)
//           .Member("W", &Dictionary_Border::m_W)
//           .Member("D", &Dictionary_Border::m_D);
//       return schema;
//   }
//
// What the parts of a schema do:
//   Type(names, optional)    /Type must be one of the names (absent allowed
//                            when optional): checked strictly by the parsing
//                            constructor, leniently by Create; written back
//                            as the first name.
//   Names(key, names, opt.)  the same for another key (/Subtype, /S).
//   Classify(group, type)    Create takes only dictionaries that
//                            GetDictionaryType puts in this class.
//   Member(key, &C::m)       the member's type says how it is read and
//                            written (ValueIO.h). A value that does not fit
//                            leaves the member at its default and is kept as
//                            read; so is a value that reads as nothing (an
//                            empty array), until the member is given one.
//   Member(key, &C::m, Need::Required)
//                            the key must be there ("PDL::ERR_PDF_OBJECT_
//                            DAMAGED") and its value fit (the reader's error,
//                            "PDL::ERR_PDF_SYNTAX" for a typed object).
//   Alternatives(key, &C::a, &C::b, ...)
//                            handles of several classes; the first class
//                            whose Create takes the value (resolve on) gets
//                            it, the first member set is written.
//   Custom(key, read, write) anything else, by two functions.
// Members are written in the order declared, after /Type and the other names
// and after the kept entries (a member set under a kept key replaces it).
// To drop an entry the class could not read, erase it from m_OtherEntries.
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "pdl/adp/Bases.h"
#include "pdl/adp/CreateHandle.h"
#include "pdl/adp/TypeChecks.h"
#include "pdl/adp/ValueIO.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Object.h"
#include "pdl/io/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

enum class Need { Optional, Required };

template <class C>
class Schema {
public:
    // Reads the value into the object; false when it does not fit.
    typedef std::function<bool(C& object, Document& document, const COS::ConstObjectPtr& value, bool required)>
        ReadFunc;
    // The value to write, or the empty pointer for none.
    typedef std::function<COS::ObjectPtr(const C& object)> WriteFunc;

    Schema& Type(std::initializer_list<const char*> names, bool optional)
    {
        m_Types = NameList(names);
        m_TypeOptional = optional;
        AddKey("Type");
        return *this;
    }

    Schema& Names(const char* key, std::initializer_list<const char*> names, bool optional)
    {
        m_NameChecks.push_back(NameCheck{key, NameList(names), optional});
        AddKey(key);
        return *this;
    }

    Schema& Classify(DictionaryTypeGroup group, DictionaryType type)
    {
        m_Classified = true;
        m_Group = group;
        m_Class = type;
        return *this;
    }

    template <class M>
    Schema& Member(const char* key, M C::*member, Need need = Need::Optional)
    {
        const ReadFunc read = [member](C& object, Document& document, const COS::ConstObjectPtr& value,
                                       bool required) {
            M& target = object.*member;
            return ValueIO<M>::Read(document, value, target, required) && ValueIO<M>::Writes(target);
        };
        const WriteFunc write = [member](const C& object) {
            const M& source = object.*member;
            return ValueIO<M>::Writes(source) ? ValueIO<M>::Write(source) : COS::ObjectPtr();
        };
        return Custom(key, read, write, need);
    }

    template <class... H>
    Schema& Alternatives(const char* key, Memory::SwapablePtr<H> C::*... members)
    {
        const ReadFunc read = [members...](C& object, Document& document, const COS::ConstObjectPtr& value,
                                           bool required) {
            bool taken = false;
            // In order; the first class that takes the value stops the others.
            (void)std::initializer_list<int>{
                (taken = taken || !(object.*members = H::Create(document, value, true)).IsEmpty(), 0)...};
            if (!taken && required)
                PDL_THROW(ERR_PDF_SYNTAX);
            return taken;
        };
        const WriteFunc write = [members...](const C& object) {
            COS::ObjectPtr written;
            (void)std::initializer_list<int>{
                (written = written || (object.*members).IsEmpty() ? written : Serialize(object.*members), 0)...};
            return written;
        };
        return Custom(key, read, write);
    }

    Schema& Custom(const char* key, ReadFunc read, WriteFunc write, Need need = Need::Optional)
    {
        m_Members.push_back(MemberEntry{key, need, read, write});
        AddKey(key);
        return *this;
    }

    // --- Used by TypedDictionary and TypedStream ---

    const std::vector<COS::NameString>& Types() const { return m_Types; }
    bool TypeOptional() const { return m_TypeOptional; }
    // Every key the schema models, ascending.
    const SortedKeys& Keys() const { return m_Keys; }

    // Create's checks of a direct object of the right kind, or of the object
    // a reference names: nothing is thrown for a wrong object.
    bool Accepts(Document& document, const COS::ConstObjectPtr& object, bool checkType) const
    {
        if (checkType && !m_Types.empty() && !CheckDictionaryType(document, object, m_Types, false, m_TypeOptional))
            return false;
        for (const NameCheck& check : m_NameChecks)
            if (!CheckDictionaryNameValue(document, object, COS::NameConvert(check.key), check.names, false,
                                          check.optional))
                return false;
        if (!m_Classified)
            return true;
        try {
            return GetDictionaryType(document, object, m_Group) == m_Class;
        } catch (const CEL::Errors&) {
            // An unreadable /Subtype or /Type: not a value of this class.
            return false;
        }
    }

    // The parsing constructor's checks (strict) and the members. Values that
    // do not fit go to `kept`.
    void Read(C& target, Document& document, const COS::ConstObjectPtr& object, bool checkType,
              COS::Dictionary& kept) const
    {
        if (checkType && !m_Types.empty())
            CheckDictionaryType(document, object, m_Types, true, m_TypeOptional);
        for (const NameCheck& check : m_NameChecks)
            CheckDictionaryNameValue(document, object, COS::NameConvert(check.key), check.names, true,
                                     check.optional);
        for (const MemberEntry& member : m_Members) {
            const COS::ConstObjectPtr value = object->dictionary.Get(member.key);
            const bool required = member.need == Need::Required;
            if (!value) {
                if (required)
                    PDL_THROW(ERR_PDF_OBJECT_DAMAGED, member.key);
                continue;
            }
            if (!member.read(target, document, value, required))
                kept.Set(member.key, COS::ObjectPtr(new COS::Object(*value)));
        }
    }

    // /Type (when `writeType`), the other names, then the members.
    void Write(const C& source, COS::Object& object, bool writeType) const
    {
        if (writeType && !m_Types.empty())
            object.dictionary.Set("Type", MakeName(m_Types.front()));
        for (const NameCheck& check : m_NameChecks)
            object.dictionary.Set(check.key, MakeName(check.names.front()));
        for (const MemberEntry& member : m_Members)
            if (const COS::ObjectPtr value = member.write(source))
                object.dictionary.Set(member.key, value);
    }

private:
    struct NameCheck {
        std::string key;
        std::vector<COS::NameString> names;
        bool optional;
    };
    struct MemberEntry {
        std::string key;
        Need need;
        ReadFunc read;
        WriteFunc write;
    };

    static std::vector<COS::NameString> NameList(std::initializer_list<const char*> names)
    {
        std::vector<COS::NameString> list;
        for (const char* name : names)
            list.push_back(COS::NameConvert(name));
        if (list.empty())
            PDL_THROW(ERR_WRONG_PARAM);
        return list;
    }

    // A key named twice in one schema is a mistake of the class.
    void AddKey(const std::string& key)
    {
        const SortedKeys::iterator at = std::lower_bound(m_Keys.begin(), m_Keys.end(), key);
        if (at != m_Keys.end() && *at == key)
            PDL_THROW(ERR_WRONG_PARAM, key);
        m_Keys.insert(at, key);
    }

    std::vector<COS::NameString> m_Types;
    bool m_TypeOptional = false;
    std::vector<NameCheck> m_NameChecks;
    bool m_Classified = false;
    DictionaryTypeGroup m_Group = DictionaryTypeGroup::AnnotationOrField;
    DictionaryType m_Class = DictionaryType::Unknown;
    std::vector<MemberEntry> m_Members;
    SortedKeys m_Keys;
};

// The base of a typed dictionary class C that declares
// `static const Schema<C>& GetSchema()`. C's parsing constructor calls
// ReadMembers in its body (its members exist only from then on).
template <class C>
class TypedDictionary : public DictionaryBase {
public:
    static Memory::SwapablePtr<C> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
    {
        return CreateHandle<C>(document, object, resolve, [](Document& d, const COS::ConstObjectPtr& value) {
            return value->type == COS::Object::Dictionary && C::GetSchema().Accepts(d, value, true);
        });
    }

    // /Type, the kept entries, the other names, then the members. A parsed
    // object whose constructor did not call ReadMembers would lose the
    // entries its members model: "PDL::ERR_INCONSISTENCY".
    COS::ObjectPtr SaveSerialize() const override
    {
        if (!m_MembersRead)
            PDL_THROW(ERR_INCONSISTENCY);
        const COS::ObjectPtr object = DictionaryBase::SaveSerialize();
        C::GetSchema().Write(static_cast<const C&>(*this), *object, false);
        return object;
    }

protected:
    TypedDictionary() : DictionaryBase(C::GetSchema().Types(), C::GetSchema().TypeOptional()), m_MembersRead(true)
    {
    }
    // A dictionary whose /Type passes (DictionaryBase); the entries no member
    // models are kept.
    TypedDictionary(Document& document, const COS::ConstObjectPtr& object)
        : DictionaryBase(document, object, C::GetSchema().Types(), C::GetSchema().TypeOptional(),
                         C::GetSchema().Keys()),
          m_MembersRead(false)
    {
    }
    ~TypedDictionary() override = default;

    // The other checks of the schema, then every member.
    void ReadMembers(Document& document, const COS::ConstObjectPtr& object)
    {
        C::GetSchema().Read(static_cast<C&>(*this), document, object, false, m_OtherEntries);
        m_MembersRead = true;
    }

private:
    bool m_MembersRead;
};

// The same for a typed stream class; /Type is checked and written like the
// other names (a stream dictionary has no accepted-name list of its own).
template <class C>
class TypedStream : public StreamBase {
public:
    static Memory::SwapablePtr<C> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
    {
        return CreateHandle<C>(document, object, resolve, [](Document& d, const COS::ConstObjectPtr& value) {
            return value->type == COS::Object::Stream && C::GetSchema().Accepts(d, value, true);
        });
    }

    // The kept entries and the data, then /Type, the other names and the
    // members. Without ReadMembers: "PDL::ERR_INCONSISTENCY", as above.
    COS::ObjectPtr SaveSerialize() const override
    {
        if (!m_MembersRead)
            PDL_THROW(ERR_INCONSISTENCY);
        const COS::ObjectPtr object = StreamBase::SaveSerialize();
        C::GetSchema().Write(static_cast<const C&>(*this), *object, true);
        return object;
    }

protected:
    TypedStream() : m_MembersRead(true) {}
    TypedStream(Document& document, const COS::ConstObjectPtr& object)
        : StreamBase(document, object, C::GetSchema().Keys()), m_MembersRead(false)
    {
    }
    ~TypedStream() override = default;

    void ReadMembers(Document& document, const COS::ConstObjectPtr& object)
    {
        C::GetSchema().Read(static_cast<C&>(*this), document, object, true, m_OtherEntries);
        m_MembersRead = true;
    }

private:
    bool m_MembersRead;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
