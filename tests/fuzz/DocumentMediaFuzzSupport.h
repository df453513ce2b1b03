#pragma once
// The multimedia part of the document fuzz target, shared with the test that
// replays its seeds: every root annotation of every page is wrapped through
// the annotation factory, and the file attachments, sounds, movies and
// screens read their embedded files, parameters and media objects (a screen's
// rendition action with its rendition, clip and screen). Any outcome is
// acceptable except a crash or a hang.
#include <cstdint>
#include <string>

#include <boost/pointer_cast.hpp>

#include "CEL/Error.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/annotations/FileAttachment.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/media/MediaClip.h"
#include "pdl/dal/media/Movie.h"
#include "pdl/dal/media/Rendition.h"
#include "pdl/dal/media/RenditionAction.h"
#include "pdl/dal/media/Screen.h"
#include "pdl/dal/media/Sound.h"
#include "pdl/io/MemBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

const std::uint32_t kMediaFuzzPages = 64;

// Each read on its own: a failure of one leaves the others to run.
template <class F>
void Try(const F& read)
{
    try {
        read();
    } catch (const CEL::Errors&) {
    }
}

inline void ReadMediaClip(const MediaClip::Ptr& clip)
{
    clip->GetName();
    if (const auto data = boost::dynamic_pointer_cast<MediaClipData>(clip)) {
        Try([&] { data->GetFileName(); });
        Try([&] { data->GetEmbededFileStream(); });
        data->GetMimeData();
    } else if (const auto section = boost::dynamic_pointer_cast<MediaClipSection>(clip)) {
        Try([&] { section->GetAlternateTextDesc(CEL::ToU8(std::string("en"))); });
    }
}

// "" when every check holds, else what failed.
inline std::string ReadScreenAction(const Screen& screen)
{
    const Action::Ptr action = screen.GetAction();
    const auto rendition = boost::dynamic_pointer_cast<RenditionAction>(action);
    if (!rendition)
        return "";
    if (static_cast<std::uint32_t>(rendition->GetOperation()) > 4)
        return "a rendition action reads an operation outside 0 to 4";
    rendition->GetJSCode();
    if (const auto media = boost::dynamic_pointer_cast<MediaRendition>(rendition->GetRendition())) {
        Try([&] { media->GetName(); });
        if (static_cast<std::uint32_t>(media->GetBestEffortWindowType()) > 3)
            return "a media rendition reads a window type outside 0 to 3";
        Try([&] { ReadMediaClip(media->GetMediaClip()); });
    }
    if (rendition->GetParentScreenAnnot())
        Try([&] { rendition->GetParentScreenAnnot()->GetTitle(); });
    Try([&] { rendition->MakeADPObject(); });
    return "";
}

inline std::string RunDocumentMediaFuzzInput(const std::uint8_t* input, size_t size)
{
    if (size == 0)
        return "";
    Document::Ptr document;
    std::uint32_t pages = 0;
    try {
        document.reset(new Document(IO::Stream::Ptr(new IO::ConstMemBuffer(reinterpret_cast<const char*>(input), size)),
                                    COS::SecurityHandler::Ptr(), DocumentOptions(), nullptr));
        pages = document->GetPagesNum();
    } catch (const CEL::Errors&) {
        return "";
    }
    std::string failure;
    for (std::uint32_t n = 1; n <= pages && n <= kMediaFuzzPages && failure.empty(); ++n) {
        try {
            for (const Annotation::Ptr& annotation : document->GetPage(n)->GetRootAnnotations()) {
                if (const auto file = boost::dynamic_pointer_cast<FileAttachment>(annotation)) {
                    Try([&] { file->GetFileName(); });
                    Try([&] { file->GetFileDescription(); });
                    Try([&] { file->GetFileStreamSize(); });
                    Try([&] { file->GetFileModDate(); });
                    Try([&] { file->GetIcon(); });
                } else if (const auto sound = boost::dynamic_pointer_cast<Sound>(annotation)) {
                    Try([&] { sound->GetSampleRate(); });
                    Try([&] { sound->GetNumberOfSoundChannels(); });
                    Try([&] { sound->GetBitRate(); });
                    Try([&] { sound->GetSoundCompressionFormat(); });
                    Try([&] { sound->GetSoundStreamContent(); });
                } else if (const auto movie = boost::dynamic_pointer_cast<Movie>(annotation)) {
                    Try([&] { movie->GetMovieTitle(); });
                    Try([&] { movie->IsBooleanActivated(); });
                    Try([&] { movie->GetRate(); });
                    Try([&] { movie->GetVolume(); });
                    Try([&] { movie->GetPlayMode(); });
                    Try([&] { movie->GetMovieStreamContent(); });
                } else if (const auto screen = boost::dynamic_pointer_cast<Screen>(annotation)) {
                    Try([&] { screen->GetTitle(); });
                    Try([&] { screen->GetLineColor(ColorSpace::SRGB); });
                    Try([&] { failure = ReadScreenAction(*screen); });
                }
                if (!failure.empty())
                    break;
            }
        } catch (const CEL::Errors&) {
        }
    }
    return failure;
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
