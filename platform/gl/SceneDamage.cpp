#include "platform/gl/SceneDamage.h"

#include <algorithm>
#include <cmath>

namespace plat::gl {
namespace {

// Half-open pixel bounds, x0 <= x < x1.
struct Bounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    void Add(const Bounds& b) {
        if (b.Empty()) return;
        if (Empty()) {
            *this = b;
            return;
        }
        x0 = std::min(x0, b.x0);
        y0 = std::min(y0, b.y0);
        x1 = std::max(x1, b.x1);
        y1 = std::max(y1, b.y1);
    }
    Rect AsRect() const { return Empty() ? Rect{} : Rect{x0, y0, x1 - x0, y1 - y0}; }
};

Bounds BoundsOf(const Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

Bounds Whole(int width, int height) { return {0, 0, width, height}; }

Bounds AreaOf(const SceneKey& key, int width, int height) {
    if (key.kind != SceneCommandKind::Draw || key.target != 0) return Whole(width, height);
    float left = key.vertices[0].x, right = left, top = key.vertices[0].y, bottom = top;
    for (const Vertex& v : key.vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return Whole(width, height);
        left = std::min(left, v.x);
        right = std::max(right, v.x);
        top = std::min(top, v.y);
        bottom = std::max(bottom, v.y);
    }
    // A pixel is drawn when its centre (engine coordinate x, after the -0.5
    // shift) lies inside: a pixel's margin on each side covers rounding.
    const auto clampTo = [](float value, int limit) { return int(std::clamp(value, 0.0f, float(limit))); };
    return {clampTo(std::floor(left) - 1, width), clampTo(std::floor(top) - 1, height),
            clampTo(std::ceil(right) + 2, width), clampTo(std::ceil(bottom) + 2, height)};
}

}  // namespace

Rect UnionOf(const Rect& a, const Rect& b) {
    Bounds u = BoundsOf(a);
    u.Add(BoundsOf(b));
    return u.AsRect();
}

bool Reaches(const SceneKey& key, const Rect& area, int width, int height) {
    const Bounds drawn = AreaOf(key, width, height), inside = BoundsOf(area);
    return drawn.x0 < inside.x1 && inside.x0 < drawn.x1 && drawn.y0 < inside.y1 && inside.y0 < drawn.y1;
}

Rect SceneDamage(const std::vector<SceneKey>& now, const std::vector<SceneKey>& last, int width, int height) {
    // The common start and end stay; in between, commands at the same place
    // are compared one by one when both scenes have as many there, else all
    // of them count as changed (a layer came or went).
    size_t first = 0;
    const size_t shorter = std::min(now.size(), last.size());
    while (first < shorter && now[first] == last[first]) ++first;
    size_t tail = 0;
    while (tail < shorter - first && now[now.size() - 1 - tail] == last[last.size() - 1 - tail]) ++tail;
    const size_t nowEnd = now.size() - tail, lastEnd = last.size() - tail;
    const bool paired = nowEnd - first == lastEnd - first;
    Bounds damage;
    const auto addChanged = [&](const std::vector<SceneKey>& scene, size_t end) {
        for (size_t i = first; i < end; ++i)
            if (!paired || now[i] != last[i]) damage.Add(AreaOf(scene[i], width, height));
    };
    addChanged(now, nowEnd);
    addChanged(last, lastEnd);
    return damage.AsRect();
}

}  // namespace plat::gl
