#pragma once
// One image of a content: a "Do" of an image XObject or one inline image
// (the whole BI ... ID ... EI). Its own space is the unit square; its
// placement is the token base's.
#include <cstdint>
#include <vector>

#include "pdl/dal/content/Token.h"
#include "pdl/dal/images/Image.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {
class Operator_BI_ID_EI;
}
} // namespace ADP
namespace DAL {

class ImageToken : public Token {
public:
    typedef boost::shared_ptr<ImageToken> Ptr;

    // Over an existing "Do" or inline image; another operator:
    // "PDL::ERR_WRONG_PARAM" with its type code.
    ImageToken(Core::Ptr core, Content::Ptr content, const OpIt& it);
    // Completes the "Do" with an empty name the caller has inserted: an
    // XObject gets its resource name ("Im<n>" when new), a held image
    // becomes an inline image in the Do's place; then the placement is set.
    // Not a Do: "PDL::ERR_INCONSISTENCY" with its type code; a null image or
    // a singular matrix: "PDL::ERR_WRONG_PARAM"; an image of another
    // document: "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION". Nothing changes
    // before every check has passed.
    ImageToken(Core::Ptr core, Content::Ptr content, const OpIt& it, Image::ConstPtr image,
               const PDL::MatrixOC2US& matrix);
    ~ImageToken() override;

    // A new image: the document's XObject for a Do, a copy of an inline
    // image's description and samples (detached from the operator).
    Image::Ptr GetImage() const;
    // Puts the image in the token's place, as a Do or an inline image; the
    // placement stays.
    void SetImage(Image::ConstPtr image);

    // The point maps into the closed unit square.
    bool IsInside(const PDL::PointUS& point) const override;
    // The unit square.
    PDL::RectAltOC GetBoundingRectO() const override;
    void Render(const Rendering::RenderTarget& target, const std::vector<double>& background,
                const PDL::RectAltUS& area, const PDL::RectAltUS& view, const CEL::RightAnglesDegs& rotation,
                const ContentEditors& editors) const override;
    // Erases the image operator alone.
    void Delete() override;

private:
    void CheckImage(const Image::ConstPtr& image) const;
    // The inline image operator of a held image. Adds an indirect colour
    // space to the resources, after every check.
    ADP::Content::Operator_BI_ID_EI* EncodeInline(const Image& image);
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
