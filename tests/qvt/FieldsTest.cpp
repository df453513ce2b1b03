// The functions over any field handle and over text boxes, through the public
// header, on a form of every kind on a page with /UserUnit 2; what we save is
// read back by qpdf, mutool and pdftoppm.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <regex>
#include <vector>

#include "BitmapTestSupport.h"
#include "PageTestSupport.h"

namespace QVT_UNITY_ID {

using namespace QvtTest;

// The C linkage keeps this declaration tied to the unmangled symbol although it stands inside a
// C++ namespace.
extern "C" int QvtFieldsHeaderCheckRun(void);

namespace {

// The form: a text field "street" under "form" (which carries Required), a
// check box, a radio group of two, a combo box, a list box, an unsigned
// signature field and a push button, on one page of user unit 2.
std::string FormFixture()
{
    // Each widget dictionary below starts with these entries, so field and annotation are one
    // object, bound to page object 3.
    const std::string w = "/Type /Annot /Subtype /Widget /P 3 0 R ";
    // The numbers on the left must agree with the references inside the dictionaries. /Annots
    // lists eight widgets but /Fields lists seven roots, because "street" is reached through
    // object 6 and the two radio buttons through object 13. The deletion test counts on these
    // totals.
    return PdfOf(
        {
            {1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 5 0 R >>"},
            {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
            {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /UserUnit 2"
                " /Annots [11 0 R 12 0 R 14 0 R 15 0 R 16 0 R 17 0 R 18 0 R 19 0 R] >>"},
            {5, "<< /Fields [6 0 R 12 0 R 13 0 R 16 0 R 17 0 R 18 0 R 19 0 R] /DA (/Helv 0 Tf 0 g)"
                " /DR << /Font << /Helv 40 0 R /F1 41 0 R >> >> >>"},
            {6, "<< /T (form) /Ff 2 /Kids [11 0 R] >>"},
            {11, "<< " + w + "/Parent 6 0 R /FT /Tx /T (street) /V (Main St) /DV (Elm St) /F 4"
                 " /Rect [100 700 300 720] /MK << /BC [0 0 1] /BG [1 1 1] >> >>"},
            {12, "<< " + w + "/FT /Btn /T (agree) /V /Yes /AS /Yes /AP << /N << /Yes 30 0 R /Off 30 0 R >> >>"
                 " /Rect [100 600 120 620] >>"},
            {13, "<< /FT /Btn /Ff 32768 /T (radios) /V /A /Kids [14 0 R 15 0 R] >>"},
            {14, "<< " + w + "/Parent 13 0 R /AS /A /AP << /N << /A 30 0 R /Off 30 0 R >> >> /Rect [100 560 120 580] >>"},
            {15, "<< " + w + "/Parent 13 0 R /AS /Off /AP << /N << /B 30 0 R /Off 30 0 R >> >> /Rect [130 560 150 580] >>"},
            {16, "<< " + w + "/FT /Ch /Ff 131072 /T (country) /Opt [[(fr) (France)] [(de) (Germany)]] /V (fr)"
                 " /Rect [100 500 300 520] >>"},
            {17, "<< " + w + "/FT /Ch /T (langs) /Opt [(a) (b) (c)] /V (a) /Rect [100 400 300 450] >>"},
            {18, "<< " + w + "/FT /Sig /T (signature) /Rect [100 300 300 340] >>"},
            {19, "<< " + w + "/FT /Btn /Ff 65536 /T (send) /Rect [100 200 200 230] >>"},
            {30, StreamObject("/Type /XObject /Subtype /Form /BBox [0 0 20 20]", "")},
            {40, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
            {41, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>"},
        },
        "/Root 1 0 R");
}

// Opens the form afresh for each test and collects a handle for each widget under its field's full
// name. Tests change the document through F() and then check the result twice: through the
// getters, and in a copy written by Save() that outside tools read.
class QvtFields : public PageTest {
protected:
    // A fatal assertion here leaves SetUp early, so each handle is given to an owner before the
    // next call that can fail.
    void SetUp() override
    {
        PageTest::SetUp();
        m_Doc = Open(WriteScratch("form.pdf", FormFixture()), nullptr, 0);
        QVTMemory memory = nullptr;
        ASSERT_EQ(Failure(QVTDocGetAllFields(m_Doc.get(), &memory)), "");
        // This owner covers the memory block alone; the handles stored in it get owners of their
        // own in the loop and outlive the block.
        Owned list(memory);
        const unsigned char* bytes = nullptr;
        int length = 0;
        QVTMemGetBytes(memory, &bytes);
        QVTMemGetLen(memory, &length);
        const QVTField* handles = reinterpret_cast<const QVTField*>(bytes);
        // The length is in bytes, so it is divided by the handle size: 64 bytes of 8-byte handles
        // are 8 handles. The cast keeps the comparison with the signed index signed.
        for (int i = 0; i < length / static_cast<int>(sizeof(QVTField)); ++i) {
            m_Handles.emplace_back(handles[i]);
            QVTString name = nullptr;
            ASSERT_EQ(Failure(QVTFieldGetName(handles[i], &name)), "");
            // The two radio buttons share the full name "radios", and emplace leaves an existing
            // key alone, so the map keeps the first button while m_Handles owns both.
            m_Fields.emplace(TakeText(name), handles[i]);
        }
    }
    // Undoes SetUp backwards: first the plain copies, then the handles, then the document they
    // came from, and the base class last because it was set up first.
    void TearDown() override
    {
        m_Fields.clear();
        m_Handles.clear();
        m_Doc.reset();
        PageTest::TearDown();
    }

    // The first widget of the field of that full name.
    QVTField F(const std::wstring& name) { return m_Fields.at(name); }
    // Pages count from 1, as in the number that QVTFieldGetPageNo gives for this page. Several
    // tests pass this handle where a field is wanted, to provoke a failed cast.
    QVTPage Page() { return PageOf(m_Doc.get(), 1); }

    // Writes the document as it stands at the moment of the call. A test that saves more than once
    // passes another name for the further copies, so that one result does not take the place of
    // another.
    std::string Save(const std::string& name = "out.pdf") { return SaveCopy(m_Doc.get(), name); }

    Owned m_Doc;
    // Owns the handles; the values in m_Fields are copies that stay usable while these live.
    std::vector<Owned> m_Handles;
    // Keyed by the name read in SetUp. Renaming a field later does not move its entry, so
    // F(L"send") still finds the field after it is called "submit".
    std::map<std::wstring, QVTField> m_Fields;
};

// Cuts each wide character to one char, so it suits ASCII text only, such as field names, numbers
// and exception messages.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Code and data values of a call, "ok" for success: "2", "2 5", "3008 11".
std::string Outcome(QVTError error)
{
    // The type is written with its namespace because the function of the same name hides it here.
    const QvtTest::Outcome taken = Take(error);
    if (!taken.code)
        return "ok";
    // Builds the text from the code and then each data value after a blank. A value of "<null>" is
    // dropped, so an error whose data are all null reads as the bare code, while code 2 with data
    // 1 and 2 reads "2 1 2".
    std::string text = std::to_string(taken.code);
    for (const std::wstring& data : taken.data)
        if (data != L"<null>")
            text += " " + Narrow(data);
    return text;
}

// The block of qpdf's acroform JSON for the field of that full name.
std::string AcroformField(const std::string& path, const std::string& fullName)
{
    const std::string json = Shell("qpdf --json --json-key=acroform " + Quote(path));
    // Both quotes belong to the searched text, so asking for "street" does not match
    // "form.street".
    const std::size_t at = json.find("\"fullname\": \"" + fullName + "\"");
    // An unknown name gives an empty block, in which a search for any entry fails. Tests also use
    // this to see whether a field exists.
    if (at == std::string::npos)
        return "";
    // Relies on qpdf's indentation: a brace after exactly six blanks opens or closes one field's
    // block. Searching back from the name and then forward finds the two ends, and deeper nested
    // braces are passed over because they stand after more blanks.
    const std::size_t begin = json.rfind("\n      {", at);
    const std::size_t end = json.find("\n      }", at);
    return json.substr(begin, end - begin);
}

// The object number of an entry of that block: "object" (the field),
// "parent".
std::string ObjectOf(const std::string& block, const std::string& key)
{
    std::smatch found;
    // Eight blanks are one level inside the block, so a key of the same name nested deeper does
    // not match. Without a match the result is empty; with one it is the bare number, "11" for "11
    // 0 R".
    return std::regex_search(block, found, std::regex("\n        \"" + key + "\": \"([0-9]+) 0 R\""))
               ? found[1].str()
               : "";
}

// The dictionary of the field of that full name as qpdf shows it.
std::string FieldObject(const std::string& path, const std::string& fullName)
{
    // Goes from the name to the object number and from there to the dictionary, so that tests can
    // see the entries as written, where the JSON block shows values that qpdf has resolved.
    return QpdfObject(path, ObjectOf(AcroformField(path, fullName), "object"));
}

// The number of references in an array as mutool shows it.
int References(const std::string& array)
{
    int count = 0;
    // Each reference ends in " R", so "[ 6 0 R 12 0 R ]" gives 2. Going on from at + 1 keeps the
    // search from finding the same place again.
    for (std::size_t at = array.find(" R"); at != std::string::npos; at = array.find(" R", at + 1))
        ++count;
    return count;
}

TEST_F(QvtFields, HeaderDeclaresCFunctions)
{
    EXPECT_EQ(QvtFieldsHeaderCheckRun(), 0);
}

TEST_F(QvtFields, KindsAndPages)
{
    // The seven names cover each kind once. The check box, the radio group and the push button are
    // all /FT /Btn and differ in /Ff alone (none, 32768, 65536), just as the combo box differs
    // from the list box by 131072.
    const std::map<std::wstring, int> kinds = {{L"form.street", 0}, {L"country", 1}, {L"langs", 2}, {L"agree", 3},
                                               {L"radios", 4},      {L"send", 5},    {L"signature", 6}};
    for (const auto& kind : kinds) {
        // Starting from -1, which is no valid kind or page number, shows that the call really
        // wrote its output.
        int type = -1, number = -1;
        ASSERT_EQ(Failure(QVTFieldGetType(F(kind.first), &type)), "") << Narrow(kind.first);
        EXPECT_EQ(type, kind.second) << Narrow(kind.first);
        ASSERT_EQ(Failure(QVTFieldGetPageNo(F(kind.first), &number)), "");
        EXPECT_EQ(number, 1);
    }
    // Every call a new page handle, valid on its own.
    QVTPage first = nullptr, second = nullptr;
    ASSERT_EQ(Failure(QVTFieldGetPage(F(L"agree"), &first)), "");
    ASSERT_EQ(Failure(QVTFieldGetPage(F(L"agree"), &second)), "");
    // Two owners, because the two calls gave two handles that must be closed separately although
    // they stand for the same page.
    Owned a(first), b(second);
    EXPECT_NE(first, second);
    double l, bottom, r, t;
    ASSERT_EQ(Failure(QVTPageGetMediaBox(second, &l, &bottom, &r, &t)), "");
    // The media box is 612 wide in user space; with /UserUnit 2 the interface reports 612 * 2 =
    // 1224.
    EXPECT_EQ(r, 1224);

    // An entry made by the function names it.
    int type = -1;
    // A page handle is a valid handle of the wrong family, so the call fails with a cast error,
    // and the check at the end of the test shows that the output kept its -1.
    QVTError error = QVTFieldGetPageNo(Page(), &type);
    EXPECT_EQ(Code(error), BadCast);
    // Code() and Function() read the error without closing it, so it has to be closed by hand
    // here, unlike errors that pass through Failure() or Take().
    QVTCloseHandle(error);
    error = QVTFieldGetPageNo(F(L"agree"), nullptr);
    EXPECT_NE(Function(error).find(L"QVTFieldGetPageNo"), std::wstring::npos);
    QVTCloseHandle(error);
    EXPECT_EQ(type, -1);
}

// Argument errors of every function: null handles and outputs first, in
// parameter order, then the family, then each range where its check stands.
TEST_F(QvtFields, ArgumentErrors)
{
    const QVTField street = F(L"form.street");
    const QVTField agree = F(L"agree");
    const QVTPage page = Page();
    double d;
    int i;
    QVTBool flag;
    QVTString text;
    QVTMemory memory;
    QVTBitmap bitmap;
    QVTPDFFont font;
    // The first number of a dash pattern is the phase and the rest are dash and gap lengths, so
    // this one is valid; the cases that use it fail through their count alone.
    const double dashes[] = {0, 3};
    const double nan = std::nan("");
    // A high surrogate without its partner cannot be turned into valid UTF-16, so the setters that
    // take this text must refuse it with code 1006.
    const wchar_t surrogate[] = {L'a', 0xD800, 0};
    // The null stands second: with a count of 2 the error's data is its index 1, whereas with a
    // count of 0 the data is the count itself.
    const QVTField none[] = {street, nullptr};
    // Each row is a call that must fail and the Outcome() text it must give. The rows share the
    // outputs declared above and run in order on one document, so a row that succeeded could
    // disturb the ones after it.
    const struct {
        // Kept as a closure so that the call runs inside the loop, after the outputs were cleared.
        // The captures are references, which is how the outputs' addresses reach the function.
        // Some rows pass two wrong arguments to fix the order of the checks: a page handle with
        // border width -0.5 gives "2 -0.5", so the range comes first there, while a page handle
        // with quadding 3 gives the cast error, so the family comes first there.
        std::function<QVTError()> call;
        // For functions with several outputs the data has one mark per pointer, 1 for null: "2 0 0
        // 1 0" means the third of four. A rotation is brought into the range from 0 to 359 before
        // it is checked, so -45 is reported as 315. The 25000 by 25000 bitmap at four bytes a
        // pixel would take 2,500,000,000 bytes, more than a signed 32-bit int holds.
        std::string expected;
    } cases[] = {
        {[&] { return QVTDeleteFields(nullptr, 0); }, "2"},
        {[&] { return QVTDeleteFields(none, 0); }, "2 0"},
        {[&] { return QVTDeleteFields(none, 2); }, "2 1"},
        {[&] { return QVTFieldGetType(nullptr, nullptr); }, "2"},
        {[&] { return QVTFieldGetType(page, &i); }, "4001 std::bad_cast"},
        {[&] { return QVTFieldGetPage(street, nullptr); }, "2"},
        {[&] { return QVTFieldGetPageNo(page, &i); }, "4001 std::bad_cast"},
        {[&] { return QVTFieldGetName(street, nullptr); }, "2"},
        {[&] { return QVTFieldGetPartialName(page, &text); }, "4001 std::bad_cast"},
        {[&] { return QVTFieldSetPartialName(street, nullptr); }, "2"},
        {[&] { return QVTFieldSetPartialName(street, L"a.b"); }, "3008"},
        {[&] { return QVTFieldSetPartialName(street, L""); }, "3008"},
        {[&] { return QVTFieldSetPartialName(street, surrogate); }, "1006"},
        {[&] { return QVTFieldGetAltName(street, nullptr); }, "2"},
        {[&] { return QVTFieldSetAltName(page, L"x"); }, "4001 std::bad_cast"},
        {[&] { return QVTFieldGetMappingName(nullptr, &text); }, "2"},
        {[&] { return QVTFieldSetMappingName(street, nullptr); }, "2"},
        {[&] { return QVTFieldGetRect(street, &d, &d, nullptr, &d); }, "2 0 0 1 0"},
        {[&] { return QVTFieldSetRect(street, 5, 0, 5, 9); }, "3008"},
        {[&] { return QVTFieldSetRect(street, nan, 0, 5, 9); }, "2 nan 0 5 9"},
        {[&] { return QVTFieldGetRotation(street, nullptr); }, "2"},
        {[&] { return QVTFieldSetRotation(street, 45); }, "1001 45"},
        {[&] { return QVTFieldSetRotation(street, -45); }, "1001 315"},
        {[&] { return QVTFieldGetFlag(street, 3, nullptr); }, "2"},
        {[&] { return QVTFieldGetFlag(page, 3, &flag); }, "4001 std::bad_cast"},
        {[&] { return QVTFieldGetFlag(street, 0, &flag); }, "2 0"},
        {[&] { return QVTFieldGetFlag(street, 3, &flag); }, "2 3"},
        {[&] { return QVTFieldGetFlag(street, 0x10000, &flag); }, "2 65536"},
        {[&] { return QVTFieldSetFlag(street, -1, 1); }, "2 -1"},
        {[&] { return QVTFieldGetFlag(agree, QVT_FIELD_FLAG_MULTILINE, &flag); }, "3008 5"},
        {[&] { return QVTFieldGetFlag(F(L"radios"), QVT_FIELD_FLAG_RICH_TEXT, &flag); }, "3008 11"},
        {[&] { return QVTFieldSetFlag(street, QVT_FIELD_FLAG_RADIOS_IN_UNISON, 1); }, "3008 4"},
        {[&] { return QVTFieldGetTextQuadding(street, nullptr); }, "2"},
        {[&] { return QVTFieldSetTextQuadding(street, 3); }, "2 3"},
        {[&] { return QVTFieldSetTextQuadding(street, -1); }, "2 -1"},
        {[&] { return QVTFieldSetTextQuadding(page, 3); }, "4001 std::bad_cast"},
        {[&] { return QVTFieldGetPDFFont(street, nullptr); }, "2"},
        {[&] { return QVTFieldSetPDFFont(street, nullptr); }, "2"},
        {[&] { return QVTFieldSetPDFFont(street, page); }, "4001 std::bad_cast"},
        {[&] { return QVTFieldGetFontSize(street, nullptr); }, "2"},
        {[&] { return QVTFieldSetFontSize(street, 0); }, "3008 0"},
        {[&] { return QVTFieldSetFontSize(street, -3); }, "3008 -3"},
        {[&] { return QVTFieldSetFontSize(street, nan); }, "2 nan"},
        {[&] { return QVTFieldGetFontColor(street, &d, nullptr, &d); }, "2 0 1 0"},
        {[&] { return QVTFieldSetFontColor(street, 0, nan, 0); }, "2 1"},
        {[&] { return QVTFieldGetBorderStyle(street, nullptr); }, "2"},
        {[&] { return QVTFieldSetBorderStyle(street, 5); }, "2 5"},
        {[&] { return QVTFieldSetBorderStyle(page, 7); }, "4001 std::bad_cast"},
        {[&] { return QVTFieldGetBorderColor(street, nullptr, &d, &d, &flag); }, "2 1 0 0 0"},
        {[&] { return QVTFieldSetBorderColor(street, 0, 0, HUGE_VAL, 0); }, "2 2"},
        {[&] { return QVTFieldGetBorderWidth(street, nullptr); }, "2"},
        {[&] { return QVTFieldSetBorderWidth(page, -0.5); }, "2 -0.5"},
        {[&] { return QVTFieldSetBorderWidth(street, nan); }, "2 nan"},
        {[&] { return QVTFieldGetBorderDashPattern(street, nullptr); }, "2"},
        {[&] { return QVTFieldSetBorderDashPattern(street, nullptr, 2); }, "2 1 2"},
        {[&] { return QVTFieldSetBorderDashPattern(street, dashes, 0); }, "2 0 0"},
        {[&] { return QVTFieldSetBorderDashPattern(street, dashes, -1); }, "2 0 -1"},
        {[&] {
             // The phase of 1 is in page units, which are half as large as user-space units here,
             // so the error reports 1 / 2 = 0.5. A phase other than 0 is refused as an illegal
             // state of the pattern, with code 3010 and not as a bad argument.
             const double values[] = {1, 3};
             return QVTFieldSetBorderDashPattern(street, values, 2);
         },
         "3010 0.5"},
        {[&] {
             // Phase and first dash are valid; the negative length is reported by its index in the
             // whole array, phase included, hence 2.
             const double values[] = {0, 2, -1};
             return QVTFieldSetBorderDashPattern(street, values, 3);
         },
         "2 2"},
        {[&] {
             // A NaN is refused by index as well, here in the phase at index 0, before the phase
             // is compared with 0.
             const double values[] = {nan, 2};
             return QVTFieldSetBorderDashPattern(street, values, 2);
         },
         "2 0"},
        {[&] {
             // No single value is out of range, but dashes that are all 0 make no pattern. The
             // data is 3, the number of values, which cannot be mistaken for an index since those
             // end at 2.
             const double values[] = {0, 0, 0};
             return QVTFieldSetBorderDashPattern(street, values, 3);
         },
         "2 3"},
        {[&] { return QVTFieldGetBGColor(street, &d, nullptr, &d, &flag); }, "2 0 1 0 0"},
        {[&] { return QVTFieldSetBGColor(page, 0, 0, 0, 1); }, "4001 std::bad_cast"},
        {[&] { return QVTFieldHasValue(street, nullptr); }, "2"},
        {[&] { return QVTFieldReset(page); }, "4001 std::bad_cast"},
        {[&] { return QVTFieldRender(page, 0, 20, 1, 2, nullptr, 0, 0, 1, 1, 0, 0, 0, &bitmap); }, "2 0 20"},
        {[&] { return QVTFieldRender(street, 10, 10, 1, 2, nullptr, 0, 0, 1, 1, 0, 0, 0, nullptr); }, "2"},
        {[&] { return QVTFieldRender(page, 10, 10, 1, 2, nullptr, 0, 0, 1, 1, 0, 0, 0, &bitmap); },
         "4001 std::bad_cast"},
        {[&] { return QVTFieldRender(street, 10, 10, 0, 2, nullptr, 0, 0, 1, 1, 0, 0, 0, &bitmap); }, "2 2"},
        {[&] { return QVTFieldRender(street, 10, 10, 1, 1, nullptr, 0, 0, 1, 1, 0, 0, 0, &bitmap); }, "2 1"},
        {[&] { return QVTFieldRender(street, 10, 10, 2, 0, nullptr, 0, 0, 1, 1, 0, 3, 0, &bitmap); }, "2 2"},
        {[&] { return QVTFieldRender(street, 10, 10, 1, 2, nullptr, 0, 0, 1, 1, 0, 3, 0, &bitmap); }, "2 3"},
        {[&] { return QVTFieldRender(street, 10, 10, 1, 2, nullptr, 0, 0, 1, 1, -45, 0, 0, &bitmap); },
         "1001 315"},
        {[&] { return QVTFieldRender(street, 100000, 100000, 1, 2, nullptr, 0, 0, 1, 1, 0, 0, 0, &bitmap); },
         "2 100000 100000"},
        {[&] { return QVTFieldRender(street, 25000, 25000, 4, 2, nullptr, 0, 0, 1, 1, 0, 0, 0, &bitmap); },
         "2 25000 25000"},
        {[&] {
             // The background has three components for this bitmap format; a NaN among them is
             // reported by its index, 1.
             const double background[] = {1, nan, 0};
             return QVTFieldRender(street, 10, 10, 1, 2, background, 0, 0, 1, 1, 0, 0, 0, &bitmap);
         },
         "2 1"},
        {[&] {
             // A finite component above 1 is refused with its value as data. Render does not
             // clamp, unlike QVTFieldSetFontColor, which turns 2 into 1.
             const double background[] = {1.5, 0, 0};
             return QVTFieldRender(street, 10, 10, 1, 2, background, 0, 0, 1, 1, 0, 0, 0, &bitmap);
         },
         "3008 1.5"},
        {[&] { return QVTFieldRender(street, 10, 10, 1, 2, nullptr, 5, 0, 5, 1, 0, 0, 0, &bitmap); }, "3008"},
        {[&] { return QVTTextBoxFieldGetText(street, nullptr); }, "2"},
        {[&] { return QVTTextBoxFieldGetText(agree, &text); }, "4001 std::bad_cast"},
        {[&] { return QVTTextBoxFieldSetText(street, nullptr); }, "2"},
        {[&] { return QVTTextBoxFieldSetText(street, surrogate); }, "1006"},
        {[&] { return QVTTextBoxFieldGetDefaultText(page, &text); }, "4001 std::bad_cast"},
        {[&] { return QVTTextBoxFieldSetDefaultText(agree, L"x"); }, "4001 std::bad_cast"},
        {[&] { return QVTTextBoxFieldGetMaxLen(street, nullptr); }, "2"},
        {[&] { return QVTTextBoxFieldSetMaxLen(page, -1); }, "2"},
        {[&] { return QVTTextBoxFieldSetMaxLen(F(L"country"), 4); }, "4001 std::bad_cast"},
    };
    for (const auto& c : cases) {
        // Cleared before each call, so that the check below shows that a failed call hands out
        // nothing the caller would have to close.
        text = nullptr, memory = nullptr, bitmap = nullptr, font = nullptr;
        // The comparison covers the expected length only, because the text after a cast error's
        // name may go on.
        const std::string outcome = Outcome(c.call());
        // std::bad_cast carries the exception's message as its data.
        EXPECT_EQ(outcome.substr(0, c.expected.size()), c.expected);
        // Closes the gap left by comparing a prefix: without it "2" would also accept "2 5". Cast
        // errors are exempt for the reason above.
        EXPECT_TRUE(outcome.size() == c.expected.size() || c.expected.find("bad_cast") != std::string::npos)
            << outcome;
        EXPECT_TRUE(!text && !memory && !bitmap && !font) << c.expected;
    }
    // Nothing above changed the field.
    ASSERT_EQ(Failure(QVTFieldGetRotation(street, &i)), "");
    // The rows tried rotations of 45 and -45 on this field, so 0 shows that a refused setter wrote
    // nothing.
    EXPECT_EQ(i, 0);
    ASSERT_EQ(Failure(QVTTextBoxFieldGetText(street, &text)), "");
    EXPECT_EQ(TakeText(text), L"Main St");
    ASSERT_EQ(Failure(QVTFieldGetPartialName(street, &text)), "");
    EXPECT_EQ(TakeText(text), L"street");
}

TEST_F(QvtFields, NamesAsQpdfReadsThem)
{
    const QVTField street = F(L"form.street");
    QVTString text = nullptr;
    ASSERT_EQ(Failure(QVTFieldGetPartialName(street, &text)), "");
    EXPECT_EQ(TakeText(text), L"street");
    ASSERT_EQ(Failure(QVTFieldGetAltName(street, &text)), "");
    // The field has no alternate name, and the getter succeeds with a null string instead of
    // failing or giving an empty one.
    EXPECT_EQ(text, nullptr);
    ASSERT_EQ(Failure(QVTFieldGetMappingName(street, &text)), "");
    // Without a mapping name of its own the field reports its full name, unlike the alternate
    // name, which has no such fallback.
    EXPECT_EQ(TakeText(text), L"form.street");
    // The full name as mapping name writes no /TM.
    ASSERT_EQ(Failure(QVTFieldSetMappingName(street, L"form.street")), "");
    std::string saved = Save("mapping.pdf");
    EXPECT_EQ(FieldObject(saved, "form.street").find("/TM"), std::string::npos);
    // qpdf falls back to the full name in the same way. Finding this entry also proves that the
    // field is in the saved file, which the absence of /TM alone would not.
    EXPECT_NE(AcroformField(saved, "form.street").find("\"mappingname\": \"form.street\""), std::string::npos);

    // The character lies beyond the BMP and is one wchar_t here but two units in UTF-16, so
    // reading it back shows that the pair is split and joined correctly.
    const wchar_t smiley[] = {L'S', 0x1F600, 0};
    ASSERT_EQ(Failure(QVTFieldSetAltName(street, L"Street name")), "");
    ASSERT_EQ(Failure(QVTFieldSetMappingName(F(L"agree"), smiley)), "");
    ASSERT_EQ(Failure(QVTFieldSetPartialName(F(L"send"), L"submit")), "");
    ASSERT_EQ(Failure(QVTFieldGetMappingName(F(L"agree"), &text)), "");
    EXPECT_EQ(TakeText(text), smiley);
    saved = Save();
    const std::string field = AcroformField(saved, "form.street");
    EXPECT_NE(field.find("\"partialname\": \"street\""), std::string::npos) << field;
    EXPECT_NE(field.find("\"alternativename\": \"Street name\""), std::string::npos) << field;
    // A non-empty block under the new name is proof enough of the renaming, since an unknown name
    // gives an empty one.
    EXPECT_NE(AcroformField(saved, "submit"), "");

    // An empty alternate name reads as none.
    ASSERT_EQ(Failure(QVTFieldSetAltName(street, L"")), "");
    ASSERT_EQ(Failure(QVTFieldGetAltName(street, &text)), "");
    EXPECT_EQ(text, nullptr);
}

TEST_F(QvtFields, GeometryInPageUnits)
{
    const QVTField street = F(L"form.street");
    const QVTField send = F(L"send");
    double l = 0, b = 0, r = 0, t = 0;
    ASSERT_EQ(Failure(QVTFieldGetRect(street, &l, &b, &r, &t)), "");
    // Every number of /Rect [100 700 300 720] is doubled by the user unit.
    EXPECT_EQ(std::vector<double>({l, b, r, t}), std::vector<double>({200, 1400, 600, 1440}));
    // The corners come in reverse order and in page units. They must be sorted and halved, so the
    // file holds [0 0 50 25], which the end of the test checks.
    ASSERT_EQ(Failure(QVTFieldSetRect(send, 100, 50, 0, 0)), "");

    ASSERT_EQ(Failure(QVTFieldSetBorderWidth(street, 4)), "");
    double width = 0;
    ASSERT_EQ(Failure(QVTFieldGetBorderWidth(street, &width)), "");
    EXPECT_EQ(width, 4);
    // Phase 0, dash 6 and gap 2 in page units. The phase is not part of the saved /D array, which
    // holds the halved lengths [3 1].
    const double dashes[] = {0, 6, 2};
    ASSERT_EQ(Failure(QVTFieldSetBorderDashPattern(street, dashes, 3)), "");
    QVTMemory memory = nullptr;
    ASSERT_EQ(Failure(QVTFieldGetBorderDashPattern(street, &memory)), "");
    const std::string bytes = TakeBytes(memory);
    // Three doubles of 8 bytes each: the getter gives the phase back together with the lengths.
    ASSERT_EQ(bytes.size(), 24u);
    double read[3];
    // Copied instead of cast, since the characters of a string need not be aligned for double.
    std::memcpy(read, bytes.data(), 24);
    EXPECT_EQ(std::vector<double>(read, read + 3), std::vector<double>({0, 6, 2}));

    int rotation = -1;
    ASSERT_EQ(Failure(QVTFieldSetRotation(street, 90)), "");
    ASSERT_EQ(Failure(QVTFieldGetRotation(street, &rotation)), "");
    EXPECT_EQ(rotation, 90);
    // A negative quarter turn is accepted and read back as 360 - 90 = 270.
    ASSERT_EQ(Failure(QVTFieldSetRotation(F(L"agree"), -90)), "");
    ASSERT_EQ(Failure(QVTFieldGetRotation(F(L"agree"), &rotation)), "");
    EXPECT_EQ(rotation, 270);

    const std::string saved = Save();
    EXPECT_TRUE(QpdfAccepts(saved));
    const std::string widget = FieldObject(saved, "form.street");
    // A width of 4 page units is 2 in user space.
    EXPECT_NE(widget.find("/W 2"), std::string::npos) << widget;
    EXPECT_NE(widget.find("/D [ 3 1 ]"), std::string::npos) << widget;
    // The interface and the file count the angle in opposite directions, so the 90 set above is
    // saved as 360 - 90 = 270, although the getter gives 90 again.
    EXPECT_NE(widget.find("/R 270"), std::string::npos) << widget;
    EXPECT_NE(FieldObject(saved, "send").find("/Rect [ 0 0 50 25 ]"), std::string::npos);
}

TEST_F(QvtFields, FlagsByKind)
{
    const QVTField street = F(L"form.street");
    const QVTField list = F(L"langs");
    const QVTField radio = F(L"radios");
    // Neither 0 nor 1, so that a getter which left the output alone would be noticed.
    QVTBool set = 7;
    // Required comes from the parent.
    ASSERT_EQ(Failure(QVTFieldGetFlag(street, QVT_FIELD_FLAG_REQUIRED, &set)), "");
    EXPECT_EQ(set, 1);
    // Any value other than 0 sets a flag; the 2 passed here must be read back as 1.
    ASSERT_EQ(Failure(QVTFieldSetFlag(street, QVT_FIELD_FLAG_READ_ONLY, 2)), "");
    ASSERT_EQ(Failure(QVTFieldGetFlag(street, QVT_FIELD_FLAG_READ_ONLY, &set)), "");
    EXPECT_EQ(set, 1);
    // Rich text and radios in unison share one bit, each for its own kind.
    ASSERT_EQ(Failure(QVTFieldSetFlag(street, QVT_FIELD_FLAG_RICH_TEXT, 1)), "");
    ASSERT_EQ(Failure(QVTFieldSetFlag(radio, QVT_FIELD_FLAG_RADIOS_IN_UNISON, 1)), "");
    ASSERT_EQ(Failure(QVTFieldSetFlag(list, QVT_FIELD_FLAG_DO_NOT_SPELL_CHECK, 1)), "");
    // Setting one flag of the list box must not switch on another.
    ASSERT_EQ(Failure(QVTFieldGetFlag(list, QVT_FIELD_FLAG_MULTI_SELECT, &set)), "");
    EXPECT_EQ(set, 0);

    const std::string saved = Save();
    // The sum is 33554432 for rich text, 2 for Required and 1 for read-only. The inherited 2 has
    // to be copied into the child's own /Ff when the first flag is set, because an own entry hides
    // the parent's.
    EXPECT_NE(AcroformField(saved, "form.street").find("\"fieldflags\": 33554435"), std::string::npos);
    // The parent keeps its bare 2: flags are written to the field that was asked for, where they
    // cannot affect others under the same parent.
    EXPECT_NE(QpdfObject(saved, ObjectOf(AcroformField(saved, "form.street"), "parent")).find("/Ff 2"), std::string::npos);
    // 33554432 for radios in unison plus the 32768 that makes the button field a radio group;
    // losing the latter would change its kind.
    EXPECT_NE(AcroformField(saved, "radios").find("\"fieldflags\": 33587200"), std::string::npos);
    // The list box had no /Ff, so the one new bit, 4194304, is the whole value.
    EXPECT_NE(AcroformField(saved, "langs").find("\"fieldflags\": 4194304"), std::string::npos);
}

TEST_F(QvtFields, TextAppearance)
{
    const QVTField street = F(L"form.street");
    double size = 0, red = -1, green = -1, blue = -1;
    ASSERT_EQ(Failure(QVTFieldGetFontSize(street, &size)), "");
    // The form's /DA gives size 0, which means automatic; the getter reports the size worked out
    // for the field and not the 0.
    EXPECT_EQ(size, 10);
    // A check box's automatic size is its mark's: the 20 by 20 box without
    // border colour.
    ASSERT_EQ(Failure(QVTFieldGetFontSize(F(L"agree"), &size)), "");
    EXPECT_EQ(size, 20);
    ASSERT_EQ(Failure(QVTFieldGetFontColor(street, &red, &green, &blue)), "");
    EXPECT_EQ(std::vector<double>({red, green, blue}), std::vector<double>({0, 0, 0}));
    ASSERT_EQ(Failure(QVTFieldSetFontSize(street, 14)), "");
    // Finite components outside 0 to 1 are clamped, 2 to 1 and -0.5 to 0, where a NaN would be
    // refused.
    ASSERT_EQ(Failure(QVTFieldSetFontColor(street, 2, -0.5, 0)), "");
    ASSERT_EQ(Failure(QVTFieldGetFontColor(street, &red, &green, &blue)), "");
    EXPECT_EQ(std::vector<double>({red, green, blue}), std::vector<double>({1, 0, 0}));
    int quadding = -1;
    ASSERT_EQ(Failure(QVTFieldSetTextQuadding(street, 2)), "");
    ASSERT_EQ(Failure(QVTFieldGetTextQuadding(street, &quadding)), "");
    EXPECT_EQ(quadding, 2);

    QVTPDFFont font = nullptr;
    ASSERT_EQ(Failure(QVTFieldGetPDFFont(street, &font)), "");
    // The getter gives a handle that the caller must close, so it gets an owner before the next
    // assertion can leave the test.
    Owned helvetica(font);
    QVTString name = nullptr;
    ASSERT_EQ(Failure(QVTPDFFontGetBaseName(font, &name)), "");
    EXPECT_EQ(TakeText(name), L"Helvetica");
    std::string saved = Save();
    // The font size is written as given, 14, and is not divided by the user unit as widths and
    // rectangles are. The string is left open at its end because the rest of the /DA does not
    // matter here.
    EXPECT_NE(FieldObject(saved, "form.street").find("/DA (/Helv 14 Tf 1 0 0 rg"), std::string::npos)
        << FieldObject(saved, "form.street");
    // Shows the content of the normal appearance, to prove that the setters rebuilt what is drawn
    // and did not merely change /DA.
    const std::string stream = Shell("mutool show -b " + Quote(saved) + " " +
                                     ObjectOf(AcroformField(saved, "form.street"), "object") + "/AP/N");
    EXPECT_NE(stream.find("14 Tf"), std::string::npos) << stream;

    // A font of no standard name takes the first free name: /F1 is the
    // form's Courier.
    QVTPDFFont dejavu = nullptr;
    // The test needs this font file to be installed at this path.
    ASSERT_EQ(Failure(QVTDocAddFontFromFile(m_Doc.get(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0,
                                            &dejavu)),
              "");
    Owned added(dejavu);
    ASSERT_EQ(Failure(QVTFieldSetPDFFont(street, dejavu)), "");
    QVTDocument raw = nullptr;
    ASSERT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &raw)), "");
    // Declared before the font's owner, so the font handle is closed first and its document after
    // it.
    Owned other(raw);
    QVTPDFFont foreign = nullptr;
    ASSERT_EQ(Failure(QVTDocAddFontFromFile(raw, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &foreign)), "");
    Owned foreignFont(foreign);
    // A font belongs to the document it was added to; one from another document is refused with
    // code 2 and no data.
    EXPECT_EQ(Outcome(QVTFieldSetPDFFont(street, foreign)), "2");
    saved = Save("font.pdf");
    // /F1 is taken by Courier, so the added font becomes /F2. Size and colour must survive the
    // change of font, and the refused foreign font must have left no trace.
    EXPECT_NE(FieldObject(saved, "form.street").find("/DA (/F2 14 Tf 1 0 0 rg"), std::string::npos);
    EXPECT_TRUE(QpdfAccepts(saved));
}

TEST_F(QvtFields, BorderAndBackground)
{
    const QVTField street = F(L"form.street");
    const QVTField list = F(L"langs");
    double r = -1, g = -1, b = -1;
    QVTBool none = 7;
    ASSERT_EQ(Failure(QVTFieldGetBorderColor(street, &r, &g, &b, &none)), "");
    // The last output says whether there is no colour, so 0 goes with the blue of /BC [0 0 1].
    EXPECT_EQ(std::vector<double>({r, g, b, double(none)}), std::vector<double>({0, 0, 1, 0}));
    ASSERT_EQ(Failure(QVTFieldGetBGColor(list, &r, &g, &b, &none)), "");
    // The list box has no /MK at all: the flag is 1 and the components are written as 0 instead of
    // being left as they were.
    EXPECT_EQ(std::vector<double>({r, g, b, double(none)}), std::vector<double>({0, 0, 0, 1}));
    // No colour ignores the components, NaN included.
    ASSERT_EQ(Failure(QVTFieldSetBorderColor(street, std::nan(""), 5, 5, 1)), "");
    // The final 0 means that there is a colour, so this sets a red background.
    ASSERT_EQ(Failure(QVTFieldSetBGColor(list, 1, 0, 0, 0)), "");
    ASSERT_EQ(Failure(QVTFieldGetBorderColor(street, &r, &g, &b, &none)), "");
    // The components read as 0 and not as the 5s passed in, since they were ignored and not
    // stored.
    EXPECT_EQ(std::vector<double>({r, g, b, double(none)}), std::vector<double>({0, 0, 0, 1}));

    int style = -1;
    ASSERT_EQ(Failure(QVTFieldGetBorderStyle(list, &style)), "");
    EXPECT_EQ(style, 0);
    ASSERT_EQ(Failure(QVTFieldSetBorderStyle(list, 1)), "");
    ASSERT_EQ(Failure(QVTFieldGetBorderStyle(list, &style)), "");
    EXPECT_EQ(style, 1);
    // A widget without border style: width 1 and dashes [3], in page units.
    double width = 0;
    ASSERT_EQ(Failure(QVTFieldGetBorderWidth(street, &width)), "");
    // The default width of 1 in user space is 2 in page units.
    EXPECT_EQ(width, 2);
    QVTMemory memory = nullptr;
    ASSERT_EQ(Failure(QVTFieldGetBorderDashPattern(street, &memory)), "");
    const std::string bytes = TakeBytes(memory);
    // Two doubles, the phase 0 and the default dash 3 * 2 = 6.
    ASSERT_EQ(bytes.size(), 16u);
    double read[2];
    std::memcpy(read, bytes.data(), 16);
    EXPECT_EQ(std::vector<double>(read, read + 2), std::vector<double>({0, 6}));
    // A width of 0 is valid, in contrast to the negative and NaN widths among the argument errors.
    ASSERT_EQ(Failure(QVTFieldSetBorderWidth(street, 0)), "");

    const std::string saved = Save();
    // No colour is saved as an empty array and not by dropping the entry.
    EXPECT_NE(FieldObject(saved, "form.street").find("/BC [ ]"), std::string::npos) << FieldObject(saved, "form.street");
    const std::string choice = FieldObject(saved, "langs");
    EXPECT_NE(choice.find("/BG [ 1 0 0 ]"), std::string::npos) << choice;
    // Style 1 is written as the dashed style, /S /D.
    EXPECT_NE(choice.find("/S /D"), std::string::npos) << choice;
    EXPECT_TRUE(QpdfAccepts(saved));
}

TEST_F(QvtFields, ValueResetAndTextBoxes)
{
    const QVTField street = F(L"form.street");
    QVTBool has = 7;
    ASSERT_EQ(Failure(QVTFieldHasValue(F(L"send"), &has)), "");
    // A push button keeps no value, so the call succeeds and says no instead of failing for that
    // kind.
    EXPECT_EQ(has, 0);
    ASSERT_EQ(Failure(QVTFieldHasValue(F(L"signature"), &has)), "");
    EXPECT_EQ(has, 0);
    ASSERT_EQ(Failure(QVTFieldHasValue(street, &has)), "");
    EXPECT_EQ(has, 1);

    int maxLen = -1;
    ASSERT_EQ(Failure(QVTTextBoxFieldGetMaxLen(street, &maxLen)), "");
    // A field without /MaxLen reports 0, which is therefore the value for no limit.
    EXPECT_EQ(maxLen, 0);
    ASSERT_EQ(Failure(QVTTextBoxFieldSetMaxLen(street, 5)), "");
    ASSERT_EQ(Failure(QVTTextBoxFieldGetMaxLen(street, &maxLen)), "");
    EXPECT_EQ(maxLen, 5);
    // Text beyond the limit is cut and not refused: seven characters with a limit of 5 leave
    // "abcde".
    ASSERT_EQ(Failure(QVTTextBoxFieldSetText(street, L"abcdefg")), "");
    QVTString text = nullptr;
    ASSERT_EQ(Failure(QVTTextBoxFieldGetText(street, &text)), "");
    EXPECT_EQ(TakeText(text), L"abcde");
    // The cut counts UTF-16 units: two characters beyond the BMP are four
    // (mathematical letters, which an installed face shows).
    ASSERT_EQ(Failure(QVTTextBoxFieldSetMaxLen(street, 4)), "");
    // Each letter is one wchar_t but two UTF-16 units, so the limit of 4 keeps two of the three
    // and does not split a pair.
    const wchar_t wide[] = {0x1D400, 0x1D401, 0x1D402, 0};
    ASSERT_EQ(Failure(QVTTextBoxFieldSetText(street, wide)), "");
    ASSERT_EQ(Failure(QVTTextBoxFieldGetText(street, &text)), "");
    EXPECT_EQ(TakeText(text), std::wstring(wide, 2));
    ASSERT_EQ(Failure(QVTTextBoxFieldSetMaxLen(street, 5)), "");
    ASSERT_EQ(Failure(QVTTextBoxFieldSetText(street, L"abcdefg")), "");
    const std::string saved = Save();
    // The "u:" is how qpdf's JSON marks a value as Unicode text and is not part of it.
    EXPECT_NE(AcroformField(saved, "form.street").find("\"value\": \"u:abcde\""), std::string::npos);

    ASSERT_EQ(Failure(QVTFieldReset(street)), "");
    ASSERT_EQ(Failure(QVTTextBoxFieldGetText(street, &text)), "");
    // Reset takes the default value as it stands: "Elm St" has six characters and is not cut to
    // the limit of 5 that still applies.
    EXPECT_EQ(TakeText(text), L"Elm St");
    ASSERT_EQ(Failure(QVTFieldHasValue(street, &has)), "");
    EXPECT_EQ(has, 1);

    // Read-only stops the text alone, the error naming the field; a new
    // default text resets the field.
    ASSERT_EQ(Failure(QVTFieldSetFlag(street, QVT_FIELD_FLAG_READ_ONLY, 1)), "");
    EXPECT_EQ(Outcome(QVTTextBoxFieldSetText(street, L"x")), "3010 form.street");
    ASSERT_EQ(Failure(QVTTextBoxFieldSetDefaultText(street, L"Oak St")), "");
    ASSERT_EQ(Failure(QVTTextBoxFieldGetDefaultText(street, &text)), "");
    EXPECT_EQ(TakeText(text), L"Oak St");
    ASSERT_EQ(Failure(QVTTextBoxFieldGetText(street, &text)), "");
    // The new default reaches the value although the field is read-only, again with six characters
    // under a limit of 5.
    EXPECT_EQ(TakeText(text), L"Oak St");
    ASSERT_EQ(Failure(QVTTextBoxFieldSetMaxLen(street, 0)), "");
    // Here 0 is accepted, as it stands for no limit, and -1 is refused, both while the field is
    // read-only.
    EXPECT_EQ(Outcome(QVTTextBoxFieldSetMaxLen(street, -1)), "2");

    // The check box goes back to having no value: its default is none.
    ASSERT_EQ(Failure(QVTFieldReset(F(L"agree"))), "");
    ASSERT_EQ(Failure(QVTFieldHasValue(F(L"agree"), &has)), "");
    // The fixture's check box has /V /Yes but no /DV, so a reset removes its value and does not
    // fall back to some other state.
    EXPECT_EQ(has, 0);
    EXPECT_TRUE(QpdfAccepts(Save("reset.pdf")));
}

// The pixels of one image that differ from another's by more than 2 in some
// component, out of all pixels; images of different sizes count as all.
double Differing(const Image& ours, const Image& theirs)
{
    // Different sizes cannot be compared pixel by pixel, so they give 1, the largest share there
    // is, and fail any small tolerance.
    if (ours.width != theirs.width || ours.height != theirs.height || ours.bytes.size() != theirs.bytes.size())
        return 1;
    int differing = 0;
    for (int y = 0; y < ours.height; ++y)
        for (int x = 0; x < ours.width; ++x) {
            // Three bytes for each pixel. They go through unsigned char below because plain char
            // may be signed, which would turn 255 into -1 and spoil the difference.
            const std::string a = ours.At(x, y, 3), b = theirs.At(x, y, 3);
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(static_cast<unsigned char>(a[c])) - int(static_cast<unsigned char>(b[c]))) > 2) {
                    ++differing;
                    // Leaves the loop over the components, so that a pixel differing in all three
                    // is counted once.
                    break;
                }
        }
    return double(differing) / (ours.width * ours.height);
}

// The box of the dark pixels (each component below 128) of an RGB image:
// left, top, right, bottom and their number.
std::vector<int> Ink(const Image& image)
{
    // The box starts inside out, so the first dark pixel sets all four edges: one at (7, 4) gives
    // 7, 4, 7, 4 and the count 1. An image without dark pixels keeps -1 for right and bottom and 0
    // for the count.
    std::vector<int> box = {image.width, image.height, -1, -1, 0};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::string pixel = image.At(x, y, 3);
            if (static_cast<unsigned char>(pixel[0]) < 128 && static_cast<unsigned char>(pixel[1]) < 128 &&
                static_cast<unsigned char>(pixel[2]) < 128) {
                // The new list is built completely from the old box before it is assigned, so all
                // five values come from the same state.
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y),
                       box[4] + 1};
            }
        }
    return box;
}

