#pragma once
// The content-stream tokenizer: reads the objects of a content stream with
// the object parser and hands them to a consumer grouped under the keyword
// that ends them. Every keyword ends an operator except "BI", which opens an
// inline image: BI, its dictionary, ID, the data and EI become one operator
// "BI ID EI" (Operator.h). The image data is not parsed; its end is found by
// a forward search for EI, and for filtered binary data of a known size that
// ends right before EI by decoding it.
#include <cstddef>
#include <cstdint>
#include <string>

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
    // The most operands an operator offered to a shortcut has.
    static const std::size_t kShortcutOperands = 6;

    // Offered, where an operator begins in content held as a string in
    // memory, every operator spelled by at most kShortcutOperands plain
    // numbers (CharClasses.h) and a keyword (a token that is neither a
    // number, a boolean, null nor BI), with nothing else between them but
    // white space: a consumer that makes its own operators from such values
    // is spared the operand objects.
    class Shortcut {
    public:
        // True when the shortcut took the operator `keyword` with the values
        // `numbers` (as Object::ToDouble gives them), spelled by the bytes
        // [begin, end), and handed on what it stands for itself; `goOn` is
        // then the answer of Consumer::Consume. False leaves the operator to
        // the tokenizer, which reads it as it reads any other.
        virtual bool Take(const char* keyword, std::size_t length, const double* numbers, std::size_t count,
                          std::int64_t begin, std::int64_t end, bool& goOn) = 0;
        // The same for an operator spelled by one literal string of plain
        // bytes (none of the backslash, parentheses and carriage return,
        // which the object parser would change or nest) and a keyword:
        // `bytes` are the string's, as the parser would give them. False,
        // what a consumer that makes no such operators answers, leaves it
        // to the tokenizer.
        virtual bool TakeString(const char* keyword, std::size_t length, const char* bytes, std::size_t size,
                                std::int64_t begin, std::int64_t end, bool& goOn)
        {
            return false;
        }

    protected:
        ~Shortcut() = default;
    };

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

    // Null for none; it must outlive the enumerations it serves.
    void SetShortcut(Shortcut* shortcut) { m_Shortcut = shortcut; }

private:
    // Offers the operator that begins at `begin` to the shortcut: the
    // position after it when taken, else `begin`.
    std::int64_t TryShortcut(std::int64_t begin, bool& goOn);
    // The same for a string operand that opens at `open` (its parenthesis).
    std::int64_t TryStringShortcut(std::int64_t begin, std::size_t open, bool& goOn);

    // Completes `op` with the image whose BI was just read; returns the
    // position after its EI.
    std::int64_t ReadInlineImage(Operator& op);
    // The next object, or null at the end of the data.
    ObjectPtr ReadObject(std::int64_t length);

    IO::InputStream::ConstPtr m_Stream;
    // The string behind m_Stream when it reads one, else null.
    const std::string* m_Bytes = nullptr;
    Shortcut* m_Shortcut = nullptr;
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
