#include "pdl/dal/content/ContentEditor.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include <boost/make_shared.hpp>

#include "pdl/ErrorCodes.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/content/CTMTracker.h"
#include "pdl/adp/content/PlainOperators.h"
#include "pdl/adp/content/TextShowingOperator.h"
#include "pdl/adp/graphics/Dictionary_GraphicsStateParameter.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/content/ImageToken.h"
#include "pdl/dal/content/TextBlock.h"
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/content/VectorToken.h"
#include "pdl/dal/fonts/Font.h"
#include "pdl/dal/images/Image.h"
#include "pdl/dal/rendering/RenderRun.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {

namespace {

using ADP::Content::Operator;
using ADP::Content::OperatorType;
typedef ADP::Content::Operators::iterator OpIt;

// The same six numbers in the spaces of `To`.
template <class To, class From>
To Retag(const From& m)
{
    return To(m.a, m.b, m.c, m.d, m.e, m.f);
}

template <class M>
bool IsSingular(const M& m)
{
    const double det = m.a * m.d - m.b * m.c;
    return !(std::isfinite(det) && det != 0);
}

// The empty TJ that a new text object starts from.
Operator* EmptyTJ()
{
    std::unique_ptr<ADP::Content::Operator_TJ> tj(new ADP::Content::Operator_TJ(ADP::Content::Operator_TJ::Item()));
    tj->Items.clear();
    return tj.release();
}

} // namespace

const char* const ContentEditor::BatesNumberTag = "PDL::BatesNumber";

// What one cutting walk lists.
struct ContentEditor::Walk {
    bool Text;
    bool Images;
    bool Vectors;
    // Text as blocks (else text tokens).
    bool Blocks;
    // Stop at this anchor and list nothing (the insertion walk); null: list.
    const Operator* Target;
    // Null: every token.
    Passing* Pass = nullptr;
    // Text alone, listed from the First-th token on, at most Count tokens
    // (GetTextWindow).
    bool Window = false;
    std::size_t First = 0;
    std::size_t Count = 0;
    // Where a window walk tells the tokens it passed; null: nowhere.
    std::size_t* Passed = nullptr;
};

namespace {

// The walk state of the cutting rules, shared by the walks of the editor.
class CutState {
public:
    explicit CutState(const Content::ResourcesHandle& resources) : m_Resources(resources) {}

    // Follows one operator through the text and Bates rules.
    void Follow(const Operator& op)
    {
        switch (op.Type) {
        case OperatorType::BT:
            m_InText = true;
            break;
        case OperatorType::ET:
            m_InText = false;
            break;
        case OperatorType::Tf:
            // A Tf sets the font of the text that follows, inside a text
            // object or not.
            m_FontSeen = true;
            break;
        case OperatorType::gs:
            if (!m_FontSeen && SetsFont(static_cast<const ADP::Content::Operator_gs&>(op).ExtGStateName))
                m_FontSeen = true;
            break;
        case OperatorType::BMC:
            if (m_BatesDepth > 0)
                ++m_BatesDepth;
            else if (static_cast<const ADP::Content::Operator_BMC&>(op).Tag == ContentEditor::BatesNumberTag)
                m_BatesDepth = 1;
            break;
        case OperatorType::EMC:
            if (m_BatesDepth > 0)
                --m_BatesDepth;
            break;
        default:
            break;
        }
    }
    // A TJ here is listed as text.
    bool TextCounts() const { return m_BatesDepth == 0 && m_FontSeen; }
    // Both follow the same resources (or none).
    bool SameResources(const CutState& other) const
    {
        return m_Resources.IsEmpty() ? other.m_Resources.IsEmpty()
                                     : !other.m_Resources.IsEmpty() && m_Resources.GetRef() == other.m_Resources.GetRef();
    }
    bool InBates() const { return m_BatesDepth > 0; }
    // A Do here draws an image XObject of the resources.
    bool DrawsImage(const Operator& op) const
    {
        if (op.Type == OperatorType::BI_ID_EI)
            return true;
        if (op.Type != OperatorType::Do || m_Resources.IsEmpty())
            return false;
        const ADP::Memory::AutoLockPtr pin(m_Resources);
        const auto& images = m_Resources->XObject().EntriesA;
        return images.find(static_cast<const ADP::Content::Operator_Do&>(op).XObjectName) != images.end();
    }

private:
    bool SetsFont(const std::string& name) const
    {
        if (m_Resources.IsEmpty())
            return false;
        const ADP::Memory::AutoLockPtr pin(m_Resources);
        const auto& states = m_Resources->ExtGState().Entries;
        const auto found = states.find(name);
        if (found == states.end() || found->second.IsEmpty())
            return false;
        const ADP::Memory::AutoLockPtr pinState(found->second);
        return !found->second->Font.IsEmpty();
    }

