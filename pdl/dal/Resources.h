#pragma once
// Resource names and objects in a resource dictionary, and copies of
// resource dictionaries. Objects are compared by identity (the same indirect
// object, or the same direct object), never by contents.
#include <string>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_Font;
class Dictionary_GraphicsStateParameter;
class Dictionary_Resource;
} // namespace ADP
namespace DAL {

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> ResourcesPtr;

// The object under the name in /ExtGState or /Font. Empty resources:
// "PDL::ERR_WRONG_PARAM"; no such name: "PDL::ERR_PDF_STREAM_CORRUPTED"; an
// entry without object: "PDL::ERR_PDF_SYNTAX".
ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter> MapGSNameToGS(const ResourcesPtr& resources,
                                                                             const std::string& name);
ADP::Memory::SwapablePtr<ADP::Dictionary_Font> MapFontNameToFont(const ResourcesPtr& resources,
                                                                 const std::string& name);
// The graphics state a gs operator names, as viewers take it: one that the
// resources lack or cannot give is ignored (an empty handle) with a warning;
// other errors pass through.
ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter> FindGSOfOperator(const ResourcesPtr& resources,
                                                                                const std::string& name);
// The first name, in name order, under which /ExtGState or /Font holds the
// object. Empty resources: "PDL::ERR_WRONG_PARAM"; not there:
// "PDL::ERR_PDF_STREAM_CORRUPTED"; found under the empty name: "PDL::ERR_PDF_SYNTAX".
std::string MapGSToGSName(const ResourcesPtr& resources,
                          const ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter>& state);
std::string MapFontToFontName(const ResourcesPtr& resources,
                              const ADP::Memory::SwapablePtr<ADP::Dictionary_Font>& font);
// A new direct resource dictionary with the same entries, sharing the named
// objects; entries it does not model are copied too. Empty:
// "PDL::ERR_MM_GENERAL_FAILURE".
ResourcesPtr CloneResources(const ResourcesPtr& resources);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
