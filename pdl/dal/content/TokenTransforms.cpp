// The placement of a token: the CTM cached on its designated operator, read
// as a whole or part by part, and changed by writing that cache and then the
// cm operators of the content, so that the operator list draws the token
// with the new matrix and every other object exactly as before.
//
// A change is planned in full (every check and search) before the first
// operator or the cache changes, so a failing change leaves the content as
// it was.
#include "pdl/dal/content/Token.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "pdl/adp/content/PlainOperators.h"
#include "pdl/dal/content/TokenParts.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::OperatorType;

// Carries the six coefficients a to f over to a matrix type tagged with other spaces, without
// arithmetic. From a DecomposedMatrixC2US it takes these six alone, so the separate parts (tx, ty,
// r, sx, sy and the skew angles) are left behind unless Compose has folded them in first, as Full
// does.
template <class To, class From>
To RetagTransform(const From& m)
{
    return To(m.a, m.b, m.c, m.d, m.e, m.f);
}

} // namespace

// Composes a copy, so the cache passed in keeps its split and the part getters can go on reading
// it.
PDL::MatrixOC2US Token::Full(const DecomposedMatrixC2US& cache)
{
    DecomposedMatrixC2US composed = cache;
    composed.Compose();
    return RetagTransform<PDL::MatrixOC2US>(composed);
}

// Takes the coefficients as they stand in the cache, without Compose, so while the cache is split
// the result lacks the parts that GetTransMtxF includes.
PDL::MatrixOC2U Token::GetTransMtxN() const
{
    return RetagTransform<PDL::MatrixOC2U>(GetCTMCacheRef());
}

PDL::MatrixU2US Token::GetTransMtxD() const { return GetCTMCacheRef().GetD(); }

PDL::MatrixOC2US Token::GetTransMtxF() const { return Full(GetCTMCacheRef()); }

// Replaces the whole placement. The new matrix is compared with the composed old one, so a cache
// split differently but with the same product counts as unchanged and is left alone.
void Token::SetTransMtxF(const PDL::MatrixOC2US& matrix)
{
    CheckLive();
    if (!IsUsable(matrix))
        PDL_THROW(ERR_WRONG_PARAM, FirstUnwritable({matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f}));
    // CommitPlacement plans the cm from the old full matrix to the new one, so the old one is
    // taken while the cache still holds it.
    const PDL::MatrixOC2US fold = GetTransMtxF();
    if (fold == matrix)
        return;
    DecomposedMatrixC2US cache(matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f);
    // GetTranslate, GetRotate, GetScale and GetSkew read their values straight from the cache, so
    // the new matrix must be split before it is stored.
    cache.Decompose();
    CommitPlacement(fold, cache);
}

PDL::OffsetUS Token::GetTranslate() const
{
    const DecomposedMatrixC2US& cache = GetCTMCacheRef();
    return PDL::OffsetUS(cache.tx, cache.ty);
}

void Token::Translate(const PDL::OffsetUS& offset)
{
    CheckLive();
    if (offset.dx == 0 && offset.dy == 0)
        return;
    const PDL::MatrixOC2US fold = GetTransMtxF();
    DecomposedMatrixC2US cache = GetCTMCacheRef();
    // Only the local copy changes here; the operator's cache follows in CommitPlacement. With tx
    // at 10, a dx of 5 gives 15.
    cache.tx += offset.dx;
    cache.ty += offset.dy;
    // The sums are tested rather than the offset, since two finite numbers can add up to one that
    // is out of range.
    if (!IsWritableNumber(cache.tx) || !IsWritableNumber(cache.ty))
        PDL_THROW(ERR_WRONG_PARAM, offset.dx, offset.dy);
    CommitPlacement(fold, cache);
}

PDL::AngleDegs Token::GetRotate() const { return PDL::AngleDegs(GetCTMCacheRef().r); }

void Token::GetScale(double& sx, double& sy) const
{
    const DecomposedMatrixC2US& cache = GetCTMCacheRef();
    sx = cache.sx;
    sy = cache.sy;
}

void Token::GetSkew(double& skew1, double& skew2) const
{
    const DecomposedMatrixC2US& cache = GetCTMCacheRef();
    skew1 = cache.alpha;
    skew2 = cache.beta;
}


