#include "pdl/cos/Document.h"

// Writing indirect objects at the end of the document's stream. Every write
// appends, so a save of an opened file is an incremental update. An object
// goes either directly into the file ("N G obj", its text, "endobj") or,
// when the file gets a cross-reference stream, into an object stream that is
// written once it is full or when the save finishes. Encryption works on
// copies: the caller's object is never changed. An entry of the object table
// is changed only after the object's text is complete.

#include <algorithm>
#include <memory>

#include <boost/make_shared.hpp>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/ObjectCrypt.h"
#include "pdl/cos/Writer.h"
#include "pdl/io/ErrorCodes.h"
#include "pdl/io/FileSystem.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

const PDFVersion kPDF15 = 5;
const char kObjEnd[] = "\r\nendobj\r\n";
// Room reserved for the text of an object bound for an object stream.
const std::size_t kObjectTextReserve = 100000;

bool IsNameText(const ConstObjectPtr& value, const std::string& text)
{
    return value && value->type == Object::Name && value->text == text;
}

} // namespace

void Document::EncryptObjectData(Object& object, const ObjID& id) const
{
    ObjectCrypt crypt;
    SetUpObjectCrypt(crypt);
    crypt.Encrypt(object, id);
}

void Document::AppendLineBreak()
{
    const std::int64_t length = m_Stream->GetLength();
    if (length > 0 && !IsWhiteSpace(m_Stream->GetChar(length - 1)))
        m_Stream->PutChars(length, "\r\n", 2);
}

void Document::AddHiddenObject(ObjNo objNo)
{
    const std::vector<ObjNo>::iterator it = std::lower_bound(m_HiddenObjects.begin(), m_HiddenObjects.end(), objNo);
    if (it == m_HiddenObjects.end() || *it != objNo)
        m_HiddenObjects.insert(it, objNo);
}

std::int64_t Document::AppendIndirectObject(const ObjID& id, const Object& object)
{
    AppendLineBreak();
    const std::int64_t position = m_Stream->GetLength();
    const std::string header = std::to_string(id.objNo) + " " + std::to_string(id.genNo) + " obj\r\n";
    m_Stream->PutChars(position, header);
    Writer writer(m_Stream, m_Format.Version);
    writer.Write(object, nullptr);
    m_Stream->PutChars(m_Stream->GetLength(), kObjEnd, sizeof(kObjEnd) - 1);
    return position;
}

void Document::WriteIndirectObject(const ObjID& id, const Object& object)
{
    if (!CheckIfIndirectObjectExists(id))
        PDL_THROW(ERR_OBJECT_NOT_FOUND, id.objNo);

    // Fix-ups go into a copy made on the first one needed.
    std::unique_ptr<Object> copy;
    const auto target = [&]() -> Object& {
        if (!copy)
            copy.reset(new Object(object));
        return *copy;
    };
    if (id == m_CatalogID) {
        const std::string version = GetVersionStr(m_Format.Version);
        if (!IsNameText(object.dictionary.Get("Type"), "Catalog"))
            target().dictionary.Set("Type", ObjectPtr(new Object(std::string("Catalog"), true)));
        if (!IsNameText(object.dictionary.Get("Version"), version))
            target().dictionary.Set("Version", ObjectPtr(new Object(version, true)));
    }
    if (id == m_DocInfoID) {
        const std::string producer = GetLibraryNameVersionString();
        const ConstObjectPtr value = object.dictionary.Get("Producer");
        if (!value || value->type != Object::String || value->text != producer)
            target().dictionary.Set("Producer", ObjectPtr(new Object(producer, false)));
    }
    const Object& written = copy ? *copy : object;

    if (m_SigID.objNo != 0 && id == m_SigID) {
        m_SigDict = written;
        return;
    }
    WriteIndirectObjectInternal(id, written);
    if (id == m_CatalogID)
        m_CatalogInFile = true;
    if (id == m_DocInfoID)
        m_DocInfoInFile = true;
}

