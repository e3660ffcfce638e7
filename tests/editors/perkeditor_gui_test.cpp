// The perk editor: both modes' fields are saved as typed, "save" puts the perk
// into the live table only when it would load back, and the timer keeps the
// mode display even while the window is hidden.
#include "editors/perkeditor.h"
#include "editors/refusal.h"

#include "core/contentfiles.h"
#include "core/gamestate.h"
#include "platform/forms/guard.h"
#include "support/qstringprint.h"
#include "support/testgame.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <tuple>

namespace mf {
namespace {

// A perk file without its last two lines (species and card).
QStringList shortPerkLines(const QString& name)
{
    return {"True", name, "1", "2", "3", "4", "5", "6", "7", "8", "-1",
            "11", "12", "13", "14", "15", "16", "17", "18", "2"};
}

class PerkEditor : public test::GameTest {
protected:
    PerkEditor()
    {
        game.mkdir("perks");
        game.mkdir("text/en/overrides/perks");
        for (int i = 0; i <= 100; ++i)
            G().cpeids[i] = QStringLiteral("effect %1").arg(i);
        forms::setErrorBoxHook([this](const QString& m) { errors << m; });
        forms::setMessageHook([this](const QString& m) { errors << m; });
        form = std::make_unique<TForm11>();
        form->Timer1->stop(); // the tests call the timer themselves
        form->show();
    }
    ~PerkEditor() override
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
    QList<QLineEdit*> values() const
    {
        return {form->Edit4, form->Edit5, form->Edit6, form->Edit7,
                form->Edit8, form->Edit9, form->Edit10, form->Edit11};
    }

