#pragma once
// Tokens drawn alone: into an RGB image over a rectangle of user space,
// against the page render cropped to them, and beside the peers' renders of
// their object alone on its page.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/content/TokenTestSupport.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "support/RenderTargets.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {

using Rendering::Testing::RgbImage;

// `token` alone: `rect` of user space onto a w x h RGB image on white, top
// row first.
inline RgbImage Alone(const Token& token, int w, int h, const PDL::RectAltUS& rect,
                      const Token::ContentEditors& editors = Token::ContentEditors())
{
    RgbImage image(w, h);
    token.Render(TestTarget(image.pixels.data(), std::uint32_t(w), std::uint32_t(h), ColorSpace::SRGB, false, -3 * w),
                 {}, rect, rect, CEL::RightAnglesDegs(0, true), editors);
    return image;
}

// The pixels [x0, x1) x [y0, y1) of `image`.
inline RgbImage Crop(const RgbImage& image, int x0, int y0, int x1, int y1)
{
    RgbImage part(x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y)
        std::copy(image.At(x0, y), image.At(x0, y) + 3 * part.width, part.At(0, y - y0));
    return part;
}

inline bool HasInk(const RgbImage& image)
{
    return std::any_of(image.pixels.begin(), image.pixels.end(), [](std::uint8_t v) { return v < 200; });
}

// A copy of `in` at `out` whose page `index` (from 0) draws only the object
// whose last operator stands at `keep` in its operator list: the objects of
// every other painting, image and text-showing operator are deleted.
inline void SaveAlone(const std::string& in, const std::string& out, std::size_t index, std::size_t keep)
{
    Document::Ptr document(new Document(IO::Stream::Ptr(new IO::File(std::wstring(in.begin(), in.end()), false, true)),
                                        COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
    const Core::Ptr core = document->GetCore();
    const Content::Ptr content = core->GetContent(core->PageList().at(index));
    std::vector<Token::Ptr> others;
    std::size_t position = 0;
    for (Token::OpIt it = content->OperatorList.begin(); it != content->OperatorList.end(); ++it, ++position) {
        const ADP::Content::Operator& op = **it;
        if (position == keep)
            continue;
        if (op.IsPathPaintingOperator())
            others.push_back(Token::Ptr(new VectorToken(core, content, it)));
        else if (op.IsImageShowingOperator())
            others.push_back(Token::Ptr(new ImageToken(core, content, it)));
        else if (op.Type == ADP::Content::OperatorType::TJ)
            others.push_back(Token::Ptr(new TextToken(core, content, it)));
    }
    for (const Token::Ptr& token : others)
        token->Delete();
    document->SaveTo(IO::Stream::Ptr(new IO::File(std::wstring(out.begin(), out.end()), true, false)), nullptr);
}

// `token`, an object of page `index` (from 0) of `core`, which was opened
// from the file at `path`, drawn alone at `dpi`:
// - over its box grown by `margin` points, it is the page render of `core`
//   cropped to the same pixels (nothing else may lie there);
// - over the whole page, it passes the renderer's comparison metric against
//   mutool's and pdftoppm's renders of a copy of the page that holds only
//   that object.
// The page box starts at x = 0.
inline void ExpectAloneMatchesPage(const Token& token, const Core::Ptr& core, const std::string& path,
                                   std::size_t index, double dpi, double margin, const std::string& work)
{
    using namespace Rendering::Testing;
    const RgbImage page = RenderPage(core, index, dpi);
    const double s = dpi / 72.0;
    const double top = PageBox(core->PageList().at(index)).y2;
    const PDL::RectAltUS object = token.GetBoundingRectF();
    const int x0 = std::max(0, int(std::floor((object.x1 - margin) * s)));
    const int x1 = std::min(page.width, int(std::ceil((object.x2 + margin) * s)));
    const int y0 = std::max(0, int(std::floor((top - object.y2 - margin) * s)));
    const int y1 = std::min(page.height, int(std::ceil((top - object.y1 + margin) * s)));
    ASSERT_TRUE(x0 < x1 && y0 < y1);
    const RgbImage part = Alone(token, x1 - x0, y1 - y0, PDL::RectAltUS(x0 / s, top - y1 / s, x1 / s, top - y0 / s));
    const RgbImage cropped = Crop(page, x0, y0, x1, y1);
    EXPECT_TRUE(HasInk(cropped));
    int largest = 0;
    for (std::size_t i = 0; i < part.pixels.size(); ++i)
        largest = std::max(largest, std::abs(int(part.pixels[i]) - int(cropped.pixels[i])));
    EXPECT_LE(largest, 8) << "against the page cropped at " << dpi << " dpi";

    const std::string alone = work + "-alone.pdf";
    SaveAlone(path, alone, index, std::distance(core->GetContent(core->PageList().at(index))->OperatorList.begin(),
                                                token.GetTokenLastOpIt()));
    RgbImage mutool, poppler;
    ASSERT_TRUE(MutoolPage(alone, int(index) + 1, dpi, work, mutool));
    ASSERT_TRUE(PdftoppmPage(alone, int(index) + 1, dpi, work, poppler));
    const RgbImage whole =
        Alone(token, page.width, page.height, PDL::RectAltUS(0, top - page.height / s, page.width / s, top));
    const MetricResult result = Compare(whole, mutool, poppler, dpi);
    EXPECT_TRUE(result.Passes()) << "beside the peers at " << dpi << " dpi: " << result.Describe();
}

} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
