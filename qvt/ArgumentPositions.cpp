/*
 * Finds which parameter of a public C function a failed check was about, working from text alone.
 * The function's name is cut out of its signature, looked up by binary search in the generated
 * table, and the entry's list of names is then scanned for a match. One entry point looks for a
 * given name; the other picks the names out of a check's source text and accepts the result only
 * if they all lead to one parameter. A result of 0 stands for every case without a clear answer,
 * null input included.
 */
#include "qvt/ArgumentPositions.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace Talvorennick {
namespace QVT {

namespace {

bool IsNameChar(char c)
{
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The function's name in its signature text: the name before the first "(".
std::string FunctionName(const char* function)
{
    const char* open = std::strchr(function, '(');
    if (!open)
        return std::string();
    const char* end = open;
    while (end > function && end[-1] == ' ')
        --end;
    // Walking back from the bracket leaves out the return type: "QVTError
    // QVTBitmapGetLen(QVTBitmap, int*)" gives "QVTBitmapGetLen".
    const char* begin = end;
    while (begin > function && IsNameChar(begin[-1]))
        --begin;
    return std::string(begin, end);
}

// The blank-separated names of the function's parameters; null for a
// function the table does not hold.
const char* NamesOf(const char* function)
{
    if (!function)
        return nullptr;
    const std::string name = FunctionName(function);
    const FunctionParameters* end = kFunctionParameters + kFunctionParametersCount;
    const FunctionParameters* found = std::lower_bound(
        kFunctionParameters, end, name,
        [](const FunctionParameters& entry, const std::string& key) {
            // True while the entry sorts before the key, so the table must be sorted by this same
            // byte order.
            return key.compare(kParameterText + entry.function) > 0;
        });
    // lower_bound yields the first entry not below the name, which may be a different function,
    // hence the test for equality.
    return found != end && name == kParameterText + found->function ? kParameterText + found->names : nullptr;
}

int PositionIn(const char* names, const char* name, std::size_t length)
{
    int position = 1;
    for (const char* at = names; *at; ++position) {
        const char* end = std::strchr(at, ' ');
        const std::size_t size = end ? static_cast<std::size_t>(end - at) : std::strlen(at);
        // Comparing the lengths first keeps "count" from matching a longer name that starts with
        // it.
        if (size == length && std::strncmp(at, name, length) == 0)
            return position;
        if (!end)
            break;
        at = end + 1;
    }
    return 0;
}

} // namespace

int ParameterPosition(const char* function, const char* name)
{
    const char* names = NamesOf(function);
    return names && name ? PositionIn(names, name, std::strlen(name)) : 0;
}

int CheckedPosition(const char* function, const char* condition)
{
    const char* names = NamesOf(function);
    if (!names || !condition)
        return 0;
    int found = 0;
    for (const char* at = condition; *at;) {
        if (*at == '"' || *at == '\'') {
            // A literal names nothing.
            const char quote = *at++;
            while (*at && *at != quote)
                at += at[0] == '\\' && at[1] ? 2 : 1;
            if (*at)
                ++at;
            continue;
        }
        if (!IsNameChar(*at) || std::isdigit(static_cast<unsigned char>(*at))) {
            // A number's digits and letters belong to it.
            if (std::isdigit(static_cast<unsigned char>(*at)))
                while (IsNameChar(*at))
                    ++at;
            else
                ++at;
            continue;
        }
        const char* begin = at;
        while (IsNameChar(*at))
            ++at;
        const char* before = begin;
        while (before > condition && before[-1] == ' ')
            --before;
        // Blanks before the name are skipped first, so "a . b" counts as a member too.
        const bool member = (before - condition >= 1 && before[-1] == '.') ||
                            (before - condition >= 2 && (std::strncmp(before - 2, "->", 2) == 0 ||
                                                         std::strncmp(before - 2, "::", 2) == 0));
        if (member)
            continue;
        const int position = PositionIn(names, begin, static_cast<std::size_t>(at - begin));
        // Unknown words such as casts and types are passed over, and a parameter named twice, as
        // in "index >= 0 && index < 5", still counts once.
        if (position == 0 || position == found)
            continue;
        if (found != 0)
            return 0;
        found = position;
    }
    return found;
}

} // namespace QVT
} // namespace Talvorennick
