// The image-file bridge over a document's core, with the image library
// started by the document layer's own start-up.
#include <gtest/gtest.h>

#include "pdl/dal/3rd/FreeImage.h"
#include "pdl/dal/DalTestSupport.h"

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL;
using namespace Talvorennick::PDL::DAL::Testing;
namespace FI = Talvorennick::PDL::_3rd::FreeImage;

using FreeImageCore = DalTest;

TEST_F(FreeImageCore, ReadsThroughTheCoreOnceTheLayerIsStarted)
{
    // One red and one blue pixel, so swapped channels would show in the comparison below.
    const std::uint8_t rgb[6] = {255, 0, 0, 0, 0, 255};
    const MemoryObject png = FI::SaveImage(2, 6, 1, ColorSpace::SRGB, false, 8, rgb, BitmapFormat::PNG);
    Document::Ptr document = NewDocument();
    const ADP::Stream_XObject_ImagePtr image = FI::CreateImageADP(png.GetBytes(), png.GetSize(), document->GetCore());
    EXPECT_TRUE(image.IsIndirect());
    EXPECT_EQ(2u, image->Width);
    // The length is given because the samples contain zero bytes, at which a plain C string would
    // end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rgb), 6), image->m_Data.Get());

    // The missing core is reported ahead of the missing file: the same path gives ERR_FILE_OPEN
    // once a real core is passed.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { FI::CreateImageADP(L"/nowhere.png", Core::Ptr()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { FI::CreateImageADP(png.GetBytes(), png.GetSize(), Core::Ptr()); }));
    EXPECT_EQ(Code(ERR_FILE_OPEN), LastCode([&] { FI::CreateImageADP(L"/nowhere.png", document->GetCore()); }));
}