TEST_F(QvtFields, RenderMatchesPdftoppm)
{
    const QVTField street = F(L"form.street");
    // Without text only border and background are left, which both renderers must draw nearly
    // alike; this allows a strict comparison before the glyphs come in.
    ASSERT_EQ(Failure(QVTTextBoxFieldSetText(street, L"")), "");
    ASSERT_EQ(Failure(QVTFieldSetBGColor(street, 1, 1, 0, 0)), "");
    // The widget as the interface reports it: pdftoppm ignores /UserUnit, so
    // its 72 dpi pixels are user-space units.
    const auto peer = [&](const std::string& name) {
        const std::string saved = Save(name + ".pdf");
        // The cut-out is the widget's rectangle measured from the top left: x is 100 and y is 792
        // - 720 = 72, with 200 by 20 pixels at one pixel per unit. With -singlefile the output has
        // no page number in its name, so the path read below can be known in advance.
        Shell("pdftoppm -r 72 -x 100 -y 72 -W 200 -H 20 -singlefile " + Quote(saved) + " " + Quote(Scratch(name)));
        return ReadPpm(Scratch(name + ".ppm"));
    };
    QVTBitmap bitmap = nullptr;
    // The rectangle is 400 by 40 page units, which is 200 by 20 in user space, so 200 by 20 pixels
    // match the scale of the other image.
    ASSERT_EQ(Failure(QVTFieldRender(street, 200, 20, 1, 2, nullptr, 200, 1400, 600, 1440, 0, 0, 0, &bitmap)), "");
    Image ours = TakeImage(bitmap);
    // 200 pixels of three bytes, with no padding at the end of a row.
    EXPECT_EQ(ours.stride, 600);
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end.
    EXPECT_EQ(ours.At(100, 10, 3), std::string("\xFF\xFF\0", 3));
    // One percent of 200 * 20 = 4000 pixels allows 40 to differ.
    EXPECT_LE(Differing(ours, peer("empty")), 0.01);

    // Glyphs are rasterised differently by the two (hinting): the text must
    // stand in the same place with about as much ink.
    ASSERT_EQ(Failure(QVTTextBoxFieldSetText(street, L"Render me")), "");
    // A fixed size replaces the automatic one, so the viewer and this library have the same size
    // to draw.
    ASSERT_EQ(Failure(QVTFieldSetFontSize(street, 12)), "");
    ASSERT_EQ(Failure(QVTFieldRender(street, 200, 20, 1, 2, nullptr, 200, 1400, 600, 1440, 0, 0, 0, &bitmap)), "");
    ours = TakeImage(bitmap);
    const std::vector<int> ink = Ink(ours), theirInk = Ink(peer("text"));
    for (int i = 0; i < 4; ++i)
        EXPECT_LE(std::abs(ink[i] - theirInk[i]), 2) << i;
    // Two blank images would agree in everything, so a minimum of ink is asked for.
    EXPECT_GT(ink[4], 50);
    // The number of dark pixels may differ by a quarter of the other image's count.
    EXPECT_LE(std::abs(ink[4] - theirInk[4]), theirInk[4] / 4);

    // The corners in either order, and the default look: the stored stream
    // shows "Render me", the default value "Elm St".
    ASSERT_EQ(Failure(QVTFieldRender(street, 200, 20, 1, 2, nullptr, 600, 1440, 200, 1400, 0, 0, 0, &bitmap)), "");
    // The same rectangle with its corners swapped must give the same bytes and not a mirrored
    // image.
    EXPECT_EQ(TakeImage(bitmap).bytes, ours.bytes);
    ASSERT_EQ(Failure(QVTFieldRender(street, 200, 20, 1, 2, nullptr, 200, 1400, 600, 1440, 0, 0, 1, &bitmap)), "");
    EXPECT_NE(TakeImage(bitmap).bytes, ours.bytes);

    // Outside the widget nothing is drawn: white with alpha 0, or the
    // background given.
    ASSERT_EQ(Failure(QVTFieldRender(street, 10, 5, 4, 2, nullptr, 0, 0, 20, 10, 0, 0, 0, &bitmap)), "");
    Image alpha = TakeImage(bitmap);
    // Ten pixels of four bytes are 40 to a row; five rows make the 200 bytes checked next.
    EXPECT_EQ(alpha.stride, 40);
    EXPECT_EQ(alpha.bytes.size(), 200u);
    // The rectangle from 0 to 20 by 0 to 10 lies far from the widget, which starts at 200 and
    // 1400, so this pixel shows the bare background.
    EXPECT_EQ(alpha.At(3, 2, 4), std::string("\xFF\xFF\xFF\0", 4));
    const double blue[] = {0, 0, 1};
    ASSERT_EQ(Failure(QVTFieldRender(street, 10, 5, 1, 2, blue, 0, 0, 20, 10, 0, 0, 0, &bitmap)), "");
    EXPECT_EQ(TakeImage(bitmap).At(9, 4, 3), std::string("\0\0\xFF", 3));
    // This format has one component, so the address of a single number serves as the background.
    // 0.5 * 255 = 127.5 is rounded up to 128, the byte 0x80.
    const double gray = 0.5;
    ASSERT_EQ(Failure(QVTFieldRender(street, 10, 5, 0, 1, &gray, 0, 0, 20, 10, 270, 2, 0, &bitmap)), "");
    EXPECT_EQ(TakeImage(bitmap).At(0, 0, 1), "\x80");
}

