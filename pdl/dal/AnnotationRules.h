#pragma once
// The page-level annotation rules, on dictionaries: edits of a page's
// /Annots, the popup of a markup annotation, the name check and the kind
// tests that tell roots, replies, state replies, group members and popups
// apart. Each reads only the dictionary it is given (no /IRT or /Parent
// target is loaded).
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_Annotation;
class Dictionary_InteractiveForm_Field;
class Dictionary_Page;
} // namespace ADP
namespace DAL {

class Core;

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Annotation> AnnotationHandle;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Page> PageDictHandle;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_InteractiveForm_Field> WidgetHandle;

// Appends an item to the page's /Annots (a direct array is made when there is
// none), marking the array when it is an object of its own, else the page.
// An empty handle: "PDL::ERR_WRONG_PARAM".
void PageAddAnnot(const PageDictHandle& page, const AnnotationHandle& annotation);
void PageAddAnnot(const PageDictHandle& page, const WidgetHandle& widget);
// Takes the first item that holds the annotation (the widget) out of the
// page's /Annots, marking as PageAddAnnot does. An empty page:
// "PDL::ERR_WRONG_PARAM"; no /Annots: "PDL::ERR_OBJECT_NOT_FOUND"; an empty
// handle: "PDL::ERR_WRONG_PARAM"; not among them: "PDL::ERR_OBJECT_NOT_FOUND".
void PageRemoveAnnot(const PageDictHandle& page, const AnnotationHandle& annotation);
void PageRemoveAnnot(const PageDictHandle& page, const WidgetHandle& widget);

// A new popup (100 x 100, right of the media box centre by half the page's
// width, or height when turned, vertically centred; /F 28) linked both ways
// with the markup annotation and appended to /Annots. Empty arguments:
// "PDL::ERR_WRONG_PARAM"; not markup: the same with the subtype number; a
// popup already there: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
void AnnotAddPopup(const boost::shared_ptr<Core>& core, const PageDictHandle& page,
                   const AnnotationHandle& annotation);
// True when the name is empty, the page has no /Annots or no annotation item
// carries it as /NM (UTF-16 code units, case-sensitive). An empty page:
// "PDL::ERR_WRONG_PARAM".
bool AnnotIsNameUnique(const PageDictHandle& page, const std::wstring& name);

// An empty handle: "PDL::ERR_WRONG_PARAM" (AnnotIsTextMarkup:
// "PDL::ERR_OBJECT_NOT_FOUND").
bool AnnotIsMarkup(const AnnotationHandle& annotation);
bool AnnotIsTextMarkup(const AnnotationHandle& annotation);
// A Popup with /Parent.
bool AnnotIsMarkupPopup(const AnnotationHandle& annotation);
// A markup annotation, not a state reply, with /IRT and /RT R.
bool AnnotIsReply(const AnnotationHandle& annotation);
// A Text annotation with a /StateModel, /IRT and /RT R.
bool AnnotIsStateReply(const AnnotationHandle& annotation);
// A markup annotation, not a state-model note, with /IRT and /RT Group.
bool AnnotIsGroupSubordinate(const AnnotationHandle& annotation);
// Not a markup annotation with /IRT and /RT R, nor a popup with /Parent.
bool AnnotIsRoot(const AnnotationHandle& annotation);

// The annotation items of the page's /Annots whose /IRT is `target` and
// that are replies (state replies) to it. An empty handle or no /Annots:
// "PDL::ERR_OBJECT_NOT_FOUND".
void AnnotGetReplies(const PageDictHandle& page, const AnnotationHandle& target,
                     std::vector<AnnotationHandle>& replies);
void AnnotGetStateReplies(const PageDictHandle& page, const AnnotationHandle& target,
                          std::vector<AnnotationHandle>& replies);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
