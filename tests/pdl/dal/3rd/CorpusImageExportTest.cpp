// The samples of gray and RGB images of corpus files, written as PNG, give
// the pixels pdfimages -png gives for the same images.
#include <FreeImage.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "pdl/adp/Stream_XObject_Image.h"
#include "pdl/adp/AdpTestSupport.h"
#include "pdl/adp/content/PageContentSupport.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/dal/3rd/FreeImage.h"
#include "pdl/dal/colors/ColorTestSupport.h"
#include "pdl/dal/helpers/Samples.h"

using namespace Talvorennick::PDL;
namespace FI = Talvorennick::PDL::_3rd::FreeImage;

// The document layer started, for opening documents.
using CorpusImageExport = DAL::ColorTesting::DalTest;

TEST_F(CorpusImageExport, PngEqualsPdfimages)
{
    struct Case {
        const char* file;
        COS::ObjNo object;
        int number; // in pdfimages' list
        bool gray;
    };
    const Case cases[] = {{"pdfium-tagged-table.pdf", 6, 0, false},
                          {"pdfjs-blendmode.pdf", 24, 0, false},
                          {"pdfjs-blendmode.pdf", 26, 2, false},
                          {"qpdf-inline-images.pdf", 6, 1, true}};
    FI::Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path path = std::filesystem::path(COS::Testing::kCorpusDir) / c.file;
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::unique_ptr<ADP::Document> document = ADP::Testing::OpenBytes(bytes);
        const ADP::Stream_XObject_ImagePtr image =
            ADP::Stream_XObject_Image::Create(*document, ADP::Testing::Ref(c.object), true);
        ASSERT_FALSE(image.IsEmpty());
        ASSERT_EQ(8, image->BitsPerComponent);
        const std::string& samples = image->m_Data.Get();
        const std::uint32_t stride = static_cast<std::uint32_t>(DAL::Helpers::CalcMinStride(image->Width, c.gray ? 1 : 3, 8));
        ASSERT_GE(samples.size(), static_cast<std::size_t>(stride) * image->Height);
        const MemoryObject png =
            FI::SaveImage(image->Width, stride, image->Height, c.gray ? DAL::ColorSpace::Gray18 : DAL::ColorSpace::SRGB, false, 8,
                          reinterpret_cast<const std::uint8_t*>(samples.data()), DAL::BitmapFormat::PNG);

        const std::string prefix = (m_Temp.Path() / "x").string();
        COS::Testing::RunCommand("pdfimages -png -f 1 -l 1 " + path.string() + " " + prefix);
        char name[16];
        std::snprintf(name, sizeof name, "-%03d.png", c.number);
        FIBITMAP* theirs = FreeImage_Load(FIF_PNG, (prefix + name).c_str(), 0);
        FIMEMORY* memory = FreeImage_OpenMemory(png.GetBytes(), static_cast<DWORD>(png.GetSize()));
        FIBITMAP* ours = FreeImage_LoadFromMemory(FIF_PNG, memory, 0);
        ASSERT_TRUE(theirs && ours);
        ASSERT_EQ(FreeImage_GetWidth(theirs), FreeImage_GetWidth(ours));
        ASSERT_EQ(FreeImage_GetHeight(theirs), FreeImage_GetHeight(ours));
        ASSERT_EQ(FreeImage_GetBPP(theirs), FreeImage_GetBPP(ours));
        std::size_t differing = 0;
        for (unsigned y = 0; y < FreeImage_GetHeight(ours); ++y)
            differing += std::memcmp(FreeImage_GetScanLine(theirs, y), FreeImage_GetScanLine(ours, y),
                                     FreeImage_GetLine(ours)) != 0;
        EXPECT_EQ(0u, differing);
        FreeImage_Unload(theirs);
        FreeImage_Unload(ours);
        FreeImage_CloseMemory(memory);
        for (const auto& entry : std::filesystem::directory_iterator(m_Temp.Path()))
            std::filesystem::remove(entry.path());
    }
    FI::UnInit();
}
