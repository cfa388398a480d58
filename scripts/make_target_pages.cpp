// Draws the printed pages of the demo's image targets, content/assets/ar/targets/NAME.png,
// with the same page drawing the tracking tests use. Built and run by
// scripts/make-target-pages.
#include <cstdio>
#include <opencv2/imgcodecs.hpp>
#include <string>

#include "support/camera_views.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_target_pages FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Page {
        const char* name;
        std::uint64_t seed;
        const char* title;
    };
    for (const Page& page : {Page{"Lungs", 11, "How we breathe: the lungs"},
                             Page{"Heart", 23, "The heart pumps the blood"}}) {
        const cv::Mat picture = arl::testing::bookPage(page.seed, {800, 1100}, page.title);
        if (!cv::imwrite(folder + "/" + page.name + ".png", picture)) return 1;
    }
    return 0;
}
