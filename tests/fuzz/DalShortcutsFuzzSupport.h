#pragma once
// What the fuzz target of the document layer's shortcuts does with one
// input, shared with the tests that replay its seeds and go over the corpus:
// the input is opened as a document, and the content streams of its pages,
// read from the file without building them, must give the bytes the typed
// streams give; and what a deletion of a few of its pages keeps, told with
// the candidates that nothing else names set aside, must be what the walk
// of the whole document keeps; and a page's content loaded with its paths
// folded must give the text of the content loaded whole and unfold into the
// whole list; and the windows of a page's text list, each resumed where the
// last ended, must be the whole list's slices; and a page drawn as its
// content is read must give the pixels of the page drawn from its operator
// list; and the walk up the page tree, which builds each node once, must
// pass the nodes and find the inherited entries that a walk building each
// node anew from its object finds.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include <boost/make_shared.hpp>

#include "CEL/Error.h"
#include "pdl/adp/pages/Dictionary_Page.h"
#include "pdl/adp/pages/Dictionary_PageTreeNode.h"
#include "pdl/adp/pages/Dictionary_Resource.h"
#include "pdl/adp/Memory/AutoLockPtr.h"
#include "pdl/adp/Rectangle.h"
#include "pdl/adp/Streams.h"
#include "pdl/adp/Values.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/cos/Object.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/cos/Compression.h"
#include "pdl/cos/save/ObjectWriter.h"
#include "pdl/dal/Content.h"
#include "pdl/dal/content/ContentEditor.h"
#include "pdl/dal/content/TextBlock.h"
#include "pdl/dal/content/TextToken.h"
#include "pdl/dal/Core.h"
#include "pdl/dal/InheritedAttributes.h"
#include "pdl/dal/ObjectReach.h"
#include "pdl/dal/Page.h"
#include "pdl/dal/document/Document.h"
#include "pdl/dal/rendering/RenderOptions.h"
#include "pdl/dal/rendering/RenderTarget.h"
#include "pdl/io/MemBuffer.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace FuzzTesting {

// A cap on the pages looked at, so that one input stays fast.
const std::uint32_t kShortcutPages = 64;

// The bytes of a stream or its failure's last code.
inline std::string ContentOrFailure(const ADP::Memory::SwapablePtr<ADP::Stream>& stream, bool fromFile)
{
    try {
        return "bytes:" + ContentStreamBytes(stream, fromFile);
    } catch (const CEL::Errors& errors) {
        return "failure:" + (errors.empty() ? std::string() : errors.back().GetCode());
    }
}

// Objects named at most two steps from a page: what a deletion of it may
// take with it (its annotations, contents, resources and what they name).
const std::size_t kReachCandidates = 4096;

inline void AddNamed(const COS::Object& object, ObjectIDSet& out, std::vector<COS::ObjID>* next, unsigned depth = 0)
{
    if (depth > 32 || out.size() >= kReachCandidates)
        return;
    if (object.type == COS::Object::Reference) {
        if (out.insert(object.id).second && next)
            next->push_back(object.id);
    } else if (object.type == COS::Object::Dictionary || object.type == COS::Object::Stream) {
        for (std::size_t i = 0; i < object.dictionary.Size(); ++i)
            if (object.dictionary[i].value)
                AddNamed(*object.dictionary[i].value, out, next, depth + 1);
    } else if (object.type == COS::Object::Array) {
        for (std::size_t i = 0; i < object.array.Size(); ++i)
            if (object.array[i])
                AddNamed(*object.array[i], out, next, depth + 1);
    }
}

