/*
 * Keeps a read scope open on a token's content while a ReadingContent lives, and supplies the page
 * lookups and the checked unit conversion that content-object functions use.
 */
#include "qvt/ContentObjectSupport.h"

#include "pdl/dal/Content.h"
#include "pdl/dal/DocumentOptions.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/content/Token.h"

namespace Talvorennick {
namespace QVT {

struct ReadingContent::Scope {
    explicit Scope(PDL::DAL::Content::Ptr content) : Content(std::move(content)), Reading(*Content) {}
    // Declared before Reading, which is built on *Content: members are destroyed in reverse order,
    // so the read scope ends while the content is still held.
    const PDL::DAL::Content::Ptr Content;
    const PDL::DAL::Content::ReadScope Reading;
};

ReadingContent::ReadingContent(const ContentObject& object) : m_Scope(new Scope(object.m_Token->GetContent())) {}

// Defined here because unique_ptr needs the complete Scope to delete it.
ReadingContent::~ReadingContent() = default;

double UserUnitOf(const ContentObject& object)
{
    return object.m_Page->GetUserUnit();
}

bool TextAsBlocks(const PDL::DAL::Page& page)
{
    return page.GetDocOptions().TextAsBlocks;
}

PDL::MatrixOC2US ToTokenMatrix(double unit, double a, double b, double c, double d, double e, double f)
{
    const double r = 1.0 / unit;
    const PDL::MatrixOC2US matrix(a * r, b * r, c * r, d * r, e * r, f * r);
    // The quotients are tested too: a unit of 0 makes them infinite or NaN.
    if (!AllFinite({a, b, c, d, e, f, matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f}))
        QVT_THROW(ErrorCode::wrongParam, a, b, c, d);
    return matrix;
}

} // namespace QVT
} // namespace Talvorennick