void Token::Rotate(const PDL::PointUS& centre, const PDL::AngleDegs& angle)
{
    CheckLive();
    // Only an exact 0 ends here; a full turn of 360 still goes through ChangePart and
    // CommitPlacement.
    if (angle.value == 0)
        return;
    if (!std::isfinite(angle.value))
        PDL_THROW(ERR_WRONG_PARAM);
    const PDL::MatrixOC2US fold = GetTransMtxF();
    DecomposedMatrixC2US cache = GetCTMCacheRef();
    Detail::ChangePart(cache, fold, centre, Detail::Part::Rotate, angle.value, 0);
    CommitPlacement(fold, cache);
}

void Token::Scale(const PDL::PointUS& centre, double sx, double sy)
{
    CheckLive();
    // The neutral factor is 1, not the 0 of Rotate, Skew and Shear, so a factor of 0 goes on to
    // ChangePart.
    if (sx == 1 && sy == 1)
        return;
    const PDL::MatrixOC2US fold = GetTransMtxF();
    DecomposedMatrixC2US cache = GetCTMCacheRef();
    Detail::ChangePart(cache, fold, centre, Detail::Part::Scale, sx, sy);
    CommitPlacement(fold, cache);
}

void Token::Skew(const PDL::PointUS& centre, double a1, double a2)
{
    CheckLive();
    if (a1 == 0 && a2 == 0)
        return;
    const PDL::MatrixOC2US fold = GetTransMtxF();
    DecomposedMatrixC2US cache = GetCTMCacheRef();
    Detail::ChangePart(cache, fold, centre, Detail::Part::Skew, a1, a2);
    CommitPlacement(fold, cache);
}

void Token::Shear(const PDL::PointUS& centre, double f1, double f2)
{
    CheckLive();
    if (f1 == 0 && f2 == 0)
        return;
    const PDL::MatrixOC2US fold = GetTransMtxF();
    DecomposedMatrixC2US cache = GetCTMCacheRef();
    Detail::ChangePart(cache, fold, centre, Detail::Part::Shear, f1, f2);
    CommitPlacement(fold, cache);
}

// Folds the parts into the coefficients in place. The full matrix stays the same, so no cm is
// written; what changes is the split that the part getters and GetTransMtxN read.
void Token::FlattenTransMtx()
{
    CheckLive();
    DecomposedMatrixC2US& cache = GetCTMCacheRef();
    m_Content->BackupOperator(m_TokenOpIt, Content::ContentOperation::Replace);
    cache.Compose();
}

// --- One-axis forms ---

double Token::GetTranslateX() const
{
    CheckLive();
    return GetTranslate().dx;
}

double Token::GetTranslateY() const
{
    CheckLive();
    return GetTranslate().dy;
}

void Token::TranslateX(double dx)
{
    CheckLive();
    // The other axis gets the neutral offset 0, so a dx of 0 ends in the early return of
    // Translate.
    Translate(PDL::OffsetUS(dx, 0));
}

void Token::TranslateY(double dy)
{
    CheckLive();
    Translate(PDL::OffsetUS(0, dy));
}

double Token::GetScaleX() const
{
    CheckLive();
    double sx = 0, sy = 0;
    GetScale(sx, sy);
    return sx;
}

double Token::GetScaleY() const
{
    CheckLive();
    double sx = 0, sy = 0;
    GetScale(sx, sy);
    return sy;
}

void Token::ScaleX(const PDL::PointUS& centre, double sx)
{
    CheckLive();
    // The other axis gets the neutral factor 1; a 0 here would collapse it.
    Scale(centre, sx, 1.0);
}

void Token::ScaleY(const PDL::PointUS& centre, double sy)
{
    CheckLive();
    Scale(centre, 1.0, sy);
}

double Token::GetSkewX() const
{
    CheckLive();
    double a1 = 0, a2 = 0;
    GetSkew(a1, a2);
    return a1;
}

double Token::GetSkewY() const
{
    CheckLive();
    double a1 = 0, a2 = 0;
    GetSkew(a1, a2);
    return a2;
}

void Token::SkewX(const PDL::PointUS& centre, double a)
{
    CheckLive();
    Skew(centre, a, 0);
}

void Token::SkewY(const PDL::PointUS& centre, double a)
{
    CheckLive();
    Skew(centre, 0, a);
}

void Token::ShearX(const PDL::PointUS& centre, double f)
{
    CheckLive();
    Shear(centre, f, 0);
}

