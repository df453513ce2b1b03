#pragma once
// A PDF file at the object level: its byte stream, its cross-reference table,
// the catalog and information ids, the file identifiers and the encryption
// set-up. A document is either created new on an empty stream or opened from
// an existing file, whose cross-reference data is loaded (tables, streams,
// hybrid files, or a table rebuilt by scanning a damaged file). Objects are
// read on demand; only decoded object streams are cached.
//
// The state lives in components that own it: the cross-reference table
// (CrossRefTable), its change history (CRTSnapshots), the object-stream cache
// (ObjectStreamCache), the object writer with the object stream it fills
// (ObjectWriter), the encryption set-up (EncryptionState) and the signing
// request (SignRequest). The document ties them together: Document.cpp
// (construction, versions, trailer checks), XRefSections.cpp, XRefStream.cpp
// and Repair.cpp (loading), ReadObject.cpp (reading objects), ObjectTable.cpp
// (the table operations), DocumentWrite.cpp, StreamEncoding.cpp,
// XRefOutput.cpp and DocumentSave.cpp (saving), DocumentSignature.cpp.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "pdl/cos/Compression.h"
#include "pdl/cos/ObjID.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/ObjectPtr.h"
#include "pdl/cos/ObjectSource.h"
#include "pdl/cos/PDFVersion.h"
#include "pdl/cos/TextPlace.h"
#include "pdl/cos/document/DocumentOptions.h"
#include "pdl/cos/encryption/EncryptionState.h"
#include "pdl/cos/encryption/SecurityHandler.h"
#include "pdl/cos/read/ObjectStreamCache.h"
#include "pdl/cos/read/PlainScan.h"
#include "pdl/cos/save/ObjectWriter.h"
#include "pdl/cos/signatures/SigStatus.h"
#include "pdl/cos/signatures/SignRequest.h"
#include "pdl/cos/signatures/SignatureTypes.h"
#include "pdl/cos/xref/CRTEntry.h"
#include "pdl/cos/xref/CRTSnapshots.h"
#include "pdl/cos/xref/CrossRefTable.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace CEL {
class Errors;
class ProgressMonitor;
}

namespace PDL {
namespace COS {

struct ObjectCrypt;

class Document : public ObjectSource, private boost::noncopyable {
public:
    typedef boost::shared_ptr<Document> Ptr;
    typedef boost::shared_ptr<const Document> ConstPtr;

    // Largest object number a live object may carry.
    static constexpr ObjNo MaxObjNo = CrossRefTable::MaxObjNo;
    // Decoded object streams kept at most.
    static constexpr std::size_t MaxCachedObjectStreams = ObjectStreamCache::MaxStreams;
    // Numbers that references name without an object, noted while reading,
    // at most.
    static constexpr std::size_t kMaxNotedNumbers = std::size_t(1) << 16;
    // Reads of indirect objects nested inside one another (stream lengths,
    // object streams, filter parameters) beyond this depth fail with
    // "PDL::ERR_PDF_STRUCTURE".
    static constexpr unsigned int MaxReadNesting = 16;

