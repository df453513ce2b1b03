#pragma once
// The typed reader: turns each object-level operator into its typed
// operators through the factory, follows q, Q and cm to keep the current
// transformation matrix and BX ... EX to know where unknown keywords are
// allowed in strict mode, stamps every painting operator with the matrix in
// effect, and hands the typed operators on.
//
// Outside strict mode one malformed operator never loses the content: an
// operator whose operands its class refuses is kept as an unknown operator
// with its keyword and operands as read (an inline image as the stream
// spelled it, also when its data cannot be decoded), and written back so.
#include <cstdint>
#include <vector>

#include "pdl/adp/content/CTMTracker.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/cos/PDFVersion.h"
#include "pdl/cos/content/Operator.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

class Reader : public COS::Content::Consumer {
public:
    // Placed in front of the inline-image decoder that feeds a reader: shows
    // the reader every image as the stream spelled it, so that it can be
    // written back unchanged, and outside strict mode hands an image that
    // cannot be decoded on as it is.
    class Tap : public COS::Content::Consumer {
    public:
        Tap(Reader& reader, COS::Content::Consumer& decoder) : m_Reader(reader), m_Decoder(decoder) {}
        bool Consume(const COS::Content::Operator& op) override;

    private:
        Reader& m_Reader;
        COS::Content::Consumer& m_Decoder;
    };

    // The target must outlive the reader.
    Reader(PDFVersion version, bool strict, Content::Consumer& target);
    virtual ~Reader() = default;

    // True when the target answered true for at least one of the typed
    // operators. Strict mode: an unknown keyword outside BX ... EX:
    // "PDL::ERR_PDF_STREAM_CORRUPTED"; the factory's errors pass on.
    bool Consume(const COS::Content::Operator& op) override;

    const PDFVersion Version;
    const bool Strict;
    std::int32_t CompatibilityDepth = 0;
    CTMTracker CTM;
    Content::Consumer& Target;

private:
    // Typed operators for `op`; outside strict mode an unknown operator when
    // its class refuses it. False when they stand for a mended `op`.
    bool Build(const COS::Content::Operator& op, std::vector<std::unique_ptr<Operator>>& operators) const;
    void Track(Operator& op);

    // The target when it is an operator list, which takes the operators
    // over instead of copying them.
    Operators* const m_List;
    // The typed operators of the operator being read; kept for its storage.
    std::vector<std::unique_ptr<Operator>> m_Operators;
    // Set by a Tap while it hands on an inline image.
    const COS::Content::Operator* m_Spelled = nullptr;
    bool m_Undecodable = false;
    bool m_Reached = false;
};

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