// "" when the kept sets of a deletion of `pages` agree with and without the
// shortcut, else what differs. The pages stay: the walk passes them as it
// passes deleted ones.
inline std::string CheckReachShortcut(Document& document, const std::vector<std::uint32_t>& pages)
{
    Core& core = *document.DocCore;
    ADP::Document& typed = core.DocumentADP;
    ObjectIDSet candidates, barriers;
    COS::TextPlaces places;
    for (const std::uint32_t n : pages) {
        try {
            const Page::PageHandle page = document.GetPage(n)->GetPageADP();
            if (!page.IsIndirect())
                continue;
            barriers.insert(page.GetObjID());
            typed.AddTextPlace(page.GetObjID(), places);
            std::vector<COS::ObjID> first;
            if (const COS::ConstObjectPtr dictionary = ObjectSkeleton(typed, page.GetObjID()))
                AddNamed(*dictionary, candidates, &first);
            for (const COS::ObjID& id : first)
                if (const COS::ConstObjectPtr object = ObjectSkeleton(typed, id))
                    AddNamed(*object, candidates, nullptr);
        } catch (const CEL::Errors&) {
        }
    }
    std::vector<COS::ObjID> roots;
    if (!core.Catalog.IsEmpty() && core.Catalog.IsIndirect())
        roots.push_back(core.Catalog.GetObjID());
    if (!core.Info.IsEmpty() && core.Info.IsIndirect())
        roots.push_back(core.Info.GetObjID());
    for (const COS::ObjID& id : barriers)
        candidates.erase(id);
    if (candidates.empty())
        return "";
    ObjectIDSet shortcut = candidates, walked = candidates;
    typed.DropReached(roots, barriers, shortcut, places);
    typed.SetReachShortcut(false);
    typed.DropReached(roots, barriers, walked, places);
    typed.SetReachShortcut(true);
    if (shortcut == walked)
        return "";
    std::string text = "the objects a deletion of page";
    for (const std::uint32_t n : pages)
        text += " " + std::to_string(n);
    text += " drops differ from the walk's:";
    for (const COS::ObjID& id : shortcut)
        if (!walked.count(id))
            text += " " + std::to_string(id.objNo) + " (walk keeps)";
    for (const COS::ObjID& id : walked)
        if (!shortcut.count(id))
            text += " " + std::to_string(id.objNo) + " (walk drops)";
    return text;
}

// The text objects of a content as text: each one's text, box and matrix,
// as tokens and as blocks; or the failure's last code.
inline std::string TextOfContent(const Core::Ptr& core, const Content::Ptr& content)
{
    std::string text;
    const auto add = [&text](const TextObject& object) {
        const PDL::RectAltOC box = object.GetBoundingRectO();
        const PDL::MatrixOC2US m = object.GetTransMtxF();
        const std::wstring chars = object.GetText();
        for (const wchar_t c : chars)
            text += std::to_string(static_cast<long>(c)) + ",";
        text += "|";
        for (const double value : {box.x1, box.y1, box.x2, box.y2, m.a, m.b, m.c, m.d, m.e, m.f})
            text += std::to_string(value) + " ";
        text += "\n";
    };
    try {
        const ContentEditor editor(core, content);
        for (const ContentEditor::TextTokenPtr& token : editor.GetTextTokens())
            add(*token);
        for (const ContentEditor::TextBlockPtr& block : editor.GetTextBlocks())
            add(*block);
    } catch (const CEL::Errors& errors) {
        text += "failure:" + (errors.empty() ? std::string() : errors.back().GetCode());
    }
    return text;
}

// An operator list as content text written anew, each operator followed by
// its source range (Null operators, such as the places of unfolded runs,
// left out); or the failure's last code.
inline std::string ListText(ADP::Content::Operators& list, PDFVersion version)
{
    std::string ranges;
    for (const ADP::Content::Operator* op : list)
        if (op->Type != ADP::Content::OperatorType::Null)
            ranges += std::to_string(static_cast<int>(op->Type)) + "@" + std::to_string(op->GetSourceBegin()) + "-" +
                      std::to_string(op->GetSourceEnd()) + " ";
    std::string text;
    try {
        ADP::Content::Save(list, version, COS::Compression(), boost::make_shared<IO::StringBuffer>(text));
    } catch (const CEL::Errors& errors) {
        text = "failure:" + (errors.empty() ? std::string() : errors.back().GetCode());
    }
    return ranges + "\n" + text;
}

