// File specifications, related files, embedded file streams with their
// parameters, and portable collections.
#include "pdl/adp/Arrays.h"
#include "pdl/adp/DocumentLevelSupport.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/files/Dictionary_Collection.h"
#include "pdl/adp/files/Dictionary_CollectionField.h"
#include "pdl/adp/files/Dictionary_CollectionSchema.h"
#include "pdl/adp/files/Dictionary_CollectionSort.h"
#include "pdl/adp/files/Dictionary_EmbeddedFileParameter.h"
#include "pdl/adp/files/Dictionary_EmbeddedFileStreams.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/files/Dictionary_MacOS_FileInformation.h"
#include "pdl/adp/files/Dictionary_RelatedFiles.h"
#include "pdl/adp/files/Stream_File.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_FileSpecification;

namespace {

// The tests parse PDF text into typed objects, write these back with SaveSerialize and compare the
// text, so the expected strings fix the order of the keys as well as their values. Each pair given
// to ExpectRoundTrips is the text to read and the text to be written, or the error code that
// reading must end in. References such as 14 0 R point into the document returned by Doc(), which
// the tests share.
class FileSpecification : public TypedValuesTest {};

TEST_F(FileSpecification, NamesIdentifiersAndDescription)
{
    // /Type /F is accepted here and /FileSpec in the table below, while writing uses /Filespec
    // whatever was read. The bytes FEFF in front of /UF mark UTF-16BE text, so 4E2D after them is
    // a single character.
    const Dictionary_FileSpecification spec(
        Doc(), Obj("<< /Type /F /F <E9> /UF <FEFF4E2D> /ID [(a) (b)] /V true /Desc (d) /EF 10 0 R >>"));
    EXPECT_EQ(spec.F, "\xE9");
    EXPECT_EQ(spec.UF.m_Value, u"\u4E2D");
    EXPECT_EQ(spec.ID[1], "b");
    EXPECT_TRUE(spec.V);
    EXPECT_TRUE(spec.EF.IsIndirect());

    // Written order does not follow read order: /UF before /F comes back as /F, /UF. A /V of false
    // is left out when written, and /Type is added where it was missing.
    ExpectRoundTrips<Dictionary_FileSpecification>(
        Doc(),
        {
            {"<< >>", "<< /Type /Filespec >>"},
            {"<< /Type /FileSpec /UF <FEFF0041> /F (a) >>", "<< /Type /Filespec /F (a) /UF <FEFF0041> >>"},
            {"<< /FS /URL /F (http://x/) /V false >>", "<< /Type /Filespec /FS /URL /F (http://x/) >>"},
            {"<< /ID [() (2)] /Unix (u) /Mac (m) /DOS (d) >>",
             "<< /Type /Filespec /DOS (d) /Mac (m) /Unix (u) /ID [() (2)] >>"},
            // Kept as read: identifiers that are no pair of strings, a broken
            // text, a volatile flag that is no boolean, the collection item.
            {"<< /ID [(1)] /UF <FEFF00> /V 1 /CI 9 0 R >>", "<< /Type /Filespec /UF <FEFF00> /ID [(1)] /V 1 /CI 9 0 R >>"},
            {"<< /EF << /F 14 0 R /UF 14 0 R >> /RF << /F 9 0 R >> >>",
             "<< /Type /Filespec /EF << /F 14 0 R /UF 14 0 R >> /RF << /F 9 0 R >> >>"},
            {"<< /Type /EmbeddedFile >>", "PDL::ERR_PDF_SYNTAX"},
        });
    // Create answers a wrong /Type or a value that is no dictionary with an empty pointer, where
    // the table above expects ERR_PDF_SYNTAX for the same wrong /Type. With true as the last
    // argument the object behind the reference is checked too.
    EXPECT_TRUE(Dictionary_FileSpecification::Create(Doc(), Obj("<< /Type /EmbeddedFile >>"), false).IsEmpty());
    EXPECT_TRUE(Dictionary_FileSpecification::Create(Doc(), Obj("(file.txt)"), false).IsEmpty());
    EXPECT_TRUE(Dictionary_FileSpecification::Create(Doc(), Obj("10 0 R"), true).IsEmpty()); // /Type /Catalog

    // A new one, as the attachments make it.
    Dictionary_FileSpecification made;
    made.F = "a.txt";
    made.UF.m_Value = u"a.txt";
    // An empty first identifier must not suppress the entry, because the second one would then
    // lose its position: the pair is written as [() (x)].
    made.ID = {"", "x"};
    EXPECT_EQ(Text(made.SaveSerialize()), Canon("<< /Type /Filespec /F (a.txt) /UF (a.txt) /ID [() (x)] >>"));
}

TEST_F(FileSpecification, RelatedFilesKeepEveryPosition)
{
    const ADP::Dictionary_RelatedFiles related(Doc(), Obj("<< /F [(a) 14 0 R 42] /DOS [] >>"));
    ASSERT_FALSE(related.F.IsEmpty());
    // This is a reference into the array that related owns, so it is usable only while related
    // lives.
    const auto& items = *related.F.operator->();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[0].ObjectA.IsEmpty());
    EXPECT_FALSE(items[1].ObjectB.IsEmpty());
    // The 42 is neither a string nor a stream reference, yet it takes up index 2 with nothing set.
    // Names and streams alternate in this array, so dropping an item would pair later names with
    // the wrong streams.
    EXPECT_TRUE(items[2].NoneSet());
    EXPECT_EQ(Text(related.SaveSerialize()), Canon("<< /F [(a) 14 0 R 42] /DOS [] >>"));
    // An entry that was never set is not written, while the empty /DOS array above is, so absent
    // and empty stay distinct.
    EXPECT_EQ(Text(ADP::Dictionary_RelatedFiles().SaveSerialize()), "<< >>");
}

