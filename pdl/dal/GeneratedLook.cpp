#include "pdl/dal/GeneratedLook.h"

#include <boost/make_shared.hpp>

#include "pdl/adp/Stream_XObject_Form.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/dal/Core.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

std::string GeneratedContent(ADP::Content::Operators& operators, const Core& core)
{
    std::string text;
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

void CopyGeneratedLook(const ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form>& filled,
                       ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> target)
{
    if (target.IsIndirect())
        target.MarkModified();
    target->BBox = filled->BBox;
    target->Matrix = filled->Matrix;
    if (!filled->Resources.IsEmpty())
        target->Resources = filled->Resources;
    target->m_Data.Set(filled->m_Data.Get());
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
