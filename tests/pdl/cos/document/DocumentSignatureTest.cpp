// The signature interface of the low-level document: the signing request,
// the signed bytes of byte ranges, the object digest, and the validation of
// signature dictionaries of files signed by this library, by the openssl
// command line and by mutool.
#include "pdl/cos/SignatureTestSupport.h"

#include "pdl/cos/Digest.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

// Each value keeps its low eight bits, so 0xFF becomes one byte and not a number in text. Zero
// bytes are kept too, since the string grows by single characters and no C string is involved; the
// four-byte counts expected below depend on that.
std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int v : values)
        bytes += static_cast<char>(v);
    return bytes;
}

// The signature dictionary of a signed file: the value of field 4.
ObjectPtr SignatureOf(const Document& document)
{
    // Object 4 has to be the signature field, and its V entry has to be there, because the result
    // of Get is dereferenced without a test. The files built for these tests keep to that number.
    const ObjectPtr field = document.ReadIndirectObject(ObjID(4, 0));
    return document.ReadIndirectObject(*field->dictionary.Get("V"));
}

// Opens the bytes as a new document for each call, so that a changed copy of a file is judged from
// its own bytes and nothing carries over from an earlier validation. The null second argument is
// the same as in the direct SigValidate calls.
SigStatus Validate(const std::string& bytes, bool modified = false)
{
    const boost::shared_ptr<Document> document = OpenBytes(bytes);
    // Creating an object changes the open document while the bytes it was read from stay the same.
    // The signature itself can therefore still hold while the document no longer equals its file.
    if (modified)
        document->CreateIndirectObject();
    return document->SigValidate(*SignatureOf(*document), nullptr);
}

class DocumentSignatureTest : public SignatureTest {};

TEST_F(DocumentSignatureTest, SigningRequest)
{
    const boost::shared_ptr<Document> document = OpenBytes(SimpleDocument().Text());
    // Both variables start with values that are not defaults, so the comparisons below show that
    // GetSignParams overwrites them when no request was set, and does not just leave them alone.
    ObjID id(7, 7);
    SigCertSel selection;
    selection.first = SigCertID(L"x", L"y", {1});
    document->GetSignParams(id, selection);
    EXPECT_EQ(id, ObjID());
    EXPECT_EQ(selection, SigCertSel());

    SigCertSel first;
    first.second = PKI().Identity("signer.p12");
    document->SetSignParams(ObjID(9, 0), first);
    SigCertSel second;
    second.second = PKI().Identity("ec.p12");
    // A document takes one signing request. The second call fails even though it names another
    // object and another identity, and the read after it shows that the first request was not
    // touched by the failure.
    EXPECT_EQ(LastCode([&] { document->SetSignParams(ObjID(10, 0), second); }), Code(ERR_OBJECT_ALREADY_EXISTS));
    document->GetSignParams(id, selection);
    EXPECT_EQ(id, ObjID(9, 0));
    EXPECT_EQ(selection, first);

    EXPECT_TRUE(document->SigCheckCertificate(first));
    EXPECT_EQ(LastCode([&] { document->SigListCertificates(); }), Code(ERR_NOT_IMPLEMENTED));
}

