#pragma once
// The inner steps of a form submission, shared by the submit-form action's
// sources and its tests: the value list of the XFDF and HTML writers, the
// text helpers of the XFDF writer, and the delivery over HTTP and HTTPS.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "pdl/dal/forms/SubmitFormAction.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

class FormField;

// One value sent: the field's full name (entries of one field share it),
// the key it is sent under (the mapping name, with "[]" for each option of
// a list box with several selected) and the value.
struct FormValueEntry {
    std::wstring Name;
    std::wstring Key;
    std::wstring Value;
};

// The value list of the chosen fields, in order: one entry per text field
// object, per check-box or radio-button field (its checked state), per
// combo box, and per selected list-box option. A signature counts as no
// value. A push button with a value, a combo box without a selection or an
// object whose class does not match its kind: "PDL::ERR_INCONSISTENCY".
std::vector<FormValueEntry> MakeFormValueList(const std::vector<boost::shared_ptr<FormField> >& fields,
                                              bool includeNoValueFields);
// Whether the field has a value of its kind (/V, else /DV, up /Parent); a
// signature only by its /V.
bool FormFieldHasValue(const FormField& field);

// The path made absolute against the current directory, as a "file" URI
// (a leading "~" is a name like any other: the shell expands it, not the
// file system).
std::string PathToURI(const std::wstring& path);
// UTF-8 text made safe in XML content and attribute values: LF, CR and tab
// as character references, the other C0 controls, DEL and U+0080 to U+009F
// as a backslash and three octal digits, '"', '&', '<', '>' as entities.
std::string ToXMLFriendlyString(const std::string& text);

// One HTTP/1.0 request to `url` (http or https), directly or through the
// proxy, made by the submission module (libqvt_submit.so, opened on the
// first call): HTML pairs by GET in the query or by POST as multipart form
// data, every other format by POST with its content type. The response is
// read up to 16 MiB and dropped. A redirect (301, 302, 303, 307, 308) to
// the same scheme, host and port, or from http to https of the same host,
// is followed up to five times, the request sent again (a 303 fetches its
// target by GET); one elsewhere fails with its status. HTTPS checks the
// server's certificate and its name, for every host; a proxy gets no
// credentials. The whole call, redirects included, ends at
// `limit` (at most a day). The module missing: "PDL::ERR_MISSING_RESOURCE"
// with its name and the loader's reason. An empty URL, a URL holding
// control characters, no pairs for an HTML POST, no data otherwise, or a
// proxy port 0: "PDL::ERR_WRONG_PARAM"; another scheme:
// "PDL::ERR_OBJ_NOT_SUPPORTED_OPERATION" with the URL; a status outside
// 200 to 299 once the redirects are followed: "PDL::ERR_UNKNOWN" with
// status and reason; TLS failures: "PDL::ERR_UNKNOWN" with the
// exception's what() and message; the time limit, an answer shorter than
// its Content-Length and other failures as the standard exception's entry.
void Send(const SubmitFormAction::Format format, const SubmitFormAction::HTMLSubmitMethod method,
          const std::wstring& url, const std::string& data, const SubmitFormAction::Pairs& pairs,
          const std::wstring& proxyHost, const std::uint16_t proxyPort,
          std::chrono::steady_clock::duration limit = std::chrono::seconds(60));

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
