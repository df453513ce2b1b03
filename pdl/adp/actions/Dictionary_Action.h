#pragma once
// An action dictionary of any of the 18 action types of PDF 1.7. The type is
// `s`; the entries of every type are members side by side, and only those of
// the type `s` names are read and written (the others are kept as read).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pdl/adp/TypedClass.h"
#include "pdl/adp/coding/ASCIIString.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class ByteString;
class Destination;
class Dictionary_3D_View;
class Dictionary_Annotation;
class Dictionary_Bead;
class Dictionary_FileSpecification;
class Dictionary_InteractiveForm_Field;
class Dictionary_OC_Group;
class Dictionary_Rendition;
class Dictionary_Target;
class Dictionary_Thread;
class Dictionary_Transition;
class Dictionary_WindowsLaunchParameter;
class Integer;
class Name;
class Stream_Sound;
class String;
class TextStream;
class TextString;
template <class T>
class Array;
template <class A, class B>
class Array2;
template <class A, class B, class C>
class Array3;

class Dictionary_Action : public TypedDictionary<Dictionary_Action> {
public:
    typedef Memory::SwapablePtr<Dictionary_Action> Ptr;
    Dictionary_Action() = default;
    // /Type, when present, is /Action ("PDL::ERR_PDF_SYNTAX"); /S is one of
    // the 18 names ("PDL::ERR_PDF_SYNTAX"); GoToR, SubmitForm and ImportData
    // need /F ("PDL::ERR_PDF_STRUCTURE"), SetOCGState /State. A URI action
    // without a 7-bit /URI is built, with a warning.
    Dictionary_Action(Document& document, const COS::ConstObjectPtr& object);
    static const SchemaBase& GetSchema();

private:
    typedef Dictionary_Action Self;
    static Schema<Dictionary_Action> MakeSchema();

public:
    // The numbering is the document layer's and the C interface's action type.
    enum class S : std::uint32_t {
        GoTo = 0,
        GoToR = 1,
        GoToE = 2,
        Launch = 3,
        Thread = 4,
        URI = 5,
        Sound = 6,
        Movie = 7,
        Hide = 8,
        Named = 9,
        SubmitForm = 10,
        ResetForm = 11,
        ImportData = 12,
        JavaScript = 13,
        SetOCGState = 14,
        Rendition = 15,
        Trans = 16,
        GoTo3DView = 17
    };
    enum class MovieOperation : std::uint32_t { Play = 0, Stop = 1, Pause = 2, Resume = 3 };

    // Where one key takes several kinds, reading sets the member of the
    // value's kind; when a caller sets several, the last is written.
    struct RemoteGoTo {
        Memory::SwapablePtr<Dictionary_FileSpecification> F;
        Memory::SwapablePtr<String> F_String;
        Memory::SwapablePtr<Destination> D;
        Memory::SwapablePtr<Name> D_Name;
        Memory::SwapablePtr<ByteString> D_ByteString;
        Memory::SwapablePtr<Boolean> NewWindow;
    };
    struct EmbeddedGoTo {
        Memory::SwapablePtr<Dictionary_FileSpecification> F;
        Memory::SwapablePtr<Destination> D;
        Memory::SwapablePtr<Name> D_Name;
        Memory::SwapablePtr<ByteString> D_ByteString;
        Memory::SwapablePtr<Boolean> NewWindow;
        // The path to the target document.
        Memory::SwapablePtr<Dictionary_Target> T;
    };
    struct Thread {
        Memory::SwapablePtr<Dictionary_FileSpecification> F;
        Memory::SwapablePtr<String> F_String;
        // The thread by index, by title, or itself.
        Memory::SwapablePtr<Integer> D;
        Memory::SwapablePtr<TextString> D_TextString;
        Memory::SwapablePtr<Dictionary_Thread> D_Thread;
        // The bead by index, or itself.
        Memory::SwapablePtr<Integer> B;
        Memory::SwapablePtr<Dictionary_Bead> B_Bead;
    };
    struct Hide {
        // One annotation other than a widget, one field or widget, a field's
        // full name, or a list of these.
        Memory::SwapablePtr<Dictionary_Annotation> T;
        Memory::SwapablePtr<Dictionary_InteractiveForm_Field> T_Field;
        Memory::SwapablePtr<TextString> T_TextString;
        Memory::SwapablePtr<Array3<Memory::SwapablePtr<Dictionary_Annotation>,
                                   Memory::SwapablePtr<Dictionary_InteractiveForm_Field>, Memory::SwapablePtr<TextString> > >
            T_Array;
        // true hides, false shows.
        bool H = true;
    };
    struct Named {
        static constexpr const char* s_NextPage = "NextPage";
        static constexpr const char* s_PrevPage = "PrevPage";
        static constexpr const char* s_FirstPage = "FirstPage";
        static constexpr const char* s_LastPage = "LastPage";
    };
    struct SetOCGState {
        enum class StateName : std::uint32_t { ON = 0, OFF = 1, Toggle = 2 };
    };
    struct Rendition {
        Memory::SwapablePtr<Dictionary_Rendition> R;
        // The screen annotation.
        Memory::SwapablePtr<Dictionary_Annotation> AN;
        Memory::SwapablePtr<Integer> OP;
        Memory::SwapablePtr<TextString> JS;
        Memory::SwapablePtr<TextStream> JS_Stream;
    };
    struct GoTo3DView {
        // The 3D annotation.
        Memory::SwapablePtr<Dictionary_Target> TA;
        // The view itself, by index, by internal name, or by a name.
        Memory::SwapablePtr<Dictionary_3D_View> V;
        Memory::SwapablePtr<Integer> V_Integer;
        Memory::SwapablePtr<TextString> V_TextString;
        Memory::SwapablePtr<Name> V_Name;
    };
    typedef Array2<Memory::SwapablePtr<Dictionary_InteractiveForm_Field>, Memory::SwapablePtr<TextString> > FieldList;
    // One state name with the groups it applies to.
    typedef std::pair<SetOCGState::StateName, std::vector<Memory::SwapablePtr<Dictionary_OC_Group> > > StateRun;

