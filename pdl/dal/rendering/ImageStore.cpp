/*
 * Keeps decoded and converted image data in memory so that drawing the same image, pattern cell,
 * mask, colour table or ramp again can reuse it. Lookups return pointers or references into the
 * store's own containers, and the caller fills a new buffer through them. The image lists move a
 * hit to the back and drop from the front, so the least recently used goes first when a byte limit
 * is reached. Cell spans depend on the pattern images and the masks, so dropping either here
 * clears the spans too. Images outside patterns are admitted on a second drawing, which needs
 * NoteDrawn to have recorded the first.
 */
#include "pdl/dal/rendering/ImageStore.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "pdl/adp/colors/ColorSpace.h"
#include "pdl/adp/graphics/Stream_XObject_Image.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {

// Matches by the object the pointer refers to, not by content. The splice relinks the list node
// without copying it, so references to entries stay valid while the order changes.
ImageStore::Entry& ImageStore::Find(const ImagePtr& image)
{
    for (auto entry = m_Entries.begin(); entry != m_Entries.end(); ++entry)
        if (entry->m_Image.GetRef() == image.GetRef()) {
            // The latest goes last.
            m_Entries.splice(m_Entries.end(), m_Entries, entry);
            return m_Entries.back();
        }
    m_Entries.emplace_back();
    Entry& entry = m_Entries.back();
    entry.m_Image = image;
    // The pins live as long as the entry, so the image and whichever masks it has stay locked
    // until the entry is dropped.
    entry.m_Pins.emplace_back(new ADP::Memory::AutoLockPtr(image));
    if (!image->Mask.IsEmpty())
        entry.m_Pins.emplace_back(new ADP::Memory::AutoLockPtr(image->Mask));
    if (!image->SMask.IsEmpty())
        entry.m_Pins.emplace_back(new ADP::Memory::AutoLockPtr(image->SMask));
    return entry;
}

// Charges bytes to an entry, then drops entries from the front until the total fits. With a limit
// of 100 and entries of 60 and 30, charging 40 to the second makes 130, so the first goes and 70
// remain. The loop stops at the charged entry itself, which keeps the caller's reference valid
// even if the total stays above the limit.
void ImageStore::Account(Entry& entry, std::size_t bytes)
{
    entry.m_Bytes += bytes;
    m_TotalBytes += bytes;
    while (m_TotalBytes > kMaxBytes && m_Entries.size() > 1 && &m_Entries.front() != &entry) {
        m_TotalBytes -= m_Entries.front().m_Bytes;
        m_Entries.pop_front();
    }
}

// Undoes an earlier Account. The counts are unsigned, so bytes must not exceed what was charged,
// or they wrap round.
void ImageStore::Release(Entry& entry, std::size_t bytes)
{
    entry.m_Bytes -= bytes;
    m_TotalBytes -= bytes;
}

// Leaves out the hash and the sample address, so a match says only that the samples would be read
// the same way. Equal sizes here are what allow callers to memcmp the samples by key.m_Size.
bool ImageStore::PatternKey::SameReading(const PatternKey& other) const
{
    return m_Size == other.m_Size && m_Width == other.m_Width && m_Height == other.m_Height &&
           m_Bits == other.m_Bits && m_Family == other.m_Family && m_Space == other.m_Space &&
           m_Target == other.m_Target && m_Decode == other.m_Decode;
}

bool ImageStore::PatternKey::operator==(const PatternKey& other) const
{
    return m_Hash == other.m_Hash && SameReading(other);
}

// Returns the kept pixels on a hit and an empty vector for a new entry, which the caller has to
// fill. Null means the image can't be kept and must be drawn without the cache.
std::vector<std::uint8_t>* ImageStore::PatternImage(const PatternKey& key, std::size_t bytes)
{
    // Subtracting from the limit, rather than adding the two sizes, avoids overflow.
    if (bytes > kMaxPatternBytes || key.m_Size > kMaxPatternBytes - bytes || (key.m_Size && !key.m_Samples))
        return nullptr;
    const std::size_t cost = bytes + key.m_Size;
    std::size_t total = 0;
    for (auto image = m_PatternImages.begin(); image != m_PatternImages.end(); ++image) {
        // The hash finds the image; its bytes, compared, make it the same.
        if (image->m_Key == key &&
            (key.m_Size == 0 || std::memcmp(image->m_Samples.data(), key.m_Samples, key.m_Size) == 0)) {
            m_PatternImages.splice(m_PatternImages.end(), m_PatternImages, image);
            return &m_PatternImages.back().m_Pixels;
        }
        // The total is counted afresh on each miss, because the caller sizes m_Pixels after this
        // method has returned.
        total += image->m_Pixels.size() + image->m_Samples.size();
    }
    while (!m_PatternImages.empty() && total + cost > kMaxPatternBytes) {
        total -= m_PatternImages.front().m_Pixels.size() + m_PatternImages.front().m_Samples.size();
        m_PatternImages.pop_front();
        // A new image may take the buffer that named the dropped one's spans.
        ClearCellSpans();
    }
    m_PatternImages.emplace_back();
    PatternImageEntry& made = m_PatternImages.back();
    made.m_Key = key;
    // The caller's samples may not outlive the call, so the entry keeps its own copy and forgets
    // the address.
    made.m_Key.m_Samples = nullptr;
    made.m_Samples.assign(key.m_Samples, key.m_Samples + key.m_Size);
    return &made.m_Pixels;
}

