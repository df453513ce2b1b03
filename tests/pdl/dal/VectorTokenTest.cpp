// Vector tokens: the operator run, painting and clipping modes, the whole
// path, subpaths, lines, points and control points, hit test, bounds and
// deletion.
#include "pdl/dal/content/TokenTestSupport.h"

namespace Talvorennick {
namespace PDL {
namespace DAL {
namespace Testing {
namespace {

// Checks how a vector path in page content is read and edited, by comparing the operators as text
// before and after each change. Most edits are rows of a table that Run plays one by one on newly
// opened content, while PathText turns a path that was read into a short string and MakePath
// builds one to write. Tests that take several steps open content first and fetch their token from
// it afterwards. Refusals are compared by error code, and some tests undo a change and go on with
// the same token.
typedef std::function<void(VectorToken&)> Edit;

struct PathEdit {
    const char* before;
    Edit edit;
    const char* after;
};

// Runs each edit on the first path of its content and compares the text.
class VectorTokenTest : public TokenTest {
protected:
    // Opening the content anew for each row keeps rows independent, and a mismatch does not stop
    // the later rows. The edit gets a reference to what a temporary handle points at, so a lambda
    // must not keep it after the call.
    void Run(const std::vector<PathEdit>& cases)
    {
        for (const PathEdit& c : cases) {
            Open(c.before);
            c.edit(*Vector());
            EXPECT_EQ(c.after, Now()) << c.before;
        }
    }
};

// Coordinates are cut to whole numbers, so 2.9 would print as 2: use this with integer points
// only. p3 is the end point of an element; p1 and p2 are printed for curves alone. Every element
// leaves a trailing space, which the expected strings must include.
std::string PathText(const PathOC& path)
{
    std::string text;
    for (const PathElementOC& e : path) {
        auto point = [](const CEL::Point<ObjectContextSpace>& p) {
            return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + " ";
        };
        switch (e.type) {
        case PathElementType::MoveTo: text += "M" + point(e.p3); break;
        case PathElementType::LineTo: text += "L" + point(e.p3); break;
        case PathElementType::CurveTo: text += "C" + point(e.p1) + point(e.p2) + point(e.p3); break;
        case PathElementType::Close: text += "Z "; break;
        }
    }
    return text;
}

PathOC MakePath(std::initializer_list<PathElementOC> elements)
{
    PathOC path;
    path.assign(elements);
    return path;
}

PathElementOC Move(double x, double y) { return PathElementOC(PathElementType::MoveTo, {x, y}); }
PathElementOC Line(double x, double y) { return PathElementOC(PathElementType::LineTo, {x, y}); }

// --- The run, modes and the whole path ---

TEST_F(VectorTokenTest, TheRunStartsAfterErasedOperatorsOfAnEarlierObject)
{
    Open("0 0 m 1 1 l S 5 5 m 6 6 l S");
    Vector(0)->Delete();
    const VectorToken::Ptr path = Vector();
    // The three erased operators still take places 0 to 2, so the second run starts at 3 although
    // its token is now the first one found.
    EXPECT_EQ(3u, IndexOf(path->GetTokenFirstOpIt()));
    EXPECT_EQ("M5,5 L6,6 ", PathText(path->GetPathOC()));
    // A painting operator with nothing before it is still a token: its run starts at itself and
    // its path is empty. The path after it belongs to f.
    Open("S 0 0 m f");
    EXPECT_TRUE(Vector()->GetTokenFirstOpIt() == At(0));
    EXPECT_TRUE(Vector()->GetPathOC().empty());
    EXPECT_EQ(0u, Vector()->GetSubpathsNum());
}

TEST_F(VectorTokenTest, PaintingModesChangeThePaintingOperatorInPlace)
{
    // The closing done by b and s lives in the painting operator. It survives as long as the path
    // is stroked, so b* without fill becomes s, but b without stroke becomes plain f, since
    // filling closes open subpaths anyway. Clipping is a separate W or W* right before the
    // painting operator, and changing the stroke or fill leaves it alone: W n with a stroke gives
    // W S.
    Run({
        {"0 0 m b", [](VectorToken& t) { t.SetStrokeMode(false); }, "0 0 m f"},
        {"0 0 m f", [](VectorToken& t) { t.SetStrokeMode(true); }, "0 0 m B"},
        {"0 0 m b*", [](VectorToken& t) { t.SetFillMode(FillMode::None); }, "0 0 m s"},
        {"0 0 m S", [](VectorToken& t) { t.SetFillMode(FillMode::EvenOdd); }, "0 0 m B*"},
        {"0 0 m s", [](VectorToken& t) { t.SetFillMode(FillMode::NonZero); }, "0 0 m b"},
        {"0 0 m W n", [](VectorToken& t) { t.SetStrokeMode(true); }, "0 0 m W S"},
        {"0 0 m W n", [](VectorToken& t) { t.SetFillMode(FillMode::EvenOdd); }, "0 0 m W f*"},
        {"0 0 m 1 1 l 2 0 l h n", [](VectorToken& t) { t.SetClipMode(FillMode::NonZero); },
         "0 0 m 1 1 l 2 0 l h W n"},
        {"0 0 m W* f", [](VectorToken& t) { t.SetClipMode(FillMode::NonZero); }, "0 0 m W f"},
        {"0 0 m W f", [](VectorToken& t) { t.SetClipMode(FillMode::None); }, "0 0 m f"},
    });
    Open("0 0 m W n");
    const VectorToken::Ptr clip = Vector();
    EXPECT_FALSE(clip->GetStrokeMode());
    EXPECT_EQ(FillMode::None, clip->GetFillMode());
    clip->SetStrokeMode(true);
    EXPECT_EQ(FillMode::NonZero, clip->GetClipMode());
    clip->SetClipMode(FillMode::None);
    EXPECT_EQ(FillMode::None, clip->GetClipMode());
    // A number that is no FillMode is refused by the fill setter and the clip setter alike.
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { clip->SetFillMode(static_cast<FillMode>(3)); }).GetCode());
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] { clip->SetClipMode(static_cast<FillMode>(-1)); }).GetCode());
}

