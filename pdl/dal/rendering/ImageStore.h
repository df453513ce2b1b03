#pragma once
// What image drawing keeps while a run lasts, so that nothing is done twice
// and no pixel changes:
// - the image XObjects drawn, pinned with their masks so that their decoded
//   data stays loaded between two Do of the same image, with what was made
//   of them that does not depend on where they are drawn (samples padded to
//   their grid, matte removed, the 8-bit mask, the samples and the soft
//   mask reduced at the factors of their latest drawings, the converter's
//   lookup table), the oldest dropped beyond kMaxBytes;
// - the images converted whole for the cells of a tiling pattern, keyed by
//   the samples they were converted from (a hash finds them, a copy of the
//   samples confirms them byte for byte), dropped when an image is drawn
//   outside a pattern cell or beyond kMaxPatternBytes;
// - the images drawn outside pattern cells a second time (a picture a
//   document repeats), converted whole once and kept, keyed as the cells'
//   images are (the samples' address finds them, a copy of the samples
//   confirms them byte for byte), beyond kMaxRepeatedBytes the oldest
//   dropped;
// - the spans made of those images in the cells (with their masks, each
//   kept once and confirmed byte for byte), by all that a span is a function
//   of, so that cells that meet the device grid alike take them made;
//   dropped with the images;
// - the converter's tables of converted sample values, by what they convert
//   (colour space, depth, decode array, target), shared by every image
//   read the same way;
// - the last shading ramps converted into the target, by the colours they
//   were converted from, so that shadings of the same colours (a chart's
//   bars) convert them once.
// Included only by the renderer's files.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <boost/shared_array.hpp>

#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/dal/MemoryObject.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class ColorSpace;
class Stream_XObject_Image;
}
namespace DAL {
namespace Rendering {

struct ImageStore {
    typedef ADP::Memory::SwapablePtr<ADP::Stream_XObject_Image> ImagePtr;

    struct Entry {
        ImagePtr m_Image;
        // The image, its /Mask and its /SMask.
        std::vector<std::unique_ptr<ADP::Memory::AutoLockPtr> > m_Pins;
        // The samples padded to the grid when the data is short; else empty.
        std::string m_Padded;
        // The colour samples of data whose pixels hold further components,
        // and the opacity among them (empty when not used), once made.
        bool m_Split = false;
        std::string m_ColourSamples;
        std::vector<std::uint8_t> m_Opacity;
        // Whether the padding of the image's or the soft mask's short data,
        // read piece by piece, was reported.
        bool m_PaddingReported = false;
        bool m_MaskPaddingReported = false;
        // The samples with the matte removed (default decode), once made.
        bool m_Deblended = false;
        std::string m_DeblendedSamples;
        // The 8-bit mask at its own size, once made.
        bool m_MaskMade = false;
        PDL::MemoryObject m_MaskPlane;
        const std::uint8_t* m_Mask = nullptr;
        std::uint32_t m_MaskWidth = 0;
        std::uint32_t m_MaskHeight = 0;
        // The mask (or the opacity, or the soft mask reduced as it is
        // decoded) reduced by the factors of its latest drawings, kept for
        // the drawings at the same factors that follow: m_From names what
        // was reduced.
        struct ReducedMask {
            const void* m_From = nullptr;
            int m_Fx = 0;
            int m_Fy = 0;
            std::uint32_t m_Width = 0;
            std::uint32_t m_Height = 0;
            std::vector<std::uint8_t> m_Samples;
        };
        static const std::size_t kMaxReducedMasks = 4;
        std::vector<ReducedMask> m_ReducedMasks;
        // The samples reduced by the factors of their latest drawings (the
        // cells of a tiling pattern draw an image at one size again and
        // again), with what the reduction made of their colour space: an
        // indexed space is read through its palette into its base, which
        // m_Space then names; any other space stays the drawing's own.
        struct ReducedImage {
            int m_Fx = 0;
            int m_Fy = 0;
            const void* m_Space = nullptr;
            ADP::Memory::SwapablePtr<ADP::ColorSpace> m_ColorSpace;
            int m_Components = 0;
            std::vector<double> m_Decode;
            std::uint32_t m_Width = 0;
            std::uint32_t m_Height = 0;
            std::vector<std::uint8_t> m_Samples;
        };
        static const std::size_t kMaxReducedImages = 4;
        std::vector<ReducedImage> m_ReducedImages;
        // The converter's table of the raw samples.
        boost::shared_array<std::uint8_t> m_LookupTable;
        std::size_t m_Bytes = 0;
    };

