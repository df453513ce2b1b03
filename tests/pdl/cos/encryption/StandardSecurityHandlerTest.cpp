// The standard security handler: construction checks, the encryption
// dictionary of a new file, opening with user and owner passwords, and the
// key requests; checked against dictionaries written by qpdf.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdl/cos/md5.h"
#include "pdl/cos/encryption/rc4.h"
#include "pdl/cos/CryptoTestSupport.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/encryption/PasswordAlgorithms.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"

namespace QVT_UNITY_ID {
namespace Testing = Talvorennick::PDL::Testing;

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using COS::ObjectPtr;
using COS::StandardSecurityHandler;
using Handler = COS::StandardSecurityHandler;
using Testing::Code;
using Testing::CodeOf;

namespace {

// Both identifiers are 16 bytes long. The first one enters the key derivation, so a dictionary
// made with kID1 opens only when kID1 is given again.
const std::string kID1 = "0123456789abcdef";
const std::string kID2 = "fedcba9876543210";

// Returns the errors that f throws, or an empty object when f returns normally. Other exception
// types pass through and fail the calling test. Used where a test needs the data slots as well as
// the code.
CEL::Errors ErrorsOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const CEL::Errors& errors) {
        return errors;
    }
    return CEL::Errors();
}

std::string Text(const COS::EncryptionData& bytes)
{
    // The size is passed explicitly because keys and password values are binary and may hold zero
    // bytes.
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

COS::EncryptionData Bytes(const std::string& text)
{
    return COS::EncryptionData(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// The dictionary an encrypting handler builds.
COS::Object Create(Handler& handler, PDFVersion version, const std::string& id = kID1)
{
    // The handler fills an object that is already a dictionary. Failures of OnDocumentCreate are
    // thrown through this helper, so tests that expect one wrap the call in CodeOf.
    COS::Object dictionary;
    dictionary.MakeDictionary();
    handler.OnDocumentCreate(dictionary, version, id, kID2);
    return dictionary;
}

std::uint8_t VOf(const COS::Object& dictionary)
{
    const COS::ConstObjectPtr v = dictionary.dictionary.Get("V");
    // An absent /V is reported as 0.
    return v ? static_cast<std::uint8_t>(v->ToInt()) : 0;
}

// Gives an empty string when the handler holds no key, as after a rejected password.
std::string KeyOf(Handler& handler)
{
    COS::EncryptionData key;
    handler.GetEncryptionKey(key);
    return Text(key);
}

// Opens a dictionary with a password; the code text of the failure, "" on success.
std::string Open(Handler& handler, const COS::Object& dictionary, PDFVersion version = 7,
                 const std::string& id = kID1)
{
    // /V is passed both inside the dictionary and as an argument; taking the argument from the
    // dictionary keeps the two in step even when a test has edited /V.
    return CodeOf([&] { handler.OnDocumentOpen(dictionary, version, id, kID2, VOf(dictionary)); });
}

class HandlerTest : public Testing::CryptoTest {};

} // namespace

TEST_F(HandlerTest, ConstructorsCheckPasswordsPermissionsAndSwitches)
{
    // 32 bytes is the longest password accepted. One byte more is refused, and the error then
    // carries the length, 33.
    const std::string p32(32, 'a');
    const std::string p33(33, 'a');
    struct Case {
        std::string user, owner;
        std::uint32_t permissions;
        // The streams value feeds two constructor switches here. A handler whose two values differ
        // can be constructed but fails on create, as CreateFailures shows.
        bool strings, streams;
        std::string code;
        std::wstring data;
    };
    // The password rows probe the edges of the accepted byte ranges, 0x20 to 0x7E and 0xA0 to
    // 0xFF: 0x1F, 0x7F, 0x80 and 0x9F lie just outside. One empty password is allowed, two are
    // not. Permissions may use only bits of 0x0F3C, so 1 and 0x1000 are refused and reported in
    // decimal, the latter as 4096.
    const Case cases[] = {
        {p32, p32, 0, true, true, "", L""},
        {p33, "o", 0, true, true, Code(ERR_WRONG_PARAM), L"33"},
        {"u", p33, 0, true, true, Code(ERR_WRONG_PARAM), L"33"},
        {std::string("\x20\x7E\xA0\xFF", 4), "o", 0, true, true, "", L""},
        // The error names the refused byte's position, never the byte.
        {std::string("ab\x1F", 3), "o", 0, true, true, Code(ERR_WRONG_PARAM), L"2"},
        {std::string("\x7F", 1), "o", 0, true, true, Code(ERR_WRONG_PARAM), L"0"},
        {"u", std::string("x\x80", 2), 0, true, true, Code(ERR_WRONG_PARAM), L"1"},
        {"u", std::string("\x9F", 1), 0, true, true, Code(ERR_WRONG_PARAM), L"0"},
        {"", "", 0, true, true, Code(ERR_WRONG_PARAM), L""},
        {"", "o", 0, true, true, "", L""},
        {"u", "", 0, true, true, "", L""},
        {"u", "o", 0x0F3C, true, true, "", L""},
        {"u", "o", 1, true, true, Code(ERR_WRONG_PARAM), L"1"},
        {"u", "o", 0x1000, true, true, Code(ERR_WRONG_PARAM), L"4096"},
        {"u", "o", 0, false, false, Code(ERR_WRONG_PARAM), L""},
    };
    for (const Case& c : cases) {
        const CEL::Errors errors = ErrorsOf(
            [&] { Handler h(c.user, c.owner, c.permissions, c.strings, c.streams, c.streams, Handler::Maximum); });
        EXPECT_EQ(c.code, errors.empty() ? "" : errors.back().GetCode()) << c.user << "/" << c.owner;
        // Data slot 0 exists only when an error was thrown, so the accepted rows stop at the code
        // check.
        if (!errors.empty()) {
            EXPECT_EQ(c.data, errors.back().GetData(0)) << c.user << "/" << c.owner;
        }
    }

    // The one-argument constructor is for opening. It takes an empty password, since a file may
    // have an empty user password, but applies the same length and byte checks.
    EXPECT_EQ("", CodeOf([] { Handler h(""); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), CodeOf([&] { Handler h(p33); }));
    const CEL::Errors errors = ErrorsOf([] { Handler h(std::string("secr\x01t", 6)); });
    ASSERT_EQ(1u, errors.size());
    // The letters of "secr" take positions 0 to 3, so the refused control byte is at 4.
    EXPECT_EQ(L"4", errors.back().GetData(0));
}

TEST_F(HandlerTest, DictionaryByVersionAndSwitches)
{
    struct Case {
        PDFVersion version;
        bool strings, streams;
        Handler::KeyLength length;
        const char* expected; // the entries other than /O and /U
        std::size_t keyBytes;
        // Maximum and Default are requests. Building the dictionary turns them into a concrete
        // length, which GetKeyLength then reports.
        Handler::KeyLength resolved;
    };
    // Maximum resolves to 40 bits at version 3 and to 128 bits from version 5 on, while Default
    // gives 40 bits in both rows that use it. Switches that differ need crypt filters, because
    // /StrF and /StmF must then name different ones, with /Identity for the part left unencrypted.
    // /EncryptMetadata is written at versions 6 and 7 with /V 4, but not at version 4.
    const Case cases[] = {
        // Both switches at 128 bits: AES from PDF 1.6, RC4 before.
        {7, true, true, Handler::Maximum,
         "<< /Filter /Standard /V 4 /Length 128 /CF << /StdCF << /Length 16 /CFM /AESV2 /AuthEvent /DocOpen >> >>"
         " /StrF /StdCF /StmF /StdCF /EFF /StdCF /R 4 /P -3904 /EncryptMetadata true >>",
         16, Handler::Bits128},
        {5, true, true, Handler::Maximum, "<< /Filter /Standard /V 2 /Length 128 /R 3 /P -3904 >>", 16,
         Handler::Bits128},
        {3, true, true, Handler::Maximum, "<< /Filter /Standard /V 1 /R 2 /P -3904 >>", 5, Handler::Bits40},
        {6, false, true, Handler::Maximum,
         "<< /Filter /Standard /V 4 /Length 128 /CF << /StdCF << /Length 16 /CFM /AESV2 /AuthEvent /DocOpen >> >>"
         " /StrF /Identity /StmF /StdCF /EFF /StdCF /R 4 /P -3904 /EncryptMetadata true >>",
         16, Handler::Bits128},
        {4, true, false, Handler::Bits128,
         "<< /Filter /Standard /V 4 /Length 128 /CF << /StdCF << /Length 16 /CFM /AESV2 /AuthEvent /DocOpen >> >>"
         " /StrF /StdCF /StmF /Identity /EFF /Identity /R 4 /P -3904 >>",
         16, Handler::Bits128},
        {3, false, true, Handler::Default,
         "<< /Filter /Standard /V 1 /CF << /StdCF << /Length 16 /CFM /AESV2 /AuthEvent /DocOpen >> >>"
         " /StrF /Identity /StmF /StdCF /EFF /StdCF /R 2 /P -3904 >>",
         5, Handler::Bits40},
        {5, true, true, Handler::Default, "<< /Filter /Standard /V 2 /Length 40 /R 3 /P -3904 >>", 5,
         Handler::Bits40},
        {7, true, true, Handler::Bits72, "<< /Filter /Standard /V 2 /Length 72 /R 3 /P -3904 >>", 9,
         Handler::Bits72},
    };
    for (const Case& c : cases) {
        Handler handler("u", "o", 0x0F3C, c.strings, c.streams, c.streams, c.length);
        COS::Object dictionary = Create(handler, c.version);
        // O and U are derived from the passwords, so only their size is checked here. They are
        // then erased to let the remaining entries be compared as text.
        const std::string O = dictionary.dictionary.Get("O")->text;
        const std::string U = dictionary.dictionary.Get("U")->text;
        EXPECT_EQ(32u, O.size());
        EXPECT_EQ(32u, U.size());
        dictionary.dictionary.Erase("O");
        dictionary.dictionary.Erase("U");
        // /P -3904 with all permissions granted: the bits 0x0F3C are set.
        COS::ObjectPtr expected = Testing::Parse(c.expected);
        // The rows carry the value with no permission granted. Adding 0x0F3C, which is 3900, gives
        // -3904 + 3900 = -4, the /P of a handler created with every permission.
        expected->dictionary.Set("P", ObjectPtr(new COS::Object(static_cast<long long>(-3904 + 0x0F3C))));
        EXPECT_EQ(Testing::Serialize(*expected), Testing::Serialize(dictionary)) << c.version;
        EXPECT_EQ(c.keyBytes, KeyOf(handler).size());
        EXPECT_EQ(c.resolved, handler.GetKeyLength());
        // Whoever creates the dictionary counts as owner without opening it first.
        EXPECT_TRUE(handler.IsOwner());
    }
}

TEST_F(HandlerTest, ResolvedKeyLengthStaysInTheHandler)
{
    // Creating at version 3 resolves Maximum to 40 bits, and the handler keeps that result: a
    // later create at version 7 writes /Length 40 instead of 128.
    Handler first("u", "o", 0x0F3C, true, true, true, Handler::Maximum);
    Create(first, 3);
    const COS::Object later = Create(first, 7);
    EXPECT_EQ(40, later.dictionary.Get("Length")->ToInt());

    // In the opposite order the length is fixed at 128 bits first, which version 3 cannot carry,
    // so the second create fails just as an explicit Bits128 does.
    Handler second("u", "o", 0x0F3C, true, true, true, Handler::Maximum);
    Create(second, 7);
    EXPECT_EQ(Code(ERR_PDF_UNSUPPORTED_FEATURE), CodeOf([&] { Create(second, 3); }));

    Handler tooLong("u", "o", 0x0F3C, true, true, true, Handler::Bits128);
    EXPECT_EQ(Code(ERR_PDF_UNSUPPORTED_FEATURE), CodeOf([&] { Create(tooLong, 3); }));
}

TEST_F(HandlerTest, CreateFailures)
{
    // Strings are off and the two stream switches disagree. The constructor accepts this; only
    // building the dictionary reports it.
    Handler mixed("u", "o", 0x0F3C, false, true, false, Handler::Maximum);
    EXPECT_EQ(Code(ERR_NOT_IMPLEMENTED), CodeOf([&] { Create(mixed, 7); }));

    // File identifiers of other lengths than 16 bytes occur in real files and
    // enter the key as they stand: the user and owner passwords still open.
    for (std::size_t length : {1u, 15u, 32u}) {
        const std::string id(length, 'x');
        Handler creating("u", "o", 0x0F3C, true, true, true, Handler::Maximum);
        COS::Object dictionary;
        EXPECT_EQ("", CodeOf([&] { dictionary = Create(creating, 7, id); }));
        // Each password needs its own handler because the password is fixed at construction. The
        // identifier passed to Open must be the one used on create, since it is part of the key.
        Handler asUser("u"), asOwner("o"), wrong("x");
        EXPECT_EQ("", Open(asUser, dictionary, 7, id));
        EXPECT_EQ("", Open(asOwner, dictionary, 7, id));
        EXPECT_EQ(Code(ERR_PDF_WRONG_PASSWORD), Open(wrong, dictionary, 7, id));
        EXPECT_EQ(KeyOf(creating), KeyOf(asUser));
    }

    // This handler was built for opening and has opened nothing, so it has neither an owner
    // password nor a dictionary to write out.
    Handler opening("u");
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), CodeOf([&] { Create(opening, 7); }));

    // Revision 2 cannot withhold the permissions of bits 9 to 12.
    Handler restricted("u", "o", 0x003C, true, true, true, Handler::Maximum);
    // 0x003C lacks the bits 0x0F00, and at version 3 Maximum resolves to 40 bits with /V 1 and /R
    // 2, which makes the request impossible to express.
    const CEL::Errors errors = ErrorsOf([&] { Create(restricted, 3); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), errors.back().GetCode());
    // Slot 0 holds the refused /P as an unsigned number, 0xFFFFF0FC or 4294963452. The next two
    // slots hold /V and /R.
    EXPECT_EQ(std::to_wstring(0xFFFFF0C0u | 0x3C), errors.back().GetData(0));
    EXPECT_EQ(L"1", errors.back().GetData(1));
    EXPECT_EQ(L"2", errors.back().GetData(2));

    // /P holds the reserved bits as a negative number; the owner's handler
    // has every permission.
    Handler print("u", "o", 4, true, true, true, Handler::Maximum);
    const COS::Object dictionary = Create(print, 7);
    // The inner cast to 32 bits makes the value negative before it is widened: 0xFFFFF0C4 becomes
    // -3900. Widened directly it would be 4294963396 and would not match.
    EXPECT_EQ(static_cast<std::int64_t>(static_cast<std::int32_t>(0xFFFFF0C0u + 4)),
              dictionary.dictionary.Get("P")->ToInt());
    EXPECT_EQ(0x0F3Cu, print.GetPermissions());
}

// For each dictionary form and key length, the user and the owner password must lead to the
// writer's key while reporting different rights, and a wrong password must leave no key behind.
TEST_F(HandlerTest, UserOwnerAndWrongPasswordsAtEveryKeyLength)
{
    const Handler::KeyLength lengths[] = {Handler::Bits40, Handler::Bits64, Handler::Bits128};
    struct Form {
        PDFVersion version;
        bool strings;
    };
    const Form forms[] = {{3, true}, {7, true}, {7, false}};
    for (const Form& form : forms) {
        for (Handler::KeyLength length : lengths) {
            // Version 3 allows only 40-bit keys; a longer one would already fail in Create.
            if (form.version == 3 && length != Handler::Bits40)
                continue;
            // One permission is withheld, leaving 0x0F34. Otherwise the user's rights would equal
            // the owner's 0x0F3C and the two checks below could not tell them apart.
            Handler writer("user", "owner", 0x0F3C & ~8u, form.strings, true, true, length);
            const COS::Object dictionary = Create(writer, form.version);
            const std::string key = KeyOf(writer);
            SCOPED_TRACE(Testing::Serialize(dictionary));

            Handler asUser("user");
            EXPECT_EQ("", Open(asUser, dictionary, form.version));
            EXPECT_FALSE(asUser.IsOwner());
            EXPECT_EQ(key, KeyOf(asUser));
            EXPECT_EQ(0x0F3Cu & ~8u, asUser.GetPermissions());

            Handler asOwner("owner");
            EXPECT_EQ("", Open(asOwner, dictionary, form.version));
            EXPECT_TRUE(asOwner.IsOwner());
            // The owner password unlocks the user password stored in O, and the key is computed
            // from that. Both ways therefore end at one file key.
            EXPECT_EQ(key, KeyOf(asOwner));
            EXPECT_EQ(0x0F3Cu, asOwner.GetPermissions());

            Handler wrong("nobody");
            EXPECT_EQ(Code(ERR_PDF_WRONG_PASSWORD), Open(wrong, dictionary, form.version));
            // The rejected password appears in no data of the error.
            const CEL::Errors errors = ErrorsOf([&] { wrong.OnDocumentOpen(dictionary, form.version, kID1, kID2, VOf(dictionary)); });
            ASSERT_EQ(1u, errors.size());
            for (int slot = 0; slot < 4; ++slot)
                EXPECT_EQ(L"", errors.back().GetData(slot));
            // Callers can rely on an empty key after a rejected password.
            EXPECT_TRUE(KeyOf(wrong).empty());

            // An encrypting handler opens with its owner password.
            EXPECT_EQ("", Open(writer, dictionary, form.version));
            EXPECT_TRUE(writer.IsOwner());
        }
    }
}

TEST_F(HandlerTest, EmptyUserOrOwnerPassword)
{
    // Only permission bit 4 is granted, which the empty password must report as a user without
    // owner rights.
    Handler noUser("", "owner", 4, true, true, true, Handler::Maximum);
    const COS::Object dictionary = Create(noUser, 7);
    Handler empty("");
    EXPECT_EQ("", Open(empty, dictionary));
    EXPECT_FALSE(empty.IsOwner());
    EXPECT_EQ(4u, empty.GetPermissions());
    Handler owner("owner");
    EXPECT_EQ("", Open(owner, dictionary));
    EXPECT_TRUE(owner.IsOwner());

    // O made from the user password: that password opens as user.
    Handler noOwner("same", "", 4, true, true, true, Handler::Maximum);
    const COS::Object second = Create(noOwner, 7);
    Handler same("same");
    EXPECT_EQ("", Open(same, second));
    // The password "same" would satisfy the owner check too, so this result shows that a match as
    // user takes precedence.
    EXPECT_FALSE(same.IsOwner());
}

// A handler that has opened a file hands back the opened dictionary on create instead of building
// a new one. It does so only with a key in hand, for the same first identifier, and for a version
// not below the opened one.
TEST_F(HandlerTest, OpeningHandlerReEmitsItsDictionaryForItsIdentifierAtItsVersionOrLater)
{
    Handler writer("u", "o", 0x0F3C, false, true, true, Handler::Maximum);
    const COS::Object dictionary = Create(writer, 6);

    Handler opening("u");
    // An assertion, because the rest of the test is meaningless without an opened dictionary.
    ASSERT_EQ("", Open(opening, dictionary, 6));
    const std::string key = KeyOf(opening);
    const COS::Object again = Create(opening, 6);
    EXPECT_TRUE(again.IsEqual(dictionary));
    EXPECT_EQ(key, KeyOf(opening));
    // A full rewrite is written as 1.7: the opened dictionary still serves.
    EXPECT_TRUE(Create(opening, 7).IsEqual(dictionary));
    EXPECT_EQ(key, KeyOf(opening));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), CodeOf([&] { Create(opening, 5); }));
    // The identifier is part of the key. Written under another identifier, the old dictionary
    // would no longer lead to the key that the handler encrypts with.
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), CodeOf([&] { Create(opening, 6, kID2); }));

    // A failed open keeps the dictionary but holds no key to re-emit it with.
    Handler wrong("x");
    EXPECT_EQ(Code(ERR_PDF_WRONG_PASSWORD), Open(wrong, dictionary, 6));
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), CodeOf([&] { Create(wrong, 6); }));
}

