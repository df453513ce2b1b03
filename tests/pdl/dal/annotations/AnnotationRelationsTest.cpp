// Relations between the annotations of a page: replies, review and marked
// states kept in state replies, groups, and deletion with everything that
// hangs on an annotation; and the deletion of XObjects with what they name.
#include <gtest/gtest.h>

#include <set>

#include <sstream>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "CEL/TextConversion.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"
#include "pdl/adp/graphics/Stream_XObject_PostScript.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/cos/Object.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Date.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/XObjectDeletion.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/annotations/Popup.h"
#include "pdl/dal/annotations/Square.h"
#include "pdl/dal/annotations/Stamp.h"
#include "pdl/dal/annotations/StickyNote.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

typedef ADP::Dictionary_Annotation Dict;
typedef Annotation::AnnotHandle AnnotHandle;
typedef Annotation::StateMarked Marked;
typedef Annotation::StateReview Review;

const std::string RichPrefix = "<?xml version=\"1.0\"?><body xmlns=\"http://www.w3.org/1999/xhtml\" "
                               "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" "
                               "xfa:APIVersion=\"Acrobat:15.17.0\" xfa:spec=\"2.0.2\" ><p>";

template <class Text>
std::string Utf8(const Text& text)
{
    const CEL::U8String bytes = CEL::ToU8(text);
    return std::string(bytes.begin(), bytes.end());
}

class WarningCount : public COS::WarningHandler {
public:
    void OnWarnings(const CEL::Errors&) override { ++count; }
    std::size_t count = 0;
};

class AnnotationRelationsTest : public DalTest {
protected:
    COS::WarningHandler* WarningSink() override { return &m_Warnings; }
    WarningCount m_Warnings;

