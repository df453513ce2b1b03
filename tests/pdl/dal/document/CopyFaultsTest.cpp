// Copies of pages that hide what a copy must not trust: references to objects
// a document lacks (copied within the document itself), objects that are a
// bare keyword or a reference, streams without filters (among them an image
// that the save's compression refuses) or decoded before the save, and a
// /Parent that names no page-tree node. A fault that the faults folder shows
// is read from there, beside a fixture of the same cause.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <regex>
#include <sstream>

#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Streams.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/dal/FaultCases.h"
#include "pdl/dal/InheritedAttributes.h"
#include "pdl/dal/PageTreeSupport.h"
#include "pdl/dal/rendering/PageRender.h"
#include "support/QpdfCheck.h"
#include "tests/fuzz/CopyFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class CopyFaults : public PageTreeTestBase {
protected:
    // The warnings reported, as their codes and object numbers.
    COS::WarningHandler* WarningSink() override { return &m_Sink; }
    WarningTexts m_Sink;

    // A file of the faults folder, or a fixture made here.
    typedef FaultCase Case;
    // The files of the faults folder's hostile/, and the fixture unless it is
    // empty; a file that is missing is left out, with a message.
    static std::vector<Case> Cases(const std::vector<std::string>& files, const std::string& fixture)
    {
        return FaultCases(files, fixture.empty() ? std::vector<Case>() : std::vector<Case>{{"fixture", fixture}});
    }
    static COS::ObjectPtr Form(Document& doc, const COS::ObjID& id)
    {
        return doc.GetCore()->DocumentADP.GetCOSObject(id, false);
    }
    static COS::ObjectPtr Form(Document& doc, const COS::ConstObjectPtr& reference)
    {
        EXPECT_TRUE(reference && reference->type == COS::Object::Reference);
        return reference && reference->type == COS::Object::Reference ? Form(doc, reference->id)
                                                                        : COS::ObjectPtr(new COS::Object(nullptr));
    }
    static COS::ObjectPtr PageForm(Document& doc, std::size_t index)
    {
        return Form(doc, doc.GetCore()->PageList().at(index).GetObjID());
    }
};

// A page whose fonts name objects the file lacks: number 6, a gap in the
// table, and numbers 11 and 12 past its end, which a copy would hand out; the
// second font is no plain text (a comment), so the copy reads it as an object.
// The file has an information dictionary: a save adds none, which would take
// the first free number.
std::string DanglingFixture()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R /F2 7 0 R >> >> >>")
        .Stream(4, "", "BT /F1 24 Tf 72 700 Td (Dangling) Tj /F2 12 Tf (names) Tj ET")
        .Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /X 6 0 R >>")
        .Obj(7, "% read as an object\n<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Y 12 0 R /Z [11 0 R] >>")
        .Obj(10, "<< /Producer (fixture) >>")
        .XRef("/Size 11 /Root 1 0 R /Info 10 0 R");
    return pdf.Text();
}

// Copied into itself, a document whose pages name objects it lacks: the copy
// ends, and in the saved file neither the original fonts nor their copies
// name an object where the source named none.
TEST_F(CopyFaults, ACopyWithinADocumentEndsAndWhatNamedNothingStillDoes)
{
    const std::vector<std::string> files = {"selfcopy-dangling-reference-endless.pdf",
                                            "selfcopy-dangling-reference-wrong-object.pdf"};
    for (const Case& c : Cases(files, DanglingFixture())) {
        SCOPED_TRACE(c.name);
        WriteFile(FilePath("source.pdf"), c.bytes);
        std::vector<std::string> expected = PageFacts(FilePath("source.pdf"));
        ASSERT_EQ(1u, expected.size());
        expected.push_back(expected[0]);
        Document::Ptr doc = OpenBytes(c.bytes);
        doc->CopyPagesFrom(*doc, {1}, 2, nullptr);
        ASSERT_EQ(2u, doc->GetPagesNum());
        const std::string path = SaveChecked(*doc, "self.pdf");
        EXPECT_EQ(expected, PageFacts(path));

        // Read back, a reference to nothing is gone: what is left names an
        // object the file holds.
        Document::Ptr saved = OpenBytes(ReadFile(path), 0, "saved.pdf");
        for (std::size_t page = 0; page < 2; ++page) {
            const COS::ConstObjectPtr fonts =
                PageForm(*saved, page)->dictionary.Get("Resources")->dictionary.Get("Font");
            ASSERT_TRUE(fonts);
            for (std::size_t i = 0; i < fonts->dictionary.Size(); ++i) {
                const COS::ObjectPtr font = Form(*saved, fonts->dictionary[i].value);
                EXPECT_FALSE(font->dictionary.Get("X")) << page;
                EXPECT_FALSE(font->dictionary.Get("Y")) << page;
                const COS::ConstObjectPtr z = font->dictionary.Get("Z");
                if (z) {
                    ASSERT_EQ(1u, z->array.Size());
                    EXPECT_EQ(COS::Object::Null, z->array[0]->type) << page;
                }
            }
        }
    }
}