    Content::ResourcesHandle m_Resources;
    bool m_InText = false;
    bool m_FontSeen = false;
    std::size_t m_BatesDepth = 0;
};

// Where a window of text tokens ended, for the next window over the same
// list: the operator the walk reads next, the tokens it passed before it
// and its state there.
struct WindowMark {
    explicit WindowMark(const CutState& state) : State(state) {}
    std::uint64_t Revision = 0;
    std::size_t Size = 0;
    bool Blocks = false;
    OpIt Position;
    std::size_t Passed = 0;
    CutState State;
};

void CheckOperator(const Operator* op)
{
    if (!op)
        PDL_THROW(ERR_INCONSISTENCY);
}

// What a content leaves at its end for what is added after it. `carries`:
// a level it never closed holds a clip (W, W*, or the clip that ET makes of
// text shown in a clipping mode, whatever the mode at ET), a graphics state
// dictionary (which may set a soft mask, an alpha, a blend mode) or a
// singular matrix (which no new object's matrix can undo). `stray` lists
// the Q that restore no q of the content. `open` holds what the content
// opens, in order: q, a marked-content sequence (BMC, BDC) or a text object
// (BT), and Closed where the content closed it.
struct EndState {
    enum Opened : char { Level, Marked, Text, Closed };
    bool carries = false;
    std::vector<OpIt> stray;
    std::vector<Opened> open;
    // Where in `open` each kind but Closed is still open, innermost last.
    std::vector<std::size_t> at[3];

    void Open(Opened kind)
    {
        at[kind].push_back(open.size());
        open.push_back(kind);
    }
    // Closes the innermost `kind` left open, where there is one.
    void Close(Opened kind)
    {
        if (at[kind].empty())
            return;
        open[at[kind].back()] = Closed;
        at[kind].pop_back();
        // Content that nests keeps no more than it holds open.
        while (!open.empty() && open.back() == Closed)
            open.pop_back();
    }
};

EndState StateAtEnd(ADP::Content::Operators& list)
{
    EndState end;
    // For each open level: whether it set a clip, a dictionary or a singular
    // matrix, and the text rendering mode in force (restored with the level).
    struct LevelState {
        bool carries;
        int mode;
    };
    std::vector<LevelState> levels(1, LevelState{false, 0});
    // Whether the open text object showed text in a clipping mode: its ET
    // applies that clip.
    bool textClip = false;
    for (OpIt it = list.begin(); it != list.end(); ++it) {
        const Operator* op = *it;
        switch (op->Type) {
        case OperatorType::q:
            levels.push_back(LevelState{false, levels.back().mode});
            end.Open(EndState::Level);
            break;
        case OperatorType::Q:
            if (levels.size() > 1) {
                levels.pop_back();
                end.Close(EndState::Level);
            } else {
                end.stray.push_back(it);
            }
            break;
        case OperatorType::W:
        case OperatorType::W_star:
        case OperatorType::gs:
            levels.back().carries = true;
            break;
        case OperatorType::cm:
            if (IsSingular(static_cast<const ADP::Content::Operator_cm*>(op)->Matrix))
                levels.back().carries = true;
            break;
        case OperatorType::Tr:
            levels.back().mode = static_cast<const ADP::Content::Operator_Tr*>(op)->RenderingMode;
            break;
        case OperatorType::TJ:
            if (levels.back().mode >= ADP::Content::Operator_Tr::FillClip)
                textClip = true;
            break;
        case OperatorType::BT:
            // A BT inside a text object opens none of its own.
            if (end.at[EndState::Text].empty())
                end.Open(EndState::Text);
            textClip = false;
            break;
        case OperatorType::ET:
            if (textClip)
                levels.back().carries = true;
            textClip = false;
            end.Close(EndState::Text);
            break;
        case OperatorType::BMC:
        case OperatorType::BDC:
            end.Open(EndState::Marked);
            break;
        case OperatorType::EMC:
            end.Close(EndState::Marked);
            break;
        default:
            break;
        }
    }
    // The ET that closes an open text object makes its clip too.
    if (textClip)
        levels.back().carries = true;
    for (const LevelState& level : levels)
        end.carries = end.carries || level.carries;
    return end;
}

template <class T>
std::vector<boost::shared_ptr<T> > Only(const std::vector<ContentEditor::TokenPtr>& tokens)
{
    std::vector<boost::shared_ptr<T> > result;
    result.reserve(tokens.size());
    for (const ContentEditor::TokenPtr& token : tokens)
        result.push_back(boost::static_pointer_cast<T>(token));
    return result;
}

} // namespace

