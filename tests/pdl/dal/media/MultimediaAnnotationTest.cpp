// Sound, movie and screen annotations: their streams, parameters and
// embedded files, saved and read again; titles, actions and line colours.
#include <gtest/gtest.h>

#include <filesystem>

#include "pdl/adp/Date.h"
#include "pdl/adp/catalog/Dictionary_Catalog.h"
#include "pdl/adp/files/Dictionary_FileSpecification.h"
#include "pdl/adp/files/Dictionary_EmbeddedFileStreams.h"
#include "pdl/adp/multimedia/Dictionary_Movie.h"
#include "pdl/adp/catalog/Dictionary_Name.h"
#include "pdl/adp/multimedia/Stream_Sound.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Date.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/media/MediaTestSupport.h"
#include "pdl/dal/media/Movie.h"
#include "pdl/dal/media/Screen.h"
#include "pdl/dal/media/Sound.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// The fixture's helpers work in pairs. OldDate plants a known /M and ModDate turns the current one
// into text, so comparing two such texts tells whether a setter stamped the annotation. Save
// writes the document and has qpdf check it, and Shown then looks up the annotation's object in
// that saved file.
class MultimediaAnnotationTest : public MediaTest {
protected:
    // Joins the parsed date and the text that GetModificationDate fills in, so a change in either
    // one makes two results differ.
    static std::string ModDate(const Annotation& annotation)
    {
        Date date;
        std::wstring text;
        annotation.GetModificationDate(date, text);
        return date.ToString() + CEL::ToStr(text);
    }
    // /M set back to a fixed date, so that a stamp shows.
    static void OldDate(Annotation& annotation)
    {
        // Written straight into the dictionary, past the setters. PDF dates count whole seconds,
        // so a stamp made just after another could read the same; against the year 2000 it cannot.
        ADP::Memory::SwapablePtr<ADP::Date> date(new ADP::Date());
        date->m_Year = 2000;
        Dict(annotation).M = date;
    }

    std::string Save(const Document::Ptr& doc, const std::string& name)
    {
        // The FileStream is a temporary that ends with the SaveTo statement, so it is gone before
        // qpdf opens the path. The check is an EXPECT, so the path is returned even when it fails.
        const std::string path = FilePath(name);
        doc->SaveTo(FileStream(path, true), nullptr);
        EXPECT_TRUE(QpdfChecks(path));
        return path;
    }
    static std::string Shown(const Annotation& annotation, const std::string& path)
    {
        // The object number comes from the annotation in memory and is looked up in the saved
        // file. This works as long as saving keeps object numbers, and the path must hold a save
        // of the same document.
        return Qpdf("--show-object=" + std::to_string(annotation.GetAnnotADP().GetObjID().objNo) + " " + path);
    }
};