// The units of a fuzz run that copies pages into a new document, then each
// document into itself: each names objects it lacks, and every copy ends.
TEST_F(CopyFaults, TheSlowCopyUnitsCopyIntoANewDocumentAndIntoThemselves)
{
    const std::vector<std::string> files = {"slow-copy-unit-37ed1d3ea8db.pdf", "slow-copy-unit-d6f39a199643.pdf",
                                            "slow-copy-unit-f6f3e8625e12.pdf"};
    for (const Case& c : Cases(files, "")) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> saves;
        EXPECT_EQ("", FuzzTesting::RunCopyFuzzInput(reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                                                    c.bytes.size(), &saves));
        WriteFile(FilePath(c.name), c.bytes);
        for (const std::string& saved : saves)
            EXPECT_TRUE(QvtTest::QpdfReadsSavedBytes(saved, FilePath(c.name)));
    }
}

// Object 5 is the bare keyword `foo`, reached from the page and from an
// annotation: the copy holds it as the reader reads it, and its save writes
// what a full save of the source writes for it (null: the writer writes no
// bare keyword).
TEST_F(CopyFaults, AKeywordObjectIsCopiedAsTheReaderReadsIt)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /X 5 0 R /Annots [6 0 R] >>")
        .Stream(4, "", "BT /F1 24 Tf 72 700 Td (Keyword) Tj ET")
        .Obj(5, "foo")
        .Obj(6, "<< /Type /Annot /Subtype /Square /Rect [0 0 10 10] /P 3 0 R /X 5 0 R >>")
        .XRef("/Size 7 /Root 1 0 R");
    for (const Case& c : Cases({"copy-fails-keyword-object.pdf"}, pdf.Text())) {
        SCOPED_TRACE(c.name);
        Document::Ptr source = OpenBytes(c.bytes, 0, c.name);
        const COS::ObjectPtr read = Form(*source, COS::ObjID(5, 0));
        ASSERT_EQ(COS::Object::Keyword, read->type);
        Document::Ptr doc = NewDocument();
        doc->CopyPagesFrom(*source, {1}, 1, nullptr);
        const COS::ObjectPtr copy = Form(*doc, PageForm(*doc, 0)->dictionary.Get("X"));
        EXPECT_EQ(COS::Object::Keyword, copy->type);
        EXPECT_EQ(read->text, copy->text);

        // A full save, which writes every object.
        source->GetCore()->DocumentADP.Rebuild();
        source->SaveTo(FileStream(FilePath("source-saved.pdf"), true), nullptr);
        EXPECT_TRUE(QvtTest::QpdfReadsSave(FilePath("source-saved.pdf"), FilePath(c.name)));
        const COS::ObjectPtr written =
            Form(*OpenBytes(ReadFile(FilePath("source-saved.pdf")), 0, "a.pdf"), COS::ObjID(5, 0));
        Document::Ptr saved = OpenBytes(ReadFile(SaveChecked(*doc, "copied.pdf")), 0, "b.pdf");
        const COS::ConstObjectPtr x = PageForm(*saved, 0)->dictionary.Get("X");
        const COS::ObjectPtr copyWritten = x ? Form(*saved, x) : COS::ObjectPtr(new COS::Object(nullptr));
        EXPECT_EQ(written->type, copyWritten->type);
        EXPECT_EQ(written->text, copyWritten->text);
    }
}

// A page drawing an image without /ColorSpace and an RGB image, neither with
// a filter, with a content stream in two parts, one of them without a
// filter: every copy keeps its source's data and filters (the new document
// would compress images without filters as JPEG 2000, and refuses the one it
// cannot describe), within one document as well; a copy changed afterwards is
// compressed as any stream made here.
std::string RawStreamsFixture()
{
    PdfText pdf("1.7");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents [4 0 R 7 0 R] "
                "/Resources << /XObject << /Im1 5 0 R /Im2 6 0 R >> >> >>")
        .Stream(4, "", "q 100 0 0 100 100 300 cm /Im1 Do Q q 100 0 0 100 300 300 cm /Im2 Do Q")
        .Stream(5, "/Type /XObject /Subtype /Image /Width 4 /Height 4 /BitsPerComponent 8",
                std::string("\x00\x10\x20\x30\x40\x50\x60\x70\x80\x90\xa0\xb0\xc0\xd0\xe0\xf0", 16))
        .Stream(6, "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                std::string("\xff\x00\x00\x00\xff\x00\x00\x00\xff\x80\x80\x80", 12))
        .Stream(7, "/Filter /ASCIIHexDecode", "42542f46312031322054662028412920546a204554>")
        .XRef("/Size 8 /Root 1 0 R");
    return pdf.Text();
}

