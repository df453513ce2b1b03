// Stream encoding on output: which filters the policy gives a stream, how one
// filter is put in front of a stream's own, and that lossless choices decode
// back to the original data.
#include "pdl/cos/encryption/EncryptionState.h"
#include "pdl/cos/SaveTestSupport.h"

#include <functional>
#include <map>

#include "pdl/cos/Writer.h"
#include "pdl/cos/document/SavePart.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/cos/filters/Flate.h"
#include "pdl/cos/filters/JBIG2.h"
#include "pdl/cos/filters/JPX.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::COS;
using namespace Talvorennick::PDL::COS::Testing;

namespace {

// The text the writer gives a value, without the trailing blank.
std::string Text(const ConstObjectPtr& value)
{
    // A missing dictionary entry comes in as a null pointer and gives an empty string, so a test
    // can compare the /Filter text with "" to say that there is no filter.
    if (!value)
        return std::string();
    std::string text;
    Writer writer(boost::make_shared<IO::StringBuffer>(text), 7);
    writer.SetStreamPos(0);
    writer.Write(*value, nullptr);
    // Exactly one character is dropped, so this relies on the writer having ended the value with
    // one blank.
    text.pop_back();
    return text;
}

// Bytes that compress, and that differ from row to row.
std::string Samples(std::size_t size)
{
    std::string data(size, '\0');
    // Byte i is (7 * i + i / 13) mod 251. Byte 0 is 0, byte 13 is 91 + 1 = 92, and byte 48, where
    // the second row of a 16 pixel wide RGB image starts, is 339 mod 251 = 88. The result depends
    // on the size alone, so a test can ask for the same data again.
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + i / 13) % 251);
    return data;
}

// Plain copy of the compression settings with the defaults the tests start from. A test changes
// the one or two members it is about and Apply carries them over into the library's type.
struct Settings {
    std::int32_t mode = 1;
    std::int32_t quality = 100;
    std::int32_t noBilevel = 0;
    std::int32_t noStream = 0;
    bool ascii85 = false;

    Compression Apply() const
    {
        Compression c;
        c.m_ImageMode = mode;
        // The quality is held as a plain number, so a test can write 90 without naming an
        // enumerator; the cast hands that number on unchanged.
        c.m_ImageQuality = static_cast<Compression::CMImageComprQuality>(quality);
        c.m_NoBilevelCompression = noBilevel;
        c.m_NoStreamCompression = noStream;
        c.m_ASCII85 = ascii85;
        return c;
    }
};

// Starts from the defaults and lets the callback change them. As it is an expression, changed
// settings can stand inside a table row or an argument list.
Settings With(const std::function<void(Settings&)>& change)
{
    Settings s;
    change(s);
    return s;
}

class EncodingTest : public DocumentTest {
protected:
    // Opens a new document for output into a fresh buffer. Each call replaces m_Bytes, so after
    // two calls it holds the output of the later document; a test that looks at the written bytes
    // should call this once.
    boost::shared_ptr<Document> Make(PDFVersion version, const Settings& settings = Settings(), bool strict = false)
    {
        m_Bytes.reset(new std::string());
        boost::shared_ptr<Document> doc(new Document(StringStream(m_Bytes), strict, Format(version, false, false),
                                                     SecurityHandler::Ptr(), ObjID(), ObjID(), "", "", 0,
                                                     Options()));
        Document::SavePart::Of(*doc).SetCompression(settings.Apply());
        return doc;
    }
    Bytes m_Bytes;
};

// The data size given with these entries has to fit them. At 16 by 8 pixels, RGB with 8 bits takes
// 16 * 3 * 8 = 384 bytes, gray with 1 bit takes 2 * 8 = 16, and gray with 4 bits takes 8 * 8 = 64.
const char kRGB8[] = "/Type /XObject /Subtype /Image /Width 16 /Height 8 /BitsPerComponent 8 /ColorSpace /DeviceRGB";
const char kGray1[] = "/Type /XObject /Subtype /Image /Width 16 /Height 8 /BitsPerComponent 1 /ColorSpace /DeviceGray";
const char kGray4[] = "/Type /XObject /Subtype /Image /Width 16 /Height 8 /BitsPerComponent 4 /ColorSpace /DeviceGray";

