// FDF files: creating, numbering, writing and finishing them, opening them
// strictly and tolerantly (damaged tables rebuilt by scanning), and the
// compression and decoding of their streams.
#include <gtest/gtest.h>

#include <chrono>

#include "pdl/cos/DocumentTestSupport.h"
#include "pdl/cos/SyntaxTestSupport.h"
#include "pdl/cos/fdf/Forms.h"
#include "pdl/cos/filters/BasicFilters.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/io/StringBuffer.h"
#include "support/MemoryWatch.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace {

using SyntaxTesting::Arr;
using Testing::Code;
using SyntaxTesting::Dict;
using Testing::ErrorsOf;
using Testing::LastCode;
using SyntaxTesting::Name;
using SyntaxTesting::Null;
using SyntaxTesting::Num;
using Testing::Parse;
using SyntaxTesting::Ref;
using SyntaxTesting::StreamObj;
using SyntaxTesting::Str;

// The tests run Forms in both directions: NewFile writes a fresh file into a string, and Open
// reads bytes back in strict or tolerant mode. Input is made here, either by Forms itself through
// OwnFile or as hand-written text through FdfText, whose table header and trailer can be given
// wrong on purpose. Errors are compared by code through LastCode, which gives an empty string when
// nothing is thrown, so one table of cases can hold successes and failures. Writing has a fixed
// order: numbers are reserved, objects including the catalog are written, and Finalize ends the
// file.
const std::string kHeader("%FDF-1.2\r\n%\xE2\xE3\xCF\xD3\r\n", 17);

// A new FDF file over its own string.
struct NewFile {
    // With the defaults the file gets no table, is tolerant, and leaves the catalog's number to
    // Forms, which then takes 1.
    explicit NewFile(bool withTable = false, ObjID catalog = ObjID(0, 0), bool strict = false)
        : stream(new IO::StringBuffer(bytes)),
          fdf(stream, strict, Forms::Format{Forms::FDF_1_2, withTable}, Compression(), catalog)
    {
    }
    // Declared before `stream` and `fdf` because members are built in declaration order and
    // destroyed in reverse: the string must exist before the buffer is made over it and must
    // outlive both users.
    std::string bytes;
    IO::Stream::Ptr stream;
    Forms fdf;
};

// An opened file over a copy of `bytes`.
std::unique_ptr<Forms> Open(const std::string& bytes, bool strict)
{
    // The stream's deleter captures this pointer, so the copied string lives until the last owner
    // lets go of the stream, well after Open has returned. Without the capture the string would be
    // freed on return while the buffer made over it is still in use.
    const boost::shared_ptr<std::string> data(new std::string(bytes));
    IO::Stream::Ptr stream(new IO::ConstStringBuffer(*data), [data](IO::Stream* s) { delete s; });
    return std::unique_ptr<Forms>(new Forms(stream, strict, nullptr));
}

// Drops the generations and keeps the order in which Forms reports the objects, so expected lists
// such as {1, 3} are compared with their order.
std::vector<ObjNo> Listed(const Forms& fdf)
{
    std::vector<ObjID> ids;
    fdf.GetExistingIndirectObjects(ids, 0, 0);
    std::vector<ObjNo> numbers;
    for (const ObjID& id : ids)
        numbers.push_back(id.objNo);
    return numbers;
}

// A file of our own: catalog 1, a dictionary 2 and a stream 3, with or
// without a table.
std::string OwnFile(bool withTable)
{
    NewFile file(withTable);
    // Reserving numbers first lets the catalog point at the field before the field is in the file.
    // The catalog already holds 1, so these two calls give 2 and 3, the numbers the tests below
    // rely on.
    const ObjID field = file.fdf.CreateIndirectObject();
    const ObjID data = file.fdf.CreateIndirectObject();
    file.fdf.WriteIndirectObject(file.fdf.GetCatalogObjID(),
                                 *Dict({{"FDF", Dict({{"Fields", Ref(field.objNo, 0)}})}}));
    file.fdf.WriteIndirectObject(field, *Arr({Dict({{"T", Str("name")}, {"V", Str("value")}})}));
    ObjectPtr stream = StreamObj({}, std::string(200, 'x'));
    // Encoding changes the object in memory, both its data and its /Filter, so it has to come
    // before the object is written. The default settings choose Flate for a plain stream.
    file.fdf.EncodeIndirectObject(*stream, nullptr);
    file.fdf.WriteIndirectObject(data, *stream);
    // Finalize needs the catalog to be written already, and it adds the trailer; the bytes are a
    // complete file only after this call.
    file.fdf.Finalize(nullptr);
    return file.bytes;
}

