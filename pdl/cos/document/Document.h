#pragma once
// A PDF file at the object level: its byte stream, its cross-reference table,
// the catalog and information ids, the file identifiers and the encryption
// set-up. A document is either created new on an empty stream or opened from
// an existing file, whose cross-reference data is loaded (tables, streams,
// hybrid files, or a table rebuilt by scanning a damaged file). Objects are
// read on demand; only decoded object streams are cached.
//
// The state lives in components that own it: the cross-reference table
// (CrossRefTable), its change history (CRTSnapshots) and the encryption
// set-up (EncryptionState), which the document holds, and three parts it
// holds and forwards to: the loading of the table and its repair
// (LoadPart.h), the reads through object streams with their cache
// (ReadPart.h) and the save with the object writer and the signing request
// (SavePart.h). This header only names them; tests/layout/floors.txt lists
// what each file of this folder owns.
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

#include "pdl/cos/Compression.h"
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
class ObjectStreamCache;
class ObjectWriter;
struct PlainText;
class SecurityHandler;
class SignRequest;
struct SigStatus;

class Document : public ObjectSource, private boost::noncopyable {
public:
    typedef boost::shared_ptr<Document> Ptr;
    typedef boost::shared_ptr<const Document> ConstPtr;

    // Largest object number a live object may carry (CrossRefTable::MaxObjNo).
    static constexpr ObjNo MaxObjNo = 9999999999ULL;
    // Decoded object streams kept at most.
    static constexpr std::size_t MaxCachedObjectStreams = 10;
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
    // The next save writes a header at offset 0: the file's own lies later.
    bool GetRewriteHeader() const;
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
    void OnStreamLengthRepaired() const override;
    // Forwarded to the load part (LoadPart.h).
    void FindRepairedObjects();

    // The components, for inspection; the cache of decoded object streams
    // kept with the copy's limits or the usual ones (never throws).
    const CrossRefTable& GetCRT() const;
    const CRTSnapshots& GetSnapshots() const;
    const ObjectStreamCache& GetObjectStreamCache() const;
    void SetObjectStreamsWide(bool wide) const;
    const ObjectWriter& GetObjectWriter() const;
    const EncryptionState& GetEncryption() const;
    const SignRequest& GetSignRequest() const;

    // Trailer value checks; they use no member.
    bool CheckTrailerCatalog(const ConstObjectPtr& value) const;
    bool CheckTrailerEncrypt(const ConstObjectPtr& value) const;
    bool CheckTrailerInformation(const ConstObjectPtr& value) const;
    bool CheckTrailerID(const ConstObjectPtr& value) const;

    // Dictionary << /Type /Catalog >>.
    static ObjectPtr CreateDefaultCatalogDict();
    // Dictionary << /Producer (library name and version) >>.
    static ObjectPtr CreateDefaultDocInfoDict();

    // --- Reading objects (ReadObject.cpp, ReferenceHolders.cpp) ---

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
        explicit BrokenReferencesKept(const Document& document);
        ~BrokenReferencesKept();
        BrokenReferencesKept(const BrokenReferencesKept&) = delete;
        BrokenReferencesKept& operator=(const BrokenReferencesKept&) = delete;

