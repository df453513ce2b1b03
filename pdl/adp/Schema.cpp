/*
 * Runs typed PDF classes from a table of rows: the building methods fill the table, and the tests
 * for creating, the reading and the writing then walk it. AddKey records the modelled keys, and
 * reading uses that record to decide which entries go into the kept dictionary. Write merges the
 * members with that dictionary, so a value that could not be read comes back unless its member was
 * changed. Gates tie rows to the value of an earlier row, which makes row order part of the
 * behaviour. CreateTyped and WriteTyped join a schema to handles and new low-level objects.
 */
#include "pdl/adp/Schema.h"

#include <algorithm>

#include "pdl/adp/CreateHandle.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/adp/document/Document.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

// A linear search, since the lists passed here are in order of arrival, unlike m_Keys, which
// AddKey keeps sorted.
bool Contains(const std::vector<std::string>& keys, const std::string& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::vector<COS::NameString> NameList(std::initializer_list<const char*> names)
{
    std::vector<COS::NameString> list;
    for (const char* name : names)
        list.push_back(COS::NameConvert(name));
    // Write falls back to the first name of a list, so an empty list must not get into the schema.
    if (list.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    return list;
}

// Create's test of a name under its rule: never an error.
bool NameAccepted(Document& document, const COS::ConstObjectPtr& object, const std::string& key,
                  const std::vector<COS::NameString>& names, NameRule rule)
{
    if (rule == NameRule::Any)
        return true;
    return CheckDictionaryNameValue(document, object, COS::NameConvert(key), names, false,
                                    rule == NameRule::AbsentOrListed);
}

// The parser's test: throws under AbsentOrListed and Listed; under Any, false
// when a value is there that is not one of the names (kept as read).
bool NameParsed(Document& document, const COS::ConstObjectPtr& object, const std::string& key,
                const std::vector<COS::NameString>& names, NameRule rule)
{
    if (rule != NameRule::Any)
        return CheckDictionaryNameValue(document, object, COS::NameConvert(key), names, true,
                                        rule == NameRule::AbsentOrListed);
    // An absent entry counts as fitting, so its key does not go on the keep list.
    return !object->dictionary.Get(key) ||
           CheckDictionaryNameValue(document, object, COS::NameConvert(key), names, false, false);
}

COS::ObjectPtr CopyValue(const COS::ConstObjectPtr& value) { return COS::ObjectPtr(new COS::Object(*value)); }

} // namespace

bool SchemaBase::TypeImplied(Document& document, const COS::ConstObjectPtr& object) const
{
    // The function is asked last, and only about a dictionary without /Type, so it cannot excuse a
    // wrong /Type.
    return m_TypeImplied && !object->dictionary.Get("Type") && m_TypeImplied(document, object);
}

// --- Building ---

void SchemaBase::SetType(std::initializer_list<const char*> names, NameRule create, NameRule parse)
{
    m_Types = NameList(names);
    m_TypeCreate = create;
    m_TypeParse = parse;
    // Registering the key keeps a fitting /Type out of the kept entries and makes a second SetType
    // throw.
    AddKey("Type", false);
}

void SchemaBase::AddNames(const char* key, std::initializer_list<const char*> names, NameRule create,
                          NameRule parse)
{
    m_NameChecks.push_back(NameCheck{key, NameList(names), create, parse});
    AddKey(key, false);
}

void SchemaBase::SetClass(DictionaryTypeGroup group, DictionaryType type)
{
    m_Classified = true;
    m_Group = group;
    m_Class = type;
}

void SchemaBase::SetClassError(ErrorCode code)
{
    // Turns on the class test in ReadRows, which compares with the group and type stored by
    // SetClass. SetClass alone affects just Accepts.
    m_ClassParsed = true;
    m_ClassError = code;
}

void SchemaBase::AddRow(const char* key, const RowIO* io, Need need)
{
    // Takes ownership first, because AddKey throws on a repeated key and the row object must still
    // be freed.
    std::shared_ptr<const RowIO> owned(io);
    AddKey(key, m_OpenGate >= 0);
    m_Rows.push_back(Row{key, std::move(owned), need, ERR_PDF_OBJECT_DAMAGED, false, false, m_OpenGate});
}

// The reference holds until the next AddRow, which may move the rows.
SchemaBase::Row& SchemaBase::LastRow()
{
    if (m_Rows.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    return m_Rows.back();
}

void SchemaBase::OpenGate(const char* key, std::initializer_list<const char*> values)
{
    // The row count stands for "not found". The loop runs to the end, so of several rows with this
    // key the last one declared becomes the selector.
    std::size_t selector = m_Rows.size();
    for (std::size_t i = 0; i < m_Rows.size(); ++i)
        if (m_Rows[i].key == key)
            selector = i;
    if (selector == m_Rows.size() || values.size() == 0)
        PDL_THROW(ERR_WRONG_PARAM, key);
    // The selector is stored as an index because later rows may make the vector reallocate. The
    // new gate replaces the one open before it; conditions add up only through a selector that is
    // itself gated.
    m_Gates.push_back(Gate{selector, std::vector<std::string>(values.begin(), values.end())});
    m_OpenGate = static_cast<int>(m_Gates.size() - 1);
}

// A key named twice is a mistake of the class, unless only gated rows model it.
void SchemaBase::AddKey(const std::string& key, bool gated)
{
    const SortedKeys::iterator at = std::lower_bound(m_Keys.begin(), m_Keys.end(), key);
    if (at != m_Keys.end() && *at == key) {
        // A key declared in two gates passes. Declared once inside a gate and once outside, it
        // throws in either order: the new row is not gated, or the key is missing from
        // m_GatedKeys.
        if (!gated || !Listed(m_GatedKeys, key))
            PDL_THROW(ERR_WRONG_PARAM, key);
        return;
    }
    m_Keys.insert(at, key);
    if (gated)
        m_GatedKeys.insert(std::lower_bound(m_GatedKeys.begin(), m_GatedKeys.end(), key), key);
}

// --- Using ---

// The selector's value is what its row would write: the kept value while the
// member holds its default and one was kept, else the member's own.
template <class Raw>
bool SchemaBase::GateOpen(const Row& row, const void* object, const Raw& raw) const
{
    if (row.gate < 0)
        return true;
    const Gate& gate = m_Gates[static_cast<std::size_t>(row.gate)];
    const Row& selector = m_Rows[gate.selector];
    // A gated selector counts only while its own gate is open. The recursion ends because OpenGate
    // picks the selector among rows already added, so the index falls at each step.
    if (!GateOpen(selector, object, raw))
        return false;
    COS::ConstObjectPtr value;
    // Suppose S defaults to T and the entry read was the unknown name X: the member still says T,
    // but raw returns X, so a gate for T stays closed.
    if (selector.io->IsDefault(object))
        value = raw(selector.key);
    if (!value)
        value = selector.io->Write(object);
    if (!value || (value->type != COS::Object::Name && value->type != COS::Object::Numeric &&
                   value->type != COS::Object::String))
        return false;
    return Contains(gate.values, value->text);
}

bool SchemaBase::Accepts(Document& document, const COS::ConstObjectPtr& object) const
{
    if (!m_Types.empty() && !NameAccepted(document, object, "Type", m_Types, m_TypeCreate) &&
        !TypeImplied(document, object))
        return false;
    for (const NameCheck& check : m_NameChecks)
        if (!NameAccepted(document, object, check.key, check.names, check.create))
            return false;
    if (m_Accept && !m_Accept(document, object))
        return false;
    if (!m_Classified)
        return true;
    // An error from the class test becomes a refusal, so CreateTyped returns an empty handle
    // instead of failing.
    try {
        return GetDictionaryType(document, object, m_Group) == m_Class;
    } catch (const CEL::Errors&) {
        // An unreadable /Subtype or /Type: not a value of this class.
        return false;
    }
}

void SchemaBase::Read(void* target, Document& document, const COS::ConstObjectPtr& object, bool stream,
                      COS::Dictionary& kept) const
{
    ReadRows(target, document, object, stream, &kept, nullptr);
}

void SchemaBase::ReadInstead(void* target, Document& document, const COS::ConstObjectPtr& object,
                             const Instead& instead) const
{
    // Without a kept dictionary ReadRows stops after the rows, so the stream flag passed here has
    // no effect.
    ReadRows(target, document, object, false, nullptr, &instead);
}

void SchemaBase::ReadRows(void* target, Document& document, const COS::ConstObjectPtr& object, bool stream,
                          COS::Dictionary* kept, const Instead* instead) const
{
    const COS::Dictionary& entries = object->dictionary;
    // Done before any member is touched. Errors thrown by GetDictionaryType itself leave this
    // function, whereas Accepts turns them into a refusal.
    if (m_ClassParsed && GetDictionaryType(document, object, m_Group) != m_Class)
        PDL_THROW(m_ClassError);
    // Modelled keys whose entries are kept as read.
    std::vector<std::string> keep;
    // This branch bypasses NameParsed, which under Listed would throw for the missing /Type.
    if (!m_Types.empty() && TypeImplied(document, object)) {
        CEL::Errors warning;
        PDL_ADD_BACK(warning, ERR_PDF_OBJECT_DAMAGED, "Type");
        COS::ReportWarning(warning);
    } else if (!m_Types.empty() && !NameParsed(document, object, "Type", m_Types, m_TypeParse)) {
        keep.push_back("Type");
    }
    for (const NameCheck& check : m_NameChecks)
        if (!NameParsed(document, object, check.key, check.names, check.parse))
            keep.push_back(check.key);

    // Sees keep by reference, so a row that fails below affects the gates of later rows. For a key
    // that was read well it gives an empty pointer, and GateOpen then asks the member.
    const auto raw = [&](const std::string& key) {
        return Contains(keep, key) ? entries.Get(key) : COS::ConstObjectPtr();
    };
    std::vector<std::string> read, skipped;
    for (const Row& row : m_Rows) {
        if (!GateOpen(row, target, raw)) {
            skipped.push_back(row.key);
            continue;
        }
        read.push_back(row.key);
        // Comes before the entry is looked up: the callback runs even when the key is absent, but
        // not when the row's gate is closed.
        if (instead && row.key == instead->key) {
            instead->read(instead->context);
            continue;
        }
        const COS::ConstObjectPtr value = entries.Get(row.key);
        if (!value) {
            if ((row.need == Need::Required || row.need == Need::Present) && !(row.unless && row.unless(document, object)))
                PDL_THROW(row.missing, row.key);
            continue;
        }
        bool taken = false;
        if (row.need != Need::Optional) {
            // Required and Strict ask the reader to throw on a misfit. Present asks for false
            // instead, yet an error thrown by the reader still leaves this function, as only
            // optional rows catch it.
            taken = row.io->Read(target, document, value, row.need != Need::Present, row.resolve);
        } else {
            try {
                taken = row.io->Read(target, document, value, false, row.resolve);
            } catch (const CEL::Errors& errors) {
                ReportDamagedValue(errors, row.key);
            }
        }
        // Also reached after a caught error, so the damaged value is kept for writing.
        if (!taken)
            keep.push_back(row.key);
    }
    if (!kept)
        return;
    // Gated rows may share a key. With /T in gates for A and B and the selector at B, /T is in
    // both lists; keeping it would store the entry beside the member that already took it.
    for (const std::string& key : skipped)
        if (!Contains(read, key))
            keep.push_back(key);

    for (std::size_t i = 0; i < entries.Size(); ++i) {
        const COS::Dictionary::DicItem& item = entries[i];
        // A stream's data entries are left out even when no row models them; WriteTyped gives
        // StreamData its own step after the other entries.
        if (stream && Listed(StreamDataKeys(), item.key))
            continue;
        if (!Listed(m_Keys, item.key) || Contains(keep, item.key))
            kept->Set(item.key, CopyValue(item.value));
    }
}

void SchemaBase::Write(const void* source, COS::Object& object, const COS::Dictionary& kept) const
{
    COS::Dictionary& entries = object.dictionary;
    if (!m_Types.empty()) {
        const COS::ConstObjectPtr type = kept.Get("Type");
        if (type)
            entries.Set("Type", CopyValue(type));
        else if (!(m_TypeWithheld && m_TypeWithheld(kept)))
            entries.Set("Type", MakeName(m_Types.front()));
    }
    // Unlike an optional row, a fixed name is written even if the entry was absent on reading:
    // with nothing kept, the first listed name goes in.
    for (const NameCheck& check : m_NameChecks) {
        const COS::ConstObjectPtr name = kept.Get(check.key);
        entries.Set(check.key, name ? CopyValue(name) : MakeName(check.names.front()));
    }
    const auto raw = [&](const std::string& key) { return kept.Get(key); };
    for (const Row& row : m_Rows) {
        // Among open rows that share a key, the first to set an entry wins; one that writes
        // nothing leaves the key to the next.
        if (entries.Get(row.key) || !GateOpen(row, source, raw))
            continue;
        // Take a member with default 1 whose entry was a misfit name N. Left at 1, N is written
        // back; set to 2, 2 is written and N is dropped.
        const bool atDefault = row.io->IsDefault(source);
        if (const COS::ConstObjectPtr value = atDefault ? kept.Get(row.key) : COS::ConstObjectPtr())
            entries.Set(row.key, CopyValue(value));
        else if (!atDefault || !row.omitDefault)
            if (const COS::ObjectPtr value = row.io->Write(source))
                entries.Set(row.key, value);
    }
    // Runs last so that members win. It adds what no row put in, including the entries of closed
    // gates.
    for (std::size_t i = 0; i < kept.Size(); ++i)
        if (!entries.Get(kept[i].key))
            entries.Set(kept[i].key, CopyValue(kept[i].value));
}

namespace Detail {

Memory::SwapablePtrBase CreateTyped(Document& document, const COS::ConstObjectPtr& object, bool resolve,
                                    const SchemaBase& schema, TypedKind kind,
                                    Memory::SwapablePtrBase::CreatorFunc make)
{
    // Serves direct values and resolved targets alike. The kind is tested first because Accepts
    // goes on to look at dictionary entries.
    const auto accepts = [&](Document& d, const COS::ConstObjectPtr& value) {
        const bool dictionary = value->type == COS::Object::Dictionary;
        const bool stream = value->type == COS::Object::Stream;
        const bool kindFits = kind == TypedKind::Dictionary ? dictionary
                              : kind == TypedKind::Stream   ? stream
                                                            : dictionary || stream;
        return kindFits && schema.Accepts(d, value);
    };
    if (!object)
        return Memory::SwapablePtrBase();
    if (object->type == COS::Object::Reference) {
        // Without resolve the target is not looked at, so the handle may lead to another kind.
        // With it, a missing or refused target gives an empty handle.
        if (resolve) {
            const COS::ConstObjectPtr target = PeekObject(document, *object);
            if (!target || !accepts(document, target))
                return Memory::SwapablePtrBase();
        }
        return Memory::SwapablePtrBase(document.GetObjectPtr(object));
    }
    if (!accepts(document, object))
        return Memory::SwapablePtrBase();
    // Must live until make returns, because constructing a value can come back here for direct
    // values inside it.
    const DirectNestingGuard nesting;
    return Memory::SwapablePtrBase(make(document, object));
}

COS::ObjectPtr WriteTyped(const SchemaBase& schema, const void* object, bool membersRead,
                          const COS::Dictionary& kept, const StreamData* data)
{
    // Members not yet read do not reflect the document, and writing them could replace real
    // entries with defaults.
    if (!membersRead)
        PDL_THROW(ERR_INCONSISTENCY);
    COS::ObjectPtr written(new COS::Object());
    if (data)
        written->MakeStream(std::string());
    else
        written->MakeDictionary();
    schema.Write(object, *written, kept);
    if (data)
        data->Serialize(*written);
    return written;
}

// The overload follows the key type of the enumeration's Bimap, so EnumRow needs no branch for
// names, strings and integers.
bool ReadEnumKey(Document& document, const COS::ConstObjectPtr& value, COS::NameString& key, bool required)
{
    return GetName(document, value, key, required);
}

bool ReadEnumKey(Document& document, const COS::ConstObjectPtr& value, std::string& key, bool required)
{
    return GetString(document, value, key, required);
}

bool ReadEnumKey(Document& document, const COS::ConstObjectPtr& value, long long& key, bool required)
{
    return GetInteger(document, value, key, required);
}

COS::ObjectPtr WriteEnumKey(const COS::NameString& key) { return MakeName(key); }
COS::ObjectPtr WriteEnumKey(const std::string& key) { return MakeString(key); }
COS::ObjectPtr WriteEnumKey(long long key) { return MakeInteger(key); }

void ThrowUnfit() { PDL_THROW(ERR_PDF_SYNTAX); }
void ThrowUnfit(const COS::NameString& key) { PDL_THROW(ERR_PDF_SYNTAX, COS::NameConvert(key)); }
void ThrowUnfit(const std::string& key) { PDL_THROW(ERR_PDF_SYNTAX, key); }
// An integer key adds no data text to the error, unlike the two overloads above.
void ThrowUnfit(long long) { ThrowUnfit(); }

// Needs a name of its own because ReadEnumKey with a std::string reads a PDF string, while this
// reads a PDF name into one.
bool ReadNameText(Document& document, const COS::ConstObjectPtr& value, std::string& text, bool required)
{
    return GetName(document, value, text, required);
}

COS::ObjectPtr WriteNameText(const std::string& text) { return MakeName(text); }

} // namespace Detail

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
