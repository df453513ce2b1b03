// Identifiers, encryption and permissions of a document through the C
// interface, the files checked with qpdf under both passwords.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "QvtTestSupport.h"
#include "pdl/cos/CorpusSupport.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/dal/DalTestSupport.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"
#include "tests/fuzz/PageTextsFuzzSupport.h"

namespace QVT_UNITY_ID {

using namespace Talvorennick;
using PDL::DAL::Testing::Qpdf;
using PDL::DAL::Testing::QpdfChecks;
using QvtTest::Owned;

// Defined with C linkage, so that its name matches a definition compiled as C. The last test calls
// it and takes 0 for success.
extern "C" int QvtDocSecurityHeaderCheckRun(void);

namespace {

namespace DAL = PDL::DAL;
namespace COS = PDL::COS;
namespace IO = PDL::IO;

typedef std::vector<unsigned char> Bytes;

// Most tests here call a C function on a handle, then judge the result twice: through the document
// layer by way of Doc, and in a saved file by way of other programs. Handles are locals of the
// test body, so they are closed before TearDown shuts the library down; one kept as a member of
// the fixture would outlive it.
class QvtDocSecurity : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, but gtest still calls TearDown.
    void SetUp() override { ASSERT_EQ(nullptr, QVTInitialize()); }
    void TearDown() override { QVTUninitialize(); }

    // A document handle over a document-layer document, as the open and
    // create functions make it.
    static Owned Handle(DAL::Document::Ptr document)
    {
        // The document moves into the new handle object, whose ownership passes through Release to
        // the returned Owned. The caller holds the one owner, and the handle is closed when that
        // goes out of scope.
        return Owned(QVT::Release(std::unique_ptr<QVT::Document>(new QVT::Document(nullptr, std::move(document)))));
    }
    // Borrowed from the handle: the reference must not be used once the handle is closed.
    static DAL::Document& Doc(QVTDocument handle) { return *QVT::Cast<QVT::Document>(handle).m_Document; }

    static Owned NewDocument() { return Handle(DAL::Document::Ptr(new DAL::Document(DAL::DocumentOptions()))); }

    std::string FilePath(const std::string& name) const { return (m_Files.Path() / name).string(); }

    static IO::Stream::Ptr FileStream(const std::string& path, bool create)
    {
        // Each byte of the path is widened by itself, without decoding, so file names given to
        // this helper have to be plain ASCII.
        return IO::Stream::Ptr(new IO::File(std::wstring(path.begin(), path.end()), create, false));
    }

    // Saves through the document layer into a new file of the scratch folder.
    std::string Save(QVTDocument document, const std::string& name)
    {
        const std::string path = FilePath(name);
        // Goes past the C save functions on purpose of the fixture's handles: what is tested is
        // the encryption choice held by the document, which SaveTo has to apply by itself.
        Doc(document).SaveTo(FileStream(path, true), nullptr);
        return path;
    }

    // The file opened with a password (none: not encrypted).
    Owned Open(const std::string& path, const char* password = nullptr)
    {
        // Stays empty for a null password. An empty string is not null: it makes a handler with
        // the empty password, which a file encrypted without a user password needs.
        COS::SecurityHandler::Ptr handler;
        if (password)
            handler.reset(new COS::StandardSecurityHandler(password));
        return Handle(DAL::Document::Ptr(
            new DAL::Document(FileStream(path, false), handler, DAL::DocumentOptions(), nullptr)));
    }

    Owned OpenBytes(const std::string& bytes, const std::string& name = "in.pdf")
    {
        // Calls with the default name share one path, so a document opened from it should be
        // closed before the next call. The loop over the /ID cases does this by ending the
        // handle's scope with each turn.
        PDL::DAL::Testing::WriteFile(FilePath(name), bytes);
        return Open(FilePath(name));
    }

    static QVTBool IsEncrypted(QVTDocument document)
    {
        // Neither 0 nor 1, so a call that reports success without writing its output fails the
        // caller's comparison.
        QVTBool encrypted = -1;
        Owned error(QVTDocIsEncrypted(document, &encrypted));
        EXPECT_EQ(nullptr, error.get()) << QvtTest::Description(error.get(), true);
        return encrypted;
    }

