// Watermarks through the C interface: the two creators, the placement and
// rotation of the appearance, and the fixed-print entry.
#include <cmath>
#include <utility>

#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/TurnedAppearance.h"
#include "pdl/dal/annotations/Watermark.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/images/Image.h"
#include "qvt/ActionHandles.h"
#include "qvt/AnnotConverters.h"
#include "qvt/AnnotHandles.h"
#include "qvt/Frame.h"
#include "qvt/PageUnits.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

// The C interface takes the alignment as a plain int, which is range-checked and then cast
// straight to this enumeration with no table between. Reordering the enumeration would turn a
// public 1 into something other than centred text; this stops the build instead.
static_assert(static_cast<int>(DAL::WatermarkAlignment::Left) == 0 &&
                  static_cast<int>(DAL::WatermarkAlignment::Center) == 1 &&
                  static_cast<int>(DAL::WatermarkAlignment::Right) == 2,
              "the public alignments");

// NaN and both infinities fail; an empty list passes. The test has to come before any range
// comparison, because every ordered comparison with NaN is false and a NaN can slip past a check
// written as "refuse if less than".
bool AllFinite(std::initializer_list<double> values)
{
    for (double value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

// An image or font of another document would be drawn through references
// into that document's objects.
void RequireSameDocument(const boost::shared_ptr<DAL::Core>& owner, const boost::shared_ptr<DAL::Core>& page)
{
    // The shared pointers compare by address, so an image or font passes when its handle and the
    // page's lead to the very same Core object.
    if (owner != page)
        QVT_THROW(QVT::ErrorCode::wrongParam);
}

// Any finite angle, as clockwise degrees in [0, 360).
PDL::AngleDegs ToTurn(double degrees) { return PDL::AngleDegs(DAL::IntoFullTurn(degrees)); }

} // namespace

// Only finiteness is required of width, height and opacity here; zero, negative or large values go
// on to AddRootWatermark, which receives them as given.
QVTError QVTPageCreateRootWatermarkAnnotFromPDFBitmap(QVTPage page, double x1, double y1, double x2, double y2,
                                                      QVTPDFBitmap bitmap, double width, double height,
                                                      double rotation, double opacity, const wchar_t* name,
                                                      QVTWatermarkAnnot* annot)
{
    // The handles are checked before they are cast, the two documents are compared before any
    // geometry is worked out, and the finite check comes before ToTurn, which expects a finite
    // angle. The caller's variable is assigned last, so a call that fails on the way leaves it
    // untouched.
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(bitmap);
        QVT_CHECK(annot);
        const DAL::Page::Ptr held = QVT::Cast<QVT::Page>(page).m_Page;
        const DAL::Image::Ptr image = QVT::Cast<QVT::PDFBitmap>(bitmap).m_Image;
        RequireSameDocument(image->GetCore(), held->GetCore());
        const PDL::RectAltUS rect = QVT::ToUserSpace(*held, x1, y1, x2, y2);
        QVT_CHECK(AllFinite({width, height, rotation, opacity}), width, height, rotation, opacity);
        const PDL::SizeUS size(width, height);
        *annot = QVT::NewAnnotHandle(
            held->AddRootWatermark(rect, image, size, ToTurn(rotation), opacity, QVT::ToWide(name)));
    });
}

// The text must be a zero-terminated string and may not be null. It is copied into a std::wstring
// for the call, so the caller's buffer is only read.
QVTError QVTPageCreateRootWatermarkAnnotFromText(QVTPage page, double x1, double y1, double x2, double y2,
                                                 const wchar_t* text, QVTPDFFont font, double fontSize, double red,
                                                 double green, double blue, int alignment, double lineSpacing,
                                                 double rotation, double opacity, const wchar_t* name,
                                                 QVTWatermarkAnnot* annot)
{
    // The alignment is tested against both ends before the cast: 0, 1 and 2 pass, while -1 and 3
    // are refused, so the enumeration holds one of its named values. The colour components are
    // tested before ToColorRGB sees them, and the angle is known to be finite before ToTurn
    // reduces it.
    return QVT_CALL({
        QVT_CHECK(page);
        QVT_CHECK(text);
        QVT_CHECK(font);
        QVT_CHECK(QVT::IsColorComponent(red) && QVT::IsColorComponent(green) && QVT::IsColorComponent(blue), red,
                  green, blue);
        QVT_CHECK(annot);
        const DAL::Page::Ptr held = QVT::Cast<QVT::Page>(page).m_Page;
        const DAL::Font::Ptr typeface = QVT::Cast<QVT::PDFFont>(font).m_Font;
        QVT_CHECK(alignment >= 0 && alignment <= static_cast<int>(DAL::WatermarkAlignment::Right), alignment);
        RequireSameDocument(typeface->GetCore(), held->GetCore());
        const PDL::RectAltUS rect = QVT::ToUserSpace(*held, x1, y1, x2, y2);
        QVT_CHECK(AllFinite({fontSize, lineSpacing, rotation, opacity}), fontSize, lineSpacing, rotation, opacity);
        *annot = QVT::NewAnnotHandle(held->AddRootWatermark(
            rect, std::wstring(text), typeface, fontSize, QVT::ToColorRGB(red, green, blue, 0),
            static_cast<DAL::WatermarkAlignment>(alignment), lineSpacing, ToTurn(rotation), opacity,
            QVT::ToWide(name)));
    });
}

