// The check-box and radio-button functions through the public header alone:
// states, exported values and the other widgets of a field, on a fixture
// that our writer makes and qpdf varies, judged again by qpdf.
#include <clocale>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "pdl/cos/CorpusSupport.h"
#include "support/QpdfCheck.h"

namespace QVT_UNITY_ID {

using namespace QvtTest;

namespace {

// One widget of a field as qpdf reads it: its appearance state and the
// field's value.
struct QpdfWidget {
    std::string state;
    std::string value;
};

// The widgets of the field `name` in page order, as qpdf lists them.
std::vector<QpdfWidget> QpdfWidgets(const std::string& path, const std::string& name)
{
    const std::string json = Shell("qpdf --json --json-key=acroform " + Quote(path) + " 2>/dev/null");
    const std::regex field("\"appearancestate\": \"([^\"]*)\"[^{}]*\\}[^{}]*?\"fullname\": \"([^\"]*)\"[^{}]*?"
                           "\"value\": (\"[^\"]*\"|null)");
    std::vector<QpdfWidget> widgets;
    for (std::sregex_iterator it(json.begin(), json.end(), field), end; it != end; ++it)
        if ((*it)[2] == name)
            widgets.push_back({(*it)[1], (*it)[3]});
    return widgets;
}

std::string States(const std::vector<QpdfWidget>& widgets)
{
    std::string out;
    for (const QpdfWidget& w : widgets)
        out += (out.empty() ? "" : " ") + w.state;
    return out;
}

class QvtTwoStateButtons : public DocTest {
protected:
    void TearDown() override
    {
        m_Handles.clear();
        m_Doc.reset();
        DocTest::TearDown();
    }

    // One page made by our writer with
    //   agree: a check box with two widgets, on-state "Yes";
    //   size: a radio group S, M, L that may not be turned off, M on;
    //   j: a radio group of one button whose on-state is the byte name /J#E4;
    //   opt: a check box with two widgets that an /Opt names "a" and "b";
    //   sig: an unsigned signature field.
    // qpdf's QDF form carries the two names our writer does not write.
    std::string Fixture()
    {
        Owned doc;
        const QVTPage page = NewDocument(doc);
        QVTField a = Make(QVTPageCreateCheckBoxField, page, L"agree", nullptr, 50);
        Make(QVTPageCreateCheckBoxField, page, nullptr, a, 80);
        QVTField s = Make(QVTPageCreateRadioButtonField, page, L"size", nullptr, 150);
        QVTField m = Make(QVTPageCreateRadioButtonField, page, nullptr, s, 180);
        QVTField l = Make(QVTPageCreateRadioButtonField, page, nullptr, s, 210);
        EXPECT_EQ(Failure(QVTRadioButtonFieldSetExportedValue(s, L"S")), "");
        EXPECT_EQ(Failure(QVTRadioButtonFieldSetExportedValue(m, L"M")), "");
        EXPECT_EQ(Failure(QVTRadioButtonFieldSetExportedValue(l, L"L")), "");
        EXPECT_EQ(Failure(QVTRadioButtonFieldSetChecked(m, 1)), "");
        QVTField j = Make(QVTPageCreateRadioButtonField, page, L"j", nullptr, 250);
        EXPECT_EQ(Failure(QVTRadioButtonFieldSetExportedValue(j, L"JX")), "");
        QVTField o = Make(QVTPageCreateCheckBoxField, page, L"opt", nullptr, 300);
        Make(QVTPageCreateCheckBoxField, page, nullptr, o, 330);
        QVTSignatureField sig = nullptr;
        EXPECT_EQ(Failure(QVTPageCreateSignatureField(page, L"sig", 400, 600, 500, 650, &sig)), "");
        m_Handles.emplace_back(sig);
        const std::string base = SaveCopy(doc.get(), "base.pdf");
        m_Handles.clear();
        return QdfVariant(base, "fixture.pdf", {{"/JX", "/J#E4"}, {"/T (opt)", "/T (opt) /Opt [ (a) (b) ]"}}, true);
    }

