// What a page hands out for drawing and editing: the content editor with its
// transform, and the root annotations with the relations between them.
#include <gtest/gtest.h>

#include <cmath>

#include "pdl/adp/content/Operators.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/DalTestSupport.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/annotations/Popup.h"
#include "pdl/dal/annotations/StickyNote.h"
#include "pdl/dal/content/ContentEditor.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Builds one-page PDFs as text, opens them through the DAL layer and checks what the page then
// hands out. Both tests get their document from one helper, which puts the content in object 4 and
// the annotations in object 10 onwards, so expected object numbers follow from list positions. The
// first test edits the content through an editor and compares the operators as text after each
// step, including an undo. The second reads the annotation relations and changes nothing.
class PageContentTest : public DalTest {
protected:
    // One page with the content and the annotations given (objects from 10 on).
    Document::Ptr Make(const std::string& content, const std::vector<std::string>& annotations = {},
                       std::size_t undoSteps = 0)
    {
        std::string refs;
        for (std::size_t i = 0; i < annotations.size(); ++i)
            refs += std::to_string(10 + i) + " 0 R ";
        PdfText pdf;
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [" + refs + "] >>")
            .Stream(4, "", content);
        for (std::size_t i = 0; i < annotations.size(); ++i)
            pdf.Obj(10 + i, annotations[i]);
        // /Size is one more than the highest object number: eight annotations take 10 to 17 and
        // give 18.
        pdf.XRef("/Size " + std::to_string(10 + annotations.size()) + " /Root 1 0 R");
        return OpenBytes(pdf.Text(), undoSteps);
    }
};

TEST_F(PageContentTest, TransformFoldsIntoALeadingCmOrPutsOneFirst)
{
    Document::Ptr doc = Make("q 1 0 0 1 5 5 cm 0 0 m 10 0 l S Q", {}, 3);
    const Page::Ptr page = doc->GetPage(1);
    const ContentEditor::Ptr editor = page->GetContentEditor();
    // Two editors of one page share its content.
    EXPECT_EQ(editor->GetContent(), page->GetContentEditor()->GetContent());
    ADP::Content::Operators& list = editor->GetContent()->OperatorList;

    editor->Transform(PDL::MatrixUS2US());
    // The determinant is 1*4 - 2*2 = 0, so this matrix can't be inverted.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { editor->Transform(PDL::MatrixUS2US(1, 2, 2, 4, 0, 0)); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { editor->Transform(PDL::MatrixUS2US(1, 0, 0, 1, NAN, 0)); }));
    // Neither the identity nor the two refused matrices may leave a cm behind.
    EXPECT_EQ("q 1 0 0 1 5 5 cm 0 0 m 10 0 l S Q", Text(list));

    doc->TakeSnapshot();
    editor->Transform(PDL::MatrixUS2US(2, 0, 0, 1, 0, 0));
    // The list starts with q, so the cm inside it doesn't count as leading and a new one goes in
    // front.
    EXPECT_EQ("2 0 0 1 0 0 cm q 1 0 0 1 5 5 cm 0 0 m 10 0 l S Q", Text(list));
    // The stroke keeps the matrix it is drawn with.
    PDL::DecomposedMatrixC2US ctm =
        dynamic_cast<const ADP::Content::DrawingOperator&>(**std::prev(list.end(), 2)).CTM;
    // The last operator is Q, so the second from the end is S. Its matrix has the inner offset (5,
    // 5) scaled by the new cm: e = 5*2 = 10, f = 5*1 = 5.
    ctm.Compose();
    EXPECT_EQ(2, ctm.a);
    EXPECT_EQ(10, ctm.e);
    EXPECT_EQ(5, ctm.f);

    doc->TakeSnapshot();
    editor->Transform(PDL::MatrixUS2US(1, 0, 0, 1, 7, 0));
    // The new matrix applies after the one already there, so the offset stays 7; the other order
    // would give 2*7 = 14.
    EXPECT_EQ("2 0 0 1 7 0 cm q 1 0 0 1 5 5 cm 0 0 m 10 0 l S Q", Text(list));
    doc->Undo(false);
    // Only the step since the second snapshot is taken back. The list reference from before the
    // undo is read again here, so it must still show the page's current content.
    EXPECT_EQ("2 0 0 1 0 0 cm q 1 0 0 1 5 5 cm 0 0 m 10 0 l S Q", Text(list));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { editor->Redact(PDL::RectAltUS(0, 0, 0, 5)); }));
}

