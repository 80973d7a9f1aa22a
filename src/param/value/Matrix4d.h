#pragma once

#include <QVector3D>

namespace zor::param {

// A 4x4 matrix of doubles (Qt 5's QMatrix4x4 holds floats), row-major, the identity when built. The operations
// multiply on the right, as QMatrix4x4 does: translate then rotate maps a point by the rotation first.
class Matrix4d
{
public:
    Matrix4d();

    static Matrix4d identity() { return Matrix4d(); }

    double& operator()(int row, int column) { return m[row][column]; }
    double operator()(int row, int column) const { return m[row][column]; }

    bool isIdentity() const;
    void setToIdentity();
    void translate(double x, double y, double z);
    void scale(double x, double y, double z);
    // Degrees about the axis through the origin; a null axis leaves the matrix as it is.
    void rotate(double angleDegrees, double x, double y, double z);

    Matrix4d operator*(const Matrix4d& other) const;
    bool operator==(const Matrix4d& other) const;
    bool operator!=(const Matrix4d& other) const { return !(*this == other); }

    // The inverse; a singular matrix (or one with a non-finite entry) inverts to the identity.
    Matrix4d inverted() const;

    // One mapping step: the product with (x, y, z, 1), divided by w unless w is exactly 1, rounded to float.
    QVector3D map(const QVector3D& point) const;

private:
    double m[4][4];
};

} // namespace zor::param