// One row of the policy table: a stream and the settings it is encoded under, then what is
// expected of it afterwards.
struct PolicyCase {
    const char* name;
    // The digit after the point: 4 is PDF 1.4, 7 is PDF 1.7.
    PDFVersion version;
    std::string entries;
    std::size_t dataSize;
    Settings settings;
    // The /Filter entry afterwards as written, "" for none.
    std::string filter;
    // The value EncodeIndirectObject returns. It does not simply tell whether a filter was added:
    // the row with ASCII85 and no stream compression expects false although /ASCII85Decode is put
    // on the stream.
    bool result;
    // Decoding gives the data back exactly.
    bool lossless;
};

class PolicyTest : public EncodingTest, public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(PolicyTest, FiltersFollowTheSettingsTheVersionAndTheImage)
{
    const PolicyCase& c = GetParam();
    boost::shared_ptr<Document> doc = Make(c.version, c.settings);
    const std::string data = Samples(c.dataSize);
    ObjectPtr stream = Stream(c.entries, data);

    EXPECT_EQ(c.result, doc->EncodeIndirectObject(*stream, nullptr, false));
    EXPECT_EQ(c.filter, Text(stream->dictionary.Get("Filter")));
    // With no filter expected the data must be untouched, and there is nothing to decode.
    if (c.filter.empty()) {
        EXPECT_EQ(data, stream->text);
        return;
    }
    EXPECT_NE(data, stream->text);
    // Read back as a reader gets it from the file, where a null entry is
    // not written.
    Object decoded(*Parse(Text(stream)));
    // The direct JBIG2 and JPX calls below are chosen by the exact text of a lone filter name. A
    // filter array, such as ASCII85 in front of DCT, takes the general decoding path.
    const std::string filter = Text(decoded.dictionary.Get("Filter"));
    if (filter == "/JBIG2Decode") {
        Filter::JBIG2Decode(decoded.text, ConstObjectPtr(), doc.get(), false, 7);
    } else if (filter == "/JPXDecode") {
        Filter::JPXDecode(decoded.text, decoded, doc.get());
    } else {
        ASSERT_TRUE(doc->DecodeIndirectObject(decoded));
    }
    // A lossy filter changes sample values but not their number, so for DCT just the size is
    // compared: 384 bytes in, 384 bytes out.
    if (c.lossless)
        EXPECT_EQ(data, decoded.text) << "decodes back to the original";
    else
        EXPECT_EQ(data.size(), decoded.text.size());
}

// A const object without an initializer compiles here because each member of Settings has a
// default value; a new member needs one too.
const Settings kDefault;
const Settings kQuality90 = With([](Settings& s) { s.quality = 90; });

