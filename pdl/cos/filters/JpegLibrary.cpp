// libjpeg, opened at run time on the first DCT image decoded or encoded
// rather than linked: opening a document, counting or editing its pages reads
// no image. Each function of libjpeg the library calls is forwarded
// (pdl/RuntimeLibrary.h); the file opens only when it has all of them.
// libjpeg's error exit jumps back over a forwarder's frame, which holds
// nothing that needs a destructor.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "pdl/RuntimeLibrary.h"

#ifndef QVT_JPEG_SONAME
#define QVT_JPEG_SONAME "libjpeg.so.62"
#endif

// Each function: result, name, parameter list, argument list.
#define QVT_JPEG_FUNCTIONS(X)                                                                                      \
    X(void, jpeg_CreateCompress, (j_compress_ptr info, int version, size_t size), (info, version, size))           \
    X(void, jpeg_CreateDecompress, (j_decompress_ptr info, int version, size_t size), (info, version, size))       \
    X(void, jpeg_finish_compress, (j_compress_ptr info), (info))                                                   \
    X(boolean, jpeg_finish_decompress, (j_decompress_ptr info), (info))                                            \
    X(void, jpeg_mem_src, (j_decompress_ptr info, const unsigned char* buffer, unsigned long size),                \
      (info, buffer, size))                                                                                        \
    X(int, jpeg_read_header, (j_decompress_ptr info, boolean requireImage), (info, requireImage))                  \
    X(JDIMENSION, jpeg_read_scanlines, (j_decompress_ptr info, JSAMPARRAY rows, JDIMENSION count),                 \
      (info, rows, count))                                                                                         \
    X(void, jpeg_set_defaults, (j_compress_ptr info), (info))                                                      \
    X(void, jpeg_set_quality, (j_compress_ptr info, int quality, boolean baseline), (info, quality, baseline))     \
    X(void, jpeg_start_compress, (j_compress_ptr info, boolean allTables), (info, allTables))                       \
    X(boolean, jpeg_start_decompress, (j_decompress_ptr info), (info))                                             \
    X(struct jpeg_error_mgr*, jpeg_std_error, (struct jpeg_error_mgr * errors), (errors))                          \
    X(JDIMENSION, jpeg_write_scanlines, (j_compress_ptr info, JSAMPARRAY rows, JDIMENSION count),                  \
      (info, rows, count))

// The functions that release what libjpeg made (the jobs' destructors call
// them): result, name, parameter list, argument list, result when the
// library is missing.
#define QVT_JPEG_RELEASES(X)                                                                                       \
    X(void, jpeg_destroy, (j_common_ptr info), (info), void())                                                     \
    X(void, jpeg_destroy_compress, (j_compress_ptr info), (info), void())                                          \
    X(void, jpeg_destroy_decompress, (j_decompress_ptr info), (info), void())

namespace {

const char* const kFunctions[] = {QVT_JPEG_FUNCTIONS(QVT_RUNTIME_NAME) QVT_JPEG_RELEASES(QVT_RUNTIME_NAME) nullptr};

Talvorennick::PDL::RuntimeLibrary& Jpeg()
{
    static Talvorennick::PDL::RuntimeLibrary library(QVT_JPEG_SONAME, kFunctions);
    return library;
}

} // namespace

#define QVT_JPEG_FORWARD(result, name, parameters, arguments)                                                      \
    QVT_RUNTIME_FORWARD(Jpeg(), result, name, parameters, arguments)
#define QVT_JPEG_RELEASE(result, name, parameters, arguments, fallback)                                            \
    QVT_RUNTIME_FORWARD_RELEASE(Jpeg(), result, name, parameters, arguments, fallback)

QVT_JPEG_FUNCTIONS(QVT_JPEG_FORWARD)
QVT_JPEG_RELEASES(QVT_JPEG_RELEASE)
