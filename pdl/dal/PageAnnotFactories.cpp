// The page's creating operations for annotations: each checks the page and
// the name, registers a new annotation dictionary on the page and runs the
// creating constructor of its kind over it. A constructor that fails takes
// the new dictionary with it, so that no annotation is left behind that no
// caller holds.
#include "pdl/ErrorCodes.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/PageCheck.h"
#include "pdl/dal/annotations/Caret.h"
#include "pdl/dal/annotations/Circle.h"
#include "pdl/dal/annotations/FileAttachment.h"
#include "pdl/dal/annotations/FreeText.h"
#include "pdl/dal/annotations/Highlight.h"
#include "pdl/dal/annotations/Ink.h"
#include "pdl/dal/annotations/Line.h"
#include "pdl/dal/annotations/Link.h"
#include "pdl/dal/annotations/PolyLine.h"
#include "pdl/dal/annotations/Polygon.h"
#include "pdl/dal/annotations/Popup.h"
#include "pdl/dal/annotations/Square.h"
#include "pdl/dal/annotations/Squiggly.h"
#include "pdl/dal/annotations/Stamp.h"
#include "pdl/dal/annotations/StickyNote.h"
#include "pdl/dal/annotations/StrikeOut.h"
#include "pdl/dal/annotations/TrapNet.h"
#include "pdl/dal/annotations/Underline.h"
#include "pdl/dal/annotations/Watermark.h"
#include "pdl/dal/media/Movie.h"
#include "pdl/dal/media/Screen.h"
#include "pdl/dal/media/Sound.h"
#include "pdl/dal/media/ThreeD.h"

