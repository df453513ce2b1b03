/*
 * Looks up resource entries by name or by object and copies whole resource dictionaries. The four
 * Map functions pass their handle through Checked, then hand the /ExtGState or /Font map to one of
 * two shared templates, so both kinds of resource fail with the same errors. FindGSOfOperator
 * wraps the name lookup and turns missing or damaged entries into a warning.
 */
#include "pdl/dal/Resources.h"

#include <map>

#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/DamageErrors.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// A name that is absent and a name present with an empty handle give different errors, so a handle
// returned from here is never empty.
template <class Handle>
Handle NameToObject(const std::map<std::string, Handle>& entries, const std::string& name)
{
    const typename std::map<std::string, Handle>::const_iterator found = entries.find(name);
    if (found == entries.end())
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    if (found->second.IsEmpty())
        PDL_THROW(ERR_PDF_SYNTAX);
    return found->second;
}

// A linear scan, since the map is keyed by name. An object held under two names, say "GS1" and
// "GS2", gives "GS1", the first in map order.
template <class Handle>
std::string ObjectToName(const std::map<std::string, Handle>& entries, const Handle& object)
{
    for (const auto& entry : entries) {
        if (entry.second.GetRef() != object.GetRef())
            continue;
        // The empty name sorts before all others, so an object held under it fails here even if a
        // usable name follows.
        if (entry.first.empty())
            PDL_THROW(ERR_PDF_SYNTAX);
        return entry.first;
    }
    PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
}

// Turns an empty handle into a parameter error before anything is dereferenced. Callers use the
// reference only within their own return expression.
const ADP::Dictionary_Resource& Checked(const ResourcesPtr& resources)
{
    if (resources.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    return *resources.operator->();
}

} // namespace

ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter> MapGSNameToGS(const ResourcesPtr& resources,
                                                                             const std::string& name)
{
    return NameToObject(Checked(resources).ExtGState().Entries, name);
}

ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter> FindGSOfOperator(const ResourcesPtr& resources,
                                                                                const std::string& name)
{
    // Reading the dictionary is inside the try along with the lookup, so damage met in either is
    // judged by the same test.
    try {
        return MapGSNameToGS(resources, name);
    } catch (CEL::Errors& errors) {
        // The bare throw passes the caught errors on unchanged; the resource error is added only
        // once the failure is known to be one to ignore.
        if (!COS::IsMissingOrDamaged(errors))
            throw;
        // Puts the name the operator used behind the errors that explain why it could not be
        // resolved.
        PDL_ADD_BACK(errors, ERR_PDF_RESOURCE_DAMAGED, name);
        COS::ReportWarning(errors);
        return ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter>();
    }
}

ADP::Memory::SwapablePtr<ADP::Dictionary_Font> MapFontNameToFont(const ResourcesPtr& resources,
                                                                 const std::string& name)
{
    return NameToObject(Checked(resources).Font().Entries, name);
}

std::string MapGSToGSName(const ResourcesPtr& resources,
                          const ADP::Memory::SwapablePtr<ADP::Dictionary_GraphicsStateParameter>& state)
{
    return ObjectToName(Checked(resources).ExtGState().Entries, state);
}

std::string MapFontToFontName(const ResourcesPtr& resources,
                              const ADP::Memory::SwapablePtr<ADP::Dictionary_Font>& font)
{
    return ObjectToName(Checked(resources).Font().Entries, font);
}

// Does not go through Checked, so an empty handle fails in operator-> with a different error from
// the lookups above.
ResourcesPtr CloneResources(const ResourcesPtr& resources)
{
    const ADP::Dictionary_Resource& source = *resources.operator->();
    ResourcesPtr copy(new ADP::Dictionary_Resource());
    ADP::Dictionary_Resource& target = *copy.operator->();
    // Each modelled category is assigned by hand: one added to Dictionary_Resource must be added
    // here too, or copies will lack it.
    target.ExtGState() = source.ExtGState();
    target.ColorSpace() = source.ColorSpace();
    target.Pattern() = source.Pattern();
    target.Shading() = source.Shading();
    target.XObject() = source.XObject();
    target.Font() = source.Font();
    target.ProcSet() = source.ProcSet();
    target.Properties() = source.Properties();
    target.m_OtherEntries = source.m_OtherEntries;
    return copy;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
