#pragma once
// A file specification with an embedded file stream that the document core
// makes outside the embedded-file name tree, such as the file of a
// file-attachment annotation.
#include <string>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_FileSpecification;
}

namespace DAL {

class Core;

class EmbeddedFile {
public:
    typedef boost::shared_ptr<EmbeddedFile> Ptr;

    EmbeddedFile(ADP::Memory::SwapablePtr<ADP::Dictionary_FileSpecification> fileSpecification,
                 boost::shared_ptr<Core> core);

    // Sets the /Subtype of the /EF /F stream to a name of exactly these
    // bytes. No file specification, or no /EF: "PDL::ERR_OBJECT_NOT_FOUND"; a
    // NUL byte: "PDL::ERR_WRONG_PARAM".
    void SetMIMEMediaType(const std::string& type);

    const boost::shared_ptr<Core> m_Core;
    const ADP::Memory::SwapablePtr<ADP::Dictionary_FileSpecification> m_FileSpecification;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
