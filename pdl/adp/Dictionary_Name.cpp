#include "pdl/adp/Dictionary_Name.h"

#include "pdl/adp/Destination.h"
#include "pdl/adp/Dictionary_Action.h"
#include "pdl/adp/Dictionary_Destination.h"
#include "pdl/adp/Dictionary_FileSpecification.h"
#include "pdl/adp/Dictionary_Page.h"
#include "pdl/adp/Dictionary_Rendition.h"
#include "pdl/adp/Dictionary_Slideshow.h"
#include "pdl/adp/Dictionary_WebCapture_ContentSet.h"
#include "pdl/adp/NameTree.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Stream_XObject_Form.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

PDL_ADP_SCHEMA(Dictionary_Name)
{
    return Schema<Self>()
        .Member("Dests", &Self::Dests)
        .Member("AP", &Self::AP)
        .Member("JavaScript", &Self::JavaScript)
        .Member("Pages", &Self::Pages)
        .Member("Templates", &Self::Templates)
        .Member("IDS", &Self::IDS)
        .Member("URLS", &Self::URLS)
        .Member("EmbeddedFiles", &Self::EmbeddedFiles)
        .Member("AlternatePresentations", &Self::AlternatePresentations)
        .Member("Renditions", &Self::Renditions);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
