#pragma once
// A PDF date as separate fields. Read from the standard date text
// ("D:YYYYMMDDHHmmSSOHH'mm'") or, when that fails, from the human-readable
// forms that some producers write ("Monday, January 5, 2005", "5-Jan-2005
// 10:30:15 PM", ...); a text that neither reading takes leaves the default
// date, 1900-01-01 00:00:00 with no offset. A date read and not changed since
// is written back as its text (a partial "D:2021", a date without offset, a
// human-readable form); any other as the standard text.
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
    // A string (not a name): the text read while the fields and the offset
    // state are as read, else the standard date text of the fields, without
    // an offset while it is unknown.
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
    // False when the text gave no offset (a date without time zone, a
    // partial date, a human-readable form: its relation to UT is unknown);
    // the offset fields are then 0, which does not mean UT. A date with an
    // offset other than 0 counts as known.
    bool m_OffsetKnown;

private:
    // The fields and the offset state, compared as one.
    struct Stamp {
        std::uint16_t year;
        std::uint8_t month, day, hour, minute, second;
        std::int8_t offsetHours;
        std::uint8_t offsetMinutes;
        bool offsetKnown;
        bool operator==(const Stamp& other) const;
    };

    void SetDefault();
    Stamp Current() const;

    // The text read (empty for a new date) and what it gave.
    std::string m_Read;
    Stamp m_ReadStamp = Stamp();
};

typedef Memory::SwapablePtr<Date> DatePtr;

} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
