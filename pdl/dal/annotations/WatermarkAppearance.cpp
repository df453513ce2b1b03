// The watermark's creating constructors and the two appearance builders.
#include <algorithm>
#include <cmath>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/annotations/AppearanceWalk.h"
#include "pdl/dal/annotations/TurnedAppearance.h"
#include "pdl/dal/annotations/Watermark.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/images/Image.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using namespace ADP::Content;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> ResourcesHandle;
typedef ADP::ColorSpace::Type Family;

// Gives a form its resource dictionary on first use, so the builders can add fonts, images and
// colour spaces in any order without replacing earlier entries.
ADP::Dictionary_Resource& ResourcesOf(Annotation::FormHandle& form)
{
    if (form->Resources.IsEmpty())
        form->Resources = ResourcesHandle(new ADP::Dictionary_Resource());
    return *form->Resources.operator->();
}

bool IsDevice(Family family)
{
    return family == Family::DeviceGray || family == Family::DeviceRGB || family == Family::DeviceCMYK;
}

// NaN fails the comparisons: refused like 0.
void CheckOpacity(double opacity)
{
    if (!(opacity > 0 && opacity <= 1))
        PDL_THROW(ERR_WRONG_PARAM, opacity);
}

void CheckImage(const Image::Ptr& image, const PDL::SizeUS& size, double opacity)
{
    if (!image)
        PDL_THROW(ERR_WRONG_PARAM);
    // Without an image object, the samples must be held inline and the width must not be 0, or
    // there is nothing to draw.
    if (image->GetImageADP().IsEmpty() && !(image->IsInline() && image->GetWidth() != 0))
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    // Written as a negated comparison so that NaN is refused together with 0 and negative sizes.
    if (!(size.width > 0) || !(size.height > 0))
        PDL_THROW(ERR_WRONG_PARAM);
    CheckOpacity(opacity);
}

void CheckText(const std::wstring& text, const Font::Ptr& font, double fontSize, const Annotation::ColorRGB& color,
               double opacity)
{
    if (text.empty() || !font || !(fontSize > 0) || color.none)
        PDL_THROW(ERR_WRONG_PARAM);
    CheckOpacity(opacity);
}

// The inline form of a held image's direct colour space: a Device space,
// or Indexed over a direct Device base with its table as a string.
ADP::ColorSpace::Ptr InlineColorSpace(const ADP::ColorSpace& space)
{
    // An inline image's dictionary cannot refer to other objects, so the result is built only from
    // direct values. Whatever would need a reference, such as an indirect base or a table held in
    // a stream, is refused.
    const Family family = space.Family;
    if (IsDevice(family))
        return ADP::ColorSpace::Ptr(new ADP::ColorSpace(family));
    if (family != Family::Indexed)
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(family));
    const ADP::ColorSpace::Ptr base = space.Base;
    if (base.IsEmpty() || base.IsIndirect() || !space.LookupStream.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    if (!IsDevice(base->Family))
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(base->Family));
    ADP::ColorSpace::Ptr copy(new ADP::ColorSpace(Family::Indexed));
    copy->Base = ADP::ColorSpace::Ptr(new ADP::ColorSpace(base->Family));
    copy->HiVal = space.HiVal;
    copy->LookupString = space.LookupString;
    return copy;
}

// The byte length of the code at `at`: at least one byte, so that a font
// model that reports 0 cannot stall a walk, and no more than remain.
std::size_t CodeSize(const FontKit::BasicFont& model, const std::string& codes, std::size_t at)
{
    const std::size_t size = model.GetCharCodeSize(codes.substr(at));
    // With three bytes left, a reported 0 becomes 1; with one byte left, a reported 2 becomes 1.
    // Callers must pass an `at` below the length, else the result is 0 and their loop would not
    // advance.
    return std::min(std::max<std::size_t>(size, 1), codes.size() - at);
}

} // namespace

Watermark::Watermark(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                     const PDL::RectAltUS& rect, const Image::Ptr image, const PDL::SizeUS& size,
                     const PDL::AngleDegs& angle, const double opacity, const std::wstring& name)
    : Annotation(core, annotation, page, Type::Watermark, rect, name)
{
    // Checked before /AP is attached. CreateAppStm repeats the check because it can also be called
    // on its own.
    CheckImage(image, size, opacity);
    // A new object is saved whole: no modification step.
    AnnotHandle dict = GetAnnotADP();
    ADP::Dictionary_AppearancePtr appearance(new ADP::Dictionary_Appearance());
    dict->AP = appearance;
    appearance->N = CreateAppStm(image, size, angle, opacity, Appearance::Normal);
}

