#pragma once
// A link annotation: an area of the page, one or more quadrilaterals inside
// /Rect, that runs an action (/A) or goes to a destination (/Dest), with a
// highlighting mode (/H). Everything lives in the dictionary.
#include "pdl/dal/QuadPoints.h"
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Action;
class Destination;

class Link : public Annotation {
public:
    typedef boost::shared_ptr<Link> Ptr;
    typedef boost::shared_ptr<const Link> ConstPtr;
    typedef ADP::Dictionary_Annotation::Link::H HighlightingMode;

    // Wraps an existing Link dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Link(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The base's creating constructor with a placeholder /Rect, then exactly
    // one of action and destination (else "PDL::ERR_WRONG_PARAM" with
    // whether each is absent), a quadrilateral list that is not empty
    // ("PDL::ERR_WRONG_PARAM"); /Rect becomes the points' box, /QuadPoints
    // the list as given, /A or /Dest the action or destination, and
    // /Border [0 0 0].
    Link(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
         const QuadPointsUS& quads, const boost::shared_ptr<const Action> action,
         const boost::shared_ptr<Destination> destination, const std::wstring& name);

    // A new action of /A on every call; empty without /A.
    boost::shared_ptr<Action> GetAction() const;
    // Replaces /A and removes every /Dest form; an empty action removes /A.
    // Nothing happens only when both the current and the new action are
    // absent. An action of another document: "PDL::ERR_WRONG_PARAM".
    void SetAction(const boost::shared_ptr<const Action> action);
    // /Dest (explicit, name, string) as a local destination; empty without
    // /Dest or with /A.
    boost::shared_ptr<Destination> GetDestination() const;
    // Replaces /Dest and removes /A; an empty destination removes /Dest.
    // Nothing happens only when both are absent. A remote explicit
    // destination, or a local one of another document:
    // "PDL::ERR_WRONG_PARAM".
    void SetDestination(const boost::shared_ptr<Destination> destination);
    HighlightingMode GetHighlightMode() const;
    void SetHighlightMode(const HighlightingMode mode);
    // /QuadPoints when every point lies in /Rect, else the quadrilateral of
    // /Rect; never empty.
    QuadPointsUS GetQuadPoints() const;
    // Unchanged points change nothing. Otherwise /AP goes, /Rect becomes the
    // points' box when a point lies outside it, and /QuadPoints the list (an
    // empty list removes it).
    void SetQuadPoints(const QuadPointsUS& quads);

protected:
    Link() = default;

private:
    // Writes the destination in its form; the other /Dest forms go.
    void WriteDestination(const Destination& destination);
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