TEST_F(MultimediaAnnotationTest, SoundStreamParametersAndFile)
{
    const Document::Ptr doc = NewDocument();
    const Sound::Ptr sound = doc->GetPage(1)->AddRootSound(PDL::RectAltUS(10, 10, 30, 30), L"s");
    // A new sound already answers with an icon, while the stream values below have nothing to
    // answer from and must fail.
    EXPECT_EQ(COS::NameConvert("Speaker"), sound->GetIcon());
    // The reads run as a list of closures, so one expectation covers them and each must end with
    // the same error code.
    for (const std::function<void()>& read : std::vector<std::function<void()> >{
             [&] { sound->GetSampleRate(); }, [&] { sound->GetBitRate(); }, [&] { sound->GetEncoding(); },
             [&] { sound->GetSoundCompressionFormat(); }, [&] { sound->GetSoundStreamContent(); },
             [&] { sound->ExportSound(W(FilePath("none.raw"))); }})
        EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode(read));
    // The refused export must not leave an empty file behind, so the stream has to be looked for
    // before the target is created.
    EXPECT_FALSE(std::filesystem::exists(FilePath("none.raw")));

    // The first setter makes the stream, readable once saved: /R 44100.
    OldDate(*sound);
    // Taken after OldDate, so the stamp of SetBitRate shows even when the test runs within one
    // second.
    const std::string stale = ModDate(*sound);
    sound->SetBitRate(16);
    EXPECT_NE(stale, ModDate(*sound));
    // PDF streams are indirect objects. The object number compared around SetFile below also
    // depends on this.
    EXPECT_TRUE(Dict(*sound).sound.Sound.IsIndirect());
    EXPECT_EQ(16, sound->GetBitRate());
    // Channels, rate and encoding were not set here; with the bit rate as the one value given,
    // they must read 1, 44100 and Raw.
    EXPECT_EQ(1, sound->GetNumberOfSoundChannels());
    EXPECT_EQ(44100, sound->GetSampleRate());
    EXPECT_EQ(Sound::Encoding::Raw, sound->GetEncoding());
    // A channel count of -1 is stored and read back as it is; the setter does no range check.
    sound->SetNumberOfSoundChannels(-1);
    sound->SetSoundCompressionFormat("ADPCM");
    EXPECT_EQ(-1, sound->GetNumberOfSoundChannels());
    EXPECT_EQ(CEL::ToU8(std::string("ADPCM")), sound->GetSoundCompressionFormat());
    OldDate(*sound);
    const std::string before = ModDate(*sound);
    // Unlike SetBitRate above, SetEncoding leaves /M alone. The date was reset just before, so a
    // stamp would show.
    sound->SetEncoding(Sound::Encoding::muLaw);
    EXPECT_EQ(before, ModDate(*sound));

    // SetFile: the raw bytes of a read-only file, a new stream, /M kept.
    const std::string bytes = std::string("\x01\x80\xff", 3) + std::string(500, '\x7f');
    // 503 bytes, with values above 0x7f, so a text conversion anywhere on the way would alter
    // them.
    const std::string source = Source("in.raw", bytes);
    const ReadOnlyFile readOnly(source);
    // If the file could still be opened for writing, the SetFile below would not prove that
    // reading access is enough for it.
    EXPECT_TRUE(readOnly.Holds());
    // Must be read before SetFile, which puts another stream object in place of this one.
    const std::uint64_t first = Dict(*sound).sound.Sound.GetObjID().objNo;
    sound->SetFile(W(source), CEL::U8String());
    EXPECT_NE(first, Dict(*sound).sound.Sound.GetObjID().objNo);
    EXPECT_EQ(bytes, sound->GetSoundStreamContent());
    EXPECT_EQ(44100, sound->GetSampleRate());
    // The 16 bits set earlier went with the replaced stream; the new one reads 8.
    EXPECT_EQ(8, sound->GetBitRate());
    EXPECT_EQ(before, ModDate(*sound));
    EXPECT_EQ(bytes, ReadFile(source));

    const Document::Ptr reread = OpenBytes(ReadFile(Save(doc, "sound.pdf")), 0, "sound-again.pdf");
    // The cast gives a null pointer for another annotation type, so the ASSERT below has to come
    // before the first use.
    const Sound::Ptr again = boost::dynamic_pointer_cast<Sound>(reread->GetPage(1)->GetRootAnnotations().at(0));
    ASSERT_TRUE(again);
    EXPECT_EQ(44100, again->GetSampleRate());
    EXPECT_EQ(bytes, again->GetSoundStreamContent());

    // Export replaces a longer file whole; a missing source fails with the
    // path and keeps /Sound.
    const std::string out = FilePath("out.raw");
    // 2000 bytes against the 503 exported: if the old file were overwritten without being cut, its
    // tail would make the comparison fail.
    WriteFile(out, std::string(2000, 'x'));
    again->ExportSound(W(out));
    EXPECT_EQ(bytes, ReadFile(out));
    const CEL::Errors missing = ErrorsOf([&] { again->SetFile(W(FilePath("missing.raw")), CEL::U8String()); });
    // back() needs at least one error, hence an ASSERT here and not an EXPECT.
    ASSERT_FALSE(missing.empty());
    EXPECT_EQ(Code(ERR_FILE_OPEN), missing.back().GetCode());
    EXPECT_EQ(W(FilePath("missing.raw")), missing.back().GetData(0)) << CEL::ToStr(missing.Print(true), '?');
    EXPECT_EQ(bytes, again->GetSoundStreamContent());
}

