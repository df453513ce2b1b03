#pragma once
// Annotations: the object of one annotation of a page. An object is three
// handles (annotation dictionary, page dictionary, document core); all
// annotation state lives in the dictionaries, so any number of objects may
// wrap one dictionary. Holding an object keeps the document alive.
//
// Every member fails with "PDL::ERR_OBJECT_NOT_FOUND" on an object without
// annotation dictionary. Setters compare first: an unchanged value writes
// nothing, records no undo step and leaves /M alone; a change marks the
// dictionary, writes the entry and stamps /M with the current date.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "CEL/Matrix.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/dal/AnnotationRules.h"
#include "pdl/dal/LineDashPattern.h"
#include "pdl/dal/QuadPoints.h"
#include "pdl/dal/colors/ColorSpace.h"
#include "pdl/dal/rendering/RenderTarget.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Core;
class Date;
class Document;
class MarkupAnnotation;
class Popup;
class StickyNote;
class TextMarkupAnnotation;
// The kinds that replies can be made of, and the page they are made on.
class Caret;
class Circle;
class FileAttachment;
class FreeText;
class Highlight;
class Ink;
class Line;
class Page;
class PolyLine;
class Polygon;
class Sound;
class Square;
class Squiggly;
class Stamp;
class StrikeOut;
class Underline;
namespace Rendering {
class Renderer;
}
} // namespace DAL
namespace ADP {
class Stream_XObject_Form;
namespace Content {
class Operators;
}
} // namespace ADP
namespace DAL {

// An annotation colour: no colour, or red, green and blue bytes.
struct AnnotationColorRGB {
    bool none = false;
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    AnnotationColorRGB() = default;
    // From 0 (no colour), 1 (gray), 3 (RGB) or 4 (CMYK) components in
    // 0..1, each scaled by 255 and rounded half up. A component out of
    // range: "PDL::ERR_WRONG_PARAM" with the first four components (0
    // where absent); another count: the same code with the count.
    explicit AnnotationColorRGB(const std::vector<double>& components);
    // Empty for no colour, one gray value when the three bytes are equal,
    // else red, green and blue, each byte / 255.
    std::vector<double> ToArray() const;
    bool operator==(const AnnotationColorRGB& other) const
    {
        return none == other.none && red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const AnnotationColorRGB& other) const { return !(*this == other); }
};

class Annotation {
public:
    typedef boost::shared_ptr<Annotation> Ptr;
    typedef boost::shared_ptr<const Annotation> ConstPtr;
    typedef ADP::Dictionary_Annotation::Subtype Type;
    typedef ADP::Dictionary_BorderStyle::S BorderStyle;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Annotation> AnnotHandle;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Page> PageHandle;
    typedef ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> FormHandle;

    enum class Appearance : std::int32_t { Normal = 0, Rollover = 1, Down = 2 };

    // The single flags of /F.
    enum Flag : ADP::Dictionary_Annotation::F {
        Invisible = 1,
        Hidden = 2,
        Print = 4,
        NoZoom = 8,
        NoRotate = 16,
        NoView = 32,
        ReadOnly = 64,
        Locked = 128,
        ToggleNoView = 256,
        LockedContents = 512
    };

    typedef AnnotationColorRGB ColorRGB;