    // A new document of one page; the page, kept until the handles go.
    QVTPage NewDocument(Owned& doc)
    {
        QVTDocument raw = nullptr;
        EXPECT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &raw)), "");
        doc.reset(raw);
        QVTPage page = nullptr;
        EXPECT_EQ(Failure(QVTDocGetPages(raw, 1, 1, &page)), "");
        m_Handles.emplace_back(page);
        return page;
    }

    template <class Create>
    QVTField Make(Create create, QVTPage page, const wchar_t* name, QVTField existing, double x)
    {
        QVTField made = nullptr;
        EXPECT_EQ(Failure(create(page, name, existing, x, 700, x + 20, 720, &made)), "");
        m_Handles.emplace_back(made);
        return made;
    }

    // Opens the fixture for update; the fields of one kind by page order.
    void OpenFixture() { m_Doc = Open(m_Path = Fixture(), nullptr, 0); }

    std::vector<QVTField> Fields(QVTError (*all)(QVTHandle, QVTMemory*))
    {
        QVTMemory memory = nullptr;
        EXPECT_EQ(Failure(all(m_Doc.get(), &memory)), "");
        return Listed(memory);
    }

    // The handles in a memory object, which it closes; each handle is kept
    // until the end of the test.
    std::vector<QVTField> Listed(QVTMemory memory)
    {
        std::vector<QVTField> fields;
        if (!memory)
            return fields;
        Owned owned(memory);
        const unsigned char* bytes = nullptr;
        int length = 0;
        QVTMemGetBytes(memory, &bytes);
        QVTMemGetLen(memory, &length);
        for (int i = 0; i < length / 8; ++i) {
            fields.push_back(reinterpret_cast<const QVTField*>(bytes)[i]);
            m_Handles.emplace_back(fields.back());
        }
        return fields;
    }

    std::vector<QVTField> CheckBoxes() { return Fields(QVTPageGetAllCheckBoxFields); }
    std::vector<QVTField> Radios() { return Fields(QVTPageGetAllRadioButtonFields); }

    static int Checked(QVTError (*read)(QVTField, QVTBool*), QVTField field)
    {
        QVTBool value = -1;
        EXPECT_EQ(Failure(read(field, &value)), "");
        return value;
    }

    std::string SaveAgain(const std::string& name) { return SaveCopy(m_Doc.get(), name); }

    std::string m_Path;
    Owned m_Doc;
    std::vector<Owned> m_Handles;
};

