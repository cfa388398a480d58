/*
 * Shrinks screens and lays them out as one labelled sheet. ContactSheet::add shrinks each screen
 * as it arrives, so full-size pictures are not kept, and compose works out the grid and draws it.
 * Picture rows count from the bottom, while drawText is given positions counted from the top, so
 * compose converts between the two.
 */
#include "cli/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <glm/vec4.hpp>

#include "platform/render/text/draw_text.h"

namespace arl::cli {

namespace {

constexpr int kGap = 12;          // between screens and round the sheet
constexpr int kLabelHeight = 30;  // the strip under each screen
constexpr float kLabelText = 18;  // pixel height of its text
constexpr std::uint8_t kGround[4] = {40, 40, 44, 255};
const glm::vec4 kLabelColour{0.85f, 0.85f, 0.85f, 1.0f};

// The size of a screen of `width` x `height` shrunk so its longest side is at most `side`.
std::pair<int, int> fitted(int width, int height, int side) {
    // Capped at 1 so small screens are not enlarged. With a side of 360, 1080x1920 has scale
    // 0.1875 and becomes 203x360. The lower bound of 1 keeps a very thin screen from rounding to
    // nothing.
    const double scale = std::min(1.0, static_cast<double>(side) / std::max(width, height));
    return {std::max(1, static_cast<int>(std::lround(width * scale))),
            std::max(1, static_cast<int>(std::lround(height * scale)))};
}

// Copies `from` into `into` with its bottom-left corner at (x, y).
void paste(Picture& into, const Picture& from, int x, int y) {
    // Goes row by row because the two pictures differ in width; a pixel is 4 bytes. Nothing is
    // clipped, so `from` must fit inside `into` at (x, y).
    for (int row = 0; row < from.height; ++row)
        std::copy_n(from.pixel(0, row), static_cast<std::size_t>(from.width) * 4,
                    into.pixel(x, y + row));
}

}  // namespace

Picture shrink(const Picture& source, int width, int height) {
    Picture out(width, height);
    const double sx = static_cast<double>(source.width) / width;
    const double sy = static_cast<double>(source.height) / height;
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(y * sy);
        // A block ends where the next begins: 5 source rows shrunk to 2 give rows 0-1 and 2-4. The
        // max keeps at least one row in a block, so `count` below can't be 0.
        const int y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(x * sx);
            const int x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
            unsigned sum[4] = {0, 0, 0, 0};
            for (int v = y0; v < y1; ++v)
                for (int u = x0; u < x1; ++u) {
                    const std::uint8_t* p = source.pixel(u, v);
                    for (int k = 0; k < 4; ++k) sum[k] += p[k];
                }
            // Adding half the count rounds to the nearest value instead of down: a sum of 10 over
            // 4 pixels gives (10 + 2) / 4 = 3.
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            std::uint8_t* o = out.pixel(x, y);
            for (int k = 0; k < 4; ++k)
                o[k] = static_cast<std::uint8_t>((sum[k] + count / 2) / count);
        }
    }
    return out;
}

bool ContactSheet::add(const Picture& screen, std::uint64_t frame, double time) {
    // Counted before the limit is tested, so offered() includes the screens that were turned away.
    ++offered_;
    if (shown() >= kMaxScreens) return false;
    const auto [w, h] = fitted(screen.width, screen.height, kThumbnailSide);
    screens_.push_back({shrink(screen, w, h), frame, time});
    return true;
}

Picture ContactSheet::compose() const {
    // Without screens the cell size and count would be 0, which the division and the clamp below
    // can't take.
    if (screens_.empty()) return Picture(kGap * 2, kGap * 2);
    int cellWidth = 0, cellHeight = 0;
    // Each cell is as large as the largest screen needs, so portrait and landscape screens can
    // share a sheet. A cell includes one gap; the sheet adds one more for the opposite edge.
    for (const Screen& s : screens_) {
        cellWidth = std::max(cellWidth, s.picture.width + kGap);
        cellHeight = std::max(cellHeight, s.picture.height + kLabelHeight + kGap);
    }
    const int count = shown();
    // columns x cellWidth about rows x cellHeight, with rows = count / columns
    const int columns = std::clamp(
        static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count) * cellHeight / cellWidth))),
        1, count);
    // Rounds up so that a part-filled last row gets its space. Ten 203x360 screens have cells of
    // 215x402: the root of 10 * 402 / 215 is 4.3, so 5 columns and 2 rows, a sheet of 1087x816.
    const int rows = (count + columns - 1) / columns;
    Picture sheet(columns * cellWidth + kGap, rows * cellHeight + kGap);
    for (std::size_t i = 0; i < sheet.rgba.size(); i += 4) std::copy_n(kGround, 4, &sheet.rgba[i]);
    for (int i = 0; i < count; ++i) {
        const Screen& s = screens_[static_cast<std::size_t>(i)];
        const int left = kGap + (i % columns) * cellWidth;
        const int top =
            sheet.height - kGap - (i / columns) * cellHeight;  // rows count from the bottom
        paste(sheet, s.picture, left, top - s.picture.height);
        const std::string label = fmt::format("frame {} · {:.2f} s", s.frame, s.time);
        // In that 816-high sheet the first row has top = 804, so its label strip starts at 816 -
        // (804 - 360) = 372, just under the picture. A shorter picture has its label closer to the
        // top of the cell.
        const int labelTop = sheet.height - (top - s.picture.height);  // counted from the top
        drawText(sheet, left + (s.picture.width - textWidth(label, kLabelText)) / 2,
                 labelTop + (kLabelHeight - textLineHeight(kLabelText)) / 2, label, kLabelText,
                 kLabelColour);
    }
    return sheet;
}

}  // namespace arl::cli