    private:
        bool& m_Flag;
        const bool m_Before;
    };
    // The quiet reads, forwarded to the read part: ReadPart.h says what
    // each tells.
    bool IsPlainPageInFile(const ObjID& id) const;
    bool FindPlainText(const ObjID& id, PlainText& text, bool streams = false) const;
    bool IsPlainStreamInFile(const ObjID& id) const;
    // The place of a dictionary or an array whose text FindPlainText takes
    // as it stands, with the objects that its references name; false when
    // not sure.
    bool FindTextPlace(const ObjID& id, TextPlace& place) const;
    // Which of `places` hold the references ("N G R") to each of `numbers`
    // in the file's bytes and the decoded object streams its table names,
    // as the reference scan finds them (inside a string, a comment or
    // stream data too): `holders` gets, per number, the ids of the places
    // holding one (once per reference), `elsewhere` each number named
    // outside every place. A place inside an object stream counts only where
    // the texts of all the objects the table places there are plain and
    // share no byte. False when the scan cannot tell: an object is in the
    // object stream being written, or one the table names cannot be looked
    // into (read as a read reads it; one that fails holds no object).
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
    // Decrypt or encrypt the strings and stream data of an object read from
    // the file or to be written, in place; the encryption reads what a
    // stream's filter entries name from `values` (this document when null).
    // An invalid id throws "PDL::ERR_WRONG_PARAM".
    void DecryptObjectData(Object& object, const ObjID& id) const;
    void EncryptObjectData(Object& object, const ObjID& id, const ObjectSource* values = nullptr) const;
    // Sets up the per-object cipher with this document's encryption state.
    void SetUpObjectCrypt(ObjectCrypt& crypt) const;

    // --- Objects and the table (ObjectTable.cpp, CRT.cpp) ---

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

    // Hands out a number for a new object and marks it in use, or claims
    // exactly `id` for one.
    ObjID CRTGetFreeEntry(bool reuse);
    void CRTGetFreeEntry(const ObjID& id);
    // The in-use entry with the id's number and generation, else
    // "PDL::ERR_OBJECT_NOT_FOUND"; the entry with the number, in use or free.
    const CRTEntry& CRTGetObjEntry(const ObjID& id) const;
    CRTEntry& CRTGetEntry(ObjNo objNo);
    // Records an entry's state before a change in the current undo snapshot.
    void BackupEntry(const CRTEntry& entry);
    // Frees the in-use entry with this id (generation + 1).
    void CRTFreeEntry(const ObjID& id);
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

    // --- Signatures (DocumentSignature.cpp) ---

    // Records the signature dictionary that the next save with changes signs
    // with the selection's identity. A request already pending:
    // "PDL::ERR_OBJECT_ALREADY_EXISTS". The pending request: number 0 when
    // there is none.
    void SetSignParams(const ObjID& signatureID, const SigCertSel& selection);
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
    // are now (`monitor` is not used). What the dictionary or its value
    // lacks or gets wrong is reported in the status (SigProblem bits,
    // `invalid` set); no dictionary, or a /Type other than /Sig:
    // "PDL::ERR_WRONG_PARAM".
    SigStatus SigValidate(const Object& signature, CEL::ProgressMonitor* monitor) const;

    // --- The save's operations, forwarded to the save part: SavePart.h
    // says what each does and throws ---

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
    // The parts, each a class of its own header that says what it holds.
    class LoadPart;
    class ReadPart;
    class SavePart;

    // The ranges start at 0, reach the end of the stream and leave out one
    // gap that holds exactly the signature value.
    bool SigCoversWholeFile(const SigByteRanges& ranges, const std::string& contents) const;
    PDFVersion CatalogVersion(PDFVersion headerVersion) const;
    void SetUpOpenedEncryption();
    void GenerateFileIDs();
    void ReleaseDocumentID();
    void FindNumbersInFile();

    ObjectPtr ReadDirectObject(const CRTEntry& entry, bool skeleton, bool decrypt) const;
    ObjectPtr ReadWithDefault(const ObjID& id, bool skeleton) const;
    void RemoveBrokenReferences(Object& object, const ObjID* from, unsigned int depth) const;
    bool NamesObject(const ObjID& id, const ObjID* from) const;
    bool InOpenedBytes(const CRTEntry& entry) const;
    const ObjID* ReadFromOpenedBytes(const CRTEntry& entry) const;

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
    // An object header numbered 0 was read as the table's object (warned of
    // once, not at every read).
    mutable std::atomic<bool> m_ZeroHeaderRead{false};
    // While set, reads keep references to objects that do not exist.
    mutable bool m_KeepBrokenReferences = false;
    // The numbers that an opened file's references (and, in a table with
    // gaps, headers) name and its table lacks, sorted, found the first time
    // a number is to be handed out after the open (FindNumbersInFile).
    std::vector<ObjNo> m_NumbersInFile;
    bool m_NumbersInFileFound = false;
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
    // Nesting of reads in progress.
    mutable unsigned int m_ReadNesting;

    const std::unique_ptr<CrossRefTable> m_CRT;
    const std::unique_ptr<CRTSnapshots> m_Snapshots;
    const std::unique_ptr<EncryptionState> m_Encryption;
    const std::unique_ptr<LoadPart> m_Load;
    const std::unique_ptr<ReadPart> m_Read;
    const std::unique_ptr<SavePart> m_Save;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
