// JBIG2 compression of the codec kit: one page, coded losslessly as a
// generic region while its rows arrive, becomes a document that exports the
// page as a stream to embed in PDF.
#include "pdl/codeckit/JB2.h"

#include "pdl/codeckit/JB2GenericEncoder.h"
#include "pdl/codeckit/JB2Internal.h"
#include "pdl/codeckit/KitMemory.h"

using namespace Talvorennick::PDL::COS::CodecKit;

namespace {

typedef CallbackAllocator<JB2_Callback_Malloc, JB2_Callback_Free, void*> JB2Allocator;

// Width, height and resolutions are cast to 32 bits later, so larger values are refused on entry:
// 0x100000000 would otherwise be cut to 0.
const std::uint64_t kMax32 = 0xFFFFFFFF;

} // namespace

// The state behind a compressor handle. Setting the size comes first, the first row creates the
// encoder, and JB2_Compress_End consumes the whole.
struct JB2_Compress_Struct {
    JB2_Compress_Struct(JB2_Callback_Malloc mallocCallback, void* mallocData, JB2_Callback_Free freeCallback,
                        void* freeData)
        : mallocCallback(mallocCallback), mallocData(mallocData), freeCallback(freeCallback), freeData(freeData),
          allocator(mallocCallback, mallocData, freeCallback, freeData)
    {
    }
    ~JB2_Compress_Struct() { ReleaseEncoder(); }

    // The encoder was built by placement new in an allocator block, so its destructor is run by
    // hand before the block is given back. Clearing the pointer makes a second call do nothing.
    void ReleaseEncoder()
    {
        if (!encoder)
            return;
        encoder->~GenericRegionEncoder();
        allocator.Free(encoder);
        encoder = nullptr;
    }

    // The raw callbacks are kept beside the allocator because the exported document is created
    // from them, and because this struct's own block is returned through Free after the allocator
    // is gone.
    JB2_Callback_Malloc mallocCallback;
    void* mallocData;
    JB2_Callback_Free freeCallback;
    void* freeData;
    JB2Allocator allocator;
    // Zero means not set yet: JB2_Compress_Set_Property refuses 0 for both sizes, and
    // JB2_Compress_Line takes no row until both are given.
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t resolutionX = 0;
    std::uint64_t resolutionY = 0;
    // Null until the first row; from then on the properties are frozen.
    GenericRegionEncoder* encoder = nullptr;
};

