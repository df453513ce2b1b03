#pragma once
// The editor of one page's or form's content: the operator list that the
// document core caches for it, presented as a sequence of tokens (text,
// paths, images) and changed through the content's recorded editing steps
// so that every change can be undone. The editor keeps no token list: every
// enumeration walks the list afresh and makes new tokens over it. Editors
// of one content share it; each holds the core and trims the core's content
// cache when it goes.
#include <cstddef>
#include <vector>

#include <boost/noncopyable.hpp>
#include <boost/shared_ptr.hpp>

#include "CEL/Geometry.h"
#include "CEL/Matrix.h"
#include "pdl/adp/content/Operators.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/FillMode.h"
#include "pdl/dal/Path.h"
#include "pdl/dal/rendering/RenderOptions.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
class Renderer;
}

class Content;
class Font;
class Image;
class ImageToken;
class Paragraph;
class TextBlock;
class TextToken;
class Token;
class VectorToken;
struct RecognizingParams;

class ContentEditor : private boost::noncopyable {
public:
    typedef boost::shared_ptr<ContentEditor> Ptr;
    typedef boost::shared_ptr<Token> TokenPtr;
    typedef boost::shared_ptr<TextToken> TextTokenPtr;
    typedef boost::shared_ptr<TextBlock> TextBlockPtr;
    typedef boost::shared_ptr<ImageToken> ImageTokenPtr;
    typedef boost::shared_ptr<VectorToken> VectorTokenPtr;
    typedef boost::shared_ptr<const Font> FontConstPtr;
    typedef boost::shared_ptr<const Image> ImageConstPtr;

    // The tag of the marked-content sequence that holds a Bates number.
    static const char* const BatesNumberTag;

    // A null core or content: "PDL::ERR_WRONG_PARAM".
    ContentEditor(const boost::shared_ptr<Core>& core, const boost::shared_ptr<Content>& content);
    virtual ~ContentEditor();

    // --- Cutting the list into tokens ---
    //
    // In list order. Text counts once a font has been set (by Tf, inside a
    // text object or not, or by a gs whose dictionary has /Font); text of
    // the Bates-number sequence is left out. Text comes as text blocks when
    // the document's text-as-blocks option is set, else as text tokens. A
    // Do counts when it draws an image XObject of the content's resources;
    // an inline image always counts; a path counts at its painting
    // operator. An element without operator: "PDL::ERR_INCONSISTENCY".

    std::vector<TokenPtr> GetTokens() const;
    // Empty when text comes as blocks.
    std::vector<TextTokenPtr> GetTextTokens() const;
    // Empty when text comes as text tokens.
    std::vector<TextBlockPtr> GetTextBlocks() const;
    // The tokens of GetTextTokens' list (GetTextBlocks' when text comes as
    // blocks) from `first` on, at most `count`: fewer where the list ends.
    // A window that starts where the content's last one ended, or later,
    // over the list as it was then, goes on from there: a page's text read
    // a window at a time is cut in one walk rather than one per window.
    std::vector<TokenPtr> GetTextWindow(std::size_t first, std::size_t count) const;
    // The length of that list, counted as the walk cuts it, without
    // keeping its tokens.
    std::size_t GetTextCount() const;
    std::vector<ImageTokenPtr> GetImageTokens() const;
    std::vector<VectorTokenPtr> GetVectorTokens() const;

    // Where a new object goes so that it is drawn just before `reference`:
    // its TJ, its Do or inline image, or the first operator of its path. The
    // end of the list for no reference, a deleted one, one of another
    // content or one that the cutting does not list. A type outside 0 to 3:
    // "PDL::ERR_INCONSISTENCY" with it.
    ADP::Content::Operators::iterator GetTokenInsertionPoint(const TokenPtr& reference) const;

    // --- Adding objects, before `reference` or at the end for none ---
    //
    // Checks, in order, before anything changes: a reference of another
    // document "PDL::ERR_WRONG_PARAM"; no font or image
    // "PDL::ERR_WRONG_PARAM", one of another document
    // "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION"; a size not above 0
    // "PDL::ERR_WRONG_PARAM" with it; a singular matrix
    // "PDL::ERR_WRONG_PARAM"; a text token while text comes as blocks (or a
    // block while it comes as tokens) "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION";
    // a fill mode outside 0 to 2 "PDL::ERR_WRONG_PARAM" with it. A failure
    // of the object's own writing leaves the content as it was.

    TextTokenPtr AddTextToken(const TokenPtr& reference, FontConstPtr font, const double size,
                              const PDL::MatrixOC2US& matrix);
    TextBlockPtr AddTextBlock(const TokenPtr& reference, FontConstPtr font, const double size,
                              const PDL::MatrixOC2US& matrix);
    ImageTokenPtr AddImageToken(const TokenPtr& reference, ImageConstPtr image, const PDL::MatrixOC2US& matrix);
    // Painted with n, S, f, B, f* or B* by fill mode and stroke.
    VectorTokenPtr AddVectorToken(const TokenPtr& reference, const PathOC& path, const FillMode fillMode,
                                  const bool stroke, const PDL::MatrixOC2US& matrix);

