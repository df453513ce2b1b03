// Where a field's widget sits and how it is turned, and the field flags.
#include "pdl/dal/Page.h"
#include "pdl/dal/forms/FormField.h"
#include "qvt/FieldHandles.h"
#include "qvt/Frame.h"
#include "qvt/PageUnits.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

// The flag index of a public flag value 1 << index (index 0 to 15); -1 for
// any other value.
int FlagIndex(int flag)
{
    for (int index = 0; index <= static_cast<int>(DAL::FormField::Flag::CommitOnSelChange); ++index)
        if (flag == 1 << index)
            return index;
    return -1;
}

static_assert(static_cast<int>(DAL::FormField::Flag::CommitOnSelChange) == 15, "sixteen public flag values");

} // namespace

QVTError QVTFieldGetRect(QVTField field, double* left, double* bottom, double* right, double* top)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(left && bottom && right && top, !left, !bottom, !right, !top);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        const PDL::RectAltUS rect = held->GetRect();
        const PDL::RectAltUS scaled = QVT::FromUserSpace(*held->GetPage(), rect);
        *left = scaled.x1;
        *bottom = scaled.y1;
        *right = scaled.x2;
        *top = scaled.y2;
    });
}

QVTError QVTFieldSetRect(QVTField field, double x1, double y1, double x2, double y2)
{
    return QVT_CALL({
        QVT_CHECK(field);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        held->SetRect(QVT::ToUserSpace(*held->GetPage(), x1, y1, x2, y2));
    });
}

QVTError QVTFieldGetRotation(QVTField field, int* rotation)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(rotation);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        *rotation = held->GetRotation().GetValue();
    });
}

QVTError QVTFieldSetRotation(QVTField field, int rotation)
{
    return QVT_CALL({
        QVT_CHECK(field);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        held->SetRotation(QVT::ToRightAngles(rotation));
    });
}

QVTError QVTFieldGetFlag(QVTField field, int flag, QVTBool* isSet)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(isSet);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        const int index = FlagIndex(flag);
        QVT_CHECK_AT(2, index >= 0, flag);
        *isSet = held->GetFlag(static_cast<DAL::FormField::Flag>(index)) ? 1 : 0;
    });
}

QVTError QVTFieldSetFlag(QVTField field, int flag, QVTBool value)
{
    return QVT_CALL({
        QVT_CHECK(field);
        const DAL::FormField::Ptr held = QVT::FieldOf(field);
        const int index = FlagIndex(flag);
        QVT_CHECK_AT(2, index >= 0, flag);
        held->SetFlag(static_cast<DAL::FormField::Flag>(index), value != 0);
    });
}
