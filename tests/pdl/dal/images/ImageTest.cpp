// The document image: the checks of a held image, the depths and colour
// spaces of decoded samples, copies between documents, and export.
#include <FreeImage.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "pdl/adp/Streams.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/cos/WarningHandler.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/images/Image.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL;
using namespace Talvorennick::PDL::DAL::Testing;
using Family = ADP::ColorSpace::Type;

namespace {

// Builds images in two ways, held ones from a sample string and wrapped ones around an image
// XObject, and checks what comes back from GetSamples and Export. The fixture owns one document
// and its core, and the helpers parse colour spaces and register objects on that core. Bad
// arguments are refused in the constructor, while trouble with the data shows only when samples
// are read, as an error or as a warning. The warning tests swap in their own start-up to catch
// those warnings, and exported files are loaded again with FreeImage to compare pixels.
class ImageTest : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        m_Document = NewDocument();
        m_Core = m_Document->GetCore();
    }
    void TearDown() override
    {
        // References go in the reverse order of SetUp, and both are gone before the base class
        // tears down.
        m_Core.reset();
        m_Document.reset();
        DalTest::TearDown();
    }
    // The space is a direct object, as nothing registers it here; a test that needs an indirect
    // one calls AddNewObject on the result.
    ADP::ColorSpace::Ptr Space(const std::string& text)
    {
        return ADP::ColorSpace::Ptr(new ADP::ColorSpace(m_Core->DocumentADP, COS::Testing::Parse(text)));
    }
    // The image takes its samples straight from the string, so it counts as inline and has no
    // XObject behind it.
    Image::Ptr Held(std::uint32_t width, std::uint32_t height, const std::string& space, std::uint8_t bits,
                    const std::string& samples)
    {
        return Image::Ptr(new Image(m_Core, width, height, Space(space), bits, COS::NameString(), false, {}, false,
                                    samples));
    }
    // An indirect image XObject of the document.
    ADP::Stream_XObject_ImagePtr XObject(std::uint32_t width, std::uint32_t height, const std::string& space,
                                         std::uint8_t bits, const std::string& samples)
    {
        ADP::Stream_XObject_ImagePtr image(new ADP::Stream_XObject_Image());
        image->Width = width;
        image->Height = height;
        image->ColorSpace = Space(space);
        image->BitsPerComponent = bits;
        // Size and data are not compared here, so a test can state dimensions that its samples do
        // not fill.
        image->m_Data.Set(samples);
        m_Core->DocumentADP.AddNewObject(image);
        return image;
    }
    // Copies by size, not up to a terminator, so zero bytes in the samples take part in the
    // comparisons.
    static std::string Bytes(const MemoryObject& m)
    {
        return std::string(reinterpret_cast<const char*>(m.GetBytes()), m.GetSize());
    }

    Document::Ptr m_Document;
    Core::Ptr m_Core;
};

