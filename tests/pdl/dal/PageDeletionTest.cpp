// Deleting pages keeps every object that something kept still reaches: an
// annotation another page lists, the popup of an annotation that stays, a
// widget and its field shown by a kept page, contents, resources and
// thumbnails of other pages, and what a name tree names. What only the
// deleted pages reached goes, also when several of them shared it. The
// document and its saves (in place, and written anew to another file) are
// read the same, by us and by qpdf; undo and redo go back and forth. The
// annotation and field deletions of one page leave what another page lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/dal/AnnotationRules.h"
#include "pdl/dal/ObjectReach.h"
#include "pdl/dal/PageTreeSupport.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/forms/FormField.h"
#include "support/QpdfCheck.h"
#include "tests/fuzz/DalShortcutsFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Five pages. Pages 1 and 2 list one link (20), one note (23) and its popup
// (24); the note has a reply (25) on page 2, which also has a square of its
// own (26). Page 1's free text (27) has its popup (28) on page 2. A text field merged with its widget (30) stands on pages 2 and 3, a
// second field (31) on page 2 alone. Pages 3 and 4 share their content
// stream, resources and thumbnail; page 3 has a screen annotation (40) that
// an action of the JavaScript name tree plays. Pages 4 and 5 list one square
// (41); page 5 has a circle (42) and draws a form (54) that the appearance
// name tree names and an image (55) of its own.
std::string SharingFixture()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [30 0 R 31 0 R] >> "
               "/Names << /AP 91 0 R /JavaScript 92 0 R >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] /Count 5 /MediaBox [0 0 200 200] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Contents 11 0 R /Resources 10 0 R /Annots [20 0 R 23 0 R 24 0 R 27 0 R] >>")
        .Obj(4, "<< /Type /Page /Parent 2 0 R /Contents 12 0 R /Resources 10 0 R "
                "/Annots [20 0 R 23 0 R 24 0 R 25 0 R 28 0 R 30 0 R 31 0 R 26 0 R] >>")
        .Obj(5, "<< /Type /Page /Parent 2 0 R /Contents 50 0 R /Resources 51 0 R /Thumb 52 0 R "
                "/Annots [30 0 R 40 0 R] >>")
        .Obj(6, "<< /Type /Page /Parent 2 0 R /Contents 50 0 R /Resources 51 0 R /Thumb 52 0 R /Annots [41 0 R] >>")
        .Obj(7, "<< /Type /Page /Parent 2 0 R /Contents 53 0 R /Resources << /Font << /F1 13 0 R >> "
                "/XObject << /Fm 54 0 R /Im 55 0 R >> >> /Annots 43 0 R >>")
        .Obj(10, "<< /Font << /F1 13 0 R >> >>")
        .Stream(11, "", "BT /F1 20 Tf 20 100 Td (One) Tj ET")
        .Stream(12, "", "BT /F1 20 Tf 20 100 Td (Two) Tj ET")
        .Obj(13, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Obj(20, "<< /Type /Annot /Subtype /Link /Rect [10 10 60 30] /Border [0 0 1] "
                 "/A << /S /URI /URI (https://example.org/) >> >>")
        .Obj(23, "<< /Type /Annot /Subtype /Text /Rect [10 150 30 170] /Contents (note) /P 3 0 R /Popup 24 0 R >>")
        .Obj(24, "<< /Type /Annot /Subtype /Popup /Rect [40 120 140 170] /Parent 23 0 R >>")
        .Obj(25, "<< /Type /Annot /Subtype /Text /Rect [10 120 30 140] /Contents (reply) /P 4 0 R /IRT 23 0 R >>")
        .Obj(26, "<< /Type /Annot /Subtype /Square /Rect [100 10 150 60] /P 4 0 R >>")
        .Obj(27, "<< /Type /Annot /Subtype /FreeText /Rect [100 150 180 180] /Contents (free) /DA (/Helv 10 Tf 0 g) "
                 "/P 3 0 R /Popup 28 0 R >>")
        .Obj(28, "<< /Type /Annot /Subtype /Popup /Rect [100 100 180 140] /Parent 27 0 R >>")
        .Obj(30, "<< /FT /Tx /T (shared) /V (kept) /Type /Annot /Subtype /Widget /Rect [10 60 110 80] /P 4 0 R >>")
        .Obj(31, "<< /FT /Tx /T (own) /Type /Annot /Subtype /Widget /Rect [10 90 110 110] /P 4 0 R >>")
        .Obj(40, "<< /Type /Annot /Subtype /Screen /Rect [120 120 180 180] /P 5 0 R >>")
        .Obj(41, "<< /Type /Annot /Subtype /Square /Rect [10 10 40 40] /P 6 0 R >>")
        .Obj(42, "<< /Type /Annot /Subtype /Circle /Rect [50 10 80 40] /P 7 0 R >>")
        .Obj(43, "[41 0 R 42 0 R]")
        .Stream(50, "", "BT /F1 20 Tf 20 100 Td (Shared) Tj ET")
        .Obj(51, "<< /Font << /F1 13 0 R >> >>")
        .Stream(52, "/Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8", std::string("\x80", 1))
        .Stream(53, "", "/Fm Do q 50 0 0 50 100 100 cm /Im Do Q BT /F1 20 Tf 20 100 Td (Five) Tj ET")
        .Stream(54, "/Type /XObject /Subtype /Form /BBox [0 0 50 50]", "0 0 50 50 re f")
        .Stream(55, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8",
                std::string("\x40", 1))
        .Obj(91, "<< /Names [(fm) 54 0 R] >>")
        .Obj(92, "<< /Names [(play) 93 0 R] >>")
        .Obj(93, "<< /S /JavaScript /JS (1;) /Next 94 0 R >>")
        .Obj(94, "<< /S /Rendition /OP 0 /AN 40 0 R >>")
        .XRef("/Size 95 /Root 1 0 R");
    return pdf.Text();
}

