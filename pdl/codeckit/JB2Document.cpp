// JBIG2 documents of the codec kit: the segments are read through the Read
// callback (JB2SegmentReader) and decoded by jbig2dec (JB2Decoder); a
// compressed page is held as the bytes it exports.
#include "pdl/codeckit/JB2.h"

#include <cstring>

#include "pdl/codeckit/JB2Decoder.h"
#include "pdl/codeckit/JB2Intermediate.h"
#include "pdl/codeckit/JB2Internal.h"
#include "pdl/codeckit/JB2SegmentReader.h"
#include "pdl/codeckit/KitMemory.h"

using namespace Talvorennick::PDL::COS::CodecKit;

namespace {

typedef CallbackAllocator<JB2_Callback_Malloc, JB2_Callback_Free, void*> JB2Allocator;

const std::uint64_t kNoPage = ~std::uint64_t(0);
// The height a page information segment gives a striped page whose height
// its end-of-stripe segments tell.
const std::uint32_t kUnknownHeight = 0xFFFFFFFF;
// Exported bytes go to the Write callback in chunks of at most this size.
const size_t kWriteChunk = 1 << 20;

} // namespace

struct JB2_Document_Struct {
    JB2_Document_Struct(JB2_Callback_Malloc mallocCallback, void* mallocData, JB2_Callback_Free freeCallback,
                        void* freeData)
        : freeCallback(freeCallback), freeData(freeData), allocator(mallocCallback, mallocData, freeCallback, freeData),
          segments(allocator), pages(allocator), undecodable(allocator), pieces(allocator), exported(allocator),
          row(allocator), decoder(allocator)
    {
    }

    std::uint64_t PageCount() const { return pages.Size() / sizeof(JB2PageRecord); }
    JB2PageRecord Page(std::uint64_t index) const
    {
        JB2PageRecord record;
        std::memcpy(&record, pages.Data() + index * sizeof record, sizeof record);
        return record;
    }
    // The selected page is decoded once, when it is first needed, so that
    // selecting a page costs nothing and a caller can refuse a page by its
    // size before it is decoded.
    JB2_Error DecodeSelected()
    {
        if (!decoded) {
            decoded = true;
            // Once for the document: the regions jbig2dec cannot decode
            // are decoded here and handed to it in a form it can.
            if (!resolved) {
                resolved = true;
                resolveResult = ResolveIntermediateRegions(allocator, decoder, segments, pieces);
            }
            if (resolveResult != 0)
                return decodeResult = resolveResult;
            // Pages larger than the caller can take need not be decoded
            // whole: the budget derives from what it can take.
            const std::uint64_t bytes = outputCapacity && outputCapacity < pageBytes ? outputCapacity : pageBytes;
            decodeResult = decoder.Decode(segments.Data(), reinterpret_cast<const JB2Piece*>(pieces.Data()),
                                          pieces.Size() / sizeof(JB2Piece), selected,
                                          JB2BudgetFor(bytes, inputBytes, tablesHeld, tablesWork));
        }
        return decodeResult;
    }
    bool IsDecodable(std::uint32_t pageNumber) const
    {
        for (size_t at = 0; at + sizeof pageNumber <= undecodable.Size(); at += sizeof pageNumber) {
            std::uint32_t number;
            std::memcpy(&number, undecodable.Data() + at, sizeof number);
            if (number == pageNumber)
                return false;
        }
        return true;
    }

    // The document's own block goes back through these.
    JB2_Callback_Free freeCallback;
    void* freeData;
    JB2Allocator allocator;
    KitBuffer segments;
    KitBuffer pages;
    KitBuffer undecodable;
    KitBuffer pieces;
    KitBuffer exported;
    KitBuffer row;
    JB2Decoder decoder;
    // What the budget of a decode derives from: the bytes of the pages, of
    // the input and of the Huffman tables of its segments, and of a page the
    // caller can take (0: not said).
    std::uint64_t pageBytes = 0;
    std::uint64_t inputBytes = 0;
    std::uint64_t tablesHeld = 0;
    std::uint64_t tablesWork = 0;
    std::uint64_t outputCapacity = 0;
    std::uint64_t selected = kNoPage;
    // Whether the selected page was decoded (its result is kept).
    bool decoded = false;
    JB2_Error decodeResult = 0;
    // Whether the intermediate generic regions were resolved, and how.
    bool resolved = false;
    JB2_Error resolveResult = 0;
    bool forExport = false;
};