TEST_F(ImageTest, HeldImageChecks)
{
    ADP::ColorSpace::Ptr icc(new ADP::ColorSpace(Family::ICCBased));
    const ADP::ColorSpace::Ptr rgb = Space("/DeviceRGB");
    // An Indexed space over a Device base with its table as a string is
    // accepted; the same with a table stream is not.
    ADP::ColorSpace::Ptr tableStream = Space("[/Indexed /DeviceRGB 0 <000000>]");
    // Moves the table from string to stream, leaving the rest of the space valid, so that the
    // refusal can only come from the stream.
    tableStream->LookupStream = ADP::Memory::SwapablePtr<ADP::Stream>(new ADP::Stream());
    tableStream->LookupString.clear();
    struct Case {
        const char* what;
        Core::Ptr core;
        std::uint32_t width, height;
        ADP::ColorSpace::Ptr space;
        std::uint8_t bits;
        std::string samples;
        std::string data; // of the error
    };
    // Each row spoils one argument and keeps the others valid. The last column is the error's
    // first data text: a depth of 3 is reported as "3", the other refusals carry none.
    const Case cases[] = {
        {"null core", Core::Ptr(), 1, 1, rgb, 8, "abc", ""},
        {"width 0", m_Core, 0, 1, rgb, 8, "abc", ""},
        {"height 0", m_Core, 1, 0, rgb, 8, "abc", ""},
        {"3 bits", m_Core, 1, 1, rgb, 3, "abc", "3"},
        {"no colour space", m_Core, 1, 1, ADP::ColorSpace::Ptr(), 8, "abc", ""},
        {"direct ICC space", m_Core, 1, 1, icc, 8, "abc", ""},
        {"Indexed with a lookup stream", m_Core, 1, 1, tableStream, 8, "a", ""},
        {"no samples", m_Core, 1, 1, rgb, 8, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Image(c.core, c.width, c.height, c.space, c.bits, COS::NameString(), false, {}, false, c.samples);
            ADD_FAILURE() << "accepted";
        } catch (const CEL::Errors& errors) {
            EXPECT_EQ(Code(ERR_WRONG_PARAM), errors.back().GetCode());
            EXPECT_EQ(std::wstring(c.data.begin(), c.data.end()), errors.back().GetData(0));
        }
    }
    // The same space object that the loop saw refused is accepted once it is indirect, so this
    // must stay after the loop.
    m_Core->DocumentADP.AddNewObject(icc);
    EXPECT_NO_THROW(Image(m_Core, 1, 1, icc, 8, COS::NameString(), false, {}, false, "abc"));
    EXPECT_NO_THROW(Held(1, 1, "[/Indexed /DeviceRGB 0 <000000>]", 8, "a"));

    // A mask needs no colour space: the null refused in the loop is accepted here and reads back
    // as DeviceGray.
    const Image mask(m_Core, 9, 1, ADP::ColorSpace::Ptr(), 1, COS::NameString(), true, {}, true, "\x80\x00");
    EXPECT_TRUE(mask.IsInline());
    EXPECT_TRUE(mask.IsMask());
    EXPECT_FALSE(mask.HasMask());
    EXPECT_TRUE(mask.Interpolate());
    EXPECT_EQ(1, mask.GetBPCADP());
    EXPECT_EQ(Family::DeviceGray, mask.GetColorSpaceADP()->Family);
}

TEST_F(ImageTest, DecodedDepthsAndColourSpaces)
{
    // 16-bit RGB stays 16-bit, high byte first.
    const Image::Ptr wide = Held(1, 1, "/DeviceRGB", 16, "\x12\x34\x56\x78\x9A\xBC");
    EXPECT_EQ(16, wide->GetBPC());
    EXPECT_EQ(ColorSpace::SRGB, wide->GetColorSpace());
    EXPECT_EQ("\x12\x34\x56\x78\x9A\xBC", Bytes(wide->GetSamples()));
    // 4-bit gray becomes 8-bit.
    const Image::Ptr gray = Held(2, 1, "/DeviceGray", 4, "\xF0");
    EXPECT_EQ(8, gray->GetBPC());
    EXPECT_EQ(ColorSpace::Gray18, gray->GetColorSpace());
    // 0xF0 holds the samples 15 and 0; scaled from 0..15 to 0..255 they become 0xFF and 0x00. The
    // explicit length keeps the final zero byte, which a plain literal would lose.
    EXPECT_EQ(std::string("\xFF\x00", 2), Bytes(gray->GetSamples()));
    // Indexed gives 8-bit samples of its base, whatever its depth.
    const Image::Ptr indexed = Held(2, 1, "[/Indexed /DeviceRGB 1 <FF000000FF00>]", 1, "\x40");
    EXPECT_EQ(8, indexed->GetBPC());
    EXPECT_EQ(ColorSpace::SRGB, indexed->GetColorSpace());
    EXPECT_EQ(std::string("\xFF\x00\x00\x00\xFF\x00", 6), Bytes(indexed->GetSamples()));
    // CMYK is delivered as Adobe RGB (1998), three components.
    const Image::Ptr cmyk = Held(1, 1, "/DeviceCMYK", 8, std::string(4, '\0'));
    EXPECT_EQ(ColorSpace::AdobeRGB, cmyk->GetColorSpace());
    EXPECT_EQ(3u, cmyk->GetSamples().GetSize());
    // A wrapped image with a soft mask is delivered as 8-bit RGBA.
    ADP::Stream_XObject_ImagePtr masked = XObject(2, 1, "/DeviceRGB", 16, std::string(12, '\0'));
    masked->SMask = XObject(2, 1, "/DeviceGray", 8, "\x00\xFF");
    const Image wrapped(m_Core, masked);
    EXPECT_FALSE(wrapped.IsInline());
    EXPECT_TRUE(wrapped.HasMask());
    EXPECT_EQ(ColorSpace::AdobeRGB, wrapped.GetColorSpace());
    EXPECT_EQ(8, wrapped.GetBPC());
}

