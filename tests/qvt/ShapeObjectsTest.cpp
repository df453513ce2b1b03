// The segments of shape objects: counted, read, rewritten, inserted and
// removed, in the object's own space.
#include "ContentObjectTestSupport.h"

using namespace QvtTest;

namespace {

QVTSegment Straight(double x1, double y1, double x2, double y2)
{
    return QVTSegment{{x1, y1}, {x1, y1}, {x2, y2}, {x2, y2}};
}

std::vector<double> Flat(const QVTSegment& s)
{
    return {s.start.x, s.start.y, s.control1.x, s.control1.y, s.control2.x, s.control2.y, s.end.x, s.end.y};
}

class QvtShapeObjects : public ContentObjectTest {
protected:
    // A new stroked shape on the empty page 3, placed by (1 0 0 1 300 300).
    QVTShapeObject Shape(const std::vector<QVTSegment>& segments)
    {
        QVTShapeObject shape = nullptr;
        EXPECT_EQ(Failure(QVTPageCreateShapeObject(PageOf(m_Doc.get(), 3), nullptr, 1, 0, 0, 1, 300, 300,
                                                   segments.data(), int(segments.size()), 0, 0, &shape)),
                  "");
        return Keep(shape);
    }
    static int Count(QVTShapeObject shape)
    {
        int count = -1;
        EXPECT_EQ(Failure(QVTShapeObjectGetNumOfSegments(shape, &count)), "");
        return count;
    }
    static std::vector<std::vector<double>> All(QVTShapeObject shape)
    {
        std::vector<QVTSegment> read(std::size_t(Count(shape)));
        EXPECT_EQ(Failure(QVTShapeObjectGetSegments(shape, 0, int(read.size()), read.data())), "");
        std::vector<std::vector<double>> flat;
        for (const QVTSegment& s : read)
            flat.push_back(Flat(s));
        return flat;
    }
    std::string Pixels(int page)
    {
        const std::string saved = Saved();
        return Shell("pdftoppm -r 20 -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
                     Quote(saved) + " 2>/dev/null");
    }
};

TEST_F(QvtShapeObjects, SegmentsAreCountedAcrossSubpathsWithoutClosingPieces)
{
    OpenFixture();
    EXPECT_EQ(Count(Objects(1)[0]), 1);
    // A rectangle: three segments over its four corners, straight ones
    // reporting their ends as control points.
    QVTShapeObject rect = Objects(1)[4];
    EXPECT_EQ(Count(rect), 3);
    EXPECT_EQ(All(rect)[1], (std::vector<double>{250, 200, 250, 200, 250, 230, 250, 230}));
    EXPECT_EQ(Count(Shape({Straight(0, 0, 10, 0), Straight(10, 0, 10, 10)})), 2);
    EXPECT_EQ(Count(Shape({Straight(0, 0, 10, 0), Straight(10, 0, 10, 10), Straight(10, 10, 0, 0)})), 2);
    QVTShapeObject two = Shape({Straight(0, 0, 10, 0), Straight(20, 0, 30, 0), Straight(30, 0, 30, 9)});
    EXPECT_EQ(All(two)[2], Flat(Straight(30, 0, 30, 9)));
    // A translation moves the object, not its segments.
    ASSERT_EQ(Failure(QVTContentObjectTranslate(two, 10, 20)), "");
    EXPECT_EQ(All(two)[2], Flat(Straight(30, 0, 30, 9)));

    QVTSegment out[5] = {};
    const Outcome past = Take(QVTShapeObjectGetSegments(two, 1, 5, out));
    EXPECT_EQ(past.code, WrongParam);
    EXPECT_EQ(past.data[0], L"3");
    EXPECT_EQ(Flat(out[0]), Flat(QVTSegment{}));
    EXPECT_EQ(Take(QVTShapeObjectGetSegments(two, 0, 0, nullptr)).data[0], L"0");
    int count = 0;
    EXPECT_EQ(Take(QVTShapeObjectGetNumOfSegments(Objects(1)[1], &count)).code, BadCast);
    const QVTSegment bad = {{0, 0}, {NAN, 0}, {1, 1}, {1, 1}};
    EXPECT_EQ(Take(QVTShapeObjectSetSegments(two, 0, &bad, 1)).code, WrongParam);
}

TEST_F(QvtShapeObjects, AStraightSegmentWrittenBackStaysStraight)
{
    OpenFixture();
    QVTShapeObject rect = Objects(1)[4];
    const std::string before = Pixels(1);
    std::vector<QVTSegment> read(3);
    ASSERT_EQ(Failure(QVTShapeObjectGetSegments(rect, 0, 3, read.data())), "");
    ASSERT_EQ(Failure(QVTShapeObjectSetSegments(rect, 0, read.data(), 3)), "");
    EXPECT_EQ(Pixels(1), before);
    const std::string content = PageContent(Saved(), 1);
    EXPECT_NE(content.find("200 200 m 250 200 l 250 230 l 200 230 l h f"), std::string::npos) << content;

    // A curve record stays a curve and reads back as written.
    const QVTSegment curve = {{250, 200}, {260, 205}, {260, 225}, {250, 230}};
    ASSERT_EQ(Failure(QVTShapeObjectSetSegments(rect, 1, &curve, 1)), "");
    EXPECT_EQ(All(rect)[1], Flat(curve));
    EXPECT_NE(PageContent(Saved(), 1).find("260 205 260 225 250 230 c"), std::string::npos);
}

TEST_F(QvtShapeObjects, SeveralRecordsAreInsertedAndRemovedInOneStep)
{
    OpenFixture();
    QVTShapeObject shape = Shape({Straight(0, 0, 100, 0)});
    const QVTSegment curve = {{30, 30}, {35, 40}, {45, 40}, {50, 30}};
    const QVTSegment records[] = {Straight(10, 10, 20, 20), curve};
    ASSERT_EQ(Failure(QVTShapeObjectAddSegments(shape, 0, records, 2)), "");
    const std::vector<std::vector<double>> added = All(shape);
    ASSERT_EQ(added.size(), 5u);
    EXPECT_EQ(added[0], Flat(records[0]));
    EXPECT_EQ(added[1], Flat(Straight(20, 20, 30, 30)));
    EXPECT_EQ(added[2], Flat(curve));
    EXPECT_EQ(added[3], Flat(Straight(50, 30, 0, 0)));
    EXPECT_EQ(added[4], Flat(Straight(0, 0, 100, 0)));
    // Appending after the last segment has no segment to go before.
    EXPECT_EQ(Take(QVTShapeObjectAddSegments(shape, 5, records, 1)).data[0], L"5");

    // Numbers past the end change nothing, and the shape keeps a segment.
    EXPECT_EQ(Take(QVTShapeObjectRemoveSegments(shape, 3, 3)).data[0], L"5");
    EXPECT_EQ(Take(QVTShapeObjectRemoveSegments(shape, 0, 5)).code, PdlOutOfRange);
    EXPECT_EQ(All(shape), added);
    // Removing the last two segments takes only their end points.
    ASSERT_EQ(Failure(QVTShapeObjectRemoveSegments(shape, 3, 2)), "");
    const std::vector<std::vector<double>> left = All(shape);
    EXPECT_EQ(left, std::vector<std::vector<double>>(added.begin(), added.begin() + 3));

    // The only segment of one subpath among several takes its subpath.
    QVTShapeObject two = Shape({Straight(0, 0, 10, 0), Straight(20, 0, 30, 0), Straight(30, 0, 30, 9)});
    ASSERT_EQ(Failure(QVTShapeObjectRemoveSegments(two, 0, 1)), "");
    EXPECT_EQ(All(two), (std::vector<std::vector<double>>{Flat(Straight(20, 0, 30, 0)), Flat(Straight(30, 0, 30, 9))}));
    EXPECT_TRUE(QpdfAccepts(Saved()));
}

} // namespace
