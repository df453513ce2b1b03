// The functions common to every content object: deletion, kind, box,
// placement and its transforms, and drawing one object alone.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "pdl/dal/Content.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/content/Token.h"
#include "qvt/ContentObjectSupport.h"
#include "qvt/Frame.h"
#include "qvt/PageUnits.h"
#include "qvt/RenderBitmap.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

QVT::ContentObject::~ContentObject()
{
    // The token first: it holds the page's content, which the page's last
    // holder lets go when nothing else holds it.
    m_Token.reset();
    // Runs only for the page's last holder and only when CallDepth() is 0. Otherwise m_Page is
    // simply released with the other members.
    if (CallDepth() == 0 && m_Page.unique())
        DAL::Page::ReleaseAndUnloadIdle(m_Page);
}

namespace {

const double Pi = 3.14159265358979;

// The token's matrix followed by the linear map (a b c d) about the centre
// (x, y), given in page units. The identity changes nothing.
void TransformAbout(QVTContentObject handle, double x, double y, double a, double b, double c, double d)
{
    QVT::ContentObject& object = QVT::ContentObjectOf(handle);
    const DAL::Token::Ptr token = object.m_Token;
    const double unit = QVT::UserUnitOf(object);
    // The matrix is in user space, so the centre is divided by the unit: 20 at unit 2 becomes 10.
    // The factors a to d have no unit and stay as they are.
    const double cx = x / unit, cy = y / unit;
    const PDL::MatrixOC2US m = token->GetTransMtxF();
    // A skew by 0 and 0 ends here; rotation and scaling return earlier for their own no-ops.
    if (a == 1 && b == 0 && c == 0 && d == 1)
        return;
    // The centre is moved to the origin, the map applied and the centre moved back. With unit 1,
    // centre (10, 20) and scale 2 by 3, an origin of (30, 40) goes to e = (30 - 10) * 2 + 10 = 50
    // and f = (40 - 20) * 3 + 20 = 80.
    token->SetTransMtxF(PDL::MatrixOC2US(m.a * a + m.b * c, m.a * b + m.b * d, m.c * a + m.d * c,
                                         m.c * b + m.d * d, (m.e - cx) * a + (m.f - cy) * c + cx,
                                         (m.e - cx) * b + (m.f - cy) * d + cy));
}

// Token kinds without a case of their own share 0, so a new kind reads as 0 until one is added.
int PublicType(DAL::Token::Type type)
{
    switch (type) {
    case DAL::Token::Type::VectorToken: return 1;
    case DAL::Token::Type::ImageToken: return 2;
    default: return 0;
    }
}

} // namespace

// The order of the passes matters: check every handle, open every edit group, delete, then commit.
// No group is committed until the last deletion has succeeded.
QVTError QVTDeleteContentObjects(const QVTContentObject* objects, int count)
{
    return QVT_CALL({
        QVT_CHECK(objects);
        QVT_CHECK(count >= 1, count);
        // Every handle is checked before the first deletion: all or nothing.
        std::vector<DAL::Token::Ptr> tokens;
        for (int i = 0; i < count; ++i) {
            QVT_CHECK(objects[i], i);
            const DAL::Token::Ptr token = QVT::ContentObjectOf(objects[i]).m_Token;
            // Tokens are compared by value, not by pointer, so two handles to one object count as
            // a duplicate. It gets the same error as an object already gone, with the position of
            // the repeat.
            for (const DAL::Token::Ptr& earlier : tokens)
                if (*earlier == *token)
                    QVT_FAIL_PDL(PDL::ERR_OBJECT_NOT_FOUND, i);
            if (token->IsNull())
                QVT_FAIL_PDL(PDL::ERR_OBJECT_NOT_FOUND, i);
            tokens.push_back(token);
        }
        // One group per content takes every deletion back should one fail.
        std::map<DAL::Content*, std::unique_ptr<DAL::Content::EditGroup>> groups;
        for (const DAL::Token::Ptr& token : tokens) {
            // Groups are keyed by content: five objects spread over two contents open two groups,
            // not five.
            std::unique_ptr<DAL::Content::EditGroup>& group = groups[token->GetContent().get()];
            if (!group)
                group.reset(new DAL::Content::EditGroup(*token->GetContent()));
        }
        for (const DAL::Token::Ptr& token : tokens)
            token->Delete();
        for (auto& group : groups)
            group.second->Commit();
    });
}

QVTError QVTContentObjectGetType(QVTContentObject object, int* type)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(type);
        *type = PublicType(QVT::ContentObjectOf(object).m_Token->GetType());
    });
}

// The box goes out as the token gives it, without the user-unit factor that
// QVTContentObjectGetTransformation applies.
QVTError QVTContentObjectGetRect(QVTContentObject object, double* left, double* bottom, double* right, double* top)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(left && bottom && right && top, !left, !bottom, !right, !top);
        const DAL::Token::Ptr token = QVT::ContentObjectOf(object).m_Token;
        const QVT::ReadingContent reading(QVT::ContentObjectOf(object));
        const PDL::RectAltOC box = token->GetBoundingRectO();
        *left = box.x1;
        *bottom = box.y1;
        *right = box.x2;
        *top = box.y2;
    });
}

