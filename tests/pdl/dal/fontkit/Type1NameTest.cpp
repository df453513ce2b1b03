// The PostScript name of a Type 1 file read from its clear text: the name
// FreeType gives for every real file at hand, and no answer for anything
// not plain, so that the face itself is asked.
#include "pdl/dal/fontkit/Type1Name.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "pdl/dal/fontkit/CMapTestSupport.h"
#include "pdl/freetype/Face.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::DAL::FontKit;
namespace fs = std::filesystem;

namespace {

// FreeType's own answer is the reference here: each .pfb is opened as a face and its PostScript
// name must equal the one Type1FontName reads from the same path.
TEST(Type1Name, EveryRealFileGivesTheNameOfItsFace)
{
    const FreeType::Library::Ptr library(new FreeType::Library);
    int files = 0;
    for (const fs::path& folder : {fs::path(CMapTesting::BuildResources()) / "Fonts", fs::path("/usr/share/fonts/X11/Type1")}) {
        std::error_code ec;
        // With the error code passed in, a folder that does not exist gives an end iterator
        // instead of throwing, so a machine without the system fonts just skips it.
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (entry.path().extension() != ".pfb")
                continue;
            SCOPED_TRACE(entry.path().string());
            const FreeType::Face face(library, entry.path().wstring());
            EXPECT_EQ(face.GetPostScriptName(), Type1FontName(entry.path().wstring()));
            ++files;
        }
    }
    // Without this floor the test would pass even if no folder held a .pfb and nothing was
    // compared.
    EXPECT_GE(files, 20);
    // Other formats and damaged segment chains give no answer.
    const fs::path sans = fs::path(CMapTesting::BuildResources()) / "Fonts" / "NimbusSans-Regular.pfb";
    const std::string bytes = CMapTesting::ReadFileBytes(sans);
    // The process id keeps test processes running at the same time from sharing the file.
    const fs::path cut = fs::temp_directory_path() / ("qvt-type1-" + std::to_string(::getpid()) + ".pfb");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    EXPECT_EQ("", Type1FontName(cut.wstring()));
    fs::remove(cut);
    EXPECT_EQ("", Type1FontName((fs::path(CMapTesting::BuildResources()) / "Fonts" / "LiberationSans-Regular.ttf").wstring()));
    EXPECT_EQ("", Type1FontName(L"/nonexistent/face.pfb"));
}

TEST(Type1Name, OnlyOnePlainNameEntryAnswers)
{
    // An empty name means no answer. In the /Notice case the nested pair and the escaped
    // parenthesis leave the string open until after its "def", so only /Real counts.
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"%!PS-AdobeFont-1.0: A\n/FontName /Abc-Bold def\ncurrentfile eexec", "Abc-Bold"},
        {"/FontName/Abc def", "Abc"},
        {"% /FontName /InComment\n/FontName /Real def", "Real"},
        {"/Notice (a /FontName /InString (nested) \\) def) readonly def /FontName /Real def", "Real"},
        {"/FontNameX /Other def", ""},
        {"/FontName /One def /FontName /Two def", ""},
        {"/FontName (AsString) def", ""},
        {"/FontName 12 def", ""},
        {"/FontName", ""},
        {"/FamilyName (Abc) def eexec /FontName /AfterEexec def", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.name, Type1FontNameInClearText(c.text)) << c.text;
}

} // namespace