TEST_F(QvtTwoStateButtons, RadioStatesExportedValuesAndGroups)
{
    OpenFixture();
    const std::vector<QVTField> radios = Radios();
    ASSERT_EQ(radios.size(), 4u);
    const QVTField s = radios[0], m = radios[1], l = radios[2], j = radios[3];
    EXPECT_EQ(States(QpdfWidgets(m_Path, "size")), "/Off /M /Off");

    // Checking L turns M off; unchecking L is refused and leaves it on.
    EXPECT_EQ(Checked(QVTRadioButtonFieldIsChecked, m), 1);
    ASSERT_EQ(Failure(QVTRadioButtonFieldSetChecked(l, 2)), "");
    EXPECT_EQ(Checked(QVTRadioButtonFieldIsChecked, m), 0);
    EXPECT_EQ(Checked(QVTRadioButtonFieldIsChecked, l), 1);
    EXPECT_EQ(Take(QVTRadioButtonFieldSetChecked(l, 0)).code, PdlNotSupported);
    // Unchecking a button that is off changes nothing and succeeds.
    EXPECT_EQ(Failure(QVTRadioButtonFieldSetChecked(s, 0)), "");
    const std::string saved = SaveAgain("checked.pdf");
    const std::vector<QpdfWidget> size = QpdfWidgets(saved, "size");
    ASSERT_EQ(size.size(), 3u);
    EXPECT_EQ(States(size), "/Off /Off /L");
    EXPECT_EQ(size[0].value, "\"/L\"");

    // Default state: set on M, the value gives way to it.
    EXPECT_EQ(Checked(QVTRadioButtonFieldIsDefaultChecked, m), 0);
    ASSERT_EQ(Failure(QVTRadioButtonFieldSetDefaultChecked(m, 1)), "");
    EXPECT_EQ(Checked(QVTRadioButtonFieldIsDefaultChecked, m), 1);
    EXPECT_EQ(Checked(QVTRadioButtonFieldIsChecked, m), 1);
    EXPECT_EQ(Checked(QVTRadioButtonFieldIsChecked, l), 0);

    // A new exported value for one button leaves its state and the others'.
    ASSERT_EQ(Failure(QVTRadioButtonFieldSetExportedValue(m, L"Medium")), "");
    QVTString text = nullptr;
    ASSERT_EQ(Failure(QVTRadioButtonFieldGetExportedValue(m, &text)), "");
    EXPECT_EQ(TakeText(text), L"Medium");
    ASSERT_EQ(Failure(QVTRadioButtonFieldGetExportedValue(s, &text)), "");
    EXPECT_EQ(TakeText(text), L"S");
    EXPECT_EQ(Checked(QVTRadioButtonFieldIsChecked, m), 1);
    EXPECT_EQ(Checked(QVTRadioButtonFieldIsDefaultChecked, m), 1);

    // A byte name that is not UTF-8 reads as PDFDocEncoding in any locale.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "C");
    const QVTError read = QVTRadioButtonFieldGetExportedValue(j, &text);
    std::setlocale(LC_ALL, locale.c_str());
    ASSERT_EQ(Failure(read), "");
    EXPECT_EQ(TakeText(text), L"J\u00e4");

    // M's group: S and L in /Kids order, as new handles of the same kind.
    int count = -1;
    ASSERT_EQ(Failure(QVTRadioButtonFieldGetNumOfGroupRadioButtons(m, &count)), "");
    EXPECT_EQ(count, 2);
    QVTRadioButtonField group[3] = {nullptr, nullptr, s};
    ASSERT_EQ(Failure(QVTRadioButtonFieldGetGroupRadioButtons(m, 0, 2, group)), "");
    Owned g0(group[0]), g1(group[1]);
    EXPECT_EQ(group[2], s);
    EXPECT_NE(group[0], s);
    ASSERT_EQ(Failure(QVTRadioButtonFieldGetExportedValue(group[0], &text)), "");
    EXPECT_EQ(TakeText(text), L"S");
    EXPECT_EQ(Checked(QVTRadioButtonFieldIsChecked, group[1]), 0);
    ASSERT_EQ(Failure(QVTRadioButtonFieldSetChecked(group[1], 1)), "");
    EXPECT_EQ(Checked(QVTRadioButtonFieldIsChecked, l), 1);
    QVTMemory memory = nullptr;
    ASSERT_EQ(Failure(QVTRadioButtonFieldGetAllGroupRadioButtons(s, &memory)), "");
    const std::vector<QVTField> all = Listed(memory);
    ASSERT_EQ(all.size(), 2u);
    ASSERT_EQ(Failure(QVTRadioButtonFieldGetExportedValue(all[1], &text)), "");
    EXPECT_EQ(TakeText(text), L"L");

    // A button alone in its group.
    ASSERT_EQ(Failure(QVTRadioButtonFieldGetNumOfGroupRadioButtons(j, &count)), "");
    EXPECT_EQ(count, 0);
    memory = reinterpret_cast<QVTMemory>(1);
    ASSERT_EQ(Failure(QVTRadioButtonFieldGetAllGroupRadioButtons(j, &memory)), "");
    EXPECT_EQ(memory, nullptr);
    EXPECT_TRUE(QpdfAccepts(SaveAgain("final.pdf")));
}

