// Form submission: the value list, the HTML pairs and the XFDF text of the
// chosen fields, the checks before anything is sent, and the delivery to
// recorders listening on the loopback address only.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <Poco/Net/Context.h>
#include <Poco/Net/NetSSL.h>
#include <Poco/Net/SecureServerSocket.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>
#include <Poco/Net/StreamSocket.h>

#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/adp/Strings.h"
#include "pdl/adp/Values.h"
#include "pdl/adp/actions/Dictionary_Action.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/forms/Dictionary_InteractiveForm_Field.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/actions/Action.h"
#include "pdl/dal/forms/FormActionSupport.h"
#include "pdl/dal/forms/FormField.h"
#include "pdl/dal/forms/FormSubmission.h"
#include "pdl/dal/forms/SubmitFormAction.h"
#include "pdl/dal/forms/Text.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace QVT_UNITY_ID {
namespace {

// Submits a small PDF form to local servers and checks the bytes that arrive, and checks the value
// list, the XFDF text and the file URIs without any network. A test first starts a Recorder, whose
// own thread accepts, stores and answers requests, then puts the recorder's port into the URL and
// calls Execute on an action or Send directly. Because a request is stored before it is answered,
// the test can look at it as soon as the call returns. The fixture opens a newly written document
// for each test, and tests that change it load another. The https tests also create certificates
// with openssl and swap the trusted CA file in the fixture's resource folder between calls.
typedef SubmitFormAction::Format Format;
typedef SubmitFormAction::HTMLSubmitMethod Method;
typedef ADP::Dictionary_InteractiveForm_Field FieldDict;

// What a recorder does with each connection.
// RedirectFirst redirects the first connection and answers OK to the others.
enum class Answer { OK, Error500, Stream100MB, BadGateway, Drip, ShortBody, Redirect, RedirectFirst, NotModified };

// A server on 127.0.0.1 and a port of the system's choice that takes at
// most `limit` connections, each within a few seconds, records the bytes of
// each request (head and Content-Length body) and answers. TLS when given a
// server context.
class Recorder {
public:
    explicit Recorder(Answer answer, Poco::Net::Context::Ptr tls = nullptr, int limit = 1)
        : m_Answer(answer), m_Limit(limit)
    {
        // Port 0 lets the system pick a free port, which Port() reads back from the bound socket.
        // The socket already listens when the constructor returns, so a client may connect before
        // the thread has reached its first accept.
        const Poco::Net::SocketAddress address("127.0.0.1", 0);
        if (tls)
            m_Socket.reset(new Poco::Net::SecureServerSocket(address, 8, tls));
        else
            m_Socket.reset(new Poco::Net::ServerSocket(address, 8));
        // The thread starts in the constructor body, when every member has been built. Started
        // from the initializer list it could touch m_Stop, m_Lock or m_Requests too early, as
        // these are declared after m_Thread.
        m_Thread = std::thread([this] { Run(); });
    }
    // Sets the flag and waits for the thread; destroying a std::thread that is still joinable
    // would terminate the program. An idle recorder notices the flag within one poll of 100 ms,
    // while a connection being served is brought to its end first.
    ~Recorder()
    {
        m_Stop = true;
        m_Thread.join();
    }
    std::uint16_t Port() const { return m_Socket->address().port(); }
    // Hands out a copy taken under the lock, since the thread may append another request while the
    // caller is still reading.
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Requests;
    }
    // The first request, or "" when none came.
    std::string First()
    {
        const std::vector<std::string> requests = Requests();
        return requests.empty() ? std::string() : requests.front();
    }
    // Counts the bytes of the Stream100MB body and nothing else, so it stays 0 for the other
    // answers. It is atomic because a test reads it while the thread may still be sending.
    std::size_t Sent() const { return m_Sent; }
    // Where Answer::Redirect sends the client.
    void SetLocation(const std::string& location)
    {
        // The thread is already running when the location is set, because a location often needs
        // the recorder's own port, known only after construction. Hence the lock, and the need to
        // call this before the client connects.
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Location = location;
    }

private:
    void Run()
    {
        // Ends the thread after 30 seconds even when no client ever comes. The time is looked at
        // between connections, not during one.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int taken = 0; taken < m_Limit && !m_Stop && std::chrono::steady_clock::now() < end;) {
            try {
                // Waits at most 100 ms for a connection and then goes round the loop. A plain
                // accept would block, and the loop would see neither m_Stop nor the end time. A
                // poll that finds nothing does not count towards the limit.
                if (!m_Socket->poll(Poco::Timespan(0, 100000), Poco::Net::Socket::SELECT_READ))
                    continue;
                Poco::Net::StreamSocket client = m_Socket->acceptConnection();
                // Counted before serving, so a connection that breaks off later still uses up one
                // of the limit. The value 1 also tells Serve that this is the first connection.
                ++taken;
                // A client that connects and then stays silent makes the read throw after five
                // seconds. The exception leaves Serve before the request is stored, so such a
                // connection adds nothing to m_Requests.
                client.setReceiveTimeout(Poco::Timespan(5, 0));
                client.setSendTimeout(Poco::Timespan(5, 0));
                Serve(client, taken == 1);
            } catch (const std::exception&) {
                // A peer that gave up (a refused certificate, a cut-off
                // stream) ends its connection only.
            }
        }
    }

    // Reads one request, stores it and plays the chosen answer. An exception while reading, such
    // as a failed TLS handshake, skips the storing, which is why the https tests find an empty
    // First() after a refused certificate.
    void Serve(Poco::Net::StreamSocket& client, bool first)
    {
        std::string request;
        char buffer[4096];
        std::size_t headEnd = std::string::npos;
        std::size_t length = 0;
        // Reading stops at 1 MiB in any case, so a client that keeps sending cannot hold the
        // thread or fill the memory.
        while (request.size() < (1u << 20)) {
            // The request is complete when the head, the 4 bytes of the blank line and the
            // announced body have arrived. With the head ending at offset 100 and a Content-Length
            // of 4, that is at 108 bytes. A GET without the header has length 0 and is complete at
            // the blank line; waiting for the client to close instead would deadlock, since the
            // client waits for the answer.
            if (headEnd != std::string::npos && request.size() >= headEnd + 4 + length)
                break;
            const int got = client.receiveBytes(buffer, sizeof buffer);
            if (got <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(got));
            // Searches the whole text collected so far, not just the new piece, so a blank line
            // split over two reads is found. Once found, the head is not parsed again.
            if (headEnd == std::string::npos && (headEnd = request.find("\r\n\r\n")) != std::string::npos) {
                const std::size_t at = request.find("Content-Length: ");
                // The position must lie in the head, or the same words inside a body would be
                // taken for the length. The header name with its colon and space is 16 characters
                // long, and stoul stops at the carriage return after the digits.
                if (at != std::string::npos && at < headEnd)
                    length = std::stoul(request.substr(at + 16));
            }
        }
        {
            // Stored before the answer goes out. In the other order a client could return from its
            // call, and the test ask for the request, before it was in the list.
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Requests.push_back(request);
        }
        // Turns RedirectFirst into a concrete answer for this connection: Redirect for the first
        // one, OK for those after it.
        const Answer answer = m_Answer == Answer::RedirectFirst ? (first ? Answer::Redirect : Answer::OK) : m_Answer;
        switch (answer) {
        case Answer::OK:
        case Answer::RedirectFirst:
            Write(client, "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
            break;
        case Answer::Error500:
            Write(client, "HTTP/1.0 500 Broken\r\nContent-Length: 0\r\n\r\n");
            break;
        case Answer::BadGateway:
            Write(client, "HTTP/1.0 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
            break;
        case Answer::Drip: {
            // The head one byte at a time, a byte every 300 ms, for as long
            // as the client listens.
            const std::string head = "HTTP/1.0 200 OK\r\nX-Slow: " + std::string(1000, 'a') + "\r\n\r\n";
            // The head has 1029 bytes, so at 300 ms each it would take about five minutes, far
            // beyond the deadline the test sets. Looking at m_Stop for each byte lets the
            // destructor finish within one pause instead of waiting for the rest.
            for (std::size_t i = 0; i < head.size() && !m_Stop; ++i) {
                if (client.sendBytes(head.data() + i, 1) != 1)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            break;
        }
        case Answer::ShortBody:
            // Announces 10 bytes and sends 2 before the connection is shut down, so the client
            // meets the end of the stream with 8 bytes outstanding.
            Write(client, "HTTP/1.0 200 OK\r\nContent-Length: 10\r\n\r\nok");
            break;
        case Answer::Redirect: {
            std::lock_guard<std::mutex> lock(m_Lock);
            Write(client, "HTTP/1.0 302 Found\r\nLocation: " + m_Location + "\r\nContent-Length: 0\r\n\r\n");
            break;
        }
        case Answer::NotModified:
            Write(client, "HTTP/1.0 304 Not Modified\r\n\r\n");
            break;
        case Answer::Stream100MB: {
            // Without a Content-Length the body of an HTTP/1.0 answer runs until the connection
            // closes, so the client cannot tell from the head how much will come.
            Write(client, "HTTP/1.0 200 OK\r\n\r\n");
            // Pieces of 64 KiB, 1600 of which make 100 MiB. When the client closes early, a send
            // throws, Run catches it, and m_Sent keeps the amount handed over until then.
            const std::string piece(1 << 16, 'z');
            while (m_Sent < (100u << 20))
                m_Sent += static_cast<std::size_t>(client.sendBytes(piece.data(), static_cast<int>(piece.size())));
            break;
        }
        }
        client.shutdown();
    }
    static void Write(Poco::Net::StreamSocket& client, const std::string& text)
    {
        client.sendBytes(text.data(), static_cast<int>(text.size()));
    }

    // The answer and the limit are fixed before the thread starts, so both threads read them
    // without the lock.
    const Answer m_Answer;
    const int m_Limit;
    // Holds the plain or the TLS server socket through their common base class, so polling and
    // accepting in Run are the same code for both.
    std::unique_ptr<Poco::Net::ServerSocket> m_Socket;
    std::thread m_Thread;
    std::atomic<bool> m_Stop{false};
    std::atomic<std::size_t> m_Sent{0};
    // Guards m_Requests and m_Location, the two members that both threads use and that are neither
    // atomic nor constant.
    std::mutex m_Lock;
    std::vector<std::string> m_Requests;
    std::string m_Location;
};

// The text after the first blank line, or an empty string when the head never ended. Without the
// check npos + 4 would wrap round to 3 and return most of the request as its body.
std::string Body(const std::string& request)
{
    const std::size_t at = request.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : request.substr(at + 4);
}
// For an empty request find returns npos, and substr then yields the empty string, so a missing
// request shows up as a plain mismatch.
std::string RequestLine(const std::string& request) { return request.substr(0, request.find("\r\n")); }
// The line break in front of the name makes it match at the start of a line only, so Content-Type
// is not found inside a longer header name. The letter case must agree. The 4 added to the name's
// length covers that line break and the colon with its space.
std::string Header(const std::string& request, const std::string& name)
{
    const std::size_t at = request.find("\r\n" + name + ": ");
    if (at == std::string::npos)
        return std::string();
    const std::size_t start = at + name.size() + 4;
    return request.substr(start, request.find("\r\n", start) - start);
}

// Google Test builds a new object of this class for each test, so each one gets its own folders, a
// new document and a counter starting at 0.
class FormSubmitTest : public DalTest {
protected:
    // Writing to a connection the peer has closed raises SIGPIPE, which ends the process by
    // default. The recorder does just that when a client stops reading the 100 MB stream; with the
    // signal ignored, the write fails with an error that Run catches.
    static void SetUpTestSuite() { std::signal(SIGPIPE, SIG_IGN); }
    void SetUp() override
    {
        // A resource folder of the test's own before the build's.
        ASSERT_TRUE(Initialize({m_Res.Path().wstring(), Resources()}, m_Temp.Path().wstring(), nullptr, nullptr,
                               ColorSpace::Gray18, ColorSpace::SRGB, ColorSpace::CMYK, true)
                        .empty());
        Load();
    }
    void TearDown() override
    {
        // The document goes first, while what the base class set up for it still exists.
        m_Doc.reset();
        DalTest::TearDown();
    }
    // Replaces the current document with a new one under a new name, form1.pdf, then form2.pdf and
    // so on. The extra strings become further objects numbered from 50. Field objects obtained
    // earlier belong to the previous document, so tests call Fields() again after loading.
    void Load(const std::vector<std::string>& extra = {})
    {
        m_Doc = OpenBytes(FormFixture(extra), 0, "form" + std::to_string(++m_Count) + ".pdf");
    }
    Core::Ptr GetCore() const { return m_Doc->GetCore(); }
    // The field objects of the page, in /Annots order: street, agree, size
    // S, size M, country, langs, sig, send.
    std::vector<FormField::Ptr> Fields() const { return m_Doc->GetPage(1)->GetFormFields(); }
    ADP::Memory::SwapablePtr<FieldDict> Dict(COS::ObjNo number) const
    {
        return ADP::Memory::SwapablePtr<FieldDict>(GetCore()->DocumentADP.GetObjectPtr(COS::ObjID(number, 0)));
    }
    // A field object for the field and widget of the fixture's objects.
    FormField::Ptr Field(COS::ObjNo field, COS::ObjNo widget) const
    {
        return FormField::Create(GetCore(), GetCore()->PageList().front(), Dict(field), Dict(widget));
    }
    // An action over every field of the page.
    SubmitFormAction Action(const std::wstring& url, Format format, Method method = Method::POST,
                            bool noValueFields = false, bool excludeFKey = false) const
    {
        return SubmitFormAction(GetCore(), url, {}, false, noValueFields, format, method, false, false, false, false,
                                false, excludeFKey, false);
    }
    // Writes each pair with a closing semicolon and keeps order and duplicates, so one string
    // comparison also shows an empty value, as in sig=; or a pair sent twice.
    static std::string Pairs(const SubmitFormAction::Pairs& pairs)
    {
        std::string text;
        for (const auto& pair : pairs)
            text += CEL::ToU8Sys(pair.first) + "=" + CEL::ToU8Sys(pair.second) + ";";
        return text;
    }
    std::string Url(std::uint16_t port, const std::string& path = "/sub", const std::string& scheme = "http") const
    {
        return scheme + "://127.0.0.1:" + std::to_string(port) + path;
    }
    // Error output is merged into the result, so a complaint of the tool appears in the compared
    // text, and an empty result means the tool said nothing.
    std::string Run(const std::string& command) { return RunCommand(command + " 2>&1"); }

    PDL::Testing::ScratchDir m_Res;
    Document::Ptr m_Doc;
    int m_Count = 0;
};

TEST_F(FormSubmitTest, TheValueListOfEveryKind)
{
    SubmitFormAction::Pairs pairs;
    const std::vector<FormField::Ptr> all = Fields();
    // Leaves out the last field, the send button. The signature is still in the list, yet yields
    // no pair because fields without a value are not asked for here.
    Action(L"http://h/", Format::HTML).WriteHTMLPairs({all.begin(), all.end() - 1}, pairs);
    // A signature counts as no value; the group sends its checked button,
    // the combo box its export text, the list box each selected option.
    EXPECT_EQ("form.street=Main St;agree=Yes;size=M;country=fr;langs[]=a;langs[]=c;", Pairs(pairs));
    // The flag now asks for fields without a value, which adds sig and send with empty values. The
    // list still holds the six pairs of the call before, so the comparison also shows that the
    // call replaces its contents and does not append.
    Action(L"http://h/", Format::HTML, Method::POST, true).WriteHTMLPairs(all, pairs);
    EXPECT_EQ("form.street=Main St;agree=Yes;size=M;country=fr;langs[]=a;langs[]=c;sig=;send=;", Pairs(pairs));
    // A checked button removes its group's earlier entry.
    Action(L"http://h/", Format::HTML).WriteHTMLPairs({all[2], all[0], all[3], all[2]}, pairs);
    // The order given is S, street, M, S. The first S leaves nothing in front of the street, M
    // adds its pair after it, and the unchecked S at the end does not take that pair away again.
    EXPECT_EQ("form.street=Main St;size=M;", Pairs(pairs));
    // An empty list empties the result.
    Action(L"http://h/", Format::HTML).WriteHTMLPairs({}, pairs);
    EXPECT_TRUE(pairs.empty());

    // A check box sends the field's value whichever widget is checked; a
    // mapping name is the key; one selected option goes under the plain key.
    Load({"<< /FT /Btn /T (two) /TM (mapped) /V /B /Kids [51 0 R 52 0 R] >>",
          "<< /Type /Annot /Subtype /Widget /Parent 50 0 R /AS /Off /AP << /N << /A 30 0 R /Off 30 0 R >> >> "
          "/Rect [0 0 9 9] >>",
          "<< /Type /Annot /Subtype /Widget /Parent 50 0 R /AS /B /AP << /N << /B 30 0 R /Off 30 0 R >> >> "
          "/Rect [0 0 9 9] >>",
          "<< /Type /Annot /Subtype /Widget /FT /Ch /T (one) /Opt [(a) (b)] /V [(b)] /Rect [0 0 9 9] >>",
          "<< /Type /Annot /Subtype /Widget /FT /Tx /T (empty) /Rect [0 0 9 9] >>"});
    // Objects 51 and 52 are the two widgets of check box 50, one off and one on, and together give
    // a single pair under the mapping name. Object 53 has one option selected, so its key lacks
    // the brackets seen in langs[]. Object 54 has no value and is left out.
    Action(L"http://h/", Format::HTML).WriteHTMLPairs({Field(50, 51), Field(50, 52), Field(53, 53), Field(54, 54)},
                                                      pairs);
    EXPECT_EQ("mapped=B;one=b;", Pairs(pairs));
    // Only buttons replace an earlier entry of their field. A text field listed twice is sent
    // twice, here with its empty value because the flag asks for it.
    Action(L"http://h/", Format::HTML, Method::POST, true)
        .WriteHTMLPairs({Field(54, 54), Field(54, 54), Field(11, 11)}, pairs);
    EXPECT_EQ("empty=;empty=;form.street=Main St;", Pairs(pairs));

}

TEST_F(FormSubmitTest, XFDFText)
{
    // The text mixes a tab and a line feed with the characters that XML reserves, so the
    // comparison below covers both kinds of escaping inside a real value.
    boost::dynamic_pointer_cast<DAL::Text>(Fields()[0])->SetText(u"Main\tSt\nNorth & <\"x\">");
    std::string data;
    const std::vector<FormField::Ptr> all = Fields();
    // Of the whole file URI only the last segment reaches the href, with its %20 unchanged rather
    // than escaped again. The list box gives one field element for each selected option, all under
    // the same name.
    Action(L"http://h/", Format::XFDF).WriteXFDFObject("file:///home/u/My%20form.pdf", {all[0], all[5]}, data);
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">\n"
              "\t<f href=\"My%20form.pdf\"/>\n"
              "<ids original=\"0001ab00000000000000000000000000\" modified=\"ff10eeeeeeeeeeeeeeeeeeeeeeeeeeee\"/>\n"
              "\t<fields>\n"
              "\t\t<field name=\"form.street\">\n"
              "\t\t\t<value>Main&#x9;St&#xA;North &amp; &lt;&quot;x&quot;&gt;</value>\n"
              "\t\t</field>\n"
              "\t\t<field name=\"langs[]\">\n\t\t\t<value>a</value>\n\t\t</field>\n"
              "\t\t<field name=\"langs[]\">\n\t\t\t<value>c</value>\n\t\t</field>\n"
              "\t</fields>\n"
              "</xfdf>\n",
              data);
    Action(L"http://h/", Format::XFDF, Method::POST, false, true).WriteXFDFObject("file:///x.pdf", {}, data);
    // The space in the pattern matters, since without it the fields element would match as well.
    // The previous text in the same string did contain an f element, so this also shows that the
    // text was replaced.
    EXPECT_EQ(std::string::npos, data.find("<f "));
    EXPECT_NE(std::string::npos, data.find("\t<fields>\n\t</fields>\n"));

    // Carriage returns become character references, while other control characters become a
    // backslash with three octal digits, as XML 1.0 has no reference for most of those below 0x20.
    // So 0x1F turns into \037, and U+009F, two bytes in UTF-8, into the single code \237. U+00A0
    // is no control character and stays, as do the apostrophe and a backslash already in the text.
    const struct {
        std::string in;
        std::string out;
    } escapes[] = {
        {"a\rb", "a&#xD;b"},
        {std::string("\x01\x1f\x7f", 3), "\\001\\037\\177"},
        {std::string("\0", 1), "\\000"},
        {"\xC2\x80\xC2\x9F\xC2\xA0", "\\200\\237\xC2\xA0"},
        {"\xE2\x82\xAC '\\", "\xE2\x82\xAC '\\"},
    };
    for (const auto& e : escapes)
        EXPECT_EQ(e.out, ToXMLFriendlyString(e.in));
    // The explicit length is needed because the first byte is zero; taken as a C string the input
    // would be empty.
    EXPECT_EQ("00ab10ff", ToHEXString(std::string("\x00\xAB\x10\xFF", 4)));
    EXPECT_EQ("", ToHEXString(""));
}

TEST_F(FormSubmitTest, DocumentPathsAsFileURIs)
{
    // The directory part has its dot and empty segments resolved, and climbing above the root
    // stays at the root. The last segment is not resolved: for /a/b/../.. the directory /a/b/..
    // shrinks to /a and the final two dots are kept, giving /a/.. as the result. Other characters
    // are escaped byte by byte in UTF-8, so the euro sign becomes %E2%82%AC, and a percent sign
    // becomes %25.
    const struct {
        const wchar_t* path;
        const char* uri;
    } absolute[] = {
        {L"/", "file:///"},
        {L"/a/b.pdf", "file:///a/b.pdf"},
        {L"/a b/c d.pdf", "file:///a%20b/c%20d.pdf"},
        {L"/x/../y.pdf", "file:///y.pdf"},
        {L"/a/.././b", "file:///b"},
        {L"/a/b/../../../c", "file:///c"},
        {L"//a///./b", "file:///a/b"},
        {L"/a/b/", "file:///a/b/"},
        // The file's own name stays as written.
        {L"/a/..", "file:///a/.."},
        {L"/a/b/../..", "file:///a/.."},
        {L"/a/.", "file:///a/."},
        {L"/a?b#c%d", "file:///a%3Fb%23c%25d"},
        {L"/\u00E9\u20AC.pdf", "file:///%C3%A9%E2%82%AC.pdf"},
        {L"/a<>{}|\\\"^`!*'()$,[]", "file:///a%3C%3E%7B%7D%7C%5C%22%5E%60%21%2A%27%28%29%24%2C%5B%5D"},
        {L"/a:b;c=d&e+f@g-_.~", "file:///a:b;c=d&e+f@g-_.~"},
        {L"/t\tb\x7F\x01", "file:///t%09b%7F%01"},
    };
    for (const auto& c : absolute)
        EXPECT_EQ(c.uri, PathToURI(c.path)) << CEL::ToU8Sys(c.path);

    // Relative paths start in the current directory.
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path here = m_Files.Path() / "here";
    std::filesystem::create_directories(here);
    // The current directory belongs to the whole process, so the former one is kept and set again
    // at the end of the test.
    std::filesystem::current_path(here);
    // Read back from the system instead of using the variable above, since the scratch path may
    // lead through symbolic links that the system reports resolved.
    const std::string cwd = std::filesystem::current_path().string();
    // The expected URIs below contain this directory as it is. That holds only while none of its
    // characters needs escaping, so a folder with a space, for instance, stops the test here with
    // the path in the message.
    ASSERT_EQ(std::string::npos, cwd.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/-_.")) << cwd;
    const std::string parent = std::filesystem::current_path().parent_path().string();
    // An empty path gives the directory itself with a closing slash. In a/../../b the first two
    // segments cancel out and the next one climbs to the parent. A tilde is an ordinary name and
    // is not replaced by the home directory.
    const struct {
        const wchar_t* path;
        std::string uri;
    } relative[] = {
        {L"", "file://" + cwd + "/"},
        {L"my form.pdf", "file://" + cwd + "/my%20form.pdf"},
        {L"./a/./b", "file://" + cwd + "/a/b"},
        {L"../z.pdf", "file://" + parent + "/z.pdf"},
        {L"a/../../b", "file://" + parent + "/b"},
        {L"../../../../../../../../../../../../z", "file:///z"},
        {L"~/f.pdf", "file://" + cwd + "/~/f.pdf"},
    };
    for (const auto& c : relative)
        EXPECT_EQ(c.uri, PathToURI(c.path)) << CEL::ToU8Sys(c.path);
    std::filesystem::current_path(before);
}

TEST_F(FormSubmitTest, RefusalsBeforeAnyConnection)
{
    // Listens throughout the test although nothing should arrive; the last check relies on it to
    // show that each refusal came before any request was sent.
    Recorder recorder(Answer::OK);
    const std::wstring url = CEL::ToWStr(Url(recorder.Port()));
    // A required field without value, even one that would not be sent.
    auto street = Dict(11);
    street.MarkModified();
    // Both the value and the default value are taken away, so the field has nothing left that
    // could count as its value.
    street->V_String = ADP::Memory::SwapablePtr<ADP::TextString>();
    street->DV_String = ADP::Memory::SwapablePtr<ADP::TextString>();
    // In the PDF field flags 2 means Required and 4 means NoExport. With both set, the field must
    // have a value although it would not be part of the submission.
    street->Ff = ADP::Memory::SwapablePtr<ADP::Integer>(new ADP::Integer(2LL | 4LL));
    const CEL::Errors required = COS::Testing::ErrorsOf([&] { Action(url, Format::HTML).Execute(L"", L"", 0); });
    ASSERT_FALSE(required.empty());
    EXPECT_EQ(Code(ERR_FORM_NO_DATA), required.back().GetCode());
    EXPECT_EQ(L"form.street", required.back().GetData(0));
    // A new document is needed because the street field of the old one would now make any further
    // submission fail in the same way.
    Load();

    const std::vector<FormField::Ptr> all = Fields();
    auto make = [&](const std::wstring& target, const std::vector<FormField::Ptr>& fields, Format format) {
        return SubmitFormAction(GetCore(), target, fields, true, false, format, Method::POST, false, false, false, false,
                                false, false, false);
    };
    // Index 7 is the push button and index 6 the signature without value: the first leaves no
    // field to submit, the second a field but no pair, hence two different codes. In the last two
    // rows the escaped %0D%0A, once decoded, would end the request line and let the rest pass as a
    // header of its own.
    const struct {
        const char* name;
        std::wstring url;
        std::vector<FormField::Ptr> fields;
        Format format;
        ErrorCode code;
    } cases[] = {
        {"push buttons only", url, {all[7]}, Format::HTML, ERR_OBJECT_NOT_FOUND},
        {"format PDF", url, {all[0]}, Format::PDF, ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"no pair", url, {all[6]}, Format::HTML, ERR_FORM_NO_DATA},
        {"ftp", L"ftp://127.0.0.1/sub", {all[0]}, Format::HTML, ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"no scheme", L"127.0.0.1/sub", {all[0]}, Format::HTML, ERR_OBJ_NOT_SUPPORTED_OPERATION},
        {"CR LF in the path", url + L"%0D%0AX-Injected:%201", {all[0]}, Format::HTML, ERR_WRONG_PARAM},
        {"CR LF in the query", url + L"?a=%0D%0A", {all[0]}, Format::XFDF, ERR_WRONG_PARAM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Code(c.code), LastCode([&] { make(c.url, c.fields, c.format).Execute(L"in.pdf", L"", 0); }));
    }
    // A proxy host with port 0 is refused instead of being ignored or given a default port.
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastCode([&] { Action(url, Format::HTML).Execute(L"", L"127.0.0.1", 0); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Send(Format::FDF, Method::POST, L"", "x", {}, L"", 0); }));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastCode([&] { Send(Format::HTML, Method::POST, url, "", {}, L"", 0); }));
    EXPECT_TRUE(recorder.Requests().empty());
}

