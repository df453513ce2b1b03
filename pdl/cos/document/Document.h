#pragma once
// A PDF file at the object level: its byte stream, its cross-reference table
// (CrossRefTable) with its change history (CRTSnapshots), the catalog and
// information ids, the file identifiers and the encryption set-up
// (EncryptionState). A document is created new on an empty stream or opened
// from a file, whose table is loaded or rebuilt from a scan; objects are read
// on demand. The object writer with the object stream a save fills is a
// component too, which the reads look into and the save fills. Three parts
// own the rest of its state, and the document forwards to them: the reads
// (ReadPart.h), the loading of the table and its repair (LoadPart.h) and the
// save (SavePart.h). Each part is given at construction the components and
// the parts it uses: the loading uses the reads, the save both. This header
// only names them; tests/layout/floors.txt lists what each file of this
// folder owns.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "pdl/cos/ObjID.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/ObjectPtr.h"
#include "pdl/cos/ObjectSource.h"
#include "pdl/cos/PDFVersion.h"
#include "pdl/cos/SignatureTypes.h"
#include "pdl/cos/TextPlace.h"
#include "pdl/cos/document/DocumentOptions.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace CEL {
class Errors;
class ProgressMonitor;
}

namespace PDL {
namespace COS {

class CRTEntry;
class CRTSnapshots;
class CrossRefTable;
class EncryptionState;
struct ObjectCrypt;
class ObjectWriter;
struct PlainText;
class SecurityHandler;
struct SigStatus;

class Document : public ObjectSource, private boost::noncopyable {
public:
    typedef boost::shared_ptr<Document> Ptr;
    typedef boost::shared_ptr<const Document> ConstPtr;

    // Largest object number a live object may carry (CrossRefTable::MaxObjNo).
    static constexpr ObjNo MaxObjNo = 9999999999ULL;

    // A new document whose stream (writable and empty) receives the header.
    // Invalid catalog or information ids make the document number them
    // itself; two empty identifiers make it generate both.
    Document(IO::Stream::Ptr stream, bool strict, const PDFFormat& format, boost::shared_ptr<SecurityHandler> handler,
             ObjID catalogID, ObjID docInfoID, const std::string& firstID, const std::string& secondID,
             std::size_t undoLimit, const Options& options);
    // The document of an existing file. `monitor` may be null.
    Document(IO::Stream::Ptr stream, bool strict, boost::shared_ptr<SecurityHandler> handler, std::size_t undoLimit,
             const Options& options, CEL::ProgressMonitor* monitor);
    // Gives the document id back; writes nothing.
    virtual ~Document();

    // "1.0" to "1.7"; above 7: "PDL::ERR_WRONG_PARAM".
    static std::string GetVersionStr(PDFVersion version);
    // One of the eight version texts, else "PDL::ERR_WRONG_PARAM" with the text.
    static PDFVersion GetVersionInt(const std::string& text);

    PDFFormat GetFormat() const { return m_Format; }
    // Raises the version the next save writes (header and catalog) to at
    // least `version`; a lower one changes nothing.
    void RaiseVersion(PDFVersion version);
    // Whether the file has (or a new document was given) an encryption dictionary.
    bool IsEncrypted() const;
    ObjID GetCatalogObjID() const { return m_CatalogID; }
    ObjID GetDocInfoObjID() const { return m_DocInfoID; }
    // Both empty when the file had no usable /ID.
    void GetID(std::string& first, std::string& second) const;
    // The catalog and the information dictionary are in the file (read from
    // it, or written since).
    bool IsCatalogInFile() const { return m_CatalogInFile; }
    bool IsDocInfoInFile() const { return m_DocInfoInFile; }
    // The file's cross-reference data was wrong and the table was corrected
    // from a scan of its bytes (rebuilt while opening, or positions moved
    // when an object was missed later), or a read took a stream's data up to
    // its "endstream" because its /Length was wrong. A finished revision,
    // whose section describes the file as it is, ends it.
    bool IsRepaired() const { return m_Repaired; }
    void OnStreamLengthRepaired() const override;
    // An object stored in the file (not one made since it was opened) was
    // deleted: an incremental update would leave it readable in the bytes
    // before it.
    bool StoredObjectFreed() const { return m_StoredObjectFreed; }

    // The components, for inspection; the cache of decoded object streams
    // kept with the copy's limits or the usual ones (never throws).
    const CrossRefTable& GetCRT() const;
    void SetObjectStreamsWide(bool wide) const;
    const EncryptionState& GetEncryption() const;

