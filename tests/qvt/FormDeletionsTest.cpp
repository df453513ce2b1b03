// Page and field deletions through the public header, on the faults
// folder's form files and a fixture of a field tree: a field whose every
// widget was on the deleted pages leaves the form with the parents it
// leaves without kids, as `qpdf --pages` leaves it, and undo brings it back;
// QVTDeleteFields removes all of its elements or none. Every save reads in
// qpdf.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/dal/DalTestSupport.h"
#include "support/QpdfCheck.h"

using namespace QvtTest;

namespace {

namespace Testing = Talvorennick::PDL::COS::Testing;
using Talvorennick::PDL::DAL::Testing::PdfText;

// Three pages. "group" holds the merged fields "a" (page 2) and "b" (page
// 1); "solo" holds "c", whose one widget is on page 2; "both" has a widget
// on pages 1 and 2, the radio group "radio" both its buttons on page 2;
// "orphan" one widget on page 2 and one on no page. "inner" sits under
// "outer" but names "stray" as its /Parent, whose /Kids lack it.
std::string TreeFixture()
{
    const std::string w = "/Type /Annot /Subtype /Widget /F 4 ";
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [10 0 R 20 0 R 30 0 R 40 0 R 50 0 R 70 0 R] "
               "/DA (/Helv 10 Tf 0 g) >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 200] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /Annots [12 0 R 31 0 R 73 0 R] >>")
        .Obj(4, "<< /Type /Page /Parent 2 0 R /Annots [11 0 R 22 0 R 32 0 R 41 0 R 42 0 R 51 0 R] >>")
        .Obj(5, "<< /Type /Page /Parent 2 0 R >>")
        .Obj(10, "<< /T (group) /Kids [11 0 R 12 0 R] >>")
        .Obj(11, "<< " + w + "/Parent 10 0 R /FT /Tx /T (a) /Rect [10 10 60 30] >>")
        .Obj(12, "<< " + w + "/Parent 10 0 R /FT /Tx /T (b) /Rect [10 10 60 30] >>")
        .Obj(20, "<< /T (solo) /Kids [21 0 R] >>")
        .Obj(21, "<< /Parent 20 0 R /FT /Tx /T (c) /Kids [22 0 R] >>")
        .Obj(22, "<< " + w + "/Parent 21 0 R /Rect [10 40 60 60] >>")
        .Obj(30, "<< /FT /Tx /T (both) /Kids [31 0 R 32 0 R] >>")
        .Obj(31, "<< " + w + "/Parent 30 0 R /Rect [10 70 60 90] >>")
        .Obj(32, "<< " + w + "/Parent 30 0 R /Rect [10 70 60 90] >>")
        .Obj(40, "<< /FT /Btn /Ff 32768 /T (radio) /V /Off /Kids [41 0 R 42 0 R] >>")
        .Obj(41, "<< " + w + "/Parent 40 0 R /AS /Off /Rect [10 100 30 120] >>")
        .Obj(42, "<< " + w + "/Parent 40 0 R /AS /Off /Rect [40 100 60 120] >>")
        .Obj(50, "<< /FT /Tx /T (orphan) /Kids [51 0 R 52 0 R] >>")
        .Obj(51, "<< " + w + "/Parent 50 0 R /Rect [10 130 60 150] >>")
        .Obj(52, "<< " + w + "/Parent 50 0 R /Rect [10 130 60 150] >>")
        .Obj(70, "<< /T (outer) /Kids [71 0 R] >>")
        .Obj(71, "<< /Parent 72 0 R /FT /Tx /T (inner) /Kids [73 0 R] >>")
        .Obj(72, "<< /T (stray) /Kids [] >>")
        .Obj(73, "<< " + w + "/Parent 71 0 R /Rect [100 10 150 30] >>")
        .XRef("/Size 74 /Root 1 0 R");
    return pdf.Text();
}

class QvtFormDeletions : public DocTest {
protected:
    // The document's field handles, page by page, closed with the test.
    std::vector<QVTField> Fields(QVTDocument document)
    {
        QVTMemory memory = nullptr;
        EXPECT_EQ(Failure(QVTDocGetAllFields(document, &memory)), "");
        const std::string bytes = memory ? TakeBytes(memory) : std::string();
        std::vector<QVTField> fields(bytes.size() / sizeof(QVTField));
        if (!fields.empty())
            std::memcpy(fields.data(), bytes.data(), bytes.size());
        for (const QVTField field : fields)
            m_Handles.emplace_back(field);
        return fields;
    }

