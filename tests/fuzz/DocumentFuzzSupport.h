#pragma once
// What the document fuzz target does with one input, shared with the test
// that replays the seed corpus: the input is opened as a PDF file from memory,
// tolerant and strict, and every object the document lists is read. Any
// outcome is acceptable except a crash, a hang or a table that breaks the
// document's own rules.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "CEL/Error.h"
#include "pdl/cos/document/Document.h"
#include "pdl/io/MemBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {

// Opens the input and reads its objects; "" when every check holds, else
// what failed.
inline std::string RunDocumentFuzzInput(const std::uint8_t* input, size_t size, bool strict)
{
    if (size == 0)
        return "";
    IO::Stream::Ptr stream(new IO::ConstMemBuffer(reinterpret_cast<const char*>(input), size));
    boost::shared_ptr<Document> document;
    try {
        document.reset(new Document(stream, strict, SecurityHandler::Ptr(), 0, Options(), nullptr));
    } catch (const CEL::Errors&) {
        return "";
    }

    std::vector<ObjID> ids;
    document->GetExistingIndirectObjects(ids, 0, 0);
    for (size_t i = 1; i < ids.size(); ++i)
        if (!(ids[i - 1] < ids[i]))
            return "the object list is not ascending";
    if (!document->GetCatalogObjID().IsValid())
        return "no valid catalog id after opening";
    for (const ObjID& id : ids) {
        if (!id.IsValid())
            return "an invalid id is listed";
        if (!document->CheckIfIndirectObjectExists(id))
            return "a listed object does not exist";
        try {
            const ObjectPtr object = document->ReadIndirectObject(id);
            if (!object)
                return "a read returned no object";
            if (object->type == Object::Stream)
                document->DecodeIndirectObject(*object);
        } catch (const CEL::Errors&) {
        }
        try {
            document->ReadIndirectObjectSkeleton(id);
        } catch (const CEL::Errors&) {
        }
    }
    // The catalog and the information dictionary always read, if only as
    // their defaults (an encrypted file's objects fail to decrypt here).
    try {
        document->ReadIndirectObject(document->GetCatalogObjID());
        document->ReadIndirectObject(document->GetDocInfoObjID());
    } catch (const CEL::Errors&) {
        return "the catalog or the information dictionary did not read";
    }
    // A new object gets a number above or between the existing ones.
    try {
        const ObjID created = document->CreateIndirectObject();
        if (!document->CheckIfIndirectObjectExists(created))
            return "a created object does not exist";
    } catch (const CEL::Errors&) {
        return "no object could be created";
    }
    return "";
}

} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
