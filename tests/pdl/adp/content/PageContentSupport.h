#pragma once
// Page contents of real files, reached through the typed document while
// pages have no typed class of their own: the page tree is walked at the
// object level, and new content is written back by replacing a page's
// /Contents with a new stream.
#include <set>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "pdl/adp/AdpTestSupport.h"
#include "pdl/adp/StreamData.h"
#include "pdl/cos/encryption/StandardSecurityHandler.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

struct PageContent {
    COS::ObjectPtr reference; // the page
    std::string data;         // its content streams decoded, joined by one space
    bool readable = true;     // every content stream decoded
};

inline std::unique_ptr<Document> OpenBytes(const std::string& bytes, const std::string& password = std::string())
{
    boost::shared_ptr<std::string> data(new std::string(bytes));
    IO::Stream::Ptr stream(new IO::ConstStringBuffer(*data), [data](IO::Stream* s) { delete s; });
    COS::SecurityHandler::Ptr handler = boost::make_shared<COS::StandardSecurityHandler>(password);
    return std::unique_ptr<Document>(new Document(stream, handler, 0, nullptr));
}

inline COS::ObjectPtr Resolve(Document& document, const COS::ConstObjectPtr& value)
{
    if (!value || value->type != COS::Object::Reference)
        return value ? COS::ObjectPtr(new COS::Object(*value)) : COS::ObjectPtr();
    COS::ObjectPtr out;
    return document.GetCOSObject(*value, out).empty() ? out : COS::ObjectPtr();
}

// The pages in tree order, with a visited set against loops.
inline void CollectPages(Document& document, const COS::ConstObjectPtr& node, std::set<COS::ObjID>& visited,
                         std::vector<COS::ObjectPtr>& pages)
{
    if (!node || node->type != COS::Object::Reference || !visited.insert(node->id).second)
        return;
    const COS::ObjectPtr object = Resolve(document, node);
    if (!object || object->type != COS::Object::Dictionary)
        return;
    const COS::ConstObjectPtr kids = object->dictionary.Get("Kids");
    if (!kids) {
        pages.push_back(COS::ObjectPtr(new COS::Object(*node)));
        return;
    }
    const COS::ObjectPtr list = Resolve(document, kids);
    if (list && list->type == COS::Object::Array)
        for (std::size_t i = 0; i < list->array.Size(); ++i)
            CollectPages(document, list->array[i], visited, pages);
}

inline std::vector<PageContent> PageContents(Document& document)
{
    const COS::ObjID catalogId = DocumentInspector::Low(document).GetCatalogObjID();
    const COS::ObjectPtr catalog = document.GetCOSObject(catalogId, true);
    std::vector<COS::ObjectPtr> pages;
    std::set<COS::ObjID> visited;
    CollectPages(document, catalog->dictionary.Get("Pages"), visited, pages);
    std::vector<PageContent> contents;
    for (const COS::ObjectPtr& reference : pages) {
        PageContent content;
        content.reference = reference;
        const COS::ObjectPtr page = Resolve(document, reference);
        COS::ObjectPtr streams = Resolve(document, page->dictionary.Get("Contents"));
        if (streams && streams->type == COS::Object::Stream) {
            content.data = streams->text;
        } else if (streams && streams->type == COS::Object::Array) {
            for (std::size_t i = 0; i < streams->array.Size(); ++i) {
                const COS::ObjectPtr stream = Resolve(document, streams->array[i]);
                if (stream && stream->type == COS::Object::Stream)
                    content.data += (i ? " " : "") + stream->text;
                else
                    content.readable = false;
            }
        } else if (streams) {
            content.readable = false;
        }
        contents.push_back(content);
    }
    return contents;
}

// Replaces the page's content by `data` in a new stream.
inline void ReplaceContent(Document& document, const COS::ConstObjectPtr& pageReference, const std::string& data)
{
    TestStreamPtr stream(new TestStream());
    stream->m_Data = StreamData(data);
    document.AddNewObject(stream);
    TestDictPtr page(document.GetObjectPtr(pageReference));
    page.MarkModified();
    page->m_Object.dictionary.Set("Contents", COS::ObjectPtr(new COS::Object(stream.GetObjID())));
}

inline std::string SaveBytes(Document& document)
{
    std::string bytes;
    document.SaveTo(boost::make_shared<IO::StringBuffer>(bytes), nullptr);
    return bytes;
}

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