    std::unique_ptr<TForm11> form;
    QStringList errors;
};

TEST_F(PerkEditor, BothModesAreSavedAsTypedAndLoadBack)
{
    EXPECT_EQ(G().pemode, 1);
    EXPECT_EQ(form->ComboBox1->count(), 101);
    EXPECT_EQ(form->ListBox1->item(5)->text(), "--none--");

    // Nothing waits for the timer: each mode switch and the save take what
    // was just typed.
    type(form->Edit1, "5");
    type(form->Edit2, "Brawler");
    const QStringList bonuses = {"1", "2", "3", "4", "5", "6", "7", "8"};
    for (int i = 0; i < 8; ++i)
        type(values()[i], bonuses[i]);
    type(form->Edit14, "40");
    form->ComboBox1->setCurrentIndex(3);
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    EXPECT_EQ(G().pemode, 2);
    const QStringList reqs = {"-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8"};
    for (int i = 0; i < 8; ++i)
        type(values()[i], reqs[i]);
    type(form->Edit12, "9");
    type(form->Edit13, "2");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

    const perk& p = G().bperks[5];
    EXPECT_TRUE(p.enabled);
    EXPECT_EQ(p.name, "Brawler");
    EXPECT_EQ(p.addst, 1);
    EXPECT_EQ(p.addar, 8);
    EXPECT_EQ(p.addcard, 40);
    EXPECT_EQ(p.recst, -1);
    EXPECT_EQ(p.recar, -8);
    EXPECT_EQ(p.recperk, 9);
    EXPECT_EQ(p.recrace, 2);
    EXPECT_EQ(p.addcoded, 3);
    EXPECT_EQ(form->ListBox1->item(5)->text(), "Brawler") << "the list shows it at once";
    // The file: its agility, swords, bows, armour and magic order.
    EXPECT_EQ(fileLines("perks/p_5.prk"),
              (QStringList{"-1", "Brawler", "-1", "-2", "-3", "-4", "-5", "-6", "-8", "-7", "9", "1", "2", "3",
                           "4", "5", "6", "8", "7", "3", "2", "40"}));

    // Scramble, then load it back in both modes.
    G().tempperk = perk{};
    for (QLineEdit* e : values())
        type(e, "0");
    type(form->Edit2, "x");
    form->ListBox1->setCurrentRow(0);
    QTest::mouseClick(form->ListBox1->viewport(), Qt::LeftButton, {},
                      form->ListBox1->visualItemRect(form->ListBox1->item(5)).center());
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(form->Edit1->text(), "5");
    EXPECT_EQ(form->Edit2->text(), "Brawler");
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(values()[i]->text(), reqs[i]);
    EXPECT_EQ(form->Edit12->text(), "9");
    EXPECT_EQ(form->Edit13->text(), "2");
    EXPECT_EQ(form->ComboBox1->currentIndex(), 3);
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(values()[i]->text(), bonuses[i]);
    EXPECT_EQ(form->Edit14->text(), "40");
}

TEST_F(PerkEditor, SaveEnablesThePerkWhateverItsFileSaid)
{
    QStringList lines = shortPerkLines("Sleeper");
    lines[0] = "False";
    game.writeLines("perks/p_5.prk", lines);
    type(form->Edit1, "5");
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_EQ(form->Edit14->text(), "-1") << "a missing card line";
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    EXPECT_EQ(form->Edit13->text(), "-1") << "a missing species line";
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_TRUE(G().bperks[5].enabled);
    EXPECT_EQ(fileLines("perks/p_5.prk")[0], "-1");
    EXPECT_EQ(form->ListBox1->item(5)->text(), "Sleeper");
}

// The live table keeps the game's language after a save, as start-up filled
// it: the perk takes its override in that language, and the file keeps the
// perk's own name.
TEST_F(PerkEditor, SaveKeepsTheGamesLanguageInTheTable)
{
    G().lang = QStringLiteral("ru");
    QStringList lines = shortPerkLines("Keen Eye");
    lines[0] = "-1"; // as the game writes it
    lines << "1" << "42";
    game.writeLines("perks/p_0.prk", lines);
    const QByteArray file = game.read("perks/p_0.prk");
    struct Case {
        const char* what;
        QStringList overrides; // language, name, ...
        QString typed;         // the name typed after the load, if any
        QString shown;         // in the table and the list
    };
    const Case cases[] = {
        {"override in the game's language", {"ru", "Зоркий глаз", "en", "Sharp Eye"}, {}, "Зоркий глаз"},
        {"only another language's override", {"en", "Sharp Eye"}, {}, "Keen Eye"},
        {"no override", {}, {}, "Keen Eye"},
        {"a name typed, override in the game's language", {"ru", "Зоркий глаз"}, "Eagle Eye", "Зоркий глаз"},
        {"a name typed, no override", {}, "Eagle Eye", "Eagle Eye"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* lang : {"ru", "en"})
            QFile::remove(game.path(QStringLiteral("text/%1/overrides/perks/0.txt").arg(lang)));
        for (int i = 0; i + 1 < c.overrides.size(); i += 2)
            game.writeLines(QStringLiteral("text/%1/overrides/perks/0.txt").arg(c.overrides[i]), {c.overrides[i + 1]});
        game.write("perks/p_0.prk", file);
        type(form->Edit1, "0");
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        if (!c.typed.isEmpty())
            type(form->Edit2, c.typed);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
        EXPECT_EQ(G().bperks[0].name, c.shown);
        EXPECT_EQ(form->ListBox1->item(0)->text(), c.shown);
        EXPECT_EQ(form->Edit2->text(), c.typed.isEmpty() ? QString("Keen Eye") : c.typed) << "the perk's own name";
        if (c.typed.isEmpty())
            EXPECT_EQ(game.read("perks/p_0.prk"), file);
        else
            EXPECT_EQ(fileLines("perks/p_0.prk").value(1), c.typed);
    }
}

TEST_F(PerkEditor, BadInputChangesNeitherTableNorFile)
{
    game.writeLines("perks/p_7.prk", shortPerkLines("Seventh"));
    const QByteArray before = game.read("perks/p_7.prk");
    struct Case {
        QLineEdit* TForm11::*field;
        QString text;
        QString named;
    };
    const Case cases[] = {
        // Longer than a line of the file gives back: it would not load as typed.
        {&TForm11::Edit2, QString(4097, u'p'), "name"},
        {&TForm11::Edit1, "101", "id"},     {&TForm11::Edit1, "seven", "id"},
        {&TForm11::Edit1, "", "id"},        {&TForm11::Edit6, "abc", "int"},
        {&TForm11::Edit14, "1001", "card"}, {&TForm11::Edit14, "-2", "card"},
        {&TForm11::Edit14, "5000", "card"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        type(form->Edit1, "7");
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
        type(form->Edit2, "Changed");
        type((*form).*c.field, c.text);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(test::namesField(errors[0], c.named));
        if (c.text.isEmpty()) {
            EXPECT_TRUE(test::saysEmpty(errors[0]));
        }
        errors.clear();
        EXPECT_FALSE(G().bperks[7].enabled);
        EXPECT_TRUE(G().bperks[7].name.isEmpty());
        EXPECT_EQ(game.read("perks/p_7.prk"), before);
        EXPECT_EQ(QDir(game.path("perks")).entryList(QDir::Files), QStringList{"p_7.prk"});
    }

    // A required perk outside the table, in requirements mode.
    type(form->Edit1, "7");
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    type(form->Edit12, "101");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], "perk: 101 is outside -1 or 0..100");
    errors.clear();
    EXPECT_FALSE(G().bperks[7].enabled);

