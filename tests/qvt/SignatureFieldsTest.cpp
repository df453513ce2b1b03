// Signing a signature field, validating it and reading the status, through
// the public header alone; the identities are made by the openssl command
// line, and what we write is judged by pdfsig.
#include <ctime>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "DocTestSupport.h"

namespace QVT_UNITY_ID {

using namespace QvtTest;

namespace {

// The identities, made once per test program:
//   self.p12: a self-signed certificate;
//   signer.p12: a certificate issued by a CA that the file does not carry
//   and that no trusted store holds.
// Both have the password "secret".
class Identities {
public:
    // The local static is built at the first call, so the openssl runs are paid for once however
    // many tests follow, and its destructor removes the files at normal program exit.
    static const Identities& Get()
    {
        static Identities s_Identities;
        return s_Identities;
    }

    bool Ready() const { return m_Ready; }
    std::string Path(const std::string& name) const { return m_Dir + "/" + name; }
    // The subject as openssl prints it.
    std::string Subject(const std::string& certificate) const
    {
        // A line "subject=C = DE, O = QVT Tests, CN = Signer" is cut after its first '=' and
        // before the newline. Without a '=' the whole line is kept, because npos + 1 wraps to 0.
        const std::string line = Shell("openssl x509 -noout -subject -in " + Quote(Path(certificate)));
        const std::size_t begin = line.find('=') + 1;
        return line.substr(begin, line.find_last_not_of('\n') + 1 - begin);
    }

private:
    Identities()
    {
        char pattern[] = "/tmp/qvt-identities-XXXXXX";
        // mkdtemp writes the final name over the X's, hence the writable array. If it fails, m_Dir
        // stays empty and m_Ready false, and the destructor has nothing to remove.
        if (!mkdtemp(pattern))
            return;
        m_Dir = pattern;
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before openssl reads it. Its [leaf] section serves both signers: through x509_extensions
        // for the self-signed one, through -extfile for the issued one.
        std::ofstream(Path("leaf.cnf")) << "[req]\ndistinguished_name=dn\nx509_extensions=leaf\n[dn]\n"
                                           "[leaf]\nbasicConstraints=CA:FALSE\n"
                                           "keyUsage=critical,digitalSignature,nonRepudiation\n"
                                           "subjectKeyIdentifier=hash\nauthorityKeyIdentifier=keyid\n";
        // Each step reads files written by earlier ones (signer.crt needs ca.key, signer.p12 needs
        // signer.crt), and && stops at the first failure, leaving m_Ready false.
        m_Ready = Run("req -x509 -config leaf.cnf -newkey rsa:2048 -nodes -keyout self.key -out self.crt -days 3650"
                      " -subj '/C=DE/O=QVT Tests/CN=Self Signer'") &&
                  Run("pkcs12 -export -inkey self.key -in self.crt -passout pass:secret -out self.p12") &&
                  Run("req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 3650"
                      " -subj '/C=DE/O=QVT Tests/CN=Test CA'") &&
                  Run("req -new -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr -config leaf.cnf"
                      " -subj '/C=DE/O=QVT Tests/CN=Signer'") &&
                  Run("x509 -req -in signer.csr -CA ca.crt -CAkey ca.key -set_serial 2 -days 3000"
                      " -extfile leaf.cnf -extensions leaf -out signer.crt") &&
                  Run("pkcs12 -export -inkey signer.key -in signer.crt -passout pass:secret -out signer.p12");
    }
    ~Identities()
    {
        if (!m_Dir.empty())
            Shell("rm -rf " + Quote(m_Dir));
    }

    bool Run(const std::string& arguments) const
    {
        // The output of openssl is discarded, so the text that comes back is the exit status
        // printed by echo: "0\n" on success. The cd lets the arguments name files without a path;
        // if it fails, its status is what gets printed.
        return Shell("cd " + Quote(m_Dir) + " && openssl " + arguments + " >/dev/null 2>&1; echo $?") == "0\n";
    }

