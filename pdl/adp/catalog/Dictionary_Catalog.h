#pragma once
// The document catalog: the root of the document's objects (the trailer's
// /Root). Every entry it models is a handle, except the page layout, the page
// mode and the open action; entries it does not model are kept as read.
//
// A catalog is recognised by /Type /Catalog, or, without /Type, by its
// /Pages; a new document's catalog has no /Pages yet and leaves Pages empty.
#include <cstdint>

#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Array_VarskSysFonts;
class Boolean;
class ByteString;
class ColorSpace;
class Destination;
class Dictionary_Action;
class Dictionary_AdditionalActions;
class Dictionary_Collection;
class Dictionary_Destination;
class Dictionary_InteractiveForm;
class Dictionary_LegalAttestation;
class Dictionary_MarkInformation;
class Dictionary_Name;
class Dictionary_OC_Properties;
class Dictionary_Outline;
class Dictionary_PDF_X_OutputIntent;
class Dictionary_PageLabel;
class Dictionary_PagePiece;
class Dictionary_PageTreeNode;
class Dictionary_Permissions;
class Dictionary_Requirement;
class Dictionary_StructureTreeRoot;
class Dictionary_Thread;
class Dictionary_URI;
class Dictionary_VarskStdFonts;
class Dictionary_ViewerPreferences;
class Dictionary_WebCapture_Information;
class Name;
class Stream_Metadata;
class TextString;
template <class T>
class Array;
template <class A, class B, class C>
class Dictionary3;
template <class T>
class Dictionary_NumberTreeNode;

class Dictionary_Catalog : public TypedDictionary<Dictionary_Catalog> {
    PDL_ADP_TYPED(Dictionary_Catalog)
    enum class PageLayout : std::int32_t {
        SinglePage = 0,
        OneColumn = 1,
        TwoColumnLeft = 2,
        TwoColumnRight = 3,
        TwoPageLeft = 4,
        TwoPageRight = 5
    };
    enum class PageMode : std::int32_t {
        UseNone = 0,
        UseOutlines = 1,
        UseThumbs = 2,
        FullScreen = 3,
        UseOC = 4,
        UseAttachments = 5
    };

    // The containers only the catalog holds.
    typedef Dictionary_NumberTreeNode<Memory::SwapablePtr<Dictionary_PageLabel> > PageLabelTree;
    typedef Dictionary3<Memory::SwapablePtr<Destination>, Memory::SwapablePtr<Dictionary_Destination>,
                        Memory::SwapablePtr<Dictionary_Action> >
        DestsDictionary;
    typedef Array<Memory::SwapablePtr<Dictionary_Thread> > ThreadArray;
    typedef Array<Memory::SwapablePtr<Dictionary_PDF_X_OutputIntent> > OutputIntentArray;
    typedef Array<Memory::SwapablePtr<Dictionary_Requirement> > RequirementArray;

    Memory::SwapablePtr<Name> Version;
    Memory::SwapablePtr<Dictionary_PageTreeNode> Pages;
    Memory::SwapablePtr<PageLabelTree> PageLabels;
    Memory::SwapablePtr<Dictionary_Name> Names;
    Memory::SwapablePtr<DestsDictionary> Dests;
    Memory::SwapablePtr<Dictionary_ViewerPreferences> ViewerPreferences;
    PageLayout pageLayout = PageLayout::SinglePage;
    PageMode pageMode = PageMode::UseNone;
    Memory::SwapablePtr<Dictionary_Outline> Outlines;
    Memory::SwapablePtr<ThreadArray> Threads;
    // The five forms /OpenAction takes. Reading offers the value to each, so
    // a referenced dictionary without /S is both a destination dictionary and
    // an action; writing takes the last form set, in this order. Whoever sets
    // the open action empties all five first.
    struct {
        Memory::SwapablePtr<Destination> Dest;
        Memory::SwapablePtr<Name> DestName;
        Memory::SwapablePtr<ByteString> DestString;
        Memory::SwapablePtr<Dictionary_Destination> DestDictionary;
        Memory::SwapablePtr<Dictionary_Action> Action;
    } OpenAction;
    Memory::SwapablePtr<Dictionary_AdditionalActions> AA;
    Memory::SwapablePtr<Dictionary_URI> URI;
    Memory::SwapablePtr<Dictionary_InteractiveForm> AcroForm;
    // Written as a reference only: the stream must be an indirect object.
    Memory::SwapablePtr<Stream_Metadata> Metadata;
    Memory::SwapablePtr<Dictionary_StructureTreeRoot> StructTreeRoot;
    Memory::SwapablePtr<Dictionary_MarkInformation> MarkInfo;
    Memory::SwapablePtr<TextString> Lang;
    Memory::SwapablePtr<Dictionary_WebCapture_Information> SpiderInfo;
    Memory::SwapablePtr<OutputIntentArray> OutputIntents;
    Memory::SwapablePtr<Dictionary_PagePiece> PieceInfo;
    Memory::SwapablePtr<Dictionary_OC_Properties> OCProperties;
    Memory::SwapablePtr<Dictionary_Permissions> Perms;
    Memory::SwapablePtr<Dictionary_LegalAttestation> Legal;
    Memory::SwapablePtr<RequirementArray> Requirements;
    Memory::SwapablePtr<Dictionary_Collection> Collection;
    Memory::SwapablePtr<Boolean> NeedsRendering;
    Memory::SwapablePtr<Dictionary_VarskStdFonts> VarskStdFonts;
    Memory::SwapablePtr<Array_VarskSysFonts> VarskSysFonts;
    // Document-wide replacements of DeviceGray, DeviceRGB and DeviceCMYK.
    Memory::SwapablePtr<ColorSpace> DefaultGray;
    Memory::SwapablePtr<ColorSpace> DefaultRGB;
    Memory::SwapablePtr<ColorSpace> DefaultCMYK;
};

typedef Dictionary_Catalog::Ptr Dictionary_CatalogPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
