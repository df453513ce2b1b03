// The bitmap functions: properties, and the pixels saved as image files that
// the image library reads back unchanged.
#include <cstring>

#include "DocTestSupport.h"
#include "pdl/dal/3rd/FreeImageLibrary.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

using namespace QvtTest;
using namespace Talvorennick;
namespace FI = PDL::_3rd::FreeImage;

namespace {

// The expected codes stand as plain numbers, so a change to one of them in the library fails a
// comparison instead of passing along with it.
const int WrongParam = 2;
const int Inconsistency = 7;
const int Unknown = 3001;
const int PdlWrongParam = 3008;
const int FileSave = 3038;

// A bitmap of the given model and space whose bytes count up from 1.
Owned MakeBitmap(int width, int height, int model, int space, int bits = 8)
{
    // The unique_ptr owns the bitmap until Release turns it into a handle, which the returned
    // Owned then closes.
    std::unique_ptr<QVT::Bitmap> bitmap(new QVT::Bitmap());
    // Model 0 has one component and model 1 has three. Any other value gets four, including the
    // refused model 2 used further down.
    const int components = model == 0 ? 1 : model == 1 ? 3 : 4;
    bitmap->m_Width = width;
    bitmap->m_Height = height;
    // Rows are packed without padding. The division drops a partial byte, so a 1-bit bitmap needs
    // a width that is a multiple of 8: 8 * 1 * 1 / 8 gives 1 byte.
    bitmap->m_Stride = width * components * bits / 8;
    bitmap->m_ColorModel = model;
    bitmap->m_ColorSpace = space;
    bitmap->m_BitsPerComponent = bits;
    bitmap->m_Samples.Realloc(static_cast<std::size_t>(bitmap->m_Stride) * height, 0);
    // The samples run 1, 8, 15 and so on modulo 256. As 7 and 256 share no factor, no value
    // repeats within 256 bytes, so swapped channels, rows or pixels change the comparison.
    for (std::size_t i = 0; i < bitmap->m_Samples.GetSize(); ++i)
        bitmap->m_Samples.GetBytes()[i] = static_cast<unsigned char>(i * 7 + 1);
    return Owned(QVT::Release(std::move(bitmap)));
}

// The pixels of an image file as the library reads them, top row first,
// in the bitmap's component order.
std::string ReadBack(const std::string& path, int components)
{
    const FI::Api& fi = FI::Library();
    // The format is taken from the file name, so the extension must fit the content.
    FIBITMAP* image = fi.Load(fi.GetFIFFromFilename(path.c_str()), path.c_str(), 0);
    if (!image)
        return "unreadable";
    const unsigned width = fi.GetWidth(image), height = fi.GetHeight(image);
    std::string pixels;
    for (unsigned r = 0; r < height; ++r) {
        const BYTE* row = fi.GetScanLine(image, static_cast<int>(height - 1 - r));
        for (unsigned p = 0; p < width; ++p) {
            if (components == 1) {
                pixels += static_cast<char>(row[p]);
                continue;
            }
            const BYTE* px = row + p * (fi.GetBPP(image) / 8);
            // FreeImage's order of the colour bytes depends on the platform, so its index
            // constants pick them out as R, G, B.
            pixels += static_cast<char>(px[FI_RGBA_RED]);
            pixels += static_cast<char>(px[FI_RGBA_GREEN]);
            pixels += static_cast<char>(px[FI_RGBA_BLUE]);
            if (components == 4)
                pixels += static_cast<char>(px[FI_RGBA_ALPHA]);
        }
    }
    // The row pointers point into the image, so it is unloaded after the last pixel is copied.
    fi.Unload(image);
    return pixels;
}

// A copy of the samples by length, so zero bytes survive. The handle stays open, unlike with
// TakeImage.
std::string Bytes(QVTBitmap bitmap)
{
    const unsigned char* bytes = nullptr;
    int length = 0;
    EXPECT_EQ(Failure(QVTBitmapGetBytes(bitmap, &bytes)), "");
    EXPECT_EQ(Failure(QVTBitmapGetLen(bitmap, &length)), "");
    return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

class QvtBitmaps : public DocTest {};

TEST_F(QvtBitmaps, PropertiesAreTheHandlesOwn)
{
    // Ten pixels of 4 components make a stride of 40 bytes, and 3 rows make 120.
    Owned rgba = MakeBitmap(10, 3, 4, 2);
    int value = -1;
    ASSERT_EQ(Failure(QVTBitmapGetStride(rgba.get(), &value)), "");
    EXPECT_EQ(value, 40);
    ASSERT_EQ(Failure(QVTBitmapGetLen(rgba.get(), &value)), "");
    EXPECT_EQ(value, 120);
    const struct {
        QVTError (*get)(QVTBitmap, int*);
        int expected;
    } getters[] = {{QVTBitmapGetWidth, 10},     {QVTBitmapGetHeight, 3},     {QVTBitmapGetColorModel, 4},
                   {QVTBitmapGetColorSpace, 2}, {QVTBitmapGetBPC, 8}};
    for (const auto& getter : getters) {
        ASSERT_EQ(Failure(getter.get(rgba.get(), &value)), "");
        EXPECT_EQ(value, getter.expected);
    }
    // Two calls must give the same address: the samples are lent by the handle, not copied for
    // each call.
    const unsigned char *first = nullptr, *second = nullptr;
    QVTBitmapGetBytes(rgba.get(), &first);
    QVTBitmapGetBytes(rgba.get(), &second);
    EXPECT_EQ(first, second);

    // The first two data texts flag the null arguments by position, so two nulls join to "11".
    const Outcome nulls = Take(QVTBitmapSaveToMemory(nullptr, 7, nullptr));
    EXPECT_EQ(nulls.code, WrongParam);
    EXPECT_EQ(nulls.data[0] + nulls.data[1], L"11");
    EXPECT_EQ(Take(QVTBitmapGetWidth(rgba.get(), nullptr)).data[1], L"1");
    // A string handle is a valid handle of the wrong family, which has its own code.
    Owned text(QVT::Release(std::unique_ptr<QVT::String>(new QVT::String(std::wstring(L"x")))));
    EXPECT_EQ(Take(QVTBitmapGetWidth(text.get(), &value)).code, 4001);
}

TEST_F(QvtBitmaps, SavedFilesReadBackUnchanged)
{
    const struct {
        const char* name;
        int model, space, components;
    } cases[] = {{"rgb.png", 1, 2, 3},  {"rgba.png", 4, 3, 4}, {"gray.png", 0, 1, 1},
                 {"rgb.tif", 1, 4, 3},  {"rgba.tif", 4, 2, 4}, {"gray.tif", 0, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Owned bitmap = MakeBitmap(5, 4, c.model, c.space);
        const std::string path = Scratch(c.name);
        ASSERT_EQ(Failure(QVTBitmapSaveToFile(bitmap.get(), path.c_str())), "");
        // PNG and TIFF are written without loss, so the bytes must match exactly.
        EXPECT_EQ(ReadBack(path, c.components), Bytes(bitmap.get()));
        // Nothing is overwritten.
        EXPECT_EQ(Take(QVTBitmapSaveToFile(bitmap.get(), path.c_str())).code, FileSave);
    }
    Owned rgb = MakeBitmap(5, 4, 1, 2);
    EXPECT_EQ(Take(QVTBitmapSaveToFile(rgb.get(), "")).code, PdlWrongParam);
    EXPECT_EQ(Take(QVTBitmapSaveToFile(rgb.get(), Scratch("x.unknownformat").c_str())).code, Unknown);
    EXPECT_EQ(Take(QVTBitmapSaveToFile(rgb.get(), Scratch("rgb.gif").c_str())).code, Unknown);
    // A gray bitmap goes to WebP, which has no gray images, as RGB.
    Owned gray = MakeBitmap(5, 4, 0, 1);
    EXPECT_EQ(Failure(QVTBitmapSaveToFile(gray.get(), Scratch("gray.webp").c_str())), "");
}

TEST_F(QvtBitmaps, MemoryFormatsAndTheOrderOfTheChecks)
{
    Owned rgb = MakeBitmap(6, 2, 1, 2);
    QVTMemory memory = nullptr;
    ASSERT_EQ(Failure(QVTBitmapSaveToMemory(rgb.get(), 7, &memory)), "");
    const std::string png = TakeBytes(memory);
    // A PNG file starts with a non-ASCII byte, so the letters are compared from offset 1.
    EXPECT_EQ(png.compare(1, 3, "PNG"), 0);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // ReadBack opens it.
    std::ofstream(Scratch("memory.png"), std::ios::binary) << png;
    EXPECT_EQ(ReadBack(Scratch("memory.png"), 3), Bytes(rgb.get()));
    Owned gray = MakeBitmap(6, 2, 0, 0);
    ASSERT_EQ(Failure(QVTBitmapSaveToMemory(gray.get(), 17, &memory)), "");
    EXPECT_EQ(TakeBytes(memory).compare(0, 4, "RIFF"), 0);

    for (int format : {19, -1}) {
        const Outcome failed = Take(QVTBitmapSaveToMemory(rgb.get(), format, &memory));
        EXPECT_EQ(failed.code, WrongParam);
        EXPECT_EQ(failed.data[0], std::to_wstring(format));
    }
    EXPECT_EQ(Take(QVTBitmapSaveToMemory(rgb.get(), 14, &memory)).code, Unknown);
    // Colours and depth are checked before the format.
    const struct {
        int model, space, bits;
        const wchar_t* data;
    } bad[] = {{0, 3, 8, L"3"}, {2, 2, 8, L"2"}, {0, 0, 1, L"1"}};
    for (const auto& b : bad) {
        // A width of 8 gives the 1-bit case a whole byte per row.
        Owned bitmap = MakeBitmap(8, 2, b.model, b.space, b.bits);
        // Format 19 alone would give WrongParam, so Inconsistency here proves that the bitmap is
        // checked first.
        const Outcome failed = Take(QVTBitmapSaveToMemory(bitmap.get(), 19, &memory));
        EXPECT_EQ(failed.code, Inconsistency);
        EXPECT_EQ(failed.data[0], b.data);
        EXPECT_EQ(Take(QVTBitmapSaveToFile(bitmap.get(), Scratch("bad.png").c_str())).code, Inconsistency);
    }
    // With no file, ls prints nothing to standard output: the refused saves left none behind.
    EXPECT_EQ(Shell("ls " + Quote(Scratch("bad.png")) + " 2>/dev/null"), "");
    // A depth no image file takes is said so, not as a contradiction.
    Owned deep = MakeBitmap(4, 2, 1, 2, 16);
    // The error is kept open because both its code and its description are read.
    Owned error(QVTBitmapSaveToFile(deep.get(), Scratch("deep.png").c_str()));
    EXPECT_EQ(QvtTest::Code(error.get()), Inconsistency);
    EXPECT_EQ(Description(error.get(), true).find(L"only bitmaps of 8 bits per component can be written"), 0u);
}

} // namespace
