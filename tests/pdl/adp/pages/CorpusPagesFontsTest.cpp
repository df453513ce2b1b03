// Every corpus file through the typed page tree and fonts, beside the peers:
// the pages the walk finds are qpdf's pages in order; the boxes and rotation
// a page inherits are pdfinfo's; every page tree node, page, font, font
// descriptor, CIDFont, encoding and character collection written back by its
// typed class holds every key qpdf's JSON shows, with the same value; every
// font mutool lists parses with its subtype and base font; a loop in the
// tree fails cleanly. On a file that a peer does not read as we do, the
// pages are those a table holds, with the reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "CEL/TextConversion.h"
#include "pdl/adp/PageTreeWalk.h"
#include "pdl/adp/QpdfCompare.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/content/PageContentSupport.h"
#include "pdl/adp/fonts/Dictionary_CID_Font.h"
#include "pdl/adp/fonts/Dictionary_CID_SystemInfo.h"
#include "pdl/adp/fonts/Dictionary_Encoding.h"
#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/adp/fonts/Dictionary_FontDescriptor.h"
#include "pdl/cos/CorpusSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using COS::Testing::CorpusFile;
using COS::Testing::RunCommand;

namespace {

// Runs every corpus file that should open through the typed classes and compares the results with
// the output of qpdf, pdfinfo and mutool. Files chooses the inputs, OpenFile opens each one, and
// Pages gives the page list that the page and box tests share. Each test then parses one tool's
// output into comparable values and counts what it compared, failing if the count is too low. The
// page-tree loop file is left out of the page, box and write-back comparisons and has a test of
// its own; files listed in kPeerMisreads are checked against fixed page numbers.
std::string PathOf(const CorpusFile& file) { return file.path; }

bool HaveTools()
{
    // The flags start as false, so a tool counts as present only if its command sets its flag. All
    // three are required together because SetUp guards the whole fixture.
    bool qpdf = false, pdfinfo = false, mutool = false;
    RunCommand("qpdf --version >/dev/null 2>&1", &qpdf);
    RunCommand("pdfinfo -v >/dev/null 2>&1", &pdfinfo);
    RunCommand("mutool -v >/dev/null 2>&1", &mutool);
    return qpdf && pdfinfo && mutool;
}

// The files the typed classes are compared on: those the library opens.
std::vector<CorpusFile> Files()
{
    std::vector<CorpusFile> files;
    for (const CorpusFile& file : COS::Testing::ListCorpus())
        if (!COS::Testing::MayFailToOpen(file))
            files.push_back(file);
    return files;
}

std::string ErrorText(const CEL::Errors& errors) { return CEL::ToStr(errors.Print(true), '?'); }

// The catalog's /Pages of an open document.
COS::ConstObjectPtr PagesEntry(ADP::Document& document)
{
    const COS::ObjID catalogId = ADP::DocumentInspector::Low(document).GetCatalogObjID();
    const COS::ObjectPtr catalog = document.GetCOSObject(catalogId, false);
    // The entry is returned without being resolved or judged, so that Root and Pages can each ask
    // whether it fits their class.
    return catalog->dictionary.Get("Pages");
}

// The root of the page tree of an open document; empty when /Pages names
// no node.
ADP::Dictionary_PageTreeNodePtr Root(ADP::Document& document)
{
    // Passing true makes Create look at the object now; with false, a /Pages that names a page
    // would not be noticed here, and the fallback in Pages would not be reached.
    return ADP::Dictionary_PageTreeNode::Create(document, PagesEntry(document), true);
}

// The pages of an open document in order. A /Pages that names a page, not a
// node, is the one page, as the document layer (and pdfinfo, and qpdf's
// page list) reads it.
std::vector<ADP::Dictionary_PagePtr> Pages(ADP::Document& document)
{
    const ADP::Dictionary_PageTreeNodePtr root = Root(document);
    if (!root.IsEmpty())
        return WalkPages(root);
    // Reached only when /Pages is no node. If it is no page either, the result is an empty list
    // and not an error.
    const ADP::Dictionary_PagePtr page = ADP::Dictionary_Page::Create(document, PagesEntry(document), true);
    return page.IsEmpty() ? std::vector<ADP::Dictionary_PagePtr>() : std::vector<ADP::Dictionary_PagePtr>{page};
}

// Files that a peer does not read as we do, with the pages we find in them:
// their pages are compared with these and their boxes with no peer's.
struct PeerMisreads {
    const char* file;
    // Object numbers in page order; the comparison gives each of them generation 0.
    std::vector<COS::ObjNo> pages;
    const char* reason;
};
// A file listed here loses its peer check of pages and boxes and does not count towards the
// minimum of compared files, so each entry needs its page list and a reason. The write-back test
// does not consult this table.
const PeerMisreads kPeerMisreads[] = {
    {"pdfjs-poppler-937-0-fuzzed.pdf", {3},
     "a stray ] in /Kids: qpdf's page list is empty (its page count says 1), pdfinfo reads no page"},
    {"qpdf-issue-99b.pdf", {3}, "the catalog is object 0 0: neither qpdf nor pdfinfo finds it"},
};

// Gives a pointer into the static table, or null for a file that is not listed. Callers use it
// both as a yes or no and to reach the expected pages.
const PeerMisreads* PeerMisreading(const CorpusFile& file)
{
    for (const PeerMisreads& entry : kPeerMisreads)
        if (file.name == entry.file)
            return &entry;
    return nullptr;
}

// The nodes below the root, the root included, each once.
void CollectNodes(ADP::Dictionary_PageTreeNodePtr root, std::vector<ADP::Dictionary_PageTreeNodePtr>& nodes)
{
    // Nodes are told apart by the address GetRef gives. The root is put in first, so a kid leading
    // back to it is not added a second time.
    std::set<const void*> seen{root.GetRef()};
    nodes.push_back(root);
    // The vector is both the result and the queue: the size is read again on each round, so nodes
    // added on the way are visited too. Access is by index because push_back may move the storage
    // and would invalidate iterators. A root with kids A and B, where A holds C, gives root, A, B,
    // C.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (const auto& kid : nodes[i]->Kids)
            if (!kid.ObjectA.IsEmpty() && seen.insert(kid.ObjectA.GetRef()).second)
                nodes.push_back(kid.ObjectA);
}

class CorpusPagesFonts : public AdpTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before any skip. A skip here keeps the test body from
        // running, so the bodies can rely on a corpus and on all three tools.
        AdpTest::SetUp();
        if (Files().empty())
            GTEST_SKIP() << "no corpus at " << COS::Testing::kCorpusDir;
        if (!HaveTools())
            GTEST_SKIP() << "qpdf, pdfinfo or mutool is not installed";
    }

    static std::unique_ptr<ADP::Document> OpenFile(const CorpusFile& file)
    {
        return OpenBytes(COS::Testing::ReadFile(PathOf(file)), file.password.bytes);
    }

    // qpdf's view, or nothing when qpdf cannot read the file.
    static bool Qpdf(const CorpusFile& file, QpdfView& view)
    {
        // Two sections are asked for: the page list in order, and the objects with their values.
        // On failure the view is left as the caller passed it.
        const std::string json = RunQpdfJson(file, " --json-key=pages --json-key=qpdf");
        if (json.empty())
            return false;
        view = ReadQpdfJson(json);
        return true;
    }
};

