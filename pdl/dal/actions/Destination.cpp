/*
 * Holds one destination, either explicit or named, and answers questions about its page and
 * numbers. Constructors fix the form and check their arguments; afterwards the members do not
 * change. An explicit destination answers from its own members, whereas a local named one looks up
 * its target through the core on each call, without caching it. A remote destination holds no
 * core, so whatever needs a page object or a name lookup throws for it. The MakeADPObject methods
 * turn the members back into typed objects.
 */
#include "pdl/dal/actions/Destination.h"

#include <cmath>

#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/NamedDestinationTables.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Destination D;

// NaN marks an absent number and never compares equal to itself, so a plain == would make two
// destinations that both lack a left value differ.
bool SameNumber(double a, double b)
{
    return std::isnan(a) ? std::isnan(b) : (!std::isnan(b) && a == b);
}

} // namespace

// Common base of the constructors that take a page number. They delegate here first, so page and
// core are checked before the fit numbers are set. Page 0 is refused because m_PageNo uses 0 for
// "no number".
Destination::Destination(CorePtr core, bool remote, std::uint32_t pageNo)
    : m_Core(remote ? CorePtr() : core), m_Remote(remote), m_PageNo(pageNo)
{
    if (pageNo == 0)
        PDL_THROW(ERR_WRONG_PARAM);
    // A local destination resolves pages and names through its core.
    if (!remote && !core)
        PDL_THROW(ERR_WRONG_PARAM);
}

// The page supplies both the core and the dictionary. m_PageNo stays 0, which makes GetPageNo work
// out the number from the page's place in the document.
Destination::Destination(PagePtr page)
{
    if (!page)
        PDL_THROW(ERR_WRONG_PARAM);
    m_Core = page->GetCore();
    m_Page = page->GetPageADP();
}

Destination::Destination(bool remote, ADP::DestinationPtr destination, CorePtr core) : m_Remote(remote)
{
    if (destination.IsEmpty() || !core)
        PDL_THROW(ERR_WRONG_PARAM);
    const D& typed = *destination.operator->();
    // For a remote destination both members stay empty: a page dictionary belongs to this document
    // and cannot name a page of another one. If the typed object carried no page number either,
    // the destination has no page and GetPageNo returns 0.
    if (!remote) {
        m_Core = core;
        m_Page = typed.Page;
    }
    m_PageNo = typed.PageNo;
    m_Type = typed.Type;
    m_Left = typed.Left;
    m_Right = typed.Right;
    m_Top = typed.Top;
    m_Bottom = typed.Bottom;
    m_Zoom = typed.Zoom;
}

