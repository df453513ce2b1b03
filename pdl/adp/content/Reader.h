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
// In a whole content, text placed or shown outside BT ... ET is read as if
// BT had come first, as other readers draw it: a BT goes in before it and an
// ET where that text object ends, before the next operator that has no
// place in one (a path, a clip, an image, a form, a shading, a glyph metric,
// another BT), before the Q that closes a q made before it, or at the end of
// the content (Finish); the first of them in a content gives a warning
// ("PDL::ERR_PDF_STRUCTURE" with the operator's offset).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "pdl/adp/content/CTMTracker.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/cos/PDFVersion.h"
#include "pdl/cos/content/Operator.h"
#include "pdl/cos/content/Reader.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

class Reader : public COS::Content::Consumer, public COS::Content::Reader::Shortcut {
public:
    // Placed in front of the inline-image decoder that feeds a reader: shows
    // the reader every image as the stream spelled it, so that it can be
    // written back unchanged, and outside strict mode hands an image that
    // cannot be decoded on as it is.
    class Tap : public COS::Content::Consumer {
    public:
        Tap(Reader& reader, COS::Content::Consumer& decoder) : m_Reader(reader), m_Decoder(decoder) {}
        bool Consume(const COS::Content::Operator& op) override;
    // Ends the text object that Consume began for text outside BT ... ET,
    // when one is open; called once the content has been read.
    void Finish();

    private:
        Reader& m_Reader;
        COS::Content::Consumer& m_Decoder;
    };

    // The target must outlive the reader. `wholeContent`: the operators are
    // a whole content (see above), not strict.
    Reader(PDFVersion version, bool strict, Content::Consumer& target, bool wholeContent = false);
    virtual ~Reader() = default;

    // True when the target answered true for at least one of the typed
    // operators. Strict mode: an unknown keyword outside BX ... EX:
    // "PDL::ERR_PDF_STREAM_CORRUPTED"; the factory's errors pass on.
    bool Consume(const COS::Content::Operator& op) override;
    // Consume, an inline image's samples moved into its typed operator.
    bool ConsumeExpiring(COS::Content::Operator& op) override;
    // Takes an operator of number operands whose class is made from numbers
    // (PlainOperators.h) and passes on the operator that Consume would make
    // of it, without its object-level form.
    bool Take(const char* keyword, std::size_t length, const double* numbers, std::size_t count,
              std::int64_t begin, std::int64_t end, bool& goOn) override;
    // Takes a Tj of one plain string and passes on the TJ that Consume
    // would make of it.
    bool TakeString(const char* keyword, std::size_t length, const char* bytes, std::size_t size,
                    std::int64_t begin, std::int64_t end, bool& goOn) override;
    // Ends the text object that Consume began for text outside BT ... ET,
    // when one is open; called once the content has been read.
    void Finish();

    const PDFVersion Version;
    const bool Strict;
    const bool WholeContent;
    std::int32_t CompatibilityDepth = 0;
    CTMTracker CTM;
    Content::Consumer& Target;

private:
    // Consume; `expiring`, when not null, is `op`, whose operands may be taken.
    bool Read(const COS::Content::Operator& op, COS::Content::Operator* expiring);
    // Typed operators for `op`; outside strict mode an unknown operator when
    // its class refuses it. False when they stand for a mended `op`. The
    // samples of an inline image that is `expiring` move into its typed
    // operator.
    bool Build(const COS::Content::Operator& op, COS::Content::Operator* expiring,
               std::vector<std::unique_ptr<Operator>>& operators) const;
    void Track(Operator& op);
    // Puts in the BT or ET that text outside BT ... ET needs before `op`;
    // `offset` is where `op` was read.
    void KeepTextObject(const Operator& op, std::int64_t offset);
    // Hands on an operator the reader made itself.
    void Emit(std::unique_ptr<Operator> op);
    // Follows and hands on a typed operator read at `offset`; the target's
    // answer.
    bool Pass(std::unique_ptr<Operator>& typed, std::int64_t offset);

    // The target when it is an operator list, which takes the operators
    // over instead of copying them.
    Operators* const m_List;
    // The typed operators of the operator being read; kept for its storage.
    std::vector<std::unique_ptr<Operator>> m_Operators;
    // Set by a Tap while it hands on an inline image.
    const COS::Content::Operator* m_Spelled = nullptr;
    bool m_Undecodable = false;
    bool m_Reached = false;
    // Between BT and ET, and in a text object begun for text outside one,
    // at the depth of saved states where it began.
    bool m_InTextObject = false;
    bool m_TextObjectBegun = false;
    bool m_TextObjectWarned = false;
    std::uint32_t m_SavedDepth = 0;
    std::uint32_t m_TextObjectDepth = 0;
};

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
