// Stamps and file attachments: the stamp's artwork box, placement, rotation
// and icon; the attachment's icon, its file's name, description, size, date
// and bytes. Icon names cross as wide text and are stored as PDF names in
// UTF-8, whatever the locale.
#include <cmath>
#include <string>

#include "CEL/TextConversion.h"
#include "pdl/cos/CharClasses.h"
#include "pdl/dal/Date.h"
#include "pdl/dal/annotations/FileAttachment.h"
#include "pdl/dal/annotations/Stamp.h"
#include "pdl/dal/annotations/TurnedAppearance.h"
#include "qvt/ActionHandles.h"
#include "qvt/AnnotConverters.h"
#include "qvt/AnnotHandles.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

PDL::COS::NameString ToIconName(const wchar_t* icon)
{
    return PDL::COS::NameConvert(QVT::ToNarrow(icon));
}

// Always a handle, also for an empty name.
QVTString NewIconString(const PDL::COS::NameString& icon)
{
    return QVT::NewStringFromNarrow(PDL::COS::NameConvert(icon));
}

} // namespace

// The icon of a kind: always a string handle out; a name in that is Unicode
// text.
#define QVT_ICON_FUNCTIONS(Kind, Handle)                                              \
    QVTError QVT##Kind##AnnotGetIcon(Handle annot, QVTString* icon)                   \
    {                                                                                 \
        return QVT_CALL({                                                             \
            QVT_CHECK(annot);                                                         \
            QVT_CHECK(icon);                                                          \
            const DAL::Kind::Ptr held = QVT::AnnotOf<DAL::Kind>(annot);               \
            *icon = NewIconString(held->GetIcon());                                   \
        });                                                                           \
    }                                                                                 \
    QVTError QVT##Kind##AnnotSetIcon(Handle annot, const wchar_t* icon)               \
    {                                                                                 \
        return QVT_CALL({                                                             \
            QVT_CHECK(annot);                                                         \
            QVT_CHECK(icon);                                                          \
            const DAL::Kind::Ptr held = QVT::AnnotOf<DAL::Kind>(annot);               \
            held->SetIcon(ToIconName(icon));                                          \
        });                                                                           \
    }

// "Draft" without /Name; another name drops /AP.
QVT_ICON_FUNCTIONS(Stamp, QVTStampAnnot)
// "PushPin" without /Name; another name makes /N anew from its template.
QVT_ICON_FUNCTIONS(FileAttachment, QVTFileAttachmentAnnot)

#undef QVT_ICON_FUNCTIONS

// ---- Stamps

QVTError QVTStampAnnotGetNonTransRect(QVTStampAnnot annot, double* x1, double* y1, double* x2, double* y2)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(x1 && y1 && x2 && y2, !x1, !y1, !x2, !y2);
        const DAL::Stamp::Ptr held = QVT::AnnotOf<DAL::Stamp>(annot);
        PDL::RectAltC rect = held->GetRectC();
        const double unit = QVT::UserUnitOf(*held);
        rect.Scale(unit, unit);
        *x1 = rect.x1;
        *y1 = rect.y1;
        *x2 = rect.x2;
        *y2 = rect.y2;
    });
}

QVTError QVTStampAnnotGetTransformation(QVTStampAnnot annot, double* a, double* b, double* c, double* d, double* e,
                                        double* f)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(a && b && c && d && e && f);
        const DAL::Stamp::Ptr held = QVT::AnnotOf<DAL::Stamp>(annot);
        const double unit = QVT::UserUnitOf(*held);
        const PDL::MatrixC2US m = held->GetTransMtxF();
        // A uniform scaling after the matrix: all six numbers, not e and f alone.
        *a = m.a * unit;
        *b = m.b * unit;
        *c = m.c * unit;
        *d = m.d * unit;
        *e = m.e * unit;
        *f = m.f * unit;
    });
}

QVTError QVTStampAnnotGetRotation(QVTStampAnnot annot, double* degrees)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(degrees);
        const DAL::Stamp::Ptr held = QVT::AnnotOf<DAL::Stamp>(annot);
        *degrees = held->GetRotation().value;
    });
}

QVTError QVTStampAnnotSetRotation(QVTStampAnnot annot, double degrees)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        const DAL::Stamp::Ptr held = QVT::AnnotOf<DAL::Stamp>(annot);
        // An infinite or NaN angle has no place in a turn.
        QVT_CHECK(std::isfinite(degrees), degrees);
        held->SetRotation(PDL::AngleDegs(DAL::IntoFullTurn(degrees)));
    });
}

// ---- File attachments

QVTError QVTFileAttachmentAnnotGetFileName(QVTFileAttachmentAnnot annot, QVTString* name)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(name);
        const DAL::FileAttachment::Ptr held = QVT::AnnotOf<DAL::FileAttachment>(annot);
        *name = QVT::NewStringOrNull(held->GetFileName());
    });
}

QVTError QVTFileAttachmentAnnotGetFileDescription(QVTFileAttachmentAnnot annot, QVTString* description)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(description);
        const DAL::FileAttachment::Ptr held = QVT::AnnotOf<DAL::FileAttachment>(annot);
        *description = QVT::NewStringOrNull(held->GetFileDescription());
    });
}

QVTError QVTFileAttachmentAnnotGetFileSize(QVTFileAttachmentAnnot annot, int* size)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(size);
        const DAL::FileAttachment::Ptr held = QVT::AnnotOf<DAL::FileAttachment>(annot);
        // 2^31 bytes or more: "QVT::ErrorCode::operationNotAvailable", never a cut value.
        *size = QVT::ToInt(held->GetFileStreamSize(), qvtFunction, __LINE__);
    });
}

QVTError QVTFileAttachmentAnnotGetFileModificationDateTime(QVTFileAttachmentAnnot annot, int* year, int* month,
                                                           int* day, int* hour, int* minute, int* second,
                                                           int* offsetHours, int* offsetMinutes)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(year && month && day, !year, !month, !day);
        QVT_CHECK(hour && minute && second, !hour, !minute, !second);
        QVT_CHECK(offsetHours && offsetMinutes, !offsetHours, !offsetMinutes);
        const DAL::FileAttachment::Ptr held = QVT::AnnotOf<DAL::FileAttachment>(annot);
        const DAL::Date date = held->GetFileModDate();
        *year = date.GetYear();
        *month = date.GetMonth();
        *day = date.GetDay();
        *hour = date.GetHour();
        *minute = date.GetMinute();
        *second = date.GetSecond();
        *offsetHours = date.GetOffsetHours();
        *offsetMinutes = date.GetOffsetMinutes();
    });
}

QVTError QVTFileAttachmentAnnotSaveFile(QVTFileAttachmentAnnot annot, const QVTPathChar* path)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(path);
        const DAL::FileAttachment::Ptr held = QVT::AnnotOf<DAL::FileAttachment>(annot);
        const std::wstring wide = CEL::ToWStr(CEL::U8String(reinterpret_cast<const unsigned char*>(path)));
        // Created exclusively; a failed write removes the partial file.
        held->ExportFile(wide);
    });
}

QVTError QVTFileAttachmentAnnotGetFile(QVTFileAttachmentAnnot annot, QVTMemory* file)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(file);
        const DAL::FileAttachment::Ptr held = QVT::AnnotOf<DAL::FileAttachment>(annot);
        std::string bytes;
        held->GetFileStream(bytes);
        // An empty file is a block of length 0, not a null handle.
        *file = QVT::Release(std::make_unique<QVT::Memory>(std::move(bytes)));
    });
}
