#pragma once
// What the file-attachment, sound, movie and media-clip classes share about
// files: reading a source file whole, writing embedded bytes out, and the
// file specification that embeds a file's bytes.
#include <string>

#include <boost/shared_ptr.hpp>

#include "pdl/adp/Memory/SwapablePtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
class Dictionary_EmbeddedFileStreams;
class Dictionary_FileSpecification;
class Stream_File;
} // namespace ADP

namespace DAL {

class Core;

typedef ADP::Memory::SwapablePtr<ADP::Dictionary_FileSpecification> FileSpecHandle;
typedef ADP::Memory::SwapablePtr<ADP::Stream_File> FileStreamHandle;

// The bytes of an existing file, opened read-only; the file layer's error
// with the path when it cannot be opened or read.
std::string ReadSourceFile(const std::wstring& path);

// Writes `bytes` to a new file, created exclusively: anything at the path
// (also when it appears after the caller's own test) fails with the
// system's error and is left alone. A file that cannot be written whole is
// removed again.
void WriteNewFile(const std::wstring& path, const std::string& bytes);

// Writes `bytes` to the path: an existing file is emptied and rewritten, a
// missing one created.
void ReplaceFileContent(const std::wstring& path, const std::string& bytes);

// A new file specification, not yet registered, named by the last part of
// `path` (after its last ':', '/' or '\'): /F in narrow text with '_' for
// what it cannot hold, /UF in UTF-16.
FileSpecHandle NewNamedFileSpec(const std::wstring& path);

// Gives `spec` a new /EF whose /F and /UF are one new registered stream
// holding `bytes`; returns the stream.
FileStreamHandle EmbedBytes(Core& core, FileSpecHandle& spec, const std::string& bytes);

// The first present stream of /UF, /F, /Mac and /Unix (never /DOS); empty
// when there is none.
FileStreamHandle FirstEmbeddedStream(const ADP::Memory::SwapablePtr<ADP::Dictionary_EmbeddedFileStreams>& streams);

// The decoded bytes of a stream.
std::string StreamBytes(const FileStreamHandle& stream);

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
