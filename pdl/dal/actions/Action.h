#pragma once
// Actions of the document layer. Create turns a typed action dictionary into
// the object of its kind, with the chain of actions that follow it (/Next);
// MakeADPObject turns an object back into a new typed action dictionary.
// Actions are values: they have no setters, and a holder (a link, an outline
// item, the open action) stores what MakeADPObject gives.
//
// The /Next chain is read depth first, each dictionary once per read: a
// chain that comes back to a dictionary already read, or that nests deeper
// than kMaxActionDepth, stops there with a warning.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/actions/Dictionary_Action.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Core;
class Destination;
class FormField;

// Following actions nested deeper than this are left out.
const std::size_t kMaxActionDepth = 64;

class Action {
public:
    typedef boost::shared_ptr<Action> Ptr;
    typedef boost::shared_ptr<const Action> ConstPtr;
    // The numbering of the PDF action types, 0 GoTo to 17 GoTo3DView.
    typedef ADP::Dictionary_Action::S Type;
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Action> DictionaryPtr;

    // The object of the class /S asks for, read with its following actions.
    // An empty handle or a null core: "PDL::ERR_WRONG_PARAM"; errors of
    // reading pass on.
    static Ptr Create(DictionaryPtr dictionary, boost::shared_ptr<Core> core);

    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
    virtual ~Action();

    // A new direct action dictionary with the following actions under /Next
    // (one as a dictionary, several as an array); the kinds set /S and their
    // own entries on it.
    virtual DictionaryPtr MakeADPObject() const;

    Type GetType() const { return m_Type; }
    const boost::shared_ptr<Core>& GetCore() const { return m_Core; }

    // --- Field lists of the form actions (ActionFormFields.cpp) ---
    typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Action::FieldList> FieldListPtr;

    // Replaces `result` with one form field per widget of every terminal
    // field at or below each element of /Fields, in element order and then
    // tree order; nothing is merged. An element is a field dictionary (a
    // widget listed alone stands for itself, under its field) or a
    // full name ("a.b", split at every "." keeping empty parts, matched
    // exactly, first match taken without going back). An empty handle gives
    // an empty list. An element of another kind: "PDL::ERR_PDF_STRUCTURE"
    // with its index; an empty name, a name without a match or a document
    // without a form: "PDL::ERR_PDF_STRUCTURE"; the errors of the tree walks
    // and of FormField::Create pass on (a widget on no page:
    // "PDL::ERR_WRONG_PARAM").
    void FormReadFields(boost::shared_ptr<Core> core, FieldListPtr fields,
                        std::vector<boost::shared_ptr<FormField> >& result) const;
    // Appends a reference to each form field's field dictionary to `array`,
    // so a field listed once per widget is written once per widget. An empty
    // array handle or an empty pointer in the list: "PDL::ERR_WRONG_PARAM",
    // before anything is appended.
    void FormWriteFields(const std::vector<boost::shared_ptr<FormField> >& fields, FieldListPtr array) const;

    // Actions are never compared by content: a holder given an action always
    // stores it.
    bool operator==(const Action&) const { return false; }
    bool operator!=(const Action&) const { return true; }

protected:
    // The reading form: the handle and the core ("PDL::ERR_WRONG_PARAM"),
    // then the following actions. The kind checks /S itself afterwards.
    Action(Type type, const DictionaryPtr& dictionary, boost::shared_ptr<Core> core);
    // An action made from values: no following actions. A null core:
    // "PDL::ERR_WRONG_PARAM".
    Action(Type type, boost::shared_ptr<Core> core);

    // The kinds' check after the base: /S other than `type` fails with
    // "PDL::ERR_INCONSISTENCY", with the /S number when `withData`.
    static void RequireType(const DictionaryPtr& dictionary, Type type, bool withData);
    // The fields a form action works on: with `include` the list itself;
    // else one object per (field, widget) pair of every page, in page order,
    // that equals no entry of the list. The errors of the page walk and of
    // FormField::operator==.
    std::vector<boost::shared_ptr<FormField> >
    FormChosenFields(const std::vector<boost::shared_ptr<FormField> >& list, bool include) const;
    // A list made by a caller: empty in include mode, or holding a null
    // entry: "PDL::ERR_WRONG_PARAM".
    static void CheckFormFieldList(const std::vector<boost::shared_ptr<FormField> >& list, bool include);
    // The /Fields to write: a new array of the list, an empty one when
    // `keepEmpty` (an empty list read from an array), else an empty handle.
    FieldListPtr MakeFormFieldsEntry(const std::vector<boost::shared_ptr<FormField> >& list, bool keepEmpty) const;

private:
    void ReadFollowing(const DictionaryPtr& dictionary);

