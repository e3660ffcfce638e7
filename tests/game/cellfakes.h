#pragma once
// A small level, and what using cells and firing events leave behind (sounds
// played, cards and items given, battles started), shared by the cell and
// event tests.
#include "core/gamestate.h"
#include "core/random.h"
#include "support/playedsounds.h"
#include "support/qstringprint.h"
#include "ui/requestform.h"
#include "support/testgame.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace mf::test {

class CellTest : public GameTest {
protected:
    CellTest()
    {
        GameState& g = G();
        g.dw = g.dh = 5;
        for (int i = 0; i <= 5; ++i)
            for (int j = 0; j <= 5; ++j) {
                lcell& c = g.cells[i][j];
                c.passable = c.floor = c.ceil = true;
            }
        g.mapid = QStringLiteral("level1");
        g.lang = QStringLiteral("en");
        g.plx = g.ply = 2;
        for (int i = 0; i <= 400; ++i)
            g.strarr[i] = QStringLiteral("s%1").arg(i);
        // Items teach no card; a card found by the best skill is the first.
        for (loot& it : g.itms)
            it.lb_crd = -1;
        g.totcards = 10;
        g.player.manamax = 100;
        random = script({});
        watch();
    }

    // Starts a new record of effects.
    void watch()
    {
        GameState& g = G();
        firstNew = 1;
        while (firstNew <= 10000 && g.rqfpool[firstNew].active)
            ++firstNew;
        // Every record starts from a player who knows no card.
        g.player.spellbook.fill(false);
        sounds.played.clear();
        G().player.strength = unworked;
        G().btlmode = false;
        G().eno = -1;
    }
    // The effects since watch(): sounds played, then the notices of cards
    // learned and items given ("AddNewCard(<picture>)", "AddItem(<picture>)"),
    // a battle started with its monster, and "defineparbonuses" when the
    // attributes were worked out again.
    QStringList effects() const
    {
        QStringList out = sounds.played;
        const GameState& g = G();
        for (int a = firstNew; a <= 10000 && g.rqfpool[a].active; ++a) {
            const rqftp& f = g.rqfpool[a];
            if (f.fcase == rfc_new_card)
                out << QStringLiteral("AddNewCard(%1)").arg(f.img);
            else if (f.fcase == rfc_item)
                out << QStringLiteral("AddItem(%1)").arg(f.img);
        }
        if (g.btlmode)
            out << QStringLiteral("StartBattle(%1)").arg(g.eno);
        if (g.player.strength != unworked)
            out << QStringLiteral("defineparbonuses");
        return out;
    }

    // Scripted draws; the returned source logs the range of every draw.
    ScriptedRandom* script(std::vector<int32_t> values)
    {
        auto s = std::make_unique<ScriptedRandom>(std::move(values));
        random = s.get();
        setRandomSource(std::move(s));
        return random;
    }
    std::vector<int32_t> ranges() const { return random->ranges(); }

    // The queued forms as "title|text|type|case", but for the notices of
    // cards and items (see effects()).
    static QStringList forms()
    {
        QStringList out;
        const GameState& g = G();
        for (int a = 1; a <= 10000 && g.rqfpool[a].active; ++a) {
            const rqftp& f = g.rqfpool[a];
            if (f.fcase == rfc_new_card || f.fcase == rfc_item)
                continue;
            out << QStringLiteral("%1|%2|%3|%4").arg(f.ttl_text, f.main_text).arg(f.tp).arg(f.fcase);
        }
        return out;
    }
    static QString notice(int ttl, int txt) { return QStringLiteral("s%1|s%2|0|1").arg(ttl).arg(txt); }
    void clearForms()
    {
        for (rqftp& f : G().rqfpool)
            f = rqftp{};
        firstNew = 1;
    }

    // The player owns a perk of coded effect 3 (a second key at key shrines), or not.
    static void giveExtraKeyPerk(bool on)
    {
        G().bperks[100].addcoded = 3;
        G().player.perks[100] = on;
    }

    // Worked-out attributes never come to this: a change shows defineparbonuses ran.
    static constexpr int32_t unworked = -123456;
    PlayedSounds sounds;
    int firstNew = 1; // the first queue entry after watch()
    ScriptedRandom* random = nullptr;
};

} // namespace mf::test
