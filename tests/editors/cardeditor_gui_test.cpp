// The card editor driven like a user would: the card list and effect names it
// opens with, typing and saving, loading back, the name override, the string
// table of its language, and the three faces written as PNG pictures. Bad
// input gets a message and changes nothing.
#include "editors/cardeditor.h"
#include "editors/refusal.h"

#include "core/config.h"
#include "core/contentfiles.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/paths.h"
#include "editors/editordialogs.h"
#include "platform/forms/guard.h"
#include "support/testgame.h"
#include "ui/cardface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace mf {
namespace {

// An uncompressed 32-bit TGA of one colour, first row at the top.
QByteArray tga(int w, int h, QColor c)
{
    QByteArray b(18, '\0');
    b[2] = 2;
    b[12] = char(w & 0xff);
    b[13] = char(w >> 8);
    b[14] = char(h & 0xff);
    b[15] = char(h >> 8);
    b[16] = 32;
    b[17] = 0x28;
    const char px[4] = {char(c.blue()), char(c.green()), char(c.red()), char(255)};
    for (int i = 0; i < w * h; ++i)
        b.append(px, 4);
    return b;
}

card sample(const QString& name, int mc)
{
    card c;
    c.name = name;
    c.mc = mc;
    c.mindam = 2;
    c.dmgph = 4;
    c.consumes = -1;
    return c;
}

class CardEditor : public test::GameTest {
protected:
    CardEditor()
    {
        GameState& g = G();
        for (int i = 0; i <= 400; ++i)
            g.strarr[i] = QStringLiteral("S%1").arg(i);
        g.lang = g.celang = QStringLiteral("en");
        g.qs = QStringLiteral("lq");
        // Backgrounds not of the preview's size, so "the background's size" shows.
        for (int s = 0; s < 4; ++s)
            game.write(QStringLiteral("textures/cards/b%1.jpg").arg(s), test::jpegOf(150, 230, QColor(20, 20, 60)));
        game.write("textures/cards/noimg.jpg", test::jpegOf(40, 30, QColor(128, 128, 128)));
        game.write("textures/lq/effect_1.tga", tga(8, 8, QColor(255, 0, 255)));
        game.mkdir("textures/cards/en");
        game.mkdir("text/en/overrides/spells");
        // The editor's own labels, unlike the game's.
        QStringList labels;
        for (int i = 0; i <= 200; ++i)
            labels << QStringLiteral("L%1").arg(i);
        game.writeLines("text/en/strings.txt", {labels.join('@')});
        game.mkdir("cards");
        for (int n = 0; n < 5; ++n)
            writeCard(n, sample(QStringLiteral("Card%1").arg(n), n));
        forms::setErrorBoxHook([this](const QString& m) { errors << m; });
        forms::setMessageHook([this](const QString& m) { messages << m; });
        dlg = std::make_unique<TForm3>();
    }
    ~CardEditor() override
    {
        dlg.reset();
        resetEditorDialogs();
        forms::setErrorBoxHook({});
        forms::setMessageHook({});
    }

