// The content-stream writer and the object-level operator: the exact bytes
// written, and inline images that read back with the same data.
#include <gtest/gtest.h>

#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/cos/content/ContentTestSupport.h"

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS::Testing;
using COS::Content::Operator;

namespace {

class ContentWriter : public DocumentTest {};

TEST_F(ContentWriter, WritesOneLineWithOneSpaceAfterEveryToken)
{
    Operator q, cm, tf, tj, doOp, erased;
    q.Make_q();
    cm.Make_cm(1, 0, 0, 1, 72, 720.5);
    tf.Make_Tf("F1", 12);
    tj.Make_Tj("a(b)\\c\nd\r");
    doOp.Make_Do("Im 1");
    EXPECT_EQ(Write({q, cm, tf, tj, doOp, erased}),
              "q 1 0 0 1 72 720.5 cm /F1 12 Tf (a\\(b\\)\\\\c\\nd\\r) Tj /Im#201 Do  ");
    EXPECT_EQ(Write(Tokenize("[(A) -120 (B)] TJ")), "[ (A) -120 (B) ] TJ ");
    // PDF 1.1 names cannot escape the space.
    EXPECT_EQ(LastCode([&] { Write({doOp}, 1); }), Code(ERR_PDF_SYNTAX));
}

TEST_F(ContentWriter, BuildersReplaceTheWholeOperator)
{
    Operator op;
    op.Make_cm(1, 0, 0, 1, 0, 0);
    op.Make_Tr(-1);
    EXPECT_EQ(Describe(op), "Tr: -1");
    op.Make_DoubleQuote(1, 0.25, "x");
    EXPECT_EQ(Describe(op), "\": 1 0.25 (x)");
    EXPECT_EQ(LastCode([&] { op.Make_Tf("", 1); }), Code(ERR_WRONG_PARAM));
    EXPECT_EQ(Describe(op), "\": 1 0.25 (x)");

    // Copies are deep; assigning an operator to itself keeps it.
    Operator array = Tokenize("[1 2] d0")[0];
    Operator copy(array);
    copy.Operands[0]->array.PushBack(COS::ObjectPtr(new COS::Object(3ll)));
    EXPECT_EQ(array.Operands[0]->array.Size(), 2u);
    Operator& self = copy;
    copy = self;
    EXPECT_EQ(copy.Operands[0]->array.Size(), 3u);
}

TEST_F(ContentWriter, InlineImagesReadBackWithTheSameData)
{
    // Text data takes the separators written around it into its own
    // white space once; from then on nothing changes.
    struct Case {
        const char* dictionary;
        std::string data;
        const char* written;
        std::string read;
    };
    const std::string binary("\x00\xff\n \r", 5);
    const Case cases[] = {
        {"<< /W 5 /H 1 /BPC 8 /CS /G >>", binary, "BI /W 5 /H 1 /BPC 8 /CS /G ID ", binary},
        {"<< /F /AHx >>", "00ff>", "BI /F /AHx ID 00ff>\nEI ", " 00ff>\n"},
        {"<< /F [/A85 /Fl] >>", "\n!!~>\n", "BI /F [ /A85 /Fl ] ID\n!!~>\nEI ", "\n!!~>\n"},
        {"<< /F [/Fl /AHx] >>", "x\n", "BI /F [ /Fl /AHx ] ID x\n\nEI ", "x\n"},
        // Text data ending in EI: white space after it would end the image.
        {"<< /F /AHx >>", " 00EI", "BI /F /AHx ID 00EIEI ", " 00EI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dictionary);
        std::vector<Operator> image{InlineImage(c.dictionary, c.data)};
        std::string bytes = Write(image);
        EXPECT_EQ(bytes.compare(0, std::string(c.written).size(), c.written), 0) << bytes;
        // Three cycles: nothing is lost or added after the first.
        for (int cycle = 0; cycle < 3; ++cycle) {
            image = Tokenize(bytes);
            ASSERT_EQ(image.size(), 1u);
            EXPECT_EQ(image[0].Operands[1]->text, c.read);
            const std::string again = Write(image);
            if (cycle > 0) {
                EXPECT_EQ(again, bytes);
            }
            bytes = again;
        }
    }
}

TEST_F(ContentWriter, RefusesMalformedInlineImagesAndNullOperands)
{
    Operator image = InlineImage("<< /F 3 >>", "x");
    EXPECT_EQ(LastCode([&] { Write({image}); }), Code(ERR_PDF_SYNTAX));
    image.Operands.pop_back();
    EXPECT_EQ(LastCode([&] { Write({image}); }), Code(ERR_WRONG_PARAM));
    Operator withNull;
    withNull.Name = "Tj";
    withNull.Operands.push_back(COS::ObjectPtr());
    EXPECT_EQ(LastCode([&] { Write({withNull}); }), Code(ERR_INCONSISTENCY));
    EXPECT_EQ(LastCode([] { COS::Content::Writer(IO::Stream::Ptr(), 7); }), Code(ERR_WRONG_PARAM));
}

} // namespace
