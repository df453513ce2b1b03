// The delivery of a form submission: one HTTP/1.0 request over POCO, plain
// or through TLS, directly or through an HTTP proxy. Built as a module of
// its own (libqvt_submit.so) that the library opens on the first
// submission; its one exported function takes and gives plain data.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <typeinfo>
#include <utility>
#include <vector>

#include <Poco/Exception.h>
#include <Poco/Net/Context.h>
#include <Poco/Net/HTMLForm.h>
#include <Poco/Net/HTTPClientSession.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/NetSSL.h>
#include <Poco/Net/SSLException.h>
#include <Poco/Timespan.h>
#include <Poco/URI.h>

#include "pdl/submit/SubmitModule.h"

namespace Talvorennick {
namespace PDL {
namespace Submit {

namespace {

enum class Format { FDF = QVT_SUBMIT_FDF, HTML = QVT_SUBMIT_HTML, XFDF = QVT_SUBMIT_XFDF, PDF = QVT_SUBMIT_PDF };
enum class Method { POST = QVT_SUBMIT_POST, GET = QVT_SUBMIT_GET };
// Name and value, UTF-8.
typedef std::vector<std::pair<std::string, std::string> > Pairs;

// The limits of reading a response: what the server sends beyond them is
// left unread.
const std::size_t kMaxSubmitResponseBytes = 16u << 20;
const std::chrono::seconds kMaxSubmitTime(60);

const char* const kCiphers = "ALL:!ADH:!aNULL:!LOW:!EXP:!MD5:@STRENGTH";
const std::size_t kReadPiece = 8192;

// Counts one use of the process-wide TLS start-up for the call.
class SSLScope {
public:
    SSLScope() { Poco::Net::initializeSSL(); }
    ~SSLScope() { Poco::Net::uninitializeSSL(); }
    SSLScope(const SSLScope&) = delete;
    SSLScope& operator=(const SSLScope&) = delete;
};

bool HasControl(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const unsigned char byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

// A refusal or a failed answer of the delivery itself.
struct Failure {
    explicit Failure(int status, int httpStatus = 0, std::string reason = std::string())
        : Status(status), HTTPStatus(httpStatus), Reason(std::move(reason))
    {
    }
    int Status;
    int HTTPStatus;
    std::string Reason;
};

// The request target: the path still percent-encoded ("/" when empty) and
// the query as written in the URL; the fragment is never sent.
std::string Target(const Poco::URI& uri)
{
    std::string target;
    Poco::URI::encode(uri.getPath(), "?#", target);
    if (target.empty())
        target = "/";
    if (!uri.getRawQuery().empty())
        target += "?" + uri.getRawQuery();
    return target;
}

// Reads the response body to its end, the byte limit or the time limit of
// the whole call, whichever comes first, and drops it. Each read waits no
// longer than the time left.
void Discard(Poco::Net::HTTPClientSession& session, std::istream& body, std::chrono::steady_clock::time_point start)
{
    char piece[kReadPiece];
    std::size_t total = 0;
    while (body && total < kMaxSubmitResponseBytes) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            kMaxSubmitTime - (std::chrono::steady_clock::now() - start));
        if (left.count() <= 0)
            break;
        session.socket().setReceiveTimeout(Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(left.count())));
        try {
            body.read(piece, sizeof piece);
        } catch (const Poco::TimeoutException&) {
            break;
        }
        total += static_cast<std::size_t>(body.gcount());
    }
}

void Exchange(Poco::Net::HTTPClientSession& session, const Format format, const Method method,
              const Poco::URI& uri, const std::string& data, const Pairs& pairs)
{
    const auto start = std::chrono::steady_clock::now();
    session.setTimeout(Poco::Timespan(static_cast<long>(kMaxSubmitTime.count()), 0));
    const std::string target = Target(uri);
    if (format == Format::HTML && method != Method::POST) {
        Poco::Net::HTMLForm form(Poco::Net::HTMLForm::ENCODING_URL);
        for (const auto& pair : pairs)
            form.add(pair.first, pair.second);
        std::ostringstream encoded;
        form.write(encoded);
        std::string full = target;
        if (!encoded.str().empty())
            full += (uri.getRawQuery().empty() ? "?" : "&") + encoded.str();
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, full);
        session.sendRequest(request);
    } else if (format == Format::HTML) {
        if (pairs.empty())
            throw Failure(QVT_SUBMIT_WRONG_PARAM);
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_POST, target);
        Poco::Net::HTMLForm form(Poco::Net::HTMLForm::ENCODING_MULTIPART);
        for (const auto& pair : pairs)
            form.add(pair.first, pair.second);
        form.prepareSubmit(request, 0);
        form.write(session.sendRequest(request));
    } else {
        if (data.empty())
            throw Failure(QVT_SUBMIT_WRONG_PARAM);
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_POST, target);
        switch (format) {
        case Format::FDF:
            request.setContentType("application/vnd.fdf");
            break;
        case Format::XFDF:
            request.setContentType("application/vnd.adobe.xfdf");
            break;
        case Format::PDF:
            request.setContentType("application/pdf");
            break;
        default:
            break;
        }
        request.setContentLength(static_cast<std::streamsize>(data.size()));
        session.sendRequest(request).write(data.data(), static_cast<std::streamsize>(data.size()));
    }

    Poco::Net::HTTPResponse response;
    std::istream& body = session.receiveResponse(response);
    const int status = static_cast<int>(response.getStatus());
    if (status < 200 || status > 399)
        throw Failure(QVT_SUBMIT_HTTP_STATUS, status, response.getReason());
    Discard(session, body, start);
}

