// Scripts generated from the language's grammar, good and broken, on a small
// level: every run ends, fails only on the script's own faults, and touches
// nothing outside the level or the tables.
#include "core/gamestate.h"
#include "scriptfixture.h"

#include <random>
#include <tuple>

using namespace mf;
using mf::test::ScriptTest;

namespace {

// Ties every lcell member named here into a tuple, so two cells compare field by field with != and
// a run that changes any one of these fields shows as a difference; a member not listed is never
// compared.
auto fields(const lcell& c)
{
    return std::tie(c.x, c.y, c.passable, c.wall, c.chest, c.chestno, c.door, c.doorno, c.trap, c.traptype,
                    c.power, c.textid, c.spritename, c.fco, c.cco, c.wco, c.wmo, c.fmo, c.ceil, c.floor, c.ta,
                    c.ra, c.pa, c.dx, c.dy, c.dz);
}

// Builds random script texts from one seeded mt19937, so every pick, chance, word, statement and
// script comes from the same reproducible sequence.
class Generator {
public:
    explicit Generator(uint32_t seed) : rng_(seed) {}

    // Returns a value from 0 to n-1 by taking the engine's output modulo n; n must be above zero,
    // e.g. pick(3) gives 0, 1 or 2.
    int pick(int n) { return int(rng_() % uint32_t(n)); }
    // True when pick(100) falls in 0..percent-1, so chance(30) holds for 30 of the 100 possible
    // draws.
    bool chance(int percent) { return pick(100) < percent; }

    // Each of three kinds is drawn equally often: a small number from -2 to 7, a variable
    // reference from &0 to &11, or one of the fixed words, which mix indices past their tables,
    // keywords known and unknown, operators, a path, block words and malformed references.
    QString word()
    {
        static const char* const fixed[] = {
            "1001", "2000", "-5", "201", "101", "6", "-1", "99999999999", "&1001", "&-1", "&x", "&",
            "^aa", "^sw", "^bw", "^mg", "^ar", "^tsw", "^tbw", "^tmg", "^tar", "^lookside", "^pn", "^choice",
            "^zz", "torch", "ch_yes", "ch_no", "12", "3", "../x", "pic", "=", "<", ">", "<=", ">=", "<>",
            "+", "-", "*", "/", "%", "", "EndIf", "Else", "a^&b", "@"};
        switch (pick(3)) {
        case 0: return QString::number(pick(10) - 2);
        case 1: return QLatin1Char('&') + QString::number(pick(12));
        default: return QString::fromLatin1(fixed[pick(int(std::size(fixed)))]);
        }
    }

    // Nine in ten statements start with a real command name and the rest with a near-miss name; 0
    // to 11 words follow, the first after a space and the others mostly after a bare comma. The
    // ending is drawn from 0..19: 0..14 a semicolon, 15..16 nothing, 17 a space, 18..19 a
    // semicolon and a CR LF.
    QString statement(const QStringList& names)
    {
        static const char* const extra[] = {"Else", "EndIf", "If", "Els", "SetIn", "setint", "End"};
        QString s = chance(90) ? names[pick(int(names.size()))]
                               : QString::fromLatin1(extra[pick(int(std::size(extra)))]);
        const int params = pick(12);
        for (int k = 0; k < params; ++k) {
            s += k == 0 ? QStringLiteral(" ") : (chance(90) ? QStringLiteral(",") : QStringLiteral(" , "));
            s += word();
        }
        const int end = pick(20);
        s += end < 15 ? QStringLiteral(";") : end < 17 ? QString() : end < 18 ? QStringLiteral(" ") : QStringLiteral(";\r\n");
        return s;
    }

    // Joins 0 to 11 statements with an occasional tab or lone line break between them, so
    // statements are often run together or broken mid-word.
    QString script(const QStringList& names)
    {
        QString s;
        const int n = pick(12);
        for (int i = 0; i < n; ++i) {
            s += statement(names);
            if (chance(5))
                s += QLatin1Char('\t');
            if (chance(5))
                s += chance(50) ? QStringLiteral("\n") : QStringLiteral("\r");
        }
        // Cut anywhere.
        if (chance(40) && !s.isEmpty())
            s.truncate(pick(int(s.size()) + 1));
        return s;
    }

private:
    // The only source of randomness, seeded once in the constructor.
    std::mt19937 rng_;
};

// Each run randomizes the state a script can read, runs one generated script and checks the
// invariants; the script text goes with every failed assertion so the failing case can be read
// back.
TEST_F(ScriptTest, GeneratedScriptsStayInsideTheLevelAndTheTables)
{
    // The battle queue takes only monsters of the table, or -1 for one picked later.
    const auto queueInTable = [] {
        // Besides -1 and table indices 0..100, -2 is also accepted; anything else fails the check.
        for (int32_t m : G().battlelist)
            if (m != -2 && (m < -1 || m > 100))
                return false;
        return true;
    };

    // Everything beyond the 6 x 6 level, as it stands before any script.
    const GameState& g = G();
    // A copy taken once before the loop: every run is compared against the level as it stood at
    // the start, not against the previous run.
    const Grid<lcell> before = g.cells;
    const auto outsideUntouched = [&before, &g] {
        // Scans cells 0..100 on both axes and skips only those with x and y both in 0..5.
        for (int x = 0; x <= 100; ++x)
            for (int y = 0; y <= 100; ++y)
                if ((x > 5 || y > 5) && fields(g.cells[x][y]) != fields(before[x][y]))
                    return false;
        return true;
    };

    // A fixed seed makes all 3000 scripts the same on every run of the test.
    Generator gen(20240611);
    const QStringList& names = scriptCommandNames();
    for (int run = 0; run < 3000; ++run) {
        GameState& s = G();
        s.cside = gen.pick(3);
        s.usepitem = gen.chance(30);
        // 1000 is the last entry of this list still inside the item table; 1001 and -1 lie outside
        // it, so ^aa must also fail without harm.
        s.pitem = QList<int>{0, 5, 1000, 1001, -1}[gen.pick(5)];
        s.bchoice = gen.pick(6);
        // Active cells from -1 to 7 put the cell outside the 6 x 6 level on either side.
        s.actcx = gen.pick(9) - 1;
        s.actcy = gen.pick(9) - 1;
        const QString text = gen.script(names);
        runScriptText(text);
        // Faults collected by the fixture during the run must stay empty.
        ASSERT_TRUE(faults.isEmpty()) << text.toStdString();
        ASSERT_TRUE(queueInTable()) << text.toStdString();
        // Whatever Teleport or JumpTo a script holds, the player must still stand inside 0..5 on
        // both axes.
        ASSERT_TRUE(s.plx >= 0 && s.plx <= 5 && s.ply >= 0 && s.ply <= 5) << text.toStdString();
        ASSERT_TRUE(outsideUntouched()) << text.toStdString();
        // The stored script text must have had its line breaks removed.
        ASSERT_FALSE(s.stext.contains(QLatin1Char('\r')) || s.stext.contains(QLatin1Char('\n')));
    }
}

} // namespace
