#pragma once

#include "Codecs.h"

#include <filesystem>

namespace kelmo::imaging {

// Whole-file reading and writing for the picture pipeline; failures throw ImageError naming the
// file and the system's reason. The file is read into buffer, whose memory is reused.
Bytes ReadFileBytes(const std::filesystem::path &path, Bytes buffer = {});

// Writes through a temporary file in the same folder and renames it over the target, so the
// target is either the old file or the complete new one. An existing target keeps its permissions.
void ReplaceFile(const std::filesystem::path &path, ByteView bytes);

} // namespace kelmo::imaging