TEST_F(VectorTokenTest, AModeAlreadyInEffectRecordsNothing)
{
    // B already strokes and fills by the nonzero rule, and there is no W, so each of these calls
    // asks for what is there.
    Open("0 0 m B");
    Vector()->SetStrokeMode(true);
    Vector()->SetFillMode(FillMode::NonZero);
    Vector()->SetClipMode(FillMode::None);
    EXPECT_FALSE(Recorded());
}

TEST_F(VectorTokenTest, TheWholePathReadsEveryConstructionOperator)
{
    // A move followed at once by another move is dropped, and repeated closings, as in h h b, give
    // one Z. A rectangle is spelled out from its corner and size: 10 20 30 40 re ends at x 10 + 30
    // = 40 and y 20 + 40 = 60. For v the first control point is the current point, 5 5; for y the
    // second one equals the end. A line without a move before it starts from 0 0, and a last move
    // is kept even when nothing follows it.
    const std::pair<const char*, const char*> cases[] = {
        {"1 1 m 2 2 m 3 3 l s", "M2,2 L3,3 Z "},
        {"0 0 m h 5 5 m 6 6 l f", "Z M5,5 L6,6 "},
        {"10 20 30 40 re f", "M10,20 L40,20 L40,60 L10,60 Z "},
        {"5 5 m 1 1 2 2 v S", "M5,5 C5,5 1,1 2,2 "},
        {"5 5 m 1 1 2 2 y S", "M5,5 C1,1 2,2 2,2 "},
        {"3 3 l 0 0 m W n", "M0,0 L3,3 M0,0 "},
        {"0 0 m 1 1 l h h b", "M0,0 L1,1 Z "},
    };
    for (const auto& c : cases) {
        Open(c.first);
        EXPECT_EQ(c.second, PathText(Vector()->GetPathOC())) << c.first;
    }
}

