// Copies of pages whose content is marked with optional-content groups
// (layers), some of them hidden by the document's default configuration:
// every copy draws as its source page, in our render and in the peers'
// renders of the saved file. A copy within one document refers to the
// groups the document lists; a copy into another document adds the groups
// it copied to that document's /OCProperties with the states they had.
#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <regex>
#include <sstream>

#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/PageTreeSupport.h"
#include "pdl/dal/rendering/PageRender.h"
#include "pdl/dal/rendering/PeerSupport.h"
#include "support/QpdfCheck.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

using Rendering::Testing::MutoolPage;
using Rendering::Testing::PdftoppmPage;
using Rendering::Testing::RenderPage;
using Rendering::Testing::RenderPageWithAnnotations;
using Rendering::Testing::RgbImage;

// The share of pixels that differ, as a text ("0" when none does); images
// of different sizes differ everywhere.
std::string Differing(const RgbImage& a, const RgbImage& b)
{
    if (a.width != b.width || a.height != b.height || a.pixels.empty())
        return "100% (sizes)";
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 3)
        differing += !std::equal(&a.pixels[i], &a.pixels[i] + 3, &b.pixels[i]);
    if (differing == 0)
        return "0";
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << 100.0 * double(differing) / double(a.pixels.size() / 3) << "%";
    return text.str();
}

// Groups 10 (on by /ON), 11 (off by /OFF), 12 (by the base state), 13
// (listed nowhere); 14 a membership of 11; the form 15 and the annotation 16
// hidden by 11 too. /Order, /RBGroups, /Locked and /AS name them as well.
std::string LayersFixture(const std::string& baseState)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [10 0 R 11 0 R 12 0 R] /D << /BaseState /" +
                   baseState +
                   " /ON [10 0 R] /OFF [11 0 R] /Order [10 0 R [(Set) 11 0 R 12 0 R]] /RBGroups [[11 0 R 12 0 R]] "
                   "/Locked [10 0 R] /AS [<< /Event /View /OCGs [11 0 R 13 0 R] /Category [/View] >>] >> >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R /Annots [16 0 R] "
                "/Resources << /Properties << /On 10 0 R /Off 11 0 R /Base 12 0 R /Unlisted 13 0 R /OffMD 14 0 R >> "
                "/XObject << /Fm 15 0 R >> >> >>")
        .Stream(4, "",
                "/OC /On BDC 1 0 0 rg 0 0 50 50 re f EMC /OC /Off BDC 0 1 0 rg 50 0 50 50 re f EMC "
                "/OC /Base BDC 0 0 1 rg 100 0 50 50 re f EMC /OC /Unlisted BDC 0 0 0 rg 150 0 50 50 re f EMC "
                "/OC /OffMD BDC 1 1 0 rg 0 50 50 50 re f EMC q 1 0 0 1 50 50 cm /Fm Do Q")
        .Obj(10, "<< /Type /OCG /Name (On) >>")
        .Obj(11, "<< /Type /OCG /Name (Off) >>")
        .Obj(12, "<< /Type /OCG /Name (Base) >>")
        .Obj(13, "<< /Type /OCG /Name (Unlisted) >>")
        .Obj(14, "<< /Type /OCMD /OCGs [11 0 R] >>")
        .Stream(15, "/Type /XObject /Subtype /Form /BBox [0 0 50 50] /OC 11 0 R", "0 1 1 rg 0 0 50 50 re f")
        .Obj(16, "<< /Type /Annot /Subtype /Square /Rect [100 50 150 100] /OC 14 0 R /AP << /N 17 0 R >> >>")
        .Stream(17, "/Type /XObject /Subtype /Form /BBox [100 50 150 100]", "1 0 1 rg 100 50 50 50 re f")
        .XRef("/Size 18 /Root 1 0 R");
    return pdf.Text();
}

