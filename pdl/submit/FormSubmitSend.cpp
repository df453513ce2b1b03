// The delivery of a form submission: one HTTP/1.0 request over POCO, plain
// or through TLS, directly or through an HTTP proxy. Built as a module of
// its own (libqvt_submit.so) that the library opens on the first
// submission; its one exported function takes and gives plain data.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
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
#include <Poco/Net/NetException.h>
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

// The limits of a submission: bytes of the response read (what the server
// sends beyond them is left unread), and the time of the whole exchange
// when the request gives none; a time given is held to a day at most.
const std::size_t kMaxSubmitResponseBytes = 16u << 20;
const std::chrono::seconds kMaxSubmitTime(60);
const std::chrono::hours kLongestSubmitTime(24);

const char* const kCiphers = "ALL:!ADH:!aNULL:!LOW:!EXP:!MD5:@STRENGTH";
const std::size_t kReadPiece = 8192;
// Redirects followed for one submission.
const int kMaxRedirects = 5;

typedef std::chrono::steady_clock Clock;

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

// Ends a blocked exchange once the deadline of the whole call has passed: a
// server may send its answer a byte at a time, which no time-out of a single
// read notices. The watch shuts the connection down through a duplicate of
// its socket, so the thread of the exchange wakes with a failure and the
// socket itself stays the session's to close.
class Watch {
public:
    explicit Watch(Clock::time_point deadline) : m_Thread([this, deadline] { Run(deadline); }) {}
    ~Watch()
    {
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Done = true;
        }
        m_Wake.notify_all();
        m_Thread.join();
        if (m_Socket >= 0)
            ::close(m_Socket);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // The connection to end at the deadline, from the session's socket.
    void Adopt(int socket)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Socket >= 0)
            ::close(m_Socket);
        m_Socket = socket >= 0 ? ::dup(socket) : -1;
        if (m_Expired && m_Socket >= 0)
            ::shutdown(m_Socket, SHUT_RDWR);
    }
    bool Expired() const { return m_Expired; }

private:
    void Run(Clock::time_point deadline)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        if (m_Wake.wait_until(lock, deadline, [this] { return m_Done; }))
            return;
        m_Expired = true;
        if (m_Socket >= 0)
            ::shutdown(m_Socket, SHUT_RDWR);
    }

    std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_Done = false;
    std::atomic<bool> m_Expired{false};
    int m_Socket = -1;
    std::thread m_Thread;
};

// A session that hands its connection to the watch as soon as it stands.
template <class Base>
class WatchedSession : public Base {
public:
    template <class... Args>
    explicit WatchedSession(Watch& watch, Args&&... args) : Base(std::forward<Args>(args)...), m_Watch(watch)
    {
    }

protected:
    void connect(const Poco::Net::SocketAddress& address) override
    {
        Base::connect(address);
        m_Watch.Adopt(this->socket().impl()->sockfd());
    }

private:
    Watch& m_Watch;
};

// The time left until the deadline, as the time-out of the next step.
Poco::Timespan Left(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0)
        throw Poco::TimeoutException("the form submission took longer than its time limit");
    return Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(left.count()));
}

// Reads the response body to its end or the byte limit and drops it. A body
// that ends before its Content-Length fails. Each read waits no longer than
// the time left.
void Discard(Poco::Net::HTTPClientSession& session, const Poco::Net::HTTPResponse& response, std::istream& body,
             Clock::time_point deadline)
{
    char piece[kReadPiece];
    std::size_t total = 0;
    while (body && total < kMaxSubmitResponseBytes) {
        session.socket().setReceiveTimeout(Left(deadline));
        body.read(piece, sizeof piece);
        total += static_cast<std::size_t>(body.gcount());
    }
    if (total < kMaxSubmitResponseBytes && response.hasContentLength() &&
        static_cast<std::uint64_t>(response.getContentLength64()) > total)
        throw Poco::Net::MessageException("the answer ended before its Content-Length");
}

// Sends the request and reads the answer; the status of the answer.
int Exchange(Poco::Net::HTTPClientSession& session, const Format format, const Method method,
             const Poco::URI& uri, const std::string& data, const Pairs& pairs, Clock::time_point deadline,
             Poco::Net::HTTPResponse& response)
{
    session.setTimeout(Left(deadline));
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

    session.socket().setReceiveTimeout(Left(deadline));
    std::istream& body = session.receiveResponse(response);
    const int status = static_cast<int>(response.getStatus());
    if (status < 200 || status > 399)
        throw Failure(QVT_SUBMIT_HTTP_STATUS, status, response.getReason());
    Discard(session, response, body, deadline);
    return status;
}

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string LowerScheme(const Poco::URI& uri) { return Lower(uri.getScheme()); }

