/*
 * Writes bytes as hexadecimal digits and reads them back. HexDigits pairs the digits and keeps a
 * waiting high half between Read calls, so a pair may be split across two pieces of text. The
 * shorter ASCIIHexDecode overloads forward to the one with a bound, which runs the reader under
 * DecodeCounted; FlateThenASCIIHexDecode hands the same type to FlateThenTextDecode.
 */
#include "pdl/cos/filters/BasicFilters.h"

#include <cstdint>
#include <limits>

#include "pdl/cos/CharClasses.h"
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

const char l_HexDigits[] = "0123456789abcdef";

// The value of a hexadecimal digit, or -1.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Digits read piece by piece: the high half that waits for its low one, and
// whether ">" ended the data (nothing after it is read).
struct HexDigits {
    // -1 means that no digit waits; 0 cannot, being a digit's value.
    int high = -1;
    bool ended = false;

    template <class Output>
    void Read(const char* text, size_t size, Output& output)
    {
        for (size_t i = 0; i < size && !ended; ++i) {
            const char c = text[i];
            if (IsWhiteSpace(c))
                continue;
            // "417>" gives 0x41 and then 0x70.
            if (c == '>') {
                // A lone last digit stands for its high half.
                if (high >= 0)
                    output.Put(static_cast<std::uint8_t>(high << 4));
                ended = true;
                return;
            }
            const int value = HexValue(c);
            if (value < 0)
                PDL_THROW(ERR_PDF_STREAM_CORRUPTED, static_cast<int>(static_cast<signed char>(c)));
            if (high < 0) {
                high = value;
            } else {
                output.Put(static_cast<std::uint8_t>((high << 4) | value));
                high = -1;
            }
        }
    }
    // Without ">", a lone last digit is dropped.
    template <class Output>
    void Finish(Output&)
    {
    }
    // Unlike ASCII85 text, digits of any length are accepted.
    static void CheckSize(std::uint64_t) {}
};

} // namespace

void ASCIIHexEncode(std::string& data)
{
    const size_t n = data.size();
    if (n == 0)
        return;
    // Keeps 2 * n below from wrapping around to a size too small for the output.
    if (n > std::numeric_limits<size_t>::max() / 2)
        PDL_THROW(ERR_NOT_ENOUGH_MEMORY);
    ScratchOutput output(2 * n, std::numeric_limits<size_t>::max());
    for (const char c : data) {
        // Where char is signed, a byte from 0x80 up is negative, and shifting it unconverted would
        // index before the table.
        const std::uint8_t byte = static_cast<std::uint8_t>(c);
        output.Put(static_cast<std::uint8_t>(l_HexDigits[byte >> 4]));
        output.Put(static_cast<std::uint8_t>(l_HexDigits[byte & 0x0f]));
    }
    output.AssignTo(data);
}

void ASCIIHexDecode(std::string& data)
{
    ASCIIHexDecode(data, nullptr);
}

void ASCIIHexDecode(std::string& data, std::string* beforeDamage)
{
    ASCIIHexDecode(data, OutputBound(), beforeDamage);
}

void ASCIIHexDecode(std::string& data, const OutputBound& bound, std::string* beforeDamage)
{
    // Cleared before the empty-input return, so that bytes from an earlier call do not remain.
    if (beforeDamage)
        beforeDamage->clear();
    if (data.empty())
        return;
    DecodeCounted(data, bound, beforeDamage, [&data](auto& output) {
        HexDigits digits;
        // Finish has nothing to write, so it is not called; a digit still waiting in `digits` is
        // dropped with it.
        digits.Read(data.data(), data.size(), output);
    });
}

bool FlateThenASCIIHexDecode(std::string& data, const OutputBound& bound, CEL::Errors* damage)
{
    return FlateThenTextDecode<HexDigits>(data, bound, damage);
}

} // namespace Filter
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