    std::vector<Ptr> m_Next;
    Type m_Type;
    boost::shared_ptr<Core> m_Core;
};

// The window a remote or embedded go-to opens its file in.
enum class DestinationWindow : std::uint32_t {
    // /NewWindow true.
    New = 0,
    // /NewWindow false.
    Current = 1,
    // No /NewWindow: the viewer decides.
    NotSpecified = 2
};

// Go to a destination of this document.
class GoToAction : public Action {
public:
    // /D as an explicit destination, a name or a string, in that order of
    // preference; none: "PDL::ERR_PDF_STRUCTURE".
    GoToAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core);
    // An empty destination, a remote explicit one, or a local one of
    // another document: "PDL::ERR_WRONG_PARAM".
    GoToAction(const boost::shared_ptr<Core> core, const boost::shared_ptr<Destination> destination);

    DictionaryPtr MakeADPObject() const override;
    // Never empty; shared, not copied.
    const boost::shared_ptr<Destination>& GetDestination() const { return m_Destination; }

private:
    boost::shared_ptr<Destination> m_Destination;
};

// Open another PDF file at a destination.
class RemoteGoToAction : public Action {
public:
    typedef DAL::DestinationWindow DestinationWindow;

    // The path from /F (a file specification's first non-empty /UF, /F,
    // /Mac, /Unix, or a string), taken as stored; /D as a remote
    // destination; /NewWindow. No path or no /D: "PDL::ERR_PDF_STRUCTURE".
    RemoteGoToAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core);
    // An empty path or one ending in a separator, an empty destination, an
    // explicit one without page number or a local explicit one:
    // "PDL::ERR_WRONG_PARAM".
    RemoteGoToAction(const boost::shared_ptr<Core> core, const std::wstring& path,
                     const boost::shared_ptr<Destination> destination, const DestinationWindow window);

    // /F is written as the path in file-specification form ('/' between its
    // parts, folders kept); /NewWindow only when the window is specified.
    DictionaryPtr MakeADPObject() const override;
    std::wstring GetFilePath() const { return m_Path; }
    const boost::shared_ptr<Destination>& GetDestination() const { return m_Destination; }
    DestinationWindow GetDestinationWindow() const { return m_Window; }

private:
    std::wstring m_Path;
    boost::shared_ptr<Destination> m_Destination;
    DestinationWindow m_Window = DestinationWindow::NotSpecified;
};

// An action a viewer runs by name (/N), such as "NextPage".
class NamedAction : public Action {
public:
    // A dictionary without /N gives an empty name.
    NamedAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core);
    // An empty name: "PDL::ERR_WRONG_PARAM". Any other name is taken.
    NamedAction(const boost::shared_ptr<Core> core, const std::string& name);

    // /N is written also when empty.
    DictionaryPtr MakeADPObject() const override;
    std::string GetName() const { return m_Name; }

private:
    std::string m_Name;
};

// Every action type without a class of its own, kept as the dictionary it
// was read from, so that it is written back unchanged.
class OtherAction : public Action {
public:
    // A type that has a class of its own: "PDL::ERR_INCONSISTENCY" with it.
    OtherAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core);

    // The dictionary read itself, /Next and all.
    DictionaryPtr MakeADPObject() const override;
    // Both hold the same dictionary.
    bool operator==(const OtherAction& other) const;
    bool operator!=(const OtherAction& other) const { return !(*this == other); }

private:
    DictionaryPtr m_Dictionary;
};

// The action dictionary a holder of `core`'s document stores: an action of
// another document: "PDL::ERR_WRONG_PARAM".
Action::DictionaryPtr MakeActionFor(const Action& action, const boost::shared_ptr<Core>& core);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