TEST_F(FormSubmitTest, HTMLByGetAndByPost)
{
    {
        Recorder recorder(Answer::OK);
        // A recorder takes one connection by default, so each submission here has its own. A space
        // is sent as %20, not as a plus sign, and the brackets of the list key are escaped too.
        Action(CEL::ToWStr(Url(recorder.Port())), Format::HTML, Method::GET).Execute(L"", L"", 0);
        EXPECT_EQ("GET /sub?form.street=Main%20St&agree=Yes&size=M&country=fr&langs%5B%5D=a&langs%5B%5D=c HTTP/1.0",
                  RequestLine(recorder.First()));
    }
    {
        // The query of the URL is kept; the fragment is not sent.
        Recorder recorder(Answer::OK);
        Action(CEL::ToWStr(Url(recorder.Port(), "/s%20b?x=1#frag")), Format::HTML, Method::GET).Execute(L"", L"", 0);
        EXPECT_EQ(0u, RequestLine(recorder.First()).find("GET /s%20b?x=1&form.street=Main%20St&agree=Yes"));
        EXPECT_EQ(std::string::npos, recorder.First().find("frag"));
    }
    Recorder recorder(Answer::OK);
    // With POST the pairs travel in the body, and the query that the URL already had stays on the
    // request line.
    Action(CEL::ToWStr(Url(recorder.Port(), "/sub?x=1")), Format::HTML, Method::POST).Execute(L"", L"", 0);
    const std::string request = recorder.First();
    EXPECT_EQ("POST /sub?x=1 HTTP/1.0", RequestLine(request));
    EXPECT_EQ(0u, Header(request, "Content-Type").find("multipart/form-data; boundary="));
    const std::string message = FilePath("multipart.txt");
    // The boundary that separates the parts is named in the Content-Type header only. With that
    // header put in front of the body, the file is a complete MIME message that Python's email
    // module can split, so the parts are read back by an independent parser.
    WriteFile(message, "Content-Type: " + Header(request, "Content-Type") + "\r\n\r\n" + Body(request));
    EXPECT_EQ("form.street=Main St;agree=Yes;size=M;country=fr;langs[]=a;langs[]=c;",
              Run("python3 -c \"import email,sys\nm=email.message_from_bytes(open(sys.argv[1],'rb').read())\n"
                  "print(''.join(p.get_param('name',header='content-disposition')+'='+p.get_payload()+';' "
                  "for p in m.get_payload()), end='')\" " +
                  message));
}