    // Submit-form flags: bits 1 to 12 and 14; reset-form flags: bit 1.
    static constexpr std::uint32_t SUBMIT_FORM_FLAGS = 0x2FFF;
    static constexpr std::uint32_t RESET_FORM_FLAGS = 1;

    S s = S::GoTo;
    // The following action, or actions; when both are set the list is written.
    Ptr Next;
    Memory::SwapablePtr<Array<Ptr> > Next_Array;

    Memory::SwapablePtr<Destination> GoTo_D;
    Memory::SwapablePtr<Name> GoTo_D_Name;
    Memory::SwapablePtr<ByteString> GoTo_D_ByteString;
    RemoteGoTo remoteGoTo;
    EmbeddedGoTo embeddedGoTo;
    Memory::SwapablePtr<Dictionary_FileSpecification> Launch_F;
    Memory::SwapablePtr<String> Launch_F_String;
    Memory::SwapablePtr<Dictionary_WindowsLaunchParameter> Launch_Win;
    Memory::SwapablePtr<Boolean> Launch_NewWindow;
    Thread thread;
    // Empty when /URI is not 7-bit text; the entry is then kept as read.
    ASCIIString URI_URI;
    // The bytes of a /URI string as read, 8-bit or not; only read: what is
    // written is URI_URI, or the entry kept as read.
    std::string URI_Bytes;
    bool URI_IsMap = false;

    Memory::SwapablePtr<Stream_Sound> Sound_Sound;
    // -1 to 1; a value outside is kept as read.
    double Sound_Volume = 1.0;
    bool Sound_Synchronous = false;
    bool Sound_Repeat = false;
    bool Sound_Mix = false;
    Memory::SwapablePtr<Dictionary_Annotation> Movie_Annotation;
    Memory::SwapablePtr<TextString> Movie_T;
    MovieOperation Movie_Operation = MovieOperation::Play;
    Hide hide;
    // The name, without its slash.
    std::string Named_N;
    Memory::SwapablePtr<Dictionary_FileSpecification> SubmitForm_F;
    Memory::SwapablePtr<String> SubmitForm_F_String;
    Memory::SwapablePtr<FieldList> SubmitForm_Fields;
    std::uint32_t SubmitForm_Flags = 0;
    Memory::SwapablePtr<FieldList> ResetForm_Fields;
    std::uint32_t ResetForm_Flags = 0;
    Memory::SwapablePtr<Dictionary_FileSpecification> ImportData_F;
    Memory::SwapablePtr<String> ImportData_F_String;
    Memory::SwapablePtr<TextString> JavaScript_JS;
    Memory::SwapablePtr<TextStream> JavaScript_JS_Stream;
    // Groups of this document are written as references.
    std::vector<StateRun> SetOCGState_State;
    bool SetOCGState_PreserveRB = true;
    Rendition rendition;
    Memory::SwapablePtr<Dictionary_Transition> Trans_Trans;
    GoTo3DView goTo3DView;
};

typedef Dictionary_Action::Ptr Dictionary_ActionPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