TEST_F(PageContentTest, RootAnnotationsLeaveOutRepliesOwnedPopupsAndWidgets)
{
    const std::string rect = " /Rect [0 0 10 10]";
    // The /IRT, /Popup and /Parent references rely on the order of this list; an entry inserted in
    // the middle shifts every number after it.
    Document::Ptr doc = Make("", {
        "<< /Type /Annot /Subtype /Square /F 2 /Popup 12 0 R" + rect + " >>",     // 10 root, hidden
        "<< /Type /Annot /Subtype /Text /IRT 10 0 R" + rect + " >>",               // 11 reply
        "<< /Type /Annot /Subtype /Popup /Parent 10 0 R" + rect + " >>",          // 12 owned popup
        "<< /Type /Annot /Subtype /Popup" + rect + " >>",                          // 13 free popup
        "<< /Type /Annot /Subtype /Circle /IRT 10 0 R /RT /Group" + rect + " >>", // 14 group member
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (w)" + rect + " >>",          // 15 widget
        "<< /Type /Annot /Subtype /Text /IRT 10 0 R /StateModel (Review) /State (Accepted)" + rect + " >>",
        "<< /Type /Annot /Subtype /Line /IRT 11 0 R /L [0 0 5 5]" + rect + " >>", // 17 reply to the reply
    });
    const Page::Ptr page = doc->GetPage(1);
    const std::vector<Annotation::Ptr> roots = page->GetRootAnnotations();
    ASSERT_EQ(3u, roots.size());
    EXPECT_EQ(10u, roots[0]->GetAnnotADP().GetObjID().objNo);
    EXPECT_EQ(13u, roots[1]->GetAnnotADP().GetObjID().objNo);
    // Object 14 has an /IRT like a reply, but its /RT /Group makes it a root.
    EXPECT_EQ(14u, roots[2]->GetAnnotADP().GetObjID().objNo);
    EXPECT_EQ(2u, roots[0]->GetFlags());
    EXPECT_TRUE(roots[2]->IsRoot());
    EXPECT_FALSE(roots[2]->IsReply());

    const std::vector<MarkupAnnotation::Ptr> replies = roots[0]->GetReplies();
    // Objects 11, 14 and 16 all name 10 in /IRT, yet only 11 counts: 14 is a group member and 16
    // carries a state. Object 17 answers 11 and is found one level down.
    ASSERT_EQ(1u, replies.size());
    EXPECT_TRUE(replies[0]->IsReply());
    EXPECT_EQ(17u, replies[0]->GetReplies().at(0)->GetAnnotADP().GetObjID().objNo);
    ASSERT_EQ(1u, roots[0]->GetStateReplies().size());
    EXPECT_TRUE(roots[0]->GetStateReplies()[0]->IsStateReply());
    EXPECT_EQ(12u, roots[0]->AsMarkupAnnotation().GetMarkupPopup()->GetAnnotADP().GetObjID().objNo);
    // The second root is the free popup, which is no markup annotation, so the conversion throws.
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { roots[1]->AsMarkupAnnotation(); }));

    // Every kind has its class, so a 3D annotation is listed too.
    Document::Ptr threeD = Make("", {"<< /Type /Annot /Subtype /3D" + rect + " >>"});
    ASSERT_EQ(1u, threeD->GetPage(1)->GetRootAnnotations().size());
    EXPECT_EQ(Annotation::Type::ThreeD, threeD->GetPage(1)->GetRootAnnotations()[0]->GetType());
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
