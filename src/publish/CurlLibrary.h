#pragma once

#include <QString>

#include <curl/curl.h>

// The libcurl functions the FTP client calls, taken from the library at the first connect rather
// than at the program's start: libcurl and the libraries it needs (TLS, Kerberos, LDAP and more)
// would otherwise be mapped by every run, and cost a short run of kelmo-cli more than its own work.
namespace kelmo {

struct CurlFunctions {
    CURLcode (*easySetopt)(CURL *handle, CURLoption option, ...);
    CURL *(*easyInit)();
    CURLcode (*easyPerform)(CURL *handle);
    void (*easyCleanup)(CURL *handle);
    const char *(*easyStrerror)(CURLcode code);
    curl_slist *(*slistAppend)(curl_slist *list, const char *text);
    void (*slistFreeAll)(curl_slist *list);
    // Transfers run through a multi handle: see FtpClient::perform.
    CURLM *(*multiInit)();
    CURLMcode (*multiCleanup)(CURLM *multi);
    CURLMcode (*multiAddHandle)(CURLM *multi, CURL *handle);
    CURLMcode (*multiRemoveHandle)(CURLM *multi, CURL *handle);
    CURLMcode (*multiPerform)(CURLM *multi, int *running);
    CURLMcode (*multiPoll)(CURLM *multi, curl_waitfd *extra, unsigned count, int timeoutMs, int *ready);
    CURLMcode (*multiFdset)(CURLM *multi, fd_set *read, fd_set *write, fd_set *error, int *maxFd);
    CURLMsg *(*multiInfoRead)(CURLM *multi, int *left);
};

// The functions, with the library's global set-up done once; nullptr when libcurl cannot be
// loaded, and error (when given) then says why.
const CurlFunctions *LoadCurl(QString *error = nullptr);

}
