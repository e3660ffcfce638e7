// The item editor: what is typed is saved at once, loads back into the same
// fields, and bad input stops with a message before anything is written.
#include "editors/itemeditor.h"
#include "editors/refusal.h"

#include "core/gamestate.h"
#include "platform/forms/guard.h"
#include "support/qstringprint.h"
#include "support/testgame.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace mf {
namespace {

// An item file's lines: name, id, count, p, the nine bonuses, type, armour
// look, the two crafting items.
QStringList itemLines(const QString& name, int id, int strength = 0)
{
    return {name, QString::number(id), "2", "5", QString::number(strength), "0", "0", "0", "0", "0", "0", "0",
            "-1", "1", "0", "-1", "-1"};
}

class ItemEditor : public test::GameTest {
protected:
    ItemEditor()
    {
        game.mkdir("items");
        game.mkdir("text/ru/overrides/items");
        forms::setErrorBoxHook([this](const QString& m) { errors << m; });
        forms::setMessageHook([this](const QString& m) { errors << m; });
        form = std::make_unique<TForm7>();
        form->Timer1->stop(); // the tests call the timer themselves
        form->show();
    }
    ~ItemEditor() override
    {
        form.reset();
        forms::setErrorBoxHook({});
        forms::setMessageHook({});
    }
    static void type(QLineEdit* e, const QString& text)
    {
        e->clear();
        QTest::keyClicks(e, text);
    }
    QStringList fileLines(const QString& rel) const
    {
        QStringList l = QString::fromUtf8(game.read(rel)).split("\r\n");
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }
    bool exists(const QString& rel) const { return QFile::exists(game.path(rel)); }

