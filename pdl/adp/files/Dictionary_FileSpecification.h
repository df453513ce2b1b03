#pragma once
// A file specification dictionary: the file's names (portable, Unicode and
// per platform, the byte strings as stored), its identifiers, its embedded
// file streams (/EF) and related files (/RF), and a description. A file
// specification given as a plain string is not this class.
#include <array>
#include <string>

#include "pdl/adp/Strings.h"
#include "pdl/adp/TypedClass.h"
#include "pdl/cos/CharClasses.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_EmbeddedFileStreams;
class Dictionary_RelatedFiles;

class Dictionary_FileSpecification : public TypedDictionary<Dictionary_FileSpecification> {
    PDL_ADP_TYPED(Dictionary_FileSpecification)

    // The file system, such as "URL"; empty writes nothing.
    COS::NameString FS;
    std::string F;
    TextString UF;
    std::string DOS;
    std::string Mac;
    std::string Unix;
    // The two file identifiers; written when either is set.
    std::array<std::string, 2> ID;
    // Volatile: true is written, false never.
    bool V = false;
    Memory::SwapablePtr<Dictionary_EmbeddedFileStreams> EF;
    Memory::SwapablePtr<Dictionary_RelatedFiles> RF;
    TextString Desc;
};

typedef Dictionary_FileSpecification::Ptr Dictionary_FileSpecificationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
