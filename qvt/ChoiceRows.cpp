// One option of a combo box or list box drawn as a row into a new bitmap,
// laid out as QVTPageRender lays out its rows. Written once for both kinds.
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pdl/dal/Page.h"
#include "pdl/dal/forms/ComboBox.h"
#include "pdl/dal/forms/ListBox.h"
#include "qvt/FieldHandles.h"
#include "qvt/Frame.h"
#include "qvt/PageUnits.h"
#include "qvt/RenderBitmap.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

// The option row of a field of kind `Kind`; every argument but the field's
// kind is checked first.
template <class Kind>
QVTBitmap RenderOption(QVTField field, int index, QVTBool highlight, int width, int height, int colorModel,
                       int colorSpace, const double* background, double x1, double y1, double x2, double y2,
                       int rotation, const char* qvtFunction)
{
    const DAL::FormField::Ptr any = QVT::FieldOf(field);
    // Checks the model and the space and keeps the byte count within what
    // a 32-bit length can report: refused in 64 bits before anything is
    // allocated.
    QVT::RenderBitmap target(width, height, colorModel, colorSpace, qvtFunction);
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(-static_cast<std::int64_t>(target.Stride()));
    const std::uint64_t bytes = rowBytes * target.Height();
    QVT_CHECK(bytes <= static_cast<std::uint64_t>(INT_MAX), width, height);

    std::vector<double> colour;
    if (background) {
        colour.assign(background, background + target.BackgroundValues());
        for (double value : colour)
            QVT_CHECK(std::isfinite(value), value);
    }
    const boost::shared_ptr<Kind> held = QVT::KindOf<Kind>(any);
    const PDL::RectAltUS area = QVT::ToUserSpace(*held->GetPage(), x1, y1, x2, y2);
    const CEL::RightAnglesDegs turn = QVT::ToRightAngles(rotation);

    held->RenderOption(static_cast<std::size_t>(index), highlight != 0, target.ClearedTarget(), colour, area, area,
                       turn);
    return target.Release();
}

} // namespace

#define QVT_CHOICE_RENDER_OPTION(Name, Kind)                                                                     \
    QVTError QVT##Name##FieldRenderOption(QVT##Name##Field field, int index, QVTBool highlight, int width,       \
                                          int height, int colorModel, int colorSpace, const double* background,  \
                                          double x1, double y1, double x2, double y2, int rotation,              \
                                          QVTBitmap* bitmap)                                                     \
    {                                                                                                            \
        return QVT_CALL({                                                                                        \
            QVT_CHECK(field);                                                                                    \
            QVT_CHECK(index >= 0);                                                                               \
            QVT_CHECK(width >= 1 && height >= 1, width, height);                                                 \
            QVT_CHECK(bitmap);                                                                                   \
            *bitmap = RenderOption<DAL::Kind>(field, index, highlight, width, height, colorModel, colorSpace,    \
                                              background, x1, y1, x2, y2, rotation, qvtFunction);                \
        });                                                                                                      \
    }

QVT_CHOICE_RENDER_OPTION(ComboBox, ComboBox)
QVT_CHOICE_RENDER_OPTION(ListBox, ListBox)

#undef QVT_CHOICE_RENDER_OPTION
