// Creating, opening and saving documents through the C interface.
//
// A document that lives in memory reads (and, unless read-only, writes) a
// byte string that the handle holds as its memory copy. The stream over that
// string shares ownership of it, so that closing the document handle while a
// page or another object still keeps the document alive never leaves the
// stream on freed bytes.
#include <cstddef>
#include <memory>
#include <string>

#include <sys/stat.h>

#include <boost/make_shared.hpp>

#include "CEL/Files.h"
#include "CEL/StringTypes.h"
#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/dal/document/Document.h"
#include "pdl/io/File.h"
#include "pdl/io/StringBuffer.h"
#include "qvt/Frame.h"
#include "qvt/ProgressMonitor.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;
namespace IO = PDL::IO;

namespace {

const wchar_t* const kSaveTargetExists =
    L"something exists at the path already: a save never overwrites a file; name a new one";

// Anything is at `path`: a file, a folder, a link (also one that leads
// nowhere).
bool PathTaken(const QVTPathChar* path)
{
    struct stat info = {};
    return ::lstat(path, &info) == 0;
}

// A string stream that keeps its string alive.
template <class Buffer, class Text>
class OwningStringBuffer final : public Buffer {
public:
    explicit OwningStringBuffer(std::shared_ptr<Text> text) : Buffer(*text), m_Text(std::move(text)) {}

private:
    std::shared_ptr<Text> m_Text;
};

IO::Stream::Ptr MemoryStream(const std::shared_ptr<std::string>& bytes, bool readOnly)
{
    if (readOnly)
        return boost::make_shared<OwningStringBuffer<IO::ConstStringBuffer, const std::string>>(bytes);
    return boost::make_shared<OwningStringBuffer<IO::StringBuffer, std::string>>(bytes);
}

DAL::DocumentOptions Options(int undoDepth, QVTBool textAsBlocks)
{
    DAL::DocumentOptions options;
    options.UndoSteps = static_cast<std::size_t>(undoDepth);
    options.TextAsBlocks = textAsBlocks != 0;
    options.ToleranceRatio = 0.2;
    return options;
}

// A UTF-8 path as wide text; invalid UTF-8 fails with "CEL::wrongFormat".
std::wstring WidePath(const QVTPathChar* path)
{
    const std::string bytes(path);
    return CEL::ToWStr(CEL::U8String(bytes.begin(), bytes.end()));
}

// Opens the document of `stream` and hands a new handle to the caller.
void Open(IO::Stream::Ptr stream, std::shared_ptr<std::string> bytes, const char* password, int undoDepth,
          QVTBool textAsBlocks, QVTDocument* document, QVTMonitor callback, void* userData)
{
    const PDL::COS::SecurityHandler::Ptr handler =
        boost::make_shared<PDL::COS::StandardSecurityHandler>(std::string(password ? password : ""));
    const std::unique_ptr<QVT::ProgressMonitor> monitor = QVT::ProgressMonitor::Create(callback, userData);
    const DAL::Document::Ptr opened = boost::make_shared<DAL::Document>(
        std::move(stream), handler, Options(undoDepth, textAsBlocks), monitor.get());
    std::unique_ptr<QVT::Document> handle(new QVT::Document(std::move(bytes), opened));
    *document = QVT::Release(std::move(handle));
}

} // namespace

QVTError QVTDocCreate(const wchar_t* creator, int undoDepth, QVTBool textAsBlocks, QVTDocument* document)
{
    return QVT_CALL({
        QVT_CHECK(undoDepth >= 0, undoDepth);
        QVT_CHECK(document);
        const DAL::Document::Ptr created = boost::make_shared<DAL::Document>(Options(undoDepth, textAsBlocks));
        if (creator)
            created->SetCreator(CEL::ToU16(std::wstring(creator)));
        std::unique_ptr<QVT::Document> handle(new QVT::Document(nullptr, created));
        *document = QVT::Release(std::move(handle));
    });
}

