/*
 * Turns the actual scan and index positions into positions on the encoder grid, and those into a
 * translation. Data flows one way: setActualPositions writes the two actual leaves, each Rounded
 * output reads its own leaf and the configured axis, and the matrix reads both rounded outputs.
 * All of them reach the configuration through the owner, whose null result means that no grid
 * applies.
 */
#include "session/EncoderPos.h"

#include "config/Config.h"
#include "config/file/File.h"
#include "param/Transaction.h"

#include <algorithm>
#include <cmath>

namespace zor::session {

EncoderPos::Rounded::Rounded(EncoderPos* owner, const QString& name, bool indexAxis)
    : LeafOutput(owner, name)
    , m_owner(owner)
    , m_indexAxis(indexAxis)
{
    param::Transaction guard;
    // The owner's actual leaves must already be constructed here, so they have to stay declared
    // before the rounded outputs in the class.
    addInput(indexAxis ? &owner->indexAxisActual : &owner->scanAxisActual);
    if (const config::Config* config = owner->config()) {
        auto& axis = const_cast<config::EncodersConfig::Encoder&>(config->encoders().encoder(indexAxis));
        addInput(&axis.step);
        addInput(&axis.firstFramePos);
        addInput(&axis.frameQty);
        addInput(&config->encoders().setup);
    }
}

EncoderPos::Rounded::~Rounded() = default;

bool EncoderPos::Rounded::recalculate() const
{
    const double actual = (m_indexAxis ? m_owner->indexAxisActual : m_owner->scanAxisActual).get().value();
    // The actual value is the fallback: it stays without a configuration, with a set-up that is
    // not encoded, or with a disabled axis.
    double rounded = actual;
    const config::Config* config = m_owner->config();
    if (config && config->encoders().setup.isEncoded()) {
        const config::EncodersConfig::Encoder& axis = config->encoders().encoder(m_indexAxis);
        if (axis.isEnabled(nullptr)) {
            const double step = axis.step.held().value();
            // The cap at the largest int keeps a huge unsigned count from turning negative in the
            // cast.
            const int frames = int(std::min<unsigned>(axis.frameQty.held().value(), 2147483647u));
            int k = axis.stepAt(actual);
            // Clamps to 0..frames - 1; the outer max also gives 0 when there are no frames. With
            // first position 10, step 0.5 and 21 frames, a k of 30 becomes 20 and the result is
            // 20.0.
            k = std::max(0, std::min(k, frames - 1));
            rounded = std::abs(step) <= 1e-9 ? axis.firstFramePos.held().value()
                                             : axis.firstFramePos.held().value() + step * k;
        }
    }
    storedValue() = datatype::Position(rounded);
    return true;
}

EncoderPos::Matrix::Matrix(EncoderPos* owner, const QString& name)
    : ContextMatrix(owner, name)
    , m_owner(owner)
{
    param::Transaction guard;
    addInput(&owner->scanAxisRounded);
    addInput(&owner->indexAxisRounded);
}

EncoderPos::Matrix::~Matrix() = default;

bool EncoderPos::Matrix::recalculate() const
{
    // The translation is applied on top of what the matrix holds, so without this reset each
    // recalculation would add to the last.
    matrix().setToIdentity();
    matrix().translate(m_owner->indexAxisRounded.get().value(), m_owner->scanAxisRounded.get().value(), 0);
    return true;
}

const config::Config* EncoderPos::Matrix::config() const
{
    return m_owner->config();
}

EncoderPos::EncoderPos(param::Param* parent, const QString& name)
    : Param(parent, name)
    , scanAxisActual(this, QStringLiteral("scanAxisActual"))
    , indexAxisActual(this, QStringLiteral("indexAxisActual"))
    , scanAxisRounded(this, QStringLiteral("scanAxisRounded"), false)
    , indexAxisRounded(this, QStringLiteral("indexAxisRounded"), true)
    , posTransfoMatrix(this, QStringLiteral("posTransfoMatrix"))
{}

EncoderPos::~EncoderPos()
{
    param::Transaction guard;
}

void EncoderPos::setActualPositions(double scan, double index)
{
    param::Transaction guard;
    scanAxisActual.setValue(datatype::Position(scan));
    indexAxisActual.setValue(datatype::Position(index));
}

param::Param::TypeE EncoderPos::type() const
{
    return GROUP;
}

const config::Config* EncoderPos::config() const
{
    // A failed file lookup becomes null, so callers need only one test.
    try {
        const config::File* file = config::File::fileOf(this);
        return file ? &file->config() : nullptr;
    } catch (const zor::Exception&) {
        return nullptr;
    }
}

} // namespace zor::session
