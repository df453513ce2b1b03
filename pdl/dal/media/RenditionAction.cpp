#include "pdl/dal/media/RenditionAction.h"

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/multimedia/Dictionary_Media_ScreenParameters.h"
#include "pdl/adp/multimedia/Dictionary_Media_ScreenParameters_MH_BE.h"
#include "pdl/adp/multimedia/Dictionary_Rendition.h"
#include "pdl/dal/media/Rendition.h"
#include "pdl/dal/media/Screen.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// Scripts longer than this are not written.
const std::size_t kMaxScript = 32767;

} // namespace

RenditionAction::RenditionAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core)
    : Action(Type::Rendition, dictionary, core)
{
    RequireType(dictionary, Type::Rendition, false);
    DictionaryPtr held = dictionary;
    // Pinned: reading the rendition and the screen loads other objects.
    const ADP::Memory::AutoLockPtr pin(held);
    const ADP::Dictionary_Action::Rendition& entries = held->rendition;
    if (!entries.R.IsEmpty())
        m_Rendition = Rendition::Create(entries.R, core);
    if (!entries.AN.IsEmpty()) {
        Annotation::AnnotHandle annotation = entries.AN;
        m_Screen.reset(new Screen(annotation, annotation->P, core));
    }
    if (!entries.OP.IsEmpty()) {
        const std::int64_t operation = entries.OP->m_Value;
        if (operation < 0 || operation > 4)
            PDL_THROW(ERR_PDF_STRUCTURE, operation);
        m_Operation = static_cast<Operation>(operation);
    }
    if (!entries.JS.IsEmpty())
        m_Script = CEL::ToWStr(entries.JS->m_Value);
    else if (!entries.JS_Stream.IsEmpty())
        m_Script = CEL::ToWStr(entries.JS_Stream->m_Text);
}

RenditionAction::RenditionAction(const boost::shared_ptr<Core> core, const boost::shared_ptr<Rendition> rendition,
                                 const boost::shared_ptr<Screen> screen, const Operation operation,
                                 const std::wstring& script)
    : Action(Type::Rendition, core), m_Rendition(rendition), m_Screen(screen), m_Operation(operation),
      m_Script(script)
{
    if (!screen)
        PDL_THROW(ERR_WRONG_PARAM);
    if (script.size() > kMaxScript)
        PDL_THROW(ERR_NOT_IMPLEMENTED, static_cast<std::uint64_t>(script.size()));
}

Action::DictionaryPtr RenditionAction::MakeADPObject() const
{
    DictionaryPtr made = Action::MakeADPObject();
    made->s = Type::Rendition;
    ADP::Dictionary_Action::Rendition& entries = made->rendition;
    if (m_Rendition && m_Rendition->GetRenditionType() == Rendition::Type::MR) {
        const MediaRendition& media = static_cast<const MediaRendition&>(*m_Rendition);
        Rendition::DictionaryPtr written(new ADP::Dictionary_Rendition());
        if (media.GetBestEffortWindowType() != MediaRendition::WindowType::NotSpecified) {
            ADP::Memory::SwapablePtr<ADP::Dictionary_Media_ScreenParameters> parameters(
                new ADP::Dictionary_Media_ScreenParameters());
            ADP::Memory::SwapablePtr<ADP::Dictionary_Media_ScreenParameters_MH_BE> bestEffort(
                new ADP::Dictionary_Media_ScreenParameters_MH_BE());
            bestEffort->W.Reset(new ADP::Integer(static_cast<long long>(media.GetBestEffortWindowType())));
            parameters->BE = bestEffort;
            written->SP = parameters;
        }
        written->C = media.GetClipDictionary();
        entries.R = written;
    }
    // A wrapped action may have no screen: then no /AN.
    if (m_Screen)
        entries.AN = m_Screen->GetAnnotADP();
    if (m_Operation != Operation::Play)
        entries.OP.Reset(new ADP::Integer(static_cast<long long>(m_Operation)));
    if (!m_Script.empty()) {
        ADP::Memory::SwapablePtr<ADP::TextString> script(new ADP::TextString());
        script->m_Value = CEL::ToU16(m_Script);
        entries.JS = script;
    }
    return made;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
