// Reading indirect objects: directly at their file offset, or out of the
// object stream that holds them. Decoded object streams are kept in a small
// cache (ObjectStreamCache.h); parsed objects are never cached. Every object handed out is cleaned of references to
// objects that do not exist. A stream's data is decoded through its filter
// chain on request (DecodeIndirectObject).
//
// Reads nest: a stream's indirect "Length", an object stream, or a filter
// parameter given by reference is read while another read is in progress.
// The nesting is bounded, and an object stream that is reached again while it
// is being decoded (an object stream that contains itself, or a cycle among
// object streams) is refused, so hostile files cannot recurse without end.
#include "pdl/cos/document/ReadPart.h"

#include <algorithm>

#include "CEL/Init.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/cos/ObjectChecks.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/encryption/EncryptionState.h"
#include "pdl/cos/filters/FilterChain.h"
#include "pdl/cos/read/PageScan.h"
#include "pdl/cos/save/ObjectWriter.h"
#include "pdl/cos/xref/CRTSnapshots.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/cos/xref/HeaderScan.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// True when the number object holds exactly `value`.
bool HoldsValue(const ConstObjectPtr& object, std::uint64_t value)
{
    if (!IsNumber(object))
        return false;
    std::int64_t held = -1;
    return object->TryToInt(held) && held >= 0 && static_cast<std::uint64_t>(held) == value;
}

} // namespace

ObjectPtr Document::ReadPart::ReadWithDefault(const ObjID& id, bool skeleton) const
{
    const bool catalog = id == m_Document.m_CatalogID;
    const bool information = id == m_Document.m_DocInfoID;
    ObjectPtr object;
    try {
        object = ReadIndirectObjectInternal(id, false, skeleton, true);
    } catch (CEL::Errors& errors) {
        if (!(catalog || information) || !(IsMissingOrDamaged(errors) || IsUnparsable(errors)))
            throw;
        // The number reserved for a dictionary not written yet is no damage.
        if (catalog ? m_Document.m_CatalogInFile : m_Document.m_DocInfoInFile) {
            PDL_ADD_BACK(errors, ERR_PDF_OBJECT_DAMAGED, id.objNo);
            ReportWarning(errors);
        }
        return catalog ? CreateDefaultCatalogDict() : CreateDefaultDocInfoDict();
    }
    // Any other kind of object stands for one that does not parse (a
    // damaged hex string where the dictionary should begin reads as a string).
    if ((catalog || information) && object->type != Object::Dictionary) {
        CEL::Errors warning;
        PDL_ADD_BACK(warning, ERR_PDF_OBJECT_DAMAGED, id.objNo);
        ReportWarning(warning);
        return catalog ? CreateDefaultCatalogDict() : CreateDefaultDocInfoDict();
    }
    return object;
}

ObjectPtr Document::ReadPart::ReadIndirectObjectInternal(const ObjID& id, bool allowHidden, bool skeleton,
                                                         bool decrypt) const
{
    if (!id.IsValid())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!allowHidden && m_Document.m_CRT->IsHidden(id.objNo))
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    // A copy: nested reads may not move entries, but nothing here relies on it.
    const CRTEntry entry = m_Document.CRTGetObjEntry(id);

    const NestedRead nesting(m_ReadNesting);
    if (nesting.TooDeep())
        PDL_THROW(ERR_PDF_STRUCTURE);
    if (entry.m_Container != 0)
        return ReadCompressedObject(entry, skeleton);
    // An object created since the file was read and not written yet is not
    // in the file: nothing is looked for there.
    if (entry.IsModified() && entry.GetOffset() == 0)
        PDL_THROW(ERR_PDF_STRUCTURE);
    ObjectPtr object = ReadDirectObject(entry, skeleton, decrypt);
    if (!object && m_Document.m_CRT->GetRelocateOnRead() && entry.NotModified()) {
        // The table is wrong about this object: correct it once from a scan
        // of the file (which moves only entries read from the file).
        // Documents are never const objects; reads already change the
        // object-stream cache the same way.
        RelocateObjects();
        object = ReadDirectObject(m_Document.CRTGetObjEntry(id), skeleton, decrypt);
    }
    if (!object)
        PDL_THROW(ERR_PDF_STRUCTURE);
    return object;
}

void Document::ReadPart::RelocateObjects() const
{
    if (m_Document.m_CRT->Relocate(ScanObjectHeaders(m_Document.m_Stream, nullptr), m_Document.m_Stream,
                                  m_Document.m_Format.Version, *m_Document.m_Snapshots))
        m_Document.m_Repaired = true;
}