    // Wraps an existing indirect annotation dictionary of the page. An empty
    // annotation or page handle: "PDL::ERR_WRONG_PARAM"; a null core:
    // "PDL::ERR_INCONSISTENCY"; a direct dictionary: "PDL::ERR_WRONG_PARAM".
    Annotation(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // Stamps a new dictionary that the page registered: the checks of the
    // wrapping form, then x1 < x2 and y1 < y2 ("PDL::ERR_WRONG_PARAM") and
    // a name no annotation of the page carries ("PDL::ERR_WRONG_PARAM" with
    // the name); then /Subtype, /Rect, /NM (a new random UUID for an empty
    // name), /M, /F 0 and /C [1 1 1].
    Annotation(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page, Type type,
               const PDL::RectAltUS& rect, const std::wstring& name);
    Annotation(const Annotation&) = delete;
    Annotation& operator=(const Annotation&) = delete;
    virtual ~Annotation();

    // A new object of the class of the /Subtype. A null core or an empty
    // handle: "PDL::ERR_WRONG_PARAM"; an unknown subtype:
    // "PDL::ERR_INCONSISTENCY" with its number.
    static Ptr Create(const boost::shared_ptr<Core>& core, const PageHandle& page, const AnnotHandle& annotation);
    // The colour a new annotation of the kind gets, which is also drawn
    // where an annotation without appearance stream has no /C.
    static ColorRGB KindColor(Type type);

    // --- Virtual operations, in this order ---

    // The rectangle as the kind reports it; the base gives /Rect as stored.
    virtual PDL::RectAltUS GetRect() const;
    // Stores the rectangle as passed (not reordered).
    virtual void SetRect(const PDL::RectAltUS& rect);
    virtual std::wstring GetContents() const;
    // An empty text removes /Contents.
    virtual void SetContents(const std::wstring& contents);
    // /M as a date, or (month 13 in the date) its text when it is not one.
    // No /M: "PDL::ERR_OBJECT_NOT_FOUND", the outputs already reset.
    virtual void GetModificationDate(Date& date, std::wstring& text) const;
    virtual ADP::Dictionary_Annotation::F GetFlags() const;
    virtual void SetFlags(ADP::Dictionary_Annotation::F flags);
    // Negative: "PDL::ERR_WRONG_PARAM" with the width.
    virtual void SetBorderLineWidth(PDL::UserSpace::Unit width);
    // No negative value, not all zeros, phase 0 ("PDL::ERR_WRONG_PARAM").
    // Eleven values or more move a legacy border into a direct /BS.
    virtual void SetBorderDashPattern(const LineDashPattern& pattern);
    // /C with 1, 3 or 4 components; any other count is no colour.
    virtual ColorRGB GetColor() const;
    // Writes /C as the colour's ToArray.
    virtual void SetColor(const ColorRGB& color);
    // A renderer over the caller's buffer showing `shown`, then the renderer
    // form over `drawn`. When nothing was drawn (no appearance stream and
    // RenderMissing answered false) the buffer is left white: gray 255, RGB
    // 255 255 255 (alpha 0), CMYK 0 0 0 0.
    virtual void Render(Appearance appearance, const Rendering::RenderTarget& target,
                        const std::vector<double>& background, const PDL::RectAltUS& shown, const PDL::RectAltUS& drawn,
                        const CEL::RightAnglesDegs& rotation) const;
    // Draws the appearance stream GetAppStmADP chooses (RenderExisting);
    // without one, RenderMissing, after which Highlight, Underline and
    // Squiggly draw the page's text (its text alone) again over the area, so
    // that the text stays on top of their opaque marking.
    // /F is not looked at: the page's drawing skips hidden annotations.
    virtual void Render(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                        const CEL::RightAnglesDegs& rotation) const;
    // With NoRotate set and the image turned clockwise by `rotation`, the
    // turn about the rectangle's top-left corner that keeps the annotation
    // upright, as viewers draw it; otherwise the identity.
    PDL::MatrixC2C GetUprightTurn(const CEL::RightAnglesDegs& rotation) const;
    // The area the annotation covers in such an image: GetRect as
    // GetUprightTurn moves it (an ink also the room of its stroke).
    virtual PDL::RectAltUS GetDrawnRect(const CEL::RightAnglesDegs& rotation) const;
    // Whether the annotation is drawn by RenderMissing: no form for the
    // normal appearance (a damaged /AP answers false; drawing it fails).
    bool DrawnWithoutAppearance() const;
    // The area drawn without an appearance stream: `drawn` (what /Rect
    // gives) when it holds `geometry` (user space, the room of the strokes
    // included) as GetUprightTurn moves it, else that moved box, so that a
    // /Rect that misses the points does not clip them away.
    PDL::RectAltUS CoverGeometry(const PDL::RectAltUS& drawn, const PDL::RectAltUS& geometry,
                                 const CEL::RightAnglesDegs& rotation) const;
    // Draws an annotation without appearance stream; the base draws nothing
    // and returns false.
    virtual bool RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                               const CEL::RightAnglesDegs& rotation) const;

    // --- Appearance streams ---

