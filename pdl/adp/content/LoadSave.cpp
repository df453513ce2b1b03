/*
 * Builds a chain of stages on the stack for each call and drives it with one Enumerate. Loading
 * pushes object-level operators, through an inline-image decoder where wanted, into a typed reader
 * that fills the consumer; saving pushes typed operators through a writer into an encoder or
 * straight into the target. A load that throws marks an Operators list, and both saves test that
 * mark before building a stage.
 */
#include "pdl/adp/content/LoadSave.h"

#include "pdl/adp/content/Reader.h"
#include "pdl/adp/content/Writer.h"
#include "pdl/cos/content/Decoder.h"
#include "pdl/cos/content/Encoder.h"
#include "pdl/cos/content/Reader.h"
#include "pdl/cos/content/Writer.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

namespace {

// Set while a Testing::WithoutOperandShortcut lives on the thread.
thread_local bool t_WithoutOperandShortcut = false;

template <class Run>
void Loading(Consumer& target, Run run)
{
    try {
        run();
    } catch (...) {
        // Any other consumer gives null here and gets no mark; the exception goes on either way.
        if (Operators* list = dynamic_cast<Operators*>(&target))
            list->Incomplete = true;
        throw;
    }
}

// Runs the read; the text object the reader began is ended also when the
// content breaks off, since what was read before is kept.
template <class Read>
void Finished(Reader& reader, Read read)
{
    try {
        read();
    } catch (...) {
        reader.Finish();
        throw;
    }
    // Outside the try block, so that an exception from this call does not lead to a second Finish.
    reader.Finish();
}

void CheckComplete(Container& source)
{
    const Operators* list = dynamic_cast<const Operators*>(&source);
    if (list && list->Incomplete)
        PDL_THROW(ERR_INCONSISTENCY);
}

} // namespace

void Load(boost::shared_ptr<const IO::InputStream> stream, PDFVersion version, bool strict, Consumer& target,
          bool wholeContent)
{
    Loading(target, [&] {
        COS::Content::Reader tokenizer(stream, version, strict);
        Reader reader(version, strict, target, wholeContent);
        if (!t_WithoutOperandShortcut)
            tokenizer.SetShortcut(&reader);
        COS::Content::Decoder decoder(version, strict, reader);
        Reader::Tap tap(reader, decoder);
        // Finished runs inside Loading: on a failure the reader is finished first, and the list is
        // marked afterwards.
        Finished(reader, [&] { tokenizer.Enumerate(tap); });
    });
}

void Load(COS::Content::Container& source, bool decodeInlineImages, PDFVersion version, bool strict,
          Consumer& target)
{
    Loading(target, [&] {
        Reader reader(version, strict, target);
        // Without decoding, the source feeds the reader directly, with neither decoder nor tap.
        if (!decodeInlineImages) {
            Finished(reader, [&] { source.Enumerate(reader); });
            return;
        }
        COS::Content::Decoder decoder(version, strict, reader);
        Reader::Tap tap(reader, decoder);
        Finished(reader, [&] { source.Enumerate(tap); });
    });
}

void Save(Container& source, PDFVersion version, const COS::Compression& compression,
          boost::shared_ptr<IO::Stream> stream, const std::string* text)
{
    CheckComplete(source);
    COS::Content::Writer output(stream, version);
    COS::Content::Encoder encoder(version, compression, output);
    Writer writer(encoder, output, text);
    source.Enumerate(writer);
    writer.Flush();
}

void Save(Container& source, bool encodeInlineImages, PDFVersion version, const COS::Compression& compression,
          COS::Content::Consumer& target)
{
    CheckComplete(source);
    if (!encodeInlineImages) {
        Writer writer(target);
        source.Enumerate(writer);
        return;
    }
    COS::Content::Encoder encoder(version, compression, target);
    Writer writer(encoder, &target);
    source.Enumerate(writer);
}

namespace Testing {

WithoutOperandShortcut::WithoutOperandShortcut() : m_Before(t_WithoutOperandShortcut)
{
    t_WithoutOperandShortcut = true;
}

// Restores the saved value instead of false: of two nested scopes the inner one saved true and
// leaves the flag set, and the outer one clears it. The flag is per thread, so a scope must end on
// the thread that began it.
WithoutOperandShortcut::~WithoutOperandShortcut() { t_WithoutOperandShortcut = m_Before; }

} // namespace Testing

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
