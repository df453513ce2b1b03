#pragma once
// Annotations: the object of one annotation of a page, and the page-level
// rules that tell roots, replies, state replies and popups apart. An object
// is three handles (annotation dictionary, page dictionary, document core);
// all annotation state lives in the dictionaries, so any number of objects
// may wrap one dictionary. Holding an object keeps the document alive.
//
// Every member fails with "PDL::ERR_OBJECT_NOT_FOUND" on an object without
// annotation dictionary.
#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "pdl/adp/Dictionary_Annotation.h"
#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_InteractiveForm_Field;
class Dictionary_Page;
} // namespace ADP
namespace DAL {

class Core;
class MarkupAnnotation;
class StickyNote;
namespace Rendering {
class Renderer;
}

class Annotation {
public:
    typedef boost::shared_ptr<Annotation> Ptr;
    typedef boost::shared_ptr<const Annotation> ConstPtr;
    typedef ADP::Dictionary_Annotation::Subtype Type;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Annotation> AnnotHandle;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Page> PageHandle;

    enum class Appearance : std::int32_t { Normal = 0, Rollover = 1, Down = 2 };

    // Wraps an existing indirect annotation dictionary of the page. An empty
    // annotation or page handle: "PDL::ERR_WRONG_PARAM"; a null core:
    // "PDL::ERR_INCONSISTENCY"; a direct dictionary: "PDL::ERR_WRONG_PARAM".
    Annotation(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    Annotation(const Annotation&) = delete;
    Annotation& operator=(const Annotation&) = delete;
    virtual ~Annotation();

    // A new object of the class of the /Subtype. A null core or an empty
    // handle: "PDL::ERR_WRONG_PARAM"; PrinterMark, TrapNet and 3D:
    // "PDL::ERR_NOT_IMPLEMENTED".
    static Ptr Create(const boost::shared_ptr<Core>& core, const PageHandle& page, const AnnotHandle& annotation);

    // The rectangle as the kind reports it; the base gives /Rect.
    virtual PDL::RectAltUS GetRect() const;
    // An equal rectangle changes nothing; otherwise the dictionary is marked,
    // /Rect stored and /M stamped. Nothing else changes.
    virtual void SetRect(const PDL::RectAltUS& rect);
    // The /F flag word.
    virtual ADP::Dictionary_Annotation::F GetFlags() const;
    // Draws the appearance stream of `appearance` (the state /AS names in a
    // subdictionary) mapped onto the rectangle, limited to `area`, into the
    // renderer's target. Without a stream nothing is drawn.
    virtual void Render(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                        const CEL::RightAnglesDegs& rotation) const;

    // Both wrap the same indirect dictionary.
    bool operator==(const Annotation& other) const;
    bool operator!=(const Annotation& other) const { return !(*this == other); }

    Type GetType() const;
    bool IsMarkupAnnotation() const;
    // Not a markup kind: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    MarkupAnnotation& AsMarkupAnnotation();
    const MarkupAnnotation& AsMarkupAnnotation() const;
    bool IsRoot() const;
    bool IsReply() const;
    bool IsStateReply() const;
    // The page's replies to this annotation (state replies excluded) and its
    // state replies, in /Annots order. Asked of an annotation that can have
    // none: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    std::vector<boost::shared_ptr<MarkupAnnotation> > GetReplies() const;
    std::vector<boost::shared_ptr<StickyNote> > GetStateReplies() const;

    const AnnotHandle& GetAnnotADP() const { return m_AnnotDict; }
    const PageHandle& GetPageADP() const { return m_PageDict; }
    const boost::shared_ptr<Core>& GetCore() const { return m_Core; }

protected:
    // An object over nothing, for test doubles.
    Annotation() = default;

private:
    // Declared in this order so that the core goes first.
    AnnotHandle m_AnnotDict;
    PageHandle m_PageDict;
    boost::shared_ptr<Core> m_Core;
};

// An annotation that can have replies, review states and a popup.
class MarkupAnnotation : public Annotation {
public:
    typedef boost::shared_ptr<MarkupAnnotation> Ptr;
    typedef boost::shared_ptr<const MarkupAnnotation> ConstPtr;

    // The wrapping constructor; another subtype: "PDL::ERR_WRONG_PARAM"
    // with its number.
    MarkupAnnotation(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

    // The annotation /Popup names; empty without one.
    Annotation::Ptr GetMarkupPopup() const;

protected:
    MarkupAnnotation() = default;
};

// A note (Text) annotation.
class StickyNote : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<StickyNote> Ptr;
    typedef boost::shared_ptr<const StickyNote> ConstPtr;

    StickyNote(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);

protected:
    StickyNote() = default;
};

// The page-level rules, on dictionaries. An empty handle: "PDL::ERR_WRONG_PARAM".
bool AnnotIsMarkup(const Annotation::AnnotHandle& annotation);
// A markup annotation, not a state reply, with /IRT and /RT R.
bool AnnotIsReply(const Annotation::AnnotHandle& annotation);
// A Text annotation with a /StateModel, /IRT and /RT R.
bool AnnotIsStateReply(const Annotation::AnnotHandle& annotation);
// Not a markup annotation with /IRT and /RT R, nor a popup with /Parent.
bool AnnotIsRoot(const Annotation::AnnotHandle& annotation);
// The annotation items of the page's /Annots whose /IRT is `target` and
// that are replies (state replies) to it. An empty handle or no /Annots:
// "PDL::ERR_OBJECT_NOT_FOUND".
void AnnotGetReplies(const Annotation::PageHandle& page, const Annotation::AnnotHandle& target,
                     std::vector<Annotation::AnnotHandle>& replies);
void AnnotGetStateReplies(const Annotation::PageHandle& page, const Annotation::AnnotHandle& target,
                          std::vector<Annotation::AnnotHandle>& replies);

// Appends an item holding the widget to the page's /Annots (made when
// missing), marking the array, or the page when the array is direct.
void PageAppendAnnot(const Annotation::PageHandle& page,
                     const ADP::Memory::SwapablePtr<ADP::Dictionary_InteractiveForm_Field>& widget);
// Takes the first item that holds the annotation (the widget) out of the
// page's /Annots, marking the array, or the page when the array is direct.
// An empty handle: "PDL::ERR_WRONG_PARAM"; no /Annots, or not among them:
// "PDL::ERR_OBJECT_NOT_FOUND".
void PageRemoveAnnot(const Annotation::PageHandle& page, const Annotation::AnnotHandle& annotation);
void PageRemoveAnnot(const Annotation::PageHandle& page,
                     const ADP::Memory::SwapablePtr<ADP::Dictionary_InteractiveForm_Field>& widget);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
