// Rasters written as image files and rescaled: channel and row order, alpha,
// formats by name and extension, 16-bit rasters, and that nothing existing
// is ever overwritten.
#include <FreeImage.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pdl/dal/3rd/FreeImage.h"
#include "pdl/dal/samples/SampleTestSupport.h"
#include "pdl/io/IoTestSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL;
namespace FI = Talvorennick::PDL::_3rd::FreeImage;
using SampleTesting::Thrown;
using SampleTesting::ThrownBy;
using Bytes = std::vector<std::uint8_t>;

namespace {

// The image file in `file` loaded back, freed with the holder.
struct Loaded {
    explicit Loaded(const PDL::MemoryObject& file)
    {
        FIMEMORY* memory = FreeImage_OpenMemory(file.GetBytes(), static_cast<DWORD>(file.GetSize()));
        format = FreeImage_GetFileTypeFromMemory(memory, 0);
        dib = FreeImage_LoadFromMemory(format, memory, 0);
        FreeImage_CloseMemory(memory);
    }
    ~Loaded() { FreeImage_Unload(dib); }
    BYTE* Top(unsigned r) const { return FreeImage_GetScanLine(dib, FreeImage_GetHeight(dib) - 1 - r); }
    FREE_IMAGE_FORMAT format;
    FIBITMAP* dib;
};

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FreeImageWrite : public ::testing::Test {
protected:
    void TearDown() override { FI::UnInit(); }
    PDL::Testing::ScratchDir m_Temp;
};

const std::string kWrong = "PDL::ERR_WRONG_PARAM";

} // namespace

TEST_F(FreeImageWrite, InterleavedAlphaAndChannelOrder)
{
    const Bytes rgba = {10, 20, 30, 40, 50, 60, 70, 80};
    const PDL::MemoryObject png = FI::SaveImage(2, 8, 1, ColorSpace::SRGB, true, 8, rgba.data(), BitmapFormat::PNG);
    const Loaded back(png);
    ASSERT_EQ(FIF_PNG, back.format);
    ASSERT_EQ(32u, FreeImage_GetBPP(back.dib));
    const BYTE* p = back.Top(0);
    EXPECT_EQ((Bytes{30, 20, 10, 40, 70, 60, 50, 80}), Bytes(p, p + 8));

    EXPECT_EQ((Thrown{kWrong, L"1", L"8"}),
              ThrownBy([&] { FI::SaveImage(2, 8, 1, ColorSpace::Gray18, true, 8, rgba.data(), BitmapFormat::PNG); }));
    EXPECT_EQ((Thrown{"PDL::ERR_INCONSISTENCY", L"9", L"2"}),
              ThrownBy([&] { FI::SaveImage(2, 9, 1, ColorSpace::SRGB, true, 8, rgba.data(), BitmapFormat::PNG); }));
    EXPECT_EQ((Thrown{kWrong, L"6"}),
              ThrownBy([&] { FI::SaveImage(1, 4, 1, ColorSpace::CMYK, false, 8, rgba.data(), BitmapFormat::PNG); }));
    // The format is looked at once the raster has passed its checks.
    EXPECT_EQ((Thrown{kWrong, L"23"}), ThrownBy([&] {
                  FI::SaveImage(1, 3, 1, ColorSpace::SRGB, false, 8, rgba.data(), static_cast<BitmapFormat>(23));
              }));
    EXPECT_EQ((Thrown{kWrong, L"0", L"3", L"1"}), ThrownBy([&] {
                  FI::SaveImage(0, 3, 1, ColorSpace::SRGB, false, 8, rgba.data(), static_cast<BitmapFormat>(23));
              }));
    // A floating-point format takes no 8-bit bitmap.
    EXPECT_EQ("PDL::ERR_UNKNOWN",
              ThrownBy([&] { FI::SaveImage(1, 3, 1, ColorSpace::SRGB, false, 8, rgba.data(), BitmapFormat::HDR); }).code);
}

