// The page object itself and its geometry: page number, modification date,
// user unit, the five boxes and the rotation.
#include "pdl/dal/Page.h"

#include <cmath>
#include <vector>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Date.h"
#include "pdl/dal/InheritedAttributes.h"
#include "pdl/dal/PageCheck.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::Rectangle> RectHandle;
typedef RectHandle ADP::Dictionary_Page::*BoxMember;

// A stored rectangle, lower-left corner first.
PDL::RectAltUS Normalised(const RectHandle& stored)
{
    RectHandle rect = stored;
    return PDL::RectAltUS(rect->m_LowerLeftX.GetAsDouble(), rect->m_LowerLeftY.GetAsDouble(),
                          rect->m_UpperRightX.GetAsDouble(), rect->m_UpperRightY.GetAsDouble());
}

// A new direct rectangle of the four values in their order.
RectHandle NewRect(const PDL::RectAltUS& box)
{
    return RectHandle(new ADP::Rectangle(box.x1, box.y1, box.x2, box.y2));
}

// The page's own box, else `fallback`.
PDL::RectAltUS OwnBoxOr(const Page::PageHandle& handle, BoxMember member, const PDL::RectAltUS& fallback)
{
    Page::PageHandle page = handle;
    const RectHandle own = page.operator->()->*member;
    return own.IsEmpty() ? fallback : Normalised(own);
}

// Replaces the page's own box after the pins; the page is marked first.
void StoreBox(const Page::PageHandle& handle, BoxMember member, const PDL::RectAltUS& box,
              const std::vector<BoxMember>& pins, const PDL::RectAltUS& old)
{
    Page::PageHandle page = handle;
    page.MarkModified();
    ADP::Dictionary_Page& dictionary = *page.operator->();
    for (BoxMember pin : pins)
        if ((dictionary.*pin).IsEmpty())
            dictionary.*pin = NewRect(old);
    dictionary.*member = NewRect(box);
}

} // namespace

