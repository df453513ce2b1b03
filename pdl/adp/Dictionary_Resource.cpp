#include "pdl/adp/Dictionary_Resource.h"

#include "pdl/adp/ColorSpace.h"
#include "pdl/adp/Dictionary_Font.h"
#include "pdl/adp/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/Dictionary_OC_Group.h"
#include "pdl/adp/Dictionary_OC_Membership.h"
#include "pdl/adp/Dictionary_Pattern_Type2.h"
#include "pdl/adp/Shading.h"
#include "pdl/adp/Stream_Pattern_Type1.h"
#include "pdl/adp/Stream_XObject_Form.h"
#include "pdl/adp/Stream_XObject_Image.h"
#include "pdl/adp/Stream_XObject_PostScript.h"
#include "pdl/adp/Stub.h"
#include "pdl/adp/Schema.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_Resource::Proc Proc;

const Bimap<COS::NameString, Proc>& Procs()
{
    static const Bimap<COS::NameString, Proc> table = {{COS::NameConvert("PDF"), Proc::PDF},
                                                       {COS::NameConvert("Text"), Proc::Text},
                                                       {COS::NameConvert("ImageB"), Proc::ImageB},
                                                       {COS::NameConvert("ImageC"), Proc::ImageC},
                                                       {COS::NameConvert("ImageI"), Proc::ImageI}};
    return table;
}

// The known names of an array, each once; other elements are passed over.
// A value that is no array is kept as read.
bool ReadProcSet(Dictionary_Resource& resources, Document& document, const COS::ConstObjectPtr& value, bool)
{
    const COS::ConstObjectPtr array = ReadObject(document, value, false);
    if (!array || array->type != COS::Object::Array)
        return false;
    for (std::size_t i = 0; i < array->array.Size(); ++i) {
        COS::NameString name;
        if (GetName(document, array->array[i], name, false))
            if (const Proc* proc = Procs().Find(name))
                resources.ProcSet.insert(*proc);
    }
    return true;
}

// A value outside the table: "PDL::ERR_INCONSISTENCY" with the value.
COS::ObjectPtr WriteProcSet(const Dictionary_Resource& resources)
{
    if (resources.ProcSet.empty())
        return COS::ObjectPtr();
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    for (const Proc proc : resources.ProcSet) {
        const COS::NameString* name = Procs().Find(proc);
        if (!name)
            PDL_THROW(ERR_INCONSISTENCY, static_cast<int>(proc));
        array->array.PushBack(MakeName(*name));
    }
    return array;
}

} // namespace

Dictionary_Resource::Dictionary_Resource()
    : ProcSet({Proc::PDF, Proc::Text, Proc::ImageB, Proc::ImageC, Proc::ImageI})
{
}

Dictionary_Resource::Dictionary_Resource(Document& document, const COS::ConstObjectPtr& object)
    : Frame(document, object)
{
    ReadMembers(document, object);
}

PDL_ADP_SCHEMA(Dictionary_Resource)
{
    return Schema<Self>()
        .Member("ExtGState", &Self::ExtGState)
        .Member("ColorSpace", &Self::ColorSpace)
        .Member("Pattern", &Self::Pattern)
        .Member("Shading", &Self::Shading)
        .Member("XObject", &Self::XObject)
        .Member("Font", &Self::Font)
        .Custom("ProcSet", ReadProcSet, WriteProcSet)
        .Member("Properties", &Self::Properties);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