// The factories' own errors name the factory as its callers know it.
#define PDL_THROW_AS(signature, code, ...)                                                                  \
    throw ::Talvorennick::CEL::Errors(                                                                      \
        ::Talvorennick::CEL::ErrorInfo(::Talvorennick::PDL::GetErrorCodeString(code)), signature, __LINE__, \
        ##__VA_ARGS__)

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// AddRootAnnot and AddRootWith are declared in Page.h with the type spelled out in full, so this
// handle has to stay the same type as ADP::Memory::SwapablePtr over Dictionary_Annotation, or the
// definitions below no longer match their declarations.
typedef Annotation::AnnotHandle AnnotHandle;

// The checks before anything changes: the page, then the name.
void CheckRoot(const char* signature, const Page::PageHandle& page, const std::wstring& name)
{
    // The empty page is told first because the name check needs a page to look through. With an
    // empty page and a taken name the caller therefore sees ERR_OBJECT_NOT_FOUND. Throwing from
    // here also puts the factory's own signature into the error.
    if (page.IsEmpty())
        PDL_THROW_AS(signature, ERR_OBJECT_NOT_FOUND);
    // The refused name travels with the error as its argument. The rectangle or points of a
    // factory are not looked at here; they reach the kind's constructor as the caller gave them.
    if (!AnnotIsNameUnique(page, name))
        PDL_THROW_AS(signature, ERR_WRONG_PARAM, name);
}

// The rectangle forms over text: the page, the rectangle, the name, then
// the search for the text quadrilaterals under the rectangle.
void CheckTextRect(const char* signature, const Page::PageHandle& page, const PDL::RectAltUS& rect,
                   const std::wstring& name)
{
    if (page.IsEmpty())
        PDL_THROW_AS(signature, ERR_OBJECT_NOT_FOUND);
    // Both comparisons are strict and negated, so an empty side fails as well as a reversed one:
    // x1 = 10 with x2 = 10 is refused, and so is x1 = 10 with x2 = 5, which is not swapped into
    // order. The error carries no value, unlike the one for a taken name, although both have the
    // same code.
    if (!(rect.x1 < rect.x2) || !(rect.y1 < rect.y2))
        PDL_THROW_AS(signature, ERR_WRONG_PARAM);
    // The name is tested before the caller goes on to GetAnnotQuadPoints, so a taken name is
    // refused without searching the page's text.
    if (!AnnotIsNameUnique(page, name))
        PDL_THROW_AS(signature, ERR_WRONG_PARAM, name);
}

// A kind whose creating constructor is not available yet.
const char* const StickyNoteSig =
    "DAL::StickyNote::Ptr Talvorennick::PDL::DAL::Page::AddRootStickyNote(const PDL::RectAltUS &, const std::wstring &)";
// Overloaded factories have one text per form, so that an error tells which form was called. The
// texts are joined from adjacent literals, so the blank at the end of a piece is part of the
// result: without it this one would read "constDAL::Action::Ptr".
const char* const LinkRectSig =
    "DAL::Link::Ptr Talvorennick::PDL::DAL::Page::AddRootLink(const PDL::RectAltUS &, const bool, const "
    "DAL::Action::Ptr, const DAL::Destination::Ptr, const std::wstring &)";
const char* const LinkQuadsSig =
    "DAL::Link::Ptr Talvorennick::PDL::DAL::Page::AddRootLink(const DAL::QuadPointsUS &, const DAL::Action::Ptr, "
    "const DAL::Destination::Ptr, const std::wstring &)";
const char* const FreeTextSig =
    "DAL::FreeText::Ptr Talvorennick::PDL::DAL::Page::AddRootFreeText(const PDL::RectAltUS &, const std::wstring &)";
const char* const LineRectSig =
    "DAL::Line::Ptr Talvorennick::PDL::DAL::Page::AddRootLine(const PDL::RectAltUS &, const std::wstring &)";
const char* const LineSegmentSig =
    "DAL::Line::Ptr Talvorennick::PDL::DAL::Page::AddRootLine(const PDL::SegmentUS &, const std::wstring &)";
const char* const SquareSig =
    "DAL::Square::Ptr Talvorennick::PDL::DAL::Page::AddRootSquare(const PDL::RectAltUS &, const std::wstring &)";
const char* const CircleSig =
    "DAL::Circle::Ptr Talvorennick::PDL::DAL::Page::AddRootCircle(const PDL::RectAltUS &, const std::wstring &)";
const char* const PolygonRectSig =
    "DAL::Polygon::Ptr Talvorennick::PDL::DAL::Page::AddRootPolygon(const PDL::RectAltUS &, const std::wstring &)";
const char* const PolygonPointsSig =
    "DAL::Polygon::Ptr Talvorennick::PDL::DAL::Page::AddRootPolygon(const std::vector<PDL::PointUS> &, const "
    "std::wstring &)";
const char* const PolyLineRectSig =
    "DAL::PolyLine::Ptr Talvorennick::PDL::DAL::Page::AddRootPolyLine(const PDL::RectAltUS &, const std::wstring &)";
const char* const PolyLinePointsSig =
    "DAL::PolyLine::Ptr Talvorennick::PDL::DAL::Page::AddRootPolyLine(const std::vector<PDL::PointUS> &, const "
    "std::wstring &)";
const char* const HighlightRectSig =
    "DAL::Highlight::Ptr Talvorennick::PDL::DAL::Page::AddRootHighlight(const PDL::RectAltUS &, const bool, const "
    "std::wstring &)";
const char* const HighlightQuadsSig =
    "DAL::Highlight::Ptr Talvorennick::PDL::DAL::Page::AddRootHighlight(const DAL::QuadPointsUS &, const "
    "std::wstring &)";
const char* const UnderlineRectSig =
    "DAL::Underline::Ptr Talvorennick::PDL::DAL::Page::AddRootUnderline(const PDL::RectAltUS &, const bool, const "
    "std::wstring &)";
const char* const UnderlineQuadsSig =
    "DAL::Underline::Ptr Talvorennick::PDL::DAL::Page::AddRootUnderline(const DAL::QuadPointsUS &, const "
    "std::wstring &)";
const char* const SquigglyRectSig =
    "DAL::Squiggly::Ptr Talvorennick::PDL::DAL::Page::AddRootSquiggly(const PDL::RectAltUS &, const bool, const "
    "std::wstring &)";
const char* const SquigglyQuadsSig =
    "DAL::Squiggly::Ptr Talvorennick::PDL::DAL::Page::AddRootSquiggly(const DAL::QuadPointsUS &, const "
    "std::wstring &)";
const char* const StrikeOutRectSig =
    "DAL::StrikeOut::Ptr Talvorennick::PDL::DAL::Page::AddRootStrikeOut(const PDL::RectAltUS &, const bool, const "
    "std::wstring &)";
const char* const StrikeOutQuadsSig =
    "DAL::StrikeOut::Ptr Talvorennick::PDL::DAL::Page::AddRootStrikeOut(const DAL::QuadPointsUS &, const "
    "std::wstring &)";
const char* const StampSig =
    "DAL::Stamp::Ptr Talvorennick::PDL::DAL::Page::AddRootStamp(const PDL::RectAltUS &, const COS::NameString &, "
    "const std::wstring &)";
const char* const CaretSig =
    "DAL::Caret::Ptr Talvorennick::PDL::DAL::Page::AddRootCaret(const PDL::RectAltUS &, const bool, const "
    "std::wstring &)";
const char* const InkSig =
    "DAL::Ink::Ptr Talvorennick::PDL::DAL::Page::AddRootInk(const std::vector<std::vector<PDL::PointUS> > &, const "
    "std::wstring &)";
const char* const PopupSig =
    "DAL::Popup::Ptr Talvorennick::PDL::DAL::Page::AddRootPopup(const PDL::RectAltUS &, const std::wstring &)";
const char* const FileAttachmentSig =
    "DAL::FileAttachment::Ptr Talvorennick::PDL::DAL::Page::AddRootFileAttachment(const PDL::RectAltUS &, const "
    "std::wstring &, const std::wstring &, const std::wstring &)";
const char* const SoundSig =
    "DAL::Sound::Ptr Talvorennick::PDL::DAL::Page::AddRootSound(const PDL::RectAltUS &, const std::wstring &)";
const char* const MovieSig =
    "DAL::Movie::Ptr Talvorennick::PDL::DAL::Page::AddRootMovie(const PDL::RectAltUS &, const std::wstring &)";
const char* const ScreenSig =
    "DAL::Screen::Ptr Talvorennick::PDL::DAL::Page::AddRootScreen(const PDL::RectAltUS &, const std::wstring &)";
const char* const PrinterMarkSig =
    "DAL::PrinterMark::Ptr Talvorennick::PDL::DAL::Page::AddRootPrinterMark(const PDL::RectAltUS &, const "
    "std::wstring &)";
const char* const TrapNetSig =
    "DAL::TrapNet::Ptr Talvorennick::PDL::DAL::Page::AddRootTrapNet(const PDL::RectAltUS &, const std::wstring &)";
// The two watermark forms differ from the second parameter on, an image here and a text below, and
// their signatures are kept apart in the same way.
const char* const WatermarkImageSig =
    "DAL::Watermark::Ptr Talvorennick::PDL::DAL::Page::AddRootWatermark(const PDL::RectAltUS &, const "
    "DAL::Image::Ptr, const PDL::SizeUS &, const PDL::AngleDegs &, const double, const std::wstring &)";
// This is plain text for the error and is not checked against the declaration. It names
// DAL::Annotation::ColorRGB and DAL::Watermark::Alignment where Page.h writes AnnotationColorRGB
// and WatermarkAlignment, so a change of the parameters does not show up here by itself.
const char* const WatermarkTextSig =
    "DAL::Watermark::Ptr Talvorennick::PDL::DAL::Page::AddRootWatermark(const PDL::RectAltUS &, const std::wstring "
    "&, const DAL::Font::Ptr, const PDL::ContentSpace::Unit, const DAL::Annotation::ColorRGB, const "
    "DAL::Watermark::Alignment, const double, const PDL::AngleDegs &, const double, const std::wstring &)";
const char* const ThreeDSig =
    "DAL::ThreeD::Ptr Talvorennick::PDL::DAL::Page::AddRootThreeD(const PDL::RectAltUS &, const std::wstring &)";

} // namespace