    // Bytes of decoded image data and of what was made of it kept at most
    // (beyond, the oldest entries go).
    static const std::size_t kMaxBytes = std::size_t(256) << 20;
    // Bytes of converted pattern-cell images kept at most.
    static const std::size_t kMaxPatternBytes = std::size_t(64) << 20;

    // The entry of `image`, made (and the image pinned) on first use; the
    // latest entry is never dropped by the calls that follow.
    Entry& Find(const ImagePtr& image);
    // Counts `bytes` more for the entry and drops the oldest others while
    // over the bound.
    void Account(Entry& entry, std::size_t bytes);
    // Counts `bytes` less for the entry, for something it let go.
    void Release(Entry& entry, std::size_t bytes);
    // Keeps `kept` in `list` (bounded by `limit`, the oldest let go) and
    // counts its bytes for the entry; the kept element.
    template <class Kept>
    Kept& Keep(Entry& entry, std::vector<Kept>& list, std::size_t limit, Kept&& kept)
    {
        const std::size_t bytes = kept.m_Samples.size();
        if (list.size() == limit) {
            Release(entry, list.front().m_Samples.size());
            list.erase(list.begin());
        }
        list.push_back(std::move(kept));
        Kept& back = list.back();
        Account(entry, bytes);
        return back;
    }

    // The identity of converted pixels: the samples and how they are read.
    // m_Samples points to the m_Size bytes of the samples looked up (the
    // store keeps a copy of its own): two images whose hashes agree are the
    // same only when their bytes are.
    struct PatternKey {
        std::uint64_t m_Hash = 0;
        const std::uint8_t* m_Samples = nullptr;
        std::size_t m_Size = 0;
        std::uint32_t m_Width = 0;
        std::uint32_t m_Height = 0;
        std::uint8_t m_Bits = 0;
        int m_Family = -1;
        const void* m_Space = nullptr;
        int m_Target = 0;
        std::vector<double> m_Decode;
        // Samples read the same way: every field but the samples' address
        // and the hash.
        bool SameReading(const PatternKey& other) const;
        bool operator==(const PatternKey& other) const;
    };
    // The buffer of converted pixels for `key` (empty when new), or null
    // when `bytes` and the samples' copy could not be kept.
    std::vector<std::uint8_t>* PatternImage(const PatternKey& key, std::size_t bytes);
    void ClearPatternImages()
    {
        m_PatternImages.clear();
        ClearCellSpans();
        m_Masks.clear();
        m_MaskBytes = 0;
    }
    // The buffer of converted pixels of an image drawn outside pattern cells
    // (`key.m_Hash` unused), from its second drawing on: null at the first,
    // or when `bytes` and the samples' copy could not be kept; empty until
    // filled. The second drawing is the one after a drawing of the same
    // address and reading that NoteDrawn counted.
    static const std::size_t kMaxRepeatedBytes = std::size_t(16) << 20;
    // The colour space is held while the pixels are kept, so that its
    // address names no other space meanwhile.
    std::vector<std::uint8_t>* RepeatedImage(const PatternKey& key, std::size_t bytes,
                                             const ADP::Memory::SwapablePtr<ADP::ColorSpace>& space);
    // Counts a drawing of `key`'s samples (`bytes` converted) that converted
    // them band by band.
    void NoteDrawn(const PatternKey& key, std::size_t bytes);
    // Lets the kept pixels that RepeatedImage handed out as `pixels` go
    // (their conversion failed).
    void DropRepeated(const std::vector<std::uint8_t>* pixels);