TEST_F(HandlerTest, OpenChecksTheDictionary)
{
    // An RC4 dictionary (V 2, R 3).
    Handler writer("u", "o", 0x0F3C, true, true, true, Handler::Maximum);
    // Version 5 with Maximum gives /V 2, /Length 128 and /R 3, so each row below changes one entry
    // of a dictionary that opens.
    const COS::Object base = Create(writer, 5);
    const std::string o32 = base.dictionary.Get("O")->text;

    struct Case {
        const char* key;
        std::string value; // PDF text; empty removes the entry
        std::string code;
    };
    // An absent required entry is a structure error and one of the wrong type or value is a syntax
    // error. /Length must be a multiple of 8 up to 128, which rules out 41 and 136. The O value of
    // 96 hex digits is 48 bytes, not 32. Revisions 5 and 6 are told apart from unknown ones such
    // as 7.
    const Case cases[] = {
        {"Filter", "", Code(ERR_PDF_STRUCTURE)},
        {"Filter", "(Standard)", Code(ERR_PDF_SYNTAX)},
        {"Filter", "/Other", Code(ERR_PDF_INCOMPATIBLE_SEC_HANDLER)},
        {"SubFilter", "3", Code(ERR_PDF_SYNTAX)},
        {"Length", "41", Code(ERR_PDF_SYNTAX)},
        {"Length", "136", Code(ERR_PDF_SYNTAX)},
        {"Length", "/L", Code(ERR_PDF_SYNTAX)},
        {"R", "", Code(ERR_PDF_STRUCTURE)},
        {"R", "5", Code(ERR_PDF_UNSUPPORTED_FEATURE)}, // AES-256: known, not implemented
        {"R", "6", Code(ERR_PDF_UNSUPPORTED_FEATURE)},
        {"R", "7", Code(ERR_PDF_SYNTAX)},
        {"R", "/Three", Code(ERR_PDF_SYNTAX)},
        {"O", "", Code(ERR_PDF_STRUCTURE)},
        {"O", "<" + std::string(96, '0') + ">", Code(ERR_PDF_SYNTAX)},
        {"U", "/U", Code(ERR_PDF_SYNTAX)},
        {"P", "(p)", Code(ERR_PDF_SYNTAX)},
        {"EncryptMetadata", "1", Code(ERR_PDF_SYNTAX)},
        {"V", "4", Code(ERR_PDF_SYNTAX)}, // R 3 with V 4
    };
    for (const Case& c : cases) {
        // Each row edits its own copy, because the unchanged base is opened again at the end of
        // the round.
        COS::Object dictionary(base);
        if (c.value.empty())
            dictionary.dictionary.Erase(c.key);
        else
            dictionary.dictionary.Set(c.key, Testing::Parse(c.value));
        Handler handler("u");
        EXPECT_EQ(c.code, Open(handler, dictionary)) << c.key << " " << c.value;
        // The dictionary is kept even when the open fails: it re-emits
        // nothing without a key, but a later good open works.
        EXPECT_EQ("", Open(handler, base)) << c.key;
    }

    // A bad /Length is found before another handler's name.
    COS::Object other(base);
    other.dictionary.Set("Filter", Testing::Parse("/Other"));
    other.dictionary.Set("Length", Testing::Parse("41"));
    Handler handler("u");
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), Open(handler, other));

    // R 3 with V 4: the data values are R and V.
    COS::Object pairing(base);
    pairing.dictionary.Set("V", Testing::Parse("4"));
    // The handler is reused after a failed open; earlier failures do not influence the checks. /V
    // is passed as 4 to agree with the edited entry.
    const CEL::Errors errors = ErrorsOf([&] { handler.OnDocumentOpen(pairing, 7, kID1, kID2, 4); });
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ(L"3", errors.back().GetData(0));
    EXPECT_EQ(L"4", errors.back().GetData(1));
}

