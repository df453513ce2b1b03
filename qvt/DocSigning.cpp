// The document functions of signing: the signed signature fields, the check
// of a certificate file and signing a page with a new field.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CEL/TextConversion.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/forms/Signature.h"
#include "qvt/Frame.h"
#include "qvt/HandleLists.h"
#include "qvt/Handles.h"
#include "qvt/ProgressMonitor.h"
#include "qvt/SigCertificates.h"

using namespace Talvorennick;

PDL::COS::SigCertSel QVT::CertificateFile(const char* path, const char* password)
{
    std::wstring file, secret;
    CEL::U8SysToWStr(path, file);
    if (password)
        CEL::U8SysToWStr(password, secret);
    PDL::COS::SigCertSel selection;
    selection.second = PDL::COS::SigExtCert(file, secret);
    return selection;
}

namespace {

std::vector<PDL::DAL::Signature::Ptr> Signatures(QVTDocument document, QVTMonitor callback, void* userData)
{
    const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
    const std::unique_ptr<QVT::ProgressMonitor> monitor = QVT::ProgressMonitor::Create(callback, userData);
    return doc.m_Document->SigGetSignatures(monitor.get());
}

} // namespace

QVT_API QVTError QVTDocGetNumOfSignatures(QVTDocument document, int* count, QVTMonitor callback, void* userData)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(count);
        const std::size_t number = Signatures(document, callback, userData).size();
        *count = QVT::ToInt(number, qvtFunction, __LINE__);
    });
}

QVT_API QVTError QVTDocGetSignatures(QVTDocument document, QVTSignatureField* signatures, QVTMonitor callback,
                                     void* userData)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(signatures);
        std::vector<PDL::DAL::Signature::Ptr> list = Signatures(document, callback, userData);
        const std::size_t count = list.size();
        QVT::ToHandles<std::vector<PDL::DAL::Signature::Ptr>, QVT::Field>(std::move(list), 0, count, signatures);
    });
}

QVT_API QVTError QVTDocCheckCertificate(QVTDocument document, const char* path, const char* password,
                                        QVTBool* valid)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(path);
        QVT_CHECK(valid);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        const PDL::COS::SigCertSel selection = QVT::CertificateFile(path, password);
        *valid = doc.m_Document->SigCheckCertificate(selection) ? 1 : 0;
    });
}

QVT_API QVTError QVTDocSign(QVTDocument document, QVTPDFBitmap bitmap, int pageNo, double x1, double y1, double x2,
                            double y2, const char* path, const char* password, QVTSignatureField* signature)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(pageNo >= 1, pageNo);
        QVT_CHECK(path);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        boost::shared_ptr<const PDL::DAL::Image> image;
        if (bitmap)
            image = QVT::Cast<QVT::PDFBitmap>(bitmap).m_Image;

        const std::uint32_t number = static_cast<std::uint32_t>(pageNo);
        const PDL::DAL::Page::Ptr page = doc.m_Document->GetPage(number);
        // Values written through the interface are in user units.
        const double factor = 1.0 / page->GetUserUnit();
        const PDL::RectAltUS rect(std::min(x1, x2) * factor, std::min(y1, y2) * factor, std::max(x1, x2) * factor,
                                  std::max(y1, y2) * factor);
        const PDL::COS::SigCertSel selection = QVT::CertificateFile(path, password);

        const PDL::DAL::Signature::Ptr made = doc.m_Document->Sign(image, number, rect, selection);
        if (signature)
            *signature = QVT::Release(std::unique_ptr<QVT::Field>(new QVT::Field(made)));
    });
}
