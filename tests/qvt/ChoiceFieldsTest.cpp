// Combo boxes, list boxes and push buttons through the C interface: option
// lists and single options, selections, option rows and the button's action
// and captions, over one form made by our writer and edited by qpdf. The
// argument table uses the public header alone; the fixture and a few checks
// reach the document layer.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <regex>

#include "BitmapTestSupport.h"
#include "PageTestSupport.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/SubmitFormAction.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

using namespace QvtTest;
using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

// The code and every data text of a call, which it closes; "ok" for success.
std::string Full(QVTError error)
{
    // The longest expected results hold a code and four data texts, such as "2 inf 110 110 130".
    return Result(error, 4);
}

// The texts of the string handles of a memory object, which it closes with
// them; "<null>" for no memory object.
std::string Texts(QVTMemory memory)
{
    if (!memory)
        return "<null>";
    // Each text is added with a blank before it, and the first blank is cut at the end. Texts a
    // and b give "[a b]", and an empty first text leaves a blank after the bracket, as in "[ de]".
    // An empty block gives "[]"; the test on out.empty() is needed there because substr(1) on an
    // empty string throws.
    std::string out;
    for (const std::wstring& text : TakeNames(memory))
        out += " " + std::string(text.begin(), text.end());
    return "[" + out.substr(out.empty() ? 0 : 1) + "]";
}

// The ints of a memory object, which it closes; "<null>" for none.
std::string Ints(QVTMemory memory)
{
    if (!memory)
        return "<null>";
    Owned owned(memory);
    const unsigned char* bytes = nullptr;
    int length = 0;
    QVTMemGetBytes(memory, &bytes);
    QVTMemGetLen(memory, &length);
    // The length in bytes comes first, so the indices 0 and 2 read "8: 0 2". An empty block reads
    // "0:", which keeps it apart from "<null>".
    std::string out = std::to_string(length) + ":";
    // The bound stops before a partial int at the end, and memcpy reads the value whatever the
    // alignment of the block.
    for (int i = 0; i + 4 <= length; i += 4) {
        std::int32_t value;
        std::memcpy(&value, bytes + i, 4);
        out += " " + std::to_string(value);
    }
    return out;
}

