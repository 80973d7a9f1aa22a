/*
 * Builds, combines, inverts and applies 4x4 matrices that act on column vectors, with the offset
 * in the last column. Translate, scale and rotate each fill a fresh identity with their own
 * entries and multiply it on the right, so the newest operation reaches a point first. The
 * arithmetic is done in doubles; only the points entering and leaving map are floats.
 */
#include "param/value/Matrix4d.h"

#include <cmath>

namespace zor::param {

Matrix4d::Matrix4d()
{
    setToIdentity();
}

void Matrix4d::setToIdentity()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
}

bool Matrix4d::isIdentity() const
{
    return *this == Matrix4d();
}

// Because the new factor goes on the right, translate(10, 0, 0) followed by rotate(90, 0, 0, 1)
// takes (1, 0, 0) to (0, 1, 0) and then to (10, 1, 0), up to rounding.
void Matrix4d::translate(double x, double y, double z)
{
    Matrix4d t;
    t.m[0][3] = x;
    t.m[1][3] = y;
    t.m[2][3] = z;
    *this = *this * t;
}

void Matrix4d::scale(double x, double y, double z)
{
    Matrix4d s;
    s.m[0][0] = x;
    s.m[1][1] = y;
    s.m[2][2] = z;
    *this = *this * s;
}

void Matrix4d::rotate(double angleDegrees, double x, double y, double z)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    // Returning here keeps the normalisation below from dividing by zero.
    if (length == 0.0)
        return;
    // The entries below form a pure rotation only for an axis of length 1, so (0, 0, 5) is reduced
    // to (0, 0, 1) and any length gives the same turn.
    x /= length;
    y /= length;
    z /= length;
    const double a = angleDegrees * M_PI / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double ic = 1.0 - c;
    // The fourth row and column stay those of the identity, so the rotation adds no offset and
    // leaves w alone.
    Matrix4d r;
    r.m[0][0] = x * x * ic + c;
    r.m[0][1] = x * y * ic - z * s;
    r.m[0][2] = x * z * ic + y * s;
    r.m[1][0] = y * x * ic + z * s;
    r.m[1][1] = y * y * ic + c;
    r.m[1][2] = y * z * ic - x * s;
    r.m[2][0] = z * x * ic - y * s;
    r.m[2][1] = z * y * ic + x * s;
    r.m[2][2] = z * z * ic + c;
    *this = *this * r;
}

Matrix4d Matrix4d::operator*(const Matrix4d& other) const
{
    // The product is gathered in a separate matrix because both operands are still being read,
    // which also lets callers assign the result back to either one.
    Matrix4d p;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += m[r][k] * other.m[k][c];
            p.m[r][c] = sum;
        }
    return p;
}

// The comparison is exact, without a tolerance. After rotate(360, 0, 0, 1) an identity no longer
// passes isIdentity, since the computed sine is a tiny non-zero number, and a matrix holding a NaN
// differs even from itself.
bool Matrix4d::operator==(const Matrix4d& other) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != other.m[r][c])
                return false;
    return true;
}

Matrix4d Matrix4d::inverted() const
{
    // Cofactor expansion over the row-major entries a[0..15].
    const double* a = &m[0][0];
    // Holds the adjugate, already transposed and in the same row-major order, so inv[4] is row 1,
    // column 0. Dividing it by the determinant gives the inverse.
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // The first row times the adjugate's first column is the determinant. For scale(2, 4, 5)
    // inv[0] is 20 and the determinant 40, so the first entry of the inverse is 0.5.
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4d result;
    // The result is still the identity at this point. Only an exact zero counts as singular; a
    // very small determinant is divided by as usual.
    if (det == 0.0 || !std::isfinite(det))
        return result;
    for (int i = 0; i < 16; ++i)
        result.m[i / 4][i % 4] = inv[i] / det;
    return result;
}

QVector3D Matrix4d::map(const QVector3D& point) const
{
    const double x = point.x();
    const double y = point.y();
    const double z = point.z();
    double rx = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
    double ry = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
    double rz = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
    const double w = m[3][0] * x + m[3][1] * y + m[3][2] * z + m[3][3];
    // Translations, scales and rotations keep the last row at 0, 0, 0, 1, so w is exactly 1 and
    // the division is skipped. With a last row of 0, 0, 0, 2 on an identity, (4, 6, 8) becomes (2,
    // 3, 4).
    if (w != 1.0) {
        rx /= w;
        ry /= w;
        rz /= w;
    }
    return QVector3D(float(rx), float(ry), float(rz));
}

} // namespace zor::param
