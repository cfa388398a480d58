/*
 * Silences OpenCV's log once per process: the static's initialiser runs on the first call only.
 */
#include "platform/ar/opencv_quiet.h"

#include <opencv2/core/utils/logger.hpp>

namespace arl {

void silenceOpenCvLog() {
    static const bool silenced = [] {
        cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
        return true;
    }();
    (void)silenced;
}

}  // namespace arl
