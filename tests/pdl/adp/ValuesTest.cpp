// The base classes and the simple value classes: kinds accepted, Create for
// direct values and references, what each writes back.
#include <limits>
#include <string>

#include "pdl/adp/Bases.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Stub.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/adp/TypedValuesSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Memory::SwapablePtr;

namespace {

// Adds nothing to its base but a suite name. The base opens a fresh document over TargetFile() for
// each test, so the numbers 5 to 16 in the PDF text below are the objects of TargetObject, and 99
// is in no file.
class Values : public TypedValuesTest {};

std::vector<COS::NameString> FileSpecTypes()
{
    // The order matters: the constructor accepts all three, but the first is what gets written, so
    // putting another name in front would change the expected /Filespec of the test below.
    return {COS::NameConvert("Filespec"), COS::NameConvert("F"), COS::NameConvert("FileSpec")};
}

} // namespace

TEST_F(Values, BasesCheckTheKindAndKeepWhatTheyDoNotModel)
{
    // An absent object counts as a wrong parameter, an object of the wrong kind as a syntax error.
    // The rectangle departs from this: a dictionary in place of its array is a wrong parameter
    // too.
    EXPECT_EQ(LastCode([&] { ADP::DictionaryBase(Doc(), COS::ConstObjectPtr()); }), "PDL::ERR_WRONG_PARAM");
    EXPECT_EQ(LastCode([&] { ADP::DictionaryBase(Doc(), Obj("14 0 R")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { ADP::Rectangle(Doc(), Obj("<< >>")); }), "PDL::ERR_WRONG_PARAM");
    EXPECT_EQ(LastCode([&] { ADP::String(Doc(), Obj("/N")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { ADP::StreamBase(Doc(), Obj("<< >>")); }), "PDL::ERR_PDF_SYNTAX");

    // An accepted-name list: any of them is taken and the first written back;
    // the entries the class does not model come back unchanged after /Type.
    const ADP::DictionaryBase fileSpec(Doc(), Obj("<< /PieceInfo << /A 1 >> /Type /F /AF [7 0 R] >>"),
                                       FileSpecTypes(), true);
    EXPECT_EQ(Text(fileSpec.SaveSerialize()), Canon("<< /Type /Filespec /PieceInfo << /A 1 >> /AF [7 0 R] >>"));
    // The last argument tells whether /Type may be missing: with true an empty dictionary passes,
    // with false it is damaged. A /Type that is present but not in the list fails even with true.
    EXPECT_NO_THROW(ADP::DictionaryBase(Doc(), Obj("<< >>"), FileSpecTypes(), true));
    EXPECT_EQ(LastCode([&] { ADP::DictionaryBase(Doc(), Obj("<< >>"), FileSpecTypes(), false); }),
              "PDL::ERR_PDF_OBJECT_DAMAGED");
    EXPECT_EQ(LastCode([&] { ADP::DictionaryBase(Doc(), Obj("<< /Type /Font >>"), FileSpecTypes(), true); }),
              "PDL::ERR_PDF_SYNTAX");
    // Without a list /Type is an entry like any other.
    EXPECT_EQ(Text(ADP::DictionaryBase(Doc(), Obj("<< /X 1 /Type /T >>")).SaveSerialize()),
              Canon("<< /X 1 /Type /T >>"));
    // Built without a document or source object, so /Type comes from the list alone.
    EXPECT_EQ(Text(ADP::DictionaryBase(FileSpecTypes(), true).SaveSerialize()), Canon("<< /Type /Filespec >>"));
}

TEST_F(Values, StreamsKeepTheirEntriesAndDecodeTheirDataOnlyWhenRead)
{
    COS::ObjectPtr stream(new COS::Object());
    stream->MakeStream("6869>");
    stream->dictionary.Set("Filter", ADP::MakeName(std::string("ASCIIHexDecode")));
    // The 5 counts the encoded bytes "6869>". Neither expected text below has a /Length, so the
    // typed stream must drop it rather than pass on a count that decoding makes wrong.
    stream->dictionary.Set("Length", ADP::MakeInteger(5));
    stream->dictionary.Set("Metadata", COS::ObjectPtr(new COS::Object(COS::ObjID(7, 0))));
    ADP::Stream untouched(Doc(), stream);
    // Never read: written back as it came, still encoded.
    EXPECT_EQ(Text(untouched.SaveSerialize()), "<< /Metadata 7 0 R /Filter /ASCIIHexDecode >> stream(6869>)");

    // A second typed stream over the same source, because reading the data changes how a stream is
    // written and the first one has to stay unread.
    ADP::Stream read(Doc(), stream);
    EXPECT_EQ(read.m_Data.Get(), "hi");
    // Get has decoded 68 69 to "hi", and from then on the decoded data is written. /Filter has to
    // go with the old data, or a reader would try to decode "hi" again.
    EXPECT_EQ(Text(read.SaveSerialize()), "<< /Metadata 7 0 R >> stream(hi)");

    ADP::TextStream text(Doc(), Doc().GetCOSObject(COS::ObjID(kStream, 0), true));
    EXPECT_EQ(text.m_Text, u"data");
    text.m_Text = u"\u20AC";
    // Text copies stream data raw, so the byte A0 is expected itself and not the four characters
    // \xA0 that it would print inside a string.
    EXPECT_EQ(Text(text.SaveSerialize()), "<< >> stream(\xA0)"); // the euro sign in PDFDocEncoding
}

TEST_F(Values, CreateGivesEmptyHandlesForOtherKindsAndLazyHandlesForReferences)
{
    // Where the constructors throw for another kind, Create returns an empty handle. A direct
    // value such as /N is checked even with resolve false; for a reference the flag decides
    // whether the target is checked now.
    EXPECT_TRUE(ADP::Integer::Create(Doc(), COS::ConstObjectPtr(), true).IsEmpty());
    EXPECT_TRUE(ADP::Integer::Create(Doc(), Obj("null"), true).IsEmpty());
    EXPECT_TRUE(ADP::Integer::Create(Doc(), Obj("/N"), false).IsEmpty());
    EXPECT_TRUE(ADP::Integer::Create(Doc(), Obj("7 0 R"), true).IsEmpty()); // a string
    EXPECT_TRUE(ADP::Integer::Create(Doc(), Obj("99 0 R"), true).IsEmpty()); // unreadable
    EXPECT_FALSE(ADP::Integer::Create(Doc(), Obj("5 0 R"), true).IsEmpty());

    // Not resolved: a handle whatever the target, and the error comes at the
    // first access.
    SwapablePtr<ADP::Integer> lazy = ADP::Integer::Create(Doc(), Obj("7 0 R"), false);
    ASSERT_FALSE(lazy.IsEmpty());
    EXPECT_TRUE(lazy.IsIndirect());
    // Has to come before the first use of ->, which loads the target: until then the handle knows
    // the reference but holds no object.
    EXPECT_FALSE(lazy.GetRef()->m_Object);
    EXPECT_EQ(LastCode([&] { (void)lazy->m_Value; }), "PDL::ERR_PDF_SYNTAX");
    // Repeated on purpose: a failed load must not leave a half-made object behind that a second
    // access would take as loaded.
    EXPECT_EQ(LastCode([&] { (void)lazy->m_Value; }), "PDL::ERR_PDF_SYNTAX");

    const SwapablePtr<ADP::Integer> number = ADP::Integer::Create(Doc(), Obj("5 0 R"), false);
    EXPECT_EQ(number->m_Value, 42);
    EXPECT_EQ(ADP::Boolean::Create(Doc(), Obj("11 0 R"), false)->m_Value, true);
    EXPECT_EQ(ADP::Name::Create(Doc(), Obj("8 0 R"), true)->m_Value, "Name");
    EXPECT_EQ(ADP::String::Create(Doc(), Obj("7 0 R"), true)->m_Value, "text");
    EXPECT_EQ(ADP::Stream::Create(Doc(), Obj("14 0 R"), true)->m_Data.Get(), "data");
    EXPECT_TRUE(ADP::Stream::Create(Doc(), Obj("<< >>"), true).IsEmpty());

    // String and ByteString are distinct classes: each reads the object.
    const SwapablePtr<ADP::String> string = ADP::String::Create(Doc(), Obj("7 0 R"), false);
    SwapablePtr<ADP::ByteString> bytes = ADP::ByteString::Create(Doc(), Obj("7 0 R"), false);
    // Object 7 is loaded as a String first, so the next line would fail if the ByteString handle
    // were given that already loaded object of another class.
    EXPECT_EQ(string->m_Value, "text");
    EXPECT_EQ(bytes->m_Value, "text");
}

TEST_F(Values, NumbersKeepTheirKind)
{
    struct Case {
        std::string text;
        bool real;
        double asDouble;
        long long asInt;
        std::string written;
    };
    // asInt cuts towards zero instead of rounding or flooring: 2.9 gives 2, -2.9 gives -2 and -0.5
    // gives 0. The written form is normalized, so "-.5" gains its zero and "5.0" loses its
    // fraction.
    const Case cases[] = {
        {"5", false, 5, 5, "5"},       {"5.0", true, 5, 5, "5"},   {"-.5", true, -0.5, 0, "-0.5"},
        {"2.9", true, 2.9, 2, "2.9"}, {"-2.9", true, -2.9, -2, "-2.9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ADP::Number number(Doc(), Obj(c.text));
        EXPECT_EQ(number.m_IsReal, c.real);
        EXPECT_EQ(number.GetAsDouble(), c.asDouble);
        EXPECT_EQ(number.GetAsInt(), c.asInt);
        EXPECT_EQ(Text(number.SaveSerialize()), c.written);
    }
    // A whole real is written without its point and reads back an integer.
    ADP::Number two(2.0);
    EXPECT_TRUE(two.m_IsReal);
    EXPECT_FALSE(ADP::Number(Doc(), two.SaveSerialize()).m_IsReal);
    // The kind follows the type of the argument, so an unsigned value turns the real into an
    // integer.
    two.SetValue(7u);
    EXPECT_FALSE(two.m_IsReal);
    // Integers keep their 64 bits, so 2^64 - 1 comes back as -1. A real out of range is clamped
    // instead: 1e300 gives the largest signed value.
    EXPECT_EQ(ADP::Number(std::numeric_limits<unsigned long long>::max()).GetAsInt(), -1);
    EXPECT_EQ(ADP::Number(1e300).GetAsInt(), std::numeric_limits<std::int64_t>::max());
    const ADP::Number copy = ADP::Number(2.5);
    EXPECT_TRUE(copy.m_IsReal);
    EXPECT_EQ(copy.GetSwappingPriority(), ADP::Memory::Swapable::SwappingPriority::Low);

    // Integer takes a real as well and cuts its fraction, but no other kind passes here.
    EXPECT_EQ(ADP::Integer(Doc(), Obj("12.5")).m_Value, 12);
    EXPECT_EQ(LastCode([&] { ADP::Integer(Doc(), Obj("/N")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { ADP::Number(Doc(), Obj("(1)")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { ADP::Boolean(Doc(), Obj("1")); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(LastCode([&] { ADP::Name(Doc(), Obj("(N)")); }), "PDL::ERR_PDF_SYNTAX");
    // The length 3 is passed because a string made from the literal alone would end at the zero
    // byte. A name holding that byte cannot be written.
    EXPECT_EQ(LastCode([] { ADP::Name(std::string("a\0b", 3)).SaveSerialize(); }), "PDL::ERR_WRONG_PARAM");
}

TEST_F(Values, TextStringsDecodeAndEncode)
{
    // Written back as read while unchanged, whatever the decoder made of
    // the bytes; encoded once changed.
    ADP::TextString utf16(Doc(), Obj("<FEFF0041>"));
    EXPECT_EQ(utf16.m_Value, u"A");
    EXPECT_EQ(Text(utf16.SaveSerialize()), "(\\xFE\\xFF\\x00A)");
    utf16.m_Value = u"B";
    // After the change the text is encoded anew, and "B" fits one byte, so the UTF-16 mark is
    // gone.
    EXPECT_EQ(Text(utf16.SaveSerialize()), "(B)");
    // The comparison is on bytes, not on decoded text, so a round trip through the decoder that
    // lost or replaced one of them would fail here.
    for (const char* kept : {"<EFBBBF41>", "<FFFE4100>", "<417F9FAD00>", "<FEFF001B656E5553001B0041>"}) {
        const ADP::TextString read(Doc(), Obj(kept));
        EXPECT_EQ(Text(read.SaveSerialize()), Text(Obj(kept))) << kept;
    }
    ADP::TextString wide;
    wide.m_Value = u"\u4E2D";
    // U+4E2D is the bytes 4E 2D, which Text prints as the characters "N-" after the mark.
    EXPECT_EQ(Text(wide.SaveSerialize()), "(\\xFE\\xFFN-)");
    // Odd UTF-16 fails in the parsing constructor, and so in Create.
    EXPECT_EQ(LastCode([&] { ADP::TextString::Create(Doc(), Obj("<FEFF00>"), false); }), "PDL::ERR_PDF_SYNTAX");

    ADP::TextString text;
    text.m_Value = u"old";
    // Fill reads into an existing string. With the last argument false, an unfit object gives
    // false and leaves "old" in place; with true it throws.
    EXPECT_FALSE(text.Fill(Doc(), Obj("1"), false));
    EXPECT_EQ(text.m_Value, u"old");
    EXPECT_EQ(LastCode([&] { text.Fill(Doc(), Obj("1"), true); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_TRUE(text.Fill(Doc(), Obj("7 0 R"), false));
    EXPECT_EQ(text.m_Value, u"text");
    // References are followed in both modes. Object 5 is a number and fails by its kind, while the
    // missing 99 keeps its own error code.
    EXPECT_FALSE(text.Fill(Doc(), Obj("5 0 R"), false));
    EXPECT_EQ(LastCode([&] { text.Fill(Doc(), Obj("5 0 R"), true); }), "PDL::ERR_PDF_SYNTAX");
    EXPECT_FALSE(text.Fill(Doc(), Obj("99 0 R"), false));
    EXPECT_EQ(LastCode([&] { text.Fill(Doc(), Obj("99 0 R"), true); }), "PDL::ERR_OBJECT_NOT_FOUND");
}

TEST_F(Values, StubsKeepAnyObject)
{
    // The nested reference and the null entry check that a stub neither follows nor cleans up what
    // it holds.
    const COS::ConstObjectPtr dictionary = Obj("<< /A [1 (b) 3 0 R] /B << /C null >> >>");
    const SwapablePtr<ADP::Stub> stub = ADP::Stub::Create(Doc(), dictionary, false);
    EXPECT_EQ(Text(stub->SaveSerialize()), Text(dictionary));
    EXPECT_NE(stub->m_Object.get(), dictionary.get()); // a copy

    // A reference is taken unread, whatever resolve says.
    const SwapablePtr<ADP::Stub> lazy = ADP::Stub::Create(Doc(), Obj("99 0 R"), true);
    ASSERT_FALSE(lazy.IsEmpty());
    EXPECT_TRUE(lazy.IsIndirect());
    EXPECT_TRUE(ADP::Stub::Create(Doc(), COS::ConstObjectPtr(), true).IsEmpty());
    // A stub made without an object has nothing to write, which is an error rather than a null.
    EXPECT_EQ(LastCode([] { ADP::Stub().SaveSerialize(); }), "PDL::ERR_INCONSISTENCY");
}