// "" when a page's content loaded with its paths folded, at any length,
// gives the text of the content loaded whole, and unfolds into the whole
// list; else what differs.
inline std::string CheckFoldedPaths(Document& document, std::uint32_t n)
{
    const Core::Ptr core = document.DocCore;
    Content::Ptr folded, whole;
    std::string failures[2];
    for (const bool fold : {true, false}) {
        try {
            const Page::PageHandle page = document.GetPage(n)->GetPageADP();
            (fold ? folded : whole).reset(new Content(core->DocumentADP, page, 0, fold ? 0 : Content::kNeverFold));
        } catch (const CEL::Errors& errors) {
            failures[fold ? 0 : 1] = "failure:" + (errors.empty() ? std::string() : errors.back().GetCode());
        }
        // A load that folded no run read every operator as the whole load
        // does: there is nothing to compare.
        if (fold && folded && !folded->HasFoldedPaths())
            return "";
    }
    if (failures[0] != failures[1])
        return "page " + std::to_string(n) + ": the folded load gives " + failures[0] + ", the whole " + failures[1];
    if (!folded || !whole)
        return "";
    const std::string prefix = "page " + std::to_string(n) + ": ";
    if (folded->OperatorList.Incomplete != whole->OperatorList.Incomplete)
        return prefix + "the folded list is incomplete otherwise than the whole";
    if (TextOfContent(core, folded) != TextOfContent(core, whole))
        return prefix + "the text of the folded content differs from the whole content's";
    try {
        folded->UnfoldPaths();
    } catch (const CEL::Errors& errors) {
        return prefix + "unfolding fails with " + (errors.empty() ? std::string() : errors.back().GetCode());
    }
    const PDFVersion version = core->DocumentADP.GetFormat().Version;
    if (folded->HasFoldedPaths() || ListText(folded->OperatorList, version) != ListText(whole->OperatorList, version))
        return prefix + "the unfolded list differs from the whole one";
    return "";
}

// The windows of the page's text list, read as a reader of its text a
// window at a time reads them, each resumed where the last one ended or
// read afresh, must be the slices of the whole list: one at a time from the
// start (the first kWindowsOneByOne), two at a time from the second, one
// past the end, the whole list and one more, and back to the middle and the
// start; and the count of the list must be its length. "" when they are, or
// when the whole list cannot be cut.
inline std::string CheckTextWindows(Document& document, std::uint32_t n)
{
    static const std::size_t kWindowsOneByOne = 2000;
    const Core::Ptr core = document.DocCore;
    std::vector<ContentEditor::TokenPtr> all;
    Content::Ptr content;
    try {
        // A content of its own, loaded as the core loads one for text, so
        // that the core's cache stays as the other checks expect it.
        content.reset(
            new Content(core->DocumentADP, document.GetPage(n)->GetPageADP(), 0, Content::kFoldTextFrom));
        const ContentEditor editor(core, content);
        for (const ContentEditor::TextTokenPtr& token : editor.GetTextTokens())
            all.push_back(token);
        for (const ContentEditor::TextBlockPtr& block : editor.GetTextBlocks())
            all.push_back(block);
    } catch (const CEL::Errors&) {
        return "";
    }
    const ContentEditor editor(core, content);
    const auto differs = [&](std::size_t first, std::size_t count) {
        const std::vector<ContentEditor::TokenPtr> window = editor.GetTextWindow(first, count);
        const std::size_t expected = first >= all.size() ? 0 : std::min(count, all.size() - first);
        bool same = window.size() == expected;
        for (std::size_t i = 0; same && i < expected; ++i)
            same = window[i]->GetAnchor() == all[first + i]->GetAnchor();
        return same ? std::string()
                    : "page " + std::to_string(n) + ": the text window of " + std::to_string(count) + " from " +
                          std::to_string(first) + " is not the slice of the whole list";
    };
    std::string failure;
    try {
        for (std::size_t i = 0; failure.empty() && i < all.size() && i < kWindowsOneByOne; ++i)
            failure = differs(i, 1);
        for (std::size_t i = 1; failure.empty() && i < all.size() && i < kWindowsOneByOne; i += 2)
            failure = differs(i, 2);
        const std::size_t others[][2] = {
            {all.size(), 1}, {0, all.size() + 1}, {all.size() / 2, 3}, {0, 1}, {all.size() / 2 + 1, 1}};
        for (const auto& other : others)
            if (failure.empty())
                failure = differs(other[0], other[1]);
        // Counted from the place the last window ended, and afresh.
        for (const bool afresh : {false, true}) {
            if (afresh)
                content->TextWindowSlot().reset();
            if (failure.empty() && editor.GetTextCount() != all.size())
                failure = "page " + std::to_string(n) + ": the text count is not the whole list's length";
        }
    } catch (const CEL::Errors& errors) {
        failure = "page " + std::to_string(n) + ": a text window fails with " +
                  (errors.empty() ? std::string() : errors.back().GetCode()) + " where the whole list does not";
    }
    return failure;
}