void Token::ShearY(const PDL::PointUS& centre, double f)
{
    CheckLive();
    Shear(centre, 0, f);
}

// --- Bounding rectangles ---

namespace {

// The smallest rectangle holding the images of the box's corners; the
// fourth corner is the sum of two adjacent images minus the one between.
template <class ToCS, class M>
CEL::RectAlt<ToCS> MapBox(const PDL::RectAltOC& box, const M& m)
{
    const CEL::Point<ToCS> p11 = m.Transform(CEL::Point<ObjectContextSpace>(box.x1, box.y1));
    const CEL::Point<ToCS> p21 = m.Transform(CEL::Point<ObjectContextSpace>(box.x2, box.y1));
    const CEL::Point<ToCS> p12 = m.Transform(CEL::Point<ObjectContextSpace>(box.x1, box.y2));
    // Holds because the map is affine. Images (0,0), (2,1) and (-1,3) give a fourth corner of
    // (1,4), and the rectangle becomes -1, 0, 2, 4.
    const CEL::Point<ToCS> p22(p21.x + p12.x - p11.x, p21.y + p12.y - p11.y);
    const double xs[4] = {p11.x, p21.x, p12.x, p22.x};
    const double ys[4] = {p11.y, p21.y, p12.y, p22.y};
    double x1 = xs[0], x2 = xs[0], y1 = ys[0], y2 = ys[0];
    for (int i = 1; i < 4; ++i) {
        x1 = std::fmin(x1, xs[i]);
        x2 = std::fmax(x2, xs[i]);
        y1 = std::fmin(y1, ys[i]);
        y2 = std::fmax(y2, ys[i]);
    }
    return CEL::RectAlt<ToCS>(x1, y1, x2, y2);
}

} // namespace

PDL::RectAltU Token::GetBoundingRectN() const
{
    CheckLive();
    return MapBox<UndefinedSpace>(GetBoundingRectO(), GetTransMtxN());
}

PDL::RectAltUS Token::GetBoundingRectF() const
{
    CheckLive();
    return MapBox<UserSpace>(GetBoundingRectO(), GetTransMtxF());
}

// --- Writing the cm operators ---

void Token::CommitPlacement(const PDL::MatrixOC2US& fold, const DecomposedMatrixC2US& cache)
{
    // PlanCTMOps does the throwing checks, so it must finish before the backup and the cache write
    // below.
    const CTMEdit edit =
        PlanCTMOps(RetagTransform<PDL::MatrixC2US>(fold), RetagTransform<PDL::MatrixC2US>(Full(cache)));
    DecomposedMatrixC2US& ref = GetCTMCacheRef();
    const DecomposedMatrixC2US before = ref;
    m_Content->BackupOperator(m_TokenOpIt, Content::ContentOperation::Replace);
    ref = cache;
    // If writing the operators fails, the cache gets its old value back before the exception goes
    // on to the caller.
    try {
        ApplyCTMOps(edit);
    } catch (...) {
        ref = before;
        throw;
    }
}

void Token::UpdateCTMOps(const PDL::MatrixC2US& oldCTM, const PDL::MatrixC2US& newCTM)
{
    // Writes operators only; the cached CTM is not touched, unlike in CommitPlacement.
    ApplyCTMOps(PlanCTMOps(oldCTM, newCTM));
}

