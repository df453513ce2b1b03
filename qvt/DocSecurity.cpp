// The security side of a document: its file identifiers, whether the next save
// encrypts it, the permissions of its security handler, and the password
// encryption the next save applies. Encrypting and decrypting change nothing
// in the stored file until it is saved.
#include "qvt/include/qvt.h"

#include <cstdint>
#include <cstring>
#include <string>

#include <boost/shared_ptr.hpp>

#include "pdl/cos/SecureWipe.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/dal/document/Document.h"
#include "qvt/Frame.h"
#include "qvt/Handles.h"

namespace QVT = Talvorennick::QVT;
namespace COS = Talvorennick::PDL::COS;
namespace DAL = Talvorennick::PDL::DAL;

namespace {

const std::size_t kIDLength = 16;
const int kAllPermissions = 0xFF;

// Public bits 0-3 are /P bits 3-6 (print, modify, copy, annotate); public
// bits 4-7 are /P bits 9-12 (fill in forms, accessibility, assemble, print at
// full quality). Public bits above 7 are dropped.
constexpr std::uint32_t ToPBits(int permissions)
{
    return ((static_cast<std::uint32_t>(permissions) & 0x0Fu) << 2) |
           ((static_cast<std::uint32_t>(permissions) & 0xF0u) << 4);
}

constexpr int FromPBits(std::uint32_t bits)
{
    return static_cast<int>(((bits >> 2) & 0x0Fu) | ((bits >> 4) & 0xF0u));
}

static_assert(ToPBits(kAllPermissions) == COS::StandardSecurityHandler::PermissionMask,
              "the eight public bits are the handler's permission bits");
static_assert(FromPBits(COS::StandardSecurityHandler::PermissionMask) == kAllPermissions,
              "an owner's permissions read as every public bit");

// Wipes a password copy when the call ends, also on failure.
class WipedString {
public:
    explicit WipedString(const char* text) : m_Text(text ? text : "") {}
    ~WipedString() { COS::SecureWipe(m_Text); }
    WipedString(const WipedString&) = delete;
    WipedString& operator=(const WipedString&) = delete;

    const std::string& Get() const { return m_Text; }

private:
    std::string m_Text;
};

} // namespace

QVTError QVTDocGetID(QVTDocument document, unsigned char* firstID, unsigned char* secondID)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(firstID);
        QVT_CHECK(secondID);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        std::string first, second;
        doc.m_Document->GetID(first, second);
        // No /ID, or identifiers of another length, read as zeros.
        if (first.size() != kIDLength || second.size() != kIDLength) {
            std::memset(firstID, 0, kIDLength);
            std::memset(secondID, 0, kIDLength);
            return;
        }
        std::memcpy(firstID, first.data(), kIDLength);
        std::memcpy(secondID, second.data(), kIDLength);
    });
}

QVTError QVTDocIsEncrypted(QVTDocument document, QVTBool* encrypted)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(encrypted);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        *encrypted = doc.m_Document->IsEncrypted() ? 1 : 0;
    });
}

QVTError QVTDocGetPermissions(QVTDocument document, int* permissions)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(permissions);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        // An unencrypted document permits everything; an owner's handler
        // reports every /P bit, which maps to every public bit.
        if (!doc.m_Document->IsEncrypted()) {
            *permissions = kAllPermissions;
            return;
        }
        *permissions = FromPBits(doc.m_Document->GetPermissions());
    });
}

QVTError QVTDocEncrypt(QVTDocument document, const char* ownerPassword, const char* userPassword,
                       int permissions, QVTBool encryptStrings, QVTBool encryptStreams)
{
    return QVT_CALL({
        QVT_CHECK(document);
        QVT_CHECK(ownerPassword);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        const WipedString user(userPassword);
        const WipedString owner(ownerPassword);
        // Embedded files follow the streams. The key is the longest the
        // saved version allows.
        COS::SecurityHandler::Ptr handler(new COS::StandardSecurityHandler(
            user.Get(), owner.Get(), ToPBits(permissions), encryptStrings != 0, encryptStreams != 0,
            encryptStreams != 0, COS::StandardSecurityHandler::Maximum));
        doc.m_Document->Encrypt(handler);
    });
}

QVTError QVTDocDecrypt(QVTDocument document)
{
    return QVT_CALL({
        QVT_CHECK(document);
        const QVT::Document& doc = QVT::Cast<QVT::Document>(document);
        doc.m_Document->Decrypt();
    });
}