TEST_F(VectorTokenTest, RewritingThePathKeepsTheClipRightBeforeThePainting)
{
    // Three elements replace runs that are shorter, longer or a single re, so operators have to be
    // added, removed and exchanged. In each case W and the painting operator stay last and in that
    // order.
    const PathOC three = MakePath({Move(0, 0), Line(5, 0), Line(5, 5)});
    Run({
        // Its own value writes the closing h and opens the painting operator.
        {"0 0 m 5 0 l 5 5 l b", [](VectorToken& t) { t.SetPathOC(t.GetPathOC()); }, "0 0 m 5 0 l 5 5 l h B"},
        {"0 0 m 5 0 l 5 5 l W b", [](VectorToken& t) { t.SetPathOC(t.GetPathOC()); }, "0 0 m 5 0 l 5 5 l h W B"},
        {"1 1 m 2 2 l W n", [three](VectorToken& t) { t.SetPathOC(three); }, "0 0 m 5 0 l 5 5 l W n"},
        {"1 1 m 2 2 l 3 3 l 4 4 l S", [three](VectorToken& t) { t.SetPathOC(three); }, "0 0 m 5 0 l 5 5 l S"},
        {"1 1 2 2 re f", [three](VectorToken& t) { t.SetPathOC(three); }, "0 0 m 5 0 l 5 5 l f"},
    });
    Open("0 0 m S");
    const CEL::Error error = LastError([&] { Vector()->SetPathOC(MakePath({Move(1, 1)})); });
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), error.GetCode());
    EXPECT_EQ(L"1", error.GetData(0));
}

TEST_F(VectorTokenTest, ANewPathIsWrittenAroundItsPaintingOperator)
{
    Open("0 0 m S");
    // The painting operator has to be in the content first: the constructor puts the matrix and
    // the path in front of it. An empty path is written as 0 0 m, so the operator still has a run.
    OpIt painting = m_Content->InsertOperator(End(), new ADP::Content::Operator_f());
    const VectorToken::Ptr empty(new VectorToken(CorePtr(), m_Content, painting, PathOC(), FillMode::NonZero, false,
                                                 PDL::MatrixOC2US(1, 0, 0, 1, 10, 20)));
    EXPECT_EQ("0 0 m S 1 0 0 1 10 20 cm 0 0 m f", Now());
    EXPECT_EQ(20, empty->GetTranslateY());

    painting = m_Content->InsertOperator(End(), new ADP::Content::Operator_S());
    const std::string before = Now();
    PathOC bad = MakePath({Move(0, 0), Line(1, 1)});
    // The element before the bad one is valid, so a constructor that wrote while it checked would
    // leave 0 0 m behind. The comparison with the text taken beforehand shows that nothing was
    // written, for the bad element and for the all-zero matrix.
    bad[1].type = static_cast<PathElementType>(9);
    const CEL::Error error = LastError(
        [&] { VectorToken(CorePtr(), m_Content, painting, bad, FillMode::None, true, PDL::MatrixOC2US()); });
    EXPECT_EQ(Code(ERR_WRONG_PARAM), error.GetCode());
    EXPECT_EQ(L"9", error.GetData(0));
    EXPECT_EQ(Code(ERR_WRONG_PARAM), LastError([&] {
                  VectorToken(CorePtr(), m_Content, painting, PathOC(), FillMode::None, true,
                              PDL::MatrixOC2US(0, 0, 0, 0, 0, 0));
              }).GetCode());
    EXPECT_EQ(before, Now());
}

// --- Subpaths and lines: A 0 0, B 10 0, C 10 10, D 0 10, P 5 5 ---