TEST_F(QvtFields, DeletionIsAllOrNothing)
{
    const QVTField street = F(L"form.street");
    const QVTPage page = Page();
    int before = 0, after = 0;
    ASSERT_EQ(Failure(QVTDocGetNumOfFields(m_Doc.get(), &before)), "");
    // The wrong handle stands between two valid ones: a function that deleted as it went along
    // would have removed "street" before it came to the page.
    const QVTField mixed[] = {street, page, F(L"agree")};
    EXPECT_EQ(Take(QVTDeleteFields(mixed, 3)).code, BadCast);
    ASSERT_EQ(Failure(QVTDocGetNumOfFields(m_Doc.get(), &after)), "");
    EXPECT_EQ(after, before);

    ASSERT_EQ(Failure(QVTDeleteFields(&street, 1)), "");
    ASSERT_EQ(Failure(QVTDocGetNumOfFields(m_Doc.get(), &after)), "");
    // Measured against the count taken before, so the test does not depend on how many fields the
    // form has.
    EXPECT_EQ(after, before - 1);
    const std::string saved = Save();
    EXPECT_TRUE(QpdfAccepts(saved));
    const std::string json = Shell("qpdf --json --json-key=acroform " + Quote(saved));
    // The bare word is searched, which rules out the partial name, the full name and any value
    // that might contain it.
    EXPECT_EQ(json.find("street"), std::string::npos);
    EXPECT_NE(json.find("\"fullname\": \"agree\""), std::string::npos);
    // The emptied parent left /Fields, the widget /Annots.
    const std::string fields = Shell("mutool show " + Quote(saved) + " trailer/Root/AcroForm/Fields");
    const std::string annots = Shell("mutool show " + Quote(saved) + " trailer/Root/Pages/Kids/1/Annots");
    // Seven roots less one: "form" had "street" as its only child and goes with it.
    EXPECT_EQ(References(fields), 6) << fields;
    // Eight widgets less one. Both counts need the fixture's arrays as they are, so a field added
    // there changes them.
    EXPECT_EQ(References(annots), 7) << annots;
    // A radio button goes alone; its group keeps the other button.
    ASSERT_EQ(Failure(QVTDeleteFields(&m_Fields.at(L"radios"), 1)), "");
    // The button deleted above is taken from the map itself, because the call needs an address and
    // F() returns a copy.
    int radios = 0;
    ASSERT_EQ(Failure(QVTDocGetNumOfRadioButtonFields(m_Doc.get(), &radios)), "");
    // The count goes by buttons and not by groups: there were two, and the one left keeps the
    // group alive in the saved file.
    EXPECT_EQ(radios, 1);
    EXPECT_NE(Shell("qpdf --json --json-key=acroform " + Quote(Save("radio.pdf"))).find("\"fullname\": \"radios\""),
              std::string::npos);
    // The handle outlives its field; a second deletion through it fails.
    EXPECT_NE(Take(QVTDeleteFields(&street, 1)).code, 0);
}

