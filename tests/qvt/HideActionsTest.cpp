// Hide actions through the C interface: made over annotation and field
// handles and names, stored, saved, and read back through the getters.
// Annotation handles come from the document layer here (the annotation
// functions of the interface are not in this library yet); everything else
// goes through qvt.h.
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DocTestSupport.h"
#include "FormDocTestSupport.h"
#include "QvtTestSupport.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/annotations/Square.h"
#include "pdl/dal/forms/FormField.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"
#include "qvt/include/qvt.h"

namespace QvtTest {
namespace {

namespace DAL = Talvorennick::PDL::DAL;

// Takes hide actions through their whole life: created from annotation handles, field handles and
// field names, set as the document's open action, saved, inspected with qpdf, then reopened and
// read back. The base fixture supplies the document, page and fields, and this class adds a square
// annotation as a target. Hide makes an action from three vectors and Read collects what the
// getters return. Targets are compared by PDF object number, because the getters give new handles
// on each call and a reopened file has objects of its own. The other tests cover refused
// arguments, wrong handles and a target deleted before saving.
class QvtHideActions : public FormDocTest {
protected:
    void SetUp() override
    {
        // The base part must run first, because the square is put on the page it creates.
        FormDocTest::SetUp();
        m_Square = Square(m_Page.get());
    }
    void TearDown() override
    {
        // The square's handle is closed before the base class closes the page and the document.
        m_Square.reset();
        FormDocTest::TearDown();
    }

    // A square on the page, as an annotation handle.
    static Owned Square(QVTPage page)
    {
        const boost::shared_ptr<DAL::Page>& dalPage = Talvorennick::QVT::Cast<Talvorennick::QVT::Page>(page).m_Page;
        const DAL::Annotation::Ptr square = dalPage->AddRootSquare(Talvorennick::PDL::RectAltUS(20, 20, 80, 80), L"");
        // The new Annot is passed to ToHandle and the resulting handle goes to Owned, which closes
        // it.
        return Owned(Talvorennick::QVT::ToHandle(new Talvorennick::QVT::Annot(square)));
    }
    static unsigned long ObjectNumber(QVTAnnot annot)
    {
        return Talvorennick::QVT::Cast<Talvorennick::QVT::Annot>(annot).m_Annotation->GetAnnotADP().GetObjID().objNo;
    }
    Owned Hide(const std::vector<QVTAnnot>& annots, const std::vector<QVTField>& fields,
               const std::vector<const wchar_t*>& names, QVTBool hide)
    {
        QVTHideAction action = nullptr;
        // An empty vector is passed as count 0 with a null array, since creation refuses count 0
        // with an array. Hide({}, {}, {L"city"}, 1) thus passes 0 and null twice, then 1 and the
        // names.
        EXPECT_EQ(Failure(QVTDocCreateHideAction(m_Doc.get(), static_cast<int>(annots.size()),
                                                 annots.empty() ? nullptr : annots.data(),
                                                 static_cast<int>(fields.size()),
                                                 fields.empty() ? nullptr : fields.data(),
                                                 static_cast<int>(names.size()),
                                                 names.empty() ? nullptr : const_cast<const wchar_t**>(names.data()),
                                                 hide, &action)),
                  "");
        return Owned(action);
    }

