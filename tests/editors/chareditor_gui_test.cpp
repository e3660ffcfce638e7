// The character and monster editor: monster files and their name overrides
// typed, saved and loaded back; the player read and applied with the base
// values; "fight"; and typed input that must neither crash nor write.
#include "editors/chareditor.h"
#include "editors/refusal.h"

#include "core/contentfiles.h"
#include "core/gamestate.h"
#include "core/paths.h"
#include "platform/forms/guard.h"
#include "rules/battle.h"
#include "support/qstringprint.h"
#include "support/testgame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace mf {
namespace {

// Fixture around a shown TForm4 over a scratch game folder: a goblin in slot 0 with a ru override,
// a rat in slot 1, and every other slot holding the name "none". Both kinds of box land in lists
// instead of opening.
class CharEditor : public test::GameTest {
protected:
    CharEditor()
    {
        GameState& g = G();
        // Every slot is renamed before the two files are loaded, so slots 2 to 100 keep "none",
        // which the list shows as the bare slot number.
        for (character& m : g.monsters)
            m.name = QStringLiteral("none");
        g.deck[0].name = QStringLiteral("Spark");
        g.deck[7].name = QStringLiteral("Frost");
        // The perk is reset before it is enabled and named, so perk 2 is the only perk in use and
        // every other perk shows its number.
        g.bperks[2] = perk{};
        g.bperks[2].enabled = true;
        g.bperks[2].name = QStringLiteral("Tough");
        game.mkdir("monsters");
        game.mkdir("text/ru/overrides/monsters");
        game.mkdir("text/en/overrides/monsters");

        character goblin;
        goblin.name = QStringLiteral("Goblin");
        goblin.lvl = 2;
        goblin.strength = 5;
        goblin.armor = 3;
        goblin.spellbook[7] = true;
        goblin.perks[2] = true;
        goblin.spec = 3;
        // Each monster is saved and then loaded back into the table, so the table holds exactly
        // what a file round trip gives, the same as the editor reads.
        SaveChar(goblin, gamePath("monsters/0.mon"));
        game.writeLines("text/ru/overrides/monsters/0.txt", {"Гоблин"});
        g.monsters[0] = LoadChar(gamePath("monsters/0.mon"));

        character rat;
        rat.name = QStringLiteral("Rat");
        rat.lvl = 1;
        SaveChar(rat, gamePath("monsters/1.mon"));
        g.monsters[1] = LoadChar(gamePath("monsters/1.mon"));

        // The lambdas capture this fixture, so the destructor must clear them before the lists are
        // gone.
        forms::setErrorBoxHook([this](const QString& m) { errors << m; });
        forms::setMessageHook([this](const QString& m) { messages << m; });
        ed = std::make_unique<TForm4>();
        // Nothing refreshes the record between steps, so each test shows that buttons read the
        // fields on their own; Timer1Timer is called by hand where the tick itself is tested.
        ed->Timer1->stop(); // the tests tick it themselves
        ed->show();
    }
    ~CharEditor() override
    {
        // The editor is destroyed first, while the hooks still reach this fixture's lists; the
        // battle host and the hooks are reset after it, so the next test starts clean.
        ed.reset();
        resetBattleHost();
        forms::setErrorBoxHook({});
        forms::setMessageHook({});
    }