TEST_F(CopyFaults, CopiedStreamsKeepTheirSourcesDataAndFilters)
{
    for (const Case& c : Cases({"copy-save-fails-image-without-colorspace.pdf"}, RawStreamsFixture())) {
        SCOPED_TRACE(c.name);
        // The streams a page reaches, by their place in the walk: contents,
        // then the images of its resources.
        const auto streams = [](Document& doc, std::size_t page) {
            std::vector<COS::ObjectPtr> found;
            const COS::ObjectPtr form = PageForm(doc, page);
            const COS::ConstObjectPtr contents = form->dictionary.Get("Contents");
            if (contents->type == COS::Object::Array) {
                for (std::size_t i = 0; i < contents->array.Size(); ++i)
                    found.push_back(Form(doc, contents->array[i]));
            } else {
                found.push_back(Form(doc, contents));
            }
            const COS::ConstObjectPtr images = form->dictionary.Get("Resources")->dictionary.Get("XObject");
            for (std::size_t i = 0; i < images->dictionary.Size(); ++i)
                found.push_back(Form(doc, images->dictionary[i].value));
            return found;
        };
        const auto filterOf = [](const COS::ObjectPtr& stream) {
            const COS::ConstObjectPtr filter = stream->dictionary.Get("Filter");
            return filter ? filter->text : std::string("none");
        };
        Document::Ptr source = OpenBytes(c.bytes);
        const std::vector<COS::ObjectPtr> originals = streams(*source, 0);

        Document::Ptr doc = NewDocument();
        doc->CopyPagesFrom(*source, {1}, 1, nullptr);
        source->CopyPagesFrom(*source, {1}, 2, nullptr);
        for (Document* copied : {doc.get(), source.get()}) {
            const bool within = copied == source.get();
            SCOPED_TRACE(within ? "within the source" : "into a new document");
            Document::Ptr saved = OpenBytes(ReadFile(SaveChecked(*copied, within ? "self.pdf" : "new.pdf")), 0,
                                            within ? "self-read.pdf" : "new-read.pdf");
            const std::vector<COS::ObjectPtr> copies = streams(*saved, within ? 1 : 0);
            ASSERT_EQ(originals.size(), copies.size());
            for (std::size_t i = 0; i < originals.size(); ++i) {
                EXPECT_EQ(filterOf(originals[i]), filterOf(copies[i])) << i;
                EXPECT_EQ(originals[i]->text, copies[i]->text) << i;
            }
        }

        // A copy changed since is compressed when it is saved.
        doc = NewDocument();
        doc->CopyPagesFrom(*source, {1}, 1, nullptr);
        const Core::Ptr core = doc->GetCore();
        COS::ConstObjectPtr contents = PageForm(*doc, 0)->dictionary.Get("Contents");
        if (contents->type == COS::Object::Array)
            contents = contents->array[0];
        ADP::Memory::SwapablePtr<ADP::Stream> stream(core->DocumentADP.GetObjectPtr(contents));
        stream.MarkModified();
        stream->m_Data.Set("q 100 0 0 100 100 300 cm /Im1 Do Q");
        Document::Ptr saved = OpenBytes(ReadFile(SaveChecked(*doc, "changed.pdf")), 0, "changed-read.pdf");
        EXPECT_EQ("FlateDecode", filterOf(streams(*saved, 0)[0]));
    }
}

