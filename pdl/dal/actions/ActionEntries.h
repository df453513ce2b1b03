#pragma once
// Entries that several action kinds read and write alike: the destination
// of /D, the window of /NewWindow, and the file that a remote or embedded
// go-to names (read from a file specification as stored, written back with
// its folders).
#include <string>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/dal/actions/Action.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Boolean;
class ByteString;
class Destination;
class Dictionary_FileSpecification;
class Name;
} // namespace ADP
namespace DAL {

class Core;
class Destination;

// /D as a destination (remote or local): explicit, else a name, else a
// string; none: "PDL::ERR_PDF_STRUCTURE".
boost::shared_ptr<Destination> ReadActionD(const ADP::Memory::SwapablePtr<ADP::Destination>& explicitD,
                                           const ADP::Memory::SwapablePtr<ADP::Name>& name,
                                           const ADP::Memory::SwapablePtr<ADP::ByteString>& string, bool remote,
                                           const boost::shared_ptr<Core>& core);
// The destination in its own form: explicit, a name when it has one, else a
// string ("PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION" without either).
void WriteActionD(const Destination& destination, ADP::Memory::SwapablePtr<ADP::Destination>& explicitD,
                  ADP::Memory::SwapablePtr<ADP::Name>& name, ADP::Memory::SwapablePtr<ADP::ByteString>& string);

DestinationWindow ReadNewWindow(const ADP::Memory::SwapablePtr<ADP::Boolean>& newWindow);
// Empty for NotSpecified.
ADP::Memory::SwapablePtr<ADP::Boolean> MakeNewWindow(DestinationWindow window);

// The first non-empty of /UF, /F, /Mac and /Unix (the byte strings through
// the current locale, "CEL::wrongFormat" for bytes it cannot convert); empty
// when all are.
std::wstring ActionFilePath(const ADP::Dictionary_FileSpecification& specification);

// A path a caller gives: a path ending in '/', '\' or ':' names no file
// ("PDL::ERR_WRONG_PARAM").
void CheckActionFilePath(const std::wstring& path);

// The path in file-specification form: '\' becomes '/', a drive "C:" a
// first part "/C".
std::wstring ActionFileSpecificationText(const std::wstring& path);

// A new direct file specification (/Type /Filespec) whose /F (characters
// the locale cannot write become '_') and /UF hold the path in
// file-specification form.
ADP::Memory::SwapablePtr<ADP::Dictionary_FileSpecification> MakeActionFileSpecification(const std::wstring& path);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
