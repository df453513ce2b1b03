// Replays the seed corpus of the JBIG2 and JPEG 2000 fuzz target; every seed
// but the cut-short and refused ones decodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CodecKitTestSupport.h"
#include "tests/fuzz/CodecKitFuzzSupport.h"

namespace QVT_UNITY_ID {
namespace Testing = Talvorennick::PDL::Testing;

using namespace Talvorennick::PDL;

namespace {

class CodecKitFuzzSeeds : public Testing::CodecKitTest {};

TEST_F(CodecKitFuzzSeeds, EverySeedHoldsTheTargetsChecks)
{
    const std::filesystem::path dir =
        std::filesystem::path(QVT_TEST_DATA_DIR) / ".." / "fuzz" / "corpus" / "codeckit";
    size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ("", COS::Testing::RunCodecKitFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                          bytes.size()));
        // The seeds made from valid images decode; those named for a crash,
        // a cut or a refusal (data that asks for more than its image) need not.
        if (name.find("crash") == std::string::npos && name.find("cut") == std::string::npos &&
            name.find("refused") == std::string::npos) {
            std::string data = bytes.substr(1);
            COS::ObjectPtr image = Testing::Parse("<< /Width 1 /Height 1 >>");
            const std::string failure = Testing::FailureOf([&] {
                if (bytes[0] & 1)
                    COS::Filter::JPXDecode(data, *image, nullptr);
                else
                    COS::Filter::JBIG2Decode(data, COS::ConstObjectPtr(), nullptr, false, 7);
            });
            // A JPEG 2000 seed reaches the size check, which 1 × 1 fails.
            EXPECT_EQ(bytes[0] & 1 ? "PDL::ERR_PDF_OBJECT_DAMAGED" : "", failure);
        }
        ++seeds;
    }
    EXPECT_GT(seeds, 0u);
}

} // namespace

} // namespace QVT_UNITY_ID
