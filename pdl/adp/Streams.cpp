/*
 * Gives streams that matter only for their data a typed form, either as plain bytes or as text.
 * Stream leaves its data undecoded when built, whereas TextStream must decode it at once to fill
 * its text, and on saving compares that text with the data to decide which of the two is written.
 */
#include "pdl/adp/Streams.h"

#include "pdl/adp/CreateHandle.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/TextCodecs.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

Stream::Stream() = default;

Stream::Stream(Document& document, const COS::ConstObjectPtr& object) : StreamBase(document, object) {}

Memory::SwapablePtr<Stream> Stream::Create(Document& document, const COS::ConstObjectPtr& object, bool resolve)
{
    return CreateHandle<Stream>(document, object, resolve, COS::Object::Stream);
}

TextStream::TextStream() = default;

TextStream::TextStream(Document& document, const COS::ConstObjectPtr& object) : StreamBase(document, object)
{
    // Strict decoding, so bad text makes construction fail; Get also runs the filter chain here.
    COS::TextStringDecode(m_Data.Get(), m_Text, true);
}

Memory::SwapablePtr<TextStream> TextStream::Create(Document& document, const COS::ConstObjectPtr& object,
                                                   bool resolve)
{
    return CreateHandle<TextStream>(document, object, resolve, COS::Object::Stream);
}

COS::ObjectPtr TextStream::SaveSerialize() const
{
    const COS::ObjectPtr object = StreamBase::SaveSerialize();
    // Text not changed since it was read keeps the data's bytes.
    std::u16string read;
    // Serialize replaces the data and filter entries the base has just written, so it must come
    // after the base call. m_Data itself is not changed.
    if (!COS::TextStringDecode(m_Data.Get(), read, false) || read != m_Text)
        StreamData(COS::TextStringEncode(m_Text)).Serialize(*object);
    return object;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