// Each character is cut to one byte, so this suits the ASCII texts of these tests and no others.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Each test starts from a newly built form with one open handle per field, so edits made by one
// test don't reach another. The helpers turn a call's result, or its failure, into one string to
// compare.
class QvtChoiceFields : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        m_Path = FormFile();
        m_Doc = Open(m_Path, nullptr, 0);
        QVTPage page = nullptr;
        // A failed assertion leaves SetUp here, before the null page could be used to list fields.
        ASSERT_EQ(Failure(QVTDocGetPages(m_Doc.get(), 1, 1, &page)), "");
        m_Page.reset(page);
        // Fields are found by their place in the page's list for their kind, so the indices count
        // on "send" being listed before "clear".
        m_Country = FieldOf(QVTPageGetComboBoxFields, 0);
        m_Langs = FieldOf(QVTPageGetListBoxFields, 0);
        m_Send = FieldOf(QVTPageGetPushButtonFields, 0);
        m_Clear = FieldOf(QVTPageGetPushButtonFields, 1);
        m_Text = FieldOf(QVTPageGetTextBoxFields, 0);
    }
    void TearDown() override
    {
        // Fields are closed before their page, the page before the document, and all of them
        // before the base class cleans up. Left to their destructors, the handles would close only
        // after DocTest::TearDown had run.
        m_Country.reset();
        m_Langs.reset();
        m_Send.reset();
        m_Clear.reset();
        m_Text.reset();
        m_Page.reset();
        m_Doc.reset();
        DocTest::TearDown();
    }

    // Our writer's page (200 x 150) with the combo box "country" (10 110 110
    // 130), the list box "langs" (10 40 110 100), the push buttons "send"
    // (130 110 190 130) and "clear" (130 80 190 100) and the text box "name",
    // rewritten by qpdf and given, as a viewer's form would carry them:
    //   country: Edit, /Opt [(de) [(fr) (France)] (it)] with two malformed
    //   entries among them, /V (fr);
    //   langs: MultiSelect, /Opt [(a) (b) (c)], /V [(a) (c)], /I [0 2];
    //   send: /CA (Send), a submit-form action to a loopback URL as HTML,
    //   over an empty include list;
    //   clear: a reset-form action over an empty include list.
    std::string FormFile()
    {
        // This function returns a value, so it can't use the ASSERT macros, which need a void
        // function. A failed step is recorded and the building goes on.
        QVTDocument raw = nullptr;
        EXPECT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &raw)), "");
        Owned document(raw);
        QVTPage page = nullptr;
        EXPECT_EQ(Failure(QVTDocCreatePage(raw, 1, &page)), "");
        // Declared after the document, so it is destroyed first and the page closes before its
        // document.
        Owned ownedPage(page);
        EXPECT_EQ(Failure(QVTPageSetMediaBox(page, 0, 0, 200, 150)), "");
        QVTField field = nullptr;
        EXPECT_EQ(Failure(QVTPageCreateComboBoxField(page, L"country", 10, 110, 110, 130, &field)), "");
        // The form is reopened from a file later, so the handle of each new field is closed at
        // once.
        QVTCloseHandle(field);
        EXPECT_EQ(Failure(QVTPageCreateListBoxField(page, L"langs", 10, 40, 110, 100, &field)), "");
        QVTCloseHandle(field);
        EXPECT_EQ(Failure(QVTPageCreatePushButtonField(page, L"send", 130, 110, 190, 130, &field)), "");
        QVTCloseHandle(field);
        EXPECT_EQ(Failure(QVTPageCreatePushButtonField(page, L"clear", 130, 80, 190, 100, &field)), "");
        QVTCloseHandle(field);
        EXPECT_EQ(Failure(QVTPageCreateTextBoxField(page, L"name", 130, 40, 190, 60, &field)), "");
        QVTCloseHandle(field);
        const std::string base = SaveCopy(raw, "form.base.pdf");
        const std::string qdf = Scratch("form.qdf");
        // QDF output is uncompressed, and without object streams each field dictionary stands in
        // the file as plain text that can be searched and replaced.
        Shell("qpdf --qdf --object-streams=disable " + Quote(base) + " " + Quote(qdf));
        std::string text = ReadFile(qdf);
        // Each pair is an anchor and its replacement, which mostly repeats the anchor and adds
        // entries after it. Of the five /Opt entries of "country", the arrays of one and of three
        // texts are malformed, which leaves three options. The cases with index 3 as the count
        // depend on that. The /Ff edit adds 262144, the Edit bit.
        const std::pair<std::string, std::string> edits[] = {
            {"/T (country)", "/T (country) /Opt [(de) [(fr) (France)] [(xx)] (it) [(x) (y) (z)]] /V (fr)"},
            // Combo and CommitOnSelChange, and Edit.
            {"/Ff 67239936", "/Ff 67502080"},
            {"/T (langs)", "/T (langs) /Opt [(a) (b) (c)] /V [(a) (c)] /I [0 2]"},
            {"/T (send)", "/T (send) /A << /S /SubmitForm /F (http://127.0.0.1:9/submit) /Fields [] /Flags 4 >>"},
            {"/T (clear)", "/T (clear) /A << /S /ResetForm /Fields [] /Flags 0 >>"},
        };
        // The first occurrence of an anchor is replaced. If our writer changes its output so that
        // an anchor no longer appears, the test fails with the anchor's text.
        for (const auto& edit : edits) {
            const std::size_t at = text.find(edit.first);
            EXPECT_NE(at, std::string::npos) << edit.first;
            if (at != std::string::npos)
                text.replace(at, edit.first.size(), edit.second);
        }
        // Keys stand sorted: send's /MK comes before its /T.
        const std::size_t mk = text.rfind("/MK <<", text.find("/T (send)"));
        // The search runs backwards from the field's name, so it finds the nearest /MK before it,
        // not that of another button further up.
        EXPECT_NE(mk, std::string::npos);
        if (mk != std::string::npos)
            text.replace(mk, 6, "/MK << /CA (Send)");
        // The edits shift the objects that follow, so the cross-reference offsets no longer fit.
        // fix-qdf computes them again and writes the result to standard output.
        const std::string edited = WriteScratch("form.edited", text);
        const std::string path = Scratch("form.pdf");
        Shell("fix-qdf " + Quote(edited) + " > " + Quote(path));
        return path;
    }

    // The listing functions for the four kinds share this shape: a page, a first index, a count
    // and an array to fill. FieldOf asks for one field, so a single variable serves as the array.
    typedef QVTError (*Lister)(QVTHandle, int, int, QVTField*);
    Owned FieldOf(Lister list, int index)
    {
        QVTField field = nullptr;
        EXPECT_EQ(Failure(list(m_Page.get(), index, 1, &field)), "");
        return Owned(field);
    }

    // The field's dictionary in a saved file as qpdf shows it.
    std::string FieldObject(const std::string& path, const std::string& name)
    {
        // The pattern can't cross a closing brace, so the object number comes from the same JSON
        // entry as the name. It relies on "object" following "fullname" there. An unknown name
        // gives an empty string.
        const std::string json = Shell("qpdf --json --json-key=acroform " + Quote(path) + " 2>/dev/null");
        std::smatch found;
        const std::regex entry("\"fullname\": \"" + name + "\",[^}]*?\"object\": \"([0-9]+) 0 R\"");
        if (!std::regex_search(json, found, entry))
            return "";
        return QpdfObject(path, found[1].str());
    }

    // The value qpdf's form view gives the field of a saved file.
    std::string FieldValue(const std::string& path, const std::string& name)
    {
        // The value is returned as JSON text: a quoted string with its quotes, an array with its
        // brackets, or null. A text value c therefore compares as "u:c", quotes included.
        const std::string json = Shell("qpdf --json --json-key=acroform " + Quote(path) + " 2>/dev/null");
        std::smatch found;
        const std::regex entry("\"fullname\": \"" + name + "\",[^}]*?\"value\": (\"[^\"]*\"|\\[[^\\]]*\\]|null)");
        return std::regex_search(json, found, entry) ? found[1].str() : "";
    }

    // A failed call returns its failure text in place of the options, so a comparison shows the
    // cause. The other readers below do the same.
    std::string Options(QVTField field, bool list = false)
    {
        QVTMemory exports = nullptr, displays = nullptr;
        const QVTError error = list ? QVTListBoxFieldGetOptions(field, &exports, &displays)
                                    : QVTComboBoxFieldGetOptions(field, &exports, &displays);
        const std::string failure = Failure(error);
        if (!failure.empty())
            return failure;
        return Texts(exports) + " " + Texts(displays);
    }

    std::string ComboSelection(QVTField field)
    {
        // The index starts at -2 because -1 is a real answer, meaning no option. A call that
        // succeeds without writing the index then shows up.
        int index = -2;
        QVTString text = nullptr;
        const std::string failure = Failure(QVTComboBoxFieldGetSelection(field, &index, &text));
        return failure.empty() ? std::to_string(index) + " " + Narrow(TakeText(text)) : failure;
    }

    std::string ListSelection(QVTField field, bool defaults = false)
    {
        // The pointer starts non-null, so "<null>" can only appear if the function itself stored
        // NULL.
        QVTMemory memory = reinterpret_cast<QVTMemory>(1);
        const QVTError error =
            defaults ? QVTListBoxFieldGetDefaultSelection(field, &memory) : QVTListBoxFieldGetSelection(field, &memory);
        const std::string failure = Failure(error);
        return failure.empty() ? Ints(memory) : failure;
    }

    // Appearance 0 is the normal caption, 1 the rollover and 2 the down caption.
    std::string Caption(int appearance)
    {
        QVTString caption = nullptr;
        const std::string failure = Failure(QVTPushButtonFieldGetCaption(m_Send.get(), appearance, &caption));
        return failure.empty() ? Narrow(TakeText(caption)) : failure;
    }

    // This sets the flag on the document layer's field behind the handle. It can only switch a
    // flag on; the one place that clears a flag calls the field directly.
    void SetFlag(QVTField field, DAL::FormField::Flag flag)
    {
        QVT::Cast<QVT::Field>(field).m_Field->SetFlag(flag, true);
    }

    std::string m_Path;
    Owned m_Doc, m_Page, m_Country, m_Langs, m_Send, m_Clear, m_Text;
};

