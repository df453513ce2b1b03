#pragma once
// A page of a document: a handle of the document core and the page dictionary.
// Each request for a page makes a new page object; page objects of one page
// share its state through the core and compare equal. A page object keeps
// the core, and with it the document, alive. Nothing is cached: every call
// reads the page dictionary, the page tree, /Annots and /AcroForm afresh.
//
// Every operation but the constructor, the destructor and IsValid fails with
// "PDL::ERR_OBJECT_NOT_FOUND" on a page object without page dictionary.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/dal/QuadPoints.h"
#include "pdl/dal/colors/ColorSpace.h"
#include "pdl/dal/rendering/RenderOptions.h"
#include "pdl/dal/rendering/RenderTarget.h"

namespace Talvorennick {
namespace CEL {
class ProgressMonitor;
}
namespace PDL {
namespace ADP {
class Dictionary_Annotation;
class Dictionary_InteractiveForm_Field;
class Dictionary_Page;
class Rectangle;
} // namespace ADP
namespace DAL {

class Action;
class Annotation;
struct AnnotationColorRGB;
class Caret;
class CheckBox;
class Circle;
class Destination;
class FileAttachment;
class Font;
class FreeText;
class Highlight;
class Image;
class Ink;
class Line;
class Link;
class Movie;
class PolyLine;
class Polygon;
class Popup;
class PrinterMark;
class Screen;
class Sound;
class Square;
class Squiggly;
class Stamp;
class StrikeOut;
class ThreeD;
class TrapNet;
class Underline;
class Watermark;
enum class WatermarkAlignment : std::int32_t;
class ComboBox;
class ContentEditor;
class Core;
class Date;
struct DocumentOptions;
class FormField;
class ListBox;
class PushButton;
class RadioButton;
class Signature;
class StickyNote;
class Text;

class Page {
public:
    typedef boost::shared_ptr<Page> Ptr;
    typedef boost::shared_ptr<const Page> ConstPtr;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Page> PageHandle;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_InteractiveForm_Field> FieldHandle;

    // An empty core or page: "PDL::ERR_WRONG_PARAM".
    Page(const boost::shared_ptr<Core>& core, const PageHandle& page);
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    virtual ~Page();

    // The same page object, whichever document object made the handles.
    bool operator==(const Page& other) const;
    bool operator!=(const Page& other) const { return !(*this == other); }
    bool IsValid() const;

    // --- Geometry (user-space units; the C interface applies the user unit) ---

    // The 1-based position in the core's page list, looked up on every
    // call. Not in the list: "PDL::ERR_INCONSISTENCY" with the object number
    // and generation.
    std::uint32_t GetPageNo() const;
    // /LastModified; none: "PDL::ERR_OBJECT_NOT_FOUND".
    Date GetLastModified() const;
    // The page's /UserUnit, 1.0 when absent. A stored value that is not a
    // finite number above 0 counts as 1.0 (it stays in the file as read).
    double GetUserUnit() const;
    // Below 1.0 or not finite: "PDL::ERR_WRONG_PARAM" with the value. The
    // stored value again changes nothing; 1.0 is left out of the saved page.
    void SetUserUnit(double value);

    // The effective boxes, normalised (lower-left corner first): media box
    // from the page or its nearest ancestor, else 0 0 612 792; crop box from
    // the page or its nearest ancestor, else the media box; bleed, trim and
    // art box from the page alone, else the crop box. Nothing is stored.
    PDL::RectAltUS GetMediaBox() const;
    PDL::RectAltUS GetCropBox() const;
    PDL::RectAltUS GetBleedBox() const;
    PDL::RectAltUS GetTrimBox() const;
    PDL::RectAltUS GetArtBox() const;
    // Store the four values in the caller's order as the page's own entry.
    // A value equal to the effective one (compared as the getter returns it)
    // changes nothing. Before the media box changes, a page without any crop
    // box gets the old media box as its own; before the crop box changes, the
    // page's missing bleed, trim and art boxes get the old crop box. Ancestors
    // and shared rectangles are never changed.
    void SetMediaBox(const PDL::RectAltUS& box);
    void SetCropBox(const PDL::RectAltUS& box);
    void SetBleedBox(const PDL::RectAltUS& box);
    void SetTrimBox(const PDL::RectAltUS& box);
    void SetArtBox(const PDL::RectAltUS& box);

    // The effective /Rotate (the page's, else the nearest ancestor's, else
    // 0) reduced by whole turns. Not a multiple of 90: "CEL::wrongParam" with
    // the reduced angle.
    CEL::RightAnglesDegs GetRotation() const;
    // The page's own /Rotate; the effective value again changes nothing. The
    // errors of GetRotation come first.
    void SetRotation(const CEL::RightAnglesDegs& rotation);

