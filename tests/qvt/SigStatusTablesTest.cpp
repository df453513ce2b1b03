/*
 * Checks two functions that turn a bit mask into the list of codes for its set bits, in rising
 * order, dropping bits that have no code.
 */
#include "qvt/SigStatusTables.h"

#include <cstdint>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

using namespace Talvorennick;

namespace {
std::uint64_t Bit(int n)
{
    // Widened before the shift, since shifting a 32-bit int by 40 or 62 is undefined.
    return std::uint64_t(1) << n;
}
} // namespace

TEST(QvtSigStatusTables, ErrorBitsInRisingOrder)
{
    EXPECT_EQ(QVT::GetSigCertErrors(Bit(1) | Bit(6)), (std::vector<int>{0, 4}));
    EXPECT_EQ(QVT::GetSigCertErrors(Bit(4) | Bit(23) | Bit(40) | Bit(42) | Bit(62)),
              (std::vector<int>{3, 20, 37, 38, 58}));
    EXPECT_EQ(QVT::GetSigCertErrors(Bit(21)), (std::vector<int>{19}));
    for (int unmapped : {0, 5, 22, 41, 63})
        EXPECT_TRUE(QVT::GetSigCertErrors(Bit(unmapped)).empty()) << unmapped;

    // 64 bits less the 5 unmapped ones leave codes 0 to 58.
    std::vector<int> all(59);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(QVT::GetSigCertErrors(~std::uint64_t(0)), all);
    EXPECT_TRUE(QVT::GetSigCertErrors(0).empty());
}

TEST(QvtSigStatusTables, InfoBits)
{
    EXPECT_EQ(QVT::GetSigCertInfos(0x2 | 0x8), (std::vector<int>{1, 3}));
    EXPECT_EQ(QVT::GetSigCertInfos(0xFFFFFFFFu), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(QVT::GetSigCertInfos(0xFFFFFFF0u).empty());
}
