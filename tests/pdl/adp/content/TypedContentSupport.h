#pragma once
// Helpers of the typed content tests: content text loaded into operator
// lists, saved back as text, and single operators made by the factory.
#include <memory>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "CEL/CatchErrors.h"
#include "pdl/adp/AdpTestSupport.h"
#include "pdl/adp/content/AllOperators.h"
#include "pdl/adp/content/LoadSave.h"
#include "pdl/cos/content/ContentTestSupport.h"
#include "pdl/io/StringBuffer.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Testing {

inline COS::Compression Lossless(bool ascii85 = false)
{
    COS::Compression settings;
    settings.m_ImageMode = 0;
    settings.m_ASCII85 = ascii85;
    return settings;
}

inline void LoadText(const std::string& text, Content::Operators& list, PDFVersion version = 7, bool strict = false)
{
    Content::Load(COS::Testing::Bytes(text), version, strict, list);
}

inline std::string SaveText(Content::Container& list, PDFVersion version = 7,
                            const COS::Compression& settings = COS::Compression())
{
    std::string bytes;
    Content::Save(list, version, settings, boost::make_shared<IO::StringBuffer>(bytes));
    return bytes;
}

// The typed operators the factory makes of the first operator of `text`.
inline std::vector<std::unique_ptr<Content::Operator>> Make(const std::string& text, PDFVersion version = 7,
                                                            bool strict = false)
{
    std::vector<std::unique_ptr<Content::Operator>> operators;
    Content::Operator::Create(COS::Testing::Tokenize(text).at(0), version, strict, operators);
    return operators;
}

// What the typed operators write, as content text.
inline std::string Written(const std::vector<std::unique_ptr<Content::Operator>>& operators)
{
    std::vector<COS::Content::Operator> out(operators.size());
    for (std::size_t i = 0; i < operators.size(); ++i)
        operators[i]->SaveSerialize(out[i]);
    return COS::Testing::Write(out);
}

template <class C>
const C& As(const std::unique_ptr<Content::Operator>& op)
{
    return dynamic_cast<const C&>(*op);
}

} // namespace Testing
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
