/*
 * Checks the readers and writers of the card, perk, character and item files against a temporary
 * game folder: round trips, each format's rule for unreadable or short files, ids outside their
 * tables, per-language name overrides, and over-long names. Each test writes CRLF lines built by
 * the helpers below, or saves a filled struct, then loads and compares fields or raw bytes. Perks
 * are not saved from a value: SavePerk writes the entry at an index of G().bperks, so perk tests
 * store into that table first. Failures surface as GameError, whose message names the file and a
 * zero-based line.
 */
#include "core/contentfiles.h"
#include "core/errors.h"
#include "core/gamestate.h"
#include "support/testgame.h"

#include <QStringList>

#include <functional>

using namespace mf;

namespace {

// Splits a file's bytes into lines the way the formats lay them out, one value per CRLF-ended
// line.
QStringList fileLines(const QByteArray& bytes)
{
    // The final CRLF leaves one empty element at the end, so "a\r\nb\r\n" splits into {"a", "b",
    // ""}.
    QStringList l = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    // Drops only that trailing empty element, giving {"a", "b"}, so counts match the number of
    // written lines.
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// Inclusive on both ends: numbers(2, 7) gives the six strings "2" to "7", and from > to gives an
// empty list.
QStringList numbers(int from, int to) // "from".."to"
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QString::number(i);
    return l;
}

// The lines of a full, valid file of each format.
QStringList cardLines()
{
    // 2 + 6 + 11 = 19 lines, the count a saved card has. Index 8 holds the effect type (5); 15 to
    // 18 hold the optional effect strength (3), target (1), consumed item (4) and minimum damage
    // (6).
    return QStringList{"Fireball", "-1"} + numbers(2, 7) + QStringList{"5", "9", "2", "1", "12", "-1", "0", "3", "1", "4", "6"};
}
// 2 + 8 + 1 + 8 + 3 = 22 lines. Index 10 holds the required perk (7), 19 the coded effect (5), 20
// the race (2) and 21 the granted card (40).
QStringList perkLines() { return QStringList{"-1", "Tough"} + numbers(2, 9) + QStringList{"7"} + numbers(11, 18) + QStringList{"5", "2", "40"}; }
// 17 lines: name, id 7, then 10 numbered values; index 12 is the taught card (12), 13 the item
// type, 14 the armor and 15 and 16 the two crafting items.
QStringList lootLines() { return QStringList{"Sword", "7"} + numbers(2, 11) + QStringList{"12", "1", "3", "4", "5"}; }
QStringList charLines()
{
    QStringList l = QStringList{"Goblin", "4", "-1"} + numbers(13, 20);
    for (int k = 0; k <= 1000; ++k)
        l << (k % 3 == 0 ? "-1" : "0");
    l << "2";
    for (int k = 0; k <= 100; ++k)
        l << (k % 4 == 1 ? "-1" : "0");
    return l;
}

// Every test starts with language "en" and the content and save folders in place, so writers there
// do not fail for a missing folder.
class ContentFilesTest : public mf::test::GameTest {
protected:
    ContentFilesTest()
    {
        G().lang = QStringLiteral("en");
        for (const char* d : {"cards", "perks", "monsters", "items", "saves"})
            game.mkdir(QLatin1String(d));
    }
};

TEST_F(ContentFilesTest, CardRoundTrip)
{
    card c;
    c.name = QStringLiteral("Ice Lance");
    c.active = true;
    // Commas chain the assignments so each group of fields stays on one line.
    c.mc = 1, c.hpc = 2, c.dmgph = 3, c.dmgperc = 4, c.addhp = -5, c.addmp = 6, c.addeffect = 22, c.efflgth = 8;
    c.govskill = 2, c.bont = 3, c.bonam = 11, c.accum = true, c.monly = false, c.effstrgth = 12, c.effdir = 1;
    c.consumes = 1000, c.mindam = 2;
    SaveCard(c, game.path("cards/4.crd"));
    // Matches the 19 lines cardLines builds.
    EXPECT_EQ(fileLines(game.read("cards/4.crd")).size(), 19);
    const card r = LoadCard(game.path("cards/4.crd"), "en");
    EXPECT_EQ(r.name, c.name);
    // enabled is checked on the loaded card only; it is not set on the card that was saved.
    EXPECT_TRUE(r.active && r.accum && !r.monly && r.enabled);
    EXPECT_EQ((std::array{r.mc, r.hpc, r.dmgph, r.dmgperc, r.addhp, r.addmp, r.addeffect, r.efflgth, r.govskill, r.bont,
                          r.bonam, r.effstrgth, r.effdir, r.consumes, r.mindam}),
              (std::array{1, 2, 3, 4, -5, 6, 22, 8, 2, 3, 11, 12, 1, 1000, 2}));
}

TEST_F(ContentFilesTest, PerkRoundTripWritesTheLiveTableEntry)
{
    const QStringList lines = perkLines();
    game.writeLines("perks/p_3.prk", lines);
    // LoadPerk returns the entry; storing it at index 3 is what lets SavePerk(3, ...) write it
    // back below.
    G().bperks[3] = LoadPerk(3, game.path("perks/p_3.prk"));
    const perk& p = G().bperks[3];
    EXPECT_TRUE(p.enabled);
    EXPECT_EQ(p.name, "Tough");
    // recar before recmg, addar before addmg in the file.
    EXPECT_EQ((std::array{p.recst, p.recbw, p.recar, p.recmg, p.recperk, p.addst, p.addar, p.addmg, p.addcoded,
                          p.recrace, p.addcard}),
              (std::array{2, 7, 8, 9, 7, 11, 17, 18, 5, 2, 40}));
    // Reads as 0 even though the file's first line is -1, yet the save below still reproduces that
    // -1.
    EXPECT_EQ(p.id, 0);
    SavePerk(3, game.path("perks/p_9.prk"));
    // The entry saved under a different file name gives back exactly the 22 lines read.
    EXPECT_EQ(fileLines(game.read("perks/p_9.prk")), lines);
}

// A saved character keeps name, level, boss flag, stats, weapon skills, spec, spellbook and perks;
// xp, hp and the other fields below come back as zero.
TEST_F(ContentFilesTest, CharacterRoundTripKeepsOnlyTheFileFields)
{
    character c;
    c.name = QStringLiteral("Ayla");
    c.oname = QStringLiteral("other");
    c.lvl = 9, c.boss = true, c.strength = 1, c.intelligence = 2, c.speed = 3, c.endurance = 4;
    c.sword = 5, c.bow = 6, c.magic = 7, c.armor = 8, c.spec = 3;
    c.spellbook[0] = c.spellbook[500] = c.spellbook[1000] = true;
    c.perks[0] = c.perks[100] = true;
    c.xp = 99, c.hp = 10, c.bstr = 4, c.sex = 1, c.hand[0] = 5, c.spellen[3] = true;
    SaveChar(c, game.path("saves/chsave1.sav"));
    const QStringList l = fileLines(game.read("saves/chsave1.sav"));
    // 11 header lines + 1001 spellbook + 1 spec + 101 perks = 1114.
    ASSERT_EQ(l.size(), 1114);
    EXPECT_EQ(l.mid(0, 11), QStringList({"Ayla", "9", "-1", "1", "2", "3", "4", "5", "6", "7", "8"}));
    // spec sits right after the 1001 spellbook flags: 11 + 1001 = 1012.
    EXPECT_EQ(l[1012], "3");

    const character r = LoadChar(game.path("saves/chsave1.sav"));
    EXPECT_EQ(r.name, "Ayla");
    // The loaded oname is the file's name; "other" was never written.
    EXPECT_EQ(r.oname, "Ayla");
    EXPECT_TRUE(r.boss);
    EXPECT_EQ((std::array{r.lvl, r.strength, r.intelligence, r.speed, r.endurance, r.sword, r.bow, r.magic, r.armor,
                          r.spec}),
              (std::array{9, 1, 2, 3, 4, 5, 6, 7, 8, 3}));
    EXPECT_EQ(r.spellbook, c.spellbook);
    EXPECT_EQ(r.perks, c.perks);
    EXPECT_EQ(r.xp, 0);
    EXPECT_EQ(r.hp, 0);
    EXPECT_EQ(r.bstr, 0);
    EXPECT_EQ(r.sex, 0);
    EXPECT_EQ(r.hand[0], 0);
    EXPECT_FALSE(r.spellen[3]);
}

// overridename is never written; on load it takes the override file's name if one exists,
// otherwise the file's name.
TEST_F(ContentFilesTest, ItemRoundTripWritesNoOverrideName)
{
    loot l;
    l.name = QStringLiteral("Axe");
    l.id = 3, l.count = 2, l.p = 50, l.lb_str = 1, l.lb_int = 2, l.lb_spd = 3, l.lb_end = 4, l.lb_sw = 5, l.lb_mg = 6;
    l.lb_bw = 7, l.lb_ar = 8, l.lb_crd = -1, l.itmtype = 1, l.l_armor = 9, l.crf1 = 10, l.crf2 = -1;
    l.overridename = QStringLiteral("Topor");
    SaveLoot(l, game.path("items/3.lot"));
    const QStringList lines = fileLines(game.read("items/3.lot"));
    // 17 lines, the same layout lootLines builds.
    EXPECT_EQ(lines.size(), 17);
    EXPECT_FALSE(lines.contains("Topor"));
    // Indices 8 to 13: lb_sw 5, lb_mg 6, lb_bw 7, lb_ar 8, lb_crd -1, itmtype 1.
    EXPECT_EQ(lines.mid(8, 6), QStringList({"5", "6", "7", "8", "-1", "1"})); // lb_mg before lb_bw
    const loot r = LoadLoot(game.path("items/3.lot"));
    EXPECT_EQ(r.name, "Axe");
    EXPECT_EQ(r.overridename, "Axe");
    EXPECT_EQ((std::array{r.id, r.count, r.p, r.lb_str, r.lb_int, r.lb_spd, r.lb_end, r.lb_sw, r.lb_mg, r.lb_bw,
                          r.lb_ar, r.lb_crd, r.itmtype, r.l_armor, r.crf1, r.crf2}),
              (std::array{3, 2, 50, 1, 2, 3, 4, 5, 6, 7, 8, -1, 1, 9, 10, -1}));
}

// Each format's rule for a line that does not read, and for a short file.
TEST_F(ContentFilesTest, EachFormatHasItsOwnRuleForAnUnreadableLine)
{
    // One file layout per case: the relative path it is written to, its lines, and the checks run
    // on the loaded result.
    struct Case {
        const char* name;
        const char* file;
        QStringList lines;
        std::function<void(const QString& path)> check;
    };
    // Takes the list by value and returns a copy with one zero-based line replaced; that index is
    // the "line N" the errors report.
    auto edited = [](QStringList l, int line, const char* v) {
        l[line] = QLatin1String(v);
        return l;
    };
    const Case cases[] = {
        {"card: word on a required line fails", "cards/1.crd", edited(cardLines(), 5, "many"),
         [](const QString& p) {
             try {
                 LoadCard(p, "en");
                 ADD_FAILURE() << "no error";
             } catch (const GameError& e) {
                 // The message names the file name rather than only the line.
                 EXPECT_TRUE(e.message().contains("1.crd")) << e.message().toStdString();
                 EXPECT_TRUE(e.message().contains("line 5")) << e.message().toStdString();
             }
         }},
        {"card: 15 lines take every default", "cards/1.crd", cardLines().mid(0, 15),
         [](const QString& p) {
             // 15 lines end before all four optional card lines, so each takes its default:
             // strength 0, target 0, consumed item -1, minimum damage 4.
             const card c = LoadCard(p, "en");
             EXPECT_EQ((std::array{c.effstrgth, c.effdir, c.consumes, c.mindam}), (std::array{0, 0, -1, 4}));
             EXPECT_TRUE(c.enabled);
         }},
        {"card: 17 lines keep strength and target", "cards/1.crd", cardLines().mid(0, 17),
         [](const QString& p) {
             const card c = LoadCard(p, "en");
             EXPECT_EQ((std::array{c.effstrgth, c.effdir, c.consumes, c.mindam}), (std::array{3, 1, -1, 4}));
         }},
        {"card: each optional line has its own default", "cards/1.crd", edited(cardLines(), 16, "x"),
         [](const QString& p) {
             const card c = LoadCard(p, "en");
             EXPECT_EQ((std::array{c.effstrgth, c.effdir, c.consumes, c.mindam}), (std::array{3, 0, 4, 6}));
         }},
        {"perk: empty recmg disables it", "perks/p_1.prk", edited(perkLines(), 9, ""),
         [](const QString& p) {
             const perk k = LoadPerk(1, p);
             EXPECT_FALSE(k.enabled);
             EXPECT_EQ(k.name, "Tough");
             EXPECT_EQ(k.recar, 8); // read before the stop
             EXPECT_EQ((std::array{k.recmg, k.recperk, k.addmg, k.recrace, k.addcard}), (std::array{0, 0, 0, 0, 0}));
         }},
        {"perk: 20 lines", "perks/p_1.prk", perkLines().mid(0, 20),
         [](const QString& p) {
             // 20 lines keep the coded effect at index 19; race and granted card default to -1
             // rather than 0.
             const perk k = LoadPerk(1, p);
             EXPECT_TRUE(k.enabled);
             EXPECT_EQ(k.addcoded, 5);
             EXPECT_EQ(k.recrace, -1);
             EXPECT_EQ(k.addcard, -1);
         }},
        {"character: word on line 4 stops", "monsters/1.mon", edited(charLines(), 4, "clever"),
         [](const QString& p) {
             const character c = LoadChar(p);
             EXPECT_EQ(c.name, "Goblin");
             EXPECT_EQ(c.oname, "Goblin");
             EXPECT_EQ(c.lvl, 4);
             EXPECT_TRUE(c.boss);
             EXPECT_EQ(c.strength, 13);
             EXPECT_EQ((std::array{c.intelligence, c.speed, c.armor, c.spec}), (std::array{0, 0, 0, 0}));
             EXPECT_FALSE(c.spellbook[0]);
         }},
        {"character: ends at line 600", "monsters/1.mon", charLines().mid(0, 601),
         [](const QString& p) {
             const character c = LoadChar(p);
             for (int k = 0; k <= 1000; ++k)
                 EXPECT_EQ(c.spellbook[k], k <= 589 && k % 3 == 0) << k;
             EXPECT_EQ(c.spec, 0);
             EXPECT_FALSE(c.perks[1]);
         }},
        {"item: word on line 5 stops, tail stays 0", "items/1.lot", edited(lootLines(), 5, "lots"),
         [](const QString& p) {
             const loot l = LoadLoot(p);
             EXPECT_EQ((std::array{l.id, l.count, l.p, l.lb_str}), (std::array{7, 2, 3, 4}));
             EXPECT_EQ((std::array{l.lb_int, l.lb_crd, l.itmtype, l.crf1, l.crf2}), (std::array{0, 0, 0, 0, 0}));
             EXPECT_EQ(l.overridename, "Sword");
         }},
        {"item: 13 lines take the tail defaults", "items/1.lot", lootLines().mid(0, 13),
         [](const QString& p) {
             const loot l = LoadLoot(p);
             EXPECT_EQ(l.lb_crd, 12);
             EXPECT_EQ((std::array{l.itmtype, l.l_armor, l.crf1, l.crf2}), (std::array{0, 0, -1, -1}));
         }},
    };
    // Every case rewrites its path before loading, so cases that share a file do not see each
    // other's lines.
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        game.writeLines(QLatin1String(t.file), t.lines);
        t.check(game.path(QLatin1String(t.file)));
    }
}