    void writeCard(int n, const card& c) const { SaveCard(c, gamePath(QStringLiteral("cards/%1.crd").arg(n))); }
    QStringList cardLines(int n) const
    {
        return QString::fromUtf8(game.read(QStringLiteral("cards/%1.crd").arg(n))).split(QStringLiteral("\r\n"));
    }
    void type(QLineEdit* e, const QString& text)
    {
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // Every file of the game folder with its bytes.
    std::map<QString, QByteArray> files() const
    {
        std::map<QString, QByteArray> m;
        QDirIterator it(game.root(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            m[p] = game.read(QDir(game.root()).relativeFilePath(p));
        }
        return m;
    }
    QStringList faces(const QString& lang = QStringLiteral("en")) const
    {
        return QDir(game.path("textures/cards/" + lang)).entryList(QDir::Files, QDir::Name);
    }

    std::unique_ptr<TForm3> dlg;
    QStringList errors, messages;
};

TEST_F(CardEditor, OpensWithTheCardsUpToTheFirstGapAndTheEffectNames)
{
    // 5 is missing, 6 is not listed; 1 has an override in the game language;
    // 2 does not read and keeps the name read before the failure.
    writeCard(6, sample("Six", 0));
    game.writeLines("text/en/overrides/spells/1.txt", {"Local one"});
    QStringList broken = cardLines(2);
    broken[3] = "x";
    game.writeLines("cards/2.crd", broken.mid(0, 19));
    G().celang = "ru";

    dlg->show();
    EXPECT_EQ(dlg->windowTitle(), "Card editor");
    EXPECT_EQ(dlg->size(), QSize(463, 361));
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_EQ(dlg->ComboBox2->count(), 5);
    EXPECT_EQ(dlg->ComboBox2->itemText(0), "Card0");
    EXPECT_EQ(dlg->ComboBox2->itemText(1), "Local one");
    EXPECT_EQ(dlg->ComboBox2->itemText(2), "Card2");
    EXPECT_EQ(dlg->ComboBox2->itemText(4), "Card4");

    ASSERT_EQ(dlg->ComboBox3->count(), 23);
    EXPECT_EQ(dlg->ComboBox3->itemText(0), "--none--");
    EXPECT_EQ(dlg->ComboBox3->itemText(1), "S53");
    EXPECT_EQ(dlg->ComboBox3->itemText(22), "S332");
    EXPECT_EQ(dlg->Edit2->text(), "ru");
    EXPECT_TRUE(errors.isEmpty() && messages.isEmpty());

    // Refr. lists what has appeared since.
    writeCard(5, sample("Five", 0));
    click(dlg->Button6);
    EXPECT_EQ(dlg->ComboBox2->count(), 7);
    EXPECT_EQ(dlg->ComboBox2->itemText(6), "Six");

    dlg->grab().save(test::shotPath("cardeditor_gui_test_window.png"));
}

// A fresh editor names no card and saves none: its empty fields never
// overwrite card 0. The list follows the card loaded.
TEST_F(CardEditor, AFreshEditorHoldsNoCardToSave)
{
    dlg->show();
    EXPECT_EQ(dlg->ComboBox2->currentIndex(), -1);
    EXPECT_EQ(dlg->ComboBox2->currentText(), "Edit");
    const auto before = files();
    click(dlg->Button2);
    click(dlg->Button4);
    click(dlg->Button10); // orr: its empty name blanks no card's
    EXPECT_EQ(files(), before);
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors[0].startsWith("save: nothing is loaded or typed for a card")) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].startsWith("Save: nothing is loaded or typed for a card")) << errors[1].toStdString();
    EXPECT_TRUE(errors[2].startsWith("Name: empty")) << errors[2].toStdString();
    errors.clear();

    type(dlg->Edit1, "3");
    click(dlg->Button1);
    EXPECT_EQ(dlg->ComboBox2->currentText(), "Card3");
    click(dlg->Button6); // Refr.
    EXPECT_EQ(dlg->ComboBox2->currentIndex(), 3);
    EXPECT_EQ(dlg->ComboBox2->currentText(), "Card3");

    // A card the author types is a card to save.
    TForm3 fresh;
    fresh.show();
    type(fresh.Edit1, "7");
    type(fresh.LabeledEdit9, "Typed");
    click(fresh.Button2);
    EXPECT_EQ(cardLines(7)[0], "Typed");
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

// The faces' labels come with the window: faces saved before "ok" are those
// saved after it, never ": 2-4" for "Damage: 2-4". A language whose labels
// do not load gets no face at all.
TEST_F(CardEditor, FacesSavedBeforeOkCarryTheirLabels)
{
    QStringList russian;
    for (int i = 0; i <= 200; ++i)
        russian << QString::fromUtf8("Урон%1").arg(i);
    game.writeLines("text/ru/strings.txt", {russian.join('@')});
    game.mkdir("textures/cards/ru");
    for (const char* lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        G().celang = QString::fromLatin1(lang);
        const QString face = QStringLiteral("textures/cards/%1/1_0.png").arg(lang);
        TForm3 ed;
        ed.show();
        type(ed.Edit1, "1");
        click(ed.Button1);
        click(ed.Button4);
        ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
        const QByteArray beforeOk = game.read(face);
        G().temparr.fill(QString());
        click(ed.Button3);
        const QImage unlabelled = ed.preview();
        click(ed.Button9); // ok, the same language
        click(ed.Button4);
        EXPECT_EQ(game.read(face), beforeOk);
        EXPECT_NE(QImage(game.path(face)).convertToFormat(QImage::Format_RGB32),
                  unlabelled.convertToFormat(QImage::Format_RGB32));
    }

    game.mkdir("textures/cards/fr");
    G().celang = "fr";
    TForm3 french;
    french.show();
    type(french.Edit1, "1");
    click(french.Button1);
    const auto before = files();
    click(french.Button4);
    click(french.Button5);
    EXPECT_EQ(files(), before);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].contains("text/fr/strings.txt")) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].startsWith("All:")) << errors[1].toStdString();
}

