#include "pdl/dal/fontkit/Encoding.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Helpers {

void TextEnc::Index() const
{
    for (std::int32_t& entry : m_FirstIndex)
        entry = -1;
    // One pass: the first record of each first byte is the one kept.
    for (std::int32_t i = 0;; ++i) {
        const GlyphName& record = m_Table[i];
        if (!record.name) {
            if (record.code == 0)
                break;
            continue;
        }
        const unsigned char b = static_cast<unsigned char>(record.name[0]);
        if (b >= 32 && b < 128 && m_FirstIndex[b] < 0)
            m_FirstIndex[b] = i;
    }
}

bool TextEnc::GetCode(const std::string& name, unsigned short& code) const
{
    code = 0;
    if (!m_Table)
        return false;
    std::call_once(m_Indexed, [this] { Index(); });
    const unsigned char first = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
    const std::int32_t start = m_FirstIndex[first];
    if (start < 0)
        return false;
    for (const GlyphName* record = m_Table + start; record->name; ++record)
        if (name == record->name) {
            code = record->code;
            return true;
        }
    return false;
}

bool TextEnc::GetName(unsigned short code, std::string& name) const
{
    if (!m_Table)
        return false;
    for (const GlyphName* record = m_Table;; ++record) {
        if (!record->name) {
            if (record->code == 0)
                return false;
            continue;
        }
        if (record->code == code) {
            name = record->name;
            return true;
        }
    }
}

} // namespace Helpers
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
