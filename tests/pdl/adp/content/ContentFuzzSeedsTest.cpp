// Every seed of the content fuzz target behaves as the target requires:
// loading fails with CEL::Errors, or the saved content is stable.
#include <gtest/gtest.h>

#include <dirent.h>

#include "pdl/adp/AdpTestSupport.h"
#include "pdl/cos/DocumentTestSupport.h"
#include "tests/fuzz/ContentFuzzSupport.h"

using namespace Talvorennick::PDL;

namespace {

class ContentFuzzSeeds : public ADP::Testing::AdpTest {};

TEST_F(ContentFuzzSeeds, LoadOrFailCleanlyAndSaveStably)
{
    const std::string directory = std::string(QVT_TEST_DATA_DIR) + "/../fuzz/corpus/content/";
    DIR* dir = opendir(directory.c_str());
    ASSERT_NE(nullptr, dir);
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.')
            names.push_back(entry->d_name);
    closedir(dir);
    ASSERT_GE(names.size(), 10u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string bytes = COS::Testing::ReadFile(directory + name);
        EXPECT_EQ(ADP::Testing::RunContentFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                    bytes.size()),
                  "");
    }
}

} // namespace
