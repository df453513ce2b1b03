// The plain sentence that opens the description of an error object: what
// failed, after the last entry of the list, which is the one whose code the
// caller reads.
#include "qvt/ErrorCodes.h"

#include <string>

#include "pdl/ErrorCodes.h"

namespace Talvorennick {
namespace QVT {

namespace {

// By public code; null where the code text itself decides (4001).
const wchar_t* Sentence(int code)
{
    // The three number ranges follow the constants of the header: the C layer's enum value plus 1,
    // then the codes from 1001, then 3000 plus the PDL value. So ErrorCode::wrongParam, value 1,
    // is case 2. Sentences start in lower case and end without a full stop, since callers add text
    // behind them.
    switch (code) {
    case 1: return L"the call failed for a reason the library does not know";
    case 2: return L"an argument of the call is NULL or out of its range";
    case 3: return L"a value has the wrong form";
    case 4: return L"the library is already started";
    case 5: return L"the item is not there";
    case 6: return L"the library is not started";
    case 7: return L"the state contradicts itself";
    case 8: return L"the operation is not available here";
    case 9: return L"the operation is not implemented";
    // This range starts at 1001 itself, so an error value of 0 lands on this first row.
    case 1001: return L"an argument is wrong";
    case 1002: return L"a system call failed";
    case 1003: return L"resources are used up";
    case 1004: return L"the file system failed";
    case 1005: return L"memory is used up";
    case 1006: return L"a text is not Unicode, or its bytes are not UTF-8";
    case 1007: return L"the item is not there";
    case 1008: return L"the item exists already";
    case 1009: return L"a resource file is missing";
    case 1010: return L"the state contradicts itself";
    case 1011: return L"the call failed for a reason the library does not know";
    case 1012: return L"the library is not started";
    case 1013: return L"the operation is not available here";
    case 1014: return L"the operation was cancelled";
    case 1015: return L"the JavaScript engine failed";
    // Here the base is 3000 and the values start at 1, so there is no row for 3000.
    case 3001: return L"the call failed for a reason the library does not know";
    case 3002: return L"the case is not implemented";
    case 3003: return L"memory is used up";
    case 3004: return L"an index or value is out of its range";
    case 3005: return L"the state contradicts itself";
    case 3006: return L"the object is not there";
    case 3007: return L"the object exists already";
    case 3008: return L"an argument is wrong";
    case 3009: return L"a buffer is too small";
    case 3010: return L"the operation does not exist for this object";
    case 3011: return L"a character has no mapping in the font";
    case 3012: return L"the library is not started";
    case 3013: return L"resources are used up";
    case 3014: return L"documents are still open";
    case 3015: return L"a value has the wrong form";
    case 3016: return L"a resource file is missing";
    case 3017: return L"a resource file is damaged";
    case 3018: return L"the document's structure is wrong";
    case 3019: return L"an object of the document has the wrong syntax";
    case 3020: return L"an object of the document is damaged";
    case 3021: return L"a font, CMap or image of the document is damaged";
    case 3022: return L"stream data of the document is corrupt";
    case 3023: return L"the document uses a feature that is not supported";
    case 3024: return L"the cross-reference table is full";
    case 3025: return L"the document's PDF version is too old for this";
    case 3026: return L"the password does not open it";
    case 3027: return L"the document is encrypted and there is no security handler";
    case 3028: return L"the document's encryption is of a kind that is not supported";
    // These seven codes share one sentence; the number alone tells them apart.
    case 3029:
    case 3030:
    case 3031:
    case 3032:
    case 3033:
    case 3034:
    case 3035: return L"a PostScript calculator function failed";
    case 3036: return L"the image data is of a kind that is not recognised";
    case 3037: return L"the file cannot be opened";
    case 3038: return L"the file cannot be written";
    case 3039: return L"the file cannot be created";
    case 3040: return L"reading or writing a temporary file failed";
    case 3041: return L"the file is open for reading only";
    case 3042: return L"there is no file to work on";
    case 3043:
    case 3044: return L"the memory of the document's objects failed";
    case 3045: return L"the form has nothing to send";
    // Covers 4001 and any code without a row. DescribeFailure then goes on to the code text, so a
    // new code without a sentence here still gets a general one.
    default: return nullptr;
    }
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // The comparison takes at most as many characters as the prefix has. A text shorter than the
    // prefix compares unequal rather than failing: "STD" against "STD::" gives false. Case
    // matters.
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

// An entry's own sentence with "{1}" to "{4}" standing for its data values,
// so that a sentence can name the path or the numbers it is about.
std::wstring FilledSentence(const CEL::Error& entry)
{
    // The entry must have a sentence: a null pointer must not reach this constructor, and
    // DescribeFailure tests for it before calling.
    std::wstring text = entry.GetSentence();
    // With "open {1}: {2}" and the values "a.pdf" and "denied", the first brace is at 5; after the
    // replacement the search resumes at 10, finds the next brace at 12 and ends with "open a.pdf:
    // denied".
    for (std::size_t at = text.find(L'{'); at != std::wstring::npos; at = text.find(L'{', at)) {
        // The length test comes first so that a brace near the end of the text is not read past. A
        // null character stands for "no placeholder" and fails the range test below.
        const wchar_t slot = at + 2 < text.size() && text[at + 2] == L'}' ? text[at + 1] : L'\0';
        // Other braces, such as "{5}" or "{12}", stay in the text as they are; stepping over the
        // brace keeps the search from finding it again.
        if (slot < L'1' || slot > L'4') {
            ++at;
            continue;
        }
        // Placeholders count from 1 and data values from 0, so "{3}" takes value 2.
        const std::wstring value = entry.GetData(static_cast<std::size_t>(slot - L'1'));
        text.replace(at, 3, value);
        // Skips the inserted value, so braces inside it are not expanded. Without this, a path
        // that itself contains "{1}" would be replaced again without end.
        at += value.size();
    }
    return text;
}

} // namespace

// The most specific text wins: the entry's own sentence, then sentences built from its data
// values, then the fixed sentence of its code, and last one chosen by the code text. A new special
// case must stand before the table lookup, which returns for any code that has a row.
std::wstring DescribeFailure(const CEL::Errors& errors)
{
    // back() below needs at least one entry.
    if (errors.empty())
        return std::wstring();
    const CEL::Error& last = errors.back();
    // MapErrorCode takes a list, so the last entry is wrapped in one of its own.
    CEL::Errors alone;
    alone.push_back(last);
    const int code = MapErrorCode(alone);
    if (last.GetSentence())
        return FilledSentence(last);
    // A missing library or resource file is named.
    if (code == kPublicCodeFirstPDL + PDL::ERR_MISSING_RESOURCE || code == kPublicCodeFirstCEL + CEL::externalResourceNotFound) {
        const std::wstring name = last.GetData(0);
        // A font or CMap of the resources: where it was looked for, and the
        // package that ships it.
        const std::wstring places = last.GetData(1), package = last.GetData(2);
        // The long form needs both the name and the package; the places may be missing and then
        // read "no folder".
        if (!name.empty() && !package.empty())
            return L"a resource file is missing: " + name + L" (looked for in " +
                   (places.empty() ? L"no folder" : places) + L"; the Debian package " + package + L" ships it)";
        // Without a package the text is shorter, and the two error families word it differently.
        const wchar_t* what = code == kPublicCodeFirstCEL + CEL::externalResourceNotFound
                                  ? L"a resource file is missing"
                                  : L"a library or resource file is missing";
        // The parentheses make the first sum a std::wstring; two plain character pointers could
        // not be added.
        return name.empty() ? std::wstring(what) : what + (L": " + name);
    }
    // A character the font cannot show is named, with its code point.
    if (code == kPublicCodeFirstPDL + PDL::ERR_CANNOT_MAP_CHARACTER && !last.GetData(1).empty())
        return L"the font cannot show the character " + last.GetData(1) + L" (" + last.GetData(0) + L")";
    // Code 2 is ErrorCode::wrongParam. An argument number of 3 gives "argument 3 of the call is
    // NULL or out of its range"; without a positive number the fixed sentence is used.
    if (code == 2 && last.GetArgument() > 0)
        return L"argument " + std::to_wstring(last.GetArgument()) + L" of the call is NULL or out of its range";
    if (code == kPublicCodeFirstPDL + PDL::ERR_FILE_OPEN || code == kPublicCodeFirstPDL + PDL::ERR_FILE_SAVE) {
        // The path and the system's reason, when the entry names them.
        const std::wstring reason = last.GetData(1);
        // Only data value 1 is appended. Both codes need a row in Sentence, because a null pointer
        // cannot be joined to the reason.
        return Sentence(code) + (reason.empty() ? std::wstring() : L": " + reason);
    }
    // A password refused with a text of its own says what it does not open.
    if (code == kPublicCodeFirstPDL + PDL::ERR_PDF_WRONG_PASSWORD && !last.GetData(0).empty())
        return last.GetData(0);
    if (const wchar_t* sentence = Sentence(code))
        return sentence;
    // From here on the code number says too little, so the entry's code text decides.
    const std::string text = last.GetCode();
    if (text == "std::bad_alloc")
        return L"memory is used up";
    // This is what a cast to the wrong handle class throws, for example FieldOf<Kind> given a
    // field of another kind.
    if (text == "std::bad_cast")
        return L"a handle is of another family or kind than the call takes";
    // Whole families are matched by their prefix, and data value 0 carries the detail.
    if (StartsWith(text, "STD::"))
        return L"the system refused: " + last.GetData(0);
    if (StartsWith(text, "OpenSSL::"))
        return L"the signature library failed: " + last.GetData(0);
    return L"the call failed";
}

} // namespace QVT
} // namespace Talvorennick
