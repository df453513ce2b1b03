// Files that open but saved into files the peers could not read, or did not
// save at all: an object number the repair scan found beyond what other
// readers take, an AES file with one filter and an array of one parameter
// dictionary, and an encryption dictionary without /V. Each fault's file is
// read from the faults folder beside a fixture of the same cause, and every
// save is judged by qpdf, pdfinfo, pdftotext and mutool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>

#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/dal/FaultCases.h"
#include "pdl/dal/PageTreeSupport.h"
#include "support/QpdfCheck.h"
#include "tests/fuzz/CopyFuzzSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class SaveFaults : public PageTreeTestBase {
protected:
    COS::WarningHandler* WarningSink() override { return &m_Warnings; }

    // The bytes opened from a file of the scratch folder with the empty
    // password.
    Document::Ptr OpenEncrypted(const std::string& bytes, const std::string& name)
    {
        WriteFile(FilePath(name), bytes);
        return Document::Ptr(new Document(FileStream(FilePath(name)),
                                          COS::SecurityHandler::Ptr(new COS::StandardSecurityHandler("")),
                                          DocumentOptions(), nullptr));
    }
    // The text of every page as mutool reads it, on one line.
    static std::string MutoolText(const std::string& path)
    {
        return Compact(RunCommand("mutool draw -q -F txt " + path + " 2>/dev/null"));
    }
    // A plain file of the scratch folder made into a variant by qpdf.
    std::string QpdfVariant(const std::string& bytes, const std::string& options)
    {
        WriteFile(FilePath("plain.pdf"), bytes);
        bool ok = false;
        Qpdf("--allow-weak-crypto --stream-data=preserve " + options + " -- " + FilePath("plain.pdf") + " " +
                 FilePath("variant.pdf"),
             &ok);
        EXPECT_TRUE(ok) << options;
        return ReadFile(FilePath("variant.pdf"));
    }

    WarningTexts m_Warnings;
};

// A page with a text and a font, as the files here have it.
PdfText OnePage(const std::string& version, const std::string& text, const std::string& resources = "")
{
    PdfText pdf(version);
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Count 1 /Kids [3 0 R] >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /Font << /F1 5 0 R >> " +
                    resources + " >> >>")
        .Stream(4, "", text)
        .Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    return pdf;
}

// The repair scan takes every object header; one of a number beyond what
// other readers take (8,388,607) would make the save's /Size too large for
// them. It is left out with a warning, and the save reads as the file does.
TEST_F(SaveFaults, AnObjectNumberBeyondWhatPeersReadIsLeftOutOfTheSave)
{
    PdfText pdf = OnePage("1.4", "BT /F1 24 Tf 72 700 Td (Big number) Tj ET");
    pdf.Raw("9999999 0 obj\n(unused)\nendobj\n").XRef("/Size 6 /Root 1 0 R");
    std::string fixture = pdf.Text();
    // A wrong startxref: the table is rebuilt by the scan.
    fixture.replace(fixture.rfind("startxref") + 10, 1, "9");
    for (const FaultCase& c :
         FaultCases({"save-object-number-2pow31-unreadable-by-peers.pdf"}, {{"fixture", fixture}})) {
        SCOPED_TRACE(c.name);
        m_Warnings.texts.clear();
        WriteFile(FilePath("source.pdf"), c.bytes);
        const std::vector<std::string> facts = PageFacts(FilePath("source.pdf"));
        ASSERT_EQ(1u, facts.size());
        Document::Ptr doc = OpenBytes(c.bytes);
        EXPECT_EQ(1u, doc->GetPagesNum());
        const std::string number = c.name == "fixture" ? "9999999" : "2147483648";
        const std::vector<std::string>& warned = m_Warnings.texts;
        EXPECT_NE(warned.end(), std::find(warned.begin(), warned.end(), Code(ERR_PDF_OBJECT_DAMAGED) + " " + number));

        const std::string path = SaveChecked(*doc, "saved.pdf");
        const std::string saved = ReadFile(path);
        const std::regex sizeEntry("/Size ([0-9]+)");
        std::size_t sizes = 0;
        for (auto it = std::sregex_iterator(saved.begin(), saved.end(), sizeEntry); it != std::sregex_iterator();
             ++it, ++sizes)
            EXPECT_GE(8388608u, std::stoull((*it)[1]));
        EXPECT_LT(0u, sizes);
        EXPECT_EQ(facts, PageFacts(path));
        EXPECT_EQ(MutoolText(FilePath("source.pdf")), MutoolText(path));
        EXPECT_NE(std::string::npos, MutoolText(path).find("Big number"));
    }
}

