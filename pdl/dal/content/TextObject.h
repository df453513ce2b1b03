#pragma once
// Text of a content as a token: a text object addresses one TJ (a text
// token) or a run of TJ operators joined by Tc, Tw, TL, Td and T* (a text
// block) and keeps no text state of its own. Every value of the text state
// (spacings, scaling, leading, font and size, rendering mode, rise, text
// matrix) is found when asked by walking the operator list back from the
// operator concerned; every change edits the operators so that the object
// alone changes and the text after it stays where it was.
//
// The object's own space is the unscaled text space of the text line that
// holds its first TJ, with its origin at the start of that line. Its
// placement, that line's matrix times the CTM, is cached in decomposed form
// in the first TJ and written back as one Tm in front of the object.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/content/StateOperators.h"
#include "pdl/adp/content/TextShowingOperator.h"
#include "pdl/dal/content/Token.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class TextWalk;

class TextObject : public PathToken {
public:
    typedef boost::shared_ptr<TextObject> Ptr;
    typedef ADP::Content::Operator_Tr::TextRenderingMode TextRenderingMode;
    typedef ADP::Content::Operator_TJ::ItemList TJItems;

    // The font dictionary and the size in effect; an empty font with size 0
    // when nothing sets them.
    typedef std::pair<ADP::Dictionary_FontPtr, double> Tffs;

    // A character found in the content, in the object's own space.
    struct OldChar {
        // An empty code: "PDL::ERR_WRONG_PARAM".
        OldChar(const std::wstring& text, const std::string& code, const PDL::RectAltOC& box,
                const PDL::SegmentOC& baseline);
        // What the font maps the code to; may be empty or hold a ligature.
        std::wstring text;
        // The code's bytes as shown.
        std::string code;
        // The glyph's advance times the horizontal scaling along x, the
        // font's bounding box along y, raised by the rise.
        PDL::RectAltOC box;
        // From the glyph origin (raised by the rise) along the glyph's advance.
        PDL::SegmentOC baseline;
    };
    typedef std::vector<OldChar> OldChars;

    // A character to write.
    struct NewChar {
        // An empty code: "PDL::ERR_WRONG_PARAM".
        NewChar(const std::string& code, PDL::ObjectContextSpace::Unit offset);
        // In the encoding of the font that will show it.
        std::string code;
        // From the end of the previous character's advance to this
        // character's origin; exactly 0: the character simply follows.
        PDL::ObjectContextSpace::Unit offset;
    };
    typedef std::vector<NewChar> NewChars;

    ~TextObject() override;

    // --- Text state at an operator ---
    //
    // The position getters give the operator that last set the parameter at
    // or before `it` (q ... Q levels closed before it passed over, BT and ET
    // not stopping the walk), or the list's end. The value getters take what
    // the matching position getter gave and return the default at the end.
    // Every one fails on a null object with "PDL::ERR_OBJECT_NOT_FOUND".

    OpIt GetTcOpIt(const OpIt& it) const;
    OpIt GetTwOpIt(const OpIt& it) const;
    OpIt GetThOpIt(const OpIt& it) const;
    OpIt GetTlOpIt(const OpIt& it) const;
    OpIt GetTriseOpIt(const OpIt& it) const;
    OpIt GetTmodeOpIt(const OpIt& it) const;
    // A Tf, or a gs whose dictionary has /Font. Nothing at the object's
    // first operator: "PDL::ERR_PDF_SYNTAX".
    OpIt GetTffsOpIt(const OpIt& it) const;