    // Page 1, /Annots in this order: a red Square root (10) with its popup
    // (11); a Text reply to it (12) with a popup (13); a Square replying to
    // that reply (14); a Review state reply to the root (15) with a popup
    // (16); a Circle in the root's group (17); a Link (18); a blue Square
    // (19) whose /Popup 20 the page does not list. Page 2: a Square (30).
    Document::Ptr Make(std::size_t undoSteps = 0)
    {
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [10 0 R 11 0 R 12 0 R 13 0 R "
                    "14 0 R 15 0 R 16 0 R 17 0 R 18 0 R 19 0 R] >>")
            .Obj(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [30 0 R] >>")
            .Obj(10, Annot("/Square /NM (root) /C [1 0 0] /Popup 11 0 R /M (D:20200101000000Z)"))
            .Obj(11, Annot("/Popup /Parent 10 0 R"))
            .Obj(12, Annot("/Text /IRT 10 0 R /Popup 13 0 R"))
            .Obj(13, Annot("/Popup /Parent 12 0 R"))
            .Obj(14, Annot("/Square /IRT 12 0 R"))
            .Obj(15, Annot("/Text /IRT 10 0 R /StateModel (Review) /State (Accepted) /Popup 16 0 R "
                           "/M (D:20200102000000Z)"))
            .Obj(16, Annot("/Popup /Parent 15 0 R"))
            .Obj(17, Annot("/Circle /IRT 10 0 R /RT /Group"))
            .Obj(18, Annot("/Link"))
            .Obj(19, Annot("/Square /NM (blue) /C [0 0 1] /Popup 20 0 R"))
            .Obj(20, Annot("/Popup /Parent 19 0 R"))
            .Obj(30, Annot("/Square"))
            .XRef("/Size 31 /Root 1 0 R");
        return OpenBytes(pdf.Text(), undoSteps);
    }

    static std::string Annot(const std::string& entries)
    {
        return "<< /Type /Annot /Rect [0 0 10 10] /Subtype " + entries + " >>";
    }

    static Dict& Of(const AnnotHandle& handle)
    {
        AnnotHandle held = handle;
        return *held.operator->();
    }
    static Dict& Of(const Annotation& annotation) { return Of(annotation.GetAnnotADP()); }

    static std::vector<AnnotHandle> Items(Document& doc, std::uint32_t page)
    {
        Page::PageHandle dict = doc.GetPage(page)->GetPageADP();
        std::vector<AnnotHandle> items;
        if (!dict->Annots.IsEmpty())
            for (std::size_t i = 0; i < dict->Annots->size(); ++i)
                items.push_back(dict->Annots->at(i).ObjectB);
        return items;
    }
    // The annotation of the page's /Annots item.
    static Annotation::Ptr At(Document& doc, std::uint32_t page, std::size_t item)
    {
        return Annotation::Create(doc.GetCore(), doc.GetPage(page)->GetPageADP(), Items(doc, page).at(item));
    }
    // The object numbers of the page's /Annots items, as read now.
    static std::string Numbers(Document& doc, std::uint32_t page)
    {
        std::string numbers;
        for (const AnnotHandle& item : Items(doc, page))
            numbers += std::to_string(item.GetObjID().objNo) + " ";
        return numbers;
    }
    static bool Same(const AnnotHandle& a, const AnnotHandle& b) { return a.GetRef() == b.GetRef(); }

    // A new Square root through the page and the markup constructor.
    static MarkupAnnotation::Ptr NewSquare(Page& page)
    {
        return boost::static_pointer_cast<MarkupAnnotation>(
            page.AddRootWith([&](const AnnotHandle& handle) -> Annotation* {
                return new MarkupAnnotation(page.GetCore(), handle, page.GetPageADP(), Annotation::Type::Square,
                                            PDL::RectAltUS(10, 10, 50, 50), 1.0, L"");
            }));
    }

    // Saved to a new file that qpdf checks and mutool and pdftoppm read.
    std::string SaveChecked(Document& doc, const std::string& name)
    {
        const std::string path = FilePath(name);
        doc.SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        bool ok = false;
        RunCommand("mutool show " + path + " trailer >/dev/null 2>&1", &ok);
        EXPECT_TRUE(ok) << "mutool";
        RunCommand("pdftoppm -r 10 -png " + path + " " + FilePath("render") + " 2>&1", &ok);
        EXPECT_TRUE(ok) << "pdftoppm";
        return path;
    }
};

// A Review state as peers read it: the hidden note, its popup and its rich
// text byte for byte.
TEST_F(AnnotationRelationsTest, ReviewStateIsAHiddenNoteWithItsPopup)
{
    Document::Ptr doc = Make();
    const Annotation::Ptr blue = At(*doc, 1, 9);
    EXPECT_EQ(Review::None, blue->GetStateReview());
    EXPECT_EQ(Marked::Unmarked, blue->GetStateMarked());
    EXPECT_FALSE(blue->GetStateReviewReply());
    const std::size_t before = Items(*doc, 1).size();

    blue->SetStateReview(Review::Accepted, L"Ann");
    EXPECT_EQ(Review::Accepted, blue->GetStateReview());
    EXPECT_EQ(Marked::Unmarked, blue->GetStateMarked());
    const std::vector<AnnotHandle> items = Items(*doc, 1);
    ASSERT_EQ(before + 2, items.size());
    const StickyNote::Ptr note = blue->GetStateReviewReply();
    ASSERT_TRUE(note);
    EXPECT_TRUE(Same(items[before], note->GetAnnotADP()));
    EXPECT_TRUE(note->IsStateReply());
    EXPECT_FALSE(note->IsRoot());
    const Dict& dict = Of(*note);
    EXPECT_EQ(30u, dict.f);
    EXPECT_EQ("100 82 118 100", BoxText(dict.Rect));
    EXPECT_EQ(std::vector<double>({0, 0, 1}), dict.C);
    EXPECT_TRUE(Same(dict.markup.IRT, blue->GetAnnotADP()));
    EXPECT_EQ(L"Accepted set by Ann", note->GetContents());
    EXPECT_EQ(L"Ann", note->GetTitle());
    const Popup::Ptr popup = note->GetMarkupPopup();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(Same(items[before + 1], popup->GetAnnotADP()));
    EXPECT_EQ(28u, popup->GetFlags());
    // The state reply is neither listed as a reply nor asked for states.
    EXPECT_TRUE(blue->GetReplies().empty());
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { note->GetStateReview(); }));

    const std::string path = SaveChecked(*doc, "review.pdf");
    const std::string shown = Qpdf("--show-object=" + std::to_string(note->GetAnnotADP().GetObjID().objNo) + " " + path);
    for (const char* entry : {"/Subtype /Text", "/F 30", "/Rect [ 100 82 118 100 ]", "/Name /Comment",
                              "/Subj (Sticky Note)", "/StateModel (Review)", "/State (Accepted)", "/T (Ann)",
                              "/Contents (Accepted set by Ann)", "/IRT 19 0 R", "/C [ 0 0 1 ]", "/M (D:",
                              "/CreationDate (D:", "/P 3 0 R"})
        EXPECT_NE(std::string::npos, shown.find(entry)) << entry << "\n" << shown;
    EXPECT_EQ(std::string::npos, shown.find("/RT")) << shown;

    // The rich text as the file holds it, read back from the saved file.
    Document::Ptr saved(new Document(FileStream(path), COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
    const Dict& read = Of(Items(*saved, 1).at(before));
    ASSERT_FALSE(read.markup.RC.IsEmpty());
    EXPECT_EQ(RichPrefix + "Accepted set by Ann</p></body>",
              Utf8(ADP::Memory::SwapablePtr<ADP::TextString>(read.markup.RC)->m_Value));
}

// Every state of both models: /StateModel, /State, the text before the
// author, and the getter that reads it back.
TEST_F(AnnotationRelationsTest, StateTables)
{
    struct Case {
        bool review;
        int value;
        const char* model;
        const char* state;
    };
    const Case cases[] = {
        {false, 0, "Marked", "Marked"},     {false, 1, "Marked", "Unmarked"},   {true, 0, "Review", "Accepted"},
        {true, 1, "Review", "Rejected"},    {true, 2, "Review", "Cancelled"},   {true, 3, "Review", "Completed"},
        {true, 4, "Review", "None"},
    };
    Document::Ptr doc = Make();
    Page::Ptr page = doc->GetPage(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const MarkupAnnotation::Ptr a = NewSquare(*page);
        // Unmarked and None are the states without a reply: another first.
        if (c.review) {
            if (c.value == 4)
                a->SetStateReview(Review::Accepted, L"first");
            a->SetStateReview(static_cast<Review>(c.value), L"Zoë");
            EXPECT_EQ(c.value, static_cast<int>(a->GetStateReview()));
        } else {
            if (c.value == 1)
                a->SetStateMarked(Marked::Marked, L"first");
            a->SetStateMarked(static_cast<Marked>(c.value), L"Zoë");
            EXPECT_EQ(c.value, static_cast<int>(a->GetStateMarked()));
        }
        const StickyNote::Ptr note = c.review ? a->GetStateReviewReply() : a->GetStateMarkedReply();
        ASSERT_TRUE(note);
        const Dict& dict = Of(*note);
        EXPECT_EQ(c.model, Utf8(dict.Text_StateModel.m_Value));
        EXPECT_EQ(c.state, Utf8(dict.Text_State.m_Value));
        const std::string said = std::string(c.state) + " set by Zoë";
        EXPECT_EQ(said, Utf8(dict.Contents.m_Value));
        EXPECT_EQ(RichPrefix + said + "</p></body>", Utf8(note->GetText()));
    }
    SaveChecked(*doc, "states.pdf");
}

TEST_F(AnnotationRelationsTest, StateRequestsThatAreRefused)
{
    Document::Ptr doc = Make();
    const Annotation::Ptr blue = At(*doc, 1, 9);
    const std::size_t before = Items(*doc, 1).size();
    // The marked author is tested before the state: no change is asked here.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { blue->SetStateMarked(Marked::Unmarked, L""); }));
    CEL::Errors errors = COS::Testing::ErrorsOf([&] { blue->SetStateReview(static_cast<Review>(7), L"a"); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), errors.at(0).GetCode());
    EXPECT_EQ(L"7", errors.at(0).GetData(0));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { blue->SetStateMarked(static_cast<Marked>(-1), L"a"); }));
    // Unmarked and None on an annotation without states add nothing.
    blue->SetStateMarked(Marked::Unmarked, L"a");
    blue->SetStateReview(Review::None, L"a");
    EXPECT_EQ(before, Items(*doc, 1).size());
    // An empty review author is accepted.
    blue->SetStateReview(Review::Completed, L"");
    EXPECT_EQ(L"Completed set by ", blue->GetStateReviewReply()->GetContents());

    // A state reply, and a markup annotation's popup, carry no states.
    const Annotation::Ptr stateReply = At(*doc, 1, 5);
    const Annotation::Ptr popup = At(*doc, 1, 1);
    for (const Annotation::Ptr& refused : {stateReply, popup}) {
        EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { refused->GetStateMarked(); }));
        EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { refused->SetStateReview(Review::Accepted, L"a"); }));
        EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { refused->GetStateMarkedReply(); }));
    }
    // A state reply lists the state replies that answer it.
    EXPECT_TRUE(stateReply->GetStateReplies().empty());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { blue->GetLatestStateAnnotADP(AnnotHandle()); }));

    // A /State its model does not know fails both the getter and the setter.
    Dict& accepted = Of(Items(*doc, 1).at(5));
    accepted.Text_State.m_Value = u"accepted";
    const Annotation::Ptr root = At(*doc, 1, 0);
    errors = COS::Testing::ErrorsOf([&] { root->GetStateReview(); });
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), errors.at(0).GetCode());
    EXPECT_EQ(L"accepted", errors.at(0).GetData(0));
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { root->SetStateReview(Review::Rejected, L"a"); }));
}

