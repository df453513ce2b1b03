/*
 * Turns binary data into ASCII85 text and back. Base85Groups does the reading: it gathers
 * characters into groups of five, hands each full group to PutGroup and keeps its state between
 * Read calls, so the text may arrive in pieces. Finish must follow the last piece unless "~" was
 * met, or a short last group would be lost. DecodeCounted and FlateThenTextDecode are both given
 * this reader, the first through a callback.
 */
#include "pdl/cos/filters/BasicFilters.h"

#include <cstdint>
#include <limits>

#include "pdl/cos/filters/CountedDecode.h"
#include "pdl/cos/filters/FilterFrame.h"
#include "pdl/cos/filters/InflatedText.h"
#include "pdl/cos/filters/ScratchOutput.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Filter {

namespace {

const std::uint32_t l_Pow85[5] = {52200625, 614125, 7225, 85, 1};

// The five base-85 characters of a group's value, most significant first.
void ToBase85(std::uint32_t value, char digits[5])
{
    // The lowest digit comes out first, so the array is filled from its end.
    for (int i = 4; i >= 0; --i) {
        digits[i] = static_cast<char>('!' + value % 85);
        value /= 85;
    }
}

// Writes the bytes of a group of `count` characters (2 to 5), padded with
// "u" to five.
template <class Output>
void PutGroup(Output& output, const std::uint8_t group[5], size_t count)
{
    // One base-85 character holds less than 8 bits, so it cannot give a byte.
    if (count == 1)
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    // Five digits of 84 add up to 4437053124, above the 32-bit maximum of 4294967295, so the range
    // check below needs a 64-bit sum.
    std::uint64_t value = 0;
    for (size_t i = 0; i < 5; ++i)
        value += static_cast<std::uint64_t>(i < count ? group[i] : 'u' - '!') * l_Pow85[i];
    if (value > std::numeric_limits<std::uint32_t>::max())
        PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    char bytes[4];
    // "5l" is the digits 20 and 75; padded with three 84s the value is 1090685999, whose top byte
    // is 65, "A". Padding with the highest digit makes up for the low digits that the encoder cut
    // off.
    for (size_t i = 0; i + 1 < count; ++i)
        bytes[i] = static_cast<char>(value >> (24 - 8 * i));
    output.Put(bytes, count - 1);
}

// Groups read piece by piece: the characters of the group begun, and whether
// "~" ended the data (nothing after it is read).
struct Base85Groups {
    std::uint8_t group[5];
    size_t count = 0;
    bool ended = false;

    template <class Output>
    void Read(const char* text, size_t size, Output& output)
    {
        for (size_t i = 0; i < size && !ended; ++i) {
            const char c = text[i];
            if (c == '\n' || c == '\r' || c == ' ')
                continue;
            if (c == '~') {
                Finish(output);
                ended = true;
                return;
            }
            if (c == 'z') {
                if (count != 0)
                    PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
                output.PutRepeated(0, 4);
                continue;
            }
            // "z" lies above "u", so it has to be handled before this test.
            if (c < '!' || c > 'u')
                PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
            group[count++] = static_cast<std::uint8_t>(c - '!');
            if (count == 5) {
                PutGroup(output, group, 5);
                count = 0;
            }
        }
    }
    // The last group, when one is begun.
    template <class Output>
    void Finish(Output& output)
    {
        if (count != 0)
            PutGroup(output, group, count);
        count = 0;
    }
    // Data of 1 or 2 bytes is refused.
    static void CheckSize(std::uint64_t size)
    {
        if (size > 0 && size < 3)
            PDL_THROW(ERR_PDF_STREAM_CORRUPTED);
    }
};

} // namespace

void ASCII85Encode(std::string& data)
{
    const size_t n = data.size();
    if (n == 0)
        return;
    // Five characters per whole group, r + 1 for a last group of r bytes,
    // and "~>".
    const size_t groups = n / 4;
    const size_t rest = n % 4;
    // The 6 is the most that can follow the whole groups: 4 characters for a rest of 3 bytes, and
    // "~>".
    if (groups > (std::numeric_limits<size_t>::max() - 6) / 5)
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
    // An upper bound, since "z" takes one character instead of five. 7 bytes give at most 5 + 4 +
    // 2 = 11.
    const size_t size = groups * 5 + (rest ? rest + 1 : 0) + 2;
    ScratchOutput output(size, std::numeric_limits<size_t>::max());

    const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(data.data());
    char digits[5];
    for (size_t g = 0; g < groups; ++g, bytes += 4) {
        const std::uint32_t value = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                                    (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
        // Only whole groups are shortened to "z"; a single zero byte at the end becomes "!!".
        if (value == 0) {
            output.Put('z');
            continue;
        }
        ToBase85(value, digits);
        output.Put(digits, 5);
    }
    if (rest) {
        std::uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = (value << 8) | (i < rest ? bytes[i] : 0);
        ToBase85(value, digits);
        output.Put(digits, rest + 1);
    }
    output.Put("~>", 2);
    // The loops above read from `data`, so it is replaced only after the last group.
    output.AssignTo(data);
}

void ASCII85Decode(std::string& data)
{
    ASCII85Decode(data, nullptr);
}

void ASCII85Decode(std::string& data, std::string* beforeDamage)
{
    ASCII85Decode(data, OutputBound(), beforeDamage);
}

void ASCII85Decode(std::string& data, const OutputBound& bound, std::string* beforeDamage)
{
    if (beforeDamage)
        beforeDamage->clear();
    const size_t n = data.size();
    if (n == 0)
        return;
    Base85Groups::CheckSize(n);
    // The reader is local to the callback, so each run starts at the first character with no group
    // begun.
    DecodeCounted(data, bound, beforeDamage, [&data](auto& output) {
        Base85Groups groups;
        groups.Read(data.data(), data.size(), output);
        if (!groups.ended)
            groups.Finish(output);
    });
}

bool FlateThenASCII85Decode(std::string& data, const OutputBound& bound, CEL::Errors* damage)
{
    return FlateThenTextDecode<Base85Groups>(data, bound, damage);
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