    // 0, 0, 1 (a factor), 0, 0 and fill when `it` is the end. An element
    // without operator, or one of another kind: "PDL::ERR_INCONSISTENCY".
    PDL::TextEffectsSpace::Unit OpItToTc(const OpIt& it) const;
    PDL::TextEffectsSpace::Unit OpItToTw(const OpIt& it) const;
    double OpItToTh(const OpIt& it) const;
    PDL::UnscaledTextSpace::Unit OpItToTl(const OpIt& it) const;
    PDL::UnscaledTextSpace::Unit OpItToTrise(const OpIt& it) const;
    TextRenderingMode OpItToTmode(const OpIt& it) const;
    // A Tf: the font its name selects and its size (a name the resources do
    // not hold selects a direct Helvetica, as viewers draw such text with a
    // default font); a gs: the two items of
    // its /Font. No resources "PDL::ERR_PDF_STRUCTURE"; a gs dictionary
    // without /Font "PDL::ERR_INCONSISTENCY"; a /Font without both items
    // std::out_of_range; the errors of the name lookups pass on.
    Tffs OpItToTffs(const OpIt& it) const;
    ADP::Dictionary_FontPtr OpItToTf(const OpIt& it) const;
    double OpItToTfs(const OpIt& it) const;

    // The value in effect at `it`: the value getter of the position getter.
    PDL::TextEffectsSpace::Unit GetTc(const OpIt& it) const;
    PDL::TextEffectsSpace::Unit GetTw(const OpIt& it) const;
    double GetTh(const OpIt& it) const;
    PDL::UnscaledTextSpace::Unit GetTl(const OpIt& it) const;
    PDL::UnscaledTextSpace::Unit GetTrise(const OpIt& it) const;
    TextRenderingMode GetTmode(const OpIt& it) const;
    Tffs GetTffs(const OpIt& it) const;
    ADP::Dictionary_FontPtr GetTf(const OpIt& it) const;
    double GetTfs(const OpIt& it) const;

    // --- Properties of the object (at its first operator) ---

    // A direct font dictionary: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    Font::Ptr GetFont() const;
    // The Tf in effect names a font the resources do not hold: the text is
    // measured with a default font, so its glyph boxes are guesses.
    bool IsFontMissing() const;
    // Re-encodes the object's strings so that it shows the same text. A
    // null font: "PDL::ERR_WRONG_PARAM"; one of another document:
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION".
    void SetFont(Font::ConstPtr font);
    double GetFontSize() const;
    // Scales the object's Tc, Tw, TL and Td operands with the size. A size
    // of 0 or below, or not finite: "PDL::ERR_WRONG_PARAM".
    void SetFontSize(double size);
    double GetHorScaling() const;
    // A factor (1 is 100 per cent); 0 or below, or not finite:
    // "PDL::ERR_WRONG_PARAM".
    void SetHorScaling(double factor);
    PDL::ObjectContextSpace::Unit GetTextRise() const;
    // Not finite: "PDL::ERR_WRONG_PARAM".
    void SetTextRise(PDL::ObjectContextSpace::Unit rise);
    // A mode outside 0 to 7: "PDL::ERR_WRONG_PARAM".
    void SetTmode(TextRenderingMode mode);
    // An empty font keeps the font, a size of 0 keeps the size; both:
    // "PDL::ERR_WRONG_PARAM", and so is a size below 0 or not finite. The
    // Tf in effect is rewritten for the object alone or a new one goes
    // before it; the old one is restored after it when later text reads it.
    // A new font re-encodes the strings (the old font's text through the new
    // font's codes) and moves the use counts of fonts added from files; a
    // new size scales Tc, Tw, TL and the Td offsets inside the object, not
    // the TJ adjustments (the size scales those when text is shown).
    // Everything is checked before the first change.
    void SetTffs(const Tffs& tffs);
    // The identity placement, black, the line defaults, no character or
    // word spacing, scaling 1, fill mode and no rise. Font, size and leading
    // stay.
    void ResetPropertiesToDefaults() override;

    // --- Painting modes, from the rendering mode in effect ---
    //
    // A mode in effect outside 0 to 7: "PDL::ERR_INCONSISTENCY" with it.
    // Filling and clipping take 0 and 1 only: even-odd is
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION", anything else
    // "PDL::ERR_WRONG_PARAM" with the value.

    bool GetStrokeMode() const override;
    void SetStrokeMode(const bool stroke) override;
    FillMode GetFillMode() const override;
    void SetFillMode(const FillMode mode) override;
    FillMode GetClipMode() const override;
    void SetClipMode(const FillMode mode) override;

