#pragma once
// The loading of a document's cross-reference table from its file and the
// table's repair: classic sections, trailers and the /Prev chain
// (XRefSections.cpp), cross-reference streams (XRefStream.cpp), and the
// rebuild by scanning with the checks that call for it (Repair.cpp). The part
// owns what loading keeps: the trailer chain's bookkeeping, the table lines
// with offset 0, the object streams a repair found and has not indexed yet,
// and what the file's bytes name: the object numbers of its headers, and
// the numbers its references name that its table lacks, which no new object
// takes. The table, the stream, the format, the ids and the encryption
// set-up it fills are the document's, reached through it; the objects it
// reads on the way it reads through the read part (OpenedFile.cpp holds what
// it reads beyond the table).
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "pdl/cos/document/Document.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class Reader;

class Document::LoadPart {
public:
    LoadPart(Document& document, const ReadPart& read) : m_Document(document), m_Read(read) {}
    LoadPart(const LoadPart&) = delete;
    LoadPart& operator=(const LoadPart&) = delete;

    // Loads the table from the last "startxref" through the chain of
    // sections; a chain that cannot be read makes a document that is not
    // strict rebuild the table by scanning.
    void CRTLoad(CEL::ProgressMonitor* monitor);
    // The repair for a table that read fine but whose catalog or encryption
    // dictionary is not where it says: the chain is dropped.
    void CRTReload(CEL::ProgressMonitor* monitor);
    // Indexes the object streams a repair of an encrypted file found, once
    // its decryption is set up.
    void CRTIndexPendingObjectStreams();
    bool HasPendingObjectStreams() const { return !m_PendingObjectStreams.empty(); }
    // Whether the catalog (and the encryption dictionary a reference names)
    // reads as a dictionary.
    bool CatalogAndEncryptionReadable() const;
    // Whether a table that reads fine is wrong about the catalog: the object
    // it names is no catalog, or its /Pages refers to no page tree.
    bool CatalogLeadsNowhere() const;
    // Reads each object of the file that has not been read since the open,
    // so that damage the reader repairs on the way (a wrong stream /Length)
    // marks the document as repaired before a save chooses how to write.
    // Objects that cannot be read are left to the save. Runs once.
    void FindRepairedObjects();
    // The sorted numbers of the objects whose headers a scan of the file
    // finds, scanned the first time they are asked for; ScannedHeaderNumbers
    // gives them once scanned, else none.
    const std::vector<ObjNo>& HeaderNumbers();
    const std::vector<ObjNo>& ScannedHeaderNumbers() const { return m_HeaderNumbers; }
    // The numbers that an opened file's references (and, in a table with
    // gaps, headers) name and its table lacks, found once, the first time a
    // number is to be handed out after the open (CRT.cpp); whether a number
    // is among them.
    void FindNumbersInFile();
    bool NumberInFile(ObjNo number) const
    {
        return std::binary_search(m_NumbersInFile.begin(), m_NumbersInFile.end(), number);
    }
    // What the open reads of the catalog's /Version: its value, references
    // followed a bounded number of times (null without one); and the
    // decryption it sets up.
    ConstObjectPtr CatalogVersionValue() const;
    void SetUpOpenedEncryption();
    // The document's load part, for the typed document's save, which has it
    // find the damage reads repair before choosing how to write, and for
    // tests.
    static LoadPart& Of(Document& document) { return *document.m_Load; }

private:
    void CRTAddEntry(const CRTEntry& entry, bool replace);
    std::int64_t CRTLoadNormal(std::int64_t offset, CEL::ProgressMonitor* monitor);
    std::int64_t CRTReadTrailerDic(const Object& trailer, std::int64_t& xRefStm);
    void CRTTakeTrailerEntries(const Object& trailer, bool catalog);
    std::int64_t CRTLoadCRTStream(std::int64_t offset, CEL::ProgressMonitor* monitor);
    void CRTLoadDamaged(CEL::ProgressMonitor* monitor);
    void CRTFinishLoad();
    std::int64_t CRTReadScannedTrailers(Reader& reader);
    void CRTIndexObjectStreams(std::vector<std::pair<std::int64_t, ObjID>>* catalogs);
    ObjID ChooseCatalog(std::vector<std::pair<std::int64_t, ObjID>>& candidates) const;
    bool LeadsToPageTree(const ObjID& catalog) const;
    bool MostObjectsUnlocated() const;
    void CRTLocateZeroOffsets();

    Document& m_Document;
    const ReadPart& m_Read;
    // The newest trailer was read; its /Size (-1 without one).
    bool m_TrailerRead = false;
    std::int64_t m_TrailerSize = -1;
    // The ids whose table line was "n" with offset 0, while the table loads.
    std::vector<ObjID> m_ZeroOffsetLines;
    // While the table is rebuilt by scanning: a trailer's /Root of the wrong
    // kind is left for the scan to replace.
    bool m_Scanning = false;
    bool m_StoredObjectsRead = false;
    // The numbers of the headers of an opened file, sorted, found when a
    // number missing from a table with gaps is handed out while it opens.
    std::vector<ObjNo> m_HeaderNumbers;
    bool m_HeaderNumbersFound = false;
    // Object streams a repair found (position, id), not yet indexed.
    std::vector<std::pair<std::int64_t, ObjID>> m_PendingObjectStreams;
    // Sorted.
    std::vector<ObjNo> m_NumbersInFile;
    bool m_NumbersInFileFound = false;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
