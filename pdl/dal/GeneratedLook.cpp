#include "pdl/dal/GeneratedLook.h"

#include <boost/make_shared.hpp>

#include "pdl/adp/Dictionary_Catalog.h"
#include "pdl/adp/Dictionary_InteractiveForm.h"
#include "pdl/adp/Stream_XObject_Form.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Resources.h"
#include "pdl/dal/RotateFitMatrix.h"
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

void BeginGeneratedForm(const Core& core, ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> form, double w,
                        double h, int degrees)
{
    const bool turned = degrees == 90 || degrees == 270;
    form->BBox = {0, 0, turned ? h : w, turned ? w : h};
    const auto turn =
        CreateScaleRotateFitMtx<PDL::ContentSpace, PDL::ContentSpace>(PDL::RectAltC(0, 0, w, h), 1.0, 1.0, degrees);
    form->Matrix = {turn.a, turn.b, turn.c, turn.d, turn.e, turn.f};
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = core.Catalog;
    const ADP::Dictionary_InteractiveFormPtr acroForm = catalog->AcroForm;
    if (!acroForm.IsEmpty() && !acroForm->DR.IsEmpty())
        form->Resources = CloneResources(acroForm->DR);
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
