#include "app/menu/swipe_menu.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/loop/engine.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace arl::app {

namespace {

// Share of the remaining way covered each frame, for the glide and the scaling.
constexpr float kEasing = 0.1f;
constexpr float kSideScale = 0.8f;
constexpr glm::vec4 kCentredTint{1.0f, 1.0f, 1.0f, 1.0f};
// Pointer travel (pixels) before a held press counts as a swipe.
constexpr float kSwipeThreshold = 1.0f;

constexpr float kRise = 30.0f;
constexpr float kRiseTime = 2.0f;
constexpr float kZoomTime = 1.0f;
constexpr glm::vec3 kZoomScale{5.0f, 5.0f, 0.0f};
constexpr glm::vec3 kRestScale{1.0f, 1.0f, 0.0f};
constexpr float kFallTime = 1.0f;

// Moves x and y 10 % of the way to `target` and flattens z, as the items are drawn flat.
void easeScale(Transform& t, float target) {
    const glm::vec3 s = t.localScale();
    t.setLocalScale({s.x + (target - s.x) * kEasing, s.y + (target - s.y) * kEasing, 0.0f});
}

// The picture of an item: its first child, if it has one.
SceneObject* pictureOf(const SceneObject& item) {
    return item.childCount() > 0 ? &item.child(0) : nullptr;
}

void tint(SceneObject* picture, const glm::vec4& colour) {
    if (!picture) return;
    if (auto* image = picture->getComponent<Image>()) image->setColor(colour);
}

}  // namespace

void swipe_menu::Start() {
    const std::size_t n = object().childCount();
    pos.assign(n, 0.0f);
    // One item has no spacing: its slot sits at 0 and owns the whole bar (windowHolds).
    distance = n == 1 ? 0.0f : 1.0f / (static_cast<float>(n) - 1.0f);
}

// The tint here runs before the tweening package advances in the same frame, so the
// fades of ClickBook and resetUI show; the centred picture is opaque again in the first
// frame after a fade has ended.
void swipe_menu::Update() {
    for (std::size_t i = 0; i < pos.size(); ++i) pos[i] = distance * static_cast<float>(i);

    const Input& input = engine().input();
    const float pointerX = input.pointerPosition().x;
    if (input.buttonWentDown(MouseButton::Primary)) swipe_mouse = pointerX;

    if (input.buttonHeld(MouseButton::Primary)) {
        const float value = bar().value();
        if (reset && scroll_pos != value && std::abs(swipe_mouse - pointerX) >= kSwipeThreshold) {
            OnChange.invoke();
            reset = false;
        }
        scroll_pos = bar().value();
    } else {
        for (std::size_t i = 0; i < pos.size(); ++i)
            if (windowHolds(i)) glideTowards(i);
        reset = true;
    }

    for (std::size_t i = 0; i < pos.size(); ++i)
        if (windowHolds(i)) centre(i);
}

void swipe_menu::describe(Reflector& r) {
    r("scrollbar", scrollbar);
    r("scrollRect", scrollRect);
    r("OnChange", OnChange);
    r("BookOpening", BookOpening);
    r("BookOpened", BookOpened);
    r("color", color);
    // Working state: watches show it, content cannot set it.
    r.state("scroll_pos", scroll_pos);
    r.state("swipe_mouse", swipe_mouse);
    r.state("pos", pos);
    r.state("distance", distance);
    r.state("reset", reset);
    r.state("interactable", interactable);
    r.bind("ClickBook", [this] { ClickBook(); });
    r.bind("resetUI", [this] { resetUI(); });
    r.bind("resetPageScroll", [this] { resetPageScroll(); });
}

bool swipe_menu::windowHolds(std::size_t slot) const {
    if (pos.size() == 1) return true;
    const float half = distance / 2.0f;
    return pos[slot] - half < scroll_pos && scroll_pos < pos[slot] + half;
}

void swipe_menu::glideTowards(std::size_t slot) {
    Scrollbar& b = bar();
    b.setValue(b.value() + (pos[slot] - b.value()) * kEasing);
}