// Copies `text` into `out` (NUL-terminated), cut before a character that
// would not fit whole.
template <std::size_t N>
void Copy(const std::string& text, char (&out)[N])
{
    std::size_t size = std::min(text.size(), N - 1);
    if (size < text.size()) {
        while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80)
            --size;
    }
    std::memcpy(out, text.data(), size);
    out[size] = '\0';
}

// A standard exception as plain data: its type, what() and, for a system
// error, its code.
int Report(const std::exception& e, QVTSubmitResult& result)
{
    // GCC marks the names of types local to a file with a leading '*'.
    const char* type = typeid(e).name();
    Copy(type + (*type == '*' ? 1 : 0), result.type);
    const std::error_code* code = nullptr;
    if (typeid(e) == typeid(std::system_error))
        code = &static_cast<const std::system_error&>(e).code();
    else if (typeid(e) == typeid(std::future_error))
        code = &static_cast<const std::future_error&>(e).code();
    if (code)
        Copy(std::to_string(code->value()) + ": " + code->message(), result.text[0]);
    Copy(e.what(), result.text[1]);
    return QVT_SUBMIT_EXCEPTION;
}

int Send(const Format format, const Method method, const std::string& text, const std::string& data,
         const Pairs& pairs, const std::string& proxyHost, const std::uint16_t proxyPort,
         const std::string& rootCertificates, QVTSubmitResult& result)
{
    try {
        // A control character would split the request line or add a header.
        if (HasControl(text))
            throw Failure(QVT_SUBMIT_WRONG_PARAM);
        const Poco::URI uri(text);
        if (HasControl(uri.getPath()) || HasControl(uri.getQuery()) || HasControl(uri.getHost()))
            throw Failure(QVT_SUBMIT_WRONG_PARAM);
        if (!proxyHost.empty() && proxyPort == 0)
            throw Failure(QVT_SUBMIT_WRONG_PARAM);
        std::string scheme = uri.getScheme();
        std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Declared in this order so that the session goes before the TLS
        // start-up count.
        std::unique_ptr<SSLScope> ssl;
        std::unique_ptr<Poco::Net::HTTPClientSession> session;
        if (scheme == "http") {
            session.reset(new Poco::Net::HTTPClientSession(uri.getHost(), uri.getPort()));
        } else if (scheme == "https") {
            ssl.reset(new SSLScope());
            const Poco::Net::Context::Ptr context(
                new Poco::Net::Context(Poco::Net::Context::CLIENT_USE, rootCertificates,
                                       Poco::Net::Context::VERIFY_RELAXED, 9, true, kCiphers));
            session.reset(new Poco::Net::HTTPSClientSession(uri.getHost(), uri.getPort(), context));
        } else {
            throw Failure(QVT_SUBMIT_UNSUPPORTED_SCHEME);
        }
        if (!proxyHost.empty())
            session->setProxy(proxyHost, proxyPort);
        Exchange(*session, format, method, uri, data, pairs);
        return QVT_SUBMIT_OK;
    } catch (const Failure& failure) {
        result.httpStatus = failure.HTTPStatus;
        Copy(failure.Reason, result.text[0]);
        return failure.Status;
    } catch (const Poco::Net::SSLException& e) {
        Copy(e.what(), result.text[0]);
        Copy(e.message(), result.text[1]);
        return QVT_SUBMIT_TLS;
    } catch (const std::exception& e) {
        return Report(e, result);
    } catch (...) {
        return QVT_SUBMIT_EXCEPTION;
    }
}

std::string String(const QVTSubmitText& text) { return text.size ? std::string(text.bytes, text.size) : std::string(); }

} // namespace

} // namespace Submit
} // namespace PDL
} // namespace Talvorennick

extern "C" __attribute__((visibility("default"))) int QVTSubmitSend(const QVTSubmitRequest* request,
                                                                    QVTSubmitResult* result)
{
    namespace Submit = Talvorennick::PDL::Submit;
    if (!result)
        return QVT_SUBMIT_WRONG_PARAM;
    *result = QVTSubmitResult();
    if (!request || request->version != QVT_SUBMIT_VERSION)
        return result->status = QVT_SUBMIT_WRONG_PARAM;
    try {
        Submit::Pairs pairs;
        pairs.reserve(request->pairCount);
        for (std::size_t i = 0; i < request->pairCount; ++i)
            pairs.emplace_back(Submit::String(request->pairs[i].name), Submit::String(request->pairs[i].value));
        result->status = Submit::Send(static_cast<Submit::Format>(request->format),
                                      static_cast<Submit::Method>(request->method), Submit::String(request->url),
                                      Submit::String(request->data), pairs, Submit::String(request->proxyHost),
                                      request->proxyPort, Submit::String(request->caFile), *result);
    } catch (const std::exception& e) {
        result->status = Submit::Report(e, *result);
    }
    return result->status;
}
