/*
 * Reads and edits a sound annotation, whose icon name sits in the annotation dictionary and whose
 * samples and parameters sit in a separate stream object. Getters reach that stream through
 * Stream(), which throws when there is none. Parameter setters go through StreamForChange(), which
 * makes it on demand. SetFile swaps in a whole new stream, so parameters meant for a file's sound
 * have to be set after it.
 */
#include "pdl/dal/media/Sound.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/annotations/Dictionary_Appearance.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/MediaFiles.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef ADP::Memory::SwapablePtr<ADP::Stream_Sound> SoundHandle;

// The rate of a new stream: a stream without /R is not readable.
const long long kDefaultRate = 44100;

SoundHandle NewStream(Core& core)
{
    // The rate is set before the stream joins the document, so no stream made here is ever
    // registered without /R.
    SoundHandle stream(new ADP::Stream_Sound());
    stream->R.Reset(new ADP::Number(kDefaultRate));
    core.DocumentADP.AddNewObject(stream);
    return stream;
}

} // namespace

Sound::Sound(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core)
    : MarkupAnnotation(annotation, page, core)
{
    // Runs after the base constructor has wrapped the dictionary; a throw here means no Sound
    // object comes into being.
    RequireType(Type::Sound);
}

Sound::Sound(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
             const PDL::RectAltUS& rect, const std::wstring& name)
    : MarkupAnnotation(core, annotation, page, Type::Sound, rect, 1.0, name)
{
}

SoundHandle Sound::Stream() const
{
    const SoundHandle stream = Dict().sound.Sound;
    if (stream.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    return stream;
}

SoundHandle Sound::StreamForChange()
{
    SoundHandle stream = Dict().sound.Sound;
    if (stream.IsEmpty()) {
        // Here the annotation gains a reference, so its dictionary is marked too; in the other
        // branch the reference stays and only the stream is marked.
        AnnotHandle dict = GetAnnotADP();
        dict.MarkModified();
        stream = NewStream(*GetCore());
        dict->sound.Sound = stream;
    } else {
        stream.MarkModified();
    }
    return stream;
}

COS::NameString Sound::GetIcon() const
{
    return Dict().sound.Name;
}

void Sound::SetIcon(const COS::NameString& icon)
{
    Dict();
    if (icon.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    // Compared before anything is marked, so setting the current icon again keeps the appearance
    // and the modification date.
    if (icon == GetIcon())
        return;
    AnnotHandle dict = GetAnnotADP();
    dict.MarkModified();
    dict->AP = ADP::Dictionary_AppearancePtr();
    dict->sound.Name = icon;
    SetModificationDate();
}

std::int64_t Sound::GetSampleRate() const
{
    const SoundHandle stream = Stream();
    if (stream->R.IsEmpty())
        PDL_THROW(ERR_INCONSISTENCY);
    return stream->R->GetAsInt();
}

std::int64_t Sound::GetNumberOfSoundChannels() const
{
    const SoundHandle stream = Stream();
    return stream->C.IsEmpty() ? 1 : stream->C->m_Value;
}

std::int64_t Sound::GetBitRate() const
{
    const SoundHandle stream = Stream();
    return stream->B.IsEmpty() ? 8 : stream->B->m_Value;
}

Sound::Encoding Sound::GetEncoding() const
{
    return Stream()->Encoding;
}

CEL::U8String Sound::GetSoundCompressionFormat() const
{
    const SoundHandle stream = Stream();
    if (stream->CO.IsEmpty())
        PDL_THROW(ERR_OBJECT_NOT_FOUND);
    return CEL::ToU8(CEL::U8BytesToWStr(stream->CO->m_Value));
}

std::string Sound::GetSoundStreamContent() const
{
    const SoundHandle stream = Stream();
    // Holds the lock until the returned string has been built, since locals are destroyed only
    // after the return value.
    const ADP::Memory::AutoLockPtr pin(stream);
    return stream->m_Data.Get();
}

void Sound::SetSampleRate(std::int64_t rate)
{
    Dict();
    // On an annotation without /Sound this replaces the default rate at once.
    StreamForChange()->R.Reset(new ADP::Number(static_cast<long long>(rate)));
    SetModificationDate();
}

void Sound::SetNumberOfSoundChannels(std::int64_t channels)
{
    Dict();
    StreamForChange()->C.Reset(new ADP::Integer(static_cast<long long>(channels)));
    SetModificationDate();
}

void Sound::SetBitRate(std::int64_t bits)
{
    Dict();
    // With no /Sound yet, a value of 16 gives a stream with R 44100 and B 16.
    StreamForChange()->B.Reset(new ADP::Integer(static_cast<long long>(bits)));
    SetModificationDate();
}

void Sound::SetEncoding(Encoding encoding)
{
    Dict();
    StreamForChange()->Encoding = encoding;
}

void Sound::SetSoundCompressionFormat(const std::string& format)
{
    Dict();
    StreamForChange()->CO.Reset(new ADP::Name(format));
    SetModificationDate();
}

void Sound::SetFile(const std::wstring& path, const CEL::U8String&)
{
    Dict();
    try {
        // Read before any object is made, so an unreadable file leaves the document and the old
        // /Sound as they were.
        const std::string bytes = ReadSourceFile(path);
        SoundHandle stream(new ADP::Stream_Sound());
        stream->m_Data.Set(bytes);
        stream->R.Reset(new ADP::Number(kDefaultRate));
        GetCore()->DocumentADP.AddNewObject(stream);
        AnnotHandle dict = GetAnnotADP();
        dict.MarkModified();
        // Only the data and the rate were filled in above; channels, bits, encoding and
        // compression of the former stream are not carried over.
        dict->sound.Sound = stream;
    } catch (...) {
        throw CurrentStartupFailure(__PRETTY_FUNCTION__, __LINE__);
    }
}

void Sound::ExportSound(const std::wstring& path)
{
    Dict();
    // Outside the try, so a missing /Sound reaches the caller as ERR_INCONSISTENCY, while write
    // failures are converted below.
    const std::string bytes = GetSoundStreamContent();
    try {
        ReplaceFileContent(path, bytes);
    } catch (...) {
        throw CurrentStartupFailure(__PRETTY_FUNCTION__, __LINE__);
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
