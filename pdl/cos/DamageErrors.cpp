/*
 * Classifies error lists by the text of their codes, either over the whole list or by its last
 * entry alone.
 */
#include "pdl/cos/DamageErrors.h"

#include <algorithm>
#include <iterator>

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

bool IsMissingOrDamaged(const CEL::Errors& errors)
{
    // Codes are compared as text because the entries carry strings, so an entry from another layer
    // simply matches none of these. Adding a code here makes callers tolerate it.
    static const ErrorCode kDamage[] = {ERR_NOT_IMPLEMENTED,      ERR_OUT_OF_RANGE,         ERR_INCONSISTENCY,
                                        ERR_OBJECT_NOT_FOUND,     ERR_WRONG_PARAM,          ERR_WRONG_FORMAT,
                                        ERR_PDF_STRUCTURE,        ERR_PDF_SYNTAX,           ERR_PDF_OBJECT_DAMAGED,
                                        ERR_PDF_RESOURCE_DAMAGED, ERR_PDF_STREAM_CORRUPTED, ERR_PDF_UNSUPPORTED_FEATURE};
    if (errors.empty())
        return false;
    for (const CEL::Error& error : errors) {
        const std::string code = error.GetCode();
        if (std::none_of(std::begin(kDamage), std::end(kDamage),
                         [&code](ErrorCode damage) { return code == GetErrorCodeString(damage); }))
            return false;
    }
    return true;
}

bool IsUnparsable(const CEL::Errors& errors)
{
    // Earlier entries do not count: a list that ends in another code gives false even if it holds
    // this one.
    return !errors.empty() && errors.back().GetCode() == "CEL::wrongFormat";
}

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
