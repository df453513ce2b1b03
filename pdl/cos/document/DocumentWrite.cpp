#include "pdl/cos/document/SavePart.h"

// Writing indirect objects at the end of the document's stream. Every write
// appends, so a save of an opened file is an incremental update. An object
// goes either directly into the file ("N G obj", its text, "endobj") or,
// when the file gets a cross-reference stream, into an object stream that is
// written once it is full or when the save finishes. Encryption works on
// copies: the caller's object is never changed. An entry of the object table
// is changed only after the object's text is complete.

#include <cstring>
#include <memory>
#include <vector>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/encryption/EncryptionState.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/cos/xref/CRTSnapshots.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/FileSystem.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// Whether the text holds the word (of two bytes or more), looked for by its
// second byte: a leading slash starts every name of an object's text.
bool Holds(const std::string& text, const char* word)
{
    const std::size_t length = std::strlen(word);
    if (text.size() < length)
        return false;
    // The places the word may start at run from the text's start to `last`.
    const char* const last = text.data() + (text.size() - length);
    for (const char* at = text.data(); at <= last; ++at) {
        const void* second = std::memchr(at + 1, word[1], static_cast<std::size_t>(last - at) + 1);
        if (!second)
            return false;
        at = static_cast<const char*>(second) - 1;
        if (std::memcmp(at, word, length) == 0)
            return true;
    }
    return false;
}

bool IsNameText(const ConstObjectPtr& value, const std::string& text)
{
    return value && value->type == Object::Name && value->text == text;
}

// The object holds a string that is not empty, at any depth.
bool HoldsString(const Object& object)
{
    std::vector<const Object*> pending{&object};
    while (!pending.empty()) {
        const Object* current = pending.back();
        pending.pop_back();
        switch (current->type) {
        case Object::String:
            if (!current->text.empty())
                return true;
            break;
        case Object::Array:
            for (std::size_t i = 0; i < current->array.Size(); ++i)
                if (current->array[i])
                    pending.push_back(current->array[i].get());
            break;
        case Object::Dictionary:
            for (std::size_t i = 0; i < current->dictionary.Size(); ++i)
                if (current->dictionary[i].value)
                    pending.push_back(current->dictionary[i].value.get());
            break;
        default:
            break;
        }
    }
    return false;
}

// A /Kids array of the dictionary, or of a direct dictionary it lists,
// holds a null: a slot that names nothing (a reference to a missing object
// reads as one), where each tree that has /Kids (pages, fields, name and
// number trees) asks for references.
bool HoldsNullKid(const Object& dictionary, unsigned depth)
{
    const ConstObjectPtr kids = dictionary.dictionary.Get("Kids");
    if (!kids || kids->type != Object::Array || depth > MaxNestingDepth)
        return false;
    for (std::size_t i = 0; i < kids->array.Size(); ++i) {
        const ConstObjectPtr& kid = kids->array[i];
        if (!kid || kid->type == Object::Null || (kid->type == Object::Dictionary && HoldsNullKid(*kid, depth + 1)))
            return true;
    }
    return false;
}

// Leaves those slots out.
void DropNullKids(Object& dictionary, unsigned depth)
{
    const ObjectPtr kids = dictionary.dictionary.Get("Kids");
    if (!kids || kids->type != Object::Array || depth > MaxNestingDepth)
        return;
    for (std::size_t i = kids->array.Size(); i-- > 0;) {
        const ObjectPtr& kid = kids->array[i];
        if (!kid || kid->type == Object::Null)
            kids->array.Erase(i);
        else if (kid->type == Object::Dictionary)
            DropNullKids(*kid, depth + 1);
    }
}

} // namespace

bool Document::SavePart::NamesObject(const void* context, const ObjID& id)
{
    return static_cast<const Document*>(context)->m_CRT->Exists(id);
}

std::int64_t Document::SavePart::AppendIndirectObject(const ObjID& id, const Object& object, bool checked)
{
    return ObjectWriter::Append(*m_Document.m_Stream, id, object, m_Document.m_Format.Version,
                                checked ? &NamesObject : nullptr, &m_Document);
}

