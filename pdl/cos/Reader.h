#pragma once
// Parser of PDF object syntax: reads one COS::Object per call from a byte
// stream at a position the caller sets. A hand-written one-pass lexer with
// recursive descent for arrays and dictionaries. It reads the bytes of a
// string in memory from the string itself, those of other streams through a
// small block of its own that each read fills again as it goes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pdl/cos/Object.h"
#include "pdl/cos/PDFVersion.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class ObjectPool;
class ObjectSource;

class Reader {
public:
    // Deepest nesting of arrays and dictionaries accepted, counting the
    // objects on the path from the outermost to the innermost one: deeper
    // input fails with "PDL::ERR_PDF_SYNTAX" instead of exhausting the stack.
    // When not strict, a dictionary entry whose value nests deeper is left
    // out instead, with a warning (that code and "PDL::ERR_PDF_OBJECT_DAMAGED"
    // with the key), and `document` is told of the repair; up to 16 entries
    // a read.
    static constexpr unsigned int MaxNestingDepth = 256;
    // Stream lengths resolved through `document` may nest (the length of an
    // object stream read while resolving another length); deeper chains, and
    // any chain that comes back to a length already being resolved, fail
    // with "PDL::ERR_PDF_STRUCTURE".
    static constexpr unsigned int MaxLengthResolutionDepth = 4;

    // `document` may be null; it is needed only for stream lengths given as
    // references. `version` 0..7 is PDF 1.0..1.7: from 1.2 on "#" escapes a
    // byte in names. `strict` fails on damaged name escapes and stream
    // framing, otherwise they are repaired (a keyword "stream" without its
    // line end, even one that data or a comment follows at once, with a
    // warning: "PDL::ERR_PDF_SYNTAX" with the keyword's end). Bytes of a hexadecimal string
    // that are neither digits nor white space fail a strict read with
    // "CEL::wrongFormat"; otherwise they are skipped with a warning
    // ("PDL::ERR_PDF_SYNTAX" with the string's position and the count) and
    // `document` is told of the repair. A null stream throws
    // "PDL::ERR_WRONG_PARAM".
    Reader(IO::InputStream::ConstPtr stream, const ObjectSource* document, PDFVersion version, bool strict);
    virtual ~Reader();

    std::int64_t GetStreamPos() const { return m_Position; }
    // Accepts 0 <= position < length, else "PDL::ERR_OUT_OF_RANGE" and the
    // position stays.
    void SetStreamPos(std::int64_t position);

    // The next object; at the end of the input "PDL::ERR_OBJECT_NOT_FOUND".
    // With `skeleton`, strings keep no bytes and stream data is not read (the
    // position stays at the white-space byte after "stream").
    // `foldReferences` makes "N G R" at this level one reference; array
    // elements and dictionary values are always folded.
    ObjectPtr Read(bool skeleton, bool foldReferences);
    // As Read, but a null pointer at the end of the input.
    ObjectPtr TryRead(bool skeleton, bool foldReferences);

    // Objects read from now on come from `pool` (null: each is allocated);
    // the pool must outlive the reads.
    void SetPool(ObjectPool* pool) { m_Pool = pool; }

private:
    // A new object in the state of Object(): from the pool when one is set.
    ObjectPtr NewObject();
    ObjectPtr MakeKeyword(const char* text);
    // A string object that takes the bytes over, leaving `bytes` empty.
    ObjectPtr TakeString(std::string& bytes);
    // `depth` counts the objects on the path down to the one being read,
    // that one included.
    ObjectPtr ReadRecursively(bool skeleton, bool foldReferences, unsigned int depth);
    ObjectPtr NameContext();
    ObjectPtr DictionaryOrStreamContext(bool skeleton, unsigned int depth);
    void StreamContext(Object& object, bool skeleton);
    ObjectPtr LiteralStringContext(bool skeleton);
    ObjectPtr HexStringContext(bool skeleton);
    ObjectPtr ArrayContext(bool skeleton, unsigned int depth);
    // Moves past the array or dictionary that begins at `start` (after white
    // space) without building it; false, the position unchanged, when there
    // is none, or it does not end before the input does or at or after
    // `reached`.
    bool SkipNestedValue(std::int64_t start, std::int64_t reached);
    // Generation digits of a reference; false (never throws for lack of
    // input) when there are none or the byte after them is neither white
    // space nor a delimiter.
    bool ReadObjectAsUnsignedInt(std::string& digits);
    // Folds "G R" after the object number `number`; on failure the position
    // is back where it was and the result is null.
    ObjectPtr TryFoldReference(const std::string& number);
    // The stream's "Length" value as a number, following a reference.
    ObjectPtr ResolveLength(const ObjectPtr& length);
    // Finds "endstream" from `dataStart` and takes the data before it; when
    // there is none, strict reading fails, lenient reading takes the data as
    // TakeUnendedData does. `declared` is the stream's length, -1 when it is
    // of no use.
    void SearchEndstream(Object& object, std::int64_t dataStart, std::int64_t declared);
    // The data of a stream that has no "endstream", with a warning
    // ("PDL::ERR_PDF_STRUCTURE" with the data's position).
    void TakeUnendedData(Object& object, std::int64_t dataStart, std::int64_t declared);
    // The byte at `position`: straight from the string when the input is a
    // string in memory, else (and for a position outside the input, which
    // the stream refuses) from the stream.
    char At(std::int64_t position) const
    {
        if (m_Bytes && position >= 0 && static_cast<std::uint64_t>(position) < m_Bytes->size())
            return (*m_Bytes)[static_cast<std::size_t>(position)];
        if (position >= m_BlockStart && position < m_BlockEnd)
            return m_Block[position - m_BlockStart];
        return Fill(position);
    }
    // Loads the block from `position` on; the byte there.
    char Fill(std::int64_t position) const;

    IO::InputStream::ConstPtr m_Stream;
    // The string behind m_Stream when it reads one, else null.
    const std::string* m_Bytes;
    std::int64_t m_Position;
    const ObjectSource* m_Document;
    PDFVersion m_Version;
    bool m_Strict;
    ObjectPool* m_Pool = nullptr;
    // Bytes of the stream from m_BlockStart to m_BlockEnd, for the read under
    // way only: each read starts with an empty block.
    static constexpr std::size_t kBlockSize = 512;
    mutable char m_Block[kBlockSize];
    mutable std::int64_t m_BlockStart = 0;
    mutable std::int64_t m_BlockEnd = 0;
    // Set where the nesting bound stopped the read under way, at
    // m_TooDeepAt; cleared by the dictionary that handles it.
    bool m_TooDeep = false;
    std::int64_t m_TooDeepAt = 0;
    // Entries the read under way left out for their nesting.
    unsigned int m_EntriesLeftOut = 0;
    // Arrays and dictionaries open on the path of the read under way: a
    // closer of the other kind met inside one ends it when it closes one of
    // those around it, and closes nothing otherwise (lenient reading).
    unsigned int m_OpenArrays = 0;
    unsigned int m_OpenDictionaries = 0;
    // Warns of a closer at `position` that did not close what it met, and
    // tells the document that the object read was repaired.
    void ReportStrayCloser(std::int64_t position) const;
    // A "]" just read inside a dictionary: warns, and tells whether it ends
    // the dictionary (an array around is open and is given the "]").
    bool EndsAtStrayArrayCloser();
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
