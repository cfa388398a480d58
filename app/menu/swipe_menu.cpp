#include "app/menu/swipe_menu.h"

namespace arl::app {

void swipe_menu::Start() {}
void swipe_menu::Update() {}
void swipe_menu::describe(Reflector& r) {
    r("scrollbar", scrollbar);
    r("scrollRect", scrollRect);
    r("OnChange", OnChange);
    r("BookOpening", BookOpening);
    r("BookOpened", BookOpened);
    r("color", color);
    r.bind("ClickBook", [this] { ClickBook(); });
    r.bind("resetUI", [this] { resetUI(); });
    r.bind("resetPageScroll", [this] { resetPageScroll(); });
}
void swipe_menu::ClickBook() {}
void swipe_menu::resetUI() {}
void swipe_menu::resetPageScroll() {}
int swipe_menu::centredSlot() const { return -1; }
bool swipe_menu::windowHolds(std::size_t) const { return false; }
void swipe_menu::glideTowards(std::size_t) {}
void swipe_menu::centre(std::size_t) {}
void swipe_menu::zoomAndFade() {}
void swipe_menu::showOtherPictures(bool) {}
float swipe_menu::scrollbarValue() const { return 0.0f; }
void swipe_menu::setScrollbarValue(float) {}
void swipe_menu::setCarouselInteractable(bool) {}

}  // namespace arl::app