// Every function on its argument errors, in parameter order, before the
// handle's family and kind, each with its public code and data.
TEST_F(QvtChoiceFields, ArgumentErrorsInOrder)
{
    const QVTField country = m_Country.get(), langs = m_Langs.get(), send = m_Send.get(), text = m_Text.get();
    const QVTHandle page = m_Page.get();
    // These outputs are shared by the whole table. They stay null, and n stays 0, as long as no
    // refused call writes to them, which is checked after the loop.
    QVTMemory a = nullptr, b = nullptr;
    QVTString s = nullptr, t = nullptr;
    QVTAction action = nullptr;
    QVTBitmap bitmap = nullptr;
    int n = 0;
    // The null entries stand at different places, index 2 in gaps and index 3 in holes. With holes
    // as exports and gaps as displays, the expected index is 2, so the arrays are checked entry by
    // entry and not one after the other.
    const wchar_t* texts[] = {L"x", L"y", L"z", L"u", L"v"};
    const wchar_t* gaps[] = {L"x", L"y", nullptr, L"u", L"v"};
    const wchar_t* holes[] = {L"x", L"y", L"z", nullptr, L"v"};
    // In negative, the 3 is already out of range for three options, yet the error names position 1
    // and the value -1. Negative elements are thus looked for before the range is checked.
    const int one[] = {0}, twice[] = {1, 1}, outside[] = {3}, negative[] = {3, -1};
    const double white[] = {1, 1, 1}, bright[] = {1.5, 1, 1}, nan[] = {std::nan(""), 1, 1};
    const double inf = std::numeric_limits<double>::infinity();
    // Fixes the arguments that the row cases don't vary: the highlight is on and three sides of
    // the rectangle are those of "country". Only x1 is passed in, to try an infinite corner.
    const auto row = [&](QVTField field, int index, int width, int height, int model, int space,
                         const double* background, double x1, int rotation, QVTBitmap* out) {
        return QVTComboBoxFieldRenderOption(field, index, 1, width, height, model, space, background, x1, 110, 110,
                                            130, rotation, out);
    };
    // Each call is stored as a lambda and run in the loop below. The lambdas refer to the
    // variables above, which must outlive the table. Expected strings hold the code, then the
    // data: "2 1 2 -1" is code 2, position 1, count 2 and value -1. A wrong family (a page) and a
    // wrong kind (a text box) both give 4001. In the size case, 30000 * 30000 * 4 is 3600000000
    // bytes, above 2147483647.
    const struct {
        const char* what;
        std::function<QVTError()> call;
        const char* expected;
    } cases[] = {
        // Option lists.
        {"get: null field", [&] { return QVTComboBoxFieldGetOptions(nullptr, &a, &b); }, "2"},
        {"get: null exports", [&] { return QVTComboBoxFieldGetOptions(country, nullptr, &b); }, "2"},
        {"get: null displays", [&] { return QVTListBoxFieldGetOptions(langs, &a, nullptr); }, "2"},
        {"get: page", [&] { return QVTComboBoxFieldGetOptions(page, &a, &b); }, "4001"},
        {"get: text box", [&] { return QVTComboBoxFieldGetOptions(text, &a, &b); }, "4001"},
        {"get: combo as list", [&] { return QVTListBoxFieldGetOptions(country, &a, &b); }, "4001"},
        {"set: null field", [&] { return QVTComboBoxFieldSetOptions(nullptr, texts, texts, 1); }, "2"},
        {"set: null displays", [&] { return QVTComboBoxFieldSetOptions(country, texts, nullptr, 1); }, "2 0 1"},
        {"set: null exports", [&] { return QVTListBoxFieldSetOptions(langs, nullptr, texts, 1); }, "2 1 0"},
        {"set: negative count", [&] { return QVTComboBoxFieldSetOptions(country, texts, texts, -1); }, "2"},
        {"set: arrays, count 0", [&] { return QVTComboBoxFieldSetOptions(country, texts, texts, 0); }, "2 0 0"},
        {"set: no arrays, count 3", [&] { return QVTComboBoxFieldSetOptions(country, nullptr, nullptr, 3); },
         "2 1 3"},
        {"set: page", [&] { return QVTComboBoxFieldSetOptions(page, texts, texts, 1); }, "4001"},
        {"set: null display 2", [&] { return QVTComboBoxFieldSetOptions(country, holes, gaps, 5); }, "2 2 5"},
        {"set: null entry before kind", [&] { return QVTListBoxFieldSetOptions(text, texts, gaps, 5); }, "2 2 5"},
        {"set: text box", [&] { return QVTComboBoxFieldSetOptions(text, texts, texts, 5); }, "4001"},
        {"count: null field", [&] { return QVTComboBoxFieldGetNumOfOptions(nullptr, &n); }, "2"},
        {"count: null output", [&] { return QVTListBoxFieldGetNumOfOptions(langs, nullptr); }, "2"},
        {"count: list as combo", [&] { return QVTComboBoxFieldGetNumOfOptions(langs, &n); }, "4001"},
        // Single options: arguments, then handle, then range.
        {"one: null field", [&] { return QVTComboBoxFieldGetOption(nullptr, 0, &s, &t); }, "2"},
        {"one: negative index first", [&] { return QVTComboBoxFieldGetOption(page, -1, &s, &t); }, "2 -1"},
        {"one: null export output", [&] { return QVTComboBoxFieldGetOption(country, 0, nullptr, &t); }, "2"},
        {"one: null display output", [&] { return QVTListBoxFieldGetOption(langs, 0, &s, nullptr); }, "2"},
        {"one: text box", [&] { return QVTComboBoxFieldGetOption(text, 0, &s, &t); }, "4001"},
        {"one: index = count", [&] { return QVTComboBoxFieldGetOption(country, 3, &s, &t); }, "2 3 3"},
        {"set one: null export", [&] { return QVTComboBoxFieldSetOption(country, 0, nullptr, L"x"); }, "2"},
        {"set one: null display", [&] { return QVTListBoxFieldSetOption(langs, 0, L"x", nullptr); }, "2"},
        {"set one: index = count", [&] { return QVTListBoxFieldSetOption(langs, 3, L"x", L"y"); }, "2 3 3"},
        {"add: negative", [&] { return QVTComboBoxFieldAddOption(country, -1, L"x", L"y"); }, "2 -1"},
        {"add: count + 1", [&] { return QVTComboBoxFieldAddOption(country, 4, L"x", L"y"); }, "2 4 3"},
        {"add: combo as list", [&] { return QVTListBoxFieldAddOption(country, 0, L"x", L"y"); }, "4001"},
        {"remove: negative", [&] { return QVTListBoxFieldRemoveOption(langs, -1); }, "2 -1"},
        {"remove: index = count", [&] { return QVTComboBoxFieldRemoveOption(country, 3); }, "2 3 3"},
        {"remove: push button", [&] { return QVTComboBoxFieldRemoveOption(send, 0); }, "4001"},
        // Selections.
        {"combo get: null index", [&] { return QVTComboBoxFieldGetSelection(country, nullptr, &s); }, "2"},
        {"combo get: null text", [&] { return QVTComboBoxFieldGetSelection(country, &n, nullptr); }, "2"},
        {"combo get: list", [&] { return QVTComboBoxFieldGetSelection(langs, &n, &s); }, "4001"},
        {"combo set: -2", [&] { return QVTComboBoxFieldSetSelection(country, -2, nullptr); }, "2 -2"},
        {"combo set: index and text", [&] { return QVTComboBoxFieldSetSelection(country, 0, L"x"); }, "2 0"},
        {"combo set: index = count", [&] { return QVTComboBoxFieldSetSelection(country, 3, nullptr); }, "3008 3 3"},
        {"combo set: text box", [&] { return QVTComboBoxFieldSetSelection(text, 0, nullptr); }, "4001"},
        {"combo default: null output", [&] { return QVTComboBoxFieldGetDefaultSelection(country, nullptr); }, "2"},
        {"combo default: -2", [&] { return QVTComboBoxFieldSetDefaultSelection(country, -2); }, "2 -2"},
        {"combo default: index = count", [&] { return QVTComboBoxFieldSetDefaultSelection(country, 3); },
         "3008 3 3"},
        {"list get: null output", [&] { return QVTListBoxFieldGetSelection(langs, nullptr); }, "2"},
        {"list get: combo", [&] { return QVTListBoxFieldGetDefaultSelection(country, &a); }, "4001"},
        {"list set: negative count", [&] { return QVTListBoxFieldSetSelection(langs, one, -1); }, "2 -1"},
        {"list set: array, count 0", [&] { return QVTListBoxFieldSetSelection(langs, one, 0); }, "2 0 0"},
        {"list set: no array, count 2", [&] { return QVTListBoxFieldSetDefaultSelection(langs, nullptr, 2); },
         "2 1 2"},
        {"list set: negative element", [&] { return QVTListBoxFieldSetSelection(langs, negative, 2); }, "2 1 2 -1"},
        {"list set: negative before kind", [&] { return QVTListBoxFieldSetSelection(country, negative, 2); },
         "2 1 2 -1"},
        {"list set: page", [&] { return QVTListBoxFieldSetSelection(page, negative, 2); }, "4001"},
        {"list set: combo", [&] { return QVTListBoxFieldSetSelection(country, one, 1); }, "4001"},
        {"list set: repeated", [&] { return QVTListBoxFieldSetSelection(langs, twice, 2); }, "3008 0 1 1"},
        {"list set: index = count", [&] { return QVTListBoxFieldSetDefaultSelection(langs, outside, 1); },
         "3008 0 3 3"},
        // Option rows.
        {"row: null field", [&] { return row(nullptr, 0, 10, 10, 1, 2, nullptr, 10, 0, &bitmap); }, "2"},
        {"row: negative index", [&] { return row(country, -1, 10, 10, 1, 2, nullptr, 10, 0, &bitmap); }, "2"},
        {"row: no width", [&] { return row(country, 0, 0, 10, 1, 2, nullptr, 10, 0, &bitmap); }, "2 0 10"},
        {"row: null output", [&] { return row(country, 0, 10, 10, 1, 2, nullptr, 10, 0, nullptr); }, "2"},
        {"row: page before colours", [&] { return row(page, 0, 10, 10, 2, 2, nullptr, 10, 0, &bitmap); }, "4001"},
        {"row: model 2", [&] { return row(country, 0, 10, 10, 2, 2, nullptr, 10, 0, &bitmap); }, "2 2"},
        {"row: gray in space 2", [&] { return row(country, 0, 10, 10, 0, 2, nullptr, 10, 0, &bitmap); }, "2 2"},
        {"row: colours before kind", [&] { return row(langs, 0, 10, 10, 3, 2, nullptr, 10, 0, &bitmap); }, "2 3"},
        {"row: list as combo", [&] { return row(langs, 0, 10, 10, 1, 2, nullptr, 10, 0, &bitmap); }, "4001"},
        {"row: 100000 x 100000",
         [&] { return row(country, 0, 100000, 100000, 0, 0, nullptr, 10, 0, &bitmap); }, "2 100000 100000"},
        {"row: above 2^31 - 1 bytes", [&] { return row(country, 0, 30000, 30000, 4, 2, nullptr, 10, 0, &bitmap); },
         "2 30000 30000"},
        {"row: background NaN", [&] { return row(country, 0, 10, 10, 1, 2, nan, 10, 0, &bitmap); }, "2 nan"},
        {"row: infinite corner", [&] { return row(country, 0, 10, 10, 1, 2, white, inf, 0, &bitmap); },
         "2 inf 110 110 130"},
        {"row: rotation 45", [&] { return row(country, 0, 10, 10, 1, 2, white, 10, 45, &bitmap); }, "1001 45"},
        {"row: background 1.5", [&] { return row(country, 0, 10, 10, 1, 2, bright, 10, 0, &bitmap); }, "3008 1.5"},
        {"row: index = count", [&] { return row(country, 3, 10, 10, 1, 2, white, 10, 0, &bitmap); }, "3008 3"},
        // Push buttons.
        {"action: null field", [&] { return QVTPushButtonFieldGetAction(nullptr, &action); }, "2"},
        {"action: null output", [&] { return QVTPushButtonFieldGetAction(send, nullptr); }, "2"},
        {"action: combo", [&] { return QVTPushButtonFieldGetAction(country, &action); }, "4001"},
        {"set action: null field", [&] { return QVTPushButtonFieldSetAction(nullptr, nullptr); }, "2"},
        {"set action: page as action", [&] { return QVTPushButtonFieldSetAction(send, page); }, "4001"},
        {"set action: page", [&] { return QVTPushButtonFieldSetAction(page, nullptr); }, "4001"},
        {"set action: list", [&] { return QVTPushButtonFieldSetAction(langs, nullptr); }, "4001"},
        {"caption: null output", [&] { return QVTPushButtonFieldGetCaption(send, 0, nullptr); }, "2"},
        {"caption: appearance 3", [&] { return QVTPushButtonFieldGetCaption(send, 3, &s); }, "2 3"},
        {"caption: appearance before kind", [&] { return QVTPushButtonFieldGetCaption(country, -1, &s); }, "2 -1"},
        {"caption: combo", [&] { return QVTPushButtonFieldGetCaption(country, 0, &s); }, "4001"},
        {"set caption: null text", [&] { return QVTPushButtonFieldSetCaption(send, 0, nullptr); }, "2"},
        {"set caption: appearance 3", [&] { return QVTPushButtonFieldSetCaption(send, 3, L"x"); }, "2 3"},
        {"set caption: text box", [&] { return QVTPushButtonFieldSetCaption(text, 1, L"x"); }, "4001"},
    };
    // EXPECT lets the loop go on after a failure, and the label tells which case it was.
    for (const auto& c : cases)
        EXPECT_EQ(Full(c.call()), c.expected) << c.what;
    // Nothing was written, and nothing changed.
    EXPECT_TRUE(!a && !b && !s && !t && !action && !bitmap && n == 0);
    // The form must still read as it was built. The value "fr" is the export text of option 1, so
    // the combo box reads as index 1 with no text of its own.
    EXPECT_EQ(Options(country), "[de fr it] [de France it]");
    EXPECT_EQ(ComboSelection(country), "1 <null>");
    EXPECT_EQ(ListSelection(langs), "8: 0 2");
    EXPECT_EQ(Caption(0), "Send");
}