    static int Permissions(QVTDocument document)
    {
        // Lies outside 0 to 255, the range of the values expected by the tests, so an output left
        // unwritten is noticed.
        int permissions = -1;
        Owned error(QVTDocGetPermissions(document, &permissions));
        EXPECT_EQ(nullptr, error.get()) << QvtTest::Description(error.get(), true);
        return permissions;
    }

    // Gtest makes a new fixture object for each test, so this member is made anew as well. It is
    // destroyed after TearDown.
    PDL::Testing::ScratchDir m_Files;
};

// Asserts one error entry with the public code and first data value.
void ExpectError(QVTError raw, int code, const std::wstring& data = L"<null>")
{
    // Takes the error over, so it is closed on return, also when the assertion below ends the
    // function early. Callers must read whatever else they need from the error before they pass it
    // in. That assertion leaves this function and not the calling test, which goes on.
    Owned error(raw);
    ASSERT_NE(nullptr, raw);
    EXPECT_EQ(1, QvtTest::Count(raw)) << QvtTest::Description(raw, true);
    EXPECT_EQ(code, QvtTest::Code(raw)) << QvtTest::Description(raw, true);
    EXPECT_EQ(data, QvtTest::Data(raw, 0, 0));
}

TEST_F(QvtDocSecurity, ANewDocumentIsPlainWithEveryPermissionAndItsIdentifiers)
{
    Owned doc = NewDocument();
    EXPECT_EQ(0, IsEncrypted(doc.get()));
    // All eight permission bits are set: 0xFF.
    EXPECT_EQ(255, Permissions(doc.get()));

    // The filler is neither zero nor a likely identifier, so the comparisons below show that the
    // call wrote both arrays in full.
    Bytes first(16, 0xAA), second(16, 0xAA);
    ASSERT_EQ(nullptr, QVTDocGetID(doc.get(), first.data(), second.data()));
    std::string heldFirst, heldSecond;
    Doc(doc.get()).GetID(heldFirst, heldSecond);
    EXPECT_EQ(Bytes(heldFirst.begin(), heldFirst.end()), first);
    EXPECT_EQ(Bytes(heldSecond.begin(), heldSecond.end()), second);
    // All zeros is what the function hands out when a document holds no usable identifiers, so a
    // new document has to give something else.
    EXPECT_NE(Bytes(16, 0), first);
}

TEST_F(QvtDocSecurity, IdentifiersAreCopiedOnlyWhenBothHoldSixteenBytes)
{
    // Byte i of the first identifier is i and byte i of the second is 0xF0 + i, so byte 10 is 0x0A
    // and 0xFA. The loop below builds the expected arrays by the same rule, and a swapped or
    // shifted copy would not match.
    const std::string sixteenA = "000102030405060708090A0B0C0D0E0F";
    const std::string sixteenB = "F0F1F2F3F4F5F6F7F8F9FAFBFCFDFEFF";
    struct Case {
        const char* name;
        std::string trailer;
        bool copied;
    };
    // The rule is both or neither: in the last case the first string has its 16 bytes, yet it is
    // not copied either because the second has 2.
    const Case cases[] = {
        {"no /ID", "", false},
        {"16 bytes each", "/ID [<" + sixteenA + "> <" + sixteenB + ">]", true},
        {"short second", "/ID [<" + sixteenA + "> <0102>]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The smallest document that opens with a page: catalog, page tree and one page. Objects 1
        // to 3 and the free entry 0 make the /Size of 4.
        PDL::DAL::Testing::PdfText pdf("1.4");
        pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
            .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
            .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
            .XRef("/Size 4 /Root 1 0 R " + c.trailer);
        Owned doc = OpenBytes(pdf.Text());
        Bytes first(16, 0xAA), second(16, 0xAA);
        // Missing or short identifiers are no error. The call succeeds and overwrites the filler
        // with zeros, which the expected arrays start from.
        ASSERT_EQ(nullptr, QVTDocGetID(doc.get(), first.data(), second.data()));
        Bytes expectFirst(16, 0), expectSecond(16, 0);
        if (c.copied) {
            for (unsigned char i = 0; i < 16; ++i) {
                expectFirst[i] = i;
                expectSecond[i] = static_cast<unsigned char>(0xF0 + i);
            }
        }
        EXPECT_EQ(expectFirst, first);
        EXPECT_EQ(expectSecond, second);
    }
}

TEST_F(QvtDocSecurity, APdf10DocumentHasNoIdentifiersToRead)
{
    Owned doc = OpenBytes(PDL::COS::Testing::SimpleDocument("1.0").Text());
    Bytes first(16, 0xAA), second(16, 0xAA);
    // Trailer identifiers came with PDF 1.1. For a 1.0 document the call fails and leaves both
    // arrays as they were, unlike a 1.4 document without /ID, which succeeds with zeros.
    ExpectError(QVTDocGetID(doc.get(), first.data(), second.data()), 3025);
    EXPECT_EQ(Bytes(16, 0xAA), first);
    EXPECT_EQ(Bytes(16, 0xAA), second);
}

TEST_F(QvtDocSecurity, ArgumentsAreCheckedInOrderAndOutputsLeftAlone)
{
    Owned doc = NewDocument();
    // A valid handle of another family. It gets past the null checks and has to be refused for its
    // type, with 4001 instead of 2.
    Owned text(QVT::Release(std::unique_ptr<QVT::String>(new QVT::String(std::wstring(L"not a document")))));
    QVTDocument d = doc.get();
    unsigned char id[16] = {0};
    // No function under test gives 7 for a flag, so a refused call that writes to its output is
    // noticed after the loop.
    QVTBool flag = 7;
    int permissions = 7;
    struct Case {
        const char* name;
        std::function<QVTError()> call;
        int code;
    };
    // Code 2 stands for a null argument and 4001 for a handle of the wrong family. The first GetID
    // and Encrypt cases pass further nulls behind the null document. A null owner password is
    // refused here, while a null user password is accepted by a later test.
    const Case cases[] = {
        {"GetID document", [&] { return QVTDocGetID(nullptr, nullptr, nullptr); }, 2},
        {"GetID first", [&] { return QVTDocGetID(d, nullptr, id); }, 2},
        {"GetID second", [&] { return QVTDocGetID(d, id, nullptr); }, 2},
        {"GetID family", [&] { return QVTDocGetID(text.get(), id, id); }, 4001},
        {"IsEncrypted document", [&] { return QVTDocIsEncrypted(nullptr, &flag); }, 2},
        {"IsEncrypted out", [&] { return QVTDocIsEncrypted(d, nullptr); }, 2},
        {"IsEncrypted family", [&] { return QVTDocIsEncrypted(text.get(), &flag); }, 4001},
        {"GetPermissions document", [&] { return QVTDocGetPermissions(nullptr, &permissions); }, 2},
        {"GetPermissions out", [&] { return QVTDocGetPermissions(d, nullptr); }, 2},
        {"GetPermissions family", [&] { return QVTDocGetPermissions(text.get(), &permissions); }, 4001},
        {"Encrypt document", [&] { return QVTDocEncrypt(nullptr, nullptr, "u", 0, 1, 1); }, 2},
        {"Encrypt owner", [&] { return QVTDocEncrypt(d, nullptr, "u", 0, 1, 1); }, 2},
        {"Encrypt family", [&] { return QVTDocEncrypt(text.get(), "o", "u", 0, 1, 1); }, 4001},
        {"Decrypt document", [&] { return QVTDocDecrypt(nullptr); }, 2},
        {"Decrypt family", [&] { return QVTDocDecrypt(text.get()); }, 4001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVTError error = c.call();
        // The function name is read first because ExpectError closes the error.
        if (c.code == 2) {
            EXPECT_NE(std::wstring::npos, QvtTest::Function(error).find(L"QVTDoc"));
            ExpectError(error, 2);
        } else {
            // The data value is compared with itself, so for a wrong family the number of entries
            // and the code are what counts. The argument is evaluated before the call takes the
            // error over.
            ExpectError(error, c.code, QvtTest::Data(error, 0, 0));
        }
    }
    EXPECT_EQ(Bytes(16, 0), Bytes(id, id + 16));
    EXPECT_EQ(7, flag);
    EXPECT_EQ(7, permissions);
    // The refused calls to encrypt have not left a choice behind in the document.
    EXPECT_EQ(0, IsEncrypted(d));
}

// Both switches give AES-128 for strings and streams (never RC4); one switch
// gives AES-128 for that class of data and leaves the other plain.
TEST_F(QvtDocSecurity, EncryptedSavesOpenWithBothPasswords)
{
    struct Case {
        const char* name;
        QVTBool strings;
        QVTBool streams;
        // Texts that must appear in what qpdf prints about the encryption.
        std::vector<std::string> shown;
    };
    // The 0xFF given below sets every permission bit, and /P is then -4, which is 0xFFFFFFFC: all
    // bits but the lowest two. The method for embedded files follows the switch for streams, not
    // the one for strings.
    const Case cases[] = {
        {"AES-128-both", 1, 1,
         {"R = 4", "P = -4", "stream encryption method: AESv2", "string encryption method: AESv2",
          "file encryption method: AESv2"}},
        {"AES-128-streams", 0, 1,
         {"R = 4", "stream encryption method: AESv2", "string encryption method: none",
          "file encryption method: AESv2"}},
        {"AES-128-strings", 1, 0,
         {"R = 4", "stream encryption method: none", "string encryption method: AESv2",
          "file encryption method: none"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owned doc = NewDocument();
        // A known string, set before encryption is chosen. It is searched for in the saved bytes
        // and read back after reopening.
        Doc(doc.get()).SetTitle(u"Secret title");
        ASSERT_EQ(nullptr, QVTDocEncrypt(doc.get(), "owner pw", "user pw", 0xFF, c.strings, c.streams));
        EXPECT_EQ(1, IsEncrypted(doc.get()));
        EXPECT_EQ(255, Permissions(doc.get()));
        // Choosing encryption counts as a change of its own, so the document asks to be saved.
        EXPECT_TRUE(Doc(doc.get()).IsModified());
        const std::string path = Save(doc.get(), std::string(c.name) + ".pdf");
        // Strings asked to be encrypted are nowhere in the clear, also not in
        // an object stream.
        const std::string clear = PDL::COS::Testing::WithStreamsInflated(QvtTest::ReadFile(path));
        if (c.strings) {
            EXPECT_EQ(std::string::npos, clear.find("Secret title"));
            // The test never sets this text itself, so the strings that the library adds are
            // covered too.
            EXPECT_EQ(std::string::npos, clear.find("Talvorennick PDF Library"));
        }

        // The inner quotes keep the password, which holds a space, one argument for the shell.
        const std::string asUser = Qpdf("--show-encryption '--password=user pw' " + path);
        for (const std::string& line : c.shown)
            EXPECT_NE(std::string::npos, asUser.find(line)) << line << "\n" << asUser;
        EXPECT_NE(std::string::npos, asUser.find("Supplied password is user password")) << asUser;
        const std::string asOwner = Qpdf("--show-encryption '--password=owner pw' " + path);
        EXPECT_NE(std::string::npos, asOwner.find("Supplied password is owner password")) << asOwner;
        // Up to revision 4 the /O entry holds the user password encrypted under a key made from
        // the owner password, so qpdf can recover it. This shows that both passwords went into the
        // right places.
        EXPECT_NE(std::string::npos, asOwner.find("User password = user pw")) << asOwner;
        EXPECT_TRUE(QpdfChecks("'--password=user pw' " + path));
        // Starts true, so the expectation passes only when the run with the wrong password has
        // reported a failure.
        bool ok = true;
        Qpdf("--check --password=wrong " + path, &ok);
        EXPECT_FALSE(ok);

        // Read back with the library's own handler, which has to derive the same key from the user
        // password to decrypt the title.
        Owned again = Open(path, "user pw");
        EXPECT_EQ(1, IsEncrypted(again.get()));
        EXPECT_EQ(u"Secret title", Doc(again.get()).GetTitle());

        // The other readers open it with the user password. Poppler reads
        // crypt filters only when strings and streams share one.
        if (c.strings && c.streams) {
            const std::string pw = " -upw 'user pw' ";
            EXPECT_NE(std::string::npos, QvtTest::Shell("pdfinfo" + pw + QvtTest::Quote(path) + " 2>&1")
                                             .find("Title:           Secret title"));
            bool read = false;
            PDL::COS::Testing::RunCommand("pdftotext -q" + pw + QvtTest::Quote(path) + " /dev/null", &read);
            EXPECT_TRUE(read);
        }
        // The shell's output carries no exit status, so the command prints it as a last line. Both
        // that line and the absence of error messages are checked.
        const std::string drawn = QvtTest::Shell("mutool draw -q -p 'user pw' -o /dev/null -F png " +
                                                 QvtTest::Quote(path) + " 1 2>&1; echo rc=$?");
        EXPECT_EQ(std::string::npos, drawn.find("error")) << drawn;
        EXPECT_NE(std::string::npos, drawn.find("rc=0")) << drawn;
    }
}

TEST_F(QvtDocSecurity, PermissionBitsMapToTheirPBitsAndBack)
{
    struct Case {
        int given;
        // Negative because the high bits of the 32-bit value are set.
        int P;     // /P as written, a signed number
        int read;  // what a user reads back
    };
    // Given bits 0 to 3 move up by 2 and bits 4 to 7 by 4, on top of -3904 (0xFFFFF0C0), which has
    // the eight permission bits clear. For 0x81, bit 0 adds 4 and bit 7 adds 2048: -3904 + 2052 =
    // -1852. For 0x0F the sum is -3904 + 60 = -3844. Bits above 7 add nothing, so 0x1FF is written
    // like 0xFF.
    const Case cases[] = {
        {0x00, -3904, 0x00},   // nothing permitted
        {0x0F, -3844, 0x0F},   // /P bits 3 to 6 only
        {0xF0, -64, 0xF0},     // /P bits 9 to 12 only
        {0x1FF, -4, 0xFF},     // bits above 7 dropped
        {0x7FFFFF00, -3904, 0x00},
        {0x81, -1852, 0x81},   // print, and print at full quality
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        Owned doc = NewDocument();
        ASSERT_EQ(nullptr, QVTDocEncrypt(doc.get(), "owner", "user", c.given, 1, 1));
        // The handler made here stands for the owner.
        EXPECT_EQ(255, Permissions(doc.get()));
        const std::string path = Save(doc.get(), "p" + std::to_string(c.given) + ".pdf");
        const std::string shown = Qpdf("--show-encryption --password=user " + path);
        // The line break ends the number, so that an expected -64 is not found at the start of a
        // longer number such as -640.
        EXPECT_NE(std::string::npos, shown.find("P = " + std::to_string(c.P) + "\n")) << shown;
        Owned asUser = Open(path, "user");
        // The same file gives two answers: the user password yields the bits that were granted,
        // the owner password yields 255 whatever /P says.
        EXPECT_EQ(c.read, Permissions(asUser.get()));
        Owned asOwner = Open(path, "owner");
        EXPECT_EQ(255, Permissions(asOwner.get()));
    }
}

TEST_F(QvtDocSecurity, AnOwnerPasswordAloneLetsAnyoneOpenTheFile)
{
    Owned doc = NewDocument();
    // A null user password is taken as the empty one. The file is still encrypted, but it opens
    // without asking.
    ASSERT_EQ(nullptr, QVTDocEncrypt(doc.get(), "owner", nullptr, 0x04, 1, 1));
    const std::string path = Save(doc.get(), "owner-only.pdf");
    EXPECT_TRUE(QpdfChecks(path));
    // The empty password has to match as the user password, not the owner's: the permissions read
    // below are the granted 0x04 and not 255.
    Owned opened = Open(path, "");
    EXPECT_EQ(1, IsEncrypted(opened.get()));
    EXPECT_EQ(0x04, Permissions(opened.get()));
}

TEST_F(QvtDocSecurity, RefusedSettingsKeepTheFormerChoice)
{
    struct Case {
        const char* name;
        std::string owner;
        // A plain pointer, unlike the owner, so that a case can pass null.
        const char* user;
        QVTBool strings;
        QVTBool streams;
        // The error's first data value: the length for a password that is too long, the position
        // for a refused byte, and <null> where there is neither.
        std::wstring data;
        std::wstring sentence; // what the description says is wrong
    };
    // One byte more than the 32 that a password may hold.
    const std::string long33(33, 'o');
    // Must outlive the cases, which keep just a pointer to its bytes.
    const std::string user33(33, 'u');
    // Positions count from 0: in "ab\tc" the tab follows a and b and stands at 2, as 0x85 does
    // behind o and w. The escape \x85 ends before the n because n is no hexadecimal digit; a
    // letter from a to f there would become part of it.
    const Case cases[] = {
        {"owner of 33 bytes", long33, "user", 1, 1, L"33",
         L"the owner password is 33 bytes long; a password holds at most 32 bytes"},
        {"user of 33 bytes", "owner", user33.c_str(), 1, 1, L"33",
         L"the user password is 33 bytes long; a password holds at most 32 bytes"},
        // The position of the refused byte, never the byte itself.
        {"tab in the user password", "owner", "ab\tc", 1, 1, L"2",
         L"the user password holds a control byte at position 2 (counted from 0)"},
        {"control byte in the owner password", "ow\x85ner", "user", 1, 1, L"2",
         L"the owner password holds a control byte at position 2 (counted from 0)"},
        {"both passwords empty", "", nullptr, 1, 1, L"<null>", L"both are empty"},
        {"neither switch", "owner", "user", 0, 0, L"<null>", L""},
    };
    // The cases run once on a plain document and once on one that already has a choice. Within a
    // round they share the document, so damage done by one refusal would also show in the cases
    // after it.
    for (bool encryptedBefore : {false, true}) {
        Owned doc = NewDocument();
        if (encryptedBefore) {
            ASSERT_EQ(nullptr, QVTDocEncrypt(doc.get(), "first", "", 0, 1, 1));
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            QVTError error = QVTDocEncrypt(doc.get(), c.owner.c_str(), c.user, 0xFF, c.strings, c.streams);
            // The description has to be read before ExpectError closes the error.
            EXPECT_NE(std::wstring::npos, QvtTest::Description(error, true).find(c.sentence))
                << QvtTest::Description(error, true);
            ExpectError(error, 3008, c.data);
            EXPECT_EQ(encryptedBefore ? 1 : 0, IsEncrypted(doc.get()));
        }
        // IsEncrypted could not tell the first choice from a refused one that replaced it. The
        // owner password in a saved file can: "first" is used by no refused case.
        if (encryptedBefore) {
            // The first choice still applies.
            const std::string path = Save(doc.get(), "first.pdf");
            EXPECT_NE(std::string::npos,
                      Qpdf("--show-encryption --password=first " + path).find("Supplied password is owner password"));
        }
    }
}

TEST_F(QvtDocSecurity, DecryptWritesAPlainFile)
{
    Owned doc = NewDocument();
    Doc(doc.get()).SetTitle(u"Plain again");
    ASSERT_EQ(nullptr, QVTDocEncrypt(doc.get(), "owner", "user", 0x2C, 1, 1));
    const std::string encrypted = Save(doc.get(), "encrypted.pdf");

    // Opened as a user with limited permissions. Removing the encryption is still accepted, and
    // afterwards all 255 are reported.
    Owned opened = Open(encrypted, "user");
    EXPECT_EQ(1, IsEncrypted(opened.get()));
    EXPECT_EQ(0x2C, Permissions(opened.get()));
    // Opening and reading change nothing, so the modified state seen further down comes from the
    // decryption.
    EXPECT_FALSE(Doc(opened.get()).IsModified());
    ASSERT_EQ(nullptr, QVTDocDecrypt(opened.get()));
    EXPECT_EQ(0, IsEncrypted(opened.get()));
    EXPECT_EQ(255, Permissions(opened.get()));
    EXPECT_TRUE(Doc(opened.get()).IsModified());
    const std::string plain = Save(opened.get(), "plain.pdf");
    EXPECT_TRUE(QpdfChecks(plain));
    // With this option qpdf answers by its exit status: success means encrypted. Starting from
    // true makes sure that the false comes from the run.
    bool isEncrypted = true;
    Qpdf("--is-encrypted " + plain, &isEncrypted);
    EXPECT_FALSE(isEncrypted);

    // Decrypting a plain, unchanged document changes nothing.
    Owned again = Open(plain);
    ASSERT_EQ(nullptr, QVTDocDecrypt(again.get()));
    EXPECT_FALSE(Doc(again.get()).IsModified());
    EXPECT_EQ(u"Plain again", Doc(again.get()).GetTitle());
}

// Two RC4 files of other projects that the empty password does not open, as
// mutool and pdfinfo refuse it. The first one's user password is "test"
// (qpdf and pdfinfo rebuild its table from the first of its two trailers,
// which has no /Encrypt, and read its encrypted content as plain bytes).
// The second one's /Length is misspelt, so its key has the default 40 bits;
// the empty password gives only a 128-bit key that it takes, which qpdf
// alone tries.
TEST_F(QvtDocSecurity, RC4FilesOfOtherProjectsOpenWithTheirOwnPasswordsOnly)
{
    struct Case {
        const char* file;
        const char* password;
        // 0 stands for a file that opens.
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"pdfjs-issue15893_reduced.pdf", "", 3026, ""},
        {"pdfjs-issue15893_reduced.pdf", "test", 0, "Issue 15893 - password"},
        {"qpdf-bad-encryption-length.pdf", "", 3026, ""},
    };
    const std::string folder = PDL::COS::Testing::ExternalDirectory();
    if (folder.empty())
        GTEST_SKIP() << "no ../shared/external beside the checkout (nor QVT_SHARED_EXTERNAL_DIR)";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " with \"" + c.password + "\"");
        const std::string path = folder + "/" + c.file;
        // A missing file is reported and passed over, and the other cases still run. Only a
        // missing folder skips the whole test.
        if (!std::ifstream(path)) {
            std::printf("no %s in ../shared/external (%s)\n", c.file, folder.c_str());
            continue;
        }
        // Stays null when the open fails, which the check of raw below relies on.
        QVTDocument raw = nullptr;
        Owned error(QVTDocOpenFromFile(path.c_str(), 1, 0, 0, c.password, &raw, nullptr, nullptr));
        Owned document(raw);
        EXPECT_EQ(c.code, error ? QvtTest::Code(error.get()) : 0) << QvtTest::Description(error.get(), true);
        // The expected refusals end here. An unexpected one has already been reported by the
        // comparison of codes.
        if (!raw)
            continue;
        const std::vector<std::string> texts = DAL::FuzzTesting::FuzzPageTexts(Doc(raw), 1);
        ASSERT_EQ(1u, texts.size());
        EXPECT_NE(std::string::npos, texts[0].find(c.text)) << texts[0];
    }
}

// An RC4 file whose trailer has no readable /ID was keyed without one:
// written anew (a redaction), it keeps its encryption and stays without an
// identifier, instead of failing for want of a password to encrypt anew.
TEST_F(QvtDocSecurity, AnEncryptedFileWithoutIdentifiersIsWrittenAnewAsItWasKeyed)
{
    const std::string source = PDL::COS::Testing::ExternalFile("qpdf-invalid-id-xref.pdf");
    if (source.empty())
        GTEST_SKIP() << "no qpdf-invalid-id-xref.pdf in ../shared/external";
    const std::string copy = FilePath("no-id.pdf");
    // The save below writes in place, so the test works on a copy and leaves the shared file as it
    // is.
    PDL::DAL::Testing::WriteFile(copy, QvtTest::ReadFile(source));
    QVTDocument raw = nullptr;
    ASSERT_EQ(nullptr, QVTDocOpenFromFile(copy.c_str(), 0, 0, 0, nullptr, &raw, nullptr, nullptr));
    Owned document(raw);
    QVTPage page = nullptr;
    ASSERT_EQ(nullptr, QVTDocGetPages(raw, 1, 1, &page));
    Owned ownedPage(page);
    double l = 0, b = 0, r = 0, t = 0;
    // Redacting the whole crop box takes away all the visible text of the page. That is why the
    // word looked for in the saved file must be gone.
    ASSERT_EQ(nullptr, QVTPageGetCropBox(page, &l, &b, &r, &t));
    Owned redacted(QVTPageRedactContent(page, l, b, r, t));
    ASSERT_EQ(nullptr, redacted.get()) << QvtTest::Description(redacted.get(), true);
    Owned saved(QVTDocSave(raw, nullptr, nullptr));
    ASSERT_EQ(nullptr, saved.get()) << QvtTest::Description(saved.get(), true);
    // Closes the document before other programs read the file and before raw is used again for the
    // second open.
    document.reset();
    EXPECT_NE(std::string::npos, QvtTest::Shell("qpdf --show-encryption " + QvtTest::Quote(copy) + " 2>&1").find("R = 3"));
    EXPECT_EQ("1\n", QvtTest::Shell("qpdf --show-npages " + QvtTest::Quote(copy) + " 2>/dev/null"));
    EXPECT_EQ(std::string::npos, QvtTest::Shell("pdftotext " + QvtTest::Quote(copy) + " - 2>/dev/null").find("Potato"));
    // Opens once more without a password, so the rewritten file is still keyed in a way the
    // library can follow. No Owned holds this handle, so it is closed by hand.
    ASSERT_EQ(nullptr, QVTDocOpenFromFile(copy.c_str(), 1, 0, 0, nullptr, &raw, nullptr, nullptr));
    QVTCloseHandle(raw);
}

// Uses no fixture, so the library is not initialized by this test before the C function runs.
TEST(QvtDocSecurityHeader, TheFunctionsAreCallableFromC)
{
    EXPECT_EQ(0, QvtDocSecurityHeaderCheckRun());
}

} // namespace

} // namespace QVT_UNITY_ID
