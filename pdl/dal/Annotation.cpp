#include "pdl/dal/Annotation.h"

#include <cmath>
#include <memory>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_io.hpp>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Date.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Date.h"
#include "pdl/dal/annotations/Caret.h"
#include "pdl/dal/annotations/Circle.h"
#include "pdl/dal/annotations/FileAttachment.h"
#include "pdl/dal/annotations/FreeText.h"
#include "pdl/dal/annotations/Highlight.h"
#include "pdl/dal/annotations/Ink.h"
#include "pdl/dal/annotations/Line.h"
#include "pdl/dal/annotations/Link.h"
#include "pdl/dal/annotations/Movie.h"
#include "pdl/dal/annotations/PolyLine.h"
#include "pdl/dal/annotations/Polygon.h"
#include "pdl/dal/annotations/Popup.h"
#include "pdl/dal/annotations/Screen.h"
#include "pdl/dal/annotations/Sound.h"
#include "pdl/dal/annotations/Square.h"
#include "pdl/dal/annotations/Squiggly.h"
#include "pdl/dal/annotations/Stamp.h"
#include "pdl/dal/annotations/StickyNote.h"
#include "pdl/dal/annotations/StrikeOut.h"
#include "pdl/dal/annotations/ThreeD.h"
#include "pdl/dal/annotations/TrapNet.h"
#include "pdl/dal/annotations/Underline.h"
#include "pdl/dal/annotations/Watermark.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

// The colour of a new annotation: the one its appearance is drawn in, so
// that it shows on a white page and reports what it shows. Kinds drawn from
// /C alone are red; the others keep white.
std::vector<double> NewColor(Annotation::Type type)
{
    switch (type) {
    case Annotation::Type::Text:
    case Annotation::Type::Highlight: return {1, 1, 0};
    case Annotation::Type::Underline: return {0, 0, 1};
    case Annotation::Type::Squiggly: return {1, 0, 0};
    case Annotation::Type::StrikeOut: return {0, 0, 0};
    case Annotation::Type::Line:
    case Annotation::Type::Square:
    case Annotation::Type::Circle:
    case Annotation::Type::Polygon:
    case Annotation::Type::PolyLine:
    case Annotation::Type::Ink:
    case Annotation::Type::FileAttachment: return {1, 0, 0};
    default: return {1, 1, 1};
    }
}

typedef ADP::Dictionary_Annotation Dict_;
typedef Annotation::AnnotHandle AnnotHandle;

const Dict_& Of(const AnnotHandle& handle)
{
    AnnotHandle held = handle;
    return *held.operator->();
}

// Rounds to the nearest byte, halves up; the components are in 0..1.
std::uint8_t ToByte(double value)
{
    return static_cast<std::uint8_t>(std::floor(value * 255.0 + 0.5));
}

// A new random version-4 UUID in its 36-character lowercase form.
std::wstring NewUniqueName()
{
    boost::uuids::random_generator generator;
    const std::string text = boost::uuids::to_string(generator());
    return std::wstring(text.begin(), text.end());
}

// A new object of `T` over the dictionary.
template <class T>
Annotation::Ptr Wrap(const AnnotHandle& annotation, const Annotation::PageHandle& page,
                     const boost::shared_ptr<Core>& core)
{
    return Annotation::Ptr(new T(annotation, page, core));
}

} // namespace

Annotation::ColorRGB::ColorRGB(const std::vector<double>& components)
{
    for (const double component : components) {
        if (component < 0 || component > 1) {
            const auto at = [&](std::size_t i) { return i < components.size() ? components[i] : 0.0; };
            PDL_THROW(ERR_WRONG_PARAM, at(0), at(1), at(2), at(3));
        }
    }
    switch (components.size()) {
    case 0:
        none = true;
        break;
    case 1:
        red = green = blue = ToByte(components[0]);
        break;
    case 3:
        red = ToByte(components[0]);
        green = ToByte(components[1]);
        blue = ToByte(components[2]);
        break;
    case 4: {
        const double k = 1 - components[3];
        red = ToByte((1 - components[0]) * k);
        green = ToByte((1 - components[1]) * k);
        blue = ToByte((1 - components[2]) * k);
        break;
    }
    default:
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::uint64_t>(components.size()));
    }
}

std::vector<double> Annotation::ColorRGB::ToArray() const
{
    if (none)
        return {};
    if (red == green && green == blue)
        return {red / 255.0};
    return {red / 255.0, green / 255.0, blue / 255.0};
}

