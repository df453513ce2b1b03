#pragma once
// One FDF file at the object level: the byte stream, a cross-reference table
// of its own, the catalog's id, a format and compression settings. A new file
// is created on an empty stream, filled with numbered objects appended in
// the order they are written, and finished with an optional table, the
// trailer and the end marker (Forms.cpp). An existing file is opened, its
// one table read or rebuilt by scanning, and its objects read (FormsRead.cpp).
// Stream data can be compressed before writing and decoded after reading
// (FormsFilters.cpp). There are no encryption, object streams or update
// chains, and every object has generation 0.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pdl/cos/Compression.h"
#include "pdl/cos/ObjID.h"
#include "pdl/cos/ObjectSource.h"
#include "pdl/cos/xref/CRTEntry.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace CEL {
class ProgressMonitor;
}
namespace PDL {
namespace COS {

class Object;

class Forms final : public ObjectSource {
public:
    enum Version : std::int32_t { FDF_1_2 = 0 };

    struct Format {
        Forms::Version Version;
        // Writes a cross-reference table with /Size and "startxref".
        bool WithCRT;
    };

    // The filter argument of EncodeIndirectObjectInternal.
    enum FilterType : std::int32_t {
        FT_ASCII_HEX = 0,
        FT_ASCII_85 = 1,
        FT_LZW = 2,
        FT_FLATE = 3,
        FT_RUN_LENGTH = 4,
        FT_CCITT_FAX = 5,
        FT_DCT = 6
    };

    // Object numbers claimed by a caller may lie at most this far above the
    // table's size: the finished table has an entry for every number up to
    // the highest one.
    static constexpr ObjNo kMaxClaimAhead = 100000;

    // Creates a new file on `stream`, which must exist, be writable and be
    // empty ("PDL::ERR_WRONG_PARAM"), and writes the header. The catalog gets
    // `catalog` when its number is valid with generation 0, a new number when
    // the number is out of range or the generation is 65535; any other
    // generation: "PDL::ERR_WRONG_PARAM" with number and generation.
    Forms(IO::Stream::Ptr stream, bool strict, const Format& format, const Compression& compression, ObjID catalog);
    // Opens an existing file (FormsRead.cpp). Strict: every structural defect
    // is an error; tolerant: a damaged or missing table is rebuilt by
    // scanning. The monitor may be null.
    Forms(IO::Stream::Ptr stream, bool strict, CEL::ProgressMonitor* monitor);
    ~Forms();

    Forms(const Forms&) = delete;
    Forms& operator=(const Forms&) = delete;

    // --- Numbering and writing ---

    // A new number, the lowest missing from the table, generation 0.
    ObjID CreateIndirectObject();
    // Claims exactly `id`. A generation other than 0: "PDL::ERR_WRONG_PARAM"
    // with number and generation; else as CRTGetFreeEntry(id).
    void CreateIndirectObject(const ObjID& id);
    // Appends `object` as indirect object `id`, which must be allocated
    // (generation 0, else "PDL::ERR_WRONG_PARAM"; no in-use entry:
    // "PDL::ERR_OBJECT_NOT_FOUND" with the number, nothing appended). The
    // catalog is written with /Version set on a copy; the caller's object
    // never changes.
    void WriteIndirectObject(const ObjID& id, const Object& object);
    // The raw append of one object and the update of its entry.
    void WriteIndirectObjectInternal(const ObjID& id, const Object& object);

    // The lowest number missing from the table, as a new in-use entry; none
    // missing below 9,999,999,999: "PDL::ERR_PDF_CRT_TABLE_FULL".
    ObjID CRTGetFreeEntry();
    // Makes the entry of exactly `id` in use. An invalid id, a number in use,
    // a free entry of a greater generation, or a number more than
    // kMaxClaimAhead above the table's size: "PDL::ERR_WRONG_PARAM".
    void CRTGetFreeEntry(const ObjID& id);
    // The first entry with the number, in use or not; else
    // "PDL::ERR_OBJECT_NOT_FOUND".
    CRTEntry& CRTGetEntry(ObjNo number);
    // The first in-use entry with number and generation; else
    // "PDL::ERR_OBJECT_NOT_FOUND".
    const CRTEntry& CRTGetObjEntry(const ObjID& id) const;
    // Whether the object is in use: false for an invalid id; a generation
    // other than 0 and 65535: "PDL::ERR_WRONG_PARAM" with number and generation.
    bool CheckIfIndirectObjectExists(const ObjID& id) const;
    // Sets the in-use entry's offset and marks it modified; no such entry:
    // "PDL::ERR_OBJECT_NOT_FOUND".
    void CRTSetObjPos(const ObjID& id, std::int64_t position);
    // Records an entry read from a file: a number already in the table keeps
    // its entry, whose generation and position `replace` overwrites.
    void CRTAddEntry(const CRTEntry& entry, bool replace);