// Many rows differ from a neighbour in one point, which shows what decides the filter. RGB at full
// quality gets Flate in 1.4 and JPX in 1.5; in 1.4, quality 90 turns Flate into DCT. Bilevel gray
// gets CCITTFax in 1.3 and JBIG2 in 1.4. An ICCBased image stays with Flate even at quality 90.
// When adding an image row, work out the data size from its width, height, bits and components.
INSTANTIATE_TEST_SUITE_P(
    Table, PolicyTest,
    ::testing::Values(
        PolicyCase{"ContentStream17", 7, "", 300, kDefault, "/FlateDecode", true, true},
        PolicyCase{"ContentStream11", 1, "", 300, kDefault, "/LZWDecode", true, true},
        PolicyCase{"NoStreamCompressionWithASCII85", 7, "", 300, With([](Settings& s) {
                       // Turning stream compression off does not turn ASCII85 off: the two
                       // settings act separately.
                       s.noStream = 1;
                       s.ascii85 = true;
                   }),
                   "/ASCII85Decode", false, true},
        PolicyCase{"ImageWithoutTypeIsAPlainStream", 7, "/Subtype /Image /Width 16 /Height 8", 384,
                   With([](Settings& s) { s.mode = 2; }), "/FlateDecode", true, true},
        PolicyCase{"RGB8In15GetsLosslessJPX", 5, kRGB8, 384, kDefault, "/JPXDecode", true, true},
        PolicyCase{"RGB8In14StaysLosslessAtFullQuality", 4, kRGB8, 384, kDefault, "/FlateDecode", true, true},
        PolicyCase{"RGB8In14GetsDCTWhenAskedForLessQuality", 4, kRGB8, 384, kQuality90, "/DCTDecode", true,
                   false},
        PolicyCase{"RGB8WithASCII85GetsDCTThenASCII85", 7, kRGB8, 384, With([](Settings& s) {
                       // Filters are listed in the order a reader undoes them, so ASCII85, applied
                       // last, comes first in the array.
                       s.quality = 90;
                       s.ascii85 = true;
                   }),
                   "[ /ASCII85Decode /DCTDecode ]", true, false},
        PolicyCase{"RGB8WithASCII85AtFullQuality", 7, kRGB8, 384, With([](Settings& s) { s.ascii85 = true; }),
                   "[ /ASCII85Decode /FlateDecode ]", true, true},
        PolicyCase{"Gray4In14", 4, kGray4, 64, kDefault, "/FlateDecode", true, true},
        PolicyCase{"Gray4In15", 5, kGray4, 64, kDefault, "/JPXDecode", true, true},
        PolicyCase{"IndexedLossless", 7,
                   "/Type /XObject /Subtype /Image /Width 16 /Height 8 /BitsPerComponent 8 "
                   "/ColorSpace [/Indexed /DeviceRGB 1 <000000FFFFFF>]",
                   128, With([](Settings& s) { s.mode = 0; }), "/FlateDecode", true, true},
        PolicyCase{"ICCBasedLossyAllowed", 7,
                   "/Type /XObject /Subtype /Image /Width 16 /Height 8 /BitsPerComponent 8 "
                   "/ColorSpace [/ICCBased 99 0 R]",
                   384, kQuality90, "/FlateDecode", true, true},
        PolicyCase{"Gray1In13", 3, kGray1, 16, kDefault, "/CCITTFaxDecode", true, true},
        PolicyCase{"Gray1In14", 4, kGray1, 16, kDefault, "/JBIG2Decode", true, true},
        PolicyCase{"Gray1NoBilevelCompression", 4, kGray1, 16, With([](Settings& s) { s.noBilevel = 1; }), "",
                   false, true},
        PolicyCase{"MaskWithoutColourSpace", 7, "/Type /XObject /Subtype /Image /Width 16 /Height 8 /ImageMask true",
                   16, kDefault, "/FlateDecode", true, true},
        PolicyCase{"AbbreviatedKeys", 4, "/Type /XObject /Subtype /Image /W 16 /H 8 /BPC 1 /CS /G", 16, kDefault,
                   "/JBIG2Decode", true, true},
        PolicyCase{"Mode2LeavesImages", 7, kRGB8, 384, With([](Settings& s) { s.mode = 2; }), "", false, true},
        PolicyCase{"Mode2StillCompressesBilevel", 7, kGray1, 16, With([](Settings& s) { s.mode = 2; }),
                   "/JBIG2Decode", true, true}),
    [](const ::testing::TestParamInfo<PolicyCase>& info) { return std::string(info.param.name); });

TEST_F(EncodingTest, EmptyOrEncodedStreamsAreLeftAlone)
{
    // ASCII85 is switched on so that a stream wrongly taken up would show at least that filter.
    boost::shared_ptr<Document> doc = Make(7, With([](Settings& s) { s.ascii85 = true; }));
    ObjectPtr empty = Stream("", "");
    EXPECT_FALSE(doc->EncodeIndirectObject(*empty, nullptr, false));
    EXPECT_EQ("", Text(empty->dictionary.Get("Filter")));

    // The filter name is one no decoder knows: having a /Filter entry is enough for the stream to
    // be left alone, whatever it names.
    ObjectPtr encoded = Stream("/Filter /Foo", "abc");
    EXPECT_FALSE(doc->EncodeIndirectObject(*encoded, nullptr, false));
    EXPECT_EQ("/Foo", Text(encoded->dictionary.Get("Filter")));
    EXPECT_EQ("abc", encoded->text);
}