TEST_F(CardEditor, EffectListAndEffectNumberFollowEachOther)
{
    dlg->show();
    dlg->ComboBox3->setCurrentIndex(0);
    emit dlg->ComboBox3->activated(0);
    EXPECT_EQ(dlg->LabeledEdit7->text(), "0");
    emit dlg->ComboBox3->activated(5);
    EXPECT_EQ(dlg->LabeledEdit7->text(), "5");
    EXPECT_EQ(dlg->ComboBox3->currentText(), "S57");

    type(dlg->LabeledEdit7, "23");
    EXPECT_EQ(dlg->ComboBox3->currentText(), "--none--");
    type(dlg->LabeledEdit7, "9");
    EXPECT_EQ(dlg->ComboBox3->currentText(), "S170");
    type(dlg->LabeledEdit7, "9x"); // not a number: the name stays
    EXPECT_EQ(dlg->ComboBox3->currentText(), "S170");
}

TEST_F(CardEditor, TimerCopiesTheControlsUpToTheFirstBadField)
{
    dlg->show();
    G().tempcard = card{};
    type(dlg->LabeledEdit9, "Zap");
    type(dlg->LabeledEdit1, "7");
    type(dlg->LabeledEdit2, "?"); // hpc
    type(dlg->LabeledEdit3, "9"); // dmgph, after the bad field
    dlg->Timer1Timer();
    const card& c = G().tempcard;
    EXPECT_EQ(c.name, "Zap");
    EXPECT_EQ(c.mc, 7);
    EXPECT_EQ(c.hpc, 0);
    EXPECT_EQ(c.dmgph, 0);
    EXPECT_TRUE(messages.isEmpty() && errors.isEmpty()) << "the timer says nothing";

    type(dlg->LabeledEdit2, "1");
    dlg->Timer1Timer();
    EXPECT_EQ(c.hpc, 1);
    EXPECT_EQ(c.dmgph, 9);

    // Hidden, it leaves the record alone.
    dlg->hide();
    type(dlg->LabeledEdit1, "8");
    dlg->Timer1Timer();
    EXPECT_EQ(c.mc, 7);
}

