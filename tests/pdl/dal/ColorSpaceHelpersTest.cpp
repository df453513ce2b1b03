// The colour spaces that stand for the Device spaces (resources, catalog,
// fallback), the family tests, the nearest target space, colour models and
// paint-state equality.
#include "pdl/dal/ColorSpaceHelpers.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "DalTestSupport.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/colors/Stream_ICC_Profile.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/colors/ColorSpace.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace {

using namespace Testing;
// Builds small colour spaces in memory, passes them to the helper functions and compares what
// comes back. The lookup tests go through a resource dictionary, then the catalog, then a new
// Device space, and compare raw pointers to show that an accepted default is returned itself and
// not as a copy. The other tests look at one space, one enum value or one pair of paint states at
// a time. The catalog belongs to a document made anew for each test, so a default set in one test
// cannot reach another.
typedef ADP::ColorSpace::Type Family;
typedef ADP::Memory::SwapablePtr<ADP::ColorSpace> CS;
typedef ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> ResourcesPtr;

// Sets the family and nothing else, which is also how the tests get incomplete spaces, such as
// ICCBased without a profile.
CS Space(Family family) { return CS(new ADP::ColorSpace(family)); }

// The profile stream has no data; /N alone gives the number of components, so Icc(4) can stand for
// a CMYK profile.
CS Icc(std::uint8_t components)
{
    CS space = Space(Family::ICCBased);
    space->ICCStream = ADP::Memory::SwapablePtr<ADP::Stream_ICC_Profile>(new ADP::Stream_ICC_Profile());
    space->ICCStream->N = components;
    return space;
}

// The number of names is the number of components. The names may repeat, as only their count
// matters here.
CS DeviceN(std::size_t colorants)
{
    CS space = Space(Family::DeviceN);
    space->DeviceNParams.Names.assign(colorants, "Spot");
    return space;
}

// The base may be null, which the nearest-space test uses to provoke an error.
CS Indexed(const CS& base)
{
    CS space = Space(Family::Indexed);
    space->Base = base;
    return space;
}

// Owns the document whose core and catalog the lookups read.
class ColorSpaceHelpersTest : public DalTest {
protected:
    void SetUp() override
    {
        DalTest::SetUp();
        m_Doc = NewDocument();
    }
    void TearDown() override
    {
        // Released before the base class tears down, the reverse of the order in SetUp.
        m_Doc.reset();
        DalTest::TearDown();
    }
    Core& TheCore() { return *m_Doc->GetCore(); }
    // The reference points into m_Doc and is good only as long as that document lives.
    ADP::Dictionary_Catalog& Catalog() { return *m_Doc->GetCore()->Catalog.operator->(); }
    // Puts one space under the given key, spelled exactly as passed, so that a wrong spelling can
    // be tested too.
    static ResourcesPtr With(const char* key, const CS& space)
    {
        ResourcesPtr resources(new ADP::Dictionary_Resource());
        resources->ColorSpace().Entries[key] = space;
        return resources;
    }

    Document::Ptr m_Doc;
};

TEST_F(ColorSpaceHelpersTest, DefaultsComeFromResourcesThenCatalogThenDevice)
{
    // Nothing anywhere, or no resources: a new Device space.
    for (const ResourcesPtr& none : {ResourcesPtr(), ResourcesPtr(new ADP::Dictionary_Resource())}) {
        // Runs with a null pointer and with an empty dictionary, while the catalog has no defaults
        // yet.
        EXPECT_EQ(Family::DeviceGray, GetDeviceGrayCS(none, TheCore())->Family);
        EXPECT_EQ(Family::DeviceRGB, GetDeviceRGBCS(none, TheCore())->Family);
        EXPECT_EQ(Family::DeviceCMYK, GetDeviceCMYKCS(none, TheCore())->Family);
    }
    // An acceptable default of the resources is returned itself.
    const CS separation = Space(Family::Separation);
    // Separation has one component, which is what DefaultGray needs; in the same way CalRGB has
    // three and DeviceN(4) has four.
    EXPECT_EQ(separation.operator->(), GetDeviceGrayCS(With("DefaultGray", separation), TheCore()).operator->());
    const CS calRGB = Space(Family::CalRGB);
    EXPECT_EQ(calRGB.operator->(), GetDeviceRGBCS(With("DefaultRGB", calRGB), TheCore()).operator->());
    const CS four = DeviceN(4);
    EXPECT_EQ(four.operator->(), GetDeviceCMYKCS(With("DefaultCMYK", four), TheCore()).operator->());
    // Only the exact key counts.
    EXPECT_EQ(Family::DeviceRGB, GetDeviceRGBCS(With("DefaultRgb", calRGB), TheCore())->Family);

    // A Pattern in the resources is passed over for the catalog's CalGray.
    const CS calGray = Space(Family::CalGray);
    // Set only after the checks that expect DeviceGray from an empty catalog.
    Catalog().DefaultGray = calGray;
    EXPECT_EQ(calGray.operator->(),
              GetDeviceGrayCS(With("DefaultGray", Space(Family::Pattern)), TheCore()).operator->());
    // Null resources skip just the first step; the catalog is still asked.
    EXPECT_EQ(calGray.operator->(), GetDeviceGrayCS(ResourcesPtr(), TheCore()).operator->());
}

