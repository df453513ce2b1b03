// Value writers and handle serialization.
#include <limits>
#include <string>
#include <vector>

#include "pdl/adp/Values.h"
#include "pdl/adp/coding/Writers.h"
#include "pdl/adp/TypedValuesSupport.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;

namespace {
// Adds nothing to its base; the class exists so that these tests run under their own suite name.
class Writers : public TypedValuesTest {};
} // namespace

TEST_F(Writers, ScalarsAreWrittenAsTheirText)
{
    // The char types must reach the integer writer as numbers: -1 and 255 are written as digits,
    // not as single characters.
    EXPECT_EQ(Text(ADP::MakeInteger(static_cast<signed char>(-1))), "-1");
    EXPECT_EQ(Text(ADP::MakeInteger(static_cast<unsigned char>(255))), "255");
    // The largest 32-bit unsigned value would turn into -1 if it passed through a signed 32-bit
    // integer on its way.
    EXPECT_EQ(Text(ADP::MakeInteger(4294967295u)), "4294967295");
    EXPECT_EQ(Text(ADP::MakeInteger(std::numeric_limits<long long>::min())), "-9223372036854775808");
    // The largest signed 64-bit value is the last one an unsigned argument may hold; the next one
    // up is refused below.
    EXPECT_EQ(Text(ADP::MakeInteger(9223372036854775807ull)), "9223372036854775807");
    // Above the signed range the value would be written negative.
    EXPECT_EQ(LastCode([] { ADP::MakeInteger(9223372036854775808ull); }), "PDL::ERR_OUT_OF_RANGE");
    EXPECT_EQ(Text(ADP::MakeDouble(2.0)), "2");
    EXPECT_EQ(Text(ADP::MakeDouble(2.5)), "2.5");
    // Widening 0.1f to double gives 0.10000000149..., and the text keeps ten decimals of it, so
    // the float's rounding error shows up as 0.1000000015.
    EXPECT_EQ(Text(ADP::MakeDouble(0.1f)), "0.1000000015");
    EXPECT_EQ(Text(ADP::MakeBoolean(false)), "false");
    // The explicit length of 3 carries the zero byte into the string; built from the bare literal,
    // it would end after "a". The text is compared directly, since its bytes must stay as given.
    EXPECT_EQ(ADP::MakeString(std::string("a\0\xE9", 3))->text, std::string("a\0\xE9", 3));
    EXPECT_EQ(ADP::MakeString(ADP::ASCIIConvert("ab"))->type, COS::Object::String);
    EXPECT_EQ(Text(ADP::MakeName(std::string())), "/");
    EXPECT_EQ(ADP::MakeName(COS::NameConvert("A B"))->text, "A B");
    // A zero byte is refused in a name although a string takes it, as the check on MakeString
    // shows.
    EXPECT_EQ(LastCode([] { ADP::MakeName(std::string("a\0b", 3)); }), "PDL::ERR_WRONG_PARAM");
    EXPECT_EQ(ADP::MakeNullObject()->type, COS::Object::Null);
}

TEST_F(Writers, EmptySequencesWriteNoObject)
{
    // An empty sequence gives a null handle, not "[]", so a caller must test the result before
    // using it. A null pointer with a count of zero is treated in the same way.
    EXPECT_FALSE(ADP::MakeArrayOfInteger(std::vector<int>()));
    EXPECT_FALSE(ADP::MakeArrayOfInteger(static_cast<const int*>(nullptr), 0));
    EXPECT_FALSE(ADP::MakeArrayOfBoolean(std::vector<bool>()));
    EXPECT_FALSE(ADP::MakeArrayOfString(std::vector<std::string>()));

    EXPECT_EQ(Text(ADP::MakeArrayOfInteger(std::vector<short>{-1, 2})), "[-1 2]");
    const unsigned long long wide[] = {0, 7};
    EXPECT_EQ(Text(ADP::MakeArrayOfInteger(wide, 2)), "[0 7]");
    const float reals[] = {0.5f, 1};
    EXPECT_EQ(Text(ADP::MakeArrayOfDouble(reals, 2)), "[0.5 1]");
    EXPECT_EQ(Text(ADP::MakeArrayOfDouble(std::vector<double>{2.25})), "[2.25]");
    EXPECT_EQ(Text(ADP::MakeArrayOfBoolean(std::vector<bool>{true, false, true})), "[true false true]");
    const unsigned char bytes[] = {0, 2, 1};
    EXPECT_EQ(Text(ADP::MakeArrayOfBoolean(reinterpret_cast<const bool*>(bytes), 3)), "[false true true]");
    EXPECT_EQ(Text(ADP::MakeArrayOfName(std::vector<std::string>{"A", "B"})), "[/A /B]");
    const std::string strings[] = {"a", "b"};
    EXPECT_EQ(Text(ADP::MakeArrayOfString(strings, 2)), "[(a) (b)]");
    // One bad element fails the whole call: "A" is valid, but no array holding only the valid
    // names comes back.
    EXPECT_EQ(LastCode([] { ADP::MakeArrayOfName(std::vector<std::string>{"A", std::string("\0", 1)}); }),
              "PDL::ERR_WRONG_PARAM");
}

TEST_F(Writers, HandlesAreWrittenAsReferencesDirectObjectsOrNothing)
{
    // The three states a handle can have: no object, an object held directly, and a reference into
    // the document that has not been loaded yet.
    const ADP::Memory::SwapablePtr<ADP::Number> empty;
    const ADP::Memory::SwapablePtr<ADP::Number> direct(new ADP::Number(2.5));
    const ADP::Memory::SwapablePtr<ADP::Number> indirect(Doc().GetObjectPtr(Obj("6 0 R")));
    EXPECT_EQ(Text(ADP::Serialize(empty)), "null");
    EXPECT_EQ(Text(ADP::Serialize(direct)), "2.5");
    EXPECT_EQ(Text(ADP::Serialize(indirect)), "6 0 R");
    EXPECT_FALSE(indirect.GetRef()->m_Object); // neither loaded nor serialized

    COS::Object dictionary;
    dictionary.MakeDictionary();
    // A and B start with values so that the calls below can show an entry left alone and an entry
    // replaced; C starts absent to show one added.
    dictionary.dictionary.Set("A", ADP::MakeInteger(1));
    dictionary.dictionary.Set("B", ADP::MakeInteger(2));
    ADP::Serialize(dictionary, "A", empty); // an empty handle leaves the entry
    ADP::Serialize(dictionary, "B", indirect); // replaced in place
    ADP::Serialize(dictionary, "C", direct); // appended
    EXPECT_EQ(Text(dictionary), Canon("<< /A 1 /B 6 0 R /C 2.5 >>"));
}