// The /Subtype of each /Annots entry of a low-level page dictionary, "-" for
// one that names no dictionary, joined by spaces.
std::string Kinds(const ADP::Document& document, const COS::ConstObjectPtr& page)
{
    std::string kinds;
    const COS::ConstObjectPtr annots =
        page ? ResolveSkeleton(document, page->dictionary.Get("Annots")) : COS::ConstObjectPtr();
    if (!annots || annots->type != COS::Object::Array)
        return kinds;
    for (std::size_t i = 0; i < annots->array.Size(); ++i) {
        const COS::ConstObjectPtr annotation = ResolveSkeleton(document, annots->array[i]);
        const COS::ConstObjectPtr subtype =
            annotation && annotation->type == COS::Object::Dictionary ? annotation->dictionary.Get("Subtype")
                                                                      : COS::ConstObjectPtr();
        kinds += (kinds.empty() ? "" : " ") + (subtype ? subtype->text : std::string("-"));
    }
    return kinds;
}

// Per page of the document, as Kinds gives it.
std::vector<std::string> DocumentKinds(Document& doc)
{
    std::vector<std::string> pages;
    const ADP::Document& typed = doc.GetCore()->DocumentADP;
    for (const Core::PageHandle& page : doc.GetCore()->PageList())
        pages.push_back(Kinds(typed, ObjectSkeleton(typed, page.GetObjID())));
    return pages;
}

// A file as qpdf writes it out (one object after the other, renumbered):
// each object's text by its new number, the new number of each original
// one, and the new numbers of the pages in page order.
struct QpdfObjects {
    std::map<std::string, std::string> text;
    std::map<int, std::string> renumbered;
    std::vector<std::string> pages;
};

