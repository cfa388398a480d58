#include "platform/ui/overlay_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numbers>
#include <tuple>

#include <fmt/format.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/device/application.h"
#include "platform/loop/engine.h"
#include "platform/render/text/coverage.h"
#include "platform/render/text/font_set.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/live_scenes.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace arl {

namespace {

struct Layered {
    OverlayQuad quad;
    std::int32_t order = 0;  // the root canvas's sorting order
};

// Points of a rectangle, (0, 0) its bottom-left and (1, 1) its top-right corner, in the
// screen's pixels.
class RectMapping {
public:
    explicit RectMapping(const RectTransform& rt) : world_(rt.worldCorners()) {}
    glm::vec2 at(glm::vec2 p) const {
        const glm::vec3 bottom = glm::mix(world_[0], world_[3], p.x);
        const glm::vec3 top = glm::mix(world_[1], world_[2], p.x);
        return glm::vec2(glm::mix(bottom, top, p.y));
    }
    // Its sides' lengths on the screen.
    glm::vec2 size() const {
        return {glm::distance(world_[0], world_[3]), glm::distance(world_[0], world_[1])};
    }

private:
    std::array<glm::vec3, 4> world_;  // bottom-left, top-left, top-right, bottom-right
};

// The part of the image's rectangle its fill shows, as quads of points of the rectangle:
// one for a linear fill; for a radial one a fan of triangles from the centre, starting
// at the top and going clockwise round the rectangle's edge.
std::vector<std::array<glm::vec2, 4>> filledShapes(const Image& image) {
    if (image.fillMethod() == Image::FillMethod::Linear) {
        const Rect part = image.filledPart();
        const glm::vec2 lo = part.min, hi = part.max();
        return {{lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)}};
    }
    // Angles clockwise from the top; the edge is met at the corners every quarter turn
    // from 1/8 on.
    auto onEdge = [](float turn) {
        const float angle = turn * 2.0f * std::numbers::pi_v<float>;
        const glm::vec2 d(std::sin(angle), std::cos(angle));
        return glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
    };
    const float fill = image.fillAmount();
    std::vector<float> turns{0.0f};
    for (float corner = 0.125f; corner < fill; corner += 0.25f) turns.push_back(corner);
    turns.push_back(fill);
    std::vector<std::array<glm::vec2, 4>> fan;
    const glm::vec2 centre(0.5f);
    for (std::size_t i = 0; i + 1 < turns.size(); ++i) {
        const glm::vec2 from = onEdge(turns[i]), to = onEdge(turns[i + 1]);
        fan.push_back({centre, from, to, to});
    }
    return fan;
}

// A point of the image's rectangle in its sprite's picture, by the sprite's rectangle.
glm::vec2 uvOf(const Sprite& sprite, glm::vec2 p) {
    const glm::vec4& r = sprite.rect();
    const glm::vec2 size(sprite.picture()->width, sprite.picture()->height);
    return (glm::vec2(r.x, r.y) + p * glm::vec2(r.z, r.w)) / size;
}

void addImage(const Image& image, const RectTransform& rt, std::int32_t order, Log& log,
              std::vector<Layered>& out) {
    const RectMapping mapping(rt);
    glm::vec4 colour = image.color();
    colour.w = image.drawnAlpha();
    Sprite* sprite = image.sprite();
    if (sprite && sprite->takeFaultToLog())
        log.error(fmt::format("{}; the sprite is drawn as its image's colour",
                              sprite->pictureFault()->text()));
    const bool pictured = sprite && sprite->picture();
    for (const auto& shape : filledShapes(image)) {
        OverlayQuad quad{{}, colour, pictured ? sprite->picture() : nullptr, {}};
        for (std::size_t k = 0; k < 4; ++k) {
            quad.corners[k] = mapping.at(shape[k]);
            if (pictured) quad.uv[k] = uvOf(*sprite, shape[k]);
        }
        out.push_back({std::move(quad), order});
    }
}

// The pixels of a text's picture, laid out at `size`, that are drawn: columns x0 to x1 and
// rows y0 to y1 (from the top), ends excluded.
struct PictureWindow {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool empty() const { return x0 >= x1 || y0 >= y1; }
    auto operator<=>(const PictureWindow&) const = default;
};

// A text is rasterised only where the screen shows it, so one far larger than the screen
// costs what the screen does. The window is the part of the rectangle under the screen,
// with a margin of a few pixels that keeps linear filtering at the screen's edge
// sampling the pixels it would in the whole picture.
constexpr int kWindowMargin = 2;

PictureWindow shownWindow(const RectMapping& mapping, glm::ivec2 size, glm::ivec2 screen) {
    // The rectangle maps its corners' points affinely: p = origin + x * across + y * up.
    const glm::vec2 origin = mapping.at({0, 0});
    const glm::vec2 across = mapping.at({1, 0}) - origin;
    const glm::vec2 up = mapping.at({0, 1}) - origin;
    const float det = across.x * up.y - across.y * up.x;
    if (std::abs(det) < 1e-6f) return {};
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const glm::vec2 corner :
         {glm::vec2(0, 0), glm::vec2(screen.x, 0), glm::vec2(0, screen.y), glm::vec2(screen)}) {
        const glm::vec2 d = corner - origin;
        const glm::vec2 at((d.x * up.y - d.y * up.x) / det,
                           (across.x * d.y - across.y * d.x) / det);
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
    }
    // Columns count from the rectangle's left, rows from its top.
    auto clampedFloor = [](float v, int most) {
        return static_cast<int>(std::clamp(std::floor(v), 0.0f, static_cast<float>(most)));
    };
    auto clampedCeil = [](float v, int most) {
        return static_cast<int>(std::clamp(std::ceil(v), 0.0f, static_cast<float>(most)));
    };
    return {clampedFloor(lo.x * size.x - kWindowMargin, size.x),
            clampedFloor((1.0f - hi.y) * size.y - kWindowMargin, size.y),
            clampedCeil(hi.x * size.x + kWindowMargin, size.x),
            clampedCeil((1.0f - lo.y) * size.y + kWindowMargin, size.y)};
}