TEST_F(FreeImageWrite, GrayAndSixteenBits)
{
    // 1-bit gray: 0 black, 1 white.
    const Bytes bits = {0x40};
    const Loaded mono(FI::SaveImage(2, 1, 1, ColorSpace::Gray22, false, 1, bits.data(), BitmapFormat::PNG));
    const RGBQUAD* palette = FreeImage_GetPalette(mono.dib);
    ASSERT_TRUE(palette);
    BYTE first = 9, second = 9;
    ASSERT_TRUE(FreeImage_GetPixelIndex(mono.dib, 0, 0, &first));
    ASSERT_TRUE(FreeImage_GetPixelIndex(mono.dib, 1, 0, &second));
    EXPECT_EQ(0, palette[first].rgbRed);
    EXPECT_EQ(255, palette[second].rgbRed);

    // 16-bit RGB stays 16-bit in PNG and TIFF and is reduced to 8 in BMP.
    const Bytes wide = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    for (BitmapFormat format : {BitmapFormat::PNG, BitmapFormat::TIFF}) {
        const Loaded back(FI::SaveImage(1, 6, 1, ColorSpace::SRGB, false, 16, wide.data(), format));
        ASSERT_EQ(FIT_RGB16, FreeImage_GetImageType(back.dib));
        const FIRGB16* px = reinterpret_cast<const FIRGB16*>(back.Top(0));
        EXPECT_EQ(0x1234, px->red);
        EXPECT_EQ(0x9ABC, px->blue);
    }
    const Loaded bmp(FI::SaveImage(1, 6, 1, ColorSpace::SRGB, false, 16, wide.data(), BitmapFormat::BMP));
    ASSERT_EQ(24u, FreeImage_GetBPP(bmp.dib));
    EXPECT_EQ(0x12, bmp.Top(0)[FI_RGBA_RED]);
    EXPECT_EQ(0x9A, bmp.Top(0)[FI_RGBA_BLUE]);
    // 16-bit RGBA keeps its alpha.
    const Bytes wideAlpha = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
    const Loaded rgba16(FI::SaveImage(1, 8, 1, ColorSpace::SRGB, true, 16, wideAlpha.data(), BitmapFormat::PNG));
    ASSERT_EQ(FIT_RGBA16, FreeImage_GetImageType(rgba16.dib));
    EXPECT_EQ(0xDEF0, reinterpret_cast<const FIRGBA16*>(rgba16.Top(0))->alpha);
    // 16-bit gray in PNG.
    const Loaded gray16(FI::SaveImage(1, 2, 1, ColorSpace::Gray18, false, 16, wide.data(), BitmapFormat::PNG));
    ASSERT_EQ(FIT_UINT16, FreeImage_GetImageType(gray16.dib));
    EXPECT_EQ(0x1234, *reinterpret_cast<const WORD*>(gray16.Top(0)));
}

TEST_F(FreeImageWrite, PathsNeverOverwrite)
{
    const Bytes rgb = {1, 2, 3};
    const std::filesystem::path existing = m_Temp.Path() / "old.png";
    std::ofstream(existing) << "keep me";
    // The path and the system's reason, as the exclusive creation gives them.
    const auto exists = [](const std::filesystem::path& path) {
        return Thrown{"PDL::ERR_FILE_SAVE", path.wstring(), L"File exists", L"STD::17:EEXIST"};
    };
    EXPECT_EQ(exists(existing), ThrownBy([&] {
                  FI::SaveImage(1, 3, 1, ColorSpace::SRGB, false, 8, rgb.data(), existing.wstring());
              }));
    EXPECT_EQ("keep me", ReadFile(existing));
    // Before the raster is even looked at, and for a directory too.
    EXPECT_EQ(exists(existing), ThrownBy([&] {
                  FI::SaveImage(0, 0, 0, ColorSpace::CMYK, true, 3, nullptr, existing.wstring());
              }));
    EXPECT_EQ(exists(m_Temp.Path()), ThrownBy([&] {
                  FI::SaveImage(1, 3, 1, ColorSpace::SRGB, false, 8, rgb.data(), m_Temp.Path().wstring());
              }));
    EXPECT_EQ((Thrown{kWrong}),
              ThrownBy([&] { FI::SaveImage(1, 3, 1, ColorSpace::SRGB, false, 8, rgb.data(), std::wstring()); }));

    // The format from the extension, without regard to case.
    const std::filesystem::path upper = m_Temp.Path() / "new.PNG";
    FI::SaveImage(1, 3, 1, ColorSpace::SRGB, false, 8, rgb.data(), upper.wstring());
    EXPECT_EQ(FIF_PNG, FreeImage_GetFileType(upper.string().c_str(), 0));
    // A path outside ASCII is written under its UTF-8 name.
    FI::SaveImage(1, 3, 1, ColorSpace::SRGB, false, 8, rgb.data(), m_Temp.Path().wstring() + L"/neu-\u00E4.tif");
    EXPECT_EQ(FIF_TIFF, FreeImage_GetFileType((m_Temp.Path() / "neu-\xC3\xA4.tif").string().c_str(), 0));
    const std::filesystem::path unknown = m_Temp.Path() / "new.xyz";
    // It names the path and the extensions the library writes by.
    const Thrown refused =
        ThrownBy([&] { FI::SaveImage(1, 3, 1, ColorSpace::SRGB, false, 8, rgb.data(), unknown.wstring()); });
    EXPECT_EQ("PDL::ERR_UNKNOWN", refused.code);
    EXPECT_EQ(unknown.wstring(), refused.data0);
    EXPECT_EQ(0u, refused.data1.find(L"bmp, ico, jpg, ")) << std::string(refused.data1.begin(), refused.data1.end());
    EXPECT_NE(std::wstring::npos, refused.data1.find(L", png, "));
    EXPECT_FALSE(std::filesystem::exists(unknown));
}