    // A mode switch with a bad field stops too: mode and record stay.
    type(form->Edit5, "1,5");
    G().tempperk.recagi = 4;
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(G().pemode, 2);
    EXPECT_EQ(G().tempperk.recagi, 4);
    errors.clear();

    // Load with an id outside the table or without a file.
    for (const char* id : {"101", "-1", "8"}) {
        type(form->Edit1, id);
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        EXPECT_EQ(errors.size(), 1) << id;
        errors.clear();
    }
}

TEST_F(PerkEditor, OverrideGoesToTheTypedLanguage)
{
    type(form->Edit1, "12");
    type(form->Edit2, "Ironhide");
    QTest::mouseClick(form->Button5, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(fileLines("text/en/overrides/perks/12.txt"), QStringList{"Ironhide"});

    const QString tooLong(4097, u'p');
    const std::tuple<QString, QString, QString> bad[] = {
        {"..", "12", "Other"}, {"en/x", "12", "Other"}, {"", "12", "Other"}, {"en", "101", "Other"},
        {"en", "a", "Other"},  {"en", "12", tooLong},
    };
    for (const auto& [locale, id, name] : bad) {
        type(form->Edit3, locale);
        type(form->Edit1, id);
        type(form->Edit2, name);
        QTest::mouseClick(form->Button5, Qt::LeftButton);
        ASSERT_EQ(errors.size(), 1) << locale.toStdString() << " " << id.toStdString();
        if (locale.isEmpty()) {
            EXPECT_TRUE(test::saysEmpty(errors[0]));
        }
        errors.clear();
    }
    EXPECT_EQ(fileLines("text/en/overrides/perks/12.txt"), QStringList{"Ironhide"});
    EXPECT_EQ(QDir(game.path("text/en/overrides/perks")).entryList(QDir::Files), QStringList{"12.txt"});
}

// A fresh editor's starting fields are no perk: "save" and "add override"
// before a load or a typed field change neither perk 0 in the live table nor
// its files.
TEST_F(PerkEditor, AFreshEditorHoldsNoPerkToSave)
{
    QStringList lines = shortPerkLines("Keen");
    lines[0] = "-1";
    lines << "1" << "42";
    game.writeLines("perks/p_0.prk", lines);
    game.writeLines("text/en/overrides/perks/0.txt", {"Scharf"});
    const QByteArray file = game.read("perks/p_0.prk"), name = game.read("text/en/overrides/perks/0.txt");
    G().bperks[0] = LoadPerk(0, game.path("perks/p_0.prk"));
    // Neither the id nor the language alone makes a perk.
    type(form->Edit1, "0");
    type(form->Edit3, "en");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QTest::mouseClick(form->Button5, Qt::LeftButton);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].contains("nothing is loaded or typed for a perk")) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].contains("nothing is loaded or typed for a perk")) << errors[1].toStdString();
    errors.clear();
    EXPECT_EQ(G().bperks[0].name, "Keen");
    EXPECT_EQ(G().bperks[0].addcard, 42);
    EXPECT_EQ(game.read("perks/p_0.prk"), file);
    EXPECT_EQ(game.read("text/en/overrides/perks/0.txt"), name);

    // Loaded, it saves; so does a fresh editor whose fields the author typed.
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(game.read("perks/p_0.prk"), file);
    TForm11 fresh;
    fresh.show();
    type(fresh.Edit1, "9");
    type(fresh.Edit2, "Typed");
    QTest::mouseClick(fresh.Button1, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(G().bperks[9].name, "Typed");
    EXPECT_EQ(fileLines("perks/p_9.prk").value(1), "Typed");
}

