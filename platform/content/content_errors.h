#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace arl {

// One fault in a content file, where it is: the file (its path in the content folder),
// the line, and the path of the value in the file ("objects[3].components[1].loadingSpeed").
struct ContentError {
    std::string file;
    int line = 0;      // 0 when the fault is about the file as a whole
    std::string path;  // empty when the fault is about the file as a whole
    std::string message;

    // "file:line: path: message", leaving out what is not known.
    std::string text() const;
};

// The faults found while reading content, in the order they were found.
class ContentErrors {
public:
    void add(ContentError error);
    void add(std::string file, int line, std::string path, std::string message);

    const std::vector<ContentError>& list() const { return errors_; }
    bool empty() const { return errors_.empty(); }
    std::size_t size() const { return errors_.size(); }
    // The first fault, and how many more there are: a one-line reason for a log.
    std::string summary() const;

private:
    std::vector<ContentError> errors_;
};

// "a Sprite", "an AudioClip".
std::string withArticle(std::string_view noun);

// The known name closest to `name` (case-insensitive edit distance), or "" when none is
// close enough to be a likely misspelling.
std::string nearestName(std::string_view name, const std::vector<std::string_view>& known);
// "; did you mean \"x\"?" for the nearest known name, or "" when there is none.
std::string didYouMean(std::string_view name, const std::vector<std::string_view>& known);

}  // namespace arl