class FormsTest : public Testing::DocumentTest {};

TEST_F(FormsTest, NewFileHasHeaderCatalogNumberAndTail)
{
    NewFile file;
    EXPECT_EQ(kHeader, file.bytes);
    EXPECT_EQ(ObjID(1, 0), file.fdf.GetCatalogObjID());
    // Finishing is refused while the catalog has a number but no object, and the refusal must not
    // leave half a trailer behind: the bytes are still the bare header.
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { file.fdf.Finalize(nullptr); }));
    EXPECT_EQ(kHeader, file.bytes);

    // The dictionary passed in has no /Version; the writer adds /Version /1.2 itself, as the
    // expected text shows.
    file.fdf.WriteIndirectObject(ObjID(1, 0), *Dict({{"FDF", Dict({})}}));
    EXPECT_TRUE(file.fdf.Finalize(nullptr));
    EXPECT_EQ(kHeader + "1 0 obj\r\n<< /FDF << >> /Version /1.2 >> \r\nendobj\r\n"
                        "trailer\r\n<< /Root 1 0 R >> \r\n%%EOF\r\n",
              file.bytes);
    // The file is complete: no second trailer.
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { file.fdf.Finalize(nullptr); }));
}

TEST_F(FormsTest, NumberingFromTheCatalogId)
{
    // An empty `code` marks a catalog id that must be accepted; `next` then lists what successive
    // CreateIndirectObject calls return. For a refused id the last two fields are not looked at.
    struct Case {
        ObjID catalog;
        std::string code;
        ObjNo catalogNumber;
        std::vector<ObjNo> next;
    };
    // With ObjID(5, 0) the catalog takes 5, and new objects fill 1 to 4 and then step over it to
    // 6. Generation 65535 counts as no choice: the 5 is ignored and the catalog gets 1, just as
    // for ObjID(0, 0). Generation 3 is an error that carries both parts of the id.
    const std::vector<Case> cases = {
        {ObjID(0, 0), "", 1, {2, 3}},
        {ObjID(5, 0), "", 5, {1, 2, 3, 4, 6}},
        {ObjID(5, 65535), "", 1, {2}},
        {ObjID(5, 3), Code(ERR_WRONG_PARAM), 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catalog.objNo);
        // A new string for each case, because a new file cannot be started over a string that
        // already has content, as the last check of this test shows.
        std::string bytes;
        const IO::Stream::Ptr stream(new IO::StringBuffer(bytes));
        std::unique_ptr<Forms> fdf;
        const CEL::Errors errors = c.code.empty() ? CEL::Errors() : ErrorsOf([&] {
            Forms(stream, false, Forms::Format{Forms::FDF_1_2, false}, Compression(), c.catalog);
        });
        if (!c.code.empty()) {
            // ASSERT rather than EXPECT, since the next lines index the first entry and must not
            // run on an empty list.
            ASSERT_EQ(1u, errors.size());
            EXPECT_EQ(c.code, errors[0].GetCode());
            EXPECT_EQ(L"5", errors[0].GetData(0));
            EXPECT_EQ(L"3", errors[0].GetData(1));
            continue;
        }
        fdf.reset(new Forms(stream, false, Forms::Format{Forms::FDF_1_2, false}, Compression(), c.catalog));
        EXPECT_EQ(c.catalogNumber, fdf->GetCatalogObjID().objNo);
        for (ObjNo expected : c.next)
            EXPECT_EQ(ObjID(expected, 0), fdf->CreateIndirectObject());
    }

    NewFile file;
    // Number 1 is already the catalog's, while 7 is free but asked for with a generation other
    // than 0.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { file.fdf.CreateIndirectObject(ObjID(1, 0)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { file.fdf.CreateIndirectObject(ObjID(7, 1)); }));
    // A claim far above the table would make the finished table that large.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { file.fdf.CreateIndirectObject(ObjID(9999999999ULL, 0)); }));
    // An object can be written only under a number reserved before, and 9 was not. The comparison
    // after it shows that none of the refused calls put bytes into the file.
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { file.fdf.WriteIndirectObject(ObjID(9, 0), *Null()); }));
    EXPECT_EQ(kHeader, file.bytes);
    // The string already holds the first file's header. The encoding test passes the same kind of
    // arguments over an empty string and succeeds, so it is the existing content that is refused
    // here.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                  Forms(IO::Stream::Ptr(new IO::StringBuffer(file.bytes)), false,
                        Forms::Format{Forms::FDF_1_2, false}, Compression(), ObjID());
              }));
}