TEST_F(MultimediaAnnotationTest, SoundIcon)
{
    // Two annotations on one page: a sound that has an appearance but no /Name, and a file
    // attachment used further down as the wrong type.
    PdfText pdf;
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [10 0 R 11 0 R] >>")
        .Obj(10, "<< /Type /Annot /Subtype /Sound /Rect [0 0 10 10] /M (D:20000101000000Z) /AP << /N 20 0 R >> >>")
        .Obj(11, "<< /Type /Annot /Subtype /FileAttachment /Rect [0 0 10 10] >>")
        .Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 10 10 re f")
        .XRef("/Size 21 /Root 1 0 R");
    const Document::Ptr doc = OpenBytes(pdf.Text());
    const std::vector<Annotation::Ptr> all = doc->GetPage(1)->GetRootAnnotations();
    const Sound::Ptr sound = boost::dynamic_pointer_cast<Sound>(all.at(0));
    const std::string old = ModDate(*sound);
    // With no /Name in the file the icon already counts as Speaker, so setting Speaker is no
    // change: the date and the appearance both stay.
    sound->SetIcon(COS::NameConvert("Speaker"));
    EXPECT_EQ(old, ModDate(*sound));
    EXPECT_FALSE(Dict(*sound).AP.IsEmpty());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { sound->SetIcon(COS::NameString()); }));
    // A real change removes /AP, because viewers draw a present appearance in preference to the
    // icon name and would go on showing the old picture.
    sound->SetIcon(COS::NameConvert("Mic"));
    EXPECT_TRUE(Dict(*sound).AP.IsEmpty());
    EXPECT_EQ(COS::NameConvert("Mic"), sound->GetIcon());
    EXPECT_NE(old, ModDate(*sound));

    // The constructor is called directly on the file attachment's dictionary; it must check the
    // subtype itself and refuse.
    const CEL::Errors wrapped =
        ErrorsOf([&] { Sound(all[1]->GetAnnotADP(), all[1]->GetPageADP(), doc->GetCore()); });
    ASSERT_FALSE(wrapped.empty());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), wrapped.back().GetCode());
    EXPECT_EQ(L"16", wrapped.back().GetData(0));
}