    std::string m_Dir;
    bool m_Ready = false;
};

std::string P12(const std::string& name)
{
    return Identities::Get().Path(name);
}

// One line of pdfsig's report of the first signature ("" when absent).
std::string PdfsigLine(const std::string& report, const std::string& label)
{
    std::smatch found;
    // The label goes into the pattern as it is, so it must hold no characters special to regular
    // expressions. From "- Signature Type: adbe.pkcs7.detached" the group takes what follows the
    // colon and space, up to the end of the line.
    if (!std::regex_search(report, found, std::regex("- " + label + ": ([^\n]*)")))
        return "";
    return found[1];
}

// The number of signatures pdfsig validates (it lists unsigned fields too).
int PdfsigSigned(const std::string& report)
{
    int count = 0;
    for (std::size_t at = report.find("Signature Validation:"); at != std::string::npos;
         at = report.find("Signature Validation:", at + 1))
        ++count;
    return count;
}

std::string Narrow(const std::wstring& text)
{
    // Each wchar_t is cut to one char, which is right for ASCII alone; the subjects made above are
    // ASCII.
    return std::string(text.begin(), text.end());
}

// Fixture that owns the handles its tests pass around raw. The documents themselves are locals of
// the tests, so they are closed when a test body ends, before TearDown releases the kept handles.
class QvtSignatureFields : public DocTest {
protected:
    void SetUp() override
    {
        DocTest::SetUp();
        ASSERT_TRUE(Identities::Get().Ready()) << "the openssl command line could not make the identities";
    }
    void TearDown() override
    {
        // The handles go before the base fixture is torn down; the member's own destructor would
        // run only after that.
        m_Handles.clear();
        DocTest::TearDown();
    }

    // A new document with the unsigned signature fields "first" and
    // "second" on its page.
    Owned NewDocument()
    {
        QVTDocument raw = nullptr;
        EXPECT_EQ(Failure(QVTDocCreate(nullptr, 0, 0, &raw)), "");
        Owned doc(raw);
        QVTPage page = nullptr;
        EXPECT_EQ(Failure(QVTDocGetPages(raw, 1, 1, &page)), "");
        Keep(page);
        // The x values set the fields apart: "first" spans 100 to 250 and "second" 300 to 450,
        // both with y from 600 to 650. Each new document replaces the two members, so they refer
        // to the latest one.
        m_First = NewField(page, L"first", 100);
        m_Second = NewField(page, L"second", 300);
        return doc;
    }

    QVTField NewField(QVTPage page, const wchar_t* name, double x)
    {
        QVTSignatureField field = nullptr;
        EXPECT_EQ(Failure(QVTPageCreateSignatureField(page, name, x, 600, x + 150, 650, &field)), "");
        return Keep(field);
    }

    // Hands the handle to m_Handles for release and gives it back for use. It is valid until
    // m_Handles is cleared, by TearDown or by a test that closes its document midway.
    QVTHandle Keep(QVTHandle handle)
    {
        m_Handles.emplace_back(handle);
        return handle;
    }

    // The signature fields of a document, in page order.
    std::vector<QVTField> Signatures(QVTDocument document)
    {
        int count = 0;
        EXPECT_EQ(Failure(QVTPageGetNumOfSignatureFields(document, &count)), "");
        std::vector<QVTField> fields(static_cast<std::size_t>(count));
        // The data() of an empty vector may be null, so the second call is made only when there is
        // something to fetch.
        if (count) {
            EXPECT_EQ(Failure(QVTPageGetSignatureFields(document, 0, count, fields.data())), "");
        }
        for (QVTField f : fields)
            Keep(f);
        return fields;
    }

    QVTSigStatus Status(QVTField field)
    {
        QVTSigStatus status = nullptr;
        EXPECT_EQ(Failure(QVTSignatureFieldGetStatus(field, &status, nullptr, nullptr)), "");
        return Keep(status);
    }