// Empty when the object header is not at the entry's position.
ObjectPtr Document::ReadPart::ReadDirectObject(const CRTEntry& entry, bool skeleton, bool decrypt) const
{
    Reader reader(m_Document.m_Stream, &m_Document, m_Document.m_Format.Version, m_Document.m_Strict);
    if (entry.GetOffset() >= m_Document.m_Stream->GetLength())
        return ObjectPtr();
    reader.SetStreamPos(entry.GetOffset());
    try {
        const ObjectPtr number = reader.Read(false, false);
        const ObjectPtr generation = reader.Read(false, false);
        const ObjectPtr keyword = reader.Read(false, false);
        if (!HoldsValue(generation, entry.m_ID.genNo) || keyword->text != "obj")
            return ObjectPtr();
        if (!HoldsValue(number, entry.m_ID.objNo)) {
            // Number 0 names no object: a header "0 G obj" where the table
            // puts object N is N's, its number damaged (not strict), and a
            // save writes it under N.
            if (m_Document.m_Strict || !HoldsValue(number, 0))
                return ObjectPtr();
            if (!m_ZeroHeaderRead.exchange(true)) {
                CEL::Errors warning;
                PDL_ADD_BACK(warning, ERR_PDF_OBJECT_DAMAGED, entry.m_ID.objNo, entry.m_ID.genNo);
                ReportWarning(warning);
            }
            m_Document.m_Repaired = true;
        }
    } catch (const CEL::Errors& errors) {
        // Unreadable header bytes count as a missing header only where that
        // leads to a correction; elsewhere the reader's error stands.
        if (!m_Document.m_CRT->GetRelocateOnRead() || !IsMissingOrDamaged(errors))
            throw;
        return ObjectPtr();
    }

    ObjectPtr object = reader.Read(skeleton, true);
    // "N G obj endobj": nothing between the keywords is the null object, and
    // the keyword read stands for the end already.
    const bool empty = object->type == Object::Keyword && object->text == "endobj";
    if (empty)
        object.reset(new Object(nullptr));
    if (!m_KeepBrokenReferences)
        RemoveBrokenReferences(*object, ReadFromOpenedBytes(entry), 1);
    // A skeleton stream leaves the reader before its data: "endobj" is not
    // where the check would look, so it is not checked then.
    if (m_Document.m_Strict && !empty && !(skeleton && object->type == Object::Stream)) {
        const ObjectPtr end = reader.TryRead(false, false);
        if (!end || end->text != "endobj")
            PDL_THROW(ERR_PDF_STRUCTURE);
    }
    if (decrypt)
        m_Document.m_Encryption->Decrypt(*object, entry.m_ID, m_Document.m_Strict, &m_Document);
    return object;
}

bool Document::ReadPart::ReadIndirectObjectBytes(const ObjID& id, std::int64_t limit, std::string& bytes) const
{
    const CRTEntry* entry = m_Document.m_CRT->FindInUse(id);
    if (!entry || entry->m_Container != 0 || m_Document.m_CRT->IsHidden(id.objNo) ||
        (entry->IsModified() && entry->GetOffset() == 0))
        return false;
    const std::int64_t length = m_Document.m_Stream->GetLength();
    if (limit < 0 || limit > length)
        limit = length;
    // A table line may give a negative offset: no bytes are there.
    if (entry->GetOffset() < 0 || entry->GetOffset() >= limit)
        return false;
    Reader reader(m_Document.m_Stream, &m_Document, m_Document.m_Format.Version, m_Document.m_Strict);
    reader.SetStreamPos(entry->GetOffset());
    try {
        const ObjectPtr number = reader.Read(false, false);
        const ObjectPtr generation = reader.Read(false, false);
        const ObjectPtr keyword = reader.Read(false, false);
        if (!HoldsValue(number, id.objNo) || !HoldsValue(generation, id.genNo) || keyword->text != "obj")
            return false;
    } catch (const CEL::Errors& errors) {
        if (!IsMissingOrDamaged(errors))
            throw;
        return false;
    }
    const std::int64_t body = reader.GetStreamPos();
    if (body >= limit)
        return false;
    const std::int64_t end = m_Document.m_Stream->FindString("endobj", body, limit - 1, IO::InputStream::Forward);
    if (end < 0)
        return false;
    bytes.clear();
    m_Document.m_Stream->GetChars(body, static_cast<size_t>(end - body), bytes);
    return true;
}

void Document::ReadPart::RemoveBrokenReferences(Object& object) const
{
    if (!m_KeepBrokenReferences)
        RemoveBrokenReferences(object, nullptr, 1);
}

// Whether a reference to `id` in an object read names an object (else
// it is dropped); notes what names nothing, and the objects `from` the
// file's own bytes that name a number handed out since.
bool Document::ReadPart::NamesObject(const ObjID& id, const ObjID* from) const
{
    const CRTEntry* entry = id.IsValid() ? m_Document.m_CRT->FindInUse(id) : nullptr;
    if (entry && !m_Document.m_CRT->IsHidden(id.objNo)) {
        if (!from || !entry->IsCreated())
            return true;
        // The file's own bytes cannot mean an object made since.
        if (m_NamingCreated.size() < kMaxNotedNumbers && (m_NamingCreated.empty() || m_NamingCreated.back() != *from))
            m_NamingCreated.push_back(*from);
        return false;
    }
    // A number no object has: no new object is to take it.
    if (id.IsValid() && m_NamedWhileReading.size() < kMaxNotedNumbers && !m_Document.m_CRT->HasInUse(id.objNo))
        m_NamedWhileReading.insert(id.objNo);
    return false;
}

