#pragma once
// What the fuzz target of CMap text does with one input, shared with the
// test that replays the seed corpus. The input is read by the three CMap
// loaders (ToUnicode, CID-to-Unicode, encoding). Each must load it or fail
// with a list whose last entry is "PDL::ERR_PDF_RESOURCE_DAMAGED"; a loaded
// CMap then answers lookups of codes and CIDs taken from its own entries and
// from the input, each with a result or one of its documented errors.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Error.h"
#include "pdl/dal/fontkit/CIDToUnicodeCMap.h"
#include "pdl/dal/fontkit/EncodingCMap.h"
#include "pdl/dal/fontkit/ToUnicodeCMap.h"
#include "pdl/ErrorCodes.h"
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

inline std::string RunCMapTextInput(const std::uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const IO::Stream::Ptr stream(new IO::ConstStringBuffer(text));
    std::vector<std::string> codes;
    for (std::size_t at = 0; at < text.size() && codes.size() < 8; at += 1 + text.size() / 8)
        codes.push_back(text.substr(at, 4));
    std::string failure;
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
