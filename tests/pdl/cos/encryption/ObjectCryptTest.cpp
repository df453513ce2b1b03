// The walkers of per-object encryption: which values they transform, the
// version and crypt filter rules, a stream's own Crypt filter on reading and
// on writing, and the values they leave alone.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "pdl/cos/CryptoTestSupport.h"
#include "pdl/cos/ObjectSource.h"
#include "pdl/cos/encryption/ObjectCrypt.h"
#include "pdl/cos/encryption/ObjectEncryption.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/ErrorCodes.h"

namespace QVT_UNITY_ID {
namespace Testing = Talvorennick::PDL::Testing;

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using COS::ObjectPtr;
using COS::ObjID;
using Testing::Code;
using Testing::CodeOf;
using Testing::Parse;
using Testing::Serialize;

namespace {

// Object number and generation both go into the key of an object, so expected bytes are right only
// when they are made with the id that the walker got. Rc4() takes this id by default for that
// reason.
const ObjID kID(7, 0);
const std::string kFileID = "0123456789abcdef";

// Stands in for the file behind indirect references. The text of an object is parsed anew on each
// read, and an id that is not in the map throws ERR_OBJECT_NOT_FOUND, so a test gets a broken
// reference simply by not registering its id.
class MapSource : public COS::ObjectSource {
public:
    std::map<ObjID, std::string> objects;
    ObjectPtr ReadIndirectObject(const ObjID& id) const override
    {
        const auto it = objects.find(id);
        if (it == objects.end())
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        return Parse(it->second);
    }
};

// Sets up a real handler and file key for each test. A test fills an ObjectCrypt through V2() or
// V4(), runs Encrypt or Decrypt on a parsed object, and compares the result with bytes made
// straight from m_Key by Rc4() or Encrypt_Algorithm_3_1. The walker and the expected values must
// therefore share that one key.
class WalkerTest : public Testing::CryptoTest {
protected:
    void SetUp() override
    {
        // This override hides the SetUp of the base fixture, so it has to be called by name.
        Testing::CryptoTest::SetUp();
        // A /V 4 dictionary: strings in the clear, streams with AES-128.
        COS::StandardSecurityHandler writer("u", "o", 0x0F3C, false, true, true,
                                            COS::StandardSecurityHandler::Maximum);
        COS::Object dictionary;
        dictionary.MakeDictionary();
        // The order matters: the writer fills the dictionary, m_Handler then opens that same
        // dictionary with the same file ID, and only after that is the key asked for.
        writer.OnDocumentCreate(dictionary, 6, kFileID, kFileID);
        m_Handler.OnDocumentOpen(dictionary, 6, kFileID, kFileID, 4);
        // A copy of the file key is kept, so that tests can work out expected data without going
        // through ObjectCrypt.
        m_Handler.GetEncryptionKey(m_Key);
    }

    // The state of a /V 4 document with the given filters.
    void V4(COS::ObjectCrypt& crypt, const std::string& strF = "Identity", const std::string& stmF = "StdCF",
            const std::string& eff = "")
    {
        crypt.encrypted = true;
        crypt.version = 4;
        // One filter for each outcome of a lookup: StdCF gives AES-128, RC gives RC4, Own names no
        // method, Odd names an unknown one, and Typed has a /Type that is wrong for a crypt filter
        // but a usable method. Identity is not listed, as it needs no entry.
        crypt.cryptFilters = Parse("<< /StdCF << /CFM /AESV2 /Length 16 /AuthEvent /DocOpen >>"
                                   " /RC << /CFM /V2 >> /Own << /CFM /None >> /Odd << /CFM /Foo >>"
                                   " /Typed << /Type /Other /CFM /V2 >> >>");
        crypt.stringFilter = strF;
        crypt.streamFilter = stmF;
        // Without a name of their own, embedded files get the filter of the other streams, so only
        // a test that passes eff sees a difference between the two.
        crypt.embeddedFileFilter = eff.empty() ? stmF : eff;
        // No fileKey is set here, in contrast to V2(). The key comes through the handler, and
        // since that is the one that filled m_Key, the expected values still match.
        crypt.handler = &m_Handler;
    }

    // Version 2 knows no crypt filters: strings and stream data both go through RC4 with the file
    // key given here. That m_Key was made for a /V 4 document does not matter, because the cipher
    // only uses its bytes.
    void V2(COS::ObjectCrypt& crypt)
    {
        crypt.encrypted = true;
        crypt.version = 2;
        crypt.fileKey = m_Key;
        crypt.handler = &m_Handler;
    }

