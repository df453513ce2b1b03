#pragma once
// What the fuzz target of CMap text does with one input, shared with the
// test that replays the seed corpus. The input is read by the three CMap
// loaders (ToUnicode, CID-to-Unicode, encoding). Each must load it or fail
// with a list whose last entry is "PDL::ERR_PDF_RESOURCE_DAMAGED"; a loaded
// CMap then answers lookups of codes and CIDs taken from its own entries and
// from the input, each with a result or one of its documented errors, and
// its indexed bfchar and bfrange entries answer each code as the scan of
// the same entries in load order. The tokens the loaders read, taken from
// memory where they can be, are the object reader's, token by token.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Error.h"
#include "pdl/dal/fontkit/BFMappings.h"
#include "pdl/cos/Object.h"
#include "pdl/dal/fontkit/CIDToUnicodeCMap.h"
#include "pdl/dal/fontkit/CMapText.h"
#include "pdl/dal/fontkit/EncodingCMap.h"
#include "pdl/dal/fontkit/ToUnicodeCMap.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/MemBuffer.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FontKit {
namespace FuzzTesting {

inline bool LastIs(const CEL::Errors& errors, ErrorCode code)
{
    return !errors.empty() && errors.back().GetCode() == GetErrorCodeString(code);
}

// "" when the lookup returns or fails with an allowed code.
template <class Lookup>
std::string Try(const char* what, Lookup lookup, std::initializer_list<ErrorCode> allowed)
{
    try {
        lookup();
    } catch (const CEL::Errors& errors) {
        for (ErrorCode code : allowed)
            if (LastIs(errors, code))
                return std::string();
        return std::string(what) + ": unexpected " + (errors.empty() ? std::string() : errors.back().GetCode());
    }
    return std::string();
}

// Probe codes: every entry's codes, and pieces of the input.
template <class Ranges>
void AddRangeCodes(const Ranges& ranges, std::vector<std::string>& codes)
{
    for (const auto& range : ranges) {
        codes.push_back(range.m_Low);
        codes.push_back(range.m_High);
    }
}

// "" when the indexed entries and a copy of them left unindexed (scanned)
// answer every probe alike, with each probe asked at the sizes a lookup uses.
inline std::string SameAsTheScan(const BFMappings& indexed, const std::vector<std::string>& probes)
{
    BFMappings scanned;
    scanned.m_Chars = indexed.m_Chars;
    scanned.m_Ranges = indexed.m_Ranges;
    for (const std::string& code : probes)
        for (std::size_t size : {std::size_t(0), std::size_t(1), std::size_t(2), code.size()}) {
            std::size_t sizeIndexed = size, sizeScanned = size;
            std::u16string textIndexed, textScanned;
            const bool foundIndexed = indexed.Find(code, sizeIndexed, textIndexed);
            if (foundIndexed != scanned.Find(code, sizeScanned, textScanned) || sizeIndexed != sizeScanned ||
                textIndexed != textScanned)
                return "the index finds another entry than the scan";
            if (indexed.CodeLength(code) != scanned.CodeLength(code))
                return "the index gives another code length than the scan";
        }
    return std::string();
}

// Every entry's codes, with each byte moved by one either way.
inline void AddNearCodes(const BFMappings& mappings, std::vector<std::string>& probes)
{
    std::vector<std::string> seeds;
    for (const BFChar& entry : mappings.m_Chars)
        seeds.push_back(entry.m_Code);
    for (const BFRange& range : mappings.m_Ranges) {
        seeds.push_back(range.m_Low);
        seeds.push_back(range.m_High);
    }
    if (seeds.size() > 64)
        seeds.resize(64);
    for (const std::string& seed : seeds) {
        probes.push_back(seed);
        for (std::size_t at = 0; at < seed.size() && at < 4; ++at)
            for (int delta : {-1, 1}) {
                std::string near = seed;
                near[at] = static_cast<char>(static_cast<unsigned char>(near[at]) + delta);
                probes.push_back(near);
                probes.push_back(near + '\x41');
            }
    }
}

// Whether two tokens are the same to the byte: type, text, reference and
// what arrays and dictionaries hold, in order.
inline bool SameToken(const COS::Object& a, const COS::Object& b)
{
    if (a.type != b.type || a.text != b.text || !(a.id == b.id) || a.array.Size() != b.array.Size() ||
        a.dictionary.Size() != b.dictionary.Size())
        return false;
    for (std::size_t i = 0; i < a.array.Size(); ++i)
        if (!SameToken(*a.array[i], *b.array[i]))
            return false;
    for (std::size_t i = 0; i < a.dictionary.Size(); ++i)
        if (a.dictionary[i].key != b.dictionary[i].key ||
            !SameToken(*a.dictionary[i].value, *b.dictionary[i].value))
            return false;
    return true;
}

inline std::wstring Printed(const CEL::Errors& errors)
{
    std::wstring text;
    for (const CEL::Error& error : errors)
        text += error.Print(true) + L"\n";
    return text;
}

// "" when the tokens read from memory are those of the reader alone, each
// failure too (its entries to the function and line), read on after each
// failure as the encoding loader reads on.
inline std::string SameTokens(const std::string& text)
{
    // A memory buffer holds at least one byte; nothing is read from none.
    if (text.empty())
        return std::string();
    const IO::Stream::Ptr stream(new IO::ConstStringBuffer(text));
    // The same data through a stream that is no string, which is copied.
    const IO::Stream::Ptr copied(new IO::ConstMemBuffer(text.data(), text.size()));
    for (const IO::Stream::Ptr& source : {stream, copied}) {
        CMapText::Tokens direct(source), read(source, false);
        direct.Seek(0);
        read.Seek(0);
        for (std::size_t n = 0; n <= text.size(); ++n) {
            COS::ObjectPtr mine, theirs;
            CEL::Errors mineFailed, theirsFailed;
            try {
                mine = direct.Next();
            } catch (const CEL::Errors& errors) {
                mineFailed = errors;
            }
            try {
                theirs = read.Next();
            } catch (const CEL::Errors& errors) {
                theirsFailed = errors;
            }
            if (Printed(mineFailed) != Printed(theirsFailed) || bool(mine) != bool(theirs) ||
                (mine && !SameToken(*mine, *theirs)))
                return "a token read from memory differs from the reader's";
            if (LastIs(theirsFailed, ERR_OBJECT_NOT_FOUND))
                break;
        }
    }
    return std::string();
}

inline std::string RunCMapTextInput(const std::uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const IO::Stream::Ptr stream(new IO::ConstStringBuffer(text));
    std::vector<std::string> codes;
    for (std::size_t at = 0; at < text.size() && codes.size() < 8; at += 1 + text.size() / 8)
        codes.push_back(text.substr(at, 4));
    std::string failure = SameTokens(text);
    const auto note = [&failure](const std::string& result) {
        if (failure.empty())
            failure = result;
    };

    ToUnicodeCMap unicode;
    bool loaded = true;
    try {
        unicode.Load(stream);
    } catch (const CEL::Errors& errors) {
        loaded = false;
        if (!LastIs(errors, ERR_PDF_RESOURCE_DAMAGED))
            return "ToUnicode load: " + (errors.empty() ? std::string() : errors.back().GetCode());
    }
    if (loaded) {
        std::vector<std::string> probes = codes;
        AddRangeCodes(unicode.m_CodespaceRanges, probes);
        AddRangeCodes(unicode.m_Mappings.m_Ranges, probes);
        AddNearCodes(unicode.m_Mappings, probes);
        note(SameAsTheScan(unicode.m_Mappings, probes));
        for (const std::string& code : probes) {
            if (code.empty())
                continue;
            std::size_t size = 0;
            std::u16string out;
            note(Try("CharCode2Unicode", [&] { unicode.CharCode2Unicode(code, size, out); },
                     {ERR_CANNOT_MAP_CHARACTER}));
            note(Try("GetCharCodeSize", [&] { unicode.GetCharCodeSize(code); }, {ERR_OBJECT_NOT_FOUND}));
            if (!out.empty()) {
                std::string back;
                note(Try("Unicode2CharCode", [&] { unicode.Unicode2CharCode(out, size, back); },
                         {ERR_CANNOT_MAP_CHARACTER}));
            }
        }
    }

    CIDToUnicodeCMap collection;
    try {
        collection.Load(stream);
        std::vector<std::string> probes = codes;
        AddNearCodes(collection.m_Mappings, probes);
        note(SameAsTheScan(collection.m_Mappings, probes));
        for (CID cid : {0u, 1u, 0x41u, 0x8140u, 0xFFFFu, 0x10041u}) {
            std::u16string out;
            note(Try("CID2Unicode", [&] { collection.CID2Unicode(cid, out); }, {ERR_CANNOT_MAP_CHARACTER}));
            if (!out.empty()) {
                std::size_t size = 0;
                CID back = 0;
                note(Try("Unicode2CID", [&] { collection.Unicode2CID(out, size, back); },
                         {ERR_CANNOT_MAP_CHARACTER}));
            }
        }
    } catch (const CEL::Errors& errors) {
        if (!LastIs(errors, ERR_PDF_RESOURCE_DAMAGED))
            return "CID-to-Unicode load: " + (errors.empty() ? std::string() : errors.back().GetCode());
    }

    EncodingCMap encoding;
    try {
        encoding.Load(stream);
        std::vector<std::string> probes = codes;
        AddRangeCodes(encoding.m_CodespaceRanges, probes);
        AddRangeCodes(encoding.m_CIDRanges, probes);
        AddRangeCodes(encoding.m_NotdefRanges, probes);
        std::vector<CID> cids = {1, 0xFFFFFFFFu};
        for (const CIDRange& range : encoding.m_CIDRanges) {
            cids.push_back(range.m_FirstCID);
            cids.push_back(range.m_LastCID);
        }
        for (const std::string& code : probes) {
            if (code.empty())
                continue;
            std::size_t length = 0;
            CID cid = 0;
            note(Try("CharCode2CID", [&] { encoding.CharCode2CID(code, length, cid); }, {ERR_CANNOT_MAP_CHARACTER}));
            note(Try("GetCharCodeSize", [&] { encoding.GetCharCodeSize(code); }, {ERR_OBJECT_NOT_FOUND}));
        }
        for (CID cid : cids) {
            std::string code;
            note(Try("CID2CharCode", [&] { encoding.CID2CharCode(cid, code); },
                     {ERR_CANNOT_MAP_CHARACTER, ERR_WRONG_PARAM}));
        }
    } catch (const CEL::Errors& errors) {
        if (!LastIs(errors, ERR_PDF_RESOURCE_DAMAGED))
            return "encoding load: " + (errors.empty() ? std::string() : errors.back().GetCode());
    }
    return failure;
}

} // namespace FuzzTesting
} // namespace FontKit
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
