// The readers of a signature status: the outcome of the check, whether the
// document changed since, the signer, the signing time, the certificates met
// and the public error and information numbers of each. A status is a copy
// of one validation; nothing here touches a document.
#include <memory>
#include <string>
#include <vector>

#include "qvt/Frame.h"
#include "qvt/Handles.h"
#include "qvt/SigStatusTables.h"

using namespace Talvorennick;

namespace {

const PDL::COS::SigStatus& StatusOf(QVTSigStatus status)
{
    return QVT::Cast<QVT::SigStatus>(status).m_Status;
}

QVTString NewString(std::wstring text)
{
    return QVT::Release(std::make_unique<QVT::String>(std::move(text)));
}

// The certificate `index` of the status; an index beyond the list:
// "QVT::ErrorCode::wrongParam" with the index and the number of certificates.
const PDL::COS::SigCertStatus& Certificate(const char* qvtFunction, const PDL::COS::SigStatus& status, int index)
{
    const std::size_t count = status.certificates.size();
    QVT_CHECK_AT(2, static_cast<std::size_t>(index) < count, index, count);
    return status.certificates[static_cast<std::size_t>(index)];
}

typedef std::vector<int> (*Translation)(const PDL::COS::SigCertStatus&);

std::vector<int> Errors(const PDL::COS::SigCertStatus& certificate)
{
    return QVT::GetSigCertErrors(certificate.errorMask);
}

std::vector<int> Infos(const PDL::COS::SigCertStatus& certificate)
{
    return QVT::GetSigCertInfos(certificate.infoMask);
}

void CountCodes(const char* qvtFunction, Translation codes, QVTSigStatus status, int index, int* count)
{
    QVT_CHECK_AT(1, status);
    QVT_CHECK_AT(2, index >= 0, index);
    QVT_CHECK_AT(3, count);
    const PDL::COS::SigCertStatus& certificate = Certificate(qvtFunction, StatusOf(status), index);
    const std::size_t size = codes(certificate).size();
    *count = QVT::ToInt(size, qvtFunction, __LINE__);
}

void GetCode(const char* qvtFunction, Translation codes, QVTSigStatus status, int index, int position, int* code)
{
    QVT_CHECK_AT(1, status);
    QVT_CHECK_AT(2, index >= 0, index);
    QVT_CHECK_AT(3, position >= 0, position);
    QVT_CHECK_AT(4, code);
    const PDL::COS::SigCertStatus& certificate = Certificate(qvtFunction, StatusOf(status), index);
    const std::vector<int> list = codes(certificate);
    QVT_CHECK_AT(3, static_cast<std::size_t>(position) < list.size(), position, list.size());
    *code = list[static_cast<std::size_t>(position)];
}

} // namespace

QVT_API QVTError QVTSigStatusIsValid(QVTSigStatus status, QVTBool* valid)
{
    return QVT_CALL({
        QVT_CHECK(status);
        QVT_CHECK(valid);
        *valid = StatusOf(status).invalid ? 0 : 1;
    });
}

QVT_API QVTError QVTSigStatusHasBeenUpdatedSinceSign(QVTSigStatus status, QVTBool* updated)
{
    return QVT_CALL({
        QVT_CHECK(status);
        QVT_CHECK(updated);
        *updated = StatusOf(status).coversWholeFile ? 0 : 1;
    });
}

QVT_API QVTError QVTSigStatusGetName(QVTSigStatus status, QVTString* name)
{
    return QVT_CALL({
        QVT_CHECK(status);
        QVT_CHECK(name);
        *name = NewString(StatusOf(status).signerName);
    });
}

QVT_API QVTError QVTSigStatusGetSignDateTime(QVTSigStatus status, int* year, int* month, int* day, int* hour,
                                             int* minute, int* second, int* offsetHours, int* offsetMinutes,
                                             QVTBool* flag)
{
    return QVT_CALL({
        QVT_CHECK(status);
        // One entry per group of outputs; its data tell which are null.
        QVT_CHECK(year && month && day, !year, !month, !day);
        QVT_CHECK(hour && minute && second, !hour, !minute, !second);
        QVT_CHECK(offsetHours && offsetMinutes, !offsetHours, !offsetMinutes);
        QVT_CHECK(flag);
        const PDL::COS::SigStatus& read = StatusOf(status);
        const PDL::COS::SigStatus::DateTime& time = read.signTime;
        // The default time stands for a signature without one.
        if (time.IsDefault())
            QVT_FAIL(QVT::ErrorCode::itemNotFound);
        *year = time.year;
        *month = time.month;
        *day = time.day;
        *hour = time.hour;
        *minute = time.minute;
        *second = time.second;
        *offsetHours = time.offsetHours;
        *offsetMinutes = time.offsetMinutes;
        *flag = read.timeFlag ? 1 : 0;
    });
}

QVT_API QVTError QVTSigStatusGetNumOfCerts(QVTSigStatus status, int* count)
{
    return QVT_CALL({
        QVT_CHECK(status);
        QVT_CHECK(count);
        *count = QVT::ToInt(StatusOf(status).certificates.size(), qvtFunction, __LINE__);
    });
}

QVT_API QVTError QVTSigStatusGetCertName(QVTSigStatus status, int index, QVTString* name)
{
    return QVT_CALL({
        QVT_CHECK(status);
        QVT_CHECK(index >= 0, index);
        QVT_CHECK(name);
        const PDL::COS::SigCertStatus& certificate = Certificate(qvtFunction, StatusOf(status), index);
        *name = NewString(certificate.name);
    });
}

QVT_API QVTError QVTSigStatusGetCertNumOfErrors(QVTSigStatus status, int index, int* count)
{
    return QVT_CALL(CountCodes(qvtFunction, Errors, status, index, count););
}

QVT_API QVTError QVTSigStatusGetCertErrors(QVTSigStatus status, int index, int position, int* code)
{
    return QVT_CALL(GetCode(qvtFunction, Errors, status, index, position, code););
}

QVT_API QVTError QVTSigStatusGetCertNumOfInfos(QVTSigStatus status, int index, int* count)
{
    return QVT_CALL(CountCodes(qvtFunction, Infos, status, index, count););
}

QVT_API QVTError QVTSigStatusGetCertInfos(QVTSigStatus status, int index, int position, int* code)
{
    return QVT_CALL(GetCode(qvtFunction, Infos, status, index, position, code););
}
