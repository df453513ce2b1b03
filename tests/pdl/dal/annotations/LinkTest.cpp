// Link annotations: creation over quadrilaterals, the action or destination
// a link carries, its highlighting and its quadrilaterals, and the links of
// real files read and written back.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/cos/Object.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/actions/Destination.h"
#include "pdl/dal/annotations/Link.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

typedef Link::HighlightingMode Mode;

std::array<PDL::PointUS, 4> Quad(double x1, double y1, double x2, double y2)
{
    return {{PDL::PointUS(x1, y1), PDL::PointUS(x2, y1), PDL::PointUS(x2, y2), PDL::PointUS(x1, y2)}};
}

std::string QuadsText(const QuadPointsUS& quads)
{
    std::ostringstream text;
    for (const auto& quad : quads)
        for (const PDL::PointUS& p : quad)
            text << p.x << ' ' << p.y << ' ';
    return text.str();
}

// The value of `key` in a dictionary as qpdf shows it, an indirect value
// shown in its place; empty without the key.
std::string EntryOf(const std::string& path, const std::string& id, const std::string& key)
{
    const std::string shown = Qpdf("--show-object=" + id + " " + path);
    const std::size_t at = shown.find(key + " ");
    if (at == std::string::npos)
        return "";
    std::size_t i = at + key.size() + 1;
    const std::size_t start = i;
    int depth = 0;
    for (; i < shown.size(); ++i) {
        const char c = shown[i];
        if (c == '<' || c == '[')
            ++depth;
        else if (c == '>' || c == ']')
            --depth;
        else if (depth == 0 && c == '/' && i > start)
            break;
        if (depth < 0)
            break;
    }
    std::string value = shown.substr(start, i - start);
    while (!value.empty() && value.back() == ' ')
        value.pop_back();
    // The typed action dictionary always names its type.
    const std::size_t type = value.find("/Type /Action ");
    if (type != std::string::npos)
        value.erase(type, 14);
    std::smatch reference;
    if (std::regex_match(value, reference, std::regex("([0-9]+) 0 R")))
        return Qpdf("--show-object=" + reference[1].str() + " " + path);
    return value;
}

// Page 1 holds: 10 a link with both /A and /Dest, 11 a link with quads, one
// point 0.001 outside /Rect, and an appearance, 12 a link whose one point
// lies on the border, 13 a note. Page 2 is a target.
std::string LinkFixture()
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 /MediaBox [0 0 400 400] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Annots [10 0 R 11 0 R 12 0 R 13 0 R] >>")
        .Obj(4, "<< /Type /Page /Parent 2 0 R >>")
        .Obj(10, "<< /Type /Annot /Subtype /Link /Rect [100 200 300 250] /A << /S /Named /N /NextPage >> /Dest [4 0 R "
                 "/Fit] /H /O >>")
        .Obj(11, "<< /Type /Annot /Subtype /Link /Rect [0 0 100 100] /QuadPoints [0 0 100 0 100 100 0 100.001] /Dest "
                 "/chapter /AP << /N 14 0 R >> >>")
        .Obj(12, "<< /Type /Annot /Subtype /Link /Rect [0 0 100 100] /QuadPoints [10 10 100 10 100 100 10 100] >>")
        .Obj(13, "<< /Type /Annot /Subtype /Text /Rect [0 0 10 10] >>")
        .Stream(14, "/Type /XObject /Subtype /Form /BBox [0 0 100 100]", "")
        .XRef("/Size 15 /Root 1 0 R");
    return pdf.Text();
}

class LinkTest : public DalTest {
protected:
    // The fixture saved by our writer and opened again: not modified.
    Document::Ptr Fresh()
    {
        Document::Ptr doc = OpenBytes(LinkFixture(), 0, "fixture" + std::to_string(++m_Count) + ".pdf");
        const std::string path = FilePath("fresh" + std::to_string(m_Count) + ".pdf");
        doc->SaveTo(FileStream(path, true), nullptr);
        return OpenBytes(ReadFile(path), 0, "again" + std::to_string(m_Count) + ".pdf");
    }
    static Link::Ptr LinkAt(const Document& doc, std::size_t index, std::uint32_t page = 1)
    {
        return boost::dynamic_pointer_cast<Link>(doc.GetPage(page)->GetRootAnnotations().at(index));
    }
    std::string Saved(Document& doc, const std::string& name)
    {
        const std::string path = FilePath(name);
        doc.SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        return path;
    }

    int m_Count = 0;
};