Watermark::Watermark(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                     const PDL::RectAltUS& rect, const std::wstring& text, const Font::Ptr font,
                     const PDL::ContentSpace::Unit fontSize, const ColorRGB color, const Alignment alignment,
                     const double lineSpacing, const PDL::AngleDegs& angle, const double opacity,
                     const std::wstring& name)
    : Annotation(core, annotation, page, Type::Watermark, rect, name)
{
    // The alignment and the angle are not covered here; CreateAppStm checks those.
    CheckText(text, font, fontSize, color, opacity);
    AnnotHandle dict = GetAnnotADP();
    ADP::Dictionary_AppearancePtr appearance(new ADP::Dictionary_Appearance());
    dict->AP = appearance;
    appearance->N =
        CreateAppStm(text, font, fontSize, color, alignment, lineSpacing, angle, opacity, Appearance::Normal);
}

Annotation::FormHandle Watermark::CreateAppStm(const Image::Ptr image, const PDL::SizeUS& size,
                                               const PDL::AngleDegs& angle, const double opacity,
                                               const Appearance) const
{
    CheckImage(image, size, opacity);
    RequireFiniteAngle(angle.value);
    FormHandle form(new ADP::Stream_XObject_Form());
    Operators operators;
    // The size applies first and the turn second; the other way round, a size with unequal sides
    // would skew the picture. For 200 by 100 turned by 90 the product is [0 -200 100 0 0 0], so
    // the unit square covers x 0 to 100 and y -200 to 0. The negative part does no harm, since the
    // mapped box is fitted onto /Rect when drawn.
    form->Matrix = ToArray(MatrixC2C(size.width, 0, 0, size.height, 0, 0) * ClockwiseTurn(angle.value));
    const ADP::Stream_XObject_ImagePtr object = image->GetImageADP();
    if (!object.IsEmpty()) {
        // The document's own image object, shared.
        ResourcesOf(form).XObject().EntriesA["Im0"] = object;
        operators.push_back(new Operator_Do("Im0"));
    } else {
        // Held by a unique_ptr until it is complete, because InlineColorSpace can throw part-way.
        std::unique_ptr<Operator_BI_ID_EI> inlined(new Operator_BI_ID_EI());
        inlined->BitsPerComponent = image->GetBPCADP();
        const ADP::ColorSpace::Ptr space = image->GetColorSpaceADP();
        // An indirect colour space is reached by name through the form's resources, since the
        // inline dictionary cannot hold the reference; a direct one is copied into it.
        if (space.IsIndirect()) {
            ResourcesOf(form).ColorSpace().Entries["CS0"] = space;
            inlined->ColorSpaceName = "CS0";
        } else {
            inlined->ColorSpace = InlineColorSpace(*ADP::ColorSpace::Ptr(space).operator->());
        }
        inlined->Width = image->GetWidth();
        inlined->Height = image->GetHeight();
        inlined->Decode = image->GetHeldDecode();
        inlined->Data = image->GetHeldSamples();
        operators.push_back(inlined.release());
    }
    // An image fills the unit square of its coordinate space, so this box encloses it exactly and
    // the size stays in /Matrix alone.
    form->BBox = {{0, 0, 1, 1}};
    return RegisterNewForm(*GetCore(), form, operators, opacity);
}

