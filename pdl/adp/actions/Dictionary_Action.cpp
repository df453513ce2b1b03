/*
 * Maps action dictionaries to typed members and back through one schema, in which the action kind
 * under /S selects the group of entries that applies. Most entries are plain members or
 * alternatives by value kind; the URI, the named action, the flags, the sound volume and the
 * optional-content states have reading and writing functions of their own. These functions fill a
 * local first and assign the member once the value has passed, so a failed read leaves that member
 * alone. The constructor reads the members and then uses the kind it found to check for a missing
 * /URI.
 */
#include "pdl/adp/actions/Dictionary_Action.h"

#include "pdl/adp/3d/Dictionary_3D_View.h"
#include "pdl/adp/Schema.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/actions/Dictionary_Target.h"
#include "pdl/adp/actions/Dictionary_WindowsLaunchParameter.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/layers/Dictionary_OC_Group.h"
#include "pdl/adp/multimedia/Dictionary_Rendition.h"
#include "pdl/adp/multimedia/Stream_Sound.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/adp/navigation/Dictionary_Bead.h"
#include "pdl/adp/navigation/Dictionary_Thread.h"
#include "pdl/adp/navigation/Dictionary_Transition.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Object.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

namespace {

typedef Dictionary_Action::S ActionKind;
typedef Dictionary_Action::SetOCGState::StateName StateName;
typedef Dictionary_Action::StateRun StateRun;

// The schema uses this table in both directions, name to kind and kind to name. A new kind needs a
// row here and a When group in the schema spelled the same way. The static is built on the first
// call, so it is ready however early the schema is made.
const Bimap<COS::NameString, ActionKind>& ActionSMap()
{
    static const Bimap<COS::NameString, ActionKind> table = {
        {COS::NameConvert("GoTo"), ActionKind::GoTo},
        {COS::NameConvert("GoToR"), ActionKind::GoToR},
        {COS::NameConvert("GoToE"), ActionKind::GoToE},
        {COS::NameConvert("Launch"), ActionKind::Launch},
        {COS::NameConvert("Thread"), ActionKind::Thread},
        {COS::NameConvert("URI"), ActionKind::URI},
        {COS::NameConvert("Sound"), ActionKind::Sound},
        {COS::NameConvert("Movie"), ActionKind::Movie},
        {COS::NameConvert("Hide"), ActionKind::Hide},
        {COS::NameConvert("Named"), ActionKind::Named},
        {COS::NameConvert("SubmitForm"), ActionKind::SubmitForm},
        {COS::NameConvert("ResetForm"), ActionKind::ResetForm},
        {COS::NameConvert("ImportData"), ActionKind::ImportData},
        {COS::NameConvert("JavaScript"), ActionKind::JavaScript},
        {COS::NameConvert("SetOCGState"), ActionKind::SetOCGState},
        {COS::NameConvert("Rendition"), ActionKind::Rendition},
        {COS::NameConvert("Trans"), ActionKind::Trans},
        {COS::NameConvert("GoTo3DView"), ActionKind::GoTo3DView}};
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

// Searched from both sides: ReadStates looks up by name, WriteStates by state. Find gives a
// pointer, null when there is no such row.
const Bimap<COS::NameString, StateName>& StateNameMap()
{
    static const Bimap<COS::NameString, StateName> table = {{COS::NameConvert("ON"), StateName::ON},
                                                            {COS::NameConvert("OFF"), StateName::OFF},
                                                            {COS::NameConvert("Toggle"), StateName::Toggle}};
    return table;
}

typedef Dictionary_Action ActionSelf;

// /URI as 7-bit text. A value that is not (8-bit bytes included) fails, so
// that it is reported as a warning and kept as read; the bytes of a string
// are noted first, for readers that take other text.
bool ReadURI(ActionSelf& action, Document& document, const COS::ConstObjectPtr& value, bool)
{
    std::string bytes;
    // Passing true makes a value that is not a string throw, whatever the caller asked for; the
    // function's own last parameter is ignored, and it never returns false.
    GetString(document, value, bytes, true);
    // This must come before the conversion: when a byte such as 0xE9 makes ASCIIConvert throw,
    // URI_Bytes already holds the string while URI_URI keeps its former text.
    action.URI_Bytes = bytes;
    ASCIIString uri;
    try {
        uri = ASCIIConvert(bytes);
    } catch (CEL::Errors& errors) {
        // The errors are caught by reference, so the code added here travels on with the bare
        // throw.
        PDL_ADD_BACK(errors, ERR_PDF_SYNTAX);
        throw;
    }
    action.URI_URI.swap(uri);
    return true;
}

// /N as a name of any text; an empty name is written only when a caller set
// nothing else.
bool ReadNamed(ActionSelf& action, Document& document, const COS::ConstObjectPtr& value, bool required)
{
    std::string name;
    // Read into a local, so that a value that is not a name leaves Named_N unchanged.
    if (!GetName(document, value, name, required))
        return false;
    action.Named_N.swap(name);
    return true;
}

// A flags entry read and written through its mask.
Schema<ActionSelf>& Flags(Schema<ActionSelf>& schema, std::uint32_t ActionSelf::*flags, std::uint32_t mask)
{
    // The pointer to member lets one function serve both the submit and the reset flags. The
    // lambdas capture it and the mask by value because they are called after this function has
    // returned. The schema is handed back so that the caller can go on chaining.
    return schema.Custom(
        "Flags",
        [flags, mask](ActionSelf& action, Document& document, const COS::ConstObjectPtr& value, bool required) {
            std::uint32_t read = 0;
            if (!GetInteger(document, value, read, required))
                return false;
            // Bits outside the mask are dropped at once: with a mask of 0x7, a stored 0x15 is kept
            // as 0x5.
            action.*flags = read & mask;
            return true;
        },
        [flags, mask](const ActionSelf& action) {
            // Flags of zero give an empty pointer, so no number is made for them. The mask is
            // applied again because a caller may have set the member directly.
            return action.*flags != 0 ? MakeInteger(action.*flags & mask) : COS::ObjectPtr();
        });
}

// Runs of a state name and the groups that follow it: [/OFF 5 0 R 6 0 R /ON
// 7 0 R]. A run that does not begin with a known name fails
// ("PDL::ERR_PDF_SYNTAX"), one without a group too ("PDL::ERR_PDF_STRUCTURE").
// A group that is not an optional-content group leaves the whole entry as
// read.
bool ReadStates(ActionSelf& action, Document& document, const COS::ConstObjectPtr& value, bool required)
{
    // The entry may itself be a reference to the array. The pointer is kept for the whole
    // function, since the elements below are used in place and not copied.
    const COS::ConstObjectPtr array = ReadObject(document, value, required);
    if (!array || array->type != COS::Object::Array) {
        if (required)
            PDL_THROW(ERR_PDF_STRUCTURE);
        return false;
    }
    const COS::Array& elements = array->array;
    // Runs are gathered here and swapped in at the end, so an exception or an unfit group part way
    // leaves SetOCGState_State as it was.
    std::vector<StateRun> runs;
    // An unfit group only clears this flag and does not end the loop, so a later run with a bad
    // name or without groups still throws.
    bool complete = true;
    // The header has no increment because the inner loop moves i on to the next name or to the
    // end. For [/OFF 5 0 R 6 0 R /ON 7 0 R], five elements, i goes from 0 to 3 to 5.
    for (std::size_t i = 0; i < elements.Size();) {
        const COS::ConstObjectPtr& start = elements[i];
        // An element that is not a name can turn up here only at the very start, because the inner
        // loop stops at nothing but a name or the end.
        const StateName* name =
            start->type == COS::Object::Name ? StateNameMap().Find(COS::NameConvert(start->text)) : nullptr;
        if (!name)
            PDL_THROW(ERR_PDF_SYNTAX);
        StateRun run(*name, {});
        // Everything up to the next name belongs to the current run, and the test of the size has
        // to come first, before the element is touched.
        for (++i; i < elements.Size() && elements[i]->type != COS::Object::Name; ++i) {
            // With resolve off, a group given by reference stays a handle to be loaded later.
            Memory::SwapablePtr<Dictionary_OC_Group> group = Dictionary_OC_Group::Create(document, elements[i], false);
            complete = complete && !group.IsEmpty();
            run.second.push_back(group);
        }
        // Reached by two names in a row, as in [/ON /OFF 5 0 R], or by a name at the end of the
        // array.
        if (run.second.empty())
            PDL_THROW(ERR_PDF_STRUCTURE);
        runs.push_back(run);
    }
    // Returns false even when the entry is required; only the malformed cases above throw.
    if (!complete)
        return false;
    action.SetOCGState_State.swap(runs);
    return true;
}

// Groups of the document as references, direct ones in place. A group a
// caller left unset is left out, with a warning.
COS::ObjectPtr WriteStates(const ActionSelf& action)
{
    // A new COS object has to be turned into an array before elements can be pushed onto it.
    COS::ObjectPtr array(new COS::Object());
    array->MakeArray();
    for (const StateRun& run : action.SetOCGState_State) {
        if (const COS::NameString* name = StateNameMap().Find(run.first))
            array->array.PushBack(MakeName(*name));
        for (const Memory::SwapablePtr<Dictionary_OC_Group>& group : run.second) {
            if (group.IsEmpty()) {
                CEL::Errors warning;
                PDL_ADD_BACK(warning, ERR_MM_GENERAL_FAILURE, std::string("State"));
                // Reported as a warning and not thrown, so the remaining groups and runs are still
                // written.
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
    // Runs in the constructor body because the members get their initial values after the base is
    // built; anything stored in them earlier would be overwritten.
    ReadMembers(document, object);
    // Must follow ReadMembers, which sets s. The test looks for the key in the dictionary, not at
    // URI_URI, so a /URI that is present but could not be read is not reported as missing. The
    // action is still usable, as this is only a warning.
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
    // Entries before the first When hold for every kind; those after one hold for the kind it
    // names, up to the next. One key can therefore lead to different members: /D fills GoTo_D for
    // GoTo but a member of remoteGoTo for GoToR. Required and OmitDefault qualify the entry just
    // before them, so they have to move with it. In reaches a member of a nested struct.
    Schema<ActionSelf> schema;
    schema.Type({"Action"})
        .Member("S", &ActionSelf::s, ActionSMap())
        .Required(ERR_PDF_SYNTAX)
        .Alternatives("Next", &ActionSelf::Next_Array, &ActionSelf::Next)
        .When("S", {"GoTo"})
        .Alternatives("D", &ActionSelf::GoTo_D_ByteString, &ActionSelf::GoTo_D_Name, &ActionSelf::GoTo_D)
        .When("S", {"GoToR"})
        .Alternatives("F", In(&ActionSelf::remoteGoTo, &RemoteGoTo::F_String),
                      In(&ActionSelf::remoteGoTo, &RemoteGoTo::F))
        .Required(ERR_PDF_STRUCTURE)
        .Alternatives("D", In(&ActionSelf::remoteGoTo, &RemoteGoTo::D_ByteString),
                      In(&ActionSelf::remoteGoTo, &RemoteGoTo::D_Name), In(&ActionSelf::remoteGoTo, &RemoteGoTo::D))
        .Member("NewWindow", In(&ActionSelf::remoteGoTo, &RemoteGoTo::NewWindow))
        .When("S", {"GoToE"})
        .Member("F", In(&ActionSelf::embeddedGoTo, &EmbeddedGoTo::F))
        .Alternatives("D", In(&ActionSelf::embeddedGoTo, &EmbeddedGoTo::D_ByteString),
                      In(&ActionSelf::embeddedGoTo, &EmbeddedGoTo::D_Name),
                      In(&ActionSelf::embeddedGoTo, &EmbeddedGoTo::D))
        .Member("NewWindow", In(&ActionSelf::embeddedGoTo, &EmbeddedGoTo::NewWindow))
        .Member("T", In(&ActionSelf::embeddedGoTo, &EmbeddedGoTo::T))
        .When("S", {"Launch"})
        .Alternatives("F", &ActionSelf::Launch_F_String, &ActionSelf::Launch_F)
        .Member("Win", &ActionSelf::Launch_Win)
        .Member("NewWindow", &ActionSelf::Launch_NewWindow)
        .When("S", {"Thread"})
        .Alternatives("F", In(&ActionSelf::thread, &Thread::F_String), In(&ActionSelf::thread, &Thread::F))
        .Alternatives("D", In(&ActionSelf::thread, &Thread::D_Thread), In(&ActionSelf::thread, &Thread::D_TextString),
                      In(&ActionSelf::thread, &Thread::D))
        .Alternatives("B", In(&ActionSelf::thread, &Thread::B_Bead), In(&ActionSelf::thread, &Thread::B))
        .When("S", {"URI"})
        .Custom(
            "URI", ReadURI, [](const ActionSelf& action) { return MakeString(action.URI_URI); },
            [](const ActionSelf& action) { return action.URI_URI.empty(); })
        .Member("IsMap", &ActionSelf::URI_IsMap)
        .OmitDefault()
        .When("S", {"Sound"})
        .Member("Sound", &ActionSelf::Sound_Sound)
        .Custom(
            "Volume",
            [](ActionSelf& action, Document& document, const COS::ConstObjectPtr& value, bool required) {
                double volume = 0;
                // The range test is written as a negation so that a NaN is refused too; asking for
                // below -1.0 or above 1.0 would let it pass. A volume of 1.5 returns false, even
                // when required, and leaves Sound_Volume alone.
                if (!GetDouble(document, value, volume, required) || !(volume >= -1.0 && volume <= 1.0))
                    return false;
                action.Sound_Volume = volume;
                return true;
            },
            [](const ActionSelf& action) {
                // 1.0 is the value PDF gives an absent /Volume, so it is left out; 0 differs from
                // it and is written.
                return action.Sound_Volume != 1.0 ? MakeDouble(action.Sound_Volume) : COS::ObjectPtr();
            })
        .Member("Synchronous", &ActionSelf::Sound_Synchronous)
        .OmitDefault()
        .Member("Repeat", &ActionSelf::Sound_Repeat)
        .OmitDefault()
        .Member("Mix", &ActionSelf::Sound_Mix)
        .OmitDefault()
        .When("S", {"Movie"})
        .Member("Annotation", &ActionSelf::Movie_Annotation)
        .Member("T", &ActionSelf::Movie_T)
        .Member("Operation", &ActionSelf::Movie_Operation, MovieOperationMap())
        .OmitDefault()
        .When("S", {"Hide"})
        .Alternatives("T", In(&ActionSelf::hide, &Hide::T_Array), In(&ActionSelf::hide, &Hide::T_TextString),
                      In(&ActionSelf::hide, &Hide::T_Field), In(&ActionSelf::hide, &Hide::T))
        .Member("H", In(&ActionSelf::hide, &Hide::H))
        .OmitDefault()
        .When("S", {"Named"})
        .Custom(
            "N", ReadNamed, [](const ActionSelf& action) { return MakeName(action.Named_N); },
            [](const ActionSelf& action) { return action.Named_N.empty(); })
        .When("S", {"SubmitForm"})
        .Alternatives("F", &ActionSelf::SubmitForm_F_String, &ActionSelf::SubmitForm_F)
        .Required(ERR_PDF_STRUCTURE)
        .Member("Fields", &ActionSelf::SubmitForm_Fields);
    // Flags is a free function, so the chain breaks off here and resumes on the schema it returns.
    // Order matters: the entry joins the group opened last, SubmitForm, and would belong to
    // ResetForm if it came after the next When.
    Flags(schema, &ActionSelf::SubmitForm_Flags, SUBMIT_FORM_FLAGS)
        .When("S", {"ResetForm"})
        .Member("Fields", &ActionSelf::ResetForm_Fields);
    // Adds the same key for ResetForm, with its own member and its own mask. Further on, /JS
    // likewise occurs twice, filling the JavaScript members for one kind and those of rendition
    // for the other.
    Flags(schema, &ActionSelf::ResetForm_Flags, RESET_FORM_FLAGS)
        .When("S", {"ImportData"})
        .Alternatives("F", &ActionSelf::ImportData_F_String, &ActionSelf::ImportData_F)
        .Required(ERR_PDF_STRUCTURE)
        .When("S", {"JavaScript"})
        .Alternatives("JS", &ActionSelf::JavaScript_JS_Stream, &ActionSelf::JavaScript_JS)
        .When("S", {"SetOCGState"})
        .Custom("State", ReadStates, WriteStates,
                [](const ActionSelf& action) { return action.SetOCGState_State.empty(); })
        .Required(ERR_PDF_STRUCTURE)
        .Member("PreserveRB", &ActionSelf::SetOCGState_PreserveRB)
        .OmitDefault()
        .When("S", {"Rendition"})
        .Member("R", In(&ActionSelf::rendition, &Rendition::R))
        .Member("AN", In(&ActionSelf::rendition, &Rendition::AN))
        .Member("OP", In(&ActionSelf::rendition, &Rendition::OP))
        .Alternatives("JS", In(&ActionSelf::rendition, &Rendition::JS_Stream),
                      In(&ActionSelf::rendition, &Rendition::JS))
        .When("S", {"Trans"})
        .Member("Trans", &ActionSelf::Trans_Trans)
        .When("S", {"GoTo3DView"})
        .Member("TA", In(&ActionSelf::goTo3DView, &GoTo3DView::TA))
        .Alternatives("V", In(&ActionSelf::goTo3DView, &GoTo3DView::V_Name),
                      In(&ActionSelf::goTo3DView, &GoTo3DView::V_TextString),
                      In(&ActionSelf::goTo3DView, &GoTo3DView::V_Integer), In(&ActionSelf::goTo3DView, &GoTo3DView::V));
    // Returned by value. The name tables handed to it are function statics and the lambdas refer
    // to no locals of this function, so nothing in the schema depends on this call.
    return schema;
}

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