ContentEditor::ContentEditor(const boost::shared_ptr<Core>& core, const boost::shared_ptr<Content>& content)
    : m_Core(core), m_Release(core), m_Content(content)
{
    if (!m_Content)
        PDL_THROW(ERR_WRONG_PARAM);
}

ContentEditor::~ContentEditor()
{
    // The content goes before the guard trims the cache.
    m_Content.reset();
}

std::vector<ContentEditor::TokenPtr> ContentEditor::Cut(const Walk& walk) const
{
    // Folded paths serve the text alone.
    if (walk.Images || walk.Vectors || walk.Target)
        m_Content->UnfoldPaths();
    std::vector<TokenPtr> tokens;
    ADP::Content::Operators& list = m_Content->OperatorList;
    CutState state(m_Content->GetResources());
    OpIt it = list.begin();
    std::size_t passed = 0;
    boost::shared_ptr<void>& slot = m_Content->TextWindowSlot();
    if (walk.Window && slot) {
        const WindowMark& mark = *static_cast<const WindowMark*>(slot.get());
        if (mark.Revision == m_Content->GetRevision() && mark.Size == list.size() && mark.Blocks == walk.Blocks &&
            mark.Passed <= walk.First && mark.State.SameResources(state)) {
            it = mark.Position;
            passed = mark.Passed;
            state = mark.State;
        }
    }
    for (; it != list.end(); ++it) {
        const Operator* op = *it;
        CheckOperator(op);
        TokenPtr token;
        if (op->Type == OperatorType::TJ) {
            if (!walk.Text || !state.TextCounts())
                continue;
            if (walk.Blocks)
                token.reset(new TextBlock(m_Core, m_Content, it));
            else
                token.reset(new TextToken(m_Core, m_Content, it));
        } else if (op->IsImageShowingOperator()) {
            if (!walk.Images || !state.DrawsImage(*op))
                continue;
            token.reset(new ImageToken(m_Core, m_Content, it));
        } else if (op->IsPathPaintingOperator()) {
            if (!walk.Vectors)
                continue;
            token.reset(new VectorToken(m_Core, m_Content, it));
        } else {
            state.Follow(*op);
            continue;
        }
        // The token's own operators are not cut again.
        it = token->GetTokenLastOpIt();
        if (walk.Window) {
            if (passed++ < walk.First)
                continue;
            tokens.push_back(token);
            if (tokens.size() < walk.Count)
                continue;
            boost::shared_ptr<WindowMark> mark = boost::make_shared<WindowMark>(state);
            mark->Revision = m_Content->GetRevision();
            mark->Size = list.size();
            mark->Blocks = walk.Blocks;
            mark->Position = std::next(it);
            mark->Passed = passed;
            slot = mark;
            break;
        }
        // Left to grow geometrically: reserving a hundred more at a time
        // moved the whole vector every hundred tokens.
        tokens.push_back(token);
        if (walk.Pass) {
            for (std::size_t n = walk.Pass->After(token); n > 0; --n) {
                const OpIt next = std::next(it);
                if (next == list.end() || !*next || (*next)->Type != OperatorType::TJ)
                    PDL_THROW(ERR_INCONSISTENCY);
                it = next;
            }
        }
    }
    if (walk.Passed)
        *walk.Passed = passed;
    return tokens;
}

std::vector<ContentEditor::TokenPtr> ContentEditor::CutText(Passing& passing) const
{
    Walk walk{true, false, false, false, nullptr};
    walk.Pass = &passing;
    return Cut(walk);
}

std::vector<ContentEditor::TokenPtr> ContentEditor::GetTokens() const
{
    return Cut(Walk{true, true, true, m_Core->Options.TextAsBlocks, nullptr});
}

std::vector<ContentEditor::TextTokenPtr> ContentEditor::GetTextTokens() const
{
    if (m_Core->Options.TextAsBlocks)
        return std::vector<TextTokenPtr>();
    return Only<TextToken>(Cut(Walk{true, false, false, false, nullptr}));
}

