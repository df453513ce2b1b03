#pragma once
// The /Differences array of an encoding dictionary, held as the glyph name of
// each code it maps.
#include <cstdint>
#include <map>
#include <string>

#include "pdl/adp/Bases.h"
#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Array_Font_Encoding_Differences : public ArrayBase {
public:
    typedef Memory::SwapablePtr<Array_Font_Encoding_Differences> Ptr;

    Array_Font_Encoding_Differences() = default;
    // An array, else "PDL::ERR_WRONG_PARAM". A number sets the running code
    // (its low 8 bits), each name maps the running code and moves it on by
    // one (255 wraps to 0); a later name for a code replaces an earlier one.
    // Another element: "PDL::ERR_PDF_SYNTAX"; a reference that names nothing
    // ends the reading.
    Array_Font_Encoding_Differences(Document& document, const COS::ConstObjectPtr& object);
    ~Array_Font_Encoding_Differences() override = default;

    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool resolve);
    // Runs of consecutive codes as one number followed by their names.
    COS::ObjectPtr SaveSerialize() const override;

    std::map<std::uint8_t, std::string> GlyphNames;
};

typedef Array_Font_Encoding_Differences::Ptr Array_Font_Encoding_DifferencesPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