TEST_F(VectorTokenTest, SubpathsAndLinesAreCountedByTheLineWalk)
{
    // Each vector holds one entry per subpath, so the length of lines is also the expected number
    // of subpaths.
    struct Count {
        const char* content;
        std::vector<std::size_t> lines;
        std::vector<bool> closed;
        std::vector<std::size_t> points;
    };
    // A closing counts as a line even when it has no length: 0 0 m h has one line and one point.
    // An open subpath has one point more than lines, a closed one as many points as lines. The
    // closing may come from s or b, but those close the last subpath only: in the last row the
    // first subpath stays open with 1 line and 2 points. The closing that f does while painting is
    // not counted, and neither is a line that follows h without a new move.
    const Count cases[] = {
        {"0 0 m 10 0 l 10 10 l 0 0 l h S", {4}, {true}, {4}},
        {"0 0 m S", {0}, {false}, {1}},
        {"0 0 m h S", {1}, {true}, {1}},
        {"1 2 3 4 re f", {4}, {true}, {4}},
        {"0 0 m 10 0 l 10 10 l f", {2}, {false}, {3}},
        {"0 0 m 10 0 l h 10 10 l S", {2}, {true}, {2}},
        {"0 0 m 10 0 l W s", {2}, {true}, {2}},
        {"0 0 m 10 0 l 0 0 10 10 re 5 5 m b", {1, 4, 1}, {false, true, true}, {2, 4, 1}},
    };
    for (const Count& c : cases) {
        Open(c.content);
        const VectorToken::Ptr path = Vector();
        ASSERT_EQ(c.lines.size(), path->GetSubpathsNum()) << c.content;
        for (std::size_t s = 0; s < c.lines.size(); ++s) {
            EXPECT_EQ(c.lines[s], path->GetLinesNum(s)) << c.content;
            EXPECT_EQ(c.closed[s], path->IsSubpathClosed(s)) << c.content;
            EXPECT_EQ(c.points[s], path->GetPointsNum(s)) << c.content;
        }
        EXPECT_EQ(Code(ERR_OUT_OF_RANGE), LastError([&] { path->GetLinesNum(c.lines.size()); }).GetCode());
    }
    Open("1 2 3 4 re f");
    EXPECT_EQ(1, Vector()->GetLineEndC(0, 3).x);
    EXPECT_EQ(6, Vector()->GetPointC(0, 2).y);
    EXPECT_EQ("1 2 3 4 re f", Now());
    Open("0 0 m S");
    EXPECT_EQ(Code(ERR_OUT_OF_RANGE), LastError([&] { Vector()->GetLineBeginC(0, 0); }).GetCode());
}

TEST_F(VectorTokenTest, SubpathsAreClosedAddedAndDeleted)
{
    // The last subpath is closed through the painting operator where that has a closing form, S to
    // s. With n there is none, so an h goes in before W, and an earlier subpath always needs its
    // own h. For f the text stays as it is. AddSubpath puts its move at the front of the run.
    Run({
        {"0 0 m 10 0 l 10 10 l f", [](VectorToken& t) { t.CloseSubpath(0); }, "0 0 m 10 0 l 10 10 l f"},
        {"0 0 m 10 0 l 10 10 l S", [](VectorToken& t) { t.CloseSubpath(0); }, "0 0 m 10 0 l 10 10 l s"},
        {"0 0 m 10 0 l W n", [](VectorToken& t) { t.CloseSubpath(0); }, "0 0 m 10 0 l h W n"},
        {"0 0 m 10 0 l 10 10 m 0 10 l S", [](VectorToken& t) { t.CloseSubpath(0); },
         "0 0 m 10 0 l h 10 10 m 0 10 l S"},
        {"0 0 m 10 0 l 1 1 2 2 re S", [](VectorToken& t) { t.DeleteSubpath(1); }, "0 0 m 10 0 l S"},
        {"0 0 m 10 0 l h 10 10 m 0 10 l S", [](VectorToken& t) { t.DeleteSubpath(0); }, "10 10 m 0 10 l S"},
        {"0 0 m 10 0 l 10 10 m S", [](VectorToken& t) { t.AddSubpath(PDL::PointUS(5, 5)); },
         "5 5 m 0 0 m 10 0 l 10 10 m S"},
    });
    // The only subpath cannot be deleted, even though its index exists.
    Open("0 0 m 10 0 l S");
    EXPECT_EQ(Code(ERR_OUT_OF_RANGE), LastError([&] { Vector()->DeleteSubpath(0); }).GetCode());
    Open("0 0 m 10 0 l 10 10 m 0 10 l S");
    Vector()->CloseSubpath(0);
    EXPECT_EQ(2u, Vector()->GetLinesNum(0));
    EXPECT_TRUE(Vector()->IsSubpathClosed(0));
    EXPECT_FALSE(Vector()->IsSubpathClosed(1));
}