TEST_F(EncodingTest, AContentStreamIsWrittenWithoutDecodeParms)
{
    boost::shared_ptr<Document> doc = Make(7);
    const OnePage ids = WriteOnePage(*doc);
    ASSERT_TRUE(doc->Finalize(nullptr));
    const std::size_t at = m_Bytes->find(std::to_string(ids.contents.objNo) + " 0 obj\r\n");
    ASSERT_NE(std::string::npos, at);
    const std::string header = std::to_string(ids.contents.objNo) + " 0 obj\r\n";
    // The search starts at the object header, so a hit right behind it proves that the dictionary
    // opens with /Length. For object 5 the header "5 0 obj\r\n" is 9 characters long and the hit
    // must be at + 9.
    EXPECT_EQ(at + header.size(), m_Bytes->find("<< /Length ", at)) << m_Bytes->substr(at, 60);
    EXPECT_EQ(std::string::npos, m_Bytes->find("DecodeParms"));
}

// Image properties given as references are read through the source.
class MapSource : public ObjectSource {
public:
    // Looks objects up by number and ignores the generation. The caller gets a copy, so changing
    // it leaves the map as the test filled it; an unknown number throws.
    ObjectPtr ReadIndirectObject(const ObjID& id) const override
    {
        const auto it = m_Objects.find(id.objNo);
        if (it == m_Objects.end())
            PDL_THROW(ERR_OBJECT_NOT_FOUND);
        return ObjectPtr(new Object(*it->second));
    }
    std::map<ObjNo, ObjectPtr> m_Objects;
};

TEST_F(EncodingTest, ReferencesAreFollowedThroughTheSource)
{
    boost::shared_ptr<Document> doc = Make(4, kQuality90);
    MapSource source;
    source.m_Objects[20] = Parse("/XObject");
    source.m_Objects[21] = Parse("16");
    source.m_Objects[22] = Parse("/DeviceRGB");
    // The type, the width and the name inside the colour space array are all references. DCT as
    // the result shows that the type was resolved, as an image without /Type /XObject is treated
    // as a plain stream and gets Flate.
    ObjectPtr image = Stream("/Type 20 0 R /Subtype /Image /Width 21 0 R /Height 8 /BitsPerComponent 8 "
                             "/ColorSpace [22 0 R]",
                             Samples(384));
    EXPECT_TRUE(doc->EncodeIndirectObject(*image, &source, false));
    EXPECT_EQ("/DCTDecode", Text(image->dictionary.Get("Filter")));

    // Without the source the document itself is asked, which has no object 20.
    ObjectPtr unresolved = Stream("/Type 20 0 R /Subtype /Image", "abc");
    // LastCode gives an empty string when nothing is thrown. The test asks for some error, not for
    // a particular one: a type that cannot be resolved must not pass as "not an image".
    EXPECT_NE("", LastCode([&] { doc->EncodeIndirectObject(*unresolved, nullptr, false); }));
}

// A mask may do without /BitsPerComponent, as here. A gray colour space on it is tolerated and
// removed, while an RGB one is refused even when not strict, see MaskWithRGB below.
TEST_F(EncodingTest, AMaskLosesItsGrayColourSpaceUnlessStrict)
{
    const std::string entries = "/Type /XObject /Subtype /Image /Width 16 /Height 8 /ImageMask true "
                                "/ColorSpace /DeviceGray";
    boost::shared_ptr<Document> doc = Make(4);
    ObjectPtr mask = Stream(entries, Samples(16));
    EXPECT_TRUE(doc->EncodeIndirectObject(*mask, nullptr, false));
    EXPECT_EQ("/JBIG2Decode", Text(mask->dictionary.Get("Filter")));
    EXPECT_FALSE(mask->dictionary.Get("ColorSpace"));

    boost::shared_ptr<Document> strict = Make(4, Settings(), true);
    ObjectPtr strictMask = Stream(entries, Samples(16));
    EXPECT_EQ(Code(ERR_PDF_OBJECT_DAMAGED),
              LastCode([&] { strict->EncodeIndirectObject(*strictMask, nullptr, false); }));
    // The strict refusal comes before the entry is removed, so the dictionary is still as given.
    EXPECT_TRUE(strictMask->dictionary.Get("ColorSpace"));
}

