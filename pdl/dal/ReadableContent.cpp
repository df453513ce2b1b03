/*
 * Three forms of one read: each lets the stream data decode itself into a local error list, then
 * turns a non-empty list into a warning and still returns the bytes. They differ in whether the
 * bytes are copied, taken or referred to.
 */
#include "pdl/dal/ReadableContent.h"

#include "CEL/Error.h"
#include "pdl/adp/StreamData.h"
#include "pdl/cos/Common.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// An empty list means an undamaged read and reports nothing. Otherwise the object's own error goes
// behind the filter's errors, so the cause comes first.
void ReportContentDamage(CEL::Errors& damage, COS::ObjNo objNo)
{
    if (damage.empty())
        return;
    PDL_ADD_BACK(damage, ERR_PDF_OBJECT_DAMAGED, objNo);
    COS::ReportWarning(damage);
}

} // namespace

std::string ReadableContent(const ADP::StreamData& data, COS::ObjNo objNo, bool keep, bool* damaged)
{
    CEL::Errors damage;
    std::string bytes = data.GetReadable(damage, keep);
    if (damaged)
        *damaged = !damage.empty();
    ReportContentDamage(damage, objNo);
    return bytes;
}

std::string TakeReadableContent(ADP::StreamData& data, COS::ObjNo objNo, bool* damaged)
{
    CEL::Errors damage;
    std::string bytes = data.TakeReadable(damage);
    if (damaged)
        *damaged = !damage.empty();
    ReportContentDamage(damage, objNo);
    return bytes;
}

// The result may refer to `unkept`, so that string must live and stay unchanged as long as the
// result is used.
const std::string& ReadableContent(const ADP::StreamData& data, COS::ObjNo objNo, std::string& unkept)
{
    CEL::Errors damage;
    const std::string& bytes = data.ReadReadable(damage, unkept);
    ReportContentDamage(damage, objNo);
    return bytes;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
