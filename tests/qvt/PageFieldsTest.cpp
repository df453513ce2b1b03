// The form-field functions of pages: lists and new fields of every kind.
#include "PageTestSupport.h"
#include "pdl/dal/forms/FormField.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace QVT_UNITY_ID {

using namespace QvtTest;
using namespace Talvorennick;

namespace {

// The widget rectangle behind a field handle.
std::string RectOf(QVTField field)
{
    // The rectangle is read from the library's own field object, so it shows the stored
    // coordinates before any page scaling. %g drops trailing zeros, which lets the tests compare
    // against short strings such as "25 10 50 100".
    const PDL::RectAltUS r = QVT::Cast<QVT::Field>(field).m_Field->GetRect();
    char text[128];
    std::snprintf(text, sizeof text, "%g %g %g %g", r.x1, r.y1, r.x2, r.y2);
    return text;
}

class QvtPageFields : public PageTest {};

TEST_F(QvtPageFields, ListsOfAPageAndOfOneKind)
{
    Owned doc = Open(WriteScratch("fixture.pdf", PageFixture()));
    const QVTPage empty = PageOf(doc.get(), 1);
    const QVTPage page = PageOf(doc.get(), 3);
    int count = -1;
    ASSERT_EQ(Failure(QVTPageGetNumOfFields(empty, &count)), "");
    EXPECT_EQ(count, 0);
    // A non-null start value makes the check for null below prove that the call itself cleared the
    // output when the page has no fields.
    QVTMemory memory = reinterpret_cast<QVTMemory>(1);
    ASSERT_EQ(Failure(QVTPageGetAllFields(empty, &memory)), "");
    EXPECT_EQ(memory, nullptr);
    QVTField fields[2] = {nullptr, nullptr};
    // With no fields on the page, even the smallest window, one field from 0, reaches past the end
    // and is refused without touching the array.
    Outcome failed = Take(QVTPageGetFields(empty, 0, 1, fields));
    EXPECT_EQ(failed.code, WrongParam);
    EXPECT_EQ(fields[0], nullptr);
    EXPECT_EQ(Take(QVTPageGetFields(page, 0, 0, fields)).data[0], L"0");
    failed = Take(QVTPageGetFields(page, 0, 2, fields));
    // The error data are the first index, the count asked for and the number of fields there: 0 +
    // 2 exceeds 1.
    EXPECT_EQ(failed.data[0] + L" " + failed.data[1] + L" " + failed.data[2], L"0 2 1");

    ASSERT_EQ(Failure(QVTPageGetFields(page, 0, 1, fields)), "");
    Owned first(fields[0]);
    EXPECT_EQ(RectOf(fields[0]), "150 40 190 80");
    // Given a document instead of a page, a typed count covers the whole document.
    ASSERT_EQ(Failure(QVTPageGetNumOfTextBoxFields(doc.get(), &count)), "");
    EXPECT_EQ(count, 1);
    ASSERT_EQ(Failure(QVTPageGetAllSignatureFields(page, &memory)), "");
    EXPECT_EQ(memory, nullptr);
    // The typed lists take documents and pages; the others pages alone.
    EXPECT_EQ(Take(QVTPageGetNumOfCheckBoxFields(fields[0], &count)).code, WrongParam);
    EXPECT_EQ(Take(QVTPageGetNumOfFields(doc.get(), &count)).code, BadCast);
}

TEST_F(QvtPageFields, NewFieldsTakeTheirRectangleInPageUnits)
{
    const std::string path = WriteScratch("fixture.pdf", PageFixture());
    Owned doc = Open(path, nullptr, 0);
    const QVTPage first = PageOf(doc.get(), 1);
    const QVTPage third = PageOf(doc.get(), 3);
    QVTTextBoxField text = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateTextBoxField(first, L"a", 100, 200, 50, 20, &text)), "");
    Owned a(text);
    // The corners may come in any order: (100, 200) and (50, 20) are stored as lower left (50, 20)
    // and upper right (100, 200).
    EXPECT_EQ(RectOf(text), "50 20 100 200");
    ASSERT_EQ(Failure(QVTPageCreateTextBoxField(third, L"b", 100, 200, 50, 20, &text)), "");
    Owned b(text);
    // Page 3 scales by 2, so the same arguments are ordered and then halved: 50 20 100 200 becomes
    // 25 10 50 100.
    EXPECT_EQ(RectOf(text), "25 10 50 100");

    EXPECT_EQ(Take(QVTPageCreateTextBoxField(first, nullptr, 0, 0, 1, 1, &text)).code, WrongParam);
    // A high surrogate with no low one after it is not a valid character, so the name cannot be
    // converted.
    const wchar_t surrogate[] = {0xD800, 0};
    EXPECT_EQ(Take(QVTPageCreateComboBoxField(first, surrogate, 0, 0, 1, 1, &text)).code, CelWrongFormat);
    // The text box above already took the name "a", and a field of another kind cannot share it.
    EXPECT_EQ(Take(QVTPageCreateListBoxField(first, L"a", 0, 0, 1, 1, &text)).code, PdlWrongParam);
    // A period separates the levels of a full field name in PDF, so a single name may not contain
    // one.
    EXPECT_EQ(Take(QVTPageCreatePushButtonField(third, L"x.y", 0, 0, 1, 1, &text)).code, PdlWrongParam);

    // Check boxes and radio groups: a name, or an existing field for one
    // more widget; one of the two.
    QVTCheckBoxField check = nullptr;
    Outcome failed = Take(QVTPageCreateCheckBoxField(first, L"c", a.get(), 0, 0, 9, 9, &check));
    // Both data strings read 0 when name and field are both given, and 1 when both are null.
    EXPECT_EQ(failed.data[0] + failed.data[1], L"00");
    failed = Take(QVTPageCreateCheckBoxField(first, nullptr, nullptr, 0, 0, 9, 9, &check));
    EXPECT_EQ(failed.data[0] + failed.data[1], L"11");
    // A text box is a field but no check box, so it passes the handle cast and is refused later; a
    // document already fails the cast.
    EXPECT_EQ(Take(QVTPageCreateCheckBoxField(first, nullptr, a.get(), 0, 0, 9, 9, &check)).code, PdlWrongParam);
    EXPECT_EQ(Take(QVTPageCreateCheckBoxField(first, nullptr, doc.get(), 0, 0, 9, 9, &check)).code, BadCast);
    EXPECT_EQ(check, nullptr);

    QVTRadioButtonField radio = nullptr, more = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateRadioButtonField(first, L"r", nullptr, 0, 0, 9, 9, &radio)), "");
    Owned r(radio);
    ASSERT_EQ(Failure(QVTPageCreateRadioButtonField(third, nullptr, radio, 0, 0, 18, 18, &more)), "");
    Owned r2(more);
    // The added widget gets a handle of its own, so each of the two needs its own owner.
    EXPECT_NE(more, radio);
    EXPECT_EQ(RectOf(more), "0 0 9 9");
    QVTCheckBoxField box = nullptr, twin = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateCheckBoxField(first, L"agree", nullptr, 100, 100, 120, 120, &box)), "");
    Owned c1(box);
    ASSERT_EQ(Failure(QVTPageCreateCheckBoxField(third, nullptr, box, 10, 10, 30, 30, &twin)), "");
    Owned c2(twin);
    EXPECT_EQ(RectOf(twin), "5 5 15 15");
    QVTSignatureField signature = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateSignatureField(third, L"", 0, 0, 20, 10, &signature)), "");
    Owned s(signature);
    int count = 0;
    ASSERT_EQ(Failure(QVTPageGetNumOfRadioButtonFields(doc.get(), &count)), "");
    // Widgets are counted, not groups: the one group "r" has a button on page 1 and another on
    // page 3.
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(QpdfAccepts(SaveCopy(doc.get(), "out.pdf")));
}

} // namespace

} // namespace QVT_UNITY_ID