// A handle as the walks up the page tree give it: none, the reference, or
// the direct value's text; or the failure's last code.
template <class T>
std::string HandleText(const ADP::Memory::SwapablePtr<T>& handle)
{
    if (handle.IsEmpty())
        return "none";
    if (handle.IsIndirect())
        return std::to_string(handle.GetObjID().objNo) + " " + std::to_string(handle.GetObjID().genNo) + " R";
    try {
        ADP::Memory::SwapablePtr<T> held = handle;
        std::string text = COS::ObjectWriter::Serialize(*held->SaveSerialize(), 7);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    } catch (const CEL::Errors& errors) {
        return "failure:" + (errors.empty() ? std::string() : errors.back().GetCode());
    }
}

// The general road of the walk up the page tree: from `node` upward, each
// node read again as its object stands and built anew, never the one the
// document keeps; a node that cannot be read or built ends the walk, as does
// one met before. `passed` gets the nodes passed and, for each of the four
// inherited entries, the first node's that has it (the media box's default
// when none has). False when a node on the way is direct: this road reads
// nodes by their numbers.
inline bool WalkUpAnew(ADP::Document& typed, PageNodePtr node, std::vector<std::string>& found,
                       std::string& passed)
{
    ADP::Memory::SwapablePtr<ADP::Dictionary_Resource> resources;
    ADP::Memory::SwapablePtr<ADP::Rectangle> mediaBox, cropBox;
    ADP::Memory::SwapablePtr<ADP::Integer> rotate;
    std::set<COS::ObjID> visited;
    while (!node.IsEmpty()) {
        if (!node.IsIndirect())
            return false;
        if (!visited.insert(node.GetObjID()).second)
            break;
        const COS::ConstObjectPtr form = ObjectSkeleton(typed, node.GetObjID());
        if (!form || form->type != COS::Object::Dictionary)
            break;
        std::unique_ptr<ADP::Dictionary_PageTreeNode> built;
        try {
            built.reset(new ADP::Dictionary_PageTreeNode(typed, form));
        } catch (const CEL::Errors&) {
            break;
        }
        passed += HandleText(node) + " ";
        if (resources.IsEmpty())
            resources = built->Resources;
        if (mediaBox.IsEmpty())
            mediaBox = built->MediaBox;
        if (cropBox.IsEmpty())
            cropBox = built->CropBox;
        if (rotate.IsEmpty())
            rotate = built->Rotate;
        node = built->Parent;
    }
    found = {HandleText(resources), HandleText(mediaBox.IsEmpty() ? DefaultMediaBox() : mediaBox),
             HandleText(cropBox), HandleText(rotate)};
    return true;
}

