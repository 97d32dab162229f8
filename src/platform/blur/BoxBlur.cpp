// The kernels run on every frosted repaint that misses the cache: keep them optimised even in
// debug builds.
#if defined(__GNUC__) && ! defined(__clang__)
 #pragma GCC optimize ("O3")
#endif

#include "platform/blur/BoxBlur.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace blur
{
namespace
{
// Interleaved 8-bit pixels, `channels` bytes per pixel, rows packed without padding.
struct Plane
{
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> data;

    Plane() = default;
    Plane (int w, int h, int c) : width (w), height (h), channels (c), data ((size_t) (w * h * c)) {}

    uint8_t* row (int y) noexcept { return data.data() + (size_t) y * (size_t) (width * channels); }
    const uint8_t* row (int y) const noexcept { return data.data() + (size_t) y * (size_t) (width * channels); }
};

// Box radii of three passes whose combined variance matches a Gaussian of the given sigma.
std::array<int, 3> boxRadiiFor (double sigma)
{
    constexpr int passes = 3;
    const auto idealWidth = std::sqrt (12.0 * sigma * sigma / passes + 1.0);
    auto lower = (int) std::floor (idealWidth);
    if (lower % 2 == 0)
        --lower;
    const auto upper = lower + 2;
    const auto smaller = (int) std::lround ((12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes)
                                            / (-4.0 * lower - 4.0));

    std::array<int, 3> radii {};
    for (int i = 0; i < passes; ++i)
        radii[(size_t) i] = ((i < smaller ? lower : upper) - 1) / 2;

    if (radii[0] == 0 && radii[1] == 0 && radii[2] == 0)
        radii[2] = 1;
    return radii;
}

// Exact rounded division by the window size, so n equal values average to that value.
std::vector<uint8_t> divisionTable (int window)
{
    std::vector<uint8_t> table ((size_t) (window * 256));
    for (int sum = 0; sum < window * 256; ++sum)
        table[(size_t) sum] = (uint8_t) ((sum + window / 2) / window);
    return table;
}

template <int C>
void boxHorizontal (const Plane& in, Plane& out, int r)
{
    const int w = in.width, window = 2 * r + 1;
    const auto divide = divisionTable (window);
    const auto* div = divide.data();

    // Each row is copied between r + 1 repeats of its edge pixels, so the loop needs no clamping.
    std::vector<uint8_t> padded ((size_t) ((w + 2 * r + 2) * C));
    auto* pad = padded.data();

    for (int y = 0; y < in.height; ++y)
    {
        const auto* src = in.row (y);
        auto* dst = out.row (y);

        for (int i = 0; i <= r; ++i)
            for (int ch = 0; ch < C; ++ch)
            {
                pad[i * C + ch] = src[ch];
                pad[(r + 1 + w + i) * C + ch] = src[(w - 1) * C + ch];
            }
        std::memcpy (pad + (r + 1) * C, src, (size_t) (w * C));

        // Window of output x covers padded pixels x + 1 .. x + 2r + 1.
        uint32_t sum[C] = {};
        for (int i = 1; i <= window; ++i)
            for (int ch = 0; ch < C; ++ch)
                sum[ch] += pad[i * C + ch];

        const auto* entering = pad + (window + 1) * C;
        const auto* leaving = pad + C;
        for (int x = 0; x < w; ++x)
        {
            for (int ch = 0; ch < C; ++ch)
            {
                dst[ch] = div[sum[ch]];
                sum[ch] += (uint32_t) entering[ch] - (uint32_t) leaving[ch];
            }
            dst += C;
            entering += C;
            leaving += C;
        }
    }
}

void boxVertical (const Plane& in, Plane& out, int r)
{
    const int h = in.height, rowLength = in.width * in.channels, window = 2 * r + 1;
    const auto divide = divisionTable (window);
    const auto* div = divide.data();
    std::vector<uint32_t> sumBuffer ((size_t) rowLength);
    auto* sums = sumBuffer.data();

    const auto rowAt = [&] (int y) { return in.row (y < 0 ? 0 : (y >= h ? h - 1 : y)); };

    {
        const auto* first = in.row (0);
        for (int i = 0; i < rowLength; ++i)
            sums[i] = (uint32_t) (r + 1) * first[i];
        for (int k = 1; k <= r; ++k)
        {
            const auto* src = rowAt (k);
            for (int i = 0; i < rowLength; ++i)
                sums[i] += src[i];
        }
    }

    for (int y = 0; y < h; ++y)
    {
        auto* dst = out.row (y);
        const auto* entering = rowAt (y + r + 1);
        const auto* leaving = rowAt (y - r);

        for (int i = 0; i < rowLength; ++i)
        {
            dst[i] = div[sums[i]];
            sums[i] += (uint32_t) entering[i] - (uint32_t) leaving[i];
        }
    }
}

template <int C>
void gaussianApproximation (Plane& plane, double sigma)
{
    Plane scratch (plane.width, plane.height, plane.channels);
    for (auto r : boxRadiiFor (sigma))
    {
        if (r <= 0)
            continue;
        boxHorizontal<C> (plane, scratch, r);
        boxVertical (scratch, plane, r);
    }
}

// Average of factor x factor blocks; edge blocks average what exists.
template <int C>
Plane downscale (const Plane& in, int factor)
{
    Plane out ((in.width + factor - 1) / factor, (in.height + factor - 1) / factor, C);
    std::vector<uint32_t> sumBuffer ((size_t) (out.width * C));
    auto* sums = sumBuffer.data();

    for (int oy = 0; oy < out.height; ++oy)
    {
        const int y0 = oy * factor, y1 = std::min (in.height, y0 + factor);
        std::fill (sumBuffer.begin(), sumBuffer.end(), 0u);

        for (int y = y0; y < y1; ++y)
        {
            const auto* src = in.row (y);
            for (int ox = 0; ox < out.width; ++ox)
            {
                const int x1 = std::min (in.width, (ox + 1) * factor);
                for (int x = ox * factor; x < x1; ++x)
                    for (int ch = 0; ch < C; ++ch)
                        sums[ox * C + ch] += src[x * C + ch];
            }
        }

        auto* dst = out.row (oy);
        for (int ox = 0; ox < out.width; ++ox)
        {
            const auto count = (uint32_t) ((y1 - y0) * (std::min (in.width, (ox + 1) * factor) - ox * factor));
            for (int ch = 0; ch < C; ++ch)
                dst[ox * C + ch] = (uint8_t) ((sums[ox * C + ch] + count / 2) / count);
        }
    }
    return out;
}

// Bilinear interpolation back to full size, sampling at block centres, edges clamped: first
// between two small rows, then along the row. Weights are in 1/256 steps summing to 256, so
// uniform areas stay exact.
template <int C>
void upscaleInto (const Plane& small, Plane& out, int factor)
{
    struct Tap { int i0, i1; uint32_t w1; };
    const auto taps = [factor] (int length, int smallLength)
    {
        std::vector<Tap> result ((size_t) length);
        const auto clamp = [smallLength] (int v) { return v < 0 ? 0 : (v >= smallLength ? smallLength - 1 : v); };
        for (int i = 0; i < length; ++i)
        {
            const auto position = (i + 0.5) / factor - 0.5;
            auto i0 = (int) std::floor (position);
            auto w1 = (uint32_t) std::lround ((position - i0) * 256.0);
            if (w1 == 256) { ++i0; w1 = 0; }
            result[(size_t) i] = { clamp (i0), clamp (i0 + 1), w1 };
        }
        return result;
    };

    const auto xs = taps (out.width, small.width);
    const auto ys = taps (out.height, small.height);
    std::vector<uint32_t> rowBuffer ((size_t) (small.width * C));
    auto* blended = rowBuffer.data();
    const int smallRowLength = small.width * C;

    for (int y = 0; y < out.height; ++y)
    {
        const auto& ty = ys[(size_t) y];
        const auto* rowA = small.row (ty.i0);
        const auto* rowB = small.row (ty.i1);
        const uint32_t wy1 = ty.w1, wy0 = 256 - wy1;

        for (int i = 0; i < smallRowLength; ++i)
            blended[i] = rowA[i] * wy0 + rowB[i] * wy1;

        auto* dst = out.row (y);
        for (int x = 0; x < out.width; ++x)
        {
            const auto& tx = xs[(size_t) x];
            const uint32_t wx1 = tx.w1, wx0 = 256 - wx1;
            const auto* a = blended + tx.i0 * C;
            const auto* b = blended + tx.i1 * C;
            for (int ch = 0; ch < C; ++ch)
                dst[ch] = (uint8_t) ((a[ch] * wx0 + b[ch] * wx1 + 32768u) >> 16);
            dst += C;
        }
    }
}

// Downscale factor: a power of two that leaves a sigma of at least 2.5 pixels to blur with.
int downscaleFactorFor (double sigma)
{
    int factor = 1;
    while (factor < 8 && sigma / (factor * 2) >= 2.5)
        factor *= 2;
    return factor;
}

template <int C>
void blurPlane (Plane& plane, double sigma)
{
    const auto factor = downscaleFactorFor (sigma);

    if (factor == 1 || plane.width < 2 * factor || plane.height < 2 * factor)
    {
        gaussianApproximation<C> (plane, sigma);
        return;
    }

    auto small = downscale<C> (plane, factor);
    gaussianApproximation<C> (small, sigma / factor);
    upscaleInto<C> (small, plane, factor);
}

// One row of `width` pixels of `channels` bytes, between rows whose pixels lie `dstStride` and
// `srcStride` bytes apart (a packed plane, or an image with padding bytes per pixel).
void copyPixels (uint8_t* dst, int dstStride, const uint8_t* src, int srcStride, int width, int channels)
{
    if (dstStride == channels && srcStride == channels)
        std::memcpy (dst, src, (size_t) (width * channels));
    else
        for (int x = 0; x < width; ++x)
            std::memcpy (dst + x * dstStride, src + x * srcStride, (size_t) channels);
}

Plane readPlane (const juce::Image::BitmapData& bitmap, int channels)
{
    Plane plane (bitmap.width, bitmap.height, channels);
    for (int y = 0; y < bitmap.height; ++y)
        copyPixels (plane.row (y), channels, bitmap.getLinePointer (y), bitmap.pixelStride, bitmap.width, channels);
    return plane;
}

void writePlane (const Plane& plane, juce::Image::BitmapData& bitmap)
{
    for (int y = 0; y < bitmap.height; ++y)
        copyPixels (bitmap.getLinePointer (y), bitmap.pixelStride, plane.row (y), plane.channels, bitmap.width,
                    plane.channels);
}

int channelsOf (juce::Image::PixelFormat format)
{
    switch (format)
    {
        case juce::Image::ARGB:          return 4;
        case juce::Image::RGB:           return 3;
        case juce::Image::SingleChannel: return 1;
        case juce::Image::UnknownFormat:
        default:                         return 0;
    }
}
} // namespace

void blurImage (juce::Image& image, int radius)
{
    const auto channels = channelsOf (image.getFormat());
    if (radius < 1 || ! image.isValid() || channels == 0)
        return;

    juce::Image::BitmapData bitmap (image, juce::Image::BitmapData::readWrite);
    auto plane = readPlane (bitmap, channels);

    // A wide blur hides the detail that a smaller working copy loses, at a fraction of the cost.
    const auto sigma = radius * 0.5;
    switch (channels)
    {
        case 4:  blurPlane<4> (plane, sigma); break;
        case 3:  blurPlane<3> (plane, sigma); break;
        default: blurPlane<1> (plane, sigma); break;
    }

    writePlane (plane, bitmap);
}
} // namespace blur
