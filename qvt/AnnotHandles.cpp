/*
 * Wraps annotations in handles for the C interface, unwraps them again, and maps the document
 * layer's subtype numbers to the public ones. One handle class serves every kind, so the kind is
 * found from the annotation and not from the handle. The mapping is a table indexed by subtype,
 * and the assertions after it make the build fail when the enumeration, the table and the public
 * header disagree.
 */
#include "qvt/AnnotHandles.h"

#include <cstdint>
#include <memory>

#include "pdl/dal/annotations/Annotation.h"
#include "qvt.h"

namespace Talvorennick {
namespace QVT {

namespace {

typedef DAL::Annotation::Type Subtype;

// Indexed by subtype value.
constexpr std::int32_t kPublicTypes[] = {8, 0, 9, 10, 11, 12, 13, 14, 20, 21, 22, 23,
                                     15, 16, 17, 1, 18, 19, 2, 3, 4, 5, 6, 7};

// ThreeD is taken as the last subtype, with value 23, so the table needs 24 entries. A kind
// inserted before it without an entry fails here. One appended after it does not, and
// PublicAnnotType then throws for it.
static_assert(sizeof kPublicTypes / sizeof kPublicTypes[0] == static_cast<std::size_t>(Subtype::ThreeD) + 1,
              "one public type per subtype");
// These literals fix the numbers themselves. The checks against the QVT_ANNOT names below would
// still hold if the table and the header were changed together.
static_assert(kPublicTypes[static_cast<int>(Subtype::Text)] == 8 && kPublicTypes[static_cast<int>(Subtype::Link)] == 0 &&
                  kPublicTypes[static_cast<int>(Subtype::Highlight)] == 20 &&
                  kPublicTypes[static_cast<int>(Subtype::StrikeOut)] == 23 &&
                  kPublicTypes[static_cast<int>(Subtype::Popup)] == 1 &&
                  kPublicTypes[static_cast<int>(Subtype::Watermark)] == 6 &&
                  kPublicTypes[static_cast<int>(Subtype::ThreeD)] == 7,
              "the public numbering of the kinds");
// The names of the public types in the public header.
static_assert(kPublicTypes[static_cast<int>(Subtype::Link)] == QVT_ANNOT_LINK, "QVT_ANNOT_LINK");
// With the Link check above, each of the 24 entries is compared with its public name, so swapping
// two entries also stops the build.
static_assert(kPublicTypes[static_cast<int>(Subtype::Popup)] == QVT_ANNOT_POPUP, "QVT_ANNOT_POPUP");
static_assert(kPublicTypes[static_cast<int>(Subtype::Movie)] == QVT_ANNOT_MOVIE, "QVT_ANNOT_MOVIE");
static_assert(kPublicTypes[static_cast<int>(Subtype::Screen)] == QVT_ANNOT_SCREEN, "QVT_ANNOT_SCREEN");
static_assert(kPublicTypes[static_cast<int>(Subtype::PrinterMark)] == QVT_ANNOT_PRINTER_MARK, "QVT_ANNOT_PRINTER_MARK");
static_assert(kPublicTypes[static_cast<int>(Subtype::TrapNet)] == QVT_ANNOT_TRAP_NET, "QVT_ANNOT_TRAP_NET");
static_assert(kPublicTypes[static_cast<int>(Subtype::Watermark)] == QVT_ANNOT_WATERMARK, "QVT_ANNOT_WATERMARK");
static_assert(kPublicTypes[static_cast<int>(Subtype::ThreeD)] == QVT_ANNOT_3D, "QVT_ANNOT_3D");
static_assert(kPublicTypes[static_cast<int>(Subtype::Text)] == QVT_ANNOT_TEXT, "QVT_ANNOT_TEXT");
static_assert(kPublicTypes[static_cast<int>(Subtype::FreeText)] == QVT_ANNOT_FREE_TEXT, "QVT_ANNOT_FREE_TEXT");
static_assert(kPublicTypes[static_cast<int>(Subtype::Line)] == QVT_ANNOT_LINE, "QVT_ANNOT_LINE");
static_assert(kPublicTypes[static_cast<int>(Subtype::Square)] == QVT_ANNOT_SQUARE, "QVT_ANNOT_SQUARE");
static_assert(kPublicTypes[static_cast<int>(Subtype::Circle)] == QVT_ANNOT_CIRCLE, "QVT_ANNOT_CIRCLE");
static_assert(kPublicTypes[static_cast<int>(Subtype::Polygon)] == QVT_ANNOT_POLYGON, "QVT_ANNOT_POLYGON");
static_assert(kPublicTypes[static_cast<int>(Subtype::PolyLine)] == QVT_ANNOT_POLYLINE, "QVT_ANNOT_POLYLINE");
static_assert(kPublicTypes[static_cast<int>(Subtype::Stamp)] == QVT_ANNOT_STAMP, "QVT_ANNOT_STAMP");
static_assert(kPublicTypes[static_cast<int>(Subtype::Caret)] == QVT_ANNOT_CARET, "QVT_ANNOT_CARET");
static_assert(kPublicTypes[static_cast<int>(Subtype::Ink)] == QVT_ANNOT_INK, "QVT_ANNOT_INK");
static_assert(kPublicTypes[static_cast<int>(Subtype::FileAttachment)] == QVT_ANNOT_FILE_ATTACHMENT, "QVT_ANNOT_FILE_ATTACHMENT");
static_assert(kPublicTypes[static_cast<int>(Subtype::Sound)] == QVT_ANNOT_SOUND, "QVT_ANNOT_SOUND");
static_assert(kPublicTypes[static_cast<int>(Subtype::Highlight)] == QVT_ANNOT_HIGHLIGHT, "QVT_ANNOT_HIGHLIGHT");
static_assert(kPublicTypes[static_cast<int>(Subtype::Underline)] == QVT_ANNOT_UNDERLINE, "QVT_ANNOT_UNDERLINE");
static_assert(kPublicTypes[static_cast<int>(Subtype::Squiggly)] == QVT_ANNOT_SQUIGGLY, "QVT_ANNOT_SQUIGGLY");
static_assert(kPublicTypes[static_cast<int>(Subtype::StrikeOut)] == QVT_ANNOT_STRIKE_OUT, "QVT_ANNOT_STRIKE_OUT");

} // namespace

// Returns a shared pointer of its own, so the annotation stays alive for the caller even if the
// handle is released meanwhile.
boost::shared_ptr<DAL::Annotation> AnnotOf(QVTAnnot annot)
{
    return Cast<Annot>(annot).m_Annotation;
}

// Makes a new handle at each call, so two different handles can stand for the same annotation and
// comparing them does not show whether the annotations differ.
QVTAnnot NewAnnotHandle(boost::shared_ptr<DAL::Annotation> annotation)
{
    return Release(std::make_unique<Annot>(std::move(annotation)));
}

// Subtype 15, Popup, gives 1 and subtype 23, ThreeD, gives 7; 24 and above throw. As the parameter
// is unsigned, a negative number arrives as a very large one and fails the same test.
int PublicAnnotType(unsigned subtype)
{
    if (subtype >= sizeof kPublicTypes / sizeof kPublicTypes[0])
        QVT_THROW(ErrorCode::inconsistency, subtype);
    return kPublicTypes[subtype];
}

} // namespace QVT
} // namespace Talvorennick
