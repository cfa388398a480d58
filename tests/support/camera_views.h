#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "platform/ar/camera_frames.h"

namespace arl::testing {

// A printed book page drawn with a seeded generator: a picture of overlapping shapes, a
// title, paragraphs of words and a margin of marks, none of it mirror-symmetric, so that
// its features are distinctive and spread over the page. The title is "Chapter N" and a
// word unless given.
inline cv::Mat bookPage(std::uint64_t seed, cv::Size size = {800, 1100}, std::string title = {}) {
    cv::RNG rng(seed);
    cv::Mat page(size, CV_8UC3, cv::Scalar(235, 240, 245));
    const int w = size.width, h = size.height;
    auto colour = [&rng] {
        return cv::Scalar(rng.uniform(0, 200), rng.uniform(0, 200), rng.uniform(0, 200));
    };
    // The picture, in the upper part.
    const cv::Rect figure(w / 12, h / 8, w * 5 / 6, h * 3 / 8);
    cv::rectangle(page, figure, cv::Scalar(200, 215, 225), cv::FILLED);
    for (int i = 0; i < 40; ++i) {
        const cv::Point centre(figure.x + rng.uniform(0, figure.width),
                               figure.y + rng.uniform(0, figure.height));
        const int kind = rng.uniform(0, 3);
        if (kind == 0)
            cv::ellipse(page, centre, cv::Size(rng.uniform(8, 70), rng.uniform(8, 50)),
                        rng.uniform(0.0, 180.0), 0, 360, colour(), cv::FILLED, cv::LINE_AA);
        else if (kind == 1)
            cv::rectangle(page, centre,
                          centre + cv::Point(rng.uniform(10, 90), rng.uniform(10, 60)), colour(),
                          cv::FILLED);
        else
            cv::line(page, centre, centre + cv::Point(rng.uniform(-90, 90), rng.uniform(-90, 90)),
                     colour(), rng.uniform(2, 7), cv::LINE_AA);
    }
    cv::rectangle(page, figure, cv::Scalar(40, 40, 40), 3);
    // The title and the paragraphs below the picture.
    const char* const words[] = {"lungs",  "air",   "breath", "blood", "heart",
                                 "oxygen", "cells", "the",    "of",    "and",
                                 "flows",  "into",  "body",   "tube",  "rib"};
    const int wordCount = static_cast<int>(std::size(words));
    const std::string word = words[rng.uniform(0, wordCount)];
    if (title.empty()) title = "Chapter " + std::to_string(seed % 97) + " " + word;
    cv::putText(page, title, cv::Point(w / 12, h / 12), cv::FONT_HERSHEY_DUPLEX, 1.6,
                cv::Scalar(30, 30, 120), 3, cv::LINE_AA);
    for (int y = figure.y + figure.height + 50; y < h - 60; y += 34) {
        int x = w / 12 + (rng.uniform(0, 4) == 0 ? 40 : 0);
        while (x < w - w / 6) {
            const char* next = words[rng.uniform(0, wordCount)];
            cv::putText(page, next, cv::Point(x, y), cv::FONT_HERSHEY_SIMPLEX, 0.8,
                        cv::Scalar(20, 20, 20), 2, cv::LINE_AA);
            x += 18 * static_cast<int>(std::string(next).size()) + 22;
        }
    }
    // A margin of marks down the right-hand side only.
    for (int y = 20; y < h - 20; y += rng.uniform(18, 50))
        cv::circle(page, cv::Point(w - 25, y), rng.uniform(3, 10), colour(), cv::FILLED);
    return page;
}

// A camera that looks at a page lying flat: the page's centre `distance` page widths in
// front of it, tilted about its horizontal axis and turned about the view direction.
struct CameraView {
    double distance = 1.5;  // in page widths
    double tiltDegrees = 0.0;
    double rollDegrees = 0.0;
    glm::dvec2 offset{0.0};  // of the page's centre, in page widths
};

// The homography from the page's pixels into a 640x480 picture of the view.
inline cv::Matx33d viewHomography(const CameraView& view, cv::Size page,
                                  cv::Size picture = {640, 480}) {
    const double f = 600.0;
    const cv::Matx33d k(f, 0, picture.width / 2.0, 0, f, picture.height / 2.0, 0, 0, 1);
    const double t = view.tiltDegrees * CV_PI / 180.0, r = view.rollDegrees * CV_PI / 180.0;
    const cv::Matx33d tilt(1, 0, 0, 0, std::cos(t), -std::sin(t), 0, std::sin(t), std::cos(t));
    const cv::Matx33d roll(std::cos(r), -std::sin(r), 0, std::sin(r), std::cos(r), 0, 0, 0, 1);
    const cv::Matx33d rotation = roll * tilt;
    const double s = 1.0 / page.width;  // page widths per pixel
    const cv::Matx33d centred(s, 0, -0.5, 0, s, -0.5 * page.height * s, 0, 0, 1);
    const cv::Matx33d pose(rotation(0, 0), rotation(0, 1), view.offset.x, rotation(1, 0),
                           rotation(1, 1), view.offset.y, rotation(2, 0), rotation(2, 1),
                           view.distance);
    return k * pose * centred;
}

// Where the page's corners (0, 0), (w, 0), (w, h), (0, h) are in the picture.
inline std::array<glm::vec2, 4> trueCorners(const cv::Matx33d& h, cv::Size page) {
    std::array<glm::vec2, 4> corners{};
    const double xs[] = {0, 1, 1, 0}, ys[] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        const cv::Vec3d p = h * cv::Vec3d(xs[i] * page.width, ys[i] * page.height, 1.0);
        corners[static_cast<std::size_t>(i)] = {p[0] / p[2], p[1] / p[2]};
    }
    return corners;
}

// What the camera sees: the page (none when empty) over a textured table, with lighting gain, blur
// and noise.
struct Conditions {
    double gain = 1.0;
    double blurSigma = 0.0;
    double noiseSigma = 0.0;
    std::uint64_t seed = 7;
};

inline cv::Mat cameraPicture(const cv::Mat& page, const cv::Matx33d& h, const Conditions& c = {},
                             cv::Size size = {640, 480}) {
    cv::RNG rng(c.seed);
    cv::Mat picture(size, CV_8UC3);
    rng.fill(picture, cv::RNG::UNIFORM, 60, 110);
    cv::GaussianBlur(picture, picture, cv::Size(0, 0), 4.0);
    if (!page.empty())
        cv::warpPerspective(page, picture, cv::Mat(h), size, cv::INTER_LINEAR,
                            cv::BORDER_TRANSPARENT);
    picture.convertTo(picture, CV_8UC3, c.gain);
    if (c.blurSigma > 0.0) cv::GaussianBlur(picture, picture, cv::Size(0, 0), c.blurSigma);
    if (c.noiseSigma > 0.0) {
        cv::Mat noise(size, CV_16SC3);
        rng.fill(noise, cv::RNG::NORMAL, 0, c.noiseSigma);
        cv::Mat wide;
        picture.convertTo(wide, CV_16SC3);
        wide += noise;
        wide.convertTo(picture, CV_8UC3);
    }
    return picture;
}

inline CameraPicture asCameraPicture(const cv::Mat& bgr) {
    CameraPicture picture;
    picture.width = bgr.cols;
    picture.height = bgr.rows;
    const cv::Mat continuous = bgr.isContinuous() ? bgr : bgr.clone();
    picture.bgr.assign(continuous.data,
                       continuous.data + continuous.total() * continuous.elemSize());
    return picture;
}

}  // namespace arl::testing