TEST_F(FormSubmitTest, XFDFByPostReadsBackWithAnXMLReader)
{
    boost::dynamic_pointer_cast<DAL::Text>(Fields()[0])->SetText(u"Main\tSt\nNorth");
    Recorder recorder(Answer::OK);
    Action(CEL::ToWStr(Url(recorder.Port())), Format::XFDF).Execute(L"folder/my form.pdf", L"", 0);
    const std::string request = recorder.First();
    EXPECT_EQ("POST /sub HTTP/1.0", RequestLine(request));
    EXPECT_EQ("application/vnd.adobe.xfdf", Header(request, "Content-Type"));
    const std::string file = FilePath("data.xfdf");
    WriteFile(file, Body(request));
    // With --noout xmllint prints nothing for a well-formed file, and errors would appear in the
    // result.
    EXPECT_EQ("", Run("xmllint --noout " + file));
    // The result without the line feed xmllint ends it with.
    auto xpath = [&](const std::string& path) {
        std::string result = Run("xmllint --xpath \"" + path + "\" " + file);
        if (!result.empty() && result.back() == '\n')
            result.pop_back();
        return result;
    };
    // XFDF puts its elements in a default namespace, where a plain name in XPath matches nothing.
    // Comparing local-name() avoids having to register a prefix.
    const std::string field = "//*[local-name()='field']";
    EXPECT_EQ("Main\tSt\nNorth", xpath("string((" + field + ")[1]/*[local-name()='value'])"));
    const std::string value = "]/*[local-name()='value'])";
    EXPECT_EQ("Yes", xpath("string(" + field + "[@name='agree'" + value));
    EXPECT_EQ("M", xpath("string(" + field + "[@name='size'" + value));
    EXPECT_EQ("fr", xpath("string(" + field + "[@name='country'" + value));
    // Counted, because string() on several nodes returns the text of the first one only and would
    // not show a lost second option.
    EXPECT_EQ("2", xpath("count(" + field + "[@name='langs[]'])"));
    const std::string ids = "//*[local-name()='ids']";
    EXPECT_EQ("0001ab00000000000000000000000000 ff10eeeeeeeeeeeeeeeeeeeeeeeeeeee",
              xpath("concat(" + ids + "/@original,' '," + ids + "/@modified)"));
    EXPECT_EQ("my%20form.pdf", xpath("string(//*[local-name()='f']/@href)"));
}

