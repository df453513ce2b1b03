// The content of every page of every corpus file loads outside strict mode,
// and content saved from a loaded list loads and saves again to the same
// bytes.
#include <gtest/gtest.h>

#include <iostream>

#include "CEL/TextConversion.h"
#include "pdl/adp/content/PageContentSupport.h"
#include "pdl/adp/content/TypedContentSupport.h"
#include "pdl/cos/CorpusSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using COS::Testing::CorpusFile;

namespace {

// Adds nothing of its own; opening and loading are done by the support functions.
class CorpusContent : public AdpTest {};

TEST_F(CorpusContent, EveryPageLoadsAndSavesStably)
{
    const std::vector<CorpusFile> files = COS::Testing::ListCorpus();
    // Without a corpus the test is skipped, because the page count at the end could not be met.
    if (files.empty())
        GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
    std::size_t pages = 0, operators = 0, unreadable = 0;
    for (const CorpusFile& file : files) {
        // Files that are allowed not to open are passed over, so any failure to open below is a
        // real one.
        if (COS::Testing::MayFailToOpen(file))
            continue;
        SCOPED_TRACE(file.name);
        std::unique_ptr<ADP::Document> document;
        try {
            document = OpenBytes(COS::Testing::ReadFile(file.path),
                                 file.password.bytes);
        } catch (const CEL::Errors& e) {
            // A file that fails is recorded and the loop goes on, so one run reports every bad
            // file.
            ADD_FAILURE() << CEL::ToStr(e.Print(true), '?');
            continue;
        }
        // Loading and saving both take the document's own version, so that the two sides of the
        // comparison work under the same rules.
        const PDFVersion version = document->GetFormat().Version;
        for (const PageContent& page : PageContents(*document)) {
            if (!page.readable) {
                ++unreadable;
                continue;
            }
            // Counted before loading, so a page that fails to load still counts towards the
            // minimum.
            ++pages;
            SCOPED_TRACE("page " + std::to_string(page.reference->id.objNo));
            // Catching inside the page loop keeps one bad page from hiding the pages after it.
            try {
                ADP::Content::Operators list;
                LoadText(page.data, list, version);
                operators += list.size();
                // The first save may differ from the page's own bytes; only the text saved from it
                // is held to stay the same.
                const std::string saved = SaveText(list, version);
                ADP::Content::Operators again;
                LoadText(saved, again, version);
                EXPECT_EQ(again.size(), list.size());
                // Comparing inside EXPECT_TRUE keeps two whole page contents out of the failure
                // message.
                EXPECT_TRUE(SaveText(again, version) == saved);
            } catch (const CEL::Errors& e) {
                ADD_FAILURE() << CEL::ToStr(e.Print(true), '?');
            }
        }
    }
    // Guards against passing with little or nothing read, for example when most files are skipped.
    EXPECT_GT(pages, 300u);
    std::cout << pages << " pages, " << operators << " operators, " << unreadable
              << " pages whose content streams do not decode\n";
}

} // namespace