TEST_F(QvtTwoStateButtons, CheckBoxStatesExportedValuesAndGroups)
{
    OpenFixture();
    const std::vector<QVTField> boxes = CheckBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    const QVTField agree = boxes[0], twin = boxes[1], optA = boxes[2], optB = boxes[3];

    QVTString text = nullptr;
    ASSERT_EQ(Failure(QVTCheckBoxFieldGetExportedValue(agree, &text)), "");
    EXPECT_EQ(TakeText(text), L"Yes");
    EXPECT_EQ(Checked(QVTCheckBoxFieldIsChecked, twin), 0);
    // Either widget checks and unchecks both.
    ASSERT_EQ(Failure(QVTCheckBoxFieldSetChecked(twin, -1)), "");
    EXPECT_EQ(Checked(QVTCheckBoxFieldIsChecked, agree), 1);
    std::string saved = SaveAgain("checked.pdf");
    EXPECT_EQ(States(QpdfWidgets(saved, "agree")), "/Yes /Yes");
    ASSERT_EQ(Failure(QVTCheckBoxFieldSetChecked(agree, 0)), "");
    EXPECT_EQ(Checked(QVTCheckBoxFieldIsChecked, twin), 0);

    // Default checked on a field without a value: it reads checked from the
    // default.
    ASSERT_EQ(Failure(QVTCheckBoxFieldSetDefaultChecked(agree, 1)), "");
    EXPECT_EQ(Checked(QVTCheckBoxFieldIsDefaultChecked, twin), 1);
    EXPECT_EQ(Checked(QVTCheckBoxFieldIsChecked, twin), 1);

    // A new exported value moves every widget's on-state and keeps the state;
    // "Off" would take the place of the off state and is refused.
    ASSERT_EQ(Failure(QVTCheckBoxFieldSetExportedValue(agree, L"Oui")), "");
    ASSERT_EQ(Failure(QVTCheckBoxFieldGetExportedValue(twin, &text)), "");
    EXPECT_EQ(TakeText(text), L"Oui");
    EXPECT_EQ(Checked(QVTCheckBoxFieldIsChecked, twin), 1);
    EXPECT_EQ(Take(QVTCheckBoxFieldSetExportedValue(agree, L"Off")).code, PdlWrongParam);
    EXPECT_EQ(Take(QVTCheckBoxFieldSetExportedValue(agree, L"")).code, PdlWrongParam);
    ASSERT_EQ(Failure(QVTCheckBoxFieldGetExportedValue(agree, &text)), "");
    EXPECT_EQ(TakeText(text), L"Oui");
    const wchar_t surrogate[] = {0xDC00, 0};
    EXPECT_EQ(Take(QVTCheckBoxFieldSetExportedValue(agree, surrogate)).code, CelWrongFormat);
    saved = SaveAgain("renamed.pdf");
    EXPECT_EQ(States(QpdfWidgets(saved, "agree")), "/Oui /Oui");

    int count = -1;
    ASSERT_EQ(Failure(QVTCheckBoxFieldGetNumOfGroupCheckBoxes(agree, &count)), "");
    EXPECT_EQ(count, 1);
    QVTCheckBoxField other = nullptr;
    ASSERT_EQ(Failure(QVTCheckBoxFieldGetGroupCheckBoxes(twin, 0, 1, &other)), "");
    Owned ownedOther(other);
    ASSERT_EQ(Failure(QVTCheckBoxFieldSetChecked(other, 0)), "");
    EXPECT_EQ(Checked(QVTCheckBoxFieldIsChecked, twin), 0);
    QVTMemory memory = nullptr;
    ASSERT_EQ(Failure(QVTCheckBoxFieldGetAllGroupCheckBoxes(agree, &memory)), "");
    const std::vector<QVTField> all = Listed(memory);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_NE(all[0], twin);
    ASSERT_EQ(Failure(QVTCheckBoxFieldSetChecked(all[0], 1)), "");
    EXPECT_EQ(Checked(QVTCheckBoxFieldIsChecked, twin), 1);

    // Widgets named by /Opt: checking one turns the other off, so none shows
    // on while it reads unchecked.
    ASSERT_EQ(Failure(QVTCheckBoxFieldGetExportedValue(optB, &text)), "");
    EXPECT_EQ(TakeText(text), L"b");
    ASSERT_EQ(Failure(QVTCheckBoxFieldSetChecked(optA, 1)), "");
    EXPECT_EQ(Checked(QVTCheckBoxFieldIsChecked, optA), 1);
    EXPECT_EQ(Checked(QVTCheckBoxFieldIsChecked, optB), 0);
    const std::vector<QpdfWidget> opt = QpdfWidgets(SaveAgain("opt.pdf"), "opt");
    EXPECT_EQ(States(opt), "/0 /Off");
}