TEST_F(VectorTokenTest, LinesAreDeletedAndTheirEndsMovedAlone)
{
    Run({
        // Deleting lines of an open and of a closed subpath.
        {"0 0 m 10 0 l 10 10 l 0 10 l S", [](VectorToken& t) { t.DeleteLine(0, 0); }, "10 0 m 10 10 l 0 10 l S"},
        {"0 0 m 10 0 l 10 10 l 0 10 l S", [](VectorToken& t) { t.DeleteLine(0, 1); },
         "0 0 m 10 0 l 10 10 m 0 10 l S"},
        {"0 0 m 10 0 l 10 10 l 0 10 l S", [](VectorToken& t) { t.DeleteLine(0, 2); }, "0 0 m 10 0 l 10 10 l S"},
        {"0 0 m 10 0 l 10 10 l h S", [](VectorToken& t) { t.DeleteLine(0, 0); }, "10 0 m 10 10 l 0 0 l S"},
        {"0 0 m 10 0 l 10 10 l h S", [](VectorToken& t) { t.DeleteLine(0, 1); }, "0 0 m 10 0 l 10 10 m 0 0 l S"},
        {"0 0 m 10 0 l 10 10 l h S", [](VectorToken& t) { t.DeleteLine(0, 2); }, "0 0 m 10 0 l 10 10 l S"},
        {"0 0 m 10 0 l 10 10 l W s", [](VectorToken& t) { t.DeleteLine(0, 1); },
         "0 0 m 10 0 l 10 10 m 0 0 l W S"},
        {"0 0 m h S", [](VectorToken& t) { t.DeleteLine(0, 0); }, "0 0 m S"},
        // An re becomes ordinary operators first.
        {"0 0 10 10 re f", [](VectorToken& t) { t.DeleteLine(0, 3); }, "0 0 m 10 0 l 10 10 l 0 10 l f"},
        // Moving one end of a line.
        {"0 0 m 10 0 l 10 10 l S", [](VectorToken& t) { t.SetLineBegin(0, 1, PDL::PointUS(5, 5)); },
         "0 0 m 10 0 l 5 5 m 10 10 l S"},
        {"0 0 m 10 0 l 10 10 l S", [](VectorToken& t) { t.SetLineEnd(0, 0, PDL::PointUS(5, 5)); },
         "0 0 m 5 5 l 10 0 m 10 10 l S"},
        {"0 0 m 10 0 l S", [](VectorToken& t) { t.SetLineEnd(0, 0, PDL::PointUS(5, 5)); }, "0 0 m 5 5 l S"},
        {"0 0 m 10 0 l 10 10 l h S", [](VectorToken& t) { t.SetLineBegin(0, 0, PDL::PointUS(5, 5)); },
         "5 5 m 10 0 l 10 10 l 0 0 l S"},
        {"0 0 m 10 0 l 10 10 l h S", [](VectorToken& t) { t.SetLineBegin(0, 2, PDL::PointUS(5, 5)); },
         "0 0 m 10 0 l 10 10 l 5 5 m 0 0 l S"},
        {"0 0 m 10 0 l 10 10 l b", [](VectorToken& t) { t.SetLineBegin(0, 2, PDL::PointUS(5, 5)); },
         "0 0 m 10 0 l 10 10 l 5 5 m 0 0 l B"},
        {"0 0 m 10 0 l 10 10 l h S", [](VectorToken& t) { t.SetLineEnd(0, 2, PDL::PointUS(5, 5)); },
         "0 0 m 10 0 l 10 10 l 5 5 l S"},
    });
}