    // An empty dictionary.
    static ObjectPtr CreateDefaultCatalogDict();
    // "1.2"; another value: "PDL::ERR_WRONG_PARAM" with the value.
    static std::string GetVersionStr(Version version);
    // FDF_1_2 for "1.2"; another text: "PDL::ERR_WRONG_PARAM" with the text.
    static Version GetVersionInt(const std::string& text);

    const Format& GetFormat() const { return m_Format; }
    ObjID GetCatalogObjID() const { return m_CatalogObjID; }

    // Completes the table (unwritten objects freed, gaps filled, free list
    // linked) and writes it when the format asks for one, then the trailer.
    // Two entries of one number: "PDL::ERR_INCONSISTENCY".
    void CRTSave(CEL::ProgressMonitor* monitor);
    // CRTSave and the end marker. Read-only stream: "PDL::ERR_FILE_READ_ONLY";
    // before the catalog is written: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION",
    // nothing appended. A second call after success:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION" (the file is complete).
    bool Finalize(CEL::ProgressMonitor* monitor);

    // --- Reading (FormsRead.cpp) ---

    // As ReadIndirectObject; a generation other than 0: "PDL::ERR_WRONG_PARAM".
    ObjectPtr GetObject(const ObjID& id) const;
    // The object read from the file, references to missing objects removed;
    // for the catalog id an empty dictionary when it cannot be read.
    ObjectPtr ReadIndirectObject(const ObjID& id) const override;
    // The same without the catalog substitute.
    ObjectPtr ReadIndirectObjectInternal(const ObjID& id) const;
    // Ids of the in-use entries in table order from index `first`, at most
    // `count` of them (0: all).
    void GetExistingIndirectObjects(std::vector<ObjID>& ids, size_t first, size_t count) const;
    // Drops dictionary entries that refer to missing objects and nulls such
    // array elements, recursively.
    void RemoveBrokenReferences(Object& object) const;
    // A reference.
    static bool CheckTrailerCatalog(const ConstObjectPtr& root);

    // --- Stream filters (FormsFilters.cpp) ---

    // Compresses a stream without /Filter by the compression settings; true
    // when a compression filter was applied. `source` resolves references in
    // the dictionary (null: this file). The object changes only on success.
    bool EncodeIndirectObject(Object& object, const ObjectSource* source) const;
    // Encodes the data with one filter and records it first in /Filter and
    // /DecodeParms; false for empty data. The object changes only on success.
    bool EncodeIndirectObjectInternal(Object& object, FilterType filter, bool image, std::uint32_t width,
                                      std::uint32_t height, std::uint8_t bitsPerComponent,
                                      const std::string& colorSpace) const;
    // Decodes the data through the whole filter chain and removes the filter
    // entries; false when there was nothing to decode. The object changes
    // only on success.
    bool DecodeIndirectObject(Object& object) const;

private:
    void CRTLoad(CEL::ProgressMonitor* monitor);
    void CRTLoadNormal(std::int64_t position, CEL::ProgressMonitor* monitor);
    // Every in-use entry of a table read must point at its object's header,
    // so that a table with wrong offsets is a table error.
    void CheckObjectHeaders() const;
    void CRTBuild(CEL::ProgressMonitor* monitor);
    void CRTReadTrailerDic(const Object& trailer);
    void ReadCatalogVersion();
    // Appends bytes at the end of the stream.
    void Append(const std::string& bytes);
    // The highest object number a file of the stream's length can hold.
    ObjNo MaxObjNoForLength() const;

    bool m_Strict;
    std::int64_t m_CRTPos;
    std::vector<std::pair<ObjNo, ObjNo> > m_Sections;
    std::vector<CRTEntry> m_CRT;
    ObjID m_CatalogObjID;
    bool m_CatalogWritten;
    IO::Stream::Ptr m_Stream;
    Format m_Format;
    Compression m_Compression;
    // Set by a successful Finalize.
    bool m_Finalized;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
