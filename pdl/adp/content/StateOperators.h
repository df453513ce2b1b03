#pragma once
// The graphics- and text-state operators that check or convert a value
// beyond its kind: J and j (an enumerated style), d (a dash array and phase),
// ri (one of four intent names), Tz (a percentage kept as a fraction) and Tr
// (a rendering mode 0 to 7). Their checks run in the order of the plain
// operators (keyword, count, kinds), then the value test.
#include <vector>

#include "pdl/adp/content/Operator.h"

namespace Talvorennick {
namespace PDL {
namespace ADP {
namespace Content {

class Operator_J : public Operator {
public:
    enum LineCapStyle { Butt = 0, Round = 1, ProjectingSquare = 2 };

    Operator_J(const COS::Content::Operator& op, PDFVersion version, bool strict);
    explicit Operator_J(LineCapStyle cap = Butt) : Operator(OperatorType::J), LineCap(cap) {}
    Operator_J(const Operator_J&) = default;
    void SaveSerialize(COS::Content::Operator& target) const override;

    LineCapStyle LineCap;
};

class Operator_j : public Operator {
public:
    enum LineJoinStyle { Miter = 0, Round = 1, Bevel = 2 };

    Operator_j(const COS::Content::Operator& op, PDFVersion version, bool strict);
    explicit Operator_j(LineJoinStyle join = Miter) : Operator(OperatorType::j), LineJoin(join) {}
    Operator_j(const Operator_j&) = default;
    void SaveSerialize(COS::Content::Operator& target) const override;

    LineJoinStyle LineJoin;
};

class Operator_d : public Operator {
public:
    Operator_d(const COS::Content::Operator& op, PDFVersion version, bool strict);
    explicit Operator_d(const std::vector<double>& dashArray = std::vector<double>(), double dashPhase = 0)
        : Operator(OperatorType::d), DashArray(dashArray), DashPhase(dashPhase)
    {
    }
    Operator_d(const Operator_d&) = default;
    void SaveSerialize(COS::Content::Operator& target) const override;

    // Empty for a solid line.
    std::vector<double> DashArray;
    double DashPhase;
};

class Operator_ri : public Operator {
public:
    enum RenderingIntent { AbsoluteColorimetric = 0, RelativeColorimetric = 1, Saturation = 2, Perceptual = 3 };

    Operator_ri(const COS::Content::Operator& op, PDFVersion version, bool strict);
    Operator_ri(const Operator_ri&) = default;
    // An intent outside the four is written as the empty name.
    void SaveSerialize(COS::Content::Operator& target) const override;

    RenderingIntent Intent;
};

class Operator_Tz : public Operator {
public:
    Operator_Tz(const COS::Content::Operator& op, PDFVersion version, bool strict);
    // 1.0 is normal width.
    explicit Operator_Tz(double fraction = 1) : Operator(OperatorType::Tz), HorizontalScaling(fraction) {}
    Operator_Tz(const Operator_Tz&) = default;
    // Written as the percentage.
    void SaveSerialize(COS::Content::Operator& target) const override;

    // The operand divided by 100.
    double HorizontalScaling;
};

class Operator_Tr : public Operator {
public:
    enum TextRenderingMode {
        Fill = 0,
        Stroke = 1,
        FillStroke = 2,
        Invisible = 3,
        FillClip = 4,
        StrokeClip = 5,
        FillStrokeClip = 6,
        Clip = 7
    };

    Operator_Tr(const COS::Content::Operator& op, PDFVersion version, bool strict);
    explicit Operator_Tr(TextRenderingMode mode = Fill) : Operator(OperatorType::Tr), RenderingMode(mode) {}
    Operator_Tr(const Operator_Tr&) = default;
    // Written as an integer.
    void SaveSerialize(COS::Content::Operator& target) const override;

    TextRenderingMode RenderingMode;
};

} // namespace Content
} // namespace ADP
} // namespace PDL
} // namespace Talvorennick