// The author goes into /RC as XML text; /T and /Contents keep it plain.
TEST_F(AnnotationRelationsTest, RichTextOfAStateIsWellFormedXml)
{
    Document::Ptr doc = Make();
    const Annotation::Ptr blue = At(*doc, 1, 9);
    const std::wstring author = L"A&B<C> \"q\" 'é'";
    blue->SetStateReview(Review::Accepted, author);
    const StickyNote::Ptr note = blue->GetStateReviewReply();
    EXPECT_EQ(author, note->GetTitle());
    EXPECT_EQ(L"Accepted set by " + author, note->GetContents());
    std::istringstream xml(Utf8(note->GetText()));
    boost::property_tree::ptree tree;
    ASSERT_NO_THROW(boost::property_tree::read_xml(xml, tree));
    EXPECT_EQ(Utf8(L"Accepted set by " + author), tree.get<std::string>("body.p"));
    EXPECT_EQ("2.0.2", tree.get<std::string>("body.<xmlattr>.xfa:spec"));
}

TEST_F(AnnotationRelationsTest, MarkedStateLivesInOneReplyUpdatedInPlace)
{
    Document::Ptr doc = Make();
    const Annotation::Ptr blue = At(*doc, 1, 9);
    const std::size_t before = Items(*doc, 1).size();
    blue->SetStateMarked(Marked::Marked, L"A");
    const StickyNote::Ptr first = blue->GetStateMarkedReply();
    ASSERT_TRUE(first);
    Of(*first).markup.CreationDate = Date(2001, 2, 3, 4, 5, 6, 0, 0);
    blue->SetStateMarked(Marked::Unmarked, L"B");
    EXPECT_EQ(Marked::Unmarked, blue->GetStateMarked());
    blue->SetStateMarked(Marked::Marked, L"C&D");
    EXPECT_EQ(Marked::Marked, blue->GetStateMarked());
    // One reply and one popup.
    EXPECT_EQ(before + 2, Items(*doc, 1).size());
    const std::vector<StickyNote::Ptr> replies = blue->GetStateReplies();
    ASSERT_EQ(1u, replies.size());
    EXPECT_EQ(*first, *replies[0]);
    EXPECT_EQ(L"C&D", first->GetTitle());
    EXPECT_EQ(L"Marked set by C&D", first->GetContents());
    EXPECT_EQ(2001, first->GetCreationDate().GetYear());
    EXPECT_EQ(RichPrefix + "Marked set by C&amp;D</p></body>", Utf8(first->GetText()));

    // A Marked reply with an empty /State reads Unmarked; Marked then
    // rewrites that reply.
    Of(*first).Text_State.m_Value.clear();
    EXPECT_EQ(Marked::Unmarked, blue->GetStateMarked());
    blue->SetStateMarked(Marked::Marked, L"E");
    EXPECT_EQ(before + 2, Items(*doc, 1).size());
    EXPECT_EQ(L"E", first->GetTitle());
    SaveChecked(*doc, "marked.pdf");
}