TEST_F(DocumentSignatureTest, SignedBytesOfRanges)
{
    const std::string bytes = SimpleDocument().Text();
    const boost::shared_ptr<Document> document = OpenBytes(bytes);
    // A range is an offset and a length, not a start and an end: {20, 5} stands for the bytes 20
    // to 24.
    const SigByteRanges ranges = {{0, 10}, {20, 5}};

    // As data, the result has one string for each range, in the order given. As a digest it has a
    // single string, the hash over the bytes of both ranges joined, so the borders between ranges
    // do not enter the hash.
    EXPECT_EQ(document->SigGetHashOrData(ranges, SigDigestData, SigSelectionByteRanges),
              (SigHashOrData{bytes.substr(0, 10), bytes.substr(20, 5)}));
    EXPECT_EQ(document->SigGetHashOrData(ranges, SigDigestSHA1, SigSelectionByteRanges),
              SigHashOrData{SHA1().Add(bytes.substr(0, 10) + bytes.substr(20, 5)).Finalize()});
    // An empty range holds no bytes.
    EXPECT_EQ(document->SigGetHashOrData({{0, 3}, {5, 0}}, SigDigestData, SigSelectionByteRanges),
              (SigHashOrData{bytes.substr(0, 3), ""}));

    // The value 1 is cast in to reach the branch for selections that are not handled. The error
    // carries the number as its first data item, and the digest type 2 below is reported in the
    // same way but under another code.
    CEL::Errors errors = ErrorsOf(
        [&] { document->SigGetHashOrData(ranges, SigDigestData, static_cast<SigSelection>(1)); });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].GetCode(), Code(ERR_NOT_IMPLEMENTED));
    EXPECT_EQ(errors[0].GetData(0), L"1");
    errors = ErrorsOf([&] { document->SigGetHashOrData(ranges, static_cast<SigDigestType>(2), SigSelectionByteRanges); });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].GetCode(), Code(ERR_INCONSISTENCY));
    EXPECT_EQ(errors[0].GetData(0), L"2");

    // A range past the end: the stream's error behind an entry naming it.
    const std::int64_t length = static_cast<std::int64_t>(bytes.size());
    // The range starts five bytes before the end and asks for ten. The first entry tells the
    // offset, the length asked for and the size of the file, in that order; at least one more
    // entry has to follow it.
    errors = ErrorsOf([&] { document->SigGetHashOrData({{length - 5, 10}}, SigDigestSHA1, SigSelectionByteRanges); });
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(errors[0].GetCode(), Code(ERR_WRONG_FORMAT));
    EXPECT_EQ(errors[0].GetData(0), std::to_wstring(length - 5));
    EXPECT_EQ(errors[0].GetData(1), L"10");
    EXPECT_EQ(errors[0].GetData(2), std::to_wstring(length));

    // Values no file can hold: negative, or together more bytes than the
    // file has (ranges that overlap).
    const SigByteRanges impossible[] = {{{-1, 5}}, {{0, -5}}, {{0, length}, {0, 1}}};
    // In the last case both ranges lie inside the file when looked at alone. Their lengths add up
    // to one byte more than the file has, and this sum is what gets them refused.
    for (const SigByteRanges& r : impossible)
        EXPECT_EQ(LastCode([&] { document->SigGetHashOrData(r, SigDigestData, SigSelectionByteRanges); }),
                  Code(ERR_WRONG_FORMAT));
}