// Whether a redirect from `from` to `to` may carry the data again: to the
// same scheme, host and port, or from http to https of the same host. Any
// other target would hand the data to another server, or send what went
// encrypted in the clear.
bool SameOrigin(const Poco::URI& from, const Poco::URI& to)
{
    if (Lower(from.getHost()) != Lower(to.getHost()))
        return false;
    if (LowerScheme(from) == LowerScheme(to))
        return from.getPort() == to.getPort();
    return LowerScheme(from) == "http" && LowerScheme(to) == "https";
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
         const std::string& rootCertificates, const Clock::duration limit, QVTSubmitResult& result)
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
        if (LowerScheme(uri) != "http" && LowerScheme(uri) != "https")
            throw Failure(QVT_SUBMIT_UNSUPPORTED_SCHEME);
        // One deadline for the whole call: connections, requests, answers
        // and the redirects between them.
        const Clock::time_point deadline = Clock::now() + limit;
        // Declared in this order so that the sessions go before the TLS
        // start-up count.
        std::unique_ptr<SSLScope> ssl;
        Watch watch(deadline);
        Poco::URI current = uri;
        // After a 303 the data was delivered and the answer is fetched.
        Format sentFormat = format;
        Method sentMethod = method;
        const Pairs none;
        const Pairs* sentPairs = &pairs;
        for (int redirects = 0;; ++redirects) {
            std::unique_ptr<Poco::Net::HTTPClientSession> session;
            if (LowerScheme(current) == "http") {
                session.reset(new WatchedSession<Poco::Net::HTTPClientSession>(watch, current.getHost(),
                                                                               current.getPort()));
            } else {
                if (!ssl)
                    ssl.reset(new SSLScope());
                // Strict: the server's name is checked against its
                // certificate for every host, the loopback names too.
                const Poco::Net::Context::Ptr context(
                    new Poco::Net::Context(Poco::Net::Context::CLIENT_USE, rootCertificates,
                                           Poco::Net::Context::VERIFY_STRICT, 9, true, kCiphers));
                session.reset(new WatchedSession<Poco::Net::HTTPSClientSession>(watch, current.getHost(),
                                                                                current.getPort(), context));
            }
            if (!proxyHost.empty()) {
                // No credentials are given: no Proxy-Authorization header,
                // where POCO would send Basic with empty ones.
                Poco::Net::HTTPClientSession::ProxyConfig proxy;
                proxy.host = proxyHost;
                proxy.port = proxyPort;
                proxy.authMethod = Poco::Net::HTTPClientSession::PROXY_AUTH_NONE;
                session->setProxyConfig(proxy);
            }
            Poco::Net::HTTPResponse response;
            int status = 0;
            try {
                status = Exchange(*session, sentFormat, sentMethod, current, data, *sentPairs, deadline, response);
            } catch (const std::exception&) {
                if (watch.Expired())
                    throw Poco::TimeoutException("the form submission took longer than its time limit");
                throw;
            }
            // An answer cut off by the deadline may look complete.
            if (watch.Expired())
                throw Poco::TimeoutException("the form submission took longer than its time limit");
            if (status < 300)
                return QVT_SUBMIT_OK;
            // A redirect delivered nothing yet: it is followed within its
            // origin, a few times; any other answer of the 3xx range fails.
            const std::string location = response.get("Location", std::string());
            if (!IsRedirect(status) || location.empty() || redirects == kMaxRedirects || HasControl(location))
                throw Failure(QVT_SUBMIT_HTTP_STATUS, status, response.getReason());
            const Poco::URI next(current, location);
            if ((LowerScheme(next) != "http" && LowerScheme(next) != "https") || HasControl(next.getHost()) ||
                !SameOrigin(current, next))
                throw Failure(QVT_SUBMIT_HTTP_STATUS, status, response.getReason());
            if (status == 303) {
                sentFormat = Format::HTML;
                sentMethod = Method::GET;
                sentPairs = &none;
            }
            current = next;
            session.reset();
        }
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
        // No time given: the module's own limit.
        const std::uint64_t longest =
            static_cast<std::uint64_t>(std::chrono::milliseconds(Submit::kLongestSubmitTime).count());
        const std::chrono::milliseconds limit =
            request->timeLimitMs == 0
                ? std::chrono::milliseconds(Submit::kMaxSubmitTime)
                : std::chrono::milliseconds(static_cast<std::int64_t>(std::min(request->timeLimitMs, longest)));
        Submit::Pairs pairs;
        pairs.reserve(request->pairCount);
        for (std::size_t i = 0; i < request->pairCount; ++i)
            pairs.emplace_back(Submit::String(request->pairs[i].name), Submit::String(request->pairs[i].value));
        result->status = Submit::Send(static_cast<Submit::Format>(request->format),
                                      static_cast<Submit::Method>(request->method), Submit::String(request->url),
                                      Submit::String(request->data), pairs, Submit::String(request->proxyHost),
                                      request->proxyPort, Submit::String(request->caFile), limit, *result);
    } catch (const std::exception& e) {
        result->status = Submit::Report(e, *result);
    }
    return result->status;
}