// An AES file whose form has one filter name and /DecodeParms an array of one
// dictionary: the array is read as its one entry when the copy of the page
// is encrypted on saving, as on reading, and the save reads as the file does,
// both pages alike.
TEST_F(SaveFaults, AnAESFormWithAnArrayOfOneParameterDictionarySavesAfterACopy)
{
    std::string form = "BT /F1 18 Tf 10 100 Td (Parms) Tj ET";
    COS::Filter::FlateEncode(form);
    PdfText pdf = OnePage("1.6", "q 1 0 0 1 100 400 cm /X0 Do Q", "/XObject << /X0 6 0 R >>");
    pdf.Stream(6,
               "/Type /XObject /Subtype /Form /BBox [0 0 200 200] /Resources << /Font << /F1 5 0 R >> >> "
               "/Filter /FlateDecode /DecodeParms [<< /Predictor 1 >>]",
               form)
        .XRef("/Size 7 /Root 1 0 R");
    const std::string fixture = QpdfVariant(pdf.Text(), "--encrypt '' owner 128 --use-aes=y");
    for (const FaultCase& c :
         FaultCases({"save-aes-decodeparms-array-after-copy-3019.pdf"}, {{"fixture", fixture}})) {
        SCOPED_TRACE(c.name);
        WriteFile(FilePath("source.pdf"), c.bytes);
        const std::vector<std::string> facts = PageFacts(FilePath("source.pdf"));
        ASSERT_EQ(1u, facts.size());
        ASSERT_NE(std::string::npos, facts[0].find("text:Parms"));
        Document::Ptr doc = OpenEncrypted(c.bytes, "in.pdf");
        ASSERT_TRUE(doc->IsEncrypted());
        doc->CopyPagesFrom(*doc, {1}, 2, nullptr);
        const std::string path = SaveChecked(*doc, "saved.pdf");
        EXPECT_NE(std::string::npos, Qpdf("--show-encryption " + path).find("AESv2"));
        EXPECT_EQ((std::vector<std::string>{facts[0], facts[0]}), PageFacts(path));
        const std::string page = MutoolText(FilePath("source.pdf"));
        EXPECT_NE(std::string::npos, page.find("Parms"));
        EXPECT_EQ(page + " " + page, MutoolText(path));
    }
}

// Streams a copy takes as the file holds them: copied from a plain file into
// an AES one they are encrypted on saving, copied from the AES file into a
// new document decrypted; every page reads as its source.
TEST_F(SaveFaults, StreamsCopiedAsTheirFileHoldsThemAreEncryptedAndDecryptedOnSaving)
{
    std::string flate = "BT /F1 24 Tf 72 600 Td (Deflated) Tj ET";
    COS::Filter::FlateEncode(flate);
    PdfText plain = OnePage("1.6", "BT /F1 24 Tf 72 700 Td (Plain) Tj ET /X0 Do", "/XObject << /X0 6 0 R >>");
    plain.Stream(6, "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /F1 5 0 R >> >> "
                    "/Filter /FlateDecode",
                 flate)
        .XRef("/Size 7 /Root 1 0 R");
    WriteFile(FilePath("plain-source.pdf"), plain.Text());
    const std::string locked =
        QpdfVariant(OnePage("1.6", "BT /F1 24 Tf 72 700 Td (Locked) Tj ET").XRef("/Size 6 /Root 1 0 R").Text(),
                    "--encrypt '' owner 128 --use-aes=y");
    Document::Ptr source = OpenBytes(plain.Text());

    Document::Ptr encrypted = OpenEncrypted(locked, "locked.pdf");
    ASSERT_TRUE(encrypted->IsEncrypted());
    const std::string lockedText = MutoolText(FilePath("locked.pdf"));
    encrypted->CopyPagesFrom(*source, {1}, 2, nullptr);
    const std::string into = SaveChecked(*encrypted, "into-locked.pdf");
    EXPECT_NE(std::string::npos, Qpdf("--show-encryption " + into).find("AESv2"));
    EXPECT_EQ(lockedText + " " + MutoolText(FilePath("plain-source.pdf")), MutoolText(into));

    Document::Ptr fresh = NewDocument();
    fresh->CopyPagesFrom(*OpenEncrypted(ReadFile(into), "into-read.pdf"), {1, 2}, 1, nullptr);
    const std::string out = SaveChecked(*fresh, "out-of-locked.pdf");
    EXPECT_NE(std::string::npos, Qpdf("--show-encryption " + out).find("not encrypted"));
    // The new document's own blank page follows the copies.
    EXPECT_EQ(0u, MutoolText(out).find(MutoolText(into)));
}

