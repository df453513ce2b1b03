#pragma once
// The launch action: open or print a file, optionally in a new window, with
// the Windows launch parameters (/Win: default directory, operation,
// application parameters). Nothing is launched here: the object only
// carries the entries.
#include <string>

#include "pdl/adp/actions/Dictionary_WindowsLaunchParameter.h"
#include "pdl/dal/actions/Action.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class LaunchAction : public Action {
public:
    typedef DAL::DestinationWindow DestinationWindow;
    typedef ADP::Dictionary_WindowsLaunchParameter::O WinOperation;

    // The path from /F (a file specification's first non-empty /UF, /F,
    // /Mac, /Unix, or a string), else from /Win /F; none, or a file
    // specification without a name: "PDL::ERR_PDF_STRUCTURE". Byte strings
    // go through the current locale ("CEL::wrongFormat" for bytes it cannot
    // read). /Mac and /Unix launch parameters are not kept.
    LaunchAction(const DictionaryPtr dictionary, const boost::shared_ptr<Core> core);
    // An empty path: "PDL::ERR_WRONG_PARAM". Window and operation are taken
    // as given.
    LaunchAction(const boost::shared_ptr<Core> core, const std::wstring& path, const DestinationWindow window,
                 const std::wstring& winDefDir, const WinOperation winOperation, const std::wstring& winAppParams);

    // /F is the path in file-specification form, folders kept; /NewWindow
    // only when the window is specified; /Win only with a directory, the
    // print operation or parameters, its /F the whole path as given. A /Win
    // text the locale cannot write: "CEL::wrongFormat".
    // An action read from a dictionary gives that dictionary, so that what
    // this class does not model (other systems' launch parameters, a /URI
    // that is not 7-bit text) is written back as read.
    DictionaryPtr MakeADPObject() const override;

    std::wstring GetFilePath() const { return m_Path; }
    DestinationWindow GetDestinationWindow() const { return m_Window; }
    std::wstring GetWinDefDir() const { return m_WinDefDir; }
    WinOperation GetWinOperation() const { return m_WinOperation; }
    std::wstring GetWinAppParams() const { return m_WinAppParams; }

private:
    DictionaryPtr m_Read;
    std::wstring m_Path;
    DestinationWindow m_Window = DestinationWindow::NotSpecified;
    std::wstring m_WinDefDir;
    WinOperation m_WinOperation = WinOperation::open;
    std::wstring m_WinAppParams;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