    struct Lists {
        std::vector<unsigned long> annots;
        std::vector<unsigned long> widgets;
        std::vector<std::wstring> names;
        // -1 is neither answer of the flag getter, so a value that was not read cannot pass for 0
        // or 1.
        int hide = -1;
    };
    // The three lists and the flag of a hide action through the getters.
    static Lists Read(QVTHideAction action)
    {
        Lists lists;
        int count = -1;
        EXPECT_EQ(Failure(QVTHideActionGetNumOfAnnots(action, &count)), "");
        std::vector<QVTAnnot> annots(static_cast<std::size_t>(count));
        // The list getter is called only for a count above 0, because it refuses an empty list
        // with an error.
        if (count > 0) {
            EXPECT_EQ(Failure(QVTHideActionGetAnnots(action, annots.data())), "");
        }
        for (QVTAnnot annot : annots) {
            lists.annots.push_back(ObjectNumber(annot));
            // The getter made this handle for the caller; once its object number is noted it is
            // closed here, so Lists holds plain values and needs no cleanup.
            QVTCloseHandle(annot);
        }
        EXPECT_EQ(Failure(QVTHideActionGetNumOfFields(action, &count)), "");
        std::vector<QVTField> fields(static_cast<std::size_t>(count));
        if (count > 0) {
            EXPECT_EQ(Failure(QVTHideActionGetFields(action, fields.data())), "");
        }
        for (QVTField field : fields) {
            lists.widgets.push_back(WidgetNumber(field));
            QVTCloseHandle(field);
        }
        EXPECT_EQ(Failure(QVTHideActionGetNumOfFieldNames(action, &count)), "");
        std::vector<QVTString> names(static_cast<std::size_t>(count));
        if (count > 0) {
            EXPECT_EQ(Failure(QVTHideActionGetFieldNames(action, names.data())), "");
        }
        for (QVTString name : names)
            lists.names.push_back(TakeText(name));
        QVTBool hide = -1;
        EXPECT_EQ(Failure(QVTHideActionIsHideOperation(action, &hide)), "");
        lists.hide = hide;
        return lists;
    }