TEST_F(AnnotationRelationsTest, ReviewChangesChainBelowTheLatestStateReply)
{
    Document::Ptr doc = Make();
    const Annotation::Ptr blue = At(*doc, 1, 9);
    blue->SetStateReview(Review::Accepted, L"A");
    const StickyNote::Ptr accepted = blue->GetStateReviewReply();
    blue->SetStateReview(Review::Rejected, L"B");
    const StickyNote::Ptr rejected = blue->GetStateReviewReply();
    ASSERT_TRUE(accepted && rejected);
    EXPECT_NE(*accepted, *rejected);
    EXPECT_TRUE(Same(Of(*rejected).markup.IRT, accepted->GetAnnotADP()));
    EXPECT_EQ(Review::Rejected, blue->GetStateReview());
    // Only the first answers the annotation directly.
    ASSERT_EQ(1u, blue->GetStateReplies().size());
    EXPECT_EQ(*accepted, *blue->GetStateReplies()[0]);
    EXPECT_EQ(*rejected, *accepted->GetStateReplies().at(0));

    // A review change after a Marked one answers the Marked reply; both
    // states read on.
    const Annotation::Ptr link = At(*doc, 1, 8);
    link->SetStateMarked(Marked::Marked, L"M");
    link->SetStateReview(Review::Cancelled, L"R");
    EXPECT_EQ(Marked::Marked, link->GetStateMarked());
    EXPECT_EQ(Review::Cancelled, link->GetStateReview());
    EXPECT_TRUE(Same(Of(*link->GetStateReviewReply()).markup.IRT, link->GetStateMarkedReply()->GetAnnotADP()));
    SaveChecked(*doc, "review-chain.pdf");
}

// Which state reply holds the state, over state replies other tools wrote:
// dates decide between chains, the far end of a chain wins within it.
TEST_F(AnnotationRelationsTest, LatestStateReplyByDateAndChain)
{
    struct Case {
        const char* what;
        // The state replies after the root (object 10), each answering the
        // object named, with its model and /M entry.
        std::vector<std::string> replies;
        // The index of the reply found for the review state (-1: none).
        int review;
        // The reply GetLatestStateAnnotADP gives for the root.
        int latest;
        // A review search from one reply and the reply it finds (-1: none).
        std::pair<int, int> below = {-1, -1};
    };
    const std::string Jan1 = "/M (D:20200101000000Z)", Jan2 = "/M (D:20200102000000Z)";
    const Case cases[] = {
        {"equal dates: the later item", {"10 Review " + Jan1, "10 Review " + Jan1}, 1, 1},
        {"the later date, wherever it stands", {"10 Review " + Jan2, "10 Review " + Jan1}, 0, 0},
        {"one second apart", {"10 Review /M (D:20200101000001Z)", "10 Review " + Jan1}, 0, 0},
        {"two undated: the later item", {"10 Review", "10 Review"}, 1, 1},
        {"undated is oldest", {"10 Review " + Jan1, "10 Review"}, 0, 0},
        {"a text that is no date is undated", {"10 Review /M (yesterday)", "10 Review " + Jan1}, 1, 1},
        {"a date that cannot be ordered is undated", {"10 Review " + Jan1, "10 Review /M (D:13990101000000Z)"}, 0, 0},
        {"the end of a chain, whatever its date", {"10 Review " + Jan2, "11 Review " + Jan1}, 1, 1},
        {"through a Marked reply", {"10 Marked " + Jan2, "11 Review " + Jan1}, 1, 1},
        {"Marked only", {"10 Marked"}, -1, 0},
        {"a model in lower case", {"10 review"}, -1, 0},
        {"a ring beside the root ends", {"10 Review " + Jan1, "13 Review", "12 Review"}, 0, 0, {1, 2}},
        {"a reply answering itself", {"10 Review " + Jan1, "12 Review"}, 0, 0, {1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PdfText pdf;
        std::string refs = "10 0 R ";
        for (std::size_t i = 0; i < c.replies.size(); ++i) {
            std::istringstream spec(c.replies[i]);
            std::string target, model, rest;
            spec >> target >> model;
            std::getline(spec, rest);
            pdf.Obj(11 + i, Annot("/Text /IRT " + target + " 0 R /StateModel (" + model + ") /State (" +
                                  (model == "Marked" ? "Marked" : "Rejected") + ") " + rest));
            refs += std::to_string(11 + i) + " 0 R ";
        }
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [" + refs + "] >>")
            .Obj(10, Annot("/Square"))
            .XRef("/Size " + std::to_string(11 + c.replies.size()) + " /Root 1 0 R");
        Document::Ptr doc = OpenBytes(pdf.Text(), 0, "dates.pdf");
        const std::vector<AnnotHandle> items = Items(*doc, 1);
        const Annotation::Ptr root = At(*doc, 1, 0);
        const AnnotHandle review = root->GetReviewStateAnnotADP(root->GetAnnotADP());
        if (c.review < 0) {
            EXPECT_TRUE(review.IsEmpty());
            EXPECT_EQ(Review::None, root->GetStateReview());
        } else {
            EXPECT_TRUE(Same(items.at(c.review + 1), review));
            EXPECT_EQ(Review::Rejected, root->GetStateReview());
        }
        EXPECT_TRUE(Same(items.at(c.latest + 1), root->GetLatestStateAnnotADP(root->GetAnnotADP())));
        if (c.below.first >= 0) {
            const AnnotHandle found = root->GetReviewStateAnnotADP(items.at(c.below.first + 1));
            if (c.below.second < 0)
                EXPECT_TRUE(found.IsEmpty());
            else
                EXPECT_TRUE(Same(items.at(c.below.second + 1), found));
        }
        // Setting works on what was read.
        root->SetStateReview(Review::Completed, L"x");
        EXPECT_EQ(Review::Completed, root->GetStateReview());
    }
}

TEST_F(AnnotationRelationsTest, RepliesAreMadeOnTheSamePageAndListedInOrder)
{
    Document::Ptr doc = Make();
    Page::Ptr page = doc->GetPage(1);
    const Annotation::Ptr root = At(*doc, 1, 0);
    const std::vector<MarkupAnnotation::Ptr> replies = root->GetReplies();
    ASSERT_EQ(1u, replies.size());
    EXPECT_TRUE(boost::dynamic_pointer_cast<StickyNote>(replies[0]));
    EXPECT_TRUE(replies[0]->IsReply());
    ASSERT_EQ(1u, replies[0]->GetReplies().size());
    EXPECT_TRUE(boost::dynamic_pointer_cast<Square>(replies[0]->GetReplies()[0]));

    // A new annotation made a reply: last among the replies; the root's own
    // dictionary is untouched and the reply keeps its /M.
    doc->SaveTo(FileStream(FilePath("before.pdf"), true), nullptr);
    const MarkupAnnotation::Ptr answer = NewSquare(*page);
    const std::wstring stamped = [&] {
        Date date;
        std::wstring text;
        answer->GetModificationDate(date, text);
        return date.ToWString();
    }();
    root->AddReply(answer->GetAnnotADP());
    EXPECT_TRUE(answer->IsReply());
    EXPECT_EQ(*root, *answer->GetRepliedTo());
    ASSERT_EQ(2u, root->GetReplies().size());
    EXPECT_EQ(*answer, *root->GetReplies()[1]);
    Date date;
    std::wstring text;
    answer->GetModificationDate(date, text);
    EXPECT_EQ(stamped, date.ToWString());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { root->AddReply(AnnotHandle()); }));

    // The page object of an annotation.
    EXPECT_NE(root->GetPage(), root->GetPage());
    EXPECT_TRUE(*root->GetPage() == *page);

    const std::string path = SaveChecked(*doc, "reply.pdf");
    const std::string shown = Qpdf("--show-object=" + std::to_string(answer->GetAnnotADP().GetObjID().objNo) + " " + path);
    EXPECT_NE(std::string::npos, shown.find("/IRT 10 0 R")) << shown;
    EXPECT_EQ(std::string::npos, shown.find("/RT")) << shown;
    EXPECT_EQ(Qpdf("--show-object=10 " + FilePath("before.pdf")), Qpdf("--show-object=10 " + path));
}