TEST_F(MultimediaAnnotationTest, MovieFileTitleAndActivation)
{
    const Document::Ptr doc = NewDocument();
    const Movie::Ptr movie = doc->GetPage(1)->AddRootMovie(PDL::RectAltUS(10, 10, 90, 60), L"m");
    EXPECT_FALSE(movie->IsActivationDictionaryPresent());
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { movie->GetMovieTitle(); }));
    // Without an activation dictionary the rate is an error, not a default.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { movie->GetRate(); }));
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { movie->ExportMovie(W(FilePath("none"))); }));
    EXPECT_FALSE(std::filesystem::exists(FilePath("none")));

    // The activation dictionary comes with the first setter; the mode is
    // stored unstamped and unchecked.
    movie->SetRate(2.0);
    EXPECT_TRUE(movie->IsActivationDictionaryPresent());
    EXPECT_EQ(2.0, movie->GetRate());
    EXPECT_EQ(Movie::PlayMode::Once, movie->GetPlayMode());
    // The dictionary exists now but holds no volume. That still fails, whereas the missing play
    // mode above reads as Once.
    EXPECT_EQ(Code(ERR_INCONSISTENCY), LastCode([&] { movie->GetVolume(); }));
    // The setter takes 1.5 and the getter refuses it, so the range is checked on reading. -1,
    // tried next, passes both ways.
    movie->SetVolume(1.5);
    EXPECT_EQ(Code(ERR_PDF_SYNTAX), LastCode([&] { movie->GetVolume(); }));
    movie->SetVolume(-1.0);
    EXPECT_EQ(-1.0, movie->GetVolume());
    movie->SetShowControls(true);
    movie->SetSynchronous(false);
    // SetVolume and the other setters may have stamped the annotation, so the date is reset before
    // SetPlayMode is watched.
    OldDate(*movie);
    const std::string old = ModDate(*movie);
    movie->SetPlayMode(Movie::PlayMode::Palindrome);
    EXPECT_EQ(old, ModDate(*movie));
    // Both forms of /A: the dictionary is what is saved.
    movie->SetBooleanActivation(true);
    EXPECT_TRUE(movie->IsBooleanActivated());
    movie->SetMovieTitle(u"clip");
    EXPECT_EQ(u"clip", movie->GetMovieTitle());

    // The length 12 is given because the bytes begin with NULs, where a plain C string would end
    // at once. The literal is split after \x18, since the f of ftyp would otherwise be read as
    // another hex digit.
    const std::string bytes = std::string("\0\0\0\x18" "ftypmp42", 12) + std::string(300, '\x5a');
    const std::string source = Source("clip.mp4", bytes);
    const ReadOnlyFile readOnly(source);
    movie->SetFile(W(source));
    EXPECT_EQ(bytes, movie->GetMovieStreamContent());
    const ADP::Memory::SwapablePtr<ADP::Dictionary_Catalog> catalog = doc->GetCore()->Catalog;
    ASSERT_FALSE(catalog->Names.IsEmpty());
    // SetFile also enters the file in the catalog's name tree of embedded files, which a new
    // document need not have.
    EXPECT_FALSE(catalog->Names->EmbeddedFiles.IsEmpty());

    const std::string path = Save(doc, "movie.pdf");
    const std::string shown = Shown(*movie, path);
    // qpdf prints dictionary keys in sorted order, so the order of the setter calls does not
    // matter. The text runs to the closing brackets, so an extra key in /A would fail the test
    // too.
    EXPECT_NE(std::string::npos, shown.find("/A << /Mode /Palindrome /Rate 2 /ShowControls true /Synchronous false"
                                            " /Volume -1 >>"))
        << shown;
    EXPECT_NE(std::string::npos, shown.find("/T (clip)")) << shown;
    // The file specification is an object of its own, so it is shown separately. Its /F holds the
    // bare file name, not the scratch folder's path.
    const std::string spec = Qpdf("--show-object=" +
                                  std::to_string(Dict(*movie).Movie_Movie->F.GetObjID().objNo) + " " + path);
    EXPECT_NE(std::string::npos, spec.find("/F (clip.mp4)")) << spec;
    const ADP::Memory::SwapablePtr<ADP::Dictionary_FileSpecification> file = Dict(*movie).Movie_Movie->F;
    // From the movie to its file specification, then through /EF to the embedded stream, whose
    // /Size must be 12 + 300 = 312.
    const std::string stream = Qpdf("--show-object=" + std::to_string(file->EF->F.GetObjID().objNo) + " " + path);
    EXPECT_NE(std::string::npos, stream.find("/Params << /Size " + std::to_string(bytes.size()) + " >>")) << stream;

    const Document::Ptr reread = OpenBytes(ReadFile(path), 0, "movie-again.pdf");
    const Movie::Ptr again = boost::dynamic_pointer_cast<Movie>(reread->GetPage(1)->GetRootAnnotations().at(0));
    ASSERT_TRUE(again);
    EXPECT_EQ(bytes, again->GetMovieStreamContent());
    EXPECT_EQ(Movie::PlayMode::Palindrome, again->GetPlayMode());
    const std::string out = FilePath("out.mp4");
    WriteFile(out, std::string(1000, 'x'));
    again->ExportMovie(W(out));
    EXPECT_EQ(bytes, ReadFile(out));
}