// A content stream whose /DecodeParms or /Filter names an object numbered
// after it, directly or as an array, and a page copied into the document,
// whose copies are numbered anew: an encrypted save looks at the stream's
// filters as the document holds them, where the file it writes does not
// hold that object yet. AES-128 of our own and RC4 and AES-128 of qpdf, full
// rewrites and incremental saves, and each save decrypted and encrypted
// again: every save reopens with the password, reads as the file does, and
// qpdf checks it clean.
TEST_F(SaveFaults, AnEncryptedSaveReadsFilterEntriesThatNameLaterObjects)
{
    std::string hello = "BT /F1 24 Tf 20 40 Td (Hello) Tj ET";
    COS::Filter::FlateEncode(hello);
    const auto forward = [&hello](const std::string& entries, const std::string& sixth) {
        PdfText pdf("1.4");
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R "
                    "/Resources << /Font << /F1 5 0 R >> >> >>")
            .Stream(4, entries, hello)
            .Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
            .Obj(6, sixth)
            .XRef("/Size 7 /Root 1 0 R");
        return pdf.Text();
    };
    const std::vector<FaultCase> cases =
        FaultCases({"encrypt-save-forward-decodeparms-3018.pdf", "encrypt-save-forward-filter-3018.pdf"},
                   {{"filter array", forward("/Filter 6 0 R", "[/FlateDecode]")},
                    {"parameters array", forward("/Filter /FlateDecode /DecodeParms [6 0 R]", "<< /Predictor 1 >>")}});
    // How the source is encrypted (none: by Encrypt before the save), and
    // whether the save is an incremental update.
    struct Save {
        const char* name;
        const char* qpdf;
        bool incremental;
    };
    const Save saves[] = {
        {"AES-128 by Encrypt", "", false},
        {"RC4 of qpdf, full", "--encrypt user owner 128 --use-aes=n", false},
        {"RC4 of qpdf, incremental", "--encrypt user owner 128 --use-aes=n", true},
        {"AES-128 of qpdf, full", "--encrypt user owner 128 --use-aes=y", false},
        {"AES-128 of qpdf, incremental", "--encrypt user owner 128 --use-aes=y", true},
    };
    const std::string password = "user";
    const auto open = [](const std::string& path, const std::string& word) {
        return Document::Ptr(new Document(FileStream(path),
                                          COS::SecurityHandler::Ptr(word.empty() ? nullptr
                                                                                 : new COS::StandardSecurityHandler(word)),
                                          DocumentOptions(), nullptr));
    };
    const auto aes = [&password]() {
        return COS::SecurityHandler::Ptr(new COS::StandardSecurityHandler(
            password, "owner", COS::StandardSecurityHandler::PermissionMask, true, true, true,
            COS::StandardSecurityHandler::Bits128));
    };
    for (const FaultCase& c : cases) {
        WriteFile(FilePath("plain.pdf"), c.bytes);
        const std::string page = MutoolText(FilePath("plain.pdf"));
        ASSERT_NE(std::string::npos, page.find("Hello")) << c.name;
        const std::vector<std::string> texts = FuzzTesting::CopyFuzzTexts(*OpenBytes(c.bytes, 0, "plain-read.pdf"));
        std::vector<std::string> twice = texts;
        twice.insert(twice.begin() + 1, texts[0]);
        // A save reopened with `word` ("" for none) reads two pages of the
        // file's page, as the peers read them.
        const auto reads = [&](const std::string& path, const std::string& word) {
            EXPECT_TRUE(QvtTest::QpdfReadsSave(path, FilePath("plain.pdf"), word.empty() ? nullptr : &word,
                                               QvtTest::QpdfJudges::Warnings));
            EXPECT_EQ(twice, FuzzTesting::CopyFuzzTexts(*open(path, word)));
            EXPECT_EQ(page + " " + page,
                      Compact(RunCommand("mutool draw -q -F txt " + (word.empty() ? "" : "-p " + word + " ") + path +
                                         " 2>/dev/null")));
        };
        for (const Save& save : saves) {
            SCOPED_TRACE(c.name + ", " + save.name);
            // Each save a case of its own: a failure is told, and the next runs.
            EXPECT_EQ("", LastCode([&] {
                const bool ours = std::string(save.qpdf).empty();
                const std::string source = ours ? c.bytes : QpdfVariant(c.bytes, save.qpdf);
                WriteFile(FilePath("source.pdf"), source);
                Document::Ptr doc = open(FilePath("source.pdf"), ours ? "" : password);
                ASSERT_EQ(texts, FuzzTesting::CopyFuzzTexts(*doc));
                doc->CopyPagesFrom(*doc, {1}, 2, nullptr);
                if (ours)
                    ASSERT_TRUE(doc->Encrypt(aes()));
                else if (!save.incremental)
                    doc->GetCore()->DocumentADP.Rebuild();
                const std::string path = FilePath("encrypted.pdf");
                std::remove(path.c_str());
                doc->SaveTo(FileStream(path, true), nullptr);
                doc.reset();
                EXPECT_EQ(save.incremental, ReadFile(path).compare(0, source.size(), source) == 0);
                reads(path, password);

                // Saved without its encryption, then encrypted again.
                doc = open(path, password);
                ASSERT_TRUE(doc->Decrypt());
                const std::string plain = FilePath("decrypted.pdf");
                std::remove(plain.c_str());
                doc->SaveTo(FileStream(plain, true), nullptr);
                doc.reset();
                reads(plain, "");
                doc = open(plain, "");
                ASSERT_TRUE(doc->Encrypt(aes()));
                const std::string again = FilePath("again.pdf");
                std::remove(again.c_str());
                doc->SaveTo(FileStream(again, true), nullptr);
                doc.reset();
                reads(again, password);
            }));
        }
    }
}

