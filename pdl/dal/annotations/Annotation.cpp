/*
 * Wraps one annotation dictionary of a page and answers questions about its kind, its place in
 * reply chains and groups, and its colour. Both public constructors run the same handle checks;
 * the creating one then validates its arguments before it fills in the common entries. Later
 * access goes through Dict, which fails on an object without a dictionary, while the rules for
 * replies and groups come from the Annot functions called here. Colours pass through
 * AnnotationColorRGB, which reduces gray, RGB and CMYK components to bytes.
 */
#include "pdl/dal/annotations/Annotation.h"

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

// Rounds to the nearest byte, halves up; the components are in 0..1.
std::uint8_t ToByte(double value)
{
    // 0.5 becomes floor(128.0) = 128, and 1 becomes floor(255.5) = 255, so the range 0..1 cannot
    // overflow the byte.
    return static_cast<std::uint8_t>(std::floor(value * 255.0 + 0.5));
}

// A new random version-4 UUID in its 36-character lowercase form.
std::wstring NewUniqueName()
{
    boost::uuids::random_generator generator;
    const std::string text = boost::uuids::to_string(generator());
    // The text holds only hexadecimal digits and hyphens, so widening it character by character is
    // exact.
    return std::wstring(text.begin(), text.end());
}

} // namespace

AnnotationColorRGB::AnnotationColorRGB(const std::vector<double>& components)
{
    // The range is tested before the count: five components with one of them 2 report the first
    // four values, not the count.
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
        // Black scales what the other inks leave. For 0, 0.5, 1, 0.2 the factor is 0.8, which
        // gives red 204, green 102 and blue 0.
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

std::vector<double> AnnotationColorRGB::ToArray() const
{
    if (none)
        return {};
    // Equal bytes shrink to one component: 51, 51, 51 gives 0.2, which reads back as 51. Gray and
    // equal RGB input are therefore written alike.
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
    // Equality compares object references, so the dictionary must have one of its own.
    if (!m_AnnotDict.IsIndirect())
        PDL_THROW(ERR_WRONG_PARAM);
}

// Delegating first means the handles are checked before the dictionary is touched. The remaining
// checks come before the first write, so a refused rectangle or name leaves the entries as they
// were.
Annotation::Annotation(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
                       Type type, const PDL::RectAltUS& rect, const std::wstring& name)
    : Annotation(annotation, page, core)
{
    // A NaN corner fails these comparisons too.
    if (!(rect.x1 < rect.x2) || !(rect.y1 < rect.y2))
        PDL_THROW(ERR_WRONG_PARAM);
    if (!AnnotIsNameUnique(page, name))
        PDL_THROW(ERR_WRONG_PARAM, name);
    // Converted ahead of the writes, so that a failure here cannot leave the dictionary half
    // filled.
    const std::u16string unique = CEL::ToU16(name);
    // A new object is saved whole: no modification step.
    AnnotHandle dict = m_AnnotDict;
    dict->subtype = type;
    dict->Rect = rect;
    dict->NM.m_Value = name.empty() ? CEL::ToU16(NewUniqueName()) : unique;
    dict->M = Date::GetCurrent();
    // Clears the text form of /M, leaving the date just set as the only value.
    dict->M_String = ADP::Memory::SwapablePtr<ADP::TextString>();
    dict->f = 0;
    dict->C = NewColor(type);
}

Annotation::~Annotation() = default;

Annotation::ColorRGB Annotation::KindColor(Type type)
{
    return ColorRGB(NewColor(type));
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
    // Both handles are tested first, so two objects without a dictionary fail instead of comparing
    // equal.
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
    // Called only for its check, as in the tests below: an object without a dictionary fails here
    // before the rule function sees the handle.
    Dict();
    return AnnotIsMarkup(m_AnnotDict);
}

MarkupAnnotation& Annotation::AsMarkupAnnotation()
{
    // The subtype decides first, so a kind that is not markup gets the library's own error and not
    // the std::bad_cast of a failed reference cast.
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
    // This pointer keeps the answer table alive while the loop below walks a list that belongs to
    // it.
    const std::shared_ptr<const AnnotAnswers> answers = m_Core->GetAnnotAnswers(m_PageDict);
    const std::vector<AnnotHandle>& found = answers->Find(AnnotAnswers::Replies, m_AnnotDict);
    std::vector<MarkupAnnotation::Ptr> replies;
    replies.reserve(found.size());
    // Each call makes new objects over the same dictionaries, so compare replies with the
    // annotation's operator== and not by pointer.
    for (const AnnotHandle& reply : found)
        replies.push_back(boost::dynamic_pointer_cast<MarkupAnnotation>(Create(m_Core, m_PageDict, reply)));
    return replies;
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