Token::CTMEdit Token::PlanCTMOps(const PDL::MatrixC2US& oldCTM, const PDL::MatrixC2US& newCTM) const
{
    CheckLive();
    if (m_Type == Type::TextToken || m_Type == Type::TextBlock)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // The old matrix is inverted further down, so it must be usable too. A bad old matrix is
    // reported as a syntax error of the document, a bad new one as a wrong parameter.
    if (!IsUsable(oldCTM))
        PDL_THROW(ERR_PDF_SYNTAX);
    if (!IsUsable(newCTM))
        PDL_THROW(ERR_WRONG_PARAM, FirstUnwritable({newCTM.a, newCTM.b, newCTM.c, newCTM.d, newCTM.e, newCTM.f}));
    CTMEdit edit;
    if (oldCTM == newCTM)
        return edit;
    edit.Skip = false;
    const OpIt end = ListEnd();
    const OpIt p = GetParamChangingOp(m_TokenOpIt, GSParameter::CTM);
    const OpIt last = GetTokenLastOpIt();
    // Tells whether a changed CTM may stay in effect behind the token. If not, the setter before
    // it cannot be rewritten, and an inserted cm has to be undone.
    const bool afterSafe = IsGSParmSafeToChange(GSParameter::CTM, std::next(last), end);
    // A cm outside the token's q ... Q level stays in effect after its Q:
    // rewriting it would move what is drawn after that Q too.
    if (p != end && afterSafe && !LiesAtEnclosingLevel(p, m_TokenOpIt) &&
        IsGSParmSafeToChange(GSParameter::CTM, std::next(p), m_TokenOpIt)) {
        // The cm operators in effect before p, outermost first.
        std::vector<PDL::MatrixC2C> before;
        OpIt from = p;
        // Collects the earlier cm operators by searching back from each one found, until the
        // search gives end or the list begins.
        while (from != ListBegin()) {
            const OpIt c = GetParamChangingOp(std::prev(from), GSParameter::CTM);
            if (c == end)
                break;
            before.insert(before.begin(), static_cast<const ADP::Content::Operator_cm&>(**c).Matrix);
            from = c;
        }
        PDL::MatrixC2C m = RetagTransform<PDL::MatrixC2C>(newCTM);
        // Each cm multiplies from the left onto those before it, so the earlier ones are taken off
        // from the right, outermost first. With earlier scales of 2 and 3 and a wanted scale of
        // 12, the setter gets 12 / 2 / 3 = 2.
        for (const PDL::MatrixC2C& c : before)
            m = m * c.GetInverted();
        // If the quotient cannot be used, the plan falls through to a cm inserted directly before
        // the token.
        if (IsUsable(m)) {
            edit.Rewrite = true;
            edit.Setter = p;
            edit.Matrix = m;
            return edit;
        }
    }
    // The inserted cm multiplies from the left onto the old CTM, so it is the new matrix times the
    // old inverse. With a scale of 2 kept and e going from 0 to 10, the cm translates by 5, as the
    // old scale doubles it.
    edit.Matrix = RetagTransform<PDL::MatrixC2C>(newCTM * oldCTM.GetInverted());
    if (!IsUsable(edit.Matrix))
        PDL_THROW(ERR_WRONG_PARAM, FirstUnwritable({edit.Matrix.a, edit.Matrix.b, edit.Matrix.c, edit.Matrix.d,
                                                    edit.Matrix.e, edit.Matrix.f}));
    if (!afterSafe) {
        // A clip must outlive the token: the CTM is brought back by the
        // inverse cm after it instead of a Q, which would end the clip too.
        bool clips = false;
        // The last operator belongs to the token too, so it is tested before the loop ends.
        for (OpIt op = GetTokenFirstOpIt();; ++op) {
            if (*op && (*op)->IsClippingPathOperator())
                clips = true;
            if (op == last)
                break;
        }
        if (clips) {
            edit.Unwind = true;
            edit.Undo = edit.Matrix.GetInverted();
            // An inverse can be unusable although the matrix itself is fine, so it is checked
            // while nothing has changed yet.
            if (!IsUsable(edit.Undo))
                PDL_THROW(ERR_WRONG_PARAM);
        } else {
            edit.Wrap = true;
        }
    }
    return edit;
}

void Token::ApplyCTMOps(const CTMEdit& edit)
{
    if (edit.Skip)
        return;
    if (edit.Rewrite) {
        m_Content->ReplaceOperator(edit.Setter, new ADP::Content::Operator_cm(edit.Matrix));
        return;
    }
    if (edit.Wrap) {
        // The q goes in before the cm below, and both are placed directly before the token's first
        // operator, which gives q, cm, token, Q. Inserting the cm first would leave it outside the
        // q and in effect after the Q.
        m_Content->InsertOperator(GetTokenFirstOpIt(), new ADP::Content::Operator_q());
        m_Content->InsertOperator(std::next(GetTokenLastOpIt()), new ADP::Content::Operator_Q());
    }
    if (edit.Unwind)
        m_Content->InsertOperator(std::next(GetTokenLastOpIt()), new ADP::Content::Operator_cm(edit.Undo));
    // Needed with and without Wrap or Unwind; with neither, the cm simply stays in effect behind
    // the token.
    m_Content->InsertOperator(GetTokenFirstOpIt(), new ADP::Content::Operator_cm(edit.Matrix));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