// Every control typed, saved at once (no timer tick between) and read back
// into the same fields after another card was loaded.
TEST_F(CardEditor, TypedCardIsSavedAndLoadsBackIntoTheSameFields)
{
    dlg->show();
    G().tempcard = card{};
    struct Field {
        QLineEdit* edit;
        QString typed;
        int line; // of the card file
    };
    const std::vector<Field> fields = {
        {dlg->LabeledEdit9, "Frost Lance", 0}, {dlg->LabeledEdit1, "6", 2},   {dlg->LabeledEdit2, "2", 3},
        {dlg->LabeledEdit3, "11", 4},          {dlg->LabeledEdit4, "15", 5},  {dlg->LabeledEdit5, "3", 6},
        {dlg->LabeledEdit6, "4", 7},           {dlg->LabeledEdit7, "21", 8},  {dlg->LabeledEdit8, "2", 9},
        {dlg->LabeledEdit10, "3", 11},         {dlg->LabeledEdit11, "-20", 12}, {dlg->LabeledEdit12, "5", 15},
        {dlg->Edit3, "17", 17},                {dlg->Edit4, "7", 18},
    };
    type(dlg->Edit1, "8");
    for (const Field& f : fields)
        type(f.edit, f.typed);
    dlg->ComboBox1->setCurrentIndex(2);
    dlg->ComboBox4->setCurrentIndex(1);
    QTest::mouseClick(dlg->CheckBox1, Qt::LeftButton);
    click(dlg->Button2);
    ASSERT_TRUE(errors.isEmpty() && messages.isEmpty()) << (errors + messages).join("\n").toStdString();

    const QStringList lines = cardLines(8);
    for (const Field& f : fields)
        EXPECT_EQ(lines[f.line], f.typed) << "line " << f.line;
    EXPECT_EQ(lines[10], "2");  // governing skill: magic
    EXPECT_EQ(lines[13], "-1"); // accumulating
    EXPECT_EQ(lines[14], "0");  // monster only
    EXPECT_EQ(lines[16], "1");  // on the target

    // Another card over the fields, then this one again.
    type(dlg->Edit1, "1");
    click(dlg->Button1);
    EXPECT_EQ(dlg->LabeledEdit9->text(), "Card1");
    EXPECT_FALSE(dlg->CheckBox1->isChecked());
    type(dlg->Edit1, "8");
    click(dlg->Button1);
    for (const Field& f : fields)
        EXPECT_EQ(f.edit->text(), f.typed) << f.edit->objectName().toStdString();
    EXPECT_EQ(dlg->ComboBox1->currentIndex(), 2);
    EXPECT_EQ(dlg->ComboBox4->currentIndex(), 1);
    EXPECT_TRUE(dlg->CheckBox1->isChecked());
    EXPECT_FALSE(dlg->CheckBox2->isChecked());
    EXPECT_EQ(dlg->ComboBox3->currentText(), "S281") << "the effect list follows the loaded number";
    EXPECT_EQ(G().tempcard.name, "Frost Lance");
    EXPECT_TRUE(errors.isEmpty() && messages.isEmpty());
}

// Save and the faces take what the fields say at the click, not at the last
// timer tick; a field that does not read stops them with a message.
TEST_F(CardEditor, SaveAndFacesTakeTheFieldsAtTheClick)
{
    dlg->show();
    type(dlg->Edit1, "3");
    click(dlg->Button1);
    type(dlg->LabeledEdit1, "12");
    click(dlg->Button2);
    EXPECT_EQ(cardLines(3)[2], "12");
    EXPECT_EQ(G().tempcard.mc, 12);

    // A bad field: nothing written, the record as it was, the field named.
    const auto before = files();
    type(dlg->LabeledEdit5, "1");
    type(dlg->LabeledEdit6, "lots");
    click(dlg->Button2);
    click(dlg->Button4);
    EXPECT_EQ(files(), before);
    EXPECT_EQ(G().tempcard.addhp, 0) << "all or nothing";
    ASSERT_EQ(errors.size(), 2) << "a field check is a failure: the error box";
    EXPECT_TRUE(errors[0].startsWith("addmp:")) << errors[0].toStdString();
    EXPECT_TRUE(messages.isEmpty());
    errors.clear();

    // The preview takes the fields at the click too.
    type(dlg->LabeledEdit6, "0");
    type(dlg->LabeledEdit1, "0");
    click(dlg->Button3);
    EXPECT_EQ(G().tempcard.mc, 0);
}

