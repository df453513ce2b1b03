#pragma once
// The reads of a document: objects at their offsets, broken references and
// the numbers they name (ReadObject.cpp), objects inside object streams and
// the quiet reads (ReadPart.cpp), and the scans for the places of texts and
// the references they hold (ReferenceHolders.cpp). The part owns the cache
// of decoded object streams, the list of those being decoded, the nesting of
// reads in progress and what reads note on the way; the table, the stream
// and the settings it reads by are the document's, reached through it, and
// the object stream a save fills, read from memory, is the object writer's,
// given to it. A read that finds the table wrong about an object corrects
// the table's positions from a scan of the file, once.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pdl/cos/document/Document.h"
#include "pdl/cos/read/ObjectStreamCache.h"
#include "pdl/cos/read/PlainScan.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class Document::ReadPart {
public:
    ReadPart(const Document& document, const ObjectWriter& writer)
        : m_Document(document), m_Writer(writer)
    {
    }
    ReadPart(const ReadPart&) = delete;
    ReadPart& operator=(const ReadPart&) = delete;

    // Reads of indirect objects nested inside one another (stream lengths,
    // object streams, filter parameters) beyond this depth fail with
    // "PDL::ERR_PDF_STRUCTURE".
    static constexpr unsigned int MaxReadNesting = 16;
    // Numbers that references name without an object, noted while reading,
    // at most.
    static constexpr std::size_t kMaxNotedNumbers = std::size_t(1) << 16;

    // One read in progress, counted while it lives: reads nest at most
    // MaxReadNesting deep.
    class NestedRead {
    public:
        explicit NestedRead(unsigned int& counter)
            : m_Counter(counter)
        {
            ++m_Counter;
        }
        ~NestedRead() { --m_Counter; }
        NestedRead(const NestedRead&) = delete;
        NestedRead& operator=(const NestedRead&) = delete;
        bool TooDeep() const { return m_Counter > MaxReadNesting; }

    private:
        unsigned int& m_Counter;
    };

    // Reads keep decoded object streams here even through a const document.
    ObjectStreamCache& GetCache() const { return m_ObjectStreams; }
    // The document's read part, for tests.
    static const ReadPart& Of(const Document& document) { return *document.m_Read; }

    // The reads, which the document offers and forwards here.

    // The current object, decrypted, with its stream data (a skeleton: a
    // stream without its data); hidden objects are refused; an unreadable
    // catalog or information dictionary, or an information object that is
    // no dictionary, comes back as a new default dictionary (with a warning
    // when the object is in the file).
    ObjectPtr ReadWithDefault(const ObjID& id, bool skeleton) const;
    // The reading engine. `allowHidden` reads encryption dictionaries,
    // cross-reference and object streams; `skeleton` skips stream data;
    // `decrypt` decrypts an object stored directly in the file.
    ObjectPtr ReadIndirectObjectInternal(const ObjID& id, bool allowHidden, bool skeleton, bool decrypt) const;
    // The bytes of an object of the file, between its "N G obj" and the
    // first "endobj" that starts before `limit` (an offset; -1 for the end
    // of the file), undecrypted: for a save that copies an object it cannot
    // read as it was read. False for an object in an object stream or not
    // in the file, and when the header or the "endobj" is not there.
    bool ReadIndirectObjectBytes(const ObjID& id, std::int64_t limit, std::string& bytes) const;
    // Turns references to objects that do not exist into nulls (arrays) or
    // removes their entries (dictionaries), recursively, in place, unless
    // the broken references are kept.
    void RemoveBrokenReferences(Object& object) const;
    // While set (Document::BrokenReferencesKept), reads keep references to
    // objects that do not exist.
    bool& KeepBrokenReferences() const { return m_KeepBrokenReferences; }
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
    // False when the scan cannot tell: the places in the file's bytes do not
    // stand apart (PlacesStandApart), an object is in the object stream
    // being written, or one the table names cannot be looked into (it is
    // read as a read reads it; one that fails holds no object a read gives).
    bool FindReferenceHolders(const std::vector<TextPlace>& places, const std::unordered_set<ObjNo>& numbers,
                              std::unordered_map<ObjNo, std::vector<ObjID>>& holders,
                              std::unordered_set<ObjNo>& elsewhere) const;
    // The in-use objects whose entries changed since the file was read
    // (changed, created), while there are no more than `most`; false past.
    bool ChangedObjects(std::size_t most, std::vector<ObjID>& changed) const;
    // Replaces a stream's data by the result of its filter chain; false when
    // there was nothing to decode. The references of its entries are read
    // from `references`, or without it from the document's file.
    bool DecodeIndirectObject(Object& stream, const ObjectSource* references) const;
    // The same, reading damaged data as far as it goes
    // (Filter::DecodeFilterChainPartly).
    bool DecodeIndirectObjectPartly(Object& stream, CEL::Errors& damage, const ObjectSource* references) const;

    // What reads noted of the numbers references name: whether one named a
    // number the table lacks, and the objects of the bytes read at the open
    // that name a number handed out since, which the next save writes anew
    // without those references (at most kMaxNotedNumbers each).
    bool NamedWhileReading(ObjNo number) const { return m_NamedWhileReading.count(number) != 0; }
    std::vector<ObjID>& NamingCreated() const { return m_NamingCreated; }
    // Whether the object of `entry` lies in the bytes the file had when it
    // was opened.
    bool InOpenedBytes(const CRTEntry& entry) const;

    // The object of an entry inside an object stream.
    ObjectPtr ReadCompressedObject(const CRTEntry& entry, bool skeleton) const;
    // The decoded object stream, not yet kept.
    DecodedObjectStream::Ptr LoadObjectStream(ObjNo container) const;

    // The quiet reads, which the document offers and forwards here.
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
    bool FindPlainText(const ObjID& id, PlainText& text, bool streams) const;
    // Whether the object, outside object streams, is surely read without a
    // warning as a stream, told as FindPlainText with `streams` tells one
    // without reading its data, or with a /Length that names an integer
    // object of the file read without a word. False when not sure.
    bool IsPlainStreamInFile(const ObjID& id) const;
    // Where the text of the object the entry places in an object stream
    // lies in its data, whatever its kind (FindReferenceHolders), when the
    // text is plain (PlainScan; a repeated key allowed); false otherwise.
    bool FindPlaceInStream(const CRTEntry& entry, TextPlace& place) const;
    // Whether the places in the file's bytes (`held`, sorted by begin) stand
    // apart from the other objects of the table: no other object's offset
    // lies inside one, and the text of the object just before each ends
    // where the place begins. Where texts run over one another, a reference
    // in the shared bytes may be either object's. False when not sure.
    bool PlacesStandApart(const std::vector<TextPlace>& held) const;
    // Where the value of an object outside object streams ends in the file
    // (a stream's at its dictionary), when its header and value are plain
    // (PlainScan; a repeated key allowed); false otherwise.
    bool ValueEndInFile(const CRTEntry& entry, std::int64_t& end) const;
    // Nesting that FindPlaceInStream follows at most.
    static constexpr unsigned kMaxPlaceDepth = 32;

