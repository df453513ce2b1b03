// The properties every annotation has: rectangle, contents, unique name,
// page, modification date and flags.
#include <cstdint>
#include <string>

#include "pdl/dal/Date.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/annotations/Annotation.h"
#include "qvt/ActionHandles.h"
#include "qvt/AnnotConverters.h"
#include "qvt/AnnotHandles.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

// One of the ten single flags of /F.
bool IsFlag(int flag)
{
    return flag > 0 && flag <= static_cast<int>(DAL::Annotation::LockedContents) && (flag & (flag - 1)) == 0;
}

} // namespace

QVTError QVTAnnotGetRect(QVTAnnot annot, double* left, double* bottom, double* right, double* top)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(left && bottom && right && top, !left, !bottom, !right, !top);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        const PDL::RectAltUS rect = QVT::FromUserSpace(*held, held->GetRect());
        *left = rect.x1;
        *bottom = rect.y1;
        *right = rect.x2;
        *top = rect.y2;
    });
}

QVTError QVTAnnotSetRect(QVTAnnot annot, double x1, double y1, double x2, double y2)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        held->SetRect(QVT::ToUserSpace(*held, x1, y1, x2, y2));
    });
}

QVTError QVTAnnotGetContents(QVTAnnot annot, QVTString* contents)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(contents);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        *contents = QVT::NewStringOrNull(held->GetContents());
    });
}

QVTError QVTAnnotSetContents(QVTAnnot annot, const wchar_t* contents)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        held->SetContents(QVT::ToWide(contents));
    });
}

QVTError QVTAnnotGetName(QVTAnnot annot, QVTString* name)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(name);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        *name = QVT::NewStringOrNull(held->GetName());
    });
}

QVTError QVTAnnotSetName(QVTAnnot annot, const wchar_t* name)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        held->SetName(QVT::ToWide(name));
    });
}

QVTError QVTAnnotGetPage(QVTAnnot annot, QVTPage* page)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(page);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        *page = QVT::Release(std::make_unique<QVT::Page>(held->GetPage()));
    });
}

QVTError QVTAnnotGetPageNo(QVTAnnot annot, int* pageNo)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(pageNo);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        *pageNo = QVT::ToInt(held->GetPage()->GetPageNo(), qvtFunction, __LINE__);
    });
}

QVTError QVTAnnotGetModificationDateTime(QVTAnnot annot, int* year, int* month, int* day, int* hour, int* minute,
                                         int* second, int* offsetHours, int* offsetMinutes, QVTString* text)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(year && month && day, !year, !month, !day);
        QVT_CHECK(hour && minute && second, !hour, !minute, !second);
        QVT_CHECK(offsetHours && offsetMinutes, !offsetHours, !offsetMinutes);
        QVT_CHECK(text);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        DAL::Date date;
        std::wstring written;
        held->GetModificationDate(date, written);
        // Month 13: /M is no date; its text, if any, goes out instead.
        const bool isDate = date.m_Month != 13;
        QVTString result = isDate ? nullptr : QVT::NewStringOrNull(written);
        *year = isDate ? date.GetYear() : 0;
        *month = isDate ? date.GetMonth() : 0;
        *day = isDate ? date.GetDay() : 0;
        *hour = isDate ? date.GetHour() : 0;
        *minute = isDate ? date.GetMinute() : 0;
        *second = isDate ? date.GetSecond() : 0;
        *offsetHours = isDate ? date.GetOffsetHours() : 0;
        *offsetMinutes = isDate ? date.GetOffsetMinutes() : 0;
        *text = result;
    });
}

QVTError QVTAnnotGetFlag(QVTAnnot annot, int flag, QVTBool* isSet)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(isSet);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        QVT_CHECK(IsFlag(flag), flag);
        *isSet = held->GetFlag(static_cast<DAL::Annotation::Flag>(flag)) ? 1 : 0;
    });
}

QVTError QVTAnnotSetFlag(QVTAnnot annot, int flag, QVTBool value)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        QVT_CHECK(IsFlag(flag), flag);
        held->SetFlag(static_cast<DAL::Annotation::Flag>(flag), value != 0);
    });
}
