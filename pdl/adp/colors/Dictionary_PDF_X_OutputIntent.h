#pragma once
// One output intent dictionary (an element of the catalog's /OutputIntents).
// The destination profile is held as a plain stream whose bytes are never
// looked at.
#include <string>

#include "pdl/adp/TypedClass.h"
#include "pdl/adp/coding/ASCIIString.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Name;
class Stream;
class TextString;

class Dictionary_PDF_X_OutputIntent : public TypedDictionary<Dictionary_PDF_X_OutputIntent> {
    PDL_ADP_TYPED(Dictionary_PDF_X_OutputIntent)

    Memory::SwapablePtr<Name> Type;
    // Whatever subtype the file gives (GTS_PDFX, GTS_PDFA1, ...).
    Memory::SwapablePtr<Name> S;
    // A text string: its bytes as read (PDFDocEncoding, or UTF-16BE with its
    // byte-order mark); empty = unset.
    std::string OutputCondition;
    // Required ("PDL::ERR_PDF_STRUCTURE" when absent); written also when empty.
    ASCIIString OutputConditionIdentifier;
    // Empty = unset.
    ASCIIString RegistryName;
    Memory::SwapablePtr<TextString> Info;
    Memory::SwapablePtr<Stream> DestOutputProfile;
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
