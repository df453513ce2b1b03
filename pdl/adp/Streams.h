#pragma once
// Typed forms of streams whose only content is their data: Stream (the
// bytes) and TextStream (the bytes decoded as a text string).
#include <string>

#include "pdl/adp/Bases.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Stream : public StreamBase {
public:
    Stream();
    // A stream, else "PDL::ERR_PDF_SYNTAX".
    Stream(Document& document, const COS::ConstObjectPtr& object);
    ~Stream() override = default;

    static Memory::SwapablePtr<Stream> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve);
};

class TextStream : public StreamBase {
public:
    TextStream();
    // A stream whose data decodes strictly as a text string; otherwise
    // "PDL::ERR_PDF_SYNTAX" (also the errors of decoding the data).
    TextStream(Document& document, const COS::ConstObjectPtr& object);
    ~TextStream() override = default;

    static Memory::SwapablePtr<TextStream> Create(Document& document, const COS::ConstObjectPtr& object,
                                                  bool resolve);
    // The stream with its data as read while m_Text is still the text it
    // decodes to, else with m_Text encoded as its data.
    COS::ObjectPtr SaveSerialize() const override;

    std::u16string m_Text;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