TEST_F(CorpusPagesFonts, WalkFindsQpdfsPages)
{
    std::size_t compared = 0;
    for (const CorpusFile& file : Files()) {
        SCOPED_TRACE(file.name);
        QpdfView qpdf;
        const PeerMisreads* misread = PeerMisreading(file);
        // The order of the conditions matters: for a listed misread qpdf is not run at all and the
        // view stays empty. A file qpdf cannot read is passed over and not reported.
        if (file.name == "qpdf-pages-loop.pdf" || (!misread && !Qpdf(file, qpdf)))
            continue;
        try {
            const std::unique_ptr<ADP::Document> document = OpenFile(file);
            std::vector<COS::ObjID> pages;
            for (const ADP::Dictionary_PagePtr& page : Pages(*document))
                pages.push_back(page.GetObjID());
            // These files are compared with the table and then left, so they do not add to the
            // count below.
            if (misread) {
                std::vector<COS::ObjID> ours;
                for (const COS::ObjNo number : misread->pages)
                    ours.push_back(COS::ObjID(number, 0));
                EXPECT_EQ(pages, ours) << misread->reason;
                continue;
            }
            EXPECT_EQ(pages, qpdf.pages);
            ++compared;
        } catch (const CEL::Errors& errors) {
            ADD_FAILURE() << ErrorText(errors);
        }
    }
    // Files that qpdf cannot read are skipped silently, so without this minimum the test would
    // pass even if qpdf produced nothing for any file.
    EXPECT_GT(compared, 60u);
}

