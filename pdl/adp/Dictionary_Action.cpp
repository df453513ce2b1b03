#include "pdl/adp/Dictionary_Action.h"

#include "pdl/adp/Destination.h"
#include "pdl/adp/Dictionary_3D_View.h"
#include "pdl/adp/Dictionary_Annotation.h"
#include "pdl/adp/Dictionary_Bead.h"
#include "pdl/adp/Dictionary_FileSpecification.h"
#include "pdl/adp/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/Dictionary_OC_Group.h"
#include "pdl/adp/Dictionary_Rendition.h"
#include "pdl/adp/Dictionary_Target.h"
#include "pdl/adp/Dictionary_Thread.h"
#include "pdl/adp/Dictionary_Transition.h"
#include "pdl/adp/Dictionary_WindowsLaunchParameter.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Stream_Sound.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_Action::S Kind;
typedef Dictionary_Action::SetOCGState::StateName StateName;
typedef Dictionary_Action::StateRun StateRun;

const Bimap<COS::NameString, Kind>& SMap()
{
    static const Bimap<COS::NameString, Kind> table = {
        {COS::NameConvert("GoTo"), Kind::GoTo},
        {COS::NameConvert("GoToR"), Kind::GoToR},
        {COS::NameConvert("GoToE"), Kind::GoToE},
        {COS::NameConvert("Launch"), Kind::Launch},
        {COS::NameConvert("Thread"), Kind::Thread},
        {COS::NameConvert("URI"), Kind::URI},
        {COS::NameConvert("Sound"), Kind::Sound},
        {COS::NameConvert("Movie"), Kind::Movie},
        {COS::NameConvert("Hide"), Kind::Hide},
        {COS::NameConvert("Named"), Kind::Named},
        {COS::NameConvert("SubmitForm"), Kind::SubmitForm},
        {COS::NameConvert("ResetForm"), Kind::ResetForm},
        {COS::NameConvert("ImportData"), Kind::ImportData},
        {COS::NameConvert("JavaScript"), Kind::JavaScript},
        {COS::NameConvert("SetOCGState"), Kind::SetOCGState},
        {COS::NameConvert("Rendition"), Kind::Rendition},
        {COS::NameConvert("Trans"), Kind::Trans},
        {COS::NameConvert("GoTo3DView"), Kind::GoTo3DView}};
    return table;
}

const Bimap<COS::NameString, Dictionary_Action::MovieOperation>& MovieOperationMap()
{
    static const Bimap<COS::NameString, Dictionary_Action::MovieOperation> table = {
        {COS::NameConvert("Play"), Dictionary_Action::MovieOperation::Play},
        {COS::NameConvert("Stop"), Dictionary_Action::MovieOperation::Stop},
        {COS::NameConvert("Pause"), Dictionary_Action::MovieOperation::Pause},
        {COS::NameConvert("Resume"), Dictionary_Action::MovieOperation::Resume}};
    return table;
}

const Bimap<COS::NameString, StateName>& StateNameMap()
{
    static const Bimap<COS::NameString, StateName> table = {{COS::NameConvert("ON"), StateName::ON},
                                                            {COS::NameConvert("OFF"), StateName::OFF},
                                                            {COS::NameConvert("Toggle"), StateName::Toggle}};
    return table;
}

typedef Dictionary_Action Self;

// /URI as 7-bit text. A value that is not (8-bit bytes included) fails, so
// that it is reported as a warning and kept as read; the bytes of a string
// are noted first, for readers that take other text.
bool ReadURI(Self& action, Document& document, const COS::ConstObjectPtr& value, bool)
{
    std::string bytes;
    GetString(document, value, bytes, true);
    action.URI_Bytes = bytes;
    ASCIIString uri;
    try {
        uri = ASCIIConvert(bytes);
    } catch (CEL::Errors& errors) {
        PDL_ADD_BACK(errors, ERR_PDF_SYNTAX);
        throw;
    }
    action.URI_URI.swap(uri);
    return true;
}

// /N as a name of any text; an empty name is written only when a caller set
// nothing else.
bool ReadNamed(Self& action, Document& document, const COS::ConstObjectPtr& value, bool required)
{
    std::string name;
    if (!GetName(document, value, name, required))
        return false;
    action.Named_N.swap(name);
    return true;
}

// A flags entry read and written through its mask.
Schema<Self>& Flags(Schema<Self>& schema, std::uint32_t Self::*flags, std::uint32_t mask)
{
    return schema.Custom(
        "Flags",
        [flags, mask](Self& action, Document& document, const COS::ConstObjectPtr& value, bool required) {
            std::uint32_t read = 0;
            if (!GetInteger(document, value, read, required))
                return false;
            action.*flags = read & mask;
            return true;
        },
        [flags, mask](const Self& action) {
            return action.*flags != 0 ? MakeInteger(action.*flags & mask) : COS::ObjectPtr();
        });
}