Page::Page(const boost::shared_ptr<Core>& core, const PageHandle& page) : m_Core(core), m_PageADP(page)
{
    if (!m_Core || m_PageADP.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
}

Page::~Page() = default;

void Page::ReleaseAndUnloadIdle(boost::shared_ptr<Page>& page) noexcept
{
    if (!page)
        return;
    const boost::shared_ptr<Core> core = page->m_Core;
    const bool last = page.unique();
    const PageHandle handle = page->m_PageADP;
    page.reset();
    if (!core)
        return;
    try {
        if (last && !handle.IsEmpty())
            core->ReleaseIdleContent(handle);
        core->DocumentADP.UnloadIdle();
    } catch (...) {
        // Nothing to report from a release; the objects stay loaded.
    }
}

bool Page::operator==(const Page& other) const
{
    PDL_PAGE_CHECK();
    return !other.m_PageADP.IsEmpty() && m_PageADP.GetRef() == other.m_PageADP.GetRef();
}

bool Page::IsValid() const
{
    return m_Core && !m_PageADP.IsEmpty();
}

std::uint32_t Page::GetPageNo() const
{
    PDL_PAGE_CHECK();
    std::size_t place = 0;
    if (m_Core->FindPage(m_PageADP.GetRef(), place))
        return static_cast<std::uint32_t>(place + 1);
    const COS::ObjID id = m_PageADP.GetObjID();
    PDL_THROW(ERR_INCONSISTENCY, id.objNo, id.genNo);
}

Date Page::GetLastModified() const
{
    PDL_PAGE_CHECK();
    PageHandle page = m_PageADP;
    if (page->LastModified.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return Date(page->LastModified);
}

double Page::GetUserUnit() const
{
    PDL_PAGE_CHECK();
    PageHandle page = m_PageADP;
    return page->EffectiveUserUnit();
}

void Page::SetUserUnit(double value)
{
    PDL_PAGE_CHECK();
    // Not finite would be written as a number no reader takes.
    if (!(value >= 1.0) || !std::isfinite(value))
        PDL_THROW(ERR_WRONG_PARAM, value);
    PageHandle page = m_PageADP;
    if (page->UserUnit == value)
        return;
    page.MarkModified();
    page->UserUnit = value;
}

PDL::RectAltUS Page::GetMediaBox() const
{
    PDL_PAGE_CHECK();
    return Normalised(GetInheritedElement_MediaBox(m_PageADP));
}

PDL::RectAltUS Page::GetCropBox() const
{
    PDL_PAGE_CHECK();
    const RectHandle crop = GetInheritedElement_CropBox(m_PageADP);
    return crop.IsEmpty() ? GetMediaBox() : Normalised(crop);
}

PDL::RectAltUS Page::GetBleedBox() const
{
    PDL_PAGE_CHECK();
    return OwnBoxOr(m_PageADP, &ADP::Dictionary_Page::BleedBox, GetCropBox());
}

PDL::RectAltUS Page::GetTrimBox() const
{
    PDL_PAGE_CHECK();
    return OwnBoxOr(m_PageADP, &ADP::Dictionary_Page::TrimBox, GetCropBox());
}

PDL::RectAltUS Page::GetArtBox() const
{
    PDL_PAGE_CHECK();
    return OwnBoxOr(m_PageADP, &ADP::Dictionary_Page::ArtBox, GetCropBox());
}

void Page::SetMediaBox(const PDL::RectAltUS& box)
{
    PDL_PAGE_CHECK();
    const PDL::RectAltUS old = GetMediaBox();
    if (old == box)
        return;
    // The visible area stays what it was when no crop box bounded it.
    std::vector<BoxMember> pins;
    if (GetInheritedElement_CropBox(m_PageADP).IsEmpty())
        pins.push_back(&ADP::Dictionary_Page::CropBox);
    StoreBox(m_PageADP, &ADP::Dictionary_Page::MediaBox, box, pins, old);
}

void Page::SetCropBox(const PDL::RectAltUS& box)
{
    PDL_PAGE_CHECK();
    const PDL::RectAltUS old = GetCropBox();
    if (old == box)
        return;
    StoreBox(m_PageADP, &ADP::Dictionary_Page::CropBox, box,
             {&ADP::Dictionary_Page::BleedBox, &ADP::Dictionary_Page::TrimBox, &ADP::Dictionary_Page::ArtBox}, old);
}

void Page::SetBleedBox(const PDL::RectAltUS& box)
{
    PDL_PAGE_CHECK();
    const PDL::RectAltUS old = GetBleedBox();
    if (old != box)
        StoreBox(m_PageADP, &ADP::Dictionary_Page::BleedBox, box, {}, old);
}

void Page::SetTrimBox(const PDL::RectAltUS& box)
{
    PDL_PAGE_CHECK();
    const PDL::RectAltUS old = GetTrimBox();
    if (old != box)
        StoreBox(m_PageADP, &ADP::Dictionary_Page::TrimBox, box, {}, old);
}

void Page::SetArtBox(const PDL::RectAltUS& box)
{
    PDL_PAGE_CHECK();
    const PDL::RectAltUS old = GetArtBox();
    if (old != box)
        StoreBox(m_PageADP, &ADP::Dictionary_Page::ArtBox, box, {}, old);
}

CEL::RightAnglesDegs Page::GetRotation() const
{
    PDL_PAGE_CHECK();
    ADP::Memory::SwapablePtr<ADP::Integer> rotate = GetInheritedElement_Rotate(m_PageADP);
    const std::int64_t value = rotate.IsEmpty() ? 0 : rotate->m_Value;
    // The remainder keeps the sign of the value: -90 becomes 270.
    const std::int64_t reduced = ((value % 360) + 360) % 360;
    return CEL::RightAnglesDegs(static_cast<std::uint16_t>(reduced), true);
}

void Page::SetRotation(const CEL::RightAnglesDegs& rotation)
{
    PDL_PAGE_CHECK();
    if (GetRotation() == rotation)
        return;
    PageHandle page = m_PageADP;
    page.MarkModified();
    const long long degrees = rotation.GetValue();
    page->Rotate = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(degrees));
}

const DocumentOptions& Page::GetDocOptions() const
{
    PDL_PAGE_CHECK();
    return m_Core->Options;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
