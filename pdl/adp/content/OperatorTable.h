/*
 * Two row lists and a small preprocessor loop let other code generate one piece of text per
 * operator class. The user defines a macro with the parameters of a list and passes it as ROW; the
 * list then expands it once per row. Each suffix in the second list must also stand in the first,
 * since the code made from it names OperatorType::suffix and asks KeywordOf for the keyword. A
 * class that is only in the first list, such as J or TJ, gets no constructor or writer from the
 * second. Within a row, QVT_MEMBERS_EACH walks the member pairs through step macros that its user
 * has to define.
 */
#pragma once
// Every class of typed content operator, once: ROW(suffix, keyword, code).
// The class is Operator_<suffix> and its code OperatorType::<suffix>; "*" of
// a keyword is spelled "_star" in the suffix. The enumeration, the factory's
// keyword lookup and Clone are generated from this list, so none of them can
// miss a class.
#define QVT_CONTENT_OPERATOR_CLASSES(ROW)                                                                      \
    ROW(q, "q", 10) ROW(Q, "Q", 11) ROW(cm, "cm", 12)                                                          \
    ROW(w, "w", 13) ROW(J, "J", 14) ROW(j, "j", 15) ROW(M, "M", 16) ROW(d, "d", 17) ROW(ri, "ri", 18) ROW(i, "i", 19) \
    ROW(gs, "gs", 20)                                                                                          \
    ROW(m, "m", 30) ROW(l, "l", 31) ROW(c, "c", 32) ROW(v, "v", 33) ROW(y, "y", 34) ROW(h, "h", 35) ROW(re, "re", 36) \
    ROW(S, "S", 40) ROW(s, "s", 41) ROW(f, "f", 42) ROW(f_star, "f*", 44) ROW(B, "B", 45) ROW(B_star, "B*", 46) \
    ROW(b, "b", 47) ROW(b_star, "b*", 48) ROW(n, "n", 49)                                                      \
    ROW(W, "W", 50) ROW(W_star, "W*", 51)                                                                      \
    ROW(BT, "BT", 60) ROW(ET, "ET", 61)                                                                        \
    ROW(Tc, "Tc", 70) ROW(Tw, "Tw", 71) ROW(Tz, "Tz", 72) ROW(TL, "TL", 73) ROW(Tf, "Tf", 74) ROW(Tr, "Tr", 75) \
    ROW(Ts, "Ts", 76)                                                                                          \
    ROW(Td, "Td", 80) ROW(Tm, "Tm", 82) ROW(T_star, "T*", 83)                                                  \
    ROW(TJ, "TJ", 93)                                                                                          \
    ROW(d0, "d0", 100) ROW(d1, "d1", 101)                                                                      \
    ROW(CS, "CS", 110) ROW(cs, "cs", 111) ROW(SC, "SC", 112) ROW(SCN, "SCN", 113) ROW(sc, "sc", 114)           \
    ROW(scn, "scn", 115) ROW(G, "G", 116) ROW(g, "g", 117) ROW(RG, "RG", 118) ROW(rg, "rg", 119) ROW(K, "K", 120) \
    ROW(k, "k", 121)                                                                                           \
    ROW(sh, "sh", 130)                                                                                         \
    ROW(BI_ID_EI, "BI ID EI", 140)                                                                             \
    ROW(Do, "Do", 150)                                                                                         \
    ROW(MP, "MP", 160) ROW(DP, "DP", 161) ROW(BMC, "BMC", 162) ROW(BDC, "BDC", 163) ROW(EMC, "EMC", 164)       \
    ROW(BX, "BX", 170) ROW(EX, "EX", 171)