// Asking every annotation of a page for its replies walks the page once: the
// item that does not load is reported once, not once per question.
TEST_F(AnnotationRelationsTest, RepliesOfEveryAnnotationComeFromOneWalkOfThePage)
{
    const std::size_t squares = 300;
    std::string annots = "99 0 R ";
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    for (std::size_t i = 0; i < squares; ++i) {
        const std::size_t number = 100 + i;
        annots += std::to_string(number) + " 0 R ";
        // Every third square answers the one before it.
        pdf.Obj(number, Annot(i % 3 == 1 ? "/Square /IRT " + std::to_string(number - 1) + " 0 R" : "/Square"));
    }
    pdf.Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [" + annots + "] >>");
    pdf.Obj(99, Annot("/Ink")); // no /InkList: it does not load
    pdf.XRef("/Size " + std::to_string(100 + squares) + " /Root 1 0 R");
    Document::Ptr doc = OpenBytes(pdf.Text());
    const std::vector<AnnotHandle> items = Items(*doc, 1);
    ASSERT_EQ(squares + 1, items.size());
    m_Warnings.count = 0;
    std::size_t replies = 0;
    for (std::size_t i = 1; i < items.size(); ++i)
        replies += At(*doc, 1, i)->GetReplies().size();
    EXPECT_EQ(squares / 3, replies);
    EXPECT_EQ(1u, m_Warnings.count);
}

// The replies found follow every change of the page: an /IRT changed in
// place, a new reply, undo and redo, a save, a deletion.
TEST_F(AnnotationRelationsTest, RepliesFollowEveryChangeOfThePage)
{
    Document::Ptr doc = Make(4);
    const auto replies = [&](std::size_t item) { return At(*doc, 1, item)->GetReplies().size(); };
    EXPECT_EQ(1u, replies(0));
    EXPECT_EQ(0u, replies(9));
    doc->TakeSnapshot();
    AnnotHandle moved = Items(*doc, 1).at(2);
    moved.MarkModified();
    moved->markup.IRT = Items(*doc, 1).at(9);
    EXPECT_EQ(0u, replies(0));
    EXPECT_EQ(1u, replies(9));
    At(*doc, 1, 9)->AddReplySquare(PDL::RectAltUS(0, 0, 10, 10), L"");
    EXPECT_EQ(2u, replies(9));
    EXPECT_EQ(0u, doc->Undo(true));
    EXPECT_EQ(1u, replies(0));
    EXPECT_EQ(0u, replies(9));
    doc->Redo();
    EXPECT_EQ(0u, replies(0));
    EXPECT_EQ(2u, replies(9));
    SaveChecked(*doc, "moved.pdf");
    EXPECT_EQ(2u, replies(9));
    At(*doc, 1, 2)->Delete(); // with its popup and its own reply
    EXPECT_EQ("10 11 15 16 17 18 19 ", Numbers(*doc, 1).substr(0, 21));
    EXPECT_EQ(1u, replies(6));
}