TEST_F(FormsTest, TableLinksFreeEntriesAndUnwrittenObjects)
{
    NewFile file(true);
    const ObjID unwritten = file.fdf.CreateIndirectObject();
    const ObjID written = file.fdf.CreateIndirectObject();
    ObjectPtr catalog = Dict({{"Version", Str("1.2")}});
    file.fdf.WriteIndirectObject(ObjID(1, 0), *catalog);
    // The caller's catalog keeps its own value; the file gets the name.
    EXPECT_EQ(Object::String, catalog->dictionary.Get("Version")->type);
    file.fdf.WriteIndirectObject(written, *Num("7"));
    // Written twice: the table points at the later copy.
    file.fdf.WriteIndirectObject(written, *Num("8"));
    EXPECT_EQ(ObjID(2, 0), unwritten);
    file.fdf.Finalize(nullptr);

    const std::string& bytes = file.bytes;
    EXPECT_NE(std::string::npos, bytes.find("1 0 obj\r\n<< /Version /1.2 >> \r\nendobj\r\n"));
    // Searching from the end finds the second copy of object 3, the one the table has to point at.
    const std::size_t second = bytes.rfind("3 0 obj");
    // The line end in the search text matters: "startxref" is followed by a space, so only the
    // table's own keyword can match.
    const std::size_t xref = bytes.find("xref\r\n");
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n\r\n", second);
    // Entry 0 heads the list of free entries and names 2 as the next one. Object 1 lies at 17,
    // right after the 17-byte header. Object 2 was reserved but not written, so it is free, links
    // back to 0 to end the list, and carries generation 1. Object 3 has the computed offset, and
    // /Size 4 counts entries 0 to 3.
    EXPECT_EQ("xref\r\n0 4\r\n0000000002 65535 f\r\n0000000017 00000 n\r\n0000000000 00001 f\r\n" +
                  std::string(line) + "trailer\r\n<< /Size 4 /Root 1 0 R >> \r\nstartxref " +
                  std::to_string(xref) + "\r\n%%EOF\r\n",
              bytes.substr(xref));

    // Reading back gives the same answer in both modes: the unwritten 2 is not listed, and 3 has
    // the value written last.
    for (bool strict : {true, false}) {
        const std::unique_ptr<Forms> opened = Open(bytes, strict);
        EXPECT_EQ(std::vector<ObjNo>({1, 3}), Listed(*opened));
        EXPECT_EQ("8", opened->ReadIndirectObject(ObjID(3, 0))->text);
        EXPECT_TRUE(opened->GetFormat().WithCRT);
    }
}