    // The form to draw for `appearance`: /N first (a single form, or the
    // state /AS names in a subdictionary), then /R or /D replacing it when
    // they give a form. No /AP: an empty handle. No /N, a subdictionary
    // without /AS, or an /AS it lacks (with the name): "PDL::ERR_PDF_STRUCTURE".
    FormHandle GetAppStmADP(Appearance appearance) const;
    // Draws `form` with its /Matrix, its bounding box as the matrix turns it
    // fitted onto GetRect (each axis on its own) and clipped to that box,
    // limited to `area`. An empty handle: "PDL::ERR_WRONG_PARAM"; a turned
    // box without area: "CEL::operationNotAvailable".
    void RenderExisting(Rendering::Renderer& renderer, FormHandle form, const PDL::RectAltUS& area,
                        const CEL::RightAnglesDegs& rotation) const;
    // The single form of /N, then, while the current form's resources hold
    // form XObjects, the one whose name sorts first. A chain that comes back
    // to a form already passed: "PDL::ERR_PDF_STRUCTURE".
    FormHandle FindActiveAppearanceStream() const;

    // The template "Annots/<kind>-<name>-<N|R|D>.pdf" of the resource
    // directories, opened read-only; no fallback between the appearances. An
    // empty name, a kind above 23 (with it) or an appearance above 2 (with
    // it): "PDL::ERR_WRONG_PARAM"; no such file: "CEL::externalResourceNotFound"
    // with the relative path.
    static boost::shared_ptr<Document> GetExtPDFResDoc(Type kind, const std::string& name, Appearance appearance);
    // The operators of the template's page 1 moved into the empty `operators`
    // and its media box, lower-left corner first, into `box`.
    static void GetExtPDFResOps(Type kind, const std::string& name, Appearance appearance,
                                ADP::Content::Operators& operators, PDL::RectAltC& box);

    // --- Common properties ---

    std::wstring GetName() const;
    // No page or no /Annots: "PDL::ERR_OBJECT_NOT_FOUND"; a name an
    // annotation of the page carries (this one included):
    // "PDL::ERR_WRONG_PARAM". An empty name removes /NM.
    void SetName(const std::wstring& name);
    // /M = now, always.
    void SetModificationDate();

    // One of the ten single flags, else "PDL::ERR_WRONG_PARAM" with it; both
    // go through the virtual GetFlags and SetFlags.
    bool GetFlag(ADP::Dictionary_Annotation::F flag) const;
    void SetFlag(ADP::Dictionary_Annotation::F flag, bool on);

    // The border; /BS wins over /Border. With /BS the radii read 0 and only
    // 0 is accepted ("PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"). A shared /BS is
    // copied into a direct one before it changes.
    PDL::UserSpace::Unit GetBorderHorizontalCornerRadius() const;
    void SetBorderHorizontalCornerRadius(PDL::UserSpace::Unit radius);
    PDL::UserSpace::Unit GetBorderVerticalCornerRadius() const;
    void SetBorderVerticalCornerRadius(PDL::UserSpace::Unit radius);
    PDL::UserSpace::Unit GetBorderLineWidth() const;
    LineDashPattern GetBorderDashPattern() const;
    BorderStyle GetBorderStyle() const;
    void SetBorderStyle(BorderStyle style);

    // --- Kind tests ---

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
    bool IsGroupSubordinate() const;
    // The page's replies to this annotation (state replies excluded) and its
    // state replies, in /Annots order. Asked of an annotation that can have
    // none: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    std::vector<boost::shared_ptr<MarkupAnnotation> > GetReplies() const;
    std::vector<boost::shared_ptr<StickyNote> > GetStateReplies() const;

    // --- Replies, states, groups and deletion ---

    // Review states and the marked state, each recorded in hidden Text
    // annotations (state replies) that answer this annotation.
    enum class StateMarked : std::int32_t { Marked = 0, Unmarked = 1 };
    enum class StateReview : std::int32_t { Accepted = 0, Rejected = 1, Cancelled = 2, Completed = 3, None = 4 };