// Shown again, the editor is in bonus mode and its fields show the working
// perk's bonuses and coded effect, so a save right away writes the perk as
// it was.
TEST_F(PerkEditor, ShownAgainItShowsTheWorkingPerkInBonusMode)
{
    // Shown the first time, the form keeps its own starting values.
    EXPECT_EQ(form->Edit2->text(), "perk name");
    EXPECT_EQ(form->Edit14->text(), "-1");
    QStringList lines = shortPerkLines("Keen");
    lines[0] = "-1"; // as the game writes it
    lines << "1" << "42";
    game.writeLines("perks/p_4.prk", lines);
    const QByteArray file = game.read("perks/p_4.prk");
    type(form->Edit1, "4");
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QTest::mouseClick(form->Button4, Qt::LeftButton); // requirements shown
    ASSERT_EQ(form->Edit4->text(), "1");
    form->hide();
    form->show();
    EXPECT_EQ(G().pemode, 1);
    EXPECT_TRUE(form->Button3->font().bold());
    QStringList shown;
    for (QLineEdit* e : values())
        shown << e->text();
    EXPECT_EQ(shown, (QStringList{"11", "12", "13", "14", "15", "16", "18", "17"}));
    EXPECT_EQ(form->Edit14->text(), "42");
    EXPECT_EQ(form->ComboBox1->currentIndex(), 2);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(game.read("perks/p_4.prk"), file);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(PerkEditor, TimerShowsTheModeEvenWhileHiddenAndStaysSilent)
{
    form->hide();
    G().pemode = 2;
    type(form->Edit4, "bad");
    form->Timer1Timer();
    EXPECT_TRUE(form->Button4->font().bold());
    EXPECT_TRUE(form->Button3->font().italic());
    EXPECT_TRUE(form->Edit14->isHidden());
    EXPECT_TRUE(form->Label15->isHidden());
    for (QWidget* w : {(QWidget*)form->Edit12, (QWidget*)form->Label3, (QWidget*)form->Edit13,
                       (QWidget*)form->Label13, (QWidget*)form->Label14})
        EXPECT_FALSE(w->isHidden());

    G().pemode = 1;
    form->Timer1Timer();
    EXPECT_TRUE(form->Button3->font().bold());
    EXPECT_FALSE(form->Button3->font().italic());
    EXPECT_TRUE(form->Button4->font().italic());
    EXPECT_FALSE(form->Edit14->isHidden());
    EXPECT_TRUE(form->Edit12->isHidden());
    EXPECT_TRUE(errors.isEmpty());

    // Shown, it copies the fields up to the first bad one.
    form->show();
    G().pemode = 1;
    G().tempperk.addagi = 9;
    type(form->Edit2, "Quick");
    type(form->Edit4, "3");
    type(form->Edit5, "x");
    type(form->Edit6, "6");
    form->Timer1Timer();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(G().tempperk.name, "Quick");
    EXPECT_EQ(G().tempperk.addst, 3);
    EXPECT_EQ(G().tempperk.addagi, 9);
    EXPECT_EQ(G().tempperk.addin, 0);
}

} // namespace
} // namespace mf