TEST_F(FileSpecification, EmbeddedFileStreamsAndTheirParameters)
{
    // In a PDF name #2F is the escape for a slash, so the subtype reads as text/plain. The
    // expected text below shows it decoded, has /Type added and carries no /Length.
    const COS::ConstObjectPtr data =
        StreamObj("<< /Length 3 /Subtype /text#2Fplain /Params << /Size 3 >> >>", "abc");
    ADP::Stream_FilePtr file = ADP::Stream_File::Create(Doc(), data, false);
    ASSERT_FALSE(file.IsEmpty());
    EXPECT_EQ(file->Subtype->m_Value, "text/plain");
    EXPECT_EQ(Text(file->SaveSerialize()),
              "<< /Type /EmbeddedFile /Subtype /text/plain /Params << /Size 3 >> >> stream(abc)");

    const COS::ConstObjectPtr xobject = StreamObj("<< /Type /XObject >>", "abc");
    EXPECT_TRUE(ADP::Stream_File::Create(Doc(), xobject, false).IsEmpty());
    // The same stream that Create turns down quietly makes the constructor throw, so callers who
    // are unsure of the type use Create.
    EXPECT_EQ(LastCode([&] { ADP::Stream_File(Doc(), xobject); }), "PDL::ERR_PDF_SYNTAX");
    // A fitting /Type is not enough: a dictionary without stream data is no embedded file.
    EXPECT_TRUE(ADP::Stream_File::Create(Doc(), Obj("<< /Type /EmbeddedFile >>"), false).IsEmpty());
    EXPECT_FALSE(ADP::Stream_File::Create(Doc(), Obj("14 0 R"), true).IsEmpty());

    ExpectRoundTrips<ADP::Dictionary_EmbeddedFileParameter>(
        Doc(), {
                   {"<< /Size 1024 >>", "<< /Size 1024 >>"},
                   // A date without "D:" is kept as read, in its member's place.
                   {"<< /CheckSum <00FF> /ModDate (D:20200102030405Z) /CreationDate (2020) /Mac << /Creator 5 >> >>",
                    "<< /CreationDate (2020) /ModDate (D:20200102030405Z) /Mac << /Creator 5 >> /CheckSum <00FF> >>"},
               });
    // Two keys naming one stream write two references to it; a dictionary
    // where a stream belongs is kept as read.
    ExpectRoundTrips<ADP::Dictionary_EmbeddedFileStreams>(
        Doc(), {{"<< /UF 14 0 R /F 14 0 R /DOS << /Size 1 >> >>", "<< /F 14 0 R /UF 14 0 R /DOS << /Size 1 >> >>"}});
}

TEST_F(FileSpecification, PortableCollections)
{
    EXPECT_EQ(Text(ADP::Dictionary_Collection().SaveSerialize()), "<< >>");
    // Unlike a file specification, a collection accepts a foreign /Type and writes it back. In the
    // schema /Bad comes after /Size although it sorts before it, because entries kept as read
    // follow the typed fields.
    ExpectRoundTrips<ADP::Dictionary_Collection>(
        Doc(),
        {
            {"<< /View /Q /Type /Foo /D (a.txt) >>", "<< /Type /Foo /D (a.txt) /View /Q >>"},
            // Schema fields in key order; a value that is no field is kept.
            {"<< /Schema << /Size << /Subtype /Size /N (Size) /O 2 >> /Author << /Subtype /S /V true >> "
             "/Date 4 0 R /Bad 5 >> >>",
             "<< /Schema << /Author << /Subtype /S /V true >> /Date 4 0 R /Size << /Subtype /Size /N (Size) /O 2 >> "
             "/Bad 5 >> >>"},
            {"<< /Sort << /S /Name /A true >> >>", "<< /Sort << /S /Name /A true >> >>"},
            {"<< /Sort << /S [/Size /Name] /A [true 5 false] >> >>",
             "<< /Sort << /S [/Size /Name] /A [true 5 false] >> >>"},
            {"<< /Sort << /S (Name) >> >>", "<< /Sort << /S (Name) >> >>"},
        });

    // A caller who sets both forms of /S: the array is written.
    ADP::Dictionary_CollectionSort sort(Doc(), Obj("<< /S /Name >>"));
    // The name read from /S is still set at this point, so both forms are filled and the array has
    // to win.
    sort.SArray = ADP::Array<ADP::Memory::SwapablePtr<ADP::Name> >::Create(Doc(), Obj("[/Size]"), false);
    EXPECT_EQ(Text(sort.SaveSerialize()), Canon("<< /S [/Size] >>"));
}

} // namespace