TEST_F(ColorSpaceHelpersTest, UnacceptableDefaultsArePassedOver)
{
    // Lab has three components, as RGB does, so its family rules it out, not its count. Indexed is
    // refused whatever its base. The other rows fail on the count: 3 against 4 for CMYK, 3 and 2
    // against 1 for gray, 1 against 3 for RGB.
    const struct {
        const char* key;
        CS space;
        Family fallback;
    } cases[] = {
        {"DefaultRGB", Space(Family::Lab), Family::DeviceRGB},
        {"DefaultRGB", Indexed(Space(Family::DeviceRGB)), Family::DeviceRGB},
        {"DefaultCMYK", Icc(3), Family::DeviceCMYK},
        {"DefaultGray", Icc(3), Family::DeviceGray},
        {"DefaultGray", DeviceN(2), Family::DeviceGray},
        {"DefaultRGB", Space(Family::DeviceGray), Family::DeviceRGB},
    };
    for (const auto& c : cases) {
        const ResourcesPtr resources = With(c.key, c.space);
        CS found;
        // The expected fallback also selects the function to call, so each row has to pair its key
        // with the matching Device family.
        if (c.fallback == Family::DeviceGray)
            found = GetDeviceGrayCS(resources, TheCore());
        else if (c.fallback == Family::DeviceRGB)
            found = GetDeviceRGBCS(resources, TheCore());
        else
            found = GetDeviceCMYKCS(resources, TheCore());
        // The message names the key and the family offered, as the rows share one check.
        EXPECT_EQ(c.fallback, found->Family) << c.key << " " << static_cast<int>(c.space->Family);
    }
    // An accepted ICCBased space with the right count; the catalog's unfit
    // default falls through to the Device space.
    const CS icc = Icc(4);
    // The same kind of space as in the refused rows, but with four components for CMYK.
    EXPECT_EQ(icc.operator->(), GetDeviceCMYKCS(With("DefaultCMYK", icc), TheCore()).operator->());
    // The catalog's default has to pass the same test as one from the resources.
    Catalog().DefaultRGB = Space(Family::Lab);
    EXPECT_EQ(Family::DeviceRGB, GetDeviceRGBCS(ResourcesPtr(), TheCore())->Family);
    // Counting fails for an ICCBased space without its profile: passed on.
    EXPECT_NE("", LastCode([&] { GetDeviceRGBCS(With("DefaultRGB", Space(Family::ICCBased)), TheCore()); }));
}

