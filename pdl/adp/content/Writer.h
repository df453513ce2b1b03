#pragma once
// The typed writer: serializes each typed operator into an object-level one
// and hands it on; or, given the text a list was loaded from, writes every
// operator that still carries its source range as the bytes it was read
// from, so that only what changed is written anew.
#include <cstdint>
#include <string>

#include "pdl/adp/content/Operators.h"
#include "pdl/cos/content/Operator.h"
#include "pdl/cos/content/Writer.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

class Writer : public Consumer {
public:
    // Everything goes to `target`, as SaveSerialize writes it.
    explicit Writer(COS::Content::Consumer& target) : Target(target), m_Verbatim(nullptr) {}
    // As above, except that what is to be written exactly as read goes to
    // `verbatim` (the stage behind an inline-image encoder), so that it is
    // not encoded anew: unknown operators, and inline images whose kept
    // spelling still describes them.
    Writer(COS::Content::Consumer& target, COS::Content::Consumer* verbatim) : Target(target), m_Verbatim(verbatim)
    {
    }
    // As above, `verbatim` being the content writer itself; with `source`
    // (the text the operators were loaded from, which must outlive the
    // writer) an operator with a source range inside it is written as those
    // bytes. One space separates such bytes from whatever follows them
    // unless they were followed by the same in the source. Bytes are held
    // back until the run they belong to ends: call Flush after the last
    // operator.
    Writer(COS::Content::Consumer& target, COS::Content::Writer& verbatim, const std::string* source)
        : Target(target), m_Verbatim(&verbatim), m_Output(&verbatim), m_Source(source)
    {
    }
    virtual ~Writer() = default;

    // The answer of the consumer the operator went to.
    bool Consume(const Operator& op) override;
    // Writes the source bytes held back, if any.
    void Flush();

    COS::Content::Consumer& Target;

private:
    // Writes `op` as read, or adds it to the run held back, when it can;
    // true when it did.
    bool Splice(const Operator& op);
    void Separate();

    COS::Content::Consumer* m_Verbatim;
    COS::Content::Writer* m_Output = nullptr;
    const std::string* m_Source = nullptr;
    // The source position the bytes written last ended at; -1 when what was
    // written last was no spliced operator.
    std::int64_t m_SplicedEnd = -1;
    // The source range of the run of spliced operators not written yet;
    // empty when there is none.
    std::uint32_t m_RunBegin = 0;
    std::uint32_t m_RunEnd = 0;
    // Each operator is serialized into this one, which keeps the capacity
    // of its operand list from one operator to the next.
    COS::Content::Operator m_Out;
};

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
