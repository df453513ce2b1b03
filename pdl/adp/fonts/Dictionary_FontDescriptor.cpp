#include "pdl/adp/fonts/Dictionary_FontDescriptor.h"

#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/adp/fonts/Dictionary_FontDescriptor_CIDFonts_Style.h"
#include "pdl/adp/fonts/Stream_FontFile.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

std::array<double, 4> DescriptorBoxCorners(const Memory::SwapablePtr<Rectangle>& handle)
{
    const Memory::SwapablePtr<Rectangle> box = handle;
    return {{box->m_LowerLeftX.GetAsDouble(), box->m_LowerLeftY.GetAsDouble(), box->m_UpperRightX.GetAsDouble(),
             box->m_UpperRightY.GetAsDouble()}};
}

// As a member reads it; an array of four direct numbers is kept beside it.
bool ReadDescriptorBox(Dictionary_FontDescriptor& descriptor, Document& document, const COS::ConstObjectPtr& value,
                       bool)
{
    descriptor.FontBBox = Rectangle::Create(document, value, false);
    if (descriptor.FontBBox.IsEmpty())
        return false;
    bool direct = value->type == COS::Object::Array && value->array.Size() == 4;
    for (std::size_t i = 0; direct && i < 4; ++i)
        direct = value->array[i] && value->array[i]->type == COS::Object::Numeric;
    if (direct)
        descriptor.FontBBox_AsRead.Keep(value, DescriptorBoxCorners(descriptor.FontBBox));
    return true;
}

COS::ObjectPtr WriteDescriptorBox(const Dictionary_FontDescriptor& descriptor)
{
    if (descriptor.FontBBox.IsEmpty())
        return COS::ObjectPtr();
    if (!descriptor.FontBBox.IsIndirect())
        if (COS::ObjectPtr kept = descriptor.FontBBox_AsRead.While(DescriptorBoxCorners(descriptor.FontBBox)))
            return kept;
    return Serialize(descriptor.FontBBox);
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_FontDescriptor)
{
    return Schema<Self>()
        .Type({"FontDescriptor"}, NameRule::Listed, NameRule::AbsentOrListed)
        .Member("FontName", &Self::FontName, AsName)
        .Member("FontFamily", &Self::FontFamily)
        .Member("FontStretch", &Self::FontStretch)
        .Member("FontWeight", &Self::FontWeight)
        .Member("Flags", &Self::Flags).Required(ERR_PDF_SYNTAX)
        .Custom("FontBBox", ReadDescriptorBox, WriteDescriptorBox)
        .Member("ItalicAngle", &Self::ItalicAngle)
        .Member("Ascent", &Self::Ascent)
        .Member("Descent", &Self::Descent)
        .Member("Leading", &Self::Leading)
        .Member("CapHeight", &Self::CapHeight)
        .Member("XHeight", &Self::XHeight)
        .Member("StemV", &Self::StemV)
        .Member("StemH", &Self::StemH)
        .Member("AvgWidth", &Self::AvgWidth)
        .Member("MaxWidth", &Self::MaxWidth)
        .Member("MissingWidth", &Self::MissingWidth)
        .Member("FontFile", &Self::FontFile)
        .Member("FontFile2", &Self::FontFile2)
        .Member("FontFile3", &Self::FontFile3)
        .Member("CharSet", &Self::CharSet).OmitDefault()
        .Member("Style", &Self::Style)
        .Member("Lang", &Self::Lang)
        .Member("FD", &Self::FD)
        .Member("CIDSet", &Self::CIDSet);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