TEST_F(CardEditor, BadInputGetsAMessageAndChangesNothing)
{
    game.writeLines("text/en/strings.txt", {"a@b@c"});
    dlg->show();
    type(dlg->Edit1, "2");
    click(dlg->Button1);
    struct Case {
        const char* what;
        QLineEdit* edit;
        QString typed;
        QPushButton* button;
        const char* named; // the message starts with it
    };
    const std::vector<Case> cases = {
        {"mc not a number, save", dlg->LabeledEdit1, "abc", dlg->Button2, "mc"},
        {"minimum damage a fraction, save", dlg->Edit4, "5.5", dlg->Button2, "dmg (minimum)"},
        {"consumes empty, faces", dlg->Edit3, "", dlg->Button4, "consumes"},
        {"bonus with a sign after, preview", dlg->LabeledEdit11, "5%", dlg->Button3, "bonus amount (%)"},
        {"id past the table, load", dlg->Edit1, "1001", dlg->Button1, "card id"},
        {"id past the table, save", dlg->Edit1, "1001", dlg->Button2, "card id"},
        {"negative id, override", dlg->Edit1, "-1", dlg->Button10, "card id"},
        {"id a path, save", dlg->Edit1, "../0", dlg->Button2, "card id"},
        {"id not a number, faces", dlg->Edit1, "x", dlg->Button4, "card id"},
        {"language a path, ok", dlg->Edit2, "../en", dlg->Button9, "loc"},
        {"language empty, ok", dlg->Edit2, "", dlg->Button9, "loc"},
        {"language two folders, ok", dlg->Edit2, "en/overrides", dlg->Button9, "loc"},
        {"name empty, override", dlg->LabeledEdit9, "", dlg->Button10, "Name"},
        // Longer than a line of the file gives back: it would not load as typed.
        {"name too long, save", dlg->LabeledEdit9, QString(4097, u'x'), dlg->Button2, "Name"},
        {"name too long, override", dlg->LabeledEdit9, QString(4097, u'x'), dlg->Button10, "Name"},
        // Ranges the card file's reader checks, refused under the field typed in.
        {"effect far past the table, save", dlg->LabeledEdit7, "5000", dlg->Button2, "add effect"},
        {"effect negative, save", dlg->LabeledEdit7, "-1", dlg->Button2, "add effect"},
        {"consumed item far past the table, save", dlg->Edit3, "5000", dlg->Button2, "consumes"},
        {"consumed item below none, save", dlg->Edit3, "-2", dlg->Button2, "consumes"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const QString kept = k.edit->text();
        const auto before = files();
        const card tc = G().tempcard;
        const auto table = G().temparr;
        errors.clear();
        type(k.edit, k.typed);
        click(k.button);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(test::namesField(errors[0], k.named));
        if (k.typed.isEmpty()) {
            EXPECT_TRUE(test::saysEmpty(errors[0]));
        }
        EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
        EXPECT_EQ(files(), before);
        EXPECT_EQ(G().temparr, table);
        EXPECT_EQ(G().celang, "en");
        EXPECT_EQ(G().tempcard.name, tc.name);
        EXPECT_EQ(G().tempcard.mc, tc.mc);
        type(k.edit, kept);
    }
}

// What the card reader would refuse is refused at the save: the box names
// the field and its range.
TEST_F(CardEditor, SaveRefusesWhatTheReaderWouldRefuse)
{
    dlg->show();
    type(dlg->Edit1, "2");
    click(dlg->Button1);
    const auto before = files();
    for (const auto& [edit, typed] : {std::pair{dlg->LabeledEdit7, "101"}, std::pair{dlg->Edit3, "1001"}}) {
        type(edit, typed);
        click(dlg->Button2);
        type(edit, edit == dlg->Edit3 ? "-1" : "0");
    }
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(errors[0], "add effect: 101 is outside 0..100");
    EXPECT_EQ(errors[1], "consumes: 1001 is outside -1 or 0..1000");
    EXPECT_EQ(files(), before);
}

TEST_F(CardEditor, LoadOfAMissingOrBrokenFileKeepsRecordAndFields)
{
    game.writeLines("cards/4.crd", {"Broken", "0", "zz"});
    dlg->show();
    type(dlg->Edit1, "1");
    click(dlg->Button1);
    for (const char* id : {"7", "4"}) {
        type(dlg->Edit1, id);
        click(dlg->Button1);
        EXPECT_EQ(dlg->LabeledEdit9->text(), "Card1");
        EXPECT_EQ(G().tempcard.name, "Card1");
    }
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[1].contains("4.crd")) << errors[1].toStdString();
}

