#pragma once

#include "site/SiteDriver.h"
#include "site/ThumbnailSizes.h"

#include <optional>

namespace kelmo {

class CleanupGuard;
class ProgramSession;

// Which pages of the session's project to write, and what the picture run before them knows.
struct PageWriting {
    enum class Pages { Stylesheet, Html, All };
    Pages pages = Pages::All;
    // The guard of the pictures made just before, so that both protect the same files.
    const CleanupGuard *guard = nullptr;
    // The thumbnails' sizes as the pictures made just before left them; else they are measured.
    std::optional<ThumbnailSizes> thumbnails;
};

// The one place the session's project's pages are written from.
SiteResult WritePages(ProgramSession &session, const PageWriting &writing = {});

}
