#include "engine/render/soft_blit.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace eng::soft {
namespace {

IRect intersect(const IRect& a, const IRect& b) {
    return IRect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
                 std::min(a.y1, b.y1)};
}

// round(x / 255) for 0 <= x <= 255 * 255, without a division.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// div255 on two 16-bit lanes (bits 0-15 and 16-31) at once; neither lane can carry into the
// other because each holds at most 255 * 255.
inline uint32_t div255Pair(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// Source over destination with straight alpha: colour = src * a + dst * (1 - a), alpha =
// a + dstA * (1 - a). srcRB holds red and blue in lanes 16 / 0, srcG green.
inline uint32_t over(uint32_t srcRB, uint32_t srcG, uint32_t a, uint32_t d) {
    const uint32_t ia = 255 - a;
    const uint32_t rb = srcRB * a + (d & 0x00FF00FFu) * ia;
    // Alpha rides in green's pair as a source value of 255.
    const uint32_t ag = ((255u << 16) | srcG) * a + ((d >> 8) & 0x00FF00FFu) * ia;
    return div255Pair(rb) | (div255Pair(ag) << 8);
}

inline uint32_t overPlain(uint32_t s, uint32_t d) {
    return over(s & 0x00FF00FFu, (s >> 8) & 0xFFu, s >> 24, d);
}

// The per-pixel blends have no branches (a transparent texel leaves the pixel exactly as it
// was, an opaque one replaces it exactly) and run in fixed blocks of 8, which GCC vectorises
// even at -O2 (its cheap cost model skips loops that need a remainder). Sprites are mostly
// wholly opaque or wholly clear, so such blocks are copied or skipped.
void blendPlain(uint32_t* __restrict dst, const uint32_t* __restrict src, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint32_t all = ~0u, any = 0;
        for (int j = 0; j < 8; ++j) {
            all &= src[i + j];
            any |= src[i + j];
        }
        if ((all >> 24) == 255) {
            for (int j = 0; j < 8; ++j) dst[i + j] = src[i + j];
        } else if ((any >> 24) != 0) {
            for (int j = 0; j < 8; ++j) dst[i + j] = overPlain(src[i + j], dst[i + j]);
        }
    }
    for (; i < n; ++i) dst[i] = overPlain(src[i], dst[i]);
}

void blendTinted(uint32_t* __restrict dst, const uint32_t* __restrict src, int n, Tint t) {
    const uint32_t mr = t.r, mg = t.g, mb = t.b, ma = t.a;
    const auto px = [=](uint32_t s, uint32_t d) {
        const uint32_t r = div255(((s >> 16) & 0xFFu) * mr);
        const uint32_t g = div255(((s >> 8) & 0xFFu) * mg);
        const uint32_t b = div255((s & 0xFFu) * mb);
        const uint32_t a = div255((s >> 24) * ma);
        return over((r << 16) | b, g, a, d);
    };
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint32_t any = 0;
        for (int j = 0; j < 8; ++j) any |= src[i + j];
        if ((any >> 24) != 0)
            for (int j = 0; j < 8; ++j) dst[i + j] = px(src[i + j], dst[i + j]);
    }
    for (; i < n; ++i) dst[i] = px(src[i], dst[i]);
}

// Narrows the columns k in [lo, hi) to those where f(k) = f0 + k * fd lies in [0, 1).
void narrowToUnit(double f0, double fd, int& lo, int& hi) {
    if (fd == 0) {
        if (!(f0 >= 0 && f0 < 1)) hi = lo;
        return;
    }
    // k where f reaches 0 and 1; bounded so the int conversions stay defined.
    const double at0 = std::clamp(-f0 / fd, -1e8, 1e8);
    const double at1 = std::clamp((1 - f0) / fd, -1e8, 1e8);
    int first, end;
    if (fd > 0) {
        first = int(std::ceil(at0));
        end = int(std::ceil(at1));
    } else {
        first = int(std::floor(at1)) + 1;
        end = int(std::floor(at0)) + 1;
    }
    lo = std::max(lo, first);
    hi = std::min(hi, end);
}