    // A new page object over this annotation's page.
    boost::shared_ptr<Page> GetPage() const;
    // Makes the annotation a reply to this one (/IRT, /RT R); nothing else
    // is written. An empty handle: "PDL::ERR_WRONG_PARAM".
    void AddReply(AnnotHandle reply) const;
    // A new annotation of the kind, made by the page's creating operation
    // with these arguments, then a reply to this one. Asked of an annotation
    // that is neither a root nor a reply: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION",
    // nothing made.
    boost::shared_ptr<StickyNote> AddReplyStickyNote(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<FreeText> AddReplyFreeText(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<Line> AddReplyLine(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<Line> AddReplyLine(const PDL::SegmentUS& segment, const std::wstring& name);
    boost::shared_ptr<Square> AddReplySquare(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<Circle> AddReplyCircle(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<Polygon> AddReplyPolygon(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<Polygon> AddReplyPolygon(const std::vector<PDL::PointUS>& points, const std::wstring& name);
    boost::shared_ptr<PolyLine> AddReplyPolyLine(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<PolyLine> AddReplyPolyLine(const std::vector<PDL::PointUS>& points, const std::wstring& name);
    boost::shared_ptr<Highlight> AddReplyHighlight(const PDL::RectAltUS& rect, const bool fitToContent,
                                                   const std::wstring& name);
    boost::shared_ptr<Highlight> AddReplyHighlight(const QuadPointsUS& quads, const std::wstring& name);
    boost::shared_ptr<Underline> AddReplyUnderline(const PDL::RectAltUS& rect, const bool fitToContent,
                                                   const std::wstring& name);
    boost::shared_ptr<Underline> AddReplyUnderline(const QuadPointsUS& quads, const std::wstring& name);
    boost::shared_ptr<Squiggly> AddReplySquiggly(const PDL::RectAltUS& rect, const bool fitToContent,
                                                 const std::wstring& name);
    boost::shared_ptr<Squiggly> AddReplySquiggly(const QuadPointsUS& quads, const std::wstring& name);
    boost::shared_ptr<StrikeOut> AddReplyStrikeOut(const PDL::RectAltUS& rect, const bool fitToContent,
                                                   const std::wstring& name);
    boost::shared_ptr<StrikeOut> AddReplyStrikeOut(const QuadPointsUS& quads, const std::wstring& name);
    boost::shared_ptr<Stamp> AddReplyStamp(const PDL::RectAltUS& rect, const COS::NameString& icon,
                                           const std::wstring& name);
    boost::shared_ptr<Caret> AddReplyCaret(const PDL::RectAltUS& rect, const bool paragraph, const std::wstring& name);
    boost::shared_ptr<Ink> AddReplyInk(const std::vector<std::vector<PDL::PointUS> >& paths, const std::wstring& name);
    boost::shared_ptr<FileAttachment> AddReplyFileAttachment(const PDL::RectAltUS& rect, const std::wstring& path,
                                                             const std::wstring& description,
                                                             const std::wstring& name);
    boost::shared_ptr<Sound> AddReplySound(const PDL::RectAltUS& rect, const std::wstring& name);

    // The state reply that holds this annotation's marked (review) state, or
    // an empty pointer. Asked of an annotation that is neither a root nor a
    // reply: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    boost::shared_ptr<StickyNote> GetStateMarkedReply() const;
    boost::shared_ptr<StickyNote> GetStateReviewReply() const;
    // Searches below an annotation dictionary of this annotation's page; an
    // empty handle: "PDL::ERR_WRONG_PARAM". Marked: the latest of its direct
    // state replies of the Marked model. Review: each direct state reply
    // stands for the review reply found below it, else itself; the latest
    // of these of the Review model. Latest: the same over both models.
    // Latest means the greatest /M; a reply without a usable date counts as
    // the oldest, and of equal dates the later /Annots item wins.
    AnnotHandle GetMarkedStateAnnotADP(const AnnotHandle annotation) const;
    AnnotHandle GetReviewStateAnnotADP(const AnnotHandle annotation) const;
    AnnotHandle GetLatestStateAnnotADP(const AnnotHandle annotation) const;
    // Unmarked and None without a state reply. A /State that its model does
    // not know: "PDL::ERR_PDF_SYNTAX" with it.
    StateMarked GetStateMarked() const;
    StateReview GetStateReview() const;
    // The marked state lives in one reply, updated in place; an empty author:
    // "PDL::ERR_WRONG_PARAM". Each review change adds a reply to the latest
    // state reply. A state out of range: "PDL::ERR_WRONG_PARAM" with it.
    void SetStateMarked(StateMarked state, const std::wstring& author);
    void SetStateReview(StateReview state, const std::wstring& author);

    // The page's markup annotations in this one's group, in /Annots order.
    std::vector<boost::shared_ptr<MarkupAnnotation> > GetGroupSubordinates() const;
    // Makes a markup annotation of the same page without /IRT a member of
    // this annotation's group; neither /M is stamped. Refused
    // ("PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION") when the member has /IRT, this
    // annotation is a member itself, the pages differ or the member is this
    // annotation; an empty pointer: "PDL::ERR_WRONG_PARAM"; not markup:
    // "PDL::ERR_INCONSISTENCY".
    void AddGroupSubordinate(boost::shared_ptr<MarkupAnnotation> member);
    // Deletes the annotation with its popup, replies and state replies and
    // releases its group members (DAL::AnnotDelete). The object keeps its
    // handles, which then name a deleted dictionary.
    void Delete();

    const AnnotHandle& GetAnnotADP() const { return m_AnnotDict; }
    const PageHandle& GetPageADP() const { return m_PageDict; }
    const boost::shared_ptr<Core>& GetCore() const { return m_Core; }

protected:
    // An object over nothing, for test doubles.
    Annotation() = default;
    // The dictionary, after the handle check.
    ADP::Dictionary_Annotation& Dict() const;
    // The wrapping constructors' subtype test: another subtype fails with
    // "PDL::ERR_WRONG_PARAM" and its number.
    void RequireType(Type type) const;

private:
    // Declared in this order so that the core goes first.
    AnnotHandle m_AnnotDict;
    PageHandle m_PageDict;
    boost::shared_ptr<Core> m_Core;
};

// An annotation that can carry an author, an opacity, rich text, a subject,
// an intent, a popup, and a place in a reply chain or a group.
class MarkupAnnotation : public Annotation {
public:
    typedef boost::shared_ptr<MarkupAnnotation> Ptr;
    typedef boost::shared_ptr<const MarkupAnnotation> ConstPtr;

    // The wrapping constructor; another subtype: "PDL::ERR_WRONG_PARAM"
    // with its number.
    MarkupAnnotation(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The base's creating constructor, then the opacity (0..1, else
    // "PDL::ERR_WRONG_PARAM" with it; the base entries stay written), /CA
    // and /CreationDate.
    MarkupAnnotation(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                     Type type, const PDL::RectAltUS& rect, double opacity, const std::wstring& name);

    // /CA; outside 0..1: "PDL::ERR_WRONG_PARAM" with it.
    virtual void SetOpacity(double opacity);
    // /IT; never stamps /M.
    virtual void SetIntent(const COS::NameString& intent);

    bool IsTextMarkupAnnotation() const;
    // Not a text-markup kind: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    const TextMarkupAnnotation& AsTextMarkupAnnotation() const;
    TextMarkupAnnotation& AsTextMarkupAnnotation();

    // The annotation replied to, the group's primary; asked of another kind
    // of annotation: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    Annotation::Ptr GetRepliedTo() const;
    Annotation::Ptr GetGroupPrimary() const;
    // The popup /Popup names; empty without one.
    boost::shared_ptr<Popup> GetMarkupPopup() const;
    // A new popup beside the page (DAL::AnnotAddPopup); one already there:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    boost::shared_ptr<Popup> AddMarkupPopup();
    // Joins the group of `primary` (same page, not a subordinate) or leaves
    // the group; neither stamps /M.
    void JoinGroup(const Annotation::Ptr primary);
    void QuitGroup();

    std::wstring GetTitle() const;
    // An empty title removes /T.
    void SetTitle(const std::wstring& title);
    double GetOpacity() const;
    // /RC as text, from its string or its stream form.
    std::wstring GetText() const;
    // Stored as given; 1024 characters or more go into a stream of their
    // own unless the document writes compressed cross-reference streams.
    void SetText(const std::wstring& richText);
    // No /CreationDate: "PDL::ERR_OBJECT_NOT_FOUND".
    Date GetCreationDate() const;
    std::wstring GetSubject() const;
    void SetSubject(const std::wstring& subject);
    COS::NameString GetIntent() const;

protected:
    MarkupAnnotation() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
