// Signed saves: the signature dictionary written last with its placeholders,
// the byte ranges and the signature filled in place, the signing time, and
// what is left when signing fails.
#include "pdl/cos/SaveTestSupport.h"
#include "pdl/cos/SignatureTestSupport.h"

#include <cstdlib>
#include <ctime>

#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/cos/xref/CrossRefTable.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;
using namespace Talvorennick::PDL::COS::Testing;

namespace {

// Builds the text of an indirect reference, so object 12 of generation 0 gives "12 0 R", ready to
// be spliced into the dictionary sources handed to Parse.
std::string Ref(const ObjID& id)
{
    return std::to_string(id.objNo) + " " + std::to_string(id.genNo) + " R";
}

// A page with a signature field; the field's value is the signature
// dictionary `signature`, written as the typed layer would write it.
void WriteSignable(Document& doc, const ObjID& signature)
{
    // The catalog and the page are written below under the numbers returned here, so that they
    // carry /AcroForm and /Annots for the field.
    const OnePage ids = WriteOnePage(doc);
    // The number is reserved before the field has content, because the catalog and the page refer
    // to it first.
    const ObjID field = doc.CreateIndirectObject();
    // /SigFlags 3 is 1 + 2: the document holds a signature, and it may be changed only by
    // appending.
    doc.WriteIndirectObject(doc.GetCatalogObjID(),
                            *Parse("<< /Type /Catalog /Pages " + Ref(ids.pages) + " /AcroForm << /Fields [" +
                                   Ref(field) + "] /SigFlags 3 >> >>"));
    doc.WriteIndirectObject(ids.page, *Parse("<< /Type /Page /Parent " + Ref(ids.pages) +
                                             " /MediaBox [0 0 300 300] /Contents " + Ref(ids.contents) +
                                             " /Annots [" + Ref(field) + "] >>"));
    // Field and widget annotation share one dictionary, and the empty rectangle makes the field
    // invisible. /V may name an object that is not written yet, since a reference needs nothing
    // but the number.
    doc.WriteIndirectObject(field, *Parse("<< /Type /Annot /Subtype /Widget /FT /Sig /T (Sig1) /Rect [0 0 0 0] /P " +
                                          Ref(ids.page) + " /V " + Ref(signature) + " >>"));
}

// What ReadPlacement found. byteRange holds offset, length, offset, length as in the file; -1
// marks a value that was not reached. contentsStart is the file offset of the opening '<', and
// contents includes both angle brackets, so its size is the exact width of the gap between the two
// signed ranges.
struct Placement {
    std::int64_t byteRange[4] = {-1, -1, -1, -1};
    std::int64_t contentsStart = -1;
    std::string contents;
};

// Reads the /ByteRange fields and the /Contents value of the one signature
// dictionary of the file as written, checking the field layout on the way.
Placement ReadPlacement(const std::string& file)
{
    Placement placement;
    // The fixed first 0 is part of the search text, so a match also proves how the array begins. A
    // second /ByteRange is rejected because the offsets below would then be ambiguous.
    const std::size_t at = file.find("/ByteRange [ 0 ");
    if (at == std::string::npos || file.find("/ByteRange", at + 1) != std::string::npos) {
        ADD_FAILURE() << "not exactly one /ByteRange";
        return placement;
    }
    placement.byteRange[0] = 0;
    // "/ByteRange [ 0 " is 15 characters long, so this is the first character of the second
    // number.
    std::size_t field = at + 15;
    // Each of the three remaining numbers takes 10 characters, padded on the right with spaces,
    // and one separating space. The number 840 is thus read as "840" and 8 spaces, 11 characters
    // in all, which lets a save overwrite the placeholder without moving a byte.
    for (int i = 1; i < 4; ++i, field += 11) {
        const std::string text = file.substr(field, 11);
        placement.byteRange[i] = std::stoll(text);
        const std::string digits = std::to_string(placement.byteRange[i]);
        EXPECT_EQ(digits + std::string(11 - digits.size(), ' '), text) << "field " << i << " of 10 characters";
    }
    // The loop leaves field 33 characters further on, where the array has to close at once.
    EXPECT_EQ("] ", file.substr(field, 2));
    const std::size_t contents = file.find("/Contents <", at);
    if (contents == std::string::npos) {
        ADD_FAILURE() << "no /Contents";
        return placement;
    }
    // "/Contents " is 10 characters, so the offset is that of '<' itself.
    placement.contentsStart = static_cast<std::int64_t>(contents + 10);
    // The length counts from '<' through '>'. With the key at 1000, '<' at 1010 and '>' at 1020,
    // it is 1020 - 1000 - 9 = 11.
    placement.contents = file.substr(contents + 10, file.find('>', contents) - contents - 9);
    return placement;
}

// Fixture in which m_Bytes is the file itself, in memory. SignNew stops just before the save, the
// test calls Finalize, and Validate then judges the bytes through a second document, so no state
// kept by the signing document can hide a bad file.
class SignOnSaveTest : public SignatureTest {
protected:
    SigCertSel Selection(const std::string& identity = "signer.p12") const
    {
        return SigCertSel(SigCertID(), PKI().Identity(identity));
    }
    // A new document with the signature field, signed by its first save.
    boost::shared_ptr<Document> SignNew(const PDFFormat& format, SecurityHandler::Ptr handler = SecurityHandler::Ptr())
    {
        // A new string for each call, because a test may sign several documents in a loop.
        m_Bytes.reset(new std::string());
        boost::shared_ptr<Document> doc = NewDocument(m_Bytes, format, handler, 3);
        m_Signature = doc->CreateIndirectObject();
        WriteSignable(*doc, m_Signature);
        // The request is made before the dictionary is written under the same number. The tests
        // expect the dictionary at the end of the file, not at the place this write would give it.
        doc->SetSignParams(m_Signature, Selection());
        doc->WriteIndirectObject(m_Signature, *Parse("<< /Type /Sig /Reason (Approval) >>"));
        return doc;
    }
    SigStatus Validate(SecurityHandler::Ptr handler = SecurityHandler::Ptr())
    {
        boost::shared_ptr<Document> reopened = OpenWritable(m_Bytes, handler);
        return reopened->SigValidate(*reopened->ReadIndirectObject(m_Signature), nullptr);
    }

