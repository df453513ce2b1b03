// The delivery of a form submission, handed to the submission module
// (libqvt_submit.so). The module holds the network code and the POCO
// libraries it needs; it is opened on the first submission, from the
// library's private folder, so that a program that never submits loads none
// of them.
#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "CEL/Error.h"
#include "CEL/Files.h"
#include "CEL/StandardExceptionName.h"
#include "CEL/TextConversion.h"
#include "pdl/ErrorCodes.h"
#include "pdl/cos/Common.h"
#include "pdl/dal/forms/FormSubmission.h"
#include "pdl/submit/SubmitModule.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

static_assert(static_cast<int>(SubmitFormAction::Format::FDF) == QVT_SUBMIT_FDF &&
                  static_cast<int>(SubmitFormAction::Format::HTML) == QVT_SUBMIT_HTML &&
                  static_cast<int>(SubmitFormAction::Format::XFDF) == QVT_SUBMIT_XFDF &&
                  static_cast<int>(SubmitFormAction::Format::PDF) == QVT_SUBMIT_PDF,
              "formats of the submission module");
static_assert(static_cast<int>(SubmitFormAction::HTMLSubmitMethod::POST) == QVT_SUBMIT_POST &&
                  static_cast<int>(SubmitFormAction::HTMLSubmitMethod::GET) == QVT_SUBMIT_GET,
              "methods of the submission module");

// The CA file a deployment may add to the resource folder.
const wchar_t* const kRootCertificates = L"rootcert.pem";

// The CA file of the resource folder, or "" when there is none.
std::string RootCertificates()
{
    try {
        return CEL::ToU8Sys(COS::GetResourceFullPath(kRootCertificates, false));
    } catch (const CEL::Errors&) {
        return std::string();
    }
}

// The module's entry point, looked for once per process: in the private
// folder qvt/ beside the file this code was loaded from (libqvt.so), else in
// lib/qvt/ beside the folder of that file, as the resource folder is found,
// which covers a program holding this code itself in <tree>/bin. Never
// closed.
class Module {
public:
    QVTSubmitSendFunction Get()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (!m_Tried) {
            m_Tried = true;
            Open();
        }
        if (!m_Send)
            PDL_THROW(ERR_MISSING_RESOURCE, std::string(QVT_SUBMIT_MODULE_NAME), m_Missing);
        return m_Send;
    }

private:
    void Open()
    {
        const std::wstring folder = CEL::GetModuleDirPath();
        const std::wstring name = CEL::ToWStr(std::string(QVT_SUBMIT_MODULE_NAME));
        const std::wstring candidates[] = {folder + L"qvt/" + name, CEL::GetParentDirPath(folder) + L"lib/qvt/" + name};
        for (const std::wstring& candidate : candidates) {
            const std::string file = CEL::ToU8Sys(candidate);
            void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                const char* reason = dlerror();
                if (m_Missing.empty())
                    m_Missing = reason ? reason : file;
                continue;
            }
            m_Send = reinterpret_cast<QVTSubmitSendFunction>(dlsym(handle, QVT_SUBMIT_ENTRY_NAME));
            if (m_Send)
                return;
            m_Missing = file + ": " + QVT_SUBMIT_ENTRY_NAME;
            dlclose(handle);
        }
    }

    std::mutex m_Lock;
    bool m_Tried = false;
    QVTSubmitSendFunction m_Send = nullptr;
    // Why the first candidate failed.
    std::string m_Missing;
};

// Never destroyed, so that no exit-time destructor races a submission.
Module& ProcessModule()
{
    static Module* const module = new Module();
    return *module;
}

QVTSubmitText SubmitText(const std::string& text) { return QVTSubmitText{text.data(), text.size()}; }

} // namespace

void Send(const SubmitFormAction::Format format, const SubmitFormAction::HTMLSubmitMethod method,
          const std::wstring& url, const std::string& data, const SubmitFormAction::Pairs& pairs,
          const std::wstring& proxyHost, const std::uint16_t proxyPort,
          const std::chrono::steady_clock::duration limit)
{
    if (url.empty())
        PDL_THROW(ERR_WRONG_PARAM);
    const QVTSubmitSendFunction send = ProcessModule().Get();
    const std::string text = CEL::ToU8Sys(url);
    const std::string proxy = CEL::ToU8Sys(proxyHost);
    const std::string roots = RootCertificates();
    std::vector<std::string> texts;
    texts.reserve(2 * pairs.size());
    std::vector<QVTSubmitPair> made;
    made.reserve(pairs.size());
    for (const auto& pair : pairs) {
        texts.push_back(CEL::ToU8Sys(pair.first));
        texts.push_back(CEL::ToU8Sys(pair.second));
        made.push_back(QVTSubmitPair{SubmitText(texts[texts.size() - 2]), SubmitText(texts.back())});
    }
    QVTSubmitRequest request = QVTSubmitRequest();
    request.version = QVT_SUBMIT_VERSION;
    request.format = static_cast<int>(format);
    request.method = static_cast<int>(method);
    request.url = SubmitText(text);
    request.data = SubmitText(data);
    request.pairs = made.data();
    request.pairCount = made.size();
    request.proxyHost = SubmitText(proxy);
    request.proxyPort = proxyPort;
    request.caFile = SubmitText(roots);
    // Whole milliseconds, rounded up; a limit already spent ends at once.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(limit).count();
    request.timeLimitMs = ms > 0 ? static_cast<std::uint64_t>(ms) : 1;
    QVTSubmitResult result = QVTSubmitResult();
    switch (send(&request, &result)) {
    case QVT_SUBMIT_OK:
        return;
    case QVT_SUBMIT_WRONG_PARAM:
        PDL_THROW(ERR_WRONG_PARAM);
    case QVT_SUBMIT_UNSUPPORTED_SCHEME:
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION, url);
    case QVT_SUBMIT_HTTP_STATUS:
        PDL_THROW(ERR_UNKNOWN, result.httpStatus, std::string(result.text[0]));
    case QVT_SUBMIT_TLS:
        PDL_THROW(ERR_UNKNOWN, std::string(result.text[0]), std::string(result.text[1]));
    default: {
        // As the entry of the standard exception thrown in the module.
        CEL::ErrorInfo info(CEL::StandardExceptionName(result.type));
        if (info.code.empty())
            info.code = "std::unknown";
        if (result.text[0][0])
            info.data[0] = CEL::Error::Type2WStr(std::string(result.text[0])).GetData();
        if (result.text[1][0])
            info.data[1] = CEL::Error::Type2WStr(std::string(result.text[1])).GetData();
        throw CEL::Errors(info, __PRETTY_FUNCTION__, __LINE__);
    }
    }
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