struct BadImage {
    const char* name;
    PDFVersion version;
    std::string entries;
    ErrorCode code;
};

class BadImageTest : public EncodingTest, public ::testing::WithParamInterface<BadImage> {};

TEST_P(BadImageTest, IsRefusedBeforeAnythingChanges)
{
    const BadImage& c = GetParam();
    boost::shared_ptr<Document> doc = Make(c.version);
    // More than a 16 by 8 image needs even with three components of 16 bits, which is 768 bytes,
    // so rows of that size are not refused for lack of data.
    const std::string data = Samples(2048);
    ObjectPtr image = Stream("/Type /XObject /Subtype /Image " + c.entries, data);
    // The text of a stream holds its dictionary and its data, so the comparison at the end covers
    // both.
    const std::string before = Text(image);
    EXPECT_EQ(Code(c.code), LastCode([&] { doc->EncodeIndirectObject(*image, nullptr, false); }));
    EXPECT_EQ(before, Text(image));
}

// Valid dimensions, so that the entry a row adds is the one that gets it refused.
const char kSize[] = "/Width 16 /Height 8 ";

// The width 4294967296 is 2^32, which would become 0 if it were cut to 32 bits. Sixteen bits per
// component has its own error code because the value is legal from PDF 1.5 on: the image is not
// damaged, the 1.4 target just cannot hold it.
INSTANTIATE_TEST_SUITE_P(
    Table, BadImageTest,
    ::testing::Values(
        BadImage{"NoWidth", 7, "/Height 8 /BitsPerComponent 8 /ColorSpace /DeviceRGB", ERR_PDF_OBJECT_DAMAGED},
        BadImage{"NegativeHeight", 7, "/Width 16 /Height -1 /BitsPerComponent 8 /ColorSpace /DeviceRGB",
                 ERR_PDF_OBJECT_DAMAGED},
        BadImage{"WidthBeyond32Bits", 7, "/Width 4294967296 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceRGB",
                 ERR_PDF_OBJECT_DAMAGED},
        BadImage{"MaskNotBoolean", 7, std::string(kSize) + "/ImageMask 1", ERR_PDF_OBJECT_DAMAGED},
        BadImage{"NoBitsPerComponent", 7, std::string(kSize) + "/ColorSpace /DeviceRGB", ERR_PDF_OBJECT_DAMAGED},
        BadImage{"ThreeBits", 7, std::string(kSize) + "/BitsPerComponent 3 /ColorSpace /DeviceRGB",
                 ERR_PDF_OBJECT_DAMAGED},
        BadImage{"SixteenBitsIn14", 4, std::string(kSize) + "/BitsPerComponent 16 /ColorSpace /DeviceRGB",
                 ERR_PDF_UNSUPPORTED_FEATURE},
        BadImage{"NoColourSpace", 7, std::string(kSize) + "/BitsPerComponent 8", ERR_PDF_OBJECT_DAMAGED},
        BadImage{"EmptyColourSpaceArray", 7, std::string(kSize) + "/BitsPerComponent 8 /ColorSpace []",
                 ERR_PDF_OBJECT_DAMAGED},
        BadImage{"ColourSpaceArrayWithoutName", 7, std::string(kSize) + "/BitsPerComponent 8 /ColorSpace [1]",
                 ERR_PDF_OBJECT_DAMAGED},
        BadImage{"ColourSpaceNumber", 7, std::string(kSize) + "/BitsPerComponent 8 /ColorSpace 3",
                 ERR_PDF_OBJECT_DAMAGED},
        BadImage{"PatternColourSpace", 7, std::string(kSize) + "/BitsPerComponent 8 /ColorSpace /Pattern",
                 ERR_PDF_OBJECT_DAMAGED},
        BadImage{"UnknownColourSpace", 7, std::string(kSize) + "/BitsPerComponent 8 /ColorSpace /Foo",
                 ERR_PDF_OBJECT_DAMAGED},
        BadImage{"MaskWithRGB", 7, std::string(kSize) + "/ImageMask true /ColorSpace /DeviceRGB",
                 ERR_PDF_OBJECT_DAMAGED}),
    [](const ::testing::TestParamInfo<BadImage>& info) { return std::string(info.param.name); });

