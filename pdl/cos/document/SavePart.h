#pragma once
// The save of a document: writing indirect objects at the end of its stream
// (DocumentWrite.cpp), the compression of stream data on output
// (StreamEncoding.cpp), the cross-reference section that closes a save
// (XRefOutput.cpp) and the end of every save with the signing of a revision
// (DocumentSave.cpp). The part owns the signing request; the table, the
// stream, the format and the encryption it writes by are the document's,
// reached through it; the object writer with the object stream it fills, the
// read part it reads objects through and the load part that finds the
// numbers the file names are given to it.
#include <cstdint>
#include <string>

#include "pdl/cos/Compression.h"
#include "pdl/cos/document/Document.h"
#include "pdl/cos/save/ObjectWriter.h"
#include "pdl/cos/signatures/SignRequest.h"
#include "pdl/cos/xref/CrossRefTable.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class Document::SavePart {
public:
    SavePart(Document& document, ObjectWriter& writer, const ReadPart& read, LoadPart& load)
        : m_Document(document), m_Writer(writer), m_Read(read), m_Load(load)
    {
    }
    SavePart(const SavePart&) = delete;
    SavePart& operator=(const SavePart&) = delete;

    ObjectWriter& GetWriter() { return m_Writer; }
    const ObjectWriter& GetWriter() const { return m_Writer; }
    SignRequest& GetSignRequest() { return m_SignRequest; }
    const SignRequest& GetSignRequest() const { return m_SignRequest; }
    // The document's save part, for the callers that save through it (the
    // typed document's save) and for tests.
    static SavePart& Of(Document& document) { return *document.m_Save; }
    static const SavePart& Of(const Document& document) { return *document.m_Save; }

    // The save's operations, which the document offers and forwards here.

    // Appends a changed object of a save: directly or into an object stream,
    // encrypted when a handler is set. The catalog gets /Type and /Version,
    // the information dictionary /Producer; a null among the /Kids of a
    // dictionary (or of the direct kids it lists) is left out; the pending
    // signature dictionary is held back. An id that is not an existing
    // object: "PDL::ERR_OBJECT_NOT_FOUND" (the number). `values`, when
    // given, holds the objects of the save as its caller has them: the
    // encryption reads there what a stream's filter entries name, which may
    // be an object not written yet; else the document. A reference to what
    // the table holds no object for is written as null (NamesObject), unless
    // `checked` is false: an object as a read gave it, whose references to
    // nothing the read dropped already.
    void WriteIndirectObject(const ObjID& id, const Object& object, const ObjectSource* values = nullptr,
                             bool checked = true);
    // Writes as given, directly or into the open object stream.
    void WriteIndirectObjectInternal(const ObjID& id, const Object& object, const ObjectSource* values = nullptr,
                                     bool checked = true);
    // Appends an object as `bytes` between "N G obj" and "endobj", as
    // ReadIndirectObjectBytes gave them. An id that is not an existing
    // object: "PDL::ERR_OBJECT_NOT_FOUND" (the number); a document that
    // encrypts, or the pending signature dictionary:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    void WriteIndirectObjectBytes(const ObjID& id, const std::string& bytes);
    // Writes a dictionary or an array of a save given as its text, ended by
    // white space, as WriteIndirectObject would write the object that the
    // reader reads from it, when nothing of it is to be fixed up or
    // encrypted on its own: not the catalog, the information dictionary, the
    // pending signature dictionary or a text whose /Kids may hold a null;
    // into an object stream, or directly when the document does not
    // encrypt. False, writing nothing, otherwise.
    // An id that is not an existing object: "PDL::ERR_OBJECT_NOT_FOUND".
    bool WriteIndirectObjectText(const ObjID& id, const std::string& text);
    // The same for a stream given as its text (its dictionary, its data
    // between the keywords, ended by white space) whose filters and length
    // are those to be written: directly, when the document does not encrypt.
    // False, writing nothing, otherwise, and for the catalog, the
    // information dictionary and the pending signature dictionary.
    bool WriteIndirectStreamText(const ObjID& id, const std::string& text);
    // Writes an object stream (`encrypt` true) or a cross-reference stream
    // directly; with `encrypt` and a handler the object is encrypted in place.
    void WriteCRTOrObjectStream(const ObjID& id, Object& object, bool encrypt);
    void CreateObjectStream();
    // Writes and closes the open object stream, if it holds objects.
    void FlushCompressedObjects();

    Compression GetCompression() const;
    void SetCompression(const Compression& compression);
    // Compresses a stream by the document's policy. References in the stream
    // dictionary are resolved through `source` (null: the document itself).
    // `identity` marks the stream of a /V 4 document to stay unencrypted.
    bool EncodeIndirectObject(Object& stream, const ObjectSource* source, bool identity) const;
    // Puts one filter in front of the stream's filters; false when the stream
    // has no data. `fastFlate`: Flate at its fast level, for the object
    // streams and cross-reference streams the save builds.
    bool EncodeIndirectObjectInternal(Object& stream, FilterType filter, bool image, std::uint32_t width,
                                      std::uint32_t height, std::uint8_t bitsPerComponent,
                                      const std::string& colorSpace, bool fastFlate = false) const;

    // Brings the table into its final shape and appends one cross-reference
    // section with its trailer. `monitor` may be null.
    void CRTSave(CEL::ProgressMonitor* monitor);
    // Writes a null object in place of each object freed from an object
    // stream, its entry in use again at generation 0.
    void StandInForFreedCompressed();
    // Copies the file into the empty, writable target and continues there.
    // Nothing is synced: the save that follows syncs the file once it is
    // complete (Finalize), or its caller does where nothing follows.
    void SwitchStream(IO::Stream::Ptr target, CEL::ProgressMonitor* monitor);
    // Finishes the revision the save wrote: information dictionary, header,
    // object stream, signature dictionary, cross-reference section, end of
    // file and signature. False when there was nothing to save.
    bool Finalize(CEL::ProgressMonitor* monitor);

private:
    struct SaveCheckpoint;
    struct SigPlaceholders;

    // Direct write: header line, object text, "endobj"; returns the offset.
    // With `checked`, references to what the table holds no object for are
    // written as null (NamesObject).
    std::int64_t AppendIndirectObject(const ObjID& id, const Object& object, bool checked);
    // Whether the table of the document at `context` holds an object of the
    // id that a reader may be pointed at: in use and not hidden (an object
    // stream or a cross-reference stream).
    static bool NamesObject(const void* context, const ObjID& id);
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
    ObjectWriter& m_Writer;
    const ReadPart& m_Read;
    LoadPart& m_Load;
    SignRequest m_SignRequest;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
