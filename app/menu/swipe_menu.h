#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/ui/scroll_view.h"

namespace arl::app {

// Turns a horizontal scroll view into a carousel. It sits on the scroll view's content;
// its items are that object's children, in order, each with a button on its root and a
// picture (an image) on its first child. When the pointer is released the carousel
// glides to the nearest item, which is drawn full size, opaque and is the only clickable
// one; the others shrink to 80 % and take `color`. A click on the centred item plays the
// book-opening animation (`ClickBook`); `resetUI` plays it backwards.
class swipe_menu : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "swipe_menu";

    // The scrollbar whose value (0 to 1) is the scroll position.
    Ref<SceneObject> scrollbar;
    // Off while a book opens.
    Ref<ScrollView> scrollRect;
    // At most once per press, when a drag begins to move the carousel.
    Event<> OnChange;
    // When the opening book starts to zoom (2 s after ClickBook).
    Event<> BookOpening;
    // When the opening animation has ended (3 s after ClickBook).
    Event<> BookOpened;
    // The tint of the pictures of the items that are not centred.
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.5f};

    // Rebuilds the slot table from the number of items. The engine calls it before the
    // first frame; the topic menu calls it again after each item it adds.
    void Start() override;
    // Pointer tracking, snapping, scaling, tint and clickability.
    void Update() override;
    void describe(Reflector& r) override;

    // Plays the opening animation of the centred item: 2 s rise, then 1 s zoom and fade,
    // then BookOpened.
    void ClickBook();
    // Plays the closing animation and makes the carousel usable again at once.
    void resetUI();
    // Removes every item and scrolls back to the start; no slots until the next Start.
    void resetPageScroll();

    // Read-only views of the carousel's state.
    const std::vector<float>& slots() const { return pos; }
    float slotDistance() const { return distance; }
    float scrollPosition() const { return scroll_pos; }
    // The picture of the centred item (the object the opening animation moves), or null.
    SceneObject* centredPicture() const { return interactable.tryGet(); }

private:
    // Whether `scroll_pos` lies inside the window of a slot (half a slot on each side,
    // bounds excluded).
    bool windowHolds(std::size_t slot) const;
    // Closes 10 % of the gap between the scrollbar and a slot.
    void glideTowards(std::size_t slot);
    // Draws one item full size, opaque and clickable and the others shrunk and tinted.
    void centre(std::size_t slot);
    // The second half of the opening animation, once the picture has risen.
    void zoomAndFade();
    // The last step of the closing animation, once the picture has shrunk back.
    void fall();
    // The pictures of every item but the opened one.
    void showOtherPictures(bool shown);
    Scrollbar& bar() const;
    void setCarouselInteractable(bool value);

    float scroll_pos = 0.0f;
    float swipe_mouse = 0.0f;
    std::vector<float> pos;
    float distance = 0.0f;
    bool reset = false;
    Ref<SceneObject> interactable;
};

}  // namespace arl::app
