// The delivery of a form submission: one HTTP/1.0 request over POCO, plain
// or through TLS, directly or through an HTTP proxy.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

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

#include "CEL/Error.h"
#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/FormSubmission.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

typedef SubmitFormAction::Format Format;
typedef SubmitFormAction::HTMLSubmitMethod Method;

// The CA file a deployment may add to the resource folder.
const wchar_t* const kRootCertificates = L"rootcert.pem";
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

// The CA file of the resource folder, or "" when there is none.
std::string RootCertificates()
{
    try {
        return CEL::ToU8Sys(COS::GetResourceFullPath(kRootCertificates, false));
    } catch (const CEL::Errors&) {
        return std::string();
    }
}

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
             const Poco::URI& uri, const std::string& data, const SubmitFormAction::Pairs& pairs,
             Clock::time_point deadline, Poco::Net::HTTPResponse& response)
{
    session.setTimeout(Left(deadline));
    const std::string target = Target(uri);
    if (format == Format::HTML && method != Method::POST) {
        Poco::Net::HTMLForm form(Poco::Net::HTMLForm::ENCODING_URL);
        for (const auto& pair : pairs)
            form.add(CEL::ToU8Sys(pair.first), CEL::ToU8Sys(pair.second));
        std::ostringstream encoded;
        form.write(encoded);
        std::string full = target;
        if (!encoded.str().empty())
            full += (uri.getRawQuery().empty() ? "?" : "&") + encoded.str();
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, full);
        session.sendRequest(request);
    } else if (format == Format::HTML) {
        if (pairs.empty())
            PDL_THROW(ERR_WRONG_PARAM);
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_POST, target);
        Poco::Net::HTMLForm form(Poco::Net::HTMLForm::ENCODING_MULTIPART);
        for (const auto& pair : pairs)
            form.add(CEL::ToU8Sys(pair.first), CEL::ToU8Sys(pair.second));
        form.prepareSubmit(request, 0);
        form.write(session.sendRequest(request));
    } else {
        if (data.empty())
            PDL_THROW(ERR_WRONG_PARAM);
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
        PDL_THROW(ERR_UNKNOWN, status, response.getReason());
    Discard(session, response, body, deadline);
    return status;
}

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string LowerScheme(const Poco::URI& uri)
{
    std::string scheme = uri.getScheme();
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

} // namespace

void Send(const SubmitFormAction::Format format, const SubmitFormAction::HTMLSubmitMethod method,
          const std::wstring& url, const std::string& data, const SubmitFormAction::Pairs& pairs,
          const std::wstring& proxyHost, const std::uint16_t proxyPort, const Clock::duration limit)
{
    if (url.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    try {
        const std::string text = CEL::ToU8Sys(url);
        // A control character would split the request line or add a header.
        if (HasControl(text))
            PDL_THROW(ERR_WRONG_PARAM);
        const Poco::URI uri(text);
        if (HasControl(uri.getPath()) || HasControl(uri.getQuery()) || HasControl(uri.getHost()))
            PDL_THROW(ERR_WRONG_PARAM);
        if (!proxyHost.empty() && proxyPort == 0)
            PDL_THROW(ERR_WRONG_PARAM);
        if (LowerScheme(uri) != "http" && LowerScheme(uri) != "https")
            PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION, url);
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
        const SubmitFormAction::Pairs none;
        const SubmitFormAction::Pairs* sentPairs = &pairs;
        for (int redirects = 0;; ++redirects) {
            std::unique_ptr<Poco::Net::HTTPClientSession> session;
            if (LowerScheme(current) == "http") {
                session.reset(new WatchedSession<Poco::Net::HTTPClientSession>(watch, current.getHost(),
                                                                               current.getPort()));
            } else {
                if (!ssl)
                    ssl.reset(new SSLScope());
                const Poco::Net::Context::Ptr context(
                    new Poco::Net::Context(Poco::Net::Context::CLIENT_USE, RootCertificates(),
                                           Poco::Net::Context::VERIFY_RELAXED, 9, true, kCiphers));
                session.reset(new WatchedSession<Poco::Net::HTTPSClientSession>(watch, current.getHost(),
                                                                                current.getPort(), context));
            }
            if (!proxyHost.empty())
                session->setProxy(CEL::ToU8Sys(proxyHost), proxyPort);
            Poco::Net::HTTPResponse response;
            int status = 0;
            try {
                status = Exchange(*session, sentFormat, sentMethod, current, data, *sentPairs, deadline, response);
            } catch (const CEL::Errors&) {
                throw;
            } catch (const std::exception&) {
                if (watch.Expired())
                    throw Poco::TimeoutException("the form submission took longer than its time limit");
                throw;
            }
            // An answer cut off by the deadline may look complete.
            if (watch.Expired())
                throw Poco::TimeoutException("the form submission took longer than its time limit");
            if (status < 300)
                return;
            // A redirect delivered nothing yet: it is followed to http or
            // https, a few times; any other answer of the 3xx range fails.
            const std::string location = response.get("Location", std::string());
            if (!IsRedirect(status) || location.empty() || redirects == kMaxRedirects || HasControl(location))
                PDL_THROW(ERR_UNKNOWN, status, response.getReason());
            const Poco::URI next(current, location);
            if ((LowerScheme(next) != "http" && LowerScheme(next) != "https") || HasControl(next.getHost()))
                PDL_THROW(ERR_UNKNOWN, status, response.getReason());
            if (status == 303) {
                sentFormat = Format::HTML;
                sentMethod = Method::GET;
                sentPairs = &none;
            }
            current = next;
            session.reset();
        }
    } catch (const CEL::Errors&) {
        throw;
    } catch (const Poco::Net::SSLException& e) {
        PDL_THROW(ERR_UNKNOWN, std::string(e.what()), e.message());
    } catch (const std::exception& e) {
        throw CEL::Errors(CEL::CPPErrorInfo(e), __PRETTY_FUNCTION__, __LINE__);
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