// A target with layers of its own: base state OFF, its group 5 on by /ON,
// /D an object of its own and /Order listing its group.
std::string LayeredTarget()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R] /D 6 0 R >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
                "/Resources << /Properties << /T 5 0 R /U 7 0 R >> >> >>")
        .Stream(4, "", "/OC /T BDC 1 0 0 rg 0 0 100 100 re f EMC /OC /U BDC 0 0 1 rg 100 0 100 100 re f EMC")
        .Obj(5, "<< /Type /OCG /Name (Target) >>")
        .Obj(6, "<< /BaseState /OFF /ON [5 0 R] /Order [5 0 R] >>")
        .Obj(7, "<< /Type /OCG /Name (Unlisted here) >>")
        .XRef("/Size 8 /Root 1 0 R");
    return pdf.Text();
}

class CopyLayers : public PageTreeTestBase {
protected:
    // Counts the warnings of the library.
    class Sink : public COS::WarningHandler {
    public:
        void OnWarnings(const CEL::Errors& warnings) override { count += warnings.size(); }
        std::size_t count = 0;
    };
    COS::WarningHandler* WarningSink() override { return &m_Sink; }
    Sink m_Sink;

    // Saves into a new file of the scratch folder, which qpdf checks: it
    // warns about nothing that it does not warn about in the source (a
    // stream the source damaged, copied as it is).
    std::string SaveCheckedAsSource(Document& doc, const std::string& name, const std::string& source)
    {
        const std::string path = FilePath(name);
        doc.SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QvtTest::QpdfReadsSave(path, source, nullptr, QvtTest::QpdfJudges::Warnings));
        return path;
    }

    struct Case {
        std::string name;
        std::string bytes;
    };
    // The fault's file of the faults folder (or its pending/), the public
    // file of the test data, the fixture with both base states, the fixture
    // as our writer saves it and as qpdf writes it in object streams.
    std::vector<Case> Cases()
    {
        std::vector<Case> cases;
        const std::string fault = COS::Testing::CorpusFaultFile("pdfjs-issue11144_reduced.pdf");
        if (fault.empty())
            std::cout << "no pdfjs-issue11144_reduced.pdf (../shared/corpus-faults: "
                      << COS::Testing::CorpusFaultsDirectory() << ")\n";
        else
            cases.push_back({"pdfjs-issue11144_reduced.pdf", ReadFile(fault)});
        cases.push_back(
            {"pdfassoc-pdf20-utf8.pdf", ReadFile(std::string(QVT_TEST_DATA_DIR) + "/pdfassoc-pdf20-utf8.pdf")});
        cases.push_back({"fixture ON", LayersFixture("ON")});
        cases.push_back({"fixture OFF", LayersFixture("OFF")});
        {
            Document::Ptr doc = OpenBytes(LayersFixture("OFF"), 0, "ours-in.pdf");
            doc->GetCore()->DocumentADP.Rebuild();
            doc->SaveTo(FileStream(FilePath("ours.pdf"), true), nullptr);
            cases.push_back({"our writer's", ReadFile(FilePath("ours.pdf"))});
        }
        WriteFile(FilePath("plain.pdf"), LayersFixture("ON"));
        Qpdf("--object-streams=generate " + FilePath("plain.pdf") + " " + FilePath("qpdf.pdf"));
        cases.push_back({"qpdf object streams", ReadFile(FilePath("qpdf.pdf"))});
        return cases;
    }

    // Page `page` (from 1) of a file by both peers.
    std::pair<RgbImage, RgbImage> Peers(const std::string& path, int page)
    {
        std::pair<RgbImage, RgbImage> images;
        EXPECT_TRUE(MutoolPage(path, page, 72, FilePath("peer"), images.first)) << path;
        EXPECT_TRUE(PdftoppmPage(path, page, 72, FilePath("peer"), images.second)) << path;
        return images;
    }

    // Our render of a page, with and without its annotations.
    static std::pair<RgbImage, RgbImage> Ours(Document& doc, std::size_t page)
    {
        return {RenderPage(doc.GetCore(), page - 1, 72), RenderPageWithAnnotations(*doc.GetPage(page), 72)};
    }

    // Page `copy` of the saved file at `path` draws, in both peers, as page
    // `page` of the file at `source`.
    void PeersAgree(const std::string& source, int page, const std::string& path, int copy)
    {
        const std::pair<RgbImage, RgbImage> expected = Peers(source, page);
        const std::pair<RgbImage, RgbImage> drawn = Peers(path, copy);
        EXPECT_EQ("0", Differing(expected.first, drawn.first)) << "mutool";
        EXPECT_EQ("0", Differing(expected.second, drawn.second)) << "pdftoppm";
    }

    static std::size_t Groups(Document& doc)
    {
        ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = doc.GetCore()->Catalog;
        const COS::ObjectPtr form = catalog->SaveSerialize();
        COS::ConstObjectPtr properties = form->dictionary.Get("OCProperties");
        if (properties && properties->type == COS::Object::Reference)
            properties = doc.GetCore()->DocumentADP.GetCOSObject(properties->id, false);
        COS::ConstObjectPtr groups = properties ? properties->dictionary.Get("OCGs") : nullptr;
        if (groups && groups->type == COS::Object::Reference)
            groups = doc.GetCore()->DocumentADP.GetCOSObject(groups->id, false);
        return groups ? groups->array.Size() : 0;
    }
};

