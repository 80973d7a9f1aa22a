#pragma once

#include <Eigen/Core>

#include <QMetaType>
#include <QVector>

#include <optional>

namespace zor::math {

using Point3d = Eigen::Vector3d;
using Vector3d = Eigen::Vector3d;
// Aligned (16 bytes): containers of it and classes holding it need aligned allocation.
using Vector2d = Eigen::Vector2d;
using Point3f = Eigen::Vector3f;
using Vector2f = Eigen::Vector2f;

// The forms kept in a QVariant.
using UnalignedPoint3d = Eigen::Matrix<double, 3, 1, Eigen::DontAlign>;
using UnalignedVector2d = Eigen::Matrix<double, 2, 1, Eigen::DontAlign>;

using OptionalPoint2d = std::optional<Vector2d>;
using PointList2d = QVector<Vector2d>;

} // namespace zor::math

Q_DECLARE_METATYPE(zor::math::UnalignedPoint3d)
Q_DECLARE_METATYPE(zor::math::UnalignedVector2d)