// A content stream whose dictionary, with the line end after it, fills the
// first 2,048 bytes of its object exactly, the stream keyword just beyond:
// bytes read up to there show a dictionary that nothing follows. Its copy is
// still a stream with its data.
TEST_F(CopyFaults, AStreamWhoseKeywordLiesJustPastTheFirstBytesReadIsCopiedAsAStream)
{
    const std::string data = "BT /F1 24 Tf 72 700 Td (Kept) Tj ET";
    const std::string head = "4 0 obj\n";
    std::string dictionary = "<< /Length " + std::to_string(data.size()) + " /Pad () >>";
    dictionary.insert(dictionary.size() - 4, 2048 - head.size() - 1 - dictionary.size(), 'x');
    ASSERT_EQ(2048u, head.size() + dictionary.size() + 1);
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R >> >> >>")
        .Obj(4, dictionary + "\nstream\n" + data + "\nendstream")
        .Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .XRef("/Size 6 /Root 1 0 R");
    Document::Ptr source = OpenBytes(pdf.Text());
    Document::Ptr doc = NewDocument();
    doc->CopyPagesFrom(*source, {1}, 1, nullptr);
    Document::Ptr saved = OpenBytes(ReadFile(SaveChecked(*doc, "cut.pdf")), 0, "cut-read.pdf");
    const COS::ObjectPtr contents = Form(*saved, PageForm(*saved, 0)->dictionary.Get("Contents"));
    ASSERT_EQ(COS::Object::Stream, contents->type);
    EXPECT_EQ(data, contents->text);
}

// Content streams with Crypt filters in a file without encryption, which has
// no crypt filter to apply: named Identity, named after one the file lacks,
// and in front of Flate.
std::string CryptFiltersFixture()
{
    const std::string font = "/Resources << /Font << /F1 20 0 R >> >> /Contents ";
    std::string flate = "BT /F1 24 Tf 20 100 Td (Four) Tj ET";
    COS::Filter::FlateEncode(flate);
    PdfText pdf("1.6");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 /MediaBox [0 0 300 200] >>");
    for (int page = 3; page <= 6; ++page)
        pdf.Obj(page, "<< /Type /Page /Parent 2 0 R " + font + std::to_string(page + 5) + " 0 R >>");
    pdf.Stream(8, "", "BT /F1 24 Tf 20 100 Td (One) Tj ET")
        .Stream(9, "/Filter [/Crypt] /DecodeParms [<< /Type /CryptFilterDecodeParms /Name /Identity >>]",
                "BT /F1 24 Tf 20 100 Td (Two) Tj ET")
        .Stream(10, "/Filter /Crypt /DecodeParms << /Name /MyCF >>", "BT /F1 24 Tf 20 100 Td (Three) Tj ET")
        .Stream(11, "/Filter [/Crypt /FlateDecode] /DecodeParms [<< /Name /Nope >> null]", flate)
        .Obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .XRef("/Size 21 /Root 1 0 R");
    return pdf.Text();
}