    // --- Scaling (PageScaling.cpp) ---

    // Scales the page, its content, boxes, annotations and widgets about the
    // origin by sx and sy (see PageScaling.cpp). A factor not above 0:
    // "PDL::ERR_WRONG_PARAM" with both.
    void Scale(double sx, double sy);

    // --- Content and annotations (PageContent.cpp) ---

    // Draws the page into the caller's target: a renderer over it (which
    // checks the buffer, the background, the stride and the shown rectangle,
    // and clears the buffer to the background) runs the page's content over
    // `drawn` (its edges rounded out to whole pixels when the adjustment is
    // None): the core's cached content when it holds one or a monitor or a
    // progress sink is given, else the content as it is read, kept by no
    // one (Renderer::RenderRead), or, while text reads follow the drawings
    // (Core::KeepsDrawnContent), for a short text the content loaded from
    // its text and left to the core's cache, to go first; with
    // `withAnnotations` the root annotations and then the form fields whose
    // rectangles overlap `drawn` follow from their normal appearances. Those
    // flagged Hidden or NoView, those whose optional content is off and
    // those of a kind without object class (reported as warnings) are not
    // drawn. The monitor sees the content run only; the progress sink sees
    // the content, the annotations and the fields as three runs.
    void Render(const Rendering::RenderTarget& target, const std::vector<double>& background,
                const PDL::RectAltUS& shown, const PDL::RectAltUS& drawn, const CEL::RightAnglesDegs& rotation,
                Rendering::RectAdjustment adjustment, const Rendering::RenderOptions& options,
                bool withAnnotations, Rendering::RenderMonitor* monitor, CEL::ProgressMonitor* progress) const;

    // A new editor over the page's content, which the core caches and every
    // editor of the page shares.
    boost::shared_ptr<ContentEditor> GetContentEditor() const;
    // The same for reading the page's text objects: a long content not
    // cached yet is loaded with its paths folded (Content.h), and one cached
    // is taken as it is.
    boost::shared_ptr<ContentEditor> GetTextContentEditor() const;
    // The quadrilaterals of the runs of text under `rect`: boxes of
    // characters (text blocks) or of text objects (text tokens) that overlap
    // it with positive area, under a matrix turned by exactly 0, 90, 180 or
    // 270 degrees, joined per line (equal across extents, a gap of at most
    // the tolerance ratio times their height), in the order of the four
    // directions; P0 -> P1 runs along the foot in reading direction. Without
    // text blocks the boxes are cut to the rectangle along the line. The
    // first form adds the boxes of images after the text of their direction;
    // the second gives, per quadrilateral, the bottom and top of its font's
    // box (none when the rectangle itself is returned). Nothing found, or
    // `fitToContent` false: the rectangle itself. x1 >= x2 or y1 >= y2:
    // "PDL::ERR_WRONG_PARAM".
    QuadPointsUS GetAnnotQuadPoints(const PDL::RectAltUS& rect, const bool fitToContent) const;
    QuadPointsUS GetAnnotQuadPoints(const PDL::RectAltUS& rect, const bool fitToContent,
                                    std::vector<std::pair<PDL::TextSpace::Unit, PDL::TextSpace::Unit> >& fontExtents)
        const;
    // The annotations of /Annots that stand by themselves, in order: no
    // widgets, no replies or state replies, no popups that have a parent.
    std::vector<boost::shared_ptr<Annotation> > GetRootAnnotations() const;

    // --- Annotation factories (PageAnnotFactories.cpp) ---

    // A new annotation dictionary with /P this page, registered as a new
    // object and appended to /Annots (a direct array is made when there is
    // none).
    ADP::Memory::SwapablePtr<ADP::Dictionary_Annotation> AddRootAnnot();
    // AddRootAnnot, then `construct` over the new dictionary. When it fails,
    // the item and the object are withdrawn, so /Annots and the objects are
    // as before, and its error passes on.
    boost::shared_ptr<Annotation> AddRootWith(const std::function<Annotation*(const ADP::Memory::SwapablePtr<ADP::Dictionary_Annotation>&)>& construct);

