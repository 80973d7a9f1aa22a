// Writes the emulator's sample file: synthetic pulse-echo A-scans of a steel plate seen by a linear probe.
// Each row is one beam position across the probe, each sample frame one probe position along the scan. A row
// holds the initial pulse, back-wall echoes, the echoes of a few side-drilled holes at their time of flight,
// grain noise and electronic noise. Usage: zor_hcl_samplegen <output file>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int32_t rows = 256;     // beam positions; the middle row is beam offset 0
constexpr int32_t columns = 4096; // samples per A-scan
constexpr int32_t frames = 8;     // probe positions

constexpr double samplePeriodUs = 0.01;    // 100 MS/s
constexpr double frequencyMHz = 5.0;       // probe centre frequency
constexpr double pulseSigmaUs = 0.18;      // width of the Gaussian window of a tone burst
constexpr double velocityMmPerUs = 5.92;   // longitudinal waves in steel
constexpr double thicknessMm = 40.0;       // plate
constexpr double interfaceUs = 0.6;        // initial pulse (probe ring-down and couplant interface)
constexpr double rowPitchMm = 0.3;         // lateral distance between beam positions
constexpr double framePitchMm = 1.5;       // scan step between probe positions
constexpr double attenuationPerUs = 0.012; // amplitude loss per microsecond of travel

struct Reflector
{
    double lateralMm; // across the probe
    double scanMm;    // along the scan
    double depthMm;
    double amplitude;
    double sizeMm; // how far along the scan it extends
};

const Reflector reflectors[] = {
    {-12.0, 4.0, 12.0, 9000.0, 6.0},
    {5.0, 6.0, 22.5, 7000.0, 3.0},
    {18.0, 2.0, 31.0, 5500.0, 10.0},
    {-25.0, 8.0, 8.0, 4000.0, 2.0},
};

constexpr double beamHalfWidthMm = 3.5; // lateral beam spread seen by a reflector

void addBurst(std::vector<double>& trace, double arrivalUs, double amplitude)
{
    const double centre = arrivalUs / samplePeriodUs;
    const int reach = int(4.0 * pulseSigmaUs / samplePeriodUs);
    const int first = std::max(0, int(centre) - reach);
    const int last = std::min(int(trace.size()) - 1, int(centre) + reach);
    for (int i = first; i <= last; ++i) {
        const double t = (i - centre) * samplePeriodUs;
        const double window = std::exp(-(t * t) / (2.0 * pulseSigmaUs * pulseSigmaUs));
        trace[size_t(i)] += amplitude * window * std::cos(2.0 * M_PI * frequencyMHz * t);
    }
}

double travelled(double arrivalUs)
{
    return std::exp(-attenuationPerUs * arrivalUs);
}

void putLittleEndian32(std::FILE* out, int32_t value)
{
    const uint32_t v = uint32_t(value);
    const unsigned char bytes[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(bytes, 1, 4, out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    putLittleEndian32(out, rows);
    putLittleEndian32(out, columns);
    putLittleEndian32(out, frames);

    std::mt19937 random(20240611u);
    std::normal_distribution<double> electronic(0.0, 35.0);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<double> trace(static_cast<size_t>(columns));
    std::vector<unsigned char> bytes(static_cast<size_t>(columns) * 2);
    const double backWallUs = interfaceUs + 2.0 * thicknessMm / velocityMmPerUs;

    for (int32_t f = 0; f < frames; ++f) {
        const double scanMm = f * framePitchMm;
        for (int32_t r = 0; r < rows; ++r) {
            std::fill(trace.begin(), trace.end(), 0.0);
            const double lateralMm = (r - rows / 2) * rowPitchMm;

            addBurst(trace, interfaceUs, 22000.0);
            addBurst(trace, interfaceUs + 0.25, -9000.0);

            // Reflectors shadow the back wall beneath them.
            double shadow = 1.0;
            for (const Reflector& flaw : reflectors) {
                const double along = std::fabs(scanMm - flaw.scanMm);
                if (along > flaw.sizeMm)
                    continue;
                const double across = lateralMm - flaw.lateralMm;
                const double spread = std::exp(-(across * across) / (2.0 * beamHalfWidthMm * beamHalfWidthMm));
                const double pathMm = std::sqrt(flaw.depthMm * flaw.depthMm + across * across);
                const double arrival = interfaceUs + 2.0 * pathMm / velocityMmPerUs;
                const double edge = 1.0 - 0.5 * along / flaw.sizeMm;
                addBurst(trace, arrival, flaw.amplitude * spread * edge * travelled(arrival));
                shadow -= 0.6 * spread * edge;
            }
            shadow = std::max(shadow, 0.15);
            for (int echo = 1; interfaceUs + echo * (backWallUs - interfaceUs) < columns * samplePeriodUs; ++echo) {
                const double arrival = interfaceUs + echo * (backWallUs - interfaceUs);
                addBurst(trace, arrival, (echo % 2 ? -1.0 : 1.0) * 15000.0 * shadow * travelled(arrival) / echo);
            }

            // Grain scattering: many weak random scatterers through the thickness.
            for (int s = 0; s < 160; ++s) {
                const double depth = uniform(random) * thicknessMm;
                const double arrival = interfaceUs + 2.0 * depth / velocityMmPerUs;
                addBurst(trace, arrival, (uniform(random) - 0.5) * 700.0 * travelled(arrival));
            }

            for (int32_t i = 0; i < columns; ++i) {
                const double value = std::clamp(trace[size_t(i)] + electronic(random), -32768.0, 32767.0);
                const uint16_t sample = uint16_t(int16_t(std::lround(value)));
                bytes[size_t(i) * 2] = uint8_t(sample);
                bytes[size_t(i) * 2 + 1] = uint8_t(sample >> 8);
            }
            std::fwrite(bytes.data(), 1, bytes.size(), out);
        }
    }
    if (std::ferror(out) != 0 || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
