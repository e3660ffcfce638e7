// The default content pack as built into the game folder: every file it names
// exists, every script uses only commands the game knows, every id lies within
// its table, and every level loads through the game's own reader.
#include "pack.h"

#include "core/config.h"
#include "core/contentfiles.h"
#include "core/errors.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "platform/scene/imagefile.h"
#include "support/packdir.h"
#include "script/script.h"
#include "ui/cardface.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QPointF>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>

namespace {

using mf::G;

const QStringList kLangs{QStringLiteral("en"), QStringLiteral("ru")};

QString gameDir() { return QStringLiteral(MF_GAME_DIR); }
QString at(const QString& rel) { return gameDir() + QLatin1Char('/') + rel; }
bool exists(const QString& rel) { return QFileInfo(at(rel)).isFile(); }

QString readText(const QString& rel) { return mf::test::readTextFile(at(rel)); }

QStringList filesIn(const QString& rel, const QString& pattern)
{
    QStringList out;
    for (const QString& n : QDir(at(rel)).entryList({pattern}, QDir::Files, QDir::Name))
        out << rel + QLatin1Char('/') + n;
    return out;
}

// ------------------------------------------------------------------ scripts

// What a parameter stands for, so that its value can be checked.
enum Role {
    Val,      // any number
    Var,      // a variable index written as a number (value parameter naming a variable)
    VarRef,   // must be written &N
    NumVar,   // N or &N names a variable
    Op,       // comparison or arithmetic operator
    CellX,
    CellY,
    EvType,
    Item,
    Card,
    Monster,  // -1 is a random one
    Perk,
    FSprite,
    Slot,
    ChoiceNo,
    Side,
    Sel,
    Text,     // txt_<n> of every language
    Caption,  // text/<lang>/<name>.txt
    Script,   // scripts/<name>.txt
    Sound,
    Material,
    Str,
};

// The kind of each word of every command of the interpreter's table, for the
// checks below; the names themselves come from the interpreter.
const QMap<QString, QList<Role>>& parameterRoles()
{
    static const QMap<QString, QList<Role>> t{
        {"SetInt", {Var, Val}},
        {"SetStr", {VarRef, Str}},
        {"Concat", {VarRef, Str}},
        {"Random", {VarRef, Val}},
        {"GetItemCount", {Var, Item}},
        {"GetFSpriteState", {FSprite, Var}},
        {"GetEventState", {CellX, CellY, Var}},
        {"GetEventType", {CellX, CellY, Var}},
        {"SetupEvent", {CellX, CellY, EvType, Val, Val}},
        {"If", {Val, Op, Val}},
        {"Else", {}},
        {"Math", {Var, Val, Op, Val}},
        {"PlaySound", {Sound}},
        {"ShowMsg", {Text}},
        {"ShowImg", {Text, Material}},
        {"ShowScroll", {Text}},
        {"ReadPlayerParam", {Sel, NumVar}},
        {"SetupCell", {CellX, CellY, Val, Val, Val, Val, Val, Val, Material, Val}},
        {"Teleport", {CellX, CellY, Side}},
        {"JumpTo", {CellX, CellY, Side}},
        {"ChangeFSprite", {FSprite, Material}},
        {"CompareFSprite", {FSprite, Material, Var}},
        {"AddToBattleList", {Monster}},
        {"SetFSpritePos", {FSprite, Val, Val, Val}},
        {"SetFSpriteState", {FSprite, Val}},
        {"AddItem", {Item, Val}},
        {"RemoveThisWall", {}},
        {"RemoveWall", {CellX, CellY}},
        {"RemoveThisSprite", {}},
        {"MakeThisPassable", {}},
        {"MakeThisUnpassable", {}},
        {"SetCellSprite", {Material}},
        {"NoSearch", {}},
        {"SwapCard", {Slot, Card}},
        {"UnlockCard", {Card}},
        {"KeepTurn", {}},
        {"CleanChoice", {}},
        {"Choice", {ChoiceNo, Caption}},
        {"ImageCh", {Material}},
        {"ShowChoice", {Text, Script}},
        {"UnlockPerk", {Perk}},
        {"PerkUnlocked", {Perk, NumVar}},
        {"ChangeLighting", {Val, Val, Val, Val, Val, Val}},
        {"ResetLighting", {}},
        {"KillPlayer", {}},
        {"EndGame", {}},
        {"GetPassable", {CellX, CellY, Var}},
        {"ToggleWall", {CellX, CellY}},
    };
    return t;
}

const QSet<QString> kKeywords = [] {
    const QStringList names = mf::scriptKeywordNames();
    return QSet<QString>(names.begin(), names.end());
}();

struct Statement {
    QString name;
    QStringList words;
};

// Scans a script the way the game's interpreter does (names gathered letter by
// letter, spaces dropped, a command reads its own words) and reports every
// statement, or the first problem: letters dropped at ";" that are no command
// (only EndIf and an inactive Else may be), words running past the end, or a
// command whose last letter is the text's last character (never examined).
QString scan(QString text, std::vector<Statement>& out)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    static const QSet<QString> names(mf::scriptCommandNames().cbegin(), mf::scriptCommandNames().cend());
    const auto& roles = parameterRoles();
    QString aname;
    const int n = int(text.size());
    int cp = 0;
    auto isSep = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char(';') || c == QLatin1Char(','); };
    // The game examines 1-based positions 1..len-1: the last character never.
    while (cp < n - 1) {
        const QChar c = text[cp];
        if (!isSep(c)) {
            aname += c;
            if (names.contains(aname)) {
                Statement s{aname, {}};
                for (int k = 0; k < roles[aname].size(); ++k) {
                    QString w;
                    do {
                        ++cp;
                        if (cp >= n)
                            return QStringLiteral("%1: its words run past the end").arg(aname);
                        if (!isSep(text[cp]))
                            w += text[cp];
                    } while (text[cp] != QLatin1Char(',') && text[cp] != QLatin1Char(';'));
                    s.words << w;
                }
                out.push_back(s);
                aname.clear();
            }
        }
        if (text[cp] == QLatin1Char(';')) {
            if (!aname.isEmpty() && aname != QLatin1String("EndIf") && aname != QLatin1String("Else"))
                return QStringLiteral("\"%1\" is no command").arg(aname);
            aname.clear();
        }
        ++cp;
    }
    if (!aname.isEmpty() && aname != QLatin1String("EndIf") && aname != QLatin1String("Else"))
        return QStringLiteral("\"%1\" at the end is never run").arg(aname);
    return {};
}

struct Tables {
    int cards = 0, monsters = 0, items = 0;
    QSet<int> perks;
    QSet<QString> sounds;  // empty when the sound list is not there yet
    QSet<QString> sprites; // the sprite list; empty when the media are not there yet
    QSet<QString> ui;      // the interface list

    // A material the game registers at start-up (only checked once the media exist).
    bool knownMaterial(const QString& m) const
    {
        if (sprites.isEmpty())
            return true;
        static const QRegularExpression numbered(QStringLiteral(
            "^(mon|itm|ch|perkico|effect|loadscr)_\\d+$|^card_\\d+_[012]$|^etex_\\d+_\\d$|^card_xp$"));
        // Registered with the interface materials, set by the game on a used shrine or card
        // stand, or "0", a cell without sprite.
        static const QSet<QString> fixed{"0", "spr_door", "spr_table", "title", "unknown", "ui_bg", "rf_scrollbg",
                                         "spr_keyshrinee", "spr_stand_e"};
        return sprites.contains(m) || ui.contains(m) || fixed.contains(m) || numbered.match(m).hasMatch();
    }
};