TEST_F(CorpusPagesFonts, ALoopInTheTreeFailsCleanly)
{
    for (const CorpusFile& file : Files()) {
        if (file.name != "qpdf-pages-loop.pdf")
            continue;
        const std::unique_ptr<ADP::Document> document = OpenFile(file);
        // The file is opened outside the lambda, so an error on opening cannot be mistaken for the
        // one expected from the walk.
        EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { WalkPages(Root(*document)); }));
        return;
    }
    GTEST_SKIP() << "the corpus has no page-tree loop";
}

// --- Boxes and rotation -----------------------------------------------------

struct Box {
    // Lower left corner, then upper right. The zeros are also what remains when pdfinfo prints no
    // line for a box, which then shows as a mismatch against any real box.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct PageGeometry {
    Box boxes[5]; // media, crop, bleed, trim, art
    long long rotate = 0;
};

// The order must match the index in PageGeometry::boxes, as Pdfinfo finds the slot for a box by
// its position in this list.
const char* const kBoxNames[5] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};

Box BoxOf(const ADP::Rectangle& rectangle)
{
    Box box;
    box.x1 = rectangle.m_LowerLeftX.GetAsDouble();
    box.y1 = rectangle.m_LowerLeftY.GetAsDouble();
    box.x2 = rectangle.m_UpperRightX.GetAsDouble();
    box.y2 = rectangle.m_UpperRightY.GetAsDouble();
    return box;
}

// What the document layer shows: media, crop and rotation looked up through
// the ancestors, a missing media box letter size, a missing crop box the
// media box, the other three the crop box; as poppler shows them, every box
// clipped to the media box and the rotation reduced to 0, 90, 180 or 270.
PageGeometry Resolve(ADP::Dictionary_PagePtr page)
{
    // These start with the page's own entries and are replaced only while empty, so the nearest
    // ancestor that has a value wins.
    ADP::Memory::SwapablePtr<ADP::Rectangle> media = page->MediaBox, crop = page->CropBox;
    ADP::Memory::SwapablePtr<ADP::Integer> rotate = page->Rotate;
    ADP::Dictionary_PageTreeNodePtr node = page->Parent;
    // The limit of 64 levels ends the climb when /Parent entries form a loop.
    for (int depth = 0; !node.IsEmpty() && depth < 64; ++depth) {
        if (media.IsEmpty())
            media = node->MediaBox;
        if (crop.IsEmpty())
            crop = node->CropBox;
        if (rotate.IsEmpty())
            rotate = node->Rotate;
        node = ADP::Dictionary_PageTreeNodePtr(node->Parent);
    }
    PageGeometry geometry;
    // A reference into the result, not a copy: slot 0 has to be filled before the defaults and the
    // clipping below read it.
    Box& mediaBox = geometry.boxes[0];
    mediaBox = media.IsEmpty() ? Box{0, 0, 612, 792} : BoxOf(*media.operator->());
    geometry.boxes[1] = crop.IsEmpty() ? mediaBox : BoxOf(*crop.operator->());
    // These three are taken from the page alone; unlike the media and crop boxes they are not
    // looked up in the ancestors.
    const ADP::Memory::SwapablePtr<ADP::Rectangle> others[3] = {page->BleedBox, page->TrimBox, page->ArtBox};
    for (int i = 0; i < 3; ++i)
        geometry.boxes[2 + i] = others[i].IsEmpty() ? geometry.boxes[1] : BoxOf(*others[i].operator->());
    // Starts at 1 because the media box is the limit itself. With a media box of 0 0 612 792, a
    // crop box of -10 0 700 792 becomes 0 0 612 792.
    for (int i = 1; i < 5; ++i) {
        Box& box = geometry.boxes[i];
        box.x1 = std::max(box.x1, mediaBox.x1);
        box.y1 = std::max(box.y1, mediaBox.y1);
        box.x2 = std::min(box.x2, mediaBox.x2);
        box.y2 = std::min(box.y2, mediaBox.y2);
    }
    // The remainder keeps the sign of the dividend, hence the correction: -90 stays -90 and
    // becomes 270, while 450 becomes 90. A value that is no quarter turn, such as 45, ends as 0.
    long long degrees = rotate.IsEmpty() ? 0 : rotate->m_Value % 360;
    if (degrees < 0)
        degrees += 360;
    geometry.rotate = degrees % 90 ? 0 : degrees;
    return geometry;
}