TEST_F(ImageTest, MaskedImagesCarryTheirOpacitiesAsAlpha)
{
    // The soft mask's values become the fourth byte of every pixel.
    ADP::Stream_XObject_ImagePtr soft = XObject(2, 1, "/DeviceRGB", 8, std::string(6, '\0'));
    soft->SMask = XObject(2, 1, "/DeviceGray", 8, std::string("\x00\xFF", 2));
    const MemoryObject rgba = Image(m_Core, soft).GetSamples();
    // Two pixels of four bytes each, so the alphas sit at offsets 3 and 7.
    ASSERT_EQ(8u, rgba.GetSize());
    EXPECT_EQ(0x00, rgba.GetBytes()[3]);
    EXPECT_EQ(0xFF, rgba.GetBytes()[7]);
    // A soft mask of another size is scaled to the image's.
    ADP::Stream_XObject_ImagePtr scaled = XObject(4, 2, "/DeviceGray", 8, std::string(8, '\x80'));
    scaled->SMask = XObject(1, 1, "/DeviceGray", 8, std::string("\xFF", 1));
    const MemoryObject big = Image(m_Core, scaled).GetSamples();
    // 4 x 2 pixels of four bytes make 32; the single mask value has to reach all eight alphas.
    ASSERT_EQ(32u, big.GetSize());
    for (std::size_t i = 3; i < big.GetSize(); i += 4)
        EXPECT_EQ(0xFF, big.GetBytes()[i]) << i;
    // A colour key hides the pixels whose samples fall in its ranges.
    ADP::Stream_XObject_ImagePtr keyed = XObject(2, 1, "/DeviceGray", 8, std::string("\x10\x90", 2));
    // One low and high pair for the single gray component: 0x10 lies within 0..0x20 and turns
    // transparent, 0x90 lies outside and stays opaque.
    keyed->MaskArray = {0, 0x20};
    const MemoryObject key = Image(m_Core, keyed).GetSamples();
    ASSERT_EQ(8u, key.GetSize());
    EXPECT_EQ(0x00, key.GetBytes()[3]);
    EXPECT_EQ(0xFF, key.GetBytes()[7]);
}

// Turns each warning into one line of code, size present and size needed, such as
// "PDL::ERR_SMALL_BUFFER 11 12", so a test can compare plain strings.
class Recorder : public COS::WarningHandler {
public:
    void OnWarnings(const CEL::Errors& warnings) override
    {
        for (const CEL::Error& warning : warnings) {
            const std::wstring there = warning.GetData(0), needed = warning.GetData(1);
            received.push_back(warning.GetCode() + " " + std::string(there.begin(), there.end()) + " " +
                               std::string(needed.begin(), needed.end()));
        }
    }
    // Grows in order of arrival and is not cleared between images, so a comparison covers
    // everything since the start of the test.
    std::vector<std::string> received;
};

// The layer started with a warning hook.
class ImageWarningsTest : public ImageTest {
protected:
    // Replaces ImageTest::SetUp instead of extending it, because the hook has to be passed when
    // the layer is initialized. The inherited TearDown still applies.
    void SetUp() override
    {
        ASSERT_TRUE(Initialize({Resources()}, m_Temp.Path().wstring(), nullptr, &m_Hook, ColorSpace::Gray18,
                               ColorSpace::SRGB, ColorSpace::CMYK, true)
                        .empty());
        m_Document = NewDocument();
        m_Core = m_Document->GetCore();
    }
    // The layer is given this member's address; as part of the fixture it outlives TearDown.
    Recorder m_Hook;
};