Annotation::Annotation(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : m_AnnotDict(annotation), m_PageDict(page), m_Core(core)
{
    if (m_AnnotDict.IsEmpty() || m_PageDict.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!m_Core)
        PDL_THROW(ERR_INCONSISTENCY);
    if (!m_AnnotDict.IsIndirect())
        PDL_THROW(ERR_WRONG_PARAM);
}

Annotation::Annotation(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                       Type type, const PDL::RectAltUS& rect, const std::wstring& name)
    : Annotation(annotation, page, core)
{
    // A NaN corner fails these comparisons too.
    if (!(rect.x1 < rect.x2) || !(rect.y1 < rect.y2))
        PDL_THROW(ERR_WRONG_PARAM);
    if (!AnnotIsNameUnique(page, name))
        PDL_THROW(ERR_WRONG_PARAM, name);
    const std::u16string unique = CEL::ToU16(name);
    // A new object is saved whole: no modification step.
    AnnotHandle dict = m_AnnotDict;
    dict->subtype = type;
    dict->Rect = rect;
    dict->NM.m_Value = name.empty() ? CEL::ToU16(NewUniqueName()) : unique;
    dict->M = Date::GetCurrent();
    dict->M_String = ADP::Memory::SwapablePtr<ADP::TextString>();
    dict->f = 0;
    dict->C = NewColor(type);
}

Annotation::~Annotation() = default;

Annotation::Ptr Annotation::Create(const boost::shared_ptr<Core>& core, const PageHandle& page,
                                   const AnnotHandle& annotation)
{
    if (!core || page.IsEmpty() || annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    const Type type = Of(annotation).subtype;
    switch (type) {
    case Type::Text: return Wrap<StickyNote>(annotation, page, core);
    case Type::Link: return Wrap<Link>(annotation, page, core);
    case Type::FreeText: return Wrap<FreeText>(annotation, page, core);
    case Type::Line: return Wrap<Line>(annotation, page, core);
    case Type::Square: return Wrap<Square>(annotation, page, core);
    case Type::Circle: return Wrap<Circle>(annotation, page, core);
    case Type::Polygon: return Wrap<Polygon>(annotation, page, core);
    case Type::PolyLine: return Wrap<PolyLine>(annotation, page, core);
    case Type::Highlight: return Wrap<Highlight>(annotation, page, core);
    case Type::Underline: return Wrap<Underline>(annotation, page, core);
    case Type::Squiggly: return Wrap<Squiggly>(annotation, page, core);
    case Type::StrikeOut: return Wrap<StrikeOut>(annotation, page, core);
    case Type::Stamp: return Wrap<Stamp>(annotation, page, core);
    case Type::Caret: return Wrap<Caret>(annotation, page, core);
    case Type::Ink: return Wrap<Ink>(annotation, page, core);
    case Type::Popup: return Wrap<Popup>(annotation, page, core);
    case Type::FileAttachment: return Wrap<FileAttachment>(annotation, page, core);
    case Type::Sound: return Wrap<Sound>(annotation, page, core);
    case Type::Movie: return Wrap<Movie>(annotation, page, core);
    case Type::Screen: return Wrap<Screen>(annotation, page, core);
    // These three have classes of their own, so that a page listing that
    // meets one does not fail.
    case Type::PrinterMark: return Wrap<PrinterMark>(annotation, page, core);
    case Type::TrapNet: return Wrap<TrapNet>(annotation, page, core);
    case Type::Watermark: return Wrap<Watermark>(annotation, page, core);
    case Type::ThreeD: return Wrap<ThreeD>(annotation, page, core);
    }
    PDL_THROW(ERR_INCONSISTENCY, static_cast<std::uint32_t>(type));
}

ADP::Dictionary_Annotation& Annotation::Dict() const
{
    if (m_AnnotDict.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    AnnotHandle held = m_AnnotDict;
    return *held.operator->();
}

void Annotation::RequireType(Type type) const
{
    const Type actual = Dict().subtype;
    if (actual != type)
        PDL_THROW(ERR_WRONG_PARAM, static_cast<std::uint32_t>(actual));
}

bool Annotation::operator==(const Annotation& other) const
{
    if (m_AnnotDict.IsEmpty() || other.m_AnnotDict.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return m_AnnotDict.GetRef() == other.m_AnnotDict.GetRef();
}

Annotation::Type Annotation::GetType() const
{
    return Dict().subtype;
}

bool Annotation::IsMarkupAnnotation() const
{
    Dict();
    return AnnotIsMarkup(m_AnnotDict);
}

MarkupAnnotation& Annotation::AsMarkupAnnotation()
{
    if (!IsMarkupAnnotation())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return dynamic_cast<MarkupAnnotation&>(*this);
}

const MarkupAnnotation& Annotation::AsMarkupAnnotation() const
{
    if (!IsMarkupAnnotation())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    return dynamic_cast<const MarkupAnnotation&>(*this);
}

bool Annotation::IsRoot() const
{
    Dict();
    return AnnotIsRoot(m_AnnotDict);
}

bool Annotation::IsReply() const
{
    Dict();
    return AnnotIsReply(m_AnnotDict);
}

bool Annotation::IsStateReply() const
{
    Dict();
    return AnnotIsStateReply(m_AnnotDict);
}

bool Annotation::IsGroupSubordinate() const
{
    Dict();
    return AnnotIsGroupSubordinate(m_AnnotDict);
}

std::vector<MarkupAnnotation::Ptr> Annotation::GetReplies() const
{
    Dict();
    if (!IsRoot() && !IsReply())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    std::vector<AnnotHandle> found;
    AnnotGetReplies(m_PageDict, m_AnnotDict, found);
    std::vector<MarkupAnnotation::Ptr> replies;
    replies.reserve(found.size());
    for (const AnnotHandle& reply : found)
        replies.push_back(boost::dynamic_pointer_cast<MarkupAnnotation>(Create(m_Core, m_PageDict, reply)));
    return replies;
}

std::vector<StickyNote::Ptr> Annotation::GetStateReplies() const
{
    Dict();
    if (!IsRoot() && !IsReply() && !IsStateReply())
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    std::vector<AnnotHandle> found;
    AnnotGetStateReplies(m_PageDict, m_AnnotDict, found);
    std::vector<StickyNote::Ptr> replies;
    replies.reserve(found.size());
    for (const AnnotHandle& reply : found)
        replies.push_back(StickyNote::Ptr(new StickyNote(reply, m_PageDict, m_Core)));
    return replies;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
