#pragma once
// Decoded object streams kept for later reads. Each stream's index of
// (object number, offset) pairs is parsed once, as far as reads have needed
// it, so reading every object of a stream costs one pass over its index
// whatever the stream's size. The decoded data stays in memory up to a byte
// bound over all streams; beyond it the least recently used streams move to
// temporary files. At most MaxStreams streams are kept; the least recently
// used one goes first.
//
// A stream whose decoding broke off at damage keeps what decoded before it:
// an object whose bytes lie wholly there (up to the next object's offset, in
// offset order) reads as in a whole stream; any other fails with the errors
// of the damage, as every object of the stream would otherwise.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/cos/ObjectPtr.h"
#include "pdl/cos/PDFVersion.h"
#include "pdl/cos/xref/CRTEntry.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace CEL {
class Errors;
}

namespace PDL {
namespace COS {

class ObjectSource;
class Reader;

// One decoded object stream: its data, whose first object starts at "First",
// and its index, which precedes that.
class DecodedObjectStream {
public:
    typedef boost::shared_ptr<DecodedObjectStream> Ptr;

    // Object number 0 throws "PDL::ERR_WRONG_PARAM".
    DecodedObjectStream(ObjNo objNo, std::string data, std::int64_t first);
    // A stream whose decoding broke off: `data` is what decoded before the
    // damage, `damage` the errors it gave (not empty), `count` the objects
    // the dictionary says the stream holds (0 when it says nothing usable).
    DecodedObjectStream(ObjNo objNo, std::string data, std::int64_t first, const CEL::Errors& damage,
                        std::uint32_t count);
    DecodedObjectStream(const DecodedObjectStream&) = delete;
    DecodedObjectStream& operator=(const DecodedObjectStream&) = delete;

    ObjNo GetObjNo() const { return m_ObjNo; }
    std::int64_t GetFirst() const { return m_First; }
    std::int64_t GetLength() const { return m_Length; }
    bool IsInMemory() const { return static_cast<bool>(m_Bytes); }
    // Moves the data into a temporary file of its own.
    void Spill();

    // The object the entry places at its index: the index pair there must
    // name the entry's object number ("PDL::ERR_PDF_SYNTAX"; an offset that
    // is no number carries its text), and the object must start inside the
    // data ("PDL::ERR_PDF_STRUCTURE"). An index that ends before the pair:
    // "PDL::ERR_OBJECT_NOT_FOUND"; empty data: "PDL::ERR_OUT_OF_RANGE".
    // References are not folded at the top level; the object is returned as
    // read, neither cleaned nor decrypted. In a stream cut by damage, an
    // object that does not lie wholly before it, or whose index pair cannot
    // be read, throws the errors of the damage.
    ObjectPtr ReadObject(const CRTEntry& entry, bool skeleton, const ObjectSource* source, PDFVersion version,
                         bool strict);
    // Whether the object the entry places is surely a dictionary that
    // ReadObject would read without a warning, whose /Type is the direct name
    // /Page and that has no /Kids, told from its bytes without reading it.
    // False when not sure (data moved to a file included); the index is
    // parsed as ReadObject parses it.
    bool IsPlainPage(const CRTEntry& entry, const ObjectSource* source, PDFVersion version, bool strict);
    // Where the object the entry places starts in the data, when ReadObject
    // would read it from there without a word about the index; false when
    // not sure (data moved to a file included, an object a cut stream does
    // not hold whole). The index is parsed as ReadObject parses it.
    bool FindObject(const CRTEntry& entry, const ObjectSource* source, PDFVersion version, bool strict,
                    std::size_t& position);
    // The data while it is in memory, else null.
    const boost::shared_ptr<const std::string>& GetBytes() const { return m_Bytes; }

private:
    struct Pair {
        std::int64_t number;
        std::int64_t offset;
        // Where the pair's first token starts in the data.
        std::int64_t start;
        // Both tokens are numbers with an integer value; other pairs are
        // read again when asked for, to report them exactly.
        bool clean;
    };

    // Index pairs kept at most; pairs beyond are read again for each read.
    static constexpr std::size_t kMaxPairs = std::size_t(1) << 20;
    // Pairs the first parse of an index makes room for at most.
    static constexpr std::size_t kReservedPairs = 1024;