void Document::SavePart::WriteIndirectObject(const ObjID& id, const Object& object, const ObjectSource* values,
                                             bool checked)
{
    if (!m_Document.CheckIfIndirectObjectExists(id))
        PDL_THROW(ERR_OBJECT_NOT_FOUND, id.objNo);

    // Fix-ups go into a copy made on the first one needed.
    std::unique_ptr<Object> copy;
    const auto target = [&]() -> Object& {
        if (!copy)
            copy.reset(new Object(object));
        return *copy;
    };
    if (id == m_Document.m_CatalogID) {
        const std::string version = GetVersionStr(m_Document.m_Format.Version);
        if (!IsNameText(object.dictionary.Get("Type"), "Catalog"))
            target().dictionary.Set("Type", ObjectPtr(new Object(std::string("Catalog"), true)));
        if (!IsNameText(object.dictionary.Get("Version"), version))
            target().dictionary.Set("Version", ObjectPtr(new Object(version, true)));
    }
    if (object.type == Object::Dictionary && HoldsNullKid(object, 0))
        DropNullKids(target(), 0);
    if (id == m_Document.m_DocInfoID) {
        const std::string producer = GetLibraryNameVersionString();
        const ConstObjectPtr value = object.dictionary.Get("Producer");
        if (!value || value->type != Object::String || value->text != producer)
            target().dictionary.Set("Producer", ObjectPtr(new Object(producer, false)));
    }
    const Object& written = copy ? *copy : object;

    if (m_SignRequest.Holds(id)) {
        m_SignRequest.HoldBack(written);
        return;
    }
    WriteIndirectObjectInternal(id, written, values, checked);
    if (id == m_Document.m_CatalogID)
        m_Document.m_CatalogInFile = true;
    if (id == m_Document.m_DocInfoID)
        m_Document.m_DocInfoInFile = true;
}

void Document::SavePart::WriteIndirectObjectInternal(const ObjID& id, const Object& value, const ObjectSource* values,
                                                     bool checked)
{
    if (!id.IsValid() || value.type == Object::Reference)
        PDL_THROW(ERR_WRONG_PARAM);
    if (m_Document.m_Stream->IsReadOnly())
        PDL_THROW(ERR_FILE_READ_ONLY);
    // A bare keyword is no object value: written as one it would read back as
    // something else ("endobj" inside an object stream). It stands for null.
    // So does a reference to a number that holds no object (a deleted one,
    // say): written as it stands, it would name whatever takes the number
    // later, such as an object stream of this very save.
    static const Object s_Null(nullptr);
    const Object& object = value.type == Object::Keyword ? s_Null : value;

    // An object stream whose data stays plain would carry strings in the
    // clear that are to be encrypted: such objects are written directly.
    const bool compressible = m_Document.m_Format.Version >= kPDF15 && m_Document.m_Format.CRTStream &&
                              object.type != Object::Stream && id.genNo == 0 && id != m_Document.m_CatalogID &&
                              !(m_Document.m_Encryption->KeepsStreamsPlainOnly() && HoldsString(object));
    if (compressible) {
        // The text is complete before the stream takes it, so a failure
        // leaves the open object stream as it was.
        AddToObjectStream(id, ObjectWriter::Serialize(object, m_Document.m_Format.Version,
                                                      checked ? &NamesObject : nullptr, &m_Document));
        return;
    }

    std::int64_t position;
    if (m_Document.m_Encryption->GetHandler()) {
        Object encrypted(object);
        m_Document.EncryptObjectData(encrypted, id, values);
        position = AppendIndirectObject(id, encrypted, checked);
    } else {
        position = AppendIndirectObject(id, object, checked);
    }
    m_Document.CRTSetObjPos(id, position);
    m_Document.m_Snapshots->SetModified();
}

void Document::SavePart::AddToObjectStream(const ObjID& id, const std::string& text)
{
    if (!m_Writer.IsOpen())
        CreateObjectStream();
    m_Document.CRTSetObjContainer(id, m_Writer.GetStreamID().objNo, m_Writer.GetCount());
    m_Writer.Add(id.objNo, text);
    m_Document.m_Snapshots->SetModified();
    // The index is 16 bits wide whatever the option says.
    if (m_Writer.GetCount() == m_Document.m_Options.ObjectsPerStream || m_Writer.GetCount() == UINT16_MAX)
        FlushCompressedObjects();
}

