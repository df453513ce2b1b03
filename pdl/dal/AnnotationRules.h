#pragma once
// The page-level annotation rules, on dictionaries: edits of a page's
// /Annots, the popup of a markup annotation, the name check and the kind
// tests that tell roots, replies, state replies, group members and popups
// apart. Each reads only the dictionary it is given (no /IRT or /Parent
// target is loaded).
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
// The same for the group subordinates (/RT Group) of `target`.
void AnnotGetGroupSubordinates(const PageDictHandle& page, const AnnotationHandle& target,
                               std::vector<AnnotationHandle>& subordinates);

// Deletes the annotation from the page and the document with its popup, its
// replies and state replies (and theirs), and releases its group members
// (no /IRT, /RT R), which stay. Everything is looked up before the first
// change, so a failure changes nothing. Appearance streams stay in the
// store. An empty argument: "PDL::ERR_WRONG_PARAM"; no /Annots, or an
// annotation to delete that /Annots does not list:
// "PDL::ERR_OBJECT_NOT_FOUND"; one that is a direct dictionary:
// "PDL::ERR_WRONG_PARAM".
void AnnotDelete(const boost::shared_ptr<Core>& core, const PageDictHandle& page, const AnnotationHandle& annotation);

// What the three walks above find for every annotation of one page, from one
// walk of its /Annots, so that following reply chains costs one walk and not
// one per level. Items that do not load are passed over as the walks pass
// them over. The document core keeps one for the page last asked about
// (Core::GetAnnotAnswers).
class AnnotAnswers {
public:
    enum Kind { Replies = 0, StateReplies = 1, Subordinates = 2 };

    // An empty page or no /Annots: "PDL::ERR_OBJECT_NOT_FOUND".
    explicit AnnotAnswers(const PageDictHandle& page);

    // Whether what was found depends on the indirect object: the page, its
    // /Annots or an annotation it lists.
    bool ReadsFrom(const COS::ObjID& id) const { return m_Sources.count(id) != 0; }
    // Every object read was indirect, so that each of their changes is
    // announced (ReadsFrom); a direct one changes unseen.
    bool IsKeepable() const { return m_Keepable; }

    // The items of the kind whose /IRT is `target`, in /Annots order.
    const std::vector<AnnotationHandle>& Find(Kind kind, const AnnotationHandle& target) const;
    // Whether an annotation item of /Annots holds the annotation.
    bool Lists(const AnnotationHandle& annotation) const;
    // The markup annotations whose /Popup is `popup`, in /Annots order.
    const std::vector<AnnotationHandle>& PopupUsers(const AnnotationHandle& popup) const;
    // The popups of /Annots that have a /Parent, in /Annots order.
    const std::vector<AnnotationHandle>& OwnedPopups() const { return m_OwnedPopups; }

private:
    // The lists of one /IRT target, with a handle of the target that keeps
    // its record, the key, from being reused while the lists are kept.
    struct Lists_ {
        AnnotationHandle target;
        std::array<std::vector<AnnotationHandle>, 3> kinds;
    };
    std::unordered_map<const void*, Lists_> m_Answers;
    std::unordered_set<COS::ObjID, COS::ObjID::Hasher> m_Sources;
    bool m_Keepable = true;
    std::unordered_set<const void*> m_Listed;
    std::unordered_map<const void*, std::vector<AnnotationHandle> > m_PopupUsers;
    std::vector<AnnotationHandle> m_OwnedPopups;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