// pdfinfo's boxes and rotation of every page.
std::vector<PageGeometry> Pdfinfo(const CorpusFile& file, std::size_t pages)
{
    std::string command = "pdfinfo -box -f 1 -l " + std::to_string(pages);
    // Tested by the flag and not by the text, so an empty password that was given is still passed
    // on. It is quoted because the command goes through a shell.
    if (file.password.given)
        command += " -upw " + ShellQuote(file.password.bytes);
    std::istringstream lines(RunCommand(command + " " + ShellQuote(PathOf(file)) + " 2>/dev/null"));
    // Sized before reading, so the result has one entry for each page asked for, even if pdfinfo
    // prints less or fails.
    std::vector<PageGeometry> geometry(pages);
    std::string line;
    while (std::getline(lines, line)) {
        unsigned number = 0;
        char name[16] = {0};
        Box box;
        long long rotate = 0;
        // The name is limited to 15 letters to leave room for the final zero in the 16-byte
        // buffer, and it stops at the colon. A rotation line such as "Page 1 rot: 90" fills only
        // three of the six fields and so falls through to the second pattern. Page numbers count
        // from 1 and are checked against the range before they serve as an index.
        if (std::sscanf(line.c_str(), "Page %u %15[A-Za-z]: %lf %lf %lf %lf", &number, name, &box.x1, &box.y1,
                        &box.x2, &box.y2) == 6 &&
            number >= 1 && number <= pages) {
            for (int i = 0; i < 5; ++i)
                if (std::string(name) == kBoxNames[i])
                    geometry[number - 1].boxes[i] = box;
        } else if (std::sscanf(line.c_str(), "Page %u rot: %lld", &number, &rotate) == 2 && number >= 1 &&
                   number <= pages) {
            geometry[number - 1].rotate = rotate;
        }
    }
    return geometry;
}

