#include "pdl/dal/ReadableContent.h"

#include "CEL/Error.h"
#include "pdl/adp/StreamData.h"
#include "pdl/cos/Common.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

std::string ReadableContent(const ADP::StreamData& data, COS::ObjNo objNo, bool keep, bool* damaged)
{
    CEL::Errors damage;
    std::string bytes = data.GetReadable(damage, keep);
    if (damaged)
        *damaged = !damage.empty();
    if (!damage.empty()) {
        PDL_ADD_BACK(damage, ERR_PDF_OBJECT_DAMAGED, objNo);
        COS::ReportWarning(damage);
    }
    return bytes;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