    // --- Bates numbers: a text object in "q /PDL::BatesNumber BMC ... EMC Q"
    // after the former content, which goes into q ... Q ---

    // The text token of the last Bates number; null when there is none or
    // a Bates sequence is left open.
    TextTokenPtr GetBatesNumberToken() const;
    // An empty text object in the given font, size and placement, whose
    // text the caller then sets. Checks as for AddTextToken.
    TextTokenPtr AddBatesNumberToken(const FontConstPtr font, const double size, const PDL::MatrixOC2US& matrix);
    // Erases the last complete Bates sequence with the q ... Q around it;
    // none changes nothing.
    void DeleteBatesNumberToken();

    // --- The whole content ---

    // Runs the content's operator list with its resources into the
    // renderer's target over `area` (Rendering::Renderer::Render).
    void Render(Rendering::Renderer& renderer, const PDL::RectAltUS& area, const CEL::RightAnglesDegs& rotation,
                Rendering::RectAdjustment adjustment, const Rendering::RenderOptions& options,
                Rendering::RenderMonitor* monitor, CEL::ProgressMonitor* progress) const;
    // Makes everything the content draws go through `matrix` after the
    // content's own transformations: a leading cm takes the matrix into its
    // own, else a new cm goes first; the matrices that drawing operators
    // keep follow. Every change is recorded for undo. A determinant of 0,
    // or a value that is not finite: "PDL::ERR_WRONG_PARAM" with a, b, c,
    // d; the identity and an empty list change nothing.
    void Transform(const PDL::MatrixUS2US& matrix);

    // The content's text tokens grouped into paragraphs by the parameters;
    // none when text comes as blocks or the parameters ask for no grouping.
    std::vector<boost::shared_ptr<Paragraph> > GetParagraphs(const RecognizingParams& params) const;

    // Removes every character of text set upright or turned by quarter
    // turns whose box overlaps the rectangle (touching edges do not count);
    // the characters left keep their places, and the places of removed
    // filled or stroked characters are covered by boxes in their colour,
    // drawn after everything else. Only text is removed: paths and images
    // under the rectangle stay. When something was removed the next save
    // rewrites the whole file without the objects no longer used, so the
    // removed text leaves the file. All or nothing: on any failure the
    // content is as it was. An empty rectangle: "PDL::ERR_WRONG_PARAM" with
    // its left, bottom, right and top; text under the rectangle that cannot
    // be removed (drawn through a form XObject, or set skewed or turned
    // otherwise): "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION" with its count, and
    // nothing is removed.
    void Redact(const PDL::RectAltUS& rect);

    const boost::shared_ptr<Content>& GetContent() const { return m_Content; }

    // Told of each token the editor's own cutting walks make: how many of
    // the operators right after it the walk passes over without making
    // tokens of them. Only TJs may be passed over, so that the cutting rules
    // see the same state.
    class Passing {
    public:
        virtual std::size_t After(const TokenPtr& token) = 0;

    protected:
        ~Passing() = default;
    };

private:
    struct Walk;
    // The cutting walk, with the kinds of token `walk` asks for.
    std::vector<TokenPtr> Cut(const Walk& walk) const;
    // The text tokens, as GetTextTokens, passing over what `passing` says.
    std::vector<TokenPtr> CutText(Passing& passing) const;
    // The checks of a new text object shared by text tokens, blocks and
    // Bates numbers.
    void CheckNewText(const FontConstPtr& font, const double size, const PDL::MatrixOC2US& matrix) const;
    void CheckReference(const TokenPtr& reference) const;
    // The empty TJ of a new text object, inserted before `reference`.
    ADP::Content::Operators::iterator InsertEmptyText(const TokenPtr& reference, const FontConstPtr& font,
                                                      const double size);
    // `at`, an insertion point; where it is the end of the content, what the
    // content leaves there stops short of a new object, so that it is drawn
    // as asked by every reader: a Q that restores no q of the content is
    // dropped (every reader passes over it, poppler stops the content
    // there); a text object or a marked-content sequence left open is
    // closed; a content that leaves a clip (of a path, or of text shown in
    // a clipping mode), a graphics state dictionary or a singular matrix in
    // force (the last refuses every new object) is first closed in q ... Q,
    // with what it leaves open.
    ADP::Content::Operators::iterator Isolated(const ADP::Content::Operators::iterator& at);

    boost::shared_ptr<Core> m_Core;
    Core::AutoContentRelease m_Release;
    boost::shared_ptr<Content> m_Content;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