TEST_F(FormSubmitTest, FDFByPostReadsBackWithQpdf)
{
    Recorder recorder(Answer::OK);
    Action(CEL::ToWStr(Url(recorder.Port())), Format::FDF).Execute(L"folder/my form.pdf", L"", 0);
    const std::string request = recorder.First();
    EXPECT_EQ("POST /sub HTTP/1.0", RequestLine(request));
    EXPECT_EQ("application/vnd.fdf", Header(request, "Content-Type"));
    const std::string body = Body(request);
    // The first 17 bytes are the version line of 10, then a percent sign, four bytes above 127
    // that mark the content as binary, and a line end.
    EXPECT_EQ(std::string("%FDF-1.2\r\n%\xE2\xE3\xCF\xD3\r\n"), body.substr(0, 17));
    const std::string file = FilePath("data.fdf");
    WriteFile(file, body);
    // qpdf reads FDF as PDF syntax (and warns about the header).
    const std::string json = Run("qpdf --json=2 '" + file + "' 2>/dev/null");
    // In qpdf's JSON the prefix u: marks a text string, so the check box value is expected as a
    // string and not as a PDF name. The name form stands alone because the parts of form.street
    // are separate levels of a field tree.
    for (const char* expected : {"\"/T\": \"u:form\"", "\"/V\": \"u:Main St\"", "\"/V\": \"u:Yes\"",
                                 "\"/V\": \"u:M\"", "\"/F\": \"u:my%20form.pdf\""})
        EXPECT_NE(std::string::npos, json.find(expected)) << expected << "\n" << json;
}

