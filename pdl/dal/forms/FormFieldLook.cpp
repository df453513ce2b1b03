// The look of a field as its dictionaries keep it: the text font, size and
// colour of its default appearance, and the border and background of its
// widget.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/DamagedReads.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/annotations/Dictionary_AppearanceCharacteristics.h"
#include "pdl/adp/annotations/Dictionary_BorderStyle.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/forms/DAParser.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/FormFieldWalks.h"
#include "pdl/dal/fontkit/SimpleFont.h"
#include "pdl/freetype/Face.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Dictionary_InteractiveForm_Field FieldDict;
typedef ADP::Memory::SwapablePtr<ADP::ColorSpace> ColorSpacePtr;
typedef ADP::Memory::SwapablePtr<ADP::Function> FunctionPtr;

// A new Device colour space for 1, 3 or 4 components, else empty.
ColorSpacePtr LookDeviceSpace(std::size_t components)
{
    switch (components) {
    case 1:
        return ColorSpacePtr(new ADP::ColorSpace(ADP::ColorSpace::Type::DeviceGray));
    case 3:
        return ColorSpacePtr(new ADP::ColorSpace(ADP::ColorSpace::Type::DeviceRGB));
    case 4:
        return ColorSpacePtr(new ADP::ColorSpace(ADP::ColorSpace::Type::DeviceCMYK));
    default:
        return ColorSpacePtr();
    }
}

// Device components in sRGB; the count is checked by the caller.
std::vector<double> ToSRGB(const Core& core, const RawColor& components)
{
    std::vector<double> rgb;
    core.Colors.ConvertColor(LookDeviceSpace(components.size()), components, ColorSpace::SRGB, rgb, FunctionPtr(),
                             FunctionPtr());
    rgb.resize(3, 0.0);
    return rgb;
}

// sRGB values as DeviceRGB components. When DeviceRGB reads back as sRGB
// unchanged, the values are kept as given, so that a colour set reads back
// exactly (a transform would round them in single precision).
std::vector<double> FromSRGB(const Core& core, double red, double green, double blue)
{
    const std::vector<double> given = {red, green, blue};
    for (double value : given)
        if (!std::isfinite(value))
            PDL_THROW(ERR_WRONG_PARAM, value);
    std::vector<double> back;
    if (core.Colors.ConvertColor(LookDeviceSpace(3), given, ColorSpace::SRGB, back, FunctionPtr(), FunctionPtr()) &&
        back == given)
        return given;
    std::vector<double> device;
    core.Colors.ConvertColor(ColorSpace::SRGB, given, LookDeviceSpace(3), device, FunctionPtr(), FunctionPtr());
    return device;
}

double Clamp01(double value) { return value < 0 ? 0 : value > 1 ? 1 : value; }

// The streams of /N, /R and /D in that order (each state's in name order).
std::vector<ADP::Stream_XObject_FormPtr> AppearanceStreams(const ADP::Dictionary_AppearancePtr& appearances)
{
    std::vector<ADP::Stream_XObject_FormPtr> streams;
    if (appearances.IsEmpty())
        return streams;
    const ADP::Dictionary_Appearance& ap = *appearances.operator->();
    const std::pair<const ADP::Stream_XObject_FormPtr*, const ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance::States>*>
        entries[] = {{&ap.N, &ap.N_Dictionary}, {&ap.R, &ap.R_Dictionary}, {&ap.D, &ap.D_Dictionary}};
    for (const auto& entry : entries) {
        if (!entry.second->IsEmpty()) {
            for (const auto& state : (*entry.second)->Entries)
                if (!state.second.IsEmpty())
                    streams.push_back(state.second);
        } else if (!entry.first->IsEmpty()) {
            streams.push_back(*entry.first);
        }
    }
    return streams;
}

// The form's /DR, or an empty handle.
ADP::Dictionary_ResourcePtr LookFormResources(const Core& core)
{
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    const ADP::Dictionary_InteractiveFormPtr form = catalog->AcroForm;
    return form.IsEmpty() ? ADP::Dictionary_ResourcePtr() : ADP::Dictionary_ResourcePtr(form->DR);
}

// The form's /DR as the looks read it: a /DR that cannot be read is taken
// as none, its damage in `damage`.
ADP::Dictionary_ResourcePtr ReadableFormResources(const Core& core, CEL::Errors& damage)
{
    const ADP::Dictionary_ResourcePtr resources = LookFormResources(core);
    if (resources.IsEmpty() || ADP::ReadDamaged(resources, damage))
        return ADP::Dictionary_ResourcePtr();
    return resources;
}

