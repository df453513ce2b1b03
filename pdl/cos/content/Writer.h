#pragma once
// The content-stream writer: writes each operator it is given as content
// syntax, operands then keyword, every token followed by one space and no
// line break between operators. An inline image is written as BI, its
// entries, ID, one white-space byte, its data, one line feed and EI; the
// tokenizer (Reader.h) takes exactly that white space off again, so data
// keeps its length from one save to the next.
#include <cstddef>
#include <cstdint>

#include "pdl/cos/PDFVersion.h"
#include "pdl/cos/Writer.h"
#include "pdl/cos/content/Operator.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Content {

class Writer : public Consumer {
public:
    // Writes from position 0 on, over what the stream holds; nothing shortens
    // it. `version` serves the name escapes of the object writer. A null
    // stream: "PDL::ERR_WRONG_PARAM".
    Writer(IO::Stream::Ptr stream, PDFVersion version);
    virtual ~Writer() = default;

    // Always true. A null operand: "PDL::ERR_INCONSISTENCY"; an inline image
    // without a dictionary and a string operand: "PDL::ERR_WRONG_PARAM"; an
    // image filter entry that is neither a name nor an array:
    // "PDL::ERR_PDF_SYNTAX"; objects the object writer refuses as it reports
    // them. What was written before a failure stays.
    bool Consume(const Operator& op) override;

    // Writes the bytes as they stand, for content spliced in unchanged.
    void PutBytes(const char* data, std::size_t size);

private:
    void WriteInlineImage(const Operator& op);
    void Put(const std::string& bytes);

    IO::Stream::Ptr m_Stream;
    COS::Writer m_ObjectWriter;
    // The keyword of each operator, made once for the whole stream.
    Object m_Keyword;
};

} // namespace Content
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