    // Trailer value checks; they use no member.
    bool CheckTrailerCatalog(const ConstObjectPtr& value) const;
    bool CheckTrailerEncrypt(const ConstObjectPtr& value) const;
    bool CheckTrailerInformation(const ConstObjectPtr& value) const;
    bool CheckTrailerID(const ConstObjectPtr& value) const;
    // Dictionaries << /Type /Catalog >> and << /Producer (library name and version) >>.
    static ObjectPtr CreateDefaultCatalogDict();
    static ObjectPtr CreateDefaultDocInfoDict();

    // --- The reads, forwarded to the read part: ReadPart.h says what each gives and throws ---

    // ReadWithDefault; a reference of another type: "PDL::ERR_WRONG_PARAM"
    // (type code). GetObject gives the object as ReadIndirectObject does.
    virtual ObjectPtr GetObject(const ObjID& id) const;
    ObjectPtr ReadIndirectObject(const ObjID& id) const override;
    ObjectPtr ReadIndirectObject(const Object& reference) const;
    ObjectPtr ReadIndirectObjectSkeleton(const ObjID& id) const;
    ObjectPtr ReadIndirectObjectSkeleton(const Object& reference) const;
    bool ReadIndirectObjectBytes(const ObjID& id, std::int64_t limit, std::string& bytes) const;
    void RemoveBrokenReferences(Object& object) const;
    // While one lives, reads keep the references to objects that do not
    // exist, as the file names them.
    class BrokenReferencesKept {
    public:
        explicit BrokenReferencesKept(const Document& document);
        ~BrokenReferencesKept();
        BrokenReferencesKept(const BrokenReferencesKept&) = delete;
        BrokenReferencesKept& operator=(const BrokenReferencesKept&) = delete;

    private:
        bool& m_Flag;
        const bool m_Before;
    };
    bool IsPlainPageInFile(const ObjID& id) const;
    bool FindPlainText(const ObjID& id, PlainText& text, bool streams = false) const;
    bool IsPlainStreamInFile(const ObjID& id) const;
    bool FindTextPlace(const ObjID& id, TextPlace& place) const;
    bool FindReferenceHolders(const std::vector<TextPlace>& places, const std::unordered_set<ObjNo>& numbers,
                              std::unordered_map<ObjNo, std::vector<ObjID>>& holders,
                              std::unordered_set<ObjNo>& elsewhere) const;
    bool ChangedObjects(std::size_t most, std::vector<ObjID>& changed) const;
    bool DecodeIndirectObject(Object& stream, const ObjectSource* references = nullptr) const;
    bool DecodeIndirectObjectPartly(Object& stream, CEL::Errors& damage,
                                    const ObjectSource* references = nullptr) const;

    // Decrypt or encrypt the strings and stream data of an object in place,
    // set up the per-object cipher (DocumentDecrypt.cpp): EncryptionState
    // says how; the encryption reads what a stream's filter entries name
    // from `values` (this document when null).
    void DecryptObjectData(Object& object, const ObjID& id) const;
    void EncryptObjectData(Object& object, const ObjID& id, const ObjectSource* values = nullptr) const;
    void SetUpObjectCrypt(ObjectCrypt& crypt) const;

    // --- Objects and the table (ObjectTable.cpp, CRT.cpp) ---

    // Valid id, in-use entry with that generation, not hidden; a reference's
    // id, another type: "PDL::ERR_WRONG_PARAM" (type code).
    bool CheckIfIndirectObjectExists(const ObjID& id) const;
    bool CheckIfIndirectObjectExists(const Object& reference) const;
    // Ids of existing objects from table position `first` on, at most `count`
    // of them (all when 0).
    void GetExistingIndirectObjects(std::vector<ObjID>& ids, std::size_t first, std::size_t count) const;
    ObjID CreateIndirectObject();
    void CreateIndirectObject(const ObjID& id);
    void DeleteIndirectObject(const ObjID& id);
    void DeleteIndirectObject(const Object& reference);
    // The table and its history (CRT.cpp): each forwards to CrossRefTable
    // or CRTSnapshots, whose headers say what it does. A number handed out
    // after the open is none that the file's bytes name (LoadPart.h).
    ObjID CRTGetFreeEntry(bool reuse);
    void CRTGetFreeEntry(const ObjID& id);
    void CRTHandOutFrom(ObjNo first);
    const CRTEntry& CRTGetObjEntry(const ObjID& id) const;
    CRTEntry& CRTGetEntry(ObjNo objNo);
    void BackupEntry(const CRTEntry& entry);
    void CRTFreeEntry(const ObjID& id);
    void CRTSetObjPos(const ObjID& id, std::int64_t offset);
    void CRTSetObjContainer(const ObjID& id, ObjNo container, std::uint32_t index);
    // Each returns the number of snapshots left on its list (undo for
    // TakeSnapshot and Undo, redo for Redo); object contents are not touched.
    std::size_t TakeSnapshot();
    std::size_t Undo(bool keepForRedo);
    std::size_t Redo();
    std::size_t GetUndoSteps() const;
    std::size_t GetRedoSteps() const;
    void ClearRedoStack();
    // The document changed since it was opened or last saved.
    bool IsModified() const;