    // The number that names the `size` bytes of a mask (whose hash is
    // `hash`) among the cell spans' keys: the same for the same bytes while
    // they are kept, and never given to other bytes. The bytes are copied
    // once; beyond kMaxMaskBytes the masks and the spans that name them go.
    std::uint64_t MaskNumber(std::uint64_t hash, const std::uint8_t* bytes, std::size_t size);
    static const std::size_t kMaxMaskBytes = std::size_t(8) << 20;
    // What the colours of a span of a cell's image depend on: the pattern
    // image's pixels (a buffer above, whose spans go with it), the mask's
    // bytes and size, the linear parts of the image's and the mask's inverse
    // matrices (the filter scales), the generator, the target format and
    // the band direction, and the ends of the span in both (image x1, x2,
    // y1, y2, mask x1, x2, y1, y2, as the interpolators give them) with its
    // length. Doubles are compared by their bits.
    struct CellSpanKey {
        const void* m_Pixels = nullptr;
        std::uint64_t m_Mask = 0; // MaskNumber, 0 without a mask
        std::uint32_t m_MaskWidth = 0;
        std::uint32_t m_MaskHeight = 0;
        double m_Scales[8] = {};
        int m_Kind[3] = {};
        int m_Ends[9] = {};
        bool operator==(const CellSpanKey& other) const;
    };
    struct CellSpanHash {
        std::size_t operator()(const CellSpanKey& key) const;
    };
    // Bytes of cell spans kept at most (beyond, all go).
    static const std::size_t kMaxCellSpanBytes = std::size_t(8) << 20;
    // Whether keeping cell spans pays: after the first 256 looked up, while
    // at least one in four was found (cells that meet the grid each in
    // their own way find none).
    bool CellSpansPay() const { return m_CellSpanLookups < 256 || m_CellSpanFinds * 4 >= m_CellSpanLookups; }
    // The colours kept for `key`, or null.
    const std::vector<std::uint8_t>* CellSpan(const CellSpanKey& key);
    void KeepCellSpan(const CellSpanKey& key, const void* colours, std::size_t bytes);
    void ClearCellSpans()
    {
        m_CellSpans.clear();
        m_CellSpanBytes = 0;
    }

    // How samples are read and converted.
    struct TableKey {
        int m_Family = -1;
        const void* m_Space = nullptr;
        std::uint8_t m_Bits = 0;
        std::vector<double> m_Decode;
        int m_Target = 0;
        bool operator<(const TableKey& other) const;
    };
    // Tables kept at most.
    static const std::size_t kMaxTables = 64;
    // The table for `key`, empty until the converter made one; null when no
    // more are kept.
    boost::shared_array<std::uint8_t>* Table(const TableKey& key);

    // The colours of a shading ramp in one colour space, to be converted.
    struct RampKey {
        int m_Family = -1;
        const void* m_Space = nullptr;
        int m_Target = 0;
        std::vector<double> m_Colors;
        bool operator==(const RampKey& other) const;
    };
    // Ramps kept at most, the oldest dropped.
    static const std::size_t kMaxRamps = 8;
    // The converted colours of `key`, or null when none are kept.
    const std::vector<double>* Ramp(const RampKey& key) const;
    void KeepRamp(const RampKey& key, const std::vector<double>& converted);

    // Band buffers handed from one image's band cache to the next, so that
    // each drawing neither allocates nor clears its bands anew.
    std::vector<std::uint8_t> m_SpareBands[2];

    std::list<Entry> m_Entries;
    std::size_t m_TotalBytes = 0;
    struct PatternImageEntry {
        PatternKey m_Key; // m_Samples null: the copy below
        std::vector<std::uint8_t> m_Samples;
        std::vector<std::uint8_t> m_Pixels;
        // The space of a repeated image.
        ADP::Memory::SwapablePtr<ADP::ColorSpace> m_Space;
        // What a repeated image counts in m_RepeatedBytes.
        std::size_t m_Cost = 0;
    };
    std::list<PatternImageEntry> m_PatternImages;
    // The images drawn again, and the last ones drawn once (keys of no
    // copy: the address names them).
    std::list<PatternImageEntry> m_RepeatedImages;
    std::size_t m_RepeatedBytes = 0;
    static const std::size_t kMaxDrawnOnce = 64;
    std::list<PatternKey> m_DrawnOnce;
    // Whether the pixels and samples of an image could be kept at all.
    static bool RepeatedFits(const PatternKey& key, std::size_t bytes);
    struct KeptMask {
        std::uint64_t m_Hash;
        std::uint64_t m_Number;
        std::vector<std::uint8_t> m_Bytes;
    };
    std::list<KeptMask> m_Masks;
    std::size_t m_MaskBytes = 0;
    std::uint64_t m_LastMaskNumber = 0;
    std::unordered_map<CellSpanKey, std::vector<std::uint8_t>, CellSpanHash> m_CellSpans;
    std::size_t m_CellSpanBytes = 0;
    std::uint64_t m_CellSpanLookups = 0;
    std::uint64_t m_CellSpanFinds = 0;
    std::map<TableKey, boost::shared_array<std::uint8_t> > m_Tables;
    std::list<std::pair<RampKey, std::vector<double> > > m_Ramps;
};

} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