// A real form whose check-box widgets have on-states of their own:
// "CheckboxGroup" (Option1, Option2, Option3, Option3) and
// "CheckboxGroupChecked" (/V /Option3). Each widget reads checked where the
// value names its own state; checking one turns on exactly the widgets of
// its state, as qpdf reads the saved file.
TEST_F(QvtTwoStateButtons, WidgetsOfTheirOwnOnStatesTurnOnByTheirOwn)
{
    const std::string path = Talvorennick::PDL::COS::Testing::CorpusFaultFile("pdfbox-AcroFormsBasicFields.pdf");
    if (path.empty())
        GTEST_SKIP() << "no pdfbox-AcroFormsBasicFields.pdf in the faults folder";
    m_Doc = Open(path);
    std::vector<QVTField> group, checked;
    for (const QVTField box : CheckBoxes()) {
        QVTString name = nullptr;
        ASSERT_EQ(Failure(QVTFieldGetName(box, &name)), "");
        const std::wstring text = TakeText(name);
        if (text == L"CheckboxGroup")
            group.push_back(box);
        else if (text == L"CheckboxGroupChecked")
            checked.push_back(box);
    }
    ASSERT_EQ(group.size(), 4u);
    ASSERT_EQ(checked.size(), 4u);
    const auto read = [&](const std::vector<QVTField>& boxes) {
        std::string out;
        for (const QVTField box : boxes)
            out += std::to_string(Checked(QVTCheckBoxFieldIsChecked, box));
        return out;
    };
    EXPECT_EQ(read(checked), "0011");
    EXPECT_EQ(read(group), "0000");
    ASSERT_EQ(Failure(QVTCheckBoxFieldSetChecked(group[0], 1)), "");
    EXPECT_EQ(read(group), "1000");
    const std::string first = SaveAgain("first.pdf");
    EXPECT_TRUE(QpdfReadsSave(first, path));
    std::vector<QpdfWidget> widgets = QpdfWidgets(first, "CheckboxGroup");
    EXPECT_EQ(States(widgets), "/Option1 /Off /Off /Off");
    ASSERT_FALSE(widgets.empty());
    EXPECT_EQ(widgets[0].value, "\"/Option1\"");
    ASSERT_EQ(Failure(QVTCheckBoxFieldSetChecked(group[3], 1)), "");
    EXPECT_EQ(read(group), "0011");
    const std::string third = SaveAgain("third.pdf");
    EXPECT_TRUE(QpdfReadsSave(third, path));
    EXPECT_EQ(States(QpdfWidgets(third, "CheckboxGroup")), "/Off /Off /Option3 /Option3");
    EXPECT_EQ(States(QpdfWidgets(third, "CheckboxGroupChecked")), "/Off /Off /Option3 /Option3");
}

// Page 7 of a hostile file: the check box "cb2" holds the on-states A and B
// in its /N and is on by B (/V /B). Unchecked and checked again, it is on by
// B, its own state, and exports B, as qpdf reads the saved file.
TEST_F(QvtTwoStateButtons, ACheckBoxOfTwoOnStatesTurnsOnAgainByItsOwn)
{
    const std::string path =
        Talvorennick::PDL::COS::Testing::CorpusFaultFile("hostile/widgets-knockout-checkbox-cases.pdf");
    if (path.empty())
        GTEST_SKIP() << "no hostile/widgets-knockout-checkbox-cases.pdf in the faults folder";
    m_Doc = Open(path);
    QVTField box = nullptr;
    for (const QVTField field : CheckBoxes()) {
        QVTString name = nullptr;
        ASSERT_EQ(Failure(QVTFieldGetName(field, &name)), "");
        if (TakeText(name) == L"cb2")
            box = field;
    }
    ASSERT_NE(box, nullptr);
    const auto exported = [&] {
        QVTString value = nullptr;
        EXPECT_EQ(Failure(QVTCheckBoxFieldGetExportedValue(box, &value)), "");
        return TakeText(value);
    };
    EXPECT_EQ(exported(), L"B");
    ASSERT_EQ(Failure(QVTCheckBoxFieldSetChecked(box, 0)), "");
    EXPECT_EQ(Checked(QVTCheckBoxFieldIsChecked, box), 0);
    ASSERT_EQ(Failure(QVTCheckBoxFieldSetChecked(box, 1)), "");
    EXPECT_EQ(Checked(QVTCheckBoxFieldIsChecked, box), 1);
    EXPECT_EQ(exported(), L"B");
    const std::string saved = SaveAgain("cb2.pdf");
    EXPECT_TRUE(QpdfAccepts(saved)) << Shell("qpdf --check " + Quote(saved) + " 2>&1");
    const std::vector<QpdfWidget> widgets = QpdfWidgets(saved, "cb2");
    ASSERT_EQ(widgets.size(), 1u);
    EXPECT_EQ(widgets[0].state, "/B");
    EXPECT_EQ(widgets[0].value, "\"/B\"");
}