TEST_F(MultimediaAnnotationTest, ScreenTitleActionAndLineColour)
{
    PdfText pdf;
    std::string refs;
    // Entry i becomes object 10 + i and is later read as at(i), so a new entry belongs at the end
    // or the indices below shift.
    const std::vector<std::string> screens = {
        "/AP << /N 20 0 R >>",                       // one RG: blue
        "/AP << /N 21 0 R >>",                       // one G
        "/AP << /N 22 0 R >>",                       // RG and G
        "/AP << /N 23 0 R >>",                       // K only
        "/AP << /N << /On 20 0 R >> >> /C [1 0 0]",  // states: /C
        "/T (old) /A << /S /Named /N /NextPage >>",
    };
    for (std::size_t i = 0; i < screens.size(); ++i) {
        refs += std::to_string(10 + i) + " 0 R ";
        pdf.Obj(10 + i, "<< /Type /Annot /Subtype /Screen /Rect [0 0 10 10] /M (D:20000101000000Z) " + screens[i] +
                            " >>");
    }
    // The page object comes after the loop because its /Annots needs the finished list of
    // references.
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [" + refs + "] >>")
        .Stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "1 0 0 rg 0 0 1 RG 0 0 10 10 re B")
        .Stream(21, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0.5 G 0 0 10 10 re S")
        .Stream(22, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 1 RG 0.5 G 0 0 10 10 re S")
        .Stream(23, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 0 1 K 0 0 10 10 re S")
        .XRef("/Size 24 /Root 1 0 R");
    const Document::Ptr doc = OpenBytes(pdf.Text());
    const std::vector<Annotation::Ptr> all = doc->GetPage(1)->GetRootAnnotations();
    const auto at = [&](std::size_t i) { return boost::dynamic_pointer_cast<Screen>(all.at(i)); };

    // The stream fills in red (rg) and strokes in blue (RG). Blue must come back, so the fill
    // operator does not count.
    const std::vector<double> blue = at(0)->GetLineColor(ColorSpace::SRGB);
    ASSERT_EQ(3u, blue.size());
    EXPECT_NEAR(0, blue[0], 0.02);
    EXPECT_NEAR(1, blue[2], 0.02);
    // One component for the gray space, with a wider tolerance because the value passes through a
    // colour conversion.
    const std::vector<double> gray = at(1)->GetLineColor(ColorSpace::Gray22);
    ASSERT_EQ(1u, gray.size());
    EXPECT_NEAR(0.5, gray[0], 0.1);
    // Two stroke colours in one appearance leave no single answer, so this is an error and not a
    // choice of the first or last.
    const CEL::Errors twice = ErrorsOf([&] { at(2)->GetLineColor(ColorSpace::SRGB); });
    ASSERT_FALSE(twice.empty());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), twice.back().GetCode());
    EXPECT_EQ(L"6", twice.back().GetData(0));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { at(3)->GetLineColor(ColorSpace::SRGB); }));
    EXPECT_EQ((std::vector<double>{1, 0, 0}), at(4)->GetLineColor(ColorSpace::SRGB));

    // Title: unchanged or empty on none changes nothing.
    const Screen::Ptr titled = at(5);
    // The screens share one /M text in the file, so this value also serves as the old date of
    // at(0) and at(1) below.
    const std::string old = ModDate(*titled);
    titled->SetTitle(L"old");
    at(0)->SetTitle(L"");
    EXPECT_EQ(old, ModDate(*titled));
    EXPECT_EQ(old, ModDate(*at(0)));
    // Setting an empty title where there is none must not leave an empty /T entry behind.
    EXPECT_TRUE(Dict(*at(0)).Screen_T.IsEmpty());
    titled->SetTitle(L"new");
    EXPECT_EQ(L"new", titled->GetTitle());
    EXPECT_NE(old, ModDate(*titled));

    // Action: kept as read, removed by an empty pointer.
    const Action::Ptr action = titled->GetAction();
    ASSERT_TRUE(boost::dynamic_pointer_cast<NamedAction>(action));
    // Removing an action that is not there changes nothing, so the date stays.
    at(1)->SetAction(Action::Ptr());
    EXPECT_EQ(old, ModDate(*at(1)));
    // The action read from one screen is put on another and read back there, before it is removed
    // from the first.
    at(1)->SetAction(action);
    EXPECT_EQ("NextPage", boost::dynamic_pointer_cast<NamedAction>(at(1)->GetAction())->GetName());
    titled->SetAction(Action::Ptr());
    EXPECT_FALSE(titled->GetAction());

    const CEL::Errors wrapped =
        ErrorsOf([&] { Movie(all[0]->GetAnnotADP(), all[0]->GetPageADP(), doc->GetCore()); });
    ASSERT_FALSE(wrapped.empty());
    EXPECT_EQ(L"19", wrapped.back().GetData(0));
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
