// The signing functions of documents, through the C interface.
#include <functional>
#include <string>
#include <vector>

#include "DocHandleTestSupport.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/cos/SignatureTestSupport.h"
#include "pdl/dal/forms/FormField.h"

using namespace Talvorennick;
using PDL::COS::Testing::PdfText;
using PDL::COS::Testing::RunCommand;
using PDL::COS::Testing::TestPKI;
using QvtTest::BadCast;
using QvtTest::Code;
using QvtTest::Data;
using QvtTest::Owned;
using QvtTest::WrongParam;

namespace {

// Two pages; the first has /UserUnit 2.
std::string TwoPages()
{
    // Objects 1 to 4 plus the reserved entry 0 make /Size 5, so a further object means raising it.
    // Object 4 has no /UserUnit and keeps the default of 1.
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /UserUnit 2 >>")
        .Obj(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>")
        .XRef("/Size 5 /Root 1 0 R");
    return pdf.Text();
}

// Every test starts from a freshly opened two-page document with no signatures, so the counts in
// the tests are absolute. The helpers go through the C interface and leave a returned error to the
// caller, except Signatures(), which checks and closes its own.
class QvtDocSigning : public QvtTest::DocHandleTest {
protected:
    void SetUp() override
    {
        DocHandleTest::SetUp();
        // A failed assertion here leaves SetUp before the document is opened; googletest then
        // skips the test body, so no test runs with a null m_Doc.
        ASSERT_TRUE(TestPKI::Get().Ready()) << "the openssl command line could not make the test PKI";
        m_Doc = Open(TwoPages());
    }

    // Returns a temporary string. P12().c_str() lives until the end of the full expression, long
    // enough for the call it is passed to, but the pointer must not be stored.
    static std::string P12() { return TestPKI::Get().Path("signer.p12"); }

    // The caller owns the returned error: a test that expects a failure wraps it in Owned. A null
    // `out` asks for no field handle.
    QVTError SignPage(int page, QVTSignatureField* out = nullptr)
    {
        return QVTDocSign(m_Doc, nullptr, page, 10, 10, 60, 40, P12().c_str(), "secret", out);
    }

    int Signatures()
    {
        // Starting at -1 tells a count that was never written from a real 0.
        int count = -1;
        Owned error(QVTDocGetNumOfSignatures(m_Doc, &count, nullptr, nullptr));
        EXPECT_EQ(error.get(), nullptr);
        return count;
    }

    QVTDocument m_Doc = nullptr;
};

TEST_F(QvtDocSigning, SignsAPageInUserUnitsAndTheSaveIsValid)
{
    // Corners in any order; page 1's user unit halves them.
    QVTSignatureField field = nullptr;
    // The corners (200, 100) and (20, 40) are sorted and divided by 2: left 20 becomes 10, bottom
    // 40 becomes 20, right 200 becomes 100 and top 100 becomes 50.
    ASSERT_EQ(QVTDocSign(m_Doc, nullptr, 1, 200, 100, 20, 40, P12().c_str(), "secret", &field), nullptr);
    ASSERT_NE(field, nullptr);
    Owned owned(field);
    const PDL::DAL::FormField& made = *QVT::Cast<QVT::Field>(field).m_Field;
    EXPECT_EQ(made.GetType(), PDL::DAL::FormField::Type::Signature);
    const PDL::DAL::FormField::FieldHandle dictionary = made.GetFieldADP();
    EXPECT_EQ(dictionary->Rect.x1, 10);
    EXPECT_EQ(dictionary->Rect.y1, 20);
    EXPECT_EQ(dictionary->Rect.x2, 100);
    EXPECT_EQ(dictionary->Rect.y2, 50);

    // Listed at once, before the save signs it.
    EXPECT_EQ(Signatures(), 1);
    // The call is given no array length, so the array must have room for as many handles as the
    // count call reports, here one.
    QVTSignatureField listed[1] = {nullptr};
    ASSERT_EQ(QVTDocGetSignatures(m_Doc, listed, nullptr, nullptr), nullptr);
    Owned listedOwned(listed[0]);
    // The two handles are separate, so identity is checked by object reference: the listed field's
    // widget and the new field's dictionary are one PDF object.
    EXPECT_EQ(QVT::Cast<QVT::Field>(listed[0]).m_Field->GetWidgetADP().GetRef(), dictionary.GetRef());

    // The signature is only made while saving, so pdfsig has nothing to check before this line.
    Doc(m_Doc).Save(nullptr);
    const std::string report = RunCommand("pdfsig '" + FilePath("doc.pdf") + "' 2>&1");
    EXPECT_NE(report.find("Signature Field Name: Signature0"), std::string::npos) << report;
    EXPECT_NE(report.find("Total document signed"), std::string::npos) << report;
    EXPECT_NE(report.find("Signature is Valid"), std::string::npos) << report;

    // A second signature on page 2, without an output handle, gets its own name.
    ASSERT_EQ(SignPage(2), nullptr);
    // The first signature still counts after the save. Without that save the second signing would
    // fail with 3007, as RefusedCallsChangeNothing shows.
    EXPECT_EQ(Signatures(), 2);
}

TEST_F(QvtDocSigning, RefusedCallsChangeNothing)
{
    // The call is stored as a function so that it runs inside the loop, under its own trace name.
    // An empty `data` means the error's data is not compared.
    struct Case {
        const char* name;
        std::function<QVTError()> call;
        int code;
        std::wstring data;
    };
    // The check cases share this flag by reference; it must still be 0 after all of them.
    QVTBool valid = 0;
    const QVTHandle page =
        Keep(QVT::Release(std::unique_ptr<QVT::Page>(new QVT::Page(Doc(m_Doc).GetPage(1)))));
    // All cases run in order on the same document. With two pages, page 0 is a wrong parameter,
    // while page 3 gets the separate code 3008. Of the bad endings, \xff can never occur in UTF-8,
    // \xc3 lacks its second byte and \xe2\x82 its third.
    const std::vector<Case> cases = {
        {"null document", [] { return QVTDocSign(nullptr, nullptr, 1, 0, 0, 1, 1, "x", nullptr, nullptr); },
         WrongParam, L"<null>"},
        {"page 0", [&] { return SignPage(0); }, WrongParam, L"0"},
        {"page beyond the last", [&] { return SignPage(3); }, 3008, L"3"},
        {"null path", [&] { return QVTDocSign(m_Doc, nullptr, 1, 0, 0, 1, 1, nullptr, nullptr, nullptr); },
         WrongParam, L"<null>"},
        {"not a bitmap",
         [&] { return QVTDocSign(m_Doc, m_Doc, 1, 0, 0, 1, 1, P12().c_str(), "secret", nullptr); },
         BadCast, L""},
        {"missing certificate file",
         [&] { return QVTDocSign(m_Doc, nullptr, 1, 0, 0, 1, 1, "/nonexistent/x.p12", nullptr, nullptr); }, 3037,
         L""},
        {"check: missing file",
         [&] { return QVTDocCheckCertificate(m_Doc, "/nonexistent/x.p12", nullptr, &valid); }, 3037,
         L"/nonexistent/x.p12"},
        // The wrong-password code, with a text saying what it does not open.
        {"check: wrong password",
         [&] { return QVTDocCheckCertificate(m_Doc, P12().c_str(), "wrong", &valid); }, 3026,
         L"the PKCS#12 file does not decrypt with this password"},
        {"check: null flag", [&] { return QVTDocCheckCertificate(m_Doc, P12().c_str(), "secret", nullptr); },
         WrongParam, L"<null>"},
        // Ill-formed UTF-8 at the end is not dropped: "secret" would open it.
        {"check: password ending in a bad byte",
         [&] { return QVTDocCheckCertificate(m_Doc, P12().c_str(), "secret\xff", &valid); }, 1006, L""},
        {"check: path ending in a bad byte",
         [&] { return QVTDocCheckCertificate(m_Doc, (P12() + "\xc3").c_str(), "secret", &valid); }, 1006, L""},
        {"sign: password ending in a bad byte",
         [&] { return QVTDocSign(m_Doc, nullptr, 1, 0, 0, 1, 1, P12().c_str(), "secret\xe2\x82", nullptr); },
         1006, L""},
        {"count of a page handle",
         [&] {
             // A real output pointer leaves the page handle as the only thing wrong with this
             // call.
             int count = 0;
             return QVTDocGetNumOfSignatures(page, &count, nullptr, nullptr);
         },
         BadCast, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owned error(c.call());
        // Stops the test if a call unexpectedly succeeds, since the lines below read the error
        // object.
        ASSERT_NE(error.get(), nullptr);
        EXPECT_EQ(Code(error.get()), c.code) << QvtTest::Description(error.get(), true);
        if (!c.data.empty()) {
            EXPECT_EQ(Data(error.get(), 0, 0), c.data);
        }
    }
    EXPECT_EQ(valid, 0);
    EXPECT_EQ(Signatures(), 0);
    // A signature sits in a form field, so zero fields shows that no refused signing left an empty
    // one behind.
    int fields = -1;
    Owned none(QVTDocGetNumOfFields(m_Doc, &fields));
    EXPECT_EQ(fields, 0);

    // No signature: the list fails with the count, the array untouched.
    QVTSignatureField listed[1] = {reinterpret_cast<QVTSignatureField>(1)};
    Owned empty(QVTDocGetSignatures(m_Doc, listed, nullptr, nullptr));
    EXPECT_EQ(Code(empty.get()), WrongParam);
    EXPECT_EQ(Data(empty.get(), 0, 0), L"0");
    EXPECT_EQ(listed[0], reinterpret_cast<QVTSignatureField>(1));

    // The same file and flag now succeed, so the earlier zeros came from the refusals and not from
    // an unusable certificate.
    ASSERT_EQ(QVTDocCheckCertificate(m_Doc, P12().c_str(), "secret", &valid), nullptr);
    EXPECT_EQ(valid, 1);

    // One signature waits for the save: the second is refused.
    ASSERT_EQ(SignPage(1), nullptr);
    Owned pending(SignPage(2));
    EXPECT_EQ(Code(pending.get()), 3007);
    EXPECT_EQ(Signatures(), 1);
}

// Records the reports; cancels when told.
struct Progress {
    // Static, so that it fits a C function pointer; the object travels through `data` and must
    // outlive the call. The call is counted before the answer, so a cancelling one counts too. A
    // nonzero result cancels.
    static int Callback(void* data, int, int)
    {
        Progress& progress = *static_cast<Progress*>(data);
        ++progress.Calls;
        return progress.Cancel ? 1 : 0;
    }
    // The tests initialise by position, {0, true}, so Calls must stay before Cancel.
    int Calls = 0;
    bool Cancel = false;
};

TEST_F(QvtDocSigning, ProgressOfTheListings)
{
    Progress cancel{0, true};
    int count = -1;
    Owned cancelled(QVTDocGetNumOfSignatures(m_Doc, &count, &Progress::Callback, &cancel));
    EXPECT_EQ(Code(cancelled.get()), 1014);
    // A cancelled count leaves the output as it was.
    EXPECT_EQ(count, -1);
    EXPECT_GT(cancel.Calls, 0);

    // One page: the callback is never called.
    Doc(m_Doc).DeletePage(2, false);
    // Cancel is set here too, so a single report would make the call fail instead of returning 0.
    Progress quiet{0, true};
    ASSERT_EQ(QVTDocGetNumOfSignatures(m_Doc, &count, &Progress::Callback, &quiet), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(quiet.Calls, 0);
}

} // namespace