TEST_F(EncodingTest, OneFilterGoesInFrontOfTheStreamsOwn)
{
    boost::shared_ptr<Document> doc = Make(7);
    struct Case {
        std::string entries, filter, parms;
    };
    // The parameters stay aligned with the filters, one element for each. [/A85 /LZW] with [null
    // << /EarlyChange 0 >>] becomes three filters and three elements, so /EarlyChange still
    // belongs to /LZW. A stream that had no filter gets a single name and a null object, not an
    // array.
    const Case cases[] = {
        {"", "/FlateDecode", "null"},
        {"/Filter /DCTDecode", "[ /FlateDecode /DCTDecode ]", "[ null null ]"},
        {"/Filter /DCTDecode /DecodeParms << /ColorTransform 0 >>", "[ /FlateDecode /DCTDecode ]",
         "[ null << /ColorTransform 0 >> ]"},
        {"/Filter [/A85 /LZW]", "[ /FlateDecode /A85 /LZW ]", "[ null null null ]"},
        {"/Filter [/A85 /LZW] /DecodeParms [null << /EarlyChange 0 >>]", "[ /FlateDecode /A85 /LZW ]",
         "[ null null << /EarlyChange 0 >> ]"},
        // An empty parameter list gives no parameters to any filter.
        {"/Filter [/A85 /LZW] /DecodeParms []", "[ /FlateDecode /A85 /LZW ]", "[ null null null ]"},
        {"/Filter /DCTDecode /DecodeParms []", "[ /FlateDecode /DCTDecode ]", "[ null null ]"},
    };
    // The internal call takes the filter from the caller and skips the policy, which is why it
    // adds one to a stream that already has a /Filter, where EncodeIndirectObject would leave it
    // alone.
    const Document::SavePart& save = Document::SavePart::Of(*doc);
    for (const Case& c : cases) {
        ObjectPtr stream = Stream(c.entries, "data data data");
        EXPECT_TRUE(save.EncodeIndirectObjectInternal(*stream, Document::Flate, false, 0, 0, 0, ""));
        EXPECT_EQ(c.filter, Text(stream->dictionary.Get("Filter"))) << c.entries;
        EXPECT_EQ(c.parms, Text(stream->dictionary.Get("DecodeParms"))) << c.entries;
    }
    ObjectPtr empty = Stream("", "");
    EXPECT_FALSE(save.EncodeIndirectObjectInternal(*empty, Document::Flate, false, 0, 0, 0, ""));
    EXPECT_FALSE(empty->dictionary.Get("Filter"));
}

