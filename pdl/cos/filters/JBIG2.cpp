#include "pdl/cos/filters/JBIG2.h"

#include "pdl/cos/ObjectSource.h"
#include "pdl/cos/filters/FilterChain.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/cos/filters/Jbig2Stream.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

namespace {

const size_t kDotsPerMetre = 3800;

// Set while this thread decodes a globals stream: a globals stream that
// names globals again (itself, say) is refused instead of recursing.
thread_local bool l_DecodingGlobals = false;

class GlobalsScope {
public:
    GlobalsScope() { l_DecodingGlobals = true; }
    ~GlobalsScope() { l_DecodingGlobals = false; }
};

// The decoded bytes of the /JBIG2Globals stream, read before the scratch
// buffer is taken: decoding it may take the buffer itself.
std::string ReadGlobals(const Object& reference, const ObjectSource* source, bool strict, PDFVersion version)
{
    if (reference.type != Object::Reference || l_DecodingGlobals)
        PDL_THROW(ERR_PDF_STRUCTURE);
    const ObjectPtr globals = SourcePtr(source)->ReadIndirectObject(reference.id);
    if (!globals || globals->type != Object::Stream)
        PDL_THROW(ERR_PDF_STRUCTURE);
    GlobalsScope scope;
    DecodeFilterChain(*globals, source, strict, version);
    return globals->text;
}

// Copies the output of a run into `data`.
void AssignOutput(std::string& data, const ScratchBuffer& buffer, std::uint64_t length)
{
    if (length > buffer.Size())
        PDL_THROW(ERR_INCONSISTENCY);
    data.assign(reinterpret_cast<const char*>(buffer.Data()), static_cast<size_t>(length));
}

} // namespace

void JBIG2Decode(std::string& data, const ConstObjectPtr& parms, const ObjectSource* source, bool strict,
                 PDFVersion version)
{
    if (parms) {
        if (const ConstObjectPtr reference = parms->dictionary.Get("JBIG2Globals"))
            data.insert(0, ReadGlobals(*reference, source, strict, version));
    }

    ScratchBuffer buffer(0);
    Jbig2Stream stream(Jbig2Stream::InputPtr(new IO::ConstStringBuffer(data)),
                       Jbig2Stream::OutputPtr(new IO::MemBuffer(reinterpret_cast<char*>(buffer.Data()), buffer.Size())));
    stream.DocumentStart();
    stream.GetProperties();
    stream.SetInvert(true);
    stream.Decompress();
    stream.DocumentEnd();
    AssignOutput(data, buffer, stream.GetOutputLength());
}

void JBIG2Encode(std::string& data, ObjectPtr&, std::uint32_t width, std::uint32_t height,
                 std::uint8_t bitsPerComponent)
{
    const unsigned __int128 needed = static_cast<unsigned __int128>(width) * height * bitsPerComponent;
    if (static_cast<unsigned __int128>(data.size()) * 8 < needed)
        PDL_THROW(ERR_PDF_OBJECT_DAMAGED);

    ScratchBuffer buffer(0);
    Jbig2Stream stream(Jbig2Stream::InputPtr(new IO::ConstStringBuffer(data)),
                       Jbig2Stream::OutputPtr(new IO::MemBuffer(reinterpret_cast<char*>(buffer.Data()), buffer.Size())));
    stream.CompressStart();
    stream.SetWidth(width);
    stream.SetHeight(height);
    stream.SetDpmX(kDotsPerMetre);
    stream.SetDpmY(kDotsPerMetre);
    stream.SetInvert(true);
    stream.Compress();
    stream.CompressEnd();
    stream.Export();
    stream.DocumentEnd();
    AssignOutput(data, buffer, stream.GetOutputLength());
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
