#pragma once

// Names and the version that appear in captions, file names and generated pages.
namespace kelmo {
inline constexpr const char *kProgramName = "Kelmo";
inline constexpr const char *kVersion = "3.4";
inline constexpr const char *kMakerName = "Tarvel";
inline constexpr const char *kNone = "[none]";
}