std::vector<ContentEditor::TextBlockPtr> ContentEditor::GetTextBlocks() const
{
    if (!m_Core->Options.TextAsBlocks)
        return std::vector<TextBlockPtr>();
    return Only<TextBlock>(Cut(Walk{true, false, false, true, nullptr}));
}

std::vector<ContentEditor::TokenPtr> ContentEditor::GetTextWindow(std::size_t first, std::size_t count) const
{
    if (count == 0)
        return std::vector<TokenPtr>();
    Walk walk{true, false, false, m_Core->Options.TextAsBlocks, nullptr};
    walk.Window = true;
    walk.First = first;
    walk.Count = count;
    return Cut(walk);
}

std::size_t ContentEditor::GetTextCount() const
{
    Walk walk{true, false, false, m_Core->Options.TextAsBlocks, nullptr};
    walk.Window = true;
    walk.First = static_cast<std::size_t>(-1);
    walk.Count = 1;
    std::size_t passed = 0;
    walk.Passed = &passed;
    Cut(walk);
    return passed;
}

std::vector<ContentEditor::ImageTokenPtr> ContentEditor::GetImageTokens() const
{
    return Only<ImageToken>(Cut(Walk{false, true, false, false, nullptr}));
}

std::vector<ContentEditor::VectorTokenPtr> ContentEditor::GetVectorTokens() const
{
    return Only<VectorToken>(Cut(Walk{false, false, true, false, nullptr}));
}

ADP::Content::Operators::iterator ContentEditor::GetTokenInsertionPoint(const TokenPtr& reference) const
{
    m_Content->UnfoldPaths();
    ADP::Content::Operators& list = m_Content->OperatorList;
    if (!reference)
        return list.end();
    const Token::Type type = reference->GetType();
    if (static_cast<std::int32_t>(type) < 0 || static_cast<std::int32_t>(type) > 3)
        PDL_THROW(ERR_INCONSISTENCY, static_cast<std::int32_t>(type));
    if (reference->GetContent() != m_Content)
        return list.end();
    const OpIt anchor = reference->GetAnchor();
    CutState state(m_Content->GetResources());
    for (OpIt it = list.begin(); it != list.end(); ++it) {
        const Operator* op = *it;
        CheckOperator(op);
        switch (type) {
        case Token::Type::TextToken:
        case Token::Type::TextBlock:
            if (op->Type == OperatorType::TJ) {
                if (it == anchor && state.TextCounts())
                    return it;
            } else {
                state.Follow(*op);
            }
            break;
        case Token::Type::VectorToken:
            if (it == anchor && op->IsPathPaintingOperator())
                return reference->GetTokenFirstOpIt();
            break;
        case Token::Type::ImageToken:
            if (it == anchor && state.DrawsImage(*op))
                return it;
            break;
        }
    }
    return list.end();
}

ADP::Content::Operators::iterator ContentEditor::Isolated(const ADP::Content::Operators::iterator& at)
{
    ADP::Content::Operators& list = m_Content->OperatorList;
    if (at != list.end())
        return at;
    const EndState end = StateAtEnd(list);
    // Every reader passes over a Q that restores nothing, but poppler stops
    // the content there: what follows it would not be drawn.
    for (const OpIt& stray : end.stray)
        m_Content->EraseOperator(stray);
    // What the content leaves open is closed from the innermost out: a text
    // object would take the object in (a path inside BT ... ET is drawn by
    // no reader), a marked-content sequence would hide it with its optional
    // content or count it in its structure element. The levels left open
    // are closed too where something opened inside one of them is, so that
    // the sequences nest, and all of them where the content is closed in
    // q ... Q.
    std::size_t from = end.open.size();
    if (end.carries)
        from = 0;
    if (!end.at[EndState::Marked].empty())
        from = std::min(from, end.at[EndState::Marked].front());
    if (!end.at[EndState::Text].empty())
        from = std::min(from, end.at[EndState::Text].front());
    if (end.carries)
        m_Content->InsertOperator(list.begin(), new ADP::Content::Operator_q());
    for (std::size_t i = end.open.size(); i-- > from;) {
        switch (end.open[i]) {
        case EndState::Level:
            m_Content->InsertOperator(list.end(), new ADP::Content::Operator_Q());
            break;
        case EndState::Marked:
            m_Content->InsertOperator(list.end(), new ADP::Content::Operator_EMC());
            break;
        case EndState::Text:
            m_Content->InsertOperator(list.end(), new ADP::Content::Operator_ET());
            break;
        case EndState::Closed:
            break;
        }
    }
    if (end.carries)
        m_Content->InsertOperator(list.end(), new ADP::Content::Operator_Q());
    return list.end();
}