// The creating members: refused before anything is made on what cannot be
// answered; otherwise the page's creating operation decides.
TEST_F(AnnotationRelationsTest, ReplyMembersCheckBeforeTheyCreate)
{
    Document::Ptr doc = Make();
    const std::size_t before = Items(*doc, 1).size();
    const PDL::RectAltUS rect(0, 0, 10, 10);
    const Annotation::Ptr stateReply = At(*doc, 1, 5), popup = At(*doc, 1, 1), link = At(*doc, 1, 8);
    const std::vector<std::function<void(Annotation&)> > members = {
        [&](Annotation& a) { a.AddReplyStickyNote(rect, L""); },
        [&](Annotation& a) { a.AddReplySquare(rect, L""); },
        [&](Annotation& a) { a.AddReplyLine(PDL::SegmentUS(0, 0, 5, 5), L""); },
        [&](Annotation& a) { a.AddReplyPolygon(std::vector<PDL::PointUS>{PDL::PointUS(0, 0), PDL::PointUS(5, 0), PDL::PointUS(5, 5)}, L""); },
        [&](Annotation& a) { a.AddReplyHighlight(QuadPointsUS(1), L""); },
        [&](Annotation& a) { a.AddReplyStamp(rect, Dict::Stamp::Name::draft, L""); },
        [&](Annotation& a) { a.AddReplyInk({{PDL::PointUS(0, 0), PDL::PointUS(5, 5)}}, L""); },
    };
    for (std::size_t i = 0; i < members.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { members[i](*stateReply); }));
        EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { members[i](*popup); }));
    }
    // File attachments can be created: refused only where no reply may be.
    for (const Annotation::Ptr& target : {stateReply, popup})
        EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION),
                  LastCode([&] { target->AddReplyFileAttachment(rect, L"/no/such/file", L"d", L""); }));
    // The page's name check comes first.
    const CEL::Errors errors = COS::Testing::ErrorsOf([&] { link->AddReplyCircle(rect, L"root"); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), errors.at(0).GetCode());
    EXPECT_EQ(L"root", errors.at(0).GetData(0));
    EXPECT_EQ(before, Items(*doc, 1).size());
    EXPECT_FALSE(doc->IsModified());

    // A kind that can be created lands on the page as a reply.
    const boost::shared_ptr<StickyNote> note = link->AddReplyStickyNote(rect, L"");
    ASSERT_TRUE(note);
    EXPECT_EQ(before + 1, Items(*doc, 1).size());
    ASSERT_TRUE(note->GetRepliedTo());
    EXPECT_TRUE(*note->GetRepliedTo() == *link);
    const boost::shared_ptr<Stamp> stamp = link->AddReplyStamp(rect, Dict::Stamp::Name::draft, L"");
    EXPECT_EQ(before + 2, Items(*doc, 1).size());
    EXPECT_TRUE(*stamp->GetRepliedTo() == *link);
}

TEST_F(AnnotationRelationsTest, GroupsTakeMarkupMembersOfThePage)
{
    Document::Ptr doc = Make();
    const Annotation::Ptr root = At(*doc, 1, 0), reply = At(*doc, 1, 2), stateReply = At(*doc, 1, 5),
                          member = At(*doc, 1, 7), link = At(*doc, 1, 8), blue = At(*doc, 1, 9),
                          other = At(*doc, 2, 0);
    ASSERT_EQ(1u, root->GetGroupSubordinates().size());
    EXPECT_EQ(*member, *root->GetGroupSubordinates()[0]);
    EXPECT_TRUE(member->IsRoot());
    EXPECT_TRUE(link->GetGroupSubordinates().empty());

    const auto markup = [](const Annotation::Ptr& a) { return boost::dynamic_pointer_cast<MarkupAnnotation>(a); };
    struct Case {
        const char* what;
        Annotation::Ptr primary;
        MarkupAnnotation::Ptr member;
        ErrorCode code;
    };
    const Case refused[] = {
        {"a reply", link, markup(reply), ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"a state reply", link, markup(stateReply), ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"a member already", link, markup(member), ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"a primary that is a member", member, markup(blue), ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"another page", link, markup(other), ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"itself", blue, markup(blue), ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"no member", link, MarkupAnnotation::Ptr(), ERR_WRONG_PARAM},
    };
    doc->SaveTo(FileStream(FilePath("before.pdf"), true), nullptr);
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Code(c.code), LastCode([&] { c.primary->AddGroupSubordinate(c.member); }));
    }
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { markup(blue)->JoinGroup(blue); }));
    EXPECT_FALSE(doc->IsModified());

    // A Link as primary of a Square; /M stays.
    const Dict& blueDict = Of(*blue);
    EXPECT_TRUE(blueDict.M.IsEmpty() && blueDict.M_String.IsEmpty());
    link->AddGroupSubordinate(markup(blue));
    EXPECT_TRUE(blue->IsGroupSubordinate());
    EXPECT_TRUE(blue->IsRoot());
    EXPECT_TRUE(Of(*blue).M.IsEmpty());
    ASSERT_EQ(1u, link->GetGroupSubordinates().size());
    EXPECT_EQ(*blue, *link->GetGroupSubordinates()[0]);
    EXPECT_TRUE(link->GetReplies().empty());
    EXPECT_TRUE(link->GetStateReplies().empty());
    const std::string path = SaveChecked(*doc, "group.pdf");
    const std::string shown = Qpdf("--show-object=19 " + path);
    EXPECT_NE(std::string::npos, shown.find("/IRT 18 0 R")) << shown;
    EXPECT_NE(std::string::npos, shown.find("/RT /Group")) << shown;
}