    // The factories: a page without dictionary: "PDL::ERR_OBJECT_NOT_FOUND";
    // the rectangle forms over text: x1 >= x2 or y1 >= y2:
    // "PDL::ERR_WRONG_PARAM"; a name an annotation of the page carries:
    // "PDL::ERR_WRONG_PARAM" with the name. Then AddRootWith and the kind's
    // creating constructor; a kind whose constructor is not available:
    // "PDL::ERR_NOT_IMPLEMENTED" before anything changes.
    boost::shared_ptr<StickyNote> AddRootStickyNote(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<Link> AddRootLink(const PDL::RectAltUS& rect, const bool fitToContent,
                                        const boost::shared_ptr<Action> action,
                                        const boost::shared_ptr<Destination> destination, const std::wstring& name);
    boost::shared_ptr<Link> AddRootLink(const QuadPointsUS& quads, const boost::shared_ptr<Action> action,
                                        const boost::shared_ptr<Destination> destination, const std::wstring& name);
    boost::shared_ptr<FreeText> AddRootFreeText(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<Line> AddRootLine(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<Line> AddRootLine(const PDL::SegmentUS& segment, const std::wstring& name);
    boost::shared_ptr<Square> AddRootSquare(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<Circle> AddRootCircle(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<Polygon> AddRootPolygon(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<Polygon> AddRootPolygon(const std::vector<PDL::PointUS>& points, const std::wstring& name);
    boost::shared_ptr<PolyLine> AddRootPolyLine(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<PolyLine> AddRootPolyLine(const std::vector<PDL::PointUS>& points, const std::wstring& name);
    boost::shared_ptr<Highlight> AddRootHighlight(const PDL::RectAltUS& rect, const bool fitToContent,
                                                  const std::wstring& name);
    boost::shared_ptr<Highlight> AddRootHighlight(const QuadPointsUS& quads, const std::wstring& name);
    boost::shared_ptr<Underline> AddRootUnderline(const PDL::RectAltUS& rect, const bool fitToContent,
                                                  const std::wstring& name);
    boost::shared_ptr<Underline> AddRootUnderline(const QuadPointsUS& quads, const std::wstring& name);
    boost::shared_ptr<Squiggly> AddRootSquiggly(const PDL::RectAltUS& rect, const bool fitToContent,
                                                const std::wstring& name);
    boost::shared_ptr<Squiggly> AddRootSquiggly(const QuadPointsUS& quads, const std::wstring& name);
    boost::shared_ptr<StrikeOut> AddRootStrikeOut(const PDL::RectAltUS& rect, const bool fitToContent,
                                                  const std::wstring& name);
    boost::shared_ptr<StrikeOut> AddRootStrikeOut(const QuadPointsUS& quads, const std::wstring& name);
    boost::shared_ptr<Stamp> AddRootStamp(const PDL::RectAltUS& rect, const COS::NameString& icon,
                                          const std::wstring& name);
    boost::shared_ptr<Caret> AddRootCaret(const PDL::RectAltUS& rect, const bool paragraph, const std::wstring& name);
    boost::shared_ptr<Ink> AddRootInk(const std::vector<std::vector<PDL::PointUS> >& paths, const std::wstring& name);
    boost::shared_ptr<Popup> AddRootPopup(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<FileAttachment> AddRootFileAttachment(const PDL::RectAltUS& rect, const std::wstring& path,
                                                            const std::wstring& description,
                                                            const std::wstring& name);
    boost::shared_ptr<Sound> AddRootSound(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<Movie> AddRootMovie(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<Screen> AddRootScreen(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<PrinterMark> AddRootPrinterMark(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<TrapNet> AddRootTrapNet(const PDL::RectAltUS& rect, const std::wstring& name);
    boost::shared_ptr<Watermark> AddRootWatermark(const PDL::RectAltUS& rect, const boost::shared_ptr<Image> image,
                                                  const PDL::SizeUS& size, const PDL::AngleDegs& angle,
                                                  const double opacity, const std::wstring& name);
    boost::shared_ptr<Watermark> AddRootWatermark(const PDL::RectAltUS& rect, const std::wstring& text,
                                                  const boost::shared_ptr<Font> font,
                                                  const PDL::ContentSpace::Unit fontSize,
                                                  const AnnotationColorRGB color,
                                                  const WatermarkAlignment alignment, const double lineSpacing,
                                                  const PDL::AngleDegs& angle, const double opacity,
                                                  const std::wstring& name);
    boost::shared_ptr<ThreeD> AddRootThreeD(const PDL::RectAltUS& rect, const std::wstring& name);

    // --- Form fields (PageFormFields.cpp) ---

    // One new form-field object per widget of the page that belongs to a
    // terminal field of the form, in /Annots order; empty without a form. A
    // widget whose terminal field is not in the form or cannot be walked, and
    // a field that cannot be wrapped (no field type among them), are left out
    // with a warning.
    std::vector<boost::shared_ptr<FormField> > GetFormFields() const;
    // The widget items of /Annots, counted without walking the field tree;
    // 0 without a form.
    std::uint32_t GetFormFieldsNum() const;
    // Field `index` of GetFormFields. No form: "PDL::ERR_OBJECT_NOT_FOUND";
    // beyond the list: "PDL::ERR_OUT_OF_RANGE" with the index.
    boost::shared_ptr<FormField> GetFormField(std::uint32_t index) const;
    // Whether a terminal field with a widget on this page has the partial
    // name `name` (its /T, else the nearest ancestor's).
    bool FormFieldNameExists(const std::u16string& name) const;
    // Whether the field's partial name (its /T, else the nearest ancestor's)
    // is `name`. No /T anywhere up the chain: "PDL::ERR_MM_GENERAL_FAILURE".
    static bool FormFieldNameExists(const FieldHandle& field, const std::u16string& name);

    // New fields with one widget on this page at `rect`, appended to the
    // form's /Fields and the page's /Annots. A name that a field of the
    // document already has, or that holds ".": "PDL::ERR_WRONG_PARAM".
    boost::shared_ptr<PushButton> AddPushButton(const std::u16string& name, const PDL::RectAltUS& rect);
    boost::shared_ptr<CheckBox> AddCheckBox(const std::u16string& name, const PDL::RectAltUS& rect);
    boost::shared_ptr<RadioButton> AddRadioButton(const std::u16string& name, const PDL::RectAltUS& rect);
    boost::shared_ptr<Text> AddText(const std::u16string& name, const PDL::RectAltUS& rect);
    boost::shared_ptr<ComboBox> AddComboBox(const std::u16string& name, const PDL::RectAltUS& rect);
    boost::shared_ptr<ListBox> AddListBox(const std::u16string& name, const PDL::RectAltUS& rect);
    boost::shared_ptr<Signature> AddSignature(const std::u16string& name, const PDL::RectAltUS& rect);
    // A further widget of an existing check box or radio-button group on
    // this page; the result stands for that widget. Null: "PDL::ERR_WRONG_PARAM".
    boost::shared_ptr<CheckBox> AddCheckBox(const boost::shared_ptr<CheckBox>& field, const PDL::RectAltUS& rect);
    boost::shared_ptr<RadioButton> AddRadioButton(const boost::shared_ptr<RadioButton>& field,
                                                  const PDL::RectAltUS& rect);

    // Removes the widget from /Annots (the entry goes with its last item),
    // and from the /Annots of every other page that lists it too, then the
    // emptied levels of the field tree up to /Fields, deleting their
    // objects; the last signature field clears the form's "signatures exist"
    // flag. Told before anything changes: a widget not on this page:
    // "PDL::ERR_OBJECT_NOT_FOUND"; a parent whose /Kids lacks the child:
    // "PDL::ERR_INCONSISTENCY".
    void RemoveFormField(const FieldHandle& field, const FieldHandle& widget);
    // Removes the fields of all the handles, or none: each is told as
    // RemoveFormField tells it, and the removals one after the other, before
    // the first; handles that name the same widget (one for each page that
    // lists it) are one removal. A null handle: "PDL::ERR_WRONG_PARAM".
    static void RemoveFormFields(const std::vector<boost::shared_ptr<FormField>>& fields);
    // Field `index` of GetFormFields; beyond it: "PDL::ERR_OUT_OF_RANGE".
    void RemoveFormField(std::uint32_t index);
    // Null: "PDL::ERR_WRONG_PARAM"; a field object over nothing:
    // "PDL::ERR_OBJECT_NOT_FOUND".
    void RemoveFormField(const boost::shared_ptr<FormField>& field);

    // The options of the page's document.
    const DocumentOptions& GetDocOptions() const;

    const boost::shared_ptr<Core>& GetCore() const { return m_Core; }
    const PageHandle& GetPageADP() const { return m_PageADP; }

    // Lets go of `page` (nothing for null) and then lets its document
    // unload the objects that nothing holds loaded any longer, to be read
    // again when next used: for a caller that knows no pointer into a typed
    // object of the document is live (no call of the library under way).
    // When that was the last pointer to the page, the page's cached content
    // goes too where nothing else holds it and it has nothing to write back
    // (Core::ReleaseIdleContent): a page's decoded content goes with the
    // last of its handles. Never throws; on a failure the objects stay
    // loaded.
    static void ReleaseAndUnloadIdle(boost::shared_ptr<Page>& page) noexcept;

protected:
    // An invalid page (IsValid is false), for test doubles of derived
    // classes.
    Page() = default;

private:
    // Declared in this order so that the page goes before the core.
    boost::shared_ptr<Core> m_Core;
    PageHandle m_PageADP;
};

// Scale one annotation with the annotations that hang on it (its replies,
// state replies and popup, each once), and one field's widget rectangle (an
// empty one stays), about the origin. A null pointer, or a factor not above 0
// or not finite: "PDL::ERR_WRONG_PARAM".
void ScaleAnnot(const boost::shared_ptr<Annotation> annotation, const double sx, const double sy);
void ScaleFormFields(const boost::shared_ptr<FormField> field, const double sx, const double sy);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
