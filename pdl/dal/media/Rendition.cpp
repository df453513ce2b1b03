#include "pdl/dal/media/Rendition.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/coding/ASCIIString.h"
#include "pdl/adp/multimedia/Dictionary_MediaClip.h"
#include "pdl/adp/multimedia/Dictionary_Media_Permissions.h"
#include "pdl/adp/multimedia/Dictionary_Media_ScreenParameters.h"
#include "pdl/adp/multimedia/Dictionary_Media_ScreenParameters_MH_BE.h"
#include "pdl/dal/media/MediaClip.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Rendition::Ptr Rendition::Create(const DictionaryPtr& dictionary, const boost::shared_ptr<Core>& core)
{
    if (dictionary.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    DictionaryPtr held = dictionary;
    const Type type = held->S;
    switch (type) {
    case Type::MR:
        return Ptr(new MediaRendition(dictionary, core));
    case Type::SR:
        return Ptr(new SelectorRendition(dictionary, core));
    default:
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::uint32_t>(type));
    }
}

Rendition::Rendition(Type, std::u16string name) : m_Name(std::move(name)) {}

Rendition::Rendition(Type, const std::u16string& name, const DictionaryPtr& dictionary,
                     const boost::shared_ptr<Core>& core)
    : m_Core(core), m_Dictionary(dictionary), m_Name(name)
{
    if (dictionary.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!core)
        PDL_THROW(ERR_WRONG_PARAM);
}

Rendition::Rendition(Type type, const DictionaryPtr& dictionary, const boost::shared_ptr<Core>& core)
    : Rendition(type, std::u16string(), dictionary, core)
{
}

Rendition::~Rendition() = default;

Rendition::Type Rendition::GetRenditionType() const
{
    if (m_Dictionary.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    DictionaryPtr held = m_Dictionary;
    return held->S;
}

std::u16string Rendition::GetName() const
{
    if (m_Dictionary.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    DictionaryPtr held = m_Dictionary;
    return held->N.IsEmpty() ? std::u16string() : held->N->m_Value;
}

MediaRendition::MediaRendition(const DictionaryPtr& dictionary, const boost::shared_ptr<Core>& core)
    : Rendition(Type::MR, dictionary, core)
{
    DictionaryPtr held = dictionary;
    m_Clip = held->C;
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Media_ScreenParameters> parameters = held->SP;
    if (parameters.IsEmpty() || parameters->BE.IsEmpty())
        return;
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Media_ScreenParameters_MH_BE> bestEffort = parameters->BE;
    if (bestEffort->W.IsEmpty())
        return;
    const std::int64_t window = bestEffort->W->m_Value;
    // Other values keep the floating window.
    if (window >= 0 && window <= 3)
        m_Window = static_cast<WindowType>(window);
}

MediaRendition::MediaRendition(std::u16string name, WindowType window, const boost::shared_ptr<MediaClip>& clip)
    : Rendition(Type::MR, std::move(name)), m_Window(window), m_Clip(new ADP::Dictionary_MediaClip())
{
    if (!clip)
        PDL_THROW(ERR_WRONG_PARAM);
    if (clip->GetMediaType() != MediaClip::Type::MCD)
        return;
    const MediaClipData& data = static_cast<const MediaClipData&>(*clip);
    try {
        m_Clip->ClipData.CT = ADP::ASCIIConvert(CEL::ToU8Bytes(CEL::ToWStr(data.GetMimeData())));
    } catch (CEL::Errors& errors) {
        PDL_ADD_BACK(errors, ERR_WRONG_PARAM);
        throw;
    }
    ADP::Memory::SwapablePtr<ADP::Dictionary_Media_Permissions> permissions(new ADP::Dictionary_Media_Permissions());
    permissions->TF = data.GetMediaPermission();
    m_Clip->ClipData.P = permissions;
    m_Clip->ClipData.D_FileSpecification = data.GetFileSpecification();
}

boost::shared_ptr<MediaClip> MediaRendition::GetMediaClip() const
{
    return MediaClip::Create(m_Clip, GetCore());
}

SelectorRendition::SelectorRendition(const DictionaryPtr& dictionary, const boost::shared_ptr<Core>& core)
    : Rendition(Type::SR, dictionary, core)
{
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