    Owned m_Square;
};

TEST_F(QvtHideActions, CreationChecksItsArgumentsInOrder)
{
    // Declared before the foreign field so that it is destroyed after it: the second document
    // stays open as long as the field's handle.
    Owned other;
    Owned foreign = ForeignField(other);

    QVTDocument doc = m_Doc.get();
    QVTAnnot square = m_Square.get();
    QVTField name = m_Name.get();
    // The null second element is reached only with count 2. With count 1 the same array is a valid
    // list of one, which lets the cases share it.
    const QVTAnnot annots[] = {square, nullptr};
    const QVTField fields[] = {name, nullptr};
    const QVTField foreignFields[] = {foreign.get()};
    const QVTAnnot fieldAsAnnot[] = {name};
    const wchar_t* names[] = {L"city", nullptr};
    const wchar_t* emptyName[] = {L""};
    QVTHideAction action = nullptr;
    // An outcome is the error code followed by its data. For a bad element the data is its index:
    // "2 1" for the null at index 1, "2 0" for the foreign field at index 0. The cases with
    // several faults at once fix which check comes first, so their outcomes change if the checks
    // are reordered.
    RunCreationCases({
        {"null document", [&] { return QVTDocCreateHideAction(nullptr, 1, annots, 0, nullptr, 0, nullptr, 1, &action); },
         "2"},
        {"negative count", [&] { return QVTDocCreateHideAction(doc, 0, nullptr, -2, fields, 0, nullptr, 1, &action); },
         "2 -2"},
        {"count 0 with an array", [&] { return QVTDocCreateHideAction(doc, 0, annots, 0, nullptr, 1, names, 1, &action); },
         "2 1 0"},
        {"count without an array",
         [&] { return QVTDocCreateHideAction(doc, 0, nullptr, 0, nullptr, 2, nullptr, 1, &action); }, "2 0 1"},
        // Refused before the document handle is looked at.
        {"nothing to hide",
         [&] { return QVTDocCreateHideAction(m_Page.get(), 0, nullptr, 0, nullptr, 0, nullptr, 1, &action); }, "2"},
        {"null output", [&] { return QVTDocCreateHideAction(doc, 1, annots, 0, nullptr, 0, nullptr, 1, nullptr); }, "2"},
        {"page as document",
         [&] { return QVTDocCreateHideAction(m_Page.get(), 1, annots, 0, nullptr, 0, nullptr, 1, &action); }, "4001"},
        // The annotation list is taken first, so its null element is reported.
        {"null elements", [&] { return QVTDocCreateHideAction(doc, 2, annots, 2, fields, 2, names, 1, &action); },
         "2 1"},
        {"null field", [&] { return QVTDocCreateHideAction(doc, 1, annots, 2, fields, 0, nullptr, 1, &action); }, "2 1"},
        {"null name", [&] { return QVTDocCreateHideAction(doc, 0, nullptr, 0, nullptr, 2, names, 1, &action); }, "2 1"},
        {"field as annotation",
         [&] { return QVTDocCreateHideAction(doc, 1, fieldAsAnnot, 0, nullptr, 0, nullptr, 1, &action); }, "4001"},
        {"field of another document",
         [&] { return QVTDocCreateHideAction(doc, 0, nullptr, 1, foreignFields, 0, nullptr, 1, &action); }, "2 0"},
        {"empty name", [&] { return QVTDocCreateHideAction(doc, 0, nullptr, 0, nullptr, 1, emptyName, 1, &action); },
         "3008"},
        {"one annotation", [&] { return QVTDocCreateHideAction(doc, 1, annots, 0, nullptr, 0, nullptr, 1, &action); },
         "ok"},
                     },
                     action);
}

TEST_F(QvtHideActions, GettersCheckTheHandleThenTheOutputThenTheKind)
{
    // Holds a name only, so its annotation and field lists are empty, which the refusals at the
    // end of the test depend on.
    Owned named = Hide({}, {}, {L"city"}, 1);
    // An action of another kind: the hide getters must refuse it with the same code as a handle
    // that is no action at all, such as the page.
    QVTURIAction uriRaw = nullptr;
    ASSERT_EQ(Failure(QVTDocCreateURIAction(m_Doc.get(), L"https://example.com/", 0, &uriRaw)), "");
    Owned uri(uriRaw);
    QVTHandle slots[2] = {nullptr, nullptr};
    int count = -1;
    QVTBool flag = -1;
    // Gives getters with int, flag and array outputs one signature; the bool picks between the
    // real output and null, so a single loop can check them all.
    typedef std::function<QVTError(QVTHandle, bool)> Getter;
    const struct {
        const char* name;
        Getter call;
    } getters[] = {
        {"NumOfAnnots", [&](QVTHandle h, bool out) { return QVTHideActionGetNumOfAnnots(h, out ? &count : nullptr); }},
        {"Annots", [&](QVTHandle h, bool out) { return QVTHideActionGetAnnots(h, out ? slots : nullptr); }},
        {"NumOfFields", [&](QVTHandle h, bool out) { return QVTHideActionGetNumOfFields(h, out ? &count : nullptr); }},
        {"Fields", [&](QVTHandle h, bool out) { return QVTHideActionGetFields(h, out ? slots : nullptr); }},
        {"NumOfFieldNames",
         [&](QVTHandle h, bool out) { return QVTHideActionGetNumOfFieldNames(h, out ? &count : nullptr); }},
        {"FieldNames", [&](QVTHandle h, bool out) { return QVTHideActionGetFieldNames(h, out ? slots : nullptr); }},
        {"IsHideOperation", [&](QVTHandle h, bool out) { return QVTHideActionIsHideOperation(h, out ? &flag : nullptr); }},
    };
    for (const auto& g : getters) {
        SCOPED_TRACE(g.name);
        EXPECT_EQ("2", Result(g.call(nullptr, false)));
        EXPECT_EQ("2", Result(g.call(named.get(), false)));
        EXPECT_EQ("4001", Result(g.call(uri.get(), true)));
        EXPECT_EQ("4001", Result(g.call(m_Page.get(), true)));
    }
    // Still at their starting values, so no refused call wrote to its output.
    EXPECT_EQ(-1, count);
    EXPECT_EQ(-1, flag);
    // A list getter over an empty list is refused by the list conversion and
    // leaves the array as it was.
    EXPECT_EQ("2 0", Result(QVTHideActionGetAnnots(named.get(), slots)));
    EXPECT_EQ("2 0", Result(QVTHideActionGetFields(named.get(), slots)));
    EXPECT_EQ(nullptr, slots[0]);
    // The refused calls have not disturbed the action, whose one name still reads back.
    EXPECT_EQ(std::vector<std::wstring>{L"city"}, Read(named.get()).names);
}

TEST_F(QvtHideActions, ATargetOfEachKindIsWrittenAndReadBack)
{
    // The expected numbers come from the document layer, not from the hide getters under test.
    const unsigned long square = ObjectNumber(m_Square.get());
    const unsigned long widget = WidgetNumber(m_Name.get());
    Owned action = Hide({m_Square.get()}, {m_Name.get()}, {L"city"}, 1);
    int type = -1;
    ASSERT_EQ(Failure(QVTActionGetType(action.get(), &type)), "");
    // The type number that the interface gives for a hide action.
    EXPECT_EQ(8, type);
    // Two calls give two sets of handles over the same targets.
    const Lists made = Read(action.get());
    EXPECT_EQ(std::vector<unsigned long>{square}, made.annots);
    EXPECT_EQ(std::vector<unsigned long>{widget}, made.widgets);
    EXPECT_EQ(std::vector<std::wstring>{L"city"}, made.names);
    EXPECT_EQ(1, made.hide);

    ASSERT_EQ(Failure(QVTDocSetOpenAction(m_Doc.get(), nullptr, action.get())), "");
    const std::string path = SaveCopy(m_Doc.get(), "hide.pdf");
    EXPECT_TRUE(QpdfAccepts(path));
    const std::string catalog = QpdfObject(path, Referenced(QpdfObject(path, "trailer"), "Root"));
    const std::string reference = Referenced(catalog, "OpenAction");
    // The open action may be an object of its own or written directly in the catalog. An empty
    // reference means the latter, and the catalog text is then searched instead.
    const std::string stored = reference.empty() ? catalog : QpdfObject(path, reference);
    // Annotations come first, then widgets, then names. With square 20 and widget 12 the pattern
    // matches "/T [ 20 0 R 12 0 R (city) ]", with or without the inner spaces.
    const std::regex targets("/T \\[ ?" + std::to_string(square) + " 0 R " + std::to_string(widget) +
                             " 0 R \\(city\\) ?\\]");
    EXPECT_TRUE(std::regex_search(stored, targets)) << stored;
    // PDF takes a missing /H as true, so a hiding action is stored without the key.
    EXPECT_EQ(std::string::npos, stored.find("/H ")) << stored;

    // Keeps the reopened document open for the action read from it; being declared first, it is
    // destroyed last.
    Owned reopened;
    Owned read = OpenActionOf(path, reopened);
    const Lists back = Read(read.get());
    // Comparing numbers across the two documents works only because the save keeps the object
    // numbers.
    EXPECT_EQ(made.annots, back.annots);
    EXPECT_EQ(made.widgets, back.widgets);
    EXPECT_EQ(made.names, back.names);
    EXPECT_EQ(1, back.hide);

    // Showing writes /H false; the same field twice stays twice.
    Owned show = Hide({}, {m_Go.get(), m_Go.get()}, {}, 0);
    const Lists shown = Read(show.get());
    // Both entries name the widget of "go"; a list that dropped duplicates would give 1 here.
    EXPECT_EQ(2u, shown.widgets.size());
    EXPECT_EQ(0, shown.hide);
    // Takes the place of the hiding action set earlier, so the second file opens with this one.
    ASSERT_EQ(Failure(QVTDocSetOpenAction(m_Doc.get(), nullptr, show.get())), "");
    const std::string showPath = SaveCopy(m_Doc.get(), "show.pdf");
    EXPECT_TRUE(QpdfAccepts(showPath));
    Owned reopenedShow;
    // The temporary handle lives to the end of the full expression, so the action is still open
    // while Read works on it. A 0 here shows that the flag was stored, as leaving it out would
    // read back as 1.
    EXPECT_EQ(0, Read(OpenActionOf(showPath, reopenedShow).get()).hide);
}

TEST_F(QvtHideActions, AnActionNamingADeletedAnnotationStillReads)
{
    // Two targets, so that the test can tell a skipped entry from a list that was lost altogether.
    Owned action = Hide({m_Square.get()}, {m_Agree.get()}, {}, 1);
    ASSERT_EQ(Failure(QVTDocSetOpenAction(m_Doc.get(), nullptr, action.get())), "");
    // Deleted only after the action was made and set, so the action was built over a live
    // annotation and loses its target afterwards.
    Talvorennick::QVT::Cast<Talvorennick::QVT::Annot>(m_Square.get()).m_Annotation->Delete();
    const std::string path = SaveCopy(m_Doc.get(), "deleted.pdf");
    EXPECT_TRUE(QpdfAccepts(path));
    Owned reopened;
    Owned read = OpenActionOf(path, reopened);
    // Stops here if the saved file gave no action, since Read needs a handle to work on.
    ASSERT_NE(nullptr, read.get());
    const Lists back = Read(read.get());
    // The deleted square is left out without an error, while the check box beside it is still
    // found.
    EXPECT_TRUE(back.annots.empty());
    EXPECT_EQ(1u, back.widgets.size());
}

} // namespace
} // namespace QvtTest