// The same with the filter entries given by reference at each level they
// may be: /Filter naming an array and /DecodeParms naming one, an element
// naming /Crypt beside a parameters element naming a dictionary whose /Name
// is a reference, /Filter naming the one name /Crypt with its parameters by
// reference, and an element naming /FlateDecode after a direct /Crypt.
std::string CryptFiltersByReferenceFixture()
{
    const std::string font = "/Resources << /Font << /F1 20 0 R >> >> /Contents ";
    const auto flate = [](const std::string& text) {
        std::string data = "BT /F1 24 Tf 20 100 Td (" + text + ") Tj ET";
        COS::Filter::FlateEncode(data);
        return data;
    };
    PdfText pdf("1.6");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4 /MediaBox [0 0 300 200] >>");
    for (int page = 3; page <= 6; ++page)
        pdf.Obj(page, "<< /Type /Page /Parent 2 0 R " + font + std::to_string(page + 4) + " 0 R >>");
    pdf.Stream(7, "/Filter 11 0 R /DecodeParms 12 0 R", flate("One"))
        .Stream(8, "/Filter [13 0 R /FlateDecode] /DecodeParms [14 0 R null]", flate("Two"))
        .Stream(9, "/Filter 15 0 R /DecodeParms 16 0 R", "BT /F1 24 Tf 20 100 Td (Three) Tj ET")
        .Stream(10, "/Filter [/Crypt 17 0 R] /DecodeParms [<< /Name /Nope >> null]", flate("Four"))
        .Obj(11, "[/Crypt /FlateDecode]")
        .Obj(12, "[<< /Name /Identity >> null]")
        .Obj(13, "/Crypt")
        .Obj(14, "<< /Type /CryptFilterDecodeParms /Name 18 0 R >>")
        .Obj(15, "/Crypt")
        .Obj(16, "<< /Name /MyCF >>")
        .Obj(17, "/FlateDecode")
        .Obj(18, "/Identity")
        .Obj(20, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .XRef("/Size 21 /Root 1 0 R");
    return pdf.Text();
}

// The data of such streams passes through: the pages read the text the peers
// read and draw it, and a copy, of pages read or not, keeps each stream's
// bytes and its other filters (given directly, as the source reads them),
// and names no Crypt filter. A chain that still cannot be decoded (its
// parameters do not pair with its filters) is copied as read, never as
// null: the copy reads as the source in pdfinfo, pdftotext and mutool, and
// qpdf finds in it what it finds in the source.
TEST_F(CopyFaults, ACryptFilterInAFileWithoutEncryptionPassesTheDataThrough)
{
    PdfText unpaired("1.6");
    unpaired.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 300 200] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>")
        .Stream(4, "/Filter [/Crypt /ASCIIHexDecode] /DecodeParms [<< /Name /MyCF >>]",
                "4254202f4631203234205466203230203130302054642028466976652920546a204554>")
        .Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .XRef("/Size 6 /Root 1 0 R");
    std::vector<Case> cases = FaultCases(
        {"copy-crypt-filter-unencrypted-content-dropped.pdf", "crypt-filter-by-reference-unencrypted-page-fails.pdf"},
        {{"fixture", CryptFiltersFixture()}, {"by reference", CryptFiltersByReferenceFixture()}});
    cases.push_back({"unpaired", unpaired.Text()});
    // qpdf's warnings, without the file's path and the offsets.
    const auto qpdfWarnings = [](const std::string& path) {
        std::string warnings;
        std::istringstream lines(Qpdf("--check " + path));
        for (std::string line; std::getline(lines, line);)
            if (line.compare(0, 8, "WARNING:") == 0)
                warnings += std::regex_replace(line.substr(line.find(": ", 9)), std::regex("\\(offset [0-9]+\\)"), "") +
                            "\n";
        return warnings;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(FilePath("source.pdf"), c.bytes);
        std::vector<std::string> facts = PageFacts(FilePath("source.pdf"));
        Document::Ptr source = OpenBytes(c.bytes);
        ASSERT_EQ(facts.size(), source->GetPagesNum());
        const bool decodable = c.name != "unpaired";
        if (decodable) {
            const std::vector<std::string> texts = FuzzTesting::CopyFuzzTexts(*source);
            for (std::size_t page = 0; page < facts.size(); ++page)
                EXPECT_EQ("text:" + Compact(texts[page]), facts[page].substr(facts[page].find("text:"))) << page;
        }

        const std::size_t count = facts.size();
        std::vector<std::uint32_t> pages(count);
        std::iota(pages.begin(), pages.end(), 1u);
        const auto mutoolText = [count](const std::string& file) {
            return RunCommand("mutool draw -q -F txt " + file + " 1-" + std::to_string(count) + " 2>/dev/null");
        };
        facts.push_back(BlankFacts());
        // Copied from the document that read them, and from the file as it
        // lies, none of it read yet.
        const Document::Ptr unread = OpenBytes(c.bytes, 0, "unread.pdf");
        for (const Document::Ptr& from : {source, unread}) {
            const std::string copied = from == source ? "copied.pdf" : "copied-unread.pdf";
            SCOPED_TRACE(copied);
            Document::Ptr doc = NewDocument();
            doc->CopyPagesFrom(*from, pages, 1, nullptr);
            const std::string path = decodable ? SaveChecked(*doc, copied) : FilePath(copied);
            if (!decodable) {
                doc->SaveTo(FileStream(path, true), nullptr);
                EXPECT_EQ(qpdfWarnings(FilePath("source.pdf")), qpdfWarnings(path));
            } else {
                // The copy names no Crypt filter, not even where the file
                // gives them by reference (mutool prints every object on a
                // line).
                EXPECT_FALSE(std::regex_search(RunCommand("mutool show " + path + " grep 2>/dev/null"),
                                               std::regex("/Crypt[^A-Za-z]")));
            }
            EXPECT_EQ(mutoolText(FilePath("source.pdf")), mutoolText(path));
            EXPECT_EQ(facts, PageFacts(path));
            for (std::size_t page = 0; page < count; ++page) {
                if (decodable) {
                    const Rendering::Testing::RgbImage drawn =
                        Rendering::Testing::RenderPage(source->GetCore(), page, 72);
                    EXPECT_TRUE(
                        std::any_of(drawn.pixels.begin(), drawn.pixels.end(), [](std::uint8_t v) { return v < 128; }))
                        << page;
                    EXPECT_TRUE(drawn.pixels == Rendering::Testing::RenderPage(doc->GetCore(), page, 72).pixels)
                        << page;
                }
                const COS::ObjectPtr original = Form(*source, PageForm(*source, page)->dictionary.Get("Contents"));
                const COS::ObjectPtr copy = Form(*doc, PageForm(*doc, page)->dictionary.Get("Contents"));
                ASSERT_EQ(COS::Object::Stream, copy->type) << page;
                EXPECT_EQ(original->text, copy->text) << page;
                const COS::ConstObjectPtr filter = original->dictionary.Get("Filter");
                const COS::ConstObjectPtr copiedFilter = copy->dictionary.Get("Filter");
                ASSERT_EQ(static_cast<bool>(filter), static_cast<bool>(copiedFilter)) << page;
                if (filter) {
                    EXPECT_TRUE(filter->IsEqual(*copiedFilter)) << page;
                }
            }
        }
    }
}

