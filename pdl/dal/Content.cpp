#include "pdl/dal/Content.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include <boost/make_shared.hpp>

#include "pdl/adp/Arrays.h"
#include "pdl/adp/Date.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/document/Document.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Memory/SwapableRef.h"
#include "pdl/adp/coding/Readers.h"
#include "pdl/adp/StreamData.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/graphics/Stream_XObject_Form.h"
#include "pdl/adp/content/CTMTracker.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/content/PropertyListOperators.h"
#include "pdl/cos/Common.h"
#include "pdl/cos/Compression.h"
#include "pdl/cos/Digest.h"
#include "pdl/cos/Object.h"
#include "pdl/cos/content/Operator.h"
#include "pdl/dal/Date.h"
#include "pdl/dal/ReadableContent.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::OperatorType;

typedef ADP::Memory::SwapablePtr<ADP::Stream> ContentStreamHandle;

// Inline images are written with lossless compression only: the list holds
// them decoded, and a lossy encoder would degrade an image at every save.
COS::Compression InlineImageCompression()
{
    COS::Compression compression;
    compression.m_ImageMode = 0;
    compression.m_ImageQuality = COS::Compression::QualityHighest;
    compression.m_NoBilevelCompression = 0;
    compression.m_ASCII85 = false;
    return compression;
}

// The check that a content's text read again is the one let go.
std::uint32_t TextDigest(const std::string& text) { return COS::Crc32(text.data(), text.size()); }

bool IsTextStateOrPositioning(const Operator& op)
{
    switch (op.Type) {
    case OperatorType::Td:
    case OperatorType::Tm:
    case OperatorType::T_star:
        return true;
    default:
        return op.IsTextStateOperator();
    }
}

// The typed reader's target for a content read for its text: the list,
// with each run of at least kFoldFrom path construction operators that
// follow each other in the text, each as read, folded into one Undocumented
// operator over the run's bytes (Content.h). A run's first operators are
// held until the run is long enough to fold; a shorter run keeps them, as
// the operators of a few lines or a rectangle cost less kept than folded.
class PathFolder final : public ADP::Content::Consumer {
public:
    static const std::size_t kFoldFrom = 8;

    PathFolder(ADP::Content::Operators& list,
               const std::function<void(ADP::Content::Operators::iterator, std::size_t)>& folded)
        : m_List(list), m_Folded(folded)
    {
    }
    bool Consume(const Operator& op) override
    {
        std::unique_ptr<Operator> copy(op.Clone());
        return Take(copy);
    }
    bool Take(std::unique_ptr<Operator>& op) override
    {
        if (op->IsPathConstructionOperator() && op->HasSource()) {
            if (m_Count == 0 || op->GetSourceBegin() != m_End) {
                Flush();
                m_Begin = op->GetSourceBegin();
            }
            m_End = op->GetSourceEnd();
            if (m_Count < kFoldFrom - 1)
                m_Held[m_Count] = std::move(op);
            else if (m_Count == kFoldFrom - 1)
                for (std::unique_ptr<Operator>& held : m_Held)
                    held.reset();
            ++m_Count;
            return true;
        }
        if (m_Count > 0)
            Flush();
        m_List.push_back(op.get());
        op.release();
        return true;
    }
    // Puts the run read last into the list.
    void Flush()
    {
        const std::size_t count = m_Count;
        m_Count = 0;
        if (count < kFoldFrom) {
            for (std::size_t i = 0; i < count; ++i) {
                m_List.push_back(m_Held[i].get());
                m_Held[i].release();
            }
            return;
        }
        COS::Content::Operator keyword;
        keyword.Name = kFoldedKeyword;
        std::unique_ptr<Operator> folded(new ADP::Content::Operator_Undocumented(keyword, PDFVersion(), false));
        folded->SetSource(m_Begin, m_End);
        m_List.push_back(folded.get());
        folded.release();
        m_Folded(std::prev(m_List.end()), count);
    }

    // Never written: a folded operator is written as its bytes, and unfolded
    // before any other write.
    static constexpr const char* kFoldedKeyword = "%folded-paths";

private:
    ADP::Content::Operators& m_List;
    std::function<void(ADP::Content::Operators::iterator, std::size_t)> m_Folded;
    std::unique_ptr<Operator> m_Held[kFoldFrom - 1];
    std::uint32_t m_Begin = 0;
    std::uint32_t m_End = 0;
    std::size_t m_Count = 0;
};

} // namespace