namespace {

JB2_Document_Struct* NewDocument(JB2_Callback_Malloc mallocCallback, void* mallocData, JB2_Callback_Free freeCallback,
                                 void* freeData)
{
    return NewInBlock<JB2_Document_Struct>([=](size_t size) { return mallocCallback(size, mallocData); },
                                           [=](void* block) { freeCallback(block, freeData); }, mallocCallback,
                                           mallocData, freeCallback, freeData);
}

void DeleteDocument(JB2_Document_Struct* document, JB2_Callback_Free freeCallback, void* freeData)
{
    DeleteInBlock(document, [=](void* block) { freeCallback(block, freeData); });
}

} // namespace

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace CodecKit {

JB2_Error JB2CreateExportDocument(JB2_Handle_Document* document, JB2_Callback_Malloc mallocCallback, void* mallocData,
                                  JB2_Callback_Free freeCallback, void* freeData, const std::uint8_t* bytes,
                                  size_t size)
{
    JB2_Document_Struct* created = NewDocument(mallocCallback, mallocData, freeCallback, freeData);
    if (!created)
        return JB2_ERROR_MEMORY;
    if (!created->exported.Append(bytes, size)) {
        DeleteDocument(created, freeCallback, freeData);
        return JB2_ERROR_MEMORY;
    }
    created->forExport = true;
    *document = created;
    return 0;
}

} // namespace CodecKit
} // namespace COS
} // namespace PDL
} // namespace Talvorennick