// Copied into its own document, a page draws as the page it copies: the copy
// refers to the groups /OCProperties lists, and the list stays as it was.
TEST_F(CopyLayers, ACopyWithinADocumentShowsWhatItsSourceShows)
{
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        Document::Ptr doc = OpenBytes(c.bytes);
        const std::size_t groups = Groups(*doc);
        const std::pair<RgbImage, RgbImage> source = Ours(*doc, 1);
        doc->CopyPagesFrom(*doc, {1}, 2, nullptr);
        ASSERT_EQ(2u, doc->GetPagesNum());
        EXPECT_EQ(groups, Groups(*doc));
        const std::pair<RgbImage, RgbImage> copy = Ours(*doc, 2);
        EXPECT_EQ("0", Differing(source.first, copy.first));
        EXPECT_EQ("0", Differing(source.second, copy.second)) << "with annotations";

        WriteFile(FilePath("source.pdf"), c.bytes);
        const std::string path = SaveCheckedAsSource(*doc, "self.pdf", FilePath("source.pdf"));
        PeersAgree(FilePath("source.pdf"), 1, path, 2);
        Document::Ptr saved = OpenBytes(ReadFile(path), 0, "saved.pdf");
        EXPECT_EQ("0", Differing(source.first, Ours(*saved, 2).first));
    }
}

// Copied into a new document and into one with layers of its own, a page
// draws as its source page: the target's /OCProperties (made where there was
// none) lists the copied groups with their states, and the target's own page
// draws as before.
TEST_F(CopyLayers, ACopyIntoAnotherDocumentShowsWhatItsSourceShows)
{
    for (const Case& c : Cases()) {
        for (const bool layered : {false, true}) {
            SCOPED_TRACE(c.name + (layered ? " into a layered target" : " into a new document"));
            Document::Ptr source = OpenBytes(c.bytes, 0, "source.pdf");
            const std::pair<RgbImage, RgbImage> expected = Ours(*source, 1);
            Document::Ptr target = layered ? OpenBytes(LayeredTarget(), 0, "target.pdf") : NewDocument();
            const std::size_t position = target->GetPagesNum() + 1;
            const RgbImage own = layered ? RenderPage(target->GetCore(), 0, 72) : RgbImage();
            target->CopyPagesFrom(*source, {1}, std::uint32_t(position), nullptr);
            const std::pair<RgbImage, RgbImage> copy = Ours(*target, position);
            EXPECT_EQ("0", Differing(expected.first, copy.first));
            EXPECT_EQ("0", Differing(expected.second, copy.second)) << "with annotations";
            if (layered) {
                EXPECT_EQ("0", Differing(own, RenderPage(target->GetCore(), 0, 72))) << "the target's own page";
            }

            const std::string path = SaveCheckedAsSource(*target, "copied.pdf", FilePath("source.pdf"));
            PeersAgree(FilePath("source.pdf"), 1, path, int(position));
            if (layered)
                PeersAgree(FilePath("target.pdf"), 1, path, 1);
            Document::Ptr saved = OpenBytes(ReadFile(path), 0, "saved.pdf");
            EXPECT_EQ("0", Differing(expected.first, Ours(*saved, position).first));
        }
    }
}

