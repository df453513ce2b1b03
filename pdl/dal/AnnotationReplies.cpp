// Replies: a new annotation of any markup kind is made on the replied-to
// annotation's page by the page's own creating operation, as a root, and
// only then pointed at the annotation through /IRT.
#include "pdl/dal/annotations/Annotation.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Caret.h"
#include "pdl/dal/annotations/Circle.h"
#include "pdl/dal/annotations/FileAttachment.h"
#include "pdl/dal/annotations/FreeText.h"
#include "pdl/dal/annotations/Highlight.h"
#include "pdl/dal/annotations/Ink.h"
#include "pdl/dal/annotations/Line.h"
#include "pdl/dal/annotations/PolyLine.h"
#include "pdl/dal/annotations/Polygon.h"
#include "pdl/dal/annotations/Square.h"
#include "pdl/dal/annotations/Squiggly.h"
#include "pdl/dal/annotations/Stamp.h"
#include "pdl/dal/annotations/StickyNote.h"
#include "pdl/dal/annotations/StrikeOut.h"
#include "pdl/dal/annotations/Underline.h"
#include "pdl/dal/media/Sound.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// The family's steps around the page's creating operation: the checks
// before anything is made, then the new annotation becomes a reply.
template <class T, class Make>
boost::shared_ptr<T> Reply(const Annotation& to, Make make)
{
    // Tested before the page is touched, so a refused call leaves no new annotation behind. An
    // annotation that is neither a root nor a reply cannot be answered.
    if (!to.IsRoot() && !to.IsReply())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // Declared outside the block because it has to outlive the page object, which is let go before
    // the reply is linked.
    boost::shared_ptr<T> made;
    {
        const Page::Ptr page = to.GetPage();
        // If the creating operation throws, the linking below is not reached and the replied-to
        // annotation gains no reply.
        made = make(*page);
    }
    // Links to the annotation the call was made on, not to the root of its thread. With A a root
    // and B its reply, answering B gives C an /IRT of B, so the thread reads C, B, A.
    to.AddReply(made->GetAnnotADP());
    return made;
}

} // namespace

// Builds a new Page object on each call, over the core and page dictionary this annotation holds.
// Two calls give distinct objects for the same page.
Page::Ptr Annotation::GetPage() const
{
    Dict();
    return Page::Ptr(new Page(m_Core, m_PageDict));
}

