// Encrypted files end to end: files that qpdf encrypts open with the user
// and the owner password and read like qpdf's own decryption of them; files
// this library encrypts open in qpdf with both passwords and read back as
// they were.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "pdl/cos/CryptoTestSupport.h"
#include "pdl/cos/document/Document.h"
#include "pdl/cos/encryption/ObjectCrypt.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/io/File.h"
#include "pdl/io/StringBuffer.h"

namespace QVT_UNITY_ID {
namespace Testing = Talvorennick::PDL::Testing;

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using COS::ObjectPtr;
using COS::ObjID;
using Handler = COS::StandardSecurityHandler;
using Testing::Code;
using Testing::CodeOf;
using Testing::Parse;

namespace {

// The objects of the test file: strings at several depths, an uncompressed
// content stream, an XMP metadata stream and a signature whose /Contents
// stays in the clear.
std::map<COS::ObjNo, ObjectPtr> PlainObjects()
{
    // The tests that encrypt below put the encryption dictionary at number 9, so an object added
    // here must not take that number.
    std::map<COS::ObjNo, ObjectPtr> objects;
    objects[1] = Parse("<< /Type /Catalog /Pages 2 0 R /Metadata 6 0 R /AcroForm << /Fields [7 0 R] >> >>");
    objects[2] = Parse("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    objects[3] = Parse("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [7 0 R] >>");
    objects[4].reset(new COS::Object());
    // The stream has no /Filter, so its text is also its raw data and can be compared directly
    // with what qpdf prints for --raw-stream-data.
    objects[4]->MakeStream("BT /F1 12 Tf 20 100 Td (Hello world) Tj ET");
    // The strings stand at the first level, in an array, in a dictionary inside that array, and
    // one has no bytes at all. A walk that stopped early would leave /Deep in the clear, and the
    // empty string must come back empty.
    objects[5] = Parse("<< /Title (Secret title) /Author (Nobody) /Subject <FEFF0041> /Keywords [(a) (bb) << /Deep "
                       "(deep string) >>] /Empty () >>");
    objects[6].reset(new COS::Object());
    objects[6]->MakeStream("<?xpacket begin=''?><x:xmpmeta xmlns:x='adobe:ns:meta/'></x:xmpmeta>");
    // The two entries mark the stream as metadata, which --cleartext-metadata leaves unencrypted
    // while the content stream in object 4 is still encrypted.
    objects[6]->dictionary.Set("Type", Parse("/Metadata"));
    objects[6]->dictionary.Set("Subtype", Parse("/XML"));
    objects[7] = Parse("<< /Type /Annot /Subtype /Widget /FT /Sig /T (Signature1) /Rect [0 0 0 0] /P 3 0 R /V 8 0 R >>");
    objects[8] = Parse("<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached /ByteRange [0 10 20 30] "
                       "/Contents <3082000102030405060708090a0b0c0d0e0f> /M (D:20240102030405Z) /Reason (testing) >>");
    return objects;
}

// Holds neither /Encrypt nor /ID; a test sets them on the copy it gets, as its case needs.
COS::Object PlainTrailer()
{
    return *Parse("<< /Root 1 0 R /Info 5 0 R >>");
}

// The password is tried while the Document is constructed, so a wrong one or an unsupported scheme
// leaves this function as an exception, and callers wrap the call in CodeOf to compare the code.
// The handler given back tells which password matched and what it permits.
boost::shared_ptr<COS::Document> OpenDocument(const std::string& path, const std::string& password,
                                              boost::shared_ptr<Handler>* handlerOut = nullptr)
{
    // Each byte becomes one wide character, which gives the right path for ASCII names only.
    IO::Stream::Ptr stream(new IO::File(std::wstring(path.begin(), path.end()), false, true));
    boost::shared_ptr<Handler> handler(new Handler(password));
    // Set before the construction, so the caller has the handler even when the open throws.
    if (handlerOut)
        *handlerOut = handler;
    return boost::make_shared<COS::Document>(stream, false, handler, 0, COS::Options(), nullptr);
}

// Turns the objects into text keyed by object identifier. Two documents can then be compared after
// both are closed, whatever the order in which each lists its objects.
std::map<ObjID, std::string> ReadAll(const COS::Document& document)
{
    std::vector<ObjID> ids;
    document.GetExistingIndirectObjects(ids, 0, 0);
    std::map<ObjID, std::string> objects;
    for (const ObjID& id : ids)
        objects[id] = Testing::Serialize(*document.ReadIndirectObject(id));
    return objects;
}

class DocumentCryptTest : public Testing::CryptoTest {
protected:
    // A skip here also keeps the test body from running, and it returns before plain.pdf is
    // written. Otherwise each test starts from a newly written plain.pdf.
    void SetUp() override
    {
        Testing::CryptoTest::SetUp();
        if (!Testing::HaveQpdf())
            GTEST_SKIP() << "qpdf is not installed";
        Testing::WriteFile(Path("plain.pdf"), Testing::AssemblePdf("1.6", PlainObjects(), PlainTrailer()));
    }
};

} // namespace

// Takes qpdf's decrypted copy as the truth and compares it, object by object, with what the
// library reads from the encrypted file under either password.
TEST_F(DocumentCryptTest, FilesEncryptedByQpdfReadLikeQpdfsDecryption)
{
    struct Case {
        // Goes into the command right after the two passwords. The part before the inner --
        // describes the encryption, the part after it is a general option that decides whether
        // objects end up in object streams.
        const char* options;
        std::uint32_t userPermissions;
    };
    // The numbers are what is left of 0x0F3C for the user password. --print=n and --modify=n take
    // 4 and 8, which leaves 0x0F30; --print=low takes 0x0800, which leaves 0x073C; --extract=n
    // takes 0x10, which leaves 0x0F2C. Metadata in the clear takes nothing.
    const Case cases[] = {
        {"40 --print=n --modify=n -- --object-streams=disable", 0x0F30},
        {"128 --use-aes=n --print=low -- --object-streams=generate", 0x073C},
        {"128 --use-aes=y --extract=n -- --object-streams=generate", 0x0F2C},
        {"128 --use-aes=y --cleartext-metadata -- --object-streams=disable", 0x0F3C},
        {"128 --use-aes=n --cleartext-metadata -- --object-streams=disable", 0x0F3C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string encrypted = Path("enc.pdf");
        const std::string decrypted = Path("dec.pdf");
        // qpdf wants --allow-weak-crypto before it writes RC4. Preserved stream data keeps qpdf
        // from compressing the streams anew, so their bytes stay comparable.
        ASSERT_EQ(0, Testing::Run("qpdf --allow-weak-crypto --stream-data=preserve --encrypt u o " +
                                  std::string(c.options) + " " + Path("plain.pdf") + " " + encrypted));
        // Objects are paired by number below, so the copy has to keep the layout of the encrypted
        // file, object streams included.
        ASSERT_EQ(0, Testing::Run("qpdf --password=u --decrypt --stream-data=preserve --object-streams=preserve " +
                                  encrypted + " " + decrypted));

        // The temporary document lives until the end of this statement, and ReadAll returns plain
        // text, so nothing here depends on it afterwards.
        const std::map<ObjID, std::string> expected = ReadAll(*OpenDocument(decrypted, ""));
        // Keeps the comparison from passing on an empty or nearly empty reading; the plain file
        // has eight objects.
        EXPECT_LT(6u, expected.size());
        for (const char* password : {"u", "o"}) {
            boost::shared_ptr<COS::Document> document;
            boost::shared_ptr<Handler> handler;
            ASSERT_EQ("", CodeOf([&] { document = OpenDocument(encrypted, password, &handler); })) << password;
            const bool owner = std::string(password) == "o";
            EXPECT_EQ(owner, handler->IsOwner());
            // The owner gets the full 0x0F3C whatever the options took away, so a mix-up of the
            // two passwords shows in each case that restricts something.
            EXPECT_EQ(owner ? 0x0F3Cu : c.userPermissions, handler->GetPermissions());
            const std::map<ObjID, std::string> got = ReadAll(*document);
            // The loop looks up expected numbers only, so an object too many is caught by the
            // count alone.
            ASSERT_EQ(expected.size(), got.size());
            for (const auto& item : expected)
                EXPECT_EQ(item.second, got.at(item.first)) << password << " object " << item.first.objNo;
        }
        EXPECT_EQ(Code(ERR_PDF_WRONG_PASSWORD), CodeOf([&] { OpenDocument(encrypted, "w"); }));
    }
}

// The first file identifier keys the decryption whole, whatever its length,
// and a missing one as empty: files that qpdf encrypts (it keeps a non-empty
// first identifier) and files encrypted here open with the empty user
// password, an update keeps the identifiers, and a new file may carry them.
TEST_F(DocumentCryptTest, IdentifiersOfAnyLengthKeyTheDecryption)
{
    // Pairs the options that make qpdf use a scheme with the arguments that make the library's
    // handler choose the matching one. Both sides are then tested with the same identifier.
    const struct {
        const char* qpdf;
        PDFVersion version;
        bool strings;
        Handler::KeyLength length;
    } schemes[] = {
        {"40", 3, true, Handler::Maximum},                // RC4 40 bits, revision 2
        {"128 --use-aes=n", 4, true, Handler::Maximum},   // RC4 128 bits, revision 3
        {"128 --use-aes=y", 6, false, Handler::Maximum},  // AES-128, revision 4
    };
    // 16 bytes is the usual length, that of an MD5 digest. The others show an identifier that is
    // missing, shorter or longer, where padding or cutting to 16 would give another key.
    for (const std::size_t idLength : {0u, 8u, 16u, 32u, 36u}) {
        std::string id;
        for (std::size_t i = 0; i < idLength; ++i)
            id += static_cast<char>(0x80 + 7 * i);
        const std::string idEntry = "[<" + Testing::Hex(id) + "> <" + Testing::Hex(id) + ">]";
        // No identifier at all for the empty one.
        COS::Object trailer = PlainTrailer();
        if (!id.empty())
            trailer.dictionary.Set("ID", Parse(idEntry));
        Testing::WriteFile(Path("plain-id.pdf"), Testing::AssemblePdf("1.6", PlainObjects(), trailer));
        // The baseline is the library's own reading of the unencrypted file, with the same objects
        // and the same trailer.
        const std::map<ObjID, std::string> expected = ReadAll(*OpenDocument(Path("plain-id.pdf"), ""));
        for (const auto& scheme : schemes) {
            SCOPED_TRACE(std::to_string(idLength) + " bytes, " + scheme.qpdf);
            // Encrypted here, judged by qpdf.
            Handler creating("", "owner", 0x0F3C, scheme.strings, true, true, scheme.length);
            ObjectPtr dictionary(new COS::Object());
            dictionary->MakeDictionary();
            // Fills the dictionary and sets up the handler's key, so it has to come before /V is
            // read or the file key is fetched. With no identifier both strings are empty, which
            // must lead to the same key as a trailer without /ID.
            creating.OnDocumentCreate(*dictionary, scheme.version, id, id);
            // Sets up by hand what the object walker needs. It points at the local handler, which
            // is declared earlier and so outlives it.
            COS::ObjectCrypt crypt;
            crypt.encrypted = true;
            // This is the /V of the encryption dictionary, not the PDF version passed above: the
            // AES scheme passes 6 and gets /V 4.
            crypt.version = static_cast<std::uint8_t>(dictionary->dictionary.Get("V")->ToInt());
            crypt.handler = &creating;
            // Under /V 4 the dictionary names a crypt filter for each kind of data, and the walker
            // goes by those names. Older schemes have one method for the whole file, so the file
            // key is handed over directly.
            if (crypt.version == 4) {
                crypt.cryptFilters = dictionary->dictionary.Get("CF");
                crypt.stringFilter = dictionary->dictionary.Get("StrF")->text;
                crypt.streamFilter = dictionary->dictionary.Get("StmF")->text;
                crypt.embeddedFileFilter = dictionary->dictionary.Get("EFF")->text;
            } else {
                creating.GetEncryptionKey(crypt.fileKey);
            }
            std::map<COS::ObjNo, ObjectPtr> objects;
            for (const auto& item : PlainObjects()) {
                objects[item.first].reset(new COS::Object(*item.second));
                // Object number and generation enter the key of each object, so they must be the
                // ones under which the file is assembled.
                crypt.Encrypt(*objects[item.first], ObjID(item.first, 0));
            }
            // Added after the loop, so it stays unencrypted: a reader needs its entries before it
            // can have a key.
            objects[9] = dictionary;
            // The trailer without /Encrypt is needed again for the next scheme.
            COS::Object encryptedTrailer = trailer;
            encryptedTrailer.dictionary.Set("Encrypt", Parse("9 0 R"));
            const std::string ours = Path("ours-id.pdf");
            Testing::WriteFile(ours, Testing::AssemblePdf("1.6", objects, encryptedTrailer));
            std::string show;
            // (qpdf warns of a file without identifier.)
            const int shown = Testing::Run("qpdf --password= --show-encryption " + ours, &show);
            EXPECT_TRUE(shown == 0 || (id.empty() && shown == 3)) << shown;
            EXPECT_NE(std::string::npos, show.find("Supplied password is user password")) << show;

            // Encrypted by qpdf, which makes an identifier where there is none.
            const std::string theirs = Path("qpdf-id.pdf");
            ASSERT_EQ(0, Testing::Run("qpdf --allow-weak-crypto --encrypt '' owner " + std::string(scheme.qpdf) +
                                      " -- " + Path("plain-id.pdf") + " " + theirs));
            for (const std::string& file : {ours, theirs}) {
                boost::shared_ptr<COS::Document> document;
                ASSERT_EQ("", CodeOf([&] { document = OpenDocument(file, ""); })) << file;
                std::string first, second;
                document->GetID(first, second);
                // Where the plain file had no identifier, qpdf's output carries one of its own
                // making, whose value cannot be foretold. Our file must still report an empty one.
                if (file == ours || !id.empty()) {
                    EXPECT_EQ(id, first) << file;
                }
                // A wrong key would turn the title into noise. In the AES scheme our file leaves
                // strings in the clear, so there the comparison of the streams further down tests
                // the key.
                EXPECT_NE(std::string::npos,
                          Testing::Serialize(*document->ReadIndirectObject(document->GetDocInfoObjID()))
                              .find("(Secret title)"))
                    << file;
            }
            const std::map<ObjID, std::string> got = ReadAll(*OpenDocument(ours, ""));
            // Compares only the plain file's objects, because the encrypted one also holds its
            // encryption dictionary as object 9. A missing object makes at() throw.
            for (const auto& item : expected)
                EXPECT_EQ(item.second, got.at(item.first)) << "object " << item.first.objNo;

            // An update in place keeps the identifier that keys the file.
            std::string bytes = Testing::ReadFile(ours);
            {
                // The buffer writes through to bytes. The inner block closes the document before
                // the bytes are stored and judged.
                IO::Stream::Ptr stream(new IO::StringBuffer(bytes));
                COS::Document document(stream, false, boost::make_shared<Handler>(""), 0, COS::Options(), nullptr);
                ObjectPtr info = document.ReadIndirectObject(ObjID(5, 0));
                info->dictionary.Set("Title", ObjectPtr(new COS::Object(std::string("Updated"), false)));
                // The new dictionary is encrypted with the key found at the open. Had the save put
                // another first identifier in the trailer, the file could no longer be opened with
                // that key.
                document.WriteIndirectObject(ObjID(5, 0), *info);
                ASSERT_TRUE(document.Finalize(nullptr));
            }
            Testing::WriteFile(Path("updated-id.pdf"), bytes);
            std::string check;
            const int checked = Testing::Run("qpdf --password= --check " + Path("updated-id.pdf"), &check);
            EXPECT_TRUE(checked == 0 || (id.empty() && checked == 3)) << check;
            ASSERT_EQ("", CodeOf([&] { OpenDocument(Path("updated-id.pdf"), ""); }));
            EXPECT_NE(std::string::npos,
                      Testing::Serialize(*OpenDocument(Path("updated-id.pdf"), "")->ReadIndirectObject(ObjID(5, 0)))
                          .find("Updated"));
        }
    }
    // A new file takes identifiers of any length, the first one not empty.
    for (const std::size_t idLength : {8u, 36u}) {
        std::string bytes;
        // No save is needed here, since the identifiers are read back from the document as
        // created. The second one is left empty on purpose.
        const COS::Document created(IO::Stream::Ptr(new IO::StringBuffer(bytes)), false, COS::PDFFormat(),
                                    boost::make_shared<Handler>("", "owner", 0x0F3C, true, true, true,
                                                                Handler::Maximum),
                                    ObjID(), ObjID(), std::string(idLength, 'i'), std::string(), 0, COS::Options());
        std::string first, second;
        created.GetID(first, second);
        EXPECT_EQ(std::string(idLength, 'i'), first);
    }
}

// The wrong password gives the same code as the right ones, so the scheme has to be refused before
// a password is tried. Otherwise the user would be asked for a password that cannot help.
TEST_F(DocumentCryptTest, Aes256FilesAreRefusedAsUnsupported)
{
    const std::string encrypted = Path("aes256.pdf");
    ASSERT_EQ(0, Testing::Run("qpdf --encrypt u o 256 -- " + Path("plain.pdf") + " " + encrypted));
    for (const char* password : {"u", "o", "wrong"})
        EXPECT_EQ(Code(ERR_PDF_UNSUPPORTED_FEATURE), CodeOf([&] { OpenDocument(encrypted, password); })) << password;
}

// A damaged encrypted file whose objects live in object streams: the scan
// finds the streams, which are read once the decryption is set up.
TEST_F(DocumentCryptTest, ADamagedFileWithEncryptedObjectStreamsIsRepaired)
{
    const std::string encrypted = Path("objstm.pdf");
    ASSERT_EQ(0, Testing::Run("qpdf --encrypt u o 128 --use-aes=y -- --object-streams=generate " + Path("plain.pdf") +
                              " " + encrypted));
    // Read before the damage, because the damaged bytes go to the same path.
    const std::map<ObjID, std::string> expected = ReadAll(*OpenDocument(encrypted, "u"));
    std::string bytes = Testing::ReadFile(encrypted);
    // Both words have nine characters, so no offset in the file moves. Only the pointer to the
    // last cross-reference section is lost, which forces the scan.
    bytes.replace(bytes.rfind("startxref"), 9, "startXXXX");
    Testing::WriteFile(encrypted, bytes);

    boost::shared_ptr<COS::Document> document;
    ASSERT_EQ("", CodeOf([&] { document = OpenDocument(encrypted, "u"); }));
    const std::map<ObjID, std::string> got = ReadAll(*document);
    for (const auto& item : expected) {
        // Checked first, so that a lost object is reported by number instead of at() throwing.
        // Objects the repair finds beyond the expected ones are no failure.
        ASSERT_TRUE(got.count(item.first)) << item.first.objNo;
        EXPECT_EQ(item.second, got.at(item.first)) << item.first.objNo;
    }
}

// Producers key /EncryptMetadata false into a /V 4 file whatever its header
// says; peers read the flag, and so must this library.
TEST_F(DocumentCryptTest, ClearTextMetadataUnderAnOlderHeader)
{
    const std::string encrypted = Path("clear-metadata.pdf");
    ASSERT_EQ(0, Testing::Run("qpdf --allow-weak-crypto --encrypt u o 128 --use-aes=n --cleartext-metadata -- " +
                              Path("plain.pdf") + " " + encrypted));
    std::string bytes = Testing::ReadFile(encrypted);
    ASSERT_EQ("%PDF-1.", bytes.substr(0, 7));
    // "%PDF-" takes the bytes 0 to 4, so the version stands at 5 to 7. Writing three characters
    // over three keeps the offsets valid.
    bytes.replace(5, 3, "1.4");
    Testing::WriteFile(encrypted, bytes);
    for (const char* password : {"u", "o"}) {
        boost::shared_ptr<COS::Document> document;
        ASSERT_EQ("", CodeOf([&] { document = OpenDocument(encrypted, password); })) << password;
        // Opening tests the password and the title tests the key. If the flag were ignored because
        // of the 1.4 header, the key would come out different and the password would already be
        // refused.
        const ObjectPtr info = document->ReadIndirectObject(document->GetDocInfoObjID());
        ASSERT_TRUE(info->dictionary.Get("Title")) << password;
        EXPECT_EQ("Secret title", info->dictionary.Get("Title")->text) << password;
    }
}

// Files encrypted here, with the objects encrypted by the walker exactly as
// a document would for its writer: qpdf recognises the user and the owner
// password and decrypts every string and stream back.
TEST_F(DocumentCryptTest, FilesEncryptedHereOpenInQpdf)
{
    struct Case {
        // Goes into the header of the assembled file and must name the same version as the number
        // below, from which the handler chooses its scheme.
        const char* version;
        PDFVersion versionNumber;
        bool strings;
        Handler::KeyLength length;
    };
    const Case cases[] = {
        {"1.3", 3, true, Handler::Maximum},  // RC4 40 bits, revision 2
        {"1.4", 4, true, Handler::Bits40},   // RC4 40 bits, revision 3
        {"1.4", 4, true, Handler::Bits96},   // RC4 96 bits, revision 3
        {"1.7", 7, true, Handler::Maximum},  // RC4 128 bits, revision 3
        {"1.6", 6, false, Handler::Maximum}, // AES-128 for streams, revision 4
    };
    const std::string firstID = "0123456789abcdef";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + std::to_string(c.length));
        // Taking 4 from 0x0F3C leaves 0x0F38, printing not allowed, which qpdf must report for the
        // user password below.
        Handler handler("user", "owner", 0x0F3C & ~4u, c.strings, true, true, c.length);
        ObjectPtr dictionary(new COS::Object());
        dictionary->MakeDictionary();
        handler.OnDocumentCreate(*dictionary, c.versionNumber, firstID, firstID);

        COS::ObjectCrypt crypt;
        crypt.encrypted = true;
        crypt.version = static_cast<std::uint8_t>(dictionary->dictionary.Get("V")->ToInt());
        crypt.handler = &handler;
        if (crypt.version == 4) {
            crypt.cryptFilters = dictionary->dictionary.Get("CF");
            crypt.stringFilter = dictionary->dictionary.Get("StrF")->text;
            crypt.streamFilter = dictionary->dictionary.Get("StmF")->text;
            crypt.embeddedFileFilter = dictionary->dictionary.Get("EFF")->text;
        }
        else {
            handler.GetEncryptionKey(crypt.fileKey);
        }

        const std::map<COS::ObjNo, ObjectPtr> plain = PlainObjects();
        std::map<COS::ObjNo, ObjectPtr> objects;
        for (const auto& item : plain) {
            // The walker encrypts in place, so it gets a copy; the plain objects are compared with
            // qpdf's output at the end.
            objects[item.first].reset(new COS::Object(*item.second));
            crypt.Encrypt(*objects[item.first], ObjID(item.first, 0));
        }
        objects[9] = dictionary;
        COS::Object trailer = PlainTrailer();
        trailer.dictionary.Set("Encrypt", Parse("9 0 R"));
        // The hexadecimal digits spell firstID, 30 for "0" up to 66 for "f". The two must be
        // changed together, because qpdf derives the key from what stands here.
        trailer.dictionary.Set("ID", Parse("[<30313233343536373839616263646566> <30313233343536373839616263646566>]"));
        const std::string file = Path("ours.pdf");
        Testing::WriteFile(file, Testing::AssemblePdf(c.version, objects, trailer));

        std::string show;
        // The identifier is there, so even a warning, exit code 3, counts as a failure.
        ASSERT_EQ(0, Testing::Run("qpdf --password=owner --show-encryption " + file, &show));
        EXPECT_NE(std::string::npos, show.find("Supplied password is owner password")) << show;
        ASSERT_EQ(0, Testing::Run("qpdf --password=user --show-encryption " + file, &show));
        EXPECT_NE(std::string::npos, show.find("Supplied password is user password")) << show;
        EXPECT_NE(std::string::npos, show.find("print low resolution: not allowed")) << show;
        EXPECT_EQ(0, Testing::Run("qpdf --password=user --check " + file));

        for (const auto& item : plain) {
            const std::string number = std::to_string(item.first);
            std::string text;
            if (item.second->type == COS::Object::Stream) {
                // Raw data is decrypted but not run through filters, so it must equal the text
                // byte for byte.
                ASSERT_EQ(0, Testing::Run("qpdf --password=user --show-object=" + number + " --raw-stream-data " + file,
                                          &text));
                EXPECT_EQ(item.second->text, text) << "stream " << number;
            }
            else {
                ASSERT_EQ(0, Testing::Run("qpdf --password=user --show-object=" + number + " " + file, &text));
                // qpdf prints dictionaries with its own spacing and key order, so the text is
                // parsed and compared by value.
                EXPECT_TRUE(Parse(text)->IsEqual(*item.second)) << "object " << number << ": " << text;
            }
        }
    }
}

} // namespace QVT_UNITY_ID