QpdfObjects ReadQpdfObjects(const std::string& path)
{
    QpdfObjects file;
    std::istringstream lines(Qpdf("--qdf --object-streams=disable " + path + " -"));
    const std::regex original("^%% Original object ID: (\\d+) \\d+"), header("^(\\d+) (\\d+) obj");
    std::string line, current;
    int from = 0;
    std::size_t page = 0;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (line.compare(0, 8, "%% Page ") == 0) {
            page = std::stoul(line.substr(8));
        } else if (std::regex_search(line, match, original)) {
            from = std::stoi(match[1].str());
        } else if (std::regex_search(line, match, header)) {
            current = match[1].str() + " " + match[2].str();
            if (from != 0)
                file.renumbered[from] = current;
            if (page != 0) {
                file.pages.resize(std::max(file.pages.size(), page));
                file.pages[page - 1] = current;
            }
            from = 0;
            page = 0;
        } else if (line == "endobj") {
            current.clear();
        } else if (!current.empty()) {
            file.text[current] += line + " ";
        }
    }
    return file;
}

// Per page of a file as qpdf reads it, as Kinds gives it.
std::vector<std::string> QpdfKinds(const QpdfObjects& file)
{
    const std::regex reference("(\\d+) (\\d+) R");
    const auto textOf = [&](const std::smatch& m) {
        const auto found = file.text.find(m[1].str() + " " + m[2].str());
        return found == file.text.end() ? std::string() : found->second;
    };
    std::vector<std::string> pages;
    for (const std::string& page : file.pages) {
        std::string annots;
        const std::string& dictionary = file.text.at(page);
        const std::size_t at = dictionary.find("/Annots ");
        std::smatch match;
        if (at != std::string::npos) {
            annots = dictionary.substr(at + 8);
            if (std::regex_search(annots, match, std::regex("^(\\d+) (\\d+) R")))
                annots = textOf(match);
            annots = annots.substr(0, annots.find(']'));
        }
        std::string kinds;
        for (std::sregex_iterator it(annots.begin(), annots.end(), reference), end; it != end; ++it) {
            const std::string annotation = textOf(*it);
            std::smatch subtype;
            const bool named = std::regex_search(annotation, subtype, std::regex("/Subtype /(\\w+)"));
            kinds += (kinds.empty() ? "" : " ") + (named ? subtype[1].str() : std::string("-"));
        }
        pages.push_back(kinds);
    }
    return pages;
}

// Whether qpdf finds an object of the original number in the file.
bool QpdfHas(const QpdfObjects& file, int number)
{
    return file.renumbered.count(number) != 0;
}

// The form's fields as qpdf reads a file, each as "name@page", by page and
// in /Annots order; a field has one entry per page that lists its widget,
// none where no page does.
std::string QpdfFields(const std::string& path)
{
    const std::string json = Qpdf("--json --json-key=acroform " + path);
    const std::regex field("\"fullname\": \"([^\"]*)\"[^{}]*?\"pageposfrom1\": (\\d+)");
    std::string fields;
    for (std::sregex_iterator it(json.begin(), json.end(), field), end; it != end; ++it)
        fields += (fields.empty() ? "" : " ") + (*it)[1].str() + "@" + (*it)[2].str();
    return fields;
}

class PageDeletion : public PageTreeTestBase {
protected:
    // The fixture as a file of the scratch folder, the source of the saves.
    std::string Source()
    {
        WriteFile(FilePath("source.pdf"), SharingFixture());
        return FilePath("source.pdf");
    }

    // The edit on the fixture, saved in place (appended to the file, but
    // where a deep deletion writes it anew) and to a new file (written anew,
    // objects having been deleted): both read in qpdf as `kinds` says, with
    // the objects of `kept` and none of `gone` and the form's fields as
    // `fields` says; the document itself after the edit as well.
    void ExpectSaves(const std::function<void(Document&)>& edit, const std::vector<std::string>& kinds,
                     const std::string& fields, const std::vector<int>& kept, const std::vector<int>& gone,
                     const std::string& label)
    {
        for (const bool inPlace : {true, false}) {
            const std::string name = label + (inPlace ? "-in-place" : "-to-file");
            Document::Ptr doc = OpenBytes(SharingFixture(), 4, name + ".pdf");
            edit(*doc);
            EXPECT_TRUE(TreeConsistent(*doc)) << name;
            EXPECT_EQ(kinds, DocumentKinds(*doc)) << name;
            const std::string path = SaveEitherWay(*doc, name, inPlace);
            EXPECT_TRUE(QvtTest::QpdfReadsSave(path, Source(), nullptr, QvtTest::QpdfJudges::Warnings)) << name;
            const QpdfObjects file = ReadQpdfObjects(path);
            EXPECT_EQ(kinds, QpdfKinds(file)) << name;
            EXPECT_EQ(fields, QpdfFields(path)) << name;
            for (int number : kept)
                EXPECT_TRUE(QpdfHas(file, number)) << name << ": " << number << " kept";
            for (int number : gone)
                EXPECT_FALSE(QpdfHas(file, number)) << name << ": " << number << " gone";
        }
    }
};