void Document::WriteIndirectObjectInternal(const ObjID& id, const Object& value)
{
    if (!id.IsValid() || value.type == Object::Reference)
        PDL_THROW(ERR_WRONG_PARAM);
    if (m_Stream->IsReadOnly())
        PDL_THROW(ERR_FILE_READ_ONLY);
    // A bare keyword is no object value: written as one it would read back as
    // something else ("endobj" inside an object stream). It stands for null.
    static const Object s_Null(nullptr);
    const Object& object = value.type == Object::Keyword ? s_Null : value;

    const bool compressible = m_Format.Version >= kPDF15 && m_Format.CRTStream && object.type != Object::Stream &&
                              id.genNo == 0 && id != m_CatalogID;
    if (compressible) {
        if (!m_ObjStm)
            CreateObjectStream();
        // The text is complete before the stream takes it, so a failure
        // leaves the open object stream as it was.
        std::string text;
        text.reserve(kObjectTextReserve);
        Writer writer(boost::make_shared<IO::StringBuffer>(text), m_Format.Version);
        writer.SetStreamPos(0);
        writer.Write(object, nullptr);

        CRTSetObjContainer(id, m_ObjStmID.objNo, m_ObjStmCount);
        m_ObjStmHeader += std::to_string(id.objNo) + " " + std::to_string(m_ObjStm->text.size()) + " ";
        m_ObjStm->text += text;
        ++m_ObjStmCount;
        m_Modified = true;
        // The index is 16 bits wide whatever the option says.
        if (m_ObjStmCount == m_Options.ObjectsPerStream || m_ObjStmCount == UINT16_MAX)
            FlushCompressedObjects();
        return;
    }

    std::int64_t position;
    if (m_SecurityHandler) {
        Object encrypted(object);
        EncryptObjectData(encrypted, id);
        position = AppendIndirectObject(id, encrypted);
    } else {
        position = AppendIndirectObject(id, object);
    }
    CRTSetObjPos(id, position);
    m_Modified = true;
}

void Document::WriteCRTOrObjectStream(const ObjID& id, Object& object, bool encrypt)
{
    if (!id.IsValid() || object.type == Object::Reference)
        PDL_THROW(ERR_WRONG_PARAM);
    if (m_Stream->IsReadOnly())
        PDL_THROW(ERR_FILE_READ_ONLY);
    if (encrypt && m_SecurityHandler)
        EncryptObjectData(object, id);
    const std::int64_t position = AppendIndirectObject(id, object);
    CRTSetObjPos(id, position);
    m_Modified = true;
}

void Document::CreateObjectStream()
{
    const ObjID id = CRTGetFreeEntry(false);
    try {
        ObjectPtr stream(new Object());
        stream->MakeStream(std::string());
        stream->dictionary.Set("Type", ObjectPtr(new Object(std::string("ObjStm"), true)));
        AddHiddenObject(id.objNo);
        m_ObjStmID = id;
        m_ObjStm = stream;
        m_ObjStmCount = 0;
        m_ObjStmHeader.clear();
    } catch (...) {
        m_ObjStm.reset();
        m_ObjStmID = ObjID();
        try {
            CRTFreeEntry(id);
        } catch (...) {
        }
        throw;
    }
}

void Document::FlushCompressedObjects()
{
    if (!m_ObjStm || m_ObjStmHeader.empty())
        return;

    // The stream is finished in a copy: should writing fail, the open object
    // stream still holds its objects and the next attempt writes them.
    Object stream;
    stream.MakeStream(m_ObjStmHeader + m_ObjStm->text);
    stream.dictionary = m_ObjStm->dictionary;
    stream.dictionary.Set("N", ObjectPtr(new Object(static_cast<long long>(m_ObjStmCount))));
    stream.dictionary.Set("First", ObjectPtr(new Object(static_cast<long long>(m_ObjStmHeader.size()))));
    if (m_Format.Compressed)
        EncodeIndirectObjectInternal(stream, Flate, false, 0, 0, 0, std::string());
    WriteCRTOrObjectStream(m_ObjStmID, stream, true);

    m_ObjStmID = ObjID();
    m_ObjStm.reset();
    m_ObjStmCount = 0;
    m_ObjStmHeader.clear();
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