TEST_F(CardEditor, OkLoadsTheLanguageAndOrrWritesTheOverrideThere)
{
    QStringList entries;
    for (int i = 0; i <= 200; ++i)
        entries << QStringLiteral("r%1").arg(i);
    game.writeLines("text/ru/strings.txt", {entries.join('@')});
    game.mkdir("text/ru/overrides/spells");
    dlg->show();
    type(dlg->Edit1, "3");
    click(dlg->Button1);
    click(dlg->Button3);
    const QImage english = dlg->preview();
    type(dlg->Edit2, "ru");
    click(dlg->Button9);
    EXPECT_EQ(G().celang, "ru");
    EXPECT_EQ(G().temparr[2], "r2");
    EXPECT_EQ(G().strarr[2], "S2") << "the game's own table stays";
    // The faces take their labels from the editor's table, not the game's.
    click(dlg->Button3);
    EXPECT_NE(dlg->preview(), english);
    const QImage russian = dlg->preview();
    for (int i = 0; i <= 400; ++i)
        G().temparr[i] = G().strarr[i];
    click(dlg->Button3);
    EXPECT_NE(dlg->preview(), russian);
    fillstrarr("ru", G().temparr);

    // A language without its table: the error box, nothing changes.
    type(dlg->Edit2, "de");
    click(dlg->Button9);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(G().celang, "ru");
    EXPECT_EQ(G().temparr[2], "r2");

    type(dlg->Edit1, "3");
    dlg->LabeledEdit9->setText(QString::fromUtf8("Искра")); // QTest types ASCII only
    click(dlg->Button10);
    EXPECT_EQ(LoadCard(gamePath("cards/3.crd"), "ru").name, QString::fromUtf8("Искра"));
    EXPECT_EQ(LoadCard(gamePath("cards/3.crd"), "en").name, "Card3");
    // Loading now gives the override of the editor's language.
    type(dlg->Edit1, "3");
    click(dlg->Button1);
    EXPECT_EQ(dlg->LabeledEdit9->text(), QString::fromUtf8("Искра"));
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(CardEditor, SaveWritesThreeFacesAtTheBackgroundsSize)
{
    dlg->show();
    type(dlg->Edit1, "1");
    click(dlg->Button1);
    click(dlg->Button4);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(faces(), QStringList({"1_0.png", "1_1.png", "1_2.png"}));
    QImage v[3];
    for (int k = 0; k < 3; ++k) {
        v[k] = QImage(game.path(QStringLiteral("textures/cards/en/1_%1.png").arg(k)));
        EXPECT_EQ(v[k].size(), QSize(150, 230));
    }
    // The preview ends on variant 0.
    EXPECT_EQ(dlg->preview().convertToFormat(QImage::Format_RGB32), v[0].convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(v[0], v[2]);

    // Make card image shows the faces and writes nothing.
    const auto before = files();
    type(dlg->Edit1, "2");
    click(dlg->Button1);
    click(dlg->Button3);
    EXPECT_EQ(files(), before);
    EXPECT_FALSE(dlg->Image1->pixmap().isNull());
}

// Variants go 2, 1, 0: a face that cannot be written stops the rest, the
// ones before it stay.
TEST_F(CardEditor, FacesAreWrittenLimeYellowWhiteAndStopAtAFailure)
{
    dlg->show();
    game.mkdir("textures/cards/en/0_1.png"); // a folder where variant 1 goes
    type(dlg->Edit1, "0");
    click(dlg->Button1);
    click(dlg->Button4);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("textures/cards/en/0_2.png was saved; textures/cards/en/0_1.png, "
                                     "textures/cards/en/0_0.png were not: "))
        << errors[0].toStdString();
    EXPECT_EQ(faces(), QStringList({"0_2.png"}));

    // A language whose face folder is missing: nothing written, the box says where.
    errors.clear();
    game.writeLines("text/de/strings.txt", {"d0@d1"});
    type(dlg->Edit2, "de");
    click(dlg->Button9);
    click(dlg->Button4);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("textures/cards/de/0_2.png")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("nothing is saved")) << errors[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(game.path("textures/cards/de")));
}