TEST_F(FreeImageWrite, SeparateAlphaPlaneIsRescaled)
{
    // A 2 x 2 RGB image with a 1-bit alpha plane of its size, then with a
    // 1 x 1 transparent plane stretched over it.
    const Bytes rgb(12, 100), bits = {0x80, 0x40}, clear = {0};
    const Loaded back(FI::SaveImage(2, 6, 2, ColorSpace::SRGB, 8, rgb.data(), 2, 1, 2, false, 1, bits.data(),
                                    BitmapFormat::PNG));
    ASSERT_EQ(32u, FreeImage_GetBPP(back.dib));
    EXPECT_EQ(255, back.Top(0)[FI_RGBA_ALPHA]);
    EXPECT_EQ(0, back.Top(0)[4 + FI_RGBA_ALPHA]);
    EXPECT_EQ(0, back.Top(1)[FI_RGBA_ALPHA]);
    EXPECT_EQ(255, back.Top(1)[4 + FI_RGBA_ALPHA]);
    EXPECT_EQ(100, back.Top(1)[4 + FI_RGBA_RED]);
    const Loaded stretched(FI::SaveImage(2, 6, 2, ColorSpace::SRGB, 8, rgb.data(), 1, 1, 1, true, 8, clear.data(),
                                         BitmapFormat::PNG));
    ASSERT_EQ(32u, FreeImage_GetBPP(stretched.dib));
    EXPECT_EQ(0, stretched.Top(1)[4 + FI_RGBA_ALPHA]);
    // A gray image takes no alpha channel.
    EXPECT_EQ("PDL::ERR_UNKNOWN", ThrownBy([&] {
                  FI::SaveImage(2, 2, 2, ColorSpace::Gray18, 8, rgb.data(), 1, 1, 1, false, 1, bits.data(),
                                BitmapFormat::PNG);
              }).code);
}

TEST_F(FreeImageWrite, Rescale)
{
    // Two RGB pixels to four by two: the channel order comes back, the
    // row ends stay zero.
    const Bytes rgb = {10, 20, 30, 10, 20, 30};
    const PDL::MemoryObject scaled = FI::Rescale(2, 6, 1, 8, 3, rgb.data(), 4, 14, 2, false);
    ASSERT_EQ(28u, scaled.GetSize());
    const Bytes out(scaled.GetBytes(), scaled.GetBytes() + 28);
    EXPECT_EQ((Bytes{10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30, 0, 0}), Bytes(out.begin(), out.begin() + 14));
    EXPECT_EQ((Thrown{kWrong, L"5", L"2", L"3", L"8"}),
              ThrownBy([&] { FI::Rescale(2, 5, 1, 8, 3, rgb.data(), 4, 14, 2, false); }));
    EXPECT_EQ((Thrown{kWrong, L"2"}), ThrownBy([&] { FI::Rescale(2, 6, 1, 8, 2, rgb.data(), 4, 14, 2, false); }));
}