// An object whose body is a reference is no value the copy can take: like an
// object that cannot be read, it is copied as null, and the copy saves, into
// a new document and within the source.
TEST_F(CopyFaults, AnObjectThatIsAReferenceIsCopiedAsNull)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /X 5 0 R >>")
        .Stream(4, "", "BT /F1 24 Tf 72 700 Td (Reference) Tj ET")
        .Obj(5, "4 0 R")
        .XRef("/Size 6 /Root 1 0 R");
    Document::Ptr source = OpenBytes(pdf.Text());
    Document::Ptr doc = NewDocument();
    doc->CopyPagesFrom(*source, {1}, 1, nullptr);
    source->CopyPagesFrom(*source, {1}, 2, nullptr);
    for (Document* copied : {doc.get(), source.get()}) {
        const COS::ObjectPtr page = PageForm(*copied, copied == source.get() ? 1 : 0);
        const COS::ConstObjectPtr x = page->dictionary.Get("X");
        if (x) {
            EXPECT_EQ(COS::Object::Null, Form(*copied, x)->type);
        }
        // The source's own object 5 is what qpdf warns of.
        if (copied == source.get())
            source->SaveTo(FileStream(FilePath("self.pdf"), true), nullptr);
        else
            SaveChecked(*copied, "new.pdf");
    }
}

// An image without /ColorSpace behind a filter, whose copy is decoded (read
// as a typed image) before the save: the save cannot compress the decoded
// data, and writes it as it is.
TEST_F(CopyFaults, ACopyDecodedBeforeTheSaveSaves)
{
    PdfText pdf("1.7");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /XObject << /Im1 5 0 R >> >> >>")
        .Stream(4, "", "q 100 0 0 100 100 300 cm /Im1 Do Q")
        .Stream(5, "/Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /Filter /ASCIIHexDecode",
                "00407fff>")
        .XRef("/Size 6 /Root 1 0 R");
    Document::Ptr source = OpenBytes(pdf.Text());
    Document::Ptr doc = NewDocument();
    doc->CopyPagesFrom(*source, {1}, 1, nullptr);
    const COS::ConstObjectPtr image =
        PageForm(*doc, 0)->dictionary.Get("Resources")->dictionary.Get("XObject")->dictionary.Get("Im1");
    ADP::Memory::SwapablePtr<ADP::Stream> stream(doc->GetCore()->DocumentADP.GetObjectPtr(image));
    EXPECT_EQ(std::string("\x00\x40\x7f\xff", 4), stream->m_Data.Get());
    Document::Ptr saved = OpenBytes(ReadFile(SaveChecked(*doc, "decoded.pdf")), 0, "decoded-read.pdf");
    const COS::ConstObjectPtr written =
        PageForm(*saved, 0)->dictionary.Get("Resources")->dictionary.Get("XObject")->dictionary.Get("Im1");
    ASSERT_TRUE(written && written->type == COS::Object::Reference);
    EXPECT_EQ(std::string("\x00\x40\x7f\xff", 4), saved->GetCore()->DocumentADP.GetCOSObject(written->id, true)->text);
}