QVTError QVTDocOpenFromFile(const QVTPathChar* path, QVTBool readOnly, int undoDepth, QVTBool textAsBlocks,
                            const char* password, QVTDocument* document, QVTMonitor callback, void* userData)
{
    return QVT_CALL({
        QVT_CHECK(path);
        QVT_CHECK(undoDepth >= 0, undoDepth);
        QVT_CHECK(document);
        const std::wstring wide = WidePath(path);
        IO::Stream::Ptr file = boost::make_shared<IO::File>(wide, false, readOnly != 0);
        // Said in words: an empty file is a common first mistake.
        if (file->GetLength() == 0)
            PDL_THROW_SAID(L"the file is empty", PDL::ERR_WRONG_PARAM, wide);
        Open(std::move(file), nullptr, password, undoDepth, textAsBlocks, document, callback, userData);
    });
}

QVTError QVTDocOpenFromMemory(const unsigned char* data, int size, QVTBool readOnly, int undoDepth,
                              QVTBool textAsBlocks, const char* password, QVTDocument* document,
                              QVTMonitor callback, void* userData)
{
    return QVT_CALL({
        QVT_CHECK(data);
        QVT_CHECK(size > 0, size);
        QVT_CHECK(undoDepth >= 0, undoDepth);
        QVT_CHECK(document);
        // The caller's buffer is not used after the call.
        std::shared_ptr<std::string> bytes =
            std::make_shared<std::string>(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
        IO::Stream::Ptr stream = MemoryStream(bytes, readOnly != 0);
        Open(std::move(stream), std::move(bytes), password, undoDepth, textAsBlocks, document, callback, userData);
    });
}

QVTError QVTDocIsModified(QVTDocument document, QVTBool* modified)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(modified);
        const QVT::Document& handle = QVT::Cast<QVT::Document>(document);
        *modified = handle.m_Document->IsModified() ? 1 : 0;
    });
}

QVTError QVTDocSave(QVTDocument document, QVTMonitor callback, void* userData)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT::Document& handle = QVT::Cast<QVT::Document>(document);
        // A memory document's bytes reach the caller only through QVTDocSaveToMemory.
        if (handle.m_Bytes)
            QVT_FAIL(QVT::ErrorCode::operationNotAvailable);
        const std::unique_ptr<QVT::ProgressMonitor> monitor = QVT::ProgressMonitor::Create(callback, userData);
        handle.m_Document->Save(monitor.get());
    });
}

QVTError QVTDocSaveToFile(QVTDocument document, const QVTPathChar* path, QVTMonitor callback, void* userData)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(path);
        QVT::Document& handle = QVT::Cast<QVT::Document>(document);
        const std::wstring wide = WidePath(path);
        // Never overwrites: the caller names a new file. The file is created
        // exclusively, so one that appears after the check is left alone too,
        // and refused the same way.
        if (PathTaken(path))
            QVT_FAIL_ARG_SAID(kSaveTargetExists, path, wide);
        boost::shared_ptr<IO::File> file;
        try {
            file = IO::File::CreateNew(wide);
        } catch (const CEL::Errors&) {
            if (PathTaken(path))
                QVT_FAIL_ARG_SAID(kSaveTargetExists, path, wide);
            throw;
        }
        const std::unique_ptr<QVT::ProgressMonitor> monitor = QVT::ProgressMonitor::Create(callback, userData);
        try {
            handle.m_Document->SaveTo(file, monitor.get());
        } catch (...) {
            // No half-written file is left behind; the save's failure is
            // the one to report.
            try {
                file->Remove();
            } catch (...) {
            }
            throw;
        }
        handle.m_Bytes.reset();
    });
}

QVTError QVTDocSaveToMemory(QVTDocument document, QVTMemory* memory, QVTMonitor callback, void* userData)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(memory);
        QVT::Document& handle = QVT::Cast<QVT::Document>(document);
        std::shared_ptr<std::string> bytes = std::make_shared<std::string>();
        const std::unique_ptr<QVT::ProgressMonitor> monitor = QVT::ProgressMonitor::Create(callback, userData);
        handle.m_Document->SaveTo(MemoryStream(bytes, false), monitor.get());
        std::unique_ptr<QVT::Memory> result(new QVT::Memory(*bytes));
        handle.m_Bytes = std::move(bytes);
        *memory = QVT::Release(std::move(result));
    });
}