    // --- Signatures (DocumentSignature.cpp) ---

    // The request that the next save with changes sign the dictionary with
    // the selection's identity; one already pending:
    // "PDL::ERR_OBJECT_ALREADY_EXISTS"; none pending: number 0.
    void SetSignParams(const ObjID& signatureID, const SigCertSel& selection);
    void GetSignParams(ObjID& signatureID, SigCertSel& selection) const;
    // True when the identity's PKCS#12 file opens; every problem throws. No
    // certificate store is offered: the list is "PDL::ERR_NOT_IMPLEMENTED".
    bool SigCheckCertificate(const SigCertSel& selection) const;
    std::vector<SigCertID> SigListCertificates() const;
    // The bytes of the ranges, one string per range, or their SHA-1 digest;
    // without ranges, the encoding of the catalog and all it references
    // (SigObjectDigest: of the object and every object it references, one
    // already in `visited` as a marker).
    SigHashOrData SigGetHashOrData(const SigByteRanges& ranges, SigDigestType digestType,
                                   SigSelection selection) const;
    void SigObjectDigest(const Object& object, SigSelection selection, std::vector<ObjID>& visited,
                         std::string& output) const;
    // Checks a signature dictionary against the document's bytes as they
    // are now (`monitor` unused): what it lacks or gets wrong is in the
    // status (SigProblem bits, `invalid`); no dictionary, or a /Type other
    // than /Sig: "PDL::ERR_WRONG_PARAM".
    SigStatus SigValidate(const Object& signature, CEL::ProgressMonitor* monitor) const;

    // --- The save, forwarded to the save part for the benchmarks and tests (the typed document's save holds
    // the part): SavePart.h says what each does and throws ---

    // Filters that the save part's EncodeIndirectObjectInternal can put in
    // front of a stream's own.
    enum FilterType : std::int32_t { ASCIIHex, ASCII85, LZW, Flate, RunLength, CCITTFax, JBIG2, DCT, JPX, Crypt };
    void WriteIndirectObject(const ObjID& id, const Object& object, const ObjectSource* values = nullptr);
    bool EncodeIndirectObject(Object& stream, const ObjectSource* source, bool identity) const;
    bool Finalize(CEL::ProgressMonitor* monitor);

    // The parts, each a class of its own header that says what it holds.
    // Each gives its document's part (`Of`) to the callers that hold it and
    // to tests.
    class ReadPart;
    class LoadPart;
    class SavePart;

private:
    void GenerateFileIDs();
    void ReleaseDocumentID();

    bool m_Strict;
    ObjID m_CatalogID;
    bool m_CatalogInFile;
    ObjID m_DocInfoID;
    bool m_DocInfoInFile;
    std::string m_FileID[2];
    IO::Stream::Ptr m_Stream;
    PDFFormat m_Format;
    bool m_StoredObjectFreed = false;
    // Set by reads as well (OnStreamLengthRepaired), which may run on
    // several threads.
    mutable std::atomic<bool> m_Repaired{false};
    bool m_Opened = false;
    // While the open constructor runs.
    bool m_Opening = false;
    // The length of an opened file before anything was written to it: the
    // objects before it are the file's own.
    std::int64_t m_OpenedLength = 0;
    std::uint32_t m_DocumentID;
    Options m_Options;

    const std::unique_ptr<CrossRefTable> m_CRT;
    const std::unique_ptr<CRTSnapshots> m_Snapshots;
    const std::unique_ptr<EncryptionState> m_Encryption;
    const std::unique_ptr<ObjectWriter> m_Writer;
    // In the order each is given the ones before it.
    const std::unique_ptr<ReadPart> m_Read;
    const std::unique_ptr<LoadPart> m_Load;
    const std::unique_ptr<SavePart> m_Save;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
