#pragma once
// A PDF date as separate fields. Read from the standard date text
// ("D:YYYYMMDDHHmmSSOHH'mm'") or, when that fails, from the human-readable
// forms that some producers write ("Monday, January 5, 2005", "5-Jan-2005
// 10:30:15 PM", ...); a text that neither reading takes leaves the default
// date, 1900-01-01 00:00:00 with no offset. Written back as the standard
// text.
#include <cstdint>

#include "pdl/adp/CommonProperties.h"
#include "pdl/adp/Memory/SwapablePtr.h"
#include "pdl/cos/ObjectPtr.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {

class Date : public CommonProperties {
public:
    // The default date.
    Date();
    // Any string; another kind: "PDL::ERR_PDF_SYNTAX". The strict reading
    // first, then the lenient one; no error when neither succeeds.
    Date(Document& document, const COS::ConstObjectPtr& object);
    ~Date() override = default;

    // Only strings that begin with "D:" or "d:" (direct, or read through a
    // reference with `resolve`) give a handle; a reference without `resolve`
    // gives the document's handle unread. Never throws for a bad entry.
    static Memory::SwapablePtr<Date> Create(Document& document, const COS::ConstObjectPtr& object, bool resolve);
    // A string (not a name) with the standard date text of the fields.
    COS::ObjectPtr SaveSerialize() const override;

    // The standard reading of a string, or of a string held by reference. A
    // missing target ("PDL::ERR_OBJECT_NOT_FOUND" last) gives false, other
    // failures of the document are thrown; another kind gives false.
    bool FillStandard(const Document& document, const COS::ConstObjectPtr& object);
    // The lenient reading of the object's own text (no reference is
    // followed); it starts from the default date and stores a date only when
    // one of the forms matches and passes the calendar check.
    bool FillDamaged(const Document& document, const COS::ConstObjectPtr& object);
    // FillStandard, then FillDamaged when it failed. `flag` has no effect.
    bool Fill(const Document& document, const COS::ConstObjectPtr& object, bool flag);

    std::uint16_t m_Year;
    std::uint8_t m_Month;
    std::uint8_t m_Day;
    std::uint8_t m_Hour;
    std::uint8_t m_Minute;
    std::uint8_t m_Second;
    // Hours of local time ahead of UT (negative when behind); the minutes
    // carry the same sign.
    std::int8_t m_OffsetHours;
    std::uint8_t m_OffsetMinutes;

private:
    void SetDefault();
};

typedef Memory::SwapablePtr<Date> DatePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
