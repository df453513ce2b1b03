#include "pdl/dal/actions/Action.h"

#include <unordered_set>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Arrays.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/actions/ActionEntries.h"
#include "pdl/dal/actions/Destination.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef Action::Type Kind;
typedef Action::DictionaryPtr DictionaryPtr;

// The dictionaries met by the outermost Create on this thread and how deep
// the chain is, so that a chain that loops or nests without end stops.
struct ChainRead {
    std::unordered_set<const void*> seen;
    std::size_t depth = 0;
};
thread_local ChainRead* t_Read = nullptr;

// Opens the state of one read for the outermost Create, and counts the
// depth of the nested ones.
class ChainScope {
public:
    ChainScope() : m_Outer(t_Read == nullptr)
    {
        if (m_Outer)
            t_Read = &m_Own;
        ++t_Read->depth;
    }
    ~ChainScope()
    {
        --t_Read->depth;
        if (m_Outer)
            t_Read = nullptr;
    }
    ChainScope(const ChainScope&) = delete;
    ChainScope& operator=(const ChainScope&) = delete;

private:
    const bool m_Outer;
    ChainRead m_Own;
};

void Warn(ErrorCode code)
{
    CEL::Errors warning;
    PDL_ADD_BACK(warning, code);
    COS::ReportWarning(warning);
}

// Whether an element of /Next can be read as an action: not an empty
// handle, and not a reference to an object that is no dictionary.
bool IsActionElement(Core& core, const DictionaryPtr& element)
{
    if (element.IsEmpty())
        return false;
    if (element.IsDirect())
        return true;
    COS::ObjectPtr skeleton;
    if (!core.DocumentADP.GetCOSObjectSkeleton(element.GetObjID(), skeleton).empty() || !skeleton)
        return true;
    return skeleton->type == COS::Object::Dictionary;
}

} // namespace

Action::Action(Type type, const DictionaryPtr& dictionary, boost::shared_ptr<Core> core)
    : m_Type(type), m_Core(std::move(core))
{
    if (dictionary.IsEmpty() || !m_Core)
        PDL_THROW(ERR_WRONG_PARAM);
    ReadFollowing(dictionary);
}

Action::Action(Type type, boost::shared_ptr<Core> core) : m_Type(type), m_Core(std::move(core))
{
    if (!m_Core)
        PDL_THROW(ERR_WRONG_PARAM);
}

Action::~Action() = default;

void Action::ReadFollowing(const DictionaryPtr& dictionary)
{
    // A reading constructor called without Create still reads its chain with
    // a state of its own.
    const ChainScope scope;
    t_Read->seen.insert(dictionary.GetRef());
    DictionaryPtr self = dictionary;
    const ADP::Memory::AutoLockPtr pin(self);
    std::vector<DictionaryPtr> elements;
    if (!self->Next_Array.IsEmpty()) {
        ADP::Memory::SwapablePtr<ADP::Array<DictionaryPtr> > array = self->Next_Array;
        const ADP::Memory::AutoLockPtr pinArray(array);
        for (const ADP::Array<DictionaryPtr>::Element& element : *array.operator->()) {
            if (!IsActionElement(*m_Core, element)) {
                Warn(ERR_PDF_STRUCTURE);
                continue;
            }
            elements.push_back(element);
        }
    } else if (!self->Next.IsEmpty()) {
        elements.push_back(self->Next);
    }
    if (elements.empty())
        return;
    if (t_Read->depth > kMaxActionDepth) {
        Warn(ERR_PDF_STRUCTURE);
        return;
    }
    m_Next.reserve(elements.size());
    for (const DictionaryPtr& element : elements) {
        if (t_Read->seen.count(element.GetRef())) {
            Warn(ERR_PDF_STRUCTURE);
            continue;
        }
        m_Next.push_back(Create(element, m_Core));
    }
}

void Action::RequireType(const DictionaryPtr& dictionary, Type type, bool withData)
{
    const Type read = dictionary->s;
    if (read == type)
        return;
    if (withData)
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::uint32_t>(read));
    PDL_THROW(ERR_INCONSISTENCY);
}

Action::DictionaryPtr Action::MakeADPObject() const
{
    DictionaryPtr made(new ADP::Dictionary_Action());
    if (m_Next.size() == 1) {
        made->Next = m_Next.front()->MakeADPObject();
    } else if (m_Next.size() > 1) {
        ADP::Memory::SwapablePtr<ADP::Array<DictionaryPtr> > array(new ADP::Array<DictionaryPtr>());
        array->reserve(m_Next.size());
        for (const Ptr& next : m_Next)
            array->push_back(next->MakeADPObject());
        made->Next_Array = array;
    }
    return made;
}

GoToAction::GoToAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core)
    : Action(Kind::GoTo, dictionary, core)
{
    RequireType(dictionary, Kind::GoTo, false);
    DictionaryPtr self = dictionary;
    const ADP::Memory::AutoLockPtr pin(self);
    m_Destination = ReadActionD(self->GoTo_D, self->GoTo_D_Name, self->GoTo_D_ByteString, false, core);
}

