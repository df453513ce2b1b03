// The document information dictionary and the metadata stream.
#include "pdl/adp/Date.h"
#include "pdl/adp/DocumentLevelSupport.h"
#include "pdl/adp/catalog/Dictionary_DocumentInformation.h"
#include "pdl/adp/catalog/Stream_Metadata.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_DocumentInformation;

namespace {

class DocumentInformation : public TypedValuesTest {};

TEST_F(DocumentInformation, TextsDatesAndTrapping)
{
    const Dictionary_DocumentInformation info(
        Doc(), Obj("<< /Title (Report) /Author <FEFF00C9006D0069006C0065> /Trapped /False "
                   "/CreationDate (D:20200101120000Z) /ModDate 15 0 R >>"));
    EXPECT_EQ(info.Title.m_Value, u"Report");
    EXPECT_EQ(info.Author.m_Value, u"\u00C9mile");
    EXPECT_EQ(info.trapped, Dictionary_DocumentInformation::Trapped::False);
    ASSERT_FALSE(info.CreationDate.IsEmpty());
    EXPECT_EQ(info.CreationDate->m_Year, 2020);
    EXPECT_TRUE(info.ModDate.IsIndirect());

    ExpectRoundTrips<Dictionary_DocumentInformation>(
        Doc(),
        {
            // Members in their order, then every key the class does not
            // model, in the order read.
            {"<< /CustomKey (x) /Trapped /True /Title (Report) /Producer (p) >>",
             "<< /Title (Report) /Producer (p) /Trapped /True /CustomKey (x) >>"},
            // A text read and not changed is written as its bytes: UTF-16 of
            // characters PDFDocEncoding has, UTF-8 behind its byte-order mark,
            // UTF-16LE, bytes PDFDocEncoding leaves undefined.
            {"<< /Title <FEFF0041> >>", "<< /Title <FEFF0041> >>"},
            {"<< /Title <EFBBBF41C3A9> /Author <FFFE41004200> /Subject (A\\237B\\000) >>",
             "<< /Title <EFBBBF41C3A9> /Author <FFFE41004200> /Subject <41 9F 42 00> >>"},
            // An empty text reads as no text; the empty string is kept.
            {"<< /Title () >>", "<< /Title () >>"},
            // What the members cannot take stays as read: /Trapped /Unknown
            // or a boolean, a date without "D:", UTF-16 of odd length.
            {"<< /Trapped /Unknown >>", "<< /Trapped /Unknown >>"},
            {"<< /Trapped true >>", "<< /Trapped true >>"},
            {"<< /CreationDate (2020-01-01) >>", "<< /CreationDate (2020-01-01) >>"},
            {"<< /Subject <FEFF00> /Keywords 5 >>", "<< /Subject <FEFF00> /Keywords 5 >>"},
            {"<< /ModDate 15 0 R >>", "<< /ModDate 15 0 R >>"},
        });
    EXPECT_EQ(LastCode([&] { Dictionary_DocumentInformation(Doc(), Obj("[1]")); }), "PDL::ERR_PDF_SYNTAX");
}

// The reader skips the bytes of a hexadecimal string that are not digits,
// and says so through the warning hook; the other entries are untouched.
TEST_F(DocumentInformation, ADamagedEntryReadsWithoutItsNonDigitsAndAWarning)
{
    m_Warnings.codes.clear();
    const Dictionary_DocumentInformation info(Doc(), Obj("<< /Title (t) /Author <4G1 42> /Subject (s) >>"));
    EXPECT_EQ(info.Title.m_Value, u"t");
    EXPECT_EQ(info.Author.m_Value, u"AB");
    EXPECT_EQ(info.Subject.m_Value, u"s");
    EXPECT_EQ(m_Warnings.codes, (std::vector<std::string>{"PDL::ERR_PDF_SYNTAX"}));
}

TEST_F(DocumentInformation, EditsKeepTheKeysTheClassDoesNotModel)
{
    Dictionary_DocumentInformation info(Doc(), Obj("<< /Title (Old) /Trapped /Unknown /Company (ACME) >>"));
    info.Title.m_Value = u"\u4E2D";
    info.trapped = Dictionary_DocumentInformation::Trapped::True;
    info.Keywords.m_Value = u"k";
    EXPECT_EQ(Text(info.SaveSerialize()),
              Canon("<< /Title <FEFF4E2D> /Keywords (k) /Trapped /True /Company (ACME) >>"));
    info.Title.m_Value.clear();
    EXPECT_EQ(Text(info.SaveSerialize()), Canon("<< /Keywords (k) /Trapped /True /Company (ACME) >>"));
    // A value outside the enumeration writes nothing.
    Dictionary_DocumentInformation made;
    made.trapped = static_cast<Dictionary_DocumentInformation::Trapped>(7);
    EXPECT_EQ(Text(made.SaveSerialize()), "<< >>");
}

TEST_F(DocumentInformation, MetadataStreams)
{
    const COS::ConstObjectPtr stream = StreamObj("<< /Length 6 /Subtype /XML /Type /Metadata >>", "<x/>\r\n");
    ADP::Stream_MetadataPtr metadata = ADP::Stream_Metadata::Create(Doc(), stream, false);
    ASSERT_FALSE(metadata.IsEmpty());
    EXPECT_EQ(Text(metadata->SaveSerialize()), "<< /Type /Metadata /Subtype /XML >> stream(<x/>\r\n)");

    struct Case {
        const char* dictionary;
        const char* parsed; // the parser's code, "" when it reads
    };
    const Case cases[] = {
        {"<< /Type /Metadata >>", "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"<< /Subtype /XML >>", "PDL::ERR_PDF_OBJECT_DAMAGED"},
        {"<< /Type /Metadata /Subtype /Text >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /Type /XObject /Subtype /XML >>", "PDL::ERR_PDF_SYNTAX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dictionary);
        const COS::ConstObjectPtr wrong = StreamObj(c.dictionary, "abc");
        EXPECT_TRUE(ADP::Stream_Metadata::Create(Doc(), wrong, false).IsEmpty());
        EXPECT_EQ(LastCode([&] { ADP::Stream_Metadata(Doc(), wrong); }), c.parsed);
    }
    EXPECT_TRUE(ADP::Stream_Metadata::Create(Doc(), Obj("<< /Type /Metadata /Subtype /XML >>"), false).IsEmpty());
}

} // namespace