// Data shorter than the image's rows: the rows there are, the rest padded
// with zero bytes (as mutool extract does), and a warning; never a read past
// the data's end.
TEST_F(ImageWarningsTest, ShortImageDataIsPadded)
{
    // 2 x 2 pixels of three bytes need 12; with 11 given, one zero byte is added.
    const Image::Ptr held = Held(2, 2, "/DeviceRGB", 8, std::string(11, 'x'));
    EXPECT_EQ(std::string(11, 'x') + '\0', Bytes(held->GetSamples()));
    const Image wrapped(m_Core, XObject(4, 2, "/DeviceGray", 8, std::string("\x10\x20\x30\x40\x50", 5)));
    EXPECT_EQ(std::string("\x10\x20\x30\x40\x50\0\0\0", 8), Bytes(wrapped.GetSamples()));
    EXPECT_FALSE(Bytes(wrapped.Export(BitmapFormat::PNG)).empty());
    // The 4 x 2 image appears twice because GetSamples and Export each read the data and warn. The
    // check stands before the next short image, which could add to the list.
    EXPECT_EQ((std::vector<std::string>{"PDL::ERR_SMALL_BUFFER 11 12", "PDL::ERR_SMALL_BUFFER 5 8",
                                        "PDL::ERR_SMALL_BUFFER 5 8"}),
              m_Hook.received);
    // A short soft mask: transparent where it has no data.
    ADP::Stream_XObject_ImagePtr masked = XObject(2, 1, "/DeviceGray", 8, std::string("\x80\x80", 2));
    masked->SMask = XObject(2, 1, "/DeviceGray", 8, std::string("\xFF", 1));
    const std::string rgba = Bytes(Image(m_Core, masked).GetSamples());
    ASSERT_EQ(8u, rgba.size());
    // The string holds char, which may be signed, so the expected values are char literals and not
    // integers such as 0xFF.
    EXPECT_EQ('\xFF', rgba[3]);
    EXPECT_EQ('\0', rgba[7]);
    // A hostile width never overflows a row size, and a size no decoded
    // stream reaches is not padded.
    const Image huge(m_Core, XObject(0xFFFFFFFFu, 1, "/DeviceRGB", 16, "x"));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { huge.GetSamples(); }));
    // 40000 x 40000 x 3 is 4.8 billion bytes against one present, so the short buffer is an error
    // here and not a warning.
    const Image large(m_Core, XObject(40000, 40000, "/DeviceRGB", 8, "x"));
    EXPECT_EQ(Code(ERR_SMALL_BUFFER), LastCode([&] { large.GetSamples(); }));
}

TEST_F(ImageTest, CopiesBetweenDocuments)
{
    const Image wrapped(m_Core, XObject(1, 1, "/DeviceGray", 8, "a"));
    const Image same(m_Core, wrapped);
    // Within one document a copy refers to the same XObject; its data is not duplicated as a new
    // object.
    EXPECT_TRUE(same.GetImageADP().GetRef() == wrapped.GetImageADP().GetRef());
    const Document::Ptr other = NewDocument();
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { Image(other->GetCore(), wrapped); }));
    const Image::Ptr held = Held(1, 1, "/DeviceRGB", 8, "abc");
    // A held image with a direct device space refers to no object of its document, so it can move
    // to another one.
    const Image moved(other->GetCore(), *held);
    EXPECT_TRUE(moved.IsInline());
    EXPECT_EQ("abc", Bytes(moved.GetSamples()));
    ADP::ColorSpace::Ptr indirect = Space("/DeviceRGB");
    m_Core->DocumentADP.AddNewObject(indirect);
    // The samples are held as before, but the indirect colour space belongs to the first document
    // and is enough to stop the move.
    const Image tied(m_Core, 1, 1, indirect, 8, COS::NameString(), false, {}, false, "abc");
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { Image(other->GetCore(), tied); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Image(Core::Ptr(), tied); }));
}

