#pragma once
// An annotation dictionary of any of the 24 subtypes "Text" to "3D" (a widget
// is a form field, Dictionary_InteractiveForm_Field). One class serves every
// subtype: the entries common to all annotations, the markup entries (read
// and written for the markup subtypes only) and one group of entries per
// subtype, of which only the group of `subtype` is read and written. Entries
// of other groups, and every entry of a subtype outside the 24, are kept as
// read.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CEL/Geometry.h"
#include "pdl/adp/KeptAsRead.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/TypedClass.h"
#include "pdl/cos/CharClasses.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Boolean;
class ByteString;
class Date;
class Destination;
class Dictionary_3D_Activation;
class Dictionary_3D_AnnotationsMarkupExternalData;
class Dictionary_3D_Reference;
class Dictionary_3D_View;
class Dictionary_Action;
class Dictionary_AdditionalActions;
class Dictionary_Appearance;
class Dictionary_AppearanceCharacteristics;
class Dictionary_BorderEffect;
class Dictionary_BorderStyle;
class Dictionary_FileSpecification;
class Dictionary_FixedPrint;
class Dictionary_Font;
class Dictionary_Measure;
class Dictionary_Movie;
class Dictionary_MovieActivation;
class Dictionary_OC_Group;
class Dictionary_OC_Membership;
class Dictionary_Page;
class Integer;
class Name;
class Number;
class Rectangle;
class RectangleDiff;
class Stream;
class Stream_Sound;
class String;
class Stub;
class TextStream;
class TextString;
template <class T>
class Array;

// Parsing takes a dictionary with a /Subtype other than /Widget, else
// "PDL::ERR_PDF_SYNTAX"; /Type, when present, is /Annot
// ("PDL::ERR_PDF_SYNTAX"); /Rect is required ("PDL::ERR_PDF_OBJECT_DAMAGED"),
// and so is an ink annotation's /InkList ("PDL::ERR_PDF_STRUCTURE").
class Dictionary_Annotation : public TypedDictionary<Dictionary_Annotation> {
    PDL_ADP_TYPED(Dictionary_Annotation)

    enum class Subtype : std::uint32_t {
        Text = 0,
        Link = 1,
        FreeText = 2,
        Line = 3,
        Square = 4,
        Circle = 5,
        Polygon = 6,
        PolyLine = 7,
        Highlight = 8,
        Underline = 9,
        Squiggly = 10,
        StrikeOut = 11,
        Stamp = 12,
        Caret = 13,
        Ink = 14,
        Popup = 15,
        FileAttachment = 16,
        Sound = 17,
        Movie = 18,
        Screen = 19,
        PrinterMark = 20,
        TrapNet = 21,
        Watermark = 22,
        ThreeD = 23
    };
    // The annotation flags.
    typedef std::uint32_t F;
    enum class LineEndingStyle : std::uint32_t {
        Square = 0,
        Circle = 1,
        Diamond = 2,
        OpenArrow = 3,
        ClosedArrow = 4,
        None = 5,
        Butt = 6,
        ROpenArrow = 7,
        RClosedArrow = 8,
        Slash = 9
    };
    typedef std::array<PointUS, 4> Quadrilateral;
    // Start and end.
    typedef std::array<LineEndingStyle, 2> LineEndings;

    // Whether the subtype has the markup entries: every subtype but Link,
    // Popup, Movie, Screen, PrinterMark, TrapNet, Watermark and 3D.
    static bool IsMarkup(Subtype subtype);

    struct Markup {
        // A reply, or a group with the annotation replied to.
        enum class RT : std::uint32_t { R = 0, Group = 1 };

        // The author.
        Memory::SwapablePtr<TextString> T;
        Ptr Popup;
        // Opacity; always written.
        double CA = 1.0;
        // Rich text as a string or a stream; the stream is written when both
        // are set.
        Memory::SwapablePtr<TextString> RC;
        Memory::SwapablePtr<TextStream> RC_Stream;
        Memory::SwapablePtr<Date> CreationDate;
        Ptr IRT;
        TextString Subj;
        RT rt = RT::R;
        // The intent; empty for none (an intent naming the subtype itself is
        // none).
        COS::NameString IT;
        Memory::SwapablePtr<Dictionary_3D_AnnotationsMarkupExternalData> ExData;
    };

