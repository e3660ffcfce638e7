// Changing part of a material's image: the pixels, and the record of changed
// rectangles that lets a copy catch up by parts.
#include "platform/scene/material.h"

#include <gtest/gtest.h>

using namespace mf::scene;

namespace {

QImage solid(QColor c, int w, int h)
{
    QImage img(w, h, QImage::Format_RGBA8888);
    img.fill(c);
    return img;
}

} // namespace

TEST(MaterialImagePart, WritesClippedPartsAndRecordsThem)
{
    Material m;
    m.setImage(solid(Qt::black, 8, 6));
    // This version is the baseline of the whole image. Asking for changes since it succeeds with
    // no rectangles, meaning nothing is left to copy.
    const quint64 whole = m.imageVersion();
    std::vector<QRect> rects;
    EXPECT_TRUE(m.changedSince(whole, rects));
    EXPECT_TRUE(rects.empty());

    m.setImagePart(QPoint(2, 1), solid(Qt::red, 3, 2));
    // Parts are clipped to the 8x6 image. (6,4)+5x5 keeps 2x2, (-2,-2)+3x3 keeps the 1x1 at the
    // origin, and (20,20) keeps nothing, so only three writes raise the version.
    m.setImagePart(QPoint(6, 4), solid(Qt::green, 5, 5)); // runs off the corner
    m.setImagePart(QPoint(-2, -2), solid(Qt::blue, 3, 3)); // and off the other one
    m.setImagePart(QPoint(20, 20), solid(Qt::blue, 3, 3)); // wholly outside: no change
    EXPECT_EQ(m.imageVersion(), whole + 3);
    EXPECT_EQ(m.image().size(), QSize(8, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            QColor want = Qt::black;
            if (x >= 2 && x < 5 && y >= 1 && y < 3)
                want = Qt::red;
            if (x >= 6 && y >= 4)
                want = Qt::green;
            if (x < 1 && y < 1)
                want = Qt::blue;
            ASSERT_EQ(m.image().pixelColor(x, y), want) << x << "," << y;
        }

    ASSERT_TRUE(m.changedSince(whole, rects));
    // Rectangles come back already clipped, in the order they were written.
    EXPECT_EQ(rects, (std::vector<QRect>{QRect(2, 1, 3, 2), QRect(6, 4, 2, 2), QRect(0, 0, 1, 1)}));
    // From whole + 2 only the writes after that version are returned, here just the last one.
    ASSERT_TRUE(m.changedSince(whole + 2, rects));
    EXPECT_EQ(rects, (std::vector<QRect>{QRect(0, 0, 1, 1)}));
    EXPECT_FALSE(m.changedSince(whole - 1, rects)); // from before the whole image
    EXPECT_FALSE(m.changedSince(whole + 4, rects)); // a version that never was
    EXPECT_TRUE(m.imageOpaque());

    // A whole new image drops the record of parts, so even the version of the last part can no
    // longer catch up by rectangles.
    m.setImage(solid(Qt::white, 4, 4));
    EXPECT_FALSE(m.changedSince(whole + 3, rects));
}

TEST(MaterialImagePart, AnOldCopyTakesTheWholeImage)
{
    Material m;
    m.setImage(solid(Qt::black, 4, 4));
    const quint64 whole = m.imageVersion();
    for (int k = 0; k < 100; ++k)
        m.setImagePart(QPoint(k % 4, 0), solid(Qt::red, 1, 1));
    std::vector<QRect> rects;
    // After 100 single-pixel parts the record no longer reaches back to the whole image, so a copy
    // that old must take the whole image. A copy ten versions behind still gets one rectangle per
    // write.
    EXPECT_FALSE(m.changedSince(whole, rects));
    ASSERT_TRUE(m.changedSince(m.imageVersion() - 10, rects));
    EXPECT_EQ(rects.size(), 10u);
}

TEST(MaterialImagePart, ATransparentPartMakesTheImageBlend)
{
    Material m;
    m.setImage(solid(Qt::black, 4, 4));
    m.setImagePart(QPoint(1, 1), solid(Qt::white, 2, 2));
    EXPECT_TRUE(m.imageOpaque());
    // An opaque part leaves the image opaque, but one pixel with alpha 128 turns it to blending.
    // That pixel is stored as written, not mixed with the black beneath it.
    m.setImagePart(QPoint(0, 0), solid(QColor(255, 0, 0, 128), 1, 1));
    EXPECT_FALSE(m.imageOpaque());
    EXPECT_EQ(m.image().pixelColor(0, 0), QColor(255, 0, 0, 128));
}

TEST(MaterialImagePart, APartOfAnImageSharedElsewhereLeavesTheOtherCopy)
{
    Material m;
    m.setImage(solid(Qt::black, 4, 4));
    // before shares the image's pixels through QImage's implicit sharing, so writing a part must
    // detach the material's image and leave this copy black.
    const QImage before = m.image();
    m.setImagePart(QPoint(0, 0), solid(Qt::white, 2, 2));
    EXPECT_EQ(before.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(m.image().pixelColor(0, 0), QColor(Qt::white));
}
