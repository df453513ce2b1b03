// The placement of a text object: its line matrix times the CTM, cached in
// decomposed form in its first TJ, read as a whole or part by part and
// written back as one Tm in front of the object. The cm operators are never
// touched, and the text after the object is pinned first so that it stays.
//
// A Tm in front of a TJ that does not start its line makes that TJ start a
// line of its own, at the place where it stood: the Tm carries the TJ's
// offset on its old line, and the cache's origin moves there with it, so
// that the cache keeps describing the line the object now starts.
#include "pdl/dal/content/TextObject.h"

#include <cmath>
#include <iterator>

#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/content/TokenParts.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::OperatorType;

PDL::MatrixOC2US Composed(const DecomposedMatrixUTS2US& cache)
{
    DecomposedMatrixUTS2US composed = cache;
    composed.Compose();
    return PDL::MatrixOC2US(composed.a, composed.b, composed.c, composed.d, composed.e, composed.f);
}

} // namespace

PDL::MatrixOC2U TextObject::GetTransMtxN() const
{
    const DecomposedMatrixUTS2US& cache = GetTMCTMCacheRef();
    return PDL::MatrixOC2U(cache.a, cache.b, cache.c, cache.d, cache.e, cache.f);
}

PDL::MatrixU2US TextObject::GetTransMtxD() const { return GetTMCTMCacheRef().GetD(); }

PDL::MatrixOC2US TextObject::GetTransMtxF() const { return Composed(GetTMCTMCacheRef()); }

PDL::OffsetUS TextObject::GetTranslate() const
{
    const DecomposedMatrixUTS2US& cache = GetTMCTMCacheRef();
    return PDL::OffsetUS(cache.tx, cache.ty);
}

PDL::AngleDegs TextObject::GetRotate() const { return PDL::AngleDegs(GetTMCTMCacheRef().r); }

void TextObject::GetScale(double& sx, double& sy) const
{
    const DecomposedMatrixUTS2US& cache = GetTMCTMCacheRef();
    sx = cache.sx;
    sy = cache.sy;
}

void TextObject::GetSkew(double& skew1, double& skew2) const
{
    const DecomposedMatrixUTS2US& cache = GetTMCTMCacheRef();
    skew1 = cache.alpha;
    skew2 = cache.beta;
}

void TextObject::SetTransMtxF(const PDL::MatrixOC2US& matrix)
{
    CheckLive();
    if (!IsUsable(matrix))
        PDL_THROW(ERR_WRONG_PARAM, FirstUnwritable({matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f}));
    if (GetTransMtxF() == matrix)
        return;
    DecomposedMatrixUTS2US cache(matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f);
    cache.Decompose();
    CommitTextPlacement(cache);
}

void TextObject::Translate(const PDL::OffsetUS& offset)
{
    CheckLive();
    if (offset.dx == 0 && offset.dy == 0)
        return;
    DecomposedMatrixUTS2US cache = GetTMCTMCacheRef();
    cache.tx += offset.dx;
    cache.ty += offset.dy;
    if (!IsWritableNumber(cache.tx) || !IsWritableNumber(cache.ty))
        PDL_THROW(ERR_WRONG_PARAM, offset.dx, offset.dy);
    CommitTextPlacement(cache);
}

void TextObject::Rotate(const PDL::PointUS& centre, const PDL::AngleDegs& angle)
{
    CheckLive();
    if (angle.value == 0)
        return;
    if (!std::isfinite(angle.value))
        PDL_THROW(ERR_WRONG_PARAM);
    DecomposedMatrixUTS2US cache = GetTMCTMCacheRef();
    Detail::ChangePart(cache, Composed(cache), centre, Detail::Part::Rotate, angle.value, 0);
    CommitTextPlacement(cache);
}

void TextObject::Scale(const PDL::PointUS& centre, double sx, double sy)
{
    CheckLive();
    if (sx == 1 && sy == 1)
        return;
    DecomposedMatrixUTS2US cache = GetTMCTMCacheRef();
    Detail::ChangePart(cache, Composed(cache), centre, Detail::Part::Scale, sx, sy);
    CommitTextPlacement(cache);
}