    Bytes m_Bytes;
    ObjID m_Signature;
};

TEST_F(SignOnSaveTest, TheSignatureCoversTheWholeFileButItsOwnValue)
{
    for (const PDFFormat& format : {Format(4, false, false), Format(7, true, true)}) {
        boost::shared_ptr<Document> doc = SignNew(format);
        // The size in bytes reserved for the signature; each byte takes two hexadecimal digits in
        // the file.
        const std::size_t estimate = static_cast<std::size_t>(OpenSSLEstimate(PKI().Identity("signer.p12")));
        ASSERT_TRUE(doc->Finalize(nullptr));

        // The signature dictionary is the last object before the section.
        const std::int64_t position = doc->CRTGetEntry(m_Signature.objNo).GetOffset();
        // The caller's own entries come first, then those added by the save, with /ByteRange
        // before /Contents.
        const std::string header = std::to_string(m_Signature.objNo) + " 0 obj\r\n<< /Type /Sig /Reason (Approval) "
                                                                        "/Filter /Adobe.PPKLite /SubFilter "
                                                                        "/adbe.pkcs7.detached /ByteRange [ 0 ";
        EXPECT_EQ(header, m_Bytes->substr(static_cast<std::size_t>(position), header.size()));
        // The 10 added is the length of the end marker, so end is the first byte after the object.
        // Its equality with the last section's offset shows that nothing was written in between.
        const std::size_t end = m_Bytes->find("\r\nendobj\r\n", static_cast<std::size_t>(position)) + 10;
        EXPECT_EQ(static_cast<std::int64_t>(end), doc->GetCRT().GetLastOffset());

        const Placement placement = ReadPlacement(*m_Bytes);
        // With '<' at 5000, an estimate of 3000 and a file of 12000 bytes, the value is 2 * 3000 +
        // 2 = 6002 characters wide and the array must read 0, 5000, 11002, 998. The angle brackets
        // are left out of the signed ranges together with the digits.
        const std::int64_t c = placement.contentsStart;
        const std::int64_t l = static_cast<std::int64_t>(2 * estimate + 2);
        const std::int64_t n = static_cast<std::int64_t>(m_Bytes->size());
        EXPECT_EQ(c, placement.byteRange[1]);
        EXPECT_EQ(c + l, placement.byteRange[2]);
        EXPECT_EQ(n - (c + l), placement.byteRange[3]) << "the second range ends at the end of the file";
        EXPECT_EQ(2 * estimate + 2, placement.contents.size());
        EXPECT_EQ('<', placement.contents.front());
        // Starting after '<', the first character that is no digit must be the closing '>', so
        // padding has to consist of digits too.
        EXPECT_EQ(placement.contents.size() - 1, placement.contents.find_first_not_of("0123456789abcdef", 1))
            << "lower-case hexadecimal digits only";

        // The request is carried out and forgotten.
        ObjID pending;
        // Starts out filled, so that finding it empty afterwards proves GetSignParams cleared it.
        SigCertSel selection = Selection();
        doc->GetSignParams(pending, selection);
        EXPECT_EQ(0u, pending.objNo);
        EXPECT_TRUE(selection.second.first.empty());
        EXPECT_NO_THROW(doc->SetSignParams(m_Signature, Selection()));

        const SigStatus status = Validate();
        EXPECT_FALSE(status.invalid);
        EXPECT_TRUE(status.coversWholeFile);
        EXPECT_NE(std::wstring::npos, status.signerName.find(L"Signer"));
        if (HaveQpdf()) {
            std::string output;
            EXPECT_EQ(0, PeerReaders(*m_Bytes).QpdfCheck(&output)) << output;
        }
        std::string pdfsig;
        bool ok = false;
        PeerReaders peer(*m_Bytes);
        pdfsig = RunCommand("pdfsig '" + peer.Path() + "' 2>&1", &ok);
        // The peer check is optional: it is skipped when the command fails without reporting a
        // signature. A failing exit with a report is still examined, so a rejected signature does
        // not pass unnoticed.
        if (ok || pdfsig.find("Signature #1") != std::string::npos) {
            EXPECT_NE(std::string::npos, pdfsig.find("Signature is Valid")) << pdfsig;
            EXPECT_NE(std::string::npos, pdfsig.find("Total document signed")) << pdfsig;
        }
    }
}

// A TZ value and the offset expected in /M. POSIX counts TZ hours westward, so the signs are
// opposite: "XXX-2" is two hours east of UTC and gives +02'00'.
struct Zone {
    const char* tz;
    const char* offset;
};

class SigningTimeTest : public SignOnSaveTest, public ::testing::WithParamInterface<Zone> {
protected:
    void SetUp() override
    {
        SignOnSaveTest::SetUp();
        const char* old = std::getenv("TZ");
        m_HadTZ = old != nullptr;
        // Copied at once, since setenv may invalidate the pointer getenv returned.
        if (old)
            m_OldTZ = old;
        setenv("TZ", GetParam().tz, 1);
        // localtime_r need not look at TZ by itself, so the change is made effective here.
        tzset();
    }
    void TearDown() override
    {
        // TZ belongs to the whole process and would leak into later tests. An unset variable is
        // removed again, not set to an empty string, which means something else.
        if (m_HadTZ)
            setenv("TZ", m_OldTZ.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        SignOnSaveTest::TearDown();
    }
    bool m_HadTZ = false;
    std::string m_OldTZ;
};

TEST_P(SigningTimeTest, IsLocalTimeWithItsOffset)
{
    boost::shared_ptr<Document> doc = SignNew(Format(7, true, true));
    const std::time_t before = std::time(nullptr);
    ASSERT_TRUE(doc->Finalize(nullptr));
    const std::time_t after = std::time(nullptr);

    const std::string m = OpenBytes(*m_Bytes)->ReadIndirectObject(m_Signature)->dictionary.Get("M")->text;
    const std::string offset = GetParam().offset;
    // "D:" and 14 digits make 16 characters; the offset adds 1 for "Z" or 7 for a form such as
    // +02'00'.
    ASSERT_EQ(16 + offset.size(), m.size()) << m;
    EXPECT_EQ(offset, m.substr(16));
    // The local time of one of the seconds the save took.
    bool matches = false;
    // The save may run across a change of second, so each second from before to after is accepted.
    for (std::time_t t = before; t <= after; ++t) {
        std::tm local = {};
        localtime_r(&t, &local);
        char text[32];
        std::strftime(text, sizeof(text), "D:%Y%m%d%H%M%S", &local);
        matches = matches || m.substr(0, 16) == text;
    }
    EXPECT_TRUE(matches) << m;
}

INSTANTIATE_TEST_SUITE_P(Zones, SigningTimeTest,
                         ::testing::Values(Zone{"UTC0", "Z"}, Zone{"XXX-2", "+02'00'"}, Zone{"YYY+5:30", "-05'30'"}),
                         [](const ::testing::TestParamInfo<Zone>& info) {
                             return std::string(info.param.offset[0] == 'Z' ? "UT" :
                                                info.param.offset[0] == '+' ? "East" : "West");
                         });

TEST_F(SignOnSaveTest, ARequestWhoseDictionaryWasNotWrittenFails)
{
    // Set up by hand instead of through SignNew, which would write the dictionary this test leaves
    // out.
    m_Bytes.reset(new std::string());
    boost::shared_ptr<Document> doc = NewDocument(m_Bytes, Format(7, true, true));
    m_Signature = doc->CreateIndirectObject();
    WriteSignable(*doc, m_Signature);
    doc->SetSignParams(m_Signature, Selection());
    const std::size_t before = m_Bytes->size();
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { doc->Finalize(nullptr); }));
    EXPECT_LT(before, m_Bytes->size()) << "the information dictionary and the object stream were written";
    // Without startxref the output cannot pass for a finished file, although part of the save is
    // in it.
    EXPECT_EQ(std::string::npos, m_Bytes->find("startxref"));
    EXPECT_TRUE(doc->IsModified());
}