// A PNG in memory, loaded by the library.
struct Loaded {
    // FreeImage reads the caller's buffer without copying it, so decoding has to finish in the
    // constructor: the tests pass a temporary that is gone after the declaration.
    explicit Loaded(const MemoryObject& file)
        : memory(FreeImage_OpenMemory(file.GetBytes(), static_cast<DWORD>(file.GetSize()))),
          dib(FreeImage_LoadFromMemory(FreeImage_GetFileTypeFromMemory(memory, 0), memory, 0))
    {
    }
    ~Loaded()
    {
        // A file that cannot be decoded leaves dib null; the test's ASSERT then returns early and
        // this destructor still runs.
        if (dib)
            FreeImage_Unload(dib);
        FreeImage_CloseMemory(memory);
    }
    // Must stay declared before dib: members are initialized in declaration order, and dib is
    // loaded from memory.
    FIMEMORY* memory;
    FIBITMAP* dib;
};

TEST_F(ImageTest, ExportShowsTheImagesColours)
{
    // CMYK cyan is written in sRGB: the values colour management gives for it.
    const Image::Ptr cyan = Held(1, 1, "/DeviceCMYK", 8, std::string("\xFF\x00\x00\x00", 4));
    std::vector<double> expected;
    // The ink values {1, 0, 0, 0} match the sample bytes FF 00 00 00. Results are fractions, hence
    // the factor 255 below, and the tolerance of 1.5 leaves room for rounding to 8 bits.
    m_Core->Colors.ConvertColor(Space("/DeviceCMYK"), {1, 0, 0, 0}, ColorSpace::SRGB, expected,
                                ADP::Memory::SwapablePtr<ADP::Function>(), ADP::Memory::SwapablePtr<ADP::Function>());
    const Loaded png(cyan->Export(BitmapFormat::PNG));
    ASSERT_TRUE(png.dib);
    // FreeImage stores rows bottom-up, which does not matter with a single row. The FI_RGBA
    // constants hide the platform's channel order.
    const BYTE* pixel = FreeImage_GetScanLine(png.dib, 0);
    EXPECT_NEAR(expected[0] * 255, pixel[FI_RGBA_RED], 1.5);
    EXPECT_NEAR(expected[1] * 255, pixel[FI_RGBA_GREEN], 1.5);
    EXPECT_NEAR(expected[2] * 255, pixel[FI_RGBA_BLUE], 1.5);

    // 16-bit images stay 16-bit in PNG and TIFF, and become 8-bit in BMP.
    const Image::Ptr wide = Held(1, 1, "/DeviceRGB", 16, "\x12\x34\x56\x78\x9A\xBC");
    const Loaded png16(wide->Export(BitmapFormat::PNG));
    ASSERT_TRUE(png16.dib);
    EXPECT_EQ(FIT_RGB16, FreeImage_GetImageType(png16.dib));
    const FIRGB16* rgb16 = reinterpret_cast<const FIRGB16*>(FreeImage_GetScanLine(png16.dib, 0));
    // The sample bytes 12 34 come high byte first, while the loaded pixel holds native 16-bit
    // words, so a missed byte swap would show as 0x3412.
    EXPECT_EQ(0x1234, rgb16->red);
    EXPECT_EQ(0x9ABC, rgb16->blue);
    const Loaded tiff16(wide->Export(BitmapFormat::TIFF));
    ASSERT_TRUE(tiff16.dib);
    EXPECT_EQ(FIT_RGB16, FreeImage_GetImageType(tiff16.dib));
    const Loaded bmp(wide->Export(BitmapFormat::BMP));
    ASSERT_TRUE(bmp.dib);
    EXPECT_EQ(24u, FreeImage_GetBPP(bmp.dib));
    // 0x1234 goes down to 0x12, its high byte.
    EXPECT_EQ(0x12, FreeImage_GetScanLine(bmp.dib, 0)[FI_RGBA_RED]);

    // An existing file is never overwritten.
    const std::string path = FilePath("taken.png");
    WriteFile(path, "keep");
    EXPECT_EQ(Code(ERR_FILE_SAVE), LastCode([&] { wide->Export(std::wstring(path.begin(), path.end())); }));
    EXPECT_EQ("keep", ReadFile(path));
    const std::string fresh = FilePath("fresh.png");
    // The same call with an unused name succeeds, which ties the failure above to the existing
    // file.
    wide->Export(std::wstring(fresh.begin(), fresh.end()));
    EXPECT_TRUE(std::filesystem::file_size(fresh) > 8);
}

} // namespace
