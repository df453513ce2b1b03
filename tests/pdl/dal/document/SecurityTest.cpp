// Encryption on the next save, permissions and identifiers, checked with
// qpdf under both passwords.
#include <gtest/gtest.h>

#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/dal/DalTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

class SecurityTest : public DalTest {};

// Print (at low resolution), fill in forms and extract for accessibility.
const std::uint32_t kSomePermissions = 0x4 | 0x100 | 0x200;

// `streams` and `embedded` are separate because the document does not take every pair: Encrypt
// accepts (true, true) and refuses (true, false).
COS::SecurityHandler::Ptr Handler(bool streams, bool embedded)
{
    return COS::SecurityHandler::Ptr(new COS::StandardSecurityHandler(
        "user", "owner", kSomePermissions, true, streams, embedded, COS::StandardSecurityHandler::Bits128));
}

TEST_F(SecurityTest, ANewDocumentIsNotEncryptedAndHasIdentifiers)
{
    Document::Ptr doc = NewDocument();
    EXPECT_FALSE(doc->IsEncrypted());
    // Permissions belong to the encryption, so asking a plain document for them is an error, not a
    // full set of bits.
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { doc->GetPermissions(); }));
    std::string first, second;
    doc->GetID(first, second);
    EXPECT_EQ(16u, first.size());
    EXPECT_EQ(16u, second.size());
    EXPECT_FALSE(doc->Decrypt());
}