TEST_F(QvtChoiceFields, OptionListsOutAndIn)
{
    const QVTField country = m_Country.get(), langs = m_Langs.get();
    // A single text shows in both blocks; the malformed entries are skipped.
    EXPECT_EQ(Options(country), "[de fr it] [de France it]");
    EXPECT_EQ(Options(langs, true), "[a b c] [a b c]");
    int count = -1;
    ASSERT_EQ(Failure(QVTListBoxFieldGetNumOfOptions(langs, &count)), "");
    EXPECT_EQ(count, 3);

    // Under Sort the list is stored sorted, as pairs, and indices follow it;
    // a replacement resets the value.
    SetFlag(country, DAL::FormField::Flag::Sort);
    // The pairs are given as b, a, c and come back as a, b, c, each display text still beside its
    // export text. Export and display texts sort alike here, so the test doesn't tell which of
    // them is the key.
    const wchar_t* exports[] = {L"b", L"a", L"c"};
    const wchar_t* displays[] = {L"Bee", L"Ay", L"Sea"};
    ASSERT_EQ(Failure(QVTComboBoxFieldSetOptions(country, exports, displays, 3)), "");
    EXPECT_EQ(Options(country), "[a b c] [Ay Bee Sea]");
    QVTString value = nullptr, display = nullptr;
    // Index 1 now means the pair that was passed at index 0.
    ASSERT_EQ(Failure(QVTComboBoxFieldGetOption(country, 1, &value, &display)), "");
    EXPECT_EQ(Narrow(TakeText(value)) + " " + Narrow(TakeText(display)), "b Bee");
    // The old value "fr" is gone after the replacement, so no option and no text is left.
    EXPECT_EQ(ComboSelection(country), "-1 <null>");

    // The same list in another order is no change: the selection stays.
    ASSERT_EQ(Failure(QVTComboBoxFieldSetSelection(country, 2, nullptr)), "");
    // Sorted, this is the list already stored. Index 2, the option c, must therefore survive the
    // call, where a real change would have reset it.
    const wchar_t* again[] = {L"c", L"b", L"a"};
    const wchar_t* againShown[] = {L"Sea", L"Bee", L"Ay"};
    ASSERT_EQ(Failure(QVTComboBoxFieldSetOptions(country, again, againShown, 3)), "");
    EXPECT_EQ(ComboSelection(country), "2 <null>");

    // No options: two blocks of length 0, not NULL, and no /Opt.
    ASSERT_EQ(Failure(QVTListBoxFieldSetOptions(langs, nullptr, nullptr, 0)), "");
    // The blocks are checked for null first, because Ints would print "<null>" for a null block
    // and "0:" for an empty one.
    QVTMemory first = nullptr, second = nullptr;
    ASSERT_EQ(Failure(QVTListBoxFieldGetOptions(langs, &first, &second)), "");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(Ints(first) + " " + Ints(second), "0: 0:");
    EXPECT_EQ(ListSelection(langs), "<null>");

    const std::string saved = SaveCopy(m_Doc.get(), "options.pdf");
    const std::string combo = FieldObject(saved, "country");
    // qpdf prints a blank inside each bracket, so the search text must have them too.
    EXPECT_NE(combo.find("/Opt [ [ (a) (Ay) ] [ (b) (Bee) ] [ (c) (Sea) ] ]"), std::string::npos) << combo;
    EXPECT_EQ(FieldObject(saved, "langs").find("/Opt"), std::string::npos);
    // The kept selection, index 2, is saved as its export text c.
    EXPECT_EQ(FieldValue(saved, "country"), "\"u:c\"");
}

