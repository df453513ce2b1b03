#pragma once
// A CIDFont, the descendant of a Type0 font: its glyph metrics for horizontal
// (/DW, /W) and vertical (/DW2, /W2) writing and the CID-to-glyph map of an
// embedded TrueType program.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pdl/adp/KeptAsRead.h"
#include "pdl/adp/TypedClass.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Dictionary_CID_SystemInfo;
class Dictionary_FontDescriptor;
class Name;
class Stream;

class Dictionary_CID_Font : public TypedDictionary<Dictionary_CID_Font> {
    PDL_ADP_TYPED(Dictionary_CID_Font)
    enum class Subtype : std::uint32_t { CIDFontType0 = 0, CIDFontType2 = 1 };

    // The width of the CIDs First to Last, in thousandths of text space.
    struct W {
        std::uint32_t First;
        std::uint32_t Last;
        double Width;
        // By First only.
        static bool Compare(const W& left, const W& right) { return left.First < right.First; }
        bool operator==(const W& other) const
        {
            return First == other.First && Last == other.Last && Width == other.Width;
        }
    };
    // The vertical metrics of the CIDs First to Last.
    struct W2 {
        std::uint32_t First;
        std::uint32_t Last;
        double W1y;
        double Vx;
        double Vy;
        static bool Compare(const W2& left, const W2& right) { return left.First < right.First; }
        bool operator==(const W2& other) const
        {
            return First == other.First && Last == other.Last && W1y == other.W1y && Vx == other.Vx &&
                   Vy == other.Vy;
        }
    };

    Subtype subtype = Subtype::CIDFontType0;
    std::string BaseFont;
    Memory::SwapablePtr<Dictionary_CID_SystemInfo> CIDSystemInfo;
    Memory::SwapablePtr<Dictionary_FontDescriptor> FontDescriptor;
    double DW = 1000;
    // Sorted by First when read; records may overlap.
    std::vector<W> w;
    // vy, then w1y.
    std::array<double, 2> DW2 = {{880, -1000}};
    std::vector<W2> w2;
    // /W and /W2 as read: written back so while w and w2 hold what was read
    // from them (an empty array, a form of their own, an incomplete group).
    KeptAsRead<std::vector<W>> w_AsRead;
    KeptAsRead<std::vector<W2>> w2_AsRead;
    // /CIDToGIDMap as a stream or as a name (/Identity).
    Memory::SwapablePtr<Stream> CIDToGIDMapStream;
    Memory::SwapablePtr<Name> CIDToGIDMap;
};

typedef Dictionary_CID_Font::Ptr Dictionary_CID_FontPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