// The font under `name` of the resources; one that cannot be read (its
// object damaged or in a damaged object stream, or no dictionary) is taken
// as one the resources lack, its damage in `damage`.
FormField::FontHandle ReadableFont(const ADP::Dictionary_ResourcePtr& resources, const std::string& name,
                                   CEL::Errors& damage)
{
    if (resources.IsEmpty())
        return FormField::FontHandle();
    const auto& fonts = resources->Font().Entries;
    const auto found = fonts.find(name);
    if (found == fonts.end() || found->second.IsEmpty() || ADP::ReadDamaged(found->second, damage))
        return FormField::FontHandle();
    return found->second;
}

// Sets /Font `name` of the resources to `font`, leaving the other fonts.
void PutFont(ADP::Dictionary_ResourcePtr& resources, const std::string& name, const FormField::FontHandle& font)
{
    auto& fonts = resources->Font().Entries;
    const auto found = fonts.find(name);
    if (found != fonts.end() && found->second.GetRef() == font.GetRef())
        return;
    fonts[name] = font;
}

} // namespace

// --- Text font, size and colour ---

std::string FormField::GetFontName() const
{
    DAParser parser(m_Core, GetDA());
    parser.Parse();
    return parser.FontName;
}

double FormField::GetFontSizeRaw() const
{
    DAParser parser(m_Core, GetDA());
    parser.Parse();
    return parser.FontSize;
}

double FormField::GetFontSize() const
{
    const double size = GetFontSizeRaw();
    return size == 0 ? 10 : size;
}

RawColor FormField::GetFontColorRaw() const
{
    DAParser parser(m_Core, GetDA());
    parser.Parse();
    return parser.Color;
}

FormField::Color FormField::GetFontColor() const
{
    const RawColor components = GetFontColorRaw();
    if (LookDeviceSpace(components.size()).IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY, static_cast<unsigned long long>(components.size()));
    const std::vector<double> rgb = ToSRGB(*m_Core, components);
    Color color;
    color.Red = Clamp01(rgb[0]);
    color.Green = Clamp01(rgb[1]);
    color.Blue = Clamp01(rgb[2]);
    return color;
}

bool FormField::FormResourcesHold(const std::string& name) const
{
    CEL::Errors damage;
    return !ReadableFont(ReadableFormResources(*m_Core, damage), name, damage).IsEmpty();
}

FormField::FontHandle FormField::OwnResourceFont(const std::string& name) const
{
    // The typed field does not model /DR: it is kept as read.
    FontHandle found;
    const auto holds = [&](const FieldDict& node) {
        const COS::ConstObjectPtr entry = node.m_OtherEntries.Get("DR");
        if (!entry)
            return false;
        try {
            const ADP::Dictionary_ResourcePtr resources =
                ADP::Dictionary_Resource::Create(m_Core->DocumentADP, entry, true);
            if (!resources.IsEmpty())
                found = resources->FindFont(name);
        } catch (const CEL::Errors& errors) {
            COS::ReportWarning(errors);
            found = FontHandle();
        }
        return !found.IsEmpty();
    };
    try {
        if (!m_Widget.IsEmpty() && m_Widget.GetRef() != m_Field.GetRef()) {
            const FieldHandle widget = m_Widget;
            if (holds(*widget.operator->()))
                return found;
        }
        if (!m_Field.IsEmpty())
            AnyFormFieldAncestor(m_Field, holds);
    } catch (const CEL::Errors& errors) {
        COS::ReportWarning(errors);
        return FontHandle();
    }
    return found;
}

bool FormField::AddOwnResourceFont(FormHandle form) const
{
    std::string name;
    try {
        name = GetFontName();
    } catch (const CEL::Errors&) {
        // The layout reports a DA it cannot read.
        return false;
    }
    if (name.empty() || FormResourcesHold(name))
        return false;
    const FontHandle font = OwnResourceFont(name);
    CEL::Errors damage;
    if (font.IsEmpty() || ADP::ReadDamaged(font, damage))
        return false;
    if (form->Resources.IsEmpty()) {
        form->Resources = ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
        form->Resources->ProcSet().clear();
    }
    ADP::Dictionary_ResourcePtr resources = form->Resources;
    PutFont(resources, name, font);
    return true;
}