// "" when the walk up from page `n`'s /Parent, which builds each node once
// and keeps it (PageTreeNodeOf, and the inherited entries that read through
// it), passes the nodes and finds the entries that a walk building each node
// anew finds; else what differs. The page's own entries come first on both
// roads; each walk passes a node once.
inline std::string CheckWalkUp(Document& document, std::uint32_t n)
{
    const char* const names[] = {"Resources", "MediaBox", "CropBox", "Rotate"};
    std::vector<std::string> once, own;
    std::string passedOnce;
    PageNodePtr parent;
    try {
        const Page::PageHandle page = document.GetPage(n)->GetPageADP();
        once = {HandleText(GetInheritedElement_Resource(page)), HandleText(GetInheritedElement_MediaBox(page)),
                HandleText(GetInheritedElement_CropBox(page)), HandleText(GetInheritedElement_Rotate(page))};
        ADP::Memory::AutoLockPtr pin(page);
        const ADP::Dictionary_Page& entries = *page.operator->();
        own = {HandleText(entries.Resources), HandleText(entries.MediaBox), HandleText(entries.CropBox),
               HandleText(entries.Rotate)};
        parent = entries.Parent;
        std::unordered_set<const void*> visited;
        PageNodePtr node = parent;
        while (!node.IsEmpty() && visited.insert(node.GetRef()).second) {
            ADP::Dictionary_PageTreeNode* current = PageTreeNodeOf(node);
            if (!current)
                break;
            passedOnce += HandleText(node) + " ";
            const PageNodePtr next = current->Parent;
            node = next;
        }
    } catch (const CEL::Errors&) {
        // A page that cannot be had, or a direct node that fails to build:
        // nothing to compare.
        return "";
    }
    std::vector<std::string> anew;
    std::string passedAnew;
    if (!WalkUpAnew(document.DocCore->DocumentADP, parent, anew, passedAnew))
        return "";
    const std::string prefix = "page " + std::to_string(n) + ": ";
    if (passedOnce != passedAnew)
        return prefix + "the walk up passes " + passedOnce + "where nodes built anew give " + passedAnew;
    for (std::size_t i = 0; i < once.size(); ++i) {
        const std::string& general = own[i] != "none" ? own[i] : anew[i];
        if (once[i] != general)
            return prefix + "the inherited /" + names[i] + " is " + once[i] + " where nodes built anew give " +
                   general;
    }
    return "";
}

// A page's content as a later use of it finds it: whether its list is
// incomplete, its resources, its operators (ListText), and the page's
// content stream that a save writes after its first operator is erased; or
// the failure's last code. Changes the content and the document.
inline std::string ContentState(const Core::Ptr& core, const Content::Ptr& content)
{
    const Content::ResourcesHandle resources = content->GetResources();
    std::string state = std::string(content->OperatorList.Incomplete ? "incomplete" : "complete") + " resources " +
                        (resources.IsEmpty()      ? std::string("none")
                         : resources.IsIndirect() ? std::to_string(resources.GetObjID().objNo)
                                                  : std::string("direct")) +
                        "\n" +
                        ListText(content->OperatorList, core->DocumentADP.GetFormat().Version) + "\n";
    try {
        if (!content->OperatorList.empty() && content->OperatorList.front()->Type != ADP::Content::OperatorType::Null)
            content->EraseOperator(content->OperatorList.begin());
        content->Save();
        const Page::PageHandle page = content->PageADP;
        ADP::Memory::AutoLockPtr pin(page);
        state += page->Contents.IsEmpty() ? std::string("no stream") : ContentStreamBytes(page->Contents, false);
    } catch (const CEL::Errors& errors) {
        state += "failure:" + (errors.empty() ? std::string() : errors.back().GetCode());
    }
    return state;
}

// The pages drawn both ways by CheckReadDrawing, and their size in pixels.
const std::uint32_t kReadDrawingPages = 3;
const std::uint32_t kReadDrawingPixels = 48;