// The new dictionary gets nothing but its /P here; the kind, the rectangle and the name are left
// to whoever receives the handle. Called directly, it leaves the annotation on the page whatever
// happens next, while AddRootWith adds the withdrawal.
Annotation::AnnotHandle Page::AddRootAnnot()
{
    PDL_PAGE_CHECK();
    AnnotHandle annotation(new ADP::Dictionary_Annotation());
    // The annotation points back to its page before it becomes visible in the document or in
    // /Annots.
    annotation->P = m_PageADP;
    // Registration comes before the append, so what PageAddAnnot puts into /Annots is already an
    // object of the document.
    m_Core->DocumentADP.AddNewObject(annotation);
    PageAddAnnot(m_PageADP, annotation);
    return annotation;
}

// The creation runs in two stages: AddRootAnnot puts a bare dictionary on the page, then
// `construct` fills it in. The stages are joined here so that the undo is written once for the
// kinds of annotation made through Make.
Annotation::Ptr Page::AddRootWith(const std::function<Annotation*(const AnnotHandle&)>& construct)
{
    // The factories have tested the page already, but this method is public and can be called
    // without them. The check has to stand before the next line, which reads through the page
    // handle.
    PDL_PAGE_CHECK();
    // This must be read before AddRootAnnot, which makes the array when there is none; read
    // afterwards it would be true in both cases, and the undo could not tell a new array from an
    // old one.
    const bool hadAnnots = !m_PageADP->Annots.IsEmpty();
    // The handle is declared outside the try block because the handler needs it to find the item
    // and the object again.
    const AnnotHandle annotation = AddRootAnnot();
    try {
        // The raw pointer from `construct` passes into the shared pointer at once, which owns it
        // from then on. A null result is not an error here: it gives an empty pointer, and the new
        // dictionary stays on the page, since only an exception starts the undo.
        return Annotation::Ptr(construct(annotation));
    } catch (...) {
        // Withdraw the new item, the array made for it and the object; the
        // constructor's error is what the caller sees.
        try {
            // The undo goes from the page to the object: first the reference in /Annots, then the
            // array, and the object last, so that the page no longer lists the dictionary when it
            // is deleted.
            PageRemoveAnnot(m_PageADP, annotation);
            // An empty handle takes the /Annots entry off the page again. On a page that had no
            // /Annots, the array made for the one new item goes; on a page with two annotations,
            // the third is removed and the array with the other two stays.
            if (!hadAnnots)
                m_PageADP->Annots = ADP::Memory::SwapablePtr<ADP::Dictionary_Page::AnnotsArray>();
            // A CEL::Errors raised by one of these steps is swallowed and the steps after it are
            // skipped, because a failed undo must not hide the first error. An exception of
            // another type is not caught here and would take its place.
            m_Core->DocumentADP.DeleteObject(annotation);
        } catch (const CEL::Errors&) {
        }
        // With the inner handler finished, the constructor's exception is the current one again,
        // so the bare throw passes on the same object with its type and contents unchanged.
        throw;
    }
}