// The reverse of ToTokenMatrix: every entry is multiplied by the unit, so a stored e of 50 at unit
// 2 is returned as 100.
QVTError QVTContentObjectGetTransformation(QVTContentObject object, double* a, double* b, double* c, double* d,
                                           double* e, double* f)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(a && b && c && d && e && f);
        QVT::ContentObject& held = QVT::ContentObjectOf(object);
        const DAL::Token::Ptr token = held.m_Token;
        const QVT::ReadingContent reading(held);
        const double unit = QVT::UserUnitOf(held);
        const PDL::MatrixOC2US m = token->GetTransMtxF();
        *a = m.a * unit;
        *b = m.b * unit;
        *c = m.c * unit;
        *d = m.d * unit;
        *e = m.e * unit;
        *f = m.f * unit;
    });
}

// Replaces the whole matrix instead of adding to it. The input is checked here, and ToTokenMatrix
// checks the quotients before the token is touched.
QVTError QVTContentObjectSetTransformation(QVTContentObject object, double a, double b, double c, double d, double e,
                                           double f)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(QVT::AllFinite({a, b, c, d, e, f}), a, b, c, d);
        QVT::ContentObject& held = QVT::ContentObjectOf(object);
        const DAL::Token::Ptr token = held.m_Token;
        token->SetTransMtxF(QVT::ToTokenMatrix(QVT::UserUnitOf(held), a, b, c, d, e, f));
    });
}

// Only e and f change, so the shift follows the page axes whatever the object's own rotation: dx =
// 10 at unit 2 adds 5 to e.
QVTError QVTContentObjectTranslate(QVTContentObject object, double dx, double dy)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(QVT::AllFinite({dx, dy}), dx, dy);
        if (dx == 0 && dy == 0)
            return;
        QVT::ContentObject& held = QVT::ContentObjectOf(object);
        const DAL::Token::Ptr token = held.m_Token;
        const double unit = QVT::UserUnitOf(held);
        PDL::MatrixOC2US m = token->GetTransMtxF();
        m.e += dx / unit;
        m.f += dy / unit;
        token->SetTransMtxF(m);
    });
}

// Positive angles turn anticlockwise with y upwards: 90 takes a point right of the centre to above
// it. Full turns such as 720 or -360 are caught by fmod, because their computed sine is not
// exactly 0 and would slip past the identity test in TransformAbout.
QVTError QVTContentObjectRotate(QVTContentObject object, double degrees, double x, double y)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(QVT::AllFinite({degrees, x, y}), degrees, x, y);
        if (std::fmod(degrees, 360.0) == 0)
            return;
        const double theta = degrees * Pi / 180;
        const double cosine = std::cos(theta), sine = std::sin(theta);
        TransformAbout(object, x, y, cosine, sine, -sine, cosine);
    });
}

// A factor of 0 would flatten the object into a matrix with no inverse, so it is refused. Negative
// factors mirror: sx = -1 about x = 10 takes 30 to -10.
QVTError QVTContentObjectScale(QVTContentObject object, double sx, double sy, double x, double y)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(sx != 0);
        QVT_CHECK(sy != 0);
        QVT_CHECK(QVT::AllFinite({sx, sy, x, y}), sx, sy, x, y);
        if (sx == 1 && sy == 1)
            return;
        TransformAbout(object, x, y, sx, 0, 0, sy);
    });
}

// alpha tilts along y and beta along x: alpha = 45 raises a point 10 right of the centre by 10,
// beta = 45 moves a point 10 above it 10 to the right.
QVTError QVTContentObjectSkew(QVTContentObject object, double alpha, double beta, double x, double y)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(QVT::AllFinite({alpha, beta, x, y}), alpha, beta, x, y);
        const double ta = std::tan(alpha * Pi / 180), tb = std::tan(beta * Pi / 180);
        TransformAbout(object, x, y, 1, ta, tb, 1);
    });
}

// Any multiple of 90 is brought into 0 to 359 before conversion: -90 becomes 270 and 450 becomes
// 90. *bitmap is written only after the drawing has succeeded.
QVTError QVTContentObjectRender(QVTContentObject object, int width, int height, int colorModel, int colorSpace,
                                const double* background, double x1, double y1, double x2, double y2, int rotation,
                                QVTBitmap* bitmap)
{
    return QVT_CALL({
        QVT_CHECK(object);
        QVT_CHECK(width >= 1 && height >= 1, width, height);
        QVT_CHECK(bitmap);
        QVT::ContentObject& held = QVT::ContentObjectOf(object);
        const DAL::Token::Ptr token = held.m_Token;
        QVT::RenderBitmap target(width, height, colorModel, colorSpace, qvtFunction);
        std::vector<double> colour;
        if (background) {
            // The target is built first because it tells how many values to read from background;
            // the caller's array must hold that many. With NULL, colour stays empty.
            colour.assign(background, background + target.BackgroundValues());
            for (double value : colour)
                QVT_CHECK(std::isfinite(value), value);
        }
        const PDL::RectAltUS area = QVT::ToUserSpace(*held.m_Page, x1, y1, x2, y2);
        const int reduced = ((rotation % 360) + 360) % 360;

        const CEL::RightAnglesDegs turn = QVT::ToRightAngles(reduced);
        token->Render(target.ClearedTarget(), colour, area, area, turn, DAL::Token::ContentEditors());
        *bitmap = target.Release();
    });
}