struct Level {
    int dw = 100, dh = 100;
};

// Checks one statement's words; returns the first problem.
QString checkStatement(const Statement& s, const Tables& t, const Level& lv, QSet<int>& texts, QSet<QString>& captions,
                       QSet<QString>& scripts)
{
    const QList<Role>& roles = parameterRoles()[s.name];
    for (int k = 0; k < roles.size(); ++k) {
        const QString& w = s.words[k];
        const Role r = roles[k];
        auto bad = [&](const QString& why) { return QStringLiteral("%1 word %2 \"%3\": %4").arg(s.name).arg(k + 1).arg(w, why); };
        if (w.isEmpty())
            return bad(QStringLiteral("empty"));
        if (r == Op) {
            static const QSet<QString> ops{"<", ">", "<=", ">=", "<>", "=", "+", "-", "*", "/"};
            if (!ops.contains(w))
                return bad(QStringLiteral("unknown operator"));
            continue;
        }
        // A material may come from a string variable; files are named plainly so they can be checked.
        if (r == Material && (w.startsWith(QLatin1Char('&')) || w == QLatin1String("^pn") || w == QLatin1String("^aa")))
            continue;
        if (r == Text || r == Caption || r == Script || r == Sound || r == Material) {
            if (w.contains(QLatin1Char('&')) || w.contains(QLatin1Char('^')))
                return bad(QStringLiteral("a file or material name is written plainly"));
            if (r == Text) {
                const auto id = mf::parseInt(w);
                if (!id)
                    return bad(QStringLiteral("not a text number"));
                texts.insert(*id);
            } else if (r == Caption) {
                captions.insert(w);
            } else if (r == Script) {
                scripts.insert(w);
            } else if (r == Sound && !t.sounds.isEmpty() && !t.sounds.contains(w)) {
                return bad(QStringLiteral("not in the sound list"));
            } else if (r == Material && !t.knownMaterial(w)) {
                return bad(QStringLiteral("no such material"));
            }
            continue;
        }
        if (w.contains(QLatin1Char('&'))) {
            const auto v = mf::parseInt(QString(w).remove(QLatin1Char('&')));
            if (!v || *v < 0 || *v > 1000)
                return bad(QStringLiteral("variables are 0..1000"));
            continue;
        }
        if (w.startsWith(QLatin1Char('^'))) {
            if (!kKeywords.contains(w.mid(1)))
                return bad(QStringLiteral("unknown keyword"));
            continue;
        }
        if (r == VarRef)
            return bad(QStringLiteral("must be written &N"));
        if (r == Str)
            continue;
        const auto v = mf::parseInt(w);
        if (!v)
            return bad(QStringLiteral("not a number"));
        auto range = [&](int lo, int hi) { return *v >= lo && *v <= hi; };
        bool ok = true;
        switch (r) {
        case Var:
        case NumVar: ok = range(0, 1000); break;
        case CellX: ok = range(0, lv.dw); break;
        case CellY: ok = range(0, lv.dh); break;
        case EvType: ok = range(0, 17); break;
        case Item: ok = range(0, t.items - 1); break;
        case Card: ok = *v == -1 || range(0, t.cards - 1); break;
        case Monster: ok = *v == -1 || range(0, t.monsters - 1); break;
        case Perk: ok = t.perks.contains(*v); break;
        case FSprite: ok = range(0, 200); break;
        case Slot:
        case ChoiceNo: ok = range(0, 5); break;
        case Side: ok = range(0, 3); break;
        case Sel: ok = range(1, 11); break;
        default: break;
        }
        if (!ok)
            return bad(QStringLiteral("outside its table"));
    }
    return {};
}

// ------------------------------------------------------------------ fixture

class ContentPack : public ::testing::Test {
protected:
    void SetUp() override
    {
        mf::resetGameState();
        G().gameexe = gameDir();
        mf::Memo1().clear();
        ASSERT_TRUE(exists(QStringLiteral("levels/startmap.map"))) << "the game folder is not built: " << MF_GAME_DIR;
        while (exists(QStringLiteral("cards/%1.crd").arg(t.cards)))
            ++t.cards;
        while (exists(QStringLiteral("monsters/%1.mon").arg(t.monsters)))
            ++t.monsters;
        while (exists(QStringLiteral("items/%1.lot").arg(t.items)))
            ++t.items;
        for (int p = 0; p <= 100; ++p)
            if (exists(QStringLiteral("perks/p_%1.prk").arg(p)))
                t.perks.insert(p);
        auto list = [](const QString& rel) {
            QSet<QString> out;
            for (const QString& s : readText(rel).split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts))
                out.insert(s);
            return out;
        };
        t.sounds = list(QStringLiteral("sounds/audio/soundlist.txt"));
        t.sprites = list(QStringLiteral("textures/spritelist.txt"));
        t.ui = list(QStringLiteral("textures/uilist.txt"));
    }
    void TearDown() override { mf::resetGameState(); }

    QStringList levels() const { return filesIn(QStringLiteral("levels"), QStringLiteral("*.map")); }

    Tables t;
};

// ------------------------------------------------------------------ tests

