/*
 * Keeps the drawn icon of an annotation in step with its colour, opacity and icon name. The colour
 * and opacity setters first compare with the stored value, then walk the appearances with two
 * callbacks, one that edits a form in place and one that builds a new form from the template. The
 * dictionary entry is written last, so a failure during the walk leaves the old value in place.
 */
#include "pdl/dal/annotations/IconAppearance.h"

#include "pdl/ErrorCodes.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/annotations/AppearanceWalk.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

bool SameIconColor(const Annotation::ColorRGB& a, const Annotation::ColorRGB& b)
{
    if (a.none || b.none)
        return a.none && b.none;
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

void SetIconColor(MarkupAnnotation& annotation, Annotation::Type kind, const COS::NameString& icon,
                  const Annotation::ColorRGB& color)
{
    if (SameIconColor(annotation.GetColor(), color))
        return;
    Core& core = *annotation.GetCore();
    // Without a colour the first callback returns false for a form, which leaves the work to the
    // template callback.
    WalkAppearances(
        annotation,
        [&](const Annotation::FormHandle& form) { return !color.none && RecolorForm(core, form, color); },
        [&]() {
            return NewTemplateForm(core, kind, icon, color, annotation.GetOpacity(), Annotation::Appearance::Normal);
        });
    // The qualified call skips virtual dispatch; an override that itself calls SetIconColor would
    // otherwise recurse.
    annotation.Annotation::SetColor(color);
}

void SetIconOpacity(MarkupAnnotation& annotation, Annotation::Type kind, const COS::NameString& icon, double opacity)
{
    if (annotation.GetOpacity() == opacity)
        return;
    // NaN fails both comparisons.
    if (!(opacity >= 0 && opacity <= 1))
        PDL_THROW(ERR_WRONG_PARAM, opacity);
    Core& core = *annotation.GetCore();
    // The new opacity is passed on explicitly because the annotation still reports the old one
    // until the last step.
    WalkAppearances(
        annotation,
        [&](const Annotation::FormHandle& form) { return UpdateFormOpacity(core, form, opacity); },
        [&]() {
            return NewTemplateForm(core, kind, icon, annotation.GetColor(), opacity, Annotation::Appearance::Normal);
        });
    annotation.MarkupAnnotation::SetOpacity(opacity);
}

void ReplaceIcon(MarkupAnnotation& annotation, Annotation::Type kind, const COS::NameString& icon)
{
    if (icon.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const Annotation::FormHandle normal = NewTemplateForm(*annotation.GetCore(), kind, icon, annotation.GetColor(),
                                                          annotation.GetOpacity(), Annotation::Appearance::Normal);
    ReplaceIconAppearance(annotation.GetAnnotADP(), normal);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