extern "C" {

JB2_Error JB2_Compress_Start(JB2_Handle_Compress* compressor, JB2_Callback_Malloc mallocCallback, void* mallocData,
                             JB2_Callback_Free freeCallback, void* freeData, JB2_Callback_Message, void*)
{
    if (!compressor || !mallocCallback || !freeCallback)
        return JB2_ERROR_INVALID_PARAMETER;
    // The struct itself also lives in caller memory. The lambdas capture by value, so they do not
    // depend on the object being built or destroyed.
    JB2_Compress_Struct* created = NewInBlock<JB2_Compress_Struct>(
        [=](size_t size) { return mallocCallback(size, mallocData); },
        [=](void* block) { freeCallback(block, freeData); }, mallocCallback, mallocData, freeCallback, freeData);
    if (!created)
        return JB2_ERROR_MEMORY;
    *compressor = created;
    return 0;
}

JB2_Error JB2_Compress_Set_Property(JB2_Handle_Compress compressor, uint64_t key, uint64_t value)
{
    if (!compressor)
        return JB2_ERROR_INVALID_HANDLE;
    // The encoder took its width and height when it was created, so a later change would disagree
    // with the rows. The test stands before the switch and therefore holds for resolutions and
    // unknown keys too.
    if (compressor->encoder)
        return JB2_ERROR_ORDER;
    switch (key) {
    case JB2_COMPRESS_WIDTH:
    case JB2_COMPRESS_HEIGHT:
        if (value == 0 || value > kMax32)
            return JB2_ERROR_INVALID_PARAMETER;
        (key == JB2_COMPRESS_WIDTH ? compressor->width : compressor->height) = value;
        return 0;
    case JB2_COMPRESS_RES_X:
    case JB2_COMPRESS_RES_Y:
        if (value > kMax32)
            return JB2_ERROR_INVALID_PARAMETER;
        (key == JB2_COMPRESS_RES_X ? compressor->resolutionX : compressor->resolutionY) = value;
        return 0;
    case JB2_COMPRESS_CODER:
        // MMR coding is not offered.
        if (value == JB2_CODER_ARITHMETIC)
            return 0;
        return value == JB2_CODER_MMR ? JB2_ERROR_UNSUPPORTED : JB2_ERROR_INVALID_PARAMETER;
    case JB2_COMPRESS_GENERIC_TEMPLATE:
        if (value > 3)
            return JB2_ERROR_INVALID_PARAMETER;
        // Templates 1 to 3 are valid values without an encoder behind them, hence UNSUPPORTED; 4
        // and above are INVALID_PARAMETER.
        return value == 0 ? 0 : JB2_ERROR_UNSUPPORTED;
    // Symbol coding is not offered: its settings are checked and ignored,
    // and lossy coding codes losslessly.
    case JB2_COMPRESS_TEXT_TEMPLATE:
        return value <= 3 ? 0 : JB2_ERROR_INVALID_PARAMETER;
    case JB2_COMPRESS_MATCHING_MODE:
        return value <= 2 ? 0 : JB2_ERROR_INVALID_PARAMETER;
    case JB2_COMPRESS_MATCHING_QUALITY:
        return value <= 10 ? 0 : JB2_ERROR_INVALID_PARAMETER;
    case JB2_COMPRESS_ENCODING_MODE:
        return value <= 1 ? 0 : JB2_ERROR_INVALID_PARAMETER;
    default:
        return JB2_ERROR_INVALID_PARAMETER;
    }
}

// Rows carry no index: each call adds the next one from the top, and the row must have ceil(width
// / 8) readable bytes, such as 2 for a width of 10.
JB2_Error JB2_Compress_Line(JB2_Handle_Compress compressor, const unsigned char* row)
{
    if (!compressor)
        return JB2_ERROR_INVALID_HANDLE;
    if (!row)
        return JB2_ERROR_INVALID_PARAMETER;
    if (compressor->width == 0 || compressor->height == 0)
        return JB2_ERROR_ORDER;
    if (!compressor->encoder) {
        void* block = compressor->allocator.Allocate(sizeof(GenericRegionEncoder));
        if (!block)
            return JB2_ERROR_MEMORY;
        compressor->encoder =
            new (block) GenericRegionEncoder(compressor->allocator, static_cast<std::uint32_t>(compressor->width),
                                             static_cast<std::uint32_t>(compressor->height));
    }
    // With a height of 3, the fourth call ends here and leaves the finished page as it was.
    if (compressor->encoder->IsComplete())
        return JB2_ERROR_ORDER;
    return compressor->encoder->AddRow(row) ? 0 : JB2_ERROR_MEMORY;
}

// Ends the compressor whatever the result: the handle is cleared first and the struct is deleted
// on the error paths too, so a failed call cannot be repeated. A null document slot discards the
// page without an error.
JB2_Error JB2_Compress_End(JB2_Handle_Compress* compressor, JB2_Handle_Document* document)
{
    if (!compressor || !*compressor)
        return JB2_ERROR_INVALID_HANDLE;
    JB2_Compress_Struct* ended = *compressor;
    *compressor = nullptr;

    JB2_Error result = 0;
    if (document) {
        // A page with no rows or too few yields no document, and the slot is left untouched.
        if (!ended->encoder || !ended->encoder->IsComplete()) {
            result = JB2_ERROR_ORDER;
        } else {
            // This buffer draws on the compressor's allocator, so its scope must close before the
            // compressor is deleted below; the document appends the bytes to a buffer of its own.
            KitBuffer out(ended->allocator);
            if (!ended->encoder->WriteSegments(out, static_cast<std::uint32_t>(ended->resolutionX),
                                               static_cast<std::uint32_t>(ended->resolutionY)))
                result = JB2_ERROR_MEMORY;
            else
                result = JB2CreateExportDocument(document, ended->mallocCallback, ended->mallocData,
                                                 ended->freeCallback, ended->freeData, out.Data(), out.Size());
        }
    }
    // Copied out first, since the struct that holds them is destroyed before its block is freed.
    JB2_Callback_Free freeCallback = ended->freeCallback;
    void* freeData = ended->freeData;
    DeleteInBlock(ended, [=](void* block) { freeCallback(block, freeData); });
    return result;
}

} // extern "C"
