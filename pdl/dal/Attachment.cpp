/*
 * Reads one embedded file of a document (its bytes, name, description and modification date) and
 * can copy the bytes to disk. Work on the entry goes through Lookup, which turns the key into a
 * file specification or throws; operations that need the data continue to ChooseStream by way of
 * GetStream. The bytes are then taken from the stream while a local lock on it is held. Export
 * hands them to NewFile, which owns the file on disk and decides whether it stays.
 */
#include "pdl/dal/Attachment.h"

#include <cerrno>
#include <cstdio>

#include "CEL/Files.h"
#include "CEL/TextConversion.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/files/Dictionary_EmbeddedFileParameter.h"
#include "pdl/adp/files/Dictionary_EmbeddedFileStreams.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/files/Stream_File.h"
#include "pdl/cos/TextCodecs.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/EmbeddedFileTree.h"
#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::Stream_File> StreamHandle;

// The entry of the key; none: "PDL::ERR_OBJECT_NOT_FOUND".
FileSpecPtr Lookup(const Core& core, const std::string& key)
{
    const FileSpecPtr entry = NameTreeGetEmbeddedFileADP(core.Catalog, key);
    if (entry.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return entry;
}

StreamHandle ChooseStream(const FileSpecPtr& entry)
{
    const ADP::Memory::SwapablePtr<ADP::Dictionary_EmbeddedFileStreams> streams = entry->EF;
    if (streams.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    // The first stream present wins: with only /F and /Unix filled, /F is returned.
    for (const StreamHandle& stream : {streams->UF, streams->F, streams->Mac, streams->Unix})
        if (!stream.IsEmpty())
            return stream;
    PDL_THROW(ERR_OBJECT_NOT_FOUND);
}

// A file name stored as a byte string, read as PDF text: producers write
// UTF-16 with its mark or PDFDocEncoding there, never the host's encoding.
std::wstring PdfText(const std::string& bytes)
{
    std::u16string text;
    COS::TextStringDecode(bytes, text, true);
    return CEL::ToWStr(text);
}

// Closes the file on every path out; removes it unless kept.
class NewFile {
public:
    NewFile(FILE* file, const std::wstring& path) : m_File(file), m_Path(path) {}
    ~NewFile()
    {
        if (m_File)
            std::fclose(m_File);
        // Closing comes first: on Windows a file still open here could not be removed.
        if (!m_Keep)
            CEL::FileRemove(m_Path);
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // Writes everything and closes the file, so an object takes one call.
    void Write(const std::string& data)
    {
        // Empty data skips fwrite and still ends in an empty file that is kept.
        if (!data.empty() && std::fwrite(data.data(), 1, data.size(), m_File) != data.size())
            CEL_THROW(CEL::CErrorInfo(errno), m_Path);
        FILE* file = m_File;
        // Cleared before fclose, which ends the handle even when it fails; otherwise the
        // destructor would close it a second time.
        m_File = nullptr;
        if (std::fclose(file) != 0)
            CEL_THROW(CEL::CErrorInfo(errno), m_Path);
        // Set only after fclose has succeeded, because buffered bytes may be written, and fail,
        // only then.
        m_Keep = true;
    }

private:
    FILE* m_File;
    const std::wstring m_Path;
    bool m_Keep = false;
};

} // namespace

// The key is not looked up here, so one that the tree lacks is accepted and reported by the first
// operation.
Attachment::Attachment(const std::string& key, const boost::shared_ptr<Core> core) : m_Core(core), m_Key(key)
{
    if (key.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!core)
        PDL_THROW(ERR_WRONG_PARAM);
}

void Attachment::Export(const std::wstring& path) const
{
    if (path.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (CEL::FileDirExists(path))
        PDL_THROW(ERR_WRONG_PARAM, path);
    const StreamHandle stream = GetStream();
    // "x": fails when the path was taken since the check above.
    FILE* file = CEL::FileOpen(path, L"w+bx");
    if (!file) {
        // Copied at once, before another call can change errno.
        const int error = errno;
        if (error == EEXIST)
            PDL_THROW(ERR_WRONG_PARAM, path);
        CEL_THROW(CEL::CErrorInfo(error), path);
    }
    // From here on an exception, also one from reading the stream data, removes the new file.
    NewFile created(file, path);
    const ADP::Memory::AutoLockPtr pin(stream);
    created.Write(stream->m_Data.Get());
}

StreamHandle Attachment::GetStream() const
{
    return ChooseStream(Lookup(*m_Core, m_Key));
}

void Attachment::GetStream(std::string& data) const
{
    // Cleared first, so that a failed lookup leaves the caller with an empty string, not old
    // bytes.
    data.clear();
    const StreamHandle stream = GetStream();
    const ADP::Memory::AutoLockPtr pin(stream);
    data = stream->m_Data.Get();
}

// Needs no stream: an entry without /EF can still have a name, and the name may come from /UF
// while the bytes come from /F.
std::wstring Attachment::GetName() const
{
    const FileSpecPtr entry = Lookup(*m_Core, m_Key);
    if (!entry->UF.m_Value.empty())
        return CEL::ToWStr(entry->UF.m_Value);
    for (const std::string* bytes : {&entry->F, &entry->Mac, &entry->Unix})
        if (!bytes->empty())
            return PdfText(*bytes);
    PDL_THROW(ERR_OBJECT_NOT_FOUND);
}

std::wstring Attachment::GetDescription() const
{
    return CEL::ToWStr(Lookup(*m_Core, m_Key)->Desc.m_Value);
}

// Fetches the whole data to count it; a size recorded in /Params is not consulted.
std::uint64_t Attachment::GetStreamSize() const
{
    const StreamHandle stream = GetStream();
    const ADP::Memory::AutoLockPtr pin(stream);
    return stream->m_Data.Get().size();
}

void Attachment::SetStream(const std::string&)
{
    // Called for its throw alone: an unknown key is reported as not found first.
    Lookup(*m_Core, m_Key);
    PDL_THROW(ERR_NOT_IMPLEMENTED);
}

void Attachment::SetStream(const std::uint8_t*, const std::uint64_t)
{
    Lookup(*m_Core, m_Key);
    PDL_THROW(ERR_NOT_IMPLEMENTED);
}

Date Attachment::GetModDate() const
{
    // An entry without a stream throws here, as the date belongs to the stream.
    const StreamHandle stream = GetStream();
    const ADP::Memory::SwapablePtr<ADP::Dictionary_EmbeddedFileParameter> params = stream->Params;
    if (params.IsEmpty())
        return Date();
    return Date(params->ModDate);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
