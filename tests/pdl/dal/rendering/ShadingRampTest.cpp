// The colour ramp of axial and radial shadings: the parameter of each entry
// with a leading run, the reversal, the transparent ends, the Domain, and
// the functions it refuses.
#include <gtest/gtest.h>

#include <functional>

#include "pdl/adp/graphics/Shading.h"
#include "pdl/dal/rendering/ShadingRamp.h"
#include "pdl/dal/rendering/ShadingTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

using DAL::Testing::Code;

const double kTransparent = -1;

class ShadingRamps : public ShadingTest {
protected:
    // The shading /S of a page whose resources hold `shading` (and object 10,
    // the saw-tooth, with `objects`).
    ADP::ShadingPtr Shading(const std::string& shading, const std::vector<std::pair<int, std::string> >& objects = {})
    {
        std::vector<std::pair<int, std::string> > all = {{10, SawFunction()}};
        all.insert(all.end(), objects.begin(), objects.end());
        OpenPage("", "<< /Shading << /S " + shading + " >> >>", all);
        return PageResources()->Shading().Entries.at("S");
    }
    void Fill(const ADP::ShadingPtr& shading, ColorSpace target, bool extendFirst, bool extendLast, double lead,
              bool reverse, RampBytes& ramp)
    {
        FillRampBytes(TheCore(), shading->ColorSpace, target, ShadingFunction(shading->Function, shading->FunctionArray),
                      shading->Domain, extendFirst, extendLast, lead, reverse, ramp);
    }
    static std::string FillCode(const std::function<void()>& fill)
    {
        try {
            fill();
        } catch (const CEL::Errors& errors) {
            return errors.front().GetCode();
        }
        return std::string();
    }
};

TEST_F(ShadingRamps, EntriesLeadingRunReversalAndEnds)
{
    const ADP::ShadingPtr shading = Shading(Axial("0 0 1 0"));
    const struct {
        double lead;
        bool extendFirst, extendLast, reverse;
        // Entries and the parameter each holds (kTransparent: the
        // transparent entry).
        std::vector<std::pair<int, double> > entries;
    } cases[] = {
        {0, false, false, false, {{0, kTransparent}, {1, 1 / 1024.0}, {1022, 1022 / 1024.0}, {1023, kTransparent}}},
        {0, true, true, false, {{0, 0}, {512, 0.5}, {1023, 1023 / 1024.0}}},
        {0, true, true, true, {{0, 1023 / 1024.0}, {1023, 0}}},
        {0.25, true, true, false,
         {{0, kTransparent}, {1, 0}, {256, 0}, {257, 1 / 768.0}, {1023, 767 / 768.0}}},
        {0.25, true, false, false, {{1023, kTransparent}}},
        {0.25, true, true, true,
         {{0, kTransparent}, {1, 767 / 768.0}, {256, 767 / 768.0}, {300, 723 / 768.0}, {1023, 0}}},
        // Without the first extension there is no leading run: the
        // parameters run past 1.
        {0.25, false, true, false, {{0, 0}, {600, 600 / 768.0}}},
        {1, true, false, false, {{0, kTransparent}, {1, 0}, {1022, 0}, {1023, kTransparent}}},
        // A lead outside [0, 1] is clamped.
        {2.5, true, true, false, {{0, kTransparent}, {1, 0}, {1023, 0}}},
        {-3, false, false, false, {{0, kTransparent}, {5, 5 / 1024.0}}},
    };
    for (const auto& c : cases) {
        RampBytes ramp;
        Fill(shading, ColorSpace::Gray18, c.extendFirst, c.extendLast, c.lead, c.reverse, ramp);
        for (const auto& entry : c.entries) {
            const std::uint8_t* e = ramp[entry.first];
            const std::vector<int> got(e, e + 5), want = entry.second == kTransparent
                                                             ? std::vector<int>{255, 255, 255, 255, 0}
                                                             : std::vector<int>{SawByte(entry.second), 0, 0, 0, 255};
            EXPECT_EQ(want, got) << "lead " << c.lead << " entry " << entry.first << " reverse " << c.reverse;
        }
    }
}

TEST_F(ShadingRamps, DomainAndTargets)
{
    // The parameter is mapped onto the Domain before the function runs.
    RampBytes ramp;
    Fill(Shading(Axial("0 0 1 0", "/Domain [0.5 1]", Ramp("0", "1"))), ColorSpace::Gray18, true, true, 0, false, ramp);
    EXPECT_EQ(128, ramp[0][0]);
    EXPECT_EQ(255, ramp[1023][0]);
    // Components out of range are clamped, not wrapped; RGB and CMYK fill
    // their components in order.
    Fill(Shading(Axial("0 0 1 0", "", Ramp("-0.5 0.5 1.5", "-0.5 0.5 1.5"), "/DeviceRGB")), ColorSpace::SRGB, true,
         true, 0, false, ramp);
    EXPECT_EQ((std::vector<int>{0, 128, 255, 0, 255}), std::vector<int>(ramp[7], ramp[7] + 5));
    Fill(Shading(Axial("0 0 1 0", "", Ramp("0.2 0.4 0.6 0.8", "0.2 0.4 0.6 0.8"), "/DeviceCMYK")), ColorSpace::CMYK,
         true, true, 0, false, ramp);
    EXPECT_EQ((std::vector<int>{51, 102, 153, 204, 255}), std::vector<int>(ramp[7], ramp[7] + 5));
}

TEST_F(ShadingRamps, RefusedFunctions)
{
    const std::string two = Ramp("0 0", "1 1");
    const struct {
        std::string shading;
        std::string code;
    } cases[] = {
        // An array of three for RGB whose second function has two outputs.
        {Axial("0 0 1 0", "", "[" + Ramp("0", "1") + " " + two + " " + Ramp("0", "1") + "]", "/DeviceRGB"),
         Code(ERR_SMALL_BUFFER)},
        // Fewer functions than components.
        {Axial("0 0 1 0", "", "[" + Ramp("0", "1") + " " + Ramp("0", "1") + "]", "/DeviceRGB"), Code(ERR_PDF_SYNTAX)},
        // Fewer outputs than components, more outputs, two inputs.
        {Axial("0 0 1 0", "", Ramp("0", "1"), "/DeviceRGB"), Code(ERR_PDF_SYNTAX)},
        {Axial("0 0 1 0", "", two), Code(ERR_SMALL_BUFFER)},
        {Axial("0 0 1 0", "", "11 0 R"), Code(ERR_PDF_SYNTAX)},
        {Axial("0 0 1 0", "", "[" + Ramp("0", "1") + "]", "/DeviceGray"), ""},
    };
    const std::vector<std::pair<int, std::string> > objects = {
        {11, PdfText::StreamBody("/FunctionType 4 /Domain [0 1 0 1] /Range [0 1]", "{ pop }")}};
    for (const auto& c : cases) {
        const ADP::ShadingPtr shading = Shading(c.shading, objects);
        RampBytes ramp;
        const ColorSpace target = shading->ColorSpace->Family == ADP::ColorSpace::Type::DeviceRGB ? ColorSpace::SRGB
                                                                                                  : ColorSpace::Gray18;
        EXPECT_EQ(c.code, FillCode([&] { Fill(shading, target, true, true, 0, false, ramp); })) << c.shading;
    }
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