TEST_F(ContentFilesTest, MissingFileIsAnErrorForEveryReader)
{
    // Nothing is written at this path, so every reader gets a missing file.
    const QString p = game.path("cards/404.crd");
    EXPECT_THROW(LoadCard(p, "en"), GameError);
    EXPECT_THROW(LoadPerk(0, p), GameError);
    EXPECT_THROW(LoadChar(p), GameError);
    EXPECT_THROW(LoadLoot(p), GameError);
    // No folder "nofolder" is made by the fixture, so the writers cannot create the file.
    EXPECT_THROW(SaveCard(card(), game.path("nofolder/1.crd")), GameError);
    EXPECT_THROW(SaveChar(character(), game.path("nofolder/1.mon")), GameError);
}

// An id that points outside its table fails the file, naming file, line and range.
TEST_F(ContentFilesTest, IdsOutsideTheirTablesFailTheRead)
{
    // One wrong id per case: the file, its lines, the zero-based line edited, the reader to run
    // and the text the error must contain.
    struct Case {
        const char* file;
        QStringList lines;
        int line;
        std::function<void(const QString&)> load;
        const char* says;
    };
    auto edited = [](QStringList l, int line, const char* v) {
        l[line] = QLatin1String(v);
        return l;
    };
    auto card = [](const QString& p) { LoadCard(p, "en"); };
    auto perk = [](const QString& p) { LoadPerk(0, p); };
    auto item = [](const QString& p) { LoadLoot(p); };
    // Each range is checked at both ends where the table allows: effect types 0..100, card, item
    // and crafting ids up to 1000, perks and coded effects up to 100, with -1 meaning none where
    // the message says so.
    const Case cases[] = {
        {"cards/1.crd", edited(cardLines(), 8, "500"), 8, card, "effect type 500 is outside 0..100"},
        {"cards/1.crd", edited(cardLines(), 8, "-1"), 8, card, "effect type -1 is outside 0..100"},
        {"cards/1.crd", edited(cardLines(), 17, "1001"), 17, card, "consumed item 1001 is outside -1 or 0..1000"},
        {"perks/p_1.prk", edited(perkLines(), 10, "101"), 10, perk, "required perk 101 is outside -1 or 0..100"},
        {"perks/p_1.prk", edited(perkLines(), 19, "-3"), 19, perk, "coded effect -3 is outside -1 or 0..100"},
        {"perks/p_1.prk", edited(perkLines(), 21, "5000"), 21, perk, "granted card 5000 is outside -1 or 0..1000"},
        {"items/1.lot", edited(lootLines(), 1, "1001"), 1, item, "item id 1001 is outside 0..1000"},
        {"items/1.lot", edited(lootLines(), 12, "-2"), 12, item, "taught card -2 is outside -1 or 0..1000"},
        {"items/1.lot", edited(lootLines(), 15, "2000"), 15, item, "first crafting item 2000 is outside -1 or 0..1000"},
        {"items/1.lot", edited(lootLines(), 16, "-7"), 16, item, "second crafting item -7 is outside -1 or 0..1000"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.file << " line " << t.line);
        game.writeLines(QLatin1String(t.file), t.lines);
        try {
            t.load(game.path(QLatin1String(t.file)));
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("line %1").arg(t.line))) << e.message().toStdString();
            // section('/', 1) takes the part after the folder, e.g. "1.crd" from "cards/1.crd",
            // since the message names the file.
            EXPECT_TRUE(e.message().contains(QString(t.file).section('/', 1))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(t.says))) << e.message().toStdString();
        }
    }
}

