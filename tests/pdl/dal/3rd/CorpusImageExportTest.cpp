// Gray and RGB images of corpus files, exported as PNG through the document
// image, give the pixels pdfimages -png gives for the same images.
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
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Image.h"

using namespace Talvorennick::PDL;

// The document layer started, for opening documents.
using CorpusImageExport = DAL::Testing::DalTest;

TEST_F(CorpusImageExport, PngEqualsPdfimages)
{
    struct Case {
        const char* file;
        COS::ObjNo object;
        int number; // in pdfimages' list
    };
    const Case cases[] = {{"pdfium-tagged-table.pdf", 6, 0},
                          {"qpdf-inline-images.pdf", 6, 1},
                          {"qpdf-inline-images.pdf", 8, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path path = std::filesystem::path(COS::Testing::kCorpusDir) / c.file;
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        DAL::Document::Ptr document = OpenBytes(bytes);
        const DAL::Core::Ptr core = document->GetCore();
        const DAL::Image image(core, ADP::Stream_XObject_Image::Create(core->DocumentADP,
                                                                       ADP::Testing::Ref(c.object), true));
        ASSERT_EQ(8, image.GetBPC());
        const MemoryObject png = image.Export(DAL::BitmapFormat::PNG);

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
}