// "" when page `n` of a document opened anew and drawn once, as its content
// is read (whatever its length) and as a drawing loads it while text reads
// follow the drawings (whether or not they do), gives the pixels
// (or the failure) of the page drawn from its operator list, the content
// held first as an edit holds it, and the content a drawing leaves to the
// core, if any, is that content (ContentState); else what differs. Gray,
// with its annotations, the media box over a square.
inline std::string CheckReadDrawing(const std::uint8_t* input, size_t size, const std::string* password,
                                    std::uint32_t n)
{
    // Read, loaded, from the list.
    std::string drawn[3];
    std::string states[3];
    for (int way = 0; way < 3; ++way) {
        std::string& out = drawn[way];
        Document::Ptr kept;
        Content::Ptr content;
        try {
            COS::SecurityHandler::Ptr handler;
            if (password)
                handler.reset(new COS::StandardSecurityHandler(*password));
            const Document::Ptr document(
                new Document(IO::Stream::Ptr(new IO::ConstMemBuffer(reinterpret_cast<const char*>(input), size)),
                             handler, DocumentOptions(), nullptr));
            const Page::Ptr page = document->GetPage(n);
            const PDL::RectAltUS box = page->GetMediaBox();
            if (!(box.x1 < box.x2 && box.y1 < box.y2))
                return "";
            Content::Ptr held;
            if (way == 2)
                held = document->DocCore->GetContent(page->GetPageADP());
            out.assign(std::size_t(kReadDrawingPixels) * kReadDrawingPixels, '\0');
            const Rendering::RenderTarget target{reinterpret_cast<std::uint8_t*>(&out[0]), kReadDrawingPixels,
                                                 kReadDrawingPixels, ColorSpace::Gray22, false,
                                                 std::int32_t(kReadDrawingPixels)};
            const Testing::ReadDrawingFrom from(way == 0 ? 0 : Content::kReadDrawingFrom);
            page->Render(target, {}, box, box, page->GetRotation(), Rendering::RectAdjustment::None,
                         Rendering::RenderOptions(), true, nullptr, nullptr);
            if (held || document->DocCore->ContentExists(page->GetPageADP())) {
                kept = document;
                content = held ? held : document->DocCore->GetContent(page->GetPageADP());
            }
        } catch (const CEL::Errors& errors) {
            out = "failure:" + (errors.empty() ? std::string() : errors.back().GetCode());
        }
        if (content)
            states[way] = ContentState(kept->DocCore, content);
    }
    if (drawn[0] != drawn[2])
        return "page " + std::to_string(n) + ": drawn as read, it differs from the page drawn from its list";
    if (drawn[1] != drawn[2])
        return "page " + std::to_string(n) + ": drawn as loaded, it differs from the page drawn from its list";
    for (int way = 0; way < 2; ++way)
        if (!states[way].empty() && states[way] != states[2])
            return "page " + std::to_string(n) + ": the content its drawing left differs from the one loaded";
    return "";
}

