#pragma once
// Writing indirect objects at the end of a stream, and the object stream
// being filled during a save. An object's text is serialised in memory and
// appended with one write: "N G obj", the text, "endobj", after a line break
// when the stream does not end in white space. The open object stream
// collects texts and their (number, offset) pairs until it is finished. The
// writer also keeps the save's settings: the compression of the streams it
// writes and whether it writes the header again.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pdl/cos/Compression.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/PDFVersion.h"
#include "pdl/cos/Writer.h"
#include "pdl/cos/xref/CRTEntry.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

class ObjectSource;

class ObjectWriter {
public:
    // The object's text as the syntax writer makes it for `version`; with
    // `names`, references for which it says false are written as null
    // (Writer::SetReferenceCheck).
    static std::string Serialize(const Object& object, PDFVersion version, Writer::NamesObject names = nullptr,
                                 const void* context = nullptr);
    // Appends "\r\n" when the stream does not end in white space.
    static void AppendLineBreak(IO::Stream& stream);
    // Appends the object as an indirect object, references checked as by
    // Serialize; returns where its header starts.
    static std::int64_t Append(IO::Stream& stream, const ObjID& id, const Object& object, PDFVersion version,
                               Writer::NamesObject names = nullptr, const void* context = nullptr);
    // The same for an object given as the bytes between "obj" and "endobj".
    static std::int64_t AppendBytes(IO::Stream& stream, const ObjID& id, const std::string& bytes);

    // --- the open object stream ---

    bool IsOpen() const { return m_ID.objNo != 0; }
    const ObjID& GetStreamID() const { return m_ID; }
    // Whether the object stream being filled is `container`.
    bool Fills(ObjNo container) const { return IsOpen() && container == m_ID.objNo; }
    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(m_Pairs.size()); }
    // Opens an empty object stream under `id`.
    void Open(const ObjID& id);
    void Close();
    // Adds an object's text; returns its index in the stream.
    std::uint32_t Add(ObjNo objNo, const std::string& text);
    // The stream to write: /Type /ObjStm, /N and /First, its data the
    // index of numbers and offsets followed by the texts.
    Object Finish() const;
    // The object the entry places at its index of the open stream, read
    // from memory; errors as an object stream read from the file gives them.
    ObjectPtr ReadObject(const CRTEntry& entry, bool skeleton, const ObjectSource* source, PDFVersion version,
                         bool strict) const;

    // --- the save's settings ---

    // The compression of the streams a save writes (StreamEncoding.cpp).
    const Compression& GetCompression() const { return m_Compression; }
    void SetCompression(const Compression& compression) { m_Compression = compression; }
    // The next save writes a header at offset 0: an opened file's own lies
    // later.
    bool RewritesHeader() const { return m_RewriteHeader; }
    void SetRewriteHeader(bool rewrite) { m_RewriteHeader = rewrite; }

private:
    ObjID m_ID;
    std::string m_Data;
    std::vector<std::pair<ObjNo, std::int64_t>> m_Pairs;
    Compression m_Compression;
    bool m_RewriteHeader = false;
};

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