TEST_F(QvtTwoStateButtons, ReadOnlyBlocksOnlySetChecked)
{
    // A read-only flag set in the file: /Ff 1 on the check-box field.
    Owned doc;
    Make(QVTPageCreateCheckBoxField, NewDocument(doc), L"ro", nullptr, 10);
    const std::string base = SaveCopy(doc.get(), "base.pdf");
    m_Handles.clear();
    const std::string path = QdfVariant(base, "ro.pdf", {{"/T (ro)", "/T (ro) /Ff 1"}});
    m_Doc = Open(path, nullptr, 0);
    const std::vector<QVTField> boxes = CheckBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // Refused even when nothing would change.
    EXPECT_EQ(Take(QVTCheckBoxFieldSetChecked(boxes[0], 0)).code, PdlNotSupported);
    EXPECT_EQ(Take(QVTCheckBoxFieldSetChecked(boxes[0], 1)).code, PdlNotSupported);
    EXPECT_EQ(Failure(QVTCheckBoxFieldSetDefaultChecked(boxes[0], 1)), "");
    EXPECT_EQ(Failure(QVTCheckBoxFieldSetExportedValue(boxes[0], L"On")), "");
    EXPECT_EQ(Checked(QVTCheckBoxFieldIsChecked, boxes[0]), 1);
}