TEST_F(FormsTest, OwnFilesOpenStrictAndTolerantWithEveryObject)
{
    for (bool withTable : {true, false}) {
        const std::string bytes = OwnFile(withTable);
        for (bool strict : {true, false}) {
            SCOPED_TRACE(std::to_string(withTable) + std::to_string(strict));
            // A strict opening takes its objects from the table alone, so this one combination
            // must fail; the other three must yield the whole file.
            if (strict && !withTable) {
                // Without a table only the scan finds the objects.
                EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Open(bytes, true); }));
                continue;
            }
            const std::unique_ptr<Forms> fdf = Open(bytes, strict);
            EXPECT_EQ(std::vector<ObjNo>({1, 2, 3}), Listed(*fdf));
            EXPECT_EQ(ObjID(1, 0), fdf->GetCatalogObjID());
            EXPECT_EQ(Forms::FDF_1_2, fdf->GetFormat().Version);
            EXPECT_EQ(*Arr({Dict({{"T", Str("name")}, {"V", Str("value")}})}), *fdf->GetObject(ObjID(2, 0)));
            ObjectPtr stream = fdf->ReadIndirectObject(ObjID(3, 0));
            EXPECT_EQ(*Name("FlateDecode"), *stream->dictionary.Get("Filter"));
            // Decoding works in place: the text becomes the original 200 bytes and /Filter is
            // removed, so that the dictionary still describes the data it stands with.
            EXPECT_TRUE(fdf->DecodeIndirectObject(*stream));
            EXPECT_EQ(std::string(200, 'x'), stream->text);
            EXPECT_FALSE(stream->dictionary.Get("Filter"));
        }
    }
}

// A small FDF file written as text: objects at their offsets, an optional
// table with the given subsection header, lines computed, and a trailer.
struct FdfText {
    std::string text = "%FDF-1.2\n";
    // Number and byte position of the objects, in the order they were added. Table() writes its
    // lines in this order without sorting, so objects have to be added as 1, 2, 3 and so on for a
    // "0 n" header to be true.
    std::vector<std::pair<ObjNo, std::size_t> > offsets;

    FdfText& Obj(ObjNo number, const std::string& body)
    {
        // The position is taken before the text grows. In TwoObjects the first line is 9 bytes and
        // object 1 takes 46, so the recorded offsets are 9 and 55.
        offsets.emplace_back(number, text.size());
        text += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
        return *this;
    }
    // "xref", a header "first count" and one line per object.
    std::string Table(const std::string& header) const
    {
        // The header is copied as given and not checked against the lines, which is how tests
        // build tables that lie about their counts or numbers. A true header counts the free entry
        // 0 too: two objects need "0 3".
        std::string table = "xref\n" + header + "\n0000000000 65535 f\r\n";
        for (const auto& entry : offsets) {
            char line[32];
            std::snprintf(line, sizeof line, "%010zu 00000 n\r\n", entry.second);
            table += line;
        }
        return table;
    }
    std::string WithTable(const std::string& header = "0 3", const std::string& trailer = "<< /Root 1 0 R >>") const
    {
        // The table follows the objects directly, so the length of `text` is the position of
        // "xref"; for TwoObjects that is 92. `text` itself stays unchanged, and one FdfText can
        // give several variants.
        return text + Table(header) + "trailer\n" + trailer + "\nstartxref\n" + std::to_string(text.size()) +
               "\n%%EOF\n";
    }
};

FdfText TwoObjects()
{
    FdfText f;
    f.Obj(1, "<< /FDF << /Fields 2 0 R >> >>").Obj(2, "[<< /T (a) /V (b) >>]");
    return f;
}

