// Start-up's share of picture decoding: every PNG and TGA of the built game
// folder's textures read as the decode-ahead workers read them (size and
// opacity kept, pixels let go), on one thread. Arg 0: the general decoders
// alone (Qt, stb_image); arg 1: with the fast path in front of them.
#include "platform/scene/fastimage.h"
#include "platform/scene/imagefile.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace mf::scene;

namespace {

QStringList startupPictures()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../game/textures");
    QStringList paths;
    QDirIterator it(dir, {QStringLiteral("*.png"), QStringLiteral("*.tga")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    return paths;
}

void BM_DecodeStartupPictures(benchmark::State& state)
{
    const QStringList paths = startupPictures();
    if (paths.isEmpty()) {
        state.SkipWithError("the content pack is not built");
        return;
    }
    setFastDecoding(state.range(0) != 0);
    for (auto _ : state)
        for (const QString& p : paths)
            benchmark::DoNotOptimize(readImageInfo(p));
    setFastDecoding(true);
    state.counters["pictures"] = double(paths.size());
}
BENCHMARK(BM_DecodeStartupPictures)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