// Deleting a root takes its popup, both levels of replies and its state
// reply with their popups; its group member stays, released.
TEST_F(AnnotationRelationsTest, DeleteTakesWhatHangsOnTheAnnotation)
{
    Document::Ptr doc = Make(4);
    const std::vector<AnnotHandle> before = Items(*doc, 1);
    const Annotation::Ptr root = At(*doc, 1, 0), member = At(*doc, 1, 7);
    root->Delete();
    EXPECT_EQ("17 18 19 ", Numbers(*doc, 1));
    EXPECT_TRUE(Of(*member).markup.IRT.IsEmpty());
    EXPECT_EQ(Dict::Markup::RT::R, Of(*member).markup.rt);
    EXPECT_TRUE(member->IsRoot());
    EXPECT_FALSE(member->IsGroupSubordinate());
    // The deleted dictionaries are gone from the store.
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { Of(before[i]); })) << i;
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), LastCode([&] { root->Delete(); }));
    EXPECT_EQ("17 18 19 ", Numbers(*doc, 1));
    const std::string path = SaveChecked(*doc, "deleted.pdf");
    const std::string page = Qpdf("--show-object=3 " + path);
    EXPECT_NE(std::string::npos, page.find("/Annots [ 17 0 R 18 0 R 19 0 R ]")) << page;
    EXPECT_EQ(std::string::npos, Qpdf("--show-object=17 " + path).find("/IRT"));
}

TEST_F(AnnotationRelationsTest, DeletionIsUndoneWhole)
{
    Document::Ptr doc = Make(4);
    const std::string all = Numbers(*doc, 1);
    doc->TakeSnapshot();
    At(*doc, 1, 0)->Delete();
    EXPECT_EQ("17 18 19 ", Numbers(*doc, 1));
    EXPECT_EQ(0u, doc->Undo(true));
    EXPECT_EQ(all, Numbers(*doc, 1));
    const Annotation::Ptr root = At(*doc, 1, 0);
    EXPECT_EQ(L"root", root->GetName());
    EXPECT_EQ(Review::Accepted, root->GetStateReview());
    ASSERT_EQ(1u, root->GetGroupSubordinates().size());
    EXPECT_EQ(1u, root->GetReplies().at(0)->GetReplies().size());
    EXPECT_TRUE(root->AsMarkupAnnotation().GetMarkupPopup());
    SaveChecked(*doc, "undone.pdf");
}

TEST_F(AnnotationRelationsTest, DeletingRepliesAndPopupsKeepsWhatTheyAnswer)
{
    Document::Ptr doc = Make();
    const std::vector<AnnotHandle> before = Items(*doc, 1);
    // A reply: its own answer goes, the root keeps its dictionary.
    At(*doc, 1, 2)->Delete();
    EXPECT_EQ("10 11 15 16 17 18 19 ", Numbers(*doc, 1));
    EXPECT_TRUE(At(*doc, 1, 0)->GetReplies().empty());
    EXPECT_FALSE(Of(before[0]).markup.Popup.IsEmpty());
    // A popup: its parent loses /Popup and stays.
    At(*doc, 1, 1)->Delete();
    EXPECT_EQ("10 15 16 17 18 19 ", Numbers(*doc, 1));
    EXPECT_TRUE(Of(before[0]).markup.Popup.IsEmpty());
    SaveChecked(*doc, "parts.pdf");
}

// Everything is looked up before the first change: a popup that the page
// does not list fails the deletion and leaves everything as it was.
TEST_F(AnnotationRelationsTest, DeleteChangesNothingWhenItCannotFinish)
{
    Document::Ptr doc = Make();
    const Annotation::Ptr blue = At(*doc, 1, 9);
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastCode([&] { blue->Delete(); }));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(Of(*blue).markup.Popup.IsEmpty());
    EXPECT_EQ(10u, Items(*doc, 1).size());
    // An annotation of another page.
    const Annotation::Ptr other = At(*doc, 2, 0);
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND),
              LastCode([&] { AnnotDelete(doc->GetCore(), doc->GetPage(1)->GetPageADP(), other->GetAnnotADP()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { AnnotDelete(Core::Ptr(), doc->GetPage(1)->GetPageADP(), other->GetAnnotADP()); }));
    EXPECT_FALSE(doc->IsModified());
}

// Crafted /IRT links: a ring of replies, an annotation answering itself.
TEST_F(AnnotationRelationsTest, DeleteEndsOnIrtRings)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [10 0 R 11 0 R 12 0 R 13 0 R 14 0 R] "
                ">>")
        .Obj(10, Annot("/Square /IRT 11 0 R"))
        .Obj(11, Annot("/Square /IRT 10 0 R"))
        .Obj(12, Annot("/Circle /IRT 12 0 R"))
        .Obj(13, Annot("/Text /IRT 14 0 R /StateModel (Review)"))
        .Obj(14, Annot("/Text /IRT 13 0 R /StateModel (Review) /RT /Group"))
        .XRef("/Size 15 /Root 1 0 R");
    Document::Ptr doc = OpenBytes(pdf.Text(), 0, "rings.pdf");
    At(*doc, 1, 0)->Delete();
    EXPECT_EQ("12 13 14 ", Numbers(*doc, 1));
    At(*doc, 1, 0)->Delete();
    EXPECT_EQ("13 14 ", Numbers(*doc, 1));
    SaveChecked(*doc, "rings-out.pdf");
}

// An annotation a crafted /Annots lists twice leaves no entry naming the
// deleted object.
TEST_F(AnnotationRelationsTest, DeleteTakesEveryEntryOfTheAnnotation)
{
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [10 0 R 11 0 R 10 0 R 12 0 R] >>")
        .Obj(10, Annot("/Square"))
        .Obj(11, Annot("/Circle"))
        .Obj(12, Annot("/Text /IRT 10 0 R"))
        .XRef("/Size 13 /Root 1 0 R");
    Document::Ptr doc = OpenBytes(pdf.Text(), 0, "twice.pdf");
    At(*doc, 1, 0)->Delete();
    EXPECT_EQ("11 ", Numbers(*doc, 1));
    const std::string page = Qpdf("--show-object=3 " + SaveChecked(*doc, "twice-out.pdf"));
    EXPECT_NE(std::string::npos, page.find("/Annots [ 11 0 R ]")) << page;
}

