#pragma once
// Affine matrices typed by their source and target space, in the convention of
// PDF: (x, y) maps to (a·x + c·y + e, b·x + d·y + f), and A * B applies A first.
// CEL::SimpleMatrix keeps the axes and so maps rectangles onto rectangles;
// PDL::DecomposedMatrix keeps a transform as a matrix part followed by
// translation, scale, rotation and skew, so that content can be moved, turned
// and scaled step by step and its matrix rebuilt exactly.
#include "CEL/Error.h"
#include "CEL/Geometry.h"

namespace Talvorennick {
namespace CEL {

template <class FromCS_, class ToCS_>
class Matrix {
public:
    typedef FromCS_ FromCS;
    typedef ToCS_ ToCS;

    double a;
    double b;
    double c;
    double d;
    double e;
    double f;

    // The identity.
    Matrix() : a(1), b(0), c(0), d(1), e(0), f(0) {}
    Matrix(const double& a_, const double& b_, const double& c_, const double& d_, const double& e_,
           const double& f_)
        : a(a_), b(b_), c(c_), d(d_), e(e_), f(f_)
    {
    }

    // Fails only for a determinant of exactly 0; a NaN determinant gives NaN values.
    Matrix<ToCS, FromCS> GetInverted() const
    {
        const double det = a * d - b * c;
        if (det == 0)
            CEL_THROW(operationNotAvailable);
        return Matrix<ToCS, FromCS>(d / det, -b / det, -c / det, a / det, (c * f - d * e) / det,
                                    (b * e - a * f) / det);
    }

    Point<ToCS> Transform(const Point<FromCS>& p) const
    {
        return Point<ToCS>(a * p.x + c * p.y + e, b * p.x + d * p.y + f);
    }
};

// first, then second.
template <class FromCS, class MidCS, class ToCS>
Matrix<FromCS, ToCS> operator*(const Matrix<FromCS, MidCS>& first, const Matrix<MidCS, ToCS>& second)
{
    return Matrix<FromCS, ToCS>(first.a * second.a + first.b * second.c, first.a * second.b + first.b * second.d,
                                first.c * second.a + first.d * second.c, first.c * second.b + first.d * second.d,
                                first.e * second.a + first.f * second.c + second.e,
                                first.e * second.b + first.f * second.d + second.f);
}

// Exact comparison of the six values.
template <class FromCS, class ToCS>
bool operator==(const Matrix<FromCS, ToCS>& l, const Matrix<FromCS, ToCS>& r)
{
    return l.a == r.a && l.b == r.b && l.c == r.c && l.d == r.d && l.e == r.e && l.f == r.f;
}

template <class FromCS, class ToCS>
bool operator!=(const Matrix<FromCS, ToCS>& l, const Matrix<FromCS, ToCS>& r)
{
    return !(l == r);
}

// A matrix that keeps the axes: a and d are both 0, or b and c are both 0
// (scaling, mirroring, quarter turns, translation). NaN counts as non-zero.
template <class FromCS_, class ToCS_>
class SimpleMatrix : public Matrix<FromCS_, ToCS_> {
public:
    typedef FromCS_ FromCS;
    typedef ToCS_ ToCS;
    using Matrix<FromCS, ToCS>::Transform;

    SimpleMatrix() {}
    SimpleMatrix(const double& a_, const double& b_, const double& c_, const double& d_, const double& e_,
                 const double& f_)
        : Matrix<FromCS, ToCS>(a_, b_, c_, d_, e_, f_)
    {
        if (!KeepsAxes())
            CEL_THROW(wrongParam, a_, b_, c_, d_);
    }

    // As Matrix::GetInverted; the result passes the constructor's test again.
    SimpleMatrix<ToCS, FromCS> GetInverted() const
    {
        const double det = this->a * this->d - this->b * this->c;
        if (det == 0)
            CEL_THROW(operationNotAvailable);
        return SimpleMatrix<ToCS, FromCS>(this->d / det, -this->b / det, -this->c / det, this->a / det,
                                          (this->c * this->f - this->d * this->e) / det,
                                          (this->b * this->e - this->a * this->f) / det);
    }

    // The image of a rectangle, ordered like every RectAlt. The values are
    // public, so the invariant is tested again here.
    RectAlt<ToCS> Transform(const RectAlt<FromCS>& rect) const
    {
        if (!KeepsAxes())
            CEL_THROW(inconsistency, this->a, this->b, this->c, this->d);
        const Point<ToCS> p1 = Transform(Point<FromCS>(rect.x1, rect.y1));
        const Point<ToCS> p2 = Transform(Point<FromCS>(rect.x2, rect.y2));
        return RectAlt<ToCS>(p1.x, p1.y, p2.x, p2.y);
    }

private:
    bool KeepsAxes() const { return !((this->a != 0 || this->d != 0) && (this->b != 0 || this->c != 0)); }
};

} // namespace CEL

namespace PDL {

namespace Detail {
// The matrix K·S·R·T of a decomposition's parts as a, b, c, d, e, f.
void ComputePartsMatrix(double tx, double ty, double sx, double sy, double r, double alpha, double beta,
                        double out[6]);
} // namespace Detail

// A transform held as a matrix part (source space to PDL::UndefinedSpace)
// followed by its parts D (PDL::UndefinedSpace to the target space).
template <class FromCS_, class ToCS_>
class DecomposedMatrix : public CEL::Matrix<FromCS_, UndefinedSpace> {
public:
    typedef FromCS_ FromCS;
    typedef ToCS_ ToCS;

