/*
 * Carries the steps that generated field looks share: writing an operator list as content text and
 * reading it back, giving a form its box, matrix and resources, and placing finished looks in a
 * widget's /AP. A look is first built in a stream of its own, set up by BeginGeneratedForm.
 * InstallGeneratedLooks then decides for each entry whether an existing stream is refilled through
 * CopyGeneratedLook or the new stream itself joins the document. The functions keep no state
 * between calls, and they mark the object that holds a changed entry as modified.
 */
#include "pdl/dal/forms/GeneratedLook.h"

#include <boost/make_shared.hpp>

#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Resources.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/RotateFitMatrix.h"
#include "pdl/dal/fontkit/BasicFont.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

std::string GeneratedContent(ADP::Content::Operators& operators, const Core& core)
{
    std::string text;
    // The buffer writes into `text` itself, so the string has to outlive the Save call.
    ADP::Content::Save(operators, core.DocumentADP.GetFormat().Version, COS::Compression(),
                       boost::make_shared<IO::StringBuffer>(text));
    return text;
}

void LoadGeneratedContent(const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& form, const Core& core,
                          ADP::Content::Operators& operators)
{
    ADP::Content::Load(boost::make_shared<IO::ConstStringBuffer>(form->m_Data.Get()),
                       core.DocumentADP.GetFormat().Version, false, operators);
}

void BeginGeneratedForm(const Core& core, ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> form, double w,
                        double h, int degrees)
{
    // Example: a widget 200 by 50 turned by 90 gets the box {0, 0, 50, 200}, so the content is
    // laid out upright in a tall box; at 180 the box stays {0, 0, 200, 50}.
    const bool turned = degrees == 90 || degrees == 270;
    form->BBox = {0, 0, turned ? h : w, turned ? w : h};
    // The fit takes the widget's own w by h, not the exchanged box: the matrix has to land the
    // turned box on the widget's rectangle.
    const auto turn =
        CreateScaleRotateFitMtx<PDL::ContentSpace, PDL::ContentSpace>(PDL::RectAltC(0, 0, w, h), 1.0, 1.0, degrees);
    form->Matrix = {turn.a, turn.b, turn.c, turn.d, turn.e, turn.f};
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    const ADP::Dictionary_InteractiveFormPtr acroForm = catalog->AcroForm;
    // /DR is cloned rather than shared, so resources added to one look do not show up in the
    // form-wide dictionary.
    if (!acroForm.IsEmpty() && !acroForm->DR.IsEmpty())
        form->Resources = CloneResources(acroForm->DR);
}

void CopyGeneratedLook(const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& filled,
                       ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> target)
{
    // Only an indirect stream has an object of its own to mark.
    if (target.IsIndirect())
        target.MarkModified();
    target->BBox = filled->BBox;
    target->Matrix = filled->Matrix;
    // When `filled` brings no resources, the target keeps those it already has.
    if (!filled->Resources.IsEmpty())
        target->Resources = filled->Resources;
    target->m_Data.Set(filled->m_Data.Get());
}

void InstallGeneratedLooks(Core& core, ADP::Memory::SwapablePtr<ADP::Dictionary_InteractiveForm_Field> widget,
                           const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> (&looks)[3])
{
    typedef ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> FormHandle;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance::States> StatesHandle;
    if (widget->AP.IsEmpty()) {
        widget.MarkModified();
        widget->AP = ADP::Dictionary_AppearancePtr(new ADP::Dictionary_Appearance());
    }
    ADP::Dictionary_AppearancePtr ap = widget->AP;
    // A change to an entry of /AP belongs to the object that stores the dictionary: /AP itself
    // when it is indirect, otherwise the widget that contains it.
    const auto markHolder = [&]() {
        if (ap.IsIndirect())
            ap.MarkModified();
        else
            widget.MarkModified();
    };
    ADP::Dictionary_Appearance& entries = *ap.operator->();
    // Each slot pairs the two forms an entry can take, a single stream or a dictionary of states;
    // the order N, R, D has to match that of `looks`.
    const std::pair<FormHandle*, StatesHandle*> slots[] = {
        {&entries.N, &entries.N_Dictionary}, {&entries.R, &entries.R_Dictionary}, {&entries.D, &entries.D_Dictionary}};
    for (int i = 0; i < 3; ++i) {
        FormHandle& single = *slots[i].first;
        StatesHandle& states = *slots[i].second;
        // The states go first, so that an entry never ends up with both a state dictionary and a
        // single stream.
        if (!states.IsEmpty()) {
            markHolder();
            states = StatesHandle();
        }
        if (!single.IsEmpty()) {
            CopyGeneratedLook(looks[i], single);
        } else {
            // The look becomes an indirect object before /AP refers to it; here the holder
            // changes, while a refill changes only the stream.
            markHolder();
            core.DocumentADP.AddNewObject(looks[i]);
            single = looks[i];
        }
    }
}

void SetNewFieldLook(ADP::Memory::SwapablePtr<ADP::Dictionary_InteractiveForm_Field> widget)
{
    typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
    widget.MarkModified();
    widget->H = FieldDict::HighlightingMode::N;
    widget->VarskAPTemplate = FieldDict::AppearanceTemplate::Gray;
    widget->MK = ADP::Memory::SwapablePtr<ADP::Dictionary_AppearanceCharacteristics>(
        new ADP::Dictionary_AppearanceCharacteristics());
    // Each colour travels with its _Present flag, and both are set together.
    widget->MK->BC_Present = true;
    widget->MK->BC = {0.6, 0.6, 0.6};
    widget->MK->BG_Present = true;
    widget->MK->BG = {1, 1, 1};
    widget->BS = ADP::Memory::SwapablePtr<ADP::Dictionary_BorderStyle>(new ADP::Dictionary_BorderStyle());
    widget->BS->W = 1;
    widget->BS->s = ADP::Dictionary_BorderStyle::S::S;
    widget->BS->D.clear();
}

namespace {

// The FontBBox heights of the standard 14 fonts' metrics, in table order.
const double StandardBoxHeights[14] = {1116, 1153, 1100, 1139, 1156, 1190, 1156,
                                       1190, 1055, 1051, 1055, 1051, 1303, 963};

} // namespace

// Uses the tabled height when the name leads to a standard font, and measures the face's own
// bounding box otherwise. Example: table index 0 gives 1116 / 1000 = 1.116 for size 1.
double FieldFontBoxHeight(const FormField& field, const std::string& name, const FontKit::BasicFont& font)
{
    const std::pair<FormField::FontHandle, StandardFont> found = field.GetFontADPStd(name);
    StdFontSpec spec = GetStdFontSpecByType(found.second);
    // A font dictionary overrides the type found by name: without a descriptor its /BaseFont is
    // looked up, and with one the spec is emptied so that the face is measured.
    if (!found.first.IsEmpty())
        spec = found.first->FontDescriptor.IsEmpty() ? GetStdFontSpecByFullName(found.first->BaseFont) : StdFontSpec();
    const std::int32_t standard = static_cast<std::int32_t>(std::get<0>(spec));
    // The text part has to be tested too, because an emptied spec has index 0, which would pass
    // the range check alone.
    if (!std::get<1>(spec).empty() && standard >= 0 && standard < 14)
        return StandardBoxHeights[standard] / 1000;
    RectAltTS box;
    font.GetBoundingBox(box);
    return box.y2 - box.y1;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