TEST_F(FormsTest, DamagedTablesFailStrictAndRebuildTolerant)
{
    const FdfText f = TwoObjects();
    std::string wrongOffset = f.WithTable();
    // Entry 0 reads "65535 f", so the first match is the line of object 1. The ten digits before
    // it change from 0000000009 to 0000000003, a position inside the header line.
    wrongOffset.replace(wrongOffset.find(" 00000 n") - 10, 10, "0000000003");
    std::string noStartXRef = f.WithTable();
    // Nine characters are the keyword itself; the number after it stays in the file without its
    // keyword.
    noStartXRef.erase(noStartXRef.find("startxref"), 9);
    struct Case {
        const char* name;
        std::string bytes;
        std::string strictCode;
    };
    // Header "1 3" shifts the meaning of correct lines: the free entry becomes number 1, object 1
    // becomes 2 and object 2 becomes 3. The huge count and the huge first number have just three
    // lines behind them, so a reader must not loop over or allocate for what the header claims.
    const std::vector<Case> cases = {
        {"wrong offset", wrongOffset, Code(ERR_PDF_STRUCTURE)},
        {"no startxref", noStartXRef, Code(ERR_PDF_STRUCTURE)},
        {"count 4000000000", f.WithTable("0 4000000000"), Code(ERR_PDF_STRUCTURE)},
        {"number 9999999999", f.WithTable("9999999999 3"), Code(ERR_PDF_STRUCTURE)},
        {"first line misnumbered", f.WithTable("1 3"), Code(ERR_PDF_STRUCTURE)},
        {"table position past the end",
         f.text + f.Table("0 3") + "trailer\n<< /Root 1 0 R >>\nstartxref\n99999\n%%EOF\n", Code(ERR_PDF_STRUCTURE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.strictCode, LastCode([&] { Open(c.bytes, true); }));
        const auto start = std::chrono::steady_clock::now();
        const std::unique_ptr<Forms> fdf = Open(c.bytes, false);
        // A generous limit that still catches work growing with the claimed count, such as
        // visiting 4000000000 entries.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
        // The tolerant result must equal that of the undamaged file, with both objects found by
        // scanning and their contents readable.
        EXPECT_EQ(std::vector<ObjNo>({1, 2}), Listed(*fdf));
        EXPECT_EQ("b", fdf->GetObject(ObjID(2, 0))->array[0]->dictionary.Get("V")->text);
        // Counts and numbers from the file reserve nothing in proportion to
        // them (the bound leaves room for the watching thread and the sanitizer).
        const QvtTest::ChildOutcome outcome = QvtTest::RunUnderMemoryLimit(
            [&] { return Open(c.bytes, false) ? std::string() : std::string("not opened"); }, 64u << 20);
        // An empty text from the child means that the file opened within the limit; growth is then
        // held to half of the 64 MiB allowed.
        EXPECT_EQ("", outcome.failure);
        EXPECT_LT(outcome.growth, 32u << 20);
    }
}

TEST_F(FormsTest, ScanningFindsDelimitedHeadersAndTheLastDelimitedTrailer)
{
    struct Case {
        const char* name;
        std::string body;
        std::vector<ObjNo> found;
    };
    // Begins with a line end to close the header line. Since the bytes built from it have no table
    // and no startxref, a tolerant opening has to scan for its objects.
    const std::string catalog = "\n1 0 obj\n<< >>\nendobj\n";
    // What counts is the byte after "obj": white space or "<" opens an object, while "(" or a
    // digit does not. The byte before the number is not looked at, so "x7 0 obj" and even a header
    // inside a comment are found. Both number and generation must be digits, and 9999999999 is
    // dropped because a file this short cannot hold so many objects.
    const std::vector<Case> cases = {
        {"dictionary right after obj", "\n7 0 obj<< >>", {1, 7}},
        {"name after obj", "\n7 0 obj /Name", {1, 7}},
        {"string after obj", "\n7 0 obj(a)", {1}},
        {"number after obj", "\n7 0 obj1", {1}},
        {"letter before the number", "\nx7 0 obj ", {1, 7}},
        {"comment before the number", "\n%7 0 obj ", {1, 7}},
        {"no number", "\nabc obj ", {1}},
        {"letter for the generation", "\n7 x obj ", {1}},
        {"number beyond what the file can hold", "\n9999999999 0 obj << >>", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = "%FDF-1.2" + catalog + c.body + "\ntrailer\n<< /Root 1 0 R >>\n";
        EXPECT_EQ(c.found, Listed(*Open(bytes, false)));
    }

    // The later definition wins; an undelimited "trailer" is passed over.
    const std::string twice = "%FDF-1.2\n1 0 obj\n<< /A 1 >>\nendobj\n1 0 obj\n<< /A 2 >>\nendobj\n"
                              "trailer\n<< /Root 1 0 R >>\ntrailer<< /Root 5 0 R >>";
    // Unlike "obj", "trailer" is not accepted with "<<" directly behind it. If the last one
    // counted, the root would be object 5, which does not exist here.
    EXPECT_EQ("2", Open(twice, false)->GetObject(ObjID(1, 0))->dictionary.Get("A")->text);
    // "trailer" ending the file has no byte after it.
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE),
              LastCode([&] { Open("%FDF-1.2\n1 0 obj\n<< >>\nendobj\ntrailer", false); }));
}