    // Gives the expected RC4 bytes for one string or one stream. The data is taken by value
    // because the cipher works in place. RC4 is its own inverse, so the result also serves as
    // input for decryption tests.
    std::string Rc4(std::string data, ObjID id = kID)
    {
        // The last argument chooses the direction: false encrypts, true decrypts.
        COS::Encrypt_Algorithm_3_1(data, id, m_Key, COS::RC4, false);
        return data;
    }

    // Has to be the same password as the first one given to the writer in SetUp(), or the
    // dictionary could not be opened with it.
    COS::StandardSecurityHandler m_Handler{"u"};
    COS::EncryptionData m_Key;
};

// Builds a stream from the text of its dictionary and its raw data. The parser helper gets only
// the dictionary, so the object is turned into a stream afterwards.
COS::Object Stream(const std::string& dictionary, const std::string& data)
{
    COS::Object stream(*Parse(dictionary));
    // A copy taken before MakeStream, so that the entries can be set again whatever that call does
    // to the dictionary.
    const COS::Dictionary entries = stream.dictionary;
    stream.MakeStream(data);
    for (std::size_t i = 0; i < entries.Size(); ++i)
        stream.dictionary.Set(entries[i].key, entries[i].value);
    return stream;
}

} // namespace

// With encrypted left unset, both directions leave strings at every depth alone, yet an invalid id
// is still refused. A caller that passes a bad id thus fails in the same way on files with and
// without encryption.
TEST_F(WalkerTest, UnencryptedDocumentChangesNothingButChecksTheId)
{
    COS::ObjectCrypt crypt;
    COS::Object object(*Parse("<< /A (text) /B [(x) 1 /N] >>"));
    const std::string before = Serialize(object);
    crypt.Decrypt(object, kID);
    crypt.Encrypt(object, kID);
    EXPECT_EQ(before, Serialize(object));

    // Object number 0, an object number of eleven digits, and generation 65535 are out of range.
    // Both directions check this.
    for (const ObjID& bad : {ObjID(0, 0), ObjID(10000000000ULL, 0), ObjID(1, 65535)}) {
        EXPECT_EQ(Code(ERR_WRONG_PARAM), CodeOf([&] { crypt.Decrypt(object, bad); }));
        EXPECT_EQ(Code(ERR_WRONG_PARAM), CodeOf([&] { crypt.Encrypt(object, bad); }));
    }
}

// A file without encryption has no crypt filter to apply: a stream read from
// it loses its Crypt filters, with their parameters, and keeps its data and
// other filters; filters given by reference count as given directly, and
// the lists left are written directly. Entries whose parameters do not pair
// with the filters, or that cannot be read, stay.
TEST_F(WalkerTest, CryptFiltersOfAFileWithoutEncryptionAreDropped)
{
    MapSource source;
    // Ids 20 and 23 are single names, 21 and 22 are whole lists, and 24 is a parameter dictionary.
    // Id 9 is left out on purpose: the last case refers to it and has to keep its entries.
    source.objects[ObjID(20, 0)] = "/Crypt";
    source.objects[ObjID(21, 0)] = "[/Crypt /FlateDecode]";
    source.objects[ObjID(22, 0)] = "[<< /Name /Identity >> null]";
    source.objects[ObjID(23, 0)] = "/FlateDecode";
    source.objects[ObjID(24, 0)] = "<< /Predictor 12 >>";
    // Each case gives the dictionary before and after. In [/FlateDecode /Crypt] with two parameter
    // entries, index 1 goes from both lists, so /FlateDecode keeps its /Predictor. A list emptied
    // by this is removed with its key, which is why a lone /Crypt ends as an empty dictionary.
    const struct {
        const char* dictionary;
        const char* after;
    } cases[] = {
        {"<< /Filter /Crypt >>", "<< >>"},
        {"<< /Filter /Crypt /DecodeParms << /Name /MyCF >> >>", "<< >>"},
        {"<< /Filter [/Crypt] /DecodeParms [<< /Name /Identity >>] >>", "<< >>"},
        {"<< /Filter [/Crypt] /DecodeParms << /Name /Identity >> >>", "<< >>"},
        {"<< /Filter [/Crypt /FlateDecode] /DecodeParms [<< /Name /Nope >> null] >>",
         "<< /Filter [/FlateDecode] /DecodeParms [null] >>"},
        {"<< /Filter [/FlateDecode /Crypt] /DecodeParams [<< /Predictor 12 >> << /Name /X >>] >>",
         "<< /Filter [/FlateDecode] /DecodeParams [<< /Predictor 12 >>] >>"},
        {"<< /Filter [/Crypt /FlateDecode] /DecodeParms [] >>", "<< /Filter [/FlateDecode] /DecodeParms [] >>"},
        {"<< /Filter [/Crypt /FlateDecode] >>", "<< /Filter [/FlateDecode] >>"},
        {"<< /Filter /FlateDecode /DecodeParms << /Predictor 12 >> >>",
         "<< /Filter /FlateDecode /DecodeParms << /Predictor 12 >> >>"},
        // Left as they are.
        {"<< /Filter [/Crypt /FlateDecode] /DecodeParms [<< /Name /MyCF >>] >>",
         "<< /Filter [/Crypt /FlateDecode] /DecodeParms [<< /Name /MyCF >>] >>"},
        {"<< /Filter [/Crypt /FlateDecode] /DecodeParms << /Name /MyCF >> >>",
         "<< /Filter [/Crypt /FlateDecode] /DecodeParms << /Name /MyCF >> >>"},
        {"<< /Filter (Crypt) >>", "<< /Filter (Crypt) >>"},
        // By reference.
        {"<< /Filter 20 0 R /DecodeParms << /Name /MyCF >> >>", "<< >>"},
        {"<< /Filter 21 0 R /DecodeParms 22 0 R >>", "<< /Filter [/FlateDecode] /DecodeParms [null] >>"},
        {"<< /Filter [20 0 R 23 0 R] /DecodeParms [null 24 0 R] >>",
         "<< /Filter [/FlateDecode] /DecodeParms [<< /Predictor 12 >>] >>"},
        {"<< /Filter [/Crypt 23 0 R] >>", "<< /Filter [/FlateDecode] >>"},
        {"<< /Filter 23 0 R /DecodeParms 24 0 R >>", "<< /Filter 23 0 R /DecodeParms 24 0 R >>"},
        {"<< /Filter [23 0 R] >>", "<< /Filter [23 0 R] >>"},
        {"<< /Filter 21 0 R /DecodeParms 9 0 R >>", "<< /Filter 21 0 R /DecodeParms 9 0 R >>"},
    };
    for (const auto& c : cases) {
        COS::Object stream = Stream(c.dictionary, "data");
        COS::DropUnusedCryptFilters(stream, &source);
        // The expected stream is built by the same helper with the same data, so one comparison
        // covers both the entries and the untouched data.
        EXPECT_EQ(Serialize(Stream(c.after, "data")), Serialize(stream)) << c.dictionary;
    }
    // The same entry in a plain dictionary means nothing to the filter rules and has to survive.
    COS::Object dictionary(*Parse("<< /Filter /Crypt >>"));
    COS::DropUnusedCryptFilters(dictionary, &source);
    EXPECT_TRUE(dictionary.dictionary.Get("Filter")) << "a dictionary is no stream";
}

// Covers the walk itself: strings are reached through arrays and dictionaries at any depth, while
// numbers, names and references pass through. The target of 3 0 R is not followed; it is an object
// with an id and so a key of its own.
TEST_F(WalkerTest, EveryNestedStringAndTheStreamDataUnderTheObjectsId)
{
    COS::ObjectCrypt crypt;
    V2(crypt);
    COS::Object object(*Parse("<< /A (one) /B [(two) 1 /Name [(three)] << /C (four) /E () >>] /R 3 0 R >>"));
    crypt.Encrypt(object, kID);
    // Parsed a second time instead of copied, so that setting the expected texts cannot touch the
    // object under test.
    COS::Object expected(*Parse("<< /A (one) /B [(two) 1 /Name [(three)] << /C (four) /E () >>] /R 3 0 R >>"));
    expected.dictionary.Get("A")->text = Rc4("one");
    expected.dictionary.Get("B")->array[0]->text = Rc4("two");
    // Indexes count every element of /B: 0 is (two), 1 the number, 2 the name, 3 the inner array
    // and 4 the dictionary. The empty /E is not set, since RC4 keeps the length and leaves nothing
    // to change.
    expected.dictionary.Get("B")->array[3]->array[0]->text = Rc4("three");
    expected.dictionary.Get("B")->array[4]->dictionary.Get("C")->text = Rc4("four");
    EXPECT_TRUE(object.IsEqual(expected)) << Serialize(object);
    crypt.Decrypt(object, kID);
    EXPECT_EQ(Serialize(*Parse("<< /A (one) /B [(two) 1 /Name [(three)] << /C (four) /E () >>] /R 3 0 R >>")),
              Serialize(object));

    // An id other than kID, with a generation above 0, shows that both numbers reach the key, and
    // that a string in the stream's dictionary uses the same id as the data.
    COS::Object stream = Stream("<< /Title (t) >>", "stream data");
    crypt.Encrypt(stream, ObjID(9, 2));
    EXPECT_EQ(Rc4("t", ObjID(9, 2)), stream.dictionary.Get("Title")->text);
    EXPECT_EQ(Rc4("stream data", ObjID(9, 2)), stream.text);
}

// A signature dictionary is recognised by /Type /Sig, by /Type /DocTimeStamp, or by /ByteRange
// when there is no /Type. Only /Contents is left out; /M next to it is encrypted as usual. The
// exception has to hold in both directions, or a round trip would damage the signature value.
TEST_F(WalkerTest, SignatureContentsAreNeverTransformed)
{
    COS::ObjectCrypt crypt;
    V2(crypt);
    for (const char* text : {"<< /Type /Sig /Contents <0011> /M (D:2024) >>",
                             "<< /Type /DocTimeStamp /Contents <0011> /M (D:2024) >>",
                             "<< /ByteRange [0 1 2 3] /Contents <0011> /M (D:2024) >>"}) {
        COS::Object signature(*Parse(text));
        crypt.Encrypt(signature, kID);
        // The length is given because the value starts with a zero byte, which would otherwise end
        // the literal at once.
        EXPECT_EQ(std::string("\x00\x11", 2), signature.dictionary.Get("Contents")->text) << text;
        EXPECT_EQ(Rc4("D:2024"), signature.dictionary.Get("M")->text) << text;
        crypt.Decrypt(signature, kID);
        EXPECT_EQ(std::string("\x00\x11", 2), signature.dictionary.Get("Contents")->text) << text;
        EXPECT_EQ("D:2024", signature.dictionary.Get("M")->text) << text;
    }
    // /Contents of any other dictionary is an ordinary string.
    COS::Object annotation(*Parse("<< /Type /Annot /Contents (note) >>"));
    crypt.Encrypt(annotation, kID);
    EXPECT_EQ(Rc4("note"), annotation.dictionary.Get("Contents")->text);
}

// An object without text to transform passes even under an unusable version: an empty string, a
// number and a name raise nothing. The check comes with the first string or stream that has data.
TEST_F(WalkerTest, VersionIsCheckedOnlyWhenSomethingIsTransformed)
{
    struct Case {
        std::uint8_t version;
        std::string code;
    };
    // Versions 0 and 3 count as unsupported, while 5 is reported as an inconsistency. The codes
    // differ, so a change must not merge the two branches.
    const Case cases[] = {{0, Code(ERR_PDF_UNSUPPORTED_FEATURE)},
                          {3, Code(ERR_PDF_UNSUPPORTED_FEATURE)},
                          {5, Code(ERR_INCONSISTENCY)}};
    for (const Case& c : cases) {
        // Neither key, handler nor filters are set, so the version alone has to decide the
        // outcome.
        COS::ObjectCrypt crypt;
        crypt.encrypted = true;
        crypt.version = c.version;
        COS::Object nothing(*Parse("<< /A () /B [1 /N] >>"));
        EXPECT_EQ("", CodeOf([&] { crypt.Decrypt(nothing, kID); }));
        COS::Object something(*Parse("<< /A (x) >>"));
        EXPECT_EQ(c.code, CodeOf([&] { crypt.Decrypt(something, kID); }));
        COS::Object stream = Stream("<< >>", "x");
        EXPECT_EQ(c.code, CodeOf([&] { crypt.Encrypt(stream, kID); }));
    }
}

// Strings and streams pick their filters independently. The three setups are strings in the clear
// with AES streams, AES for both, and RC4 strings with streams in the clear.
TEST_F(WalkerTest, StringAndStreamFiltersOfV4)
{
    COS::ObjectCrypt crypt;
    V4(crypt);
    COS::Object object(*Parse("<< /S (plain) >>"));
    crypt.Encrypt(object, kID);
    EXPECT_EQ("plain", object.dictionary.Get("S")->text);

    // Empty data too: readers expect the initialisation vector and a block
    // of padding from AES.
    for (std::size_t length : {0u, 5u, 16u, 32u}) {
        COS::Object stream = Stream("<< /S (plain) >>", std::string(length, 'd'));
        crypt.Encrypt(stream, kID);
        // The vector adds 16 bytes and the padding 1 to 16, with a whole block when the length
        // already is a multiple of 16. So 0 becomes 32, 5 becomes 5 + 11 + 16 = 32, and 16 becomes
        // 48.
        EXPECT_EQ(length + (length % 16 ? 16 - length % 16 : 16) + 16, stream.text.size());
        EXPECT_EQ("plain", stream.dictionary.Get("S")->text);
        crypt.Decrypt(stream, kID);
        EXPECT_EQ(std::string(length, 'd'), stream.text);
    }

    // Strings through AES, the empty one included; an empty stream with a
    // filter of its own stays as it is.
    COS::ObjectCrypt aes;
    V4(aes, "StdCF");
    COS::Object texts(*Parse("<< /S (text) /E () >>"));
    aes.Encrypt(texts, kID);
    // Four bytes of text and 12 of padding fill one block, and the vector is another. The empty
    // string needs a full block of padding and ends at 32 as well.
    EXPECT_EQ(32u, texts.dictionary.Get("S")->text.size());
    EXPECT_EQ(32u, texts.dictionary.Get("E")->text.size());
    aes.Decrypt(texts, kID);
    EXPECT_EQ(Serialize(*Parse("<< /S (text) /E () >>")), Serialize(texts));
    // Unlike the empty stream in the loop above, which has no /Filter and grows to 32 bytes, this
    // one must stay at length 0.
    COS::Object filtered = Stream("<< /Filter /FlateDecode >>", "");
    aes.Encrypt(filtered, kID);
    EXPECT_EQ("", filtered.text);

    // Strings through the RC4 filter.
    COS::ObjectCrypt rc;
    V4(rc, "RC", "Identity");
    COS::Object strings(*Parse("<< /S (text) >>"));
    rc.Encrypt(strings, kID);
    EXPECT_EQ(Rc4("text"), strings.dictionary.Get("S")->text);
    COS::Object stream = Stream("<< >>", "unchanged");
    rc.Encrypt(stream, kID);
    EXPECT_EQ("unchanged", stream.text);
}

// The name under test is used as the string filter, so a single short string is enough to trigger
// the lookup.
TEST_F(WalkerTest, FilterLookupFailures)
{
    struct Case {
        const char* name;
        bool strict;
        std::string code;
    };
    // A filter that is missing or has no method is an error of the file's structure, while an
    // unknown method is an unsupported feature. The wrong /Type of Typed is tolerated unless
    // strict is set, so that name appears twice.
    const Case cases[] = {
        {"Missing", false, Code(ERR_PDF_STRUCTURE)},
        {"Own", false, Code(ERR_PDF_STRUCTURE)}, // /CFM /None: the standard handler has no method
        {"Odd", false, Code(ERR_PDF_UNSUPPORTED_FEATURE)},
        {"Typed", false, ""},
        {"Typed", true, Code(ERR_PDF_STRUCTURE)},
    };
    for (const Case& c : cases) {
        COS::ObjectCrypt crypt;
        V4(crypt, c.name);
        crypt.strict = c.strict;
        COS::Object object(*Parse("<< /S (x) >>"));
        EXPECT_EQ(c.code, CodeOf([&] { crypt.Decrypt(object, kID); })) << c.name;
    }
    COS::ObjectCrypt noFilters;
    V4(noFilters, "StdCF");
    // StdCF is then a name without any list to look it up in, which gives the same code as a name
    // missing from the list.
    noFilters.cryptFilters.reset();
    COS::Object object(*Parse("<< /S (x) >>"));
    EXPECT_EQ(Code(ERR_PDF_STRUCTURE), CodeOf([&] { noFilters.Decrypt(object, kID); }));
}

// When reading, a Crypt filter in first place replaces the document's stream filter. It is removed
// with its parameters once it has been applied, so that later decoding does not meet it again.
TEST_F(WalkerTest, OwnCryptFilterWhenReading)
{
    MapSource source;
    source.objects[ObjID(20, 0)] = "/Crypt";
    source.objects[ObjID(21, 0)] = "<< /Name /RC >>";
    source.objects[ObjID(22, 0)] = "/RC";
    source.objects[ObjID(23, 0)] = "[/Crypt /FlateDecode]";
    source.objects[ObjID(24, 0)] = "[21 0 R null]";
    // A number reached by reference, to show that the type check is made on the referenced value
    // and not on the reference.
    source.objects[ObjID(25, 0)] = "5";
    COS::ObjectCrypt crypt;
    V4(crypt);
    crypt.source = &source;
    // Encrypted data for the two methods.
    std::string aes = "payload";
    // The document's stream filter is StdCF, so data made with AES comes out right by default.
    // Data made with RC4 comes out right only if the stream's own filter was used.
    COS::Encrypt_Algorithm_3_1(aes, kID, m_Key, COS::AES128, false);
    const std::string rc4 = Rc4("payload");

    struct Case {
        const char* dictionary;
        std::string data;
        std::string code;
        const char* after; // the dictionary afterwards
        std::string result;
    };
    // A Crypt filter without a /Name means Identity, so "clear" comes back as it is. One after
    // another filter is refused as not implemented, and parameters that do not pair with the
    // filters are syntax errors. DropUnusedCryptFilters is more lenient here: it accepts [/Crypt]
    // with a single parameter dictionary, which Decrypt rejects.
    const Case cases[] = {
        {"<< /Filter [/Crypt /FlateDecode] /DecodeParms [<< /Name /StdCF >> null] >>", aes, "",
         "<< /Filter [/FlateDecode] /DecodeParms [null] >>", "payload"},
        {"<< /Filter /Crypt /DecodeParms << /Name /RC >> >>", rc4, "", "<< >>", "payload"},
        {"<< /Filter /Crypt /DecodeParams << /Name /RC >> >>", rc4, "", "<< >>", "payload"},
        {"<< /Filter /Crypt >>", "clear", "", "<< >>", "clear"},
        {"<< /Filter [/Crypt] >>", "clear", "", "<< >>", "clear"},
        {"<< /Filter [/Crypt] /DecodeParms [null] >>", "clear", "", "<< >>", "clear"},
        {"<< /Filter [/Crypt /ASCIIHexDecode] /DecodeParms [<< >> null] >>", "clear", "",
         "<< /Filter [/ASCIIHexDecode] /DecodeParms [null] >>", "clear"},
        // One filter name with an array of one: the one entry.
        {"<< /Filter /Crypt /DecodeParms [<< /Name /RC >>] >>", rc4, "", "<< >>", "payload"},
        {"<< /Filter /Crypt /DecodeParms [null] >>", "clear", "", "<< >>", "clear"},
        {"<< /Filter /FlateDecode /DecodeParms [<< /Predictor 12 >>] >>", aes, "",
         "<< /Filter /FlateDecode /DecodeParms [<< /Predictor 12 >>] >>", "payload"},
        {"<< /Filter /FlateDecode >>", aes, "", "<< /Filter /FlateDecode >>", "payload"},
        {"<< /Filter [] >>", aes, "", "<< /Filter [] >>", "payload"},
        {"<< /Filter [/FlateDecode /Crypt] >>", aes, Code(ERR_NOT_IMPLEMENTED), nullptr, ""},
        {"<< /Filter 5 >>", aes, Code(ERR_PDF_SYNTAX), nullptr, ""},
        {"<< /Filter 25 0 R >>", aes, Code(ERR_PDF_SYNTAX), nullptr, ""},
        {"<< /Filter 3 0 R >>", aes, Code(ERR_OBJECT_NOT_FOUND), nullptr, ""},
        // By reference, as given directly; the lists left are direct.
        {"<< /Filter 20 0 R /DecodeParms 21 0 R >>", rc4, "", "<< >>", "payload"},
        {"<< /Filter 23 0 R /DecodeParms 24 0 R >>", rc4, "", "<< /Filter [/FlateDecode] /DecodeParms [null] >>",
         "payload"},
        {"<< /Filter [20 0 R /FlateDecode] /DecodeParms [<< /Name 22 0 R >> null] >>", rc4, "",
         "<< /Filter [/FlateDecode] /DecodeParms [null] >>", "payload"},
        {"<< /Filter [/FlateDecode 20 0 R] >>", aes, Code(ERR_NOT_IMPLEMENTED), nullptr, ""},
        {"<< /Filter /Crypt /DecodeParms [1] >>", aes, Code(ERR_PDF_SYNTAX), nullptr, ""},
        {"<< /Filter /Crypt /DecodeParms << /Name (StdCF) >> >>", aes, Code(ERR_PDF_SYNTAX), nullptr, ""},
        {"<< /Filter [/Crypt] /DecodeParms << /Name /StdCF >> >>", aes, Code(ERR_PDF_SYNTAX), nullptr, ""},
        {"<< /Filter [/Crypt /FlateDecode] /DecodeParms [null] >>", aes, Code(ERR_PDF_SYNTAX), nullptr, ""},
        {"<< /Filter [/Crypt] /DecodeParms [5] >>", aes, Code(ERR_PDF_SYNTAX), nullptr, ""},
        {"<< /Filter [(Crypt)] >>", aes, Code(ERR_PDF_SYNTAX), nullptr, ""},
        {"<< /Filter [/Crypt] /DecodeParms [<< /Name 1 >>] >>", aes, Code(ERR_PDF_SYNTAX), nullptr, ""},
    };
    for (const Case& c : cases) {
        COS::Object stream = Stream(c.dictionary, c.data);
        EXPECT_EQ(c.code, CodeOf([&] { crypt.Decrypt(stream, kID); })) << c.dictionary;
        // Cases that fail have no expected dictionary and are checked by their code alone.
        if (c.after) {
            EXPECT_EQ(Serialize(Stream(c.after, c.result)), Serialize(stream)) << c.dictionary;
        }
    }

    // An empty stream keeps its Crypt filter.
    COS::Object empty = Stream("<< /Filter /Crypt /DecodeParms << /Name /RC >> >>", "");
    // With no data there is nothing to decrypt, and the entries are left as they were as well.
    crypt.Decrypt(empty, kID);
    EXPECT_EQ(Serialize(Stream("<< /Filter /Crypt /DecodeParms << /Name /RC >> >>", "")), Serialize(empty));
}

// When writing, the entries are an instruction from the caller: they choose the method and stay in
// the dictionary, so that a reader can find the filter again.
TEST_F(WalkerTest, OwnCryptFilterWhenWriting)
{
    MapSource source;
    source.objects[ObjID(20, 0)] = "/Crypt";
    source.objects[ObjID(21, 0)] = "<< /Name /RC >>";
    source.objects[ObjID(22, 0)] = "/RC";
    COS::ObjectCrypt crypt;
    V4(crypt);
    crypt.source = &source;

    struct Case {
        const char* dictionary;
        const char* method; // "AES" (default), "RC4" or "none"
        std::string code;
    };
    // Only the first place counts: in [/FlateDecode /Crypt] and [null /Crypt] the later name is
    // ignored and the default AES applies, where reading refuses the former. A first /Crypt with
    // null, empty or nameless parameters leaves the data in the clear. Two parameter entries for
    // one filter name are an error, not cut down to the first.
    const Case cases[] = {
        {"<< >>", "AES", ""},
        {"<< /Filter null >>", "AES", ""},
        {"<< /Filter /FlateDecode >>", "AES", ""},
        {"<< /Filter [/FlateDecode /Crypt] >>", "AES", ""},
        {"<< /Filter [null /Crypt] >>", "AES", ""},
        {"<< /Filter [] >>", "AES", ""},
        {"<< /Filter /Crypt >>", "none", ""},
        {"<< /Filter /Crypt /DecodeParms << /Name /Identity >> >>", "none", ""},
        {"<< /Filter /Crypt /DecodeParms << /Name null >> >>", "none", ""},
        {"<< /Filter [/Crypt] /DecodeParms [] >>", "none", ""},
        {"<< /Filter [/Crypt] /DecodeParms null >>", "none", ""},
        {"<< /Filter [/Crypt] /DecodeParms [null] >>", "none", ""},
        {"<< /Filter /Crypt /DecodeParms << /Name /RC >> >>", "RC4", ""},
        {"<< /Filter [/Crypt /FlateDecode] /DecodeParams [<< /Name /RC >> null] >>", "RC4", ""},
        {"<< /Filter 20 0 R /DecodeParms 21 0 R >>", "RC4", ""},
        {"<< /Filter [20 0 R] /DecodeParms [<< /Name 22 0 R >>] >>", "RC4", ""},
        // One filter name with an array of one: the one entry, as on reading.
        {"<< /Filter /FlateDecode /DecodeParms [<< /Predictor 12 >>] >>", "AES", ""},
        {"<< /Filter /Crypt /DecodeParms [<< /Name /RC >>] >>", "RC4", ""},
        {"<< /Filter /Crypt /DecodeParms [21 0 R] >>", "RC4", ""},
        {"<< /Filter /Crypt /DecodeParms [null] >>", "none", ""},
        {"<< /Filter /Crypt /DecodeParms [<< /Name /RC >> null] >>", "", Code(ERR_PDF_SYNTAX)},
        {"<< /Filter (Crypt) >>", "", Code(ERR_PDF_SYNTAX)},
        {"<< /Filter [1] >>", "", Code(ERR_PDF_SYNTAX)},
        {"<< /Filter [/Crypt] /DecodeParms [1] >>", "", Code(ERR_PDF_SYNTAX)},
        {"<< /Filter [/Crypt] /DecodeParms 1 >>", "", Code(ERR_PDF_SYNTAX)},
        {"<< /Filter /Crypt /DecodeParms << /Name 1 >> >>", "", Code(ERR_PDF_SYNTAX)},
    };
    for (const Case& c : cases) {
        COS::Object stream = Stream(c.dictionary, "payload");
        EXPECT_EQ(c.code, CodeOf([&] { crypt.Encrypt(stream, kID); })) << c.dictionary;
        // The table gives no method for a failing case, so the checks below do not apply to it.
        if (!c.code.empty())
            continue;
        // The entries are never changed on writing.
        EXPECT_EQ(Serialize(Stream(c.dictionary, stream.text)), Serialize(stream)) << c.dictionary;
        const std::string method = c.method;
        if (method == "none") {
            EXPECT_EQ("payload", stream.text) << c.dictionary;
        }
        else if (method == "RC4") {
            EXPECT_EQ(Rc4("payload"), stream.text) << c.dictionary;
        }
        else {
            std::string data = stream.text;
            // AES output starts with a random vector and differs on each run, so it is decrypted
            // for the comparison. RC4 has no such part and is compared directly.
            COS::Encrypt_Algorithm_3_1(data, kID, m_Key, COS::AES128, true);
            EXPECT_EQ("payload", data) << c.dictionary;
        }
    }
}

TEST_F(WalkerTest, EmbeddedFilesAndClearTextMetadata)
{
    // Embedded files follow /EFF only when it differs from /StmF.
    COS::ObjectCrypt crypt;
    // Strings and embedded files use Identity, other streams RC4. The attachment thus stays
    // readable while the image is encrypted, with /Type alone telling them apart.
    V4(crypt, "Identity", "RC", "Identity");
    COS::Object file = Stream("<< /Type /EmbeddedFile >>", "attachment");
    crypt.Encrypt(file, kID);
    EXPECT_EQ("attachment", file.text);
    COS::Object other = Stream("<< /Type /XObject >>", "image");
    crypt.Encrypt(other, kID);
    EXPECT_EQ(Rc4("image"), other.text);

    // With /EncryptMetadata false, /Metadata streams stay in the clear unless
    // their own Crypt filter says otherwise.
    COS::ObjectCrypt clear;
    V4(clear, "Identity", "RC");
    int asked = 0;
    // The callback counts its calls, which shows when the walker needs the answer at all.
    clear.metadataEncrypted = [&asked] {
        ++asked;
        return false;
    };
    COS::Object metadata = Stream("<< /Type /Metadata /Subtype /XML >>", "<xmp/>");
    clear.Encrypt(metadata, kID);
    EXPECT_EQ("<xmp/>", metadata.text);
    clear.Decrypt(metadata, kID);
    EXPECT_EQ("<xmp/>", metadata.text);
    // The stream's own Crypt filter goes before the metadata rule, so the data is encrypted
    // although the callback would answer false.
    COS::Object forced = Stream("<< /Type /Metadata /Filter /Crypt /DecodeParms << /Name /RC >> >>", "<xmp/>");
    clear.Encrypt(forced, kID);
    EXPECT_EQ(Rc4("<xmp/>"), forced.text);
    COS::Object content = Stream("<< >>", "BT ET");
    clear.Encrypt(content, kID);
    EXPECT_EQ(Rc4("BT ET"), content.text);
    // Two calls, from encrypting and decrypting the plain metadata stream. Neither the stream with
    // its own filter nor the one without a /Type asked.
    EXPECT_EQ(2, asked);

    // With the opposite answer a metadata stream is treated like any other and goes through RC4.
    clear.metadataEncrypted = [] { return true; };
    COS::Object encrypted = Stream("<< /Type /Metadata >>", "<xmp/>");
    clear.Encrypt(encrypted, kID);
    EXPECT_EQ(Rc4("<xmp/>"), encrypted.text);
}

} // namespace QVT_UNITY_ID