GoToAction::GoToAction(const boost::shared_ptr<Core> core, const boost::shared_ptr<Destination> destination)
    : Action(Kind::GoTo, core), m_Destination(destination)
{
    if (!m_Destination)
        PDL_THROW(ERR_WRONG_PARAM);
    // A page number is no target inside this document, and a page object of
    // another document none at all.
    if (m_Destination->IsExplicit() && m_Destination->IsRemote())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!m_Destination->IsRemote() && m_Destination->GetCore() != core)
        PDL_THROW(ERR_WRONG_PARAM);
}

Action::DictionaryPtr GoToAction::MakeADPObject() const
{
    DictionaryPtr made = Action::MakeADPObject();
    made->s = Kind::GoTo;
    WriteActionD(*m_Destination, made->GoTo_D, made->GoTo_D_Name, made->GoTo_D_ByteString);
    return made;
}

RemoteGoToAction::RemoteGoToAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core)
    : Action(Kind::GoToR, dictionary, core)
{
    RequireType(dictionary, Kind::GoToR, false);
    DictionaryPtr self = dictionary;
    const ADP::Memory::AutoLockPtr pin(self);
    const ADP::Dictionary_Action::RemoteGoTo& entries = self->remoteGoTo;
    if (!entries.F.IsEmpty()) {
        ADP::Memory::SwapablePtr<ADP::Dictionary_FileSpecification> specification = entries.F;
        m_Path = ActionFilePath(*specification.operator->());
    } else if (!entries.F_String.IsEmpty()) {
        ADP::Memory::SwapablePtr<ADP::String> string = entries.F_String;
        m_Path = CEL::U8BytesToWStr(string->m_Value);
    }
    if (m_Path.empty())
        PDL_THROW(ERR_PDF_STRUCTURE);
    m_Destination = ReadActionD(entries.D, entries.D_Name, entries.D_ByteString, true, core);
    m_Window = ReadNewWindow(entries.NewWindow);
}

RemoteGoToAction::RemoteGoToAction(const boost::shared_ptr<Core> core, const std::wstring& path,
                                   const boost::shared_ptr<Destination> destination, const DestinationWindow window)
    : Action(Kind::GoToR, core), m_Path(path), m_Destination(destination), m_Window(window)
{
    CheckActionFilePath(m_Path);
    if (!m_Destination)
        PDL_THROW(ERR_WRONG_PARAM);
    if (m_Destination->IsExplicit() && (m_Destination->GetPageNo() == 0 || !m_Destination->IsRemote()))
        PDL_THROW(ERR_WRONG_PARAM);
}

Action::DictionaryPtr RemoteGoToAction::MakeADPObject() const
{
    DictionaryPtr made = Action::MakeADPObject();
    made->s = Kind::GoToR;
    ADP::Dictionary_Action::RemoteGoTo& entries = made->remoteGoTo;
    entries.F = MakeActionFileSpecification(m_Path);
    WriteActionD(*m_Destination, entries.D, entries.D_Name, entries.D_ByteString);
    entries.NewWindow = MakeNewWindow(m_Window);
    return made;
}

NamedAction::NamedAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core)
    : Action(Kind::Named, dictionary, core)
{
    RequireType(dictionary, Kind::Named, true);
    m_Name = dictionary->Named_N;
}

NamedAction::NamedAction(const boost::shared_ptr<Core> core, const std::string& name)
    : Action(Kind::Named, core), m_Name(name)
{
    if (m_Name.empty())
        PDL_THROW(ERR_WRONG_PARAM);
}

Action::DictionaryPtr NamedAction::MakeADPObject() const
{
    DictionaryPtr made = Action::MakeADPObject();
    made->s = Kind::Named;
    made->Named_N = m_Name;
    return made;
}

OtherAction::OtherAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core)
    : Action(dictionary.IsEmpty() ? Kind::GoTo : Type(dictionary->s), dictionary, core), m_Dictionary(dictionary)
{
    switch (GetType()) {
    case Kind::GoTo:
    case Kind::GoToR:
    case Kind::GoToE:
    case Kind::Named:
    case Kind::Launch:
    case Kind::URI:
    case Kind::Rendition:
    case Kind::Hide:
    case Kind::SubmitForm:
    case Kind::ResetForm:
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::uint32_t>(GetType()));
    default:
        break;
    }
}

Action::DictionaryPtr OtherAction::MakeADPObject() const { return m_Dictionary; }

bool OtherAction::operator==(const OtherAction& other) const
{
    return m_Dictionary.GetRef() == other.m_Dictionary.GetRef();
}

Action::DictionaryPtr MakeActionFor(const Action& action, const boost::shared_ptr<Core>& core)
{
    if (action.GetCore() != core)
        PDL_THROW(ERR_WRONG_PARAM);
    return action.MakeADPObject();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
