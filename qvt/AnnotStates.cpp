// The marked and review states of an annotation and the state replies that
// record them.
#include <vector>

#include "pdl/dal/annotations/Annotation.h"
#include "pdl/dal/annotations/StickyNote.h"
#include "qvt/AnnotHandles.h"
#include "qvt/AnnotLists.h"
#include "qvt/Frame.h"

using namespace Talvorennick;
namespace DAL = PDL::DAL;

namespace {

typedef DAL::Annotation::StateReview Review;

static_assert(static_cast<int>(Review::Accepted) == 0 && static_cast<int>(Review::Rejected) == 1 &&
                  static_cast<int>(Review::Cancelled) == 2 && static_cast<int>(Review::Completed) == 3 &&
                  static_cast<int>(Review::None) == 4,
              "the public review state numbers");

QVTStickyNoteAnnot HandleOrNull(const DAL::StickyNote::Ptr& note)
{
    return note ? QVT::NewAnnotHandle(note) : nullptr;
}

} // namespace

QVTError QVTAnnotGetNumOfStateReplies(QVTAnnot annot, int* count)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(count);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        *count = QVT::ToInt(held->GetStateReplies().size(), qvtFunction, __LINE__);
    });
}

QVTError QVTAnnotGetStateReplies(QVTAnnot annot, QVTStickyNoteAnnot* replies)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(replies);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        QVT::WholeListToHandles(held->GetStateReplies(), replies, qvtFunction, __LINE__);
    });
}

QVTError QVTAnnotGetMarkedStateReply(QVTAnnot annot, QVTStickyNoteAnnot* reply)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(reply);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        *reply = HandleOrNull(held->GetStateMarkedReply());
    });
}

QVTError QVTAnnotGetReviewStateReply(QVTAnnot annot, QVTStickyNoteAnnot* reply)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(reply);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        *reply = HandleOrNull(held->GetStateReviewReply());
    });
}

QVTError QVTAnnotIsMarked(QVTAnnot annot, QVTBool* isMarked)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(isMarked);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        *isMarked = held->GetStateMarked() == DAL::Annotation::StateMarked::Marked ? 1 : 0;
    });
}

QVTError QVTAnnotSetMarked(QVTAnnot annot, QVTBool marked, const wchar_t* author)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(author);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        held->SetStateMarked(marked ? DAL::Annotation::StateMarked::Marked : DAL::Annotation::StateMarked::Unmarked,
                             author);
    });
}

QVTError QVTAnnotGetReviewState(QVTAnnot annot, int* state)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(state);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        *state = static_cast<int>(held->GetStateReview());
    });
}

QVTError QVTAnnotSetReviewState(QVTAnnot annot, int state, const wchar_t* author)
{
    return QVT_CALL({
        QVT_CHECK(annot);
        QVT_CHECK(author);
        const DAL::Annotation::Ptr held = QVT::AnnotOf(annot);
        QVT_CHECK(state >= 0 && state <= static_cast<int>(Review::None), state);
        held->SetStateReview(static_cast<Review>(state), author);
    });
}
