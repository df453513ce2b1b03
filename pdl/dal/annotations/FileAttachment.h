#pragma once
// A file-attachment annotation: an icon holding an embedded file.
#include "pdl/dal/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class FileAttachment : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<FileAttachment> Ptr;
    typedef boost::shared_ptr<const FileAttachment> ConstPtr;

    // Wraps an existing FileAttachment dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    FileAttachment(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    FileAttachment() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
