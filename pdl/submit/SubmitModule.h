#pragma once
/* The boundary between the library and its form-submission module
 * (libqvt_submit.so), which holds the HTTP and HTTPS delivery and the POCO
 * libraries it needs. The library opens the module on the first submission,
 * so that a program that never submits loads none of them. Plain C data
 * only: nothing but these structures and the status crosses, never an
 * exception. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever a structure below changes. */
#define QVT_SUBMIT_VERSION 2u
/* The module's file name and its one entry point. */
#define QVT_SUBMIT_MODULE_NAME "libqvt_submit.so"
#define QVT_SUBMIT_ENTRY_NAME "QVTSubmitSend"

/* Formats and methods as the submit-form action numbers them. */
enum { QVT_SUBMIT_FDF = 0, QVT_SUBMIT_HTML = 1, QVT_SUBMIT_XFDF = 2, QVT_SUBMIT_PDF = 3 };
enum { QVT_SUBMIT_POST = 0, QVT_SUBMIT_GET = 1 };

/* UTF-8 text that may hold any byte, NUL included. */
typedef struct QVTSubmitText {
    const char* bytes;
    size_t size;
} QVTSubmitText;

typedef struct QVTSubmitPair {
    QVTSubmitText name;
    QVTSubmitText value;
} QVTSubmitPair;

typedef struct QVTSubmitRequest {
    unsigned version; /* QVT_SUBMIT_VERSION */
    int format;
    int method;
    QVTSubmitText url;
    QVTSubmitText data;
    const QVTSubmitPair* pairs;
    size_t pairCount;
    QVTSubmitText proxyHost; /* empty for none */
    uint16_t proxyPort;
    QVTSubmitText caFile; /* the CA file to trust besides the system's; empty for none */
    /* The time of the whole exchange, redirects included, in milliseconds;
     * 0 for the module's own limit of 60 seconds. At most a day. */
    uint64_t timeLimitMs;
} QVTSubmitRequest;

/* Outcomes of a delivery. */
enum {
    QVT_SUBMIT_OK = 0,
    /* A URL holding control characters, no pairs for an HTML POST, no
     * data otherwise, a proxy port 0, or a request of another version. */
    QVT_SUBMIT_WRONG_PARAM = 1,
    /* A scheme other than http and https. */
    QVT_SUBMIT_UNSUPPORTED_SCHEME = 2,
    /* An answer outside 200 to 299 once the redirects are followed (a
     * redirect that cannot be followed, or another 3xx answer): httpStatus,
     * and the reason in text[0]. */
    QVT_SUBMIT_HTTP_STATUS = 3,
    /* A TLS failure: the exception's what() in text[0], its message in text[1]. */
    QVT_SUBMIT_TLS = 4,
    /* Any other failure: the exception's mangled type name in `type`, for a
     * system error its "value: message" in text[0], its what() in text[1]. */
    QVT_SUBMIT_EXCEPTION = 5
};

#define QVT_SUBMIT_TEXT_SIZE 1024

typedef struct QVTSubmitResult {
    int status;
    int httpStatus;
    /* NUL-terminated; cut at a character boundary when longer. */
    char type[256];
    char text[2][QVT_SUBMIT_TEXT_SIZE];
} QVTSubmitResult;

/* Delivers the request and fills `result`; returns result->status. */
typedef int (*QVTSubmitSendFunction)(const QVTSubmitRequest* request, QVTSubmitResult* result);

#ifdef __cplusplus
}
#endif