// "" when every check holds, else what failed. `password` null: no
// security handler.
inline std::string RunDalShortcutsInput(const std::uint8_t* input, size_t size, const std::string* password = nullptr)
{
    if (size == 0)
        return "";
    Document::Ptr document;
    try {
        COS::SecurityHandler::Ptr handler;
        if (password)
            handler.reset(new COS::StandardSecurityHandler(*password));
        document.reset(new Document(IO::Stream::Ptr(new IO::ConstMemBuffer(reinterpret_cast<const char*>(input), size)),
                                    handler, DocumentOptions(), nullptr));
    } catch (const CEL::Errors&) {
        return "";
    }
    std::uint32_t pages = 0;
    try {
        pages = document->GetPagesNum();
    } catch (const CEL::Errors&) {
        return "";
    }
    for (std::uint32_t n = 1; n <= pages && n <= kShortcutPages; ++n) {
        std::vector<ADP::Memory::SwapablePtr<ADP::Stream>> streams;
        try {
            const Page::PageHandle page = document->GetPage(n)->GetPageADP();
            ADP::Memory::AutoLockPtr pin(page);
            if (!page->Contents.IsEmpty())
                streams.push_back(page->Contents);
            if (!page->ContentsArray.IsEmpty())
                for (const auto& element : *page->ContentsArray.operator->())
                    if (!element.IsEmpty())
                        streams.push_back(element);
        } catch (const CEL::Errors&) {
            continue;
        }
        for (const auto& stream : streams) {
            // From the file first: the typed read builds the stream, which
            // is then read as built.
            const std::string fromFile = ContentOrFailure(stream, true);
            if (fromFile != ContentOrFailure(stream, false))
                return "page " + std::to_string(n) + ": a content stream read from the file differs from the typed one";
        }
        const std::string walkUp = CheckWalkUp(*document, n);
        if (!walkUp.empty())
            return walkUp;
        const std::string folding = CheckFoldedPaths(*document, n);
        if (!folding.empty())
            return folding;
        const std::string windows = CheckTextWindows(*document, n);
        if (!windows.empty())
            return windows;
    }
    // The first page, the last, one between, and the three together; a
    // document of one or two pages has fewer distinct deletions.
    std::set<std::vector<std::uint32_t>> deletions;
    if (pages != 0) {
        const std::uint32_t middle = (pages + 1) / 2;
        std::set<std::uint32_t> all = {1, middle, pages};
        deletions = {{1}, {pages}, {middle}, std::vector<std::uint32_t>(all.begin(), all.end())};
    }
    for (const std::vector<std::uint32_t>& deletion : deletions) {
        const std::string failure = CheckReachShortcut(*document, deletion);
        if (!failure.empty())
            return failure;
    }
    // The deletions themselves: the first page, and the first three pages
    // deep, each on a document of its own with and without the shortcut,
    // must leave the same objects.
    for (const bool deep : {false, true}) {
        if (pages < 2)
            break;
        const std::uint32_t count = deep ? std::min<std::uint32_t>(3, pages - 1) : 1;
        std::vector<std::string> left;
        for (const bool shortcut : {true, false}) {
            std::string objects;
            try {
                COS::SecurityHandler::Ptr handler;
                if (password)
                    handler.reset(new COS::StandardSecurityHandler(*password));
                const Document::Ptr owner(
                    new Document(IO::Stream::Ptr(new IO::ConstMemBuffer(reinterpret_cast<const char*>(input), size)),
                                 handler, DocumentOptions(), nullptr));
                Document& copy = *owner;
                ADP::Document& typed = copy.DocCore->DocumentADP;
                ObjectIDSet named;
                for (std::uint32_t n = 1; n <= count; ++n) {
                    const Page::PageHandle page = copy.GetPage(n)->GetPageADP();
                    if (page.IsIndirect())
                        if (const COS::ConstObjectPtr dictionary = ObjectSkeleton(typed, page.GetObjID()))
                            AddNamed(*dictionary, named, nullptr);
                }
                typed.SetReachShortcut(shortcut);
                copy.DeletePages(1, count, deep);
                std::vector<COS::ObjNo> kept;
                for (const COS::ObjID& id : named)
                    if (ObjectSkeleton(typed, id))
                        kept.push_back(id.objNo);
                std::sort(kept.begin(), kept.end());
                for (const COS::ObjNo number : kept)
                    objects += std::to_string(number) + " ";
            } catch (const CEL::Errors& errors) {
                objects = "failure:" + (errors.empty() ? std::string() : errors.back().GetCode());
            }
            left.push_back(objects);
        }
        if (left[0] != left[1])
            return std::string(deep ? "a deep" : "a") + " deletion keeps " + left[0] + "with the shortcut, " +
                   left[1] + "without";
    }
    for (std::uint32_t n = 1; n <= pages && n <= kReadDrawingPages; ++n) {
        const std::string failure = CheckReadDrawing(input, size, password, n);
        if (!failure.empty())
            return failure;
    }
    return "";
}

} // namespace FuzzTesting
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
