#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/picture.h"

namespace arl::cli {

// One picture of a whole visit: the screens taken along it, shrunk, in rows from the
// top left in the order taken, each with its frame and running time under it.
class ContactSheet {
public:
    // The longest side of a shrunk screen, in pixels; smaller screens keep their size.
    static constexpr int kThumbnailSide = 360;
    // The most screens one sheet shows; later ones are counted, not shown, so a long run
    // taken often cannot grow the sheet past what memory and a viewer can hold.
    static constexpr int kMaxScreens = 400;

    // Keeps a shrunk copy of `screen`; false, keeping nothing, once the sheet is full.
    bool add(const Picture& screen, std::uint64_t frame, double time);
    int shown() const { return static_cast<int>(screens_.size()); }
    int offered() const { return offered_; }

    // The sheet: a grid about as wide as it is tall, on a dark ground.
    Picture compose() const;

private:
    struct Screen {
        Picture picture;
        std::uint64_t frame = 0;
        double time = 0.0;
    };
    std::vector<Screen> screens_;
    int offered_ = 0;
};

// `source` shrunk to `width` x `height`, each pixel the mean of the source pixels it
// covers (a box filter), so thin lines and text fade rather than vanish.
Picture shrink(const Picture& source, int width, int height);

}  // namespace arl::cli