TEST_F(ColorSpaceHelpersTest, FamilyTestsAndNearestTargetSpace)
{
    // Exact is true for the Device families and for Indexed over one of them. Indexed takes both
    // the match and the flag from its base: over CalGray it gives Gray18, not exact. An ICCBased
    // space goes to SRGB even with four components, so its count does not choose CMYK.
    const struct {
        CS space;
        bool device, special;
        ColorSpace match;
        bool exact;
    } cases[] = {
        {Space(Family::DeviceGray), true, false, ColorSpace::Gray18, true},
        {Space(Family::DeviceRGB), true, false, ColorSpace::SRGB, true},
        {Space(Family::DeviceCMYK), true, false, ColorSpace::CMYK, true},
        {Space(Family::CalGray), false, false, ColorSpace::Gray18, false},
        {Space(Family::CalRGB), false, false, ColorSpace::SRGB, false},
        {Space(Family::Lab), false, false, ColorSpace::SRGB, false},
        {Icc(4), false, false, ColorSpace::SRGB, false},
        {Indexed(Space(Family::DeviceRGB)), false, true, ColorSpace::SRGB, true},
        {Indexed(Space(Family::CalGray)), false, true, ColorSpace::Gray18, false},
        {Space(Family::Separation), false, true, ColorSpace::SRGB, false},
        {DeviceN(2), false, true, ColorSpace::SRGB, false},
    };
    for (const auto& c : cases) {
        const int family = static_cast<int>(c.space->Family);
        EXPECT_EQ(c.device, IsDeviceColorSpace(c.space)) << family;
        EXPECT_EQ(c.special, IsSpecialColorSpace(c.space)) << family;
        // No row expects AppleRGB, so a call that left the output unset would fail the comparison.
        ColorSpace match = ColorSpace::AppleRGB;
        EXPECT_EQ(c.exact, GetBestCSMatch(c.space, match)) << family;
        EXPECT_EQ(c.match, match) << family;
    }
    // Pattern is kept out of the table because it has family answers but no target space:
    // GetBestCSMatch throws for it.
    const CS pattern = Space(Family::Pattern);
    EXPECT_FALSE(IsDeviceColorSpace(pattern));
    EXPECT_TRUE(IsSpecialColorSpace(pattern));
    ColorSpace kept = ColorSpace::AppleRGB;
    EXPECT_EQ(Code(ERR_OBJ_NOT_SUPPORTED_OPERATION), LastCode([&] { GetBestCSMatch(pattern, kept); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { GetBestCSMatch(Indexed(CS()), kept); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { GetBestCSMatch(CS(), kept); }));
    // The three failed calls above shared this variable, and none of them wrote to it.
    EXPECT_EQ(ColorSpace::AppleRGB, kept);
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([] { IsDeviceColorSpace(CS()); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([] { IsSpecialColorSpace(CS()); }));
}

TEST_F(ColorSpaceHelpersTest, ColorModels)
{
    // Two gray and two RGB spaces share a model, so the model alone does not tell which space it
    // came from.
    EXPECT_EQ(ColorModel::Gray, GetColorModel(ColorSpace::Gray18));
    EXPECT_EQ(ColorModel::Gray, GetColorModel(ColorSpace::Gray22));
    EXPECT_EQ(ColorModel::RGB, GetColorModel(ColorSpace::SRGB));
    EXPECT_EQ(ColorModel::RGB, GetColorModel(ColorSpace::AppleRGB));
    EXPECT_EQ(ColorModel::CMYK, GetColorModel(ColorSpace::CMYK));
    // Values without a model are reported as an error and do not fall back to a default model.
    for (int bad : {0, 7})
        EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([=] { GetColorModel(static_cast<ColorSpace>(bad)); }));
}

TEST_F(ColorSpaceHelpersTest, PaintStates)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // With painting off on both sides the colours are not compared, so even lists of different
    // length are equal.
    EXPECT_TRUE(IsEqualModeAndColor(false, {1, 0, 0}, false, {}));
    EXPECT_TRUE(IsEqualModeAndColor(true, {}, true, {}));
    // The length is part of the comparison: a shared first component is not enough.
    EXPECT_FALSE(IsEqualModeAndColor(true, {0.5}, true, {0.5, 0.5}));
    EXPECT_FALSE(IsEqualModeAndColor(true, {0.5}, false, {0.5}));
    EXPECT_TRUE(IsEqualModeAndColor(true, {0.25, 1}, true, {0.25, 1}));
    // NaN does not equal itself, so a state that contains one is treated as changed even against
    // the same state.
    EXPECT_FALSE(IsEqualModeAndColor(true, {nan}, true, {nan}));

    // FillMode::None plays the part of false in the overload above: the colours are then ignored.
    EXPECT_TRUE(IsEqualModeAndColor(FillMode::None, {1}, FillMode::None, {0, 0, 0}));
    // The two fill rules are different states even when the colour is the same.
    EXPECT_FALSE(IsEqualModeAndColor(FillMode::NonZero, {1}, FillMode::EvenOdd, {1}));
    EXPECT_TRUE(IsEqualModeAndColor(FillMode::EvenOdd, {0, 1}, FillMode::EvenOdd, {0, 1}));
    EXPECT_FALSE(IsEqualModeAndColor(FillMode::NonZero, {0, 1}, FillMode::NonZero, {0, 0.5}));
    EXPECT_FALSE(IsEqualModeAndColor(FillMode::NonZero, {nan}, FillMode::NonZero, {nan}));
}

} // namespace
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