// Calls fn(row, firstColumn, count, s, t, ds, dt) for every run of pixels whose centres
// lie inside the parallelogram origin + s * alongX + t * alongY (0 <= s, t < 1); s and t are
// given at the run's first pixel, ds and dt per pixel to the right.
template <class Fn>
void forEachSpan(const IRect& clip, PointF o, PointF ex, PointF ey, Fn&& fn) {
    for (double v : {o.x, o.y, ex.x, ex.y, ey.x, ey.y})
        if (!std::isfinite(v)) return;
    const double det = ex.x * ey.y - ex.y * ey.x;
    if (!(std::fabs(det) >= 1e-9)) return;
    const double sX = ey.y / det, sY = -ey.x / det;
    const double tX = -ex.y / det, tY = ex.x / det;
    const double xs[4] = {o.x, o.x + ex.x, o.x + ey.x, o.x + ex.x + ey.x};
    const double ys[4] = {o.y, o.y + ex.y, o.y + ey.y, o.y + ex.y + ey.y};
    const double minX = std::max(*std::min_element(xs, xs + 4), -1e8);
    const double maxX = std::min(*std::max_element(xs, xs + 4), 1e8);
    const double minY = std::max(*std::min_element(ys, ys + 4), -1e8);
    const double maxY = std::min(*std::max_element(ys, ys + 4), 1e8);
    const IRect box = intersect(clip, IRect{int(std::floor(minX)), int(std::floor(minY)),
                                            int(std::ceil(maxX)), int(std::ceil(maxY))});
    if (box.empty()) return;
    for (int y = box.y0; y < box.y1; ++y) {
        const double dx = box.x0 + 0.5 - o.x, dy = y + 0.5 - o.y;
        const double s0 = dx * sX + dy * sY, t0 = dx * tX + dy * tY;
        int lo = 0, hi = box.x1 - box.x0;
        narrowToUnit(s0, sX, lo, hi);
        narrowToUnit(t0, tX, lo, hi);
        if (lo < hi) fn(y, box.x0 + lo, hi - lo, s0 + lo * sX, t0 + lo * tX, sX, tX);
    }
}

}  // namespace

void blendRow(uint32_t* dst, const uint32_t* src, int n, Tint tint) {
    if (tint.plain())
        blendPlain(dst, src, n);
    else
        blendTinted(dst, src, n, tint);
}

Painter::Painter(Pixels frame) : m_frame(frame) { clearClip(); }

void Painter::setClip(const IRect& clip) {
    m_clip = intersect(clip, IRect{0, 0, m_frame.w, m_frame.h});
}

void Painter::clearClip() { m_clip = IRect{0, 0, m_frame.w, m_frame.h}; }

void Painter::clear(uint32_t argb) {
    for (int y = 0; y < m_frame.h; ++y) {
        uint32_t* row = m_frame.data + size_t(y) * size_t(m_frame.pitch);
        std::fill(row, row + m_frame.w, argb);
    }
}

void Painter::fillRect(const IRect& r, uint32_t argb) {
    const IRect d = intersect(r, m_clip);
    if (d.empty() || (argb >> 24) == 0) return;
    const int n = d.x1 - d.x0;
    const bool opaque = (argb >> 24) == 255;
    if (!opaque) m_row.assign(size_t(n), argb);
    for (int y = d.y0; y < d.y1; ++y) {
        uint32_t* row = m_frame.data + size_t(y) * size_t(m_frame.pitch) + d.x0;
        if (opaque)
            std::fill(row, row + n, argb);
        else
            blendPlain(row, m_row.data(), n);
    }
}