    struct Text {
        struct Name {
            static const COS::NameString comment, help, insert, key, newParagraph, note, paragraph, check, checkmark,
                circle, cross, crossHairs, rightArrow, rightPointer, star, upArrow, upLeftArrow;
        };
        // Review and marked states, compared with Text_State and Text_StateModel.
        struct State {
            static const std::u16string marked, unmarked, accepted, rejected, cancelled, completed, none;
        };
        struct StateModel {
            static const std::u16string marked, review;
        };
    };
    struct Link {
        // Highlighting: none, invert, outline, push.
        enum class H : std::uint32_t { N = 0, I = 1, O = 2, P = 3 };

        Memory::SwapablePtr<Dictionary_Action> A;
        // An explicit destination, or a named one as a name or a string.
        Memory::SwapablePtr<Destination> Dest;
        Memory::SwapablePtr<ADP::Name> Dest_Name;
        Memory::SwapablePtr<ByteString> Dest_ByteString;
        H h = H::I;
        Memory::SwapablePtr<Dictionary_Action> PA;
        std::vector<Quadrilateral> QuadPoints;
    };
    struct FreeText {
        enum class Q : std::uint32_t { LeftJustified = 0, Centered = 1, RightJustified = 2 };
        struct IT {
            static const COS::NameString freeTextCallout, freeTextTypeWriter;
        };

        Memory::SwapablePtr<String> DA;
        Q q = Q::LeftJustified;
        // Rich text again, as the markup entries hold it; set here, it is what
        // is written.
        Memory::SwapablePtr<TextString> RC;
        Memory::SwapablePtr<TextStream> RC_Stream;
        Memory::SwapablePtr<TextString> DS;
        // The callout line: two or three points.
        std::vector<PointUS> CL;
        Memory::SwapablePtr<Dictionary_BorderEffect> BE;
        Memory::SwapablePtr<RectangleDiff> RD;
        LineEndingStyle LE = LineEndingStyle::None;
    };
    struct Line {
        enum class CP : std::uint32_t { Inline = 0, Top = 1 };
        struct IT {
            static const COS::NameString lineArrow, lineDimension;
        };
    };
    struct PolygonAndPolyLine {
        struct IT {
            static const COS::NameString polygonCloud, polygonDimension, polyLineDimension;
        };

        std::vector<PointUS> Vertices;
        LineEndings LE = {{LineEndingStyle::None, LineEndingStyle::None}};
        std::vector<double> IC;
        Memory::SwapablePtr<Dictionary_BorderEffect> BE;
        Memory::SwapablePtr<Dictionary_Measure> Measure;
    };
    struct Stamp {
        struct Name {
            static const COS::NameString approved, asIs, confidential, departmental, draft, experimental, expired,
                final, forComment, forPublicRelease, notApproved, notForPublicRelease, sold, topSecret, sbApproved,
                sbCompleted, sbConfidential, sbDraft, sbFinal, sbForComment, sbForPublicRelease, sbInformationOnly,
                sbNotApproved, sbNotForPublicRelease, sbPreliminaryResults, sbVoid, sbRejected, shAccepted,
                shInitialHere, shSignHere, shWitness;
        };
    };
    struct Caret {
        enum class Sy : std::uint32_t { P = 0, None = 1 };
    };
    struct FileAttachment {
        struct Name {
            static const COS::NameString graph, paperclip, pushPin, tag;
        };

        Memory::SwapablePtr<Dictionary_FileSpecification> FS;
        // The icon (read from a name or a string).
        COS::NameString Name = FileAttachment::Name::pushPin;
    };
    struct Sound {
        struct Name {
            static const COS::NameString speaker, mic;
        };

        Memory::SwapablePtr<Stream_Sound> Sound;
        COS::NameString Name = Sound::Name::speaker;
    };
    struct ThreeD {
        // The 3D stream, or a reference dictionary naming it.
        Memory::SwapablePtr<Stream> ThreeDD;
        Memory::SwapablePtr<Dictionary_3D_Reference> ThreeDD_Reference;
        // The default view: by index, as a stream, by name, or itself.
        Memory::SwapablePtr<Integer> ThreeDV;
        Memory::SwapablePtr<Stream> ThreeDV_Stream;
        Memory::SwapablePtr<ADP::Name> ThreeDV_Name;
        Memory::SwapablePtr<Dictionary_3D_View> ThreeDV_View;
        Memory::SwapablePtr<Dictionary_3D_Activation> ThreeDA;
        Memory::SwapablePtr<Boolean> ThreeDI;
        Memory::SwapablePtr<Rectangle> ThreeDB;
    };

