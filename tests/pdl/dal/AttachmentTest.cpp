// Attachments and embedded files: a file that qpdf attached to, read and
// exported like pdfdetach does; the choice of stream and name; the dates;
// exports that never touch what exists; the media type of an embedded file.
#include "pdl/dal/Attachment.h"

#include <algorithm>
#include <clocale>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CEL/Files.h"
#include "CEL/TextConversion.h"
#include "DalTestSupport.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/files/Dictionary_EmbeddedFileStreams.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/files/Stream_File.h"
#include "pdl/dal/EmbeddedFile.h"
#include "pdl/dal/EmbeddedFileTree.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace {

using namespace Testing;

// Checks embedded files from lookup by key to saved bytes. The documents come from PdfText source
// or from a qpdf run, and are opened from memory. An Attachment is made from a key and a core, and
// looks its entry up in the name tree when an operation runs, so the tests can change the tree
// between calls. Failures are compared by error code, and failed exports also by what is on disk.
// The qpdf test needs the qpdf and pdfdetach commands, whose output is the reference there.
std::wstring Wide(const std::string& path) { return std::wstring(path.begin(), path.end()); }

// One page, no attachments.
std::string OnePage()
{
    // /Size is one more than the highest object number, so 4 for objects 1 to 3; adding an object
    // means raising it.
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
        .XRef("/Size 4 /Root 1 0 R");
    return pdf.Text();
}

// Entries that qpdf does not make: /UF and /F streams that differ, a /DOS
// stream only, a name in /F only (PDFDocEncoding "été"), a name in /DOS only,
// /Params without /ModDate and with a wrong /Size, no /Params at all.
std::string HandMade()
{
    PdfText pdf;
    // The keys stand in byte order (dos, fonly, twice), as name tree lookup requires. Streams are
    // numbered from 20, which leaves room for more objects, and the highest, 23, gives /Size 24. A
    // \x escape takes in as many hex digits as follow, so \xE9 works here only because "t" and "."
    // are not hex digits.
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Names << /EmbeddedFiles 4 0 R >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
        .Obj(4, "<< /Names [(dos) << /DOS (D.TXT) /EF << /DOS 20 0 R >> >>"
                " (fonly) << /UF () /F (\xE9t\xE9.txt) /EF << /F 21 0 R >> >>"
                " (twice) << /UF (u.txt) /F (f.txt) /EF << /F 22 0 R /UF 23 0 R >> >>] >>")
        .Stream(20, "/Type /EmbeddedFile", "dos")
        .Stream(21, "/Type /EmbeddedFile /Params << /Size 99 /CreationDate (D:2020) >>", "plain")
        .Stream(22, "/Type /EmbeddedFile", "from F")
        .Stream(23, "/Type /EmbeddedFile /Params << /ModDate (D:20240305070809-05'30') >>", "from UF")
        .XRef("/Size 24 /Root 1 0 R");
    return pdf.Text();
}

// Helpers that reach attachments by key, as the code under test does; both need the document to be
// open.
class AttachmentTest : public DalTest {
protected:
    // Makes a new Attachment on each call, so no result can come from an object used in an earlier
    // check.
    Attachment::Ptr Of(const Document::Ptr& doc, const std::string& key)
    {
        return Attachment::Ptr(new Attachment(key, doc->GetCore()));
    }
    // Returns the keys in the order the tree lists them. The lookup fills two vectors, keys and
    // file specifications, and the second is dropped.
    static std::vector<std::string> Keys(const Document::Ptr& doc)
    {
        std::vector<std::string> keys;
        std::vector<FileSpecPtr> values;
        NameTreeGetEmbeddedFilesADP(doc->GetCore()->Catalog, keys, values);
        return keys;
    }
};