bool FormField::FindFontADPStd(const std::string& name, std::pair<FontHandle, StandardFont>& font) const
{
    CEL::Errors damage;
    return FindFontADPStd(name, font, damage);
}

bool FormField::FindFontADPStd(const std::string& name, std::pair<FontHandle, StandardFont>& font,
                               CEL::Errors& damage) const
{
    const FontHandle shared = ReadableFont(ReadableFormResources(*m_Core, damage), name, damage);
    if (!shared.IsEmpty()) {
        font = {shared, StandardFont::TimesRoman};
        return true;
    }
    // A widget copied into a document whose form lacks the font (or that
    // has no form) finds it in the /DR it carries itself.
    const FontHandle own = OwnResourceFont(name);
    if (!own.IsEmpty() && !ADP::ReadDamaged(own, damage)) {
        font = {own, StandardFont::TimesRoman};
        return true;
    }
    const StdFontSpec spec = GetStdFontSpecByShortName(name);
    if (std::get<1>(spec).empty())
        return false;
    font = {FontHandle(), std::get<0>(spec)};
    return true;
}

std::pair<FormField::FontHandle, StandardFont> FormField::GetFontADPStd(const std::string& name) const
{
    std::pair<FontHandle, StandardFont> font;
    if (!FindFontADPStd(name, font))
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return font;
}

bool FormField::GuessesText(const FontHandle& font) const
{
    if (font.IsEmpty())
        return false;
    try {
        return m_Core->Fonts.CacheFont(font)->GuessesTextOfCodes();
    } catch (const CEL::Errors&) {
        // A font whose model cannot be made fails where the look needs it.
        return false;
    }
}

std::string FormField::GetLookFontName(const FormHandle& look) const
{
    const std::string name = GetFontName();
    std::pair<FontHandle, StandardFont> font;
    CEL::Errors damage;
    const bool found = FindFontADPStd(name, font, damage);
    // A font resource that cannot be read is filled in as one /DR lacks,
    // even where its name is a standard font's short name: the look's own
    // resources then hold that name, not the damaged entry they copy.
    if (found && !GuessesText(font.first) && (damage.empty() || !font.first.IsEmpty()))
        return name;
    // Other readers fill and draw such a field in a default font: Helvetica,
    // by its short name, which /DR holds or the look's own resources get.
    // So is a field whose font would show its text in glyphs of unknown
    // characters: the value then reads and draws as it was set.
    const std::string helvetica = std::get<2>(GetStdFontSpecByType(StandardFont::Helvetica));
    if (look.IsEmpty())
        return helvetica;
    CEL::Errors warning = damage;
    PDL_ADD_BACK(warning, found && damage.empty() ? ERR_CANNOT_MAP_CHARACTER : ERR_OBJECT_NOT_FOUND, name);
    COS::ReportWarning(warning);
    CEL::Errors passed;
    if (!ReadableFont(ReadableFormResources(*m_Core, passed), helvetica, passed).IsEmpty())
        return helvetica;
    FormHandle form = look;
    if (form->Resources.IsEmpty()) {
        form->Resources = ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
        form->Resources->ProcSet().clear();
    }
    ADP::Dictionary_ResourcePtr own = form->Resources;
    own->Font().Entries[helvetica] = m_Core->CreateStdFontADP(StandardFont::Helvetica, true);
    return helvetica;
}

boost::shared_ptr<Font> FormField::GetFont() const
{
    const std::pair<FontHandle, StandardFont> found = GetFontADPStd(GetFontName());
    if (!found.first.IsEmpty())
        return boost::shared_ptr<Font>(new Font(m_Core, found.first));
    return boost::shared_ptr<Font>(new Font(m_Core, found.second));
}

boost::shared_ptr<FontKit::BasicFont> FormField::GetBasicFont(const std::string& name) const
{
    const std::pair<FontHandle, StandardFont> found = GetFontADPStd(name);
    return m_Core->Fonts.CacheFont(found.first.IsEmpty() ? m_Core->StandInFontADP(found.second) : found.first);
}