TEST_F(QvtChoiceFields, SingleOptionsChangeTheWholeList)
{
    const QVTField country = m_Country.get(), langs = m_Langs.get();
    // Add at the count appends; every change stores pairs and resets the value.
    ASSERT_EQ(Failure(QVTComboBoxFieldAddOption(country, 3, L"es", L"Spain")), "");
    // Index 3 equals the old count of three, the highest index that an added option can take.
    EXPECT_EQ(Options(country), "[de fr it es] [de France it Spain]");
    EXPECT_EQ(ComboSelection(country), "-1 <null>");
    // The steps build on each other: adding at 0 gives at, de, fr, it, es; index 2 is then fr,
    // which gets a new display text; index 3 is it, which goes. What remains is at, de, fr, es.
    ASSERT_EQ(Failure(QVTComboBoxFieldAddOption(country, 0, L"at", L"")), "");
    ASSERT_EQ(Failure(QVTComboBoxFieldSetOption(country, 2, L"fr", L"Frankreich")), "");
    ASSERT_EQ(Failure(QVTComboBoxFieldRemoveOption(country, 3)), "");
    // A pair with an empty display text shows it empty.
    EXPECT_EQ(Options(country), "[at de fr es] [ de Frankreich Spain]");

    // An option of one text set to itself becomes a pair: a change that
    // drops the list box's value.
    ASSERT_EQ(Failure(QVTListBoxFieldSetOption(langs, 1, L"b", L"b")), "");
    // The texts shown are the same as before, but the stored form changed from one text to a pair,
    // and that is enough to reset the value.
    EXPECT_EQ(ListSelection(langs), "<null>");
    // Under Sort an added option takes its sorted place.
    SetFlag(langs, DAL::FormField::Flag::Sort);
    // The option is passed at index 0 but sorts between b and c, so it is read back at index 2 of
    // a, b, bb, c.
    ASSERT_EQ(Failure(QVTListBoxFieldAddOption(langs, 0, L"bb", L"Bb")), "");
    QVTString value = nullptr, display = nullptr;
    ASSERT_EQ(Failure(QVTListBoxFieldGetOption(langs, 2, &value, &display)), "");
    EXPECT_EQ(Narrow(TakeText(value)) + " " + Narrow(TakeText(display)), "bb Bb");

    // Removing every option removes /Opt.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(Failure(QVTListBoxFieldRemoveOption(langs, 0)), "");
    // With no options left, even index 0 is out of range. The data are the index and the count,
    // both 0.
    EXPECT_EQ(Full(QVTListBoxFieldGetOption(langs, 0, &value, &display)), "2 0 0");
    EXPECT_EQ(Full(QVTListBoxFieldRemoveOption(langs, 0)), "2 0 0");
    // An index equal to the count may be added, so an empty list takes its first option at 0.
    ASSERT_EQ(Failure(QVTListBoxFieldAddOption(langs, 0, L"z", L"Zed")), "");
    const std::string saved = SaveCopy(m_Doc.get(), "single.pdf");
    EXPECT_NE(FieldObject(saved, "langs").find("/Opt [ [ (z) (Zed) ] ]"), std::string::npos);
    EXPECT_NE(FieldObject(saved, "country").find("[ (fr) (Frankreich) ]"), std::string::npos);
}