const std::vector<std::string> kAll{"Link Text Popup FreeText", "Link Text Popup Text Popup Widget Widget Square",
                                    "Widget Screen", "Square", "Square Circle"};

TEST_F(PageDeletion, WhatAKeptPageOrANameTreeReachesStays)
{
    struct Case {
        const char* label;
        std::uint32_t first, count;
        bool deep;
        std::vector<std::string> kinds;
        const char* fields;
        std::vector<int> kept, gone;
    };
    const Case cases[] = {
        // The link, the note and its popup stay for page 1, the free text's
        // popup for the free text, the field for page 3; the reply, the
        // square and the field "own" were page 2's alone.
        {"page-2", 2, 1, false, {kAll[0], kAll[2], kAll[3], kAll[4]}, "shared@2", {20, 23, 24, 27, 28, 30},
         {25, 26, 31}},
        // What page 1 lists stays for page 2, the free text as its popup
        // there names it.
        {"page-1", 1, 1, false, {kAll[1], kAll[2], kAll[3], kAll[4]}, "shared@1 own@1 shared@2", {20, 23, 24, 27, 28},
         {}},
        // The field stays for page 2, the stream, resources and thumbnail for
        // page 4, the screen for the action that plays it.
        {"page-3-deep", 3, 1, true, {kAll[0], kAll[1], kAll[3], kAll[4]}, "shared@2 own@2", {30, 40, 50, 51, 52}, {}},
        // The square leaves with both its pages, the circle, page 5's
        // contents and its image too; the form stays for its name tree.
        {"pages-4-5-deep", 4, 2, true, {kAll[0], kAll[1], kAll[2]}, "shared@2 own@2 shared@3", {50, 51, 52, 54},
         {41, 42, 53, 55}},
        {"page-5-deep", 5, 1, true, {kAll[0], kAll[1], kAll[2], kAll[3]}, "shared@2 own@2 shared@3", {41, 54},
         {42, 53, 55}},
    };
    for (const Case& c : cases)
        ExpectSaves([&](Document& doc) { doc.DeletePages(c.first, c.count, c.deep); }, c.kinds, c.fields, c.kept,
                    c.gone, c.label);
}

TEST_F(PageDeletion, UndoGivesEverythingBackAndRedoTakesItAgain)
{
    const std::vector<std::string> deleted{kAll[0], kAll[2]};
    const auto deleteAndUndo = [&](Document& doc) {
        doc.TakeSnapshot();
        doc.DeletePages(4, 2, true);
        doc.TakeSnapshot();
        doc.DeletePages(2, 1, false);
        ASSERT_EQ(deleted, DocumentKinds(doc));
        doc.Undo(true);
        doc.Undo(true);
        EXPECT_TRUE(TreeConsistent(doc));
        EXPECT_EQ(kAll, DocumentKinds(doc));
        doc.Redo();
        doc.Redo();
        EXPECT_EQ(deleted, DocumentKinds(doc));
        doc.Undo(true);
        doc.Undo(true);
    };
    ExpectSaves(deleteAndUndo, kAll, "shared@2 own@2 shared@3", {20, 23, 24, 25, 26, 27, 28, 30, 31, 40, 41, 42, 53, 55},
                {}, "undone");
}

