// A page's text objects read a window at a time: each window is the slice
// of the whole list, whether it goes on from where the last one ended or
// starts afresh, and after an edit of the list between windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdl/dal/Content.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/content/TextToken.h"
#include "tests/fuzz/DalShortcutsFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Text before any font (not listed), text objects of one and of several
// operators, a Bates number (not listed) and text after it, an image and a
// path between them.
const char* const kContent = "BT 10 10 Td (no font) Tj ET\n"
                             "BT /F1 12 Tf 10 20 Td (one) Tj 0 -14 Td (two) Tj [(th) -20 (ree)] TJ ET\n"
                             "0 0 m 5 5 l S\n"
                             "q /PDL::BatesNumber BMC BT /F1 8 Tf 5 5 Td (BATES-1) Tj ET EMC Q\n"
                             "q 10 0 0 10 0 0 cm /Im1 Do Q\n"
                             "BT /F1 10 Tf 30 60 Td (four) Tj (five) Tj ET\n"
                             "BT /F1 10 Tf 30 80 Td (six) Tj ET";

class TextWindows : public DalTest {
protected:
    Document::Ptr Open(bool blocks)
    {
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 10 0 R "
                    "/Resources << /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R >> >> >>")
            .Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
            .Stream(6, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                    "x")
            .Stream(10, "", kContent)
            .XRef("/Size 11 /Root 1 0 R");
        const std::string path = FilePath(blocks ? "blocks.pdf" : "tokens.pdf");
        WriteFile(path, pdf.Text());
        DocumentOptions options;
        options.TextAsBlocks = blocks;
        return Document::Ptr(new Document(FileStream(path, false, false), COS::SecurityHandler::Ptr(), options, nullptr));
    }

    // The anchors of the page's whole text list, of tokens or blocks.
    static std::vector<ContentEditor::TokenPtr> Whole(const ContentEditor& editor)
    {
        std::vector<ContentEditor::TokenPtr> all;
        for (const ContentEditor::TextTokenPtr& token : editor.GetTextTokens())
            all.push_back(token);
        for (const ContentEditor::TextBlockPtr& block : editor.GetTextBlocks())
            all.push_back(block);
        return all;
    }
};

TEST_F(TextWindows, EveryWindowIsTheSliceOfTheWholeList)
{
    for (const bool blocks : {false, true}) {
        SCOPED_TRACE(blocks ? "blocks" : "tokens");
        const Document::Ptr document = Open(blocks);
        EXPECT_EQ("", FuzzTesting::CheckTextWindows(*document, 1));
        // The listed text: the Bates number and the text before any font
        // are left out, in windows as in the whole list.
        const ContentEditor::Ptr editor = document->GetPage(1)->GetTextContentEditor();
        const std::vector<ContentEditor::TokenPtr> all = Whole(*editor);
        ASSERT_EQ(blocks ? 3u : 6u, all.size());
        const std::vector<ContentEditor::TokenPtr> tail = editor->GetTextWindow(all.size() - 2, 5);
        ASSERT_EQ(2u, tail.size());
        EXPECT_EQ(L"six", static_cast<TextObject&>(*tail[1]).GetText());
        EXPECT_TRUE(editor->GetTextWindow(all.size(), 1).empty());
        EXPECT_TRUE(editor->GetTextWindow(0, 0).empty());
    }
}

// An edit between two windows changes the list the next window is cut
// from: it is the slice of the list as edited, not the place the last
// window ended.
TEST_F(TextWindows, AWindowAfterAnEditIsCutFromTheEditedList)
{
    const Document::Ptr document = Open(false);
    const ContentEditor::Ptr editor = document->GetPage(1)->GetTextContentEditor();
    const std::vector<ContentEditor::TokenPtr> first = editor->GetTextWindow(0, 2);
    ASSERT_EQ(2u, first.size());
    // A new text object before the second one shifts the rest by one.
    editor->GetContent()->UnfoldPaths();
    const ContentEditor::TextTokenPtr added = editor->AddTextToken(
        first[1], boost::static_pointer_cast<TextToken>(first[0])->GetFont(), 10, PDL::MatrixOC2US(1, 0, 0, 1, 50, 50));
    added->SetText(L"added");
    const std::vector<ContentEditor::TokenPtr> all = Whole(*editor);
    ASSERT_EQ(7u, all.size());
    for (std::size_t i = 2; i < all.size(); ++i) {
        const std::vector<ContentEditor::TokenPtr> window = editor->GetTextWindow(i, 1);
        ASSERT_EQ(1u, window.size());
        EXPECT_EQ(all[i]->GetAnchor(), window[0]->GetAnchor()) << i;
    }
    EXPECT_EQ(added->GetAnchor(), editor->GetTextWindow(1, 1).at(0)->GetAnchor());
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