    // Their full names, joined by spaces.
    std::string Names(QVTDocument document)
    {
        std::string names;
        for (const QVTField field : Fields(document)) {
            QVTString name = nullptr;
            EXPECT_EQ(Failure(QVTFieldGetName(field, &name)), "");
            const std::wstring text = TakeText(name);
            names += (names.empty() ? "" : " ") + std::string(text.begin(), text.end());
        }
        return names;
    }

    std::vector<Owned> m_Handles;
};

// The /T of each entry of a file's /AcroForm /Fields, and of each kid of
// the first, as mutool reads them: "group(b) both orphan ...".
std::string FormOf(const std::string& path)
{
    std::string form;
    const auto entries = [&](const std::string& list) {
        const std::string array = Shell("mutool show " + Quote(path) + " " + list + " 2>/dev/null");
        int count = 0;
        for (std::size_t at = array.find(" R"); at != std::string::npos; at = array.find(" R", at + 1))
            ++count;
        std::string names;
        for (int i = 1; i <= count; ++i) {
            std::string name = Shell("mutool show " + Quote(path) + " " + list + "/" + std::to_string(i) + "/T");
            name = name.substr(0, name.find('\n'));
            names += (names.empty() ? "" : " ") + name.substr(1, name.size() - 2);
        }
        return names;
    };
    const std::string top = entries("trailer/Root/AcroForm/Fields");
    const std::string kids = entries("trailer/Root/AcroForm/Fields/1/Kids");
    return kids.empty() ? top : top + " [" + kids + "]";
}

// The fields of the form file lost with page 2, and of the fixture lost
// with page 2 and the form's fields that only page 2 showed (the whole
// "solo" and "radio", "a" of "group"), deep or not; "both" keeps the
// widget of page 2 and "orphan" stays whole. Undo gives the form back and
// redo takes it again. The form file's save reads as qpdf's `--pages` of
// the source reads; of the fixture qpdf keeps every top-level field a kept
// page shows whole ("a" stays in "group"), and drops "orphan" and "outer",
// whose widget names a parent that does not list it.
TEST_F(QvtFormDeletions, AFieldShownOnlyOnDeletedPagesLeavesTheForm)
{
    struct Case {
        std::string label, bytes;
        int first, count;
        std::string kept, before, after, form, qpdfForm;
    };
    std::vector<Case> cases = {
        {"tree", TreeFixture(), 2, 1, "1,3", "group.b both stray.inner group.a solo.c both radio radio orphan",
         "group.b both stray.inner", "group both orphan outer [b]", "group both [a b]"},
    };
    const std::string path = Testing::CorpusFaultFile("hostile/delete-page-field-only-on-it-stays-in-form.pdf");
    if (path.empty())
        std::printf("skipped delete-page-field-only-on-it-stays-in-form.pdf: not in the faults folder\n");
    else
        cases.push_back({"gone", ReadFile(path), 2, 1, "1", "kept gone", "kept", "kept", "kept"});
    for (const Case& c : cases)
        for (const QVTBool deep : {0, 1}) {
            const std::string name = c.label + (deep ? "-deep" : "");
            SCOPED_TRACE(name);
            const std::string source = WriteScratch(name + ".pdf", c.bytes);
            const std::string pages = Scratch(name + "-qpdf.pdf");
            Shell("qpdf " + Quote(source) + " --pages . " + c.kept + " -- " + Quote(pages));
            EXPECT_EQ(FormOf(pages), c.qpdfForm);
            Owned document = Open(source, nullptr, 0, 2);
            ASSERT_EQ(Names(document.get()), c.before);
            ASSERT_EQ(Failure(QVTDocTakeSnapshot(document.get())), "");
            ASSERT_EQ(Failure(QVTDocDeletePages(document.get(), c.first, c.count, deep)), "");
            EXPECT_EQ(Names(document.get()), c.after);
            ASSERT_EQ(Failure(QVTDocUndo(document.get(), 1)), "");
            EXPECT_EQ(Names(document.get()), c.before);
            const std::string undone = SaveCopy(document.get(), name + "-undone.pdf");
            EXPECT_TRUE(QpdfReadsSave(undone, source));
            EXPECT_EQ(FormOf(undone), FormOf(source));
            // Saving drops the steps: the deletion again, undone and redone.
            ASSERT_EQ(Failure(QVTDocTakeSnapshot(document.get())), "");
            ASSERT_EQ(Failure(QVTDocDeletePages(document.get(), c.first, c.count, deep)), "");
            ASSERT_EQ(Failure(QVTDocUndo(document.get(), 1)), "");
            ASSERT_EQ(Failure(QVTDocRedo(document.get())), "");
            EXPECT_EQ(Names(document.get()), c.after);
            const std::string saved = SaveCopy(document.get(), name + "-saved.pdf");
            EXPECT_TRUE(QpdfReadsSave(saved, source));
            EXPECT_EQ(FormOf(saved), c.form);
            Owned reopened = Open(saved);
            EXPECT_EQ(Names(reopened.get()), c.after);
        }
}

