// Runs the C program of doc_check.c and judges the files it writes.
#include <gtest/gtest.h>

#include "DocTestSupport.h"

extern "C" int QvtDocCheckRun(const char* dir, const char* sourcePdf);

using namespace QvtTest;

class DocCheck : public DocTest {};

TEST_F(DocCheck, ACProgramMakesEditsAndSavesDocuments)
{
    ASSERT_EQ(QvtDocCheckRun(m_Dir.c_str(), PotatoFile().c_str()), 0);
    for (const char* name : {"made.pdf", "copied.pdf"}) {
        const std::string path = Scratch(name);
        EXPECT_TRUE(QpdfAccepts(path)) << name;
        EXPECT_EQ(QpdfPages(path), 3) << name;
        // The moved copy of potato 2 first, then the other two copies.
        EXPECT_EQ(PageTexts(path), (std::vector<std::string>{"Potato 2", "Potato 0", "Potato 1"})) << name;
        EXPECT_EQ(PdfInfo(path, "Title"), "Made in C");
    }
}