TEST_F(CorpusPagesFonts, InheritedBoxesAndRotationAreThoseOfPdfinfo)
{
    std::size_t pagesCompared = 0;
    for (const CorpusFile& file : Files()) {
        SCOPED_TRACE(file.name);
        if (file.name == "qpdf-pages-loop.pdf" || PeerMisreading(file))
            continue;
        try {
            const std::unique_ptr<ADP::Document> document = OpenFile(file);
            const std::vector<ADP::Dictionary_PagePtr> pages = Pages(*document);
            // The number of pages found by our own walk sets how many pdfinfo is asked for, so
            // both lists have the same length and can share an index.
            const std::vector<PageGeometry> expected = Pdfinfo(file, pages.size());
            for (std::size_t i = 0; i < pages.size(); ++i) {
                SCOPED_TRACE("page " + std::to_string(i + 1));
                const PageGeometry ours = Resolve(pages[i]);
                for (int b = 0; b < 5; ++b) {
                    const Box& a = ours.boxes[b];
                    const Box& e = expected[i].boxes[b];
                    // The tolerance absorbs the rounding in the decimals pdfinfo prints.
                    EXPECT_TRUE(std::fabs(a.x1 - e.x1) < 0.01 && std::fabs(a.y1 - e.y1) < 0.01 &&
                                std::fabs(a.x2 - e.x2) < 0.01 && std::fabs(a.y2 - e.y2) < 0.01)
                        << kBoxNames[b] << ": ours " << a.x1 << " " << a.y1 << " " << a.x2 << " " << a.y2
                        << ", pdfinfo " << e.x1 << " " << e.y1 << " " << e.x2 << " " << e.y2;
                }
                EXPECT_EQ(ours.rotate, expected[i].rotate);
                ++pagesCompared;
            }
        } catch (const CEL::Errors& errors) {
            ADD_FAILURE() << ErrorText(errors);
        }
    }
    EXPECT_GT(pagesCompared, 300u);
}

// --- Objects written back ---------------------------------------------------

// Keys whose default the classes omit when writing, with that default.
bool OmittedFontDefault(const std::string& key, const COS::Object&, const COS::Object& value)
{
    // Only the default itself may be missing from what we write: a /DW of 1000 may be dropped, but
    // a lost /DW of 500 is still a difference.
    return key == "DW" && value.type == COS::Object::Numeric && value.ToDouble() == 1000;
}

// The class each compared object is read with.
enum class Kind { Node, Page, Font, CIDFont, Descriptor, Encoding, CollectionInfo };

const char* KindName(Kind kind)
{
    // The names follow the order of the enumerators, since the value is used as the index. A new
    // kind needs an entry here and a case in WriteBack.
    static const char* const names[] = {"node", "page", "font", "CIDFont", "descriptor", "encoding", "CIDSystemInfo"};
    return names[static_cast<int>(kind)];
}

// A missing value or one that is not a name gives an empty string, so callers can compare the
// result without checking for null first.
std::string NameOf(const COS::ConstObjectPtr& value)
{
    return value && value->type == COS::Object::Name ? value->text : std::string();
}

// Fonts, descriptors and CIDFonts by their names in qpdf's view; encodings
// and character collections by the fonts that name them.
std::map<COS::ObjID, Kind> FontObjects(const QpdfView& qpdf)
{
    std::map<COS::ObjID, Kind> kinds;
    // Takes in an object only if it is named by reference and is a plain dictionary in qpdf's
    // view. A predefined encoding name has no object of its own, and an encoding held as a stream,
    // as a Type0 font's CMap can be, is not for this class. As emplace leaves an existing entry
    // alone, a kind found by the object's own /Type wins over one found through a font.
    const auto referenced = [&](const COS::ConstObjectPtr& value, Kind kind) {
        if (!value || value->type != COS::Object::Reference)
            return;
        const auto found = qpdf.objects.find(value->id);
        if (found != qpdf.objects.end() && !found->second.stream && found->second.value &&
            found->second.value->type == COS::Object::Dictionary)
            kinds.emplace(value->id, kind);
    };
    for (const auto& entry : qpdf.objects) {
        const COS::ConstObjectPtr value = entry.second.value;
        if (entry.second.stream || !value || value->type != COS::Object::Dictionary)
            continue;
        const std::string type = NameOf(value->dictionary.Get("Type"));
        const std::string subtype = NameOf(value->dictionary.Get("Subtype"));
        if (type == "FontDescriptor") {
            kinds[entry.first] = Kind::Descriptor;
        } else if (type == "Font" && (subtype == "CIDFontType0" || subtype == "CIDFontType2")) {
            // Has to come before the general font branch, because a CIDFont also has the /Type
            // Font and would otherwise be read with the wrong class.
            kinds[entry.first] = Kind::CIDFont;
            referenced(value->dictionary.Get("CIDSystemInfo"), Kind::CollectionInfo);
        } else if (type == "Font" && !subtype.empty()) {
            // A font dictionary without a subtype name is left out, since nothing tells which
            // class should read it.
            kinds[entry.first] = Kind::Font;
            referenced(value->dictionary.Get("Encoding"), Kind::Encoding);
        }
    }
    return kinds;
}