// Deleting an annotation or a field through one page: the link leaves page
// 2 and stays on page 1 until it is deleted there too; the note leaves page
// 2 with its popup, and its reply goes, while page 1 keeps both; the field
// leaves both pages that show it, and the form.
TEST_F(PageDeletion, AnAnnotationStaysWhereAnotherPageListsItAFieldGoesFromEveryPage)
{
    const auto deleteRoot = [](Document& doc, std::uint32_t n, Annotation::Type type) {
        boost::shared_ptr<Annotation> root;
        for (const boost::shared_ptr<Annotation>& annotation : doc.GetPage(n)->GetRootAnnotations())
            if (annotation->GetType() == type)
                root = annotation;
        ASSERT_TRUE(root) << "page " << n;
        root->Delete();
    };
    const std::vector<std::string> once{kAll[0], "Text Popup Text Popup Widget Widget Square", kAll[2], kAll[3],
                                        kAll[4]};
    ExpectSaves([&](Document& doc) { deleteRoot(doc, 2, Annotation::Type::Link); }, once, "shared@2 own@2 shared@3",
                {20}, {}, "link-once");
    const auto all = [&](Document& doc) {
        deleteRoot(doc, 2, Annotation::Type::Link);
        deleteRoot(doc, 1, Annotation::Type::Link);
        deleteRoot(doc, 2, Annotation::Type::Text);
        EXPECT_EQ((std::vector<std::string>{"Text Popup FreeText", "Popup Widget Widget Square", kAll[2], kAll[3],
                                            kAll[4]}),
                  DocumentKinds(doc));
        deleteRoot(doc, 1, Annotation::Type::Text);
        const Page::Ptr page2 = doc.GetPage(2);
        const std::vector<boost::shared_ptr<FormField> > fields = page2->GetFormFields();
        ASSERT_EQ(2u, fields.size());
        page2->RemoveFormField(fields[0]);
        EXPECT_EQ(0u, doc.GetPage(3)->GetFormFields().size());
    };
    ExpectSaves(all, {"FreeText", "Popup Widget Square", "Screen", "Square", "Square Circle"}, "own@2", {27, 28, 31},
                {20, 23, 24, 25, 30}, "annotations-and-field");
}

// The corpus file: two pages list one link; deleting either keeps it on the
// other.
TEST_F(PageDeletion, TheSharedLinkOfTheFaultFileStays)
{
    const std::string path = COS::Testing::CorpusFaultFile("hostile/delete-page-shared-annotation-lost.pdf");
    if (path.empty())
        GTEST_SKIP() << "no hostile/delete-page-shared-annotation-lost.pdf in the faults folder";
    for (std::uint32_t n : {1u, 2u}) {
        const std::string label = "fault-" + std::to_string(n);
        Document::Ptr doc = OpenBytes(ReadFile(path), 0, label + ".pdf");
        doc->DeletePages(n, 1, false);
        EXPECT_EQ(std::vector<std::string>{"Link"}, DocumentKinds(*doc)) << n;
        const std::string saved = FilePath(label + "-saved.pdf");
        doc->SaveTo(FileStream(saved, true), nullptr);
        EXPECT_TRUE(QvtTest::QpdfReadsSave(saved, path, nullptr, QvtTest::QpdfJudges::Warnings)) << n;
        EXPECT_EQ(std::vector<std::string>{"Link"}, QpdfKinds(ReadQpdfObjects(saved))) << n;
    }
}

// Two pages that list one square (7). The table places page 2 (5) inside a
// hexadecimal string of page 1 (3): page 1's read skips the bytes up to the
// first ">" of page 2's text, and then takes page 2's /Annots [7 0 R] as its
// own.
std::string PageInsideAnotherFixture()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 /MediaBox [0 0 200 200] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Junk <")
        .Obj(5, "<< /Type /Page /Parent 2 0 R /X <41> /Annots [7 0 R] >>")
        .Obj(7, "<< /Type /Annot /Subtype /Square /Rect [10 10 40 40] >>")
        .XRef("/Size 8 /Root 1 0 R");
    return pdf.Text();
}