    // --- Text matrices ---

    // The nearest Tm or BT at or before `it` (from the last operator for
    // the end); also Td and T* for the line form. None:
    // "PDL::ERR_PDF_STRUCTURE".
    OpIt GetTmOpRel(const OpIt& it) const;
    OpIt GetTlmOpRel(const OpIt& it) const;
    // The line matrix and the text matrix in effect just before `it` runs,
    // in the content's space. A TJ to measure without a font:
    // "PDL::ERR_PDF_SYNTAX"; a gs without resources: "PDL::ERR_INCONSISTENCY".
    PDL::MatrixUTS2C CalcTlmRel(const OpIt& it) const;
    PDL::MatrixUTS2C CalcTmRel(const OpIt& it) const;
    // The first TJ of the line holding `it`: back to the nearest BT, Td,
    // Tm or T* (any Td starts a line here). None: "PDL::ERR_PDF_STRUCTURE".
    OpIt GetLineFirstOpIt(OpIt it) const;
    // The last TJ of the line holding `it`: on to the next ET, Td, Tm or T*.
    // The end reached: "PDL::ERR_PDF_STRUCTURE".
    OpIt GetLineLastOpIt(OpIt it) const;
    // Where the object's first TJ starts on its line.
    PDL::OffsetUTS CalcFirstOpOffset() const;
    // Fills the placement cache of each TJ of the object that has none yet
    // with the line matrix at the first operator times its CTM.
    void InitTMCTMCache() const;
    // The first TJ's placement cache, filled first. Not a TJ:
    // "PDL::ERR_INCONSISTENCY" with its type code.
    DecomposedMatrixUTS2US& GetTMCTMCacheRef();
    const DecomposedMatrixUTS2US& GetTMCTMCacheRef() const;
    // Writes the cache into the content as a Tm before the object (or in
    // place of the Tm that starts it), pinning the text after it first.
    void PropagateTMCTMCacheChangesToOps();

    // --- Placement: the text line matrix times the CTM, never the cm
    // operators. A result that is singular or not finite:
    // "PDL::ERR_WRONG_PARAM", and nothing changes. ---

    PDL::MatrixOC2U GetTransMtxN() const override;
    PDL::MatrixU2US GetTransMtxD() const override;
    PDL::MatrixOC2US GetTransMtxF() const override;
    void SetTransMtxF(const PDL::MatrixOC2US& matrix) override;
    PDL::OffsetUS GetTranslate() const override;
    void Translate(const PDL::OffsetUS& offset) override;
    PDL::AngleDegs GetRotate() const override;
    void Rotate(const PDL::PointUS& centre, const PDL::AngleDegs& angle) override;
    void GetScale(double& sx, double& sy) const override;
    void Scale(const PDL::PointUS& centre, double sx, double sy) override;
    void GetSkew(double& skew1, double& skew2) const override;
    void Skew(const PDL::PointUS& centre, double a1, double a2) override;
    void Shear(const PDL::PointUS& centre, double f1, double f2) override;
    void FlattenTransMtx() override;

    // --- Geometry ---

    // The glyph boxes of the object united, measured from the start of its
    // line; lines without glyphs count 0.001 wide with the font's height.
    PDL::RectAltUTS GetBoundingRectOUTS() const;
    PDL::RectAltOC GetBoundingRectO() const override;
    // Edges count as inside. A placement that cannot be inverted:
    // "CEL::operationNotAvailable".
    bool IsInside(const PDL::PointUS& point) const override;
    // Replays the object's line up to its last operator, with the state it
    // draws with, through a monitor that lets only the object's own text
    // paint; the object's own resources win over the editors'.
    void Render(const Rendering::RenderTarget& target, const std::vector<double>& background,
                const PDL::RectAltUS& area, const PDL::RectAltUS& view, const CEL::RightAnglesDegs& rotation,
                const ContentEditors& editors) const override;

    // --- Lines and deletion ---