TEST_F(LinkTest, ANewLinkCoversItsQuadrilaterals)
{
    Document::Ptr doc = NewDocument();
    doc->AddPage(2);
    const Page::Ptr page = doc->GetPage(1);
    const QuadPointsUS quads = {
        {{PDL::PointUS(10, 10), PDL::PointUS(20, 10), PDL::PointUS(20, 20), PDL::PointUS(10, 20)}},
        {{PDL::PointUS(30, 5), PDL::PointUS(40, 5), PDL::PointUS(40, 8), PDL::PointUS(30, 8)}}};
    const Destination::Ptr target(new Destination(doc->GetPage(2), false));
    const Link::Ptr link = page->AddRootLink(quads, Action::Ptr(), target, L"link");
    EXPECT_EQ("10 5 40 20", BoxText(link->GetRect()));
    EXPECT_EQ(QuadsText(quads), QuadsText(link->GetQuadPoints()));
    EXPECT_EQ(Mode::I, link->GetHighlightMode());
    EXPECT_EQ(2u, link->GetDestination()->GetPageNo());
    EXPECT_FALSE(link->GetAction());

    const Action::Ptr named(new NamedAction(doc->GetCore(), "NextPage"));
    page->AddRootLink({Quad(50, 50, 60, 60)}, named, Destination::Ptr(), L"");
    const std::string path = Saved(*doc, "new.pdf");
    const std::string id = std::to_string(link->GetAnnotADP().GetObjID().objNo);
    const std::string shown = Qpdf("--show-object=" + id + " " + path);
    EXPECT_NE(std::string::npos, shown.find("/QuadPoints [ 10 10 20 10 20 20 10 20 30 5 40 5 40 8 30 8 ]")) << shown;
    EXPECT_NE(std::string::npos, shown.find("/Rect [ 10 5 40 20 ]")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("/H ")) << shown;
    const std::string peer = RunCommand("mutool show " + path + " " + id + " 2>&1");
    EXPECT_NE(std::string::npos, peer.find("/Subtype /Link")) << peer;

    // Both or neither of action and destination, no quadrilateral, a point
    // that is no number: refused, and the page keeps its two links.
    const struct {
        const char* name;
        QuadPointsUS quads;
        Action::Ptr action;
        Destination::Ptr destination;
        const wchar_t* data;
    } refused[] = {
        {"both", quads, named, target, L"0"},
        {"neither", quads, Action::Ptr(), Destination::Ptr(), L"1"},
        {"no quadrilateral", {}, named, Destination::Ptr(), nullptr},
        {"NaN", {Quad(0, 0, std::nan(""), 5)}, named, Destination::Ptr(), nullptr},
        {"remote page", quads, Action::Ptr(), Destination::Ptr(new Destination(doc->GetCore(), true, 2, false)),
         nullptr},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const CEL::Errors errors =
            COS::Testing::ErrorsOf([&] { page->AddRootLink(c.quads, c.action, c.destination, L""); });
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(Code(ERR_WRONG_PARAM), errors.back().GetCode());
        if (c.data) {
            EXPECT_EQ(c.data, errors.back().GetData(0));
            EXPECT_EQ(c.data, errors.back().GetData(1));
        }
    }
    EXPECT_EQ(2u, page->GetRootAnnotations().size());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { page->AddRootLink(quads, named, Destination::Ptr(), L"link"); }));
}

TEST_F(LinkTest, AnActionAndADestinationReplaceEachOther)
{
    Document::Ptr doc = Fresh();
    const Link::Ptr both = LinkAt(*doc, 0);
    ASSERT_TRUE(both);
    EXPECT_EQ(Action::Type::Named, both->GetAction()->GetType());
    EXPECT_FALSE(both->GetDestination());
    EXPECT_EQ(Mode::O, both->GetHighlightMode());
    // An absent destination changes nothing while /A is there.
    both->SetDestination(Destination::Ptr());
    EXPECT_FALSE(doc->IsModified());
    both->SetDestination(Destination::Ptr(new Destination(doc->GetCore(), false, "chapter", true)));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(both->GetAction());
    EXPECT_EQ("chapter", both->GetDestination()->GetName());
    both->SetDestination(Destination::Ptr(new Destination(doc->GetCore(), false, "two", false)));
    EXPECT_EQ("two", both->GetDestination()->GetString());

    const Action::Ptr action(new NamedAction(doc->GetCore(), "PrevPage"));
    both->SetAction(action);
    EXPECT_FALSE(both->GetDestination());
    both->SetAction(action);
    // Removing the action leaves a link with neither.
    both->SetAction(Action::Ptr());
    EXPECT_FALSE(both->GetAction());
    EXPECT_FALSE(both->GetDestination());
    both->SetHighlightMode(Mode::I);
    const std::string path = Saved(*doc, "replaced.pdf");
    const std::string shown = Qpdf("--show-object=10 " + path);
    EXPECT_EQ(std::string::npos, shown.find("/A ")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("/Dest")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("/H ")) << shown;

    // Without /A, an empty action changes nothing; the same mode neither.
    Document::Ptr again = Fresh();
    const Link::Ptr quads = LinkAt(*again, 1);
    quads->SetAction(Action::Ptr());
    quads->SetHighlightMode(Mode::I);
    EXPECT_FALSE(again->IsModified());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { quads->SetHighlightMode(Mode(4)); }));

    // What names another document, or a page number, is refused.
    Document::Ptr other = NewDocument();
    other->AddPage(1);
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { quads->SetAction(Action::Ptr(new NamedAction(other->GetCore(), "NextPage"))); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { quads->SetDestination(Destination::Ptr(new Destination(other->GetPage(1), false))); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] {
                  quads->SetDestination(Destination::Ptr(new Destination(again->GetCore(), true, 1, false)));
              }));
    EXPECT_FALSE(again->IsModified());
}