TEST_F(CardEditor, MissingPicturesStopTheFacesAndArtFallsBackToNoimg)
{
    dlg->show();
    type(dlg->Edit1, "0");
    click(dlg->Button1);
    // No h0.jpg: noimg.jpg stands in.
    click(dlg->Button4);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(faces().size(), 3);

    struct Case {
        const char* what;
        std::function<void()> set;
        const char* file;
    };
    const std::vector<Case> cases = {
        {"effect icon", [&] { type(dlg->LabeledEdit7, "2"); }, "effect_2.tga"},
        {"background", [&] { QFile::remove(game.path("textures/cards/b0.jpg")); }, "b0.jpg"},
        {"art and noimg", [&] { QFile::remove(game.path("textures/cards/noimg.jpg")); }, "noimg.jpg"},
    };
    type(dlg->Edit1, "1");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        errors.clear();
        type(dlg->LabeledEdit7, "0");
        k.set();
        click(dlg->Button4);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(k.file)) << errors[0].toStdString();
        EXPECT_EQ(faces().size(), 3) << "card 1 got no face";
        if (std::string(k.what) == "background")
            game.write("textures/cards/b0.jpg", test::jpegOf(150, 230, Qt::black));
    }
}

TEST_F(CardEditor, AllWritesEveryListedCardsFacesInOrder)
{
    for (int n = 5; n < 12; ++n)
        writeCard(n, sample(QStringLiteral("Card%1").arg(n), 1));
    dlg->show();
    type(dlg->Edit1, "3");
    click(dlg->Button1);
    click(dlg->Button5);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(faces().size(), 36);
    // The record holds the last card; the fields still show card 3 until the
    // next tick copies them back.
    EXPECT_EQ(G().tempcard.name, "Card11");
    EXPECT_EQ(dlg->LabeledEdit9->text(), "Card3");
    dlg->Timer1Timer();
    EXPECT_EQ(G().tempcard.name, "Card3");

    // A face that cannot be written stops the run there: cards 0..4 and 5's
    // lime face are done, nothing after.
    QDir(game.path("textures/cards/en")).removeRecursively();
    game.mkdir("textures/cards/en/5_1.png");
    click(dlg->Button5);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("textures/cards/en/0_2.png to textures/cards/en/5_2.png (16 files) were saved; "
                                     "textures/cards/en/5_1.png, textures/cards/en/5_0.png, the faces of cards 6 "
                                     "to 11 were not: "))
        << errors[0].toStdString();
    QStringList want;
    for (int n = 0; n < 5; ++n)
        for (int v = 0; v < 3; ++v)
            want << QStringLiteral("%1_%2.png").arg(n).arg(v);
    want << "5_2.png";
    want.sort();
    EXPECT_EQ(faces(), want);

    // A card that does not read stops the run before its faces: the box says
    // which were saved.
    errors.clear();
    QDir(game.path("textures/cards/en")).removeRecursively();
    game.mkdir("textures/cards/en");
    game.writeLines("cards/2.crd", {"Broken", "0", "zz"});
    click(dlg->Button5);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("textures/cards/en/0_2.png to textures/cards/en/1_0.png (6 files) were saved; "
                                     "the faces of cards 2 to 11 were not: "))
        << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("2.crd")) << errors[0].toStdString();
    EXPECT_EQ(faces().size(), 6);
}

TEST_F(CardEditor, ChoosingACardLoadsAndPreviewsItQuietly)
{
    game.writeLines("cards/5.crd", {"Broken", "0", "zz"});
    writeCard(6, sample("Six", 0));
    dlg->show();
    emit dlg->ComboBox2->activated(3);
    EXPECT_EQ(dlg->Edit1->text(), "3");
    EXPECT_EQ(dlg->LabeledEdit9->text(), "Card3");
    EXPECT_FALSE(dlg->preview().isNull());

    QFile::remove(game.path("textures/cards/b0.jpg"));
    emit dlg->ComboBox2->activated(4); // the face fails
    emit dlg->ComboBox2->activated(5); // the file fails
    EXPECT_EQ(dlg->Edit1->text(), "5");
    EXPECT_EQ(dlg->LabeledEdit9->text(), "Card4");
    EXPECT_TRUE(errors.isEmpty() && messages.isEmpty());
    EXPECT_TRUE(faces().isEmpty());
}