TEST_F(HandlerTest, KeyLengthPermissionsAndMetadataFlagWhenOpening)
{
    // /P absent: the key is computed with P = -3904; its unsigned form gives
    // the same P.
    const COS::EncryptionData O(32, 'O');
    const COS::EncryptionData user = Bytes("u");
    // The three forms are an absent /P, the unsigned 4294963392 and the signed -3904. The last two
    // are the same 32 bits, 0xFFFFF0C0.
    for (const std::string& p : {std::string(), std::string("4294963392"), std::string("-3904")}) {
        const std::uint32_t P = 0xFFFFF0C0u;
        // U is computed from the expected P, so the open succeeds only if the handler arrives at
        // exactly these 32 bits. O can be filler: it enters the key, but the password "u" matches
        // as user without it being decoded.
        const COS::EncryptionData U = COS::Encrypt_Algorithm_3_5(user, Bytes(kID1), 128, 3, O, P, true);
        COS::Object dictionary;
        dictionary.MakeDictionary();
        dictionary.dictionary.Set("Filter", Testing::Parse("/Standard"));
        dictionary.dictionary.Set("V", Testing::Parse("2"));
        dictionary.dictionary.Set("Length", Testing::Parse("128"));
        dictionary.dictionary.Set("R", Testing::Parse("3"));
        dictionary.dictionary.Set("O", ObjectPtr(new COS::Object(Text(O), false)));
        dictionary.dictionary.Set("U", ObjectPtr(new COS::Object(Text(U), false)));
        if (!p.empty())
            dictionary.dictionary.Set("P", Testing::Parse(p));
        Handler handler("u");
        EXPECT_EQ("", Open(handler, dictionary)) << p;
        // 0xFFFFF0C0 shares no bit with 0x0F3C, so no permission is granted.
        EXPECT_EQ(0u, handler.GetPermissions());
        EXPECT_EQ(Handler::Bits128, handler.GetKeyLength());
    }

    // /EncryptMetadata false counts from PDF 1.5 on, with revision 4.
    Handler writer("u", "o", 0x0F3C, false, true, true, Handler::Maximum);
    COS::Object dictionary = Create(writer, 6);
    const std::string O4 = dictionary.dictionary.Get("O")->text;
    // The entry is stored as a negative number, here -4. The conversion turns it into the 32-bit
    // pattern 0xFFFFFFFC that the key algorithms take.
    const std::uint32_t P = static_cast<std::uint32_t>(dictionary.dictionary.Get("P")->ToInt());
    dictionary.dictionary.Set("EncryptMetadata", ObjectPtr(new COS::Object(false)));
    // The metadata flag enters the key and therefore U, so changing the entry alone would make the
    // password fail. O does not depend on the flag and stays as written.
    dictionary.dictionary.Set(
        "U", ObjectPtr(new COS::Object(Text(COS::Encrypt_Algorithm_3_5(user, Bytes(kID1), 128, 4, Bytes(O4), P, false)), false)));
    Handler clear("u");
    EXPECT_EQ("", Open(clear, dictionary, 6));
    EXPECT_EQ(Text(COS::Encrypt_Algorithm_3_2(user, Bytes(kID1), 128, 4, Bytes(O4), P, false)), KeyOf(clear));
    // The writer's key was made with the flag set to true. Equal keys would mean that the flag had
    // been ignored.
    EXPECT_NE(KeyOf(writer), KeyOf(clear));

    // Without /Length a /V 2 key has 40 bits; a /V 4 key takes its length
    // from the crypt filters.
    Handler short40("u", "o", 0x0F3C, true, true, true, Handler::Bits40);
    COS::Object noLength = Create(short40, 7);
    noLength.dictionary.Erase("Length");
    Handler opens40("u");
    EXPECT_EQ("", Open(opens40, noLength));
    EXPECT_EQ(5u, KeyOf(opens40).size());

    // The crypt filter's length may be given in bytes (16) or in bits (128), or be left out. Each
    // case must give the same 128-bit key.
    for (const char* filterLength : {"16", "128", ""}) {
        // The dictionary is built anew for each length, so the edits of one round do not reach the
        // next. The writer keeps its resolved length and its key remains comparable.
        COS::Object v4 = Create(writer, 6);
        v4.dictionary.Erase("Length");
        COS::ObjectPtr stdCF = v4.dictionary.Get("CF")->dictionary.Get("StdCF");
        if (*filterLength)
            stdCF->dictionary.Set("Length", Testing::Parse(filterLength));
        else
            stdCF->dictionary.Erase("Length");
        Handler opens("u");
        EXPECT_EQ("", Open(opens, v4, 6)) << filterLength;
        EXPECT_EQ(KeyOf(writer), KeyOf(opens)) << filterLength;
        EXPECT_EQ(Handler::Bits128, opens.GetKeyLength());
    }
}

