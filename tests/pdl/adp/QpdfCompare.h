#pragma once
// Compares objects that the typed classes write back with qpdf's JSON view
// of the file they were read from (QpdfJson.h), allowing only the forms in
// which the classes write a value differently with the same meaning.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CEL/TextConversion.h"
#include "pdl/adp/QpdfJson.h"
#include "pdl/cos/TextCodecs.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

inline std::string Utf8(const std::string& bytes)
{
    std::u16string text;
    COS::TextStringDecode(bytes, text, false);
    std::string out;
    CEL::U16ToU8Sys(text, out);
    return out;
}

inline std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += digits[(static_cast<unsigned char>(c) >> 4) & 15];
        out += digits[static_cast<unsigned char>(c) & 15];
    }
    return out;
}

// Code to glyph name, as a /Differences array maps them.
inline std::map<int, std::string> Differences(const COS::Object& array)
{
    std::map<int, std::string> names;
    int code = 0;
    for (std::size_t i = 0; i < array.array.Size(); ++i) {
        const COS::Object& element = *array.array[i];
        if (element.type == COS::Object::Numeric)
            code = static_cast<int>(element.ToInt()) & 255;
        else if (element.type == COS::Object::Name)
            names[code] = element.text, code = (code + 1) & 255;
    }
    return names;
}

// The records of a /W (one number per CID) or /W2 (three) array: one per CID
// of the array form, one per range; sorted.
inline std::vector<std::vector<double> > Metrics(const COS::Object& array, std::size_t n)
{
    std::vector<std::vector<double> > records;
    const COS::Array& a = array.array;
    for (std::size_t i = 0; i + 1 < a.Size();) {
        const double first = a[i]->ToDouble();
        if (a[i + 1]->type == COS::Object::Array) {
            const COS::Array& list = a[i + 1]->array;
            for (std::size_t k = 0; k + n <= list.Size(); k += n) {
                std::vector<double> record{first + static_cast<double>(k / n), first + static_cast<double>(k / n)};
                for (std::size_t j = 0; j < n; ++j)
                    record.push_back(list[k + j]->ToDouble());
                records.push_back(record);
            }
            i += 2;
        } else {
            if (i + 1 + n >= a.Size())
                break;
            std::vector<double> record{first, a[i + 1]->ToDouble()};
            for (std::size_t j = 0; j < n; ++j)
                record.push_back(a[i + 2 + j]->ToDouble());
            records.push_back(record);
            i += 2 + n;
        }
    }
    std::sort(records.begin(), records.end());
    return records;
}

inline std::vector<double> Numbers(const COS::Object& array)
{
    std::vector<double> numbers;
    for (std::size_t i = 0; i < array.array.Size(); ++i)
        numbers.push_back(array.array[i]->type == COS::Object::Numeric ? array.array[i]->ToDouble() : NAN);
    return numbers;
}

// A date text with a zero offset in the form we write it ("Z").
inline std::string ZeroOffsetAsZ(const std::string& text)
{
    if (text.compare(0, 2, "D:") != 0)
        return text;
    for (const char* zero : {"+00'00'", "-00'00'", "Z00'00'", "+00'00", "-00'00", "Z00'00"}) {
        const std::size_t size = std::char_traits<char>::length(zero);
        if (text.size() > size && text.compare(text.size() - size, size, zero) == 0)
            return text.substr(0, text.size() - size) + "Z";
    }
    return text;
}

// Keys that a class leaves out when they hold their default: the key, the
// qpdf dictionary holding it and qpdf's value under it.
typedef std::function<bool(const std::string& key, const COS::Object& dictionary, const COS::Object& value)>
    OmittedDefault;