    double tx;
    double ty;
    double sx;
    double sy;
    // Rotation in degrees, clockwise.
    double r;
    // Skew of the x axis and of the y axis, radians.
    double alpha;
    double beta;

    // Identity matrix part, neutral parts.
    DecomposedMatrix() : tx(0), ty(0), sx(1), sy(1), r(0), alpha(0), beta(0) {}
    // The given matrix part, neutral parts.
    DecomposedMatrix(const double& a_, const double& b_, const double& c_, const double& d_, const double& e_,
                     const double& f_)
        : CEL::Matrix<FromCS, UndefinedSpace>(a_, b_, c_, d_, e_, f_),
          tx(0), ty(0), sx(1), sy(1), r(0), alpha(0), beta(0)
    {
    }

    // The matrix of the parts: skew, then scale, then rotation, then translation.
    CEL::Matrix<UndefinedSpace, ToCS> GetD() const
    {
        double m[6];
        Detail::ComputePartsMatrix(tx, ty, sx, sy, r, alpha, beta, m);
        return CEL::Matrix<UndefinedSpace, ToCS>(m[0], m[1], m[2], m[3], m[4], m[5]);
    }

    // Folds the parts into the matrix part and makes them neutral; the whole
    // transform stays the same up to rounding.
    void Compose()
    {
        const CEL::Matrix<FromCS, ToCS> whole = MatrixPart() * GetD();
        MatrixPart() = CEL::Matrix<FromCS, UndefinedSpace>(whole.a, whole.b, whole.c, whole.d, whole.e, whole.f);
        tx = 0;
        ty = 0;
        sx = 1;
        sy = 1;
        r = 0;
        alpha = 0;
        beta = 0;
    }

    // Moves the translation, and for an invertible matrix that keeps the axes
    // also the quarter-turn rotation and the scale, out of the matrix part.
    // Works only on neutral parts; never touches the skews.
    void Decompose()
    {
        if (!(tx == 0 && ty == 0 && sx == 1 && sy == 1 && r == 0 && alpha == 0 && beta == 0))
            return;
        double& a = this->a;
        double& b = this->b;
        double& c = this->c;
        double& d = this->d;
        tx = this->e;
        ty = this->f;
        this->e = 0;
        this->f = 0;
        if (a * d - b * c == 0)
            return;
        // a > 0 with b and c 0 is already upright: no rotation to take out.
        if (a == 0 && c < 0 && d == 0) {
            r = 270;
            a = b;
            b = 0;
            d = -c;
            c = 0;
        }
        else if (a < 0 && b == 0 && c == 0) {
            r = 180;
            a = -a;
            d = -d;
        }
        else if (a == 0 && c > 0 && d == 0) {
            r = 90;
            a = -b;
            b = 0;
            d = c;
            c = 0;
        }
        if (b == 0 && c == 0) {
            sx = a;
            sy = d;
            a = 1;
            d = 1;
        }
    }

private:
    CEL::Matrix<FromCS, UndefinedSpace>& MatrixPart() { return *this; }
    const CEL::Matrix<FromCS, UndefinedSpace>& MatrixPart() const { return *this; }
};

typedef CEL::Matrix<ObjectContextSpace, UserSpace> MatrixOC2US;
typedef CEL::Matrix<ObjectContextSpace, UndefinedSpace> MatrixOC2U;
typedef CEL::Matrix<ContentSpace, UserSpace> MatrixC2US;
typedef CEL::Matrix<ContentSpace, ContentSpace> MatrixC2C;
typedef CEL::Matrix<UndefinedSpace, UserSpace> MatrixU2US;
typedef CEL::Matrix<UserSpace, UserSpace> MatrixUS2US;
typedef CEL::Matrix<UnscaledTextSpace, UnscaledTextSpace> MatrixUTS2UTS;
typedef CEL::Matrix<UnscaledTextSpace, ContentSpace> MatrixUTS2C;
typedef CEL::Matrix<TextEffectsSpace, UnscaledTextSpace> MatrixTE2UTS;
typedef DecomposedMatrix<ContentSpace, UserSpace> DecomposedMatrixC2US;
typedef DecomposedMatrix<UnscaledTextSpace, UserSpace> DecomposedMatrixUTS2US;

} // namespace PDL
} // namespace Talvorennick
