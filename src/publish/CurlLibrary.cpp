/*
 * Loads libcurl at run time and fills a table of its function pointers, which the rest of the
 * program reaches through LoadCurl. The table is built by the constructor of a function-local
 * static. So the library is opened, every needed symbol is looked up and curl_global_init runs
 * once. The outcome, the table or a message, is returned unchanged to every later caller.
 */
#include "publish/CurlLibrary.h"

#include <QLibrary>

namespace kelmo {

namespace {

template <typename Function> bool resolve(QLibrary &library, const char *name, Function &slot)
{
    // Converts the exported symbol's address to the slot's own pointer type; the slot is nullptr,
    // and the call returns false, when the symbol is missing.
    slot = reinterpret_cast<Function>(library.resolve(name));
    return slot != nullptr;
}

struct LoadedCurl {
    CurlFunctions functions{};
    QString error;
    bool ok = false;

    LoadedCurl()
    {
        // The versioned name first (libcurl.so.4), then whatever the system calls it; never unloaded.
        QLibrary library(QStringLiteral("curl"), 4);
        if (!library.load()) {
            library.setFileName(QStringLiteral("curl"));
            if (!library.load()) {
                error = QStringLiteral("libcurl cannot be loaded: ") + library.errorString();
                return;
            }
        }
        CURLcode (*globalInit)(long flags) = nullptr;
        CurlFunctions &f = functions;
        // The && chain stops at the first missing symbol and leaves the later slots nullptr; ok is
        // then false, so a partly filled table is never handed out.
        ok = resolve(library, "curl_global_init", globalInit) && resolve(library, "curl_easy_setopt", f.easySetopt) &&
            resolve(library, "curl_easy_init", f.easyInit) && resolve(library, "curl_easy_perform", f.easyPerform) &&
            resolve(library, "curl_easy_cleanup", f.easyCleanup) && resolve(library, "curl_easy_strerror", f.easyStrerror) &&
            resolve(library, "curl_slist_append", f.slistAppend) && resolve(library, "curl_slist_free_all", f.slistFreeAll) &&
            resolve(library, "curl_multi_init", f.multiInit) && resolve(library, "curl_multi_cleanup", f.multiCleanup) &&
            resolve(library, "curl_multi_add_handle", f.multiAddHandle) &&
            resolve(library, "curl_multi_remove_handle", f.multiRemoveHandle) &&
            resolve(library, "curl_multi_perform", f.multiPerform) && resolve(library, "curl_multi_poll", f.multiPoll) &&
            resolve(library, "curl_multi_fdset", f.multiFdset) && resolve(library, "curl_multi_info_read", f.multiInfoRead);
        if (!ok) {
            error = QStringLiteral("libcurl lacks a function Kelmo needs: ") + library.errorString();
            return;
        }
        // Global set-up runs only after every symbol resolved, and its failure turns ok back to
        // false.
        if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            ok = false;
            error = QStringLiteral("libcurl could not be set up");
        }
    }
};

}

const CurlFunctions *LoadCurl(QString *error)
{
    // Loaded once, on whichever thread asks first, and kept to the end of the program.
    static const LoadedCurl loaded;
    // A failed load is not retried: each later call gets the same message and nullptr.
    if (!loaded.ok && error)
        *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}

}
