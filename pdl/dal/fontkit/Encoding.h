#pragma once
// The built-in glyph-name tables: pairs of a glyph name and a 16-bit value
// (a character code of a single-byte encoding, a code of a font charmap, or
// a Unicode value), each wrapped in a TextEnc that answers the value of a
// name and the name of a value. The tables are constant data generated at
// build time from the data files in data/ and the TeX glyph-name list of the
// TeX installation; a TextEnc is constant too, and indexes its table on the
// first lookup by name, so loading the library builds nothing. A record names
// its glyph by its offset in one block of names, so that the tables hold no
// pointer the loader would have to relocate: they stay in the library's
// shared read-only pages, which a process maps only when it reads them. A
// TextEnc keeps its indexes on the heap, made by its first lookup: the
// loader writes the two pointers of each, and sixteen small ones share a
// page where indexes held in place gave each a page of its own.
#include <cstdint>
#include <mutex>
#include <string>

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {

class TextEnc {
public:
    // The `name` of a separator or of the terminator.
    static constexpr std::uint32_t kNoName = 0xFFFFFFFF;

    // One record: the offset of its name (a string ended by a zero byte) in
    // the block of names, or kNoName. A table is {".notdef", 0}, then the
    // named records grouped by their first byte, each group closed by the
    // separator {kNoName, 1}, and last the terminator {kNoName, 0}.
    struct GlyphName {
        std::uint32_t name;
        std::uint16_t code;
    };

    // Keeps the block of names and the table (neither owned; a null table
    // answers every lookup with false).
    constexpr TextEnc(const char* names, const GlyphName* table)
        : m_Names(names), m_Table(table), m_ByName(nullptr), m_FirstOfCode(nullptr)
    {
    }
    TextEnc(const TextEnc&) = delete;
    TextEnc& operator=(const TextEnc&) = delete;

    // The value of the first record with this name (case-sensitive); false
    // and 0 when there is none.
    bool GetCode(const std::string& name, unsigned short& code) const;
    // The name of the first record with this value; false, `name` unchanged,
    // when there is none.
    bool GetName(unsigned short code, std::string& name) const;

private:
    // Makes m_ByName; once, by the first GetCode of any thread.
    void Index() const;
    // Fills m_FirstOfCode; once, by the first GetName of a code below 256.
    void IndexCodes() const;
    // The name of record i; null for a separator or the terminator.
    const char* Name(std::int32_t i) const
    {
        return m_Table[i].name == kNoName ? nullptr : m_Names + m_Table[i].name;
    }

    // The index by name, made on the first lookup and kept for the process,
    // as the table is.
    struct ByName {
        // Position of the first record whose name begins with the byte; -1
        // when none does, and always for bytes below 32 and from 128 on.
        std::int32_t firstIndex[256];
        // The positions of the records from that one up to the next
        // separator, by name (records of one name in table order), are
        // positions' from groupBegin up to groupEnd.
        std::int32_t groupBegin[256];
        std::int32_t groupEnd[256];
        const std::int32_t* positions;
    };

    const char* m_Names;
    const GlyphName* m_Table;
    mutable std::once_flag m_Indexed;
    mutable const ByName* m_ByName;
    // The first record of each value below 256, -1 for none (256 entries);
    // the values of the Unicode tables beyond are looked for record by
    // record.
    mutable std::once_flag m_CodesIndexed;
    mutable const std::int32_t* m_FirstOfCode;
};

extern const TextEnc g_IntEncStandard;
extern const TextEnc g_IntEncMacRoman;
extern const TextEnc g_IntEncWinAnsi;
extern const TextEnc g_IntEncMacExpert;
extern const TextEnc g_IntEncSymbol;
extern const TextEnc g_IntEncZapfDingbats;
extern const TextEnc g_IntEncMacOS;
extern const TextEnc g_IntEncPDF;
extern const TextEnc g_ExtEncZapfDingbats;
extern const TextEnc g_ExtEncSymbol;
extern const TextEnc g_ExtEncASCIIControl;
extern const TextEnc g_UniEncAdobe;
extern const TextEnc g_UniEncAdditional;
extern const TextEnc g_UniEncZapfDingbats;
extern const TextEnc g_UniEncLucidaMath;
// The glyph names of TeX fonts and encodings, one value per name.
extern const TextEnc g_UniEncTeX;

} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