// Into a target with a configuration of its own (base state OFF), the
// copied groups are listed with their states: those on are named in /ON
// (the one the base state gives too), those off in /OFF; /Order, /RBGroups,
// /Locked and /AS name them as the source does, without the group the
// source does not list. Where the source has no /Order, the copies go at
// the end of the target's.
TEST_F(CopyLayers, TheTargetConfigurationListsTheCopiesAsTheSourceDoes)
{
    for (const bool sourceOrder : {true, false}) {
        SCOPED_TRACE(sourceOrder ? "with the source's /Order" : "without an /Order in the source");
        std::string fixture = LayersFixture("ON");
        if (!sourceOrder)
            fixture = std::regex_replace(fixture, std::regex("/Order \\[10 0 R \\[\\(Set\\) 11 0 R 12 0 R\\]\\] "),
                                         "");
        Document::Ptr source = OpenBytes(fixture, 0, "source.pdf");
        Document::Ptr target = OpenBytes(LayeredTarget(), 0, "target.pdf");
        target->CopyPagesFrom(*source, {1}, 2, nullptr);
        ADP::Document& document = target->GetCore()->DocumentADP;
        const COS::ObjectPtr page = document.GetCOSObject(target->GetCore()->PageList().at(1).GetObjID(), false);
        const COS::ConstObjectPtr properties = page->dictionary.Get("Resources")->dictionary.Get("Properties");
        const auto copy = [&](const char* name) {
            const COS::ConstObjectPtr group = properties->dictionary.Get(name);
            return group ? "R" + std::to_string(group->id.objNo) : std::string("none");
        };
        const std::string on = copy("On"), off = copy("Off"), base = copy("Base");
        // The configuration's lists as text, references as R and their number.
        const COS::ObjectPtr configuration = document.GetCOSObject(COS::ObjID(6, 0), false);
        const std::function<std::string(const COS::ConstObjectPtr&)> text = [&](const COS::ConstObjectPtr& value) {
            if (!value)
                return std::string("none");
            if (value->type == COS::Object::Reference)
                return "R" + std::to_string(value->id.objNo);
            std::string out;
            if (value->type == COS::Object::Array)
                for (std::size_t i = 0; i < value->array.Size(); ++i)
                    out += (i ? " " : "") + text(value->array[i]);
            else if (value->type == COS::Object::Dictionary)
                for (std::size_t i = 0; i < value->dictionary.Size(); ++i)
                    out += (i ? " " : "") + value->dictionary[i].key + ":" + text(value->dictionary[i].value);
            else
                out = value->type == COS::Object::Name ? value->text : "(" + value->text + ")";
            if (value->type == COS::Object::Array)
                return "[" + out + "]";
            return value->type == COS::Object::Dictionary ? "<" + out + ">" : out;
        };
        const auto list = [&](const char* key) { return text(configuration->dictionary.Get(key)); };
        EXPECT_EQ("[R5 " + on + " " + base + "]", list("ON"));
        EXPECT_EQ("[" + off + "]", list("OFF"));
        EXPECT_EQ(sourceOrder ? "[R5 " + on + " [(Set) " + off + " " + base + "]]"
                              : "[R5 " + on + " " + off + " " + base + "]",
                  list("Order"));
        EXPECT_EQ("[[" + off + " " + base + "]]", list("RBGroups"));
        EXPECT_EQ("[" + on + "]", list("Locked"));
        EXPECT_EQ("[<Event:View OCGs:[" + off + "] Category:[View]>]", list("AS"));
    }
}

