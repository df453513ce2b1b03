#include "qvt/SigStatusTables.h"

#include <utility>

namespace Talvorennick {
namespace QVT {

namespace {

typedef std::vector<std::pair<std::uint64_t, int>> SigErrorMap;
typedef std::vector<std::pair<std::uint32_t, int>> SigInfoMap;

SigErrorMap MakeSigErrorMap()
{
    // Runs of bit numbers; within a run bit and public number rise together.
    const struct {
        int firstBit;
        int lastBit;
    } runs[] = {{1, 4}, {6, 21}, {23, 40}, {42, 62}};
    SigErrorMap map;
    int number = 0;
    for (const auto& run : runs)
        for (int bit = run.firstBit; bit <= run.lastBit; ++bit)
            map.emplace_back(std::uint64_t(1) << bit, number++);
    return map;
}

const SigErrorMap s_SigErrorMap = MakeSigErrorMap();
const SigInfoMap s_SigInfoMap = {{1u, 0}, {2u, 1}, {4u, 2}, {8u, 3}};

template <class Map, class Mask>
std::vector<int> Translate(const Map& map, Mask mask)
{
    std::vector<int> numbers;
    for (const auto& entry : map)
        if (entry.first & mask)
            numbers.push_back(entry.second);
    return numbers;
}

} // namespace

std::vector<int> GetSigCertErrors(std::uint64_t errorMask)
{
    return Translate(s_SigErrorMap, errorMask);
}

std::vector<int> GetSigCertInfos(std::uint32_t infoMask)
{
    return Translate(s_SigInfoMap, infoMask);
}

} // namespace QVT
} // namespace Talvorennick
