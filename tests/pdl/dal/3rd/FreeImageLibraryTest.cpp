// The image-file library opened at run time: a file that is missing or is
// not the library fails every use with a missing resource naming it, and a
// stop followed by a use starts the library again.
#include <gtest/gtest.h>

#include <cstring>

#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/dal/3rd/FreeImageLibrary.h"
#include "pdl/ErrorCodes.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
namespace FI = Talvorennick::PDL::_3rd::FreeImage;

TEST(FreeImageLibrary, FilesThatCannotServeFailEveryUse)
{
    struct Case {
        const char* file;
        const wchar_t* named; // in the entry's second value
    };
    // A name nowhere on the search path, and a library without the functions.
    const Case cases[] = {{"libqvt-no-such-image-library.so.3", L"libqvt-no-such-image-library.so.3"},
                          {"libz.so.1", L"libz.so.1: FreeImage_Initialise"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FI::Loader loader(c.file);
        for (int use = 0; use < 2; ++use) {
            const CEL::Errors errors = COS::Testing::ErrorsOf([&] { loader.Get(); });
            ASSERT_EQ(1u, errors.size());
            EXPECT_EQ(GetErrorCodeString(ERR_MISSING_RESOURCE), errors.back().GetCode());
            EXPECT_EQ(std::wstring(c.file, c.file + std::strlen(c.file)), errors.back().GetData(0));
            EXPECT_NE(std::wstring::npos, errors.back().GetData(1).find(c.named)) << errors.back().GetData(1);
        }
        loader.Stop();
    }
}

TEST(FreeImageLibrary, StartsAgainAfterAStop)
{
    FI::Loader loader(FI::kLibraryFileName);
    const FI::Api& api = loader.Get();
    EXPECT_EQ(&api, &loader.Get());
    loader.Stop();
    loader.Stop();
    const FI::Bitmap bitmap(loader.Get(), loader.Get().AllocateT(FIT_BITMAP, 3, 2, 24, 0, 0, 0));
    ASSERT_TRUE(bitmap.Get());
    EXPECT_EQ(3u, api.GetWidth(bitmap.Get()));
    EXPECT_EQ(FIF_PNG, api.GetFIFFromFilename("a.png"));
    loader.Stop();
}
