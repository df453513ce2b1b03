#include "pdl/dal/media/Screen.h"

#include <boost/make_shared.hpp>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Screen::Screen(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : Annotation(annotation, page, core)
{
    RequireType(Type::Screen);
}

Screen::Screen(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
               const PDL::RectAltUS& rect, const std::wstring& name)
    : Annotation(core, annotation, page, Type::Screen, rect, name)
{
}

std::wstring Screen::GetTitle() const
{
    const ADP::Memory::SwapablePtr<ADP::TextString> title = Dict().Screen_T;
    return title.IsEmpty() ? std::wstring() : CEL::ToWStr(title->m_Value);
}

void Screen::SetTitle(const std::wstring& title)
{
    if (GetTitle() == title)
        return;
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    ADP::Memory::SwapablePtr<ADP::TextString> text(new ADP::TextString());
    text->m_Value = CEL::ToU16(title);
    dict->Screen_T = text;
    SetModificationDate();
}

boost::shared_ptr<Action> Screen::GetAction() const
{
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Action> action = Dict().Screen_A;
    if (action.IsEmpty())
        return Action::Ptr();
    return Action::Create(action, GetCore());
}

void Screen::SetAction(const boost::shared_ptr<const Action> action)
{
    Dict();
    if (!action && Dict().Screen_A.IsEmpty())
        return;
    const Action::DictionaryPtr made = action ? MakeActionFor(*action, GetCore()) : Action::DictionaryPtr();
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    dict->Screen_A = made;
    SetModificationDate();
}

std::vector<double> Screen::GetLineColor(ColorSpace target) const
{
    const ADP::Dictionary_AppearancePtr appearance = Dict().AP;
    if (appearance.IsEmpty() || appearance->N.IsEmpty())
        return GetColor().ToArray();
    const FormHandle form = appearance->N;
    const ADP::Memory::AutoLockPtr pin(form);
    ADP::Content::Operators operators;
    {
        FormHandle held = form;
        const std::string& data = held->m_Data.Get();
        ADP::Content::Load(boost::make_shared<IO::ConstStringBuffer>(data), GetCore()->DocumentADP.GetFormat().Version,
                           false, operators);
    }
    // The stroking colours in order; the forms the content draws are not
    // followed.
    std::vector<double> gathered;
    for (const ADP::Content::Operator* op : operators) {
        if (!op)
            continue;
        if (op->Type == ADP::Content::OperatorType::G) {
            const double gray = static_cast<const ADP::Content::Operator_G*>(op)->Gray;
            gathered.insert(gathered.end(), {gray, gray, gray});
        } else if (op->Type == ADP::Content::OperatorType::RG) {
            const auto* rgb = static_cast<const ADP::Content::Operator_RG*>(op);
            gathered.insert(gathered.end(), {rgb->Red, rgb->Green, rgb->Blue});
        }
    }
    if (gathered.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (gathered.size() != 3)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::uint64_t>(gathered.size()));
    const ADP::Memory::SwapablePtr<ADP::ColorSpace> rgb(new ADP::ColorSpace(ADP::ColorSpace::Type::DeviceRGB));
    std::vector<double> result;
    GetCore()->Colors.ConvertColor(rgb, gathered, target, result, ADP::Memory::SwapablePtr<ADP::Function>(),
                                   ADP::Memory::SwapablePtr<ADP::Function>());
    return result;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
