/*
 * Presents a text note as a template icon whose colour, opacity and name can change after
 * creation. The setters for these delegate the appearance work to shared icon helpers, always
 * passing the Text type and, for colour and opacity, the current icon. Dictionaries of an unknown
 * subtype can arrive here as notes, so the flags, the drawn box and drawing without an appearance
 * each test for them first and then leave out the note behaviour.
 */
#include "pdl/dal/annotations/StickyNote.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/annotations/AppearanceWalk.h"
#include "pdl/dal/annotations/IconAppearance.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

const ADP::Dictionary_Annotation::F kAlwaysSet = Annotation::NoZoom | Annotation::NoRotate;

// A /Subtype the typed layer does not know is kept as read, and the
// dictionary counts as a note: such an annotation is no note of its own. It
// keeps its own flags (a RichMedia annotation turns with its page) and draws
// nothing without an appearance, as viewers draw it.
bool OfOtherSubtype(const ADP::Dictionary_Annotation& dict)
{
    // An entry left among the untyped ones marks a subtype that the typed layer could not take.
    return static_cast<bool>(dict.m_OtherEntries.Get("Subtype"));
}

} // namespace

StickyNote::StickyNote(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    RequireType(Type::Text);
}

StickyNote::StickyNote(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                       const PDL::RectAltUS& rect, const std::wstring& name)
    : MarkupAnnotation(core, annotation, page, Type::Text, rect, 1.0, name)
{
    // A new object is saved whole: no modification step.
    AnnotHandle dict = GetAnnotADP();
    // A plain assignment, not a merge: the new note starts with exactly these two flags.
    dict->f = kAlwaysSet;
    // The form is built before /AP is assigned, so a missing template throws without leaving an
    // empty appearance dictionary attached.
    const FormHandle normal = CreateAppStm(GetIcon(), GetColor(), GetOpacity(), Appearance::Normal);
    ADP::Dictionary_AppearancePtr appearance(new ADP::Dictionary_Appearance());
    appearance->N = normal;
    dict->AP = appearance;
}

ADP::Dictionary_Annotation::F StickyNote::GetFlags() const
{
    const ADP::Dictionary_Annotation::F own = MarkupAnnotation::GetFlags();
    // The bits are added on reading too, so a note stored without them still reports both.
    return OfOtherSubtype(Dict()) ? own : own | kAlwaysSet;
}

void StickyNote::SetFlags(ADP::Dictionary_Annotation::F flags)
{
    MarkupAnnotation::SetFlags(OfOtherSubtype(Dict()) ? flags : flags | kAlwaysSet);
}

void StickyNote::SetColor(const ColorRGB& color)
{
    Dict();
    SetIconColor(*this, Type::Text, GetIcon(), color);
}

void StickyNote::SetOpacity(double opacity)
{
    Dict();
    SetIconOpacity(*this, Type::Text, GetIcon(), opacity);
}

PDL::RectAltUS StickyNote::GetDrawnRect(const CEL::RightAnglesDegs& rotation) const
{
    const PDL::RectAltUS drawn = MarkupAnnotation::GetDrawnRect(rotation);
    PDL::RectAltUS icon;
    // The tests run left to right, and the icon's area is worked out only for a real note that has
    // no appearance to draw. If any test fails, the base rectangle stands.
    if (OfOtherSubtype(Dict()) || !DrawnWithoutAppearance() ||
        !OwnSizeTemplateArea(*this, GetIcon(), Appearance::Normal, icon))
        return drawn;
    return CoverGeometry(drawn, icon, rotation);
}

bool StickyNote::RenderMissing(Rendering::Renderer& renderer, Appearance appearance, const PDL::RectAltUS& area,
                               const CEL::RightAnglesDegs& rotation) const
{
    // False reports that nothing was drawn, so a foreign subtype does not show up as a note icon.
    if (OfOtherSubtype(Dict()))
        return false;
    return DrawTemplate(*this, renderer, GetIcon(), appearance, area, rotation, true, true);
}

Annotation::FormHandle StickyNote::CreateAppStm(const COS::NameString& icon, const ColorRGB& color, double opacity,
                                    Appearance appearance) const
{
    return NewTemplateForm(*GetCore(), Type::Text, icon, color, opacity, appearance);
}

COS::NameString StickyNote::GetIcon() const
{
    return Dict().Text_Name;
}

void StickyNote::SetIcon(const COS::NameString& icon)
{
    Dict();
    if (icon.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Checked before any template is touched, so repeating the current name rebuilds nothing and
    // leaves the modification date alone.
    if (icon == GetIcon())
        return;
    // Runs before /Name is written: if the new icon has no template this throws, and the old name
    // still matches the old appearance.
    ReplaceIcon(*this, Type::Text, icon);
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    dict->Text_Name = icon;
    SetModificationDate();
}

bool StickyNote::GetIsOpen() const
{
    return Dict().Text_Open;
}

void StickyNote::SetIsOpen(bool open)
{
    // An unchanged state is not written, so it neither marks the dictionary nor moves the
    // modification date.
    if (GetIsOpen() == open)
        return;
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    dict->Text_Open = open;
    SetModificationDate();
}

Annotation::Ptr StickyNote::GetStateRepliedTo() const
{
    if (!IsStateReply())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // The answered annotation comes from /IRT and is wrapped with this note's own page.
    return Create(GetCore(), GetPageADP(), Dict().markup.IRT);
}

bool StickyNote::UpdateAppStm(FormHandle form, const ColorRGB& color)
{
    Dict();
    return RecolorForm(*GetCore(), form, color);
}

bool StickyNote::UpdateAppStm(FormHandle form, double opacity)
{
    Dict();
    return UpdateFormOpacity(*GetCore(), form, opacity);
}

bool StickyNote::UpdateAppStm(ADP::Content::Operators& operators, const ColorRGB& color) const
{
    // Works on the caller's list alone; no form or dictionary is involved.
    return RecolorOperators(operators, color);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