namespace {

// AddRootWith over `T`'s creating constructor, as the kind's pointer.
template <class T, class... Args>
boost::shared_ptr<T> Make(Page& page, const Args&... args)
{
    // The static cast needs no test at run time because the lambda creates a T and nothing else;
    // the result shares ownership with the pointer from AddRootWith. Capturing by reference works
    // because AddRootWith calls the lambda before it returns, while the arguments are still alive.
    return boost::static_pointer_cast<T>(page.AddRootWith([&](const AnnotHandle& annotation) -> Annotation* {
        // A kind made this way needs a constructor that takes the core, the annotation handle and
        // the page handle first, followed by the factory's own values in the order given to Make.
        // Their types choose between overloaded constructors. If the constructor throws, the
        // language frees the memory of the T, and AddRootWith deals with the dictionary.
        return new T(page.GetCore(), annotation, page.GetPageADP(), args...);
    }));
}

} // namespace

// This is the pattern of the plain factories: CheckRoot refuses before anything is registered,
// then Make creates. Swapping the two would let the name test run with the new annotation already
// in /Annots.
StickyNote::Ptr Page::AddRootStickyNote(const PDL::RectAltUS& rect, const std::wstring& name)
{
    CheckRoot(StickyNoteSig, m_PageADP, name);
    return Make<StickyNote>(*this, rect, name);
}