    static void type(QLineEdit* e, const QString& text)
    {
        // Clearing and then sending one key per character goes through the same edit events a user
        // causes, not a setText.
        e->clear();
        // QTest's key table knows only ASCII: other letters go as bare text.
        for (QChar ch : text) {
            if (ch.unicode() < 128)
                QTest::keyClick(e, ch.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Types the id into Edit1 and clicks Button1; Edit1 keeps that id, and later saves and fights
    // read it from there.
    void load(int id)
    {
        type(ed->Edit1, QString::number(id));
        click(ed->Button1);
    }
    // Every file under the game folder with its bytes, to show nothing was written.
    std::vector<std::pair<QString, QByteArray>> files() const
    {
        // The list includes paths the setup never writes, such as 2.mon, 101.mon and the override
        // files for slots 1 and 2, so a file written there by mistake shows up when two calls are
        // compared.
        std::vector<std::pair<QString, QByteArray>> out;
        for (const char* f : {"monsters/0.mon", "monsters/1.mon", "monsters/2.mon", "monsters/101.mon",
                              "text/ru/overrides/monsters/0.txt", "text/ru/overrides/monsters/1.txt",
                              "text/ru/overrides/monsters/2.txt"})
            out.emplace_back(QString::fromLatin1(f), game.read(QString::fromLatin1(f)));
        return out;
    }
    // Empty only when no box of either kind appeared; tests also print it as the failure message.
    QString noBoxes() const { return (errors + messages).join("\n"); }

    std::unique_ptr<TForm4> ed;
    QStringList errors, messages;
};

// The list shows "id) name" from each monster file and the bare id for an empty slot, and clicking
// an item loads that slot into every field.
TEST_F(CharEditor, OpensWithTheMonsterListAndLoadsFromIt)
{
    EXPECT_EQ(ed->windowTitle(), "Character Editor");
    EXPECT_EQ(ed->size(), QSize(611, 509));
    EXPECT_TRUE(ed->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_EQ(ed->ListBox1->count(), 101);
    EXPECT_EQ(ed->ListBox1->item(0)->text(), "0) Goblin") << "the file's own name, not the override";
    EXPECT_EQ(ed->ListBox1->item(1)->text(), "1) Rat");
    EXPECT_EQ(ed->ListBox1->item(2)->text(), "2");

    QListWidgetItem* goblin = ed->ListBox1->item(0);
    QTest::mouseClick(ed->ListBox1->viewport(), Qt::LeftButton, {},
                      ed->ListBox1->visualItemRect(goblin).center());
    EXPECT_EQ(ed->Edit1->text(), "0");
    EXPECT_EQ(ed->LabeledEdit1->text(), "Goblin");
    EXPECT_EQ(ed->LabeledEdit10->text(), "2");
    EXPECT_EQ(ed->LabeledEdit2->text(), "5");
    EXPECT_EQ(ed->LabeledEdit9->text(), "3");
    EXPECT_EQ(ed->LabeledEdit11->text(), "3");
    // Edit2 starts at "ru", so the goblin's ru override file is what fills Edit3.
    EXPECT_EQ(ed->Edit3->text(), "Гоблин");

    // Always 1001 cards and 101 perks; an unnamed card or a perk not in use
    // shows its number.
    ASSERT_EQ(ed->CheckListBox1->count(), 1001);
    ASSERT_EQ(ed->CheckListBox2->count(), 101);
    EXPECT_EQ(ed->CheckListBox1->item(0)->text(), "Spark");
    EXPECT_EQ(ed->CheckListBox1->item(1)->text(), "1");
    EXPECT_EQ(ed->CheckListBox1->item(1000)->text(), "1000");
    EXPECT_EQ(ed->CheckListBox2->item(2)->text(), "Tough");
    EXPECT_EQ(ed->CheckListBox2->item(3)->text(), "3");
    // Card 7 and perk 2 are the ones the goblin was saved with; card 0 is named but was not
    // checked.
    EXPECT_EQ(ed->CheckListBox1->item(7)->checkState(), Qt::Checked);
    EXPECT_EQ(ed->CheckListBox1->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(ed->CheckListBox2->item(2)->checkState(), Qt::Checked);
    EXPECT_TRUE(noBoxes().isEmpty()) << noBoxes().toStdString();
}

// One save case: the eleven strings are typed as they stand, in the order of the edits array
// below, so the reload can be compared field by field.
struct Typed {
    const char* id;
    const char* lang;
    const char* name, *level, *str, *intl, *spd, *end, *sw, *bw, *mg, *ar, *spec;
    bool boss;
    int sex;
    std::vector<int> cards, perks;
    const char* override; // "" writes none
};

TEST_F(CharEditor, TypedMonsterIsSavedAndLoadsBackIntoTheSameFields)
{
    // The game's table as start-up filled it, in the game's language.
    G().lang = QStringLiteral("ru");
    G().monsters[0].name = QStringLiteral("Гоблин");
    // Case 2 creates a file in an empty slot, with a negative speed and the first and last card
    // and perk; case 0 overwrites the goblin with an en override; case 1 saves the rat with no
    // override.
    const std::vector<Typed> cases{
        {"2", "ru", "Bone knight", "7", "11", "2", "-4", "9", "13", "0", "1", "8", "3", true, 1, {0, 500, 1000},
         {0, 100}, "Костяной рыцарь"},
        {"0", "en", "Goblin king", "12", "20", "1", "1", "1", "1", "1", "1", "1", "0", false, 0, {}, {2},
         "Goblin King"},
        {"1", "ru", "Rat", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", false, 0, {3}, {}, ""},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = QString::fromLatin1(c.id).toInt();
        // Loading the rat first and then retyping Edit1 saves the record under a different id from
        // the one that was loaded.
        load(1);
        type(ed->Edit1, c.id);
        type(ed->Edit2, c.lang);
        QLineEdit* edits[] = {ed->LabeledEdit1, ed->LabeledEdit10, ed->LabeledEdit2, ed->LabeledEdit3,
                              ed->LabeledEdit4, ed->LabeledEdit5,  ed->LabeledEdit6, ed->LabeledEdit7,
                              ed->LabeledEdit8, ed->LabeledEdit9,  ed->LabeledEdit11};
        const char* texts[] = {c.name, c.level, c.str, c.intl, c.spd, c.end, c.sw, c.bw, c.mg, c.ar, c.spec};
        for (int i = 0; i < 11; ++i)
            type(edits[i], QString::fromUtf8(texts[i]));
        ed->CheckBox1->setChecked(c.boss);
        ed->ComboBox1->setCurrentIndex(c.sex);
        // Every box is unchecked first, so checks left over from the loaded record cannot reach
        // the saved file.
        for (int k = 0; k <= 1000; ++k)
            ed->CheckListBox1->item(k)->setCheckState(Qt::Unchecked);
        for (int k : c.cards)
            ed->CheckListBox1->item(k)->setCheckState(Qt::Checked);
        for (int k = 0; k <= 100; ++k)
            ed->CheckListBox2->item(k)->setCheckState(Qt::Unchecked);
        for (int k : c.perks)
            ed->CheckListBox2->item(k)->setCheckState(Qt::Checked);
        type(ed->Edit3, QString::fromUtf8(c.override));
        // No timer tick between typing and saving: save takes the fields itself.
        click(ed->Button2);
        ASSERT_TRUE(noBoxes().isEmpty()) << noBoxes().toStdString();

        const character saved = LoadChar(gamePath(QStringLiteral("monsters/%1.mon").arg(id)));
        EXPECT_EQ(saved.name, QString::fromUtf8(c.name));
        EXPECT_EQ(saved.lvl, QString::fromLatin1(c.level).toInt());
        EXPECT_EQ(saved.speed, QString::fromLatin1(c.spd).toInt());
        EXPECT_EQ(saved.spec, QString::fromLatin1(c.spec).toInt());
        EXPECT_EQ(saved.boss, c.boss);
        const QString overrideFile = QStringLiteral("text/%1/overrides/monsters/%2.txt").arg(c.lang).arg(id);
        // The override file holds the UTF-8 text followed by CR LF.
        if (*c.override)
            EXPECT_EQ(game.read(overrideFile), QString::fromUtf8(c.override).toUtf8() + "\r\n");
        else
            EXPECT_FALSE(fileExists(game.path(overrideFile))) << "an empty field writes no override";

        // Away and back: the same fields.
        load(id == 1 ? 0 : 1);
        load(id);
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(edits[i]->text(), QString::fromUtf8(texts[i])) << edits[i]->objectName().toStdString();
        EXPECT_EQ(ed->CheckBox1->isChecked(), c.boss);
        EXPECT_EQ(ed->Edit3->text(), QString::fromUtf8(c.override));
        for (int k = 0; k <= 1000; ++k)
            ASSERT_EQ(ed->CheckListBox1->item(k)->checkState() == Qt::Checked,
                      std::find(c.cards.begin(), c.cards.end(), k) != c.cards.end())
                << "card " << k;
        for (int k = 0; k <= 100; ++k)
            ASSERT_EQ(ed->CheckListBox2->item(k)->checkState() == Qt::Checked,
                      std::find(c.perks.begin(), c.perks.end(), k) != c.perks.end())
                << "perk " << k;
    }
    // Even after case 0 overwrote 0.mon, the in-memory table keeps the start-up name.
    EXPECT_EQ(G().monsters[0].name, "Гоблин") << "saving leaves the game's table alone";
    EXPECT_EQ(G().monsters[0].oname, "Goblin");
}

TEST_F(CharEditor, MonsterWithoutOverrideEmptiesTheFieldAndSavesNone)
{
    load(0);
    EXPECT_EQ(ed->Edit3->text(), "Гоблин");
    load(1);
    // Loading a monster with no override file has to clear Edit3, not keep the last text.
    EXPECT_EQ(ed->Edit3->text(), "") << "the goblin's override must not stay for the rat";
    click(ed->Button2);
    EXPECT_FALSE(fileExists(game.path("text/ru/overrides/monsters/1.txt")));
    // Switching the language to one without the file empties it too.
    load(0);
    // The en folder exists but holds no file for slot 0, so loading it again gives an empty field.
    type(ed->Edit2, "en");
    load(0);
    EXPECT_EQ(ed->Edit3->text(), "");
    EXPECT_TRUE(noBoxes().isEmpty()) << noBoxes().toStdString();
}

// The override language only names a file to read: an empty or unusable one
// still loads the monster, with no override shown.
TEST_F(CharEditor, LoadsWithoutAUsableOverrideLanguage)
{
    for (const char* lang : {"", "..", "ru/x"}) {
        SCOPED_TRACE(lang);
        // tempchar is reset and Edit3 filled first, so the checks prove the load both filled the
        // record and cleared the old override text.
        G().tempchar = character{};
        type(ed->Edit3, "left over");
        type(ed->Edit2, QString::fromUtf8(lang));
        load(0);
        EXPECT_EQ(G().tempchar.name, "Goblin");
        EXPECT_EQ(ed->LabeledEdit1->text(), "Goblin");
        EXPECT_EQ(ed->Edit3->text(), "");
    }
    EXPECT_TRUE(noBoxes().isEmpty()) << noBoxes().toStdString();
}

TEST_F(CharEditor, BadInputShowsAMessageAndWritesNothing)
{
    // Pointers to members let one table choose which field gets the bad text and which button is
    // pressed; field is the name the error box must mention.
    struct Case {
        const char* what;
        QLineEdit* TForm4::*edit;
        const char* text;
        QPushButton* TForm4::*button;
        const char* field; // named in the message
    };
    // Longer than a line of the file gives back: it would not load as typed.
    const std::string tooLong(4097, 'm');
    // 5000 digits lie far beyond the range of any int.
    const std::string huge(5000, '7');
    const Case cases[] = {
        {"save, name too long", &TForm4::LabeledEdit1, tooLong.c_str(), &TForm4::Button2, "name"},
        {"save, override name too long", &TForm4::Edit3, tooLong.c_str(), &TForm4::Button2, "override name"},
        {"save, id not a number", &TForm4::Edit1, "abc", &TForm4::Button2, "id"},
        {"save, id past the table", &TForm4::Edit1, "101", &TForm4::Button2, "id"},
        {"save, id below it", &TForm4::Edit1, "-1", &TForm4::Button2, "id"},
        {"save, id as a path", &TForm4::Edit1, "../1", &TForm4::Button2, "id"},
        {"save, language as a path", &TForm4::Edit2, "../ru", &TForm4::Button2, "override"},
        {"save, language with a folder", &TForm4::Edit2, "ru/x", &TForm4::Button2, "override"},
        // A language without its folder: not even the monster file is written.
        {"save, language without a folder", &TForm4::Edit2, "xx", &TForm4::Button2, "override"},
        {"save, level 5,000 characters", &TForm4::LabeledEdit10, huge.c_str(), &TForm4::Button2,
         "level"},
        {"save, strength", &TForm4::LabeledEdit2, "12x", &TForm4::Button2, "strength"},
        {"save, level empty", &TForm4::LabeledEdit10, "", &TForm4::Button2, "level"},
        {"save, species", &TForm4::LabeledEdit11, "1.5", &TForm4::Button2, "species"},
        {"load, id past the table", &TForm4::Edit1, "101", &TForm4::Button1, "id"},
        {"load, id not a number", &TForm4::Edit1, "1a", &TForm4::Button1, "id"},
        {"fight 101", &TForm4::Edit1, "101", &TForm4::Button3, "id"},
        {"fight -1", &TForm4::Edit1, "-1", &TForm4::Button3, "id"},
        {"fight abc", &TForm4::Edit1, "abc", &TForm4::Button3, "id"},
        {"apply, armor", &TForm4::LabeledEdit9, "lots", &TForm4::Button5, "armor"},
    };
    GameState& g = G();
    // Known player values let the apply case (Button5) show that the player was left untouched.
    g.player.name = QStringLiteral("Hero");
    g.player.bar = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the rat with an override typed, so a save that went through would
        // change 1.mon or the ru 1.txt, which files() compares.
        load(1);
        type(ed->Edit3, "Крыса");
        const auto before = files();
        const character tempBefore = g.tempchar;
        errors.clear();
        type(ed.get()->*c.edit, QString::fromUtf8(c.text));
        click(ed.get()->*c.button);
        // Every case must give exactly one error box naming the field, and one that also says
        // "empty" when the text was empty.
        ASSERT_EQ(errors.size(), 1) << noBoxes().toStdString();
        EXPECT_TRUE(test::namesField(errors[0], QString::fromLatin1(c.field)));
        if (!*c.text) {
            EXPECT_TRUE(test::saysEmpty(errors[0]));
        }
        EXPECT_TRUE(messages.isEmpty()) << noBoxes().toStdString();
        // Nothing is written, the record keeps its name and level, no battle starts, and the
        // player keeps his name and base armor.
        EXPECT_EQ(files(), before);
        EXPECT_EQ(g.tempchar.name, tempBefore.name);
        EXPECT_EQ(g.tempchar.lvl, tempBefore.lvl);
        EXPECT_FALSE(g.btlmode);
        EXPECT_EQ(g.enemy.name, "");
        EXPECT_EQ(g.player.name, "Hero");
        EXPECT_EQ(g.player.bar, 4);
        // Put the default fields back for the next case.
        type(ed->Edit2, "ru");
    }
}

TEST_F(CharEditor, FileErrorsGoToTheErrorBoxNothingIsDroppedSilently)
{
    GameState& g = G();
    // Loading the rat first gives a known record for the failed load to leave alone.
    load(1);
    // A monster file that does not exist: the record stays as it was.
    load(5);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("5.mon")) << errors[0].toStdString();
    EXPECT_EQ(g.tempchar.name, "Rat");
    // An override whose folder is missing refuses the save: the monster file
    // is not written either.
    errors.clear();
    QDir(game.path("text/ru/overrides/monsters")).removeRecursively();
    // The failed load of 5 left "5" in Edit1, so the id is typed again before the save.
    type(ed->Edit1, "1");
    type(ed->LabeledEdit10, "9");
    type(ed->Edit3, "Rattus");
    click(ed->Button2);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(test::namesField(errors[0], "override"));
    EXPECT_TRUE(errors[0].contains("text/ru/overrides/monsters/1.txt")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("nothing is saved")) << errors[0].toStdString();
    // The monster file still has the rat's level 1, not the 9 typed above.
    EXPECT_EQ(LoadChar(gamePath("monsters/1.mon")).lvl, 1);
    // An override that still cannot be written after the monster file was:
    // the box says which was saved and which was not.
    errors.clear();
    // A folder where the override file should be lets the monster file be written while the
    // override write fails.
    game.mkdir("text/ru/overrides/monsters/1.txt");
    click(ed->Button2);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("monsters/1.mon was saved; text/ru/overrides/monsters/1.txt was not: "))
        << errors[0].toStdString();
    // The monster file was written this time, with the new level.
    EXPECT_EQ(LoadChar(gamePath("monsters/1.mon")).lvl, 9);
    // Saving into a missing folder.
    errors.clear();
    // With the monsters folder gone, the monster file cannot be written, and the test expects one
    // error box and no message box.
    QDir(game.path("monsters")).removeRecursively();
    type(ed->Edit1, "1");
    click(ed->Button2);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CharEditor, FightStartsABattleAgainstTheMonsterAsLoadedAtStart)
{
    GameState& g = G();
    type(ed->Edit1, "1");
    click(ed->Button3);
    // eno is the slot typed and enemy is the rat as the table loaded it at set-up.
    EXPECT_EQ(g.eno, 1);
    EXPECT_EQ(g.enemy.name, "Rat");
    EXPECT_TRUE(noBoxes().isEmpty()) << noBoxes().toStdString();
    // An empty slot is in range but is no monster: the battle's own box.
    type(ed->Edit1, "2");
    click(ed->Button3);
    // This text comes through the message hook, not the error box, and it is the only box in this
    // test.
    EXPECT_EQ(messages, QStringList{"Error starting battle."});
}

TEST_F(CharEditor, ReadAndApplyPlayerSwapTheBaseValues)
{
    GameState& g = G();
    character& p = g.player;
    p.name = QStringLiteral("Hero");
    p.lvl = 4;
    p.xp = 321;
    p.hp = 17;
    // Effective values 15 to 22 differ from the base values 5 to 12, so each check shows which of
    // the two the editor used.
    p.strength = 15, p.intelligence = 16, p.speed = 17, p.endurance = 18;
    p.sword = 19, p.bow = 20, p.magic = 21, p.armor = 22;
    p.bstr = 5, p.bint = 6, p.bspd = 7, p.bend = 8, p.bsw = 9, p.bbw = 10, p.bmg = 11, p.bar = 12;
    p.spellbook[7] = true;

    // Button4 reads the player into the fields.
    click(ed->Button4);
    EXPECT_EQ(ed->LabeledEdit1->text(), "Hero");
    QLineEdit* edits[] = {ed->LabeledEdit2, ed->LabeledEdit3, ed->LabeledEdit4, ed->LabeledEdit5,
                          ed->LabeledEdit6, ed->LabeledEdit7, ed->LabeledEdit8, ed->LabeledEdit9};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(edits[i]->text(), QString::number(5 + i)) << "shows the base values";
    EXPECT_EQ(ed->CheckListBox1->item(7)->checkState(), Qt::Checked);

    // Unchanged: base values stay, effective values become them.
    click(ed->Button5);
    EXPECT_EQ(p.bstr, 5);
    EXPECT_EQ(p.bar, 12);
    EXPECT_EQ(p.strength, 5);
    EXPECT_EQ(p.armor, 12);
    EXPECT_EQ(p.xp, 321) << "fields the editor does not show come back as they were";
    EXPECT_EQ(p.hp, 17);

    // A change typed just before the click is applied, not lost to the timer.
    type(ed->LabeledEdit6, "40");
    ed->CheckListBox1->item(9)->setCheckState(Qt::Checked);
    click(ed->Button5);
    EXPECT_EQ(p.bsw, 40);
    EXPECT_EQ(p.sword, 40);
    EXPECT_TRUE(p.spellbook[9]);

    // An emptied name is refused whole: the player keeps name and values.
    type(ed->LabeledEdit1, " ");
    type(ed->LabeledEdit6, "41");
    click(ed->Button5);
    EXPECT_EQ(p.name, "Hero");
    // The 41 typed with the blank name is not applied either; sword stays at the 40 from the last
    // apply.
    EXPECT_EQ(p.bsw, 40);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("name: empty")) << errors[0].toStdString();
    errors.clear();
    type(ed->LabeledEdit1, "Hero");

    // Two clicks on Button6 leave perkpoints at 2 and show no box.
    click(ed->Button6);
    click(ed->Button6);
    EXPECT_EQ(g.perkpoints, 2);
    EXPECT_TRUE(noBoxes().isEmpty()) << noBoxes().toStdString();
}

TEST_F(CharEditor, TimerCopiesUntilTheFirstBadFieldAndStaysSilent)
{
    GameState& g = G();
    load(1);
    type(ed->LabeledEdit1, "Big rat");
    type(ed->LabeledEdit2, "30");
    type(ed->LabeledEdit3, "31");
    // Speed is the first field that is not a number.
    type(ed->LabeledEdit4, "x");
    type(ed->LabeledEdit5, "33");
    ed->CheckBox1->setChecked(true);
    // The tick copies in field order and stops at the bad one: name, strength and intelligence are
    // copied; speed, endurance and boss keep the rat's values, which are 0 and false here.
    ed->Timer1Timer();
    EXPECT_EQ(g.tempchar.name, "Big rat");
    EXPECT_EQ(g.tempchar.strength, 30);
    EXPECT_EQ(g.tempchar.intelligence, 31);
    EXPECT_EQ(g.tempchar.speed, 0);
    EXPECT_EQ(g.tempchar.endurance, 0) << "fields after the bad one keep their values";
    EXPECT_FALSE(g.tempchar.boss);

    // With speed fixed, the next tick copies on through the later fields, species included.
    type(ed->LabeledEdit4, "32");
    type(ed->LabeledEdit11, "2");
    ed->Timer1Timer();
    EXPECT_EQ(g.tempchar.endurance, 33);
    EXPECT_TRUE(g.tempchar.boss);
    EXPECT_EQ(g.tempchar.spec, 2);

    // Hidden, it copies nothing.
    ed->hide();
    type(ed->LabeledEdit2, "99");
    ed->Timer1Timer();
    EXPECT_EQ(g.tempchar.strength, 30);
    EXPECT_TRUE(noBoxes().isEmpty()) << noBoxes().toStdString();
}

} // namespace
} // namespace mf