// Runs of a state name and the groups that follow it: [/OFF 5 0 R 6 0 R /ON
// 7 0 R]. A run that does not begin with a known name fails
// ("PDL::ERR_PDF_SYNTAX"), one without a group too ("PDL::ERR_PDF_STRUCTURE").
// A group that is not an optional-content group leaves the whole entry as
// read.
bool ReadStates(Self& action, Document& document, const COS::ConstObjectPtr& value, bool required)
{
    const COS::ConstObjectPtr array = ReadObject(document, value, required);
    if (!array || array->type != COS::Object::Array) {
        if (required)
            PDL_THROW(ERR_PDF_STRUCTURE);
        return false;
    }
    const COS::Array& elements = array->array;
    std::vector<StateRun> runs;
    bool complete = true;
    for (std::size_t i = 0; i < elements.Size();) {
        const COS::ConstObjectPtr& start = elements[i];
        const StateName* name =
            start->type == COS::Object::Name ? StateNameMap().Find(COS::NameConvert(start->text)) : nullptr;
        if (!name)
            PDL_THROW(ERR_PDF_SYNTAX);
        StateRun run(*name, {});
        for (++i; i < elements.Size() && elements[i]->type != COS::Object::Name; ++i) {
            Memory::SwapablePtr<Dictionary_OC_Group> group = Dictionary_OC_Group::Create(document, elements[i], false);
            complete = complete && !group.IsEmpty();
            run.second.push_back(group);
        }
        if (run.second.empty())
            PDL_THROW(ERR_PDF_STRUCTURE);
        runs.push_back(run);
    }
    if (!complete)
        return false;
    action.SetOCGState_State.swap(runs);
    return true;
}

// Groups of the document as references, direct ones in place. A group a
// caller left unset is left out, with a warning.
COS::ObjectPtr WriteStates(const Self& action)
{
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    for (const StateRun& run : action.SetOCGState_State) {
        if (const COS::NameString* name = StateNameMap().Find(run.first))
            array->array.PushBack(MakeName(*name));
        for (const Memory::SwapablePtr<Dictionary_OC_Group>& group : run.second) {
            if (group.IsEmpty()) {
                CEL::Errors warning;
                PDL_ADD_BACK(warning, ERR_MM_GENERAL_FAILURE, std::string("State"));
                COS::ReportWarning(warning);
                continue;
            }
            array->array.PushBack(Serialize(group));
        }
    }
    return array;
}

} // namespace

Dictionary_Action::Dictionary_Action(Document& document, const COS::ConstObjectPtr& object)
    : TypedDictionary(document, object)
{
    ReadMembers(document, object);
    if (s == S::URI && !object->dictionary.Get("URI")) {
        CEL::Errors warning;
        PDL_ADD_BACK(warning, ERR_PDF_STRUCTURE);
        COS::ReportWarning(warning);
    }
}

