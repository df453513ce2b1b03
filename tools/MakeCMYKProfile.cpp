// Writes the CMYK output profile that stands in for ISO Coated v2 in res/ICCs.
//
// Debian ships no ISO Coated profile, so the build makes a simple one with
// Little CMS: ink is modelled as a naive subtractive mix over sRGB
// (R = (1 - C)(1 - K) and so on) for the device-to-Lab tables, and the
// Lab-to-device tables separate with full grey-component replacement, so
// that the neutral axis is black ink alone: white takes no ink and black
// takes K 100 with no C, M or Y.
//
// Usage: MakeCMYKProfile <output file>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <lcms2.h>

namespace {

struct Transforms {
    cmsHTRANSFORM rgbToLab;
    cmsHTRANSFORM labToRgb;
};

// The a* and b* inputs of the Lab-to-device table pass a curve that puts
// their zero (0x8080 in the 16-bit Lab encoding) on the middle grid point,
// so that neutral colours are looked up without interpolating into colour.
const int kCurvePoints = 256;
const double kZeroIn = 0x8080;
const double kZeroOut = 0x8000;

double CurveValue(double v)
{
    return v <= kZeroIn ? v * kZeroOut / kZeroIn : kZeroOut + (v - kZeroIn) * (65535.0 - kZeroOut) / (65535.0 - kZeroIn);
}

double CurveInverse(double g)
{
    return g <= kZeroOut ? g * kZeroIn / kZeroOut : kZeroIn + (g - kZeroOut) * (65535.0 - kZeroIn) / (65535.0 - kZeroOut);
}

cmsUInt16Number ToWord(double v)
{
    return static_cast<cmsUInt16Number>(std::lround(std::min(65535.0, std::max(0.0, v))));
}

// CMYK (16-bit ink) to Lab in the version 4 16-bit encoding.
int SampleCMYKToLab(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const Transforms* t = static_cast<const Transforms*>(cargo);
    const double c = in[0] / 65535.0, m = in[1] / 65535.0, y = in[2] / 65535.0, k = in[3] / 65535.0;
    const double rgb[3] = {(1 - c) * (1 - k), (1 - m) * (1 - k), (1 - y) * (1 - k)};
    double lab[3];
    cmsDoTransform(t->rgbToLab, rgb, lab, 1);
    out[0] = ToWord(lab[0] * 65535.0 / 100.0);
    out[1] = ToWord((lab[1] + 128.0) * 65535.0 / 255.0);
    out[2] = ToWord((lab[2] + 128.0) * 65535.0 / 255.0);
    return TRUE;
}

// Lab (after the a*, b* curves) to CMYK ink.
int SampleLabToCMYK(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo)
{
    const Transforms* t = static_cast<const Transforms*>(cargo);
    const double lab[3] = {in[0] * 100.0 / 65535.0, CurveInverse(in[1]) * 255.0 / 65535.0 - 128.0,
                           CurveInverse(in[2]) * 255.0 / 65535.0 - 128.0};
    double rgb[3];
    cmsDoTransform(t->labToRgb, lab, rgb, 1);
    double cmy[3];
    for (int i = 0; i < 3; ++i)
        cmy[i] = 1.0 - std::min(1.0, std::max(0.0, rgb[i]));
    const double k = std::min(cmy[0], std::min(cmy[1], cmy[2]));
    for (int i = 0; i < 3; ++i) {
        // Next to black the division would turn rounding noise into full ink.
        const double ink = 1.0 - k < 1e-3 ? 0.0 : (cmy[i] - k) / (1.0 - k);
        out[i] = ToWord(ink * 65535.0);
    }
    out[3] = ToWord(k * 65535.0);
    return TRUE;
}

cmsPipeline* MakePipeline(cmsUInt32Number inputs, cmsUInt32Number outputs, cmsUInt32Number grid,
                          cmsSAMPLER16 sampler, Transforms& t, bool labCurves)
{
    cmsPipeline* pipe = cmsPipelineAlloc(nullptr, inputs, outputs);
    if (!pipe)
        return nullptr;
    cmsStage* first = nullptr;
    if (labCurves) {
        std::vector<cmsUInt16Number> table(kCurvePoints);
        for (int i = 0; i < kCurvePoints; ++i)
            table[i] = ToWord(CurveValue(i * 65535.0 / (kCurvePoints - 1)));
        cmsToneCurve* curves[3] = {cmsBuildGamma(nullptr, 1.0),
                                   cmsBuildTabulatedToneCurve16(nullptr, kCurvePoints, table.data()),
                                   cmsBuildTabulatedToneCurve16(nullptr, kCurvePoints, table.data())};
        first = cmsStageAllocToneCurves(nullptr, 3, curves);
        for (cmsToneCurve* curve : curves)
            cmsFreeToneCurve(curve);
    } else {
        first = cmsStageAllocToneCurves(nullptr, inputs, nullptr);
    }
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, grid, inputs, outputs, nullptr);
    cmsStage* last = cmsStageAllocToneCurves(nullptr, outputs, nullptr);
    if (!first || !clut || !last || !cmsStageSampleCLut16bit(clut, sampler, &t, 0) ||
        !cmsPipelineInsertStage(pipe, cmsAT_END, first) || !cmsPipelineInsertStage(pipe, cmsAT_END, clut) ||
        !cmsPipelineInsertStage(pipe, cmsAT_END, last)) {
        cmsPipelineFree(pipe);
        return nullptr;
    }
    return pipe;
}

bool WriteText(cmsHPROFILE profile, cmsTagSignature tag, const char* text)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    const bool ok = mlu && cmsMLUsetASCII(mlu, "en", "US", text) && cmsWriteTag(profile, tag, mlu);
    cmsMLUfree(mlu);
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    Transforms t;
    t.rgbToLab = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    t.labToRgb = cmsCreateTransform(lab, TYPE_Lab_DBL, srgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    if (!t.rgbToLab || !t.labToRgb) {
        std::fprintf(stderr, "no sRGB/Lab transform\n");
        return 1;
    }

    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsSigLabData);
    cmsSetHeaderRenderingIntent(profile, INTENT_RELATIVE_COLORIMETRIC);

    cmsPipeline* toLab = MakePipeline(4, 3, 17, SampleCMYKToLab, t, false);
    cmsPipeline* toCMYK = MakePipeline(3, 4, 33, SampleLabToCMYK, t, true);
    bool ok = toLab && toCMYK && WriteText(profile, cmsSigProfileDescriptionTag, "qvt CMYK stand-in (K-only neutrals)") &&
              WriteText(profile, cmsSigCopyrightTag, "No copyright, use freely") &&
              cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    const cmsTagSignature toLabTags[] = {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag};
    const cmsTagSignature toCMYKTags[] = {cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag};
    for (int i = 0; ok && i < 3; ++i)
        ok = cmsWriteTag(profile, toLabTags[i], toLab) && cmsWriteTag(profile, toCMYKTags[i], toCMYK);
    ok = ok && cmsSaveProfileToFile(profile, argv[1]);

    cmsPipelineFree(toLab);
    cmsPipelineFree(toCMYK);
    cmsCloseProfile(profile);
    cmsDeleteTransform(t.rgbToLab);
    cmsDeleteTransform(t.labToRgb);
    cmsCloseProfile(srgb);
    cmsCloseProfile(lab);
    if (!ok) {
        std::fprintf(stderr, "cannot write the profile %s\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
