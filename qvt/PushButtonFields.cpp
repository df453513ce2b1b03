// Push buttons through the C interface: the action the button runs and its
// captions for the normal, rollover and down appearances.
#include <memory>
#include <string>

#include "pdl/dal/actions/Action.h"
#include "pdl/dal/forms/PushButton.h"
#include "qvt/ActionHandles.h"
#include "qvt/FieldHandles.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

typedef DAL::FormField::Appearance Appearance;

// The caption functions cast the caller's number directly to this enumeration, so all three values
// are pinned here.
static_assert(static_cast<int>(Appearance::Normal) == 0 && static_cast<int>(Appearance::Rollover) == 1 &&
                  static_cast<int>(Appearance::Down) == 2,
              "the public appearance numbers");

bool IsAppearance(int appearance)
{
    return appearance >= 0 && appearance <= 2;
}

} // namespace

// A button without an action is not an error: the call succeeds and gives a null handle. When
// there is an action, each call wraps it in a new handle.
QVTError QVTPushButtonFieldGetAction(QVTPushButtonField field, QVTAction* action)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(action);
        const DAL::Action::Ptr held = QVT::FieldOf<DAL::PushButton>(field)->GetAction();
        *action = held ? QVT::Release(std::make_unique<QVT::Action>(held)) : nullptr;
    });
}

// A null action is allowed and passes an empty pointer to SetAction. The action handle is resolved
// before the field is narrowed to a push button, so a wrong action handle is reported ahead of a
// field of another kind.
QVTError QVTPushButtonFieldSetAction(QVTPushButtonField field, QVTAction action)
{
    return QVT_CALL({
        QVT_CHECK(field);
        const DAL::FormField::Ptr any = QVT::FieldOf(field);
        const DAL::Action::Ptr given = action ? QVT::Cast<QVT::Action>(action).m_Action : DAL::Action::Ptr();
        QVT::KindOf<DAL::PushButton>(any)->SetAction(given);
    });
}

// The appearance is checked between resolving the field and narrowing it, so asking for appearance
// 3 on a field of another kind reports the number, not the kind.
QVTError QVTPushButtonFieldGetCaption(QVTPushButtonField field, int appearance, QVTString* caption)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(caption);
        const DAL::FormField::Ptr any = QVT::FieldOf(field);
        QVT_CHECK(IsAppearance(appearance), appearance);
        *caption = QVT::NewString(QVT::KindOf<DAL::PushButton>(any)->GetCaption(static_cast<Appearance>(appearance)));
    });
}

// Keeps the getter's order of checks. A null caption is refused, while an empty string passes on
// to SetCaption.
QVTError QVTPushButtonFieldSetCaption(QVTPushButtonField field, int appearance, const wchar_t* caption)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(caption);
        const DAL::FormField::Ptr any = QVT::FieldOf(field);
        QVT_CHECK(IsAppearance(appearance), appearance);
        QVT::KindOf<DAL::PushButton>(any)->SetCaption(static_cast<Appearance>(appearance), caption);
    });
}
