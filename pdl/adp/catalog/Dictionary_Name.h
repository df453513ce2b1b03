#pragma once
// The name dictionary (the catalog's /Names): the roots of the document's
// name trees, one per category of named objects. A root is read without
// being loaded when it is given by reference, and written back as the same
// reference while nobody changes it.
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Destination;
class Dictionary_Action;
class Dictionary_Destination;
class Dictionary_FileSpecification;
class Dictionary_Page;
class Dictionary_Rendition;
class Dictionary_Slideshow;
class Dictionary_WebCapture_ContentSet;
class Stream_XObject_Form;
template <class T>
class Dictionary_NameTreeNode;
template <class A, class B, class C>
class Dictionary_NameTreeNode3;

class Dictionary_Name : public TypedDictionary<Dictionary_Name> {
    PDL_ADP_TYPED(Dictionary_Name)

    // The node classes of the trees (NameTree.h).
    typedef Dictionary_NameTreeNode3<Memory::SwapablePtr<Destination>, Memory::SwapablePtr<Dictionary_Destination>,
                                     Memory::SwapablePtr<Dictionary_Action> >
        DestsTree;
    typedef Dictionary_NameTreeNode<Memory::SwapablePtr<Stream_XObject_Form> > APTree;
    typedef Dictionary_NameTreeNode<Memory::SwapablePtr<Dictionary_Action> > JavaScriptTree;
    typedef Dictionary_NameTreeNode<Memory::SwapablePtr<Dictionary_Page> > PagesTree;
    typedef Dictionary_NameTreeNode<Memory::SwapablePtr<Dictionary_WebCapture_ContentSet> > ContentSetTree;
    typedef Dictionary_NameTreeNode<Memory::SwapablePtr<Dictionary_FileSpecification> > EmbeddedFilesTree;
    typedef Dictionary_NameTreeNode<Memory::SwapablePtr<Dictionary_Slideshow> > AlternatePresentationsTree;
    typedef Dictionary_NameTreeNode<Memory::SwapablePtr<Dictionary_Rendition> > RenditionsTree;

    Memory::SwapablePtr<DestsTree> Dests;
    Memory::SwapablePtr<APTree> AP;
    Memory::SwapablePtr<JavaScriptTree> JavaScript;
    Memory::SwapablePtr<PagesTree> Pages;
    Memory::SwapablePtr<PagesTree> Templates;
    Memory::SwapablePtr<ContentSetTree> IDS;
    Memory::SwapablePtr<ContentSetTree> URLS;
    Memory::SwapablePtr<EmbeddedFilesTree> EmbeddedFiles;
    Memory::SwapablePtr<AlternatePresentationsTree> AlternatePresentations;
    Memory::SwapablePtr<RenditionsTree> Renditions;
};

typedef Dictionary_Name::Ptr Dictionary_NamePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
