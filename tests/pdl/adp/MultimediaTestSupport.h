#pragma once
// Shared helpers of the tests of the multimedia, web-capture, slideshow and
// requirement dictionaries: a document with one object of each of their
// classes (and the objects their references lead to), and one table form for
// what a class makes of a dictionary.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "pdl/adp/TypedValuesSupport.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

// Objects of MultimediaFile(), by number, beside the value objects of
// TargetFile().
enum MediaObject : COS::ObjNo {
    kForm = 20,          // form XObject
    kImage = 21,         // image XObject
    kFileSpec = 22,      // << /Type /Filespec /F (clip.mp4) >>
    kBareTimespan = 23,  // << /Type /Timespan /V 5 >>, no /S
    kRendition = 30,
    kClipData = 31,
    kClipSection = 32,
    kPermissions = 33,
    kClipDataMHBE = 34,
    kClipSectionMHBE = 35,
    kOffset = 36,
    kRenditionMHBE = 37,
    kTimespan = 38,
    kCriteria = 39,
    kPlayParameters = 40,
    kPlayParametersMHBE = 41,
    kPlayers = 42,
    kPlayerInfo = 43,
    kDuration = 44,
    kScreenParameters = 45,
    kScreenParametersMHBE = 46,
    kFloatingWindow = 47,
    kMovie = 48,
    kPoster = 49,
    kMinBitDepth = 50,
    kMinScreenSize = 51,
    kSoftwareIdentifier = 52,
    kMovieActivation = 53,
    kSound = 54,
    kSpiderInfo = 55,
    kCommand = 56,
    kCommandSettings = 57,
    kContentSet = 58,
    kSourceInformation = 59,
    kURLAlias = 60,
    kSlideshow = 61,
    kRequirement = 62,
    kRequirementHandler = 63,
    kSelector = 64,
};

