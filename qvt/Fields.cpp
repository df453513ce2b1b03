// The functions over any field handle: kind, page, deletion, value, reset and
// drawing the widget alone into a new bitmap.
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "pdl/dal/Page.h"
#include "pdl/dal/forms/FormField.h"
#include "qvt/FieldHandles.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"
#include "qvt/PageUnits.h"
#include "qvt/RenderBitmap.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

QVTError QVTDeleteFields(const QVTField* fields, int count)
{
    // An empty list is an error, not a call without effect: count must be at least 1 even when
    // fields is not null.
    return QVT_CALL({
        QVT_CHECK(fields);
        QVT_CHECK(count >= 1, count);
        // Every element is cast before the first removal, which the document
        // layer then tells as a whole, so that a bad element leaves the
        // document as it was.
        std::vector<DAL::FormField::Ptr> held;
        held.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            // The data value is the index of the null element, so the caller can find it in the
            // array.
            QVT_CHECK(fields[i], i);
            held.push_back(QVT::FieldOf(fields[i]));
        }
        DAL::Page::RemoveFormFields(held);
    });
}

QVTError QVTFieldGetType(QVTField field, int* type)
{
    // The internal type number goes through PublicFieldType instead of being cast straight to the
    // result, so the public numbers need not follow the enum's order.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(type);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        *type = QVT::PublicFieldType(static_cast<int>(held->GetType()));
    });
}

QVTError QVTFieldGetPage(QVTField field, QVTPage* page)
{
    // Each call makes a new page handle, which the caller owns, even when the same field is asked
    // twice.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(page);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        *page = QVT::Release(std::make_unique<QVT::Page>(held->GetPage()));
    });
}

QVTError QVTFieldGetPageNo(QVTField field, int* pageNo)
{
    // ToInt throws for a number above INT_MAX instead of letting it wrap to a negative one. It is
    // given qvtFunction so that the error names this C function and not the helper.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(pageNo);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        *pageNo = QVT::ToInt(held->GetPage()->GetPageNo(), qvtFunction, __LINE__);
    });
}

QVTError QVTFieldHasValue(QVTField field, QVTBool* hasValue)
{
    // The bool is turned into exactly 1 or 0, so callers may compare the result with either.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(hasValue);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        *hasValue = held->HasValue() ? 1 : 0;
    });
}

QVTError QVTFieldReset(QVTField field)
{
    // There is no output to write; the returned error is the sole sign of whether the reset
    // worked.
    return QVT_CALL({
        QVT_CHECK(field);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        held->Reset();
    });
}

QVTError QVTFieldRender(QVTField field, int width, int height, int colorModel, int colorSpace,
                        const double* background, double x1, double y1, double x2, double y2, int rotation,
                        int appearance, QVTBool asDefault, QVTBitmap* bitmap)
{
    // Stride is negative here, so its negation is the row length; widening to 64 bits first keeps
    // the negation and the product from overflowing an int. A stride of -120000 with height 20000
    // gives 2400000000 bytes, above INT_MAX (2147483647), and is refused. All argument checks come
    // before drawing starts, and the bitmap is handed over last, so a failed render leaves *bitmap
    // untouched.
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(width >= 1 && height >= 1, width, height);
        QVT_CHECK(bitmap);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        // Checks the model and the space; sizes are computed in 64 bits.
        QVT::RenderBitmap target(width, height, colorModel, colorSpace, qvtFunction);
        // The bitmap reports its length as an int.
        const std::uint64_t rowBytes = static_cast<std::uint64_t>(-static_cast<std::int64_t>(target.Stride()));
        QVT_CHECK(rowBytes * target.Height() <= static_cast<std::uint64_t>(INT_MAX), width, height);

        std::vector<double> colour;
        if (background) {
            // The count comes from the target, which is why the target is built before the
            // background is read. The caller's array must hold at least BackgroundValues()
            // doubles, since no length is passed. A null background leaves colour empty.
            colour.assign(background, background + target.BackgroundValues());
            // The error data give the index of the first value that is not finite.
            for (std::size_t i = 0; i < colour.size(); ++i)
                QVT_CHECK(std::isfinite(colour[i]), i);
        }
        const DAL::Page::Ptr page = held->GetPage();
        const PDL::RectAltUS area = QVT::ToUserSpace(*page, x1, y1, x2, y2);
        QVT_CHECK(appearance >= 0 && appearance <= 2, appearance);

        const CEL::RightAnglesDegs turn = QVT::ToRightAngles(rotation);
        const DAL::FormField::Appearance look = static_cast<DAL::FormField::Appearance>(appearance);
        if (asDefault)
            held->RenderDefault(look, target.ClearedTarget(), colour, area, area, turn);
        else
            held->Render(look, target.ClearedTarget(), colour, area, area, turn);
        *bitmap = target.Release();
    });
}
