#include "pdl/cos/content/Writer.h"

#include "pdl/cos/Object.h"
#include "pdl/cos/content/InlineImageSyntax.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Content {

namespace {

Object Keyword(const char* text)
{
    Object keyword;
    keyword.text = text;
    return keyword;
}

// Whether the first filter of the image is ASCIIHex or ASCII85.
bool IsASCIIEncoded(const Dictionary& image)
{
    ConstObjectPtr filter = image.Get("F");
    if (!filter)
        filter = image.Get("Filter");
    bool ascii, ascii85;
    FirstFilterEncoding(filter, ascii, ascii85);
    return ascii;
}

} // namespace

Writer::Writer(IO::Stream::Ptr stream, PDFVersion version) : m_Stream(stream), m_ObjectWriter(stream, version)
{
    m_ObjectWriter.SetStreamPos(0);
}

bool Writer::Consume(const Operator& op)
{
    if (op.Name == kInlineImageName) {
        WriteInlineImage(op);
        return true;
    }
    for (const ObjectPtr& operand : op.Operands) {
        if (!operand)
            PDL_THROW(ERR_INCONSISTENCY);
        m_ObjectWriter.Write(*operand, nullptr);
    }
    m_Keyword.text = op.Name;
    m_ObjectWriter.Write(m_Keyword, nullptr);
    return true;
}

void Writer::Put(const std::string& bytes)
{
    if (bytes.empty())
        return;
    const std::int64_t position = m_ObjectWriter.GetStreamPos();
    m_Stream->PutChars(position, bytes);
    m_ObjectWriter.SetStreamPos(position + static_cast<std::int64_t>(bytes.size()));
}

void Writer::PutBytes(const char* data, std::size_t size)
{
    if (size == 0)
        return;
    const std::int64_t position = m_ObjectWriter.GetStreamPos();
    m_Stream->PutChars(position, data, size);
    m_ObjectWriter.SetStreamPos(position + static_cast<std::int64_t>(size));
}

void Writer::WriteInlineImage(const Operator& op)
{
    if (op.Operands.size() != 2 || !op.Operands[0] || op.Operands[0]->type != Object::Dictionary ||
        !op.Operands[1] || op.Operands[1]->type != Object::String)
        PDL_THROW(ERR_WRONG_PARAM);
    const Dictionary& image = op.Operands[0]->dictionary;
    const std::string& data = op.Operands[1]->text;

    m_ObjectWriter.Write(Keyword("BI"), nullptr);
    for (std::size_t i = 0; i < image.Size(); ++i) {
        const Dictionary::DicItem& entry = image[i];
        m_ObjectWriter.Write(Object(entry.key, true), nullptr);
        m_ObjectWriter.Write(*entry.value, nullptr);
    }
    if (IsASCIIEncoded(image)) {
        // Text data belongs to the image from the byte after ID on, white
        // space included, so the separator is written only when the data
        // has none of its own; the same holds before EI. Data that ends in
        // EI gets none either: white space after it would make that EI the
        // end of the image, while EI directly after it does not.
        Put(!data.empty() && IsEIWhiteSpace(data.front()) ? "ID" : "ID ");
        Put(data);
        const bool endsInEI = data.size() >= 2 && data.compare(data.size() - 2, 2, "EI") == 0;
        if (data.empty() || (!IsEIWhiteSpace(data.back()) && !endsInEI))
            Put("\n");
    } else {
        m_ObjectWriter.Write(Keyword("ID"), nullptr);
        Put(data);
        Put("\n");
    }
    m_ObjectWriter.Write(Keyword("EI"), nullptr);
}

} // namespace Content
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
