/*
 * Holds a file specification together with its core and sets the media type of the embedded file
 * stream.
 */
#include "pdl/dal/EmbeddedFile.h"

#include "pdl/adp/files/Dictionary_EmbeddedFileStreams.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/files/Stream_File.h"
#include "pdl/adp/Values.h"
#include "pdl/cos/Object.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

// Nothing is checked here; an empty file specification is accepted and shows only when
// SetMIMEMediaType throws.
EmbeddedFile::EmbeddedFile(ADP::Memory::SwapablePtr<ADP::Dictionary_FileSpecification> fileSpecification,
                           boost::shared_ptr<Core> core)
    : m_Core(core), m_FileSpecification(fileSpecification)
{
}

void EmbeddedFile::SetMIMEMediaType(const std::string& type)
{
    if (m_FileSpecification.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    const ADP::Memory::SwapablePtr<ADP::Dictionary_EmbeddedFileStreams> streams = m_FileSpecification->EF;
    if (streams.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    // Tested before the stream is marked, so a refused type leaves it unmarked and its old subtype
    // in place.
    if (!COS::Object::IsValidName(type))
        PDL_THROW(ERR_WRONG_PARAM);
    ADP::Memory::SwapablePtr<ADP::Stream_File> stream = streams->F;
    // Marked so that a save after an earlier one still writes the change.
    stream.MarkModified();
    // A new name object replaces any earlier subtype.
    stream->Subtype.Reset(new ADP::Name(type));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
