#pragma once
// One document-level attachment: an entry of the embedded-file name tree,
// addressed by its key. Nothing is kept between calls: every operation looks
// the entry up again, so an entry removed meanwhile is reported as not found.
// The bytes are those of the first embedded stream among /UF, /F, /Mac and
// /Unix of the entry's /EF.
#include <cstdint>
#include <string>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/dal/Date.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Stream_File;
}

namespace DAL {

class Core;

class Attachment {
public:
    typedef boost::shared_ptr<Attachment> Ptr;

    // An empty key, then a null core: "PDL::ERR_WRONG_PARAM".
    Attachment(const std::string& key, const boost::shared_ptr<Core> core);
    virtual ~Attachment() = default;

    // Writes the bytes to a new file. The entry and its stream are found
    // first; the file is created exclusively (an existing path fails, with
    // the path, and is left alone) and removed again when writing fails.
    void Export(const std::wstring& path) const;
    // No /EF, or none of its four streams: "PDL::ERR_OBJECT_NOT_FOUND".
    ADP::Memory::SwapablePtr<ADP::Stream_File> GetStream() const;
    void GetStream(std::string& data) const;
    // /UF, else /F, /Mac or /Unix read as PDF text (UTF-16 with its mark,
    // else PDFDocEncoding); all empty: "PDL::ERR_OBJECT_NOT_FOUND".
    std::wstring GetName() const;
    std::wstring GetDescription() const;
    std::uint64_t GetStreamSize() const;
    // Not supported: "PDL::ERR_NOT_IMPLEMENTED" for an entry that exists.
    void SetStream(const std::string& data);
    void SetStream(const std::uint8_t* bytes, const std::uint64_t count);
    // The stream's /Params /ModDate; the no-date value without /Params.
    Date GetModDate() const;

private:
    const boost::shared_ptr<Core> m_Core;
    const std::string m_Key;
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