bool ImageStore::RepeatedFits(const PatternKey& key, std::size_t bytes)
{
    return bytes <= kMaxRepeatedBytes && key.m_Size <= kMaxRepeatedBytes - bytes && key.m_Samples;
}

// Returns kept pixels, or an empty buffer with room reserved when the image was noted as drawn
// before. On a first drawing it returns null, and images drawn once take no memory for pixels.
std::vector<std::uint8_t>* ImageStore::RepeatedImage(const PatternKey& key, std::size_t bytes,
                                                     const ADP::Memory::SwapablePtr<ADP::ColorSpace>& space)
{
    if (!RepeatedFits(key, bytes))
        return nullptr;
    for (auto image = m_RepeatedImages.begin(); image != m_RepeatedImages.end(); ++image) {
        // The address (kept as the hash) finds the image; its bytes, compared,
        // make it the same.
        if (image->m_Key.m_Hash == reinterpret_cast<std::uintptr_t>(key.m_Samples) && image->m_Key.SameReading(key) &&
            std::memcmp(image->m_Samples.data(), key.m_Samples, key.m_Size) == 0) {
            m_RepeatedImages.splice(m_RepeatedImages.end(), m_RepeatedImages, image);
            return &m_RepeatedImages.back().m_Pixels;
        }
    }
    // Only the address and the reading are compared here, as no samples were copied at the first
    // drawing. This decides admission, not reuse of pixels.
    const auto once = std::find_if(m_DrawnOnce.begin(), m_DrawnOnce.end(),
                                   [&](const PatternKey& drawn) {
                                       return drawn.m_Samples == key.m_Samples && drawn.SameReading(key);
                                   });
    if (once == m_DrawnOnce.end())
        return nullptr;
    m_DrawnOnce.erase(once);
    const std::size_t cost = bytes + key.m_Size;
    while (!m_RepeatedImages.empty() && m_RepeatedBytes + cost > kMaxRepeatedBytes) {
        m_RepeatedBytes -= m_RepeatedImages.front().m_Cost;
        m_RepeatedImages.pop_front();
    }
    m_RepeatedImages.emplace_back();
    PatternImageEntry& made = m_RepeatedImages.back();
    made.m_Key = key;
    made.m_Key.m_Hash = reinterpret_cast<std::uintptr_t>(key.m_Samples);
    made.m_Key.m_Samples = nullptr;
    made.m_Samples.assign(key.m_Samples, key.m_Samples + key.m_Size);
    made.m_Pixels.reserve(bytes);
    made.m_Space = space;
    // The full cost is charged before the pixels are filled and is stored, so that dropping the
    // entry takes off exactly the same amount.
    made.m_Cost = cost;
    m_RepeatedBytes += cost;
    return &made.m_Pixels;
}

// Remembers the key alone, without owning the samples; their address is compared and not read
// through. When the list is full the oldest note gives way.
void ImageStore::NoteDrawn(const PatternKey& key, std::size_t bytes)
{
    // An image too large to be kept takes no place among the drawn ones.
    if (!RepeatedFits(key, bytes))
        return;
    for (const PatternKey& drawn : m_DrawnOnce)
        if (drawn.m_Samples == key.m_Samples && drawn.SameReading(key))
            return;
    if (m_DrawnOnce.size() >= kMaxDrawnOnce)
        m_DrawnOnce.pop_front();
    m_DrawnOnce.push_back(key);
}

// Takes the pointer RepeatedImage returned, which is dangling afterwards. An unknown pointer
// changes nothing.
void ImageStore::DropRepeated(const std::vector<std::uint8_t>* pixels)
{
    for (auto image = m_RepeatedImages.begin(); image != m_RepeatedImages.end(); ++image) {
        if (&image->m_Pixels == pixels) {
            m_RepeatedBytes -= image->m_Cost;
            m_RepeatedImages.erase(image);
            return;
        }
    }
}

// Gives equal masks the same number, so that a span key can hold a number instead of the mask's
// bytes.
std::uint64_t ImageStore::MaskNumber(std::uint64_t hash, const std::uint8_t* bytes, std::size_t size)
{
    for (const KeptMask& mask : m_Masks)
        if (mask.m_Hash == hash && mask.m_Bytes.size() == size &&
            (size == 0 || std::memcmp(mask.m_Bytes.data(), bytes, size) == 0))
            return mask.m_Number;
    if (m_MaskBytes + size > kMaxMaskBytes) {
        // The spans name the masks by number: they go with them.
        m_Masks.clear();
        m_MaskBytes = 0;
        ClearCellSpans();
    }
    // The counter goes on after a clear: if the last mask was 7, the next is 8, and an old number
    // can't come to mean another mask.
    m_Masks.push_back(KeptMask{hash, ++m_LastMaskNumber, std::vector<std::uint8_t>(bytes, bytes + size)});
    m_MaskBytes += size;
    return m_LastMaskNumber;
}

