// Sticky notes (their icon, open flag and the annotation a state reply
// answers) and popups (their open flag and the markup annotation they show).
#include <string>

#include "pdl/cos/CharClasses.h"
#include "pdl/dal/annotations/Popup.h"
#include "pdl/dal/annotations/StickyNote.h"
#include "qvt/ActionHandles.h"
#include "qvt/AnnotHandles.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace COS = PDL::COS;
namespace DAL = PDL::DAL;

QVTError QVTStickyNoteAnnotGetStateRepliedTo(QVTStickyNoteAnnot annot, QVTAnnot* repliedTo)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(repliedTo);
        const DAL::StickyNote::Ptr note = QVT::AnnotOf<DAL::StickyNote>(annot);
        *repliedTo = QVT::NewAnnotHandle(note->GetStateRepliedTo());
    });
}

QVTError QVTStickyNoteAnnotGetIcon(QVTStickyNoteAnnot annot, QVTString* icon)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(icon);
        const DAL::StickyNote::Ptr note = QVT::AnnotOf<DAL::StickyNote>(annot);
        // Never null, also for an empty name.
        *icon = QVT::NewStringFromNarrow(COS::NameConvert(note->GetIcon()));
    });
}

QVTError QVTStickyNoteAnnotSetIcon(QVTStickyNoteAnnot annot, const wchar_t* icon)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(icon);
        const DAL::StickyNote::Ptr note = QVT::AnnotOf<DAL::StickyNote>(annot);
        note->SetIcon(COS::NameConvert(QVT::ToNarrow(icon)));
    });
}

QVTError QVTStickyNoteAnnotIsOpen(QVTStickyNoteAnnot annot, QVTBool* isOpen)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(isOpen);
        *isOpen = QVT::AnnotOf<DAL::StickyNote>(annot)->GetIsOpen() ? 1 : 0;
    });
}

QVTError QVTStickyNoteAnnotSetOpen(QVTStickyNoteAnnot annot, QVTBool open)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT::AnnotOf<DAL::StickyNote>(annot)->SetIsOpen(open != 0);
    });
}

QVTError QVTPopupAnnotIsMarkupPopup(QVTPopupAnnot annot, QVTBool* isMarkupPopup)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(isMarkupPopup);
        *isMarkupPopup = QVT::AnnotOf<DAL::Popup>(annot)->IsMarkupPopup() ? 1 : 0;
    });
}

QVTError QVTPopupAnnotIsOpen(QVTPopupAnnot annot, QVTBool* isOpen)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(isOpen);
        *isOpen = QVT::AnnotOf<DAL::Popup>(annot)->GetIsOpen() ? 1 : 0;
    });
}

QVTError QVTPopupAnnotSetOpen(QVTPopupAnnot annot, QVTBool open)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT::AnnotOf<DAL::Popup>(annot)->SetIsOpen(open != 0);
    });
}

QVTError QVTPopupAnnotGetParent(QVTPopupAnnot annot, QVTMarkupAnnot* parent)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(parent);
        *parent = QVT::NewAnnotHandle(QVT::AnnotOf<DAL::Popup>(annot)->GetParent());
    });
}