// The file qpdf makes with keys b, a, c: listed a, b, c with the names
// pdfdetach lists, exported with the bytes pdfdetach saves.
TEST_F(AttachmentTest, AFileQpdfAttachedToReadsAsPdfdetachReadsIt)
{
    WriteFile(FilePath("blank.pdf"), OnePage());
    WriteFile(FilePath("b.txt"), "bee\n");
    // The length is given because the bytes contain a NUL: a, 0xFF, 0 and "bytes" make 8. Built
    // from the bare literal, the string would end after two bytes.
    WriteFile(FilePath("a.bin"), std::string("a\xff\0bytes", 8));
    // An empty file covers the zero-length stream in the export and read checks below.
    WriteFile(FilePath("c.txt"), "");
    bool ok = false;
    // The keys are added as b, a, c so that a listing in order of insertion would fail. Keys a and
    // c get no --filename, and qpdf then takes the last part of the path. The date is in double
    // quotes because its offset contains apostrophes, which the shell would otherwise read as
    // quotes.
    const std::string made = Qpdf(FilePath("blank.pdf") + " " + FilePath("att.pdf") + " --add-attachment " +
                                      FilePath("b.txt") + " --key=b --filename=b\xC3\xA9.txt --description='Bee file'"
                                      " --moddate=\"D:20240102030405+01'30'\" -- --add-attachment " +
                                      FilePath("a.bin") + " --key=a -- --add-attachment " + FilePath("c.txt") +
                                      " --key=c --",
                                  &ok);
    ASSERT_TRUE(ok) << made;
    const Document::Ptr doc = OpenBytes(ReadFile(FilePath("att.pdf")), 0, "opened.pdf");
    ASSERT_EQ((std::vector<std::string>{"a", "b", "c"}), Keys(doc));

    std::string listing;
    for (const std::string& key : Keys(doc))
    {
        // Names are turned into UTF-8 because they are compared byte for byte with the output of
        // pdfdetach.
        const CEL::U8String name = CEL::ToU8(Of(doc, key)->GetName());
        // The line number is the count of newlines so far plus one: after "1: a.bin" and its
        // newline the next entry gets 2.
        listing += std::to_string(listing.empty() ? 1 : std::count(listing.begin(), listing.end(), '\n') + 1) +
                   ": " + std::string(name.begin(), name.end()) + "\n";
    }
    const std::string detach = RunCommand("pdfdetach -list " + FilePath("att.pdf") + " 2>/dev/null", &ok);
    // pdfdetach starts with a line that gives the number of files, so the comparison begins after
    // the first newline. With no newline at all, npos + 1 wraps to 0 and the whole output is
    // compared.
    EXPECT_EQ(listing, detach.substr(detach.find('\n') + 1));
    // Pins the accented name itself, which equality of two listings alone would not do.
    EXPECT_NE(std::string::npos, listing.find("b\xC3\xA9.txt"));

    const std::string theirs = FilePath("theirs") + "/";
    CEL::DirCreate(Wide(theirs));
    RunCommand("pdfdetach -saveall -o " + theirs + " " + FilePath("att.pdf") + " 2>&1", &ok);
    ASSERT_TRUE(ok);
    // In the order of the sorted keys a, b, c, since the index i picks both the key and the file
    // name.
    const std::vector<std::string> files = {"a.bin", "b\xC3\xA9.txt", "c.txt"};
    for (std::size_t i = 0; i < files.size(); ++i) {
        const Attachment::Ptr attachment = Of(doc, Keys(doc)[i]);
        const std::string ours = FilePath("ours-" + std::to_string(i));
        attachment->Export(Wide(ours));
        // The accented name is used only in a narrow path here; Wide widens byte by byte and would
        // not decode its UTF-8.
        const std::string expected = ReadFile(theirs + files[i]);
        EXPECT_EQ(expected, ReadFile(ours)) << files[i];
        EXPECT_EQ(expected.size(), attachment->GetStreamSize());
        // Old content shows that GetStream replaces the string and does not append; for c.txt it
        // has to become empty.
        std::string data = "stale";
        attachment->GetStream(data);
        EXPECT_EQ(expected, data);
    }
    const Attachment::Ptr b = Of(doc, "b");
    EXPECT_EQ(L"Bee file", b->GetDescription());
    EXPECT_EQ(L"", Of(doc, "a")->GetDescription());
    // The last two arguments are the offset, +01'30' in the file.
    EXPECT_TRUE(Date(2024, 1, 2, 3, 4, 5, 1, 30) == b->GetModDate());
}