// Where one key takes several kinds, the members are listed last to first:
// reading gives the value to the one member of its kind, writing takes the
// last member set.
PDL_ADP_SCHEMA(Dictionary_Action)
{
    Schema<Self> schema;
    schema.Type({"Action"})
        .Member("S", &Self::s, SMap())
        .Required(ERR_PDF_SYNTAX)
        .Alternatives("Next", &Self::Next_Array, &Self::Next)
        .When("S", {"GoTo"})
        .Alternatives("D", &Self::GoTo_D_ByteString, &Self::GoTo_D_Name, &Self::GoTo_D)
        .When("S", {"GoToR"})
        .Alternatives("F", In(&Self::remoteGoTo, &RemoteGoTo::F_String), In(&Self::remoteGoTo, &RemoteGoTo::F))
        .Required(ERR_PDF_STRUCTURE)
        .Alternatives("D", In(&Self::remoteGoTo, &RemoteGoTo::D_ByteString), In(&Self::remoteGoTo, &RemoteGoTo::D_Name),
                      In(&Self::remoteGoTo, &RemoteGoTo::D))
        .Member("NewWindow", In(&Self::remoteGoTo, &RemoteGoTo::NewWindow))
        .When("S", {"GoToE"})
        .Member("F", In(&Self::embeddedGoTo, &EmbeddedGoTo::F))
        .Alternatives("D", In(&Self::embeddedGoTo, &EmbeddedGoTo::D_ByteString),
                      In(&Self::embeddedGoTo, &EmbeddedGoTo::D_Name), In(&Self::embeddedGoTo, &EmbeddedGoTo::D))
        .Member("NewWindow", In(&Self::embeddedGoTo, &EmbeddedGoTo::NewWindow))
        .Member("T", In(&Self::embeddedGoTo, &EmbeddedGoTo::T))
        .When("S", {"Launch"})
        .Alternatives("F", &Self::Launch_F_String, &Self::Launch_F)
        .Member("Win", &Self::Launch_Win)
        .Member("NewWindow", &Self::Launch_NewWindow)
        .When("S", {"Thread"})
        .Alternatives("F", In(&Self::thread, &Thread::F_String), In(&Self::thread, &Thread::F))
        .Alternatives("D", In(&Self::thread, &Thread::D_Thread), In(&Self::thread, &Thread::D_TextString),
                      In(&Self::thread, &Thread::D))
        .Alternatives("B", In(&Self::thread, &Thread::B_Bead), In(&Self::thread, &Thread::B))
        .When("S", {"URI"})
        .Custom(
            "URI", ReadURI, [](const Self& action) { return MakeString(action.URI_URI); },
            [](const Self& action) { return action.URI_URI.empty(); })
        .Member("IsMap", &Self::URI_IsMap)
        .OmitDefault()
        .When("S", {"Sound"})
        .Member("Sound", &Self::Sound_Sound)
        .Custom(
            "Volume",
            [](Self& action, Document& document, const COS::ConstObjectPtr& value, bool required) {
                double volume = 0;
                if (!GetDouble(document, value, volume, required) || !(volume >= -1.0 && volume <= 1.0))
                    return false;
                action.Sound_Volume = volume;
                return true;
            },
            [](const Self& action) {
                return action.Sound_Volume != 1.0 ? MakeDouble(action.Sound_Volume) : COS::ObjectPtr();
            })
        .Member("Synchronous", &Self::Sound_Synchronous)
        .OmitDefault()
        .Member("Repeat", &Self::Sound_Repeat)
        .OmitDefault()
        .Member("Mix", &Self::Sound_Mix)
        .OmitDefault()
        .When("S", {"Movie"})
        .Member("Annotation", &Self::Movie_Annotation)
        .Member("T", &Self::Movie_T)
        .Member("Operation", &Self::Movie_Operation, MovieOperationMap())
        .OmitDefault()
        .When("S", {"Hide"})
        .Alternatives("T", In(&Self::hide, &Hide::T_Array), In(&Self::hide, &Hide::T_TextString),
                      In(&Self::hide, &Hide::T_Field), In(&Self::hide, &Hide::T))
        .Member("H", In(&Self::hide, &Hide::H))
        .OmitDefault()
        .When("S", {"Named"})
        .Custom(
            "N", ReadNamed, [](const Self& action) { return MakeName(action.Named_N); },
            [](const Self& action) { return action.Named_N.empty(); })
        .When("S", {"SubmitForm"})
        .Alternatives("F", &Self::SubmitForm_F_String, &Self::SubmitForm_F)
        .Required(ERR_PDF_STRUCTURE)
        .Member("Fields", &Self::SubmitForm_Fields);
    Flags(schema, &Self::SubmitForm_Flags, SUBMIT_FORM_FLAGS).When("S", {"ResetForm"}).Member("Fields", &Self::ResetForm_Fields);
    Flags(schema, &Self::ResetForm_Flags, RESET_FORM_FLAGS)
        .When("S", {"ImportData"})
        .Alternatives("F", &Self::ImportData_F_String, &Self::ImportData_F)
        .Required(ERR_PDF_STRUCTURE)
        .When("S", {"JavaScript"})
        .Alternatives("JS", &Self::JavaScript_JS_Stream, &Self::JavaScript_JS)
        .When("S", {"SetOCGState"})
        .Custom("State", ReadStates, WriteStates,
                [](const Self& action) { return action.SetOCGState_State.empty(); })
        .Required(ERR_PDF_STRUCTURE)
        .Member("PreserveRB", &Self::SetOCGState_PreserveRB)
        .OmitDefault()
        .When("S", {"Rendition"})
        .Member("R", In(&Self::rendition, &Rendition::R))
        .Member("AN", In(&Self::rendition, &Rendition::AN))
        .Member("OP", In(&Self::rendition, &Rendition::OP))
        .Alternatives("JS", In(&Self::rendition, &Rendition::JS_Stream), In(&Self::rendition, &Rendition::JS))
        .When("S", {"Trans"})
        .Member("Trans", &Self::Trans_Trans)
        .When("S", {"GoTo3DView"})
        .Member("TA", In(&Self::goTo3DView, &GoTo3DView::TA))
        .Alternatives("V", In(&Self::goTo3DView, &GoTo3DView::V_Name), In(&Self::goTo3DView, &GoTo3DView::V_TextString),
                      In(&Self::goTo3DView, &GoTo3DView::V_Integer), In(&Self::goTo3DView, &GoTo3DView::V));
    return schema;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
