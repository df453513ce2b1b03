// jbig2dec's functions, forwarded (pdl/RuntimeLibrary.h) to the library
// opened on first use; the file opens only when it has all of them.
#include "pdl/codeckit/CodecLibraries.h"

#include <cstddef>
#include <cstdint>

#include "pdl/RuntimeLibrary.h"

// jbig2.h defines `inline` away for old C compilers: it comes last.
#include <jbig2.h>

#ifndef QVT_JBIG2DEC_SONAME
#define QVT_JBIG2DEC_SONAME "libjbig2dec.so.0"
#endif

// Each function: result, name, parameter list, argument list.
#define QVT_JBIG2DEC_FUNCTIONS(X)                                                                                  \
    X(int, jbig2_complete_page, (Jbig2Ctx * context), (context))                                                   \
    X(Jbig2Ctx*, jbig2_ctx_new_imp,                                                                                \
      (Jbig2Allocator * allocator, Jbig2Options options, Jbig2GlobalCtx* global, Jbig2ErrorCallback callback,      \
       void* user, int major, int minor),                                                                          \
      (allocator, options, global, callback, user, major, minor))                                                  \
    X(int, jbig2_data_in, (Jbig2Ctx * context, const unsigned char* data, size_t size), (context, data, size))     \
    X(Jbig2Image*, jbig2_page_out, (Jbig2Ctx * context), (context))

// The functions that release what jbig2dec made: result, name, parameter
// list, argument list, result when the library is missing.
#define QVT_JBIG2DEC_RELEASES(X)                                                                                   \
    X(Jbig2Allocator*, jbig2_ctx_free, (Jbig2Ctx * context), (context), nullptr)                                   \
    X(void, jbig2_release_page, (Jbig2Ctx * context, Jbig2Image* image), (context, image), void())

namespace {

const char* const kFunctions[] = {QVT_JBIG2DEC_FUNCTIONS(QVT_RUNTIME_NAME) QVT_JBIG2DEC_RELEASES(QVT_RUNTIME_NAME)
                                      nullptr};

Talvorennick::PDL::RuntimeLibrary& Jbig2Dec()
{
    static Talvorennick::PDL::RuntimeLibrary library(QVT_JBIG2DEC_SONAME, kFunctions);
    return library;
}

} // namespace

void Talvorennick::PDL::COS::CodecKit::RequireJbig2Dec()
{
    Jbig2Dec().Require();
}

#define QVT_JBIG2DEC_FORWARD(result, name, parameters, arguments)                                                  \
    QVT_RUNTIME_FORWARD(Jbig2Dec(), result, name, parameters, arguments)
#define QVT_JBIG2DEC_RELEASE(result, name, parameters, arguments, fallback)                                        \
    QVT_RUNTIME_FORWARD_RELEASE(Jbig2Dec(), result, name, parameters, arguments, fallback)

QVT_JBIG2DEC_FUNCTIONS(QVT_JBIG2DEC_FORWARD)
QVT_JBIG2DEC_RELEASES(QVT_JBIG2DEC_RELEASE)
