#pragma once
// An explicit destination: the array [page /XYZ left top zoom] or one of its
// seven sister forms, naming a page (a page of this document, or a page
// number in another) and how to fit it into the window.
#include <cstdint>
#include <limits>

#include "pdl/adp/CommonProperties.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_Page;

class Destination : public CommonProperties {
public:
    typedef Memory::SwapablePtr<Destination> Ptr;

    // The forms in the order of their names "XYZ" to "FitBV"; each takes its
    // parameters from element 2 on.
    enum FitType : std::uint32_t {
        XYZ = 0,   // left top zoom, each optional
        Fit = 1,   // none
        FitH = 2,  // top, optional
        FitV = 3,  // left, optional
        FitR = 4,  // left bottom right top
        FitB = 5,  // none
        FitBH = 6, // top, optional
        FitBV = 7  // left, optional
    };

    // A coordinate left unchanged by the viewer: null in the array.
    static constexpr double NOT_SET = std::numeric_limits<double>::quiet_NaN();

    Destination();
    // Reads an array. An empty pointer: "PDL::ERR_WRONG_PARAM"; not an
    // array, fewer than two elements, a page element that is neither a page
    // nor a number nor null, a fit name outside the eight, an element count
    // that the form does not take, a parameter that is neither a number nor
    // null: "PDL::ERR_PDF_SYNTAX"; a page number outside 0 to 4294967294:
    // "PDL::ERR_OUT_OF_RANGE".
    Destination(Document& document, const COS::ConstObjectPtr& object);
    ~Destination() override;

    // An array read at once; a reference as the document's handle, with
    // `resolve` only when it names an array. Anything else: an empty handle.
    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool resolve);
    // The page (Page, else PageNo - 1, else nothing), the fit name and every
    // parameter of the form: NaN coordinates and a zero zoom as null.
    COS::ObjectPtr SaveSerialize() const override;

    // A page of this document; Page wins over PageNo when both are set.
    Memory::SwapablePtr<Dictionary_Page> Page;
    // One-based page number in another document; 0 for none.
    std::uint32_t PageNo = 0;
    FitType Type = XYZ;
    double Left = NOT_SET;
    double Right = 0;
    double Top = NOT_SET;
    double Bottom = 0;
    // 0 leaves the zoom unchanged.
    double Zoom = 0;
};

typedef Destination::Ptr DestinationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