// The classes whose operands are a fixed list of numbers and names, read and
// written by one generic pair of steps (PlainOperators.h):
//   ROW(suffix, bases, alias keyword, first version in strict mode, members)
// `bases` is Plain or Drawing (a painting operator, which carries the CTM);
// the alias is a second keyword the class reads ("F" for "f"); members are
// (kind, name) pairs in operand order: NUM a number (double), NAME a name
// (its text), CM and TM six numbers into a content or text matrix.
#define QVT_CONTENT_PLAIN_OPERATORS(ROW)                                                                       \
    ROW(q, Plain, "", 0, )                                                                                     \
    ROW(Q, Plain, "", 0, )                                                                                     \
    ROW(cm, Plain, "", 0, (CM, Matrix))                                                                        \
    ROW(w, Plain, "", 0, (NUM, LineWidth))                                                                     \
    ROW(M, Plain, "", 0, (NUM, MiterLimit))                                                                    \
    ROW(i, Plain, "", 0, (NUM, Flatness))                                                                      \
    ROW(gs, Plain, "", 2, (NAME, ExtGStateName))                                                               \
    ROW(m, Plain, "", 0, (NUM, X)(NUM, Y))                                                                     \
    ROW(l, Plain, "", 0, (NUM, X)(NUM, Y))                                                                     \
    ROW(c, Plain, "", 0, (NUM, X1)(NUM, Y1)(NUM, X2)(NUM, Y2)(NUM, X3)(NUM, Y3))                               \
    ROW(v, Plain, "", 0, (NUM, X2)(NUM, Y2)(NUM, X3)(NUM, Y3))                                                 \
    ROW(y, Plain, "", 0, (NUM, X1)(NUM, Y1)(NUM, X3)(NUM, Y3))                                                 \
    ROW(h, Plain, "", 0, )                                                                                     \
    ROW(re, Plain, "", 0, (NUM, X)(NUM, Y)(NUM, Width)(NUM, Height))                                           \
    ROW(S, Drawing, "", 0, )                                                                                   \
    ROW(s, Drawing, "", 0, )                                                                                   \
    ROW(f, Drawing, "F", 0, )                                                                                  \
    ROW(f_star, Drawing, "", 0, )                                                                              \
    ROW(B, Drawing, "", 0, )                                                                                   \
    ROW(B_star, Drawing, "", 0, )                                                                              \
    ROW(b, Drawing, "", 0, )                                                                                   \
    ROW(b_star, Drawing, "", 0, )                                                                              \
    ROW(n, Drawing, "", 0, )                                                                                   \
    ROW(W, Plain, "", 0, )                                                                                     \
    ROW(W_star, Plain, "", 0, )                                                                                \
    ROW(BT, Plain, "", 0, )                                                                                    \
    ROW(ET, Plain, "", 0, )                                                                                    \
    ROW(Tc, Plain, "", 0, (NUM, CharSpacing))                                                                  \
    ROW(Tw, Plain, "", 0, (NUM, WordSpacing))                                                                  \
    ROW(TL, Plain, "", 0, (NUM, Leading))                                                                      \
    ROW(Tf, Plain, "", 0, (NAME, FontName)(NUM, FontSize))                                                     \
    ROW(Ts, Plain, "", 0, (NUM, Rise))                                                                         \
    ROW(Td, Plain, "", 0, (NUM, OffsetX)(NUM, OffsetY))                                                        \
    ROW(Tm, Plain, "", 0, (TM, Matrix))                                                                        \
    ROW(T_star, Plain, "", 0, )                                                                                \
    ROW(d0, Plain, "", 0, (NUM, GlyphWidthX)(NUM, GlyphWidthY))                                                \
    ROW(d1, Plain, "", 0,                                                                                      \
      (NUM, GlyphWidthX)(NUM, GlyphWidthY)(NUM, BoxLowerLeftX)(NUM, BoxLowerLeftY)(NUM, BoxUpperRightX)        \
      (NUM, BoxUpperRightY))                                                                                   \
    ROW(CS, Plain, "", 1, (NAME, ColorSpaceName))                                                              \
    ROW(cs, Plain, "", 1, (NAME, ColorSpaceName))                                                              \
    ROW(G, Plain, "", 0, (NUM, Gray))                                                                          \
    ROW(g, Plain, "", 0, (NUM, Gray))                                                                          \
    ROW(RG, Plain, "", 0, (NUM, Red)(NUM, Green)(NUM, Blue))                                                   \
    ROW(rg, Plain, "", 0, (NUM, Red)(NUM, Green)(NUM, Blue))                                                   \
    ROW(K, Plain, "", 0, (NUM, Cyan)(NUM, Magenta)(NUM, Yellow)(NUM, Black))                                   \
    ROW(k, Plain, "", 0, (NUM, Cyan)(NUM, Magenta)(NUM, Yellow)(NUM, Black))                                   \
    ROW(sh, Plain, "", 0, (NAME, ShadingName))                                                                 \
    ROW(Do, Drawing, "", 0, (NAME, XObjectName))                                                               \
    ROW(MP, Plain, "", 0, (NAME, Tag))                                                                         \
    ROW(BMC, Plain, "", 0, (NAME, Tag))                                                                        \
    ROW(EMC, Plain, "", 0, )                                                                                   \
    ROW(BX, Plain, "", 0, )                                                                                    \
    ROW(EX, Plain, "", 0, )

// Applies QVT_MEMBER_<step>_<kind>(name) to every (kind, name) pair of a
// member list, in order; an empty list gives nothing.
#define QVT_MEMBERS_EACH(step, members) QVT_MEMBERS_JOIN(_END, QVT_MEMBERS_##step##_A members)
// The extra level is needed because an argument next to ## is pasted as it was written, without
// being expanded. Here the argument stands alone, so the whole chain of pairs is expanded first,
// and only its result reaches QVT_MEMBERS_JOIN_. Pasting directly would try to join _END to the
// closing parenthesis of the last pair, which is not a valid token. The chain runs by itself: the
// _A macro of a step takes one pair and leaves the name of its _B macro in front of the next pair,
// and _B leaves _A. Two macros take turns because a macro is not expanded again inside its own
// result.
#define QVT_MEMBERS_JOIN(end, ...) QVT_MEMBERS_JOIN_(end, __VA_ARGS__)
// Removes the macro name left over when the pairs run out, by turning it into one that expands to
// nothing. For Tf, with the step KINDS, the pairs (NAME, FontName)(NUM, FontSize) become "S" "N"
// QVT_MEMBERS_KINDS_A, and the paste makes the last token QVT_MEMBERS_KINDS_A_END. An odd number
// of pairs, as in Tc, ends on _B instead, and an empty list leaves the first _A untouched. A new
// step therefore needs four macros, _A, _B, _A_END and _B_END, with the last two empty; if one is
// missing, its bare name stays in the generated code.
#define QVT_MEMBERS_JOIN_(end, ...) __VA_ARGS__##end
