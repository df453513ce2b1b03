/*
 * Turns objects into text in memory and puts them at the end of a stream as indirect objects, and
 * gathers the texts of an object stream. Append and AppendBytes share one header builder, which
 * only reads the stream, so the position it gives holds as long as nothing else is written before
 * the header. The open object stream consists of its ID, the joined texts and the pairs of number
 * and offset. Open comes first, then Add, then Finish, which changes nothing, so ReadObject still
 * works until Close.
 */
#include "pdl/cos/save/ObjectWriter.h"

#include <boost/make_shared.hpp>

#include "pdl/cos/CharClasses.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/Writer.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

namespace {

// Room reserved for the text of an object.
const std::size_t kObjectTextReserve = 4096;

// Adds to what `text` already holds, which lets Append put the header in first.
void WriteText(std::string& text, const Object& object, PDFVersion version, Writer::NamesObject names,
               const void* context)
{
    Writer writer(boost::make_shared<IO::StringBuffer>(text), version);
    writer.SetReferenceCheck(names, context);
    writer.Write(object, nullptr);
}

// "N G obj", after a line break when the stream does not end in white space;
// `position` gets where the header starts.
std::string ObjectHeader(IO::Stream& stream, const ObjID& id, std::int64_t& position)
{
    // In a stream of 100 bytes ending in 'x', the two bytes of the line break come first and the
    // header starts at 102; in an empty stream it starts at 0.
    position = stream.GetLength();
    std::string text;
    text.reserve(kObjectTextReserve);
    if (position > 0 && !IsWhiteSpace(stream.GetChar(position - 1))) {
        text = "\r\n";
        position += 2;
    }
    text += std::to_string(id.objNo);
    text += ' ';
    text += std::to_string(id.genNo);
    text += " obj\r\n";
    return text;
}

} // namespace

std::string ObjectWriter::Serialize(const Object& object, PDFVersion version, Writer::NamesObject names,
                                    const void* context)
{
    std::string text;
    text.reserve(kObjectTextReserve);
    WriteText(text, object, version, names, context);
    return text;
}

void ObjectWriter::AppendLineBreak(IO::Stream& stream)
{
    const std::int64_t length = stream.GetLength();
    if (length > 0 && !IsWhiteSpace(stream.GetChar(length - 1)))
        stream.PutChars(length, "\r\n", 2);
}

std::int64_t ObjectWriter::Append(IO::Stream& stream, const ObjID& id, const Object& object, PDFVersion version,
                                  Writer::NamesObject names, const void* context)
{
    std::int64_t position;
    std::string text = ObjectHeader(stream, id, position);
    // A stream's text is its data and a little more: sized once, its data is
    // not moved again as the text grows.
    if (object.type == Object::Stream)
        text.reserve(object.text.size() + kObjectTextReserve);
    WriteText(text, object, version, names, context);
    text.append(kObjEnd, sizeof(kObjEnd) - 1);
    // The stream is first changed here, so an error thrown while serialising leaves it as it was.
    stream.PutChars(stream.GetLength(), text);
    return position;
}

std::int64_t ObjectWriter::AppendBytes(IO::Stream& stream, const ObjID& id, const std::string& bytes)
{
    std::int64_t position;
    std::string text = ObjectHeader(stream, id, position);
    // 4096 bytes still go out in one write; 4097 take three, each at the length the one before
    // left.
    if (bytes.size() <= kObjectTextReserve) {
        text += bytes;
        text.append(kObjEnd, sizeof(kObjEnd) - 1);
        stream.PutChars(stream.GetLength(), text);
        return position;
    }
    // A long text (a stream's data) goes to the stream as it is, not through
    // a copy joined to its header.
    stream.PutChars(stream.GetLength(), text);
    stream.PutChars(stream.GetLength(), bytes);
    stream.PutChars(stream.GetLength(), kObjEnd, sizeof(kObjEnd) - 1);
    return position;
}

void ObjectWriter::Open(const ObjID& id)
{
    m_ID = id;
    m_Data.clear();
    m_Pairs.clear();
}

void ObjectWriter::Close()
{
    m_ID = ObjID();
    // The swap releases the memory, which clear() need not do.
    std::string().swap(m_Data);
    m_Pairs.clear();
}

std::uint32_t ObjectWriter::Add(ObjNo objNo, const std::string& text)
{
    const std::uint32_t index = GetCount();
    // The offset is taken before the text is added and counts from the first text. No separator is
    // put in: texts that need one must bring it.
    m_Pairs.push_back(std::make_pair(objNo, static_cast<std::int64_t>(m_Data.size())));
    m_Data += text;
    return index;
}

Object ObjectWriter::Finish() const
{
    std::string index;
    // Texts of 4 and 2 bytes for objects 7 and 9 give the index "7 0 9 4 ", so /N is 2 and /First
    // is 8, the index's own length.
    for (const std::pair<ObjNo, std::int64_t>& pair : m_Pairs) {
        index += std::to_string(pair.first);
        index += ' ';
        index += std::to_string(pair.second);
        index += ' ';
    }
    Object stream;
    stream.MakeStream(index + m_Data);
    stream.dictionary.Set("Type", ObjectPtr(new Object(std::string("ObjStm"), true)));
    stream.dictionary.Set("N", ObjectPtr(new Object(static_cast<long long>(m_Pairs.size()))));
    stream.dictionary.Set("First", ObjectPtr(new Object(static_cast<long long>(index.size()))));
    return stream;
}

ObjectPtr ObjectWriter::ReadObject(const CRTEntry& entry, bool skeleton, const ObjectSource* source,
                                   PDFVersion version, bool strict) const
{
    const IO::InputStream::ConstPtr data(new IO::ConstStringBuffer(m_Data));
    Reader reader(data, source, version, strict);
    reader.SetStreamPos(0);
    const std::uint32_t index = entry.GetIndex();
    if (index >= m_Pairs.size())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    // The index alone is not enough: the entry must also name the object number stored there.
    if (m_Pairs[index].first != entry.m_ID.objNo)
        PDL_THROW(ERR_PDF_SYNTAX);
    const std::int64_t position = m_Pairs[index].second;
    // Reached when empty text was added last, as its offset equals the data size.
    if (position >= static_cast<std::int64_t>(m_Data.size()))
        PDL_THROW(ERR_PDF_STRUCTURE);
    // The offset is used without /First because m_Data holds no index in front of the texts.
    reader.SetStreamPos(position);
    return reader.Read(skeleton, false);
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
