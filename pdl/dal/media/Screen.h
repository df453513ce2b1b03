#pragma once
// A screen annotation: the area of a page where media play, with a title
// (/T) and an action (/A), typically a rendition action.
#include <string>
#include <vector>

#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Action;

class Screen : public Annotation {
public:
    typedef boost::shared_ptr<Screen> Ptr;
    typedef boost::shared_ptr<const Screen> ConstPtr;

    // Wraps an existing Screen dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Screen(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The base creating constructor; no /T, /A or appearance.
    Screen(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
           const PDL::RectAltUS& rect, const std::wstring& name);

    // /T; empty without one.
    std::wstring GetTitle() const;
    // An unchanged title changes nothing; an empty one stays as an empty /T.
    void SetTitle(const std::wstring& title);
    // The action of /A; an empty pointer without one.
    boost::shared_ptr<Action> GetAction() const;
    // Replaces /A (built first, so that a failure changes nothing); an empty
    // pointer removes it. An action of another document:
    // "PDL::ERR_WRONG_PARAM".
    void SetAction(const boost::shared_ptr<const Action> action);
    // The one stroking colour (G or RG) of a single-form /N, as DeviceRGB
    // converted into `target`; none, or more than one:
    // "PDL::ERR_WRONG_PARAM" (with the number of values gathered). Without
    // such a form: /C as ColorRGB::ToArray gives it.
    std::vector<double> GetLineColor(ColorSpace target) const;

protected:
    Screen() = default;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