TEST_F(LinkTest, QuadrilateralsOutsideTheRectangleReadAsTheRectangle)
{
    Document::Ptr doc = Fresh();
    // /Rect [100 200 300 250] without /QuadPoints.
    EXPECT_EQ(QuadsText({{{PDL::PointUS(100, 200), PDL::PointUS(300, 200), PDL::PointUS(300, 250),
                           PDL::PointUS(100, 250)}}}),
              QuadsText(LinkAt(*doc, 0)->GetQuadPoints()));
    // One point 0.001 above the rectangle.
    const Link::Ptr outside = LinkAt(*doc, 1);
    EXPECT_EQ(QuadsText({Quad(0, 0, 100, 100)}), QuadsText(outside->GetQuadPoints()));
    // A point on the border belongs to the rectangle.
    const Link::Ptr border = LinkAt(*doc, 2);
    EXPECT_EQ(QuadsText({Quad(10, 10, 100, 100)}), QuadsText(border->GetQuadPoints()));

    // The list read back changes nothing: the appearance stays.
    outside->SetQuadPoints(outside->GetQuadPoints());
    EXPECT_FALSE(doc->IsModified());
    // Points inside keep /Rect and drop /AP.
    outside->SetQuadPoints({Quad(10, 10, 20, 20)});
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ("0 0 100 100", BoxText(outside->GetRect()));
    EXPECT_TRUE(outside->GetAnnotADP()->AP.IsEmpty());
    // One point outside: /Rect becomes the points' box.
    border->SetQuadPoints({Quad(50, 50, 150, 60), Quad(60, 40, 70, 55)});
    EXPECT_EQ("50 40 150 60", BoxText(border->GetRect()));
    // An empty list removes /QuadPoints; the rectangle is the quadrilateral.
    border->SetQuadPoints({});
    EXPECT_EQ(QuadsText({Quad(50, 40, 150, 60)}), QuadsText(border->GetQuadPoints()));
    const std::string path = Saved(*doc, "quads.pdf");
    EXPECT_EQ(std::string::npos, Qpdf("--show-object=12 " + path).find("/QuadPoints"));
    EXPECT_EQ(std::string::npos, Qpdf("--show-object=11 " + path).find("/AP"));
}

TEST_F(LinkTest, OnlyLinkDictionariesWrap)
{
    Document::Ptr doc = Fresh();
    const Page::Ptr page = doc->GetPage(1);
    const CEL::Errors errors = COS::Testing::ErrorsOf(
        [&] { Link(page->GetRootAnnotations().at(3)->GetAnnotADP(), page->GetPageADP(), doc->GetCore()); });
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), errors.back().GetCode());
    EXPECT_EQ(L"0", errors.back().GetData(0));
}

// The links of real files: each wraps, its action has the type /S names,
// and setting its own action or destination again leaves /A and /Dest as
// they were.
TEST_F(LinkTest, LinksOfRealFilesSurviveBeingSetAgain)
{
    for (const char* name : {"pdfjs-standard-fonts.pdf", "pdfjs-pdkids-openoffice-links.pdf"}) {
        SCOPED_TRACE(name);
        const std::string source = COS::Testing::DataFile(name);
        Document::Ptr doc = OpenBytes(ReadFile(source), 0, name);
        std::vector<std::string> ids;
        for (std::uint32_t n = 1; n <= doc->GetPagesNum(); ++n) {
            for (const Annotation::Ptr& annotation : doc->GetPage(n)->GetRootAnnotations()) {
                const Link::Ptr link = boost::dynamic_pointer_cast<Link>(annotation);
                if (!link)
                    continue;
                ids.push_back(std::to_string(link->GetAnnotADP().GetObjID().objNo));
                const Action::Ptr action = link->GetAction();
                if (action) {
                    const std::string s =
                        ADP::Testing::Text(action->MakeADPObject()->SaveSerialize()->dictionary.Get("S"));
                    const std::string read = EntryOf(source, ids.back(), "/A");
                    EXPECT_NE(std::string::npos, read.find("/S " + s + " ")) << read;
                    link->SetAction(action);
                } else {
                    link->SetDestination(link->GetDestination());
                }
            }
        }
        EXPECT_FALSE(ids.empty());
        const std::string saved = Saved(*doc, std::string("set-") + name);
        for (const std::string& id : ids) {
            SCOPED_TRACE(id);
            EXPECT_EQ(EntryOf(source, id, "/A"), EntryOf(saved, id, "/A"));
            EXPECT_EQ(EntryOf(source, id, "/Dest"), EntryOf(saved, id, "/Dest"));
        }
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
