// Drawing one token alone into a caller's buffer: a private operator list
// holds the token's own operators under its transformation, with copies of
// the operators that set the state it draws with, and is replayed against
// resources merged from its content and the given editors' contents.
// Nothing else of the page (clip, transparency, other objects) is drawn.
#include "pdl/dal/content/ImageToken.h"
#include "pdl/dal/content/TextObject.h"
#include "pdl/dal/content/VectorToken.h"

#include <memory>

#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/content/RenderAlone.h"
#include "pdl/dal/rendering/RenderingMonitor.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::Operators;

// The operator held by a list element; an element without one:
// "PDL::ERR_INCONSISTENCY".
const Operator& Held(const Token::OpIt& it)
{
    if (!*it)
        PDL_THROW(ERR_INCONSISTENCY);
    return **it;
}

void AppendNew(Operators& list, Operator* op)
{
    std::unique_ptr<Operator> owned(op);
    list.push_back(owned.get());
    owned.release();
}

// A cm with the matrix, unless it is exactly the identity.
template <class M>
void AppendPlacement(Operators& list, const M& matrix)
{
    if (matrix.a == 1 && matrix.b == 0 && matrix.c == 0 && matrix.d == 1 && matrix.e == 0 && matrix.f == 0)
        return;
    AppendNew(list, new ADP::Content::Operator_cm(
                        PDL::MatrixC2C(matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f)));
}

} // namespace

void PathToken::AppendStateCopies(Operators& list) const
{
    const GSParameter order[][2] = {
        {GSParameter::StrokeColorSpace, GSParameter::StrokeColor},
        {GSParameter::FillColorSpace, GSParameter::FillColor},
    };
    for (const auto& pair : order) {
        const OpIt space = ParamBefore(m_TokenOpIt, pair[0]);
        const OpIt color = ParamBefore(m_TokenOpIt, pair[1]);
        if (space != ListEnd())
            AppendCopy(list, Held(space));
        if (color != ListEnd() && color != space)
            AppendCopy(list, Held(color));
    }
    for (GSParameter parameter : {GSParameter::LineWidth, GSParameter::LineCap, GSParameter::LineJoin,
                                  GSParameter::MiterLimit, GSParameter::DashPattern}) {
        const OpIt setter = ParamBefore(m_TokenOpIt, parameter);
        if (setter != ListEnd())
            AppendCopy(list, Held(setter));
    }
}

void VectorToken::Render(const Rendering::RenderTarget& target, const std::vector<double>& background,
                         const PDL::RectAltUS& area, const PDL::RectAltUS& view, const CEL::RightAnglesDegs& rotation,
                         const ContentEditors& editors) const
{
    CheckLive();
    const ResourcesPtr resources = MergeResources(editors, *m_Content, ResourcePrecedence::FirstSource);
    Operators list;
    AppendPlacement(list, GetTransMtxF());
    AppendStateCopies(list);
    // The run: its path and clipping operators, then the painting operator.
    for (OpIt it = GetTokenFirstOpIt(); it != ListEnd(); ++it) {
        AppendCopy(list, Held(it));
        if (it == m_TokenOpIt)
            break;
    }
    RenderOperators(m_Core, target, background, area, view, rotation, list, resources, nullptr);
}

void ImageToken::Render(const Rendering::RenderTarget& target, const std::vector<double>& background,
                        const PDL::RectAltUS& area, const PDL::RectAltUS& view, const CEL::RightAnglesDegs& rotation,
                        const ContentEditors& editors) const
{
    CheckLive();
    const ResourcesPtr resources = MergeResources(editors, *m_Content, ResourcePrecedence::FirstSource);
    Operators list;
    AppendPlacement(list, GetTransMtxF());
    AppendCopy(list, Held(m_TokenOpIt));
    RenderOperators(m_Core, target, background, area, view, rotation, list, resources, nullptr);
}

void TextObject::Render(const Rendering::RenderTarget& target, const std::vector<double>& background,
                        const PDL::RectAltUS& area, const PDL::RectAltUS& view, const CEL::RightAnglesDegs& rotation,
                        const ContentEditors& editors) const
{
    CheckLive();
    // The replay copies the state at the object, clipping paths among it.
    m_Content->UnfoldPaths();
    const ResourcesPtr resources = MergeResources(editors, *m_Content, ResourcePrecedence::LastSource);
    // The replay starts at the first TJ of the object's line, so that the
    // text before the object on its line moves the position as on the page.
    const OpIt line = GetLineFirstOpIt(m_TokenOpIt);
    const OpIt last = GetTokenLastOpIt();

    // The CTM M and the placement T = line matrix x M: the line matrix is T x M^-1.
    DecomposedMatrixC2US cache = GetCTMCacheRef();
    cache.Compose();
    const PDL::MatrixC2US ctm(cache.a, cache.b, cache.c, cache.d, cache.e, cache.f);
    const PDL::MatrixOC2US full = GetTransMtxF();
    const PDL::MatrixUTS2C lineMatrix =
        CEL::Matrix<UnscaledTextSpace, UserSpace>(full.a, full.b, full.c, full.d, full.e, full.f) * ctm.GetInverted();

    // The text state at the line's start; the leading matters only when the
    // object reaches beyond its first operator.
    std::vector<OpIt> textState = {GetTcOpIt(line), GetTwOpIt(line), GetThOpIt(line)};
    if (last != m_TokenOpIt)
        textState.push_back(GetTlOpIt(line));
    textState.push_back(GetTffsOpIt(line));
    textState.push_back(GetTmodeOpIt(line));
    textState.push_back(GetTriseOpIt(line));

    Operators list;
    AppendPlacement(list, ctm);
    AppendStateCopies(list);
    AppendNew(list, new ADP::Content::Operator_BT());
    if (!(lineMatrix == PDL::MatrixUTS2C()))
        AppendNew(list, new ADP::Content::Operator_Tm(lineMatrix));
    for (const OpIt& setter : textState)
        if (setter != ListEnd())
            AppendCopy(list, Held(setter));
    const Operator* chosen = nullptr;
    for (OpIt it = line; it != ListEnd(); ++it) {
        const Operator* copy = AppendCopy(list, Held(it));
        if (it == m_TokenOpIt)
            chosen = copy;
        if (it == last)
            break;
    }
    AppendNew(list, new ADP::Content::Operator_ET());
    RenderingMonitor monitor(chosen);
    RenderOperators(m_Core, target, background, area, view, rotation, list, resources, &monitor);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