namespace {

// The glyph-space widths to give the codes that `shown` needs and that the
// font's /Widths gives 0 although the font program has a glyph for them.
std::map<unsigned, double> MissingWidths(const FontKit::SimpleFont& font, const std::wstring& shown)
{
    std::map<unsigned, double> missing;
    if (!font.HasGlyphAdvances())
        return missing;
    std::set<wchar_t> seen;
    for (const wchar_t c : shown) {
        if (c < 0x20 || c > 0xFFFF || !seen.insert(c).second)
            continue;
        std::string code;
        try {
            font.GetCharCode(std::u16string(1, static_cast<char16_t>(c)), code);
            continue;
        } catch (const CEL::Errors&) {
        }
        // The lowest code of the character, as the encoding finds it.
        for (unsigned value = 0; value < 256; ++value) {
            const std::string one(1, static_cast<char>(value));
            std::u16string text;
            try {
                font.GetU16Code(one, text);
            } catch (const CEL::Errors&) {
                continue;
            }
            if (text != std::u16string(1, static_cast<char16_t>(c)))
                continue;
            const FreeType::GID gid = font.GetGID(one);
            const double advance = gid == 0 ? 0 : 1000 * font.GetGlyphAdvance(gid);
            if (font.GetWidth(one) == 0 && advance > 0 && std::isfinite(advance))
                missing[value] = advance;
            break;
        }
    }
    return missing;
}

} // namespace

boost::shared_ptr<FontKit::BasicFont> FormField::GetBasicFont(const std::string& name, const std::wstring& shown) const
{
    const boost::shared_ptr<FontKit::BasicFont> model = GetBasicFont(name);
    const FontKit::SimpleFont* simple = dynamic_cast<const FontKit::SimpleFont*>(model.get());
    FontHandle font = GetFontADPStd(name).first;
    if (!simple || font.IsEmpty() || font->subtype == ADP::Dictionary_Font::Subtype::Type3 || font->Widths.empty())
        return model;
    const std::map<unsigned, double> missing = MissingWidths(*simple, shown);
    if (missing.empty())
        return model;
    // One table from the lowest to the highest code either covers; every
    // other code keeps the width it has now.
    const unsigned first = std::min<unsigned>(font->FirstChar, missing.begin()->first);
    const unsigned last = std::max<unsigned>(
        std::min<std::size_t>(255, font->FirstChar + font->Widths.size() - 1), missing.rbegin()->first);
    std::vector<double> widths;
    widths.reserve(last - first + 1);
    for (unsigned code = first; code <= last; ++code) {
        const auto found = missing.find(code);
        widths.push_back(found != missing.end() ? found->second
                                                : 1000 * simple->GetWidth(std::string(1, static_cast<char>(code))));
    }
    font.MarkModified();
    font->FirstChar = static_cast<std::uint8_t>(first);
    font->LastChar = static_cast<std::uint8_t>(last);
    font->Widths.swap(widths);
    m_Core->Fonts.Forget(font);
    return GetBasicFont(name);
}

