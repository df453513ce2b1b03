#pragma once
// A movie annotation: a title (/T), a movie dictionary whose /F embeds the
// movie file, and an activation (/A) held as a boolean, a movie activation
// dictionary or both; with both, the dictionary is what is saved.
#include <string>

#include "pdl/adp/multimedia/Dictionary_MovieActivation.h"
#include "pdl/dal/annotations/Annotation.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class Movie : public Annotation {
public:
    typedef boost::shared_ptr<Movie> Ptr;
    typedef boost::shared_ptr<const Movie> ConstPtr;
    typedef ADP::Dictionary_MovieActivation::Mode PlayMode;

    // Wraps an existing Movie dictionary; another subtype:
    // "PDL::ERR_WRONG_PARAM" with its number.
    Movie(const AnnotHandle& annotation, const PageHandle& page, const boost::shared_ptr<Core>& core);
    // The base creating constructor; no /T, /Movie or /A yet.
    Movie(const boost::shared_ptr<Core>& core, const AnnotHandle& annotation, const PageHandle& page,
          const PDL::RectAltUS& rect, const std::wstring& name);

    // No /T: "PDL::ERR_INCONSISTENCY".
    std::u16string GetMovieTitle() const;
    // Always writes and stamps /M; an empty title stays as an empty /T.
    void SetMovieTitle(const std::u16string& title);

    // The boolean form of /A; none: "PDL::ERR_INCONSISTENCY".
    bool IsBooleanActivated() const;
    void SetBooleanActivation(bool activated);
    bool IsActivationDictionaryPresent() const;

    // The activation dictionary's entries: no dictionary, or (all but the
    // mode) no entry: "PDL::ERR_INCONSISTENCY". A volume outside -1..1:
    // "PDL::ERR_PDF_SYNTAX".
    double GetRate() const;
    double GetVolume() const;
    bool GetShowControls() const;
    PlayMode GetPlayMode() const;
    bool IsSynchronous() const;
    // Store any value, making the dictionary when absent; all but
    // SetPlayMode stamp /M.
    void SetRate(double rate);
    void SetVolume(double volume);
    void SetShowControls(bool show);
    void SetPlayMode(PlayMode mode);
    void SetSynchronous(bool synchronous);

    // Embeds the file (opened read-only) as /Movie /F: a new file
    // specification named by the last part of the path, whose /EF /F and
    // /UF are one stream with /Params /Size. The catalog gets /Names
    // /EmbeddedFiles when it has none. /M stays.
    void SetFile(const std::wstring& path);
    // No /Movie: "PDL::ERR_INCONSISTENCY"; no /F, or /F without /EF:
    // "PDL::ERR_OBJECT_NOT_FOUND". Empty when /EF has none of /UF, /F,
    // /Mac and /Unix.
    std::string GetMovieStreamContent() const;
    // Writes the movie's bytes to the path, replacing a file there; the
    // bytes are taken first, so that a failure leaves the path alone.
    void ExportMovie(const std::wstring& path);

protected:
    Movie() = default;

private:
    // The activation dictionary; none: "PDL::ERR_INCONSISTENCY".
    ADP::Memory::SwapablePtr<ADP::Dictionary_MovieActivation> Activation() const;
    // The activation dictionary marked for a change, made when absent.
    ADP::Memory::SwapablePtr<ADP::Dictionary_MovieActivation> ActivationForChange();
};

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
