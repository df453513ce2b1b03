#pragma once
// Content objects of a page or form XObject: the token family.
//
// A token owns no copy of its object. It is a handle on one drawing operator
// of the editable operator list of a DAL::Content (the designated operator),
// with the run of operators around it that belongs to the same object. Every
// property is read afresh from the operator list on each call, and every
// change edits that list through the content's recording operations, so any
// number of tokens over one content agree with each other and with the
// content's undo and redo without being told. Erased operators stay in the
// list as Null operators, so the iterator a token holds never dangles; a
// token whose designated operator is a Null operator is null, and its
// operations fail with "PDL::ERR_OBJECT_NOT_FOUND" until an undo brings the
// operator back.
//
// Changing a state property follows one pattern: the operator that set the
// value before the token is rewritten in place when nothing else draws with
// it; otherwise a setting operator is inserted before the token and the old
// value is restored after it when later content draws with it. Nothing but
// the token changes its look.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "CEL/Matrix.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/adp/content/StateOperators.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/FillMode.h"
#include "pdl/dal/LineDashPattern.h"
#include "pdl/dal/LineStyles.h"
#include "pdl/dal/colors/ColorSpace.h"
#include "pdl/dal/content/ContentNumbers.h"
#include "pdl/dal/rendering/RenderTarget.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class ColorSpace;
class Function;
} // namespace ADP
namespace DAL {

class ContentEditor;

class Token {
public:
    typedef boost::shared_ptr<Token> Ptr;
    typedef boost::shared_ptr<const Token> ConstPtr;
    typedef ADP::Content::Operators::iterator OpIt;
    typedef ADP::Content::Operators::const_iterator OpConstIt;
    typedef std::vector<boost::shared_ptr<ContentEditor> > ContentEditors;

    enum class Type : std::int32_t { TextToken = 0, VectorToken = 1, ImageToken = 2, TextBlock = 3 };

    // One bit per graphics-state parameter. The searches take one bit; the
    // safety test takes any set of them.
    enum class GSParameter : std::uint64_t {
        CTM = 0x2,
        StrokeColorSpace = 0x8,
        StrokeColor = 0x10,
        FillColorSpace = 0x20,
        FillColor = 0x40,
        LineWidth = 0x80,
        LineCap = 0x100,
        LineJoin = 0x200,
        MiterLimit = 0x400,
        DashPattern = 0x800,
        RenderingIntent = 0x1000,
        StrokeAdjustment = 0x2000,
        BlendMode = 0x4000,
        SoftMask = 0x8000,
        StrokeAlpha = 0x10000,
        FillAlpha = 0x20000,
        AlphaSource = 0x40000,
        TextLineMatrix = 0x80000,
        TextMatrix = 0x100000,
        CharSpacing = 0x200000,
        WordSpacing = 0x400000,
        HorizontalScaling = 0x800000,
        Leading = 0x1000000,
        Font = 0x2000000,
        TextRenderingMode = 0x4000000,
        TextRise = 0x8000000,
        TextKnockout = 0x10000000,
        StrokeOverprint = 0x20000000,
        FillOverprint = 0x40000000,
        OverprintMode = 0x80000000,
        BlackGeneration = 0x100000000,
        UndercolorRemoval = 0x200000000,
        Transfer = 0x400000000,
        Halftone = 0x800000000,
        Flatness = 0x1000000000,
        Smoothness = 0x2000000000
    };

    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
    virtual ~Token();

    // --- Identity (no null test) ---

    Type GetType() const { return m_Type; }
    const Core::Ptr& GetCore() const { return m_Core; }
    const Content::Ptr& GetContent() const { return m_Content; }
    // The designated operator's position, null token or not.
    const OpIt& GetAnchor() const { return m_TokenOpIt; }
    // The same content object and the same list element.
    bool operator==(const Token& other) const;
    bool operator!=(const Token& other) const { return !(*this == other); }
    // The designated element holds a Null operator. An element without
    // operator: "PDL::ERR_INCONSISTENCY".
    bool IsNull() const;

    // The matrix cached on the designated drawing operator; a change made
    // through the reference is the operator's own. Another operator:
    // "PDL::ERR_INCONSISTENCY" with its type code.
    DecomposedMatrixC2US& GetCTMCacheRef();
    const DecomposedMatrixC2US& GetCTMCacheRef() const;

    // The identity transform.
    virtual void ResetPropertiesToDefaults();

    // --- Placement (the CTM at the designated operator) ---
    //
    // F = N x D: the residual matrix N of the cache followed by its parts D
    // (skew, scale, rotation, translation). Positive rotations turn
    // clockwise and are kept in [0, 360). Part-wise changes accumulate in
    // the parts until SetTransMtxF decomposes afresh. Every change is one
    // undo step of the content and leaves every other object where it was.