private:
    // Reading at an offset and the references read (ReadObject.cpp).
    // Moves the entries read from the file whose object is not at its
    // position to the header a scan finds for the same id.
    void RelocateObjects() const;
    ObjectPtr ReadDirectObject(const CRTEntry& entry, bool skeleton, bool decrypt) const;
    void RemoveBrokenReferences(Object& object, const ObjID* from, unsigned int depth) const;
    bool NamesObject(const ObjID& id, const ObjID* from) const;
    const ObjID* ReadFromOpenedBytes(const CRTEntry& entry) const;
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
    // dictionary's length as it stands (see FindPlainText), or, without
    // `data`, by the integer object its /Length names; false otherwise.
    bool FindPlainStreamData(const std::string& bytes, std::size_t begin, std::int64_t dataStart, PlainText& text,
                             bool data) const;
    // The value of an integer object outside object streams that a stream's
    // /Length names, when the read surely takes it as it stands; false
    // otherwise.
    bool PlainLengthObject(const ObjID& id, std::int64_t& value) const;
    // Whether a read of the id goes straight to the file or to a kept object
    // stream: not strict, object streams kept, neither the catalog nor the
    // information dictionary (which have defaults of their own), nor a
    // hidden number.
    bool ReadsQuietly(const ObjID& id) const;
    // `read` of the entry of `id` where ReadsQuietly, nested as a read
    // nests; false on any failure, which the read that follows reports.
    template <class Read> bool ReadQuietEntry(const ObjID& id, Read read) const;
    // The kept object stream of an entry inside one, loaded and kept when it
    // loads without a word; null for the stream being written and for a
    // load that warns (the read gives the warnings).
    DecodedObjectStream::Ptr QuietObjectStream(const CRTEntry& entry) const;

    const Document& m_Document;
    const ObjectWriter& m_Writer;
    mutable ObjectStreamCache m_ObjectStreams;
    // The object streams being decoded, so that a stream reached again
    // through its own contents is refused.
    mutable std::vector<ObjNo> m_ObjStmsLoading;
    // Nesting of reads in progress.
    mutable unsigned int m_ReadNesting = 0;
    // An object header numbered 0 was read as the table's object (warned of
    // once, not at every read).
    mutable std::atomic<bool> m_ZeroHeaderRead{false};
    mutable bool m_KeepBrokenReferences = false;
    mutable std::unordered_set<ObjNo> m_NamedWhileReading;
    mutable std::vector<ObjID> m_NamingCreated;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