// Doubles are compared by their bits, as the hash reads them, so equal keys hash equally. 0.0 and
// -0.0 count as different.
bool ImageStore::CellSpanKey::operator==(const CellSpanKey& other) const
{
    return m_Pixels == other.m_Pixels && m_Mask == other.m_Mask && m_MaskWidth == other.m_MaskWidth &&
           m_MaskHeight == other.m_MaskHeight && std::memcmp(m_Scales, other.m_Scales, sizeof m_Scales) == 0 &&
           std::memcmp(m_Kind, other.m_Kind, sizeof m_Kind) == 0 &&
           std::memcmp(m_Ends, other.m_Ends, sizeof m_Ends) == 0;
}

std::size_t ImageStore::CellSpanHash::operator()(const CellSpanKey& key) const
{
    std::uint64_t h = std::uint64_t(reinterpret_cast<std::uintptr_t>(key.m_Pixels)) ^ key.m_Mask;
    const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001b3ULL + (h >> 29); };
    // Width goes in the upper half and height in the lower: 3 by 5 gives 0x300000005, distinct
    // from 5 by 3.
    mix((std::uint64_t(key.m_MaskWidth) << 32) | key.m_MaskHeight);
    for (const double scale : key.m_Scales) {
        std::uint64_t bits;
        std::memcpy(&bits, &scale, sizeof bits);
        mix(bits);
    }
    for (const int kind : key.m_Kind)
        mix(std::uint32_t(kind));
    for (const int end : key.m_Ends)
        mix(std::uint32_t(end));
    return std::size_t(h);
}

const std::vector<std::uint8_t>* ImageStore::CellSpan(const CellSpanKey& key)
{
    ++m_CellSpanLookups;
    const auto found = m_CellSpans.find(key);
    if (found == m_CellSpans.end())
        return nullptr;
    ++m_CellSpanFinds;
    return &found->second;
}

// When the limit would be passed, all spans go at once, so pointers from CellSpan must not be held
// across this call.
void ImageStore::KeepCellSpan(const CellSpanKey& key, const void* colours, std::size_t bytes)
{
    // An entry costs its key and the map's node besides its colours.
    const std::size_t cost = bytes + sizeof(CellSpanKey) + 64;
    if (m_CellSpanBytes + cost > kMaxCellSpanBytes)
        ClearCellSpans();
    const std::uint8_t* from = static_cast<const std::uint8_t*>(colours);
    // emplace leaves an existing entry alone. Its key and node are already counted, so only the
    // colours' difference is added: at a total of 1000, replacing 40 bytes with 60 gives 1020.
    const auto made = m_CellSpans.emplace(key, std::vector<std::uint8_t>());
    if (made.second)
        m_CellSpanBytes += cost;
    else
        m_CellSpanBytes = m_CellSpanBytes - made.first->second.size() + bytes;
    made.first->second.assign(from, from + bytes);
}

// Orders keys field by field, as the map needs; two keys are the same table when neither is less.
bool ImageStore::TableKey::operator<(const TableKey& other) const
{
    if (m_Family != other.m_Family)
        return m_Family < other.m_Family;
    if (m_Space != other.m_Space)
        return m_Space < other.m_Space;
    if (m_Bits != other.m_Bits)
        return m_Bits < other.m_Bits;
    if (m_Target != other.m_Target)
        return m_Target < other.m_Target;
    return m_Decode < other.m_Decode;
}

// A new key gets an empty array for the caller to fill. Once the limit is reached, known keys are
// still answered but new ones get null; no table is dropped to make room.
boost::shared_array<std::uint8_t>* ImageStore::Table(const TableKey& key)
{
    const auto found = m_Tables.find(key);
    if (found != m_Tables.end())
        return &found->second;
    if (m_Tables.size() >= kMaxTables)
        return nullptr;
    return &m_Tables[key];
}

bool ImageStore::RampKey::operator==(const RampKey& other) const
{
    return m_Family == other.m_Family && m_Space == other.m_Space && m_Target == other.m_Target &&
           m_Colors == other.m_Colors;
}

const std::vector<double>* ImageStore::Ramp(const RampKey& key) const
{
    for (const auto& ramp : m_Ramps)
        if (ramp.first == key)
            return &ramp.second;
    return nullptr;
}

// Drops the ramp added earliest, however recently it was used, which ends any pointer Ramp gave to
// it. Keys aren't checked for duplicates, and Ramp would answer with the older one, so call this
// after Ramp has returned null.
void ImageStore::KeepRamp(const RampKey& key, const std::vector<double>& converted)
{
    if (m_Ramps.size() >= kMaxRamps)
        m_Ramps.pop_front();
    m_Ramps.emplace_back(key, converted);
}

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
