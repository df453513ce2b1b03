#include "pdl/dal/images/ImageData.h"

#include "pdl/cos/Common.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

const std::string& ImageData(const std::string& data, std::uint64_t needed, std::string& padded)
{
    if (data.size() >= needed)
        return data;
    ReportPadding(data.size(), needed);
    padded = data;
    padded.resize(static_cast<std::size_t>(needed), '\0');
    return padded;
}

void ReportPadding(std::uint64_t available, std::uint64_t needed)
{
    // The declared size is not backed by the file: it must not allocate
    // more than any decoded stream could.
    if (needed > COS::Filter::kMaxDecodedSize)
        PDL_THROW(PDL::ERR_SMALL_BUFFER, static_cast<unsigned long long>(available),
                  static_cast<unsigned long long>(needed));
    CEL::Errors warning;
    PDL_ADD_BACK(warning, PDL::ERR_SMALL_BUFFER, static_cast<unsigned long long>(available),
                 static_cast<unsigned long long>(needed));
    COS::ReportWarning(warning);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