// RC4 whose encryption dictionary lost /V: nothing tells how strings and
// streams are encrypted. The peers refuse the file (qpdf) or read it as not
// encrypted, with no text (pdftotext, mutool): the open refuses it, with a
// sentence that names the missing /V, where it opened with every text blank
// and the save failed.
TEST_F(SaveFaults, AnEncryptionDictionaryWithoutVIsRefused)
{
    const std::string encrypted = QpdfVariant(OnePage("1.4", "BT /F1 24 Tf 72 700 Td (Lost V) Tj ET")
                                                  .XRef("/Size 6 /Root 1 0 R")
                                                  .Text(),
                                              "--encrypt '' owner 40");
    // With /V the fixture opens and reads.
    Document::Ptr whole = OpenEncrypted(encrypted, "whole.pdf");
    EXPECT_EQ("Lost V\n", FuzzTesting::CopyFuzzTexts(*whole).at(0));
    whole.reset();
    std::string fixture = encrypted;
    const std::size_t v = fixture.find("/V 1");
    ASSERT_NE(std::string::npos, v);
    fixture.replace(v, 4, "    ");
    for (const FaultCase& c :
         FaultCases({"encrypt-no-V-opens-blank-save-fails-3005.pdf"}, {{"fixture", fixture}})) {
        SCOPED_TRACE(c.name);
        const CEL::Errors errors = COS::Testing::ErrorsOf([&] { OpenEncrypted(c.bytes, "in.pdf"); });
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(Code(ERR_PDF_STRUCTURE), errors.back().GetCode());
        ASSERT_TRUE(errors.back().GetSentence());
        EXPECT_NE(std::wstring::npos, std::wstring(errors.back().GetSentence()).find(L"encryption dictionary lacks /V"));
    }
}