// A long chain of review replies, as a file may hold: read, extended and
// deleted without walking the page once per level.
TEST_F(AnnotationRelationsTest, LongReviewChainsAreFollowedToTheirEnd)
{
    const std::size_t length = 1000;
    PdfText pdf;
    std::string refs = "10 0 R ";
    for (std::size_t i = 0; i < length; ++i) {
        pdf.Obj(11 + i, Annot("/Text /IRT " + std::to_string(10 + i) + " 0 R /StateModel (Review) /State (" +
                              (i + 1 == length ? "Completed" : "Rejected") + ")"));
        refs += std::to_string(11 + i) + " 0 R ";
    }
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [" + refs + "] >>")
        .Obj(10, Annot("/Square"))
        .XRef("/Size " + std::to_string(11 + length) + " /Root 1 0 R");
    Document::Ptr doc = OpenBytes(pdf.Text(), 0, "chain.pdf");
    const Annotation::Ptr root = At(*doc, 1, 0);
    EXPECT_EQ(Review::Completed, root->GetStateReview());
    root->SetStateReview(Review::Accepted, L"a");
    EXPECT_EQ(Review::Accepted, root->GetStateReview());
    EXPECT_EQ(length + 3, Items(*doc, 1).size());
    root->Delete();
    EXPECT_TRUE(Items(*doc, 1).empty());
}

class XObjectDeletionTest : public AnnotationRelationsTest {
protected:
    typedef ADP::Memory::SwapablePtr<ADP::Stream_XObject_Form> FormHandle;
    typedef ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image> ImageHandle;
    typedef ADP::Memory::SwapablePtr<ADP::Stream_XObject_PostScript> PostScriptHandle;

    // Forms no page uses: F1 (10) names the image 11 and the form F2 (12),
    // which names the image 13; F3 (14) names itself and F1; F4 (15) names
    // the image 16, which the page's own resources use as well.
    Document::Ptr Make()
    {
        const std::string image = "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                                  "/BitsPerComponent 8";
        const std::string form = "/Type /XObject /Subtype /Form /BBox [0 0 1 1] ";
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents 4 0 R "
                    "/Resources << /XObject << /Im 16 0 R >> >> >>")
            .Stream(4, "", "q 10 0 0 10 0 0 cm /Im Do Q")
            .Stream(10, form + "/Resources << /XObject << /B 12 0 R /A 11 0 R >> >>", "/A Do /B Do")
            .Stream(11, image, "\x80")
            .Stream(12, form + "/Resources << /XObject << /C 13 0 R >> >>", "/C Do")
            .Stream(13, image, "\x40")
            .Stream(14, form + "/Resources << /XObject << /Me 14 0 R /F 10 0 R >> >>", "/Me Do")
            .Stream(15, form + "/Resources << /XObject << /Im 16 0 R >> >>", "/Im Do")
            .Stream(16, image, "\xC0")
            .XRef("/Size 17 /Root 1 0 R");
        return OpenBytes(pdf.Text(), 0, "xobjects.pdf");
    }

    template <class Handle>
    static Handle Get(Document& doc, std::uint32_t number)
    {
        return Handle(doc.GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(number, 0)));
    }
    // Whether the store still gives the object.
    static bool Deleted(Document& doc, std::uint32_t number)
    {
        COS::ObjectPtr object;
        try {
            return !doc.GetCore()->DocumentADP.GetCOSObjectSkeleton(COS::ObjID(number, 0), object).empty() ||
                   !object || object->type == COS::Object::Null;
        } catch (const CEL::Errors&) {
            return true;
        }
    }
};

TEST_F(XObjectDeletionTest, FormsGoWithWhatTheyNameAndSharedXObjectsStay)
{
    Document::Ptr doc = Make();
    DeleteXObjectsRecursively(doc->GetCore(), {}, {},
                              {Get<FormHandle>(*doc, 14), Get<FormHandle>(*doc, 15), FormHandle()});
    for (const std::uint32_t number : {10u, 11u, 12u, 13u, 14u, 15u})
        EXPECT_TRUE(Deleted(*doc, number)) << number;
    EXPECT_FALSE(Deleted(*doc, 16));
    SaveChecked(*doc, "xobjects-out.pdf");
}

TEST_F(XObjectDeletionTest, AnXObjectNamedTwiceIsDeletedOnce)
{
    Document::Ptr doc = Make();
    // The image 11 is handed over and named by F1; F1 twice.
    DeleteXObjectsRecursively(doc->GetCore(), {Get<ImageHandle>(*doc, 11), ImageHandle()}, {},
                              {Get<FormHandle>(*doc, 10), Get<FormHandle>(*doc, 10)});
    for (const std::uint32_t number : {10u, 11u, 12u, 13u})
        EXPECT_TRUE(Deleted(*doc, number)) << number;
    EXPECT_FALSE(Deleted(*doc, 14));
    // Empty lists delete nothing; a null core deletes nothing either.
    DeleteXObjectsRecursively(doc->GetCore(), {}, {}, {});
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { DeleteXObjectsRecursively(Core::Ptr(), {}, {}, {Get<FormHandle>(*doc, 14)}); }));
    EXPECT_FALSE(Deleted(*doc, 14));
    SaveChecked(*doc, "twice.pdf");
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