    virtual PDL::MatrixOC2U GetTransMtxN() const;
    virtual PDL::MatrixU2US GetTransMtxD() const;
    virtual PDL::MatrixOC2US GetTransMtxF() const;
    // A singular matrix, or one with a value that is not finite:
    // "PDL::ERR_WRONG_PARAM". The current matrix changes nothing.
    virtual void SetTransMtxF(const PDL::MatrixOC2US& matrix);
    virtual PDL::OffsetUS GetTranslate() const;
    virtual void Translate(const PDL::OffsetUS& offset);
    virtual PDL::AngleDegs GetRotate() const;
    // Turns about `centre` by `angle` degrees, clockwise for a positive angle.
    virtual void Rotate(const PDL::PointUS& centre, const PDL::AngleDegs& angle);
    virtual void GetScale(double& sx, double& sy) const;
    virtual void Scale(const PDL::PointUS& centre, double sx, double sy);
    // Skew angles in radians.
    virtual void GetSkew(double& skew1, double& skew2) const;
    virtual void Skew(const PDL::PointUS& centre, double a1, double a2);
    // Shear factors; f1 moves points along x in proportion to y.
    virtual void Shear(const PDL::PointUS& centre, double f1, double f2);
    // Folds the parts into N; F stays as it is.
    virtual void FlattenTransMtx();

    // The point of user space lies on the object.
    virtual bool IsInside(const PDL::PointUS& point) const = 0;
    // The object's box in its own space.
    virtual PDL::RectAltOC GetBoundingRectO() const = 0;
    // Draws the object alone into the caller's buffer, with the resources of
    // the editors' contents offered before the token's own.
    virtual void Render(const Rendering::RenderTarget& target, const std::vector<double>& background,
                        const PDL::RectAltUS& area, const PDL::RectAltUS& view, const CEL::RightAnglesDegs& rotation,
                        const ContentEditors& editors) const = 0;
    // Erases the object's operators.
    virtual void Delete() = 0;

    // The first and last operator of the object. Everything that inserts
    // before or after a token asks these.
    virtual OpIt GetTokenFirstOpIt() const;
    virtual OpIt GetTokenLastOpIt() const;

    // --- Stepping over list elements (Null operators included; neither end
    // of the list is checked) ---

    static OpIt GetIncOpIt(const OpIt& it, std::size_t n);
    static OpConstIt GetIncOpIt(const OpConstIt& it, std::size_t n);
    static OpIt GetDecOpIt(const OpIt& it, std::size_t n);
    static OpConstIt GetDecOpIt(const OpConstIt& it, std::size_t n);
    static OpIt& IncOpIt(OpIt& it, std::size_t n);
    static OpConstIt& IncOpIt(OpConstIt& it, std::size_t n);
    static OpIt& DecOpIt(OpIt& it, std::size_t n);
    static OpConstIt& DecOpIt(OpConstIt& it, std::size_t n);

    // --- One-axis forms (call the virtual operations) ---

    double GetTranslateX() const;
    double GetTranslateY() const;
    void TranslateX(double dx);
    void TranslateY(double dy);
    double GetScaleX() const;
    double GetScaleY() const;
    void ScaleX(const PDL::PointUS& centre, double sx);
    void ScaleY(const PDL::PointUS& centre, double sy);
    double GetSkewX() const;
    double GetSkewY() const;
    void SkewX(const PDL::PointUS& centre, double a);
    void SkewY(const PDL::PointUS& centre, double a);
    void ShearX(const PDL::PointUS& centre, double f);
    void ShearY(const PDL::PointUS& centre, double f);

    // GetBoundingRectO's corners through N, and through F (user space).
    PDL::RectAltU GetBoundingRectN() const;
    PDL::RectAltUS GetBoundingRectF() const;

    // Makes the cm operators draw the token with `newCTM` where it was drawn
    // with `oldCTM`: rewrites the cm in effect when nothing else depends on
    // it, else inserts a cm before the token (in q ... Q when later content
    // draws). Text tokens: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"; a
    // singular old matrix "PDL::ERR_PDF_SYNTAX", a singular new one
    // "PDL::ERR_WRONG_PARAM". Everything is checked before anything changes.
    void UpdateCTMOps(const PDL::MatrixC2US& oldCTM, const PDL::MatrixC2US& newCTM);

    // --- Graphics-state searches ---

