#include "pdl/adp/catalog/Dictionary_Catalog.h"

#include "pdl/adp/Bimap.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/actions/Dictionary_AdditionalActions.h"
#include "pdl/adp/actions/Dictionary_URI.h"
#include "pdl/adp/catalog/Dictionary_Name.h"
#include "pdl/adp/catalog/Dictionary_Requirement.h"
#include "pdl/adp/catalog/Dictionary_ViewerPreferences.h"
#include "pdl/adp/catalog/Stream_Metadata.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/colors/Dictionary_PDF_X_OutputIntent.h"
#include "pdl/adp/files/Dictionary_Collection.h"
#include "pdl/adp/fonts/Array_VarskSysFonts.h"
#include "pdl/adp/fonts/Dictionary_VarskStdFonts.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/layers/Dictionary_OC_Properties.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/navigation/Dictionary_Destination.h"
#include "pdl/adp/navigation/Dictionary_Outline.h"
#include "pdl/adp/navigation/Dictionary_Thread.h"
#include "pdl/adp/pages/Dictionary_PageLabel.h"
#include "pdl/adp/pages/Dictionary_PagePiece.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/adp/signatures/Dictionary_LegalAttestation.h"
#include "pdl/adp/signatures/Dictionary_Permissions.h"
#include "pdl/adp/structure/Dictionary_MarkInformation.h"
#include "pdl/adp/structure/Dictionary_StructureTreeRoot.h"
#include "pdl/adp/trees/NumberTree.h"
#include "pdl/adp/webcapture/Dictionary_WebCapture_Information.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_Catalog::PageLayout PageLayout;
typedef Dictionary_Catalog::PageMode PageMode;

// The defaults are not listed: they write nothing, and a file that names
// them explicitly gets its entry back as read.
const Bimap<COS::NameString, PageLayout>& PageLayouts()
{
    static const Bimap<COS::NameString, PageLayout> table = {
        {COS::NameConvert("OneColumn"), PageLayout::OneColumn},
        {COS::NameConvert("TwoColumnLeft"), PageLayout::TwoColumnLeft},
        {COS::NameConvert("TwoColumnRight"), PageLayout::TwoColumnRight},
        {COS::NameConvert("TwoPageLeft"), PageLayout::TwoPageLeft},
        {COS::NameConvert("TwoPageRight"), PageLayout::TwoPageRight}};
    return table;
}

const Bimap<COS::NameString, PageMode>& PageModes()
{
    static const Bimap<COS::NameString, PageMode> table = {
        {COS::NameConvert("UseOutlines"), PageMode::UseOutlines},
        {COS::NameConvert("UseThumbs"), PageMode::UseThumbs},
        {COS::NameConvert("FullScreen"), PageMode::FullScreen},
        {COS::NameConvert("UseOC"), PageMode::UseOC},
        {COS::NameConvert("UseAttachments"), PageMode::UseAttachments}};
    return table;
}

// Without /Type a dictionary is taken for a catalog by its /Pages.
bool NamedOrHasPages(Document&, const COS::ConstObjectPtr& object)
{
    return object->dictionary.Get("Type") || object->dictionary.Get("Pages");
}

// One form of /OpenAction. A direct value is parsed on the spot: one that
// does not parse as this form (a dictionary without /S as an action) is not
// it, as a reference to it would not be once read.
template <class X>
Memory::SwapablePtr<X> OpenActionForm(Document& document, const COS::ConstObjectPtr& value)
{
    try {
        return X::Create(document, value, true);
    } catch (const CEL::Errors& errors) {
        if (value->type == COS::Object::Reference || !COS::IsMissingOrDamaged(errors))
            throw;
        return Memory::SwapablePtr<X>();
    }
}

// Each form reads the value for itself, the references among them read to
// tell the kinds apart.
bool ReadOpenAction(Dictionary_Catalog& catalog, Document& document, const COS::ConstObjectPtr& value, bool)
{
    decltype(catalog.OpenAction) read;
    read.Dest = OpenActionForm<Destination>(document, value);
    read.DestName = OpenActionForm<Name>(document, value);
    read.DestString = OpenActionForm<ByteString>(document, value);
    read.DestDictionary = OpenActionForm<Dictionary_Destination>(document, value);
    read.Action = OpenActionForm<Dictionary_Action>(document, value);
    if (read.Dest.IsEmpty() && read.DestName.IsEmpty() && read.DestString.IsEmpty() &&
        read.DestDictionary.IsEmpty() && read.Action.IsEmpty())
        return false;
    catalog.OpenAction = read;
    return true;
}

COS::ObjectPtr WriteOpenAction(const Dictionary_Catalog& catalog)
{
    const Memory::SwapablePtrBase* forms[] = {&catalog.OpenAction.Action, &catalog.OpenAction.DestDictionary,
                                              &catalog.OpenAction.DestString, &catalog.OpenAction.DestName,
                                              &catalog.OpenAction.Dest};
    for (const Memory::SwapablePtrBase* form : forms)
        if (!form->IsEmpty())
            return Serialize(*form);
    return COS::ObjectPtr();
}

} // namespace

PDL_ADP_SCHEMA(Dictionary_Catalog)
{
    return Schema<Self>()
        .Type({"Catalog"})
        .Accept(&NamedOrHasPages)
        .Member("Version", &Self::Version)
        .Member("Pages", &Self::Pages)
        .Member("PageLabels", &Self::PageLabels)
        .Member("Names", &Self::Names)
        .Member("Dests", &Self::Dests)
        .Member("ViewerPreferences", &Self::ViewerPreferences)
        .Member("PageLayout", &Self::pageLayout, PageLayouts())
        .OmitDefault()
        .Member("PageMode", &Self::pageMode, PageModes())
        .OmitDefault()
        .Member("Outlines", &Self::Outlines)
        .Member("Threads", &Self::Threads)
        .Custom("OpenAction", &ReadOpenAction, &WriteOpenAction)
        .Member("AA", &Self::AA)
        .Member("URI", &Self::URI)
        .Member("AcroForm", &Self::AcroForm)
        .Member("Metadata", &Self::Metadata)
        .Member("StructTreeRoot", &Self::StructTreeRoot)
        .Member("MarkInfo", &Self::MarkInfo)
        .Member("Lang", &Self::Lang)
        .Member("SpiderInfo", &Self::SpiderInfo)
        .Member("OutputIntents", &Self::OutputIntents)
        .Member("PieceInfo", &Self::PieceInfo)
        .Member("OCProperties", &Self::OCProperties)
        .Member("Perms", &Self::Perms)
        .Member("Legal", &Self::Legal)
        .Member("Requirements", &Self::Requirements)
        .Member("Collection", &Self::Collection)
        .Member("NeedsRendering", &Self::NeedsRendering)
        .Member("VarskStdFonts", &Self::VarskStdFonts)
        .Member("VarskSysFonts", &Self::VarskSysFonts)
        .Member("DefaultGray", &Self::DefaultGray)
        .Member("DefaultRGB", &Self::DefaultRGB)
        .Member("DefaultCMYK", &Self::DefaultCMYK);
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