TEST_F(ContentPack, EveryLevelLoadsThroughTheGame)
{
    QSet<QString> names;
    for (const QString& rel : levels()) {
        SCOPED_TRACE(rel.toStdString());
        ASSERT_NO_THROW(mf::LoadMap(at(rel)));
        EXPECT_EQ(G().mapid, QFileInfo(rel).completeBaseName());
        EXPECT_TRUE(G().cells[G().spx][G().spy].passable);
        EXPECT_FALSE(G().lip);
        names.insert(G().mapid);
        // Sky box 0 is no sky: only a level open to the sky needs one, and a
        // sky box that is named has its pictures.
        bool open = false;
        for (int x = 0; x <= G().dw; ++x)
            for (int y = 0; y <= G().dh; ++y) {
                const mf::lcell& c = G().cells[x][y];
                open = open || (!c.wall && !c.ceil && (c.floor || c.passable));
            }
        if (open) {
            EXPECT_GT(G().skybox, 0) << "cells open to the sky show nothing above them";
        }
        // A free sprite never stands in a cell's own sprite and hides it.
        for (int k = 0; k <= 200; ++k) {
            const mf::freesprite& f = G().gfreesprite[k];
            const int x = int(std::floor((f.x + 10) / 20.0)), y = int(std::floor((f.y + 10) / 20.0));
            if (f.enabled && x >= 0 && y >= 0 && x <= G().dw && y <= G().dh) {
                EXPECT_EQ(G().cells[x][y].spritename, QStringLiteral("0")) << "free sprite " << k << " hides a cell";
            }
        }
        // No ceiling floats in the sky: one stands by a wall or another ceiling.
        auto roofed = [](int x, int y) {
            if (x < 0 || y < 0 || x > G().dw || y > G().dh)
                return true;
            return G().cells[x][y].wall || G().cells[x][y].ceil;
        };
        for (int x = 0; x <= G().dw; ++x)
            for (int y = 0; y <= G().dh; ++y) {
                if (!G().cells[x][y].wall && G().cells[x][y].ceil) {
                    EXPECT_TRUE(roofed(x - 1, y) || roofed(x + 1, y) || roofed(x, y - 1) || roofed(x, y + 1))
                        << "a ceiling alone in the sky at " << x << "," << y;
                }
            }
        EXPECT_GE(G().skybox, 0);
        if (G().skybox > 0) {
            EXPECT_TRUE(QFile::exists(at(QStringLiteral("textures/lq/skyboxes/%1/top.tga").arg(G().skybox))));
        }
    }
    EXPECT_TRUE(names.contains(QStringLiteral("mm_map")));
    EXPECT_TRUE(names.contains(QStringLiteral("startmap")));
    EXPECT_TRUE(names.contains(QStringLiteral("map_0"))); // the level after the start map

    // The main menu looks from the backdrop's start over its open courtyard.
    mf::LoadMap(at(QStringLiteral("levels/mm_map.map")));
    const int ahead[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    const int fx = G().spx + ahead[G().stdx & 3][0], fy = G().spy + ahead[G().stdx & 3][1];
    EXPECT_TRUE(G().cells[fx][fy].passable && !G().cells[fx][fy].ceil);

    mf::LoadMap(at(QStringLiteral("levels/startmap.map")));
    // Every new game uses the cell (17, 9) of the first level.
    ASSERT_GE(G().dw, 17);
    ASSERT_GE(G().dh, 9);
    EXPECT_TRUE(G().cells[17][9].passable);
    EXPECT_TRUE(G().cells[G().epx][G().epy].passable);
    // The first level holds one cell of each kind and every event type.
    QSet<int> events, doors, chests;
    for (int x = 0; x <= G().dw; ++x)
        for (int y = 0; y <= G().dh; ++y) {
            const mf::lcell& c = G().cells[x][y];
            if (c.trap)
                events.insert(c.traptype);
            if (c.door)
                doors.insert(c.power);
            if (c.chest)
                chests.insert(c.power);
        }
    for (int e = 0; e <= 17; ++e)
        EXPECT_TRUE(events.contains(e)) << "event type " << e;
    for (int p = 0; p <= 2; ++p) {
        EXPECT_TRUE(doors.contains(p)) << "door power " << p;
        EXPECT_TRUE(chests.contains(p)) << "chest power " << p;
    }
}

// A cell's own wall, floor or ceiling picture is one drawn for that kind of
// surface: an environment set's wall (or torch wall), floor or ceiling, or a
// picture named for the kind. No chest on a wall, no door on a floor.
TEST_F(ContentPack, EveryCellPictureIsDrawnForItsKind)
{
    const QRegularExpression wallPic(QStringLiteral("^(etex_\\d+_[09]|wall_\\w+)$"));
    const QRegularExpression floorPic(QStringLiteral("^(etex_\\d+_1|floor_\\w+)$"));
    const QRegularExpression ceilPic(QStringLiteral("^(etex_\\d+_2|ceil_\\w+)$"));
    for (const QString& rel : levels()) {
        SCOPED_TRACE(rel.toStdString());
        ASSERT_NO_THROW(mf::LoadMap(at(rel)));
        for (int x = 0; x <= G().dw; ++x)
            for (int y = 0; y <= G().dh; ++y) {
                const mf::lcell& c = G().cells[x][y];
                for (const auto& [pic, re, kind] : {std::tuple{c.wco, &wallPic, "wall"}, std::tuple{c.fco, &floorPic, "floor"},
                                                    std::tuple{c.cco, &ceilPic, "ceiling"}}) {
                    if (pic.isEmpty())
                        continue;
                    EXPECT_TRUE(re->match(pic).hasMatch()) << kind << " of " << x << "," << y << " wears " << pic.toStdString();
                    const bool named = t.sprites.contains(pic) || t.ui.contains(pic) || pic.startsWith(QStringLiteral("etex_"));
                    EXPECT_TRUE(named) << pic.toStdString() << " is no registered picture";
                }
            }
    }
}

// ------------------------------------------------------------------ where the player walks

// Drawn flat on the floor or a wall, or hung overhead: walked over or under.
// Every other sprite stands on the floor.
const QSet<QString> kFlatSprites{"spr_bones", "spr_mushrooms", "spr_web", "spr_banner", "mark_enter", "mark_exit"};

// What the loaded level's events and cell scripts can do while it is played.
struct LevelPlay {
    std::vector<std::vector<bool>> opens;        // cells that may become passable
    std::map<int, QStringList> spriteNames;      // free sprite -> names it may take
    std::map<int, std::vector<QPoint>> spriteAt; // free sprite -> places it may be moved to
};

LevelPlay levelPlay()
{
    const mf::GameState& g = G();
    LevelPlay p;
    p.opens.assign(g.dw + 1, std::vector<bool>(g.dh + 1, false));
    auto opens = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x <= g.dw && y <= g.dh)
            p.opens[x][y] = true;
    };
    // A cell's event names its list by number; a list entry names the cell
    // that holds the list's number.
    std::function<void(int, int, int, bool, int)> event = [&](int type, int a, int b, bool ofCell, int depth) {
        if (type == 2 || type == 3)
            opens(a, b);
        if (type == 7)
            for (int x = 0; x <= g.dw; ++x)
                for (int y = 0; y <= g.dh; ++y)
                    if (g.cells[x][y].textid == a)
                        opens(x, y);
        if (type != 11 || depth >= 16)
            return;
        int list = a;
        if (!ofCell) {
            if (a < 0 || b < 0 || a > g.dw || b > g.dh)
                return;
            list = g.cells[a][b].doorno;
        }
        QList<int> v;
        for (const QString& s : readText(QStringLiteral("scripts/scr_%1.txt").arg(list)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            v << mf::parseInt(s).value_or(0);
        for (int i = 0; i + 2 < v.size(); i += 3)
            event(v[i], v[i + 1], v[i + 2], false, depth + 1);
    };
    for (int x = 0; x <= g.dw; ++x)
        for (int y = 0; y <= g.dh; ++y)
            if (g.cells[x][y].trap)
                event(g.cells[x][y].traptype, g.cells[x][y].doorno, g.cells[x][y].chestno, true, 0);

    const QString folder = QStringLiteral("levels/") + g.mapid;
    for (const QString& rel : filesIn(folder, QStringLiteral("script_*.txt")) + filesIn(folder, QStringLiteral("sscript_*.txt"))) {
        const QStringList xy = QFileInfo(rel).completeBaseName().split(QLatin1Char('_'));
        const int cx = xy.value(1).toInt(), cy = xy.value(2).toInt();
        std::vector<Statement> st;
        scan(readText(rel), st);
        for (const Statement& s : st) {
            // Words read from variables are left out: only written values are known here.
            auto num = [&](int k) { return mf::parseInt(s.words.value(k)); };
            const auto w0 = num(0), w1 = num(1);
            if ((s.name == QLatin1String("RemoveWall") || s.name == QLatin1String("ToggleWall")) && w0 && w1)
                opens(*w0, *w1);
            else if (s.name == QLatin1String("SetupCell") && w0 && w1 && s.words.value(3) != QLatin1String("0"))
                opens(*w0, *w1);
            else if (s.name == QLatin1String("RemoveThisWall") || s.name == QLatin1String("MakeThisPassable"))
                opens(cx, cy);
            else if (s.name == QLatin1String("SetupEvent") && num(2) && num(3) && num(4))
                event(*num(2), *num(3), *num(4), true, 0);
            else if (s.name == QLatin1String("ChangeFSprite") && w0)
                p.spriteNames[*w0] << s.words.value(1);
            else if (s.name == QLatin1String("SetFSpritePos") && w0 && w1 && num(2))
                p.spriteAt[*w0].push_back(QPoint(*w1, *num(2)));
        }
    }
    return p;
}

// Nothing that stands on the floor stands where the player's eye passes: on a
// cell he can enter, or nearer than 7 units to the way between the centres of
// two neighbouring cells he can enter (counting those an event or a script
// opens). Scripts that show, move or rename a free sprite are followed.
TEST_F(ContentPack, NothingStandsWhereThePlayerWalks)
{
    for (const QString& rel : levels()) {
        SCOPED_TRACE(rel.toStdString());
        ASSERT_NO_THROW(mf::LoadMap(at(rel)));
        const mf::GameState& g = G();
        const LevelPlay play = levelPlay();
        auto open = [&](int x, int y) {
            return x >= 0 && y >= 0 && x <= g.dw && y <= g.dh && (g.cells[x][y].passable || play.opens[x][y]);
        };
        std::vector<std::pair<QPointF, QPointF>> ways; // in world units, 20 a cell
        for (int x = 0; x <= g.dw; ++x)
            for (int y = 0; y <= g.dh; ++y) {
                if (!open(x, y))
                    continue;
                const QPointF c(20 * x, 20 * y);
                ways.push_back({c, c});
                if (open(x + 1, y))
                    ways.push_back({c, QPointF(20 * x + 20, 20 * y)});
                if (open(x, y + 1))
                    ways.push_back({c, QPointF(20 * x, 20 * y + 20)});
            }
        auto clearance = [&](QPointF p) {
            double d = 1e9;
            for (const auto& [a, b] : ways) {
                const QPointF ab = b - a;
                const double len2 = QPointF::dotProduct(ab, ab);
                const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
                const QPointF q = a + t * ab - p;
                d = std::min(d, std::sqrt(QPointF::dotProduct(q, q)));
            }
            return d;
        };

        // A cell's sprite is as wide as the cell: only a closed cell may hold a standing one.
        for (int x = 0; x <= g.dw; ++x)
            for (int y = 0; y <= g.dh; ++y) {
                const QString& s = g.cells[x][y].spritename;
                if (s != QLatin1String("0") && !kFlatSprites.contains(s)) {
                    EXPECT_FALSE(g.cells[x][y].passable) << s.toStdString() << " stands on the open cell " << x << "," << y;
                }
            }
        for (int k = 0; k <= 200; ++k) {
            const mf::freesprite& f = g.gfreesprite[k];
            if (f.name.isEmpty())
                continue; // hidden ones count: a script may show them
            QStringList names{f.name};
            if (play.spriteNames.count(k))
                names += play.spriteNames.at(k);
            names.removeDuplicates();
            if (std::all_of(names.begin(), names.end(), [](const QString& n) { return kFlatSprites.contains(n); }))
                continue;
            std::vector<QPoint> places{QPoint(f.x, f.y)};
            if (play.spriteAt.count(k))
                places.insert(places.end(), play.spriteAt.at(k).begin(), play.spriteAt.at(k).end());
            for (QPoint p : places) {
                EXPECT_GE(clearance(p), 7.0) << "free sprite " << k << " (" << names.join(", ").toStdString() << ") at "
                                             << p.x() << "," << p.y() << " stands in the player's way";
            }
        }
        // Two pictures on one spot of a wall: the nearer hides the other.
        for (int a = 0; a <= 200; ++a)
            for (int b = a + 1; b <= 200; ++b) {
                const mf::freesprite& p = g.gfreesprite[a];
                const mf::freesprite& q = g.gfreesprite[b];
                if (p.name.isEmpty() || q.name.isEmpty())
                    continue;
                const double plan = std::hypot(double(p.x - q.x), double(p.y - q.y));
                const bool overlap = plan < 4 && std::abs(p.z - q.z) < (p.h + q.h) / 2.0;
                EXPECT_FALSE(overlap) << "free sprites " << a << " (" << p.name.toStdString() << ") and " << b << " ("
                                      << q.name.toStdString() << ") stand on one spot";
            }
    }
}

// Every door, chest, event, cell with a script and the exit can be reached
// from the start: walked onto, or used from a cell beside it. Doors open, and
// so do the walls that events and scripts open.
TEST_F(ContentPack, EverythingToUseCanBeReached)
{
    for (const QString& rel : levels()) {
        SCOPED_TRACE(rel.toStdString());
        ASSERT_NO_THROW(mf::LoadMap(at(rel)));
        const mf::GameState& g = G();
        const LevelPlay play = levelPlay();
        auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x <= g.dw && y <= g.dh; };
        auto walkable = [&](int x, int y) {
            return inside(x, y) && (g.cells[x][y].passable || g.cells[x][y].door || play.opens[x][y]);
        };
        std::vector<std::vector<bool>> reached(g.dw + 1, std::vector<bool>(g.dh + 1, false));
        std::vector<QPoint> todo{QPoint(g.spx, g.spy)};
        reached[g.spx][g.spy] = true;
        const QPoint sides[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        while (!todo.empty()) {
            const QPoint p = todo.back();
            todo.pop_back();
            for (QPoint d : sides) {
                const QPoint n = p + d;
                if (walkable(n.x(), n.y()) && !reached[n.x()][n.y()]) {
                    reached[n.x()][n.y()] = true;
                    todo.push_back(n);
                }
            }
        }
        auto usable = [&](int x, int y) {
            if (reached[x][y])
                return true;
            for (QPoint d : sides)
                if (inside(x + d.x(), y + d.y()) && reached[x + d.x()][y + d.y()])
                    return true;
            return false;
        };
        const QString folder = QStringLiteral("levels/") + g.mapid + QLatin1Char('/');
        for (int x = 0; x <= g.dw; ++x)
            for (int y = 0; y <= g.dh; ++y) {
                const mf::lcell& c = g.cells[x][y];
                const bool scripted = exists(folder + QStringLiteral("script_%1_%2.txt").arg(x).arg(y)) ||
                                      exists(folder + QStringLiteral("sscript_%1_%2.txt").arg(x).arg(y));
                const bool exit = x == g.epx && y == g.epy && c.passable;
                if (c.door || c.chest || c.trap || scripted || exit) {
                    EXPECT_TRUE(usable(x, y)) << "nothing reaches " << x << "," << y;
                }
            }
    }
}

TEST_F(ContentPack, ConfigurationReadsAsDefaults)
{
    ASSERT_NO_THROW(mf::ReadConfig());
    EXPECT_EQ(G().lang, QStringLiteral("en"));
    EXPECT_EQ(G().texqual, 0);
    EXPECT_EQ(G().qs, QStringLiteral("lq"));
}

TEST_F(ContentPack, TablesHoldWhatTheGameExpects)
{
    EXPECT_GE(t.cards, 50);
    EXPECT_GT(t.cards, 49); // a frozen hand may turn into card 49
    EXPECT_GE(t.items, 18);

    QList<mf::card> deck;
    for (int n = 0; n < t.cards; ++n) {
        SCOPED_TRACE(n);
        deck << mf::LoadCard(at(QStringLiteral("cards/%1.crd").arg(n)), QStringLiteral("en"));
        const mf::card& c = deck.back();
        EXPECT_FALSE(c.name.isEmpty());
        EXPECT_TRUE(c.addeffect >= 0 && c.addeffect <= 100);
        EXPECT_TRUE(c.govskill >= 0 && c.govskill <= 3);
        EXPECT_TRUE(c.consumes == -1 || (c.consumes >= 0 && c.consumes < t.items));
        EXPECT_LE(c.mindam, c.dmgph);
    }
    // A new character knows cards 1, 7 and 10 with 10 mana and must be able to play and hit.
    bool hits = false;
    for (int n : {1, 7, 10}) {
        EXPECT_LE(deck[n].mc, 10) << n;
        hits = hits || deck[n].dmgph > 0;
    }
    EXPECT_TRUE(hits);

    QList<mf::loot> items;
    for (int n = 0; n < t.items; ++n) {
        SCOPED_TRACE(n);
        items << mf::LoadLoot(at(QStringLiteral("items/%1.lot").arg(n)));
        const mf::loot& l = items.back();
        EXPECT_EQ(l.id, n);
        EXPECT_TRUE(l.itmtype >= 0 && l.itmtype <= 3);
        EXPECT_TRUE(l.lb_crd == -1 || (l.lb_crd >= 0 && l.lb_crd < t.cards));
        for (int r : {l.crf1, l.crf2})
            EXPECT_TRUE(r == -1 || (r >= 0 && r < t.items));
    }
    // The game counts items by their pictures: each item file needs one, without gaps.
    if (exists(QStringLiteral("textures/lq/items/0.tga"))) {
        for (int n = 0; n < t.items; ++n)
            EXPECT_TRUE(exists(QStringLiteral("textures/lq/items/%1.tga").arg(n))) << "picture of item " << n;
    }
    // ... and a picture past the last item would count an item without a file.
    EXPECT_FALSE(exists(QStringLiteral("textures/lq/items/%1.tga").arg(t.items)));
    // The armour look is a clothing picture of both sexes.
    if (exists(QStringLiteral("textures/lq/bodies/0/armor_0.tga"))) {
        for (const mf::loot& l : items)
            for (int sex : {0, 1})
                EXPECT_TRUE(exists(QStringLiteral("textures/lq/bodies/%1/armor_%2.tga").arg(sex).arg(l.l_armor)))
                    << "look " << l.l_armor << " of item " << l.id;
    }
    // The items a new character holds and wears.
    EXPECT_EQ(items[4].itmtype, 1);
    EXPECT_EQ(items[5].itmtype, 2);
    EXPECT_EQ(items[8].itmtype, 3);

    QSet<int> coded;
    for (int p : t.perks) {
        SCOPED_TRACE(p);
        const mf::perk k = mf::LoadPerk(p, at(QStringLiteral("perks/p_%1.prk").arg(p)));
        EXPECT_TRUE(k.enabled);
        coded.insert(k.addcoded);
        EXPECT_TRUE(k.recperk == -1 || t.perks.contains(k.recperk));
        EXPECT_TRUE(k.addcard == -1 || (k.addcard >= 0 && k.addcard < t.cards));
        EXPECT_TRUE(k.recrace >= -1 && k.recrace <= 3);
    }
    for (int e = 1; e <= 15; ++e)
        EXPECT_TRUE(coded.contains(e)) << "coded effect " << e;

    bool boss = false;
    for (int m = 0; m < t.monsters; ++m) {
        SCOPED_TRACE(m);
        const mf::character c = mf::LoadChar(at(QStringLiteral("monsters/%1.mon").arg(m)));
        EXPECT_NE(c.name, QStringLiteral("none"));
        EXPECT_GT(c.endurance, 0);
        bool knows = false;
        for (int k = 0; k <= 1000; ++k)
            if (c.spellbook[k]) {
                EXPECT_LT(k, t.cards);
                knows = true;
            }
        EXPECT_TRUE(knows);
        for (int k = 0; k <= 100; ++k)
            if (c.perks[k]) {
                EXPECT_TRUE(t.perks.contains(k));
            }
        boss = boss || c.boss;
    }
    EXPECT_TRUE(boss);

    // On the first level (number -1) random encounters take only monsters of the
    // new character's level that the level allows; at least one must qualify.
    // The main menu looks from the backdrop's start over its open courtyard.
    mf::LoadMap(at(QStringLiteral("levels/mm_map.map")));
    const int ahead[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    const int fx = G().spx + ahead[G().stdx & 3][0], fy = G().spy + ahead[G().stdx & 3][1];
    EXPECT_TRUE(G().cells[fx][fy].passable && !G().cells[fx][fy].ceil);

    mf::LoadMap(at(QStringLiteral("levels/startmap.map")));
    bool meetable = false;
    for (int m = 0; m < t.monsters; ++m) {
        const mf::character c = mf::LoadChar(at(QStringLiteral("monsters/%1.mon").arg(m)));
        meetable = meetable || (!c.boss && c.lvl <= 1 && G().monsterlist[m]);
    }
    EXPECT_TRUE(meetable);

    const QStringList loot = readText(QStringLiteral("items/lootlist.txt")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_FALSE(loot.isEmpty());
    for (const QString& l : loot) {
        const auto id = mf::parseInt(l);
        ASSERT_TRUE(id) << l.toStdString();
        EXPECT_TRUE(*id >= 0 && *id < t.items) << *id;
    }
}

// The hand shows card_<n>_<v> from textures/cards/<lang>/<n>_<v>.png: every card
// has its three faces in every language, on the background's size, and the
// variants differ only in the colour of their text (white, yellow, lime).
TEST_F(ContentPack, EveryCardHasItsThreeFacesInEveryLanguage)
{
    auto count = [](const QImage& img, QRgb want) {
        int n = 0;
        for (int y = 95; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (img.pixel(x, y) & 0xffffff) == (want & 0xffffff) ? 1 : 0;
        return n;
    };
    for (const QString& lang : kLangs)
        for (int n = 0; n < t.cards; ++n) {
            SCOPED_TRACE(QStringLiteral("%1 card %2").arg(lang).arg(n).toStdString());
            QImage v[3];
            for (int k = 0; k < 3; ++k) {
                v[k] = QImage(at(QStringLiteral("textures/cards/%1/%2_%3.png").arg(lang).arg(n).arg(k)));
                ASSERT_FALSE(v[k].isNull()) << "variant " << k;
                EXPECT_EQ(v[k].size(), QSize(140, 220));
            }
            EXPECT_GT(count(v[1], qRgb(255, 255, 0)), 20);
            EXPECT_GT(count(v[2], qRgb(0, 255, 0)), 20);
            EXPECT_EQ(count(v[0], qRgb(0, 255, 0)), 0);
        }
}

// From (x, y) inside a plate of a card background, the first pixel along
// (dx, dy) that stands apart from the plate's inside, as the name fit finds the
// name plate's end: the plate's border.
int plateBorder(const QImage& b, int x, int y, int dx, int dy)
{
    const QRgb ref = b.pixel(x, y);
    for (;; x += dx, y += dy) {
        if (x < 0 || y < 0 || x >= b.width() || y >= b.height())
            return dx + dy < 0 ? -1 : (dx ? b.width() : b.height());
        const QRgb c = b.pixel(x, y);
        if (std::max({std::abs(qRed(c) - qRed(ref)), std::abs(qGreen(c) - qGreen(ref)), std::abs(qBlue(c) - qBlue(ref))}) > 32)
            return dx ? x : y;
    }
}

// What every face writes stays on the background's plates, in every language
// and variant: the name on the name plate, short of its border at the right;
// every line of text inside the text plate's borders; and no text runs under
// or over the effect icon. The plates are measured on the backgrounds; the
// text is what the face adds to its background (the icon too, which must also
// stay on the plate), and the text alone is where the yellow and the lime
// variants differ.
TEST_F(ContentPack, EveryCardNameFitsItsPlate)
{
    struct Plates {
        QImage back;
        int nameEnd, nameTop, nameBottom;
        QRect text; // the text plate's border: left, top, right, bottom
    } plates[4];
    for (int k = 0; k < 4; ++k) {
        Plates& p = plates[k];
        p.back = mf::scene::decodeImageFile(at(QStringLiteral("textures/cards/b%1.jpg").arg(k)))
                     .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(p.back.isNull()) << k;
        p.nameEnd = mf::cardTitlePlateEnd(p.back);
        // The plate's border shows right of the longest names and left of the card's frame.
        EXPECT_GT(p.nameEnd, 110) << "background " << k;
        EXPECT_LT(p.nameEnd, p.back.width() - 5) << "background " << k;
        const int mid = p.back.width() / 2, nameRow = mf::kCardTitlePos.y() + 10, textRow = mf::kCardTextTop + 40;
        p.nameTop = plateBorder(p.back, mid, nameRow, 0, -1);
        p.nameBottom = plateBorder(p.back, mid, nameRow, 0, 1);
        p.text.setCoords(plateBorder(p.back, mid, textRow, -1, 0), plateBorder(p.back, mid, textRow, 0, -1),
                         plateBorder(p.back, mid, textRow, 1, 0), plateBorder(p.back, mid, textRow, 0, 1));
        // Both plates were found, the name plate above the text plate, and the
        // first line of text starts inside the text plate.
        EXPECT_TRUE(p.nameTop > 80 && p.nameBottom < p.text.top() && p.text.top() < mf::kCardTextTop &&
                    p.text.left() > 0 && p.text.right() < p.back.width() - 1 && p.text.bottom() < p.back.height() - 1)
            << "background " << k << ": name plate rows " << p.nameTop << ".." << p.nameBottom << ", text plate "
            << p.text.left() << "," << p.text.top() << " to " << p.text.right() << "," << p.text.bottom();
    }
    const mf::StringTable noLabels; // where the icon stands does not hang on the words
    const int pointSize = 9;        // the pack's text font, 12 px
    QStringList faults;
    for (const QString& lang : kLangs)
        for (int n = 0; n < t.cards; ++n) {
            const mf::card c = mf::LoadCard(at(QStringLiteral("cards/%1.crd").arg(n)), lang);
            ASSERT_TRUE(c.govskill >= 0 && c.govskill <= 3) << n;
            const Plates& p = plates[c.govskill];
            const QImage& b = p.back;
            const QRect nameInside(0, p.nameTop + 1, p.nameEnd, p.nameBottom - p.nameTop - 1);
            const QRect textInside = p.text.adjusted(1, 1, -1, -1);
            QImage face[3];
            for (int v = 0; v < 3; ++v) {
                face[v] = QImage(at(QStringLiteral("textures/cards/%1/%2_%3.png").arg(lang).arg(n).arg(v)))
                              .convertToFormat(QImage::Format_RGB32);
                ASSERT_EQ(face[v].size(), b.size()) << lang.toStdString() << " card " << n;
            }
            const QString what = QStringLiteral("%1 card %2 \"%3\"").arg(lang).arg(n).arg(c.name);
            for (int v = 0; v < 3; ++v) {
                // Below the art window everything written lies inside a plate.
                QRect nameOut, textOut;
                for (int y = p.nameTop; y < b.height(); ++y)
                    for (int x = 0; x < b.width(); ++x) {
                        if (face[v].pixel(x, y) == b.pixel(x, y))
                            continue;
                        if (y < p.text.top() && !nameInside.contains(x, y))
                            nameOut |= QRect(x, y, 1, 1);
                        else if (y >= p.text.top() && !textInside.contains(x, y))
                            textOut |= QRect(x, y, 1, 1);
                    }
                if (!nameOut.isNull())
                    faults << QStringLiteral("%1 variant %2: the name is written outside its plate (x < %3, rows %4..%5) "
                                             "from %6,%7 to %8,%9")
                                  .arg(what).arg(v).arg(p.nameEnd).arg(nameInside.top()).arg(nameInside.bottom())
                                  .arg(nameOut.left()).arg(nameOut.top()).arg(nameOut.right()).arg(nameOut.bottom());
                if (!textOut.isNull())
                    faults << QStringLiteral("%1 variant %2: text is written outside the text plate (rows %3..%4) "
                                             "from %5,%6 to %7,%8")
                                  .arg(what).arg(v).arg(textInside.top()).arg(textInside.bottom()).arg(textOut.left())
                                  .arg(textOut.top()).arg(textOut.right()).arg(textOut.bottom());
            }
            for (const mf::CardFaceText& line : mf::cardFaceLayout(c, 0, noLabels, QString(), pointSize)) {
                if (line.icon.isEmpty())
                    continue;
                // A line cut by the icon shows at its edge; one written over it, inside.
                const QRect around = line.icon.adjusted(-1, -1, 1, 1);
                int ink = 0;
                for (int y = around.top(); y <= around.bottom(); ++y)
                    for (int x = around.left(); x <= around.right(); ++x)
                        ink += face[1].pixel(x, y) != face[2].pixel(x, y);
                if (ink > 0)
                    faults << QStringLiteral("%1: %2 pixels of text on or at the edge of the effect icon at %3,%4")
                                  .arg(what).arg(ink).arg(line.icon.x()).arg(line.icon.y());
            }
        }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ContentPack, EveryNameHasOverridesInBothLanguages)
{
    const QList<std::pair<QString, int>> kinds{{"spells", t.cards}, {"items", t.items}, {"monsters", t.monsters}};
    for (const QString& lang : kLangs) {
        for (const auto& [kind, count] : kinds)
            for (int n = 0; n < count; ++n)
                EXPECT_TRUE(mf::ReadNameOverride(kind, lang, QString::number(n)).value_or(QString()).size() > 0)
                    << lang.toStdString() << " " << kind.toStdString() << " " << n;
        for (int p : t.perks)
            EXPECT_TRUE(mf::ReadNameOverride(QStringLiteral("perks"), lang, QString::number(p)).has_value()) << p;
    }
}

// Every script and event list of the pack, with every file it names and every id it uses.
TEST_F(ContentPack, ScriptsAndEventsNameOnlyWhatExists)
{
    QSet<int> texts;
    QSet<QString> captions, choiceScripts;
    QSet<QString> used; // commands seen anywhere
    QSet<QString> keywords;
    int scripts = 0;

    auto checkScript = [&](const QString& rel, const Level& lv) {
        SCOPED_TRACE(rel.toStdString());
        const QString text = readText(rel);
        std::vector<Statement> st;
        const QString problem = scan(text, st);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        EXPECT_TRUE(text.trimmed().endsWith(QLatin1Char(';'))) << "a script ends with \";\"";
        for (const Statement& s : st) {
            used.insert(s.name);
            for (const QString& w : s.words)
                if (w.startsWith(QLatin1Char('^')))
                    keywords.insert(w.mid(1));
            const QString bad = checkStatement(s, t, lv, texts, captions, choiceScripts);
            EXPECT_TRUE(bad.isEmpty()) << bad.toStdString();
        }
        ++scripts;
    };

    // Event lists reached from each level, followed into nested lists.
    QSet<int> lists;
    std::function<void(int, const Level&, int)> checkList = [&](int n, const Level& lv, int depth) {
        const QString rel = QStringLiteral("scripts/scr_%1.txt").arg(n);
        SCOPED_TRACE(rel.toStdString());
        ASSERT_TRUE(exists(rel));
        lists.insert(n);
        const QStringList v = readText(rel).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(v.size() % 3, 0) << "entries come in threes";
        for (int i = 0; i + 2 < v.size(); i += 3) {
            const auto ty = mf::parseInt(v[i]), a = mf::parseInt(v[i + 1]), b = mf::parseInt(v[i + 2]);
            ASSERT_TRUE(ty && a && b);
            EXPECT_TRUE(*ty >= 0 && *ty <= 17);
            if (*ty == 9 || *ty == 10)
                texts.insert(*a);
            if (*ty == 1) {
                EXPECT_TRUE(*a >= 0 && *a < t.monsters);
            }
            if (*ty == 15) {
                EXPECT_TRUE(*a >= 0 && *a < t.cards);
            }
            if (*ty == 16) {
                EXPECT_TRUE(*a == -1 || (*a >= 0 && *a < t.items));
            }
            if ((*ty >= 2 && *ty <= 8) || *ty == 11) {
                EXPECT_TRUE(*a >= 0 && *a <= lv.dw && *b >= 0 && *b <= lv.dh) << "entry " << i / 3;
            }
            if (*ty == 11 && depth < 16)
                checkList(G().cells[*a][*b].doorno, lv, depth + 1);
        }
    };

    for (const QString& rel : levels()) {
        SCOPED_TRACE(rel.toStdString());
        mf::LoadMap(at(rel));
        const Level lv{G().dw, G().dh};
        for (int x = 0; x <= lv.dw; ++x)
            for (int y = 0; y <= lv.dh; ++y) {
                const mf::lcell& c = G().cells[x][y];
                if (c.spritename.isEmpty() || (c.spritename != QLatin1String("0") && !t.knownMaterial(c.spritename)))
                    ADD_FAILURE() << "sprite \"" << c.spritename.toStdString() << "\" at " << x << "," << y;
                for (const QString& m : {c.wco, c.fco, c.cco})
                    if (!m.isEmpty() && !t.knownMaterial(m))
                        ADD_FAILURE() << "material \"" << m.toStdString() << "\" at " << x << "," << y;
                if (!c.trap)
                    continue;
                SCOPED_TRACE(QStringLiteral("event at %1, %2").arg(x).arg(y).toStdString());
                switch (c.traptype) {
                case 1: EXPECT_TRUE(c.doorno >= 0 && c.doorno < t.monsters); break;
                case 2:
                case 3:
                case 8:
                    ASSERT_TRUE(c.doorno >= 0 && c.doorno <= lv.dw && c.chestno >= 0 && c.chestno <= lv.dh);
                    if (c.traptype == 8) {
                        EXPECT_TRUE(G().cells[c.doorno][c.chestno].passable);
                    }
                    break;
                case 7: {
                    bool group = false;
                    for (int i = 0; i <= lv.dw; ++i)
                        for (int j = 0; j <= lv.dh; ++j)
                            group = group || G().cells[i][j].textid == c.doorno;
                    EXPECT_TRUE(group) << "lever group " << c.doorno;
                    break;
                }
                case 9:
                case 10: texts.insert(c.doorno); break;
                case 11: checkList(c.doorno, lv, 0); break;
                case 15: EXPECT_TRUE(c.doorno >= 0 && c.doorno < t.cards); break;
                case 16: EXPECT_TRUE(c.doorno == -1 || (c.doorno >= 0 && c.doorno < t.items)); break;
                default: EXPECT_TRUE(c.traptype >= 0 && c.traptype <= 17); break;
                }
            }
        for (int k = 0; k <= 200; ++k)
            if (G().gfreesprite[k].enabled || !G().gfreesprite[k].name.isEmpty()) {
                EXPECT_TRUE(t.knownMaterial(G().gfreesprite[k].name)) << "free sprite " << k;
            }
        const QString folder = QStringLiteral("levels/") + G().mapid;
        for (const QString& s : filesIn(folder, QStringLiteral("script_*.txt")) + filesIn(folder, QStringLiteral("sscript_*.txt"))) {
            // script_<x>_<y>.txt belongs to a cell of the level
            const QStringList xy = QFileInfo(s).completeBaseName().split(QLatin1Char('_'));
            ASSERT_EQ(xy.size(), 3) << s.toStdString();
            EXPECT_LE(xy[1].toInt(), lv.dw);
            EXPECT_LE(xy[2].toInt(), lv.dh);
            checkScript(s, lv);
        }
    }
    for (const QString& s : filesIn(QStringLiteral("cards"), QStringLiteral("*_script.txt"))) {
        const auto id = mf::parseInt(QFileInfo(s).completeBaseName().section(QLatin1Char('_'), 0, 0));
        EXPECT_TRUE(id && *id < t.cards) << s.toStdString();
        checkScript(s, Level{});
    }
    for (const QString& s : filesIn(QStringLiteral("scripts"), QStringLiteral("*.txt"))) {
        if (QFileInfo(s).fileName().startsWith(QLatin1String("scr_"))) {
            EXPECT_TRUE(lists.contains(mf::parseInt(QFileInfo(s).completeBaseName().mid(4)).value_or(-1)))
                << s.toStdString() << " is used by no level";
            continue;
        }
        checkScript(s, Level{});
    }

    // What the scripts name exists in every language.
    for (const QString& lang : kLangs) {
        for (int n : texts) {
            EXPECT_TRUE(exists(QStringLiteral("text/%1/txt_%2_h.txt").arg(lang).arg(n))) << lang.toStdString() << " " << n;
            EXPECT_TRUE(exists(QStringLiteral("text/%1/txt_%2.txt").arg(lang).arg(n))) << lang.toStdString() << " " << n;
        }
        for (const QString& c : captions)
            EXPECT_TRUE(exists(QStringLiteral("text/%1/%2.txt").arg(lang, c))) << lang.toStdString() << " " << c.toStdString();
    }
    for (const QString& s : choiceScripts)
        EXPECT_TRUE(exists(QStringLiteral("scripts/%1.txt").arg(s))) << s.toStdString();

    // Together the scripts show every command and keyword of the language.
    EXPECT_GT(scripts, 0);
    for (const QString& c : mf::scriptCommandNames())
        EXPECT_TRUE(used.contains(c)) << "no script uses " << c.toStdString();
    for (const QString& k : kKeywords)
        EXPECT_TRUE(keywords.contains(k)) << "no script uses ^" << k.toStdString();
}

// A sign, book or message that names a monster is read where that monster is
// fought: what the cell shows (its event, event lists, cell script or the
// question it asks) and the battles it starts (its event, lists, script or the
// question's answer) go together, in every language.
TEST_F(ContentPack, TextsNamingAMonsterAreReadWhereItIsFought)
{
    auto words = [](const QString& lang, int n) {
        return readText(QStringLiteral("text/%1/txt_%2_h.txt").arg(lang).arg(n)) + QLatin1Char('\n') +
               readText(QStringLiteral("text/%1/txt_%2.txt").arg(lang).arg(n));
    };
    auto statements = [](const QString& rel) {
        std::vector<Statement> st;
        if (exists(rel))
            scan(readText(rel), st);
        return st;
    };
    int named = 0;
    for (const QString& rel : levels()) {
        mf::LoadMap(at(rel));
        const QString folder = QStringLiteral("levels/") + G().mapid;
        for (int x = 0; x <= G().dw; ++x)
            for (int y = 0; y <= G().dh; ++y) {
                QSet<int> shown, fought;
                std::function<void(int, int, int, int)> fire = [&](int type, int a, int b, int depth) {
                    if (type == 9 || type == 10)
                        shown.insert(a);
                    if (type == 1)
                        fought.insert(a);
                    if (type != 11 || depth > 16 || a < 0 || b < 0 || a > G().dw || b > G().dh)
                        return;
                    const QStringList v = readText(QStringLiteral("scripts/scr_%1.txt").arg(G().cells[a][b].doorno))
                                              .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
                    for (int i = 0; i + 2 < v.size(); i += 3)
                        fire(v[i].toInt(), v[i + 1].toInt(), v[i + 2].toInt(), depth + 1);
                };
                const mf::lcell& c = G().cells[x][y];
                if (c.trap)
                    fire(c.traptype, c.traptype == 11 ? x : c.doorno, c.traptype == 11 ? y : c.chestno, 0);
                for (const Statement& s : statements(QStringLiteral("%1/script_%2_%3.txt").arg(folder).arg(x).arg(y))) {
                    if (s.name == QLatin1String("ShowMsg") || s.name == QLatin1String("ShowScroll") ||
                        s.name == QLatin1String("ShowImg") || s.name == QLatin1String("ShowChoice"))
                        shown.insert(s.words[0].toInt());
                    if (s.name == QLatin1String("AddToBattleList"))
                        fought.insert(s.words[0].toInt());
                    if (s.name == QLatin1String("ShowChoice"))
                        for (const Statement& a : statements(QStringLiteral("scripts/%1.txt").arg(s.words[1])))
                            if (a.name == QLatin1String("AddToBattleList"))
                                fought.insert(a.words[0].toInt());
                }
                for (int n : shown)
                    for (const QString& lang : kLangs)
                        for (int m = 0; m < t.monsters; ++m) {
                            const QString name = readText(QStringLiteral("text/%1/overrides/monsters/%2.txt").arg(lang).arg(m)).trimmed();
                            if (name.isEmpty() || !words(lang, n).contains(name, Qt::CaseInsensitive))
                                continue;
                            ++named;
                            EXPECT_TRUE(fought.contains(m)) << rel.toStdString() << " (" << x << ", " << y << "): text " << n << " ("
                                                            << lang.toStdString() << ") names " << name.toStdString()
                                                            << ", who is not fought there";
                        }
            }
    }
    EXPECT_GT(named, 0) << "no text names a monster: the check has nothing to hold";
}

// The builder needs nothing but an empty folder, and builds the same files again.
TEST(ContentBuild, BuildsIntoAnEmptyFolderAsTheGameFolderHolds)
{
    QTemporaryDir out;
    mf::resetGameState();
    ASSERT_NO_THROW(pack::buildContent({QStringLiteral(MF_SOURCE_DIR "/content"), out.path(), {}}));
    for (const char* rel : {"mf.cfg", "levels/startmap.map", "levels/startmap/script_17_9.txt", "cards/1.crd",
                            "monsters/0.mon", "items/17.lot", "perks/p_14.prk", "scripts/scr_1.txt",
                            "text/ru/txt_1.txt", "text/en/overrides/items/4.txt"}) {
        QFile a(out.path() + QLatin1Char('/') + QLatin1String(rel)), b(at(QLatin1String(rel)));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly)) << rel;
        ASSERT_TRUE(b.open(QIODevice::ReadOnly)) << rel;
        EXPECT_EQ(a.readAll(), b.readAll()) << rel;
    }
    mf::resetGameState();
}

// A fault in an event list names the entry's own line, not the block's head.
TEST(ContentBuild, EventListFaultNamesTheEntryLine)
{
    QTemporaryDir src, out;
    const QString content = QStringLiteral(MF_SOURCE_DIR "/content");
    for (const QString& rel : {QStringLiteral("mf.cfg"), QStringLiteral("data"), QStringLiteral("text"),
                               QStringLiteral("cardscripts"), QStringLiteral("levels")}) {
        const QString from = content + QLatin1Char('/') + rel;
        if (QFileInfo(from).isFile()) {
            ASSERT_TRUE(QFile::copy(from, src.filePath(rel)));
            continue;
        }
        QDir().mkpath(src.filePath(rel));
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString to = src.filePath(rel + f.mid(from.size()));
            QDir().mkpath(QFileInfo(to).path());
            ASSERT_TRUE(QFile::copy(f, to));
        }
    }
    QFile lvl(src.filePath(QStringLiteral("levels/map_0.lvl")));
    ASSERT_TRUE(lvl.open(QIODevice::ReadOnly));
    const QByteArray text = lvl.readAll();
    lvl.close();
    const int lines = int(text.count('\n')) + (text.endsWith('\n') ? 0 : 1);
    ASSERT_TRUE(lvl.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lvl.write(text + (text.endsWith('\n') ? "" : "\n") + "[events 90]\n9, 27, 0\n1, 99, 0\n");
    lvl.close();
    mf::resetGameState();
    try {
        pack::buildContent({src.path(), out.path(), {}});
        ADD_FAILURE() << "a battle against a monster that does not exist was accepted";
    } catch (const mf::GameError& e) {
        const std::string want = "map_0.lvl, line " + std::to_string(lines + 2) + ": battle against monster 99";
        EXPECT_NE(std::string(e.what()).find(want), std::string::npos) << e.what() << "\nexpected: " << want;
    }
    mf::resetGameState();
}

// The checker itself: the scanner finds the faults a content author makes.
// Every command the interpreter knows has its words described here, and no other.
TEST(ScriptScan, DescribesExactlyTheInterpretersCommands)
{
    const QStringList& names = mf::scriptCommandNames();
    EXPECT_EQ(names.size(), 48);
    const QStringList described = parameterRoles().keys();
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()), QSet<QString>(described.cbegin(), described.cend()));
}

TEST(ScriptScan, FindsAuthoringFaults)
{
    struct Case {
        const char* script;
        bool ok;
    } cases[] = {
        {"SetInt 5,1;", true},
        {"Set Int 5 , 1 ;", true},
        {"NoSearchKeepTurn;", true},
        {"If &1,=,0;ShowMsg 3;Else;ShowMsg 4;EndIf;", true},
        {"setint 5,1;", false},   // names are case-sensitive
        {"\tSetInt 5,1;", false}, // a tab is a letter
        {"NoSearch", false},      // the last character is never examined
        {"SetInt 5,1", false},    // the words run past the end
        {"Bogus 3;", false},
    };
    for (const Case& c : cases) {
        std::vector<Statement> st;
        EXPECT_EQ(scan(QString::fromUtf8(c.script), st).isEmpty(), c.ok) << c.script;
    }
}

} // namespace