Link::Ptr Page::AddRootLink(const PDL::RectAltUS& rect, const bool fitToContent, const boost::shared_ptr<Action> action,
                            const boost::shared_ptr<Destination> destination, const std::wstring& name)
{
    CheckTextRect(LinkRectSig, m_PageADP, rect, name);
    // The quadrilaterals are worked out as an argument, so before Make adds anything: a failing
    // text search leaves the page unchanged. This form of the search also returns the boxes of
    // images, so a link fitted to content can cover a picture. The action is handed on as a
    // pointer to const that shares ownership; action and destination are not tested for null here.
    return Make<Link>(*this, GetAnnotQuadPoints(rect, fitToContent), boost::shared_ptr<const Action>(action),
                      destination, name);
}

Link::Ptr Page::AddRootLink(const QuadPointsUS& quads, const boost::shared_ptr<Action> action,
                            const boost::shared_ptr<Destination> destination, const std::wstring& name)
{
    // With quadrilaterals from the caller there is no rectangle to test and no text to search, so
    // the shorter check is enough, and the shapes are used as given.
    CheckRoot(LinkQuadsSig, m_PageADP, name);
    return Make<Link>(*this, quads, boost::shared_ptr<const Action>(action), destination, name);
}

FreeText::Ptr Page::AddRootFreeText(const PDL::RectAltUS& rect, const std::wstring& name)
{
    CheckRoot(FreeTextSig, m_PageADP, name);
    // A rectangle with reversed or equal corners is not refused at this point, unlike in the forms
    // over text; what becomes of it is up to the constructor.
    return Make<FreeText>(*this, rect, name);
}

Line::Ptr Page::AddRootLine(const PDL::RectAltUS& rect, const std::wstring& name)
{
    CheckRoot(LineRectSig, m_PageADP, name);
    return Make<Line>(*this, rect, name);
}

Line::Ptr Page::AddRootLine(const PDL::SegmentUS& segment, const std::wstring& name)
{
    CheckRoot(LineSegmentSig, m_PageADP, name);
    // Make is the same as in the rectangle form; the type of `segment` alone picks the other
    // constructor of Line.
    return Make<Line>(*this, segment, name);
}

Square::Ptr Page::AddRootSquare(const PDL::RectAltUS& rect, const std::wstring& name)
{
    CheckRoot(SquareSig, m_PageADP, name);
    return Make<Square>(*this, rect, name);
}

Circle::Ptr Page::AddRootCircle(const PDL::RectAltUS& rect, const std::wstring& name)
{
    CheckRoot(CircleSig, m_PageADP, name);
    return Make<Circle>(*this, rect, name);
}

Polygon::Ptr Page::AddRootPolygon(const PDL::RectAltUS& rect, const std::wstring& name)
{
    CheckRoot(PolygonRectSig, m_PageADP, name);
    return Make<Polygon>(*this, rect, name);
}

Polygon::Ptr Page::AddRootPolygon(const std::vector<PDL::PointUS>& points, const std::wstring& name)
{
    CheckRoot(PolygonPointsSig, m_PageADP, name);
    // The number of points is not tested here, so an empty list reaches the constructor too. The
    // vector is passed by reference through Make and not copied on the way.
    return Make<Polygon>(*this, points, name);
}

PolyLine::Ptr Page::AddRootPolyLine(const PDL::RectAltUS& rect, const std::wstring& name)
{
    CheckRoot(PolyLineRectSig, m_PageADP, name);
    return Make<PolyLine>(*this, rect, name);
}

PolyLine::Ptr Page::AddRootPolyLine(const std::vector<PDL::PointUS>& points, const std::wstring& name)
{
    CheckRoot(PolyLinePointsSig, m_PageADP, name);
    return Make<PolyLine>(*this, points, name);
}

