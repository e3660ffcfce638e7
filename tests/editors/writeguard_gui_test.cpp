// Every action of the item, text, variable, monster-list, character and perk
// editors that writes: refused on a window that holds nothing loaded or
// typed, with every file of the game folder as it was; written once the
// author loaded or typed. And every save of two or more files: refused whole
// when one of its folders is missing, or saying which files it saved when a
// write fails after another.
#include "editors/chareditor.h"
#include "editors/itemeditor.h"
#include "editors/monsterlist.h"
#include "editors/perkeditor.h"
#include "editors/texteditor.h"
#include "editors/vareditor.h"
#include "editors/writeguard.h"

#include "core/contentfiles.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/paths.h"
#include "game/levelflow.h"
#include "platform/forms/guard.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>

namespace mf {
namespace {

using test::on;
using test::opened;
using test::pressing;
using test::typeInto;

// One of each file the rows write, with texts of their own in both languages.
void content(const test::TempGame& game)
{
    // Starts from a reset state with the new folder as gameexe and en as the game's language, then
    // writes one of each file the rows aim at.
    resetGameState();
    Memo1().reset();
    GameState& g = G();
    g.gameexe = game.root();
    g.lang = QStringLiteral("en");

    // Item 0 with a Russian override and a loot list; the item rows load these and must change
    // their bytes.
    loot torch;
    torch.name = QStringLiteral("Torch");
    torch.lb_str = 2;
    game.mkdir("items");
    SaveLoot(torch, gamePath("items/0.lot"));
    game.writeLines("text/ru/overrides/items/0.txt", {"Факел"});
    game.writeLines("items/lootlist.txt", {"0", "0", "3"});

    // Title and body in both languages, a plain text and a script, for the text rows to load.
    game.writeLines("text/en/txt_1_h.txt", {"Welcome"});
    game.writeLines("text/en/txt_1.txt", {"Welcome, @PlName.", "The Black Mire waits."});
    game.writeLines("text/ru/txt_1_h.txt", {"Добро пожаловать"});
    game.writeLines("text/ru/txt_1.txt", {"Добро пожаловать, @PlName."});
    game.writeLines("text/en/ch_yes.txt", {"Yes"});
    game.writeLines("scripts/s1.txt", {"ShowMsg 1;"});

    character rat;
    rat.name = QStringLiteral("Rat");
    rat.lvl = 1;
    rat.strength = 3;
    game.mkdir("monsters");
    SaveChar(rat, gamePath("monsters/0.mon"));
    game.writeLines("text/ru/overrides/monsters/0.txt", {"Крыса"});
    // The player's name and bstr are what the apply-to-player row compares: "Hero9" before the
    // press.
    g.player.name = QStringLiteral("Hero");
    g.player.bstr = 9;

    g.bperks[0].enabled = true;
    g.bperks[0].name = QStringLiteral("Keen");
    g.bperks[0].recperk = g.bperks[0].addcard = -1;
    game.mkdir("perks");
    // Perk 0, saved to perks/p_0.prk with an en override, is what the perk rows load.
    SavePerk(0, gamePath("perks/p_0.prk"));
    game.writeLines("text/en/overrides/perks/0.txt", {"Keen"});

    // The level after (map_0), of its own folder, with no monster list yet.
    g.mapid = QStringLiteral("fen");
    // map_0.map is saved while mapid is fen, so the monster-list rows that later load it expect a
    // list under levels/fen, which does not exist yet.
    game.mkdir("levels/fen");
    SaveMap(gamePath("levels/map_0.map"));
    g.level = -1;

    // The current level is t1, whose list marks every even monster index from 0 to 100.
    g.mapid = QStringLiteral("t1");
    game.mkdir("levels/t1");
    for (int m = 0; m <= 100; ++m)
        g.monsterlist[m] = m % 2 == 0;
    SaveMonsterList();

    // Variable 5 holds 3 and "kept"; the variable rows must change these, and a fresh window must
    // not.
    g.iv[5] = 3;
    g.sv[5] = QStringLiteral("kept");
}

// The text editor aimed at a file: id, locale and the two check boxes.
std::function<void(QWidget&)> textAt(const char* id, const char* locale, bool plain, bool script)
{
    // Types the id and the locale as keys, then sets the two check boxes directly.
    return on<TForm8>([=](TForm8& w) {
        typeInto(w.Edit1, QString::fromUtf8(id));
        typeInto(w.Edit2, QString::fromUtf8(locale));
        w.CheckBox1->setChecked(plain);
        w.CheckBox2->setChecked(script);
    });
}

// Loaded, then a line typed at the end of each box in use.
const auto textTyped = on<TForm8>([](TForm8& w) {
    // Loads first so the window holds the aimed files; the title box is typed into only when Plain
    // is off, and text is appended so the saved bytes differ from the loaded ones.
    test::press(w.Button2);
    if (!w.CheckBox1->isChecked())
        typeInto(w.Memo1, QStringLiteral(" again"));
    typeInto(w.Memo2, QStringLiteral(" Still."));
});

std::vector<test::WriteRow> rows()
{
    const auto itemLoaded = on<TForm7>([](TForm7& w) {
        test::press(w.Button1);
        // Typing after the load changes the name and its Russian override, so both files the row
        // lists must change.
        typeInto(w.LabeledEdit1, QStringLiteral("Torch II"));
        typeInto(w.LabeledEdit3, QStringLiteral("Факел II"));
    });
    const auto monsterLoaded = on<TForm4>([](TForm4& w) {
        test::press(w.Button1);
        typeInto(w.LabeledEdit1, QStringLiteral("Rat king"));
        typeInto(w.Edit3, QStringLiteral("Крысиный король"));
    });
    const auto perkLoaded = on<TForm11>([](TForm11& w) {
        test::press(w.Button2);
        typeInto(w.Edit2, QStringLiteral("Keener"));
        typeInto(w.Edit4, QStringLiteral("3"));
    });
    // Rows with this aim press the button on a window left as it opened.
    const auto unaimed = std::function<void(QWidget&)>(test::nothing);
    return {
        {"item: Save", opened<TForm7>(), unaimed, itemLoaded, pressing(&TForm7::Button2),
         {"items/0.lot", "text/ru/overrides/items/0.txt"}},
        {"item: Save, typed without a load", opened<TForm7>(), unaimed, on<TForm7>([](TForm7& w) {
             // Without a load only the .lot file is expected to change.
             typeInto(w.LabeledEdit1, QStringLiteral("Lamp"));
         }),
         pressing(&TForm7::Button2), {"items/0.lot"}},
        {"item: loot list save", opened<TForm7>(), unaimed, on<TForm7>([](TForm7& w) {
             test::press(w.Button4);
             // The leading line break is sent as Return, so 12 is added as a new line after the
             // loaded list.
             typeInto(w.Memo1, QStringLiteral("\n12"));
         }),
         pressing(&TForm7::Button5), {"items/lootlist.txt"}},
        {"item: loot list typed without a load", opened<TForm7>(), unaimed,
         on<TForm7>([](TForm7& w) { typeInto(w.Memo1, QStringLiteral("7")); }), pressing(&TForm7::Button5),
         {"items/lootlist.txt"}},
        {"text: save, title and body (en)", opened<TForm8>(), textAt("1", "en", false, false), textTyped,
         pressing(&TForm8::Button1), {"text/en/txt_1_h.txt", "text/en/txt_1.txt"}},
        {"text: save, title and body (ru)", opened<TForm8>(), textAt("1", "ru", false, false), textTyped,
         pressing(&TForm8::Button1), {"text/ru/txt_1_h.txt", "text/ru/txt_1.txt"}},
        {"text: save, plain text", opened<TForm8>(), textAt("ch_yes", "en", true, false), textTyped,
         pressing(&TForm8::Button1), {"text/en/ch_yes.txt"}},
        {"text: save, script", opened<TForm8>(), textAt("s1", "en", true, true), textTyped,
         pressing(&TForm8::Button1), {"scripts/s1.txt"}},
        {"variable: set, int", opened<TForm6>(), on<TForm6>([](TForm6& w) { typeInto(w.Edit1, "5"); }),
         on<TForm6>([](TForm6& w) { typeInto(w.Edit2, "7"); }), pressing(&TForm6::Button2), {},
         [] { return QString::number(G().iv[5]); }},
        {"variable: set, str", opened<TForm6>(), on<TForm6>([](TForm6& w) {
             typeInto(w.Edit1, "5");
             test::press(w.RadioButton2);
         }),
         on<TForm6>([](TForm6& w) { typeInto(w.Edit2, "changed"); }), pressing(&TForm6::Button2), {},
         [] { return G().sv[5]; }},
        {"variable: set, str, read from another variable", opened<TForm6>(), on<TForm6>([](TForm6& w) {
             typeInto(w.Edit1, "5");
             test::press(w.RadioButton2);
         }),
         on<TForm6>([](TForm6& w) {
             // Reads variable 6, which content never set, then aims back at 5: the save writes
             // that value over "kept", so the state changes.
             typeInto(w.Edit1, "6");
             test::press(w.Button1);
             typeInto(w.Edit1, "5");
         }),
         pressing(&TForm6::Button2), {}, [] { return G().sv[5]; }},
        {"monster list: Save", opened<TForm13>(), unaimed, on<TForm13>([](TForm13& w) {
             test::press(w.Button1);
             test::press(w.Button3);
         }),
         pressing(&TForm13::Button2), {"levels/t1/monsterlist.txt"}},
        // Read on the level before: another level's list is no list read.
        {"monster list: Save, read before a level was loaded", opened<TForm13>(), on<TForm13>([](TForm13& w) {
             test::press(w.Button1);
             // The list was read on t1, then map_0 moved the game to fen; the fresh press must
             // refuse that list rather than write it as fen's.
             LoadMap(gamePath("levels/map_0.map"));
         }),
         on<TForm13>([](TForm13& w) { test::press(w.Button1); }), pressing(&TForm13::Button2),
         {"levels/fen/monsterlist.txt"}},
        {"monster list: Save, read before the next level", opened<TForm13>(), on<TForm13>([](TForm13& w) {
             test::press(w.Button1);
             // level was -1 and the row expects levels/fen, so the next level is map_0; the same
             // stale read must be refused.
             NextLevel();
         }),
         on<TForm13>([](TForm13& w) { test::press(w.Button1); }), pressing(&TForm13::Button2),
         {"levels/fen/monsterlist.txt"}},
        {"character: save", opened<TForm4>(), unaimed, monsterLoaded, pressing(&TForm4::Button2),
         {"monsters/0.mon", "text/ru/overrides/monsters/0.txt"}},
        {"character: apply to player", opened<TForm4>(), unaimed, on<TForm4>([](TForm4& w) { test::press(w.Button1); }),
         pressing(&TForm4::Button5), {}, [] { return G().player.name + QString::number(G().player.bstr); }},
        {"perk: save", opened<TForm11>(), unaimed, perkLoaded, pressing(&TForm11::Button1), {"perks/p_0.prk"},
         // The table keeps the name in the game's language (en has one).
         [] { return G().bperks[0].name + QStringLiteral(", strength +") + QString::number(G().bperks[0].addst); }},
        {"perk: add override", opened<TForm11>(), unaimed, perkLoaded, pressing(&TForm11::Button5),
         {"text/en/overrides/perks/0.txt"}},
    };
}

// A file's place taken by a folder: its write fails however it is checked.
std::function<void(const test::TempGame&)> blocked(const char* rel)
{
    // Removes the file and makes a folder in its place, so opening it for writing fails whatever
    // check came before.
    return [rel](const test::TempGame& game) {
        QFile::remove(game.path(rel));
        game.mkdir(rel);
    };
}

std::function<void(const test::TempGame&)> removed(const char* folder)
{
    // Removes the folder with all it holds, so a save into it has nowhere to go.
    return [folder](const test::TempGame& game) { QDir(game.path(folder)).removeRecursively(); };
}

const auto untouched = [](const test::TempGame&) {};

// Loaded, then a value, the override's language and its name typed.
template <typename W>
std::function<void(QWidget&)> loadedWith(QPushButton* W::*load, QLineEdit* W::*value, QLineEdit* W::*language,
                                          QLineEdit* W::*name, const char* lang)
{
    // Loads, then types a value of 7, the override's language and the name Rat, so the save has a
    // main file and an override to write.
    return on<W>([=](W& w) {
        test::press(w.*load);
        typeInto(w.*value, QStringLiteral("7"));
        typeInto(w.*language, QString::fromLatin1(lang));
        typeInto(w.*name, QStringLiteral("Rat"));
    });
}

std::vector<test::SplitSaveRow> splitRows()
{
    const auto monsterIn = [](const char* lang) {
        return loadedWith(&TForm4::Button1, &TForm4::LabeledEdit10, &TForm4::Edit2, &TForm4::Edit3, lang);
    };
    const auto itemIn = [](const char* locale) {
        return loadedWith(&TForm7::Button1, &TForm7::LabeledEdit5, &TForm7::LabeledEdit2, &TForm7::LabeledEdit3, locale);
    };
    const auto textIn = [](const char* locale) {
        // Aims at message 1 in en, loads it, appends to both boxes, then switches the locale, so
        // the save goes to the chosen locale.
        return on<TForm8>([locale](TForm8& w) {
            typeInto(w.Edit1, QStringLiteral("1"));
            typeInto(w.Edit2, QStringLiteral("en"));
            test::press(w.Button2);
            typeInto(w.Memo1, QStringLiteral(" again"));
            typeInto(w.Memo2, QStringLiteral(" Still."));
            typeInto(w.Edit2, QString::fromLatin1(locale));
        });
    };
    // Rows that name a field must be refused before any write, because xx has no folder or a
    // needed folder was removed; rows with saved files write the first file, then fail on the one
    // blocked by a folder.
    return {
        {"character: save, an override language without its folder", opened<TForm4>(), monsterIn("xx"), untouched,
         pressing(&TForm4::Button2), "override"},
        {"character: save, the language's override folder missing", opened<TForm4>(), monsterIn("ru"),
         removed("text/ru/overrides/monsters"), pressing(&TForm4::Button2), "override"},
        {"character: save, the monsters folder missing", opened<TForm4>(), monsterIn("ru"), removed("monsters"),
         pressing(&TForm4::Button2), "save"},
        {"character: save, the override cannot be written", opened<TForm4>(), monsterIn("ru"),
         blocked("text/ru/overrides/monsters/0.txt"), pressing(&TForm4::Button2), {}, {"monsters/0.mon"},
         {"text/ru/overrides/monsters/0.txt"}},
        {"item: Save, a locale without its folder", opened<TForm7>(), itemIn("xx"), untouched,
         pressing(&TForm7::Button2), "Locale"},
        {"item: Save, the locale's override folder missing", opened<TForm7>(), itemIn("ru"),
         removed("text/ru/overrides/items"), pressing(&TForm7::Button2), "Locale"},
        {"item: Save, the override cannot be written", opened<TForm7>(), itemIn("ru"),
         blocked("text/ru/overrides/items/0.txt"), pressing(&TForm7::Button2), {}, {"items/0.lot"},
         {"text/ru/overrides/items/0.txt"}},
        {"text: save, a locale without its folder", opened<TForm8>(), textIn("xx"), untouched,
         pressing(&TForm8::Button1), "Locale"},
        {"text: save, the text cannot be written after its header", opened<TForm8>(), textIn("en"),
         blocked("text/en/txt_1.txt"), pressing(&TForm8::Button1), {}, {"text/en/txt_1_h.txt"},
         {"text/en/txt_1.txt"}},
    };
}

// Needs no game of its own: each row makes a new TempGame and runs content in it.
class WriteGuard : public ::testing::Test {
protected:
    WriteGuard()
    {
        forms::setErrorBoxHook([this](const QString& m) { errors << m; });
        forms::setMessageHook([this](const QString& m) { errors << m; });
    }
    ~WriteGuard() override
    {
        forms::setErrorBoxHook({});
        forms::setMessageHook({});
    }
    QStringList errors;
};

TEST_F(WriteGuard, AFreshWindowWritesNothingALoadedOrTypedOneWrites)
{
    // Each row runs twice, fresh and then loaded or typed, each time on a new folder.
    for (const test::WriteRow& row : rows())
        test::checkWriteRow(row, content, errors);
}

TEST_F(WriteGuard, ASaveOfSeveralFilesIsRefusedWholeOrSaysWhichWereSaved)
{
    // Each row runs once on a new folder, with its files spoiled after the fill and before the
    // press.
    for (const test::SplitSaveRow& row : splitRows())
        test::checkSplitSaveRow(row, content, errors);
}

} // namespace
} // namespace mf
