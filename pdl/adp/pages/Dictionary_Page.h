#pragma once
// A page, the leaf of the page tree, with a member for every entry a page can
// carry. Inheritable attributes hold only what the page itself carries.
#include "pdl/adp/Arrays.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class ByteString;
class Date;
class Dictionary_AdditionalActions;
class Dictionary_Annotation;
class Dictionary_Bead;
class Dictionary_BoxColorInformation;
class Dictionary_GroupAttributes;
class Dictionary_InteractiveForm_Field;
class Dictionary_NavigationNode;
class Dictionary_PagePiece;
class Dictionary_PageTreeNode;
class Dictionary_Resource;
class Dictionary_Separation;
class Dictionary_Transition;
class Dictionary_Viewport;
class Integer;
class Name;
class Number;
class Rectangle;
class Stream;
class Stream_Metadata;

class Dictionary_Page : public TypedDictionary<Dictionary_Page> {
    PDL_ADP_TYPED(Dictionary_Page)
    // Each annotation has its field handle (ObjectA: no /Subtype, or Widget)
    // or its annotation handle (ObjectB) set, or neither.
    typedef Array2<Memory::SwapablePtr<Dictionary_InteractiveForm_Field>, Memory::SwapablePtr<Dictionary_Annotation> >
        AnnotsArray;

    // The user unit to scale by: UserUnit, or 1 when it is not above zero.
    double EffectiveUserUnit() const;

    Memory::SwapablePtr<Dictionary_PageTreeNode> Parent;
    Memory::SwapablePtr<Date> LastModified;
    Memory::SwapablePtr<Dictionary_Resource> Resources;
    Memory::SwapablePtr<Rectangle> MediaBox;
    Memory::SwapablePtr<Rectangle> CropBox;
    Memory::SwapablePtr<Rectangle> BleedBox;
    Memory::SwapablePtr<Rectangle> TrimBox;
    Memory::SwapablePtr<Rectangle> ArtBox;
    Memory::SwapablePtr<Dictionary_BoxColorInformation> BoxColorInfo;
    // /Contents as one stream or as an array of streams.
    Memory::SwapablePtr<Stream> Contents;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Stream> > > ContentsArray;
    // As read: not reduced, not checked to be a multiple of 90.
    Memory::SwapablePtr<Integer> Rotate;
    Memory::SwapablePtr<Dictionary_GroupAttributes> Group;
    Memory::SwapablePtr<Stream> Thumb;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_Bead> > > B;
    Memory::SwapablePtr<Number> Dur;
    Memory::SwapablePtr<Dictionary_Transition> Trans;
    Memory::SwapablePtr<AnnotsArray> Annots;
    Memory::SwapablePtr<Dictionary_AdditionalActions> AA;
    Memory::SwapablePtr<Stream_Metadata> Metadata;
    Memory::SwapablePtr<Dictionary_PagePiece> PieceInfo;
    Memory::SwapablePtr<Integer> StructParents;
    Memory::SwapablePtr<ByteString> ID;
    Memory::SwapablePtr<Number> PZ;
    Memory::SwapablePtr<Dictionary_Separation> SeparationInfo;
    Memory::SwapablePtr<Name> Tabs;
    Memory::SwapablePtr<Name> TemplateInstantiated;
    Memory::SwapablePtr<Dictionary_NavigationNode> PresSteps;
    // As read, also zero or below (see EffectiveUserUnit).
    double UserUnit = 1.0;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_Viewport> > > VP;
};

typedef Dictionary_Page::Ptr Dictionary_PagePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