Highlight::Ptr Page::AddRootHighlight(const PDL::RectAltUS& rect, const bool fitToContent, const std::wstring& name)
{
    CheckTextRect(HighlightRectSig, m_PageADP, rect, name);
    // The search fills this with one pair per quadrilateral, the bottom and top of the font's box.
    // Text found on two lines gives, say, two quadrilaterals and two pairs; a rectangle over blank
    // paper comes back as the single quadrilateral with no pairs, so the two lists can differ in
    // length.
    TextMarkupAnnotation::FontExtents extents;
    // The three-argument form is chosen for text markup: it supplies the font extents and, unlike
    // the form used for links, adds no boxes of images.
    const QuadPointsUS quads = GetAnnotQuadPoints(rect, fitToContent, extents);
    return Make<Highlight>(*this, quads, extents, name);
}

Highlight::Ptr Page::AddRootHighlight(const QuadPointsUS& quads, const std::wstring& name)
{
    CheckRoot(HighlightQuadsSig, m_PageADP, name);
    // No font is known for quadrilaterals that come from the caller, so the list of extents is
    // empty, the same state as when a search returns the rectangle itself. The temporary lives
    // until the whole statement ends, which covers the constructor's run.
    return Make<Highlight>(*this, quads, TextMarkupAnnotation::FontExtents(), name);
}

Underline::Ptr Page::AddRootUnderline(const PDL::RectAltUS& rect, const bool fitToContent, const std::wstring& name)
{
    CheckTextRect(UnderlineRectSig, m_PageADP, rect, name);
    TextMarkupAnnotation::FontExtents extents;
    // As for highlights, the search finishes before Make touches the page, so an error from it
    // needs no undo.
    const QuadPointsUS quads = GetAnnotQuadPoints(rect, fitToContent, extents);
    return Make<Underline>(*this, quads, extents, name);
}

Underline::Ptr Page::AddRootUnderline(const QuadPointsUS& quads, const std::wstring& name)
{
    CheckRoot(UnderlineQuadsSig, m_PageADP, name);
    return Make<Underline>(*this, quads, TextMarkupAnnotation::FontExtents(), name);
}

Squiggly::Ptr Page::AddRootSquiggly(const PDL::RectAltUS& rect, const bool fitToContent, const std::wstring& name)
{
    CheckTextRect(SquigglyRectSig, m_PageADP, rect, name);
    TextMarkupAnnotation::FontExtents extents;
    // With `fitToContent` false this returns the rectangle as the only quadrilateral and leaves
    // `extents` empty, and the squiggly line is then built without font measures.
    const QuadPointsUS quads = GetAnnotQuadPoints(rect, fitToContent, extents);
    return Make<Squiggly>(*this, quads, extents, name);
}

Squiggly::Ptr Page::AddRootSquiggly(const QuadPointsUS& quads, const std::wstring& name)
{
    CheckRoot(SquigglyQuadsSig, m_PageADP, name);
    return Make<Squiggly>(*this, quads, TextMarkupAnnotation::FontExtents(), name);
}

StrikeOut::Ptr Page::AddRootStrikeOut(const PDL::RectAltUS& rect, const bool fitToContent, const std::wstring& name)
{
    CheckTextRect(StrikeOutRectSig, m_PageADP, rect, name);
    TextMarkupAnnotation::FontExtents extents;
    const QuadPointsUS quads = GetAnnotQuadPoints(rect, fitToContent, extents);
    // `quads` and `extents` belong together by index where extents exist, so they have to come
    // from the same search and be passed on unsorted.
    return Make<StrikeOut>(*this, quads, extents, name);
}

StrikeOut::Ptr Page::AddRootStrikeOut(const QuadPointsUS& quads, const std::wstring& name)
{
    CheckRoot(StrikeOutQuadsSig, m_PageADP, name);
    return Make<StrikeOut>(*this, quads, TextMarkupAnnotation::FontExtents(), name);
}

Stamp::Ptr Page::AddRootStamp(const PDL::RectAltUS& rect, const COS::NameString& icon, const std::wstring& name)
{
    CheckRoot(StampSig, m_PageADP, name);
    return Make<Stamp>(*this, rect, icon, name);
}

Caret::Ptr Page::AddRootCaret(const PDL::RectAltUS& rect, const bool paragraph, const std::wstring& name)
{
    CheckRoot(CaretSig, m_PageADP, name);
    return Make<Caret>(*this, rect, paragraph, name);
}