    // Pins the text that follows the object in its text object, so that a
    // change of the object's widths or lines moves nothing else: a Tm
    // (`absolute`) or a Td after the object, with the next line's Td or T*
    // compensated. The object last in the list, or no ET or Tm after it:
    // "PDL::ERR_PDF_STRUCTURE".
    void ExcludeOpFromLinePar(bool absolute);
    // Erases the object's Td, T* and TJ operators (Tc, Tw and TL stay);
    // the text after it stays in place. An operator of another kind in the
    // object: "PDL::ERR_INCONSISTENCY" with its type code.
    void Delete() override;

    // --- Text ---

    virtual std::wstring GetText() const = 0;
    virtual void SetText(const std::wstring& text) = 0;

    // The codes of the characters with the gap before each (the first
    // measured from the object's origin); only x takes part.
    static NewChars Convert(const OldChars& chars);
    // The TJ items that show the characters with the wanted offsets in the
    // given text state: an adjustment before each character with an offset,
    // codes without offsets joined into one string. A size or scaling (used
    // in horizontal writing only) of 0 or not finite, or an adjustment that
    // is not finite: "PDL::ERR_WRONG_PARAM".
    static TJItems CharsToTJItems(const NewChars& chars, double fontSize, bool horizontal, double tc, double tw,
                                  double th);

protected:
    // The operator must be a TJ: `notTJ` with its type code.
    TextObject(const Type type, Core::Ptr core, Content::Ptr content, const OpIt& it,
               ErrorCode notTJ = ERR_WRONG_PARAM);

    // The part of the new-object constructors after the TJ check: the
    // empty TJ at the designated position gets BT, a Tf and ET around it
    // when it ends the list (else the text before and after it keeps its
    // state), then the defaults, the font, the size and the placement. No
    // font, a size of 0 or below (the size as data) or a matrix that is
    // singular or not finite: "PDL::ERR_WRONG_PARAM"; a font of another
    // document: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION". Nothing changes
    // before every check has passed.
    void CompleteNew(Font::ConstPtr font, double size, const PDL::MatrixOC2US& matrix);
    // The TJ at `it`, which must be one: "PDL::ERR_INCONSISTENCY" with the
    // type code.
    static ADP::Content::Operator_TJ& TJAt(const OpIt& it);
    // The text state in effect at `at`, ready to walk on from there;
    // `extent`: the walk measures glyph heights too.
    TextWalk StartWalk(const OpIt& at, bool extent) const;
    // The model of a font dictionary from the document's cache; hold it for
    // one operation only.
    FontKit::BasicFont::Ptr FontModel(const ADP::Dictionary_FontPtr& font) const;

private:
    // An edit of the line operators after the object, decided before the
    // first change.
    struct LinePin {
        bool Insert = false;
        bool Absolute = false;
        PDL::MatrixUTS2C Matrix;
        double Tx = 0;
        double Ty = 0;
        // The T* to precede with a Td, or the Td to rewrite; the end for none.
        OpIt Compensate;
        // TJs after the pin on the object's line, whose line starts at the pin.
        std::vector<OpIt> Followers;
    };
    LinePin PlanLinePin(bool absolute) const;
    void ApplyLinePin(const LinePin& pin);

    // A placement change decided before the first change.
    struct Placement {
        DecomposedMatrixUTS2US Cache;
        PDL::MatrixUTS2C Tm;
        bool Replace = false;
        OpIt TmAt;
        LinePin Pin;
    };
    Placement PlanPlacement(const DecomposedMatrixUTS2US& cache) const;
    void ApplyPlacement(const Placement& placement);
    // Plans, then records the first TJ and writes cache and operators.
    void CommitTextPlacement(const DecomposedMatrixUTS2US& cache);

    // WriteState for a parameter that changes widths: the text after the
    // object on its line is pinned first.
    void WriteWidthState(GSParameter parameter, const OpIt& setter, ADP::Content::Operator* value,
                         ADP::Content::Operator* old);
    // Writes the mode when it differs from the one in effect.
    void ChangeMode(TextRenderingMode from, TextRenderingMode to);
    TextRenderingMode ModeInEffect() const;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
