#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace arl {

// A scrollbar: a value from 0 to 1 (0 at the left or bottom end, 1 at the right or top)
// and the share of the track its handle covers. A scroll view keeps the bar and its
// content in step both ways.
class Scrollbar : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "Scrollbar";

    float value() const { return value_; }
    // Kept within [0, 1]; the listeners hear of a change.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    float size() const { return size_; }
    void setSize(float size);

    Event<float>& onValueChanged() { return onValueChanged_; }

    void describe(Reflector& r) override;

private:
    float value_ = 0.0f;
    float size_ = 0.2f;
    Event<float> onValueChanged_;
};

}  // namespace arl
