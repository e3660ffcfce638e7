// Inputs the fuzz targets once failed on, kept in tests/data: each reads,
// and what is written from it reads back and writes the same bytes again.
#include "core/contentfiles.h"
#include "support/testgame.h"

#include <QFile>

#include <functional>

using namespace mf;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Finding {
    const char* file;
    // Reads the file and writes what it read to the second path.
    std::function<void(const QString& from, const QString& to)> readWrite;
};

class FuzzFindingsTest : public mf::test::GameTest, public ::testing::WithParamInterface<Finding> {};

TEST_P(FuzzFindingsTest, WrittenTextReadsBackTheSame)
{
    const Finding& f = GetParam();
    const QString input = QStringLiteral(MF_TEST_DATA "/") + QLatin1String(f.file);
    ASSERT_FALSE(bytesOf(input).isEmpty()) << f.file;
    const QString first = game.path(QStringLiteral("first")), second = game.path(QStringLiteral("second"));
    f.readWrite(input, first);
    f.readWrite(first, second);
    EXPECT_EQ(bytesOf(second), bytesOf(first)) << f.file;
}

// A name that starts with U+FEFF right after the file's own mark.
INSTANTIATE_TEST_SUITE_P(
    Files, FuzzFindingsTest,
    ::testing::Values(Finding{"card_mark_after_mark.crd",
                              [](const QString& a, const QString& b) { SaveCard(LoadCard(a, QStringLiteral("en")), b); }},
                      Finding{"item_marks_after_mark.lot", [](const QString& a, const QString& b) { SaveLoot(LoadLoot(a), b); }}),
    [](const ::testing::TestParamInfo<Finding>& i) { return i.index == 0 ? std::string("Card") : std::string("Item"); });

} // namespace
