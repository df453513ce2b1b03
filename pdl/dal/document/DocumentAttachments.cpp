// Attachments (entries of /Names /EmbeddedFiles) and embedded files (file
// specifications with an embedded stream outside that tree) of a document.
#include "pdl/dal/document/Document.h"

#include <limits>
#include <new>

#include "CEL/Files.h"
#include "CEL/TextConversion.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/files/Dictionary_EmbeddedFileParameter.h"
#include "pdl/adp/files/Dictionary_EmbeddedFileStreams.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Memory/SwapableRef.h"
#include "pdl/adp/files/Stream_File.h"
#include "pdl/adp/Values.h"
#include "pdl/dal/Attachment.h"
#include "pdl/dal/EmbeddedFile.h"
#include "pdl/dal/EmbeddedFileTree.h"
#include "pdl/dal/FileSpecificationText.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/File.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

void CheckCatalog(const Core& core)
{
    if (core.Catalog.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
}

// A file specification of /Type /Filespec whose /EF /F and /EF /UF are one new
// stream object holding `data`, with /Params /Size.
FileSpecPtr NewFileSpecification(ADP::Document& typed, const std::string& data)
{
    ADP::Memory::SwapablePtr<ADP::Stream_File> stream(new ADP::Stream_File());
    stream->m_Data.Set(data);
    ADP::Memory::SwapablePtr<ADP::Dictionary_EmbeddedFileParameter> params(
        new ADP::Dictionary_EmbeddedFileParameter());
    params->Size.Reset(new ADP::Integer(static_cast<long long>(data.size())));
    stream->Params = params;
    typed.AddNewObject(stream);

    ADP::Memory::SwapablePtr<ADP::Dictionary_EmbeddedFileStreams> streams(new ADP::Dictionary_EmbeddedFileStreams());
    streams->F = stream;
    streams->UF = stream;
    FileSpecPtr fileSpecification(new ADP::Dictionary_FileSpecification());
    fileSpecification->EF = streams;
    return fileSpecification;
}

// Every byte of the file. It is opened read-only: attaching a file needs no
// right to change it.
std::string ReadWholeFile(const std::wstring& path)
{
    IO::File file(path, false, true);
    const std::int64_t length = file.GetLength();
    if (static_cast<std::uint64_t>(length) > std::numeric_limits<std::size_t>::max())
        throw std::bad_alloc();
    std::string data;
    if (length > 0)
        file.GetChars(0, static_cast<std::size_t>(length), data);
    return data;
}

// The file specification and stream of the file at `path`, both new objects.
FileSpecPtr EmbedFile(ADP::Document& typed, const std::wstring& path)
{
    const std::wstring fileName = URI2FileSpecificationString(path);
    FileSpecPtr fileSpecification = NewFileSpecification(typed, ReadWholeFile(path));
    fileSpecification->F = CEL::ToU8Bytes(fileName, '_');
    fileSpecification->UF.m_Value = CEL::ToU16(fileName);
    typed.AddNewObject(fileSpecification);
    return fileSpecification;
}

// A library error passes; any other failure becomes one entry naming the
// operation.
template <class Body>
void Guarded(const char* function, unsigned line, Body body)
{
    try {
        body();
    } catch (...) {
        throw CurrentStartupFailure(function, line);
    }
}

bool Matches(const ADP::Dictionary_FileSpecification& fileSpecification, const std::u16string& wide,
             const std::string& narrow)
{
    if (!fileSpecification.UF.m_Value.empty() && fileSpecification.UF.m_Value == wide)
        return true;
    for (const std::string* bytes : {&fileSpecification.F, &fileSpecification.Mac, &fileSpecification.Unix})
        if (!bytes->empty() && *bytes == narrow)
            return true;
    return false;
}

} // namespace

void Document::GetAttachments(std::vector<boost::shared_ptr<Attachment> >& attachments) const
{
    Guarded(__PRETTY_FUNCTION__, __LINE__, [&] {
        CheckCatalog(*DocCore);
        attachments.clear();
        std::vector<std::string> names;
        std::vector<FileSpecPtr> values;
        NameTreeGetEmbeddedFilesADP(DocCore->Catalog, names, values);
        for (const std::string& name : names)
            attachments.push_back(boost::shared_ptr<Attachment>(new Attachment(name, DocCore)));
    });
}

void Document::AddAttachment(const std::wstring& path)
{
    Guarded(__PRETTY_FUNCTION__, __LINE__, [&] {
        CheckCatalog(*DocCore);
        const FileSpecPtr fileSpecification = EmbedFile(DocCore->DocumentADP, path);
        NameTreeAddEmbeddedFileADP(DocCore->Catalog, CEL::ToU8Bytes(CEL::GetFileDirName(path), '_'),
                                   fileSpecification);
    });
}

void Document::AddAttachment(const std::string& name, const std::string& data)
{
    Guarded(__PRETTY_FUNCTION__, __LINE__, [&] {
        CheckCatalog(*DocCore);
        FileSpecPtr fileSpecification = NewFileSpecification(DocCore->DocumentADP, data);
        fileSpecification->F = name;
        NameTreeAddEmbeddedFileADP(DocCore->Catalog, name, fileSpecification);
    });
}

void Document::RemoveAttachment(const std::wstring& name)
{
    const std::u16string wide = CEL::ToU16(name);
    const std::string narrow = CEL::ToU8Bytes(name, '_');
    std::vector<std::string> names;
    std::vector<FileSpecPtr> values;
    NameTreeGetEmbeddedFilesADP(DocCore->Catalog, names, values);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const ADP::Memory::AutoLockPtr pin(values[i]);
        if (Matches(*values[i].operator->(), wide, narrow))
            NameTreeRemoveEmbeddedFile(DocCore->Catalog, names[i]);
    }
}

boost::shared_ptr<EmbeddedFile> Document::AddEmbeddedFile(const std::wstring& path)
{
    return boost::shared_ptr<EmbeddedFile>(new EmbeddedFile(EmbedFile(DocCore->DocumentADP, path), DocCore));
}

void Document::RemoveEmbeddedFile(const boost::shared_ptr<EmbeddedFile> file)
{
    if (!file)
        PDL_THROW(ERR_WRONG_PARAM);
    const FileSpecPtr& fileSpecification = file->m_FileSpecification;
    if (fileSpecification.IsEmpty() || !fileSpecification.IsIndirect() ||
        fileSpecification.GetRef()->m_Document != &DocCore->DocumentADP)
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    DocCore->DocumentADP.DeleteObject(fileSpecification);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