// The form file: widget 21 of field "name" is listed by pages 1 and 2, and
// comes once per page; all three handles remove the whole field. In the
// fixture a handle whose field went before, or whose field's /Parent names
// a node that does not list it, fails the call before anything is removed.
TEST_F(QvtFormDeletions, DeletingFieldsIsAllOrNothing)
{
    const std::string path = Testing::CorpusFaultFile("hostile/delete-fields-widget-on-two-pages-3006-half-done.pdf");
    if (path.empty()) {
        std::printf("skipped delete-fields-widget-on-two-pages-3006-half-done.pdf: not in the faults folder\n");
    } else {
        Owned document = Open(path, nullptr, 0, 2);
        std::vector<QVTField> fields = Fields(document.get());
        ASSERT_EQ(Names(document.get()), "name name name");
        ASSERT_EQ(Failure(QVTDocTakeSnapshot(document.get())), "");
        EXPECT_EQ(Result(QVTDeleteFields(fields.data(), static_cast<int>(fields.size()))), "ok");
        EXPECT_EQ(Names(document.get()), "");
        ASSERT_EQ(Failure(QVTDocUndo(document.get(), 1)), "");
        EXPECT_EQ(Names(document.get()), "name name name");
        ASSERT_EQ(Failure(QVTDocRedo(document.get())), "");
        EXPECT_EQ(Names(document.get()), "");
        const std::string saved = SaveCopy(document.get(), "name-deleted.pdf");
        EXPECT_TRUE(QpdfReadsSave(saved, path));
        EXPECT_EQ(FormOf(saved), "");
        EXPECT_EQ(Shell("qpdf --json --json-key=acroform " + Quote(saved)).find("fullname"), std::string::npos);
    }
    Owned document = Open(WriteScratch("tree.pdf", TreeFixture()), nullptr, 0, 0);
    const std::vector<QVTField> fields = Fields(document.get());
    // group.b both stray.inner group.a solo.c both radio radio orphan
    ASSERT_EQ(fields.size(), 9u);
    EXPECT_EQ(Result(QVTDeleteFields(&fields[3], 1)), "ok");
    const std::string left = Names(document.get());
    EXPECT_EQ(left, "group.b both stray.inner solo.c both radio radio orphan");
    const QVTField gone[] = {fields[0], fields[3]};
    EXPECT_EQ(Take(QVTDeleteFields(gone, 2)).code, 3018);
    const QVTField stray[] = {fields[0], fields[2]};
    EXPECT_EQ(Take(QVTDeleteFields(stray, 2)).code, 3005);
    EXPECT_EQ(Names(document.get()), left);
    EXPECT_EQ(Result(QVTDeleteFields(fields.data(), 2)), "ok");
    EXPECT_EQ(Names(document.get()), "stray.inner solo.c both radio radio orphan");
    const std::string saved = SaveCopy(document.get(), "tree-deleted.pdf");
    EXPECT_TRUE(QpdfReadsSave(saved, Scratch("tree.pdf")));
    EXPECT_EQ(FormOf(saved), "solo both radio orphan outer [c]");
}

} // namespace
