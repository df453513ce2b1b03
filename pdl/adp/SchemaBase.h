#pragma once
// The part of a typed class's schema that does not depend on the class: its
// rows, the checks of /Type and the other names, and the bodies of reading,
// Create's checks and writing, compiled once (Schema.cpp). Schema<C>
// (Schema.h) builds it; the typed bases (TypedClass.h) run it. Rows reach
// their member through RowIO, which the class's schema source instantiates.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "pdl/adp/Bases.h"
#include "pdl/adp/coding/TypeChecks.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/ObjectPtr.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
class Dictionary;
class Object;
} // namespace COS
namespace ADP {

class Document;

// Whether a row's key must be there, and what a value that does not fit does:
//   Optional  may be absent; a value that does not fit, or fails to parse,
//             is kept as read and reported through the warning hook;
//   Required  must be there; a value that does not fit throws;
//   Present   must be there; a value of another kind is kept as read, the
//             errors of parsing a direct value pass on;
//   Strict    may be absent; a value that does not fit throws.
enum class Need { Optional, Required, Present, Strict };

// Tag of a std::string member that holds a name (/BaseFont): read with the
// name reader, written as a name.
struct NameText {};
constexpr NameText AsName{};

// How a name under /Type (or another key) is checked:
//   Any             not looked at;
//   AbsentOrListed  absent, or one of the names;
//   Listed          one of the names.
// Create refuses a value that fails its rule; the parsing constructor throws
// ("PDL::ERR_PDF_OBJECT_DAMAGED" when absent, "PDL::ERR_PDF_SYNTAX" for
// another value).
enum class NameRule { Any, AbsentOrListed, Listed };

// One modelled entry's reading and writing; `object` is the typed object
// itself, of the class the row was made for.
class RowIO {
public:
    virtual ~RowIO() = default;
    // Reads the value into the member; false, the member unchanged, when it
    // does not fit. With `required` a value that does not fit throws. With
    // `resolve` a handle is given only when a reference leads to its kind.
    virtual bool Read(void* object, Document& document, const COS::ConstObjectPtr& value, bool required,
                      bool resolve) const = 0;
    // The member's value, or the empty pointer when it writes nothing.
    virtual COS::ObjectPtr Write(const void* object) const = 0;
    // Whether the member holds what a new object holds.
    virtual bool IsDefault(const void* object) const = 0;
};

class SchemaBase {
public:
    typedef bool (*AcceptFunc)(Document& document, const COS::ConstObjectPtr& object);

    // Names accepted under /Type, the first one written.
    const std::vector<COS::NameString>& Types() const { return m_Types; }
    // Every key the schema models, ascending.
    const SortedKeys& Keys() const { return m_Keys; }

    // Create's checks of a dictionary or stream (its kind already tested);
    // nothing is thrown for a wrong object.
    bool Accepts(Document& document, const COS::ConstObjectPtr& object) const;
    // The parsing constructor's checks and every row; `kept` receives, in the
    // order read, the entries no row models, the values the rows could not
    // take, and the entries of groups whose selector is off. A stream's data
    // entries (/Length, /Filter, /DecodeParms, /DL) are left to its data.
    void Read(void* target, Document& document, const COS::ConstObjectPtr& object, bool stream,
              COS::Dictionary& kept) const;
    // A row that a look at a dictionary reads by other means: `read` is
    // called with `context` in the row's place.
    struct Instead {
        std::string key;
        void (*read)(void* context);
        void* context;
    };
    // Read's checks and rows of a dictionary, keeping nothing, the row of
    // `instead.key` left to `instead.read`: the members of an object looked
    // at without a typed object of it, with Read's errors and warnings.
    void ReadInstead(void* target, Document& document, const COS::ConstObjectPtr& object,
                     const Instead& instead) const;
    // /Type, the other names, the rows in order, then the kept entries in
    // their order, into the object's dictionary.
    void Write(const void* source, COS::Object& object, const COS::Dictionary& kept) const;

protected:
    struct NameCheck {
        std::string key;
        std::vector<COS::NameString> names;
        NameRule create;
        NameRule parse;
    };
    // Rows read and written only while the selector row's value is one of
    // the values (names, or integers written as text).
    struct Gate {
        std::size_t selector;
        std::vector<std::string> values;
    };
    struct Row {
        std::string key;
        // Shared by copies of the schema.
        std::shared_ptr<const RowIO> io;
        Need need;
        ErrorCode missing;
        bool resolve;
        bool omitDefault;
        // Index into m_Gates, or -1.
        int gate;
        // With Required or Present: a dictionary for which this says true
        // may lack the key.
        AcceptFunc unless = nullptr;
    };

    void SetType(std::initializer_list<const char*> names, NameRule create, NameRule parse);
    void AddNames(const char* key, std::initializer_list<const char*> names, NameRule create, NameRule parse);
    void SetClass(DictionaryTypeGroup group, DictionaryType type);
    // The parsing constructor refuses another class with `code`.
    void SetClassError(ErrorCode code);
    void SetAccept(AcceptFunc accept) { m_Accept = accept; }
    void SetTypeImplied(AcceptFunc implied) { m_TypeImplied = implied; }
    void SetTypeWithheld(bool (*withheld)(const COS::Dictionary& kept)) { m_TypeWithheld = withheld; }
    // Takes ownership of `io`.
    void AddRow(const char* key, const RowIO* io, Need need);
    // The row added last: "PDL::ERR_WRONG_PARAM" before any.
    Row& LastRow();
    // Gates the rows added from now on; the selector is the last row added
    // before under `key` ("PDL::ERR_WRONG_PARAM" when there is none).
    void OpenGate(const char* key, std::initializer_list<const char*> values);
    void CloseGate() { m_OpenGate = -1; }

private:
    // Read's body; `kept` and `instead` may be null.
    void ReadRows(void* target, Document& document, const COS::ConstObjectPtr& object, bool stream,
                  COS::Dictionary* kept, const Instead* instead) const;
    template <class Raw>
    bool GateOpen(const Row& row, const void* object, const Raw& raw) const;
    void AddKey(const std::string& key, bool gated);
    // The dictionary lacks /Type and m_TypeImplied accepts it.
    bool TypeImplied(Document& document, const COS::ConstObjectPtr& object) const;

    std::vector<COS::NameString> m_Types;
    NameRule m_TypeCreate = NameRule::Any;
    NameRule m_TypeParse = NameRule::Any;
    // A dictionary without /Type for which this says true reads as one of
    // the first type, with a warning.
    AcceptFunc m_TypeImplied = nullptr;
    // A dictionary read without /Type whose kept entries this accepts is
    // written without one, as read: the /Type would make it read as another
    // class.
    bool (*m_TypeWithheld)(const COS::Dictionary& kept) = nullptr;
    std::vector<NameCheck> m_NameChecks;
    bool m_Classified = false;
    DictionaryTypeGroup m_Group = DictionaryTypeGroup::AnnotationOrField;
    DictionaryType m_Class = DictionaryType::Unknown;
    bool m_ClassParsed = false;
    ErrorCode m_ClassError = ERR_INCONSISTENCY;
    AcceptFunc m_Accept = nullptr;
    std::vector<Row> m_Rows;
    std::vector<Gate> m_Gates;
    int m_OpenGate = -1;
    SortedKeys m_Keys;
    // Keys that only gated rows model: they may repeat.
    SortedKeys m_GatedKeys;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