TEST_F(AttachmentTest, StreamsAndNamesAreChosenInTheirOrder)
{
    const Document::Ptr doc = OpenBytes(HandMade());
    const Attachment::Ptr twice = Of(doc, "twice");
    std::string data;
    // Entry twice has both streams, and /UF wins over /F. The size tells them apart too: "from UF"
    // has 7 bytes, "from F" has 6.
    twice->GetStream(data);
    EXPECT_EQ("from UF", data);
    EXPECT_EQ(7u, twice->GetStreamSize());
    EXPECT_EQ(L"u.txt", twice->GetName());
    // The sign of -05'30' is carried by the hours alone; the minutes stay 30.
    EXPECT_TRUE(Date(2024, 3, 5, 7, 8, 9, -5, 30) == twice->GetModDate());

    // A name of bytes above 127 in /F is PDF text whatever the host's locale.
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    // The old locale name was copied into a string first, since a later setlocale call may
    // overwrite what the returned pointer shows.
    std::setlocale(LC_CTYPE, "C");
    // /UF is present but empty in this entry, so the name has to come from /F.
    const Attachment::Ptr fonly = Of(doc, "fonly");
    EXPECT_EQ(L"\u00E9t\u00E9.txt", fonly->GetName());
    // The locale belongs to the whole process, so it is put back before anything else runs.
    std::setlocale(LC_CTYPE, locale.c_str());
    // The data's length, not /Params /Size; /Params without /ModDate is refused.
    EXPECT_EQ(5u, fonly->GetStreamSize());
    // The stream does have a /CreationDate, which is not used in place of the missing date.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { fonly->GetModDate(); }));

    // /DOS is consulted neither for the name nor for the stream, so an entry with nothing else
    // counts as not found.
    const Attachment::Ptr dos = Of(doc, "dos");
    const std::string notFound = Code(ERR_OBJECT_NOT_FOUND);
    EXPECT_EQ(notFound, LastCode([&] { dos->GetName(); }));
    EXPECT_EQ(notFound, LastCode([&] { dos->GetStream(); }));
    EXPECT_EQ(notFound, LastCode([&] { dos->GetStreamSize(); }));
    EXPECT_EQ(notFound, LastCode([&] { dos->GetModDate(); }));
    EXPECT_EQ(notFound, LastCode([&] { dos->Export(Wide(FilePath("dos.txt"))); }));
    // The lookup fails before a file is created, so no empty file is left behind.
    EXPECT_FALSE(CEL::FileDirExists(Wide(FilePath("dos.txt"))));
}