Content::Snapshot::~Snapshot()
{
    for (Record& record : m_Records)
        delete record.Saved;
}

Content::Snapshot::RecordList::iterator Content::Snapshot::Find(const ADP::Content::Operators::iterator& position)
{
    const auto found = m_At.find(&*position);
    return found == m_At.end() ? m_Records.end() : found->second;
}

void Content::Snapshot::Add(const Record& record)
{
    m_Records.push_back(record);
    m_At.emplace(&*record.Position, std::prev(m_Records.end()));
}

void Content::Snapshot::Erase(RecordList::iterator record)
{
    m_At.erase(&*record->Position);
    m_Records.erase(record);
}

void Content::Snapshot::SwapRecords(Snapshot& other)
{
    m_Records.swap(other.m_Records);
    m_At.swap(other.m_At);
}

Content::Content(ADP::Document& document, const PageHandle& page, std::size_t undoSteps,
                 std::size_t foldPathsFrom)
    : PageADP(page), DocumentADP(document), MaxUndoSteps(undoSteps)
{
    if (PageADP.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    Load(foldPathsFrom);
}

Content::Content(ADP::Document& document, const FormHandle& form, std::size_t undoSteps)
    : FormADP(form), DocumentADP(document), MaxUndoSteps(undoSteps)
{
    if (FormADP.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    Load(kNeverFold);
}

Content::Content(ADP::Document& document, const PageHandle& page, std::size_t undoSteps, std::string* text,
                 bool damaged)
    : PageADP(page), DocumentADP(document), MaxUndoSteps(undoSteps)
{
    if (PageADP.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!text)
        return;
    SourceText.swap(*text);
    Load(kNeverFold, true, damaged);
}

Content::~Content()
{
    try {
        Save();
    } catch (...) {
        // Nothing can be reported from here; the core saves a content before
        // it lets it go, so this only runs for contents already written.
    }
}

// The content holds the bytes, so the stream keeps its data as read rather
// than a decoded copy; read from the file, the stream is not built, so that
// it does not stay loaded after the content goes.
std::string ContentStreamBytes(const ADP::Memory::SwapablePtr<ADP::Stream>& stream, bool fromFile, bool* damaged)
{
    const auto typed = [&stream, damaged] {
        ADP::Memory::AutoLockPtr pin(stream);
        return ReadableContent(stream->m_Data, stream.GetObjID().objNo, false, damaged);
    };
    if (!fromFile)
        return typed();
    const COS::WarningWatch watch;
    COS::ConstObjectPtr object = ADP::PeekFormInFile(stream.GetRef());
    if (object && object->type == COS::Object::Stream) {
        // The encoded bytes are held once while they are decoded: the peek's
        // object goes (unless a peek scope keeps it) once the data has its
        // copy, which is decoded in place.
        ADP::StreamData data(*stream.GetRef()->m_Document, *object);
        object.reset();
        return TakeReadableContent(data, stream.GetObjID().objNo, damaged);
    }
    // The typed stream fails or repairs as it did; the warnings of the read
    // are not given twice.
    return COS::ReadAgainAfter(watch, typed);
}

bool Content::PageText(const PageHandle& handle, std::string& text, bool* damaged)
{
    ADP::Memory::AutoLockPtr pin(handle);
    PageHandle page = handle;
    bool cut = false;
    if (!page->Contents.IsEmpty()) {
        text = ContentStreamBytes(page->Contents, true, &cut);
    } else if (!page->ContentsArray.IsEmpty()) {
        // Every stream is preceded by a space, so that a token never runs
        // on from one stream into the next.
        const ADP::Memory::SwapablePtr<ADP::Array<ContentStreamHandle> > array = page->ContentsArray;
        ADP::Memory::AutoLockPtr pinArray(array);
        for (const ContentStreamHandle& element : *array.operator->()) {
            if (element.IsEmpty())
                continue;
            bool streamCut = false;
            text += ' ';
            text += ContentStreamBytes(element, true, &streamCut);
            cut = cut || streamCut;
        }
    }
    if (damaged)
        *damaged = cut;
    return !page->Contents.IsEmpty() || !page->ContentsArray.IsEmpty();
}

namespace {

// Counts what it passes on.
class CountingConsumer : public ADP::Content::Consumer {
public:
    explicit CountingConsumer(ADP::Content::Consumer& target) : m_Target(target) {}
    bool Consume(const Operator& op) override
    {
        ++Count;
        return m_Target.Consume(op);
    }
    std::size_t Count = 0;

private:
    ADP::Content::Consumer& m_Target;
};

// What a Testing::ReadDrawingFrom living on the thread says; kUnset while
// none lives.
const std::size_t kUnset = static_cast<std::size_t>(-1);
thread_local std::size_t t_ReadDrawingFrom = kUnset;

} // namespace

std::size_t Content::ReadDrawingFrom(bool keeping)
{
    if (t_ReadDrawingFrom != kUnset)
        return t_ReadDrawingFrom;
    return keeping ? kReadDrawingFrom : 0;
}

Testing::ReadDrawingFrom::ReadDrawingFrom(std::size_t from) : m_Before(t_ReadDrawingFrom)
{
    t_ReadDrawingFrom = from;
}

Testing::ReadDrawingFrom::~ReadDrawingFrom()
{
    t_ReadDrawingFrom = m_Before;
}

void Content::ReadPage(ADP::Document& document, const PageHandle& page, const std::string& text,
                       ADP::Content::Consumer& target)
{
    if (page.IsEmpty())
        PDL_THROW(ERR_WRONG_PARAM);
    CountingConsumer counting(target);
    try {
        ADP::Content::Load(boost::make_shared<IO::ConstStringBuffer>(text), document.GetFormat().Version, false,
                           counting, true);
    } catch (CEL::Errors& errors) {
        // As Load below: what was read before the break is drawn.
        if (counting.Count == 0)
            throw;
        PDL_ADD_BACK(errors, ERR_PDF_OBJECT_DAMAGED, page.GetObjID().objNo);
        COS::ReportWarning(errors);
    }
}

void Content::Load(std::size_t foldPathsFrom, bool read, bool damaged)
{
    std::string& text = SourceText;
    if (read) {
        // The page's text was read into SourceText before.
    } else if (!PageADP.IsEmpty()) {
        if (!PageText(PageADP, text, &damaged))
            return;
    } else {
        ADP::Memory::AutoLockPtr pin(FormADP);
        text = ReadableContent(FormADP->m_Data, FormADP.GetObjID().objNo, false, &damaged);
    }
    // Text that stops at damage is all that is drawn and read, but the
    // stream holds more, which other readers may show: a list of it would
    // write less than the stream holds.
    SourceDamaged = damaged;
    if (damaged)
        OperatorList.Incomplete = true;
    std::unique_ptr<PathFolder> folder;
    if (text.size() >= foldPathsFrom)
        folder.reset(new PathFolder(OperatorList, [this](ADP::Content::Operators::iterator at, std::size_t count) {
            FoldedRuns.push_back(FoldedRun{at, count});
        }));
    try {
        ADP::Content::Consumer& target =
            folder ? static_cast<ADP::Content::Consumer&>(*folder) : static_cast<ADP::Content::Consumer&>(OperatorList);
        ADP::Content::Load(boost::make_shared<IO::ConstStringBuffer>(text), DocumentADP.GetFormat().Version, false,
                           target, true);
        if (folder) {
            folder->Flush();
            if (!PageADP.IsEmpty()) {
                SourceLength = text.size();
                SourceDigest = TextDigest(text);
                std::string().swap(text);
                SourceLetGo = true;
            }
        }
    } catch (CEL::Errors& errors) {
        // Content that breaks off part way (inside an inline image, say)
        // keeps the operators read before: they are drawn, and the list,
        // marked incomplete, is never written back.
        if (folder) {
            folder->Flush();
            OperatorList.Incomplete = true;
        }
        if (OperatorList.empty())
            throw;
        const COS::ObjID id = PageADP.IsEmpty() ? FormADP.GetObjID() : PageADP.GetObjID();
        PDL_ADD_BACK(errors, ERR_PDF_OBJECT_DAMAGED, id.objNo);
        COS::ReportWarning(errors);
    }
}

void Content::TakeSourceBack()
{
    if (!SourceLetGo)
        return;
    std::string text;
    {
        // The load gave the read's warnings.
        const COS::WarningsDropped dropped;
        PageText(PageADP, text);
    }
    if (text.size() != SourceLength || TextDigest(text) != SourceDigest)
        PDL_THROW(ERR_INCONSISTENCY, static_cast<long long>(text.size()), static_cast<long long>(SourceLength));
    SourceText.swap(text);
    SourceLetGo = false;
}

void Content::UnfoldPaths()
{
    // Whatever unfolds may edit and write the list back, which needs the
    // text, also where no run was folded.
    TakeSourceBack();
    if (FoldedRuns.empty())
        return;
    // Every run is read before the list changes, so that a failure leaves
    // it as it was.
    std::vector<std::unique_ptr<ADP::Content::Operators> > read;
    read.reserve(FoldedRuns.size());
    for (const FoldedRun& run : FoldedRuns) {
        const Operator& folded = **run.Position;
        const std::uint32_t begin = folded.GetSourceBegin();
        const std::uint32_t end = folded.GetSourceEnd();
        if (folded.Type != OperatorType::Undocumented || !folded.HasSource() || end > SourceText.size())
            PDL_THROW(ERR_INCONSISTENCY);
        read.emplace_back(new ADP::Content::Operators());
        ADP::Content::Operators& ops = *read.back();
        ADP::Content::Load(boost::make_shared<IO::ConstStringBuffer>(SourceText.substr(begin, end - begin)),
                           DocumentADP.GetFormat().Version, false, ops, false);
        // The run reads back as it was folded: its count of path
        // construction operators, each as read, one after another.
        std::uint32_t at = begin;
        if (ops.size() != run.Count)
            PDL_THROW(ERR_INCONSISTENCY, static_cast<long long>(ops.size()), static_cast<long long>(run.Count));
        for (Operator* op : ops) {
            if (!op->IsPathConstructionOperator() || !op->HasSource() || op->GetSourceBegin() + begin != at)
                PDL_THROW(ERR_INCONSISTENCY);
            op->SetSource(op->GetSourceBegin() + begin, op->GetSourceEnd() + begin);
            at = op->GetSourceEnd();
        }
        if (at != end)
            PDL_THROW(ERR_INCONSISTENCY);
    }
    for (std::size_t i = 0; i < FoldedRuns.size(); ++i) {
        const ADP::Content::Operators::iterator position = FoldedRuns[i].Position;
        ADP::Content::Operators& ops = *read[i];
        OperatorList.splice(std::next(position), ops);
        delete *position;
        *position = new ADP::Content::Operator_Null();
    }
    FoldedRuns.clear();
    ++Revision;
    Index.reset();
}

bool Content::EndOpenInlineImage()
{
    // A content whose end reads otherwise is read once only.
    if (!OperatorList.Incomplete || SourceDamaged || OpenImageTried)
        return false;
    OpenImageTried = true;
    UnfoldPaths();
    // The read broke off after the last operator read from the text (the
    // operators of inline images have no source range: a content of
    // several leaves one more in the rest).
    std::size_t tail = 0;
    for (auto it = OperatorList.rbegin(); it != OperatorList.rend(); ++it)
        if ((*it)->HasSource()) {
            tail = (*it)->GetSourceEnd();
            break;
        }
    // An EI in the rest would end the image for some reader before the end.
    if (tail > SourceText.size() || SourceText.find("EI", tail) != std::string::npos)
        return false;
    const std::string ended = SourceText.substr(tail) + "\nEI";
    ADP::Content::Operators read;
    try {
        ADP::Content::Load(boost::make_shared<IO::ConstStringBuffer>(ended), DocumentADP.GetFormat().Version, false,
                           read, false);
    } catch (const CEL::Errors&) {
        return false;
    }
    // The image keeps its spelling, and is written back as read.
    if (read.size() != 1 || read.front()->Type != OperatorType::BI_ID_EI)
        return false;
    OperatorList.splice(OperatorList.end(), read);
    OperatorList.Incomplete = false;
    CalcCTMCache(std::prev(OperatorList.end()));
    ++Revision;
    Index.reset();
    return true;
}

bool Content::HasNonEmptySnapshots() const
{
    for (const Snapshot& snapshot : UndoStack)
        if (!snapshot.Empty())
            return true;
    for (const Snapshot& snapshot : RedoStack)
        if (!snapshot.Empty())
            return true;
    return false;
}

void Content::HoldFontModel(const boost::shared_ptr<void>& model)
{
    if (!model)
        return;
    for (const boost::shared_ptr<void>& held : HeldFontModels)
        if (held == model)
            return;
    if (HeldFontModels.size() < kHeldFontModels) {
        HeldFontModels.push_back(model);
        return;
    }
    HeldFontModels[NextHeldFontModel] = model;
    NextHeldFontModel = (NextHeldFontModel + 1) % kHeldFontModels;
}

std::vector<boost::shared_ptr<void> > Content::TakeHeldFontModels()
{
    std::vector<boost::shared_ptr<void> > held;
    held.swap(HeldFontModels);
    NextHeldFontModel = 0;
    return held;
}

void Content::Save()
{
    UndoStack.clear();
    RedoStack.clear();
    if (!Modified || Abandoned)
        return;
    UnfoldPaths();
    if (!PageADP.IsEmpty())
        WritePage();
    else if (!FormADP.IsEmpty())
        WriteForm();
    Modified = false;
}

namespace {

// The list as content-stream text, operators not changed since loading as
// the bytes of `source` they were read from; written before anything is
// changed, so that a failure leaves the page or form as it was.
std::string WriteOperators(ADP::Content::Operators& operators, PDFVersion version, const std::string& source)
{
    std::string text;
    text.reserve(source.size());
    ADP::Content::Save(operators, version, InlineImageCompression(), boost::make_shared<IO::StringBuffer>(text),
                       &source);
    return text;
}

} // namespace

void Content::WritePage()
{
    const std::string text = WriteOperators(OperatorList, DocumentADP.GetFormat().Version, SourceText);
    PageHandle page = PageADP;
    page.MarkModified();
    ADP::Memory::AutoLockPtr pin(page);
    page->ContentsArray = ADP::Memory::SwapablePtr<ADP::Array<ContentStreamHandle> >();
    ContentStreamHandle stream = page->Contents;
    // A stream that another page draws too stays that page's.
    if (!stream.IsEmpty() && stream.IsIndirect() && !(SharedStreamCheck && SharedStreamCheck(stream.GetObjID()))) {
        stream.MarkModified();
    } else {
        stream = ContentStreamHandle(new ADP::Stream());
        DocumentADP.AddNewObject(stream);
        page->Contents = stream;
    }
    page->LastModified = Date::GetCurrent();
    ADP::Memory::AutoLockPtr pinStream(stream);
    stream->m_Data.Set(text);
}

void Content::WriteForm()
{
    const std::string text = WriteOperators(OperatorList, DocumentADP.GetFormat().Version, SourceText);
    FormHandle form = FormADP;
    form.MarkModified();
    ADP::Memory::AutoLockPtr pin(form);
    form->m_Data.Set(text);
}

void Content::CalcCTMCache(ADP::Content::Operators::const_iterator position) const
{
    if (position == OperatorList.end())
        PDL_THROW(ERR_WRONG_PARAM);
    if (!dynamic_cast<ADP::Content::DrawingOperator*>(*position))
        return;
    ADP::Content::CTMTracker tracker;
    for (ADP::Content::Operators::const_iterator it = OperatorList.begin(); it != position; ++it)
        tracker.Follow(**it);
    tracker.Stamp(**position);
}

bool Content::OptimizeOnLoadOnePass()
{
    if (OperatorList.size() < 2)
        return false;
    bool removed = false;
    bool textFollows = false;
    // Backwards, never examining the first operator.
    ADP::Content::Operators::iterator it = OperatorList.end();
    --it;
    while (it != OperatorList.begin()) {
        Operator* op = *it;
        ADP::Content::Operators::iterator previous = it;
        --previous;
        if (op->Type == OperatorType::Q) {
            textFollows = false;
        } else if (op->IsTextShowingOperator()) {
            textFollows = true;
        } else if (!textFollows && IsTextStateOrPositioning(*op)) {
            OperatorList.erase(it);
            delete op;
            ++Revision;
            removed = true;
        }
        it = previous;
    }
    return removed;
}

bool Content::OptimizeOnLoad()
{
    while (OptimizeOnLoadOnePass()) {
    }
    return false;
}

Content::ReadScope::ReadScope(Content& content) : m_Content(content) { ++m_Content.ReadScopes; }

Content::ReadScope::~ReadScope() { --m_Content.ReadScopes; }

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