    static int Flag(QVTError (*read)(QVTSigStatus, QVTBool*), QVTSigStatus status)
    {
        // Neither 0 nor 1, so a getter that leaves its output alone cannot pass for an answer.
        QVTBool value = -1;
        EXPECT_EQ(Failure(read(status, &value)), "");
        return value;
    }

    // Serves errors and infos alike, since both come as a count function and a get function of the
    // same form. The count starts at -1, so a failed count call runs no turn of the loop and gives
    // an empty list.
    static std::vector<int> Codes(QVTError (*count)(QVTSigStatus, int, int*),
                                  QVTError (*get)(QVTSigStatus, int, int, int*), QVTSigStatus status, int index)
    {
        int n = -1;
        EXPECT_EQ(Failure(count(status, index, &n)), "");
        std::vector<int> codes;
        for (int i = 0; i < n; ++i) {
            int code = -1;
            EXPECT_EQ(Failure(get(status, index, i, &code)), "");
            codes.push_back(code);
        }
        return codes;
    }

    static std::vector<int> Errors(QVTSigStatus status, int index)
    {
        return Codes(QVTSigStatusGetCertNumOfErrors, QVTSigStatusGetCertErrors, status, index);
    }

    // Signs "first" with the identity and saves the document to a new file.
    std::string SignedFile(const std::string& identity, const std::string& name)
    {
        // The signing call only notes the request; the signature is made while SaveCopy writes.
        // The document closes on return, so callers open the file afresh, and m_First and m_Second
        // then belong to a closed document.
        Owned doc = NewDocument();
        EXPECT_EQ(Failure(QVTSignatureFieldSign(m_First, nullptr, P12(identity).c_str(), "secret")), "");
        return SaveCopy(doc.get(), name);
    }