void Painter::copyRect(const Pixels& tex, const IRect& srcRect, int x, int y, int w, int h,
                       bool flipX, bool flipY, Tint tint) {
    if (w <= 0 || h <= 0 || tint.a == 0) return;
    const IRect s = intersect(srcRect, IRect{0, 0, tex.w, tex.h});
    const IRect d = intersect(IRect{x, y, x + w, y + h}, m_clip);
    if (s.empty() || d.empty()) return;
    const int sw = s.x1 - s.x0, sh = s.y1 - s.y0, n = d.x1 - d.x0;
    if (sw == w && sh == h && !flipX && !flipY) {
        for (int row = d.y0; row < d.y1; ++row) {
            const uint32_t* from =
                tex.data + size_t(s.y0 + row - y) * size_t(tex.pitch) + (s.x0 + d.x0 - x);
            blendRow(m_frame.data + size_t(row) * size_t(m_frame.pitch) + d.x0, from, n, tint);
        }
        return;
    }
    // Texel k of a span of `out` pixels over `in` texels, stepped as SDL's scaled blits do.
    const auto texel = [](int k, int in, int out) {
        const int64_t step = (int64_t(in) << 16) / out;
        return int(std::min<int64_t>((step / 2 + k * step) >> 16, in - 1));
    };
    m_cols.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const int k = d.x0 + i - x;
        m_cols[size_t(i)] = s.x0 + texel(flipX ? w - 1 - k : k, sw, w);
    }
    m_row.resize(size_t(n));
    for (int row = d.y0; row < d.y1; ++row) {
        const int k = row - y;
        const uint32_t* from =
            tex.data + size_t(s.y0 + texel(flipY ? h - 1 - k : k, sh, h)) * size_t(tex.pitch);
        for (int i = 0; i < n; ++i) m_row[size_t(i)] = from[m_cols[size_t(i)]];
        blendRow(m_frame.data + size_t(row) * size_t(m_frame.pitch) + d.x0, m_row.data(), n, tint);
    }
}

void Painter::copyAffine(const Pixels& tex, const IRect& srcRect, PointF origin, PointF alongX,
                         PointF alongY, Tint tint) {
    if (tint.a == 0) return;
    const IRect s = intersect(srcRect, IRect{0, 0, tex.w, tex.h});
    if (s.empty()) return;
    const int sw = s.x1 - s.x0, sh = s.y1 - s.y0;
    const uint32_t* base = tex.data + size_t(s.y0) * size_t(tex.pitch) + s.x0;
    forEachSpan(m_clip, origin, alongX, alongY,
                [&](int y, int x0, int n, double s0, double t0, double ds, double dt) {
                    // Texel coordinates in 16.16 fixed point, clamped against rounding at
                    // the edges.
                    int64_t u = std::llround(s0 * sw * 65536), v = std::llround(t0 * sh * 65536);
                    const int64_t du = std::llround(ds * sw * 65536);
                    const int64_t dv = std::llround(dt * sh * 65536);
                    m_row.resize(size_t(n));
                    for (int i = 0; i < n; ++i, u += du, v += dv) {
                        const int64_t cx = std::clamp<int64_t>(u >> 16, 0, sw - 1);
                        const int64_t cy = std::clamp<int64_t>(v >> 16, 0, sh - 1);
                        m_row[size_t(i)] = base[size_t(cy) * size_t(tex.pitch) + size_t(cx)];
                    }
                    blendRow(m_frame.data + size_t(y) * size_t(m_frame.pitch) + x0, m_row.data(), n,
                             tint);
                });
}

void Painter::fillAffine(PointF origin, PointF alongX, PointF alongY, uint32_t argb) {
    if ((argb >> 24) == 0) return;
    const bool opaque = (argb >> 24) == 255;
    forEachSpan(m_clip, origin, alongX, alongY,
                [&](int y, int x0, int n, double, double, double, double) {
                    uint32_t* row = m_frame.data + size_t(y) * size_t(m_frame.pitch) + x0;
                    if (opaque) {
                        std::fill(row, row + n, argb);
                        return;
                    }
                    m_row.assign(size_t(n), argb);
                    blendPlain(row, m_row.data(), n);
                });
}

}  // namespace eng::soft