ADP::Content::Operators::iterator ContentEditor::InsertEmptyText(const TokenPtr& reference, const FontConstPtr& font,
                                                                 const double size)
{
    const OpIt at = Isolated(GetTokenInsertionPoint(reference));
    if (at == m_Content->OperatorList.end() || (*at)->Type == OperatorType::TJ)
        return m_Content->InsertOperator(at, EmptyTJ());
    // Before a path or an image the text gets a text object of its own,
    // with its font, in q ... Q so that the text after it keeps its state.
    ADP::Dictionary_FontPtr dictionary = font->GetFontADP();
    if (dictionary.IsEmpty())
        dictionary = m_Core->AddStdFontResADP(font->GetStandardFont());
    const std::string name = m_Content->AddResourceIfNotExists(dictionary);
    m_Content->InsertOperator(at, new ADP::Content::Operator_q());
    m_Content->InsertOperator(at, new ADP::Content::Operator_BT());
    m_Content->InsertOperator(at, new ADP::Content::Operator_Tf(name, size));
    const OpIt anchor = m_Content->InsertOperator(at, EmptyTJ());
    m_Content->InsertOperator(at, new ADP::Content::Operator_ET());
    m_Content->InsertOperator(at, new ADP::Content::Operator_Q());
    return anchor;
}

void ContentEditor::CheckReference(const TokenPtr& reference) const
{
    if (reference && reference->GetCore() != m_Core)
        PDL_THROW(ERR_WRONG_PARAM);
}

void ContentEditor::CheckNewText(const FontConstPtr& font, const double size, const PDL::MatrixOC2US& matrix) const
{
    if (!font)
        PDL_THROW(ERR_WRONG_PARAM);
    if (font->GetCore() != m_Core)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (!IsWritableSize(size))
        PDL_THROW(ERR_WRONG_PARAM, size);
    if (IsSingular(matrix))
        PDL_THROW(ERR_WRONG_PARAM);
}

ContentEditor::TextTokenPtr ContentEditor::AddTextToken(const TokenPtr& reference, FontConstPtr font,
                                                        const double size, const PDL::MatrixOC2US& matrix)
{
    CheckReference(reference);
    CheckNewText(font, size, matrix);
    if (m_Core->Options.TextAsBlocks)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    m_Content->EndOpenInlineImage();
    Content::EditGroup group(*m_Content);
    const OpIt anchor = InsertEmptyText(reference, font, size);
    const TextTokenPtr token(new TextToken(m_Core, m_Content, anchor, font, size, matrix));
    group.Commit();
    return token;
}

ContentEditor::TextBlockPtr ContentEditor::AddTextBlock(const TokenPtr& reference, FontConstPtr font,
                                                        const double size, const PDL::MatrixOC2US& matrix)
{
    CheckReference(reference);
    CheckNewText(font, size, matrix);
    if (!m_Core->Options.TextAsBlocks)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    m_Content->EndOpenInlineImage();
    Content::EditGroup group(*m_Content);
    const OpIt anchor = InsertEmptyText(reference, font, size);
    const TextBlockPtr block(new TextBlock(m_Core, m_Content, anchor, font, size, matrix));
    group.Commit();
    return block;
}

ContentEditor::ImageTokenPtr ContentEditor::AddImageToken(const TokenPtr& reference, ImageConstPtr image,
                                                          const PDL::MatrixOC2US& matrix)
{
    CheckReference(reference);
    if (!image)
        PDL_THROW(ERR_WRONG_PARAM);
    if (image->GetCore() != m_Core)
        PDL_THROW(ERR_OBJ_NOT_SUPPORTED_OPERATION);
    if (IsSingular(matrix))
        PDL_THROW(ERR_WRONG_PARAM);
    m_Content->EndOpenInlineImage();
    Content::EditGroup group(*m_Content);
    const OpIt at = Isolated(GetTokenInsertionPoint(reference));
    const OpIt anchor = m_Content->InsertOperator(at, new ADP::Content::Operator_Do(std::string()));
    const ImageTokenPtr token(new ImageToken(m_Core, m_Content, anchor, image, matrix));
    group.Commit();
    return token;
}