void TextObject::Skew(const PDL::PointUS& centre, double a1, double a2)
{
    CheckLive();
    if (a1 == 0 && a2 == 0)
        return;
    DecomposedMatrixUTS2US cache = GetTMCTMCacheRef();
    Detail::ChangePart(cache, Composed(cache), centre, Detail::Part::Skew, a1, a2);
    CommitTextPlacement(cache);
}

void TextObject::Shear(const PDL::PointUS& centre, double f1, double f2)
{
    CheckLive();
    if (f1 == 0 && f2 == 0)
        return;
    DecomposedMatrixUTS2US cache = GetTMCTMCacheRef();
    Detail::ChangePart(cache, Composed(cache), centre, Detail::Part::Shear, f1, f2);
    CommitTextPlacement(cache);
}

void TextObject::FlattenTransMtx()
{
    CheckLive();
    GetTMCTMCacheRef();
    m_Content->BackupOperator(m_TokenOpIt, Content::ContentOperation::Replace);
    TJAt(m_TokenOpIt).TMCTM.Compose();
}

void TextObject::PropagateTMCTMCacheChangesToOps()
{
    CheckLive();
    ApplyPlacement(PlanPlacement(GetTMCTMCacheRef()));
}

TextObject::Placement TextObject::PlanPlacement(const DecomposedMatrixUTS2US& cache) const
{
    Placement placement;
    placement.Cache = cache;
    const PDL::OffsetUTS offset = CalcFirstOpOffset();
    DecomposedMatrixUTS2US& moved = placement.Cache;
    moved.e += offset.dx * moved.a + offset.dy * moved.c;
    moved.f += offset.dx * moved.b + offset.dy * moved.d;

    DecomposedMatrixC2US ctm = GetCTMCacheRef();
    ctm.Compose();
    const PDL::MatrixC2US c(ctm.a, ctm.b, ctm.c, ctm.d, ctm.e, ctm.f);
    const PDL::MatrixOC2US full = Composed(moved);
    const CEL::Matrix<ObjectContextSpace, ContentSpace> tm = full * c.GetInverted();
    placement.Tm = PDL::MatrixUTS2C(tm.a, tm.b, tm.c, tm.d, tm.e, tm.f);
    if (!IsUsable(placement.Tm) || !IsUsable(full))
        PDL_THROW(ERR_WRONG_PARAM, FirstUnwritable({full.e, full.f, placement.Tm.e, placement.Tm.f}));

    placement.Pin = PlanLinePin(true);
    const OpIt t = GetTmOpRel(m_TokenOpIt);
    placement.TmAt = t;
    if ((*t)->Type == OperatorType::Tm) {
        placement.Replace = true;
        for (OpIt p = std::next(t); p != m_TokenOpIt; ++p) {
            const OperatorType type = (*p)->Type;
            if (type == OperatorType::Td || type == OperatorType::T_star || type == OperatorType::TJ) {
                placement.Replace = false;
                break;
            }
        }
    }
    return placement;
}

void TextObject::ApplyPlacement(const Placement& placement)
{
    m_Content->BackupOperator(m_TokenOpIt, Content::ContentOperation::Replace);
    ADP::Content::Operator_TJ& tj = TJAt(m_TokenOpIt);
    tj.TMCTM = placement.Cache;
    tj.TMCTMValid = true;
    ApplyLinePin(placement.Pin);
    if (placement.Replace)
        m_Content->ReplaceOperator(placement.TmAt, new ADP::Content::Operator_Tm(placement.Tm));
    else
        m_Content->InsertOperator(m_TokenOpIt, new ADP::Content::Operator_Tm(placement.Tm));
}

void TextObject::CommitTextPlacement(const DecomposedMatrixUTS2US& cache) { ApplyPlacement(PlanPlacement(cache)); }

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
