#pragma once
// Shared helpers of the button-field tests: the state subdictionaries and
// streams of a widget, and comparing what a field draws with a page image.
#include <cmath>
#include <cstdlib>
#include <string>

#include "pdl/adp/Dictionaries.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "support/RenderTargets.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace ButtonTesting {

using Rendering::Testing::RgbImage;
typedef FormField::FieldHandle FieldHandle;
typedef FormField::FormHandle FormHandle;
typedef FormField::Appearance Look;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Appearance::States> StatesHandle;

inline std::string ContentOf(const FormHandle& form) { return Testing::Compact(FormHandle(form)->m_Data.Get()); }

inline StatesHandle StatesOf(const FieldHandle& widget, Look look)
{
    const ADP::Dictionary_AppearancePtr ap = FieldHandle(widget)->AP;
    return look == Look::Normal ? ap->N_Dictionary : look == Look::Rollover ? ap->R_Dictionary : ap->D_Dictionary;
}

inline FormHandle StreamOf(const FieldHandle& widget, Look look, const std::string& state)
{
    return StatesOf(widget, look)->Entries.at(state);
}

inline std::string Keys(const FieldHandle& widget, Look look)
{
    std::string keys;
    for (const auto& entry : StatesOf(widget, look)->Entries)
        keys += (keys.empty() ? "" : " ") + entry.first;
    return keys;
}

inline std::string NameOf(const ADP::Memory::SwapablePtr<ADP::Name>& name)
{
    return name.IsEmpty() ? "(none)" : name->m_Value;
}

// Share of pixels with a channel more than 2 apart; the page part under
// `rect` of a page image at 72 dpi.
inline double Differing(const RgbImage& ours, const RgbImage& page, const PDL::RectAltUS& rect)
{
    int bad = 0;
    const int top = page.height - static_cast<int>(rect.y2);
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x) {
            const std::uint8_t* a = ours.At(x, y);
            const std::uint8_t* b = page.At(static_cast<int>(rect.x1) + x, top + y);
            bad += std::abs(a[0] - b[0]) > 2 || std::abs(a[1] - b[1]) > 2 || std::abs(a[2] - b[2]) > 2;
        }
    return static_cast<double>(bad) / (ours.width * ours.height);
}

// Pixels darker than a blank page under the rectangle.
inline int Marked(const RgbImage& page, const PDL::RectAltUS& rect)
{
    int marked = 0;
    const int top = page.height - static_cast<int>(rect.y2);
    for (int y = 2; y < rect.y2 - rect.y1 - 2; ++y)
        for (int x = 2; x < rect.x2 - rect.x1 - 2; ++x)
            marked += page.At(static_cast<int>(rect.x1) + x, top + y)[0] < 160;
    return marked;
}

// The field alone into an RGB bitmap of its rectangle at 72 dpi.
inline RgbImage Draw(const FormField& field, Look look)
{
    const PDL::RectAltUS rect = field.GetRect();
    RgbImage image(static_cast<int>(rect.x2 - rect.x1), static_cast<int>(rect.y2 - rect.y1));
    field.Render(look,
                 TestTarget(image.pixels.data(), image.width, image.height, ColorSpace::SRGB, false, -image.width * 3),
                 {1, 1, 1}, rect, rect, CEL::RightAnglesDegs());
    return image;
}


} // namespace ButtonTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
