#include "platform/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

namespace arl {

namespace {

// Not-a-number reads as 0 so a bad computation upstream cannot poison the bar.
float unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

}  // namespace

void Scrollbar::setValue(float value) {
    const float v = unit(value);
    if (v == value_) return;
    value_ = v;
    onValueChanged_.invoke(value_);
}

void Scrollbar::setValueWithoutNotify(float value) { value_ = unit(value); }

void Scrollbar::setSize(float size) { size_ = unit(size); }

void Scrollbar::describe(Reflector& r) {
    r("value", value_, Domain::between(0.0, 1.0));
    r("size", size_, Domain::between(0.0, 1.0));
    r("onValueChanged", onValueChanged_);
}

}  // namespace arl