// Makes an existing annotation a reply to this one by writing into the reply's dictionary; this
// annotation's own entries stay as they are, hence the const. An /IRT the reply already had is
// replaced. Only an empty handle is refused here, so the caller answers for the rest: a markup
// annotation on the same page, which Reply ensures by creating it there.
void Annotation::AddReply(AnnotHandle reply) const
{
    Dict();
    if (reply.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Marked before the entries are written, the same order the deletion code keeps when it
    // changes a dictionary.
    reply.MarkModified();
    reply->markup.IRT = m_AnnotDict;
    // In PDF, /RT tells a reply (R) from a member of a group (Group), and both use /IRT. Setting R
    // explicitly makes this a reply whatever the entry held before.
    reply->markup.rt = ADP::Dictionary_Annotation::Markup::RT::R;
}

// The pattern of all the AddReply methods below: the lambda supplies the page operation for one
// kind, and Reply does the checking and linking around it. Capturing by reference is sound because
// Reply runs the lambda before it returns, while the arguments are still alive. The class is named
// explicitly, since it cannot be deduced from the lambda.
StickyNote::Ptr Annotation::AddReplyStickyNote(const PDL::RectAltUS& rect, const std::wstring& name)
{
    return Reply<StickyNote>(*this, [&](Page& page) { return page.AddRootStickyNote(rect, name); });
}

FreeText::Ptr Annotation::AddReplyFreeText(const PDL::RectAltUS& rect, const std::wstring& name)
{
    return Reply<FreeText>(*this, [&](Page& page) { return page.AddRootFreeText(rect, name); });
}

Line::Ptr Annotation::AddReplyLine(const PDL::RectAltUS& rect, const std::wstring& name)
{
    return Reply<Line>(*this, [&](Page& page) { return page.AddRootLine(rect, name); });
}

// The same name as the rectangle form above; the type of the captured argument selects the
// matching AddRootLine.
Line::Ptr Annotation::AddReplyLine(const PDL::SegmentUS& segment, const std::wstring& name)
{
    return Reply<Line>(*this, [&](Page& page) { return page.AddRootLine(segment, name); });
}

Square::Ptr Annotation::AddReplySquare(const PDL::RectAltUS& rect, const std::wstring& name)
{
    return Reply<Square>(*this, [&](Page& page) { return page.AddRootSquare(rect, name); });
}

Circle::Ptr Annotation::AddReplyCircle(const PDL::RectAltUS& rect, const std::wstring& name)
{
    return Reply<Circle>(*this, [&](Page& page) { return page.AddRootCircle(rect, name); });
}

Polygon::Ptr Annotation::AddReplyPolygon(const PDL::RectAltUS& rect, const std::wstring& name)
{
    return Reply<Polygon>(*this, [&](Page& page) { return page.AddRootPolygon(rect, name); });
}

// Takes the vertices instead of a rectangle; they go to the page unchanged and are not checked
// here.
Polygon::Ptr Annotation::AddReplyPolygon(const std::vector<PDL::PointUS>& points, const std::wstring& name)
{
    return Reply<Polygon>(*this, [&](Page& page) { return page.AddRootPolygon(points, name); });
}

PolyLine::Ptr Annotation::AddReplyPolyLine(const PDL::RectAltUS& rect, const std::wstring& name)
{
    return Reply<PolyLine>(*this, [&](Page& page) { return page.AddRootPolyLine(rect, name); });
}

PolyLine::Ptr Annotation::AddReplyPolyLine(const std::vector<PDL::PointUS>& points, const std::wstring& name)
{
    return Reply<PolyLine>(*this, [&](Page& page) { return page.AddRootPolyLine(points, name); });
}

// The rectangle form of the text markups carries fitToContent, which is handed to the page as
// given. The form with quads below has no such flag, because the caller states the marked areas
// directly.
Highlight::Ptr Annotation::AddReplyHighlight(const PDL::RectAltUS& rect, const bool fitToContent,
                                             const std::wstring& name)
{
    return Reply<Highlight>(*this, [&](Page& page) { return page.AddRootHighlight(rect, fitToContent, name); });
}

Highlight::Ptr Annotation::AddReplyHighlight(const QuadPointsUS& quads, const std::wstring& name)
{
    return Reply<Highlight>(*this, [&](Page& page) { return page.AddRootHighlight(quads, name); });
}

Underline::Ptr Annotation::AddReplyUnderline(const PDL::RectAltUS& rect, const bool fitToContent,
                                             const std::wstring& name)
{
    return Reply<Underline>(*this, [&](Page& page) { return page.AddRootUnderline(rect, fitToContent, name); });
}

Underline::Ptr Annotation::AddReplyUnderline(const QuadPointsUS& quads, const std::wstring& name)
{
    return Reply<Underline>(*this, [&](Page& page) { return page.AddRootUnderline(quads, name); });
}

Squiggly::Ptr Annotation::AddReplySquiggly(const PDL::RectAltUS& rect, const bool fitToContent,
                                           const std::wstring& name)
{
    return Reply<Squiggly>(*this, [&](Page& page) { return page.AddRootSquiggly(rect, fitToContent, name); });
}

Squiggly::Ptr Annotation::AddReplySquiggly(const QuadPointsUS& quads, const std::wstring& name)
{
    return Reply<Squiggly>(*this, [&](Page& page) { return page.AddRootSquiggly(quads, name); });
}

StrikeOut::Ptr Annotation::AddReplyStrikeOut(const PDL::RectAltUS& rect, const bool fitToContent,
                                             const std::wstring& name)
{
    return Reply<StrikeOut>(*this, [&](Page& page) { return page.AddRootStrikeOut(rect, fitToContent, name); });
}

StrikeOut::Ptr Annotation::AddReplyStrikeOut(const QuadPointsUS& quads, const std::wstring& name)
{
    return Reply<StrikeOut>(*this, [&](Page& page) { return page.AddRootStrikeOut(quads, name); });
}

// The icon is a PDF name and not a wide string like the annotation's name, so the compiler keeps
// the two from being swapped.
Stamp::Ptr Annotation::AddReplyStamp(const PDL::RectAltUS& rect, const COS::NameString& icon,
                                     const std::wstring& name)
{
    return Reply<Stamp>(*this, [&](Page& page) { return page.AddRootStamp(rect, icon, name); });
}

Caret::Ptr Annotation::AddReplyCaret(const PDL::RectAltUS& rect, const bool paragraph, const std::wstring& name)
{
    return Reply<Caret>(*this, [&](Page& page) { return page.AddRootCaret(rect, paragraph, name); });
}

// All the paths go into one Ink annotation, each inner vector being one path, so a drawing of
// three strokes makes one reply and not three.
Ink::Ptr Annotation::AddReplyInk(const std::vector<std::vector<PDL::PointUS> >& paths, const std::wstring& name)
{
    return Reply<Ink>(*this, [&](Page& page) { return page.AddRootInk(paths, name); });
}

// Path, description and name have the same type, so a call that mixes up their order still
// compiles; the order here matches AddRootFileAttachment.
FileAttachment::Ptr Annotation::AddReplyFileAttachment(const PDL::RectAltUS& rect, const std::wstring& path,
                                                       const std::wstring& description, const std::wstring& name)
{
    return Reply<FileAttachment>(*this,
                                 [&](Page& page) { return page.AddRootFileAttachment(rect, path, description, name); });
}

// Takes no sound data, just the place and the name.
Sound::Ptr Annotation::AddReplySound(const PDL::RectAltUS& rect, const std::wstring& name)
{
    return Reply<Sound>(*this, [&](Page& page) { return page.AddRootSound(rect, name); });
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