TEST_F(EncodingTest, AFilterThatCannotBeAppliedLeavesTheStreamUnchanged)
{
    // The cases below hold raw pointers to these two documents, so both must outlive the loop.
    boost::shared_ptr<Document> doc13 = Make(3);
    boost::shared_ptr<Document> doc17 = Make(7);
    struct Case {
        Document* doc;
        std::string entries;
        Document::FilterType filter;
        bool image;
        ErrorCode code;
    };
    // JBIG2 needs PDF 1.4 and JPX needs 1.5, so the 1.3 document refuses them even for an image.
    // DCT and CCITTFax are refused when the stream is not said to be an image, and Crypt cannot be
    // added this way. The last three rows have entries that do not fit together: a filter that is
    // no name, a parameter list beside a single filter name, and one parameter for two filters. An
    // empty list, by contrast, is accepted in the test above.
    const Case cases[] = {
        {doc13.get(), "", Document::JBIG2, true, ERR_INCONSISTENCY},
        {doc17.get(), "", Document::DCT, false, ERR_INCONSISTENCY},
        {doc17.get(), "", Document::CCITTFax, false, ERR_INCONSISTENCY},
        {doc13.get(), "", Document::JPX, true, ERR_INCONSISTENCY},
        {doc17.get(), "", Document::Crypt, false, ERR_INCONSISTENCY},
        {doc17.get(), "/Filter 5", Document::Flate, false, ERR_PDF_OBJECT_DAMAGED},
        {doc17.get(), "/Filter /LZWDecode /DecodeParms [null]", Document::Flate, false, ERR_PDF_OBJECT_DAMAGED},
        {doc17.get(), "/Filter [/A /B] /DecodeParms [null]", Document::Flate, false, ERR_PDF_OBJECT_DAMAGED},
    };
    for (const Case& c : cases) {
        // 128 bytes are what the arguments below describe: 16 by 8 pixels with one component of 8
        // bits.
        ObjectPtr stream = Stream(c.entries, Samples(128));
        const std::string before = Text(stream);
        EXPECT_EQ(Code(c.code), LastCode([&] {
                      Document::SavePart::Of(*c.doc).EncodeIndirectObjectInternal(*stream, c.filter, c.image, 16, 8,
                                                                                  8, "DeviceGray");
                  })) << c.entries << " " << c.filter;
        EXPECT_EQ(before, Text(stream)) << c.entries << " " << c.filter;
    }
    // A plain dictionary has no data to encode and is refused with a code of its own.
    Object notStream = *Parse("<< /A 1 >>");
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] {
                  Document::SavePart::Of(*doc17).EncodeIndirectObjectInternal(notStream, Document::Flate, false, 0,
                                                                              0, 0, "");
              }));
}

TEST_F(EncodingTest, AnIdentityMarkedStreamIsWrittenUnencrypted)
{
    const SecurityHandler::Ptr handler(new StandardSecurityHandler(
        "user", "owner", StandardSecurityHandler::PermissionMask, false, true, true, StandardSecurityHandler::Bits128));
    // Make has no parameter for a security handler, so the buffer and the document are set up by
    // hand here.
    m_Bytes.reset(new std::string());
    boost::shared_ptr<Document> doc = NewDocument(m_Bytes, Format(6, false, false), handler);
    // Crypt filters exist from encryption version 4 on; with a lower version the marking below
    // could not be expressed.
    ASSERT_EQ(4, doc->GetEncryption().GetVersion());

    const std::string content = "BT /F1 12 Tf (Hello) Tj ET";
    ObjectPtr stream = Stream("", content);
    // The last argument asks for the identity marking, which the other tests leave off. /Crypt
    // comes first in the array, with its /Identity parameters in the same place and null for
    // Flate.
    EXPECT_TRUE(doc->EncodeIndirectObject(*stream, nullptr, true));
    EXPECT_EQ("[ /Crypt /FlateDecode ]", Text(stream->dictionary.Get("Filter")));
    EXPECT_EQ("[ << /Name /Identity >> null ]", Text(stream->dictionary.Get("DecodeParms")));

    // Encoding the same text separately gives the exact bytes to look for, first in the stream and
    // then in the file.
    std::string flated = content;
    Filter::FlateEncode(flated);
    EXPECT_EQ(flated, stream->text);
    const OnePage ids = WriteOnePage(*doc);
    // Written under the id of the page's contents, so the marked stream is what a reader finds as
    // the content of that page.
    doc->WriteIndirectObject(ids.contents, *stream);
    ASSERT_TRUE(doc->Finalize(nullptr));
    // Encrypted data would not contain the Flate bytes as they are, so finding them shows that the
    // stream was left out of the encryption.
    EXPECT_NE(std::string::npos, m_Bytes->find(flated)) << "the data is in the file as it was encoded";

    // The skip comes after the checks that need no outside tool, so those have run even where qpdf
    // is missing.
    if (!HaveQpdf())
        GTEST_SKIP() << "qpdf is not installed";
    PeerReaders peer(*m_Bytes);
    EXPECT_EQ(0, peer.QpdfCheck(nullptr, "user"));
    // The password opens the rest of the file. Getting the original text back shows that another
    // reader honours the identity marking and does not try to decrypt this stream.
    EXPECT_EQ(content, peer.QpdfObject(std::to_string(ids.contents.objNo), true, "user"));
}

} // namespace