// Three pages, "One", "Two" and "Three"; the catalog's form (9) or the
// information dictionary (10) is `object` in object stream 20, whose data
// does not inflate where `flate` (the index and the object Flate-encoded,
// then every byte of it flipped but the first two).
std::string FormOrInformationFixture(bool form, const std::string& object, bool flate)
{
    PdfText pdf("1.5");
    pdf.Obj(1, std::string("<< /Type /Catalog /Pages 2 0 R ") + (form ? "/AcroForm 9 0 R " : "") + ">>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 100] >>");
    const char* words[] = {"One", "Two", "Three"};
    for (COS::ObjNo i = 0; i < 3; ++i)
        pdf.Obj(3 + i, "<< /Type /Page /Parent 2 0 R /Contents " + std::to_string(6 + i) +
                           " 0 R /Resources << /Font << /F1 11 0 R >> >> >>")
            .Stream(6 + i, "", std::string("BT /F1 24 Tf 20 40 Td (") + words[i] + ") Tj ET");
    const COS::ObjNo number = form ? 9 : 10;
    const std::string index = std::to_string(number) + " 0 ";
    std::string data = index + object;
    if (flate) {
        COS::Filter::FlateEncode(data);
        for (std::size_t i = 2; i < data.size(); ++i)
            data[i] = static_cast<char>(~data[i]);
    }
    pdf.Obj(11, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .Stream(20, "/Type /ObjStm /N 1 /First " + std::to_string(index.size()) + (flate ? " /Filter /FlateDecode" : ""),
                data)
        .Compressed(number, 20, 0)
        .XRefStream(21, std::string("/Size 22 /Root 1 0 R") + (form ? "" : " /Info 10 0 R"));
    return pdf.Text();
}

// A save after a page deletion reads the form, to see whether signatures
// keep the earlier bytes, and the information dictionary's earlier form,
// for what it named. Neither stops the save when it cannot be read (its
// object stream does not inflate, or it reads as no dictionary): a form
// that cannot be read keeps the earlier bytes, as one that holds
// signatures does, with a warning (a deep deletion writes the file anew
// whatever the form says); the information dictionary is written anew.
// The shared fault file: an AES form of 90 pages whose form and part
// of the page tree lie in a damaged object stream. Deep or not, every save
// reads as qpdf reads the source, one page fewer.
TEST_F(SaveFaults, AFormOrInformationThatCannotBeReadDoesNotStopASaveAfterADeletion)
{
    const std::string form = "<< /Fields [] /SigFlags 3 >>";
    struct Case {
        std::string name;
        std::string bytes;
        bool aes, keepsEarlierBytes;
        std::string warning;
    };
    std::vector<Case> cases = {
        {"form that does not inflate", FormOrInformationFixture(true, form, true), false, true,
         Code(ERR_PDF_OBJECT_DAMAGED) + " 9"},
        {"form that reads as a string", FormOrInformationFixture(true, "(no form)", false), false, true,
         Code(ERR_PDF_OBJECT_DAMAGED) + " 9"},
        {"information that does not inflate", FormOrInformationFixture(false, "<< /Title (Lost) >>", true), false,
         false, ""},
    };
    const std::string fault = COS::Testing::MendedFaultFile("delete-save-fails-form-in-damaged-object-stream.pdf");
    if (fault.empty())
        std::printf("skipped delete-save-fails-form-in-damaged-object-stream.pdf: not in the faults folder\n");
    else
        cases.push_back({"fault file", ReadFile(fault), true, true, ""});
    for (const Case& c : cases)
        for (const bool deep : {false, true}) {
            SCOPED_TRACE(c.name + (deep ? ", deep" : ""));
            WriteFile(FilePath("source.pdf"), c.bytes);
            Document::Ptr doc = c.aes ? OpenEncrypted(c.bytes, "in.pdf") : OpenBytes(c.bytes);
            const std::uint32_t pages = doc->GetPagesNum();
            ASSERT_GE(pages, 3u);
            doc->DeletePages(1, 1, deep);
            m_Warnings.texts.clear();
            const std::string path = FilePath("saved.pdf");
            std::remove(path.c_str());
            const std::string code = LastCode([&] { doc->SaveTo(FileStream(path, true), nullptr); });
            EXPECT_EQ("", code);
            if (!code.empty())
                continue;
            if (!c.warning.empty()) {
                EXPECT_NE(m_Warnings.texts.end(),
                          std::find(m_Warnings.texts.begin(), m_Warnings.texts.end(), c.warning));
            }
            doc.reset();
            const std::string saved = ReadFile(path);
            EXPECT_EQ(c.keepsEarlierBytes && !deep, saved.compare(0, c.bytes.size(), c.bytes) == 0);
            EXPECT_TRUE(QvtTest::QpdfReadsSave(path, FilePath("source.pdf"), nullptr, QvtTest::QpdfJudges::Warnings));
            Document::Ptr reopened = c.aes ? OpenEncrypted(saved, "reopened.pdf") : OpenBytes(saved, 0, "reopened.pdf");
            EXPECT_EQ(pages - 1, reopened->GetPagesNum());
            if (c.aes)
                continue;
            const std::string text = MutoolText(path);
            EXPECT_EQ(std::string::npos, text.find("One"));
            EXPECT_NE(std::string::npos, text.find("Two"));
            EXPECT_NE(std::string::npos, text.find("Three"));
            EXPECT_EQ(std::string::npos, Qpdf("--qdf --object-streams=disable " + path + " -").find("(One)"));
        }
}

// A trailer whose first file identifier is empty, the second not: qpdf
// writes such a pair when it rewrites a file encrypted without identifiers
// (the external file), whose encryption the empty first one keys. Such a
// file keeps its encryption written anew, without identifiers; a plain one
// is written anew, or encrypted, with identifiers of its own. Each save
// reads as the file does.
TEST_F(SaveFaults, AFileWhoseFirstIdentifierIsEmptyIsSavedAnew)
{
    const std::string plain = OnePage("1.6", "BT /F1 24 Tf 72 700 Td (Empty first) Tj ET")
                                  .XRef("/Size 6 /Root 1 0 R /ID [() <00112233445566778899aabbccddeeff>]")
                                  .Text();
    struct Case {
        std::string name;
        std::string bytes;
        bool encrypt;
        std::string password;
    };
    std::vector<Case> cases = {{"written anew", plain, false, ""}, {"encrypted", plain, true, "user"}};
    const std::string external = COS::Testing::ExternalFile("qpdf-invalid-id-xref.pdf");
    if (external.empty()) {
        std::printf("skipped qpdf-invalid-id-xref.pdf: not in the external folder\n");
    } else {
        bool ok = false;
        Qpdf("--object-streams=generate " + external + " " + FilePath("variant.pdf"), &ok);
        const std::string variant = ReadFile(FilePath("variant.pdf"));
        EXPECT_TRUE(std::regex_search(variant, std::regex("/ID \\[ *(<>|\\(\\)) *<[0-9a-f]{32}> *\\]")));
        cases.push_back({"encrypted without identifiers, rewritten by qpdf", variant, false, ""});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(FilePath("source.pdf"), c.bytes);
        const std::string text = MutoolText(FilePath("source.pdf"));
        ASSERT_FALSE(text.empty());
        Document::Ptr doc = c.bytes == plain ? OpenBytes(c.bytes) : OpenEncrypted(c.bytes, "in.pdf");
        if (c.encrypt) {
            ASSERT_TRUE(doc->Encrypt(COS::SecurityHandler::Ptr(new COS::StandardSecurityHandler(
                c.password, "owner", COS::StandardSecurityHandler::PermissionMask, true, true, true,
                COS::StandardSecurityHandler::Bits128))));
        } else {
            doc->GetCore()->DocumentADP.Rebuild();
        }
        const std::string path = FilePath("saved.pdf");
        std::remove(path.c_str());
        ASSERT_EQ("", LastCode([&] { doc->SaveTo(FileStream(path, true), nullptr); }));
        EXPECT_EQ(c.encrypt || c.bytes != plain, Qpdf("--show-encryption " + path).find("not encrypted") == std::string::npos);
        EXPECT_TRUE(QvtTest::QpdfReadsSave(path, FilePath("source.pdf"), c.encrypt ? &c.password : nullptr));
        EXPECT_EQ(text, Compact(RunCommand("mutool draw -q -F txt " +
                                           (c.encrypt ? "-p " + c.password + " " : std::string()) + path +
                                           " 2>/dev/null")));
    }
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
