#pragma once
// A sound annotation: an icon holding a sound stream (/Sound) with its
// sampling parameters. The first parameter setter makes an empty stream,
// rated at 44100 samples a second so that it is readable when saved.
#include <cstdint>
#include <string>

#include "CEL/TextConversion.h"
#include "pdl/adp/multimedia/Stream_Sound.h"
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Sound : public MarkupAnnotation {
public:
    typedef boost::shared_ptr<Sound> Ptr;
    typedef boost::shared_ptr<const Sound> ConstPtr;
    typedef ADP::Stream_Sound::E Encoding;

    // Wraps an existing Sound dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Sound(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The markup creating constructor with opacity 1; no /Sound yet.
    Sound(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
          const PDL::RectAltUS& rect, const std::wstring& name);

    // /Name ("Speaker" when absent).
    COS::NameString GetIcon() const;
    // An empty name: "PDL::ERR_WRONG_PARAM". A new name drops /AP.
    void SetIcon(const COS::NameString& icon);

    // The getters of the stream: no /Sound: "PDL::ERR_INCONSISTENCY".
    // No /R: "PDL::ERR_INCONSISTENCY"; a real is truncated toward zero.
    std::int64_t GetSampleRate() const;
    // /C, 1 when absent.
    std::int64_t GetNumberOfSoundChannels() const;
    // /B, 8 when absent.
    std::int64_t GetBitRate() const;
    Encoding GetEncoding() const;
    // /CO as UTF-8; none: "PDL::ERR_OBJECT_NOT_FOUND".
    CEL::U8String GetSoundCompressionFormat() const;
    std::string GetSoundStreamContent() const;

    // The setters store any value unchecked and stamp /M, all but
    // SetEncoding.
    void SetSampleRate(std::int64_t rate);
    void SetNumberOfSoundChannels(std::int64_t channels);
    void SetBitRate(std::int64_t bits);
    void SetEncoding(Encoding encoding);
    void SetSoundCompressionFormat(const std::string& format);

    // A new stream holding the bytes of the file (opened read-only, not
    // parsed) at 44100 samples a second replaces /Sound; /M stays. The
    // second argument is not used.
    void SetFile(const std::wstring& path, const CEL::U8String& format);
    // Writes the sound's bytes to the path, replacing a file there; the bytes
    // are taken first, so that a failure leaves the path alone.
    void ExportSound(const std::wstring& path);

protected:
    Sound() = default;

private:
    // /Sound; none: "PDL::ERR_INCONSISTENCY".
    ADP::Memory::SwapablePtr<ADP::Stream_Sound> Stream() const;
    // /Sound marked for a change, made first when absent.
    ADP::Memory::SwapablePtr<ADP::Stream_Sound> StreamForChange();
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
