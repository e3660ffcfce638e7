// The debug form: the tick switches and level steps act on the live game, and
// the body-part files get only values the portrait can read.
#include "editors/debugform.h"
#include "editors/refusal.h"

#include "core/gamestate.h"
#include "platform/forms/guard.h"
#include "support/testgame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace mf {
namespace {

// Fixture with sex folders 0 and 1 under bodypartdata; both hooks feed one list, so any box counts
// as an error. Tests show the form themselves, since showing it reads the game state.
class DebugForm : public test::GameTest {
protected:
    DebugForm()
    {
        game.mkdir("bodypartdata/0");
        game.mkdir("bodypartdata/1");
        forms::setErrorBoxHook([this](const QString& m) { errors << m; });
        forms::setMessageHook([this](const QString& m) { errors << m; });
        form = std::make_unique<TForm14>();
    }
    ~DebugForm() override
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
    // Edit1, Edit2, Edit4 and Edit5 hold the four values, which the refusals name w, h, x and y;
    // Edit3 is the id.
    void typeValues(const QStringList& v)
    {
        type(form->Edit1, v[0]);
        type(form->Edit2, v[1]);
        type(form->Edit4, v[2]);
        type(form->Edit5, v[3]);
    }
    QStringList shown() const
    {
        return {form->Edit1->text(), form->Edit2->text(), form->Edit4->text(), form->Edit5->text()};
    }
    // The names of the plain files in one sex folder, used to show what a write created.
    QStringList files(const QString& sex) const
    {
        return QDir(game.path("bodypartdata/" + sex)).entryList(QDir::Files);
    }

