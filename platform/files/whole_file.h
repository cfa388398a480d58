#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace arl {

// What reading a file whole gave: its bytes, or why there are none.
struct WholeFile {
    enum class Outcome {
        Read,
        Missing,     // no such file (or a file stands where one of its folders should be)
        Unreadable,  // the system refused to open or read it
        NotRegular,  // a folder, a named pipe, a device, a socket
        TooLarge,    // more than the bytes the caller takes
    };
    Outcome outcome = Outcome::Read;
    std::string text;    // the file's bytes, when read
    std::string reason;  // when not read, why, as one line: "it is a folder, not a regular file"
};

// Reads a regular file whole, never more than `maxSize` bytes, and never waits: a named
// pipe is not read and does not block the opening, a device is not read, a file that grows
// past the limit while it is read is refused. Never throws for the file's sake.
WholeFile readWholeFile(const std::filesystem::path& file, std::size_t maxSize);

// Why a file of more than `maxSize` bytes is not read: "it is larger than 100 bytes".
std::string largerThan(std::size_t maxSize);

}  // namespace arl