TEST_F(CardEditor, FontDialogsChooseTheFacesFonts)
{
    std::optional<QFont> answer;
    QFont asked;
    editorDialogs().chooseFont = [&](QWidget*, const QFont& initial) {
        asked = initial;
        return answer;
    };
    dlg->show();
    EXPECT_EQ(cardFacePointSize(dlg->f2), 9);
    EXPECT_EQ(dlg->f1.pixelSize(), 13);
    EXPECT_TRUE(dlg->f1.bold());

    QFont big(QStringLiteral("DejaVu Sans"));
    big.setPointSize(11);
    answer = big;
    click(dlg->Button8);
    EXPECT_EQ(dlg->f2, big);
    EXPECT_EQ(cardFacePointSize(dlg->f2), 11);
    answer.reset(); // cancelled
    click(dlg->Button7);
    EXPECT_EQ(asked.pixelSize(), 13);
    EXPECT_EQ(dlg->f1.pixelSize(), 13);
    // Opening again keeps what the dialogs hold.
    click(dlg->Button6);
    EXPECT_EQ(dlg->f2, big);
    EXPECT_TRUE(errors.isEmpty());
}

// The painted face: art in its window, the effect icon in its square, text in
// the variant's colour only below the art.
TEST_F(CardEditor, FaceIsPaintedWhereTheLayoutSays)
{
    CardFacePictures pics;
    pics.background = QImage(140, 220, QImage::Format_RGB32);
    pics.background.fill(Qt::black);
    pics.art = QImage(20, 10, QImage::Format_RGB32);
    pics.art.fill(QColor(200, 100, 0));
    pics.icon = QImage(4, 4, QImage::Format_RGB32);
    pics.icon.fill(QColor(255, 0, 255));
    card c = sample("Name", 3);
    c.addeffect = 1;
    c.efflgth = 2;
    StringTable t;
    for (int i = 0; i <= 400; ++i)
        t[i] = QStringLiteral("Label");
    auto count = [](const QImage& img, QRgb want, QRect in) {
        int n = 0;
        for (int y = in.top(); y <= in.bottom(); ++y)
            for (int x = in.left(); x <= in.right(); ++x)
                n += (img.pixel(x, y) & 0xffffff) == (want & 0xffffff) ? 1 : 0;
        return n;
    };
    for (int v = 0; v < 3; ++v) {
        SCOPED_TRACE(v);
        const auto layout = cardFaceLayout(c, v, t, {}, 9);
        const QImage face = paintCardFace(pics, layout, defaultCardTitleFont(), defaultCardTextFont());
        EXPECT_EQ(face.size(), QSize(140, 220));
        EXPECT_EQ(QColor(face.pixel(70, 50)), QColor(200, 100, 0));
        EXPECT_EQ(QColor(face.pixel(14, 14)), QColor(200, 100, 0));
        EXPECT_EQ(QColor(face.pixel(13, 50)), QColor(Qt::black));
        EXPECT_EQ(QColor(face.pixel(126, 50)), QColor(Qt::black));
        EXPECT_EQ(QColor(face.pixel(70, 92)), QColor(Qt::black));
        const QRect icon = layout[2].icon;
        EXPECT_EQ(QColor(face.pixel(icon.center())), QColor(255, 0, 255));
        const QRgb colour = cardFaceColour(v).rgb();
        EXPECT_GT(count(face, colour, QRect(0, 95, 140, 125)), 20);
        EXPECT_EQ(count(face, colour, QRect(0, 0, 140, 94)), 0);
        EXPECT_GT(count(face, qRgb(0, 255, 255), QRect(0, 95, 140, 125)), 10) << "the mana cost in aqua";
    }
}

} // namespace
} // namespace mf