TEST_F(DocumentSignatureTest, ObjectDigestEncoding)
{
    // Object 5 reaches object 6 twice, objects 7 and 8 refer to each other, and 9 is a stream. The
    // catalog also refers to 6, so that its encoding has to follow a reference.
    PdfText pdf("1.7");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /Shared 6 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>")
        .Obj(5, "<< /A 6 0 R /B 6 0 R >>")
        .Obj(6, "(x)")
        .Obj(7, "[8 0 R]")
        .Obj(8, "[7 0 R]")
        .Stream(9, "/Type /T", "abc")
        .XRef("/Size 10 /Root 1 0 R");
    const boost::shared_ptr<Document> document = OpenBytes(pdf.Text());
    const auto digest = [&](const Object& object) {
        // The list of visited objects is new for each call. If it were shared, an object encoded
        // by an earlier expectation would come out as a marker in a later one.
        std::vector<ObjID> visited;
        std::string output;
        document->SigObjectDigest(object, SigSelectionByteRanges, visited, output);
        return output;
    };
    const std::string count1 = Bytes({0, 0, 0, 1});
    // Four 0xFF bytes stand where a count or length would be, for an object that was already
    // encoded.
    const std::string marker = Bytes({0xFF, 0xFF, 0xFF, 0xFF});

    // The array gives its kind 7 and a four-byte count of 2, high byte first. Then true gives 3
    // and 1, and null gives the single byte 1 with no value after it.
    EXPECT_EQ(digest(*Parse("[true null]")), Bytes({7, 0, 0, 0, 2, 3, 1, 1}));
    // Reals are rounded down and not towards zero: -2.5 gives -3, which is 0xFFFFFFFD, and 2.7
    // gives 2. Strings and names have their length before their bytes.
    EXPECT_EQ(digest(*Parse("[false 12 -2.5 2.7 (ab) /N]")),
              Bytes({7, 0, 0, 0, 6, 3, 0, 1, 0, 0, 0, 12, 2, 0xFF, 0xFF, 0xFF, 0xFD, 2, 0, 0, 0, 2, 5, 0, 0, 0, 2}) +
                  "ab" + Bytes({4}) + count1 + "N");
    // Keys in signed byte order, a prefix first.
    EXPECT_EQ(digest(*Parse("<< /b 1 /ab 2 /a 3 /#E9 4 >>")),
              Bytes({6, 0, 0, 0, 4}) + Bytes({4}) + count1 + "\xE9" + Bytes({1, 0, 0, 0, 4}) + Bytes({4}) + count1 +
                  "a" + Bytes({1, 0, 0, 0, 3}) + Bytes({4, 0, 0, 0, 2}) + "ab" + Bytes({1, 0, 0, 0, 2}) +
                  Bytes({4}) + count1 + "b" + Bytes({1, 0, 0, 0, 1}));

    // An object met twice is encoded once, then as its kind and a marker.
    std::vector<ObjID> visited;
    // The output starts with text of its own to show that the digest is appended, not assigned.
    std::string output = "prefix";
    document->SigObjectDigest(Object(ObjID(5, 0)), SigSelectionByteRanges, visited, output);
    // Under A the string is written in full, as kind 5, length 1 and "x". Under B the same object
    // 6 adds its kind 5 and the marker, without its text.
    EXPECT_EQ(output, "prefix" + Bytes({6, 0, 0, 0, 2}) + Bytes({4}) + count1 + "A" + Bytes({5}) + count1 + "x" +
                          Bytes({4}) + count1 + "B" + Bytes({5}) + marker);
    // Objects are listed in the order they are first met, and the reference passed in counts as
    // the first. Object 6 is listed once although it was met twice.
    EXPECT_EQ(visited, (std::vector<ObjID>{ObjID(5, 0), ObjID(6, 0)}));
    // 4194304 bytes are 4 MiB, far more than this short result needs: the call reserves room
    // ahead, even in a string that already has content.
    EXPECT_GE(output.capacity(), 4194304u);
    // A cycle ends the same way.
    EXPECT_EQ(digest(Object(ObjID(7, 0))), Bytes({7}) + count1 + Bytes({7}) + count1 + Bytes({7}) + marker);
    // A stream: its entries but those of the encoding, then its data.
    EXPECT_EQ(digest(Object(ObjID(9, 0))),
              Bytes({8}) + count1 + Bytes({4, 0, 0, 0, 4}) + "Type" + Bytes({4}) + count1 + "T" + Bytes({0, 0, 0, 3}) +
                  "abc");

    // A default-made object has no encoding and a reference to a missing object cannot be
    // followed. Both end in an error and not in an empty digest, which could pass for a result.
    EXPECT_EQ(LastCode([&] { digest(Object()); }), Code(ERR_OBJ_NOT_SUPPORTED_OPERATION));
    EXPECT_EQ(LastCode([&] { digest(Object(ObjID(40, 0))); }), Code(ERR_OBJECT_NOT_FOUND));

    // Without byte ranges the signed bytes are the catalog's encoding.
    const SigHashOrData whole = document->SigGetHashOrData({}, SigDigestData, SigSelectionByteRanges);
    ASSERT_EQ(whole.size(), 1u);
    // The expected value comes from the catalog read as an object and not from a reference to it.
    // Both ways lead to the same bytes here, because nothing in the catalog refers back to object
    // 1.
    EXPECT_EQ(whole[0], digest(*document->ReadIndirectObject(ObjID(1, 0))));
    EXPECT_EQ(document->SigGetHashOrData({}, SigDigestSHA1, SigSelectionByteRanges),
              SigHashOrData{SHA1().Add(whole[0]).Finalize()});
}

TEST_F(DocumentSignatureTest, ObjectDigestOfADeepChainIsBounded)
{
    // The arrays 10 to 2009 each hold a reference to the next number, and 2010 ends the chain with
    // null. No object comes twice, so the visited list cannot stop the descent; it takes a limit
    // on the depth, which shows as an error.
    PdfText pdf("1.7");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>").Obj(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    for (ObjNo n = 10; n < 2010; ++n)
        pdf.Obj(n, "[" + std::to_string(n + 1) + " 0 R]");
    pdf.Obj(2010, "null").XRef("/Size 2011 /Root 1 0 R");
    const boost::shared_ptr<Document> document = OpenBytes(pdf.Text());
    std::vector<ObjID> visited;
    std::string output;
    EXPECT_EQ(LastCode([&] {
                  document->SigObjectDigest(Object(ObjID(10, 0)), SigSelectionByteRanges, visited, output);
              }),
              Code(ERR_INCONSISTENCY));
}