// Page 2's /Parent names page 1's content stream, page 3's the catalog and
// page 4's an object that cannot be read, no page-tree node, page 5's a node
// without /Kids, which reads as a page: nothing is inherited through them
// (the unreadable one with a warning), and the copy excludes none but that
// one (page 1's copy keeps its content).
TEST_F(CopyFaults, APageWhoseParentIsNoNodeInheritsNothingAndIsCopied)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 5 0 R 8 0 R 10 0 R 13 0 R] /Count 5 /MediaBox [0 0 300 300] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /Font << /F1 7 0 R >> >> >>")
        .Stream(4, "", "BT /F1 24 Tf 20 200 Td (One) Tj ET")
        .Obj(5, "<< /Type /Page /Parent 4 0 R /Contents 6 0 R /Resources << /Font << /F1 7 0 R >> >> >>")
        .Stream(6, "", "BT /F1 24 Tf 20 200 Td (Two) Tj ET")
        .Obj(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Obj(8, "<< /Type /Page /Parent 1 0 R /Contents 9 0 R /Resources << /Font << /F1 7 0 R >> >> >>")
        .Stream(9, "", "BT /F1 24 Tf 20 200 Td (Three) Tj ET")
        .Obj(10, "<< /Type /Page /Parent 11 0 R /Contents 12 0 R /Resources << /Font << /F1 7 0 R >> >> >>")
        .Obj(11, "<< /Type /Pages /Kids [10 0 R] /Count 1 /MediaBox [0 0 100 100")
        .Stream(12, "", "BT /F1 24 Tf 20 200 Td (Four) Tj ET")
        .Obj(13, "<< /Type /Page /Parent 14 0 R /Contents 15 0 R >>")
        .Obj(14, "<< /Type /Pages /Count 1 /MediaBox [0 0 100 100] >>")
        .Stream(15, "", "0 0 1 rg 20 20 50 50 re f")
        .XRef("/Size 16 /Root 1 0 R");
    Document::Ptr source = OpenBytes(pdf.Text());
    ASSERT_EQ(5u, source->GetPagesNum());
    for (std::size_t page : {1, 2, 3, 4})
        EXPECT_EQ(612.0, GetInheritedElement_MediaBox(source->GetCore()->PageList().at(page))->m_UpperRightX.GetAsDouble());
    // Page 5 finds no resources above it, and its content still reads.
    EXPECT_EQ("", FuzzTesting::CopyFuzzTexts(*source).at(4));
    Document::Ptr doc = NewDocument();
    doc->CopyPagesFrom(*source, {1, 2, 3, 4, 5}, 1, nullptr);
    const std::vector<std::string>& warned = m_Sink.texts;
    EXPECT_NE(warned.end(), std::find(warned.begin(), warned.end(), "PDL::ERR_PDF_OBJECT_DAMAGED 11"));
    const std::vector<std::string> facts = PageFacts(SaveChecked(*doc, "copied.pdf"));
    ASSERT_EQ(6u, facts.size());
    EXPECT_EQ("rot:0 MediaBox:0.00 0.00 300.00 300.00 CropBox:0.00 0.00 300.00 300.00 text:One", facts[0]);
    const char* const texts[] = {"Two", "Three", "Four", ""};
    for (std::size_t page : {1, 2, 3, 4})
        EXPECT_EQ(std::string("rot:0 MediaBox:0.00 0.00 612.00 792.00 CropBox:0.00 0.00 612.00 792.00 text:") +
                      texts[page - 1],
                  facts[page]);
}