TEST_F(QvtChoiceFields, ComboSelections)
{
    const QVTField country = m_Country.get();
    EXPECT_EQ(ComboSelection(country), "1 <null>");
    // Free text with Edit; one equal to an export value reads as that option.
    ASSERT_EQ(Failure(QVTComboBoxFieldSetSelection(country, -1, L"xx")), "");
    // Free text has no index, so -1 comes with the text itself.
    EXPECT_EQ(ComboSelection(country), "-1 xx");
    const std::string saved = SaveCopy(m_Doc.get(), "free.pdf");
    EXPECT_EQ(FieldValue(saved, "country"), "\"u:xx\"");
    ASSERT_EQ(Failure(QVTComboBoxFieldSetSelection(country, -1, L"it")), "");
    // The text equals the export text of option 2, so the index is given and the text is NULL.
    EXPECT_EQ(ComboSelection(country), "2 <null>");

    // A default, then clearing the value, reads the default.
    int index = -2;
    // No default is stored yet, which must read as -1 and not leave the -2 in place.
    ASSERT_EQ(Failure(QVTComboBoxFieldGetDefaultSelection(country, &index)), "");
    EXPECT_EQ(index, -1);
    ASSERT_EQ(Failure(QVTComboBoxFieldSetDefaultSelection(country, 0)), "");
    ASSERT_EQ(Failure(QVTComboBoxFieldGetDefaultSelection(country, &index)), "");
    EXPECT_EQ(index, 0);
    // The value was option 2 until the default was set. Setting a default thus replaces the
    // current selection too.
    EXPECT_EQ(ComboSelection(country), "0 <null>");
    // Option 2 is selected first so that the clearing call has a value to remove. Index -1 with a
    // null text clears it, and the default, option 0, shows again.
    ASSERT_EQ(Failure(QVTComboBoxFieldSetSelection(country, 2, nullptr)), "");
    ASSERT_EQ(Failure(QVTComboBoxFieldSetSelection(country, -1, nullptr)), "");
    EXPECT_EQ(ComboSelection(country), "0 <null>");
    ASSERT_EQ(Failure(QVTComboBoxFieldSetDefaultSelection(country, -1)), "");
    // With the value and the default both gone, nothing is selected.
    EXPECT_EQ(ComboSelection(country), "-1 <null>");

    // Without Edit no free text; a read-only field takes no selection but a
    // default.
    QVTField plain = nullptr;
    // A combo box made by our writer has no Edit flag; the form's "country" got it from the edited
    // file.
    ASSERT_EQ(Failure(QVTPageCreateComboBoxField(m_Page.get(), L"plain", 10, 10, 60, 30, &plain)), "");
    Owned ownedPlain(plain);
    const wchar_t* texts[] = {L"p", L"q"};
    ASSERT_EQ(Failure(QVTComboBoxFieldSetOptions(plain, texts, texts, 2)), "");
    // An empty text still counts as free text and is refused. Only a null text with index -1 asks
    // for clearing.
    EXPECT_EQ(Full(QVTComboBoxFieldSetSelection(plain, -1, L"")), "3010");
    SetFlag(plain, DAL::FormField::Flag::ReadOnly);
    // Index 0 is a valid option, so the refusal comes from the ReadOnly flag alone.
    EXPECT_EQ(Full(QVTComboBoxFieldSetSelection(plain, 0, nullptr)), "3010");
    ASSERT_EQ(Failure(QVTComboBoxFieldSetDefaultSelection(plain, 1)), "");
    // The default is accepted on the read-only field and, with no value set, reads as its
    // selection.
    EXPECT_EQ(ComboSelection(plain), "1 <null>");
}

TEST_F(QvtChoiceFields, ListSelections)
{
    const QVTField langs = m_Langs.get();
    EXPECT_EQ(ListSelection(langs), "8: 0 2");
    // The form has a /V but no default value, so there is no default selection.
    EXPECT_EQ(ListSelection(langs, true), "<null>");
    const int middle[] = {1}, both[] = {2, 0};
    // Selecting the middle row first makes the next call a real change, as the form starts with 0
    // and 2 selected. It also shows that a selection replaces the old one, since 1 must not
    // remain.
    ASSERT_EQ(Failure(QVTListBoxFieldSetSelection(langs, middle, 1)), "");
    ASSERT_EQ(Failure(QVTListBoxFieldSetSelection(langs, both, 2)), "");
    // The indices were passed as 2, 0 and read back in rising order.
    EXPECT_EQ(ListSelection(langs), "8: 0 2");
    const std::string saved = SaveCopy(m_Doc.get(), "list.pdf");
    const std::string object = FieldObject(saved, "langs");
    // The saved field holds the selection twice, as indices in /I and as export texts in /V, and
    // the two must agree.
    EXPECT_NE(object.find("/I [ 0 2 ]"), std::string::npos) << object;
    EXPECT_NE(object.find("/V [ (a) (c) ]"), std::string::npos) << object;

    // A new default becomes the selection; empty reads as NULL.
    ASSERT_EQ(Failure(QVTListBoxFieldSetDefaultSelection(langs, middle, 1)), "");
    // One index is one int of 4 bytes.
    EXPECT_EQ(ListSelection(langs, true), "4: 1");
    EXPECT_EQ(ListSelection(langs), "4: 1");
    // A null array with count 0 is the way to clear. Both the selection and the default have to
    // go, or the default would show as the selection.
    ASSERT_EQ(Failure(QVTListBoxFieldSetSelection(langs, nullptr, 0)), "");
    ASSERT_EQ(Failure(QVTListBoxFieldSetDefaultSelection(langs, nullptr, 0)), "");
    EXPECT_EQ(ListSelection(langs) + " " + ListSelection(langs, true), "<null> <null>");

    // Without MultiSelect several indices are refused, even out of range.
    QVT::Cast<QVT::Field>(langs).m_Field->SetFlag(DAL::FormField::Flag::MultiSelect, false);
    // Index 7 is beyond the three options, yet the code is 3010 and not the 3008 of a bad index.
    // The flag is therefore checked before the range.
    const int wide[] = {0, 7};
    EXPECT_EQ(Full(QVTListBoxFieldSetSelection(langs, wide, 2)), "3010");
}