    // The operator that last changed the parameter at or before `position`
    // (the end: from the last operator), honouring q and Q and looking into
    // the dictionaries of gs operators; the end of the list when none did.
    // A gs whose dictionary the resources lack sets nothing (with a warning),
    // as viewers draw it. Not one parameter of the table:
    // "PDL::ERR_WRONG_PARAM" with the value.
    OpIt GetParamChangingOp(const OpIt& position, const GSParameter parameter) const;
    // A change of the parameters just before `first` would change how
    // nothing from `first` up to `last` is drawn (or is undone by a Q first).
    bool IsGSParmSafeToChange(GSParameter parameters, const OpConstIt& first, const OpConstIt& last) const;
    // The previous operator of the type at the same save level; a BT ends a
    // search for Tm. Moves `position` there on success.
    bool FindLastOpSameContext(ADP::Content::OperatorType type, OpIt& position) const;

protected:
    // The designated operator must be an element of the content's list.
    // A null core, a null content, the list's end or an element without
    // operator: "PDL::ERR_WRONG_PARAM".
    Token(const Type type, Core::Ptr core, Content::Ptr content, const OpIt& it);

    // "PDL::ERR_OBJECT_NOT_FOUND" for a null token.
    void CheckLive() const;
    // A matrix that may reach the content: values the content writer can
    // write and a finite determinant other than 0.
    template <class M>
    static bool IsUsable(const M& m)
    {
        const double det = m.a * m.d - m.b * m.c;
        return IsWritableNumber(m.a) && IsWritableNumber(m.b) && IsWritableNumber(m.c) && IsWritableNumber(m.d) &&
               IsWritableNumber(m.e) && IsWritableNumber(m.f) && std::isfinite(det) && det != 0;
    }
    OpIt ListBegin() const { return m_Content->OperatorList.begin(); }
    OpIt ListEnd() const { return m_Content->OperatorList.end(); }
    Content::ResourcesHandle Resources() const { return m_Content->GetResources(); }
    // GetParamChangingOp at the element before `it`; the end when `it` is
    // the first element.
    OpIt ParamBefore(const OpIt& it, GSParameter parameter) const;
    // An unclosed q lies between `setter` and `position`: rewriting the
    // setter would reach beyond the Q that closes the position's level.
    bool LiesAtEnclosingLevel(const OpIt& setter, const OpIt& position) const;
    // `setter` may be rewritten for the token alone: it exists, stands at
    // the token's level and nothing between it and the token uses the
    // parameter.
    bool CanRewrite(const OpIt& setter, GSParameter parameter) const;
    // Content after the token draws with the parameter.
    bool NeedsRestore(GSParameter parameter) const;
    // The index of the content's open read scope, made when missing or out
    // of date; null outside a scope.
    ContentIndex* ScopedIndex() const;
    // The same when it exists and fits the list; none is made.
    ContentIndex* FittingIndex() const;
    // Makes `cache` the designated operator's cache, writing the cm
    // operators for it; `fold` is the current F.
    void CommitPlacement(const PDL::MatrixOC2US& fold, const DecomposedMatrixC2US& cache);

    // Destroyed in reverse order: the content goes before the guard runs.
    const Type m_Type;
    Core::Ptr m_Core;
    Core::AutoContentRelease m_ContentRelease;
    Content::Ptr m_Content;
    OpIt m_TokenOpIt;

private:
    // GetParamChangingOp by walking back from the position.
    OpIt WalkBackForParam(const OpIt& position, std::uint64_t bit) const;
    // The edit UpdateCTMOps decides on before it changes anything.
    struct CTMEdit {
        bool Skip = true;
        // Rewrite the cm at Setter with Matrix; else insert a cm with Matrix
        // before the first operator, in q ... Q when Wrap, or followed after
        // the last by a cm with Undo when Unwind (a clip, which a Q would
        // end before the painting it bounds).
        bool Rewrite = false;
        OpIt Setter;
        bool Wrap = false;
        bool Unwind = false;
        PDL::MatrixC2C Matrix;
        PDL::MatrixC2C Undo;
    };
    CTMEdit PlanCTMOps(const PDL::MatrixC2US& oldCTM, const PDL::MatrixC2US& newCTM) const;
    void ApplyCTMOps(const CTMEdit& edit);
    // F of a cache.
    static PDL::MatrixOC2US Full(const DecomposedMatrixC2US& cache);
};

Token::GSParameter operator|(Token::GSParameter l, Token::GSParameter r);

// A token that is stroked, filled or used as a clip: its line and colour
// state, read at its designated operator and changed for it alone.
class PathToken : public Token {
public:
    typedef boost::shared_ptr<PathToken> Ptr;
    typedef ADP::Memory::SwapablePtr<ADP::ColorSpace> ColorSpacePtr;
    typedef ADP::Memory::SwapablePtr<ADP::Function> FunctionPtr;

    ~PathToken() override;

    // Identity transform, black stroke and fill in the default RGB space,
    // width 1, butt caps, miter joins, miter limit 10, a solid line.
    void ResetPropertiesToDefaults() override;

    // --- Line state (1.0, Butt, Miter, 10.0 and a solid line when nothing
    // sets them) ---