TEST_F(FormsTest, OpeningChecksHeaderVersionAndReferences)
{
    const FdfText f = TwoObjects();
    struct Case {
        const char* name;
        std::string bytes;
        std::string strictCode;
        std::string tolerantCode;
    };
    FdfText version13, versionString, dangling;
    version13.Obj(1, "<< /Version /1.3 >>");
    versionString.Obj(1, "<< /Version (1.3) >>");
    dangling.Obj(1, "<< /A 9 0 R /B [9 0 R 1 0 R] >>");
    // The header "%FDF-1.2" is 8 characters and its replacement is just as long, so in the first
    // case the offsets stay right and the version alone is at fault. Files with one object use the
    // header "0 2". An empty code means that the file opens; the tolerant mode forgives a version
    // given as a string but not a version other than 1.2.
    const std::vector<Case> cases = {
        {"version 1.3 header", "%FDF-1.3" + f.WithTable().substr(8), Code(ERR_PDF_STRUCTURE), Code(ERR_PDF_STRUCTURE)},
        {"byte before the header", " " + f.WithTable(), Code(ERR_PDF_STRUCTURE), Code(ERR_PDF_STRUCTURE)},
        {"catalog version 1.3", version13.WithTable("0 2"), Code(ERR_WRONG_PARAM), Code(ERR_WRONG_PARAM)},
        {"catalog version as a string", versionString.WithTable("0 2"), Code(ERR_PDF_SYNTAX), ""},
        {"startxref followed by a name", f.text + "startxref /x", Code(ERR_PDF_SYNTAX), Code(ERR_PDF_SYNTAX)},
        {"root not a reference", f.WithTable("0 3", "<< /Root 1 >>"), Code(ERR_PDF_STRUCTURE),
         Code(ERR_PDF_STRUCTURE)},
        {"references to missing objects", dangling.WithTable("0 2"), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.strictCode, LastCode([&] { Open(c.bytes, true); }));
        EXPECT_EQ(c.tolerantCode, LastCode([&] { Open(c.bytes, false); }));
    }
    const CEL::Errors errors = ErrorsOf([&] { Open(version13.WithTable("0 2"), false); });
    // The value found in the file is reported with the last error, so a caller can name it.
    EXPECT_EQ(L"1.3", errors.back().GetData(0));

    const std::unique_ptr<Forms> fdf = Open(dangling.WithTable("0 2"), true);
    // A reference to a missing object counts as null. As a dictionary value the whole entry goes,
    // so /A disappears; in an array a null stays in its place, so that the elements behind it keep
    // their positions.
    EXPECT_EQ(*Parse("<< /B [null 1 0 R] >>"), *fdf->GetObject(ObjID(1, 0)));
    // The object exists, but generation 1 is refused as a parameter before the question of
    // existence; number 2 with generation 0 is valid and merely not found.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { fdf->GetObject(ObjID(1, 1)); }));
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { fdf->GetObject(ObjID(2, 0)); }));
}