TEST_F(AttachmentTest, DatesExportsAndRemovedEntries)
{
    const Document::Ptr doc = OpenBytes(HandMade());
    const Core::Ptr core = doc->GetCore();
    // Without /Params: the no-date value.
    FileSpecPtr plain(new ADP::Dictionary_FileSpecification());
    ADP::Memory::SwapablePtr<ADP::Dictionary_EmbeddedFileStreams> streams(new ADP::Dictionary_EmbeddedFileStreams());
    // A stream with no data and no /Params serves two checks: the missing date here and the empty
    // export below.
    streams->F = ADP::Memory::SwapablePtr<ADP::Stream_File>(new ADP::Stream_File());
    plain->F = "p.txt";
    plain->EF = streams;
    NameTreeAddEmbeddedFileADP(core->Catalog, "plain", plain);
    // Month 13 cannot occur in a real date, which is how callers can recognise the no-date value.
    EXPECT_EQ(13, Of(doc, "plain")->GetModDate().m_Month);

    // An existing path fails with the path as data and keeps its bytes; an
    // empty stream makes an empty file.
    const std::string taken = FilePath("taken.txt");
    WriteFile(taken, "mine");
    const Attachment::Ptr twice = Of(doc, "twice");
    // Caught by hand because the error's data is checked as well as its code.
    try {
        twice->Export(Wide(taken));
        ADD_FAILURE() << "an existing path was overwritten";
    } catch (const CEL::Errors& errors) {
        EXPECT_EQ(Code(ERR_WRONG_PARAM), errors.back().GetCode());
        EXPECT_EQ(Wide(taken), errors.back().GetData(0));
    }
    EXPECT_EQ("mine", ReadFile(taken));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { twice->Export(L""); }));
    Of(doc, "plain")->Export(Wide(FilePath("empty.txt")));
    EXPECT_EQ("", ReadFile(FilePath("empty.txt")));

    EXPECT_EQ(Code(ERR_NOT_IMPLEMENTED), LastCode([&] { twice->SetStream("x"); }));
    // An empty key or a null core is refused on construction, before any lookup.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Attachment("", core); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Attachment("k", Core::Ptr()); }));

    // Removed from the tree after it was made: every operation misses it.
    NameTreeRemoveEmbeddedFile(core->Catalog, "twice");
    const std::string notFound = Code(ERR_OBJECT_NOT_FOUND);
    const std::uint8_t byte = 1;
    std::string data;
    EXPECT_EQ(notFound, LastCode([&] { twice->GetName(); }));
    EXPECT_EQ(notFound, LastCode([&] { twice->GetDescription(); }));
    EXPECT_EQ(notFound, LastCode([&] { twice->GetStream(data); }));
    EXPECT_EQ(notFound, LastCode([&] { twice->GetModDate(); }));
    // The missing entry is reported ahead of the not-implemented error that SetStream gives for an
    // existing one.
    EXPECT_EQ(notFound, LastCode([&] { twice->SetStream(&byte, 1); }));
    EXPECT_EQ(notFound, LastCode([&] { twice->Export(Wide(FilePath("gone.txt"))); }));
    EXPECT_FALSE(CEL::FileDirExists(Wide(FilePath("gone.txt"))));
}

TEST_F(AttachmentTest, TheMediaTypeOfAnEmbeddedFile)
{
    const Document::Ptr doc = OpenBytes(HandMade());
    const Core::Ptr core = doc->GetCore();
    const FileSpecPtr spec = NameTreeGetEmbeddedFileADP(core->Catalog, "twice");
    // The specification is the tree's own object, so a change made through file reaches the saved
    // document below.
    EmbeddedFile file(spec, core);
    file.SetMIMEMediaType("application/pdf");
    // The type goes to the /F stream even though this entry also has a /UF stream, which reading
    // prefers.
    EXPECT_EQ("application/pdf", spec->EF->F->Subtype->m_Value);
    EXPECT_TRUE(spec->EF->UF->Subtype.IsEmpty());
    // The explicit length keeps the NUL in the string. A PDF name cannot hold that byte, and the
    // refusal leaves the earlier type in place.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { file.SetMIMEMediaType(std::string("a\0b", 3)); }));
    EXPECT_EQ("application/pdf", spec->EF->F->Subtype->m_Value);

    const std::string saved = FilePath("saved.pdf");
    doc->SaveTo(FileStream(saved, true), nullptr);
    // A slash would start a new name, so inside one it has to be written as #2f.
    EXPECT_NE(std::string::npos, ReadFile(saved).find("/Subtype /application#2fpdf"));
    // qpdf reads the name back with the escape resolved, which shows that the file is understood
    // by another reader.
    EXPECT_NE(std::string::npos, Qpdf("--json=2 --json-key=qpdf " + saved).find("\"/application/pdf\""));

    // An empty type is stored as an empty name; the entry is not removed, or Subtype could not be
    // read here.
    file.SetMIMEMediaType("");
    EXPECT_EQ("", spec->EF->F->Subtype->m_Value);
    const std::string notFound = Code(ERR_OBJECT_NOT_FOUND);
    // A null specification and one without /EF give the same error, as neither has a stream to
    // hold the type.
    EXPECT_EQ(notFound, LastCode([&] { EmbeddedFile(FileSpecPtr(), core).SetMIMEMediaType("a"); }));
    EXPECT_EQ(notFound,
              LastCode([&] { EmbeddedFile(FileSpecPtr(new ADP::Dictionary_FileSpecification()), core).SetMIMEMediaType("a"); }));
}

} // namespace
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