    double GetLineWidth() const;
    // A value outside 0 to 2: "PDL::ERR_INCONSISTENCY" with the value.
    LineCapStyle GetLineCap() const;
    LineJoinStyle GetLineJoin() const;
    double GetMiterLimit() const;
    LineDashPattern GetLineDashPattern() const;

    // The same, with `found` set to the operator that supplied the value (a
    // w, J, j, M or d, or a gs), or the list's end for the default. A gs
    // whose dictionary lacks the entry: "PDL::ERR_INCONSISTENCY"; a D entry
    // without its array or phase: "PDL::ERR_PDF_SYNTAX".
    double GetLineWidth(OpIt& found) const;
    ADP::Content::Operator_J::LineCapStyle GetLineCap(OpIt& found) const;
    ADP::Content::Operator_j::LineJoinStyle GetLineJoin(OpIt& found) const;
    double GetMiterLimit(OpIt& found) const;
    std::pair<std::vector<double>, double> GetLineDashPattern(OpIt& found) const;

    // A width or limit below 0: "PDL::ERR_OUT_OF_RANGE"; a cap or join
    // outside 0 to 2, or a dash element of 0 or below:
    // "PDL::ERR_WRONG_PARAM"; a number that is not finite:
    // "PDL::ERR_WRONG_PARAM". The value in effect changes nothing.
    void SetLineWidth(const double width);
    void SetLineCap(const LineCapStyle cap);
    void SetLineJoin(const LineJoinStyle join);
    void SetMiterLimit(const double limit);
    void SetLineDashPattern(const LineDashPattern& pattern);

    // --- Painting modes and colours ---

    virtual bool GetStrokeMode() const = 0;
    virtual void SetStrokeMode(const bool stroke) = 0;
    // The stroke colour in effect, in the target space (1, 3 or 4 values).
    virtual std::vector<double> GetStrokeColor(const ColorSpace target) const;
    // Components in the target space. Their count must be the target's:
    // "PDL::ERR_WRONG_PARAM"; a target outside 1 to 6:
    // "PDL::ERR_INCONSISTENCY". The colour in effect changes nothing.
    virtual void SetStrokeColor(const ColorSpace target, const std::vector<double>& components);
    virtual FillMode GetFillMode() const = 0;
    virtual void SetFillMode(const FillMode mode) = 0;
    virtual std::vector<double> GetFillColor(const ColorSpace target) const;
    virtual void SetFillColor(const ColorSpace target, const std::vector<double>& components);
    virtual FillMode GetClipMode() const = 0;
    virtual void SetClipMode(const FillMode mode) = 0;

    // The colour space in effect and its components as the content has
    // them; `csOp` is set to the operator that set the space, `colorOp` to
    // the one that set the colour (the list's end when none did). A Pattern
    // space: "PDL::ERR_PDF_UNSUPPORTED_FEATURE"; a named space without
    // resources "PDL::ERR_PDF_STRUCTURE", or missing from them
    // "PDL::ERR_PDF_STREAM_CORRUPTED".
    ColorSpacePtr GetStrokeColor(OpIt& csOp, OpIt& colorOp, std::vector<double>& components) const;
    ColorSpacePtr GetFillColor(OpIt& csOp, OpIt& colorOp, std::vector<double>& components) const;
    // The undercolour-removal and black-generation functions in effect
    // (empty when none), with the gs that supplied them or the list's end.
    FunctionPtr GetUCR(OpIt& found) const;
    FunctionPtr GetBG(OpIt& found) const;

protected:
    PathToken(const Type type, Core::Ptr core, Content::Ptr content, const OpIt& it);

    // Appends copies of the operators that set the colours (stroke space,
    // stroke colour, fill space, fill colour; a colour set by its space's
    // operator once) and the line state (width, cap, join, miter limit,
    // dash) in effect at the designated operator; what nothing sets is left
    // out. A token drawn alone draws with them.
    void AppendStateCopies(ADP::Content::Operators& list) const;
    // Writes `value` for the parameter: `setter` (the operator in effect) is
    // rewritten or a new operator inserted before the token, and `old` is
    // restored after it when later content needs it. Owns both operators.
    void WriteState(GSParameter parameter, const OpIt& setter, ADP::Content::Operator* value,
                    ADP::Content::Operator* old);

private:
    struct PaintKind;
    static const PaintKind& StrokeKind();
    static const PaintKind& FillKind();
    ColorSpacePtr GetColor(const PaintKind& kind, OpIt& csOp, OpIt& colorOp, std::vector<double>& components) const;
    std::vector<double> GetColorIn(const PaintKind& kind, ColorSpace target) const;
    void SetColor(const PaintKind& kind, ColorSpace target, const std::vector<double>& components);
    FunctionPtr GetFunction(bool blackGeneration, OpIt& found) const;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