TEST_F(FormsTest, DecodingRefusesWhatFdfStreamsCannotHoldAndChangesNothingOnFailure)
{
    std::string flate = "abc";
    Filter::FlateEncode(flate);
    struct Case {
        const char* name;
        ObjectPtr stream;
        std::string strictCode;
        std::string tolerantCode;
    };
    // In "second filter fails" Flate succeeds first and gives "abc". RunLength then reads "a", 97,
    // as a literal of 98 bytes and finds just two. The failure comes after a successful step, so
    // it shows that partial results are not left in the object.
    const std::vector<Case> cases = {
        {"abbreviated name", StreamObj({{"Filter", Name("Fl")}}, flate), Code(ERR_PDF_SYNTAX), ""},
        {"one parameter set for two filters",
         StreamObj({{"Filter", Arr({Name("FlateDecode"), Name("DCTDecode")})},
                    {"DecodeParms", Dict({{"Predictor", Num("12")}})}},
                   flate),
         Code(ERR_PDF_SYNTAX), Code(ERR_PDF_SYNTAX)},
        {"crypt", StreamObj({{"Filter", Name("Crypt")}}, flate), Code(ERR_INCONSISTENCY), Code(ERR_INCONSISTENCY)},
        {"JPEG 2000", StreamObj({{"Filter", Name("JPXDecode")}}, flate), Code(ERR_PDF_SYNTAX), Code(ERR_PDF_SYNTAX)},
        {"JBIG2 after flate", StreamObj({{"Filter", Arr({Name("FlateDecode"), Name("JBIG2Decode")})}}, flate),
         Code(ERR_PDF_SYNTAX), Code(ERR_PDF_SYNTAX)},
        {"second filter fails", StreamObj({{"Filter", Arr({Name("FlateDecode"), Name("RunLengthDecode")})}}, flate),
         Code(ERR_PDF_STREAM_CORRUPTED), Code(ERR_PDF_STREAM_CORRUPTED)},
        {"only DecodeParams", StreamObj({{"Filter", Name("FlateDecode")}, {"DecodeParams", Dict({})}}, flate), "", ""},
    };
    const std::string bytes = OwnFile(true);
    for (bool strict : {true, false}) {
        const std::unique_ptr<Forms> fdf = Open(bytes, strict);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (strict ? " strict" : " tolerant"));
            // Decoding changes its argument, and the cases serve both modes, so the work is done
            // on a copy and the original stays for comparison.
            Object work(*c.stream);
            const std::string code = strict ? c.strictCode : c.tolerantCode;
            EXPECT_EQ(code, LastCode([&] { fdf->DecodeIndirectObject(work); }));
            if (!code.empty()) {
                EXPECT_EQ(*c.stream, work);
            } else {
                EXPECT_EQ("abc", work.text);
                EXPECT_FALSE(work.dictionary.Get("Filter") || work.dictionary.Get("DecodeParams"));
            }
        }
        ObjectPtr plain = StreamObj({}, "abc");
        // Without a /Filter there is nothing to decode, which is reported as false and not as an
        // error.
        EXPECT_FALSE(fdf->DecodeIndirectObject(*plain));
    }
}

