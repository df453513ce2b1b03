#pragma once
// The content-stream tokenizer: reads the objects of a content stream with
// the object parser and hands them to a consumer grouped under the keyword
// that ends them. Every keyword ends an operator except "BI", which opens an
// inline image: BI, its dictionary, ID, the data and EI become one operator
// "BI ID EI" (Operator.h). The image data is not parsed; its end is found by
// a forward search for EI, and for filtered binary data of a known size that
// ends right before EI by decoding it.
#include <cstdint>

#include "pdl/cos/ObjectPool.h"
#include "pdl/cos/PDFVersion.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/content/Operator.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Content {

class Reader : public Container {
public:
    // `version` and `strict` serve the object parser; outside strict mode
    // the reader also steps over object syntax it cannot parse (a lone ">",
    // a string left open at the end) instead of failing: the bytes of the
    // broken token are skipped, and at the end of the data the operands
    // still pending are dropped. Every operator handed over carries the
    // byte range it was read from (Operator.h). A null stream:
    // "PDL::ERR_WRONG_PARAM".
    Reader(IO::InputStream::ConstPtr stream, PDFVersion version, bool strict);
    virtual ~Reader() = default;

    // Reads the whole stream from its start; may be called again.
    //
    // Errors: operands before BI, an EI-less image and a bad filter or size
    // entry of an image: "PDL::ERR_PDF_SYNTAX" or
    // "PDL::ERR_PDF_STREAM_CORRUPTED"; image data of no byte:
    // "PDL::ERR_WRONG_PARAM"; a stream ending inside an image dictionary:
    // "PDL::ERR_OBJECT_NOT_FOUND"; malformed objects as the parser reports
    // them. Operators handed over before stay handed over.
    void Enumerate(Consumer& consumer) override;

private:
    // Completes `op` with the image whose BI was just read; returns the
    // position after its EI.
    std::int64_t ReadInlineImage(Operator& op);
    // The next object, or null at the end of the data.
    ObjectPtr ReadObject(std::int64_t length);

    IO::InputStream::ConstPtr m_Stream;
    // The operands of an operator are given back here once the consumer has
    // had it, and the parser makes the next ones from them.
    ObjectPool m_Pool;
    COS::Reader m_ObjectReader;
    PDFVersion m_Version;
    bool m_Strict;
    // Broken syntax was stepped over since the last operator ended.
    bool m_SteppedOver = false;
};

} // namespace Content
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
