// The file identifiers, the encryption the next save applies and the
// permissions of the document's security handler, and the signing
// certificate checks, forwarded to the typed document.
#include "pdl/cos/Object.h"
#include "pdl/dal/document/Document.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

void Document::GetID(std::string& first, std::string& second) const
{
    if (DocCore->DocumentADP.GetFormat().Version == 0)
        PDL_THROW(ERR_PDF_INCOMPATIBLE_VERSION);
    DocCore->DocumentADP.GetID(first, second);
}

bool Document::Encrypt(COS::SecurityHandler::Ptr handler)
{
    if (handler) {
        // The save that applies the handler rewrites the file as PDF 1.7 with
        // these identifiers; settings that cannot be written fail here, before
        // anything changes, rather than in that save.
        std::string first, second;
        DocCore->DocumentADP.GetID(first, second);
        COS::Object scratch;
        handler->OnDocumentCreate(scratch, 7, first, second);
    }
    return DocCore->DocumentADP.EncryptDecrypt(handler);
}

bool Document::Decrypt()
{
    return DocCore->DocumentADP.EncryptDecrypt(COS::SecurityHandler::Ptr());
}

bool Document::IsEncrypted()
{
    return DocCore->DocumentADP.IsEncrypted();
}

std::uint32_t Document::GetPermissions() const
{
    return DocCore->DocumentADP.GetPermissions();
}

std::vector<COS::SigCertID> Document::SigListCertificates() const
{
    return DocCore->DocumentADP.SigListCertificates();
}

bool Document::SigCheckCertificate(const COS::SigCertSel& certificate) const
{
    return DocCore->DocumentADP.SigCheckCertificate(certificate);
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
