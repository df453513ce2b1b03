#pragma once
// JBIG2 data made by hand around our encoder's streams.
#include <cstdint>
#include <string>

#include "pdl/cos/filters/FaxLzwTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace Testing {

// `generic` (page information, then one generic region, as our encoder
// writes them) with a Huffman-coded symbol dictionary between the two,
// segment 1, the region renumbered 2: one 8 x 8 symbol of height class 8
// (table B.4) and width 8 (table B.3, whose lookup takes a megabyte in
// jbig2dec), an uncompressed collective bitmap (size 0 by table B.1) on a
// byte boundary, and the export runs 0 and 1 (table B.1). The page is
// unchanged: nothing draws the symbol.
inline std::string WithHuffmanDictionary(const std::string& generic)
{
    const size_t region = 11 + 19;
    BitWriter codes;
    codes.Put("1110100 1110101 111110 00000");
    codes.AlignToByte();
    BitWriter exports;
    exports.Put("00000 00001");
    const std::string dictionary = std::string("\x00\x11\0\0\0\x01\0\0\0\x01", 10) + codes.Bytes() +
                                   "\x3C\x42\x81\x81\x81\x81\x42\x3C" + exports.Bytes();
    std::string segment("\0\0\0\x01\x00\x00\x01\0\0\0", 10);
    segment += static_cast<char>(dictionary.size());
    std::string rest = generic.substr(region);
    rest[3] = '\x02';
    return generic.substr(0, region) + segment + dictionary + rest;
}

} // namespace Testing
} // namespace PDL
} // namespace Talvorennick