bool Document::SavePart::TakesStoredText(const ObjID& id, const std::string& text) const
{
    if (!m_Document.CheckIfIndirectObjectExists(id))
        PDL_THROW(ERR_OBJECT_NOT_FOUND, id.objNo);
    if (text.empty() || !IsWhiteSpace(text.back()))
        PDL_THROW(ERR_WRONG_PARAM);
    if (id == m_Document.m_CatalogID || id == m_Document.m_DocInfoID || m_SignRequest.Holds(id))
        return false;
    if (m_Document.m_Stream->IsReadOnly())
        PDL_THROW(ERR_FILE_READ_ONLY);
    // Escapes in names, which stored texts may hold, exist from PDF 1.2 on.
    return m_Document.m_Format.Version >= kPDF12;
}

void Document::SavePart::AppendStoredText(const ObjID& id, const std::string& text)
{
    m_Document.CRTSetObjPos(id, ObjectWriter::AppendBytes(*m_Document.m_Stream, id, text));
    m_Document.m_Snapshots->SetModified();
}

bool Document::SavePart::WriteIndirectObjectText(const ObjID& id, const std::string& text)
{
    if (!TakesStoredText(id, text))
        return false;
    // A text that may hold a null among /Kids is left to WriteIndirectObject,
    // which leaves such slots out.
    if (Holds(text, "/Kids") && Holds(text, "null"))
        return false;
    if (m_Document.m_Format.Version >= kPDF15 && m_Document.m_Format.CRTStream && id.genNo == 0) {
        // Strings that are to be encrypted alone stay out of object streams.
        if (m_Document.m_Encryption->KeepsStreamsPlainOnly())
            return false;
        AddToObjectStream(id, text);
        return true;
    }
    if (m_Document.m_Encryption->GetHandler())
        return false;
    AppendStoredText(id, text);
    return true;
}

bool Document::SavePart::WriteIndirectStreamText(const ObjID& id, const std::string& text)
{
    if (!TakesStoredText(id, text) || m_Document.m_Encryption->GetHandler())
        return false;
    AppendStoredText(id, text);
    return true;
}

void Document::SavePart::WriteIndirectObjectBytes(const ObjID& id, const std::string& bytes)
{
    if (!m_Document.CheckIfIndirectObjectExists(id))
        PDL_THROW(ERR_OBJECT_NOT_FOUND, id.objNo);
    if (m_Document.m_Encryption->GetHandler() || m_SignRequest.Holds(id))
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (m_Document.m_Stream->IsReadOnly())
        PDL_THROW(ERR_FILE_READ_ONLY);
    m_Document.CRTSetObjPos(id, ObjectWriter::AppendBytes(*m_Document.m_Stream, id, bytes));
    m_Document.m_Snapshots->SetModified();
    if (id == m_Document.m_CatalogID)
        m_Document.m_CatalogInFile = true;
    if (id == m_Document.m_DocInfoID)
        m_Document.m_DocInfoInFile = true;
}

void Document::SavePart::WriteCRTOrObjectStream(const ObjID& id, Object& object, bool encrypt)
{
    if (!id.IsValid() || object.type == Object::Reference)
        PDL_THROW(ERR_WRONG_PARAM);
    if (m_Document.m_Stream->IsReadOnly())
        PDL_THROW(ERR_FILE_READ_ONLY);
    if (encrypt && m_Document.m_Encryption->GetHandler())
        m_Document.EncryptObjectData(object, id);
    const std::int64_t position = AppendIndirectObject(id, object, false);
    m_Document.CRTSetObjPos(id, position);
    m_Document.m_Snapshots->SetModified();
}

void Document::SavePart::CreateObjectStream()
{
    const ObjID id = m_Document.CRTGetFreeEntry(false);
    try {
        m_Document.m_CRT->Hide(id.objNo);
        m_Writer.Open(id);
    } catch (...) {
        m_Writer.Close();
        try {
            m_Document.CRTFreeEntry(id);
        } catch (...) {
        }
        throw;
    }
}

void Document::SavePart::FlushCompressedObjects()
{
    if (!m_Writer.IsOpen() || m_Writer.GetCount() == 0)
        return;

    // The stream is finished in a copy: should writing fail, the open object
    // stream still holds its objects and the next attempt writes them.
    Object stream = m_Writer.Finish();
    if (m_Document.m_Format.Compressed)
        EncodeIndirectObjectInternal(stream, Flate, false, 0, 0, 0, std::string(), true);
    WriteCRTOrObjectStream(m_Writer.GetStreamID(), stream, true);
    m_Writer.Close();
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