TEST_F(QvtTwoStateButtons, ArgumentsAndHandlesAreCheckedFirst)
{
    OpenFixture();
    const QVTField box = CheckBoxes()[0];
    const QVTField radio = Radios()[1];
    QVTPage page = nullptr;
    ASSERT_EQ(Failure(QVTDocGetPages(m_Doc.get(), 1, 1, &page)), "");
    m_Handles.emplace_back(page);
    QVTBool flag = 7;
    QVTString text = nullptr;
    QVTMemory memory = nullptr;
    int count = 7;
    QVTField fields[2] = {nullptr, nullptr};

    struct Case {
        const char* name;
        std::function<QVTError()> call;
        int code;
        std::wstring data; // the data texts of the last entry, joined by spaces
        const wchar_t* function; // a part of its function text, or null
    };
    const std::vector<Case> cases = {
        {"is checked: null field", [&] { return QVTCheckBoxFieldIsChecked(nullptr, &flag); }, WrongParam, L"",
         L"QVTCheckBoxFieldIsChecked"},
        {"is checked: null output", [&] { return QVTRadioButtonFieldIsChecked(radio, nullptr); }, WrongParam, L"",
         nullptr},
        {"is checked: radio as check box", [&] { return QVTCheckBoxFieldIsChecked(radio, &flag); }, BadCast, L"-",
         nullptr},
        {"is checked: check box as radio", [&] { return QVTRadioButtonFieldIsChecked(box, &flag); }, BadCast, L"-",
         nullptr},
        {"set checked: null field", [&] { return QVTRadioButtonFieldSetChecked(nullptr, 1); }, WrongParam, L"",
         nullptr},
        {"set checked: a page", [&] { return QVTCheckBoxFieldSetChecked(page, 1); }, BadCast, L"-", nullptr},
        {"default: null output", [&] { return QVTCheckBoxFieldIsDefaultChecked(box, nullptr); }, WrongParam, L"",
         nullptr},
        {"default: null field", [&] { return QVTRadioButtonFieldIsDefaultChecked(nullptr, &flag); }, WrongParam,
         L"", nullptr},
        {"set default: null field", [&] { return QVTCheckBoxFieldSetDefaultChecked(nullptr, 0); }, WrongParam, L"",
         nullptr},
        {"set default: radio as check box", [&] { return QVTCheckBoxFieldSetDefaultChecked(radio, 0); }, BadCast,
         L"-", nullptr},
        {"set default: null radio", [&] { return QVTRadioButtonFieldSetDefaultChecked(nullptr, 1); }, WrongParam,
         L"", nullptr},
        {"exported: null output", [&] { return QVTRadioButtonFieldGetExportedValue(radio, nullptr); }, WrongParam,
         L"", nullptr},
        {"exported: a document", [&] { return QVTCheckBoxFieldGetExportedValue(m_Doc.get(), &text); }, BadCast,
         L"-", nullptr},
        {"set exported: null text", [&] { return QVTCheckBoxFieldSetExportedValue(box, nullptr); }, WrongParam, L"",
         nullptr},
        {"set exported: null field", [&] { return QVTRadioButtonFieldSetExportedValue(nullptr, L"x"); }, WrongParam,
         L"", nullptr},
        {"set exported: check box as radio", [&] { return QVTRadioButtonFieldSetExportedValue(box, L"x"); },
         BadCast, L"-", nullptr},
        {"group count: null output", [&] { return QVTCheckBoxFieldGetNumOfGroupCheckBoxes(box, nullptr); },
         WrongParam, L"", nullptr},
        {"group count: radio as check box", [&] { return QVTCheckBoxFieldGetNumOfGroupCheckBoxes(radio, &count); },
         BadCast, L"-", nullptr},
        {"group count: null field", [&] { return QVTRadioButtonFieldGetNumOfGroupRadioButtons(nullptr, &count); },
         WrongParam, L"", nullptr},
        {"group range: first -1", [&] { return QVTRadioButtonFieldGetGroupRadioButtons(radio, -1, 1, fields); },
         WrongParam, L"-1", L"QVTRadioButtonFieldGetGroupRadioButtons"},
        {"group range: count 0", [&] { return QVTCheckBoxFieldGetGroupCheckBoxes(box, 0, 0, fields); }, WrongParam,
         L"0", L"QVTCheckBoxFieldGetGroupCheckBoxes"},
        {"group range: null array", [&] { return QVTCheckBoxFieldGetGroupCheckBoxes(box, 0, 1, nullptr); },
         WrongParam, L"", nullptr},
        {"group range: first at the count",
         [&] { return QVTRadioButtonFieldGetGroupRadioButtons(radio, 2, 1, fields); }, WrongParam, L"2 1 2",
         L"ToHandles"},
        {"group range: one too many", [&] { return QVTCheckBoxFieldGetGroupCheckBoxes(box, 0, 2, fields); },
         WrongParam, L"0 2 1", L"ToHandles"},
        {"group range: a page", [&] { return QVTRadioButtonFieldGetGroupRadioButtons(page, 0, 1, fields); },
         BadCast, L"-", nullptr},
        {"group all: null output", [&] { return QVTRadioButtonFieldGetAllGroupRadioButtons(radio, nullptr); },
         WrongParam, L"", nullptr},
        {"group all: check box as radio", [&] { return QVTRadioButtonFieldGetAllGroupRadioButtons(box, &memory); },
         BadCast, L"-", nullptr},
        {"group all: null output", [&] { return QVTCheckBoxFieldGetAllGroupCheckBoxes(box, nullptr); }, WrongParam,
         L"", L"QVTCheckBoxFieldGetAllGroupCheckBoxes"},
        {"group all: null check box", [&] { return QVTCheckBoxFieldGetAllGroupCheckBoxes(nullptr, &memory); },
         WrongParam, L"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVTError error = c.call();
        ASSERT_NE(error, nullptr);
        Owned owned(error);
        EXPECT_EQ(Count(error), 1);
        EXPECT_EQ(Code(error), c.code) << std::string(c.name);
        if (c.data != L"-") {
            EXPECT_EQ(JoinedData(error), c.data);
        }
        if (c.function) {
            EXPECT_NE(Function(error).find(c.function), std::wstring::npos) << std::string(c.name);
        }
    }
    // Nothing was written.
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(memory, nullptr);
    EXPECT_EQ(fields[0], nullptr);
    EXPECT_EQ(fields[1], nullptr);
}

TEST_F(QvtTwoStateButtons, AWidgetOnNoPageFailsTheGroup)
{
    // The twin of agree dropped from the page's /Annots but kept in /Kids.
    Owned doc;
    const QVTPage page = NewDocument(doc);
    QVTField a = Make(QVTPageCreateCheckBoxField, page, L"agree", nullptr, 50);
    Make(QVTPageCreateCheckBoxField, page, nullptr, a, 80);
    const std::string base = SaveCopy(doc.get(), "base.pdf");
    m_Handles.clear();
    std::smatch annots;
    const std::string text = Shell("qpdf --qdf --object-streams=disable " + Quote(base) + " -");
    ASSERT_TRUE(std::regex_search(text, annots, std::regex("/Annots \\[\\s*([0-9]+ 0 R)\\s*([0-9]+ 0 R)\\s*\\]")));
    const std::string path = QdfVariant(base, "lost.pdf", {{annots[0].str(), "/Annots [ " + annots[1].str() + " ]"}});
    m_Doc = Open(path, nullptr, 0);
    const std::vector<QVTField> boxes = CheckBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    int count = -1;
    const Outcome failed = Take(QVTCheckBoxFieldGetNumOfGroupCheckBoxes(boxes[0], &count));
    EXPECT_EQ(failed.code, PdlInconsistency);
    EXPECT_EQ(count, -1);
}

} // namespace

} // namespace QVT_UNITY_ID