TEST_F(DocumentSignatureTest, MalformedSignaturesGiveAStatusWithTheirProblems)
{
    const boost::shared_ptr<Document> document = OpenBytes(SimpleDocument().Text());
    // Only what is no signature dictionary at all is the caller's error.
    for (const char* dictionary : {"[/Type /Sig]", "<< /Type /Annot >>", "<< /Type (Sig) >>"})
        EXPECT_EQ(LastCode([&] { document->SigValidate(*Parse(dictionary), nullptr); }), Code(ERR_WRONG_PARAM))
            << dictionary;

    const std::uint32_t damaged = SigProblemDamagedDictionary;
    // A sub-filter and a byte range that pass their checks, so that the case using them gets as
    // far as the signature value itself.
    const std::string signed10 = "/SubFilter /adbe.pkcs7.detached /ByteRange [0 10] ";
    // The problems are bits and are compared for equality, so one bit too many fails as well. The
    // rows also fix the order of the checks: a missing value hides a missing sub-filter, and an
    // unsupported sub-filter hides a missing byte range. An entry of the wrong type adds the
    // damaged bit to what follows from it; an absent entry does not.
    const struct {
        std::string dictionary;
        std::uint32_t problems;
    } cases[] = {
        {"<< /Type /Sig >>", SigProblemNoValue},
        {"<< /Filter (Adobe.PPKLite) /Contents <00> >>", damaged | SigProblemUnsupportedSubFilter},
        {"<< /SubFilter 1 /Contents <00> >>", damaged | SigProblemUnsupportedSubFilter},
        {"<< /Contents /X >>", damaged | SigProblemNoValue},
        {"<< /Cert [(a) 1] >>", damaged | SigProblemNoValue},
        {"<< /Cert 1 >>", damaged | SigProblemNoValue},
        {"<< /Name /N /M 3 >>", damaged | SigProblemNoValue},
        {"<< /Contents 99 0 R >>", damaged | SigProblemNoValue},
        {"<< /SubFilter /adbe.x509.rsa_sha1 /ByteRange [0 10] /Contents <00> >>", SigProblemUnsupportedSubFilter},
        {"<< /SubFilter /other /ByteRange [0 10] /Contents <00> >>", SigProblemUnsupportedSubFilter},
        {"<< /ByteRange [0 10] /Contents <00> >>", SigProblemUnsupportedSubFilter},
        {"<< /SubFilter /adbe.pkcs7.sha1 /Contents <00> >>", SigProblemByteRange},
        {"<< /SubFilter /adbe.pkcs7.detached /ByteRange [0 1 2] /Contents <00> >>", SigProblemByteRange},
        {"<< /SubFilter /adbe.pkcs7.detached /ByteRange [] /Contents <00> >>", SigProblemByteRange},
        {"<< /SubFilter /adbe.pkcs7.detached /ByteRange 4 /Contents <00> >>", SigProblemByteRange},
        {"<< /SubFilter /adbe.pkcs7.detached /ByteRange [0 (a)] /Contents <00> >>", SigProblemByteRange},
        {"<< /SubFilter /adbe.pkcs7.detached /ByteRange [0 99999] /Contents <00> >>", SigProblemByteRange},
        {"<< " + signed10 + "/Contents <3000> >>", SigProblemNotPKCS7},
    };
    for (const auto& c : cases) {
        SigStatus status;
        // An empty code means that nothing was thrown. The status is assigned inside the lambda,
        // so it would keep its defaults if the call failed.
        EXPECT_EQ(LastCode([&] { status = document->SigValidate(*Parse(c.dictionary), nullptr); }), "")
            << c.dictionary;
        EXPECT_TRUE(status.invalid) << c.dictionary;
        EXPECT_EQ(status.problems, c.problems) << c.dictionary;
    }
}

