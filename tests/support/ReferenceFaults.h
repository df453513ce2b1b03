#pragma once
// The references of a file, read from qpdf's JSON of it (`qpdf --json
// --json-key=qpdf`, pdl/adp/QpdfJson.h), that name what no reference may
// name: an object stream or a cross-reference stream (numbers a writer gives
// its own objects; an object stream's /Extends aside), or, as the page of a
// destination, an object that is not a page.
#include <exception>
#include <string>
#include <vector>

#include "pdl/adp/QpdfJson.h"

namespace QvtTest {

// The references of a file that name an object stream or a cross-reference
// stream, and the destinations whose page names an object that is not a
// page (a missing object, or a null one, is a null page, as readers take
// it); each one line: the object that holds it and what it names.
struct ReferenceFaults {
    bool read = false;
    std::vector<std::string> streams;
    std::vector<std::string> pages;
};

inline ReferenceFaults FindReferenceFaults(const std::string& json)
{
    using namespace Talvorennick::PDL;
    ReferenceFaults faults;
    ADP::Testing::QpdfView view;
    try {
        view = ADP::Testing::ReadQpdfJson(json);
    } catch (const std::exception&) {
        return faults;
    }
    if (view.objects.empty())
        return faults;
    faults.read = true;

    const auto text = [](const COS::ObjID& id) {
        return std::to_string(id.objNo) + " " + std::to_string(id.genNo) + " R";
    };
    // The /Type of the object of `id`'s dictionary (a stream's own); empty
    // for anything else.
    const auto type = [&](const COS::ObjID& id) -> std::string {
        const auto found = view.objects.find(id);
        if (found == view.objects.end() || !found->second.value ||
            found->second.value->type != COS::Object::Dictionary)
            return "";
        const COS::ConstObjectPtr name = found->second.value->dictionary.Get("Type");
        return name && name->type == COS::Object::Name ? name->text : "";
    };
    const auto isFit = [](const COS::Object& value) {
        static const char* const kFits[] = {"XYZ", "Fit", "FitH", "FitV", "FitR", "FitB", "FitBH", "FitBV"};
        if (value.type != COS::Object::Name)
            return false;
        for (const char* fit : kFits)
            if (value.text == fit)
                return true;
        return false;
    };

    const auto walk = [&](const std::string& holder, const COS::ConstObjectPtr& top, bool objectStream) {
        // An object stream names the one it extends.
        const COS::ConstObjectPtr extends = objectStream ? top->dictionary.Get("Extends") : COS::ConstObjectPtr();
        std::vector<const COS::Object*> pending{top.get()};
        while (!pending.empty()) {
            const COS::Object& value = *pending.back();
            pending.pop_back();
            if (&value == extends.get())
                continue;
            if (value.type == COS::Object::Reference) {
                const std::string named = type(value.id);
                if (named == "ObjStm" || named == "XRef")
                    faults.streams.push_back(holder + " names " + text(value.id) + ", /" + named);
                continue;
            }
            if (value.type == COS::Object::Array) {
                if (value.array.Size() >= 2 && value.array[0]->type == COS::Object::Reference &&
                    isFit(*value.array[1])) {
                    const COS::ObjID page = value.array[0]->id;
                    const auto found = view.objects.find(page);
                    if (found != view.objects.end() && found->second.value &&
                        found->second.value->type != COS::Object::Null && type(page) != "Page")
                        faults.pages.push_back(holder + ": a destination names " + text(page) + ", not a page");
                }
                for (std::size_t i = 0; i < value.array.Size(); ++i)
                    pending.push_back(value.array[i].get());
            } else if (value.type == COS::Object::Dictionary) {
                for (std::size_t i = 0; i < value.dictionary.Size(); ++i)
                    pending.push_back(value.dictionary[i].value.get());
            }
        }
    };
    for (const auto& entry : view.objects)
        if (entry.second.value)
            walk(text(entry.first), entry.second.value, type(entry.first) == "ObjStm");
    if (view.trailer)
        walk("trailer", view.trailer, false);
    return faults;
}

} // namespace QvtTest
