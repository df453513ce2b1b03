#pragma once
// The reads of a document through object streams, and its quiet reads
// (ReadPart.cpp). The part owns the cache of decoded object streams and the
// list of object streams being decoded; the table, the stream and the
// settings it reads by are the document's, reached through it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/cos/document/Document.h"
#include "pdl/cos/read/ObjectStreamCache.h"
#include "pdl/cos/read/PlainScan.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class Document::ReadPart {
public:
    explicit ReadPart(const Document& document)
        : m_Document(document)
    {
    }
    ReadPart(const ReadPart&) = delete;
    ReadPart& operator=(const ReadPart&) = delete;

    // One read in progress, counted while it lives: reads nest at most
    // Document::MaxReadNesting deep.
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
        bool TooDeep() const { return m_Counter > Document::MaxReadNesting; }

    private:
        unsigned int& m_Counter;
    };

    // Reads keep decoded object streams here even through a const document.
    ObjectStreamCache& GetCache() const { return m_ObjectStreams; }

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
    // Nesting that FindPlaceInStream follows at most.
    static constexpr unsigned kMaxPlaceDepth = 32;

private:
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
    mutable ObjectStreamCache m_ObjectStreams;
    // The object streams being decoded, so that a stream reached again
    // through its own contents is refused.
    mutable std::vector<ObjNo> m_ObjStmsLoading;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