// A text's picture, the window of it that is shown: white, its alpha the glyphs' coverage.
// Texts change seldom, so pictures are kept by what they show; the store is emptied when
// it grows large.
std::shared_ptr<const Picture> textPicture(const Text& text, glm::ivec2 size, float scale,
                                           const PictureWindow& window) {
    using Key =
        std::tuple<std::string, float, int, int, std::int32_t, std::int32_t, bool, PictureWindow>;
    static std::map<Key, std::shared_ptr<const Picture>> made;
    const Key key{text.text(),
                  text.fontSize() * scale,
                  size.x,
                  size.y,
                  static_cast<std::int32_t>(text.horizontalAlignment()),
                  static_cast<std::int32_t>(text.verticalAlignment()),
                  text.wrap(),
                  window};
    if (auto found = made.find(key); found != made.end()) return found->second;
    if (made.size() > 256) made.clear();

    text::LayoutOptions options;
    options.pixelHeight = text.fontSize() * scale;
    options.box = glm::vec2(size);
    options.wrap = text.wrap();
    options.horizontal = static_cast<text::HorizontalAlign>(text.horizontalAlignment());
    options.vertical = static_cast<text::VerticalAlign>(text.verticalAlignment());
    const int width = window.x1 - window.x0;
    const int height = window.y1 - window.y0;
    const text::Coverage coverage =
        text::rasterise(text::layoutText(text.text(), options, text::FontSet::system()),
                        options.pixelHeight, width, height, glm::vec2(-window.x0, -window.y0));
    auto picture = std::make_shared<Picture>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture->pixel(x, height - 1 - y);  // coverage counts from the top
            p[0] = p[1] = p[2] = 255;
            p[3] = coverage.at(x, y);
        }
    return made[key] = std::move(picture);
}

void addText(const Text& text, const RectTransform& rt, std::int32_t order, glm::ivec2 screen,
             std::vector<Layered>& out) {
    if (text.text().empty()) return;
    const RectMapping mapping(rt);
    const glm::vec2 onScreen = mapping.size();
    const glm::ivec2 size(std::lround(onScreen.x), std::lround(onScreen.y));
    const float width = rt.rect().size.x;
    if (size.x <= 0 || size.y <= 0 || width <= 0.0f) return;
    const PictureWindow window = shownWindow(mapping, size, screen);
    if (window.empty()) return;
    glm::vec4 colour = text.color();
    colour.w = text.drawnAlpha();
    // The window's corners as points of the rectangle, whose y counts from the bottom.
    const glm::vec2 lo(static_cast<float>(window.x0) / static_cast<float>(size.x),
                       1.0f - static_cast<float>(window.y1) / static_cast<float>(size.y));
    const glm::vec2 hi(static_cast<float>(window.x1) / static_cast<float>(size.x),
                       1.0f - static_cast<float>(window.y0) / static_cast<float>(size.y));
    OverlayQuad quad{
        {mapping.at(lo), mapping.at({lo.x, hi.y}), mapping.at(hi), mapping.at({hi.x, lo.y})},
        colour,
        textPicture(text, size, onScreen.x / width, window),
        {glm::vec2(0, 0), glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0)}};
    out.push_back({std::move(quad), order});
}

void gather(const SceneObject& object, const Canvas* root, glm::ivec2 screen, Log& log,
            std::vector<Layered>& out) {
    if (!object.activeInHierarchy()) return;
    if (const auto* canvas = object.getComponent<Canvas>()) {
        if (!canvas->enabled()) return;
        if (!root) root = canvas;
    }
    if (root) {
        for (const auto& c : object.components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(c.get());
            if (!graphic || graphic->isDestroyPending() || !graphic->enabled()) continue;
            const RectTransform* rt = graphic->rectTransform();
            if (!rt) continue;
            if (const auto* image = dynamic_cast<const Image*>(graphic);
                image && image->fillAmount() > 0.0f)
                addImage(*image, *rt, root->sortingOrder(), log, out);
            if (const auto* text = dynamic_cast<const Text*>(graphic))
                addText(*text, *rt, root->sortingOrder(), screen, out);
        }
    }
    for (const SceneObject* child : object.children()) gather(*child, root, screen, log, out);
}

}  // namespace

void gatherOverlayQuads(Engine& engine, std::vector<OverlayQuad>& out) {
    std::vector<Layered> layered;
    const glm::ivec2 screen(engine.application().screenWidth(),
                            engine.application().screenHeight());
    forEachLiveScene(engine, [&](Scene& scene) {
        for (const SceneObject* root : scene.rootObjects())
            gather(*root, nullptr, screen, engine.log(), layered);
    });
    // Stable: among canvases of one order, the one met later stays on top.
    std::stable_sort(layered.begin(), layered.end(),
                     [](const Layered& a, const Layered& b) { return a.order < b.order; });
    for (Layered& l : layered) out.push_back(std::move(l.quad));
}

}  // namespace arl
