#pragma once
// Writer of PDF object syntax: writes one COS::Object at a time into a byte
// stream at a position it keeps itself, and reports where each object landed.
// Every object, nested ones included, is followed by exactly one space; the
// parser (COS::Reader) reads the output back to an equal object.
#include <cstdint>
#include <string>

#include "pdl/cos/Object.h"
#include "pdl/cos/PDFVersion.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

// What follows the version in a file's first line: a line of bytes above 127,
// which marks the file as binary; and what ends an indirect object.
const char kHeaderTail[] = "\r\n%\xE2\xE3\xCF\xD3\r\n";
// The bytes of a header the writer puts first: "%PDF-1.x" and its tail.
const std::int64_t kHeaderSize = 8 + sizeof(kHeaderTail) - 1;
const char kObjEnd[] = "\r\nendobj\r\n";

class Writer {
public:
    // Learns where objects were written, e.g. to patch a signature's bytes
    // after the file is complete.
    class Tracker {
    public:
        // Called after `object` (the address given to the writer) was written
        // completely: `start` is its first byte, `length` its size without the
        // space that follows it. Nested values come before their container;
        // dictionary keys and a stream's written "Length" are not reported.
        virtual void Track(const Object& object, long long start, long long length) = 0;

    protected:
        ~Tracker() = default;
    };

    // Tells whether a reference names an object; `context` is the caller's.
    typedef bool (*NamesObject)(const void* context, const ObjID& id);

    // Appends: the position starts at the stream's length. `version` 0..7 is
    // PDF 1.0..1.7; names with white-space or delimiter bytes need 1.2. A null
    // stream throws "PDL::ERR_WRONG_PARAM".
    Writer(IO::Stream::Ptr stream, PDFVersion version);
    virtual ~Writer();

    std::int64_t GetStreamPos() const { return m_Position; }
    // Any position from 0 on, also past the stream's end; a negative one
    // throws "PDL::ERR_OUT_OF_RANGE".
    void SetStreamPos(std::int64_t position);

    // Writes the object at the position and advances past it. A failure part
    // way leaves the bytes written so far, with the position after them.
    void Write(const Object& object, Tracker* tracker);
    // From now on a reference for which `names` says false is written as
    // null, and a dictionary entry of one is left out, as a reader takes a
    // reference to nothing; null `names` writes every reference.
    void SetReferenceCheck(NamesObject names, const void* context)
    {
        m_Names = names;
        m_NamesContext = context;
    }

private:
    // `depth` counts the objects on the path down to this one, itself included.
    void WriteRecursively(const Object& object, Tracker* tracker, unsigned int depth);
    // `value` is a reference that the check says names nothing.
    bool NamesNothing(const Object& value) const
    {
        return m_Names && value.type == Object::Reference && !m_Names(m_NamesContext, value.id);
    }
    // Entries in order, null values and references to nothing left out;
    // `skipLength` leaves out "Length".
    void WriteEntries(const Dictionary& dictionary, Tracker* tracker, unsigned int depth, bool skipLength);
    void WriteName(const std::string& name);
    void WriteString(const std::string& bytes);
    void Put(const std::string& piece);
    void Put(const char* data, size_t count);

    IO::Stream::Ptr m_Stream;
    std::int64_t m_Position;
    PDFVersion m_Version;
    NamesObject m_Names = nullptr;
    const void* m_NamesContext = nullptr;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
