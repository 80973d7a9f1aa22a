#pragma once

#include "datasource/cumulator/BucketStripe.h"

#include <QList>
#include <QVector>

// The bucket stripes of a measuring box: the box [x0, x2] x [z0, z1] of a top, end or merged top view is cut
// into stripes along the view's stripe axis, and each stripe lists the buckets (beam x bucketsPerBeam + bucket)
// whose centres lie inside the box and inside that stripe; empty stripes between filled ones copy the nearer
// neighbour, and those before the first or after the last filled one the nearest where the beams reach into their
// part of the box (it lies between beams). A stripe no beam reaches, or outside the box, stays empty.
struct BoxStripeBox
{
    double x0 = 0.0;
    double x2 = 0.0;
    double z0 = 0.0;
    double z1 = 0.0;
};

// A beam's first and last bucket boundary in the scan's X-Z plane.
struct BoxStripeBeam
{
    double startX = 0.0;
    double startZ = 0.0;
    double endX = 0.0;
    double endZ = 0.0;
};

// Throws zor::Exception "No exit points found, can't extract box." without exit points, "Exit points not in sync
// with beamQty, can't extract box." when their count differs from the beams'.
void requireBoxExitPoints(int exitPoints, int beamQty);

// 0 along X, 2 along Z, any other value assigns no bucket.
// Along X a bucket at position p goes to stripe trunc((p - origin) x stripes / extent); along Z the box's own Z
// range is used. A beam of zero length is skipped, and no bucket per beam gives no stripe at all.
// A flat box (x2 == x0 or z1 == z0: a line or a point), or one whose area holds no bucket by the rule above, holds on
// each beam the buckets its line crosses, or, where no beam crosses it but it lies between beams, the buckets nearest
// to it (none beyond every beam); without extent along the stripe axis every stripe holds them all.
QList<zor::datasource::BucketStripe> computeBoxStripes(const QVector<BoxStripeBeam>& beams, unsigned bucketsPerBeam,
                                                       const BoxStripeBox& box, int stripes, int stripeAxis,
                                                       double origin, double extent);