TEST_F(DocumentSignatureTest, NameAndSigningTime)
{
    const std::string bytes = SimpleDocument().Text();
    const boost::shared_ptr<Document> document = OpenBytes(bytes);
    // The signature is made over the first ten bytes of the very file that is open, which are the
    // bytes that /ByteRange [0 10] selects during validation.
    const std::string signature = Hex(EngineSigner(PKI().Identity("signer.p12"))({bytes.substr(0, 10)}));
    // The dictionary is parsed on its own and is not part of the file. Its further entries lie
    // outside the ten signed bytes, so they can vary from call to call without breaking the
    // signature.
    const auto validate = [&](const std::string& entries) {
        return document->SigValidate(
            *Parse("<< /Type /Sig /SubFilter /adbe.pkcs7.detached /ByteRange [0 10] /Contents <" + signature +
                   "> " + entries + " >>"),
            nullptr);
    };

    const SigStatus plain = validate("");
    EXPECT_FALSE(plain.invalid);
    EXPECT_FALSE(plain.coversWholeFile);
    EXPECT_TRUE(plain.timeFlag);
    EXPECT_TRUE(plain.signTime.IsDefault());
    EXPECT_TRUE(plain.signerName.empty());

    // Text that is no PDF date has the same effect on the signing time as no M entry: it stays at
    // its default.
    const SigStatus undecodable = validate("/M (yesterday)");
    EXPECT_TRUE(undecodable.timeFlag);
    EXPECT_TRUE(undecodable.signTime.IsDefault());

    // The name is UTF-16 with a byte order mark, and 0E01 is a character outside Latin-1. Of the
    // offset -05'30' only the hours carry the sign: the fields hold -5 and 30, so code that adds
    // them up must apply the sign to the minutes itself.
    const SigStatus dated = validate("/M (D:20260102030405-05'30') /Name <FEFF004A00FC0072006700650E01>");
    EXPECT_FALSE(dated.invalid);
    EXPECT_EQ(dated.signerName, L"J\u00fcrge\u0e01");
    const SigStatus::DateTime& t = dated.signTime;
    EXPECT_EQ(std::vector<int>({t.year, t.month, t.day, t.hour, t.minute, t.second, t.offsetHours, t.offsetMinutes}),
              std::vector<int>({2026, 1, 2, 3, 4, 5, -5, 30}));

    // A signing time the calendar does not have: checked now.
    const SigStatus impossible = validate("/M (D:20260230120000Z)");
    // 30 February can be read as a date but is no real day. A problem bit is set while the
    // signature stays valid, so callers cannot take a non-zero problems value to mean invalid.
    EXPECT_FALSE(impossible.invalid);
    EXPECT_EQ(impossible.problems, SigProblemSigningTime);
}

TEST_F(DocumentSignatureTest, FileSignedByTheEngine)
{
    // The byte ranges are themselves signed and fix where the value lies, so its size has to be
    // settled before signing. Here it comes from the estimate for the same identity that signs.
    const SignedPdf pdf = SignedPdf::Make(EngineSigner(PKI().Identity("signer.p12")),
                                          static_cast<std::size_t>(OpenSSLEstimate(PKI().Identity("signer.p12"))));
    const SigStatus status = Validate(pdf.bytes);
    EXPECT_FALSE(status.invalid);
    EXPECT_TRUE(status.coversWholeFile);
    EXPECT_EQ(status.signerName, L"Test Signer");
    EXPECT_TRUE(status.timeFlag);
    EXPECT_EQ(status.signTime.year, 2025);
    EXPECT_EQ(status.signTime.hour, 12);
    EXPECT_EQ(status.signTime.offsetHours, 2);
    EXPECT_TRUE(status.fieldName.empty());
    EXPECT_EQ(status.certificates.size(), 2u);

    // Independent readers agree.
    PDL::Testing::ScratchDir work;
    const std::string path = (work.Path() / "signed.pdf").string();
    WriteFile(path, pdf.bytes);
    bool ok = false;
    // The verdict is read from the report and not from the exit status. Certificate checking is
    // turned off with -nocert, as the test identity has no public issuer; the error output is
    // merged in so that a failure prints it.
    const std::string report = RunCommand("pdfsig -nocert '" + path + "' 2>&1", &ok);
    EXPECT_NE(report.find("Signature is Valid"), std::string::npos) << report;
    EXPECT_NE(report.find("Total document signed"), std::string::npos) << report;
    // For qpdf the exit status counts and its output is dropped. There is no skip here: without
    // the tool the test fails.
    RunCommand("qpdf --check '" + path + "' >/dev/null 2>&1", &ok);
    EXPECT_TRUE(ok);

    // Unsaved changes: the file no longer holds the whole document.
    EXPECT_TRUE(Validate(pdf.bytes, true).coversWholeFile == false);
}

