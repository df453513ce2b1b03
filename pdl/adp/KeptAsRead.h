#pragma once
// The value of an entry as the file gave it, beside what a class read from it
// into a member of its own form (sorted records, ordered corners, a default
// left out): while the member still holds what was read, the entry is written
// back as read, byte for byte, rather than in the class's own form.
#include "pdl/cos/Object.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

template <class T>
class KeptAsRead {
public:
    // Notes `value` and what was read from it.
    void Keep(const COS::ConstObjectPtr& value, const T& read)
    {
        m_Value = value;
        m_Read = read;
    }
    // A copy of the value as read while `now` is what was read from it;
    // otherwise (or when nothing was read) the empty pointer.
    COS::ObjectPtr While(const T& now) const
    {
        return m_Value && now == m_Read ? COS::ObjectPtr(new COS::Object(*m_Value)) : COS::ObjectPtr();
    }

private:
    COS::ConstObjectPtr m_Value;
    T m_Read{};
};

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
