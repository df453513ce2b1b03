// Two-way name and integer tables.
#include "pdl/adp/Bimap.h"
#include "pdl/adp/TypedValuesSupport.h"
#include "pdl/cos/CharClasses.h"

using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;

namespace {

// Checks a table of pairs that can be searched from either side. The argument's type picks the
// direction of Map, so each table here pairs two distinct types. LastCode turns a thrown error
// into its code, which the tests compare.
enum class Style { Square = 1, Circle = 2, Diamond = 3 };
enum class Quadding { Left = 0, Centre = 1, Right = 2 };

COS::NameString N(const char* text) { return COS::NameConvert(text); }

} // namespace

TEST(Bimap, MapsBothWaysAndReportsUnknownEntries)
{
    const Bimap<COS::NameString, Style> styles = {{N("Square"), Style::Square}, {N("Circle"), Style::Circle}};
    EXPECT_EQ(styles.Map(N("Circle")), Style::Circle);
    EXPECT_EQ(COS::NameConvert(styles.Map(Style::Square)), "Square");
    // A name has to match whole and in case; a prefix, a longer name and the empty name are
    // unknown too.
    for (const char* unknown : {"circle", "Circ", "Circles", ""})
        EXPECT_EQ(LastCode([&] { styles.Map(N(unknown)); }), "PDL::ERR_OBJECT_NOT_FOUND") << unknown;
    EXPECT_EQ(LastCode([&] { styles.Map(Style::Diamond); }), "PDL::ERR_OBJECT_NOT_FOUND");

    const Bimap<long long, Quadding> quadding = {{0, Quadding::Left}, {1, Quadding::Centre}, {2, Quadding::Right}};
    EXPECT_EQ(quadding.Map(2LL), Quadding::Right);
    EXPECT_EQ(quadding.Map(Quadding::Centre), 1);
    EXPECT_EQ(LastCode([&] { quadding.Map(3LL); }), "PDL::ERR_OBJECT_NOT_FOUND");
    EXPECT_EQ(LastCode([&] { quadding.Map(-1LL); }), "PDL::ERR_OBJECT_NOT_FOUND");

    const Bimap<long long, Quadding> empty = {};
    EXPECT_EQ(LastCode([&] { empty.Map(0LL); }), "PDL::ERR_OBJECT_NOT_FOUND");
}

TEST(Bimap, RefusesRepeatedKeysAndValues)
{
    typedef Bimap<COS::NameString, Style> Table;
    // The name A comes with two values, so a lookup by name would have two answers; building the
    // table throws.
    EXPECT_EQ(LastCode([] { Table({{N("A"), Style::Square}, {N("B"), Style::Circle}, {N("A"), Style::Diamond}}); }),
              "PDL::ERR_WRONG_PARAM");
    // Here the names differ but Square repeats, which would leave Map(Style::Square) with two
    // names.
    EXPECT_EQ(LastCode([] { Table({{N("A"), Style::Square}, {N("B"), Style::Circle}, {N("C"), Style::Square}}); }),
              "PDL::ERR_WRONG_PARAM");
}
