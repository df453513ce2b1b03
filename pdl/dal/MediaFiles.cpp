/*
 * Moves whole byte strings between disk files and the streams embedded in a document. To embed, a
 * caller makes a specification with NewNamedFileSpec and passes it to EmbedBytes, which attaches
 * and registers the stream. To extract, FirstEmbeddedStream picks a stream, StreamBytes reads it,
 * and one of the two write functions can put the bytes on disk.
 */
#include "pdl/dal/MediaFiles.h"

#include "CEL/Files.h"
#include "CEL/TextConversion.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/files/Dictionary_EmbeddedFileStreams.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/files/Stream_File.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/FileSpecificationText.h"
#include "pdl/io/File.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

std::string ReadSourceFile(const std::wstring& path)
{
    std::string bytes;
    try {
        CEL::FileReadContent(path, bytes);
    } catch (const CEL::Errors& errors) {
        // A file that cannot be opened: the path and the system's reason.
        if (errors.size() == 1 && errors.back().GetCode().compare(0, 5, "STD::") == 0)
            PDL_THROW(ERR_FILE_OPEN, path, errors.back().GetData(0), errors.back().GetCode());
        // Other errors, and lists with more than one entry, pass on unchanged.
        throw;
    }
    return bytes;
}

void WriteNewFile(const std::wstring& path, const std::string& bytes)
{
    const boost::shared_ptr<IO::File> file = IO::File::CreateNew(path);
    try {
        if (!bytes.empty())
            file->PutChars(0, bytes);
        // Flushed inside the try block, so that a failure showing up only now also removes the
        // file.
        file->Flush();
    } catch (...) {
        // A failed removal is swallowed here, so the caller sees the write error that came first.
        try {
            file->Remove();
        } catch (const CEL::Errors&) {
        }
        throw;
    }
}

void ReplaceFileContent(const std::wstring& path, const std::string& bytes)
{
    boost::shared_ptr<IO::File> file;
    if (CEL::FileDirExists(path)) {
        file.reset(new IO::File(path, false, false));
        // Emptied before writing: 3 new bytes over an old file of 10 would otherwise leave 7 old
        // bytes at the end.
        file->Resize(0, 0);
    } else {
        file.reset(new IO::File(path, true, false));
    }
    if (!bytes.empty())
        file->PutChars(0, bytes);
    file->Flush();
}

FileSpecHandle NewNamedFileSpec(const std::wstring& path)
{
    const std::wstring name = URI2FileSpecificationString(path);
    FileSpecHandle spec(new ADP::Dictionary_FileSpecification());
    spec->F = CEL::ToU8Bytes(name, '_');
    spec->UF.m_Value = CEL::ToU16(name);
    return spec;
}

FileStreamHandle EmbedBytes(Core& core, FileSpecHandle& spec, const std::string& bytes)
{
    ADP::Memory::SwapablePtr<ADP::Dictionary_EmbeddedFileStreams> streams(new ADP::Dictionary_EmbeddedFileStreams());
    // `spec` and the local handle share one object, so the keys set below show up in the
    // specification.
    spec->EF = streams;
    FileStreamHandle stream(new ADP::Stream_File());
    stream->m_Data.Set(bytes);
    core.DocumentADP.AddNewObject(stream);
    // One object under both keys.
    streams->F = stream;
    streams->UF = stream;
    return stream;
}

FileStreamHandle FirstEmbeddedStream(const ADP::Memory::SwapablePtr<ADP::Dictionary_EmbeddedFileStreams>& streams)
{
    if (streams.IsEmpty())
        return FileStreamHandle();
    // The order is the preference: a specification with only /Mac and /Unix gives the /Mac stream.
    for (const FileStreamHandle& stream : {streams->UF, streams->F, streams->Mac, streams->Unix})
        if (!stream.IsEmpty())
            return stream;
    return FileStreamHandle();
}

std::string StreamBytes(const FileStreamHandle& stream)
{
    const ADP::Memory::AutoLockPtr pin(stream);
    FileStreamHandle held = stream;
    return held->m_Data.Get();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
