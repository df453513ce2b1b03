#pragma once
// What the fuzz target of the glyph cache does with one input, shared with
// the test that replays its seeds. The input is a list of operations on Type
// 3 glyphs, run on two caches alike: one finds recent glyphs in its
// direct-mapped table first, the other in its generations' tables alone.
// Every look must find the same glyph (or none) in both. The first byte sets
// a small byte bound, so that generations age and fonts are dropped often;
// then each operation takes three bytes: what to do, a font and a code.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdl/adp/fonts/Dictionary_Font.h"
#include "pdl/dal/rendering/GlyphCache.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Rendering {
namespace FuzzTesting {

// "" when both caches found the same glyphs throughout.
inline std::string RunGlyphCacheInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return "";
    GlyphCache direct, tables;
    tables.SetRecentType3(false);
    const std::size_t bound = 2 * (GlyphCache::kEntryOverhead + sizeof(Type3Glyph)) * (1 + data[0] % 64);
    direct.SetByteLimit(bound);
    tables.SetByteLimit(bound);
    std::vector<ADP::Dictionary_FontPtr> fonts;
    for (int i = 0; i < 4; ++i)
        fonts.push_back(ADP::Dictionary_FontPtr(new ADP::Dictionary_Font()));
    // Each glyph kept is told by its serial number, in its depth.
    std::size_t serial = 0;
    const auto made = [&serial] {
        std::unique_ptr<Type3Glyph> glyph(new Type3Glyph);
        glyph->depth = ++serial;
        return glyph;
    };
    for (size_t at = 1; at + 3 <= size; at += 3) {
        const ADP::Dictionary_FontPtr& font = fonts[data[at + 1] % fonts.size()];
        const GlyphCache::Type3Key key{font.GetRef(), std::uint64_t(data[at + 2] % 48u), (data[at + 1] >> 4) % 2u};
        switch (data[at] % 5) {
        case 0:
        case 1: {
            const Type3Glyph* a = direct.FindType3(key);
            const Type3Glyph* b = tables.FindType3(key);
            if (!a != !b || (a && a->depth != b->depth))
                return "look " + std::to_string(at / 3) + ": the direct-mapped table finds another glyph";
            break;
        }
        case 2:
        case 3: {
            const std::size_t kept = serial;
            direct.KeepType3(font, key, made());
            serial = kept;
            tables.KeepType3(font, key, made());
            break;
        }
        default:
            direct.GrewBy(data[at + 2]);
            tables.GrewBy(data[at + 2]);
            break;
        }
    }
    return "";
}

} // namespace FuzzTesting
} // namespace Rendering
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