Ink::Ptr Page::AddRootInk(const std::vector<std::vector<PDL::PointUS> >& paths, const std::wstring& name)
{
    CheckRoot(InkSig, m_PageADP, name);
    // One inner vector is one path. Neither an empty outer list nor an empty path is sorted out
    // before the constructor sees it.
    return Make<Ink>(*this, paths, name);
}

Popup::Ptr Page::AddRootPopup(const PDL::RectAltUS& rect, const std::wstring& name)
{
    CheckRoot(PopupSig, m_PageADP, name);
    // No parent annotation is passed, so this makes a popup that stands by itself on the page.
    return Make<Popup>(*this, rect, name);
}

FileAttachment::Ptr Page::AddRootFileAttachment(const PDL::RectAltUS& rect, const std::wstring& path,
                                                const std::wstring& description, const std::wstring& name)
{
    CheckRoot(FileAttachmentSig, m_PageADP, name);
    // Path, description and name are all wide strings, so a mistaken order would still compile; it
    // has to follow the constructor's parameters. The path is not tested here, and if the
    // constructor throws over it, the annotation is withdrawn again.
    return Make<FileAttachment>(*this, rect, path, description, name);
}

Sound::Ptr Page::AddRootSound(const PDL::RectAltUS& rect, const std::wstring& name)
{
    CheckRoot(SoundSig, m_PageADP, name);
    return Make<Sound>(*this, rect, name);
}

Movie::Ptr Page::AddRootMovie(const PDL::RectAltUS& rect, const std::wstring& name)
{
    CheckRoot(MovieSig, m_PageADP, name);
    return Make<Movie>(*this, rect, name);
}

Screen::Ptr Page::AddRootScreen(const PDL::RectAltUS& rect, const std::wstring& name)
{
    CheckRoot(ScreenSig, m_PageADP, name);
    return Make<Screen>(*this, rect, name);
}

PrinterMark::Ptr Page::AddRootPrinterMark(const PDL::RectAltUS& rect, const std::wstring& name)
{
    CheckRoot(PrinterMarkSig, m_PageADP, name);
    return Make<PrinterMark>(*this, rect, name);
}

TrapNet::Ptr Page::AddRootTrapNet(const PDL::RectAltUS& rect, const std::wstring& name)
{
    CheckRoot(TrapNetSig, m_PageADP, name);
    return Make<TrapNet>(*this, rect, name);
}

// The angle and the opacity are neighbouring numbers that are handed on without a range test, and
// the image pointer without a null test, so limits on them can only come from the constructor.
Watermark::Ptr Page::AddRootWatermark(const PDL::RectAltUS& rect, const boost::shared_ptr<Image> image,
                                      const PDL::SizeUS& size, const PDL::AngleDegs& angle, const double opacity,
                                      const std::wstring& name)
{
    CheckRoot(WatermarkImageSig, m_PageADP, name);
    return Make<Watermark>(*this, rect, image, size, angle, opacity, name);
}

// Annotation::ColorRGB has to be the same type as the AnnotationColorRGB in Page.h, or this would
// not define the declared overload. Page.h can take the alignment by value with only a forward
// declaration because the enum's underlying type is fixed there.
Watermark::Ptr Page::AddRootWatermark(const PDL::RectAltUS& rect, const std::wstring& text,
                                      const boost::shared_ptr<Font> font, const PDL::ContentSpace::Unit fontSize,
                                      const Annotation::ColorRGB color, const WatermarkAlignment alignment,
                                      const double lineSpacing, const PDL::AngleDegs& angle, const double opacity,
                                      const std::wstring& name)
{
    CheckRoot(WatermarkTextSig, m_PageADP, name);
    // Font size, line spacing, angle and opacity are all numeric settings, so keep their order in
    // step with the constructor when changing either side.
    return Make<Watermark>(*this, rect, text, font, fontSize, color, alignment, lineSpacing, angle, opacity, name);
}

ThreeD::Ptr Page::AddRootThreeD(const PDL::RectAltUS& rect, const std::wstring& name)
{
    CheckRoot(ThreeDSig, m_PageADP, name);
    return Make<ThreeD>(*this, rect, name);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