// Where the table places an object inside another's text, the references
// of the shared bytes may be either's: the deletion walks, and keeps what
// the page kept still reaches. The faults folder's files: page 1's /Annots
// array lies inside a string of page 2, or the square kept on page 2 inside
// a string of the one deleted with page 1, both naming a popup; the
// fixture: a deleted page inside a kept one. Deep or not, in place or to a
// new file, undone and done again.
TEST_F(PageDeletion, AnObjectInsideAnotherOnesTextKeepsWhatItNames)
{
    struct Case {
        const char* label;
        std::string bytes;
        std::uint32_t page;
        std::vector<std::string> before, after;
        int kept;
    };
    std::vector<Case> cases = {{"inside-a-kept-page", PageInsideAnotherFixture(), 2, {"Square", "Square"}, {"Square"}, 7}};
    for (const auto& file : {std::make_pair("delete-prefilter-overlap-annot-lost.pdf", 2u),
                             std::make_pair("delete-prefilter-object-in-string-popup-lost.pdf", 1u)}) {
        const std::string path = COS::Testing::MendedFaultFile(file.first);
        if (path.empty()) {
            std::printf("skipped %s: not in the faults folder\n", file.first);
            continue;
        }
        cases.push_back({file.first, ReadFile(path), file.second, {"Square", "Square"}, {"Square"},
                         file.second == 2 ? 7 : 12});
    }
    for (const Case& c : cases) {
        WriteFile(FilePath("source.pdf"), c.bytes);
        for (const bool deep : {false, true})
            for (const bool inPlace : {true, false}) {
                const std::string name =
                    std::string(c.label) + (deep ? "-deep" : "") + (inPlace ? "-in-place" : "-to-file");
                SCOPED_TRACE(name);
                Document::Ptr doc = OpenBytes(c.bytes, 4, name + ".pdf");
                EXPECT_EQ("", FuzzTesting::CheckReachShortcut(*doc, {c.page}));
                doc->TakeSnapshot();
                doc->DeletePages(c.page, 1, deep);
                EXPECT_EQ(c.after, DocumentKinds(*doc));
                EXPECT_TRUE(ObjectSkeleton(doc->GetCore()->DocumentADP, COS::ObjID(c.kept, 0)));
                doc->Undo(true);
                EXPECT_EQ(c.before, DocumentKinds(*doc));
                doc->Redo();
                EXPECT_EQ(c.after, DocumentKinds(*doc));
                const std::string path = SaveEitherWay(*doc, name, inPlace);
                EXPECT_TRUE(QvtTest::QpdfReadsSave(path, FilePath("source.pdf"), nullptr));
                const QpdfObjects file = ReadQpdfObjects(path);
                EXPECT_EQ(c.after, QpdfKinds(file));
                EXPECT_TRUE(QpdfHas(file, c.kept));
            }
    }
}

// Two pages; page 2 (4) alone lists a square (5) and sits in an object
// stream with the object the catalog names (9). With `intruder` the
// stream's index places 9 inside the page's text, at its /Annots array: a
// read of 9 gives [5 0 R], so the kept catalog names the square too.
std::string ObjectStreamFixture(bool intruder)
{
    const std::string page = "<< /Type /Page /Parent 2 0 R /Annots [5 0 R] >>";
    const std::string index = "4 0 9 " + std::to_string(intruder ? page.find('[') : page.size() + 1) + " ";
    // Compressed, as object streams are: the file's own bytes do not show
    // the reference.
    std::string data = index + page + "\n" + (intruder ? "" : "[]\n");
    COS::Filter::FlateEncode(data);
    PdfText pdf("1.5");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Extra 9 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 200 200] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R >>")
        .Obj(5, "<< /Type /Annot /Subtype /Square /Rect [10 10 40 40] >>")
        .Stream(8, "/Type /ObjStm /N 2 /Filter /FlateDecode /First " + std::to_string(index.size()), data)
        .Compressed(4, 8, 0)
        .Compressed(9, 8, 1)
        .XRefStream(10, "/Size 11 /Root 1 0 R");
    return pdf.Text();
}