TEST_F(HandlerTest, CryptFilterKeyRequestsAndDecryptSlot)
{
    Handler writer("u", "o", 0x0F3C, false, true, true, Handler::Maximum);
    const COS::Object dictionary = Create(writer, 6);
    Handler handler("u");
    ASSERT_EQ("", Open(handler, dictionary, 6));
    const std::string key = KeyOf(handler);

    struct Case {
        const char* filter;
        std::string code;
    };
    // A /Length that fits as bytes (5 to 16) or as bits (40 to 128) is accepted as well formed: 5
    // and 40 both mean a 40-bit key and fail only because /V2 is not served here. 17 is too long
    // for bytes and too short for bits, and 4 is below both ranges.
    const Case cases[] = {
        {"<< /CFM /AESV2 /Length 16 >>", ""},
        {"<< /CFM /AESV2 >>", ""},
        {"<< /CFM /AESV2 /Length 128 >>", ""}, // a length in bits
        {"<< /CFM /V2 /Length 5 >>", Code(ERR_NOT_IMPLEMENTED)},
        {"<< /CFM /V2 /Length 40 >>", Code(ERR_NOT_IMPLEMENTED)},
        {"<< /CFM /V2 /Length 17 >>", Code(ERR_PDF_SYNTAX)},
        {"<< /CFM /V2 /Length 4 >>", Code(ERR_PDF_SYNTAX)},
        {"<< /CFM /V2 /Length /L >>", Code(ERR_PDF_SYNTAX)},
    };
    for (const Case& c : cases) {
        COS::EncryptionData got;
        EXPECT_EQ(c.code, CodeOf([&] { handler.GetEncryptionKey(*Testing::Parse(c.filter), got); })) << c.filter;
        if (c.code.empty()) {
            // The request returns the file key itself, not a key derived for the filter.
            EXPECT_EQ(key, Text(got));
        }
    }

    COS::Object object(std::string("data"), false);
    // /None names no cipher for Decrypt to apply, and the handler reports this as a structure
    // error.
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE),
              CodeOf([&] { handler.Decrypt(*Testing::Parse("<< /CFM /None >>"), object, COS::ObjID(1, 0)); }));
}