TEST_F(QvtChoiceFields, OptionRowsShowTheSelectionHighlight)
{
    const QVTField langs = m_Langs.get();
    // The field's rectangle fills the bitmap: 100 x 60 at two pixels a point.
    const auto render = [&](int index, QVTBool highlight, double x1, double y1, double x2, double y2) {
        QVTBitmap bitmap = nullptr;
        EXPECT_EQ(Failure(QVTListBoxFieldRenderOption(langs, index, highlight, 200, 120, 1, 2, nullptr, x1, y1, x2,
                                                      y2, 0, &bitmap)),
                  "");
        // TakeImage copies the pixels and closes the bitmap, so each call leaves no handle open.
        return TakeImage(bitmap);
    };
    const auto near = [](const std::string& pixel, int r, int g, int b) {
        // Taking the component as unsigned char matters: 153 held in a signed char would compare
        // as -103. A difference of one level is allowed for rounding.
        const auto off = [](unsigned char have, int want) { return std::abs(int(have) - want) <= 1; };
        return pixel.size() == 3 && off(pixel[0], r) && off(pixel[1], g) && off(pixel[2], b);
    };
    const Image selected = render(0, 1, 10, 40, 110, 100);
    // 200 pixels of 3 components, without padding.
    EXPECT_EQ(selected.stride, 600);
    // The two samples lie near the right edge, at mid-height and near the top. Both must have the
    // highlight colour, so it fills the whole rectangle and not just one line of text.
    EXPECT_TRUE(near(selected.At(196, 60, 3), 153, 217, 232));
    EXPECT_TRUE(near(selected.At(196, 2, 3), 153, 217, 232));
    // The same rectangle given by its other corners draws the same row.
    EXPECT_EQ(render(0, 1, 110, 100, 10, 40).bytes, selected.bytes);
    // Option 1 isn't selected, so asking for the highlight has no effect. Option 2 in the next
    // line is selected, but there the highlight is switched off.
    EXPECT_FALSE(near(render(1, 1, 10, 40, 110, 100).At(196, 60, 3), 153, 217, 232));
    EXPECT_FALSE(near(render(2, 0, 10, 40, 110, 100).At(196, 60, 3), 153, 217, 232));

    // Free text is never highlighted; a 1 x 1 row with alpha has 4 bytes.
    ASSERT_EQ(Failure(QVTComboBoxFieldSetSelection(m_Country.get(), -1, L"xx")), "");
    QVTBitmap bitmap = nullptr;
    // The value "xx" matches none of the three options, so no row may be lit, though the highlight
    // is asked for each time.
    for (int index = 0; index < 3; ++index) {
        ASSERT_EQ(Failure(QVTComboBoxFieldRenderOption(m_Country.get(), index, 1, 100, 20, 1, 2, nullptr, 10, 110,
                                                       110, 130, 0, &bitmap)),
                  "");
        EXPECT_FALSE(near(TakeImage(bitmap).At(98, 10, 3), 153, 217, 232)) << index;
    }
    // The smallest bitmap, drawn with a quarter turn: one pixel of model 4 makes both the stride
    // and the length 4.
    ASSERT_EQ(Failure(QVTComboBoxFieldRenderOption(m_Country.get(), 0, 1, 1, 1, 4, 2, nullptr, 10, 110, 110, 130, 90,
                                                   &bitmap)),
              "");
    const Image tiny = TakeImage(bitmap);
    EXPECT_EQ(tiny.bytes.size(), 4u);
    EXPECT_EQ(tiny.stride, 4);
}