// A target whose page is red, with a blue square of group 5, with /OCGs
// `groups` and /OFF `off` (object 6 is a dictionary of neither kind).
std::string TargetWithAGroupOff(const std::string& groups, const std::string& off)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs " + groups + " /D << /OFF " + off +
                   " >> >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
                "/Resources << /Properties << /T 5 0 R >> >> >>")
        .Stream(4, "", "1 0 0 rg 0 0 200 100 re f /OC /T BDC 0 0 1 rg 0 0 100 100 re f EMC")
        .Obj(5, "<< /Type /OCG /Name (Target) >>")
        .Obj(6, "<< /Not /AnArray >>")
        .XRef("/Size 7 /Root 1 0 R");
    return pdf.Text();
}

// A target whose /OCProperties cannot be read as a configuration (its /D
// /OFF names a dictionary): the copy completes with a warning, the target's
// configuration stays as it was and its own page draws as before.
TEST_F(CopyLayers, ATargetConfigurationThatCannotBeReadIsLeftAsItWas)
{
    Document::Ptr source = OpenBytes(LayersFixture("ON"), 0, "source.pdf");
    Document::Ptr target = OpenBytes(TargetWithAGroupOff("[5 0 R]", "6 0 R"), 0, "target.pdf");
    const RgbImage own = RenderPage(target->GetCore(), 0, 72);
    const COS::ObjectPtr before = target->GetCore()->Catalog->SaveSerialize();
    const std::size_t warned = m_Sink.count;
    target->CopyPagesFrom(*source, {1}, 2, nullptr);
    EXPECT_EQ(2u, target->GetPagesNum());
    EXPECT_LT(warned, m_Sink.count);
    EXPECT_EQ(*before->dictionary.Get("OCProperties"),
              *target->GetCore()->Catalog->SaveSerialize()->dictionary.Get("OCProperties"));
    EXPECT_EQ("0", Differing(own, RenderPage(target->GetCore(), 0, 72)));
    const std::string path = SaveChecked(*target, "copied.pdf");
    PeersAgree(FilePath("target.pdf"), 1, path, 1);
}

