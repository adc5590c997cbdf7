#include "publish/CurlLibrary.h"

#include <dlfcn.h>

namespace kelmo {

namespace {

template <typename Function> bool resolve(void *library, const char *name, Function &slot)
{
    slot = reinterpret_cast<Function>(dlsym(library, name));
    return slot != nullptr;
}

struct LoadedCurl {
    CurlFunctions functions{};
    QString error;
    bool ok = false;

    LoadedCurl()
    {
        void *library = nullptr;
        for (const char *name : {"libcurl.so.4", "libcurl.so"}) {
            if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL)))
                break;
        }
        if (!library) {
            error = QStringLiteral("libcurl cannot be loaded: ") + QString::fromLocal8Bit(dlerror());
            return;
        }
        CURLcode (*globalInit)(long flags) = nullptr;
        CurlFunctions &f = functions;
        ok = resolve(library, "curl_global_init", globalInit) && resolve(library, "curl_easy_setopt", f.easySetopt) &&
            resolve(library, "curl_easy_init", f.easyInit) && resolve(library, "curl_easy_perform", f.easyPerform) &&
            resolve(library, "curl_easy_cleanup", f.easyCleanup) && resolve(library, "curl_easy_strerror", f.easyStrerror) &&
            resolve(library, "curl_slist_append", f.slistAppend) && resolve(library, "curl_slist_free_all", f.slistFreeAll);
        if (!ok) {
            error = QStringLiteral("libcurl lacks a function Kelmo needs: ") + QString::fromLocal8Bit(dlerror());
            return;
        }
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
    if (!loaded.ok && error)
        *error = loaded.error;
    return loaded.ok ? &loaded.functions : nullptr;
}

}
