// The signature-field functions: signing a field at the next save and
// validating the signature a field holds into a status handle.
#include <memory>
#include <typeinfo>

#include "pdl/dal/forms/Signature.h"
#include "qvt/FieldHandles.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"
#include "qvt/ProgressMonitor.h"
#include "qvt/SigCertificates.h"

using namespace Talvorennick;

QVT_API QVTError QVTSignatureFieldSign(QVTSignatureField field, QVTPDFBitmap bitmap, const char* path,
                                       const char* password)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(path);
        // The families first, then the field's kind.
        const boost::shared_ptr<PDL::DAL::FormField> any = QVT::FieldOf(field);
        boost::shared_ptr<const PDL::DAL::Image> image;
        if (bitmap)
            image = QVT::Cast<QVT::PDFBitmap>(bitmap).m_Image;
        const PDL::DAL::Signature::Ptr signature = boost::dynamic_pointer_cast<PDL::DAL::Signature>(any);
        if (!signature)
            throw std::bad_cast();
        const PDL::COS::SigCertSel selection = QVT::CertificateFile(path, password);
        signature->Sign(image, selection);
    });
}

QVT_API QVTError QVTSignatureFieldGetStatus(QVTSignatureField field, QVTSigStatus* status, QVTMonitor callback,
                                            void* userData)
{
    return QVT_CALL({
        QVT_CHECK(field);
        QVT_CHECK(status);
        const boost::shared_ptr<PDL::DAL::FormField> any = QVT::FieldOf(field);
        const std::unique_ptr<QVT::ProgressMonitor> monitor = QVT::ProgressMonitor::Create(callback, userData);
        const PDL::DAL::Signature::Ptr signature = boost::dynamic_pointer_cast<PDL::DAL::Signature>(any);
        if (!signature)
            throw std::bad_cast();
        std::unique_ptr<QVT::SigStatus> made(new QVT::SigStatus(signature->GetStatus(monitor.get())));
        *status = QVT::Release(std::move(made));
    });
}
