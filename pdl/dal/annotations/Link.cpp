/*
 * Reads and edits the entries of a link annotation: what it leads to, its highlighting mode and
 * its area. The target is either an action in /A or a destination in one of three /Dest forms, and
 * setting one kind clears the other. When a dictionary holds both, the action wins and
 * GetDestination reports nothing. Setters compare with the current value first, do the checks and
 * conversions that can fail, and only then mark the handle modified, write and stamp the
 * modification date. The area is kept as /QuadPoints together with a /Rect that has to contain
 * them.
 */
#include "pdl/dal/annotations/Link.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/ActionEntries.h"
#include "pdl/dal/actions/Destination.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_Annotation::Link LinkEntries;

// All three forms go together, since a leftover one would still count as a destination in HasDest.
void ClearDest(LinkEntries& link)
{
    link.Dest = ADP::DestinationPtr();
    link.Dest_Name = ADP::Memory::SwapablePtr<ADP::Name>();
    link.Dest_ByteString = ADP::Memory::SwapablePtr<ADP::ByteString>();
}

bool HasDest(const LinkEntries& link)
{
    return !link.Dest.IsEmpty() || !link.Dest_Name.IsEmpty() || !link.Dest_ByteString.IsEmpty();
}

// A destination a link of `core`'s document can name: a remote explicit
// one names a page number, which is no target here; a local one of another
// document names a page of that document.
void CheckDestination(const Destination& destination, const boost::shared_ptr<Core>& core)
{
    // A remote destination given by name passes, and its core is not compared; a local one must
    // come from the same core.
    if (destination.IsRemote() ? destination.IsExplicit() : destination.GetCore() != core)
        PDL_THROW(ERR_WRONG_PARAM);
}

} // namespace

Link::Link(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : Annotation(annotation, page, core)
{
    RequireType(Type::Link);
}

Link::Link(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
           const QuadPointsUS& quads, const boost::shared_ptr<const Action> action,
           const boost::shared_ptr<Destination> destination, const std::wstring& name)
    : Annotation(core, annotation, page, Type::Link, PDL::RectAltUS(0, 0, 1, 1), name)
{
    // Both negations are equal when both targets are given or both are missing, so exactly one
    // gets through.
    if (!action == !destination)
        PDL_THROW(ERR_WRONG_PARAM, !action, !destination);
    if (quads.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Has to come before QuadPointsBounds, whose result becomes /Rect.
    QuadPointsCheckFinite(quads);
    ADP::Dictionary_Annotation& dict = Dict();
    if (action) {
        dict.link.A = MakeActionFor(*action, core);
    } else {
        CheckDestination(*destination, core);
        WriteActionD(*destination, dict.link.Dest, dict.link.Dest_Name, dict.link.Dest_ByteString);
    }
    // Replaces the placeholder rectangle handed to the base constructor.
    dict.Rect = QuadPointsBounds(quads);
    dict.link.QuadPoints = quads;
    // No border: without /Border a reader draws one of width 1 around the
    // link's area.
    dict.Border = {{0, 0, 0}};
}

Action::Ptr Link::GetAction() const
{
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Action> action = Dict().link.A;
    if (action.IsEmpty())
        return Action::Ptr();
    return Action::Create(action, GetCore());
}

void Link::SetAction(const boost::shared_ptr<const Action> action)
{
    if (!action && Dict().link.A.IsEmpty())
        return;
    // Built first: a failure changes nothing.
    const Action::DictionaryPtr made = action ? MakeActionFor(*action, GetCore()) : Action::DictionaryPtr();
    AnnotHandle handle = GetAnnotADP();
    handle.MarkModified();
    handle->link.A = made;
    // Removing the action leaves a stored /Dest in place, and GetDestination, which hides it while
    // /A exists, can then return it.
    if (action)
        ClearDest(handle->link);
    SetModificationDate();
}

Destination::Ptr Link::GetDestination() const
{
    const ADP::Dictionary_Annotation& dict = Dict();
    if (!dict.link.A.IsEmpty() || !HasDest(dict.link))
        return Destination::Ptr();
    return ReadActionD(dict.link.Dest, dict.link.Dest_Name, dict.link.Dest_ByteString, false, GetCore());
}

void Link::SetDestination(const boost::shared_ptr<Destination> destination)
{
    if (!destination) {
        // Mirrors GetDestination: while /A is present there is no destination to remove, so a
        // /Dest stored beside it stays too.
        if (!Dict().link.A.IsEmpty() || !HasDest(Dict().link))
            return;
        AnnotHandle handle = GetAnnotADP();
        handle.MarkModified();
        ClearDest(handle->link);
        SetModificationDate();
        return;
    }
    CheckDestination(*destination, GetCore());
    Dict();
    // Converting into scratch entries keeps the annotation unchanged if WriteActionD throws. The
    // forms it does not fill stay empty, so copying all three below also removes the old form.
    LinkEntries written;
    WriteActionD(*destination, written.Dest, written.Dest_Name, written.Dest_ByteString);
    AnnotHandle handle = GetAnnotADP();
    handle.MarkModified();
    handle->link.Dest = written.Dest;
    handle->link.Dest_Name = written.Dest_Name;
    handle->link.Dest_ByteString = written.Dest_ByteString;
    handle->link.A = Action::DictionaryPtr();
    SetModificationDate();
}

Link::HighlightingMode Link::GetHighlightMode() const { return Dict().link.h; }

void Link::SetHighlightMode(const HighlightingMode mode)
{
    // The cast in the check below is unsigned, so a negative value such as -1 turns into a huge
    // number and is refused as well.
    if (Dict().link.h == mode)
        return;
    // The dictionary has a name for the four modes only.
    if (static_cast<std::uint32_t>(mode) > static_cast<std::uint32_t>(HighlightingMode::P))
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::uint32_t>(mode));
    AnnotHandle handle = GetAnnotADP();
    handle.MarkModified();
    handle->link.h = mode;
    SetModificationDate();
}

QuadPointsUS Link::GetQuadPoints() const
{
    const PDL::RectAltUS rect = GetRect();
    const QuadPointsUS& stored = Dict().link.QuadPoints;
    // Stored points that stick out of /Rect are ignored as a whole, not clipped.
    if (!stored.empty() && QuadPointsInside(rect, stored))
        return stored;
    // The corners run around the rectangle: (10, 20, 110, 40) gives (10, 20), (110, 20), (110,
    // 40), (10, 40).
    return QuadPointsUS{{{PDL::PointUS(rect.x1, rect.y1), PDL::PointUS(rect.x2, rect.y1),
                          PDL::PointUS(rect.x2, rect.y2), PDL::PointUS(rect.x1, rect.y2)}}};
}

void Link::SetQuadPoints(const QuadPointsUS& quads)
{
    // The comparison is with the effective points. Passing the corners of /Rect to a link without
    // stored points therefore changes nothing and stores nothing.
    if (QuadPointsEqual(GetQuadPoints(), quads))
        return;
    QuadPointsCheckFinite(quads);
    AnnotHandle handle = GetAnnotADP();
    handle.MarkModified();
    // The appearance was made for the old area.
    handle->AP = ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance>();
    // GetQuadPoints would ignore points outside /Rect, so the rectangle follows them. Points that
    // fit leave it alone, even when it is much larger than their box.
    if (!QuadPointsInside(GetRect(), quads))
        handle->Rect = QuadPointsBounds(quads);
    handle->link.QuadPoints = quads;
    SetModificationDate();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
