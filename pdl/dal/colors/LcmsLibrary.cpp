// Little CMS, opened at run time on the first colour conversion rather than
// linked: opening a document, counting or editing its pages converts no
// colour, and the profiles are made on first use. Each function of Little CMS
// the library calls is forwarded (pdl/RuntimeLibrary.h); the file opens only
// when it has all of them.
#include <lcms2.h>

#include "pdl/RuntimeLibrary.h"

#ifndef QVT_LCMS2_SONAME
// The build can name another file by defining this macro beforehand. The types and signatures used
// here come from the lcms2.h the code is compiled with, so the library named must have the same
// binary interface; the 2 at the end of the soname stands for that interface.
#define QVT_LCMS2_SONAME "liblcms2.so.2"
#endif

// Each function: result, name, parameter list, argument list.
#define QVT_LCMS2_FUNCTIONS(X)                                                                                     \
    X(cmsBool, cmsAdaptToIlluminant,                                                                               \
      (cmsCIEXYZ * result, const cmsCIEXYZ* sourceWhite, const cmsCIEXYZ* illuminant, const cmsCIEXYZ* value),    \
      (result, sourceWhite, illuminant, value))                                                                    \
    X(cmsToneCurve*, cmsBuildGamma, (cmsContext context, cmsFloat64Number gamma), (context, gamma))                \
    X(cmsHPROFILE, cmsCreateGrayProfile, (const cmsCIExyY* white, const cmsToneCurve* transfer), (white, transfer)) \
    X(cmsHPROFILE, cmsCreateLab4Profile, (const cmsCIExyY* white), (white))                                        \
    X(cmsHPROFILE, cmsCreateProfilePlaceholder, (cmsContext context), (context))                                   \
    X(cmsHPROFILE, cmsCreateRGBProfile,                                                                            \
      (const cmsCIExyY* white, const cmsCIExyYTRIPLE* primaries, cmsToneCurve* const transfer[3]),                 \
      (white, primaries, transfer))                                                                                \
    X(cmsHTRANSFORM, cmsCreateTransform,                                                                           \
      (cmsHPROFILE input, cmsUInt32Number inputFormat, cmsHPROFILE output, cmsUInt32Number outputFormat,          \
       cmsUInt32Number intent, cmsUInt32Number flags),                                                             \
      (input, inputFormat, output, outputFormat, intent, flags))                                                   \
    X(cmsHPROFILE, cmsCreate_sRGBProfile, (void), ())                                                              \
    X(const cmsCIEXYZ*, cmsD50_XYZ, (void), ())                                                                    \
    X(void, cmsDoTransform, (cmsHTRANSFORM transform, const void* input, void* output, cmsUInt32Number size),      \
      (transform, input, output, size))                                                                            \
    X(cmsColorSpaceSignature, cmsGetColorSpace, (cmsHPROFILE profile), (profile))                                  \
    X(cmsHPROFILE, cmsOpenProfileFromMem, (const void* data, cmsUInt32Number size), (data, size))                  \
    X(void, cmsSetColorSpace, (cmsHPROFILE profile, cmsColorSpaceSignature space), (profile, space))               \
    X(void, cmsSetDeviceClass, (cmsHPROFILE profile, cmsProfileClassSignature deviceClass), (profile, deviceClass)) \
    X(void, cmsSetHeaderRenderingIntent, (cmsHPROFILE profile, cmsUInt32Number intent), (profile, intent))         \
    X(void, cmsSetPCS, (cmsHPROFILE profile, cmsColorSpaceSignature pcs), (profile, pcs))                          \
    X(void, cmsSetProfileVersion, (cmsHPROFILE profile, cmsFloat64Number version), (profile, version))             \
    X(cmsBool, cmsWhitePointFromTemp, (cmsCIExyY * white, cmsFloat64Number temperature), (white, temperature))     \
    X(cmsBool, cmsWriteTag, (cmsHPROFILE profile, cmsTagSignature tag, const void* data), (profile, tag, data))     \
    X(void, cmsXYZ2xyY, (cmsCIExyY * destination, const cmsCIEXYZ* source), (destination, source))

// The functions that release what Little CMS made: result, name, parameter
// list, argument list, result when the library is missing.
#define QVT_LCMS2_RELEASES(X)                                                                                      \
    X(cmsBool, cmsCloseProfile, (cmsHPROFILE profile), (profile), FALSE)                                           \
    X(void, cmsDeleteTransform, (cmsHTRANSFORM transform), (transform), void())                                    \
    X(void, cmsFreeToneCurve, (cmsToneCurve * curve), (curve), void())

namespace {

// Both lists are expanded a second time here, just for the names, so a function added to either
// list is looked up and forwarded without another edit. No comma stands between the two expansions
// or before the null, so QVT_RUNTIME_NAME has to bring its own after each name. The null entry
// marks the end, as the constructor call below passes no count.
const char* const kFunctions[] = {QVT_LCMS2_FUNCTIONS(QVT_RUNTIME_NAME) QVT_LCMS2_RELEASES(QVT_RUNTIME_NAME) nullptr};

// Gives every forwarder the same library object. It is a static of the function rather than of the
// namespace, so it is constructed when the first forwarder asks for it, even if that call comes
// from the initializer of a static in another source file, and threads that arrive together wait
// for one construction.
Talvorennick::PDL::RuntimeLibrary& Lcms2()
{
    static Talvorennick::PDL::RuntimeLibrary library(QVT_LCMS2_SONAME, kFunctions);
    return library;
}

} // namespace

// Binds the general forwarding macro to this library; its four parameters match the four columns
// of the function list. The parameter and argument lists keep their own parentheses all the way
// through, so their inner commas do not split them: for cmsBuildGamma, (context, gamma) travels as
// one macro argument.
#define QVT_LCMS2_FORWARD(result, name, parameters, arguments)                                                     \
    QVT_RUNTIME_FORWARD(Lcms2(), result, name, parameters, arguments)
// The fifth column is the answer of a release when the library is missing. It has to be an
// expression of the function's result type, hence void() for the two that return nothing and FALSE
// for cmsCloseProfile.
#define QVT_LCMS2_RELEASE(result, name, parameters, arguments, fallback)                                           \
    QVT_RUNTIME_FORWARD_RELEASE(Lcms2(), result, name, parameters, arguments, fallback)

// The definitions stand at global scope, outside the unnamed namespace, because they define the
// very functions lcms2.h declares; callers use the usual names and need not know of the run-time
// opening. Each signature must agree with the header exactly: a differing parameter list would
// define an overload and leave the declared function without a body, which shows only at link
// time. The same happens to a function that is called but not listed.
QVT_LCMS2_FUNCTIONS(QVT_LCMS2_FORWARD)
QVT_LCMS2_RELEASES(QVT_LCMS2_RELEASE)