TEST_F(DocumentSignatureTest, FileSignedByTheCommandLine)
{
    PDL::Testing::ScratchDir work;
    const SignedPdf pdf = SignedPdf::Make(CommandLineSigner(work.Path().string()), 4096);
    const SigStatus status = Validate(pdf.bytes);
    EXPECT_FALSE(status.invalid);
    EXPECT_TRUE(status.coversWholeFile);

    // A changed byte inside the signed ranges.
    std::string tampered = pdf.bytes;
    // The first "612" becomes "712". The length stays the same, so offsets and byte ranges still
    // fit and the digest alone can tell the difference.
    tampered[tampered.find("612")] = '7';
    const SigStatus changed = Validate(tampered);
    EXPECT_TRUE(changed.invalid);
    // Coverage depends on where the ranges lie and not on whether the bytes in them still match,
    // so it stays true for a changed file.
    EXPECT_TRUE(changed.coversWholeFile);

    // An update appended after signing: still valid, no longer the whole file.
    const SigStatus updated = Validate(pdf.bytes + "\n% appended\n");
    // The appended bytes come after the last range. The signed bytes are the same as before, but
    // the ranges now end short of the file.
    EXPECT_FALSE(updated.invalid);
    EXPECT_FALSE(updated.coversWholeFile);

    // The digest form of adbe.pkcs7.sha1.
    const SignedPdf sha1 = SignedPdf::Make(CommandLineSigner(work.Path().string(), true), 4096, "adbe.pkcs7.sha1");
    // In this form the signed content is the SHA-1 digest of the ranges and not the ranges
    // themselves. The same one-byte change has to be noticed through that digest.
    const SigStatus digestForm = Validate(sha1.bytes);
    EXPECT_FALSE(digestForm.invalid);
    EXPECT_TRUE(digestForm.coversWholeFile);
    std::string tamperedSha1 = sha1.bytes;
    tamperedSha1[tamperedSha1.find("612")] = '7';
    EXPECT_TRUE(Validate(tamperedSha1).invalid);
}

TEST_F(DocumentSignatureTest, FileSignedByMutool)
{
    bool ok = false;
    RunCommand("mutool -v >/dev/null 2>&1", &ok);
    if (!ok)
        GTEST_SKIP() << "mutool is not installed";
    PdfText pdf("1.7");
    // The field is object 4, has no V entry yet and is listed both in the form and on the page.
    // The number is used twice: as the last argument of the sign command and by the helper that
    // looks up the signature.
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /SigFlags 3 >> >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>")
        .Obj(4, "<< /Type /Annot /Subtype /Widget /FT /Sig /T (Sig1) /Rect [0 0 0 0] /F 132 /P 3 0 R >>")
        .Obj(5, "<< /Producer (test) >>")
        .XRef("/Size 6 /Root 1 0 R /Info 5 0 R");
    PDL::Testing::ScratchDir work;
    const std::string in = (work.Path() / "field.pdf").string();
    const std::string out = (work.Path() / "signed.pdf").string();
    WriteFile(in, pdf.Text());
    const std::string output = RunCommand("mutool sign -s '" + PKI().Path("signer.p12") + "' -P secret -o '" + out +
                                              "' '" + in + "' 4 2>&1",
                                          &ok);
    ASSERT_TRUE(ok) << output;
    const std::string signedBytes = ReadFile(out);

    const SigStatus status = Validate(signedBytes);
    EXPECT_FALSE(status.invalid);
    EXPECT_TRUE(status.coversWholeFile);
    // The tool sets the time itself, so the test can ask that there is one but not which.
    EXPECT_FALSE(status.signTime.IsDefault());
    // One match among the certificates is enough; their order and number are not assumed.
    bool signerMet = false;
    for (const SigCertStatus& cert : status.certificates)
        signerMet = signerMet || cert.name.find(L"CN = Signer") != std::wstring::npos;
    EXPECT_TRUE(signerMet);

    const std::size_t page = signedBytes.find("/MediaBox");
    // Without this stop a failed search would go on to index npos + 1, which wraps to 0, and the
    // first byte of the file would be changed instead.
    ASSERT_NE(page, std::string::npos);
    std::string tampered = signedBytes;
    // The byte after the slash is changed, giving "/NediaBox" at the same length.
    tampered[page + 1] = 'N';
    EXPECT_TRUE(Validate(tampered).invalid);
}

