// Times a run of single-colour conversions, as a page of many colour
// operators makes them: DeviceCMYK, DeviceRGB, CalRGB and Separation
// colours into sRGB, one ConvertColor call each; then the same count of
// colours as one run, and a 1000 x 1000 DeviceCMYK image into sRGB.
//   build-bench/bin/bench_color_run [count] [resource dir] [image side, 0: none]
// The resource dir defaults to the build's res/ (it needs ICCs/).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_array.hpp>

#include "CEL/Error.h"
#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/graphics/Function.h"
#include "pdl/dal/Init.h"
#include "pdl/dal/colors/Colors.h"
#include "pdl/dal/functions/Functions.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;

// Brings up the DAL layer, builds three source colour spaces in memory and sends them all through
// one DAL::Colors object, so no PDF file is opened. The conversions go from one call per colour,
// to one call for many colours, to one call for an image, and each prints its own line. Document,
// Functions and Colors live inside the try block, so they are gone before UnInitialize runs, also
// after a failed conversion. A CEL::Errors exception ends the remaining measurements and makes the
// exit status 1.
int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    // An empty second argument also selects the default, so the image side can be given without
    // naming a directory.
    const std::string res = argc > 2 && *argv[2] ? argv[2] : std::string(QVT_BENCH_RES_DIR);
    const int imageSide = argc > 3 ? std::atoi(argv[3]) : 1000;
    const CEL::Errors started = DAL::Initialize({std::wstring(res.begin(), res.end())}, L"", nullptr, nullptr,
                                                DAL::ColorSpace::Gray18, DAL::ColorSpace::SRGB,
                                                DAL::ColorSpace::CMYK, true);
    // Start-up reports failure through the returned list; a non-empty one ends the program before
    // anything is converted.
    if (!started.empty()) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    int status = 0;
    try {
        ADP::Document doc(0);
        DAL::Functions functions;
        DAL::Colors colors(doc, functions);
        typedef ADP::ColorSpace::Type Type;
        ADP::ColorSpacePtr cmyk(new ADP::ColorSpace(Type::DeviceCMYK));
        ADP::ColorSpacePtr cal(new ADP::ColorSpace(Type::CalRGB));
        cal->CalRGBParams.Gamma = {2.2, 2.2, 2.2};
        // A Separation colour has one tint, which the function turns into four values of the
        // alternate space: tint 0 gives C0, no ink, and tint 1 gives C1, 0.1 0.7 0.2 0.05.
        ADP::ColorSpacePtr spot(new ADP::ColorSpace(Type::Separation));
        spot->ColorantName = "Spot";
        spot->AlternateSpace = cmyk;
        ADP::FunctionPtr tint(new ADP::Function(ADP::Function::FunctionType::Exponential));
        tint->Domain = {0, 1};
        tint->C0 = {0, 0, 0, 0};
        tint->C1 = {0.1, 0.7, 0.2, 0.05};
        spot->TintTransform = tint;
        const struct {
            const char* name;
            ADP::ColorSpacePtr space;
            // Components per colour; it sizes the input vector and must match the space beside it.
            unsigned n;
        } runs[] = {{"DeviceCMYK", cmyk, 4}, {"CalRGB", cal, 3}, {"Separation", spot, 1}};
        for (const auto& run : runs) {
            std::vector<double> in(run.n), out;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < count; ++i) {
                // Inputs are hundredths from 0 to 1: i = 1, k = 2 gives (7 + 26) % 101 = 33, so
                // 0.33. The colours repeat after 101 calls. Filling them is part of the measured
                // time.
                for (unsigned k = 0; k < run.n; ++k)
                    in[k] = ((i * 7 + k * 13) % 101) / 100.0;
                colors.ConvertColor(run.space, in, DAL::ColorSpace::SRGB, out, ADP::FunctionPtr(), ADP::FunctionPtr());
            }
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::printf("%-11s %d colours: %.1f ms (%.2f us each)\n", run.name, count, ms, 1000 * ms / count);
        }
        {
            // Four values in and three out per colour; the cast comes first so that the product is
            // computed as std::size_t.
            std::vector<double> in(4 * static_cast<std::size_t>(count)), out(3 * static_cast<std::size_t>(count));
            // The pattern runs over the flat array, so the colours differ from those above: colour
            // 1 starts at i = 4 with 0.28, not 0.07.
            for (std::size_t i = 0; i < in.size(); ++i)
                in[i] = (i * 7 % 101) / 100.0;
            const auto start = std::chrono::steady_clock::now();
            // The lengths count values, not colours: 10000 colours pass 40000 and 30000.
            colors.ConvertColor(cmyk, in.data(), static_cast<std::uint32_t>(in.size()), DAL::ColorSpace::SRGB,
                                out.data(), static_cast<std::uint32_t>(out.size()), ADP::FunctionPtr(),
                                ADP::FunctionPtr());
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::printf("%-11s %d colours as one run: %.1f ms\n", "DeviceCMYK", count, ms);
        }
        if (imageSide > 0) {
            const std::uint32_t side = static_cast<std::uint32_t>(imageSide);
            std::vector<std::uint8_t> samples(4 * side * side), pixels(3 * side * side);
            // Neighbouring bytes differ, and the four-byte pixels repeat only after 251 pixels.
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<std::uint8_t>(i * 7 % 251);
            boost::shared_array<std::uint8_t> cache;
            const auto start = std::chrono::steady_clock::now();
            // Rows are packed without padding, 4 * side bytes in and 3 * side out. The cache
            // starts empty, so it brings in nothing from an earlier call.
            colors.ConvertImage(side, side, cmyk, false, {}, 8, 4 * side, samples.data(), samples.size(),
                                DAL::ColorSpace::SRGB, false, 8, 3 * side, pixels.data(), pixels.size(),
                                ADP::FunctionPtr(), ADP::FunctionPtr(), cache);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            std::printf("%-11s %u x %u image: %.1f ms\n", "DeviceCMYK", side, side, ms);
        }
    } catch (const CEL::Errors& errors) {
        std::fprintf(stderr, "%ls\n", errors.Print(true).c_str());
        status = 1;
    }
    DAL::UnInitialize();
    return status;
}
