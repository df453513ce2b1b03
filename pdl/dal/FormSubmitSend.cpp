// The delivery of a form submission: one HTTP/1.0 request over POCO, plain
// or through TLS, directly or through an HTTP proxy.
#include <algorithm>
#include <chrono>
#include <memory>
#include <sstream>
#include <string>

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
              const Poco::URI& uri, const std::string& data, const SubmitFormAction::Pairs& pairs)
{
    const auto start = std::chrono::steady_clock::now();
    session.setTimeout(Poco::Timespan(static_cast<long>(kMaxSubmitTime.count()), 0));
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

    Poco::Net::HTTPResponse response;
    std::istream& body = session.receiveResponse(response);
    const int status = static_cast<int>(response.getStatus());
    if (status < 200 || status > 399)
        PDL_THROW(ERR_UNKNOWN, status, response.getReason());
    Discard(session, body, start);
}

} // namespace

void Send(const SubmitFormAction::Format format, const SubmitFormAction::HTMLSubmitMethod method,
          const std::wstring& url, const std::string& data, const SubmitFormAction::Pairs& pairs,
          const std::wstring& proxyHost, const std::uint16_t proxyPort)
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
                new Poco::Net::Context(Poco::Net::Context::CLIENT_USE, RootCertificates(),
                                       Poco::Net::Context::VERIFY_RELAXED, 9, true, kCiphers));
            session.reset(new Poco::Net::HTTPSClientSession(uri.getHost(), uri.getPort(), context));
        } else {
            PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION, url);
        }
        if (!proxyHost.empty())
            session->setProxy(CEL::ToU8Sys(proxyHost), proxyPort);
        Exchange(*session, format, method, uri, data, pairs);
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
