#pragma once
// The two entry points through which content is read and written: Load
// builds the chain tokenizer, inline-image decoder, typed reader for one call
// and runs it into a typed consumer (usually an empty Operators list); Save
// builds typed writer, inline-image encoder, content writer and runs a
// container through it. Every stage lives for the call only; the stages'
// errors pass through.
#include <string>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/content/Operators.h"
#include "pdl/cos/Compression.h"
#include "pdl/cos/PDFVersion.h"
#include "pdl/cos/content/Operator.h"
#include "pdl/io/Stream.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

// A load that fails part-way leaves the operators before the failure in the
// target; an Operators target is then marked Incomplete. `wholeContent`: the
// stream is the whole content of a page, a form, an appearance or a glyph,
// whose text outside BT ... ET is read as if BT had come first (Reader);
// pieces of content, such as a default appearance string, leave it false.
void Load(boost::shared_ptr<const IO::InputStream> stream, PDFVersion version, bool strict, Consumer& target,
          bool wholeContent = false);
void Load(COS::Content::Container& source, bool decodeInlineImages, PDFVersion version, bool strict,
          Consumer& target);

namespace Testing {

// While one lives on a thread, a Load of a stream on that thread reads every
// operator through the tokenizer and the operand objects, without the
// shortcut for operators of plain numbers or of one plain string: for the
// checks that compare the two. Scopes nest.
class WithoutOperandShortcut {
public:
    WithoutOperandShortcut();
    ~WithoutOperandShortcut();
    WithoutOperandShortcut(const WithoutOperandShortcut&) = delete;
    WithoutOperandShortcut& operator=(const WithoutOperandShortcut&) = delete;

private:
    bool m_Before;
};

} // namespace Testing

// Writes from the start of `stream`, which should be empty. With `text`,
// the text the operators were loaded from, those still carrying their
// source range are written as the bytes they were read from. An Operators
// source marked Incomplete: "PDL::ERR_INCONSISTENCY", nothing written.
void Save(Container& source, PDFVersion version, const COS::Compression& compression,
          boost::shared_ptr<IO::Stream> stream, const std::string* text = nullptr);
void Save(Container& source, bool encodeInlineImages, PDFVersion version, const COS::Compression& compression,
          COS::Content::Consumer& target);

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