// Signing an opened file whose save fails while the signature is filled in:
// the file is cut back to the objects of the update, nothing that looks like
// a finished revision stays, and the next save signs.
TEST_F(SignOnSaveTest, AFailedSigningLeavesNoRevisionBehind)
{
    m_Bytes.reset(new std::string());
    ObjID signature;
    {
        boost::shared_ptr<Document> first = NewDocument(m_Bytes, Format(7, true, true));
        signature = first->CreateIndirectObject();
        WriteSignable(*first, signature);
        // The number is freed again, so the first save is unsigned and the field's /V points to a
        // free object.
        first->DeleteIndirectObject(signature);
        ASSERT_TRUE(first->Finalize(nullptr));
    }
    const std::string original = *m_Bytes;

    // The test keeps its own pointer to the stream to switch failures on and off while the
    // document uses it.
    boost::shared_ptr<FailingStream> stream(new FailingStream(StringStream(m_Bytes)));
    boost::shared_ptr<Document> doc(new Document(stream, false, SecurityHandler::Ptr(), 3, Options(), nullptr));
    m_Signature = doc->CreateIndirectObject();
    // The field is found by its /FT entry, because WriteSignable does not return its number.
    const ObjID field = [&] {
        std::vector<ObjID> ids;
        doc->GetExistingIndirectObjects(ids, 0, 0);
        for (const ObjID& id : ids)
            if (doc->ReadIndirectObject(id)->dictionary.Get("FT"))
                return id;
        return ObjID();
    }();
    ObjectPtr widget = doc->ReadIndirectObject(field);
    widget->dictionary.Set("V", ObjectPtr(new Object(m_Signature)));
    doc->WriteIndirectObject(field, *widget);
    doc->SetSignParams(m_Signature, Selection());
    doc->WriteIndirectObject(m_Signature, *Parse("<< /Type /Sig >>"));
    // Taken before the save, as the value a rolled-back save has to restore.
    const std::int64_t lastSection = doc->GetCRT().GetLastOffset();

    // Appending still works; the failure comes when the save goes back to overwrite the
    // placeholders.
    stream->m_FailOverwrites = true;
    EXPECT_EQ(Code(ERR_FILE_IO), LastCode([&] { doc->Finalize(nullptr); }));
    EXPECT_EQ(original, m_Bytes->substr(0, original.size()));
    // An equal position means the last startxref is still the one of the original file.
    EXPECT_EQ(original.rfind("startxref"), m_Bytes->rfind("startxref")) << "no new section stays";
    EXPECT_EQ(std::string::npos, m_Bytes->find("/ByteRange"));
    EXPECT_EQ(lastSection, doc->GetCRT().GetLastOffset());
    EXPECT_TRUE(doc->CRTGetEntry(m_Signature.objNo).IsInUse());
    // In use with offset 0: the number stays taken while its dictionary waits for the next save.
    EXPECT_EQ(0, doc->CRTGetEntry(m_Signature.objNo).GetOffset()) << "the signature dictionary is not in the file";
    EXPECT_EQ(m_Bytes->size() - 10, m_Bytes->rfind("\r\nendobj\r\n")) << "the update's objects end the file";
    EXPECT_TRUE(doc->IsModified());
    ObjID pending;
    SigCertSel selection;
    doc->GetSignParams(pending, selection);
    EXPECT_EQ(m_Signature, pending) << "the request stays for the next save";

    stream->m_FailOverwrites = false;
    // Nothing is requested or written again before this save, so the kept request and dictionary
    // must be enough to sign.
    ASSERT_TRUE(doc->Finalize(nullptr));
    EXPECT_EQ(original, m_Bytes->substr(0, original.size()));
    const SigStatus status = Validate();
    EXPECT_FALSE(status.invalid);
    EXPECT_TRUE(status.coversWholeFile);
    if (HaveQpdf()) {
        std::string output;
        EXPECT_EQ(0, PeerReaders(*m_Bytes).QpdfCheck(&output)) << output;
    }

    // A signer that cannot be opened fails before anything of the revision
    // is written.
    boost::shared_ptr<Document> again(new Document(StringStream(m_Bytes), false, SecurityHandler::Ptr(), 3,
                                                   Options(), nullptr));
    const std::string signedOnce = *m_Bytes;
    const ObjID second = again->CreateIndirectObject();
    // The wrong password keeps the identity from being opened. Which error results is left open;
    // the check is that no further startxref appears.
    again->SetSignParams(second, SigCertSel(SigCertID(), SigExtCert(PKI().WPath("signer.p12"), L"wrong")));
    again->WriteIndirectObject(second, *Parse("<< /Type /Sig >>"));
    EXPECT_NE("", LastCode([&] { again->Finalize(nullptr); }));
    EXPECT_EQ(signedOnce.rfind("startxref"), m_Bytes->rfind("startxref"));
}

