/*
 * Maps the keys of a page to its members, for reading and writing alike, and gives the scale to
 * use for its user unit. The schema also classifies the dictionary as a page within the page tree
 * group, the group that tree nodes are classified in too. Values stay as the file gave them;
 * EffectiveUserUnit corrects only what it returns.
 */
#include "pdl/adp/pages/Dictionary_Page.h"

#include <cmath>

#include "pdl/adp/Date.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/actions/Dictionary_AdditionalActions.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/catalog/Stream_Metadata.h"
#include "pdl/adp/colors/Dictionary_Separation.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Dictionary_GroupAttributes.h"
#include "pdl/adp/navigation/Dictionary_Bead.h"
#include "pdl/adp/navigation/Dictionary_NavigationNode.h"
#include "pdl/adp/navigation/Dictionary_Transition.h"
#include "pdl/adp/pages/Dictionary_BoxColorInformation.h"
#include "pdl/adp/pages/Dictionary_PagePiece.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/pages/Dictionary_Viewport.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

// Both tests are needed: zero, negatives and NaN fail the comparison, while infinity passes it and
// is stopped by isfinite. So 2.5 gives 2.5, and 0, -1 or infinity give 1. The member itself is not
// changed.
double Dictionary_Page::EffectiveUserUnit() const { return UserUnit > 0 && std::isfinite(UserUnit) ? UserUnit : 1.0; }

PDL_ADP_SCHEMA(Dictionary_Page)
{
    // OmitDefault applies to UserUnit alone, the member named just before it. A unit of 1 is left
    // out, while an odd one such as 0 differs from the default and so stays in the written page.
    return Schema<Self>()
        .Type({"Page"}, NameRule::Any, NameRule::Any)
        .Classify(DictionaryTypeGroup::PageTree, DictionaryType::Page, ERR_INCONSISTENCY)
        .Member("Parent", &Self::Parent)
        .Member("LastModified", &Self::LastModified)
        .Member("Resources", &Self::Resources)
        .Member("MediaBox", &Self::MediaBox)
        .Member("CropBox", &Self::CropBox)
        .Member("BleedBox", &Self::BleedBox)
        .Member("TrimBox", &Self::TrimBox)
        .Member("ArtBox", &Self::ArtBox)
        .Member("BoxColorInfo", &Self::BoxColorInfo)
        // The array wins when both are set.
        .Alternatives("Contents", &Self::ContentsArray, &Self::Contents)
        .Member("Rotate", &Self::Rotate)
        .Member("Group", &Self::Group)
        .Member("Thumb", &Self::Thumb)
        .Member("B", &Self::B)
        .Member("Dur", &Self::Dur)
        .Member("Trans", &Self::Trans)
        .Member("Annots", &Self::Annots)
        .Member("AA", &Self::AA)
        .Member("Metadata", &Self::Metadata)
        .Member("PieceInfo", &Self::PieceInfo)
        .Member("StructParents", &Self::StructParents)
        .Member("ID", &Self::ID)
        .Member("PZ", &Self::PZ)
        .Member("SeparationInfo", &Self::SeparationInfo)
        .Member("Tabs", &Self::Tabs)
        .Member("TemplateInstantiated", &Self::TemplateInstantiated)
        .Member("PresSteps", &Self::PresSteps)
        .Member("UserUnit", &Self::UserUnit).OmitDefault()
        .Member("VP", &Self::VP);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