// Each writer checks the same ranges as its reader and throws before writing.
TEST_F(ContentFilesTest, WritersRefuseIdsTheReadersWouldRefuse)
{
    card c;
    c.addeffect = 101;
    EXPECT_THROW(SaveCard(c, game.path("cards/1.crd")), GameError);
    loot l;
    l.crf2 = 1001;
    EXPECT_THROW(SaveLoot(l, game.path("items/1.lot")), GameError);
    G().bperks[2].addcard = -2;
    EXPECT_THROW(SavePerk(2, game.path("perks/p_2.prk")), GameError);
    // 101 is past the last perk index the required-perk range allows.
    EXPECT_THROW(SavePerk(101, game.path("perks/p_101.prk")), GameError);
    // Both files read back empty, so a refused save leaves nothing behind.
    EXPECT_TRUE(game.read("cards/1.crd").isEmpty());
    EXPECT_TRUE(game.read("items/1.lot").isEmpty());

    // A perk saved with no coded effect chosen (-1) reads back.
    G().bperks[2] = perk();
    // -1 is the "none" value of the coded effect range and must save and load without error.
    G().bperks[2].addcoded = -1;
    SavePerk(2, game.path("perks/p_2.prk"));
    EXPECT_EQ(LoadPerk(2, game.path("perks/p_2.prk")).addcoded, -1);
}