TEST_F(SignOnSaveTest, AnEncryptedDocumentKeepsTheSignatureValueReadable)
{
    const SecurityHandler::Ptr handler(new StandardSecurityHandler(
        "user", "owner", StandardSecurityHandler::PermissionMask, true, true, true, StandardSecurityHandler::Bits128));
    boost::shared_ptr<Document> doc = SignNew(Format(4, false, true), handler);
    ASSERT_TRUE(doc->Finalize(nullptr));
    // The plain text is searched for in the raw bytes; the qpdf check at the end looks for the
    // same text after decryption.
    EXPECT_EQ(std::string::npos, m_Bytes->find("(Approval)")) << "the dictionary's other strings are encrypted";
    const Placement placement = ReadPlacement(*m_Bytes);
    EXPECT_EQ(placement.contentsStart, placement.byteRange[1]);

    // A separate handler that knows just the user password, so validation does not depend on the
    // one used for writing.
    const SigStatus status = Validate(SecurityHandler::Ptr(new StandardSecurityHandler("user")));
    EXPECT_FALSE(status.invalid);
    EXPECT_TRUE(status.coversWholeFile);
    EXPECT_NE(std::wstring::npos, status.signerName.find(L"Signer")) << "/Name decrypts";
    EXPECT_NE(1900, status.signTime.year) << "/M decrypts";
    if (HaveQpdf()) {
        std::string output;
        PeerReaders peer(*m_Bytes);
        EXPECT_EQ(0, peer.QpdfCheck(&output, "user")) << output;
        const std::string text = peer.QpdfObject(std::to_string(m_Signature.objNo), false, "user");
        EXPECT_NE(std::string::npos, text.find("/Reason (Approval)")) << text;
    }
}

} // namespace