Destination::Destination(bool remote, ADP::Memory::SwapablePtr<ADP::Name> name, CorePtr core)
    : m_Core(remote ? CorePtr() : core), m_Explicit(false), m_Remote(remote)
{
    if (name.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // A local destination resolves pages and names through its core.
    if (!remote && !core)
        PDL_THROW(ERR_WRONG_PARAM);
    // An empty value is accepted here, unlike in the constructor that takes text, so a named
    // destination may have neither name nor string. GetPage and GetPageNo then report no page
    // instead of throwing.
    m_Name = name->m_Value;
}

Destination::Destination(bool remote, ADP::Memory::SwapablePtr<ADP::ByteString> string, CorePtr core)
    : m_Core(remote ? CorePtr() : core), m_Explicit(false), m_Remote(remote)
{
    if (string.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    // A local destination resolves pages and names through its core.
    if (!remote && !core)
        PDL_THROW(ERR_WRONG_PARAM);
    m_String = string->m_Value;
}

Destination::Destination(CorePtr core, bool remote, std::uint32_t pageNo, double left, double top, double zoom)
    : Destination(core, remote, pageNo)
{
    SetXYZ(left, top, zoom);
}

Destination::Destination(PagePtr page, double left, double top, double zoom) : Destination(page)
{
    SetXYZ(left, top, zoom);
}

Destination::Destination(CorePtr core, bool remote, std::uint32_t pageNo, bool bounding)
    : Destination(core, remote, pageNo)
{
    m_Type = bounding ? D::FitB : D::Fit;
}

Destination::Destination(PagePtr page, bool bounding) : Destination(page)
{
    m_Type = bounding ? D::FitB : D::Fit;
}

Destination::Destination(CorePtr core, bool remote, std::uint32_t pageNo, double value, bool horizontal,
                         bool bounding)
    : Destination(core, remote, pageNo)
{
    SetFit(value, horizontal, bounding);
}

Destination::Destination(PagePtr page, double value, bool horizontal, bool bounding) : Destination(page)
{
    SetFit(value, horizontal, bounding);
}

Destination::Destination(CorePtr core, bool remote, std::uint32_t pageNo, double left, double bottom, double right,
                         double top)
    : Destination(core, remote, pageNo)
{
    SetFitR(left, bottom, right, top);
}

Destination::Destination(PagePtr page, double left, double bottom, double right, double top) : Destination(page)
{
    SetFitR(left, bottom, right, top);
}

// Leaves m_Type alone because its initial value is already XYZ. A NaN left or top is kept as
// absent.
void Destination::SetXYZ(double left, double top, double zoom)
{
    if (zoom < 0)
        PDL_THROW(ERR_WRONG_PARAM, zoom);
    m_Left = left;
    m_Top = top;
    m_Zoom = zoom;
}

void Destination::SetFit(double value, bool horizontal, bool bounding)
{
    // The cast relies on the numeric order of FitType: 2 for FitH, 3 for FitV, and 4 more for the
    // bounding variants. Horizontal and bounding gives 2 + 4 = 6, FitBH, and stores the value in
    // m_Top; vertical without bounding gives 3, FitV, and stores it in m_Left. Reordering the
    // enumeration would silently change the fit.
    m_Type = static_cast<D::FitType>((horizontal ? 2 : 3) + 4 * (bounding ? 1 : 0));
    (horizontal ? m_Top : m_Left) = value;
}

void Destination::SetFitR(double left, double bottom, double right, double top)
{
    // All four edges are needed to form the rectangle, so an absent one is refused here although
    // the other fit types accept it.
    if (std::isnan(left) || std::isnan(bottom) || std::isnan(right) || std::isnan(top))
        PDL_THROW(ERR_WRONG_PARAM);
    m_Type = D::FitR;
    m_Left = left;
    m_Bottom = bottom;
    m_Right = right;
    m_Top = top;
}

Destination::Destination(CorePtr core, bool remote, const std::string& text, bool asName)
    : m_Core(remote ? CorePtr() : core), m_Explicit(false), m_Remote(remote)
{
    if (text.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // A local destination resolves pages and names through its core.
    if (!remote && !core)
        PDL_THROW(ERR_WRONG_PARAM);
    (asName ? m_Name : m_String) = text;
}

Destination::~Destination() = default;

ADP::DestinationPtr Destination::MakeADPObjectD() const
{
    if (!m_Explicit)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    ADP::DestinationPtr typed(new D());
    // Copies all explicit members, including numbers the fit type does not use, so building a
    // Destination from the result restores the same values, apart from the page dictionary if it
    // is built as remote.
    typed->Type = m_Type;
    typed->Page = m_Page;
    typed->PageNo = m_PageNo;
    typed->Left = m_Left;
    typed->Right = m_Right;
    typed->Top = m_Top;
    typed->Bottom = m_Bottom;
    typed->Zoom = m_Zoom;
    return typed;
}

ADP::Memory::SwapablePtr<ADP::Name> Destination::MakeADPObjectN() const
{
    if (m_Explicit || m_Name.empty())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return ADP::Memory::SwapablePtr<ADP::Name>(new ADP::Name(m_Name));
}

ADP::Memory::SwapablePtr<ADP::ByteString> Destination::MakeADPObjectS() const
{
    if (m_Explicit || m_String.empty())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    ADP::Memory::SwapablePtr<ADP::ByteString> typed(new ADP::ByteString());
    typed->m_Value = m_String;
    return typed;
}

ADP::Destination::FitType Destination::GetType() const
{
    if (!m_Explicit)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return m_Type;
}

// Guards the number getters: a member always has some value, if only its default, so asking for
// one that the fit type does not define throws rather than returning that default.
double Destination::Number(double value, bool applies) const
{
    if (!applies)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return value;
}

double Destination::GetLeft() const
{
    // The target is explicit by the time it is returned, so this call goes one level deep at most.
    // For a remote named destination the lookup throws. The other number getters work the same
    // way.
    if (!m_Explicit)
        return GetNamedDestination()->GetLeft();
    return Number(m_Left, m_Type == D::XYZ || m_Type == D::FitV || m_Type == D::FitR || m_Type == D::FitBV);
}

double Destination::GetTop() const
{
    if (!m_Explicit)
        return GetNamedDestination()->GetTop();
    return Number(m_Top, m_Type == D::XYZ || m_Type == D::FitH || m_Type == D::FitR || m_Type == D::FitBH);
}

double Destination::GetRight() const
{
    if (!m_Explicit)
        return GetNamedDestination()->GetRight();
    return Number(m_Right, m_Type == D::FitR);
}

double Destination::GetBottom() const
{
    if (!m_Explicit)
        return GetNamedDestination()->GetBottom();
    return Number(m_Bottom, m_Type == D::FitR);
}

double Destination::GetZoom() const
{
    if (!m_Explicit)
        return GetNamedDestination()->GetZoom();
    return Number(m_Zoom, m_Type == D::XYZ);
}

std::string Destination::GetName() const
{
    if (m_Explicit)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return m_Name;
}

std::string Destination::GetString() const
{
    if (m_Explicit)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return m_String;
}

Destination::PagePtr Destination::GetPage() const
{
    // A page dictionary wins over a number, and needs no walk through the document's pages.
    if (!m_Page.IsEmpty())
        return PagePtr(new Page(m_Core, m_Page));
    if (m_PageNo != 0) {
        if (m_Remote)
            PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
        // m_PageNo is 1-based and the walk is zero-based: page 1 asks for index 0. A number past
        // the last page yields an empty handle, reported with the number and the page count.
        const Core::PageHandle page = m_Core->WalkedPage(m_PageNo - 1);
        if (page.IsEmpty())
            PDL_THROW(ERR_OBJECT_NOT_FOUND, m_PageNo, m_Core->PageList().size());
        return PagePtr(new Page(m_Core, page));
    }
    // Has to come before the remote test: a remote explicit destination without a page gets an
    // empty result, not an error. It also keeps explicit destinations away from
    // GetNamedDestination, which refuses them.
    if (m_Name.empty() && m_String.empty())
        return PagePtr();
    if (m_Remote)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return GetNamedDestination()->GetPage();
}

std::uint32_t Destination::GetPageNo() const
{
    // The stored number needs no core, so this also answers for a remote explicit destination.
    if (m_PageNo != 0)
        return m_PageNo;
    if (!m_Page.IsEmpty()) {
        std::size_t place = 0;
        // The place is zero-based, so the first page gives 0 + 1 = 1. A dictionary that is not
        // among the document's pages has no number, and the error names its object.
        if (m_Core->FindPage(m_Page.GetRef(), place))
            return static_cast<std::uint32_t>(place + 1);
        const COS::ObjID id = m_Page.GetObjID();
        PDL_THROW(ERR_INCONSISTENCY, id.objNo, id.genNo);
    }
    if (m_Name.empty() && m_String.empty())
        return 0;
    if (m_Remote)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return GetNamedDestination()->GetPageNo();
}

Destination::Ptr Destination::GetNamedDestination() const
{
    if (m_Explicit)
        PDL_THROW(ERR_WRONG_PARAM);
    if (m_Remote)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    NamedDestValue value;
    if (!m_String.empty())
        value = NamesDestsGet(m_Core->Catalog, m_String, true);
    else {
        // A PDF name names an entry of the catalog's /Dests dictionary, which
        // every whole-table write moves into the name tree under the same
        // bytes: the tree first, so such links keep their target.
        try {
            value = NamesDestsGet(m_Core->Catalog, m_Name, true);
        } catch (const CEL::Errors& errors) {
            // Only "not found" leads on to the second lookup; another failure in the tree is
            // passed on, so that the fallback does not hide it. An empty name is not tried again.
            if (m_Name.empty() || errors.back().GetCode() != GetErrorCodeString(ERR_OBJECT_NOT_FOUND))
                throw;
            value = NamesDestsGet(m_Core->Catalog, m_Name, false);
        }
    }
    if (!value.first.IsEmpty())
        return Ptr(new Destination(false, value.first, m_Core));
    const Action::Ptr action = Action::Create(value.second, m_Core);
    const Ptr target = boost::static_pointer_cast<GoToAction>(action)->GetDestination();
    // An entry may hold an action instead of a destination. If that action's destination were
    // itself named, following it could loop, so it is refused and callers can count on an explicit
    // result.
    if (!target->IsExplicit())
        PDL_THROW(ERR_PDF_STRUCTURE);
    return target;
}

bool Destination::operator==(const Destination& other) const
{
    if (this == &other)
        return true;
    // Pages are compared by the handle's object, not by their place: a destination made from a
    // page differs from one made from that page's number, even though both lead to the same page.
    return m_Explicit == other.m_Explicit && m_Remote == other.m_Remote && m_Page.GetRef() == other.m_Page.GetRef() &&
           m_PageNo == other.m_PageNo && m_Type == other.m_Type && SameNumber(m_Left, other.m_Left) &&
           SameNumber(m_Right, other.m_Right) && SameNumber(m_Top, other.m_Top) &&
           SameNumber(m_Bottom, other.m_Bottom) && SameNumber(m_Zoom, other.m_Zoom) && m_Name == other.m_Name &&
           m_String == other.m_String;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