// A card's name comes from text/<lang>/overrides/spells/<number>.txt when that file exists, using
// only its first line.
TEST_F(ContentFilesTest, NameOverridesPerLanguage)
{
    game.writeLines("cards/12.crd", cardLines());
    EXPECT_EQ(LoadCard(game.path("cards/12.crd"), "en").name, "Fireball");
    // The second line "ignored" shows only the first line is used.
    game.writeLines("text/en/overrides/spells/12.txt", {"Flame Orb", "ignored"});
    game.writeLines("text/ru/overrides/spells/12.txt", {"Ognennyy shar"});
    EXPECT_EQ(LoadCard(game.path("cards/12.crd"), "en").name, "Flame Orb");
    EXPECT_EQ(LoadCard(game.path("cards/12.crd"), "ru").name, "Ognennyy shar");
    game.write("text/en/overrides/spells/12.txt", "");
    // An empty override file still overrides, giving an empty name rather than the file's name.
    EXPECT_EQ(LoadCard(game.path("cards/12.crd"), "en").name, "");
    // A language that is not a plain folder name is refused for cards.
    EXPECT_THROW(LoadCard(game.path("cards/12.crd"), "../en"), GameError);

    // An item's override is keyed by the id inside the file, in the game language.
    game.writeLines("items/3.lot", lootLines()); // says id 7
    // Keyed by the file name 3, so it must not be used.
    game.writeLines("text/en/overrides/items/3.txt", {"Wrong"});
    game.writeLines("text/en/overrides/items/7.txt", {"Blade"});
    // LoadLoot takes no language; it uses G().lang and the id 7 inside the file.
    loot l = LoadLoot(game.path("items/3.lot"));
    EXPECT_EQ(l.name, "Sword");
    EXPECT_EQ(l.overridename, "Blade");
    // Unlike LoadCard, an unusable language here falls back to the file's name without throwing.
    G().lang = QStringLiteral("../en"); // an unusable language gives the file's name
    EXPECT_EQ(LoadLoot(game.path("items/3.lot")).overridename, "Sword");

    game.writeLines("text/en/overrides/monsters/2.txt", {"Orc Chief"});
    // ReadNameOverride(kind, language, key) gives the first line, or nullopt when no such file
    // exists.
    EXPECT_EQ(ReadNameOverride("monsters", "en", "2"), std::optional<QString>("Orc Chief"));
    EXPECT_EQ(ReadNameOverride("perks", "en", "2"), std::nullopt);
}