    // A new document whose stream (writable and empty) receives the header.
    // Invalid catalog or information ids make the document number them
    // itself; two empty identifiers make it generate both.
    Document(IO::Stream::Ptr stream, bool strict, const PDFFormat& format, SecurityHandler::Ptr handler,
             ObjID catalogID, ObjID docInfoID, const std::string& firstID, const std::string& secondID,
             std::size_t undoLimit, const Options& options);
    // The document of an existing file. `monitor` may be null.
    Document(IO::Stream::Ptr stream, bool strict, SecurityHandler::Ptr handler, std::size_t undoLimit,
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
    void RaiseVersion(PDFVersion version)
    {
        if (version > m_Format.Version)
            m_Format.Version = version;
    }
    // Whether the file has (or a new document was given) an encryption dictionary.
    bool IsEncrypted() const { return m_Encryption.IsEncrypted(); }
    ObjID GetCatalogObjID() const { return m_CatalogID; }
    ObjID GetDocInfoObjID() const { return m_DocInfoID; }
    // Both empty when the file had no usable /ID.
    void GetID(std::string& first, std::string& second) const;
    // The catalog and the information dictionary are in the file (read from
    // it, or written since).
    bool IsCatalogInFile() const { return m_CatalogInFile; }
    bool IsDocInfoInFile() const { return m_DocInfoInFile; }
    // The next save writes a header at offset 0: the file's own lies later.
    bool GetRewriteHeader() const { return m_Writer.RewritesHeader(); }
    // The file's cross-reference data was wrong and the table was corrected
    // from a scan of its bytes: rebuilt while opening, or positions moved
    // when an object was missed later. A finished revision, whose section
    // describes the file as it is, ends it.
    bool IsRepaired() const { return m_Repaired; }
    // An object stored in the file (not one made since it was opened) was
    // deleted: an incremental update would leave it readable in the bytes
    // before it.
    bool StoredObjectFreed() const { return m_StoredObjectFreed; }

    // Also repair: a stream whose data was taken up to its "endstream"
    // because its /Length was wrong.
    void OnStreamLengthRepaired() const override { m_Repaired = true; }
    // Reads each object of the file that has not been read since the open,
    // so that damage the reader repairs on the way (a wrong stream /Length)
    // marks the document as repaired before a save chooses how to write.
    // Objects that cannot be read are left to the save. Runs once.
    void FindRepairedObjects();

    // The components, for inspection.
    const CrossRefTable& GetCRT() const { return m_CRT; }
    const CRTSnapshots& GetSnapshots() const { return m_Snapshots; }
    const ObjectStreamCache& GetObjectStreamCache() const { return m_ObjectStreams; }
    // The decoded object streams kept with the copy's limits or the usual
    // ones (ObjectStreamCache::SetWide); never throws.
    void SetObjectStreamsWide(bool wide) const { m_ObjectStreams.SetWide(wide); }
    const ObjectWriter& GetObjectWriter() const { return m_Writer; }
    const EncryptionState& GetEncryption() const { return m_Encryption; }
    const SignRequest& GetSignRequest() const { return m_SignRequest; }

    // Trailer value checks; they use no member.
    bool CheckTrailerCatalog(const ConstObjectPtr& value) const;
    bool CheckTrailerEncrypt(const ConstObjectPtr& value) const;
    bool CheckTrailerInformation(const ConstObjectPtr& value) const;
    bool CheckTrailerID(const ConstObjectPtr& value) const;

    // Dictionary << /Type /Catalog >>.
    static ObjectPtr CreateDefaultCatalogDict();
    // Dictionary << /Producer (library name and version) >>.
    static ObjectPtr CreateDefaultDocInfoDict();

    // --- Reading objects ---

    // The object as ReadIndirectObject gives it.
    virtual ObjectPtr GetObject(const ObjID& id) const;
    // The current object, decrypted, with its stream data; hidden objects are
    // refused; an unreadable catalog or information dictionary, or an
    // information object that is no dictionary, comes back as a new default
    // dictionary (with a warning when the object is in the file).
    ObjectPtr ReadIndirectObject(const ObjID& id) const override;
    // A reference's object; another type: "PDL::ERR_WRONG_PARAM" (type code).
    ObjectPtr ReadIndirectObject(const Object& reference) const;
    // As ReadIndirectObject, but a stream comes without its data.
    ObjectPtr ReadIndirectObjectSkeleton(const ObjID& id) const;
    ObjectPtr ReadIndirectObjectSkeleton(const Object& reference) const;
    // The bytes of an object of the file, between its "N G obj" and the
    // first "endobj" that starts before `limit` (an offset; -1 for the end
    // of the file), undecrypted: for a save that copies an object it cannot
    // read as it was read. False for an object in an object stream or not
    // in the file, and when the header or the "endobj" is not there.
    bool ReadIndirectObjectBytes(const ObjID& id, std::int64_t limit, std::string& bytes) const;
    // The reading engine. `allowHidden` reads encryption dictionaries,
    // cross-reference and object streams; `skeleton` skips stream data;
    // `decrypt` decrypts an object stored directly in the file.
    ObjectPtr ReadIndirectObjectInternal(const ObjID& id, bool allowHidden, bool skeleton, bool decrypt) const;
    // Turns references to objects that do not exist into nulls (arrays) or
    // removes their entries (dictionaries), recursively, in place.
    void RemoveBrokenReferences(Object& object) const;
    // While one lives, reads keep the references to objects that do not
    // exist, as the file names them.
    class BrokenReferencesKept {
    public:
        explicit BrokenReferencesKept(const Document& document)
            : m_Flag(document.m_KeepBrokenReferences), m_Before(m_Flag)
        {
            m_Flag = true;
        }
        ~BrokenReferencesKept() { m_Flag = m_Before; }
        BrokenReferencesKept(const BrokenReferencesKept&) = delete;
        BrokenReferencesKept& operator=(const BrokenReferencesKept&) = delete;

    private:
        bool& m_Flag;
        const bool m_Before;
    };
    // Whether reading the object would surely give, without a warning, a
    // dictionary whose /Type is the direct name /Page and that has no /Kids,
    // told from its bytes (in the file, or in an object stream decoded and
    // kept as a read would) without reading it as an object. False when not
    // sure: an object changed here, an encrypted file's object outside object
    // streams, a token the scan does not take, any failure (the read that
    // follows reports it).
    bool IsPlainPageInFile(const ObjID& id) const;
    // The text of a dictionary or an array, in an object stream or in the
    // file, when reading it would surely give, without a warning, what its
    // bytes say (PlainScan): the bytes that hold it, where the object begins
    // and ends in them, and its marks. A copy that only renumbers the object
    // takes it from there. Told as IsPlainPageInFile tells pages; false when
    // not sure, and for an encrypted file's object outside object streams.
    // With `streams`, a stream in the file is given too when its dictionary
    // is plain and its data is where a direct /Length of digits says, ended
    // by "endstream", with no Crypt filter and no filter given by
    // reference: the dictionary's text, and the data as the reader reads it.
    bool FindPlainText(const ObjID& id, PlainText& text, bool streams = false) const;
    // Whether the object, outside object streams, is surely read without a
    // warning as a stream, told as FindPlainText with `streams` tells one
    // without reading its data. False when not sure.
    bool IsPlainStreamInFile(const ObjID& id) const;
    // The place of a dictionary or an array whose text FindPlainText takes
    // as it stands, with the objects that its references name; false when
    // not sure.
    bool FindTextPlace(const ObjID& id, TextPlace& place) const;
    // Which of `places` hold the references ("N G R") to each of `numbers`
    // that the file's bytes and the decoded data of the object streams its
    // table names hold, as the reference scan finds them (one inside a
    // string, a comment or stream data counts too): `holders` gets, per
    // number, the ids of the places holding one (once per reference), and
    // `elsewhere` each number named outside every place. A place inside an
    // object stream counts only where the texts of all the objects the
    // table places in it are plain and share no byte: an index may place an
    // object inside another's text, whose references it then reads too.
    // False when the scan cannot tell:
    // an object is in the object stream being written, or one the table
    // names cannot be
    // looked into (it is read as a read reads it; one that fails holds no
    // object a read gives).
    bool FindReferenceHolders(const std::vector<TextPlace>& places, const std::unordered_set<ObjNo>& numbers,
                              std::unordered_map<ObjNo, std::vector<ObjID>>& holders,
                              std::unordered_set<ObjNo>& elsewhere) const;
    // The in-use objects whose entries changed since the file was read
    // (changed, created), while there are no more than `most`; false past.
    bool ChangedObjects(std::size_t most, std::vector<ObjID>& changed) const;

    // Replaces a stream's data by the result of its filter chain; false when
    // there was nothing to decode. The references of its entries are read
    // from `references`, or without it from this document's file.
    bool DecodeIndirectObject(Object& stream, const ObjectSource* references = nullptr) const;
    // The same, reading damaged data as far as it goes
    // (Filter::DecodeFilterChainPartly).
    bool DecodeIndirectObjectPartly(Object& stream, CEL::Errors& damage,
                                    const ObjectSource* references = nullptr) const;
    // Decrypts the strings and stream data of an object read from the file,
    // in place. An invalid id throws "PDL::ERR_WRONG_PARAM".
    void DecryptObjectData(Object& object, const ObjID& id) const;
    // Sets up the per-object cipher with this document's encryption state.
    void SetUpObjectCrypt(ObjectCrypt& crypt) const;

    // --- Object table ---

    // Valid id, in-use entry with that generation, not hidden.
    bool CheckIfIndirectObjectExists(const ObjID& id) const;
    // A reference's id; another type: "PDL::ERR_WRONG_PARAM" (type code).
    bool CheckIfIndirectObjectExists(const Object& reference) const;
    // Ids of existing objects from table position `first` on, at most `count`
    // of them (all when 0).
    void GetExistingIndirectObjects(std::vector<ObjID>& ids, std::size_t first, std::size_t count) const;
    ObjID CreateIndirectObject();
    void CreateIndirectObject(const ObjID& id);
    void DeleteIndirectObject(const ObjID& id);
    void DeleteIndirectObject(const Object& reference);

    // --- Cross-reference table ---

    // Hands out a number for a new object and marks it in use.
    ObjID CRTGetFreeEntry(bool reuse);
    // Claims exactly `id` for a new object.
    void CRTGetFreeEntry(const ObjID& id);
    // The in-use entry with the id's number and generation, else
    // "PDL::ERR_OBJECT_NOT_FOUND".
    const CRTEntry& CRTGetObjEntry(const ObjID& id) const;
    // Records an entry's state before a change in the current undo snapshot.
    void BackupEntry(const CRTEntry& entry);
    // Frees the in-use entry with this id (generation + 1).
    void CRTFreeEntry(const ObjID& id);

    // --- Signatures (DocumentSignature.cpp) ---

    // Records the signature dictionary that the next save with changes signs
    // with the selection's identity. A request already pending:
    // "PDL::ERR_OBJECT_ALREADY_EXISTS".
    void SetSignParams(const ObjID& signatureID, const SigCertSel& selection);
    // The pending request; number 0 when there is none.
    void GetSignParams(ObjID& signatureID, SigCertSel& selection) const;
    // True when the identity's PKCS#12 file opens; every problem throws.
    bool SigCheckCertificate(const SigCertSel& selection) const;
    // No certificate store is offered: always "PDL::ERR_NOT_IMPLEMENTED".
    std::vector<SigCertID> SigListCertificates() const;
    // The bytes of the ranges, one string per range, or their SHA-1 digest.
    // Without ranges, the encoding of the catalog and everything it
    // references (SigObjectDigest).
    SigHashOrData SigGetHashOrData(const SigByteRanges& ranges, SigDigestType digestType,
                                   SigSelection selection) const;
    // Appends a byte encoding of the object and of every object it
    // references; an object already in `visited` is encoded as a marker.
    void SigObjectDigest(const Object& object, SigSelection selection, std::vector<ObjID>& visited,
                         std::string& output) const;
    // Checks a signature dictionary against the document's bytes as they
    // are now. `monitor` is not used. What the dictionary or its value lacks
    // or gets wrong is reported in the status (SigProblem bits, `invalid`
    // set); a value that is not a dictionary, or a /Type other than /Sig:
    // "PDL::ERR_WRONG_PARAM".
    SigStatus SigValidate(const Object& signature, CEL::ProgressMonitor* monitor) const;

    // --- output: table snapshots, writing, stream encoding, cross-reference
    // sections, finishing a save (DocumentSnapshots.cpp, DocumentWrite.cpp,
    // StreamEncoding.cpp, XRefOutput.cpp, DocumentSave.cpp) ---

    // Filters that EncodeIndirectObjectInternal can put in front of a
    // stream's own.
    enum FilterType : std::int32_t {
        ASCIIHex = 0,
        ASCII85 = 1,
        LZW = 2,
        Flate = 3,
        RunLength = 4,
        CCITTFax = 5,
        JBIG2 = 6,
        DCT = 7,
        JPX = 8,
        Crypt = 9
    };

    // The entry with this number, in use or free; none:
    // "PDL::ERR_OBJECT_NOT_FOUND".
    CRTEntry& CRTGetEntry(ObjNo objNo);
    // Records where an in-use object was written: at a byte offset, or at an
    // index of an object stream. No snapshot record is made. No entry with
    // the id, or a free one: "PDL::ERR_OBJECT_NOT_FOUND".
    void CRTSetObjPos(const ObjID& id, std::int64_t offset);
    void CRTSetObjContainer(const ObjID& id, ObjNo container, std::uint32_t index);
    // Low-level undo and redo of the table and the modified flag; object
    // contents are not touched. Each returns the number of snapshots left
    // on its list (undo for TakeSnapshot and Undo, redo for Redo).
    std::size_t TakeSnapshot();
    std::size_t Undo(bool keepForRedo);
    std::size_t Redo();
    std::size_t GetUndoSteps() const;
    std::size_t GetRedoSteps() const;
    void ClearRedoStack();
    // The document changed since it was opened or last saved.
    bool IsModified() const;

    // Appends a changed object of a save: directly or into an object stream,
    // encrypted when a handler is set. The catalog gets /Type and /Version,
    // the information dictionary /Producer; a null among the /Kids of a
    // dictionary (or of the direct kids it lists) is left out; the pending
    // signature dictionary is held back. An id that is not an existing
    // object: "PDL::ERR_OBJECT_NOT_FOUND" (the number). `values`, when
    // given, holds the objects of the save as its caller has them: the
    // encryption reads there what a stream's filter entries name, which may
    // be an object not written yet; else this document.
    void WriteIndirectObject(const ObjID& id, const Object& object, const ObjectSource* values = nullptr);
    // Writes as given, directly or into the open object stream.
    void WriteIndirectObjectInternal(const ObjID& id, const Object& object, const ObjectSource* values = nullptr);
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
    // Encrypts the strings and stream data of an object to be written, in
    // place, reading what its stream's filter entries name from `values`
    // (this document when null). An invalid id throws "PDL::ERR_WRONG_PARAM".
    void EncryptObjectData(Object& object, const ObjID& id, const ObjectSource* values = nullptr) const;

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
    void SwitchStream(IO::Stream::Ptr target, CEL::ProgressMonitor* monitor);
    // Finishes the revision the save wrote: information dictionary, header,
    // object stream, signature dictionary, cross-reference section, end of
    // file and signature. False when there was nothing to save.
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

    // The ranges start at 0, reach the end of the stream and leave out one
    // gap that holds exactly the signature value.
    bool SigCoversWholeFile(const SigByteRanges& ranges, const std::string& contents) const;

    // --- loading (XRefSections.cpp, XRefStream.cpp, Repair.cpp) ---

    void CRTAddEntry(const CRTEntry& entry, bool replace);
    void CRTLoad(CEL::ProgressMonitor* monitor);
    std::int64_t CRTLoadNormal(std::int64_t offset, CEL::ProgressMonitor* monitor);
    std::int64_t CRTReadTrailerDic(const Object& trailer, std::int64_t& xRefStm);
    // Takes the catalog (with `catalog`), encryption dictionary, information
    // dictionary and file identifiers of `trailer` that are not known yet.
    void CRTTakeTrailerEntries(const Object& trailer, bool catalog);
    std::int64_t CRTLoadCRTStream(std::int64_t offset, CEL::ProgressMonitor* monitor);
    // Rebuilds the table from the file's bytes (non-strict documents).
    void CRTLoadDamaged(CEL::ProgressMonitor* monitor);
    // Ends a load: the table's FinishLoad, told which objects are object
    // streams by reading them.
    void CRTFinishLoad();
    // Fills m_NumbersInFile once.
    void FindNumbersInFile();
    // The scan's trailer: the last "trailer" keyword whose dictionary reads,
    // its entries taken, and what it lacks taken from earlier ones; -1 when
    // none reads.
    std::int64_t CRTReadScannedTrailers(Reader& reader);
    // The repair for a table that read fine but whose catalog or encryption
    // dictionary is not where it says: the chain is dropped.
    void CRTReload(CEL::ProgressMonitor* monitor);
    // Adds the objects inside the object streams listed in
    // m_PendingObjectStreams; reports catalogs found there when asked.
    void CRTIndexObjectStreams(std::vector<std::pair<std::int64_t, ObjID>>* catalogs);
    // Those of an encrypted file, once its decryption is set up.
    void CRTIndexPendingObjectStreams();
    // The last candidate (by position) whose /Pages leads to a page tree.
    ObjID ChooseCatalog(std::vector<std::pair<std::int64_t, ObjID>>& candidates) const;
    // Whether the object is a dictionary whose /Pages names a page tree
    // node, as the table reads them.
    bool LeadsToPageTree(const ObjID& catalog) const;
    // Whether a table that reads fine is wrong about the catalog: the object
    // it names is no catalog, or its /Pages refers to no page tree. A catalog
    // that has no /Pages at all, or one that is no reference, is taken as it
    // is.
    bool CatalogLeadsNowhere() const;
    // Whether the table locates fewer than half of the object numbers below
    // the newest trailer's /Size; never for a table that lists a number
    // beyond CrossRefTable::MaxReadableObjNo, which a rebuild would lose.
    bool MostObjectsUnlocated() const;
    // Moves entries read from the file whose object is not at its position
    // to the header the scan finds for the same id. Runs once.
    void CRTRelocateObjects();
    // Gives the objects whose table line reads "n" with offset 0 the
    // position of their header when the scan finds one.
    void CRTLocateZeroOffsets();
    bool CatalogAndEncryptionReadable() const;

    // The version the catalog's /Version gives with a header of 1.4 or later.
    PDFVersion CatalogVersion(PDFVersion headerVersion) const;
    void SetUpOpenedEncryption();
    void GenerateFileIDs();
    void ReleaseDocumentID();

    // Empty when the object header is not at the entry's position.
    ObjectPtr ReadDirectObject(const CRTEntry& entry, bool skeleton, bool decrypt) const;
    ObjectPtr ReadCompressedObject(const CRTEntry& entry, bool skeleton) const;
    // The decoded object stream, not yet kept.
    DecodedObjectStream::Ptr LoadObjectStream(ObjNo container) const;
    // The first `most` bytes of an object outside object streams, to tell
    // its kind from; `cut` when the file goes on after them. False for an
    // encrypted file, a changed entry or an offset outside the file.
    bool FirstBytesToTell(const CRTEntry& entry, std::int64_t most, std::string& bytes, bool& cut) const;
    // IsPlainPageInFile for an object outside object streams.
    bool IsPlainPageAt(const CRTEntry& entry) const;
    // Whether the references of the text of `entry`'s object name what a
    // read of the object names: not so where the file's own bytes name a
    // number handed out since the open.
    bool NamesAsRead(const CRTEntry& entry, const PlainText& text) const;
    // FindPlainText for an object outside object streams.
    bool FindPlainTextAt(const CRTEntry& entry, unsigned maxDepth, PlainText& text, bool streams) const;
    // IsPlainStreamInFile for an object outside object streams.
    bool IsPlainStreamAt(const CRTEntry& entry) const;
    // For a stream whose plain dictionary starts at `begin` of the bytes
    // and whose data would start at `dataStart` of the file: true, with its
    // data into `text` when `data` is set, when the reader takes it by the
    // dictionary's length as it stands (see FindPlainText); false otherwise.
    bool FindPlainStreamData(const std::string& bytes, std::size_t begin, std::int64_t dataStart,
                             PlainText& text, bool data) const;
    // Whether a read of the id goes straight to the file or to a kept object
    // stream: not strict, object streams kept, neither the catalog nor the
    // information dictionary (which have defaults of their own), nor a
    // hidden number.
    bool ReadsQuietly(const ObjID& id) const;
    // `read` of the entry of `id` where ReadsQuietly, nested as a read
    // nests; false on any failure, which the read that follows reports.
    template <class Read>
    bool ReadQuietEntry(const ObjID& id, Read read) const;
    // The kept object stream of an entry inside one, loaded and kept when it
    // loads without a word; null for the stream being written and for a
    // load that warns (the read gives the warnings).
    DecodedObjectStream::Ptr QuietObjectStream(const CRTEntry& entry) const;
    // Where the text of the object the entry places in an object stream
    // lies in its data, whatever its kind (FindReferenceHolders), when the
    // text is plain (PlainScan; a repeated key allowed); false otherwise.
    bool FindPlaceInStream(const CRTEntry& entry, TextPlace& place) const;
    // Nesting that FindPlaceInStream follows at most.
    static constexpr unsigned kMaxPlaceDepth = 32;
    // Whether a stored text may be written as it stands under the id: not
    // for the catalog, the information dictionary or the pending signature,
    // which a save fixes up, nor before PDF 1.2. A missing id or a text
    // without its closing white space throws, as does a read-only file.
    bool TakesStoredText(const ObjID& id, const std::string& text) const;
    // Appends a stored text as the id's object and enters its place.
    void AppendStoredText(const ObjID& id, const std::string& text);
    // Puts an object's text into the open object stream, opening one first.
    void AddToObjectStream(const ObjID& id, const std::string& text);
    ObjectPtr ReadWithDefault(const ObjID& id, bool skeleton) const;
    // `from`: the object's id when its bytes are the file's own (read at
    // the open), whose references to numbers handed out since name nothing;
    // null otherwise.
    void RemoveBrokenReferences(Object& object, const ObjID* from, unsigned int depth) const;
    // Whether a reference to `id` in an object read names an object (else
    // it is dropped); notes what names nothing, and the objects `from` the
    // file's own bytes that name a number handed out since.
    bool NamesObject(const ObjID& id, const ObjID* from) const;
    // Whether the object of `entry` lies in the bytes the file had when it
    // was opened (directly, or in an object stream of those bytes).
    bool InOpenedBytes(const CRTEntry& entry) const;
    // The `from` of RemoveBrokenReferences for the object of `entry`.
    const ObjID* ReadFromOpenedBytes(const CRTEntry& entry) const;
    // Writes anew, as read now, the objects of m_NamingCreated that this
    // revision does not write otherwise.
    void RewriteObjectsNamingCreated();

    bool m_Strict;
    bool m_TrailerRead;
    // The /Size of the newest trailer; -1 without one.
    std::int64_t m_TrailerSize = -1;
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
    // An object header numbered 0 was read as the table's object (warned of
    // once, not at every read).
    mutable std::atomic<bool> m_ZeroHeaderRead{false};
    bool m_StoredObjectsRead = false;
    // The ids whose table line was "n" with offset 0, while the table loads.
    std::vector<ObjID> m_ZeroOffsetLines;
    // While the table is rebuilt by scanning: a trailer's /Root of the wrong
    // kind is left for the scan to replace.
    bool m_Scanning = false;
    // While set, reads keep references to objects that do not exist.
    mutable bool m_KeepBrokenReferences = false;
    // The numbers that an opened file's references (and, in a table with
    // gaps, headers) name and its table lacks, sorted, found the first time
    // a number is to be handed out after the open (FindNumbersInFile).
    std::vector<ObjNo> m_NumbersInFile;
    bool m_NumbersInFileFound = false;
    // The numbers of the headers of an opened file, sorted, found when a
    // number missing from a table with gaps is handed out while it opens.
    std::vector<ObjNo> m_HeaderNumbers;
    bool m_HeaderNumbersFound = false;
    // Numbers that references in objects read name and the table lacks,
    // noted as reads drop the references (at most kMaxNotedNumbers).
    mutable std::unordered_set<ObjNo> m_NamedWhileReading;
    // Objects of the bytes read at the open that name a number handed out
    // since: the next save writes them anew, without those references.
    mutable std::vector<ObjID> m_NamingCreated;
    bool m_Opened = false;
    // While the open constructor runs.
    bool m_Opening = false;
    // The length of an opened file before anything was written to it: the
    // objects before it are the file's own.
    std::int64_t m_OpenedLength = 0;
    std::uint32_t m_DocumentID;
    Options m_Options;

    CrossRefTable m_CRT;
    CRTSnapshots m_Snapshots;
    EncryptionState m_Encryption;
    ObjectWriter m_Writer;
    mutable ObjectStreamCache m_ObjectStreams;
    SignRequest m_SignRequest;

    // Nesting of reads in progress, and the object streams being decoded,
    // so that a stream reached again through its own contents is refused.
    mutable unsigned int m_ReadNesting;
    mutable std::vector<ObjNo> m_ObjStmsLoading;
    // Object streams a repair found (position, id), not yet indexed.
    std::vector<std::pair<std::int64_t, ObjID>> m_PendingObjectStreams;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
