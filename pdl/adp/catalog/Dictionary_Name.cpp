#include "pdl/adp/catalog/Dictionary_Name.h"

#include "pdl/adp/Schema.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/multimedia/Dictionary_Rendition.h"
#include "pdl/adp/multimedia/Dictionary_Slideshow.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/navigation/Dictionary_Destination.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/trees/NameTree.h"
#include "pdl/adp/webcapture/Dictionary_WebCapture_ContentSet.h"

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
