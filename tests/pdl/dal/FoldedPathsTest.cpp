// A page's content read for its text keeps its runs of path construction
// folded: the text is the whole content's, and whatever else reads or edits
// the content gets the whole list.
#include <gtest/gtest.h>

#include <string>

#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/content/VectorToken.h"
#include "tests/fuzz/DalShortcutsFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Runs of path construction before, between and after text, one inside a
// text object, one with a comment; shorter runs, a clipping path, and a
// number written oddly, which ends its run.
const char* const kContent = "q 0 0 m 1 0 l 2 0 l 3 0 l 4 0 l 5 0 l 6 0 l h f\n"
                             "BT /F1 12 Tf 20 20 Td (Hello) Tj ET\n"
                             "5 5 m 6 6 l S 0 0 10 10 re W n\n"
                             "BT /F1 12 Tf 20 40 Td [(Wor) -20 (ld)] TJ\n"
                             "7 7 m 8 8 l 1 1 l 2 2 l 3 3 l 4 4 l 5 5 l 6 6 l n ET\n"
                             "1 1 m % a comment\n 2 2 l 3 3 l 4 4 l 5 5 l 6 6 l 7 7 l 8 8 l 4 --4 l 5 5 l f Q";

// With `large`, a run of 45,001 operators after the rest makes the content
// long enough to be folded when it is read for its text.
const std::size_t kLongRun = 45001;

std::string PathsAndText(bool large = true)
{
    std::string content = kContent;
    if (large) {
        content += "\n0 0 m";
        for (std::size_t i = 1; i < kLongRun; ++i)
            content += " 1 1 l";
        content += " n";
    }
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 10 0 R "
                "/Resources << /Font << /F1 5 0 R >> >> >>")
        .Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Stream(10, "", content)
        .XRef("/Size 11 /Root 1 0 R");
    return pdf.Text();
}

class FoldedPaths : public DalTest {
protected:
    // The page's content stream as written after the first text object's
    // text is set, its content read for text first or whole.
    std::string EditedContent(bool forText)
    {
        const Document::Ptr document = OpenBytes(PathsAndText(), 0, forText ? "text.pdf" : "whole.pdf");
        const Page::Ptr page = document->GetPage(1);
        const ContentEditor::Ptr editor = forText ? page->GetTextContentEditor() : page->GetContentEditor();
        EXPECT_EQ(forText, editor->GetContent()->HasFoldedPaths());
        editor->GetTextTokens().at(0)->SetText(L"Bye");
        editor->GetContent()->Save();
        ADP::Memory::SwapablePtr<ADP::Dictionary_Page> dictionary = page->GetPageADP();
        ADP::Memory::AutoLockPtr pin(dictionary);
        return ContentStreamBytes(dictionary->Contents, false);
    }
};

// The folded operators of a list: Undocumented ones spanning their runs.
std::size_t FoldedCount(const ADP::Content::Operators& list)
{
    std::size_t count = 0;
    for (const ADP::Content::Operator* op : list)
        count += op->Type == ADP::Content::OperatorType::Undocumented && op->HasSource();
    return count;
}

TEST_F(FoldedPaths, TheTextIsTheWholeContentsAndTheRunsUnfoldIntoTheWholeList)
{
    const Document::Ptr document = OpenBytes(PathsAndText());
    Core& core = *document->DocCore;
    const Content::Ptr folded = core.GetTextContent(core.PageList().at(0));
    ASSERT_TRUE(folded->HasFoldedPaths());
    // Four runs of eight or more fold; the shorter ones stay, and so does
    // the l whose odd number is written anew.
    const Content whole(core.DocumentADP, core.PageList().at(0), 0);
    EXPECT_EQ(4u, FoldedCount(folded->OperatorList));
    EXPECT_EQ(whole.OperatorList.size() - 24u - kLongRun + 4u, folded->OperatorList.size());
    // The check of the fuzz target and the corpus, on contents of its own.
    EXPECT_EQ("", FuzzTesting::CheckFoldedPaths(*document, 1));
    // A short content is read whole also for its text.
    const Document::Ptr small = OpenBytes(PathsAndText(false), 0, "small.pdf");
    EXPECT_FALSE(small->DocCore->GetTextContent(small->DocCore->PageList().at(0))->HasFoldedPaths());
    EXPECT_EQ("", FuzzTesting::CheckFoldedPaths(*small, 1));
}

TEST_F(FoldedPaths, EverythingButTheTextSeesTheWholeList)
{
    const Document::Ptr document = OpenBytes(PathsAndText());
    const Page::Ptr page = document->GetPage(1);
    const ContentEditor::Ptr text = page->GetTextContentEditor();
    const Content::Ptr content = text->GetContent();
    ASSERT_TRUE(content->HasFoldedPaths());
    const std::size_t folded = content->OperatorList.size();
    // The text's own cuttings keep the list folded.
    EXPECT_EQ(2u, text->GetTextTokens().size());
    EXPECT_TRUE(content->HasFoldedPaths());
    // The core's content is the same one, unfolded in place: each folded
    // operator a Null one before its run.
    const ContentEditor::Ptr editor = page->GetContentEditor();
    EXPECT_EQ(content, editor->GetContent());
    EXPECT_FALSE(content->HasFoldedPaths());
    EXPECT_EQ(0u, FoldedCount(content->OperatorList));
    EXPECT_EQ(folded + 24u + kLongRun, content->OperatorList.size());
    EXPECT_EQ(6u, editor->GetVectorTokens().size());
    // The text read before the unfolding stays in place.
    EXPECT_EQ(L"Hello", text->GetTextTokens().at(0)->GetText());
}

TEST_F(FoldedPaths, AnEditOfTextReadFoldedWritesWhatTheWholeContentWrites)
{
    const std::string folded = EditedContent(true);
    EXPECT_EQ(EditedContent(false), folded);
    EXPECT_NE(std::string::npos, folded.find("5 5 m 6 6 l S 0 0 10 10 re W n")) << folded;
    EXPECT_NE(std::string::npos, folded.find("Bye")) << folded;
}

// A content read for its text lets its text go and reads it again when it
// unfolds; a page whose streams changed beneath the content, to another
// length or to the same length, reads back otherwise and leaves the content
// folded rather than unfolding it against the wrong bytes.
TEST_F(FoldedPaths, TextReadAgainOtherwiseThanLoadedIsRefused)
{
    const std::string loaded = ContentStreamBytes(
        OpenBytes(PathsAndText(), 0, "bytes.pdf")->GetPage(1)->GetPageADP()->Contents, false);
    std::string sameLength = loaded;
    sameLength[sameLength.find("Hello")] = 'J';
    for (const std::string& changed : {loaded + " n", sameLength}) {
        const Document::Ptr document = OpenBytes(PathsAndText());
        Core& core = *document->DocCore;
        const Content::Ptr content = core.GetTextContent(core.PageList().at(0));
        ASSERT_TRUE(content->HasFoldedPaths());
        Core::PageHandle page = core.PageList().at(0);
        ADP::Memory::SwapablePtr<ADP::Stream> stream(new ADP::Stream());
        core.DocumentADP.AddNewObject(stream);
        {
            ADP::Memory::AutoLockPtr pinStream(stream);
            stream->m_Data.Set(changed);
        }
        page.MarkModified();
        ADP::Memory::AutoLockPtr pin(page);
        page->Contents = stream;
        EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { content->UnfoldPaths(); }));
        EXPECT_TRUE(content->HasFoldedPaths());
        EXPECT_EQ(4u, FoldedCount(content->OperatorList));
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
