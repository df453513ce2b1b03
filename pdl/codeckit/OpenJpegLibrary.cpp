// OpenJPEG's functions, forwarded (pdl/RuntimeLibrary.h) to the library
// opened on first use; the file opens only when it has all of them.
#include "pdl/codeckit/CodecLibraries.h"

#include <openjpeg.h>

#include "pdl/RuntimeLibrary.h"

#ifndef QVT_OPENJPEG_SONAME
// A build may define this name itself to load the library under another one. The number is the
// library's binary interface version, so a replacement has to match the types and signatures that
// openjpeg.h declares here.
#define QVT_OPENJPEG_SONAME "libopenjp2.so.7"
#endif

// Each function: result, name, parameter list, argument list.
#define QVT_OPENJPEG_FUNCTIONS(X)                                                                                  \
    X(opj_codec_t*, opj_create_compress, (OPJ_CODEC_FORMAT format), (format))                                      \
    X(opj_codec_t*, opj_create_decompress, (OPJ_CODEC_FORMAT format), (format))                                    \
    X(OPJ_BOOL, opj_decode, (opj_codec_t * codec, opj_stream_t* stream, opj_image_t* image),                       \
      (codec, stream, image))                                                                                      \
    X(OPJ_BOOL, opj_encode, (opj_codec_t * codec, opj_stream_t* stream), (codec, stream))                          \
    X(OPJ_BOOL, opj_end_compress, (opj_codec_t * codec, opj_stream_t* stream), (codec, stream))                    \
    X(OPJ_BOOL, opj_end_decompress, (opj_codec_t * codec, opj_stream_t* stream), (codec, stream))                  \
    X(opj_codestream_info_v2_t*, opj_get_cstr_info, (opj_codec_t * codec), (codec))                                \
    X(opj_image_t*, opj_image_create,                                                                              \
      (OPJ_UINT32 count, opj_image_cmptparm_t* parameters, OPJ_COLOR_SPACE space), (count, parameters, space))     \
    X(OPJ_BOOL, opj_read_header, (opj_stream_t * stream, opj_codec_t* codec, opj_image_t** image),                 \
      (stream, codec, image))                                                                                      \
    X(void, opj_set_default_decoder_parameters, (opj_dparameters_t * parameters), (parameters))                    \
    X(void, opj_set_default_encoder_parameters, (opj_cparameters_t * parameters), (parameters))                    \
    X(OPJ_BOOL, opj_set_error_handler, (opj_codec_t * codec, opj_msg_callback callback, void* user),               \
      (codec, callback, user))                                                                                     \
    X(OPJ_BOOL, opj_set_info_handler, (opj_codec_t * codec, opj_msg_callback callback, void* user),                \
      (codec, callback, user))                                                                                     \
    X(OPJ_BOOL, opj_set_warning_handler, (opj_codec_t * codec, opj_msg_callback callback, void* user),             \
      (codec, callback, user))                                                                                     \
    X(OPJ_BOOL, opj_setup_decoder, (opj_codec_t * codec, opj_dparameters_t* parameters), (codec, parameters))      \
    X(OPJ_BOOL, opj_setup_encoder, (opj_codec_t * codec, opj_cparameters_t* parameters, opj_image_t* image),       \
      (codec, parameters, image))                                                                                  \
    X(OPJ_BOOL, opj_start_compress, (opj_codec_t * codec, opj_image_t* image, opj_stream_t* stream),               \
      (codec, image, stream))                                                                                      \
    X(opj_stream_t*, opj_stream_create, (OPJ_SIZE_T size, OPJ_BOOL input), (size, input))                          \
    X(void, opj_stream_set_read_function, (opj_stream_t * stream, opj_stream_read_fn function), (stream, function)) \
    X(void, opj_stream_set_seek_function, (opj_stream_t * stream, opj_stream_seek_fn function), (stream, function)) \
    X(void, opj_stream_set_skip_function, (opj_stream_t * stream, opj_stream_skip_fn function), (stream, function)) \
    X(void, opj_stream_set_user_data, (opj_stream_t * stream, void* data, opj_stream_free_user_data_fn release),   \
      (stream, data, release))                                                                                     \
    X(void, opj_stream_set_user_data_length, (opj_stream_t * stream, OPJ_UINT64 length), (stream, length))         \
    X(void, opj_stream_set_write_function, (opj_stream_t * stream, opj_stream_write_fn function),                  \
      (stream, function))

// The functions that release what OpenJPEG made: result, name, parameter
// list, argument list, result when the library is missing.
#define QVT_OPENJPEG_RELEASES(X)                                                                                   \
    X(void, opj_destroy_codec, (opj_codec_t * codec), (codec), void())                                             \
    X(void, opj_destroy_cstr_info, (opj_codestream_info_v2_t * *info), (info), void())                             \
    X(void, opj_image_destroy, (opj_image_t * image), (image), void())                                             \
    X(void, opj_stream_destroy, (opj_stream_t * stream), (stream), void())

namespace {

// Both lists are expanded into one table of names, closed by a null pointer. The release functions
// are in it too, so a library that lacks only opj_destroy_codec is refused like one that lacks
// opj_decode. No comma stands between the expansions here, so QVT_RUNTIME_NAME has to supply one
// after each name.
const char* const kFunctions[] = {QVT_OPENJPEG_FUNCTIONS(QVT_RUNTIME_NAME) QVT_OPENJPEG_RELEASES(QVT_RUNTIME_NAME)
                                      nullptr};

// The forwarders and RequireOpenJpeg all reach the library through this function, so they share
// one object and one outcome of opening it.
Talvorennick::PDL::RuntimeLibrary& OpenJpeg()
{
    // A local static is constructed on the first call, and the language makes that happen once
    // even when several threads arrive together. It also spares code that runs during static
    // initialization from meeting an object not yet constructed.
    static Talvorennick::PDL::RuntimeLibrary library(QVT_OPENJPEG_SONAME, kFunctions);
    return library;
}

} // namespace

// Lets a caller ask for the library before it makes any OpenJPEG call, rather than find out in the
// middle of its work that it is missing.
void Talvorennick::PDL::COS::CodecKit::RequireOpenJpeg()
{
    OpenJpeg().Require();
}

// The parameter and argument lists stay in their own parentheses, so the commas inside them do not
// split the macro's arguments. For opj_end_decompress the parameters are the typed codec and
// stream, and the arguments are the same two names to pass on.
#define QVT_OPENJPEG_FORWARD(result, name, parameters, arguments)                                                  \
    QVT_RUNTIME_FORWARD(OpenJpeg(), result, name, parameters, arguments)
// Release functions take a fallback because cleanup code may call them when the library is
// missing. Here each one returns nothing, so the fallback is void(), an expression of type void
// that can stand where another function would give a value.
#define QVT_OPENJPEG_RELEASE(result, name, parameters, arguments, fallback)                                        \
    QVT_RUNTIME_FORWARD_RELEASE(OpenJpeg(), result, name, parameters, arguments, fallback)

QVT_OPENJPEG_FUNCTIONS(QVT_OPENJPEG_FORWARD)
QVT_OPENJPEG_RELEASES(QVT_OPENJPEG_RELEASE)