// The numbers of the annotations of page n that a deletion of it sets aside
// without the walk.
std::vector<int> SetAside(Document& doc, std::uint32_t n)
{
    Core& core = *doc.GetCore();
    const ADP::Document& typed = core.DocumentADP;
    const COS::ObjID page = core.PageList()[n - 1].GetObjID();
    ObjectIDSet candidates;
    const COS::ConstObjectPtr dictionary = ObjectSkeleton(typed, page);
    const COS::ConstObjectPtr annots = ResolveSkeleton(typed, dictionary->dictionary.Get("Annots"));
    for (std::size_t i = 0; annots && i < annots->array.Size(); ++i)
        if (annots->array[i]->type == COS::Object::Reference)
            candidates.insert(annots->array[i]->id);
    COS::TextPlaces places;
    typed.AddTextPlace(page, places);
    std::vector<int> numbers;
    for (const COS::ObjID& id :
         typed.NamedOnlyAmong({core.Catalog.GetObjID()}, ObjectIDSet{page}, places, candidates))
        numbers.push_back(static_cast<int>(id.objNo));
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// A deletion sets aside, without walking the document, the annotations that
// only the deleted page names, in the file's text and in object streams; an
// object stream whose index lets another object read the page's text, or a
// change made since the open that names an annotation, leaves it to the
// walk. Whatever is set aside, each deletion keeps what the walk keeps.
TEST_F(PageDeletion, WhatOnlyTheDeletedPageNamesIsSetAsideWithoutTheWalk)
{
    const std::string compressed = FilePath("compressed.pdf");
    bool made = false;
    Qpdf("--object-streams=generate " + Source() + " " + compressed, &made);
    struct Case {
        const char* label;
        std::string bytes;
        std::uint32_t page;
        std::vector<int> aside;
    };
    std::vector<Case> cases = {
        // The reply and the square were page 2's alone; the rest another
        // page lists.
        {"plain", SharingFixture(), 2, {25, 26}},
        {"object-stream", ObjectStreamFixture(false), 2, {5}},
        {"intruder", ObjectStreamFixture(true), 2, {}},
    };
    if (made)
        cases.push_back({"qpdf-object-streams", ReadFile(compressed), 2, {}});
    else
        ADD_FAILURE() << "qpdf made no object streams of the fixture";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Document::Ptr doc = OpenBytes(c.bytes, 0, std::string(c.label) + ".pdf");
        const std::vector<int> aside = SetAside(*doc, c.page);
        // qpdf renumbers the objects: the reply and the square, whatever
        // their numbers.
        if (std::string(c.label) == "qpdf-object-streams")
            EXPECT_EQ(2u, aside.size());
        else
            EXPECT_EQ(c.aside, aside);
        const std::uint32_t pages = doc->GetPagesNum();
        for (std::uint32_t n = 1; n <= pages; ++n)
            EXPECT_EQ("", FuzzTesting::CheckReachShortcut(*doc, {n})) << "page " << n;
    }
    // The square the intruder names stays; the one only the page named goes.
    for (const bool intruder : {true, false}) {
        Document::Ptr doc = OpenBytes(ObjectStreamFixture(intruder), 0, intruder ? "kept.pdf" : "gone.pdf");
        doc->DeletePages(2, 1, false);
        EXPECT_EQ(intruder, static_cast<bool>(ObjectSkeleton(doc->GetCore()->DocumentADP, COS::ObjID(5, 0))));
    }
    // A kept page that lists the square since the open keeps it.
    Document::Ptr doc = OpenBytes(SharingFixture(), 0, "changed.pdf");
    ADP::Memory::SwapablePtr<ADP::Dictionary_Annotation> square;
    for (const boost::shared_ptr<Annotation>& annotation : doc->GetPage(2)->GetRootAnnotations())
        if (annotation->GetType() == Annotation::Type::Square)
            square = annotation->GetAnnotADP();
    ASSERT_FALSE(square.IsEmpty());
    PageAddAnnot(doc->GetCore()->PageList()[0], square);
    EXPECT_EQ(std::vector<int>{25}, SetAside(*doc, 2));
    doc->DeletePages(2, 1, false);
    EXPECT_EQ((std::vector<std::string>{"Link Text Popup FreeText Square", kAll[2], kAll[3], kAll[4]}),
              DocumentKinds(*doc));
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
