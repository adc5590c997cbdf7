#pragma once

#include "Codecs.h"

#include <filesystem>

namespace kelmo::imaging {

// Whole-file reading and writing for the picture pipeline; failures throw ImageError naming the
// file and the system's reason. The file is read into buffer, whose memory is reused. Only a
// regular file is read (links followed), and never more than the size it had when opened: a
// device, a FIFO or a socket could be read forever or block the open itself.
Bytes ReadFileBytes(const std::filesystem::path &path, Bytes buffer = {});

// Why path (links followed) is no file to read a picture from, as "it is a FIFO, not a regular
// file"; empty for a regular file and for a path whose status cannot be taken (its open says why).
std::string NotRegularFileReason(const std::filesystem::path &path);
// Throws ImageError "cannot read PATH: reason" where NotRegularFileReason gives one.
void RequireRegularFile(const std::filesystem::path &path);

// Writes through a temporary file in the same folder and renames it over the target, so the
// target is either the old file or the complete new one. An existing target keeps its permissions.
void ReplaceFile(const std::filesystem::path &path, ByteView bytes);

} // namespace kelmo::imaging