TEST_F(FormSubmitTest, DataFormatsGoByPostWithTheirContentTypes)
{
    const struct {
        Format format;
        const char* type;
    } cases[] = {{Format::FDF, "application/vnd.fdf"}, {Format::XFDF, "application/vnd.adobe.xfdf"},
                 {Format::PDF, "application/pdf"}};
    for (const auto& c : cases) {
        Recorder recorder(Answer::OK);
        // GET is asked for on purpose, yet the data formats go out by POST. The URL has no path,
        // which becomes a single slash. The body is the same for all three formats and arrives
        // unchanged, so its content is not matched against the format.
        Send(c.format, Method::GET, CEL::ToWStr(Url(recorder.Port(), "")), "%FDF-1.2\n", {}, L"", 0);
        const std::string request = recorder.First();
        EXPECT_EQ("POST / HTTP/1.0", RequestLine(request));
        EXPECT_EQ(c.type, Header(request, "Content-Type"));
        EXPECT_EQ("%FDF-1.2\n", Body(request));
    }
}

TEST_F(FormSubmitTest, AnswersOutsideSuccessAndEndlessOnes)
{
    {
        Recorder recorder(Answer::Error500);
        // The one entry carries the status as its first datum and the server's reason phrase as
        // its second.
        const CEL::Errors errors = COS::Testing::ErrorsOf(
            [&] { Send(Format::XFDF, Method::POST, CEL::ToWStr(Url(recorder.Port())), "<x/>", {}, L"", 0); });
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ(Code(ERR_UNKNOWN), errors[0].GetCode());
        EXPECT_EQ(L"500", errors[0].GetData(0));
        EXPECT_EQ(L"Broken", errors[0].GetData(1));
    }
    Recorder recorder(Answer::Stream100MB);
    const auto start = std::chrono::steady_clock::now();
    // Returns without an error: a success status is enough, and the rest of an overlong body is
    // given up rather than treated as a failure.
    Send(Format::XFDF, Method::POST, CEL::ToWStr(Url(recorder.Port())), "<x/>", {}, L"", 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // Nothing is read beyond the limit; the server stops when the reader has gone.
    EXPECT_LT(recorder.Sent(), std::size_t(100u << 20));
    // Nothing listens: a standard exception's entry.
    Poco::Net::ServerSocket closed(Poco::Net::SocketAddress("127.0.0.1", 0));
    // Binding and closing a socket yields a port number that was free a moment ago, so the
    // connection attempt below is refused.
    const std::uint16_t port = closed.address().port();
    closed.close();
    EXPECT_EQ("std::unknown", LastCode([&] {
                  Send(Format::XFDF, Method::POST, CEL::ToWStr(Url(port)), "<x/>", {}, L"", 0);
              }));
}

// One deadline bounds the whole exchange, however slowly the answer comes.
TEST_F(FormSubmitTest, ASlowAnswerEndsAtTheTimeLimit)
{
    Recorder recorder(Answer::Drip);
    const auto start = std::chrono::steady_clock::now();
    // The last argument sets the deadline to two seconds. A byte comes every 300 ms, so a timeout
    // for single reads of that length would never expire; only a limit on the whole exchange can
    // end the call.
    EXPECT_EQ("std::unknown", LastCode([&] {
                  Send(Format::XFDF, Method::POST, CEL::ToWStr(Url(recorder.Port())), "<x/>", {}, L"", 0,
                       std::chrono::seconds(2));
              }));
    const auto took = std::chrono::steady_clock::now() - start;
    // The lower bound, with 100 ms of tolerance, shows that the deadline ended the call and not
    // some earlier failure. The upper one is far below the five minutes the full head would take.
    EXPECT_GE(took, std::chrono::milliseconds(1900));
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_EQ("POST /sub HTTP/1.0", RequestLine(recorder.First()));
}

// A CA and a server certificate for 127.0.0.1 made for the test, and a
// second CA that signed nothing.
class TLSFiles {
public:
    // Builds the files in the order in which they depend on each other: the CA must exist before
    // it can sign the two requests. The output of openssl is thrown away, so a failure shows only
    // as a missing file, which the trust test asserts on before it goes on.
    explicit TLSFiles(const std::filesystem::path& dir) : m_Dir(dir)
    {
        WriteFile(Path("ext.cnf"), "subjectAltName=IP:127.0.0.1,DNS:127.0.0.1\n");
        // Creates a new P-256 key with each request. The option -nodes leaves it unencrypted, so
        // the server context can load it without asking for a passphrase.
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes ";
        const std::string quiet = " >/dev/null 2>&1";
        RunCommand("openssl req -x509" + key + "-keyout " + Path("ca.key") + " -out " + Path("ca.pem") +
                   " -days 2 -subj /CN=TestCA" + quiet);
        RunCommand("openssl req -x509" + key + "-keyout " + Path("other.key") + " -out " + Path("other.pem") +
                   " -days 2 -subj /CN=OtherCA" + quiet);
        RunCommand("openssl req" + key + "-keyout " + Path("server.key") + " -out " + Path("server.csr") +
                   " -subj /CN=127.0.0.1" + quiet);
        // The alternative name comes from the extension file at signing time, because openssl x509
        // -req does not by default take extensions over from the request.
        RunCommand("openssl x509 -req -in " + Path("server.csr") + " -CA " + Path("ca.pem") + " -CAkey " +
                   Path("ca.key") + " -CAcreateserial -days 2 -extfile " + Path("ext.cnf") + " -out " +
                   Path("server.pem") + quiet);
        // Signed by the same CA for a name that is not the server's.
        WriteFile(Path("named.cnf"), "subjectAltName=DNS:other.example\n");
        RunCommand("openssl req" + key + "-keyout " + Path("named.key") + " -out " + Path("named.csr") +
                   " -subj /CN=other.example" + quiet);
        RunCommand("openssl x509 -req -in " + Path("named.csr") + " -CA " + Path("ca.pem") + " -CAkey " +
                   Path("ca.key") + " -CAcreateserial -days 2 -extfile " + Path("named.cnf") + " -out " +
                   Path("named.pem") + quiet);
    }
    std::string Path(const std::string& name) const { return (m_Dir / name).string(); }
    // "server" for 127.0.0.1, "named" for other.example.
    Poco::Net::Context::Ptr Server(const std::string& name = "server") const
    {
        return new Poco::Net::Context(Poco::Net::Context::TLS_SERVER_USE, Path(name + ".key"), Path(name + ".pem"), "",
                                      Poco::Net::Context::VERIFY_NONE);
    }

private:
    std::filesystem::path m_Dir;
};

// A redirect delivers nothing: it is followed, a few times, within its
// origin; a 3xx answer that leads nowhere, and an answer cut short of its
// length, fail.
TEST_F(FormSubmitTest, RedirectsAreFollowedAndShortAnswersFail)
{
    // One relative and one absolute location, the latter with its scheme in capitals, which must
    // still count as the same origin. PORT is replaced in the loop because the number is known
    // only once the recorder listens.
    for (const std::string& location : {std::string("/moved"), std::string("HTTP://127.0.0.1:") + "PORT/moved"}) {
        Recorder server(Answer::RedirectFirst, nullptr, 2);
        std::string where = location;
        if (where.find("PORT") != std::string::npos)
            where.replace(where.find("PORT"), 4, std::to_string(server.Port()));
        server.SetLocation(where);
        Send(Format::XFDF, Method::POST, CEL::ToWStr(Url(server.Port())), "<x/>", {}, L"", 0);
        ASSERT_EQ(2u, server.Requests().size()) << where;
        // The method stays POST after a 302 and the data is sent again; turned into a GET, as many
        // browsers do, the request would lose it.
        EXPECT_EQ("POST /moved HTTP/1.0", RequestLine(server.Requests()[1]));
        EXPECT_EQ("<x/>", Body(server.Requests()[1]));
    }
    {
        // Back to itself: five redirects are followed, the sixth fails.
        Recorder loop(Answer::Redirect, nullptr, 6);
        loop.SetLocation("/again");
        const CEL::Errors errors = COS::Testing::ErrorsOf(
            [&] { Send(Format::XFDF, Method::POST, CEL::ToWStr(Url(loop.Port())), "<x/>", {}, L"", 0); });
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ(Code(ERR_UNKNOWN), errors[0].GetCode());
        EXPECT_EQ(L"302", errors[0].GetData(0));
        EXPECT_EQ(6u, loop.Requests().size());
    }
    {
        Recorder elsewhere(Answer::Redirect);
        elsewhere.SetLocation("ftp://127.0.0.1/x");
        EXPECT_EQ(Code(ERR_UNKNOWN), LastCode([&] {
                      Send(Format::XFDF, Method::POST, CEL::ToWStr(Url(elsewhere.Port())), "<x/>", {}, L"", 0);
                  }));
    }
    {
        Recorder unchanged(Answer::NotModified);
        const CEL::Errors errors = COS::Testing::ErrorsOf(
            [&] { Send(Format::XFDF, Method::POST, CEL::ToWStr(Url(unchanged.Port())), "<x/>", {}, L"", 0); });
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ(L"304", errors[0].GetData(0));
    }
    Recorder cut(Answer::ShortBody);
    EXPECT_EQ("std::unknown", LastCode([&] {
                  Send(Format::XFDF, Method::POST, CEL::ToWStr(Url(cut.Port())), "<x/>", {}, L"", 0);
              }));
}

// A redirect to another host or port, or from https to http, is not
// followed: the call fails with the status and the data goes nowhere else.
TEST_F(FormSubmitTest, RedirectsLeaveNeitherTheHostNorTheProtection)
{
    // Stands by for the whole test as the place the data must not reach, and is checked after the
    // plain and after the https redirects.
    Recorder target(Answer::OK);
    {
        // "localhost" is this very server under another name.
        Recorder redirect(Answer::Redirect, nullptr, 2);
        // The recorder's limit of 2 leaves one connection for each of the two locations. A name
        // that leads to the same machine and port still counts as another host, since hosts are
        // compared as written.
        for (const std::string& location :
             {Url(target.Port(), "/moved"), "http://localhost:" + std::to_string(redirect.Port()) + "/moved"}) {
            SCOPED_TRACE(location);
            redirect.SetLocation(location);
            const CEL::Errors errors = COS::Testing::ErrorsOf(
                [&] { Send(Format::XFDF, Method::POST, CEL::ToWStr(Url(redirect.Port())), "<x/>", {}, L"", 0); });
            ASSERT_EQ(1u, errors.size());
            EXPECT_EQ(Code(ERR_UNKNOWN), errors[0].GetCode());
            EXPECT_EQ(L"302", errors[0].GetData(0));
        }
        EXPECT_EQ(2u, redirect.Requests().size());
    }
    EXPECT_EQ(0u, target.Requests().size());

    Poco::Net::initializeSSL();
    const TLSFiles files(m_Files.Path());
    // Trusting the test CA lets the handshake succeed, so the failure that follows comes from the
    // redirect and not from the certificate.
    std::filesystem::copy_file(files.Path("ca.pem"), m_Res.Path() / "rootcert.pem");
    {
        Recorder secure(Answer::Redirect, files.Server());
        secure.SetLocation(Url(target.Port(), "/sub"));
        EXPECT_EQ(Code(ERR_UNKNOWN), LastCode([&] {
                      Send(Format::XFDF, Method::POST, CEL::ToWStr(Url(secure.Port(), "/sub", "https")), "<x/>", {},
                           L"", 0);
                  }));
        EXPECT_EQ(1u, secure.Requests().size());
    }
    EXPECT_EQ(0u, target.Requests().size());
    {
        // From http to https of the same host: followed.
        Recorder secure(Answer::OK, files.Server());
        // The port changes together with the scheme here and the redirect is still followed,
        // unlike the change of port within http above.
        Recorder redirect(Answer::Redirect);
        redirect.SetLocation(Url(secure.Port(), "/sub", "https"));
        Send(Format::XFDF, Method::POST, CEL::ToWStr(Url(redirect.Port())), "<x/>", {}, L"", 0);
        EXPECT_EQ("<x/>", Body(secure.First()));
    }
    Poco::Net::uninitializeSSL();
}

TEST_F(FormSubmitTest, ThroughAProxy)
{
    // Keeps the target port occupied without ever accepting, so no answer can come from there. The
    // success below can therefore only come from the proxy.
    Poco::Net::ServerSocket closed(Poco::Net::SocketAddress("127.0.0.1", 0));
    const std::uint16_t target = closed.address().port();
    {
        Recorder proxy(Answer::OK);
        Send(Format::XFDF, Method::POST, CEL::ToWStr(Url(target)), "<x/>", {}, L"127.0.0.1", proxy.Port());
        // For plain http the proxy gets the absolute URL on the request line, while a direct
        // request carries the path alone.
        EXPECT_EQ("POST http://127.0.0.1:" + std::to_string(target) + "/sub HTTP/1.0", RequestLine(proxy.First()));
        // No credentials were given: none, not empty ones, are sent.
        EXPECT_EQ(std::string::npos, proxy.First().find("Proxy-Authorization")) << proxy.First();
    }
    Recorder proxy(Answer::BadGateway);
    // For https the client first asks the proxy for a tunnel with CONNECT. The 502 ends the
    // exchange before any TLS starts, so the form data never leaves the client.
    EXPECT_NE("", LastCode([&] {
                  Send(Format::XFDF, Method::POST, CEL::ToWStr(Url(target, "/sub", "https")), "<x/>", {},
                       L"127.0.0.1", proxy.Port());
              }));
    EXPECT_EQ("CONNECT 127.0.0.1:" + std::to_string(target) + " HTTP/1.1", RequestLine(proxy.First()));
    EXPECT_EQ(std::string::npos, proxy.First().find("Proxy-Authorization")) << proxy.First();
}

TEST_F(FormSubmitTest, HTTPSTrustsTheResourceFolderOnly)
{
    Poco::Net::initializeSSL();
    const TLSFiles files(m_Files.Path());
    // Stops here when openssl did not produce the certificate, instead of letting each handshake
    // below fail for an unrelated reason.
    ASSERT_TRUE(std::filesystem::exists(files.Path("server.pem")));
    const std::filesystem::path trusted = m_Res.Path() / "rootcert.pem";
    // Exceptions pass through to the caller, so the same call serves both for a delivery that
    // succeeds and for reading the error codes. The file in the resource folder is swapped between
    // calls and takes effect each time, which rests on it being consulted anew for each one.
    auto send = [&](Recorder& server) {
        Send(Format::XFDF, Method::POST, CEL::ToWStr(Url(server.Port(), "/sub", "https")), "<x/>", {}, L"", 0);
    };
    {
        // The test CA in the resource folder.
        std::filesystem::copy_file(files.Path("ca.pem"), trusted);
        Recorder server(Answer::OK, files.Server());
        send(server);
        EXPECT_EQ("POST /sub HTTP/1.0", RequestLine(server.First()));
        EXPECT_EQ("<x/>", Body(server.First()));
    }
    {
        // A certificate of the trusted CA for another name: the name is
        // checked on the loopback address too.
        Recorder server(Answer::OK, files.Server("named"));
        EXPECT_EQ(Code(ERR_UNKNOWN), LastCode([&] { send(server); }));
        // The refusal comes before the data is written, so the server has no body to show.
        EXPECT_EQ("", Body(server.First()));
    }
    {
        // Another CA there: the handshake fails.
        std::filesystem::remove(trusted);
        // The old file is removed first, because copy_file without an overwrite option reports an
        // error when the target exists.
        std::filesystem::copy_file(files.Path("other.pem"), trusted);
        Recorder server(Answer::OK, files.Server());
        const CEL::Errors errors = COS::Testing::ErrorsOf([&] { send(server); });
        ASSERT_EQ(1u, errors.size());
        EXPECT_EQ(Code(ERR_UNKNOWN), errors[0].GetCode());
        // Joins the first two data of the error, so the check does not depend on which of them
        // holds the handshake's message.
        const std::wstring text = errors[0].GetData(0) + L" " + errors[0].GetData(1);
        EXPECT_NE(std::wstring::npos, text.find(L"certificate verify failed")) << CEL::ToU8Sys(text);
        EXPECT_EQ("", Body(server.First()));
    }
    {
        // No file: the system's CAs, which do not know the test CA; a copy
        // in the current directory is not looked at.
        std::filesystem::remove(trusted);
        const std::filesystem::path before = std::filesystem::current_path();
        std::filesystem::copy_file(files.Path("ca.pem"), m_Files.Path() / "rootcert.pem");
        // The test CA now lies in the current directory under the very name that is looked for.
        // Were it read from there, the call would succeed and the expected error would be missing.
        std::filesystem::current_path(m_Files.Path());
        Recorder server(Answer::OK, files.Server());
        EXPECT_EQ(Code(ERR_UNKNOWN), LastCode([&] { send(server); }));
        std::filesystem::current_path(before);
        EXPECT_EQ("", Body(server.First()));
    }
    // The recorders lived in the inner blocks, so their threads and TLS sockets are gone before
    // the SSL support is taken down.
    Poco::Net::uninitializeSSL();
}

} // namespace
} // namespace QVT_UNITY_ID
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