TEST_F(VectorTokenTest, ErasedOperatorsAreNeverCountedAndUndoBringsThemBack)
{
    Open("0 0 m 10 0 l 10 10 l S 0 20 m 5 25 l S");
    const VectorToken::Ptr path = Vector();
    // The start is now 10 0, and the operators erased on the way must not show up in the counts of
    // this path or of the one after it. After the undo the same token answers again with both
    // lines.
    path->DeleteLine(0, 0);
    EXPECT_EQ(1u, path->GetLinesNum(0));
    EXPECT_EQ(10, path->GetLineBeginC(0, 0).x);
    EXPECT_EQ(0, path->GetLineBeginC(0, 0).y);
    EXPECT_EQ(1u, Vector(1)->GetLinesNum(0));
    TheCore().Undo(true);
    EXPECT_EQ(2u, path->GetLinesNum(0));
}

TEST_F(VectorTokenTest, PointsAreAddedMovedAndDeleted)
{
    // A point added at index 0 takes over the move, and the old move becomes a line. Curves keep
    // their control points when a point is added before them or their end is moved. Deleting the
    // start makes the next point the move, and a closed subpath stays closed; a rectangle is
    // written out for this. With 0 0 m h, which has a single point, the call changes nothing.
    Run({
        {"0 0 m 10 0 l S", [](VectorToken& t) { t.AddPoint(0, 0, PDL::PointUS(5, 5)); }, "5 5 m 0 0 l 10 0 l S"},
        {"0 0 m 10 0 l S", [](VectorToken& t) { t.AddPoint(0, 1, PDL::PointUS(5, 5)); }, "0 0 m 5 5 l 10 0 l S"},
        {"0 0 m S", [](VectorToken& t) { t.AddPoint(0, 0, PDL::PointUS(5, 5)); }, "5 5 m 0 0 l S"},
        {"0 0 m 1 1 2 2 10 0 c S", [](VectorToken& t) { t.AddPoint(0, 1, PDL::PointUS(5, 5)); },
         "0 0 m 5 5 l 1 1 2 2 10 0 c S"},
        {"0 0 m 10 0 l h S", [](VectorToken& t) { t.AddPoint(0, 0, PDL::PointUS(5, 5)); },
         "5 5 m 0 0 l 10 0 l h S"},
        {"0 0 m 1 1 2 2 10 0 c S", [](VectorToken& t) { t.SetPoint(0, 1, PDL::PointUS(5, 5)); },
         "0 0 m 1 1 2 2 5 5 c S"},
        {"0 0 m 10 0 l 10 10 l S", [](VectorToken& t) { t.DeletePoint(0, 0); }, "10 0 m 10 10 l S"},
        {"0 0 m 10 0 l 10 10 l S", [](VectorToken& t) { t.DeletePoint(0, 1); }, "0 0 m 10 10 l S"},
        {"0 0 m 10 0 l 10 10 l S", [](VectorToken& t) { t.DeletePoint(0, 2); }, "0 0 m 10 0 l S"},
        {"0 0 m h S", [](VectorToken& t) { t.DeletePoint(0, 0); }, "0 0 m h S"},
        {"0 0 10 10 re f", [](VectorToken& t) { t.DeletePoint(0, 0); }, "10 0 m 10 10 l 0 10 l h f"},
    });
    // Both subpaths have points 0 and 1. Index 2 would append, which AddPoint refuses whether the
    // subpath is open or closed.
    Open("0 0 m 10 0 l S");
    EXPECT_EQ(Code(ERR_OUT_OF_RANGE), LastError([&] { Vector()->AddPoint(0, 2, PDL::PointUS()); }).GetCode());
    Open("0 0 m 10 0 l h S");
    EXPECT_EQ(Code(ERR_OUT_OF_RANGE), LastError([&] { Vector()->AddPoint(0, 2, PDL::PointUS()); }).GetCode());
    EXPECT_EQ(Code(ERR_OUT_OF_RANGE), LastError([&] { Vector()->GetPointC(0, 2); }).GetCode());
    Open("0 0 m S");
    EXPECT_EQ(Code(ERR_OUT_OF_RANGE), LastError([&] { Vector()->DeletePoint(0, 0); }).GetCode());
    EXPECT_FALSE(Recorded());
}