    QVTField m_First = nullptr;
    QVTField m_Second = nullptr;
    std::vector<Owned> m_Handles;
};

TEST_F(QvtSignatureFields, SignedAtTheSaveAndValidatedAfterReopening)
{
    const std::string path = SignedFile("signer.p12", "signed.pdf");
    const std::string report = Shell("TZ=UTC pdfsig " + Quote(path) + " 2>&1");
    EXPECT_NE(report.find("Signature Field Name: first"), std::string::npos) << report;
    EXPECT_NE(report.find("Signature is Valid."), std::string::npos) << report;
    EXPECT_EQ(PdfsigLine(report, "Signature Type"), "adbe.pkcs7.detached") << report;
    EXPECT_NE(report.find("Total document signed"), std::string::npos) << report;
    EXPECT_EQ(PdfsigSigned(report), 1) << report;

    Owned doc = Open(path, nullptr, 0);
    const std::vector<QVTField> fields = Signatures(doc.get());
    ASSERT_EQ(fields.size(), 2u);
    const QVTSigStatus status = Status(fields[0]);
    EXPECT_EQ(Flag(QVTSigStatusIsValid, status), 1);
    EXPECT_EQ(Flag(QVTSigStatusHasBeenUpdatedSinceSign, status), 0);
    // The validation reports no progress.
    int calls = 0;
    QVTSigStatus monitored = nullptr;
    // Captures nothing, so it converts to a plain callback and counts through the data pointer
    // instead. The comma operator adds one and then returns 0.
    const QVTMonitor counter = [](void* data, int, int) { return ++*static_cast<int*>(data), 0; };
    ASSERT_EQ(Failure(QVTSignatureFieldGetStatus(fields[0], &monitored, counter, &calls)), "");
    Keep(monitored);
    EXPECT_EQ(calls, 0);

    // The signer: the certificate's subject, which pdfsig shows the other
    // way round ("CN=..,O=..,C=..").
    QVTString text = nullptr;
    ASSERT_EQ(Failure(QVTSigStatusGetName(status, &text)), "");
    const std::string name = Narrow(TakeText(text));
    EXPECT_EQ(name, Identities::Get().Subject("signer.crt"));
    std::vector<std::string> parts;
    // Splits at ", " and puts each part in front of the earlier ones, which reverses the order.
    // The first erase turns "C = DE" into "C= DE", the second into "C=DE"; the result is
    // "CN=Signer,O=QVT Tests,C=DE". On the last part find gives npos, min makes that the size, and
    // at ends beyond it.
    for (std::size_t at = 0; at <= name.size();) {
        const std::size_t end = std::min(name.find(", ", at), name.size());
        std::string part = name.substr(at, end - at);
        part.erase(part.find(" = "), 1);
        part.erase(part.find('=') + 1, 1);
        parts.insert(parts.begin(), part);
        at = end + 2;
    }
    std::string reversed;
    for (const std::string& part : parts)
        reversed += (reversed.empty() ? "" : ",") + part;
    EXPECT_EQ(reversed, PdfsigLine(report, "Signer full Distinguished Name"));

    // The signing time, in UTC as pdfsig shows it under TZ=UTC.
    int t[8] = {0};
    QVTBool flag = 0;
    ASSERT_EQ(Failure(QVTSigStatusGetSignDateTime(status, t, t + 1, t + 2, t + 3, t + 4, t + 5, t + 6, t + 7, &flag)),
              "");
    EXPECT_EQ(flag, 1);
    std::tm local = {};
    local.tm_year = t[0] - 1900;
    local.tm_mon = t[1] - 1;
    local.tm_mday = t[2];
    local.tm_hour = t[3];
    local.tm_min = t[4];
    local.tm_sec = t[5];
    // The minutes take the sign of the hours when those are negative: -3 and 30 give -10800 - 1800
    // = -12600 seconds.
    const long offset = t[6] * 3600L + (t[6] < 0 ? -t[7] : t[7]) * 60L;
    // timegm reads the fields as UTC whatever the machine's zone, where mktime would apply the
    // local one. Taking the offset away then gives real UTC: 14:00 at +2 hours becomes 12:00.
    const std::time_t utc = timegm(&local) - offset;
    char shown[64];
    std::strftime(shown, sizeof shown, "%b %d %Y %H:%M:%S", std::gmtime(&utc));
    EXPECT_EQ(shown, PdfsigLine(report, "Signing Time"));

    // The certificates: the signer's first, named by its subject; its CA
    // is neither in the file nor trusted.
    int count = 0;
    ASSERT_EQ(Failure(QVTSigStatusGetNumOfCerts(status, &count)), "");
    ASSERT_GE(count, 1);
    ASSERT_EQ(Failure(QVTSigStatusGetCertName(status, 0, &text)), "");
    EXPECT_EQ(Narrow(TakeText(text)), Identities::Get().Subject("signer.crt"));
    // The argument test below builds on this pair: with two errors recorded, position 2 is the
    // first out of range. The empty list of infos likewise makes position 0 invalid there.
    EXPECT_EQ(Errors(status, 0), (std::vector<int>{18, 19}));
    EXPECT_EQ(Codes(QVTSigStatusGetCertNumOfInfos, QVTSigStatusGetCertInfos, status, 0), std::vector<int>{});

    // A signed field cannot be signed again; the other field now can.
    EXPECT_EQ(Take(QVTSignatureFieldSign(fields[0], nullptr, P12("signer.p12").c_str(), "secret")).code,
              PdlNotSupported);
    // An unsigned field has no status and gives PdlNotSupported; one waiting for its save gives
    // PdlNotImplemented.
    QVTSigStatus none = nullptr;
    EXPECT_EQ(Take(QVTSignatureFieldGetStatus(fields[1], &none, nullptr, nullptr)).code, PdlNotSupported);

    // An unsaved change, then the same change appended in place: the
    // signature no longer covers the document, and its value still holds.
    ASSERT_EQ(Failure(QVTDocSetTitle(doc.get(), L"changed")), "");
    QVTSigStatus later = Status(fields[0]);
    EXPECT_EQ(Flag(QVTSigStatusHasBeenUpdatedSinceSign, later), 1);
    EXPECT_EQ(Flag(QVTSigStatusIsValid, later), 1);
    // The first status is a copy and did not follow.
    EXPECT_EQ(Flag(QVTSigStatusHasBeenUpdatedSinceSign, status), 0);
    // Saving without a path appends to the opened file. The bytes the signature covers stay as
    // they were, so it remains valid; a full rewrite would move them.
    ASSERT_EQ(Failure(QVTDocSave(doc.get(), nullptr, nullptr)), "");
    // From here status, later and the entries of fields are released and must not be used.
    m_Handles.clear();
    doc.reset();
    Owned reopened = Open(path);
    const QVTSigStatus appended = Status(Signatures(reopened.get())[0]);
    EXPECT_EQ(Flag(QVTSigStatusHasBeenUpdatedSinceSign, appended), 1);
    EXPECT_EQ(Flag(QVTSigStatusIsValid, appended), 1);
    // A status outlives its document.
    reopened.reset();
    EXPECT_EQ(Flag(QVTSigStatusIsValid, appended), 1);
    EXPECT_NE(Shell("pdfsig " + Quote(path) + " 2>&1").find("Signature is Valid."), std::string::npos);
}

TEST_F(QvtSignatureFields, ASelfSignedIdentity)
{
    Owned doc = Open(SignedFile("self.p12", "self.pdf"));
    const QVTSigStatus status = Status(Signatures(doc.get())[0]);
    EXPECT_EQ(Flag(QVTSigStatusIsValid, status), 1);
    int count = 0;
    ASSERT_EQ(Failure(QVTSigStatusGetNumOfCerts(status, &count)), "");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Errors(status, 0), std::vector<int>{16});
}

TEST_F(QvtSignatureFields, OnePendingSignaturePerSave)
{
    Owned doc = NewDocument();
    // The null password is accepted here, since the identity file is opened only when the document
    // is saved.
    ASSERT_EQ(Failure(QVTSignatureFieldSign(m_First, nullptr, P12("signer.p12").c_str(), nullptr)), "");
    QVTSigStatus status = nullptr;
    EXPECT_EQ(Take(QVTSignatureFieldGetStatus(m_First, &status, nullptr, nullptr)).code, PdlNotImplemented);
    // While the signature waits, the same field is refused as already signed (PdlNotSupported) and
    // the other field as a second pending one (PdlAlreadyExists).
    EXPECT_EQ(Take(QVTSignatureFieldSign(m_First, nullptr, P12("signer.p12").c_str(), "secret")).code,
              PdlNotSupported);
    EXPECT_EQ(Take(QVTSignatureFieldSign(m_Second, nullptr, P12("signer.p12").c_str(), "secret")).code,
              PdlAlreadyExists);
    // The refused field kept no value.
    EXPECT_EQ(Take(QVTSignatureFieldGetStatus(m_Second, &status, nullptr, nullptr)).code, PdlNotSupported);
    EXPECT_EQ(status, nullptr);

    // A null password is the empty one: this identity has "secret", so the
    // save fails; with the right one it signs, and only the first field.
    const Outcome failed = Take(QVTDocSaveToFile(doc.get(), Scratch("no.pdf").c_str(), nullptr, nullptr));
    EXPECT_NE(failed.code, 0);
    doc.reset();
    m_Handles.clear();

    doc = NewDocument();
    ASSERT_EQ(Failure(QVTSignatureFieldSign(m_First, nullptr, P12("signer.p12").c_str(), "secret")), "");
    EXPECT_EQ(Take(QVTSignatureFieldSign(m_Second, nullptr, P12("self.p12").c_str(), "secret")).code,
              PdlAlreadyExists);
    const std::string path = SaveCopy(doc.get(), "one.pdf");
    const std::string report = Shell("pdfsig " + Quote(path) + " 2>&1");
    EXPECT_EQ(PdfsigSigned(report), 1) << report;
    // The save completed the signature: the second field can be signed now.
    ASSERT_EQ(Failure(QVTSignatureFieldSign(m_Second, nullptr, P12("self.p12").c_str(), "secret")), "");
    // Goes to the file SaveCopy wrote: pdfsig finds the second signature at the same path. Being
    // appended, it leaves the first signature's bytes alone, and both are counted.
    ASSERT_EQ(Failure(QVTDocSave(doc.get(), nullptr, nullptr)), "");
    EXPECT_EQ(PdfsigSigned(Shell("pdfsig " + Quote(path) + " 2>&1")), 2);
}

TEST_F(QvtSignatureFields, AMissingCertificateFileFailsTheSave)
{
    Owned doc = NewDocument();
    // The path is not looked at until the save, so a file that does not exist passes here and
    // fails there with PdlFileOpen.
    ASSERT_EQ(Failure(QVTSignatureFieldSign(m_First, nullptr, Scratch("none.p12").c_str(), "secret")), "");
    EXPECT_EQ(Take(QVTDocSaveToFile(doc.get(), Scratch("x.pdf").c_str(), nullptr, nullptr)).code, PdlFileOpen);
}

TEST_F(QvtSignatureFields, ArgumentsAndHandlesAreCheckedFirst)
{
    Owned doc = Open(SignedFile("signer.p12", "signed.pdf"), nullptr, 0);
    const std::vector<QVTField> fields = Signatures(doc.get());
    const QVTSigStatus status = Status(fields[0]);
    QVTPage page = nullptr;
    ASSERT_EQ(Failure(QVTDocGetPages(doc.get(), 1, 1, &page)), "");
    Keep(page);
    QVTTextBoxField textField = nullptr;
    ASSERT_EQ(Failure(QVTPageCreateTextBoxField(page, L"t", 0, 0, 10, 10, &textField)), "");
    Keep(textField);
    const std::string p12 = P12("signer.p12");
    // Sentinels: the calls in the table must fail without writing, so these values have to be the
    // same after the loop.
    int v[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    QVTBool flag = 7;
    QVTString text = nullptr;
    QVTSigStatus made = nullptr;
    int certs = 0;
    ASSERT_EQ(Failure(QVTSigStatusGetNumOfCerts(status, &certs)), "");
    const std::wstring certCount = std::to_wstring(certs);

    struct Case {
        const char* name;
        // Deferred, so that each call runs inside the loop under its own trace. The lambdas
        // capture by reference, so the locals above have to outlive the table.
        std::function<QVTError()> call;
        int code;
        std::wstring data; // the data texts, joined by spaces; "-" not checked
    };
    // Some cases hold two faults and so fix the order of the checks: a negative index is reported
    // before a null output ("-1"), and a null output before a handle of the wrong type
    // (WrongParam, not BadCast). Null time outputs are reported in groups, 1 marking a null: a
    // null month gives "0 1 0" for year, month and day, null hour and second "1 0 1", null offsets
    // "1 1". An index too large gives itself and the count, as "2 2" for position 2 of two errors.
    const std::vector<Case> cases = {
        {"sign: null field", [&] { return QVTSignatureFieldSign(nullptr, nullptr, p12.c_str(), nullptr); },
         WrongParam, L""},
        {"sign: null path", [&] { return QVTSignatureFieldSign(fields[1], nullptr, nullptr, nullptr); }, WrongParam,
         L""},
        {"sign: a text field", [&] { return QVTSignatureFieldSign(textField, nullptr, p12.c_str(), nullptr); },
         BadCast, L"-"},
        {"sign: a page as picture", [&] { return QVTSignatureFieldSign(fields[1], page, p12.c_str(), nullptr); },
         BadCast, L"-"},
        {"sign: path not UTF-8", [&] { return QVTSignatureFieldSign(fields[1], nullptr, "a\xff.p12", nullptr); },
         CelWrongFormat, L"-"},
        {"sign: password not UTF-8", [&] { return QVTSignatureFieldSign(fields[1], nullptr, p12.c_str(), "\xc3"); },
         CelWrongFormat, L"-"},
        {"status: null field", [&] { return QVTSignatureFieldGetStatus(nullptr, &made, nullptr, nullptr); },
         WrongParam, L""},
        {"status: null output", [&] { return QVTSignatureFieldGetStatus(fields[0], nullptr, nullptr, nullptr); },
         WrongParam, L""},
        {"status: a text field", [&] { return QVTSignatureFieldGetStatus(textField, &made, nullptr, nullptr); },
         BadCast, L"-"},
        {"valid: null status", [&] { return QVTSigStatusIsValid(nullptr, &flag); }, WrongParam, L""},
        {"valid: null output", [&] { return QVTSigStatusIsValid(status, nullptr); }, WrongParam, L""},
        {"valid: a field", [&] { return QVTSigStatusIsValid(fields[0], &flag); }, BadCast, L"-"},
        {"updated: null output", [&] { return QVTSigStatusHasBeenUpdatedSinceSign(status, nullptr); }, WrongParam,
         L""},
        {"updated: a page", [&] { return QVTSigStatusHasBeenUpdatedSinceSign(page, &flag); }, BadCast, L"-"},
        {"name: null output", [&] { return QVTSigStatusGetName(status, nullptr); }, WrongParam, L""},
        {"name: null status", [&] { return QVTSigStatusGetName(nullptr, &text); }, WrongParam, L""},
        {"time: null status",
         [&] { return QVTSigStatusGetSignDateTime(nullptr, v, v, v, v, v, v, v, v, &flag); }, WrongParam, L""},
        {"time: null month",
         [&] { return QVTSigStatusGetSignDateTime(status, v, nullptr, v, v, v, v, v, v, &flag); }, WrongParam,
         L"0 1 0"},
        {"time: null hour and second",
         [&] { return QVTSigStatusGetSignDateTime(status, v, v, v, nullptr, v, nullptr, v, v, &flag); },
         WrongParam, L"1 0 1"},
        {"time: null offsets",
         [&] { return QVTSigStatusGetSignDateTime(status, v, v, v, v, v, v, nullptr, nullptr, &flag); },
         WrongParam, L"1 1"},
        {"time: null flag", [&] { return QVTSigStatusGetSignDateTime(status, v, v, v, v, v, v, v, v, nullptr); },
         WrongParam, L""},
        {"time: a field", [&] { return QVTSigStatusGetSignDateTime(fields[0], v, v, v, v, v, v, v, v, &flag); },
         BadCast, L"-"},
        {"certs: null output", [&] { return QVTSigStatusGetNumOfCerts(status, nullptr); }, WrongParam, L""},
        {"cert name: index -1", [&] { return QVTSigStatusGetCertName(status, -1, nullptr); }, WrongParam, L"-1"},
        {"cert name: index at the count", [&] { return QVTSigStatusGetCertName(status, certs, &text); }, WrongParam,
         certCount + L" " + certCount},
        {"cert name: a field", [&] { return QVTSigStatusGetCertName(fields[0], 0, &text); }, BadCast, L"-"},
        {"errors count: index -1, null output", [&] { return QVTSigStatusGetCertNumOfErrors(status, -1, nullptr); },
         WrongParam, L"-1"},
        {"errors count: a field, null output", [&] { return QVTSigStatusGetCertNumOfErrors(fields[0], 0, nullptr); },
         WrongParam, L""},
        {"errors count: index at the count", [&] { return QVTSigStatusGetCertNumOfErrors(status, certs, v); },
         WrongParam, certCount + L" " + certCount},
        {"error: position -1 before the index bound",
         [&] { return QVTSigStatusGetCertErrors(status, certs, -1, v); }, WrongParam, L"-1"},
        {"error: position at the count", [&] { return QVTSigStatusGetCertErrors(status, 0, 2, v); }, WrongParam,
         L"2 2"},
        {"error: a page", [&] { return QVTSigStatusGetCertErrors(page, 0, 0, v); }, BadCast, L"-"},
        {"infos count: null status", [&] { return QVTSigStatusGetCertNumOfInfos(nullptr, 0, v); }, WrongParam, L""},
        {"info: none recorded", [&] { return QVTSigStatusGetCertInfos(status, 0, 0, v); }, WrongParam, L"0 0"},
        {"info: index -1", [&] { return QVTSigStatusGetCertInfos(status, -1, 0, v); }, WrongParam, L"-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVTError error = c.call();
        ASSERT_NE(error, nullptr);
        Owned owned(error);
        // The code compared is that of the last entry; an error may hold more than one, and cases
        // marked "-" leave their number open.
        EXPECT_EQ(Code(error, Count(error) - 1), c.code);
        if (c.data != L"-") {
            EXPECT_EQ(Count(error), 1);
            EXPECT_EQ(JoinedData(error), c.data);
        }
    }
    // Nothing was written and nothing changed.
    for (int value : v)
        EXPECT_EQ(value, 7);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(made, nullptr);
    // Had one of the refused signings been recorded, the field would be pending and give
    // PdlNotImplemented.
    EXPECT_EQ(Take(QVTSignatureFieldGetStatus(fields[1], &made, nullptr, nullptr)).code, PdlNotSupported);
}

TEST_F(QvtSignatureFields, ASignatureWithoutSigningTimeOrName)
{
    // Our signed file with /M and /Name taken out of the signature
    // dictionary by a qpdf variant; the value no longer matches, but only
    // the entries are read here.
    const std::string signedPath = SignedFile("signer.p12", "signed.pdf");
    // The QDF form writes dictionaries as plain text, and --object-streams=disable keeps objects
    // out of compressed streams, so the patterns can find the entries.
    const std::string qdf = Shell("qpdf --qdf --object-streams=disable " + Quote(signedPath) + " -");
    std::smatch m, n;
    ASSERT_TRUE(std::regex_search(qdf, m, std::regex("/M \\(D:[^)]*\\)")));
    // The inner group takes a backslash with the character after it, so an escaped ")" does not
    // end the name early.
    ASSERT_TRUE(std::regex_search(qdf, n, std::regex("/Name \\((?:\\\\.|[^\\\\)])*\\)")));
    // Spaces of equal length keep the byte offsets of everything that follows, which the
    // cross-reference table and the signature's byte range depend on.
    const std::string path =
        QdfVariant(signedPath, "bare.pdf", {{m[0].str(), std::string(m[0].length(), ' ')},
                                            {n[0].str(), std::string(n[0].length(), ' ')}});
    Owned doc = Open(path);
    const QVTSigStatus status = Status(Signatures(doc.get())[0]);
    int t[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    QVTBool flag = 7;
    // A missing time is an error that leaves the outputs alone; a missing name, below, is a
    // success with an empty text.
    EXPECT_EQ(Take(QVTSigStatusGetSignDateTime(status, t, t + 1, t + 2, t + 3, t + 4, t + 5, t + 6, t + 7, &flag)).code,
              ItemNotFound);
    EXPECT_EQ(t[0], 7);
    EXPECT_EQ(flag, 7);
    QVTString text = nullptr;
    ASSERT_EQ(Failure(QVTSigStatusGetName(status, &text)), "");
    EXPECT_EQ(TakeText(text), L"");
}

} // namespace

} // namespace QVT_UNITY_ID
