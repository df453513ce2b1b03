#pragma once
// A destination: the target of a link, an outline item, a go-to action or a
// named-destination entry. Explicit (a page, by dictionary or by 1-based
// number, a fit type and its numbers) or named (a PDF name or a PDF string
// that the document's tables map to an explicit destination); local, or
// remote (into another document, page by number only). Immutable.
#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/navigation/Destination.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class ByteString;
class Dictionary_Page;
class Name;
} // namespace ADP

namespace DAL {

class Core;
class Page;

class Destination {
public:
    typedef boost::shared_ptr<Destination> Ptr;
    typedef boost::shared_ptr<const Destination> ConstPtr;
    typedef boost::shared_ptr<Core> CorePtr;
    typedef boost::shared_ptr<Page> PagePtr;

    // From typed objects. An empty handle, or (first form) a null core:
    // "PDL::ERR_WRONG_PARAM". A remote destination keeps no page dictionary.
    // Every form refuses a null core for a local destination.
    Destination(bool remote, ADP::DestinationPtr destination, CorePtr core);
    Destination(bool remote, ADP::Memory::SwapablePtr<ADP::Name> name, CorePtr core);
    Destination(bool remote, ADP::Memory::SwapablePtr<ADP::ByteString> string, CorePtr core);
    // XYZ. Page number 0 or a null page, a zoom below 0 (with the zoom):
    // "PDL::ERR_WRONG_PARAM".
    Destination(CorePtr core, bool remote, std::uint32_t pageNo, double left, double top, double zoom);
    Destination(PagePtr page, double left, double top, double zoom);
    // Fit, or FitB when bounding.
    Destination(CorePtr core, bool remote, std::uint32_t pageNo, bool bounding);
    Destination(PagePtr page, bool bounding);
    // FitH, FitV, FitBH, FitBV: the value is top when horizontal, else left.
    Destination(CorePtr core, bool remote, std::uint32_t pageNo, double value, bool horizontal, bool bounding);
    Destination(PagePtr page, double value, bool horizontal, bool bounding);
    // FitR; a number that is NOT_SET is refused.
    Destination(CorePtr core, bool remote, std::uint32_t pageNo, double left, double bottom, double right,
                double top);
    Destination(PagePtr page, double left, double bottom, double right, double top);
    // Named by a PDF name (asName) or a PDF string; empty text refused.
    Destination(CorePtr core, bool remote, const std::string& text, bool asName);

    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
    virtual ~Destination();

    // A new direct typed object of this destination, for a writer: explicit
    // destinations only, names only, strings only ("PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION").
    virtual ADP::DestinationPtr MakeADPObjectD() const;
    virtual ADP::Memory::SwapablePtr<ADP::Name> MakeADPObjectN() const;
    virtual ADP::Memory::SwapablePtr<ADP::ByteString> MakeADPObjectS() const;

    bool IsExplicit() const { return m_Explicit; }
    bool IsNamed() const { return !m_Explicit; }
    bool IsRemote() const { return m_Remote; }
    // The document a local destination belongs to; empty for a remote one.
    const CorePtr& GetCore() const { return m_Core; }
    // Explicit only.
    ADP::Destination::FitType GetType() const;
    // The numbers of the fit type; a named local destination answers for the
    // destination it resolves to. NOT_SET for an absent left or top.
    double GetLeft() const;
    double GetTop() const;
    double GetRight() const;
    double GetBottom() const;
    double GetZoom() const;
    // Named only.
    std::string GetName() const;
    std::string GetString() const;
    // The target page; empty for a destination without page or text.
    PagePtr GetPage() const;
    // The 1-based target page number; 0 without page or text.
    std::uint32_t GetPageNo() const;
    // The local explicit destination a local named one resolves to, one
    // level deep. A name is looked up in the name tree, then in the catalog's
    // /Dests dictionary; a string in the name tree.
    Ptr GetNamedDestination() const;

    // Every member but the core; NaN numbers equal only NaN.
    bool operator==(const Destination& other) const;
    bool operator!=(const Destination& other) const { return !(*this == other); }

private:
    Destination(CorePtr core, bool remote, std::uint32_t pageNo);
    Destination(PagePtr page);
    // The fit type's numbers; a zoom below 0 or a FitR number NOT_SET is refused.
    void SetXYZ(double left, double top, double zoom);
    void SetFit(double value, bool horizontal, bool bounding);
    void SetFitR(double left, double bottom, double right, double top);
    double Number(double value, bool applies) const;

    CorePtr m_Core;
    bool m_Explicit = true;
    bool m_Remote = false;
    ADP::Memory::SwapablePtr<ADP::Dictionary_Page> m_Page;
    std::uint32_t m_PageNo = 0;
    ADP::Destination::FitType m_Type = ADP::Destination::XYZ;
    double m_Left = ADP::Destination::NOT_SET;
    double m_Right = 0;
    double m_Top = ADP::Destination::NOT_SET;
    double m_Bottom = 0;
    double m_Zoom = 0;
    std::string m_Name;
    std::string m_String;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