    static Pair ReadPair(Reader& reader);
    // The pair at `from` in `bytes` when both its tokens are plain unsigned
    // integers, read as ReadPair reads them; `end` is where the pair ends.
    // False for any other pair.
    static bool ScanPair(const std::string& bytes, std::int64_t from, Pair& pair, std::int64_t& end);
    // The pair at `index`, extending the parsed index up to it.
    Pair FindPair(std::uint32_t index, const ObjectSource* source, PDFVersion version, bool strict);
    // Where the object the entry places starts, its pair checked as
    // ReadObject documents; `reader` reads the data, for a pair that is
    // read again.
    std::int64_t FindPosition(const CRTEntry& entry, Reader& reader, const ObjectSource* source, PDFVersion version,
                              bool strict);
    // In a cut stream, whether the object at `offset` (from First) ends,
    // where the next offset of the index begins, within the data decoded
    // before the damage.
    bool EndsBeforeDamage(std::int64_t offset, const ObjectSource* source, PDFVersion version, bool strict);
    // The offsets the index gives, sorted, each once: the pairs up to the
    // count, that read as numbers and lie wholly before First.
    const std::vector<std::int64_t>& IndexOffsets(const ObjectSource* source, PDFVersion version, bool strict);

    ObjNo m_ObjNo;
    std::int64_t m_First;
    std::int64_t m_Length;
    // The data while it is in memory; readers share it.
    boost::shared_ptr<const std::string> m_Bytes;
    IO::InputStream::ConstPtr m_Data;
    std::vector<Pair> m_Pairs;
    // Where the next pair of the index starts.
    std::int64_t m_ParsedTo = 0;
    bool m_Parsing = false;
    // Of a cut stream: the errors of the damage, the count of objects, and
    // the sorted offsets of its index once they are asked for.
    boost::shared_ptr<const CEL::Errors> m_Damage;
    std::uint32_t m_Count = 0;
    std::vector<std::int64_t> m_Offsets;
    bool m_OffsetsFound = false;
};

class ObjectStreamCache {
public:
    // Decoded object streams kept at most.
    static constexpr std::size_t MaxStreams = 10;
    // Decoded bytes kept in memory over all streams, by default.
    static constexpr std::uint64_t DefaultMemoryBound = std::uint64_t(8) << 20;

    // While a copy reads the document: streams kept at most, and decoded
    // bytes kept in memory over all streams.
    static constexpr std::size_t WideMaxStreams = 4096;
    static constexpr std::uint64_t WideMemoryBound = std::uint64_t(32) << 20;

    explicit ObjectStreamCache(std::uint64_t memoryBound = DefaultMemoryBound)
        : m_MemoryBound(memoryBound), m_NarrowMemoryBound(memoryBound)
    {
    }

    // Wide: the copy's limits, so that a copy that reads the objects of a
    // stream at several times decodes it once; narrow again: the usual
    // limits, the least recently used streams dropped down to them.
    void SetWide(bool wide);

    // The stream with this number, stamped as used now; null when none.
    DecodedObjectStream::Ptr Find(ObjNo objNo);
    // Keeps a stream, dropping the least recently used one when MaxStreams
    // are kept, and moving the data of the least recently used ones to
    // temporary files while the memory bound would be passed.
    void Add(const DecodedObjectStream::Ptr& stream);

    std::size_t Size() const { return m_Streams.size(); }
    // Calls `visit` with the number and the data of each kept stream that
    // is in memory, leaving the order of use as it is.
    template <class Visit>
    void ForEachInMemory(const Visit& visit) const
    {
        for (const DecodedObjectStream::Ptr& stream : m_Streams)
            if (stream->GetBytes())
                visit(stream->GetObjNo(), *stream->GetBytes());
    }
    // Numbers of the kept streams, least recently used first.
    std::vector<ObjNo> Numbers() const;
    std::uint64_t BytesInMemory() const;

private:
    std::uint64_t m_MemoryBound;
    std::uint64_t m_NarrowMemoryBound = DefaultMemoryBound;
    std::size_t m_MaxStreams = MaxStreams;
    typedef std::list<DecodedObjectStream::Ptr> Streams;
    void DropLeastRecent();

    // Least recently used first, and where each number's stream is.
    Streams m_Streams;
    std::unordered_map<ObjNo, Streams::iterator> m_Places;
    // Decoded bytes of the kept streams in memory.
    std::uint64_t m_InMemory = 0;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
