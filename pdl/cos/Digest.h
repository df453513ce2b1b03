#pragma once
// Incremental message digests behind one interface: MD5 (RFC 1321) and
// SHA-1 (FIPS 180-1). An engine takes data, is finalized once and is then
// spent; a new digest needs a new engine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Talvorennick {
namespace PDL {
namespace COS {

class sha1;

class DigestEngine {
public:
    DigestEngine() = default;
    DigestEngine(const DigestEngine&) = delete;
    DigestEngine& operator=(const DigestEngine&) = delete;
    virtual ~DigestEngine() = default;

    virtual DigestEngine& Add(char c) = 0;
    virtual DigestEngine& Add(const std::string& bytes) = 0;
    virtual DigestEngine& Add(const char* data, std::size_t count) = 0;
    // The raw digest bytes (not hexadecimal text).
    virtual std::string Finalize() = 0;
};

// 16-byte digest.
class MD5 : public DigestEngine {
public:
    MD5();
    ~MD5() override;

    MD5& Add(char c) override;
    MD5& Add(const std::string& bytes) override;
    MD5& Add(const char* data, std::size_t count) override;
    std::string Finalize() override;

private:
    struct State;
    std::unique_ptr<State> m_State;
};

// 20-byte digest.
class SHA1 : public DigestEngine {
public:
    SHA1();
    ~SHA1() override;

    SHA1& Add(char c) override;
    SHA1& Add(const std::string& bytes) override;
    SHA1& Add(const char* data, std::size_t count) override;
    std::string Finalize() override;

private:
    std::unique_ptr<sha1> m_State;
};

// The CRC-32 of the bytes (that of zlib and PNG), at several bytes a cycle:
// a check that bytes read again are those read before, not a digest that
// withstands a forger.
std::uint32_t Crc32(const char* data, std::size_t count);

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