TEST_F(DocumentSignatureTest, WholeFileMeansTheRangesLeaveOutExactlyTheSignature)
{
    typedef SignedPdf::RangeRule Rule;
    // The formulas put the signature at c with length l in a file of n bytes. With c = 100, l = 50
    // and n = 400, "two gaps" gives {0, 10}, {11, 89}, {150, 250} and leaves out byte 10 as well,
    // so it does not cover. "Split without a gap" gives {0, 10}, {10, 90}, {150, 250}, which
    // leaves out the signature alone and covers although it has three ranges. In each case pairs
    // equals the number of ranges.
    const struct {
        const char* what;
        Rule rule;
        std::size_t pairs;
        bool covers;
    } cases[] = {
        {"standard", SignedPdf::StandardRanges, 2, true},
        {"not from 0", [](std::int64_t c, std::int64_t l, std::int64_t n) { return SigByteRanges{{1, c - 1}, {c + l, n - c - l}}; }, 2, false},
        {"short of the end", [](std::int64_t c, std::int64_t l, std::int64_t n) { return SigByteRanges{{0, c}, {c + l, n - c - l - 1}}; }, 2, false},
        {"a blank more left out", [](std::int64_t c, std::int64_t l, std::int64_t n) { return SigByteRanges{{0, c - 1}, {c + l, n - c - l}}; }, 2, false},
        {"a byte after it left out", [](std::int64_t c, std::int64_t l, std::int64_t n) { return SigByteRanges{{0, c}, {c + l + 1, n - c - l - 1}}; }, 2, false},
        {"part of it signed", [](std::int64_t c, std::int64_t l, std::int64_t n) { return SigByteRanges{{0, c + 1}, {c + l - 1, n - c - l + 1}}; }, 2, false},
        {"two gaps", [](std::int64_t c, std::int64_t l, std::int64_t n) { return SigByteRanges{{0, 10}, {11, c - 11}, {c + l, n - c - l}}; }, 3, false},
        {"split without a gap", [](std::int64_t c, std::int64_t l, std::int64_t n) { return SigByteRanges{{0, 10}, {10, c - 10}, {c + l, n - c - l}}; }, 3, true},
    };
    const SigExtCert identity = PKI().Identity("signer.p12");
    const std::size_t size = static_cast<std::size_t>(OpenSSLEstimate(identity));
    for (const auto& c : cases) {
        const SignedPdf pdf = SignedPdf::Make(EngineSigner(identity), size, "adbe.pkcs7.detached", c.rule, c.pairs);
        const SigStatus status = Validate(pdf.bytes);
        // The signer gets the bytes that the ranges select, so the signature holds in all these
        // layouts. Validity and coverage are separate answers.
        EXPECT_FALSE(status.invalid) << c.what;
        EXPECT_EQ(status.coversWholeFile, c.covers) << c.what;
    }
}

// Ranges that share bytes come only from a crafted file: the signature is
// invalid (and covers nothing), whatever the bytes signed.
TEST_F(DocumentSignatureTest, OverlappingRangesMakeAnInvalidSignature)
{
    typedef SignedPdf::RangeRule Rule;
    // The first case adds up to n + 10 bytes, so a check of the sum finds it. The second adds up
    // to n - l + 5, which is less than the file for a signature longer than five bytes, so it is
    // found only by comparing the ranges with each other.
    const struct {
        const char* what;
        Rule rule;
        std::size_t pairs;
    } cases[] = {
        {"more bytes than the file", [](std::int64_t c, std::int64_t l, std::int64_t n) { return SigByteRanges{{0, c + l + 10}, {c + l, n - c - l}}; }, 2},
        {"a range inside another", [](std::int64_t c, std::int64_t l, std::int64_t n) { return SigByteRanges{{0, c}, {c + l, n - c - l}, {10, 5}}; }, 3},
    };
    const SigExtCert identity = PKI().Identity("signer.p12");
    const std::size_t size = static_cast<std::size_t>(OpenSSLEstimate(identity));
    for (const auto& c : cases) {
        const SignedPdf pdf = SignedPdf::Make(EngineSigner(identity), size, "adbe.pkcs7.detached", c.rule, c.pairs);
        SigStatus status;
        // Bad ranges give a status and no error, and the signer's name is still filled in for
        // display.
        EXPECT_EQ("", LastCode([&] { status = Validate(pdf.bytes); })) << c.what;
        EXPECT_TRUE(status.invalid) << c.what;
        EXPECT_FALSE(status.coversWholeFile) << c.what;
        EXPECT_EQ(L"Test Signer", status.signerName) << c.what;
    }
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