ContentEditor::VectorTokenPtr ContentEditor::AddVectorToken(const TokenPtr& reference, const PathOC& path,
                                                            const FillMode fillMode, const bool stroke,
                                                            const PDL::MatrixOC2US& matrix)
{
    CheckReference(reference);
    if (IsSingular(matrix))
        PDL_THROW(ERR_WRONG_PARAM);
    const OpIt at = GetTokenInsertionPoint(reference);
    std::unique_ptr<Operator> painting;
    switch (fillMode) {
    case FillMode::None:
        painting.reset(stroke ? static_cast<Operator*>(new ADP::Content::Operator_S())
                              : static_cast<Operator*>(new ADP::Content::Operator_n()));
        break;
    case FillMode::NonZero:
        painting.reset(stroke ? static_cast<Operator*>(new ADP::Content::Operator_B())
                              : static_cast<Operator*>(new ADP::Content::Operator_f()));
        break;
    case FillMode::EvenOdd:
        painting.reset(stroke ? static_cast<Operator*>(new ADP::Content::Operator_B_star())
                              : static_cast<Operator*>(new ADP::Content::Operator_f_star()));
        break;
    default:
        PDL_THROW(ERR_WRONG_PARAM, static_cast<int>(fillMode));
    }
    m_Content->EndOpenInlineImage();
    Content::EditGroup group(*m_Content);
    const OpIt anchor = m_Content->InsertOperator(Isolated(at), painting.release());
    const VectorTokenPtr token(new VectorToken(m_Core, m_Content, anchor, path, fillMode, stroke, matrix));
    group.Commit();
    return token;
}

void ContentEditor::Render(Rendering::Renderer& renderer, const PDL::RectAltUS& area,
                           const CEL::RightAnglesDegs& rotation, Rendering::RectAdjustment adjustment,
                           const Rendering::RenderOptions& options, Rendering::RenderMonitor* monitor,
                           CEL::ProgressMonitor* progress) const
{
    m_Content->UnfoldPaths();
    Rendering::RunOperators(renderer, m_Core, area, rotation, adjustment, m_Content->OperatorList,
                            m_Content->GetResources(), options, monitor, progress);
}

void ContentEditor::Transform(const PDL::MatrixUS2US& matrix)
{
    // A value that is not finite could not be written into the content.
    if (IsSingular(matrix) || !std::isfinite(matrix.e) || !std::isfinite(matrix.f))
        PDL_THROW(ERR_WRONG_PARAM, matrix.a, matrix.b, matrix.c, matrix.d);
    m_Content->UnfoldPaths();
    ADP::Content::Operators& list = m_Content->OperatorList;
    if (matrix == PDL::MatrixUS2US() || list.empty())
        return;

    Content::EditGroup group(*m_Content);
    OpIt first = list.begin();
    while (first != list.end() && *first && (*first)->Type == OperatorType::Null)
        ++first;
    const PDL::MatrixC2C step = Retag<PDL::MatrixC2C>(matrix);
    if (first != list.end() && *first && (*first)->Type == OperatorType::cm) {
        m_Content->BackupOperator(first, Content::ContentOperation::Replace);
        ADP::Content::Operator_cm& cm = static_cast<ADP::Content::Operator_cm&>(**first);
        cm.Matrix = cm.Matrix * step;
    } else {
        m_Content->InsertOperator(list.begin(), new ADP::Content::Operator_cm(step));
    }

    // One walk refreshes every drawing operator's matrix from the q, Q and
    // cm operators before it; the text placements follow by the same step.
    ADP::Content::CTMTracker tracker;
    for (OpIt it = list.begin(); it != list.end(); ++it) {
        Operator* op = *it;
        CheckOperator(op);
        if (dynamic_cast<ADP::Content::DrawingOperator*>(op)) {
            m_Content->BackupOperator(it, Content::ContentOperation::Replace);
            tracker.Stamp(*op);
            if (auto* text = dynamic_cast<ADP::Content::TextDrawingOperator*>(op)) {
                if (text->TMCTMValid) {
                    text->TMCTM.Compose();
                    const CEL::Matrix<UnscaledTextSpace, UserSpace> whole =
                        Retag<CEL::Matrix<UnscaledTextSpace, UserSpace> >(text->TMCTM) * matrix;
                    text->TMCTM = Retag<DecomposedMatrixUTS2US>(whole);
                    text->TMCTM.Decompose();
                }
            }
        }
        tracker.Follow(*op);
    }
    group.Commit();
}

} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
