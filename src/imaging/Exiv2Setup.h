#pragma once

namespace kelmo::imaging {

// Exiv2's one-time set-up; every use of Exiv2 calls it first, from any thread.
void PrepareExiv2();

}  // namespace kelmo::imaging