// `from`: the object's id when its bytes are the file's own (read at
// the open), whose references to numbers handed out since name nothing;
// null otherwise.
void Document::ReadPart::RemoveBrokenReferences(Object& object, const ObjID* from, unsigned int depth) const
{
    if (depth > MaxNestingDepth)
        PDL_THROW(ERR_INCONSISTENCY);
    if (object.type == Object::Array) {
        for (std::size_t i = 0; i < object.array.Size(); ++i) {
            ObjectPtr& element = object.array[i];
            if (element->type == Object::Reference) {
                if (!NamesObject(element->id, from))
                    element.reset(new Object(nullptr));
            } else if (element->type == Object::Array || element->type == Object::Dictionary ||
                       element->type == Object::Stream) {
                RemoveBrokenReferences(*element, from, depth + 1);
            }
        }
    } else if (object.type == Object::Dictionary || object.type == Object::Stream) {
        for (std::size_t i = 0; i < object.dictionary.Size();) {
            const Dictionary::DicItem& item = object.dictionary[i];
            Object& value = *item.value;
            if (value.type == Object::Reference) {
                if (!NamesObject(value.id, from)) {
                    const std::string key = item.key;
                    object.dictionary.Erase(key);
                    continue;
                }
            } else if (value.type == Object::Array || value.type == Object::Dictionary ||
                       value.type == Object::Stream) {
                RemoveBrokenReferences(value, from, depth + 1);
            }
            ++i;
        }
    }
}

// The `from` of RemoveBrokenReferences for the object of `entry`.
const ObjID* Document::ReadPart::ReadFromOpenedBytes(const CRTEntry& entry) const
{
    // Before a number is handed out, no reference can name a new object.
    return m_Document.m_CRT->HasHandedOut() && InOpenedBytes(entry) ? &entry.m_ID : nullptr;
}

// Whether the object of `entry` lies in the bytes the file had when it
// was opened (directly, or in an object stream of those bytes).
bool Document::ReadPart::InOpenedBytes(const CRTEntry& entry) const
{
    if (!m_Document.m_Opened)
        return false;
    if (entry.m_Container == 0)
        return entry.GetOffset() > 0 && entry.GetOffset() < m_Document.m_OpenedLength;
    if (m_Writer.Fills(entry.m_Container))
        return false;
    const CRTEntry* container = m_Document.m_CRT->FindInUse(ObjID(entry.m_Container, 0));
    return container && container->m_Container == 0 && container->GetOffset() > 0 &&
           container->GetOffset() < m_Document.m_OpenedLength;
}

bool Document::ReadPart::DecodeIndirectObject(Object& stream, const ObjectSource* references) const
{
    return Filter::DecodeFilterChain(stream, references ? references : &m_Document, m_Document.m_Strict,
                                     m_Document.m_Format.Version);
}

bool Document::ReadPart::DecodeIndirectObjectPartly(Object& stream, CEL::Errors& damage,
                                                    const ObjectSource* references) const
{
    return Filter::DecodeFilterChainPartly(stream, references ? references : &m_Document, m_Document.m_Strict,
                                           m_Document.m_Format.Version, damage);
}

// The document's face of its reads.

Document::BrokenReferencesKept::BrokenReferencesKept(const Document& document)
    : m_Flag(document.m_Read->KeepBrokenReferences()), m_Before(m_Flag)
{
    m_Flag = true;
}

Document::BrokenReferencesKept::~BrokenReferencesKept()
{
    m_Flag = m_Before;
}

ObjectPtr Document::GetObject(const ObjID& id) const
{
    return ReadIndirectObject(id);
}

ObjectPtr Document::ReadIndirectObject(const ObjID& id) const
{
    return m_Read->ReadWithDefault(id, false);
}

ObjectPtr Document::ReadIndirectObject(const Object& reference) const
{
    if (reference.type != Object::Reference)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(reference.type));
    return ReadIndirectObject(reference.id);
}

ObjectPtr Document::ReadIndirectObjectSkeleton(const ObjID& id) const
{
    return m_Read->ReadWithDefault(id, true);
}

ObjectPtr Document::ReadIndirectObjectSkeleton(const Object& reference) const
{
    if (reference.type != Object::Reference)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(reference.type));
    return ReadIndirectObjectSkeleton(reference.id);
}

bool Document::ReadIndirectObjectBytes(const ObjID& id, std::int64_t limit, std::string& bytes) const
{
    return m_Read->ReadIndirectObjectBytes(id, limit, bytes);
}

void Document::RemoveBrokenReferences(Object& object) const
{
    m_Read->RemoveBrokenReferences(object);
}

bool Document::DecodeIndirectObject(Object& stream, const ObjectSource* references) const
{
    return m_Read->DecodeIndirectObject(stream, references);
}

bool Document::DecodeIndirectObjectPartly(Object& stream, CEL::Errors& damage, const ObjectSource* references) const
{
    return m_Read->DecodeIndirectObjectPartly(stream, damage, references);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