// Into a target whose /OCGs is not an array of group dictionaries (a number;
// a dictionary; an array that holds a string, a null and a stream beside its
// group), the copy makes it one of the target's groups (those of the list,
// else those its /OFF names) and the copies, the other entries left out with
// a warning: every peer then hides what the source hides, and the target's
// own page draws as before, as the peers now draw it too. An undo gives the
// list back.
TEST_F(CopyLayers, ATargetListOfGroupsOfOddShapeIsMadeOne)
{
    const std::string source = COS::Testing::CorpusFaultFile("hostile/copy-layers-source-hidden-group.pdf");
    if (source.empty())
        GTEST_SKIP() << "no hostile/copy-layers-source-hidden-group.pdf in the faults folder";
    const struct {
        const char* Name;
        std::string Bytes; // empty: the file of that name in hostile/
        std::size_t Groups; // the target's own and the two copied
    } cases[] = {
        {"copy-layers-target-ocgs-not-array.pdf", "", 2},
        {"copy-layers-target-ocgs-holds-non-dictionaries.pdf", "", 3},
        {"a dictionary", TargetWithAGroupOff("6 0 R", "[5 0 R]"), 3},
        {"a number", TargetWithAGroupOff("5", "[5 0 R]"), 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string bytes = c.Bytes;
        if (bytes.empty()) {
            const std::string file = COS::Testing::CorpusFaultFile(std::string("hostile/") + c.Name);
            ASSERT_FALSE(file.empty());
            bytes = ReadFile(file);
        }
        Document::Ptr from = OpenBytes(ReadFile(source), 0, "source.pdf");
        const std::pair<RgbImage, RgbImage> expected = Ours(*from, 1);
        for (const bool undone : {false, true}) {
            SCOPED_TRACE(undone ? "undone" : "saved");
            Document::Ptr target = OpenBytes(bytes, undone ? 5 : 0, "target.pdf");
            const RgbImage own = RenderPage(target->GetCore(), 0, 72);
            const COS::ObjectPtr before = target->GetCore()->Catalog->SaveSerialize();
            if (undone)
                target->TakeSnapshot();
            const std::size_t warned = m_Sink.count;
            target->CopyPagesFrom(*from, {1}, 2, nullptr);
            EXPECT_LT(warned, m_Sink.count);
            // Every entry of the list names a group.
            ADP::Document& document = target->GetCore()->DocumentADP;
            const COS::ConstObjectPtr groups =
                target->GetCore()->Catalog->SaveSerialize()->dictionary.Get("OCProperties")->dictionary.Get("OCGs");
            const bool listed = groups && groups->type == COS::Object::Array;
            EXPECT_TRUE(listed);
            EXPECT_EQ(c.Groups, listed ? groups->array.Size() : 0);
            for (std::size_t i = 0; listed && i < groups->array.Size(); ++i) {
                const COS::ConstObjectPtr entry = groups->array[i];
                const COS::ConstObjectPtr group =
                    entry->type == COS::Object::Reference ? document.GetCOSObject(entry->id, false) : nullptr;
                const COS::ConstObjectPtr type =
                    group && group->type == COS::Object::Dictionary ? group->dictionary.Get("Type") : nullptr;
                EXPECT_TRUE(type && type->text == "OCG") << "entry " << i;
            }
            EXPECT_EQ("0", Differing(expected.first, Ours(*target, 2).first));
            EXPECT_EQ("0", Differing(own, RenderPage(target->GetCore(), 0, 72))) << "the target's own page";
            if (undone) {
                target->Undo(true);
                EXPECT_EQ(*before, *target->GetCore()->Catalog->SaveSerialize());
                continue;
            }
            const std::string path = SaveCheckedAsSource(*target, "copied.pdf", FilePath("target.pdf"));
            WriteFile(FilePath("source.pdf"), ReadFile(source));
            PeersAgree(FilePath("source.pdf"), 1, path, 2);
            if (c.Bytes.empty()) {
                PeersAgree(FilePath("target.pdf"), 1, path, 1);
                continue;
            }
            // The peers, which took no group as hidden beside the list of
            // another kind, now hide the target's group as we do; the
            // fixture's squares fall on whole pixels, which every reader
            // draws alike.
            const std::pair<RgbImage, RgbImage> peers = Peers(path, 1);
            EXPECT_EQ("0", Differing(peers.first, own)) << "the target's page, ours beside mutool's";
            EXPECT_EQ("0", Differing(peers.second, own)) << "the target's page, ours beside pdftoppm's";
        }
    }
}

// The groups a copy adds to the target's configuration go with the copy when
// it is undone.
TEST_F(CopyLayers, AnUndoneCopyTakesItsGroupsBack)
{
    Document::Ptr source = OpenBytes(LayersFixture("OFF"), 0, "source.pdf");
    for (const bool layered : {false, true}) {
        SCOPED_TRACE(layered ? "into a layered target" : "into a new document");
        Document::Ptr target = layered ? OpenBytes(LayeredTarget(), 5, "target.pdf") : NewDocument(5);
        const COS::ObjectPtr before = target->GetCore()->Catalog->SaveSerialize();
        const std::size_t groups = Groups(*target);
        target->TakeSnapshot();
        target->CopyPagesFrom(*source, {1}, std::uint32_t(target->GetPagesNum() + 1), nullptr);
        EXPECT_EQ(groups + 3, Groups(*target));
        target->Undo(true);
        EXPECT_EQ(groups, Groups(*target));
        EXPECT_EQ(*before, *target->GetCore()->Catalog->SaveSerialize());
    }
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
