/*
 * Reads a launch action out of its dictionary, or builds one from values, and turns it back into a
 * dictionary. The reading constructor keeps the handle it was given, and MakeADPObject returns
 * that handle as it is. Only an action built from values has its entries written anew, with the
 * texts of /Win stored as UTF-8 bytes.
 */
#include "pdl/dal/actions/LaunchAction.h"

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/dal/actions/ActionEntries.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::ByteString> ByteStringPtr;

// The text of a byte string, UTF-8 in every locale; empty for none.
std::wstring ReadBytes(const ByteStringPtr& bytes)
{
    if (bytes.IsEmpty())
        return std::wstring();
    ByteStringPtr value = bytes;
    return CEL::U8BytesToWStr(value->m_Value);
}

ByteStringPtr MakeBytes(const std::wstring& text)
{
    ByteStringPtr value(new ADP::ByteString());
    value->m_Value = CEL::ToU8Bytes(text);
    return value;
}

} // namespace

LaunchAction::LaunchAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core)
    : Action(Type::Launch, dictionary, core), m_Read(dictionary)
{
    RequireType(dictionary, Type::Launch, false);
    DictionaryPtr self = dictionary;
    // Both pins last until the constructor returns and so cover the reads through self and win
    // below. The /Win handle may be empty, so it is tested before each use.
    const ADP::Memory::AutoLockPtr pin(self);
    ADP::Dictionary_WindowsLaunchParameterPtr win = self->Launch_Win;
    const ADP::Memory::AutoLockPtr pinWin(win);
    // The first /F form present decides: specification, then string, then the one in /Win. A
    // specification without a name fails at once and does not fall back to /Win.
    if (!self->Launch_F.IsEmpty()) {
        ADP::Memory::SwapablePtr<ADP::Dictionary_FileSpecification> specification = self->Launch_F;
        m_Path = ActionFilePath(*specification.operator->());
        if (m_Path.empty())
            PDL_THROW(ERR_PDF_STRUCTURE);
    } else if (!self->Launch_F_String.IsEmpty()) {
        ADP::Memory::SwapablePtr<ADP::String> string = self->Launch_F_String;
        m_Path = CEL::U8BytesToWStr(string->m_Value);
    } else if (!win.IsEmpty() && !win->F.IsEmpty()) {
        m_Path = ReadBytes(win->F);
    } else {
        PDL_THROW(ERR_PDF_STRUCTURE);
    }
    m_Window = ReadNewWindow(self->Launch_NewWindow);
    // Without /Win the operation stays open and both texts stay empty.
    if (!win.IsEmpty()) {
        m_WinDefDir = ReadBytes(win->D);
        m_WinOperation = win->o;
        m_WinAppParams = ReadBytes(win->P);
    }
}

LaunchAction::LaunchAction(const boost::shared_ptr<Core> core, const std::wstring& path,
                           const DestinationWindow window, const std::wstring& winDefDir,
                           const WinOperation winOperation, const std::wstring& winAppParams)
    : Action(Type::Launch, core), m_Path(path), m_Window(window), m_WinDefDir(winDefDir),
      m_WinOperation(winOperation), m_WinAppParams(winAppParams)
{
    if (m_Path.empty())
        PDL_THROW(ERR_WRONG_PARAM);
}

Action::DictionaryPtr LaunchAction::MakeADPObject() const
{
    // The fields are only copies of what was read; the dictionary itself is the full record.
    if (!m_Read.IsEmpty())
        return m_Read;
    DictionaryPtr made = Action::MakeADPObject();
    made->s = Type::Launch;
    made->Launch_F = MakeActionFileSpecification(m_Path);
    made->Launch_NewWindow = MakeNewWindow(m_Window);
    // One value that differs from its default is enough for /Win. With only the print operation
    // set, it gets the path and the operation, but no directory and no parameters.
    if (!m_WinDefDir.empty() || m_WinOperation != WinOperation::open || !m_WinAppParams.empty()) {
        ADP::Dictionary_WindowsLaunchParameterPtr win(new ADP::Dictionary_WindowsLaunchParameter());
        win->F = MakeBytes(m_Path);
        if (!m_WinDefDir.empty())
            win->D = MakeBytes(m_WinDefDir);
        win->o = m_WinOperation;
        if (!m_WinAppParams.empty())
            win->P = MakeBytes(m_WinAppParams);
        made->Launch_Win = win;
    }
    return made;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