TEST_F(SecurityTest, EncryptedSaveOpensWithBothPasswords)
{
    Document::Ptr doc = NewDocument();
    doc->AddPage(2);
    const COS::SecurityHandler::Ptr handler = Handler(true, true);
    EXPECT_TRUE(doc->Encrypt(handler));
    // The handler is already set, so a second call answers false.
    EXPECT_FALSE(doc->Encrypt(handler));
    EXPECT_TRUE(doc->IsEncrypted());
    // The document that was just given the handler still grants everything: 0xF3C is 0x3C (print,
    // modify, extract, annotate) with 0xF00 (forms, accessibility, assembly, high resolution). The
    // narrower kSomePermissions, 0x304, shows only in the file opened again with the user
    // password.
    EXPECT_EQ(0xF3Cu, doc->GetPermissions());
    const std::string path = FilePath("encrypted.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);

    for (const char* password : {"user", "owner"}) {
        // Starts as the opposite of what is expected, as do the other flags given to Qpdf here: a
        // result left unset would fail the test.
        bool ok = false;
        const std::string check = Qpdf("--check --password=" + std::string(password) + " " + path, &ok);
        EXPECT_TRUE(ok) << check;
        EXPECT_NE(std::string::npos, check.find("No syntax or stream encoding errors")) << check;
    }
    bool ok = true;
    Qpdf("--check --password=wrong " + path, &ok);
    EXPECT_FALSE(ok);
    // Bits128 comes out as R 4 with AESv2. The three lines that end in "allowed" alone are the
    // three bits of kSomePermissions; the others must be denied.
    const std::string shown = Qpdf("--show-encryption --password=user " + path);
    for (const char* line : {"R = 4", "stream encryption method: AESv2", "string encryption method: AESv2",
                             "print low resolution: allowed", "print high resolution: not allowed", "modify forms: allowed",
                             "extract for accessibility: allowed", "modify annotations: not allowed",
                             "modify document assembly: not allowed", "extract for any purpose: not allowed"})
        EXPECT_NE(std::string::npos, shown.find(line)) << line << "\n" << shown;

    // Opened again with the user password, the document grants what /P says.
    Document::Ptr again(new Document(FileStream(path), COS::SecurityHandler::Ptr(new COS::StandardSecurityHandler("user")),
                                     DocumentOptions(), nullptr));
    EXPECT_TRUE(again->IsEncrypted());
    EXPECT_EQ(kSomePermissions, again->GetPermissions());
    EXPECT_EQ(2u, again->GetPagesNum());
}

TEST_F(SecurityTest, SettingsTheSaveCannotWriteAreRefusedAtOnce)
{
    Document::Ptr doc = NewDocument();
    // Streams encrypted but embedded files left plain: Encrypt itself throws, not the later save,
    // and the document stays as it was, so the save below is read by qpdf without a password.
    EXPECT_EQ(Code(ERR_NOT_IMPLEMENTED), LastCode([&] { doc->Encrypt(Handler(true, false)); }));
    EXPECT_FALSE(doc->IsEncrypted());
    const std::string path = FilePath("plain.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
}

// An opened RC4 file keeps its encryption when it is saved changed.
TEST_F(SecurityTest, AnOpenedRC4FileIsSavedWithRC4)
{
    const std::string source = COS::Testing::kCorpusDir + "/qpdf-enc-R3-rc4-128.pdf";
    if (ReadFile(source).empty())
        GTEST_SKIP() << "no corpus";
    WriteFile(FilePath("enc.pdf"), ReadFile(source));
    Document::Ptr doc(new Document(FileStream(FilePath("enc.pdf")),
                                   COS::SecurityHandler::Ptr(new COS::StandardSecurityHandler("view")),
                                   DocumentOptions(), nullptr));
    // The title is a string, so it is encrypted in the saved file; it reads back right at the end
    // only if the save and the reader arrive at the same key.
    doc->SetTitle(u"Changed");
    const std::string path = FilePath("saved.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    const std::string shown = Qpdf("--show-encryption --password=view " + path);
    EXPECT_NE(std::string::npos, shown.find("R = 3")) << shown;
    // The source is R 3 itself, so the save kept the revision and did not pick one of its own.
    EXPECT_NE(std::string::npos, Qpdf("--show-encryption --password=view " + source).find("R = 3"));
    EXPECT_TRUE(QpdfChecks("--password=view " + path));
    Document::Ptr again(new Document(FileStream(path), COS::SecurityHandler::Ptr(new COS::StandardSecurityHandler("view")),
                                     DocumentOptions(), nullptr));
    EXPECT_EQ(u"Changed", again->GetTitle());
}

TEST_F(SecurityTest, DecryptWritesAPlainFile)
{
    const std::string source = COS::Testing::kCorpusDir + "/qpdf-enc-R3-rc4-128.pdf";
    if (ReadFile(source).empty())
        GTEST_SKIP() << "no corpus";
    WriteFile(FilePath("enc.pdf"), ReadFile(source));
    Document::Ptr doc(new Document(FileStream(FilePath("enc.pdf")),
                                   COS::SecurityHandler::Ptr(new COS::StandardSecurityHandler("view")),
                                   DocumentOptions(), nullptr));
    EXPECT_TRUE(doc->IsEncrypted());
    // -3104, as /P holds it, is 0xFFFFF3E0. The mask 0xF3F drops bits 7 and 8 and those above 12,
    // which leaves 0x320: annotate (0x20), fill in forms (0x100) and extract for accessibility
    // (0x200).
    EXPECT_EQ(static_cast<std::uint32_t>(-3104) & 0xF3Fu, doc->GetPermissions());
    EXPECT_TRUE(doc->Decrypt());
    EXPECT_FALSE(doc->IsEncrypted());
    EXPECT_TRUE(doc->IsModified());
    const std::string path = FilePath("decrypted.pdf");
    doc->SaveTo(FileStream(path, true), nullptr);
    EXPECT_TRUE(QpdfChecks(path));
    bool encrypted = true;
    Qpdf("--is-encrypted " + path, &encrypted);
    EXPECT_FALSE(encrypted);
    // The source is read with its password and the saved file without one: equal text shows that
    // the page contents were decrypted, not just the /Encrypt entry removed.
    EXPECT_EQ(RunCommand("pdftotext " + source + " - -upw view 2>/dev/null"),
              RunCommand("pdftotext " + path + " - 2>/dev/null"));
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