TEST_F(QvtChoiceFields, PushButtonActionAndCaptions)
{
    const QVTField send = m_Send.get();
    // The file gives only /CA, the normal caption. The other two appearances fall back to it when
    // they have no text of their own.
    EXPECT_EQ(Caption(0) + " " + Caption(1) + " " + Caption(2), "Send Send Send");
    QVTAction action = nullptr;
    ASSERT_EQ(Failure(QVTPushButtonFieldGetAction(send, &action)), "");
    // This handle is kept to the end of the test, because the action is given to "clear" after
    // "send" has lost it.
    Owned submit(action);
    int type = -1;
    ASSERT_EQ(Failure(QVTActionGetType(action, &type)), "");
    EXPECT_EQ(type, 10);
    // The cast gives null if the action is of another class, so the assertion below must come
    // before held is used.
    const auto held = boost::dynamic_pointer_cast<DAL::SubmitFormAction>(QVT::Cast<QVT::Action>(action).m_Action);
    ASSERT_TRUE(held);
    EXPECT_EQ(Narrow(held->GetURL()), "http://127.0.0.1:9/submit");
    // Format 1 is HTML, which the 4 in the action's /Flags asks for.
    EXPECT_EQ(static_cast<int>(held->GetFormat()), 1);

    // A new normal caption leaves the old one to rollover and down.
    ASSERT_EQ(Failure(QVTPushButtonFieldSetCaption(send, 0, L"Go")), "");
    // Without a copy of the old text, rollover and down would now fall back to "Go". The old
    // caption is therefore stored for each of them, which the saved /RC confirms.
    EXPECT_EQ(Caption(0) + " " + Caption(1) + " " + Caption(2), "Go Send Send");
    ASSERT_EQ(Failure(QVTPushButtonFieldSetCaption(send, 2, L"")), "");
    // An empty caption is stored as such and doesn't fall back to the normal one; it is saved as
    // an empty /AC.
    EXPECT_EQ(Caption(2), "");

    // Removing the action, and actions over an empty include list copied
    // with their meaning.
    ASSERT_EQ(Failure(QVTPushButtonFieldSetAction(send, nullptr)), "");
    // The variable still holds the old handle, so the null expected next must be written by this
    // call.
    ASSERT_EQ(Failure(QVTPushButtonFieldGetAction(send, &action)), "");
    EXPECT_EQ(action, nullptr);
    // Removing an action that is no longer there succeeds as well.
    ASSERT_EQ(Failure(QVTPushButtonFieldSetAction(send, nullptr)), "");
    std::string saved = SaveCopy(m_Doc.get(), "no-action.pdf");
    const std::string object = FieldObject(saved, "send");
    // The blank after /A keeps the search from matching longer keys such as /AC.
    EXPECT_EQ(object.find("/A "), std::string::npos) << object;
    EXPECT_NE(object.find("/RC (Send)"), std::string::npos) << object;
    EXPECT_NE(object.find("/AC ()"), std::string::npos) << object;

    ASSERT_EQ(Failure(QVTPushButtonFieldGetAction(m_Clear.get(), &action)), "");
    Owned reset(action);
    // The reset action belongs to "clear" and is set on "send", while "clear" has its own.
    ASSERT_EQ(Failure(QVTPushButtonFieldSetAction(send, action)), "");
    ASSERT_EQ(Failure(QVTPushButtonFieldGetAction(send, &action)), "");
    Owned copied(action);
    ASSERT_EQ(Failure(QVTActionGetType(action, &type)), "");
    EXPECT_EQ(type, 11);
    // The two buttons end up with exchanged actions: "clear" gets the submit action that "send"
    // started with.
    ASSERT_EQ(Failure(QVTPushButtonFieldSetAction(m_Clear.get(), submit.get())), "");
    saved = SaveCopy(m_Doc.get(), "copied.pdf");
    EXPECT_TRUE(QpdfAccepts(saved));
    const std::string sent = FieldObject(saved, "send"), cleared = FieldObject(saved, "clear");
    // In PDF, an action without /Fields applies to the whole form. The empty array must be written
    // out, or the copied actions would change their meaning.
    EXPECT_NE(sent.find("/Fields [ ]"), std::string::npos) << sent;
    EXPECT_NE(sent.find("/S /ResetForm"), std::string::npos) << sent;
    EXPECT_NE(cleared.find("/Fields [ ]"), std::string::npos) << cleared;
    EXPECT_NE(cleared.find("/S /SubmitForm"), std::string::npos) << cleared;
}

// The page after the edits, drawn by pdftoppm and by us: the combo's new
// text and the list's highlighted rows, within 1 % of pixels off by more
// than 2.
TEST_F(QvtChoiceFields, EditedPageBesidePdftoppm)
{
    // No option has this text, so it is stored as free text, which the Edit flag allows.
    ASSERT_EQ(Failure(QVTComboBoxFieldSetSelection(m_Country.get(), -1, L"Atlantis")), "");
    const int rows[] = {1, 2};
    ASSERT_EQ(Failure(QVTListBoxFieldSetSelection(m_Langs.get(), rows, 2)), "");
    const std::string saved = SaveCopy(m_Doc.get(), "edited.pdf");
    EXPECT_TRUE(QpdfAccepts(saved));
    // Four pixels a point.
    const int scale = 4, width = 200 * scale, height = 150 * scale;
    // At 72 * 4 = 288 dots per inch, the page of 200 x 150 points becomes 800 x 600 pixels. With
    // -singlefile the output has no page number in its name, so it is peer.ppm.
    Shell("pdftoppm -r " + std::to_string(72 * scale) + " -singlefile " + Quote(saved) + " " + Quote(Scratch("peer")));
    const Image peer = ReadPpm(Scratch("peer.ppm"));
    // ReadPpm gives an empty image if the file can't be read, and this assertion stops the test
    // before its pixels are used.
    ASSERT_EQ(peer.width, width);
    ASSERT_EQ(peer.height, height);

    // Our drawing is made from the saved file, so both renderers work from the same input.
    Owned reopened = Open(saved);
    QVTPage page = nullptr;
    ASSERT_EQ(Failure(QVTDocGetPages(reopened.get(), 1, 1, &page)), "");
    Owned ownedPage(page);
    QVTBitmap bitmap = nullptr;
    ASSERT_EQ(Failure(QVTPageRender(page, width, height, 1, 2, nullptr, 0, 0, 200, 150, 0, 0, 200, 150, 0, 0, 1,
                                    &bitmap, nullptr, nullptr)),
              "");
    const Image ours = TakeImage(bitmap);
    // With equal lengths and rows without padding, one index can walk through both images.
    ASSERT_EQ(ours.bytes.size(), peer.bytes.size());
    std::size_t off = 0;
    for (std::size_t i = 0; i < ours.bytes.size(); i += 3) {
        for (std::size_t c = 0; c < 3; ++c)
            if (std::abs(int(static_cast<unsigned char>(ours.bytes[i + c])) -
                         int(static_cast<unsigned char>(peer.bytes[i + c]))) > 2) {
                // Leaving the loop at the first differing component counts a pixel once, however
                // many of its components are off.
                ++off;
                break;
            }
    }
    // Multiplying avoids a fraction: of 480000 pixels, at most 4800 may be off.
    EXPECT_LE(off * 100, ours.bytes.size() / 3) << off;

    // In the peer's picture rows b and c of the list are lit as we draw them,
    // row a and the space below are white; pdftotext reads the combo's text.
    const std::string white = peer.At(100 * scale, 95 * scale, 3);
    // Image rows count from the top, so 95 points down is y = 55 on the page, inside the list box
    // (40 to 100) but below its last option. The column, 100 points, lies near the right edge of
    // the box.
    EXPECT_EQ(white, std::string(3, '\xFF'));
    EXPECT_EQ(peer.At(100 * scale, 56 * scale, 3), white);
    // These heights fall in the rows of b and c. Beyond being lit, the pixels must equal ours
    // exactly, without the tolerance used above.
    for (const int y : {69, 81}) {
        EXPECT_NE(peer.At(100 * scale, y * scale, 3), white) << y;
        EXPECT_EQ(peer.At(100 * scale, y * scale, 3), ours.At(100 * scale, y * scale, 3)) << y;
    }
    const std::vector<std::string> texts = PageTexts(saved);
    // The list of texts must not be empty before its first entry is read.
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts[0].find("Atlantis"), std::string::npos) << texts[0];
}

} // namespace