bool FormField::SetFont(const boost::shared_ptr<const Font>& font)
{
    Validate();
    if (!font)
        PDL_THROW(ERR_WRONG_PARAM);
    Core& core = *m_Core;
    FontHandle dictionary = font->GetFontADP();
    std::string name;
    if (dictionary.IsEmpty()) {
        const StdFontSpec spec = GetStdFontSpecByType(font->GetStandardFont());
        if (std::get<1>(spec).empty())
            PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(font->GetStandardFont()));
        name = std::get<2>(spec);
    } else if (font->IsStandard()) {
        const StdFontSpec spec = GetStdFontSpecByFullName(dictionary->BaseFont);
        if (!std::get<1>(spec).empty() && dictionary->Encoding == std::get<3>(spec))
            name = std::get<2>(spec);
    } else if (!dictionary.IsIndirect()) {
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    }

    ADP::Dictionary_ResourcePtr resources = LookFormResources(core);
    const FieldHandle widget = m_Widget;
    const std::vector<ADP::Stream_XObject_FormPtr> streams = AppearanceStreams(widget->AP);
    if (!name.empty() && !resources.IsEmpty()) {
        // /DR may hold the short name already: kept when it is that standard
        // font, else the font gets a name of its own.
        const auto& fonts = resources->Font().Entries;
        const auto held = fonts.find(name);
        if (held != fonts.end() && !held->second.IsEmpty()) {
            if (held->second->BaseFont == std::get<1>(GetStdFontSpecByShortName(name)))
                dictionary = held->second;
            else
                name.clear();
        }
    }
    if (name.empty()) {
        // The first "F<n>" free in the DA, /DR and every appearance stream.
        std::vector<std::string> taken = {GetFontName()};
        const auto collect = [&](const ADP::Dictionary_ResourcePtr& r) {
            if (!r.IsEmpty())
                for (const auto& entry : r->Font().Entries)
                    taken.push_back(entry.first);
        };
        collect(resources);
        for (const ADP::Stream_XObject_FormPtr& stream : streams)
            collect(stream->Resources);
        for (unsigned long long n = 1;; ++n) {
            name = "F" + std::to_string(n);
            if (std::find(taken.begin(), taken.end(), name) == taken.end())
                break;
        }
    }
    // The document's one dictionary of a standard font named by value.
    if (dictionary.IsEmpty())
        dictionary = core.AddStdFontResADP(font->GetStandardFont());

    // The DA names the font, so every resource the text is drawn with holds it.
    ADP::Dictionary_InteractiveFormPtr form = core.AcroFormForChange(true);
    if (form->DR.IsEmpty()) {
        form->DR = ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
        form->DR->ProcSet().clear();
    }
    resources = form->DR;
    if (resources.IsIndirect())
        resources.MarkModified();
    PutFont(resources, name, dictionary);
    for (ADP::Stream_XObject_FormPtr stream : streams) {
        ADP::Dictionary_ResourcePtr own = stream->Resources;
        if (own.IsEmpty()) {
            stream.MarkModified();
            stream->Resources = ADP::Dictionary_ResourcePtr(new ADP::Dictionary_Resource());
            stream->Resources->ProcSet().clear();
            own = stream->Resources;
        } else if (own.IsIndirect()) {
            own.MarkModified();
        } else {
            stream.MarkModified();
        }
        PutFont(own, name, dictionary);
    }

    DAParser parser(m_Core, GetDA());
    parser.Parse();
    ComposeDA(name, parser.FontSize, parser.Color);
    return true;
}

bool FormField::SetFontSize(double size)
{
    if (!(size > 0) || !std::isfinite(size))
        PDL_THROW(ERR_WRONG_PARAM, size);
    Validate();
    DAParser parser(m_Core, GetDA());
    parser.Parse();
    if (parser.FontSize == size)
        return false;
    ComposeDA(parser.FontName, size, parser.Color);
    return true;
}

bool FormField::SetFontColor(const Color& color)
{
    Validate();
    const std::vector<double> device = FromSRGB(*m_Core, color.Red, color.Green, color.Blue);
    const Color current = GetFontColor();
    if (current.Red == color.Red && current.Green == color.Green && current.Blue == color.Blue)
        return false;
    DAParser parser(m_Core, GetDA());
    parser.Parse();
    ComposeDA(parser.FontName, parser.FontSize, device);
    return true;
}

// --- Border and background ---

namespace {

// The sub-dictionary of the widget ready for a change: made (held directly)
// when missing; the dictionary itself marked when indirect, else the widget.
template <class T>
ADP::Memory::SwapablePtr<T>& Ensure(FormField::FieldHandle& widget, ADP::Memory::SwapablePtr<T> FieldDict::*member)
{
    ADP::Memory::SwapablePtr<T>& held = widget.operator->()->*member;
    if (held.IsEmpty()) {
        widget.MarkModified();
        held = ADP::Memory::SwapablePtr<T>(new T());
    } else if (held.IsIndirect()) {
        held.MarkModified();
    } else {
        widget.MarkModified();
    }
    return held;
}

} // namespace

ADP::Dictionary_BorderStyle::S FormField::GetBorderStyle() const
{
    Validate();
    const FieldHandle widget = m_Widget;
    return widget->BS.IsEmpty() ? ADP::Dictionary_BorderStyle::S::S : widget->BS->s;
}

double FormField::GetBorderWidth() const
{
    Validate();
    const FieldHandle widget = m_Widget;
    return widget->BS.IsEmpty() ? 1.0 : widget->BS->W;
}

LineDashPattern FormField::GetBorderDashPattern() const
{
    Validate();
    const FieldHandle widget = m_Widget;
    LineDashPattern pattern;
    pattern.DashArray = widget->BS.IsEmpty() ? std::vector<double>{3.0} : widget->BS->D;
    return pattern;
}

bool FormField::SetBorderStyle(ADP::Dictionary_BorderStyle::S style)
{
    if (GetBorderStyle() == style)
        return false;
    FieldHandle widget = m_Widget;
    Ensure(widget, &FieldDict::BS)->s = style;
    return true;
}

