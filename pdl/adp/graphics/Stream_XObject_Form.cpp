/*
 * Maps a form XObject to its class through a schema in which most entries go straight to a member.
 * The bounding box has its own reader and writer: the reader puts the corners in order, and the
 * writer tells a box left at zeros from one that was in the file but could not be read.
 */
#include "pdl/adp/graphics/Stream_XObject_Form.h"

#include <algorithm>

#include "pdl/adp/Date.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/catalog/Stream_Metadata.h"
#include "pdl/adp/graphics/Dictionary_GroupAttributes.h"
#include "pdl/adp/graphics/Dictionary_OPI_Version.h"
#include "pdl/adp/graphics/Dictionary_Reference.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/layers/Dictionary_OC_Membership.h"
#include "pdl/adp/pages/Dictionary_PagePiece.h"
#include "pdl/adp/pages/Dictionary_Resource.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

bool ReadBBox(Stream_XObject_Form& form, Document& document, const COS::ConstObjectPtr& value, bool)
{
    double corners[4];
    // The corners go to a local array first, so a failed read leaves BBox as it was.
    if (!GetArrayOfDouble(document, value, corners, 4, false))
        return false;
    // Any two opposite corners may be given: [100 200 0 50] becomes [0 50 100 200].
    form.BBox = {std::min(corners[0], corners[2]), std::min(corners[1], corners[3]),
                 std::max(corners[0], corners[2]), std::max(corners[1], corners[3])};
    return true;
}

// Always written, zeros included, unless a box that could not be read is
// kept: that one is written back instead.
COS::ObjectPtr WriteBBox(const Stream_XObject_Form& form)
{
    static const std::array<double, 4> unset = {0, 0, 0, 0};
    // Both tests are needed. With zeros and no kept entry the box is written as four zeros; once a
    // caller sets a real box, that one is written even though the unreadable entry is still held.
    if (form.BBox == unset && form.m_OtherEntries.Get("BBox"))
        return COS::ObjectPtr();
    return MakeArrayOfDouble(form.BBox.data(), 4);
}

} // namespace

PDL_ADP_SCHEMA(Stream_XObject_Form)
{
    return Schema<Self>()
        .Type({"XObject", "Xobject"})
        .Names("Subtype", {"Form"})
        .Member("FormType", &Self::FormType)
        .Custom("BBox", ReadBBox, WriteBBox)
        .Member("Matrix", &Self::Matrix).OmitDefault()
        .Member("Resources", &Self::Resources)
        .Member("Group", &Self::Group)
        .Member("Ref", &Self::Ref)
        .Member("Metadata", &Self::Metadata)
        .Member("PieceInfo", &Self::PieceInfo)
        .Member("LastModified", &Self::LastModified)
        .Member("StructParent", &Self::StructParent)
        .Member("StructParents", &Self::StructParents)
        .Member("OPI", &Self::OPI)
        .Alternatives("OC", &Self::OCMembership, &Self::OCGroup)
        .Member("Name", &Self::Name);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