// A comb field of automatic size (DA size 0) filled as qvt-fill-form fills
// it, with one to MaxLen characters: each character in a cell of its own at
// one size that fits the cells, which qpdf and pdftotext read back.
TEST_F(QvtFields, ACombFieldOfAutomaticSizeFillsEveryLength)
{
    const std::string w = "/Type /Annot /Subtype /Widget /P 3 0 R ";
    // A form of its own without /UserUnit, so page units and user space agree. The comb flag
    // 16777216 with /MaxLen 6 divides the width 280 - 100 = 180 into six cells of 30.
    const std::string fixture = WriteScratch(
        "comb.pdf",
        PdfOf(
            {
                {1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 5 0 R >>"},
                {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [6 0 R] >>"},
                {5, "<< /Fields [6 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 40 0 R >> >> >>"},
                {6, "<< " + w + "/FT /Tx /T (code) /Ff 16777216 /MaxLen 6 /DA (/Helv 0 Tf 0 g)"
                    " /Rect [100 700 280 724] >>"},
                {40, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
            },
            "/Root 1 0 R"));
    // As long as /MaxLen, so the last round fills every cell and nothing is ever cut.
    const std::wstring full = L"ABC123";
    for (std::size_t length = 1; length <= full.size(); ++length) {
        const std::wstring value = full.substr(0, length);
        SCOPED_TRACE(Narrow(value));
        // Opened anew in each round, so that no look or size from a shorter value can carry over.
        Owned document = Open(fixture, nullptr, 0);
        QVTField field = nullptr;
        // Asks for one field starting at index 0; the single handle variable serves as an array of
        // one.
        ASSERT_EQ(Failure(QVTDocGetFields(document.get(), 0, 1, &field)), "");
        // Declared after the document, so the field handle is closed before it at the end of each
        // round.
        Owned owned(field);
        ASSERT_EQ(Failure(QVTTextBoxFieldSetText(field, value.c_str())), "");
        const std::string saved = SaveCopy(document.get(), "comb-" + std::to_string(length) + ".pdf");
        EXPECT_NE(AcroformField(saved, "code").find("\"value\": \"u:" + Narrow(value) + "\""), std::string::npos);
        // pdftotext puts blanks between characters that far apart.
        std::string text = Shell("pdftotext -q " + Quote(saved) + " -");
        // Blanks and line breaks are removed, so "A B C" compares equal to "ABC" wherever the tool
        // chose to put them.
        text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }), text.end());
        EXPECT_NE(text.find(Narrow(value)), std::string::npos) << text;

        // One text matrix per character, 30 apart (180 / 6), at one size.
        const std::string look = Shell("mutool show -b " + Quote(saved) + " " +
                                       ObjectOf(AcroformField(saved, "code"), "object") + "/AP/N");
        std::smatch found;
        // Fatal, because the size is read from the match and there would be nothing to convert
        // without one.
        ASSERT_TRUE(std::regex_search(look, found, std::regex("/Helv ([0-9.]+) Tf"))) << look;
        const double size = std::stod(found[1].str());
        // The bounds fit the box of 24 by 180 and exclude a literal size of 0 as well as one too
        // large for a cell.
        EXPECT_GE(size, 4) << look;
        EXPECT_LE(size, 12) << look;
        std::vector<double> xs;
        // Captures the horizontal position from matrices that neither scale nor turn, so the Tf
        // size is the true size of the text.
        const std::regex matrix("1 0 0 1 ([0-9.]+) [0-9.]+ Tm");
        // The second iterator is default constructed, which is how the end of the matches is
        // marked.
        for (std::sregex_iterator at(look.begin(), look.end(), matrix), end; at != end; ++at)
            xs.push_back(std::stod((*at)[1].str()));
        // The number of matrices must equal the number of characters: fewer would mean that
        // several characters were shown as one run.
        ASSERT_EQ(xs.size(), length) << look;
        // Starts at 1 to compare neighbours, so a single character has nothing to compare. The
        // tolerance of 6 accepts steps from 24 to 36, as characters of different widths need not
        // start at the same place in their cells.
        for (std::size_t i = 1; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i] - xs[i - 1], 30, 6) << look;
    }
}

} // namespace

} // namespace QVT_UNITY_ID