// Our object of the kind, written back.
COS::ObjectPtr WriteBack(ADP::Document& document, const COS::ObjID& id, Kind kind)
{
    // An object built from an id alone is a reference, which the document then resolves for the
    // typed pointer.
    const COS::ConstObjectPtr reference(new COS::Object(id));
    switch (kind) {
    case Kind::Node:
        return ADP::Dictionary_PageTreeNodePtr(document.GetObjectPtr(reference))->SaveSerialize();
    case Kind::Page:
        return ADP::Dictionary_PagePtr(document.GetObjectPtr(reference))->SaveSerialize();
    case Kind::Font:
        return ADP::Dictionary_FontPtr(document.GetObjectPtr(reference))->SaveSerialize();
    case Kind::CIDFont:
        return ADP::Dictionary_CID_FontPtr(document.GetObjectPtr(reference))->SaveSerialize();
    case Kind::Descriptor:
        return ADP::Dictionary_FontDescriptorPtr(document.GetObjectPtr(reference))->SaveSerialize();
    case Kind::Encoding:
        return ADP::Dictionary_EncodingPtr(document.GetObjectPtr(reference))->SaveSerialize();
    case Kind::CollectionInfo:
        return ADP::Dictionary_CID_SystemInfoPtr(document.GetObjectPtr(reference))->SaveSerialize();
    }
    // Each enumerator returns from its own case, so this line serves only a value outside the
    // enumeration.
    return COS::ObjectPtr();
}

TEST_F(CorpusPagesFonts, ObjectsWrittenBackKeepEveryKeyQpdfShows)
{
    std::map<std::string, std::size_t> compared;
    std::size_t readerDiffers = 0;
    for (const CorpusFile& file : Files()) {
        SCOPED_TRACE(file.name);
        QpdfView qpdf;
        if (file.name == "qpdf-pages-loop.pdf" || !Qpdf(file, qpdf))
            continue;
        const std::unique_ptr<ADP::Document> document = OpenFile(file);
        // Filled before the walk and outside the try block: if walking the pages fails, the
        // failure is reported and the fonts are still compared. Nodes and pages found by the walk
        // replace a kind already set for the same id.
        std::map<COS::ObjID, Kind> kinds = FontObjects(qpdf);
        try {
            const ADP::Dictionary_PageTreeNodePtr root = Root(*document);
            std::vector<ADP::Dictionary_PageTreeNodePtr> nodes;
            if (!root.IsEmpty())
                CollectNodes(root, nodes);
            for (const ADP::Dictionary_PageTreeNodePtr& node : nodes)
                if (node.IsIndirect())
                    kinds[node.GetObjID()] = Kind::Node;
            for (const ADP::Dictionary_PagePtr& page : Pages(*document))
                if (page.IsIndirect())
                    kinds[page.GetObjID()] = Kind::Page;
        } catch (const CEL::Errors& errors) {
            ADD_FAILURE() << ErrorText(errors);
        }
        for (const auto& entry : kinds) {
            const auto found = qpdf.objects.find(entry.first);
            // An object that qpdf does not show, or shows without a value, has nothing to be
            // compared with.
            if (found == qpdf.objects.end() || !found->second.value)
                continue;
            SCOPED_TRACE(std::string(KindName(entry.second)) + " " + std::to_string(entry.first.objNo));
            // The block covers one object, so an error in it is reported and the next object is
            // still compared.
            try {
                const COS::ObjectPtr written = WriteBack(*document, entry.first, entry.second);
                std::string why;
                // Three values go in: what the typed class wrote, the same object as our reader
                // gives it untyped, and qpdf's value. A difference that lies in the reading itself
                // is only counted; one that is put down to the typed class is a failure.
                switch (CompareWithQpdf(*written, document->GetCOSObject(entry.first, false),
                                        *found->second.value, qpdf, why, OmittedFontDefault)) {
                case Comparison::Holds:
                    ++compared[KindName(entry.second)];
                    break;
                case Comparison::ReaderDiffers:
                    ++readerDiffers;
                    break;
                case Comparison::Differs:
                    ADD_FAILURE() << why << "\nours: " << Text(written) << "\nqpdf: " << Text(found->second.value);
                }
            } catch (const CEL::Errors& errors) {
                ADD_FAILURE() << ErrorText(errors);
            }
        }
    }
    for (const auto& count : compared)
        std::cout << count.second << " " << count.first << " objects\n";
    std::cout << readerDiffers << " objects that our reader reads otherwise than qpdf\n";
    // Indexing the map creates a missing kind with a count of 0, so a kind that was never compared
    // fails its minimum here and does not go unnoticed.
    EXPECT_GT(compared["page"], 300u);
    EXPECT_GT(compared["font"], 50u);
    EXPECT_GT(compared["descriptor"], 30u);
    EXPECT_GT(compared["CIDFont"], 0u);
}

