#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files/file_descriptor.h"

namespace arl {

// A file written whole beside the one it replaces and then renamed over it, so that a
// failure or a crash at any moment leaves the old file or the new one, never a part of
// one. Its name is the file's, ".tmp-" and six letters or digits, new each time; it is
// created exclusively and readable by its owner only, so whatever already stands at a
// name (a symbolic link, a named pipe, another run's file) is never opened or followed.
struct TemporaryFile {
    FileDescriptor fd;  // -1 when it could not be created, errno saying why
    std::string path;
};

// Creates the temporary file for `file`, in the same folder.
TemporaryFile createTemporaryBeside(const std::filesystem::path& file);

// Whether `name` is the name of a temporary file made beside a file whose name `ofFile`
// accepts.
using FileNameFilter = std::function<bool(std::string_view fileName)>;
bool isTemporaryName(std::string_view name, const FileNameFilter& ofFile);

// Removes from `folder` the temporary files left by writes cut short (by a crash or a
// kill) beside files whose names `ofFile` accepts: regular files of the temporary name
// not written to for a minute. A younger one may belong to a write still going on in
// another process and stays; a link of that name stays too.
void removeStaleTemporaryFiles(const std::filesystem::path& folder, const FileNameFilter& ofFile);

}  // namespace arl