void swipe_menu::centre(std::size_t slot) {
    const SceneObject& self = object();
    // Items destroyed since the last Start no longer count; their slots wait for it.
    const std::size_t items = self.childCount();
    if (slot >= items) return;
    easeScale(self.child(slot).transform(), 1.0f);
    for (std::size_t j = 0; j < items; ++j) {
        SceneObject& item = self.child(j);
        SceneObject* picture = pictureOf(item);
        if (j == slot) {
            tint(picture, kCentredTint);
            interactable = picture;
        } else {
            easeScale(item.transform(), kSideScale);
            tint(picture, color);
        }
        if (auto* button = item.getComponent<Button>()) button->setInteractable(j == slot);
    }
}

void swipe_menu::ClickBook() {
    scrollRect->setEnabled(false);
    reset = false;
    setCarouselInteractable(false);

    // No item has been centred yet (no frame has run, or there are no items): there is
    // no book to animate, and resetUI makes the carousel usable again.
    SceneObject* picture = interactable.tryGet();
    if (!picture) return;

    const float y = picture->transform().position().y;
    engine()
        .tweens()
        .moveY(*picture, y + kRise, kRiseTime)
        .setEase(Ease::OutElastic)
        .setOnComplete(*this, [this] { zoomAndFade(); });
}

void swipe_menu::zoomAndFade() {
    SceneObject* picture = interactable.tryGet();
    if (!picture) return;
    Tweens& tweens = engine().tweens();
    tweens.scale(*picture, kZoomScale, kZoomTime).setEase(Ease::OutCubic);
    BookOpening.invoke();
    tweens.alpha(*picture, 0.0f, kZoomTime).setOnComplete(*this, [this] {
        if (SceneObject* opened = interactable.tryGet()) opened->setActive(false);
        engine().tweens().reset();
        BookOpened.invoke();
    });
    showOtherPictures(false);
}

void swipe_menu::resetUI() {
    Tweens& tweens = engine().tweens();
    tweens.reset();
    // With no opened picture (its item was removed) there is nothing to bring back, but
    // the carousel still becomes usable again.
    if (SceneObject* picture = interactable.tryGet()) {
        picture->setActive(true);
        tweens.scale(*picture, kRestScale, kZoomTime).setEase(Ease::OutCubic);
        tweens.alpha(*picture, 0.0f, kZoomTime).setOnComplete(*this, [this] { fall(); });
    }
    scrollRect->setEnabled(true);
    setCarouselInteractable(true);
}

void swipe_menu::fall() {
    Tweens& tweens = engine().tweens();
    tweens.reset();
    if (SceneObject* picture = interactable.tryGet()) {
        const float y = picture->transform().position().y;
        tweens.moveY(*picture, y - kRise, kFallTime).setEase(Ease::OutElastic);
    }
    showOtherPictures(true);
}

void swipe_menu::showOtherPictures(bool shown) {
    const SceneObject& self = object();
    const SceneObject* picture = interactable.tryGet();
    const SceneObject* opened = picture ? picture->parent() : nullptr;
    const std::size_t items = std::min(pos.size(), self.childCount());
    for (std::size_t k = 0; k < items; ++k) {
        SceneObject& item = self.child(k);
        if (&item == opened) continue;
        if (SceneObject* p = pictureOf(item))
            if (auto* image = p->getComponent<Image>()) image->setEnabled(shown);
    }
}

void swipe_menu::resetPageScroll() {
    SceneObject& self = object();
    // Destroyed items leave the child list at once, so the last child is always next.
    while (self.childCount() > 0) engine().destroy(self.child(self.childCount() - 1));
    bar().setValue(0.0f);
    scroll_pos = 0.0f;
    pos.clear();
}

Scrollbar& swipe_menu::bar() const { return scrollbar->require<Scrollbar>(*this); }

void swipe_menu::setCarouselInteractable(bool value) {
    if (auto* group = object().getComponent<CanvasGroup>()) group->setInteractable(value);
}

}  // namespace arl::app
