// Movies, movie activations and sounds: the poster as a flag or a stream,
// play modes and encodings read strictly and not written at their defaults,
// and the sound's rate that must be there.
#include "pdl/adp/MultimediaTestSupport.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/multimedia/Dictionary_Movie.h"
#include "pdl/adp/multimedia/Dictionary_MovieActivation.h"
#include "pdl/adp/multimedia/Stream_Sound.h"

using namespace Talvorennick;
using namespace Talvorennick::PDL;
using namespace Talvorennick::PDL::ADP::Testing;
using ADP::Dictionary_Movie;
using ADP::Dictionary_MovieActivation;
using ADP::Stream_Sound;
using ADP::Memory::SwapablePtr;

namespace {

// Covers two dictionaries and one stream class whose entries are read more strictly than most: a
// mode or encoding outside its table is an error, not a fallback. Texts are loaded, their members
// inspected, and the result compared with what is saved. Values equal to the default are left out
// on writing, so text and members are checked separately. Objects built from nothing show what is
// written when no source text exists.
class MoviesAndSounds : public MultimediaTest {};

TEST_F(MoviesAndSounds, ThePosterIsAFlagOrAStream)
{
    // One key feeds two members, so here a reference has to be followed to learn its kind: 14 0 R
    // fills Poster_Stream, 11 0 R fills Poster, and a number fills neither.
    const struct {
        const char* poster;
        bool flag;
        bool stream;
    } cases[] = {
        {"true", true, false},
        {"14 0 R", false, true},  // a stream
        {"11 0 R", true, false},  // a boolean
        {"5", false, false},
        {"5 0 R", false, false},  // a number
    };
    for (const auto& c : cases) {
        const std::string text = std::string("<< /Poster ") + c.poster + " >>";
        const Dictionary_Movie movie(Doc(), Obj(text));
        EXPECT_EQ(!movie.Poster.IsEmpty(), c.flag) << c.poster;
        EXPECT_EQ(!movie.Poster_Stream.IsEmpty(), c.stream) << c.poster;
        // The text is the same in every case, so a boolean given as 11 0 R goes back as the
        // reference, not as true, and an unusable 5 is not lost.
        EXPECT_EQ(Text(movie.SaveSerialize()), Canon(text)) << c.poster;
    }
    // Set both, the stream is written.
    Dictionary_Movie made;
    made.Poster = SwapablePtr<ADP::Boolean>(new ADP::Boolean(true));
    // The reference is taken without resolving, which is enough for writing: the output holds 49 0
    // R.
    made.Poster_Stream = ADP::Stream::Create(Doc(), Ref(kPoster), false);
    EXPECT_EQ(Text(made.SaveSerialize()), Canon("<< /Poster 49 0 R >>"));
    EXPECT_EQ(Text(Dictionary_Movie().SaveSerialize()), Canon("<< >>"));
}

TEST_F(MoviesAndSounds, MovieFileRotationAndWhatIsNotModelled)
{
    Check<Dictionary_Movie>({
        {"<< /Rotate 45 /F 22 0 R >>", "<< /F 22 0 R /Rotate 45 >>"},
        // A file name as a string, and the aspect, are kept as read.
        {"<< /F (movie.mov) /Aspect [640 480] >>", "<< /F (movie.mov) /Aspect [640 480] >>"},
    });
    const Dictionary_Movie movie(Doc(), Obj("<< /F (movie.mov) /Rotate 45 >>"));
    // A string is no file specification, so F is empty here while the other entries are read as
    // usual.
    EXPECT_TRUE(movie.F.IsEmpty());
    EXPECT_EQ(movie.Rotate->m_Value, 45);
    EXPECT_TRUE(Dictionary_Movie(Doc(), Obj("<< /F 22 0 R >>")).F.IsIndirect());
    EXPECT_FALSE(Dictionary_Movie::Create(Doc(), Ref(kMovie), true).IsEmpty());
    // An array cannot be a movie, and with resolving on Create finds that out.
    EXPECT_TRUE(Dictionary_Movie::Create(Doc(), Ref(kArray), true).IsEmpty());
}

TEST_F(MoviesAndSounds, ActivationPlayModes)
{
    // An explicit /Mode /Once disappears on saving because it is the default. Wrong case and a
    // string in place of a name are both errors.
    Check<Dictionary_MovieActivation>({
        {"<< /Rate 2 >>", "<< /Rate 2 >>"},
        {"<< /Synchronous true /Mode /Repeat /ShowControls false /Volume 0.5 >>",
         "<< /Volume 0.5 /ShowControls false /Mode /Repeat /Synchronous true >>"},
        {"<< /Mode /Once >>", "<< >>"},
        {"<< /Mode /repeat >>", "PDL::ERR_PDF_SYNTAX"},
        {"<< /Mode (Repeat) >>", "PDL::ERR_PDF_SYNTAX"},
        // Entries with no member are kept.
        {"<< /Start 10 /FWScale [1 1] >>", "<< /Start 10 /FWScale [1 1] >>"},
    });
    typedef Dictionary_MovieActivation::Mode Mode;
    const struct {
        const char* read;
        Mode mode;
    } cases[] = {{"<< >>", Mode::Once}, {"<< /Mode /Open >>", Mode::Open}, {"<< /Mode /Palindrome >>", Mode::Palindrome}};
    for (const auto& c : cases)
        EXPECT_EQ(Dictionary_MovieActivation(Doc(), Obj(c.read)).PlayMode, c.mode) << c.read;
    // A name outside the table is named in the error; the sound's encoding likewise.
    const CEL::Errors mode = ErrorsOf([&] { Dictionary_MovieActivation(Doc(), Obj("<< /Mode /repeat >>")); });
    // back() on an empty list is undefined, so the test stops here if no error was raised.
    ASSERT_FALSE(mode.empty());
    // The error carries the offending name without its slash, as wide text.
    EXPECT_EQ(mode.back().GetData(0), L"repeat");
    const CEL::Errors encoding = ErrorsOf([&] { Stream_Sound(Doc(), StreamObj("/R 8000 /E /mulaw", "")); });
    ASSERT_FALSE(encoding.empty());
    EXPECT_EQ(encoding.back().GetCode(), "PDL::ERR_PDF_SYNTAX");
    EXPECT_EQ(encoding.back().GetData(0), L"mulaw");

    Dictionary_MovieActivation made;
    made.Rate = SwapablePtr<ADP::Number>(new ADP::Number(1.5));
    // PlayMode still has its default, so no /Mode appears; the next assignment makes it appear.
    EXPECT_EQ(Text(made.SaveSerialize()), Canon("<< /Rate 1.5 >>"));
    made.PlayMode = Mode::Palindrome;
    EXPECT_EQ(Text(made.SaveSerialize()), Canon("<< /Rate 1.5 /Mode /Palindrome >>"));
}

TEST_F(MoviesAndSounds, Sounds)
{
    // /CP has no member checked here and is expected behind the known entries, while the sample
    // data passes through unchanged.
    const Stream_Sound sound(Doc(), StreamObj("/B 8 /E /muLaw /R 8000 /CP 1", "samples"));
    EXPECT_EQ(sound.R->GetAsInt(), 8000);
    EXPECT_EQ(sound.B->m_Value, 8);
    EXPECT_EQ(sound.Encoding, Stream_Sound::E::muLaw);
    EXPECT_EQ(Text(sound.SaveSerialize()), "<< /Type /Sound /R 8000 /B 8 /E /muLaw /CP 1 >> stream(samples)");

    // A missing /R gives ERR_PDF_STRUCTURE, whereas a wrong /Type or /E gives ERR_PDF_SYNTAX.
    // /mulaw fails through its case alone: the accepted spelling is /muLaw.
    const struct {
        const char* entries;
        const char* code;
    } failures[] = {
        {"/C 2", "PDL::ERR_PDF_STRUCTURE"},
        {"/Type /Movie /R 8000", "PDL::ERR_PDF_SYNTAX"},
        {"/R 8000 /E /mulaw", "PDL::ERR_PDF_SYNTAX"},
        {"/R 8000 /E 1", "PDL::ERR_PDF_SYNTAX"},
    };
    for (const auto& f : failures)
        EXPECT_EQ(LastCode([&] { Stream_Sound(Doc(), StreamObj(f.entries, "")); }), f.code) << f.entries;
    // The entries are valid, but a sound must be a stream; a plain dictionary is refused here and
    // by Create below.
    EXPECT_EQ(LastCode([&] { Stream_Sound(Doc(), Obj("<< /R 8000 >>")); }), "PDL::ERR_PDF_SYNTAX");

    EXPECT_TRUE(Stream_Sound::Create(Doc(), StreamObj("/Type /Movie /R 1", ""), false).IsEmpty());
    EXPECT_TRUE(Stream_Sound::Create(Doc(), Obj("<< /R 8000 >>"), false).IsEmpty());
    EXPECT_FALSE(Stream_Sound::Create(Doc(), Ref(kSound), true).IsEmpty());

    Stream_Sound made;
    // The rate is set by hand because a sound without /R could not be loaded again.
    made.R = SwapablePtr<ADP::Number>(new ADP::Number(44100));
    // No data was given, so the stream is empty, and the default encoding is not written.
    EXPECT_EQ(Text(made.SaveSerialize()), "<< /Type /Sound /R 44100 >> stream()");
    made.Encoding = Stream_Sound::E::Signed;
    EXPECT_EQ(Text(made.SaveSerialize()), "<< /Type /Sound /R 44100 /E /Signed >> stream()");
}

} // namespace