// A name longer than a line the reader gives back is written as it reads
// back, so the entry that loads saves to the same bytes: the save of what was
// loaded keeps the file.
TEST_F(ContentFilesTest, ALongNameIsWrittenAsItReadsBack)
{
    const QString clef = QString::fromUtf8("𝄞"); // a surrogate pair
    struct Name {
        const char* what;
        QString written, read;
    };
    // Names are cut to 4096 UTF-16 units and never split a pair: 5000 units become 4096; 4095 + a
    // pair would end mid-pair at 4096, so the pair and tail drop to 4095; 4094 + a pair is exactly
    // 4096 and stays whole.
    const Name names[] = {
        {"5000 units", QString(5000, u'a'), QString(4096, u'a')},
        {"a pair across the cut", QString(4095, u'b') + clef + "tail", QString(4095, u'b')},
        {"a pair ending at the cut", QString(4094, u'c') + clef, QString(4094, u'c') + clef},
    };
    struct Format {
        const char* file;
        // Saves an entry of that name; gives the name of the entry loaded back
        // and saves that entry again to the second file.
        std::function<void(const QString&, const QString&)> save;
        // Returns the name as loaded so the test can compare it with the expected cut.
        std::function<QString(const QString&, const QString&)> loadAndSave;
    };
    const Format formats[] = {
        {"cards/%1.crd",
         [](const QString& name, const QString& f) {
             card c;
             c.name = name;
             SaveCard(c, f);
         },
         [](const QString& f, const QString& again) {
             const card c = LoadCard(f, "en");
             SaveCard(c, again);
             return c.name;
         }},
        {"perks/p_%1.prk",
         [](const QString& name, const QString& f) {
             // Starts from a fresh entry so fields from an earlier name do not carry over into the
             // perk save.
             G().bperks[1] = perk();
             G().bperks[1].name = name;
             SavePerk(1, f);
         },
         [](const QString& f, const QString& again) {
             G().bperks[1] = LoadPerk(1, f);
             SavePerk(1, again);
             return G().bperks[1].name;
         }},
        {"monsters/%1.mon",
         [](const QString& name, const QString& f) {
             character c;
             c.name = name;
             SaveChar(c, f);
         },
         [](const QString& f, const QString& again) {
             const character c = LoadChar(f);
             SaveChar(c, again);
             return c.name;
         }},
        {"items/%1.lot",
         [](const QString& name, const QString& f) {
             loot l;
             l.name = name;
             SaveLoot(l, f);
         },
         [](const QString& f, const QString& again) {
             const loot l = LoadLoot(f);
             SaveLoot(l, again);
             return l.name;
         }},
    };
    for (const Format& t : formats) {
        for (const Name& n : names) {
            SCOPED_TRACE(testing::Message() << t.file << ", " << n.what);
            // arg fills %1, giving e.g. "cards/1.crd" and "cards/2.crd".
            const QString first = QString::fromLatin1(t.file).arg(1), second = QString::fromLatin1(t.file).arg(2);
            t.save(n.written, game.path(first));
            EXPECT_EQ(t.loadAndSave(game.path(first), game.path(second)), n.read);
            // Re-saving what was loaded gives the same bytes, so the first save already wrote the
            // cut name.
            EXPECT_EQ(game.read(second), game.read(first));
            EXPECT_EQ(fileLines(game.read(first))[t.file[0] == 'p' ? 1 : 0], n.read);
        }
    }
}

// A CRLF inside a text field must not start a new line, or every later field would shift by one.
TEST_F(ContentFilesTest, ATextWithALineBreakStaysOnItsLine)
{
    character c;
    c.name = QStringLiteral("Two\r\nLines");
    c.lvl = 3;
    SaveChar(c, game.path("saves/chsave1.sav"));
    const character r = LoadChar(game.path("saves/chsave1.sav"));
    EXPECT_EQ(r.name, "Two  Lines");
    EXPECT_EQ(r.lvl, 3);
}

} // namespace