    std::unique_ptr<TForm7> form;
    QStringList errors;
};

TEST_F(ItemEditor, TypedFieldsAreSavedAtOnceAndLoadBack)
{
    // The game's table as start-up filled it, in the game's language.
    G().lang = QStringLiteral("ru");
    G().itms[12].name = QStringLiteral("Sword");
    G().itms[12].overridename = QStringLiteral("Mech");
    // Typed and saved before the timer ever ran.
    struct Field {
        QLineEdit* edit;
        QString text;
    };
    const Field fields[] = {
        {form->LabeledEdit4, "12"},  {form->LabeledEdit1, "Long sword"}, {form->LabeledEdit3, "Dlinnyj mech"},
        {form->LabeledEdit5, "3"},   {form->LabeledEdit6, "-2"},         {form->LabeledEdit7, "1"},
        {form->LabeledEdit8, "4"},   {form->LabeledEdit9, "7"},          {form->LabeledEdit10, "0"},
        {form->LabeledEdit11, "-5"}, {form->LabeledEdit12, "9"},         {form->LabeledEdit13, "44"},
        {form->Edit1, "2"},          {form->Edit2, "10"},                {form->Edit3, "-1"},
    };
    for (const Field& f : fields)
        type(f.edit, f.text);
    form->ComboBox1->setCurrentIndex(1);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

    EXPECT_EQ(fileLines("items/12.lot"), (QStringList{"Long sword", "12", "0", "0", "3", "-2", "1", "4", "7", "0",
                                                       "-5", "9", "44", "1", "2", "10", "-1"}));
    EXPECT_EQ(fileLines("text/ru/overrides/items/12.txt"), QStringList{"Dlinnyj mech"});

    // Scramble the fields, then load item 12 again by its typed id.
    for (const Field& f : fields)
        type(f.edit, "99");
    form->ComboBox1->setCurrentIndex(3);
    type(form->LabeledEdit4, "12");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    for (const Field& f : fields)
        EXPECT_EQ(f.edit->text(), f.text) << f.edit->objectName().toStdString();
    EXPECT_EQ(form->ComboBox1->currentIndex(), 1);
    EXPECT_EQ(G().temploot.overridename, "Dlinnyj mech") << "the name in the game's language";
    // Saving writes the files only: the game takes the item at its next start.
    EXPECT_EQ(G().itms[12].name, "Sword");
    EXPECT_EQ(G().itms[12].overridename, "Mech");
}

// A fresh editor's starting fields are no item: "Save" before a load or a
// typed field overwrites neither item 0's file nor its override.
TEST_F(ItemEditor, AFreshEditorHoldsNoItemToSave)
{
    game.writeLines("items/0.lot", itemLines("Torch", 0));
    game.writeLines("text/ru/overrides/items/0.txt", {"Fakel"});
    const QByteArray item = game.read("items/0.lot"), name = game.read("text/ru/overrides/items/0.txt");
    // Neither the id, the locale nor an override name alone makes an item.
    type(form->LabeledEdit4, "0");
    type(form->LabeledEdit2, "ru");
    type(form->LabeledEdit3, "Svecha");
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Save: nothing is loaded or typed for an item")) << errors[0].toStdString();
    errors.clear();
    EXPECT_EQ(game.read("items/0.lot"), item);
    EXPECT_EQ(game.read("text/ru/overrides/items/0.txt"), name);
    EXPECT_EQ(QDir(game.path("items")).entryList(QDir::Files), QStringList{"0.lot"});

    // Loaded, it saves; so does a fresh editor whose fields the author typed.
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(game.read("items/0.lot"), item);
    TForm7 fresh;
    fresh.show();
    type(fresh.LabeledEdit4, "9");
    type(fresh.LabeledEdit1, "Typed");
    QTest::mouseClick(fresh.Button2, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(fileLines("items/9.lot").value(0), "Typed");
}

TEST_F(ItemEditor, LoadTakesTheTypedIdAndShowsTheIdTheFileGives)
{
    game.writeLines("items/3.lot", itemLines("Copied", 7));
    game.writeLines("text/ru/overrides/items/7.txt", {"Seven"});
    G().temploot.id = 5; // what a timer tick saw long ago
    type(form->LabeledEdit4, "3");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(form->LabeledEdit1->text(), "Copied");
    EXPECT_EQ(form->LabeledEdit4->text(), "7");
    EXPECT_EQ(form->LabeledEdit3->text(), "Seven") << "the override of the id in the file";
    EXPECT_EQ(G().temploot.count, 2);
    EXPECT_EQ(G().temploot.p, 5);

    // The list loads the entry clicked.
    game.writeLines("items/8.lot", itemLines("Eighth", 8, 6));
    G().itms[8].name = "Eighth";
    form->FormShow();
    ASSERT_EQ(form->ListBox1->count(), 1001);
    EXPECT_EQ(form->ListBox1->item(8)->text(), "8) Eighth");
    EXPECT_EQ(form->ListBox1->item(9)->text(), "9");
    QTest::mouseClick(form->ListBox1->viewport(), Qt::LeftButton, {},
                      form->ListBox1->visualItemRect(form->ListBox1->item(8)).center());
    EXPECT_EQ(form->LabeledEdit1->text(), "Eighth");
    EXPECT_EQ(form->LabeledEdit5->text(), "6");
}

TEST_F(ItemEditor, ItemWithoutOverrideEmptiesTheFieldAndSavesNone)
{
    game.writeLines("items/1.lot", itemLines("Dagger", 1));
    game.writeLines("text/ru/overrides/items/1.txt", {"Kinzhal"});
    game.writeLines("items/2.lot", itemLines("Rope", 2));
    type(form->LabeledEdit4, "1");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(form->LabeledEdit3->text(), "Kinzhal");

    type(form->LabeledEdit4, "2");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(form->LabeledEdit3->text(), "") << "the dagger's override is not the rope's";
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_TRUE(exists("items/2.lot"));
    EXPECT_FALSE(exists("text/ru/overrides/items/2.txt"));

    // An empty locale saves the item only.
    type(form->LabeledEdit3, "Verevka");
    form->LabeledEdit2->clear();
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_FALSE(exists("text/ru/overrides/items/2.txt"));
}

TEST_F(ItemEditor, LoadsWithoutAUsableLocale)
{
    game.writeLines("items/1.lot", itemLines("Dagger", 1));
    for (const char* locale : {"..", "ru/x"}) {
        SCOPED_TRACE(locale);
        type(form->LabeledEdit3, "left over");
        type(form->LabeledEdit2, QString::fromUtf8(locale));
        type(form->LabeledEdit4, "1");
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        EXPECT_EQ(form->LabeledEdit1->text(), "Dagger");
        EXPECT_EQ(form->LabeledEdit3->text(), "");
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(ItemEditor, BadInputStopsWithAMessageAndWritesNothing)
{
    game.writeLines("items/4.lot", itemLines("Old", 4));
    const QByteArray before = game.read("items/4.lot");
    struct Case {
        QLineEdit* TForm7::*field;
        QString text;
        QString named; // what the message names
    };
    const Case cases[] = {
        {&TForm7::LabeledEdit5, "abc", "Strength"},
        {&TForm7::LabeledEdit12, "1.5", "Armor"},
        {&TForm7::Edit3, "", "second crafting item"},
        {&TForm7::LabeledEdit4, "1001", "Id"},
        {&TForm7::LabeledEdit4, "-1", "Id"},
        {&TForm7::LabeledEdit4, "5000", "Id"},
        // Ranges the item file's reader checks, refused under the field typed in.
        {&TForm7::LabeledEdit13, "1001", "Card"},
        {&TForm7::LabeledEdit13, "5000", "Card"},
        {&TForm7::LabeledEdit13, "-2", "Card"},
        {&TForm7::Edit2, "9999", "first crafting item"},
        {&TForm7::Edit3, "-5", "second crafting item"},
        {&TForm7::LabeledEdit2, "../ru", "Locale"},
        {&TForm7::LabeledEdit2, "ru/overrides", "Locale"},
        // A language without its folder: not even the item file is written.
        {&TForm7::LabeledEdit2, "xx", "Locale"},
        // Longer than a line of the file gives back: it would not load as typed.
        {&TForm7::LabeledEdit1, QString(4097, u'n'), "Name"},
        {&TForm7::LabeledEdit3, QString(4097, u'o'), "Override Name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A sound item, then one bad field.
        type(form->LabeledEdit4, "4");
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        type(form->LabeledEdit3, "Staryj");
        ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
        type(form->LabeledEdit1, "New");
        type((*form).*c.field, c.text);
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(test::namesField(errors[0], c.named));
        if (c.text.isEmpty()) {
            EXPECT_TRUE(test::saysEmpty(errors[0]));
        }
        errors.clear();
        EXPECT_EQ(game.read("items/4.lot"), before);
        EXPECT_EQ(QDir(game.path("items")).entryList(QDir::Files), QStringList{"4.lot"});
        EXPECT_TRUE(QDir(game.path("text/ru/overrides/items")).isEmpty());
        form->LabeledEdit2->setText("ru");
    }

    // Load and Give Player refuse an id outside the item table too.
    for (const char* id : {"1001", "x", "-3"}) {
        type(form->LabeledEdit4, id);
        const loot kept = G().temploot;
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        EXPECT_EQ(errors.size(), 2) << id;
        EXPECT_EQ(G().temploot.name, kept.name);
        errors.clear();
    }
    // A missing item file leaves the record as it was.
    G().temploot.name = "kept";
    type(form->LabeledEdit4, "9");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(G().temploot.name, "kept");
}

TEST_F(ItemEditor, GivePlayerAddsOneOfTheTypedItem)
{
    G().itms[30].count = 2;
    type(form->LabeledEdit4, "30");
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    EXPECT_EQ(G().itms[30].count, 4);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ItemEditor, TimerTakesFieldsUpToTheFirstBadOne)
{
    G().temploot.lb_spd = 11;
    type(form->LabeledEdit1, "Shield");
    type(form->LabeledEdit4, "6");
    type(form->LabeledEdit5, "2");
    type(form->LabeledEdit6, "3");
    type(form->LabeledEdit7, "fast");
    type(form->LabeledEdit8, "8");
    form->Timer1Timer();
    EXPECT_TRUE(errors.isEmpty()) << "the timer stays silent";
    const loot& t = G().temploot;
    EXPECT_EQ(t.name, "Shield");
    EXPECT_EQ(t.id, 6);
    EXPECT_EQ(t.lb_int, 3);
    EXPECT_EQ(t.lb_spd, 11);
    EXPECT_EQ(t.lb_end, 0) << "fields after the bad one keep their values";

    // Hidden, it takes nothing.
    form->hide();
    type(form->LabeledEdit1, "Hidden");
    form->Timer1Timer();
    EXPECT_EQ(G().temploot.name, "Shield");
}

// The loot list loads as free text and saves only what a chest opens with:
// every line an item id, as the chest reads the file; otherwise the error
// names the line (counted from 0, as the chest's own message does) and the
// file stays as it was.
TEST_F(ItemEditor, LootListSavesOnlyAListAChestOpens)
{
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 1) << "no loot list yet";
    errors.clear();

    game.writeLines("items/lootlist.txt", {"3", "7", "12"});
    const QByteArray kept = game.read("items/lootlist.txt");
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    EXPECT_EQ(form->Memo1->toPlainText(), "3\n7\n12");
    struct Case {
        QString typed;
        QString refused; // the error's end, or empty: written as bytes
        QByteArray bytes;
    };
    const Case cases[] = {
        {"", "line 0: the loot list has no lines", {}},
        {"\n", "line 0: \"\" is not a whole number", {}},
        {"3\nnot a number\n\n", "line 1: \"not a number\" is not a whole number", {}},
        {"3\n\n7", "line 1: \"\" is not a whole number", {}},
        {"3\n7\n 5", "line 2: \" 5\" is not a whole number", {}},
        {"0\n1001", "line 1: item 1001 is outside 0..1000", {}},
        {"-1", "line 0: item -1 is outside 0..1000", {}},
        {"3\n7\n", {}, "3\r\n7\r\n"}, // a final break starts no line
        {"1000\n0\n+5\n007", {}, "1000\r\n0\r\n+5\r\n007\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        game.write("items/lootlist.txt", kept);
        form->Memo1->setPlainText(c.typed);
        QTest::mouseClick(form->Button5, Qt::LeftButton);
        if (c.refused.isEmpty()) {
            EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
            EXPECT_EQ(game.read("items/lootlist.txt"), c.bytes);
        } else {
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].contains("lootlist.txt, " + c.refused)) << errors[0].toStdString();
            EXPECT_EQ(game.read("items/lootlist.txt"), kept);
        }
        errors.clear();
    }
}

} // namespace
} // namespace mf