TEST_F(FormsTest, EncodingChoosesFiltersBySettingsAndImageKind)
{
    // Callers pass the size that fits an 8 by 8 image: 8 * 8 * 3 = 192 bytes for 8-bit RGB, half
    // of that for 4 bits, 384 for 16 bits, and 8 rows of one byte for 1-bit gray.
    const auto image = [](const char* space, const char* bits, std::size_t size) {
        return StreamObj({{"Type", Name("XObject")},
                          {"Subtype", Name("Image")},
                          {"Width", Num("8")},
                          {"Height", Num("8")},
                          {"BitsPerComponent", Num(bits)},
                          {"ColorSpace", Name(space)}},
                         std::string(size, '\x80'));
    };
    struct Case {
        const char* name;
        ObjectPtr stream;
        Compression settings;
        bool result;
        ObjectPtr filter; // null: no /Filter
        std::string code;
    };
    Compression standard, bitonalOff, ascii85, flateImages;
    // Each variant changes one setting from the defaults. Switching bilevel compression off leaves
    // a 1-bit image without a filter instead of falling back to Flate, whereas the lossless image
    // mode does not touch 1-bit images, which still get CCITT.
    bitonalOff.m_NoBilevelCompression = 1;
    ascii85.m_ASCII85 = true;
    flateImages.m_ImageMode = 0;
    // JPEG is chosen for 8-bit device or calibrated RGB; 4-bit and ICC images go to Flate. With
    // ASCII85 the array names the filters in decoding order, so the text coding applied last comes
    // first. A false result without a code means that the stream was left as it is, because it is
    // empty, already filtered or excluded by the settings.
    const std::vector<Case> cases = {
        {"plain stream", StreamObj({}, "data"), standard, true, Name("FlateDecode"), ""},
        {"plain stream with ASCII85", StreamObj({}, "data"), ascii85, true,
         Arr({Name("ASCII85Decode"), Name("FlateDecode")}), ""},
        {"8-bit RGB image", image("DeviceRGB", "8", 192), standard, true, Name("DCTDecode"), ""},
        {"8-bit CalRGB image", image("CalRGB", "8", 192), standard, true, Name("DCTDecode"), ""},
        {"4-bit RGB image", image("DeviceRGB", "4", 96), standard, true, Name("FlateDecode"), ""},
        {"8-bit ICC image", image("ICCBased", "8", 192), standard, true, Name("FlateDecode"), ""},
        {"8-bit RGB image, lossless", image("DeviceRGB", "8", 192), flateImages, true, Name("FlateDecode"), ""},
        {"1-bit gray image", image("DeviceGray", "1", 8), flateImages, true, Name("CCITTFaxDecode"), ""},
        {"1-bit gray image, bitonal off", image("DeviceGray", "1", 8), bitonalOff, false, nullptr, ""},
        {"16-bit image", image("DeviceRGB", "16", 384), standard, false, nullptr, Code(ERR_PDF_OBJECT_DAMAGED)},
        {"pattern image", image("Pattern", "8", 64), standard, false, nullptr, Code(ERR_PDF_OBJECT_DAMAGED)},
        {"already filtered", StreamObj({{"Filter", Name("ASCIIHexDecode")}}, "61"), standard, false,
         Name("ASCIIHexDecode"), ""},
        {"empty data", StreamObj({}, ""), standard, false, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        // The settings are fixed when a Forms is constructed, so each case needs its own.
        Forms fdf(IO::Stream::Ptr(new IO::StringBuffer(bytes)), false, Forms::Format{Forms::FDF_1_2, false},
                  c.settings, ObjID());
        Object work(*c.stream);
        bool result = false;
        EXPECT_EQ(c.code, LastCode([&] { result = fdf.EncodeIndirectObject(work, nullptr); }));
        EXPECT_EQ(c.result, result);
        if (!c.code.empty()) {
            EXPECT_EQ(*c.stream, work);
            continue;
        }
        const ConstObjectPtr filter = work.dictionary.Get("Filter");
        // Compares presence first, so that a missing filter is reported as a failure and the next
        // comparison does not follow a null pointer.
        EXPECT_EQ(!!c.filter, !!filter);
        if (c.filter && filter) {
            EXPECT_EQ(*c.filter, *filter);
        }
    }

    // A short /DecodeParms is refused before the data change.
    std::string bytes;
    Forms fdf(IO::Stream::Ptr(new IO::StringBuffer(bytes)), false, Forms::Format{Forms::FDF_1_2, false},
              Compression(), ObjID());
    // Two filters but one parameter entry: the lists no longer match by position, so another
    // filter cannot be put in front of them.
    const ObjectPtr shortParms =
        StreamObj({{"Filter", Arr({Name("FlateDecode"), Name("ASCII85Decode")})}, {"DecodeParms", Arr({Null()})}},
                  "data");
    Object work(*shortParms);
    EXPECT_EQ(Code(ERR_PDF_OBJECT_DAMAGED), LastCode([&] {
                  fdf.EncodeIndirectObjectInternal(work, Forms::FT_ASCII_HEX, false, 0, 0, 0, "");
              }));
    EXPECT_EQ(*shortParms, work);
    // The new filter goes in front and a null goes in front of the parameters, which keeps both
    // lists in step. The existing data is taken as plain bytes and not decoded first: "ab" is 0x61
    // 0x62 and becomes "6162", although it is no real Flate data.
    Object listed(*StreamObj({{"Filter", Arr({Name("FlateDecode")})}, {"DecodeParms", Arr({Null()})}}, "ab"));
    EXPECT_TRUE(fdf.EncodeIndirectObjectInternal(listed, Forms::FT_ASCII_HEX, false, 0, 0, 0, ""));
    EXPECT_EQ(*Parse("[/ASCIIHexDecode /FlateDecode]"), *listed.dictionary.Get("Filter"));
    EXPECT_EQ(*Parse("[null null]"), *listed.dictionary.Get("DecodeParms"));
    EXPECT_EQ("6162", listed.text);
}

} // namespace
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