// Every object carries an entry that no class models (/Zz, and others the
// classes leave aside), so that a round trip shows what is kept.
inline std::string MultimediaFile()
{
    PdfText pdf("1.7");
    pdf.Obj(1, "<< /Type /Catalog /Pages 2 0 R /SpiderInfo 55 0 R /Requirements [62 0 R] >>")
        .Obj(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .Obj(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>")
        .Obj(4, "<< /Producer (test) >>");
    AddTargetObjects(pdf)
        .Stream(kForm, "/Type /XObject /Subtype /Form /BBox [0 0 10 10]", "0 0 m")
        .Stream(kImage, "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                        "/BitsPerComponent 8",
                "A")
        .Obj(kFileSpec, "<< /Type /Filespec /F (clip.mp4) >>")
        .Obj(kBareTimespan, "<< /Type /Timespan /V 5 >>")
        .Obj(kRendition, "<< /Type /Rendition /S /MR /C 31 0 R /P 40 0 R /SP 45 0 R /N (Clip) /MH 37 0 R "
                         "/BE << /C << /Type /MediaCriteria /R 9600 >> >> /Zz 1 >>")
        .Obj(kClipData, "<< /Type /MediaClip /S /MCD /N (clip) /D 22 0 R /CT (video/mp4) /P 33 0 R "
                        "/Alt [(en) (A clip) (de) (Ein Clip)] /PL 42 0 R /MH 34 0 R "
                        "/BE << /BU (http://b.example/) >> /Zz 1 >>")
        .Obj(kClipSection, "<< /Type /MediaClip /S /MCS /D 31 0 R /Alt [(en) (Part)] /MH 35 0 R /Zz 1 >>")
        .Obj(kPermissions, "<< /Type /MediaPermissions /TF (TEMPACCESS) /Zz 1 >>")
        .Obj(kClipDataMHBE, "<< /BU (http://a.example/) /Zz 1 >>")
        .Obj(kClipSectionMHBE, "<< /B 36 0 R /E << /Type /MediaOffset /S /F /F 120 >> /Zz 1 >>")
        .Obj(kOffset, "<< /Type /MediaOffset /S /T /T 38 0 R /Zz 1 >>")
        .Obj(kRenditionMHBE, "<< /C 39 0 R /Zz 1 >>")
        .Obj(kTimespan, "<< /Type /Timespan /S /S /V 12.5 /Zz 1 >>")
        .Obj(kCriteria, "<< /Type /MediaCriteria /A true /C false /O true /S true /R 28800 /D 50 0 R /Z 51 0 R "
                        "/V [52 0 R] /P [/1.5 /1.7] /L [(en-US)] /Zz 1 >>")
        .Obj(kPlayParameters, "<< /Type /MediaPlayParams /PL 42 0 R /MH 41 0 R /Zz 1 >>")
        .Obj(kPlayParametersMHBE, "<< /V 80 /C true /F 3 /D 44 0 R /A true /RC 2.5 /Zz 1 >>")
        .Obj(kPlayers, "<< /Type /MediaPlayers /MU [43 0 R] /A [] /NU [] /Zz 1 >>")
        .Obj(kPlayerInfo, "<< /Type /MediaPlayerInfo /PID 52 0 R /MH << /V 1 >> /Zz 1 >>")
        .Obj(kDuration, "<< /Type /MediaDuration /S /T /T << /Type /Timespan /S /S /V 30 >> /Zz 1 >>")
        .Obj(kScreenParameters, "<< /Type /MediaScreenParams /MH 46 0 R /Zz 1 >>")
        .Obj(kScreenParametersMHBE, "<< /W 3 /B [1 1 1] /O 0.5 /M 0 /F 47 0 R /Zz 1 >>")
        .Obj(kFloatingWindow, "<< /Type /FWParams /D [320 240] /RT 0 /Zz 1 >>")
        .Obj(kMovie, "<< /F 22 0 R /Aspect [640 480] /Rotate 90 /Poster 49 0 R /Zz 1 >>")
        .Stream(kPoster, "", "poster")
        .Obj(kMinBitDepth, "<< /Type /MinBitDepth /V 16 /M 1 /Zz 1 >>")
        .Obj(kMinScreenSize, "<< /Type /MinScreenSize /V [640 480] /Zz 1 >>")
        .Obj(kSoftwareIdentifier, "<< /Type /SoftwareIdentifier /U (vnd.adobe.swname:ADBE_Acrobat) /L [5 0] "
                                  "/H [9] /LI true /HI false /OS [(UNIX)] /Zz 1 >>")
        .Obj(kMovieActivation, "<< /Rate 1.5 /Volume 0.5 /ShowControls true /Mode /Repeat /Synchronous false "
                               "/Start 10 /FWScale [1 1] /Zz 1 >>")
        .Stream(kSound, "/Type /Sound /R 8000 /C 1 /B 8 /E /muLaw /CO /ADPCM /CP 1 /Zz 1", "sound")
        .Obj(kSpiderInfo, "<< /V 1.5 /C [56 0 R] /Zz 1 >>")
        .Obj(kCommand, "<< /URL (http://www.example.com/) /L 1 /F 2 /P (a=1) /CT (text/plain) /H (X-A: 1) "
                       "/S 57 0 R /Zz 1 >>")
        .Obj(kCommandSettings, "<< /G << /Zz 1 >> /C << /Zz 2 >> >>")
        .Obj(kContentSet, "<< /Type /SpiderContentSet /S /SPS /ID <0102> /O [3 0 R 21 0 R] /SI 59 0 R "
                          "/CT (text/html) /TS (D:20050105103015+01'00') /T (Home) /TID <0304> /R 1 /Zz 1 >>")
        .Obj(kSourceInformation, "<< /AU 60 0 R /TS (D:20050105103015+01'00') /E (D:20060105103015+01'00') "
                                 "/S 1 /C 56 0 R /Zz 1 >>")
        .Obj(kURLAlias, "<< /U (http://www.example.com/) /C [[(http://a.example/)]] /Zz 1 >>")
        .Obj(kSlideshow, "<< /Type /SlideShow /Subtype /Embedded /Resources << /Names [(a) 14 0 R] >> "
                         "/StartResource (a) /Zz 1 >>")
        .Obj(kRequirement, "<< /Type /Requirement /S /EnableJavaScripts /RH [63 0 R] /V /1.7 /Zz 1 >>")
        .Obj(kRequirementHandler, "<< /Type /ReqHandler /S /JS /Script (check) /Zz 1 >>")
        .Obj(kSelector, "<< /Type /Rendition /S /SR /R [30 0 R << /Type /Rendition /S /MR >>] /N (choice) /Zz 1 >>")
        .XRef("/Size 65 /Root 1 0 R /Info 4 0 R");
    return pdf.Text();
}

// The typed layer started and a document over MultimediaFile().
class MultimediaTest : public TypedValuesTest {
protected:
    void SetUp() override
    {
        TypedValuesTest::SetUp();
        m_Doc = Open(MultimediaFile());
    }

    // What class C makes of an object given as PDF text: the compact text of
    // what it writes back, or the code of the last error its parsing
    // constructor throws.
    template <class C>
    std::string Outcome(const std::string& text)
    {
        std::string written;
        const std::string code = LastCode([&] { written = Text(C(Doc(), Obj(text)).SaveSerialize()); });
        return code.empty() ? written : code;
    }

    // One case: a dictionary as PDF text and what is written back (PDF text)
    // or the error code thrown.
    struct Case {
        const char* read;
        const char* outcome;
    };
    template <class C>
    void Check(std::initializer_list<Case> cases)
    {
        for (const Case& c : cases) {
            const std::string expected = std::string(c.outcome).find("<<") == 0 ? Canon(c.outcome) : c.outcome;
            EXPECT_EQ(Outcome<C>(c.read), expected) << c.read;
        }
    }
};

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