// --- Fonts beside mutool ----------------------------------------------------

TEST_F(CorpusPagesFonts, FontsMutoolListsParseWithTheirSubtypeAndName)
{
    // Indexed by the value of the font's subtype member, so the order has to be that of its
    // enumerators.
    static const char* const subtypes[] = {"Type1", "MMType1", "TrueType", "Type3", "Type0"};
    // The groups are subtype, base font, object number and generation. A line with page 1, (3 0
    // R):, Type1 'Helvetica' WinAnsiEncoding (5 0 R) gives Type1, Helvetica, 5 and 0. The greedy
    // middle part makes the last reference on the line the font, while the first one belongs to
    // the page.
    const std::regex line("^\\t\\d+\\t\\(\\d+ \\d+ R\\):\\t(\\S+) '([^']*)' .*\\((\\d+) (\\d+) R\\)$");
    std::size_t fonts = 0;
    for (const CorpusFile& file : Files()) {
        SCOPED_TRACE(file.name);
        std::string command = "mutool info -F";
        if (file.password.given)
            command += " -p " + ShellQuote(file.password.bytes);
        std::istringstream lines(RunCommand(command + " " + ShellQuote(PathOf(file)) + " 2>/dev/null"));
        const std::unique_ptr<ADP::Document> document = OpenFile(file);
        std::string text;
        while (std::getline(lines, text)) {
            std::smatch match;
            // The other lines mutool prints, such as headings, do not fit the pattern and are
            // passed over.
            if (!std::regex_match(text, match, line))
                continue;
            SCOPED_TRACE(text);
            const COS::ObjID id(std::stoul(match[3].str()), static_cast<std::uint16_t>(std::stoul(match[4].str())));
            if (id.objNo == 0) // a font held directly
                continue;
            try {
                // The font is fetched by the id mutool printed and not through its page, so the
                // test covers the font class independently of the page tree.
                const ADP::Dictionary_FontPtr font(document->GetObjectPtr(COS::ConstObjectPtr(new COS::Object(id))));
                EXPECT_EQ(subtypes[static_cast<int>(font->subtype)], match[1].str());
                // mutool names a Type 3 font without a base font by /Name.
                EXPECT_EQ(font->BaseFont.empty() ? font->Name : font->BaseFont, match[2].str());
                ++fonts;
            } catch (const CEL::Errors& errors) {
                ADD_FAILURE() << ErrorText(errors);
            }
        }
    }
    std::cout << fonts << " fonts listed by mutool\n";
    // If mutool printed nothing, or its line format no longer matched the pattern, no font would
    // be compared; this minimum turns that into a failure.
    EXPECT_GT(fonts, 100u);
}

} // namespace
