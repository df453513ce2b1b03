// What every markup annotation has: its place among replies, state replies
// and groups, its popup, and its title, opacity, rich text, creation date,
// subject and intent.
#include <string>

#include "pdl/cos/CharClasses.h"
#include "pdl/dal/Date.h"
#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/annotations/Popup.h"
#include "qvt/ActionHandles.h"
#include "qvt/AnnotHandles.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace COS = PDL::COS;
namespace DAL = PDL::DAL;

namespace {

DAL::MarkupAnnotation::Ptr MarkupOf(QVTMarkupAnnot annot)
{
    return QVT::AnnotOf<DAL::MarkupAnnotation>(annot);
}

} // namespace

QVTError QVTMarkupAnnotIsReply(QVTMarkupAnnot annot, QVTBool* isReply)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(isReply);
        *isReply = MarkupOf(annot)->IsReply() ? 1 : 0;
    });
}

QVTError QVTMarkupAnnotIsStateReply(QVTMarkupAnnot annot, QVTBool* isStateReply)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(isStateReply);
        *isStateReply = MarkupOf(annot)->IsStateReply() ? 1 : 0;
    });
}

QVTError QVTMarkupAnnotIsTextMarkup(QVTMarkupAnnot annot, QVTBool* isTextMarkup)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(isTextMarkup);
        *isTextMarkup = MarkupOf(annot)->IsTextMarkupAnnotation() ? 1 : 0;
    });
}

QVTError QVTMarkupAnnotGetRepliedTo(QVTMarkupAnnot annot, QVTAnnot* repliedTo)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(repliedTo);
        *repliedTo = QVT::NewAnnotHandle(MarkupOf(annot)->GetRepliedTo());
    });
}

QVTError QVTMarkupAnnotGetMarkupPopup(QVTMarkupAnnot annot, QVTPopupAnnot* popup)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(popup);
        const DAL::Popup::Ptr found = MarkupOf(annot)->GetMarkupPopup();
        *popup = found ? QVT::NewAnnotHandle(found) : nullptr;
    });
}

QVTError QVTMarkupAnnotAddMarkupPopup(QVTMarkupAnnot annot, QVTPopupAnnot* popup)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(popup);
        *popup = QVT::NewAnnotHandle(MarkupOf(annot)->AddMarkupPopup());
    });
}

QVTError QVTMarkupAnnotIsGroupSubordinate(QVTMarkupAnnot annot, QVTBool* isSubordinate)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(isSubordinate);
        *isSubordinate = MarkupOf(annot)->IsGroupSubordinate() ? 1 : 0;
    });
}

QVTError QVTMarkupAnnotGetGroupPrimary(QVTMarkupAnnot annot, QVTAnnot* primary)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(primary);
        *primary = QVT::NewAnnotHandle(MarkupOf(annot)->GetGroupPrimary());
    });
}

QVTError QVTMarkupAnnotJoinGroup(QVTMarkupAnnot annot, QVTAnnot primary)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(primary);
        const DAL::MarkupAnnotation::Ptr held = MarkupOf(annot);
        held->JoinGroup(QVT::AnnotOf(primary));
    });
}

QVTError QVTMarkupAnnotQuitGroup(QVTMarkupAnnot annot)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        MarkupOf(annot)->QuitGroup();
    });
}

QVTError QVTMarkupAnnotGetTitle(QVTMarkupAnnot annot, QVTString* title)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(title);
        *title = QVT::NewStringOrNull(MarkupOf(annot)->GetTitle());
    });
}

QVTError QVTMarkupAnnotSetTitle(QVTMarkupAnnot annot, const wchar_t* title)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        MarkupOf(annot)->SetTitle(QVT::ToWide(title));
    });
}

QVTError QVTMarkupAnnotGetOpacity(QVTMarkupAnnot annot, double* opacity)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(opacity);
        *opacity = MarkupOf(annot)->GetOpacity();
    });
}

QVTError QVTMarkupAnnotSetOpacity(QVTMarkupAnnot annot, double opacity)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        // The document layer refuses a value outside 0 to 1, NaN included.
        MarkupOf(annot)->SetOpacity(opacity);
    });
}

QVTError QVTMarkupAnnotGetText(QVTMarkupAnnot annot, QVTString* text)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(text);
        *text = QVT::NewStringOrNull(MarkupOf(annot)->GetText());
    });
}

QVTError QVTMarkupAnnotSetText(QVTMarkupAnnot annot, const wchar_t* text)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        MarkupOf(annot)->SetText(QVT::ToWide(text));
    });
}

QVTError QVTMarkupAnnotGetCreationDateTime(QVTMarkupAnnot annot, int* year, int* month, int* day, int* hour,
                                           int* minute, int* second, int* offsetHours, int* offsetMinutes)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(year && month && day, !year, !month, !day);
        QVT_CHECK(hour && minute && second, !hour, !minute, !second);
        QVT_CHECK(offsetHours && offsetMinutes, !offsetHours, !offsetMinutes);
        const DAL::Date date = MarkupOf(annot)->GetCreationDate();
        // Every getter refuses the no-date value; all are read before any
        // output is written.
        const int values[] = {date.GetYear(),   date.GetMonth(),  date.GetDay(),         date.GetHour(),
                              date.GetMinute(), date.GetSecond(), date.GetOffsetHours(), date.GetOffsetMinutes()};
        *year = values[0];
        *month = values[1];
        *day = values[2];
        *hour = values[3];
        *minute = values[4];
        *second = values[5];
        *offsetHours = values[6];
        *offsetMinutes = values[7];
    });
}

QVTError QVTMarkupAnnotGetSubject(QVTMarkupAnnot annot, QVTString* subject)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(subject);
        *subject = QVT::NewStringOrNull(MarkupOf(annot)->GetSubject());
    });
}

QVTError QVTMarkupAnnotSetSubject(QVTMarkupAnnot annot, const wchar_t* subject)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        MarkupOf(annot)->SetSubject(QVT::ToWide(subject));
    });
}

QVTError QVTMarkupAnnotGetIntent(QVTMarkupAnnot annot, QVTString* intent)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(intent);
        *intent = QVT::NewStringOrNullFromNarrow(COS::NameConvert(MarkupOf(annot)->GetIntent()));
    });
}

QVTError QVTMarkupAnnotSetIntent(QVTMarkupAnnot annot, const wchar_t* intent)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        const DAL::MarkupAnnotation::Ptr held = MarkupOf(annot);
        held->SetIntent(COS::NameConvert(QVT::ToNarrow(intent ? intent : L"")));
    });
}