    std::unique_ptr<TForm14> form;
    QStringList errors;
};

TEST_F(DebugForm, SwitchesAndStepsFollowTheGame)
{
    G().block3 = false;
    G().levelsteps = 42;
    form->show();
    const QCheckBox* boxes[] = {form->CheckBox1, form->CheckBox2, form->CheckBox3, form->CheckBox4,
                                form->CheckBox5, form->CheckBox6, form->CheckBox7, form->CheckBox8};
    // Only block3 was cleared, so every box is checked except CheckBox3.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(boxes[i]->isChecked(), i != 2) << i;
    EXPECT_EQ(form->LabeledEdit1->text(), "42");
    EXPECT_EQ(form->size(), QSize(449, 299)) << "its fields, widened for any value, still fit";

    // A click flips the game's switch at once, with no button to press.
    QTest::mouseClick(form->CheckBox8, Qt::LeftButton);
    EXPECT_FALSE(G().block8);
    QTest::mouseClick(form->CheckBox3, Qt::LeftButton);
    EXPECT_TRUE(G().block3);

    type(form->LabeledEdit1, "7");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(G().levelsteps, 7);
    // Each bad value gives one box and leaves the steps at 7, hence three boxes.
    for (const char* bad : {"7.5", "", "seven"}) {
        type(form->LabeledEdit1, bad);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        EXPECT_EQ(G().levelsteps, 7);
    }
    EXPECT_EQ(errors.size(), 3);

    // Opening again shows the state in force.
    form->hide();
    G().block1 = false;
    G().levelsteps = 3;
    form->show();
    EXPECT_FALSE(form->CheckBox1->isChecked());
    EXPECT_FALSE(form->CheckBox8->isChecked());
    EXPECT_EQ(form->LabeledEdit1->text(), "3");
}

TEST_F(DebugForm, SetWritesThePlacementFileAndReadShowsIt)
{
    form->show();
    struct Case {
        int sex, part;
        QString id, file;
        QStringList values;
    };
    // Combo index 0 or 1 picks the sex folder, and parts 0 to 3 are head, hair, hairb and torso. A
    // head takes fractions, negatives and a comma.
    const Case cases[] = {
        {0, 0, "2", "0/head_2.txt", {"900.5", "1020", "-12", "3,5"}},
        {1, 1, "0", "1/hair_0.txt", {"1", "2", "3", "4"}},
        {1, 2, "4", "1/hairb_4.txt", {"10", "20", "-30", "40"}},
        {0, 3, "0", "0/torso_0.txt", {"510", "1020", "0", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        form->ComboBox1->setCurrentIndex(c.sex);
        form->ComboBox2->setCurrentIndex(c.part);
        type(form->Edit3, c.id);
        typeValues(c.values);
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
        // A new file ends like the pack's: no line break after the last value.
        EXPECT_EQ(game.read("bodypartdata/" + c.file), c.values.join("\r\n").toUtf8());
        // The fields are set to 9 before the read, so matching values must come from the file.
        typeValues({"9", "9", "9", "9"});
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        EXPECT_EQ(shown(), c.values);
    }

    // A short file fills the rest with 0; a missing one leaves the fields.
    game.writeLines("bodypartdata/0/head_5.txt", {"77"});
    form->ComboBox1->setCurrentIndex(0);
    form->ComboBox2->setCurrentIndex(0);
    type(form->Edit3, "5");
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_EQ(shown(), (QStringList{"77", "0", "0", "0"}));
    type(form->Edit3, "6");
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    // The missing file gives one box, and the fields keep the values read before it.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(shown(), (QStringList{"77", "0", "0", "0"}));
}

// "set" over a file that exists keeps its line ending, its final line
// break or none, and its encoding; only the values change.
TEST_F(DebugForm, SetKeepsTheFilesLineEndingAndEncoding)
{
    form->show();
    // Writes the byte-order mark, then each UTF-16 unit in the chosen byte order.
    const auto utf16 = [](const char16_t* text, bool little) {
        QByteArray b = little ? QByteArray("\xFF\xFE", 2) : QByteArray("\xFE\xFF", 2);
        for (const char16_t* p = text; *p; ++p) {
            const char lo = char(*p & 0xFF), hi = char(*p >> 8);
            b.append(little ? lo : hi).append(little ? hi : lo);
        }
        return b;
    };
    struct Case {
        const char* what;
        QByteArray before, after;
    } const cases[] = {
        {"CR LF, final break", "1\r\n2\r\n3\r\n4\r\n", "5\r\n6\r\n7\r\n8\r\n"},
        {"CR LF, none", "1\r\n2\r\n3\r\n4", "5\r\n6\r\n7\r\n8"},
        {"LF, final break", "1\n2\n3\n4\n", "5\n6\n7\n8\n"},
        {"LF, none", "1\n2\n3\n4", "5\n6\n7\n8"},
        {"CR, final break", "1\r2\r3\r4\r", "5\r6\r7\r8\r"},
        {"CR, none", "1\r2\r3\r4", "5\r6\r7\r8"},
        {"LF, two values only", "1\n2\n", "5\n6\n7\n8\n"},
        {"one value, no break: as the pack writes", "1", "5\r\n6\r\n7\r\n8"},
        {"UTF-8 with a mark, LF", "\xEF\xBB\xBF" "1\n2\n3\n4\n", "\xEF\xBB\xBF" "5\n6\n7\n8\n"},
        {"UTF-16LE, CR", utf16(u"1\r2\r3\r4", true), utf16(u"5\r6\r7\r8", true)},
        {"UTF-16BE, LF", utf16(u"1\n2\n3\n4\n", false), utf16(u"5\n6\n7\n8\n", false)},
        {"UTF-16LE, CR LF", utf16(u"1\r\n2\r\n3\r\n4\r\n", true), utf16(u"5\r\n6\r\n7\r\n8\r\n", true)},
    };
    // Sex 1, part hair and id 3 point every case at hair_3.txt.
    form->ComboBox1->setCurrentIndex(1);
    form->ComboBox2->setCurrentIndex(1);
    type(form->Edit3, "3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game.write("bodypartdata/1/hair_3.txt", c.before);
        typeValues({"5", "6", "7", "8"});
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
        EXPECT_EQ(game.read("bodypartdata/1/hair_3.txt"), c.after);
        // Read back, the same values.
        typeValues({"0", "0", "0", "0"});
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        EXPECT_EQ(shown(), (QStringList{"5", "6", "7", "8"}));
    }
}

TEST_F(DebugForm, SetAllWritesEveryIdOfThePart)
{
    // With sex 1, hairb follows maxhairf, whose 3 gives ids 0 to 2.
    G().maxhairf = 3;
    G().maxhairm = 5;
    form->show();
    form->ComboBox1->setCurrentIndex(1);
    form->ComboBox2->setCurrentIndex(2);
    typeValues({"100", "200", "5", "6"});
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(files("1"), (QStringList{"hairb_0.txt", "hairb_1.txt", "hairb_2.txt"}));
    EXPECT_EQ(game.read("bodypartdata/1/hairb_2.txt"), QByteArray("100\r\n200\r\n5\r\n6"));
    // Edit3 is left at the last id written.
    EXPECT_EQ(form->Edit3->text(), "2");
    EXPECT_TRUE(files("0").isEmpty());

    form->ComboBox1->setCurrentIndex(0);
    form->ComboBox2->setCurrentIndex(3);
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    // For sex 0 the torso gets a single file, id 0.
    EXPECT_EQ(files("0"), QStringList{"torso_0.txt"});

    // A file that cannot be written part way: the box says which were.
    form->ComboBox1->setCurrentIndex(1);
    form->ComboBox2->setCurrentIndex(2);
    typeValues({"7", "8", "9", "10"});
    // A folder in place of hairb_1.txt makes that write fail. Writing stops there, so id 2 keeps
    // its old values and the box names both files that were not written.
    QFile::remove(game.path("bodypartdata/1/hairb_1.txt"));
    game.mkdir("bodypartdata/1/hairb_1.txt");
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(
        "bodypartdata/1/hairb_0.txt was saved; bodypartdata/1/hairb_1.txt, id 2 were not: "))
        << errors[0].toStdString();
    EXPECT_EQ(game.read("bodypartdata/1/hairb_0.txt"), QByteArray("7\r\n8\r\n9\r\n10"));
    EXPECT_EQ(game.read("bodypartdata/1/hairb_2.txt"), QByteArray("100\r\n200\r\n5\r\n6"));
    // A sex folder that is missing: nothing is written.
    errors.clear();
    form->ComboBox1->setCurrentIndex(0);
    // With the folder removed, the first file cannot be written, no box but the one appears, and
    // the folder is not created again.
    QDir(game.path("bodypartdata/0")).removeRecursively();
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("set all: bodypartdata/0/hairb_0.txt cannot be written")) << errors[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(game.path("bodypartdata/0")));
}

TEST_F(DebugForm, ValuesThePortraitCannotReadAreRefused)
{
    form->show();
    struct Case {
        int part;
        QString id;
        QStringList values;
        QString named;
    };
    // A torso is refused 0 or a blank in its values and a fraction in w; ids are refused when
    // negative, not a number, beyond 32-bit range or a path.
    const Case cases[] = {
        {0, "0", {"abc", "1", "1", "1"}, "w"},  {1, "0", {"1", "1", "1", ""}, "y"},
        {2, "0", {"1", "1..2", "1", "1"}, "h"},   {3, "0", {"510", "0", "0", "0"}, "h"},
        {3, "0", {"510.5", "1020", "0", "0"}, "w"}, {3, "0", {"1", "2", "x", "0"}, "x"},
        // The portrait reads a torso's numbers as they stand, blanks and all.
        {3, "0", {"1", " 2", "0", "0"}, "h"},     {3, "0", {"1", "2", "", "0"}, "x"},
        {0, "-1", {"1", "1", "1", "1"}, "id"},  {0, "abc", {"1", "1", "1", "1"}, "id"},
        {0, "0", {"/", "1", "1", "1"}, "w"},    {1, "0", {"1", "1", "..", "1"}, "x"},
        {0, "5000000000", {"1", "1", "1", "1"}, "id"}, {0, "../0", {"1", "1", "1", "1"}, "id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values.join(",").toStdString());
        form->ComboBox2->setCurrentIndex(c.part);
        type(form->Edit3, c.id);
        typeValues(c.values);
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(test::namesField(errors[0], c.named));
        // An empty value must also be called empty in the box.
        if (c.values.contains("")) {
            EXPECT_TRUE(test::saysEmpty(errors[0]));
        }
        errors.clear();
        // For the valid id 0, "set all" over two ids must refuse the same values, with a box that
        // starts with the field's name.
        if (c.id == "0") {
            G().maxheadsm = G().maxhairm = 2;
            QTest::mouseClick(form->Button4, Qt::LeftButton);
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].startsWith(c.named + ":")) << errors[0].toStdString();
            errors.clear();
        }
    }
    // The sex combo stays at 0 throughout, so an empty folder 0 shows that no refused write went
    // through.
    EXPECT_TRUE(files("0").isEmpty());
}

} // namespace
} // namespace mf