// Dictionaries and file keys written by qpdf: the user and the owner
// password open them, with the permissions of /P, and the key is qpdf's.
TEST_F(HandlerTest, OpensDictionariesWrittenByQpdf)
{
    // The test needs the external program, so it is skipped, not failed, on a machine without
    // qpdf.
    if (!Testing::HaveQpdf())
        GTEST_SKIP() << "qpdf is not installed";
    const std::string plain = Path("plain.pdf");
    ASSERT_EQ(0, Testing::Run("qpdf --empty " + plain));

    struct Case {
        const char* options;
        std::uint8_t V;
        std::uint32_t permissions;
    };
    // The expected permissions are 0x0F3C less what the options forbid. In the first row, print
    // (4) and modify (8) go, leaving 0x0F30. In the second, low-quality print drops 0x0800 and
    // form-only changes drop 0x0028, leaving 0x0714. In the third, extract drops 0x0010, leaving
    // 0x0F2C.
    const Case cases[] = {
        {"40 --print=n --modify=n", 1, 0x0F30},
        {"128 --use-aes=n --print=low --modify=form", 2, 0x0714},
        {"128 --use-aes=y --extract=n", 4, 0x0F2C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string file = Path("enc.pdf");
        ASSERT_EQ(0, Testing::Run("qpdf --allow-weak-crypto --encrypt u o " + std::string(c.options) + " -- " + plain +
                                  " " + file));
        std::string trailerText, show;
        ASSERT_EQ(0, Testing::Run("qpdf --password=u --show-object=trailer " + file, &trailerText));
        const COS::ObjectPtr trailer = Testing::Parse(trailerText);
        // The trailer holds /Encrypt as an indirect reference, so its object number is read first
        // and the dictionary is fetched with a second qpdf call.
        const COS::ObjID encryptID = trailer->dictionary.Get("Encrypt")->id;
        std::string dictText;
        ASSERT_EQ(0, Testing::Run("qpdf --password=u --show-object=" + std::to_string(encryptID.objNo) + " " + file,
                                  &dictText));
        const COS::ObjectPtr dictionary = Testing::Parse(dictText);
        const COS::ConstObjectPtr ids = trailer->dictionary.Get("ID");
        // The identifiers come from the file itself. With any other first identifier neither
        // password would match.
        const std::string id1 = ids->array[0]->text;
        const std::string id2 = ids->array[1]->text;
        ASSERT_EQ(0, Testing::Run("qpdf --password=u --show-encryption-key --show-encryption " + file, &show));
        const std::size_t at = show.find("Encryption key = ");
        ASSERT_NE(std::string::npos, at);
        // The label is 17 characters long; the key is the hex text from there to the end of the
        // line. The assertion before it keeps a failed search from being used as an offset.
        const std::string qpdfKey = show.substr(at + 17, show.find('\n', at) - at - 17);

        Handler user("u");
        EXPECT_EQ("", CodeOf([&] { user.OnDocumentOpen(*dictionary, 7, id1, id2, c.V); }));
        EXPECT_FALSE(user.IsOwner());
        EXPECT_EQ(c.permissions, user.GetPermissions());
        EXPECT_EQ(qpdfKey, Testing::Hex(KeyOf(user)));

        Handler owner("o");
        EXPECT_EQ("", CodeOf([&] { owner.OnDocumentOpen(*dictionary, 7, id1, id2, c.V); }));
        EXPECT_TRUE(owner.IsOwner());
        EXPECT_EQ(0x0F3Cu, owner.GetPermissions());
        EXPECT_EQ(qpdfKey, Testing::Hex(KeyOf(owner)));

        // The two valid passwords joined together must not be taken for either of them.
        Handler wrong("uo");
        EXPECT_EQ(Code(ERR_PDF_WRONG_PASSWORD),
                  CodeOf([&] { wrong.OnDocumentOpen(*dictionary, 7, id1, id2, c.V); }));

        // Our own dictionary for the same passwords and identifier has the
        // same O value: qpdf and this handler compute it alike.
        if (c.V != 1) {
            const std::int64_t P = dictionary->dictionary.Get("P")->ToInt();
            // The mask drops the reserved high bits of /P, which the constructor would refuse as
            // permissions. O depends on the passwords, the key length and the revision, not on /P
            // or the cipher, so the AES dictionary built here can be compared with an RC4 one of
            // 128 bits. The /V 1 row is left out because its key has 40 bits.
            Handler writer("u", "o", static_cast<std::uint32_t>(P) & 0x0F3C, true, true, true, Handler::Bits128);
            const COS::Object ours = Create(writer, 7, id1);
            EXPECT_EQ(Testing::Hex(dictionary->dictionary.Get("O")->text),
                      Testing::Hex(ours.dictionary.Get("O")->text));
        }
    }
}

// Below 128 bits producers differ in the 50 rounds of the owner value: qpdf,
// Poppler and MuPDF hash the first n key bytes of each digest, others the
// whole digest. The handler writes the first form and recognises both.
TEST_F(HandlerTest, OwnerValuesOfBothRoundFormsAreRecognised)
{
    const COS::EncryptionData owner = Bytes("owner"), user = Bytes("user");
    const std::uint32_t P = 0xFFFFFFFCu;
    for (std::uint8_t keyBits : {40, 96, 128}) {
        const std::size_t n = keyBits / 8;
        // For 40 bits this tries 5 and 16 bytes, for 96 bits 12 and 16. At 128 bits both values
        // are 16 and the two forms coincide.
        for (std::size_t roundBytes : {n, std::size_t(16)}) {
            // Algorithm 3 for revision 3, written out from the primitives.
            COS::EncryptionData padded = COS::PadPassword(owner);
            COS::EncryptionData digest(16, 0);
            md5_context ctx;
            md5_init(&ctx);
            md5_append(&ctx, padded.data(), 32);
            md5_finish(&ctx, &digest[0]);
            // The first hash covers the 32-byte padded password; the 50 further rounds each hash
            // the leading bytes of the previous digest. md5_append has taken those bytes in before
            // md5_finish overwrites them.
            for (int i = 0; i < 50; ++i) {
                md5_init(&ctx);
                md5_append(&ctx, digest.data(), static_cast<int>(roundBytes));
                md5_finish(&ctx, &digest[0]);
            }
            // O starts as the padded user password and is encrypted in place 20 times. Each pass
            // uses the first n digest bytes XORed with the pass number, so pass 0 uses them
            // unchanged. Undoing this takes the passes from 19 down to 0.
            COS::EncryptionData O = COS::PadPassword(user);
            for (int i = 0; i <= 19; ++i) {
                unsigned char key[16];
                for (std::size_t k = 0; k < n; ++k)
                    key[k] = static_cast<unsigned char>(digest[k] ^ i);
                rc4_context rc4;
                rc4_setup(&rc4, key, static_cast<int>(n));
                rc4_crypt(&rc4, &O[0], 32);
            }
            // Only the form that the handler itself writes can be compared with
            // Encrypt_Algorithm_3_3.
            if (roundBytes == n) {
                EXPECT_EQ(Text(O), Text(COS::Encrypt_Algorithm_3_3(owner, user, keyBits, 3)));
            }

            COS::EncryptionData key;
            // U is computed from this O, so each round form gets a matching pair; a U taken from
            // the other form would fail whatever the owner check did.
            const COS::EncryptionData U = COS::Encrypt_Algorithm_3_5(user, Bytes(kID1), keyBits, 3, O, P, true);
            EXPECT_TRUE(COS::Encrypt_Algorithm_3_7(owner, Bytes(kID1), keyBits, 3, O, U, P, true, key))
                << int(keyBits) << " " << roundBytes;
            // The owner check also delivers the file key, which must equal the one computed from
            // the user password. It is compared before the next call receives the same variable.
            EXPECT_EQ(Text(COS::Encrypt_Algorithm_3_2(user, Bytes(kID1), keyBits, 3, O, P, true)), Text(key));
            // The user password must not pass as owner, even though it opens the file.
            EXPECT_FALSE(COS::Encrypt_Algorithm_3_7(user, Bytes(kID1), keyBits, 3, O, U, P, true, key));
        }
    }
}

} // namespace QVT_UNITY_ID