// A tree where a page's /Parent does not say where the walk met it: page 3
// listed twice (again under node 7), page 5's /Parent an orphan node that
// lists it and names the root, which does not list it. Pages copied, added,
// moved or deleted at every place land in the saved file where the page list
// has them, or the edit is refused and changes nothing.
TEST_F(CopyFaults, EditsBesideAPageTheTreeHidesLandWhereThePageListHasThem)
{
    const std::string fontAndText = "/Resources << /Font << /F1 10 0 R >> >> /Contents ";
    PdfText twice;
    twice.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 5 0 R 7 0 R] /Count 3 /MediaBox [0 0 300 300] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R " + fontAndText + "4 0 R >>")
        .Stream(4, "", "BT /F1 24 Tf 20 200 Td (One) Tj ET")
        .Obj(5, "<< /Type /Page /Parent 2 0 R " + fontAndText + "6 0 R >>")
        .Stream(6, "", "BT /F1 24 Tf 20 200 Td (Two) Tj ET")
        .Obj(7, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 >>")
        .Obj(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .XRef("/Size 11 /Root 1 0 R");
    PdfText orphan;
    orphan.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 5 0 R 8 0 R] /Count 3 /MediaBox [0 0 300 300] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R " + fontAndText + "4 0 R >>")
        .Stream(4, "", "BT /F1 24 Tf 20 200 Td (One) Tj ET")
        .Obj(5, "<< /Type /Page /Parent 7 0 R " + fontAndText + "6 0 R >>")
        .Stream(6, "", "BT /F1 24 Tf 20 200 Td (Two) Tj ET")
        .Obj(7, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R] /Count 1 >>")
        .Obj(8, "<< /Type /Page /Parent 2 0 R " + fontAndText + "9 0 R >>")
        .Stream(9, "", "BT /F1 24 Tf 20 200 Td (Three) Tj ET")
        .Obj(10, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .XRef("/Size 11 /Root 1 0 R");
    typedef std::function<void(Document&)> Edit;
    std::vector<std::pair<std::string, Edit>> edits;
    for (std::uint32_t at = 1; at <= 4; ++at) {
        edits.push_back({"copy at " + std::to_string(at), [at](Document& doc) { doc.CopyPagesFrom(doc, {1, 2}, at, nullptr); }});
        edits.push_back({"new page at " + std::to_string(at), [at](Document& doc) { doc.AddPage(at); }});
    }
    for (std::uint32_t from = 1; from <= 3; ++from) {
        for (std::uint32_t to = 1; to <= 3; ++to)
            edits.push_back({"move " + std::to_string(from) + " to " + std::to_string(to),
                             [from, to](Document& doc) { doc.MovePage(from, to); }});
        edits.push_back({"delete " + std::to_string(from), [from](Document& doc) { doc.DeletePage(from, false); }});
    }
    std::size_t refused = 0;
    for (const Case& c : std::vector<Case>{{"page listed twice", twice.Text()}, {"orphan parent", orphan.Text()}}) {
        for (const auto& edit : edits) {
            SCOPED_TRACE(c.name + ", " + edit.first);
            Document::Ptr doc = OpenBytes(c.bytes);
            const std::vector<std::string> before = FuzzTesting::CopyFuzzTexts(*doc);
            try {
                edit.second(*doc);
            } catch (const CEL::Errors& errors) {
                ++refused;
                EXPECT_EQ(Code(ERR_PDF_STRUCTURE), errors.back().GetCode());
                EXPECT_EQ(before, FuzzTesting::CopyFuzzTexts(*doc));
                EXPECT_FALSE(doc->IsModified());
                continue;
            }
            const std::vector<std::string> texts = FuzzTesting::CopyFuzzTexts(*doc);
            std::string saved;
            doc->SaveTo(IO::Stream::Ptr(new IO::StringBuffer(saved)), nullptr);
            const Document::Ptr again = OpenBytes(saved);
            EXPECT_EQ(doc->GetPagesNum(), again->GetPagesNum());
            EXPECT_EQ(texts, FuzzTesting::CopyFuzzTexts(*again));
        }
    }
    // Only some edits beside the hidden pages are refused.
    EXPECT_GT(2 * edits.size(), refused);
}

// Images whose filter entries or colour space are references: the copies,
// within the document and into a new one, draw before the save as the page
// does, the references read as the copied objects and not looked for in the
// file, which does not hold them yet. The fixture's image is hexadecimal data
// with /DecodeParms 7 0 R and the indexed colour space 6 0 R; of the public
// files, one draws an indexed image whose colour space is a reference, one an
// image whose /DecodeParms is.
TEST_F(CopyFaults, ACopyDrawsItsImagesBeforeTheSave)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
                "/Resources << /XObject << /Im1 5 0 R >> >> >>")
        .Stream(4, "", "q 80 0 0 80 10 10 cm /Im1 Do Q")
        .Stream(5, "/Type /XObject /Subtype /Image /Width 2 /Height 2 /BitsPerComponent 8 /ColorSpace 6 0 R "
                   "/Filter /ASCIIHexDecode /DecodeParms 7 0 R",
                "00010100>")
        .Obj(6, "[/Indexed /DeviceRGB 1 <ff00000000ff>]")
        .Obj(7, "<< >>")
        .XRef("/Size 8 /Root 1 0 R");
    std::vector<Case> cases = {{"fixture", pdf.Text()}};
    for (const char* name : {"qpdf-source1.pdf", "pdfjs-issue5280.pdf"}) {
        const std::string path = COS::Testing::ExternalFile(name);
        if (path.empty())
            std::printf("skipped %s: not in ../shared/external\n", name);
        else
            cases.push_back({name, ReadFile(path)});
    }
    using Rendering::Testing::DifferingPixels;
    using Rendering::Testing::RenderPage;
    using Rendering::Testing::RgbImage;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document::Ptr doc = OpenBytes(c.bytes);
        const RgbImage page = RenderPage(doc->GetCore(), 0, 72);
        EXPECT_LT(0, DifferingPixels(page, RgbImage(page.width, page.height))) << "the page draws its image";
        Document::Ptr other = NewDocument();
        other->CopyPagesFrom(*doc, {1}, 1, nullptr);
        doc->CopyPagesFrom(*doc, {1}, 2, nullptr);
        m_Sink.texts.clear();
        EXPECT_EQ(0, DifferingPixels(page, RenderPage(doc->GetCore(), 1, 72))) << "within the document";
        EXPECT_EQ(0, DifferingPixels(page, RenderPage(other->GetCore(), 0, 72))) << "into a new document";
        EXPECT_EQ(std::vector<std::string>(), m_Sink.texts);
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
