/*
 * Turns an annotation dictionary already held by a page into the C++ object of its kind.
 * Annotation::Create checks its three arguments, reads the dictionary's subtype and picks a class
 * by it, and the Wrap template builds that class and returns it as the common base pointer. Create
 * itself makes no dictionary and keeps no state between calls, so two calls for one dictionary
 * give two separate objects over it. A subtype without a class ends in an exception, not in a null
 * pointer.
 */
#include "pdl/dal/annotations/Annotation.h"

#include "pdl/ErrorCodes.h"
#include "pdl/adp/annotations/Dictionary_Annotation.h"
#include "pdl/dal/annotations/Caret.h"
#include "pdl/dal/annotations/Circle.h"
#include "pdl/dal/annotations/FileAttachment.h"
#include "pdl/dal/annotations/FreeText.h"
#include "pdl/dal/annotations/Highlight.h"
#include "pdl/dal/annotations/Ink.h"
#include "pdl/dal/annotations/Line.h"
#include "pdl/dal/annotations/Link.h"
#include "pdl/dal/annotations/PolyLine.h"
#include "pdl/dal/annotations/Polygon.h"
#include "pdl/dal/annotations/Popup.h"
#include "pdl/dal/annotations/Square.h"
#include "pdl/dal/annotations/Squiggly.h"
#include "pdl/dal/annotations/Stamp.h"
#include "pdl/dal/annotations/StickyNote.h"
#include "pdl/dal/annotations/StrikeOut.h"
#include "pdl/dal/annotations/TrapNet.h"
#include "pdl/dal/annotations/Underline.h"
#include "pdl/dal/annotations/Watermark.h"
#include "pdl/dal/media/Movie.h"
#include "pdl/dal/media/Screen.h"
#include "pdl/dal/media/Sound.h"
#include "pdl/dal/media/ThreeD.h"

// The factory of the annotation kinds: the one place that knows every kind,
// so that the annotation base includes none of them.

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef Annotation::AnnotHandle AnnotHandle;

// A new object of `T` over the dictionary.
template <class T>
Annotation::Ptr Wrap(const AnnotHandle& annotation, const Annotation::PageHandle& page,
                     const boost::shared_ptr<Core>& core)
{
    // T has to derive from Annotation and offer a constructor taking dictionary, page and core in
    // this order, which is the reverse of Create's own parameters.
    return Annotation::Ptr(new T(annotation, page, core));
}

} // namespace

Annotation::Ptr Annotation::Create(const boost::shared_ptr<Core>& core, const PageHandle& page,
                                   const AnnotHandle& annotation)
{
    // Checked before the subtype is read, since an empty annotation handle has no dictionary to
    // read it from.
    if (!core || page.IsEmpty() || annotation.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    AnnotHandle held = annotation;
    const Annotation::Type type = held->subtype;
    // There is no default case: a value outside the list leaves the switch and reaches the throw
    // below, and a compiler that warns about unhandled enumerators can point out a kind added
    // without a class.
    switch (type) {
    // The class name differs from the PDF subtype here: /Text is the note icon on a page, not text
    // written on it, which is FreeText.
    case Annotation::Type::Text: return Wrap<StickyNote>(annotation, page, core);
    case Annotation::Type::Link: return Wrap<Link>(annotation, page, core);
    case Annotation::Type::FreeText: return Wrap<FreeText>(annotation, page, core);
    case Annotation::Type::Line: return Wrap<Line>(annotation, page, core);
    case Annotation::Type::Square: return Wrap<Square>(annotation, page, core);
    case Annotation::Type::Circle: return Wrap<Circle>(annotation, page, core);
    case Annotation::Type::Polygon: return Wrap<Polygon>(annotation, page, core);
    case Annotation::Type::PolyLine: return Wrap<PolyLine>(annotation, page, core);
    case Annotation::Type::Highlight: return Wrap<Highlight>(annotation, page, core);
    case Annotation::Type::Underline: return Wrap<Underline>(annotation, page, core);
    case Annotation::Type::Squiggly: return Wrap<Squiggly>(annotation, page, core);
    case Annotation::Type::StrikeOut: return Wrap<StrikeOut>(annotation, page, core);
    case Annotation::Type::Stamp: return Wrap<Stamp>(annotation, page, core);
    case Annotation::Type::Caret: return Wrap<Caret>(annotation, page, core);
    case Annotation::Type::Ink: return Wrap<Ink>(annotation, page, core);
    case Annotation::Type::Popup: return Wrap<Popup>(annotation, page, core);
    case Annotation::Type::FileAttachment: return Wrap<FileAttachment>(annotation, page, core);
    case Annotation::Type::Sound: return Wrap<Sound>(annotation, page, core);
    case Annotation::Type::Movie: return Wrap<Movie>(annotation, page, core);
    case Annotation::Type::Screen: return Wrap<Screen>(annotation, page, core);
    // These three have classes of their own, so that a page listing that
    // meets one does not fail.
    case Annotation::Type::PrinterMark: return Wrap<PrinterMark>(annotation, page, core);
    case Annotation::Type::TrapNet: return Wrap<TrapNet>(annotation, page, core);
    case Annotation::Type::Watermark: return Wrap<Watermark>(annotation, page, core);
    // The PDF name of this subtype is 3D, which cannot be a C++ identifier.
    case Annotation::Type::ThreeD: return Wrap<ThreeD>(annotation, page, core);
    }
    // Reached when no case matched; the number goes into the error so that the unexpected subtype
    // can be identified.
    PDL_THROW(ERR_INCONSISTENCY, static_cast<std::uint32_t>(type));
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