bool FormField::SetBorderWidth(double width)
{
    if (!std::isfinite(width))
        PDL_THROW(ERR_WRONG_PARAM, width);
    if (GetBorderWidth() == width)
        return false;
    FieldHandle widget = m_Widget;
    Ensure(widget, &FieldDict::BS)->W = width;
    return true;
}

bool FormField::SetBorderDashPattern(const LineDashPattern& pattern)
{
    if (pattern.DashPhase != 0)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION, pattern.DashPhase);
    // Lengths that never advance the dash would keep a dasher turning.
    bool advances = pattern.DashArray.empty();
    for (double length : pattern.DashArray) {
        if (!std::isfinite(length) || length < 0)
            PDL_THROW(ERR_WRONG_PARAM, length);
        advances = advances || length > 0;
    }
    if (!advances)
        PDL_THROW(ERR_WRONG_PARAM);
    if (GetBorderDashPattern().DashArray == pattern.DashArray)
        return false;
    FieldHandle widget = m_Widget;
    Ensure(widget, &FieldDict::BS)->D = pattern.DashArray;
    return true;
}

namespace {

typedef bool ADP::Dictionary_AppearanceCharacteristics::*PresentFlag;
typedef std::vector<double> ADP::Dictionary_AppearanceCharacteristics::*LookComponents;

RawColorT RawOf(const FormField::FieldHandle& widget, PresentFlag present, LookComponents components)
{
    if (widget->MK.IsEmpty())
        return RawColorT();
    const ADP::Dictionary_AppearanceCharacteristics& mk = *widget->MK.operator->();
    return mk.*present ? mk.*components : RawColorT();
}

ColorRGBT ColorOf(const Core& core, const RawColorT& raw)
{
    ColorRGBT color;
    if (raw.empty())
        return color;
    if (LookDeviceSpace(raw.size()).IsEmpty())
        PDL_THROW(ERR_PDF_STRUCTURE, static_cast<unsigned long long>(raw.size()));
    const std::vector<double> rgb = ToSRGB(core, raw);
    color.Red = rgb[0];
    color.Green = rgb[1];
    color.Blue = rgb[2];
    color.NoColor = false;
    return color;
}

bool SetColorOf(const Core& core, FormField::FieldHandle widget, const ColorRGBT& current, const ColorRGBT& color,
                PresentFlag present, LookComponents components)
{
    if (current.NoColor && color.NoColor)
        return false;
    if (!current.NoColor && !color.NoColor && current.Red == color.Red && current.Green == color.Green &&
        current.Blue == color.Blue)
        return false;
    const std::vector<double> device =
        color.NoColor ? std::vector<double>() : FromSRGB(core, color.Red, color.Green, color.Blue);
    ADP::Memory::SwapablePtr<ADP::Dictionary_AppearanceCharacteristics>& mk = Ensure(widget, &FieldDict::MK);
    mk.operator->()->*present = true;
    mk.operator->()->*components = device;
    return true;
}

} // namespace

RawColorT FormField::GetBorderColorRaw() const
{
    Validate();
    return RawOf(m_Widget, &ADP::Dictionary_AppearanceCharacteristics::BC_Present,
                 &ADP::Dictionary_AppearanceCharacteristics::BC);
}

RawColorT FormField::GetBGColorRaw() const
{
    Validate();
    return RawOf(m_Widget, &ADP::Dictionary_AppearanceCharacteristics::BG_Present,
                 &ADP::Dictionary_AppearanceCharacteristics::BG);
}

ColorRGBT FormField::GetBorderColor() const { return ColorOf(*m_Core, GetBorderColorRaw()); }

ColorRGBT FormField::GetBGColor() const { return ColorOf(*m_Core, GetBGColorRaw()); }

bool FormField::SetBorderColor(const ColorRGBT& color)
{
    const ColorRGBT current = GetBorderColor();
    return SetColorOf(*m_Core, m_Widget, current, color,
                      &ADP::Dictionary_AppearanceCharacteristics::BC_Present,
                      &ADP::Dictionary_AppearanceCharacteristics::BC);
}

bool FormField::SetBGColor(const ColorRGBT& color)
{
    const ColorRGBT current = GetBGColor();
    return SetColorOf(*m_Core, m_Widget, current, color,
                      &ADP::Dictionary_AppearanceCharacteristics::BG_Present,
                      &ADP::Dictionary_AppearanceCharacteristics::BG);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