TEST_F(VectorTokenTest, ControlPointsAreReadAndSet)
{
    struct Read {
        const char* content;
        bool curve;
        double x1, y1, x2, y2;
    };
    const Read reads[] = {
        {"5 5 m 1 1 2 2 v S", true, 5, 5, 1, 1},
        {"5 5 m 1 1 2 2 y S", true, 1, 1, 2, 2},
        {"5 5 m 1 1 l S", false, 0, 0, 0, 0},
        {"0 0 1 1 re f", false, 0, 0, 0, 0},
    };
    for (const Read& r : reads) {
        Open(r.content);
        // Starting from 9 shows that both results are overwritten with zeros when the line is no
        // curve.
        PDL::PointC first(9, 9), second(9, 9);
        EXPECT_EQ(r.curve, Vector()->GetControlPointsC(0, 0, first, second)) << r.content;
        EXPECT_EQ(r.x1, first.x) << r.content;
        EXPECT_EQ(r.y1, first.y) << r.content;
        EXPECT_EQ(r.x2, second.x) << r.content;
        EXPECT_EQ(r.y2, second.y) << r.content;
    }
    const PDL::PointC c1(1, 2), c2(3, 4);
    // The end point of the line is kept. A closing line has no operator that could carry control
    // points, so it becomes a curve back to the start, 0 0, and the h goes or s turns into S.
    Run({
        {"0 0 m 10 0 l S", [=](VectorToken& t) { t.SetControlPointsC(0, 0, c1, c2); }, "0 0 m 1 2 3 4 10 0 c S"},
        {"0 0 m 10 0 l h S", [=](VectorToken& t) { t.SetControlPointsC(0, 1, c1, c2); },
         "0 0 m 10 0 l 1 2 3 4 0 0 c S"},
        {"0 0 m 10 0 l W s", [=](VectorToken& t) { t.SetControlPointsC(0, 1, c1, c2); },
         "0 0 m 10 0 l 1 2 3 4 0 0 c W S"},
        {"0 0 m 7 7 10 0 v S", [=](VectorToken& t) { t.SetControlPointsC(0, 0, c1, c2); },
         "0 0 m 1 2 3 4 10 0 c S"},
    });
    Open("0 0 m 10 0 l h S");
    Vector()->SetControlPointsC(0, 1, c1, c2);
    // The curve's end is now a point of its own beside 0 0 and 10 0, and the subpath counts as
    // open.
    EXPECT_EQ(3u, Vector()->GetPointsNum(0));
    EXPECT_FALSE(Vector()->IsSubpathClosed(0));
}

TEST_F(VectorTokenTest, UserSpacePointsGoThroughTheCachedMatrix)
{
    // The matrix turns by 90 degrees, doubles and shifts: 10 0 goes to x = -2 * 0 + 100 = 100 and
    // y = 2 * 10 + 50 = 70.
    Open("0 2 -2 0 100 50 cm 0 0 m 10 0 l S");
    const VectorToken::Ptr path = Vector();
    const PDL::PointUS end = path->GetPoint(0, 1);
    EXPECT_NEAR(100, end.x, 1e-9);
    EXPECT_NEAR(70, end.y, 1e-9);
    // Going back through the matrix gives y = (100 - 80) / 2 = 10 and x = (53.5 - 50) / 2 = 1.75,
    // so the point also has to keep its fraction.
    path->SetPoint(0, 1, PDL::PointUS(80, 53.5));
    const PDL::PointUS back = path->GetPoint(0, 1);
    EXPECT_NEAR(80, back.x, 1e-9);
    EXPECT_NEAR(53.5, back.y, 1e-9);
    PDL::PointUS first, second;
    EXPECT_FALSE(path->GetControlPoints(0, 0, first, second));
    EXPECT_NEAR(100, first.x, 1e-9); // the image of the origin
    EXPECT_EQ(Code(ERR_WRONG_PARAM),
              LastError([&] { path->AddSubpath(PDL::PointUS(std::nan(""), 0)); }).GetCode());
    Open("0 0 0 0 0 0 cm 0 0 m 10 0 l S");
    // An all-zero matrix has no inverse, so a user space point cannot be converted. This is tested
    // before the indexes, as 7 and 7 are out of range as well.
    EXPECT_EQ("CEL::operationNotAvailable",
              LastError([&] { Vector()->SetLineEnd(7, 7, PDL::PointUS()); }).GetCode());
}

