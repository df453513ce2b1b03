#pragma once
// What the fuzz target of the plain-text scan does with one input, shared
// with the test that replays its seeds. What the scan takes as plain, the
// object reader must read from the same bytes as exactly that: a dictionary
// or an array ending where the scan ended, without a warning or a repair,
// holding the references the scan marked in the order it marked them; and
// the text with the marks rewritten must read back as that object with the
// same references kept, made null or left out with their entry. What the
// page scan takes for a page must read as a page dictionary.
//
// The first byte chooses: bit 0, the bytes begin with the header "1 0 obj",
// which the scans check first (an object at its place in the file); bit 1,
// the rewrite drops the references of odd object numbers (a copy drops
// those the source lacks); bits 2-3, the nesting bound of the scan (32, 8,
// 1, 0). The rest is the bytes.
#include <cstdint>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "pdl/cos/Common.h"
#include "pdl/cos/ObjectSource.h"
#include "pdl/cos/Reader.h"
#include "pdl/cos/read/PageScan.h"
#include "pdl/cos/read/PlainScan.h"
#include "pdl/ErrorCodes.h"
#include "pdl/io/StringBuffer.h"
#include "tests/pdl/cos/SameSyntax.h"

namespace Talvorennick {
namespace PDL {
namespace COS {
namespace Testing {

// Has no objects; remembers whether the reader repaired anything.
class RepairWitness : public ObjectSource {
public:
    ObjectPtr ReadIndirectObject(const ObjID&) const override { PDL_THROW(ERR_OBJECT_NOT_FOUND); }
    void OnStreamLengthRepaired() const override { repaired = true; }
    mutable bool repaired = false;
};

// The references of an object in the order a walk over it meets them.
inline void WalkReferences(const Object& object, std::vector<ObjID>& out)
{
    if (object.type == Object::Reference) {
        out.push_back(object.id);
    } else if (object.type == Object::Array) {
        for (std::size_t i = 0; i < object.array.Size(); ++i)
            WalkReferences(*object.array[i], out);
    } else if (object.type == Object::Dictionary) {
        for (std::size_t i = 0; i < object.dictionary.Size(); ++i)
            WalkReferences(*object.dictionary[i].value, out);
    }
}

// The object a copy that drops the references `keep` refuses should hold:
// such a reference made null in an array, its entry left out in a
// dictionary.
template <class Keep>
void DropReferences(Object& object, Keep keep)
{
    if (object.type == Object::Array) {
        for (std::size_t i = 0; i < object.array.Size(); ++i) {
            ObjectPtr& element = object.array[i];
            if (element->type == Object::Reference && !keep(element->id))
                element = ObjectPtr(new Object(nullptr));
            else
                DropReferences(*element, keep);
        }
    } else if (object.type == Object::Dictionary) {
        for (std::size_t i = 0; i < object.dictionary.Size();) {
            Object& value = *object.dictionary[i].value;
            if (value.type == Object::Reference && !keep(value.id)) {
                const std::string key = object.dictionary[i].key;
                object.dictionary.Erase(key);
                continue;
            }
            DropReferences(value, keep);
            ++i;
        }
    }
}

// The object at `at` read as the document reads one outside strict mode;
// null, with `why`, when that fails or warns.
inline ObjectPtr ReadQuietly(const boost::shared_ptr<std::string>& bytes, std::size_t at, std::int64_t& end,
                             std::string& why)
{
    const IO::InputStream::ConstPtr stream(new IO::ConstStringBuffer(*bytes));
    const RepairWitness witness;
    Reader reader(stream, &witness, 7, false);
    const WarningWatch watch;
    ObjectPtr object;
    try {
        reader.SetStreamPos(static_cast<std::int64_t>(at));
        object = reader.Read(false, true);
    } catch (const CEL::Errors& errors) {
        why = "the reader fails: " + errors.back().GetCode();
        return ObjectPtr();
    }
    if (watch.Warned() || witness.repaired) {
        why = "the reader warns or repairs";
        return ObjectPtr();
    }
    end = reader.GetStreamPos();
    return object;
}

inline std::string CheckPlainText(const boost::shared_ptr<std::string>& bytes, bool header, bool dropOdd,
                                  unsigned depth)
{
    PlainText plain;
    PlainScan scan(*bytes, 0, depth, &plain.marks);
    if ((header && !scan.Header(ObjID(1, 0))) || !scan.Container(plain.begin))
        return std::string();
    plain.bytes = bytes;
    plain.end = scan.Position();

    std::string why;
    std::int64_t end = 0;
    const ObjectPtr read = ReadQuietly(bytes, plain.begin, end, why);
    if (!read)
        return "taken as plain, but " + why;
    if (read->type != Object::Dictionary && read->type != Object::Array)
        return "taken as plain, but read as an object of type " + std::to_string(read->type);
    if (end != static_cast<std::int64_t>(plain.end))
        return "the scan ends at " + std::to_string(plain.end) + ", the reader at " + std::to_string(end);

    std::vector<ObjID> walked, marked;
    WalkReferences(*read, walked);
    for (const PlainScan::Mark& mark : plain.marks)
        if (mark.reference)
            marked.push_back(mark.id);
    if (walked != marked)
        return "the marks name other references than the object holds";

    const auto keep = [dropOdd](const ObjID& id) { return !dropOdd || id.objNo % 2 == 0; };
    std::string text;
    RenumberPlainText(plain, [&](ObjID& id) { return keep(id); }, text);
    Object expected(*read);
    DropReferences(expected, keep);
    try {
        Reader strict(IO::InputStream::ConstPtr(new IO::ConstStringBuffer(text)), nullptr, 7, true);
        const ObjectPtr again = strict.Read(false, true);
        if (!SyntaxTesting::SameSyntax(expected, *again, why, false))
            return "the rewritten text reads otherwise: " + why + " in " + text;
    } catch (const CEL::Errors& errors) {
        return "the rewritten text does not read strictly: " + errors.back().GetCode() + " in " + text;
    }
    return std::string();
}

inline std::string CheckPlainPage(const boost::shared_ptr<std::string>& bytes, bool header)
{
    if (header ? !IsPlainPageObject(*bytes, ObjID(1, 0)) : !IsPlainPageDictionary(*bytes, 0))
        return std::string();
    PlainScan skip(*bytes, 0, 0);
    std::size_t at = 0;
    if (header) {
        skip.Header(ObjID(1, 0));
        at = skip.Position();
    }
    std::string why;
    std::int64_t end = 0;
    const ObjectPtr read = ReadQuietly(bytes, at, end, why);
    if (!read)
        return "taken for a page, but " + why;
    if (read->type != Object::Dictionary)
        return "taken for a page, but read as an object of type " + std::to_string(read->type);
    const ConstObjectPtr type = read->dictionary.Get("Type");
    if (!type || type->type != Object::Name || type->text != "Page" || read->dictionary.Get("Kids"))
        return "taken for a page, but read as another dictionary";
    return std::string();
}

// Empty when the scans and the reader agree on the input, else how not.
inline std::string RunPlainScanFuzzInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return std::string();
    static const unsigned kDepths[] = {32, 8, 1, 0};
    const bool header = data[0] & 1;
    const bool dropOdd = data[0] & 2;
    const unsigned depth = kDepths[(data[0] >> 2) & 3];
    const boost::shared_ptr<std::string> bytes =
        boost::make_shared<std::string>(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string failure = CheckPlainText(bytes, header, dropOdd, depth);
    return failure.empty() ? CheckPlainPage(bytes, header) : failure;
}

} // namespace Testing
} // namespace COS
} // namespace PDL
} // namespace Talvorennick
