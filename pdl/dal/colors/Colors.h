#pragma once
// The colour management of one document, owned by the document core and
// built over its typed document and function evaluator. It keeps the three
// default colour spaces of the start-up from the moment it is built.
#include <cstdint>

#include <boost/noncopyable.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/dal/colors/ColorSpace.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class ColorSpace;
class Document;
} // namespace ADP
namespace DAL {

class Functions;

class Colors : private boost::noncopyable {
public:
    Colors(ADP::Document& document, Functions& functions);
    virtual ~Colors() = default;

    // The number of components of a typed colour space. A Pattern space:
    // "PDL::ERR_WRONG_PARAM"; an unknown family: "PDL::ERR_INCONSISTENCY".
    static std::uint8_t GetCompNum(const ADP::Memory::SwapablePtr<ADP::ColorSpace>& colorSpace);
    // 1, 3 or 4 by colour model; a value outside 1 to 6: "PDL::ERR_INCONSISTENCY".
    static std::uint8_t GetCompNum(ColorSpace colorSpace);

    // A new direct colour space for new content in the target space: the
    // Device space of its model when the value is the model's default and
    // new spaces match the Device spaces, else CalGray or CalRGB. A value
    // outside 1 to 6: "PDL::ERR_WRONG_PARAM".
    ADP::Memory::SwapablePtr<ADP::ColorSpace> CreateColorSpace(ColorSpace colorSpace) const;

private:
    ADP::Document& m_Document;
    Functions& m_Functions;
    const ColorSpace m_DefaultGrayCS;
    const ColorSpace m_DefaultRGBCS;
    const ColorSpace m_DefaultCMYKCS;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
