// Scripts run as a cell script is, on a level without a scene: one of 10,000
// characters of mixed commands, and one long run without ";".
#include "core/gamestate.h"
#include "script/script.h"
#include "world/cellplan.h"

#include <benchmark/benchmark.h>

using namespace mf;

namespace {

QString mixedScript()
{
    const QString block = QStringLiteral(
        "SetInt 10,7;Math 11,&10,/,2;Math 12,&11,*,3;Math 13,&12,-,1;Math 14,&13,+,&10;\r\n"
        "Random &15,6;SetStr &1,Hello;Concat &2,&1;If &11,=,4;SetInt 20,1;Else;SetInt 20,2;EndIf;\r\n"
        "GetPassable 2,2,30;ToggleWall 3,3;ToggleWall 3,3;SetupEvent 4,4,9,101,0;GetEventType 4,4,31;\r\n"
        "SetFSpritePos 1,120,80,10;SetFSpriteState 1,1;CompareFSprite 1,&2,32;ReadPlayerParam 1,&33;\r\n"
        "If &30,<>,1;NoSearch;EndIf;KeepTurn;SwapCard 0,12;GetItemCount 34,5;\r\n");
    QString s;
    while (s.size() + block.size() <= 10000)
        s += block;
    s += QString(10000 - s.size(), QLatin1Char(' '));
    return s;
}

void BM_Script10k(benchmark::State& state)
{
    resetGameState();
    GameState& g = G();
    g.dw = g.dh = 19;
    ClearLevel();
    const QString text = mixedScript();
    for (auto _ : state) {
        runScriptText(text);
        benchmark::DoNotOptimize(g.iv[14]);
    }
    // 7 / 2 = 4 (halves to even), 4 * 3 - 1 + 7 = 18: the statements ran.
    if (g.iv[14] != 18 || g.iv[20] != 1 || !g.keepturn)
        state.SkipWithError("the script did not run as written");
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_Script10k)->Unit(benchmark::kMillisecond);

// 400 KB of words with no ";" between them (a name that never completes),
// then one statement: the gathered name must not cost its length per character.
void BM_ScriptLongRun(benchmark::State& state)
{
    resetGameState();
    GameState& g = G();
    g.dw = g.dh = 19;
    ClearLevel();
    QString text;
    const QString word = QStringLiteral("Longword, ");
    while (text.size() < 400 * 1024)
        text += word;
    text += QStringLiteral(";SetInt 3,4;");
    for (auto _ : state) {
        g.iv[3] = 0;
        runScriptText(text);
        benchmark::DoNotOptimize(g.iv[3]);
    }
    if (g.iv[3] != 4)
        state.SkipWithError("the statement after the long run did not run");
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(BM_ScriptLongRun)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