    // Common entries.
    Subtype subtype = Subtype::Text;
    // Normalised when read; written as read while it holds what was read,
    // else as set.
    RectAltUS Rect;
    KeptAsRead<RectAltUS> Rect_AsRead;
    TextString Contents;
    Memory::SwapablePtr<Dictionary_Page> P;
    TextString NM;
    // /M as a date, and as any text (a date sets both; the text is written).
    Memory::SwapablePtr<Date> M;
    Memory::SwapablePtr<TextString> M_String;
    F f = 0;
    Memory::SwapablePtr<Dictionary_Appearance> AP;
    Memory::SwapablePtr<ADP::Name> AS;
    // Horizontal and vertical corner radius, width; and the dash array.
    std::array<double, 3> Border = {{0, 0, 1.0}};
    std::vector<double> Border_Dash;
    // Written as read, the default included, while the two hold what was read.
    KeptAsRead<std::pair<std::array<double, 3>, std::vector<double>>> Border_AsRead;
    Memory::SwapablePtr<Dictionary_BorderStyle> BS;
    std::vector<double> C;
    Memory::SwapablePtr<Integer> StructParent;
    // /OC as a group or as a membership dictionary; the latter is written when
    // both are set.
    Memory::SwapablePtr<Dictionary_OC_Group> OC;
    Memory::SwapablePtr<Dictionary_OC_Membership> OC_Membership;
    Markup markup;

    // The groups of the subtypes.
    bool Text_Open = false;
    COS::NameString Text_Name = Text::Name::note;
    TextString Text_State;
    TextString Text_StateModel;
    Link link;
    FreeText freeText;
    SegmentUS Line_L;
    LineEndings Line_LE = {{LineEndingStyle::None, LineEndingStyle::None}};
    std::vector<double> Line_IC;
    double Line_LL = 0;
    double Line_LLE = 0;
    bool Line_Cap = false;
    Memory::SwapablePtr<Number> Line_LLO;
    Line::CP Line_CP = Line::CP::Inline;
    Memory::SwapablePtr<Dictionary_Measure> Line_Measure;
    std::vector<double> Line_CO;
    std::vector<double> Square_IC;
    Memory::SwapablePtr<Dictionary_BorderEffect> Square_BE;
    Memory::SwapablePtr<RectangleDiff> Square_RD;
    std::vector<double> Circle_IC;
    Memory::SwapablePtr<Dictionary_BorderEffect> Circle_BE;
    Memory::SwapablePtr<RectangleDiff> Circle_RD;
    PolygonAndPolyLine polygon;
    PolygonAndPolyLine polyLine;
    std::vector<Quadrilateral> TextMarkup_QuadPoints;
    COS::NameString Stamp_Name = Stamp::Name::draft;
    double Stamp_Rotate = 0;
    Memory::SwapablePtr<RectangleDiff> Caret_RD;
    Caret::Sy Caret_Sy = Caret::Sy::None;
    // Paths of at least one point each.
    std::vector<std::vector<PointUS> > Ink_InkList;
    Ptr Popup_Parent;
    bool Popup_Open = false;
    FileAttachment fileAttachment;
    Sound sound;
    Memory::SwapablePtr<TextString> Movie_T;
    Memory::SwapablePtr<Dictionary_Movie> Movie_Movie;
    Memory::SwapablePtr<Boolean> Movie_A;
    Memory::SwapablePtr<Dictionary_MovieActivation> Movie_A_Activation;
    Memory::SwapablePtr<TextString> Screen_T;
    Memory::SwapablePtr<Dictionary_AppearanceCharacteristics> Screen_MK;
    Memory::SwapablePtr<Dictionary_Action> Screen_A;
    Memory::SwapablePtr<Dictionary_AdditionalActions> Screen_AA;
    Memory::SwapablePtr<ADP::Name> PrinterMark_MN;
    Memory::SwapablePtr<Date> TrapNet_LastModified;
    Memory::SwapablePtr<Stub> TrapNet_Version;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<ADP::Name> > > TrapNet_AnnotStates;
    Memory::SwapablePtr<Array<Memory::SwapablePtr<Dictionary_Font> > > TrapNet_FontFauxing;
    Memory::SwapablePtr<Dictionary_FixedPrint> Watermark_FixedPrint;
    ThreeD threeD;
};

typedef Dictionary_Annotation::Ptr Dictionary_AnnotationPtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
