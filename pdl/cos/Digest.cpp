#include "pdl/cos/Digest.h"

#include <cstdint>
#include <limits>

#include <libdeflate.h>

#include "pdl/cos/md5.h"
#include "pdl/cos/sha1.h"

namespace Talvorennick {
namespace PDL {
namespace COS {

struct MD5::State {
    md5_context context;
    unsigned char digest[16];
};

MD5::MD5() : m_State(new State())
{
    md5_init(&m_State->context);
}

MD5::~MD5() = default;

MD5& MD5::Add(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    md5_append(&m_State->context, &byte, 1);
    return *this;
}

MD5& MD5::Add(const std::string& bytes)
{
    return Add(bytes.data(), bytes.size());
}

MD5& MD5::Add(const char* data, std::size_t count)
{
    if (data == nullptr)
        return *this;
    // md5_append takes a signed 32-bit count: longer runs go in pieces.
    const std::size_t maxPiece = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    while (count > 0) {
        const std::size_t piece = count < maxPiece ? count : maxPiece;
        md5_append(&m_State->context, p, static_cast<std::int32_t>(piece));
        p += piece;
        count -= piece;
    }
    return *this;
}

std::string MD5::Finalize()
{
    md5_finish(&m_State->context, m_State->digest);
    return std::string(reinterpret_cast<const char*>(m_State->digest), sizeof(m_State->digest));
}

SHA1::SHA1() : m_State(new sha1())
{
}

SHA1::~SHA1() = default;

SHA1& SHA1::Add(char c)
{
    m_State->add(&c, 1);
    return *this;
}

SHA1& SHA1::Add(const std::string& bytes)
{
    return Add(bytes.data(), bytes.size());
}

SHA1& SHA1::Add(const char* data, std::size_t count)
{
    // sha1::add takes an unsigned 32-bit count: longer runs go in pieces.
    const std::size_t maxPiece = static_cast<std::size_t>(std::numeric_limits<std::uint32_t>::max());
    while (data != nullptr && count > 0) {
        const std::size_t piece = count < maxPiece ? count : maxPiece;
        m_State->add(data, static_cast<unsigned int>(piece));
        data += piece;
        count -= piece;
    }
    return *this;
}

std::string SHA1::Finalize()
{
    m_State->finalize();
    return m_State->get();
}

std::uint32_t Crc32(const char* data, std::size_t count) { return libdeflate_crc32(0, data, count); }

} // namespace COS
} // namespace PDL
} // namespace Talvorennick
