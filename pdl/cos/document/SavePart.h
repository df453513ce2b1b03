#pragma once
// The save of a document: writing indirect objects at the end of its stream
// (DocumentWrite.cpp), the compression of stream data on output
// (StreamEncoding.cpp), the cross-reference section that closes a save
// (XRefOutput.cpp) and the end of every save with the signing of a revision
// (DocumentSave.cpp). The part owns the object writer with the object stream
// it fills and the signing request; the table, the stream, the format and the
// encryption it writes by are the document's, reached through it.
#include <cstdint>
#include <string>

#include "pdl/cos/document/Document.h"
#include "pdl/cos/save/ObjectWriter.h"
#include "pdl/cos/signatures/SignRequest.h"
#include "pdl/cos/xref/CrossRefTable.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class Document::SavePart {
public:
    explicit SavePart(Document& document) : m_Document(document) {}
    SavePart(const SavePart&) = delete;
    SavePart& operator=(const SavePart&) = delete;

    ObjectWriter& GetWriter() { return m_Writer; }
    const ObjectWriter& GetWriter() const { return m_Writer; }
    SignRequest& GetSignRequest() { return m_SignRequest; }
    const SignRequest& GetSignRequest() const { return m_SignRequest; }

    // The save's operations as the document offers them (Document.h).
    void WriteIndirectObject(const ObjID& id, const Object& object, const ObjectSource* values = nullptr);
    void WriteIndirectObjectInternal(const ObjID& id, const Object& object, const ObjectSource* values = nullptr);
    void WriteIndirectObjectBytes(const ObjID& id, const std::string& bytes);
    bool WriteIndirectObjectText(const ObjID& id, const std::string& text);
    bool WriteIndirectStreamText(const ObjID& id, const std::string& text);
    void WriteCRTOrObjectStream(const ObjID& id, Object& object, bool encrypt);
    void CreateObjectStream();
    void FlushCompressedObjects();

    Compression GetCompression() const;
    void SetCompression(const Compression& compression);
    bool EncodeIndirectObject(Object& stream, const ObjectSource* source, bool identity) const;
    bool EncodeIndirectObjectInternal(Object& stream, FilterType filter, bool image, std::uint32_t width,
                                      std::uint32_t height, std::uint8_t bitsPerComponent,
                                      const std::string& colorSpace, bool fastFlate = false) const;

    void CRTSave(CEL::ProgressMonitor* monitor);
    void StandInForFreedCompressed();
    void SwitchStream(IO::Stream::Ptr target, CEL::ProgressMonitor* monitor);
    bool Finalize(CEL::ProgressMonitor* monitor);

private:
    struct SaveCheckpoint;
    struct SigPlaceholders;

    // Direct write: header line, object text, "endobj"; returns the offset.
    std::int64_t AppendIndirectObject(const ObjID& id, const Object& object);
    // The section is a cross-reference stream.
    bool UseCRTStream() const;
    ObjectPtr CRTBuildTrailer(bool streamForm) const;
    void CRTWriteTable(const CrossRefTable::Runs& runs);
    void CRTWriteStream(const ObjID& id, Object& stream, const CrossRefTable::Runs& runs);
    void RewriteFileHeader();
    void AppendFileTail();
    // Steps of a signed save: the signature dictionary with placeholders,
    // then, once the file is complete, the byte ranges and the signature.
    void WriteSignatureDictionary(SigPlaceholders& placeholders);
    void SignRevision(const SigPlaceholders& placeholders);
    // Pushes buffered bytes of a file stream to the disk; write errors throw.
    void FlushStream();
    // Whether a stored text may be written as it stands under the id: not
    // for the catalog, the information dictionary or the pending signature,
    // which a save fixes up, nor before PDF 1.2. A missing id or a text
    // without its closing white space throws, as does a read-only file.
    bool TakesStoredText(const ObjID& id, const std::string& text) const;
    // Appends a stored text as the id's object and enters its place.
    void AppendStoredText(const ObjID& id, const std::string& text);
    // Puts an object's text into the open object stream, opening one first.
    void AddToObjectStream(const ObjID& id, const std::string& text);
    // Writes anew, as read now, the objects of the document's list of
    // objects naming created numbers that this revision does not write
    // otherwise.
    void RewriteObjectsNamingCreated();

    Document& m_Document;
    ObjectWriter m_Writer;
    SignRequest m_SignRequest;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