// --- Hit test, bounds, deletion ---

TEST_F(VectorTokenTest, HitsAreStrictCrossingsOfEachSubpathAlone)
{
    struct Hit {
        const char* content;
        double x, y;
        bool inside;
    };
    // In the f* row the point lies in both squares and would be a hole when painted; it is a hit
    // because one subpath around it is enough. In the last row the matrix stretches the square to
    // 20 by 20, so 15 15 is inside only if the point is compared in the right space.
    const Hit cases[] = {
        {"0 0 100 100 re f", 50, 50, true},
        {"0 0 100 100 re f", 150, 50, false},
        {"0 0 100 100 re f", 100, 50, false},                  // touching does not count
        {"0 0 m 100 0 l 100 100 l S", 80, 20, true},           // closed for the test
        {"2000 0 m 2100 0 l 2100 100 l 2000 100 l n", 2050, 50, true},
        {"0 0 m 0 100 100 100 100 0 c h f", 50, 60, false},    // a curve is its chord
        {"0 0 m 100 0 l 100 100 l 0 100 l h 20 20 m 80 20 l 80 80 l 20 80 l h f*", 50, 50, true},
        {"2 0 0 2 0 0 cm 0 0 10 10 re f", 15, 15, true},
    };
    for (const Hit& c : cases) {
        Open(c.content);
        EXPECT_EQ(c.inside, Vector()->IsInside(PDL::PointUS(c.x, c.y))) << c.content << " " << c.x;
    }
}

TEST_F(VectorTokenTest, TheBoxHoldsTheFlattenedCurvesAndEveryPoint)
{
    struct Box {
        const char* content;
        double x1, y1, x2, y2;
    };
    // The box follows the curve and not its control points: at its middle the height is 6/8 of
    // 100, which is 75. The negative row would show a box that wrongly starts from 0 0, and a lone
    // move gives a box without size.
    const Box cases[] = {
        {"-10 -10 m -5 -5 l S", -10, -10, -5, -5},
        {"0 0 m 0 100 100 100 100 0 c S", 0, 0, 100, 75},
        {"3 4 m n", 3, 4, 3, 4},
        {"0 0 10 10 re 20 20 m 30 25 l f", 0, 0, 30, 25},
    };
    for (const Box& c : cases) {
        Open(c.content);
        const PDL::RectAltOC box = Vector()->GetBoundingRectO();
        EXPECT_DOUBLE_EQ(c.x1, box.x1) << c.content;
        EXPECT_DOUBLE_EQ(c.y1, box.y1) << c.content;
        EXPECT_DOUBLE_EQ(c.x2, box.x2) << c.content;
        EXPECT_DOUBLE_EQ(c.y2, box.y2) << c.content;
    }
    std::vector<PDL::PointC> points;
    VectorToken::GetCurve(0, 0, 0, 100, 100, 100, 100, 0, points, 0);
    EXPECT_EQ(22u, points.size());
}

TEST_F(VectorTokenTest, DeletionErasesTheRunAndLeavesTheStateAround)
{
    // The run is the path with its W and S. The colour before it and the q and Q around it have to
    // stay, or the second path would be painted in another state.
    Open("q 1 0 0 RG 0 0 m 10 0 l W S Q 5 5 m S");
    const VectorToken::Ptr path = Vector();
    path->Delete();
    EXPECT_EQ("q 1 0 0 RG Q 5 5 m S", Now());
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { path->Delete(); }).GetCode());
    EXPECT_EQ(Code(ERR_OBJECT_NOT_FOUND), LastError([&] { path->GetPointsNum(0); }).GetCode());
    // The token refused every call while its operators were erased; undo makes that same token
    // usable again.
    TheCore().Undo(true);
    EXPECT_EQ("q 1 0 0 RG 0 0 m 10 0 l W S Q 5 5 m S", Now());
    EXPECT_EQ(2u, path->GetPointsNum(0));
}

} // namespace
} // namespace Testing
} // namespace DAL
} // namespace PDL
} // namespace Talvorennick