extern "C" {

JB2_Error JB2_Document_Start(JB2_Handle_Document* document, JB2_Callback_Malloc mallocCallback, void* mallocData,
                             JB2_Callback_Free freeCallback, void* freeData, JB2_Callback_Read readCallback,
                             void* readData, JB2_Callback_Message, void*)
{
    if (!document || !mallocCallback || !freeCallback || !readCallback)
        return JB2_ERROR_INVALID_PARAMETER;
    JB2_Document_Struct* created = NewDocument(mallocCallback, mallocData, freeCallback, freeData);
    if (!created)
        return JB2_ERROR_MEMORY;
    JB2_Error error;
    {
        // The reader's own buffers go back to the document's allocator first.
        JB2SegmentReader reader(readCallback, readData, created->allocator, created->segments, created->pages,
                                created->undecodable, created->pieces);
        error = reader.ReadAll();
        created->pageBytes = reader.PageBytes();
        created->inputBytes = reader.InputBytes();
        created->tablesHeld = reader.TablesHeld();
        created->tablesWork = reader.TablesWork();
    }
    if (error != 0) {
        DeleteDocument(created, freeCallback, freeData);
        return error;
    }
    *document = created;
    return 0;
}

JB2_Error JB2_Document_Get_Property(JB2_Handle_Document document, uint64_t key, uint64_t* value)
{
    if (!document)
        return JB2_ERROR_INVALID_HANDLE;
    if (!value)
        return JB2_ERROR_INVALID_PARAMETER;
    if (key == JB2_PROP_PAGE_COUNT) {
        *value = document->PageCount();
        return 0;
    }
    if (document->selected == kNoPage)
        return JB2_ERROR_NO_PAGE;
    // The decoded image tells the height of a striped page, which is decoded
    // for it; any other page has the size its information segment gives.
    const JB2PageRecord page = document->Page(document->selected);
    switch (key) {
    case JB2_PROP_PAGE_WIDTH:
    case JB2_PROP_PAGE_HEIGHT:
        if (page.height == kUnknownHeight && document->IsDecodable(page.number)) {
            if (JB2_Error error = document->DecodeSelected())
                return error;
        }
        if (document->decoder.HasPage())
            *value = key == JB2_PROP_PAGE_WIDTH ? document->decoder.Width() : document->decoder.Height();
        else
            *value = key == JB2_PROP_PAGE_WIDTH ? page.width : page.height;
        return 0;
    case JB2_PROP_PAGE_RES_X:
        *value = page.resolutionX;
        return 0;
    case JB2_PROP_PAGE_RES_Y:
        *value = page.resolutionY;
        return 0;
    case JB2_PROP_PAGE_DECODABLE:
        *value = document->IsDecodable(page.number) ? 1 : 0;
        return 0;
    default:
        return JB2_ERROR_INVALID_PARAMETER;
    }
}

JB2_Error JB2_Document_Set_Property(JB2_Handle_Document document, uint64_t key, uint64_t value)
{
    if (!document)
        return JB2_ERROR_INVALID_HANDLE;
    if (key != JB2_PROP_OUTPUT_CAPACITY || value == 0)
        return JB2_ERROR_INVALID_PARAMETER;
    document->outputCapacity = value;
    return 0;
}

JB2_Error JB2_Document_Set_Page(JB2_Handle_Document document, uint64_t index)
{
    if (!document)
        return JB2_ERROR_INVALID_HANDLE;
    if (document->forExport)
        return JB2_ERROR_UNSUPPORTED;
    if (index >= document->PageCount())
        return JB2_ERROR_NO_PAGE;
    if (document->selected == index)
        return 0;
    document->decoder.Release();
    document->decoded = false;
    document->selected = index;
    return 0;
}

JB2_Error JB2_Document_Decompress_Page(JB2_Handle_Document document, uint64_t scaleUp, uint64_t scaleDown,
                                       int64_t left, int64_t top, uint64_t width, uint64_t height,
                                       JB2_Callback_Output output, void* outputData)
{
    if (!document)
        return JB2_ERROR_INVALID_HANDLE;
    if (!output)
        return JB2_ERROR_INVALID_PARAMETER;
    if (scaleUp != 1 || scaleDown != 1 || left != 0 || top != 0 || width != 0 || height != 0)
        return JB2_ERROR_UNSUPPORTED;
    if (document->selected == kNoPage)
        return JB2_ERROR_NO_PAGE;
    if (document->IsDecodable(document->Page(document->selected).number)) {
        if (JB2_Error error = document->DecodeSelected())
            return error;
    }
    const JB2Decoder& page = document->decoder;
    if (!page.HasPage())
        return JB2_ERROR_UNSUPPORTED;

    const size_t rowBytes = (size_t(page.Width()) + 7) / 8;
    if (rowBytes == 0)
        return 0;
    if (rowBytes > page.Stride())
        return JB2_ERROR_DECODE;
    if (!document->row.Resize(rowBytes))
        return JB2_ERROR_MEMORY;
    // The bits beyond the width are handed over as 0.
    const unsigned tail = page.Width() % 8;
    const std::uint8_t lastByteMask = tail ? static_cast<std::uint8_t>(0xFF << (8 - tail)) : 0xFF;
    std::uint8_t* row = document->row.Data();
    for (std::uint32_t y = 0; y < page.Height(); ++y) {
        std::memcpy(row, page.Row(y), rowBytes);
        row[rowBytes - 1] &= lastByteMask;
        const JB2_Error result = output(row, y, page.Width(), 1, outputData);
        if (result != 0)
            return result < 0 ? result : JB2_Error(JB2_ERROR_WRITE);
    }
    return 0;
}

JB2_Error JB2_Document_Export_Document(JB2_Handle_Document document, JB2_Callback_Write write, void* writeData,
                                       uint64_t format)
{
    if (!document)
        return JB2_ERROR_INVALID_HANDLE;
    if (!write)
        return JB2_ERROR_INVALID_PARAMETER;
    if (format != JB2_EXPORT_PDF_STREAM || !document->forExport)
        return JB2_ERROR_UNSUPPORTED;
    const std::uint8_t* bytes = document->exported.Data();
    const size_t size = document->exported.Size();
    for (size_t offset = 0; offset < size;) {
        const size_t chunk = size - offset < kWriteChunk ? size - offset : kWriteChunk;
        if (write(bytes + offset, offset, chunk, writeData) != chunk)
            return JB2_ERROR_WRITE;
        offset += chunk;
    }
    return 0;
}

JB2_Error JB2_Document_End(JB2_Handle_Document* document)
{
    if (!document || !*document)
        return JB2_ERROR_INVALID_HANDLE;
    JB2_Document_Struct* released = *document;
    *document = nullptr;
    // The callback lives in the document: copied out before it goes.
    JB2_Callback_Free freeCallback = released->freeCallback;
    void* freeData = released->freeData;
    DeleteDocument(released, freeCallback, freeData);
    return 0;
}

} // extern "C"
