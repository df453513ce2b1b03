// The files of ../shared/corpus-faults whose fonts lost or garbled their
// text: a CIDFont without /Type, a /DescendantFonts of [null], a ToUnicode
// map and a font program whose Flate data breaks off, a damaged embedded
// encoding CMap, an Identity font shown by a substitute, CIDSystemInfo
// strings that are not ASCII. Page 1 of each reads the words pdftotext reads
// and draws as MuPDF and poppler draw it. The fixtures of the same causes
// are in fontkit/FontRepairsTest.cpp.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <vector>

#include <boost/make_shared.hpp>

#include "CEL/TextConversion.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/rendering/PeerSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace {

// The characters of UTF-8 text but white space, with their repeats: CJK
// text has no spaces between words, and the two readers cut lines apart
// differently.
typedef std::map<std::string, int> Characters;

Characters CharactersOf(const std::string& text)
{
    Characters characters;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
            ++length;
        if (!std::isspace(static_cast<unsigned char>(text[i])))
            ++characters[text.substr(i, length)];
        i += length;
    }
    return characters;
}

struct FontFault {
    const char* file;
    // Text the fault lost or garbled, which our text objects hold (UTF-8).
    std::vector<std::string> text;
    // Whether reading the page reports the damage it repaired.
    bool warned;
};

void PrintTo(const FontFault& fault, std::ostream* out) { *out << fault.file; }

const FontFault kFaults[] = {
    {"pdfjs-issue7544.pdf", {"Testing PDF Conversion"}, true},
    {"pdfjs-issue12823.pdf", {"\u26F3", "\u2B50"}, true},
    {"pdfjs-issue11651.pdf", {"Hello", "world", "Test"}, true},
    // pdftotext reads nothing here (the collection is unknown to it); MuPDF
    // reads the text as we do.
    {"pdfjs-issue4402_reduced.pdf", {"KEY INVESTOR INFORMATION"}, true},
    // Nothing is damaged: the substitute only has to show the right glyphs.
    {"pdfjs-issue20065.pdf", {"Hello World"}, false},
    {"pminer-issue-00352-hash-twos-complement.pdf", {"Jennifer Ginn"}, true},
};

class FontFaultPeers : public PeerTest, public ::testing::WithParamInterface<FontFault> {
protected:
    // The file opened with the empty user password, which the encrypted
    // one needs.
    Document::Ptr Open(const std::string& path)
    {
        return Document::Ptr(new Document(FileStream(path, false, true),
                                          boost::make_shared<COS::StandardSecurityHandler>(""), DocumentOptions(),
                                          nullptr));
    }
    // The text of page 1's text objects, one a line.
    std::string OurText(const std::string& path)
    {
        const Core::Ptr core = Open(path)->DocCore;
        const ContentEditor editor(core, core->GetContent(core->PageList().at(0)));
        std::string text;
        for (const ContentEditor::TextTokenPtr& token : editor.GetTextTokens()) {
            std::string utf8;
            CEL::WStrToU8Sys(token->GetText(), utf8);
            text += utf8 + "\n";
        }
        return text;
    }
};

TEST_P(FontFaultPeers, ReadTheTextOfThePeersAndDrawAsThey)
{
    const std::string path = COS::Testing::CorpusFaultFile(GetParam().file);
    if (path.empty())
        GTEST_SKIP() << "no " << GetParam().file << " (../shared/corpus-faults: "
                     << COS::Testing::CorpusFaultsDirectory() << ")";
    m_Log.m_Warnings.clear();
    const std::string text = OurText(path);
    EXPECT_EQ(GetParam().warned, !m_Log.m_Warnings.empty());
    for (const std::string& piece : GetParam().text)
        EXPECT_NE(std::string::npos, text.find(piece)) << piece << " not in " << text;

    std::string peerText = DAL::Testing::RunCommand("pdftotext -q -f 1 -l 1 " + Quoted(path) + " - 2>/dev/null");
    if (CharactersOf(peerText).empty())
        peerText = DAL::Testing::RunCommand("mutool draw -q -F txt -o - " + Quoted(path) + " 1 2>/dev/null");
    const Characters ours = CharactersOf(text), peer = CharactersOf(peerText);
    int common = 0, total = 0;
    for (const auto& character : peer) {
        total += character.second;
        const auto found = ours.find(character.first);
        if (found != ours.end())
            common += std::min(character.second, found->second);
    }
    ASSERT_GT(total, 0);
    EXPECT_GE(double(common) / total, 0.95) << common << " of the peer's " << total << " characters";
    Check(GetParam().file, Open(path), path, 1, Renderer::Options());
}

INSTANTIATE_TEST_SUITE_P(Files, FontFaultPeers, ::testing::ValuesIn(kFaults));

} // namespace
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