Annotation::FormHandle Watermark::CreateAppStm(std::wstring text, const Font::Ptr font,
                                               const PDL::ContentSpace::Unit fontSize, const ColorRGB color,
                                               const Alignment alignment, const double lineSpacing,
                                               const PDL::AngleDegs& angle, const double opacity,
                                               const Appearance) const
{
    CheckText(text, font, fontSize, color, opacity);
    RequireFiniteAngle(angle.value);
    Core& core = *GetCore();
    FormHandle form(new ADP::Stream_XObject_Form());
    Operators operators;
    // Only the turn goes into /Matrix; the font size is applied by the text operators and is
    // already part of /BBox.
    form->Matrix = ToArray(ClockwiseTurn(angle.value));

    // A font without a dictionary of its own is a standard one, whose dictionary the core
    // supplies. The same dictionary feeds both the width model and the "F0" resource, so measured
    // and shown glyphs agree.
    const ADP::Dictionary_FontPtr dictionary =
        font->GetFontADP().IsEmpty() ? core.AddStdFontResADP(font->GetStandardFont()) : font->GetFontADP();
    const FontKit::BasicFont::Ptr model = core.Fonts.CacheFont(dictionary);
    const std::vector<double> fill = color.ToArray();
    // One component means a gray value; otherwise three components are read.
    if (fill.size() == 1)
        operators.push_back(new Operator_g(fill[0]));
    else
        operators.push_back(new Operator_rg(fill[0], fill[1], fill[2]));
    operators.push_back(new Operator_BT());
    ResourcesOf(form).Font().Entries["F0"] = dictionary;
    const double S = fontSize;
    operators.push_back(new Operator_Tf("F0", S));
    // Needed because the offset computed below treats whatever is neither Left nor Center as
    // Right.
    if (alignment != Alignment::Left && alignment != Alignment::Center && alignment != Alignment::Right)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::int32_t>(alignment));

    // Every line feed ends a line; what follows the last is one more line.
    std::vector<std::wstring> lines(1);
    // The text "a\n" therefore gives two lines, the second one empty, which still takes up its
    // height.
    for (const wchar_t c : text) {
        if (c == L'\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    PDL::RectAltTS box;
    font->GetBoundingBox(box);
    // The font's box is in units of the font size, as are the glyph widths, hence the factor S
    // wherever they become lengths. With lly = -0.2 and ury = 0.8, H is 1.
    const double lly = box.y1, ury = box.y2, H = ury - lly;

    std::vector<std::string> codes;
    std::vector<double> widths;
    double widest = 0;
    // A first pass over the lines: the widest must be known before a centred or right-aligned line
    // can be placed. The codes are kept, so the second pass shows exactly what was measured here.
    for (const std::wstring& line : lines) {
        codes.push_back(model->GetCharCodes(CEL::ToU16(line)));
        const std::string& c = codes.back();
        double width = 0;
        for (std::size_t at = 0; at < c.size();) {
            const std::size_t n = CodeSize(*model, c, at);
            width += model->GetWidth(c.substr(at, n));
            at += n;
        }
        widths.push_back(width * S);
        widest = std::max(widest, widths.back());
    }

    const std::size_t n = lines.size();
    // The distance between baselines. A size of 12, an H of 1 and a spacing of 1.5 give 18.
    const double L = lineSpacing * S * H;
    // Starts at the top line and lifts the text so that the lowest line's descent rests on y = 0.
    // With three lines, L = 18, S = 12 and lly = -0.2 the baselines are 38.4, 20.4 and 2.4.
    operators.push_back(new Operator_Td(0, (n - 1) * L - lly * S));
    bool hasBox = false;
    std::array<double, 4> bbox = {{0, 0, 0, 0}};
    for (std::size_t i = 0; i < n; ++i) {
        // With a widest line of 100, a line of 60 starts at 20 when centred and at 40 when
        // right-aligned.
        const double offset = alignment == Alignment::Left     ? 0
                              : alignment == Alignment::Center ? (widest - widths[i]) * 0.5
                                                               : widest - widths[i];
        Operator_TJ::Item string;
        string.Str = codes[i];
        Operator_TJ* shown = nullptr;
        // The shift is placed inside the TJ and not in a Td, because Td moves the line start
        // itself and the next line would inherit the offset.
        if (offset != 0) {
            Operator_TJ::Item shift;
            shift.IsAdjustment = true;
            shift.Adjustment = offset / S;
            shown = new Operator_TJ(shift);
            shown->Items.push_back(string);
        } else {
            shown = new Operator_TJ(string);
        }
        operators.push_back(shown);
        // Repeats in absolute terms what the Td operators add up to, so the two must be changed
        // together. Since i stays below n, the unsigned subtraction cannot wrap.
        const double baseline = (n - 1 - i) * L - lly * S;
        double x = offset;
        const std::string& c = codes[i];
        for (std::size_t at = 0; at < c.size();) {
            const std::size_t size = CodeSize(*model, c, at);
            const double w = model->GetWidth(c.substr(at, size)) * S;
            at += size;
            const PDL::RectAltC cell(x, baseline + lly * S, x + w, baseline + ury * S);
            // Advances before the test below, so a skipped glyph still pushes the following ones
            // to the right.
            x += w;
            // Cells without a positive width and height are left out of the union. If no glyph has
            // one, as with a text of line feeds only, /BBox stays 0 0 0 0 and FitMappedBox later
            // refuses the form.
            if (!(cell.x2 - cell.x1 > 0 && cell.y2 - cell.y1 > 0))
                continue;
            // The first cell replaces the zeros; a plain union with them would always pull the
            // origin into the box.
            if (!hasBox) {
                bbox = {{cell.x1, cell.y1, cell.x2, cell.y2}};
                hasBox = true;
            } else {
                bbox = {{std::min(bbox[0], cell.x1), std::min(bbox[1], cell.y1), std::max(bbox[2], cell.x2),
                         std::max(bbox[3], cell.y2)}};
            }
        }
        // Td counts from the start of the current line, so a drop of L with no sideways move
        // reaches the next baseline. None follows the last line.
        if (i + 1 < n)
            operators.push_back(new Operator_Td(0, -L));
    }
    operators.push_back(new Operator_ET());
    form->BBox = bbox;
    // Registered last, once the matrix, the resources and the box are in place; a refusal further
    // up leaves no half-built form registered.
    return RegisterNewForm(core, form, operators, opacity);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
