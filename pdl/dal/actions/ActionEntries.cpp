/*
 * Translates the entries that action dictionaries share into the values action objects hold, and
 * back again. Reading picks the first filled alternative of an entry; writing fills one
 * alternative and leaves the others alone. A file specification comes in as a single wide path and
 * goes out normalised, in two encodings. The functions keep no state between calls, and the path
 * check is a separate call that the path builders do not make themselves.
 */
#include "pdl/dal/actions/ActionEntries.h"

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/navigation/Destination.h"
#include "pdl/dal/actions/Destination.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

Destination::Ptr ReadActionD(const ADP::Memory::SwapablePtr<ADP::Destination>& explicitD,
                             const ADP::Memory::SwapablePtr<ADP::Name>& name,
                             const ADP::Memory::SwapablePtr<ADP::ByteString>& string, bool remote,
                             const boost::shared_ptr<Core>& core)
{
    if (!explicitD.IsEmpty())
        return Destination::Ptr(new Destination(remote, explicitD, core));
    if (!name.IsEmpty())
        return Destination::Ptr(new Destination(remote, name, core));
    if (!string.IsEmpty())
        return Destination::Ptr(new Destination(remote, string, core));
    PDL_THROW(ERR_PDF_STRUCTURE);
}

void WriteActionD(const Destination& destination, ADP::Memory::SwapablePtr<ADP::Destination>& explicitD,
                  ADP::Memory::SwapablePtr<ADP::Name>& name, ADP::Memory::SwapablePtr<ADP::ByteString>& string)
{
    // Exactly one handle is assigned; the other two keep what they held. A named destination with
    // neither text reaches MakeADPObjectS, which throws.
    if (destination.IsExplicit())
        explicitD = destination.MakeADPObjectD();
    else if (!destination.GetName().empty())
        name = destination.MakeADPObjectN();
    else
        string = destination.MakeADPObjectS();
}

DestinationWindow ReadNewWindow(const ADP::Memory::SwapablePtr<ADP::Boolean>& newWindow)
{
    if (newWindow.IsEmpty())
        return DestinationWindow::NotSpecified;
    ADP::Memory::SwapablePtr<ADP::Boolean> value = newWindow;
    return value->m_Value ? DestinationWindow::New : DestinationWindow::Current;
}

ADP::Memory::SwapablePtr<ADP::Boolean> MakeNewWindow(DestinationWindow window)
{
    if (window == DestinationWindow::NotSpecified)
        return ADP::Memory::SwapablePtr<ADP::Boolean>();
    ADP::Memory::SwapablePtr<ADP::Boolean> value(new ADP::Boolean());
    value->m_Value = window == DestinationWindow::New;
    return value;
}

std::wstring ActionFilePath(const ADP::Dictionary_FileSpecification& specification)
{
    // /UF goes first because MakeActionFileSpecification may have put '_' into /F for characters
    // that /UF still holds.
    if (!specification.UF.m_Value.empty())
        return CEL::ToWStr(specification.UF.m_Value);
    for (const std::string* bytes : {&specification.F, &specification.Mac, &specification.Unix})
        if (!bytes->empty())
            return CEL::U8BytesToWStr(*bytes);
    return std::wstring();
}

void CheckActionFilePath(const std::wstring& path)
{
    if (path.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const wchar_t last = path.back();
    // "docs/" is refused and reported with the path, while "docs/a.pdf" passes.
    if (last == L'/' || last == L'\\' || last == L':')
        PDL_THROW(ERR_WRONG_PARAM, path);
}

std::wstring ActionFileSpecificationText(const std::wstring& path)
{
    std::wstring text = path;
    // Must run before the drive handling, which tests position 2 for '/' alone.
    for (wchar_t& c : text)
        if (c == L'\\')
            c = L'/';
    const bool drive = text.size() >= 2 && text[1] == L':' &&
                       ((text[0] >= L'A' && text[0] <= L'Z') || (text[0] >= L'a' && text[0] <= L'z'));
    // "C:\docs\a.pdf" is "C:/docs/a.pdf" by now and becomes "/C/docs/a.pdf"; "C:a.pdf" has no
    // separator, so one is inserted: "/C/a.pdf". The result starts with '/', so a path read back
    // and written again is not changed a second time.
    if (drive)
        text = L"/" + text.substr(0, 1) + (text.size() > 2 && text[2] != L'/' ? L"/" : L"") + text.substr(2);
    return text;
}

ADP::Memory::SwapablePtr<ADP::Dictionary_FileSpecification> MakeActionFileSpecification(const std::wstring& path)
{
    ADP::Memory::SwapablePtr<ADP::Dictionary_FileSpecification> specification(new ADP::Dictionary_FileSpecification());
    const std::wstring text = ActionFileSpecificationText(path);
    specification->F = CEL::ToU8Bytes(text, '_');
    specification->UF.m_Value = CEL::ToU16(text);
    return specification;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