// The corners are handed out as GetRectC gives them, with no factor for the user unit, unlike the
// matrix of QVTWatermarkAnnotGetTransformation.
QVTError QVTWatermarkAnnotGetNonTransRect(QVTWatermarkAnnot watermark, double* x1, double* y1, double* x2,
                                          double* y2)
{
    // All four pointers are tested before the first write, so no output is half filled. The four
    // negated values go with the error, where a 1 marks a pointer that was null.
    return QVT_CALL({
        QVT_CHECK(watermark);
        QVT_CHECK(x1 && y1 && x2 && y2, !x1, !y1, !x2, !y2);
        const PDL::RectAltC rect = QVT::AnnotOf<DAL::Watermark>(watermark)->GetRectC();
        *x1 = rect.x1;
        *y1 = rect.y1;
        *x2 = rect.x2;
        *y2 = rect.y2;
    });
}

// The matrix leads into user space, whose unit may be larger than a point, so its results are
// brought back to points here.
QVTError QVTWatermarkAnnotGetTransformation(QVTWatermarkAnnot watermark, double* a, double* b, double* c, double* d,
                                            double* e, double* f)
{
    // All six entries take the factor, the linear part as well as the offset, since each
    // contributes to the resulting coordinate. With a user unit of 2, a = 1 comes out as 2 and e =
    // 50 as 100.
    return QVT_CALL({
        QVT_CHECK(watermark);
        QVT_CHECK(a && b && c && d && e && f);
        const DAL::Watermark::Ptr held = QVT::AnnotOf<DAL::Watermark>(watermark);
        const double unit = QVT::UserUnitOf(*held);
        const PDL::MatrixC2US m = held->GetTransMtxF();
        *a = m.a * unit;
        *b = m.b * unit;
        *c = m.c * unit;
        *d = m.d * unit;
        *e = m.e * unit;
        *f = m.f * unit;
    });
}

QVTError QVTWatermarkAnnotGetRotation(QVTWatermarkAnnot watermark, double* rotation)
{
    // Clockwise degrees, the same sense in which the setter takes them.
    return QVT_CALL({
        QVT_CHECK(watermark);
        QVT_CHECK(rotation);
        *rotation = QVT::AnnotOf<DAL::Watermark>(watermark)->GetRotation().value;
    });
}

QVTError QVTWatermarkAnnotSetRotation(QVTWatermarkAnnot watermark, double rotation)
{
    // The finite check guards ToTurn. Then -90 is passed on as 270, and 450 as 90.
    return QVT_CALL({
        QVT_CHECK(watermark);
        QVT_CHECK(std::isfinite(rotation), rotation);
        QVT::AnnotOf<DAL::Watermark>(watermark)->SetRotation(ToTurn(rotation));
    });
}

QVTError QVTWatermarkAnnotGetFixedPrintMatrix(QVTWatermarkAnnot watermark, double* a, double* b, double* c, double* d,
                                              double* e, double* f)
{
    // The six entries are copied unscaled, in the order a to f that the setter takes, so a matrix
    // read here can be passed back to it as it is.
    return QVT_CALL({
        QVT_CHECK(watermark);
        QVT_CHECK(a && b && c && d && e && f);
        const PDL::MatrixUS2US m = QVT::AnnotOf<DAL::Watermark>(watermark)->GetFixedPrintMatrix();
        *a = m.a;
        *b = m.b;
        *c = m.c;
        *d = m.d;
        *e = m.e;
        *f = m.f;
    });
}

QVTError QVTWatermarkAnnotSetFixedPrintMatrix(QVTWatermarkAnnot watermark, double a, double b, double c, double d,
                                              double e, double f)
{
    // Only finiteness is tested; a matrix that cannot be inverted, such as six zeros, is passed
    // on.
    return QVT_CALL({
        QVT_CHECK(watermark);
        QVT_CHECK(AllFinite({a, b, c, d, e, f}));
        QVT::AnnotOf<DAL::Watermark>(watermark)->SetFixedPrintMatrix(PDL::MatrixUS2US(a, b, c, d, e, f));
    });
}

QVTError QVTWatermarkAnnotGetFixedPrintTranslation(QVTWatermarkAnnot watermark, double* horizontal, double* vertical)
{
    // The pair holds the horizontal part first and the vertical part second.
    return QVT_CALL({
        QVT_CHECK(watermark);
        QVT_CHECK(horizontal && vertical, !horizontal, !vertical);
        const std::pair<double, double> translation =
            QVT::AnnotOf<DAL::Watermark>(watermark)->GetFixedPrintTranslation();
        *horizontal = translation.first;
        *vertical = translation.second;
    });
}

QVTError QVTWatermarkAnnotSetFixedPrintTranslation(QVTWatermarkAnnot watermark, double horizontal, double vertical)
{
    // Both values go on together and unscaled, so changing just one of them means reading the
    // other first.
    return QVT_CALL({
        QVT_CHECK(watermark);
        QVT_CHECK(AllFinite({horizontal, vertical}), horizontal, vertical);
        QVT::AnnotOf<DAL::Watermark>(watermark)->SetFixedPrintTranslation(horizontal, vertical);
    });
}