// Whether our value holds qpdf's: the same kind and value, every key of a
// qpdf dictionary present in ours (ours may add /Type and values written
// always, and may omit a default that `omitted` accepts). A value that the
// classes write inline (/Widths, /W, /CharProcs) compares with the object
// qpdf's reference names. A stream compares by its dictionary, whose /Length
// the file writer sets. Dates compare by meaning. Arrays that the classes
// write in a form of their own compare by meaning: /W, /W2, /Differences,
// the ordered /FontBBox of a Type 3 font, and a /ProcSet (a set of names).
inline bool Holds(const COS::Object& ours, const COS::Object& qpdf, const QpdfView& view, std::string& why,
                  const std::string& path, const OmittedDefault& omitted)
{
    const auto fail = [&](const std::string& what) {
        why = path + ": " + what;
        return false;
    };
    if (qpdf.type == COS::Object::String) {
        if (ours.type != COS::Object::String)
            return fail("not a string");
        if (qpdf.text.compare(0, 2, "b:") == 0)
            return Hex(ours.text) == qpdf.text.substr(2) || fail("bytes differ");
        return ZeroOffsetAsZ(Utf8(ours.text)) == ZeroOffsetAsZ(qpdf.text.substr(2)) || fail("text differs");
    }
    if (qpdf.type == COS::Object::Reference && ours.type != COS::Object::Reference) {
        const auto target = view.objects.find(qpdf.id);
        if (target == view.objects.end() || target->second.stream || !target->second.value)
            return fail("a reference written inline");
        return Holds(ours, *target->second.value, view, why, path, omitted);
    }
    // qpdf shows a stream by its dictionary.
    const bool stream = ours.type == COS::Object::Stream && qpdf.type == COS::Object::Dictionary;
    if (ours.type != qpdf.type && !stream)
        return fail("kind " + std::to_string(ours.type) + " for " + std::to_string(qpdf.type));
    switch (qpdf.type) {
    case COS::Object::Reference:
        return ours.id == qpdf.id || fail("another reference");
    case COS::Object::Numeric: {
        const double a = ours.ToDouble(), b = qpdf.ToDouble();
        return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)) || fail(ours.text + " for " + qpdf.text);
    }
    case COS::Object::Array:
        if (ours.array.Size() != qpdf.array.Size())
            return fail("length " + std::to_string(ours.array.Size()) + " for " + std::to_string(qpdf.array.Size()));
        // A procedure set is a set of names, written in a fixed order.
        if (path.size() >= 8 && path.compare(path.size() - 8, 8, "/ProcSet") == 0) {
            std::multiset<std::string> a, b;
            for (std::size_t i = 0; i < qpdf.array.Size(); ++i) {
                a.insert(ours.array[i]->text);
                b.insert(qpdf.array[i]->text);
            }
            return a == b || fail("another set of names");
        }
        for (std::size_t i = 0; i < qpdf.array.Size(); ++i)
            if (!Holds(*ours.array[i], *qpdf.array[i], view, why, path + "[" + std::to_string(i) + "]", omitted))
                return false;
        return true;
    case COS::Object::Dictionary: {
        const COS::ConstObjectPtr subtype = qpdf.dictionary.Get("Subtype");
        const std::string kind = subtype && subtype->type == COS::Object::Name ? subtype->text : std::string();
        const bool cidFont = kind == "CIDFontType0" || kind == "CIDFontType2";
        for (std::size_t i = 0; i < qpdf.dictionary.Size(); ++i) {
            const std::string& key = qpdf.dictionary[i].key;
            const COS::ConstObjectPtr value = ours.dictionary.Get(key);
            const COS::Object* target = qpdf.dictionary[i].value.get();
            if (value && value->type != COS::Object::Reference && target->type == COS::Object::Reference) {
                const auto found = view.objects.find(target->id);
                if (found != view.objects.end() && !found->second.stream && found->second.value)
                    target = found->second.value.get();
            }
            const COS::Object& expected = *target;
            const std::string at = path + "/" + key;
            if (!value && ((stream && key == "Length") || (omitted && omitted(key, qpdf, expected))))
                continue;
            if (!value) {
                why = at + ": lost";
                return false;
            }
            const bool arrays = expected.type == COS::Object::Array && value->type == COS::Object::Array;
            if (arrays && cidFont && (key == "W" || key == "W2")) {
                if (Metrics(*value, key == "W" ? 1 : 3) != Metrics(expected, key == "W" ? 1 : 3)) {
                    why = at + ": other widths";
                    return false;
                }
            } else if (arrays && key == "Differences") {
                if (Differences(*value) != Differences(expected)) {
                    why = at + ": other glyph names";
                    return false;
                }
            } else if (arrays && key == "FontBBox" && kind == "Type3" && expected.array.Size() == 4) {
                std::vector<double> box = Numbers(expected);
                const std::vector<double> ordered{std::min(box[0], box[2]), std::min(box[1], box[3]),
                                                  std::max(box[0], box[2]), std::max(box[1], box[3])};
                if (Numbers(*value) != ordered) {
                    why = at + ": another box";
                    return false;
                }
            } else if (!Holds(*value, expected, view, why, at, omitted)) {
                return false;
            }
        }
        return true;
    }
    default:
        return ours.text == qpdf.text || fail(ours.text + " for " + qpdf.text);
    }
}

enum class Comparison {
    Holds,         // our written value holds qpdf's
    ReaderDiffers, // our reader reads another value than qpdf: the class is not at fault
    Differs        // `why` says where
};

// Compares a value written back by its typed class with qpdf's value of the
// same place; `read` is what our reader read there (empty when nothing).
// Where our reader already sees another value than qpdf (a damaged file
// repaired otherwise), the class is not at fault.
inline Comparison CompareWithQpdf(const COS::Object& written, const COS::ConstObjectPtr& read, const COS::Object& qpdf,
                                  const QpdfView& view, std::string& why, const OmittedDefault& omitted)
{
    if (Holds(written, qpdf, view, why, "", omitted))
        return Comparison::Holds;
    std::string unused;
    if (!read || !Holds(*read, qpdf, view, unused, "", omitted))
        return Comparison::ReaderDiffers;
    return Comparison::Differs;
}

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
