// The text editor: the two check boxes choose the files, the title is written
// before the body, and a typed name is only ever one folder entry.
#include "editors/texteditor.h"
#include "editors/refusal.h"

#include "core/gamestate.h"
#include "editors/editordialogs.h"
#include "platform/forms/guard.h"
#include "support/testgame.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace mf {
namespace {

// Fixture that creates the three folders the editor writes into. Error and message boxes both land
// in errors; every confirmation is recorded in questions and answered with answer, which starts
// false, so a test that leaves it alone cancels any overwrite.
class TextEditor : public test::GameTest {
protected:
    TextEditor()
    {
        game.mkdir("text/en");
        game.mkdir("text/ru");
        game.mkdir("scripts");
        // Both hooks feed one list, so a count of errors also counts plain messages, and a save
        // that shows any box fails the tests that expect none.
        forms::setErrorBoxHook([this](const QString& m) { errors << m; });
        forms::setMessageHook([this](const QString& m) { errors << m; });
        editorDialogs().confirm = [this](QWidget*, const QString& q) {
            questions << q;
            return answer;
        };
        form = std::make_unique<TForm8>();
        // With the timer stopped, the enabling of Memo1 and CheckBox2 changes only when a test
        // calls Timer1Timer itself, as the last test does.
        form->Timer1->stop();
        form->show();
    }
    ~TextEditor() override
    {
        form.reset();
        resetEditorDialogs();
        forms::setErrorBoxHook({});
        forms::setMessageHook({});
    }
    // Clears first, then sends the text as key clicks, so the field receives it as typing rather
    // than through setText.
    static void type(QLineEdit* e, const QString& text)
    {
        e->clear();
        QTest::keyClicks(e, text);
    }
    // Lists files of the three folders only, as dir/name, without their subfolders; the tests
    // count what was written with it, six after the four save cases.
    QStringList allFiles() const
    {
        QStringList out;
        for (const QString& dir : QStringList{"text/en", "text/ru", "scripts"})
            for (const QString& f : QDir(game.path(dir)).entryList(QDir::Files))
                out << dir + "/" + f;
        return out;
    }

    std::unique_ptr<TForm8> form;
    QStringList errors, questions;
    bool answer = false;
};

TEST_F(TextEditor, CheckBoxesChooseTheFilesThatSaveAndLoadBack)
{
    struct Case {
        bool plain, script;
        QString locale, id;
        QStringList files; // title first when there is one
    };
    // CheckBox1 picks a plain text and CheckBox2 a script. Neither gives
    // text/<locale>/txt_<id>_h.txt then txt_<id>.txt; Script without Plain is the same; Plain
    // alone gives text/<locale>/<id>.txt; both give scripts/<id>.txt, where the locale plays no
    // part.
    const Case cases[] = {
        {false, false, "ru", "14", {"text/ru/txt_14_h.txt", "text/ru/txt_14.txt"}},
        {false, true, "en", "3", {"text/en/txt_3_h.txt", "text/en/txt_3.txt"}}, // "Script" alone does nothing
        {true, false, "en", "choice_a", {"text/en/choice_a.txt"}},
        {true, true, "ru", "door_7", {"scripts/door_7.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.join(" ").toStdString());
        form->CheckBox1->setChecked(c.plain);
        form->CheckBox2->setChecked(c.script);
        type(form->Edit2, c.locale);
        type(form->Edit1, c.id);
        form->Memo1->setPlainText("Title of " + c.id);
        form->Memo2->setPlainText("first line\nsecond line");
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
        if (c.files.size() == 2) {
            // Lines are written with CRLF, the last one too: the title "Title of 14" becomes those
            // bytes followed by CR LF.
            EXPECT_EQ(game.read(c.files[0]), ("Title of " + c.id + "\r\n").toUtf8());
        }
        EXPECT_EQ(game.read(c.files.last()), QByteArray("first line\r\nsecond line\r\n"));

        // Both boxes are spoiled before the load, so the checks below prove it replaced them; for
        // a plain text only Memo2 is loaded and Memo1 keeps "other".
        form->Memo1->setPlainText("other");
        form->Memo2->clear();
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        ASSERT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
        EXPECT_EQ(form->Memo2->toPlainText(), "first line\nsecond line");
        EXPECT_EQ(form->Memo1->toPlainText(), c.files.size() == 2 ? "Title of " + c.id : QString("other"));
    }
    // Two files for each title case and one for each plain case: 2 + 2 + 1 + 1 = 6, so no case
    // wrote a stray file.
    EXPECT_EQ(allFiles().size(), 6);
}

TEST_F(TextEditor, UnsafeNamesAndMissingFilesStopWithAMessage)
{
    struct Case {
        bool plain, script;
        QString locale, id, named;
    };
    // Each case puts a name with "..", a slash or nothing in one field and names that field; save
    // and load must both refuse it.
    const Case cases[] = {
        {false, false, "en", "../mf", "text id"},   {false, false, "..", "1", "Locale"},
        {true, false, "en/../ru", "a", "Locale"},    {true, true, "en", "../levels/x", "text id"},
        {true, true, "en", "", "text id"},           {false, false, "", "1", "Locale"},
    };
    for (const Case& c : cases) {
        form->CheckBox1->setChecked(c.plain);
        form->CheckBox2->setChecked(c.script);
        type(form->Edit2, c.locale);
        type(form->Edit1, c.id);
        form->Memo2->setPlainText("body");
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QTest::mouseClick(form->Button2, Qt::LeftButton);
        // One box from the save and one from the load, each starting with the field's name and a
        // colon.
        ASSERT_EQ(errors.size(), 2) << c.id.toStdString();
        for (const QString& e : errors) {
            EXPECT_TRUE(e.startsWith(c.named + ":")) << e.toStdString();
            // The box must say the field is empty only when the field it names was left empty, as
            // in the fifth and sixth cases.
            if ((c.named == "text id" ? c.id : c.locale).isEmpty()) {
                EXPECT_TRUE(test::saysEmpty(e));
            }
        }
        errors.clear();
    }
    EXPECT_TRUE(allFiles().isEmpty());
    // The game root is checked too: with locale "..", a title file placed under text/<locale>
    // would land at the root.
    EXPECT_EQ(QDir(game.root()).entryList(QDir::Files), QStringList{});

    // A missing title stops before the body is read.
    game.writeLines("text/en/txt_5.txt", {"body only"});
    // With Plain off the load needs txt_5_h.txt, which is absent: one box, and Memo2 keeps
    // "unchanged", so the body was never read.
    form->CheckBox1->setChecked(false);
    type(form->Edit2, "en");
    type(form->Edit1, "5");
    form->Memo2->setPlainText("unchanged");
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(form->Memo2->toPlainText(), "unchanged");
}

// A line longer than the game reads back is refused before either file is
// written; the longest it reads back saves, loads and saves to the same bytes.
TEST_F(TextEditor, ALineLongerThanTheGameReadsIsRefused)
{
    // The clef is one character but two UTF-16 units, so longest is 4094 + 2 = 4096 units, the
    // most a line may hold; "a" + longest, at 4097, is refused.
    const QString clef = QString::fromUtf8("𝄞");
    const QString longest = QString(4094, u'x') + clef; // 4096 units
    struct Case {
        bool plain;
        QString title, body, named;
    };
    // The box names the box and its 1-based line, Header for the title and Text for the body. The
    // first case is refused though its title is fine, and no file is written.
    const Case cases[] = {
        {false, "ok", "first\n" + longest + "y", "Text, line 2"},
        {false, "a" + longest, "ok", "Header, line 1"},
        {true, "", QString(5000, u'z'), "Text, line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        form->CheckBox1->setChecked(c.plain);
        form->CheckBox2->setChecked(false);
        type(form->Edit2, "en");
        type(form->Edit1, "9");
        form->Memo1->setPlainText(c.title);
        form->Memo2->setPlainText(c.body);
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(c.named + ":")) << errors[0].toStdString();
        errors.clear();
        EXPECT_TRUE(allFiles().isEmpty());
    }

    // Saved at exactly the limit, loaded back and saved again: both files must keep their bytes
    // and no box may appear.
    form->CheckBox1->setChecked(false);
    form->Memo1->setPlainText(longest);
    form->Memo2->setPlainText("first\n" + longest);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    const QByteArray title = game.read("text/en/txt_9_h.txt"), body = game.read("text/en/txt_9.txt");
    form->Memo1->clear();
    form->Memo2->clear();
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    EXPECT_EQ(form->Memo1->toPlainText(), longest);
    EXPECT_EQ(form->Memo2->toPlainText(), "first\n" + longest);
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
    EXPECT_EQ(game.read("text/en/txt_9_h.txt"), title);
    EXPECT_EQ(game.read("text/en/txt_9.txt"), body);
}

// Each box stands for its own file: a body typed under a title box nobody
// loaded or typed into writes neither, so the title is not emptied.
TEST_F(TextEditor, ABoxNothingWentIntoKeepsItsFile)
{
    // Only Memo2 gets keys; Memo1 was neither loaded nor typed into, so the save is refused with a
    // box naming the header file, and both files keep their bytes.
    game.writeLines("text/en/txt_1_h.txt", {"Welcome"});
    game.writeLines("text/en/txt_1.txt", {"Welcome, @PlName."});
    const QByteArray title = game.read("text/en/txt_1_h.txt"), body = game.read("text/en/txt_1.txt");
    type(form->Edit2, "en");
    type(form->Edit1, "1");
    form->Memo2->setFocus();
    QTest::keyClicks(form->Memo2, "A new body");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Header (text/en/txt_1_h.txt)")) << errors[0].toStdString();
    EXPECT_EQ(game.read("text/en/txt_1_h.txt"), title);
    EXPECT_EQ(game.read("text/en/txt_1.txt"), body);

    // The body alone is written as a plain text.
    form->CheckBox1->setChecked(true);
    // Plain needs no title, so the body typed above is saved alone under the new id.
    type(form->Edit1, "note");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    // errors still holds the box from the refused save, so a size of 1 means the plain save showed
    // none.
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(game.read("text/en/note.txt"), QByteArray("A new body\r\n"));
}

// A text loaded from one message is written over another message that exists
// only after Yes; over its own files, or a message not yet written, at once.
TEST_F(TextEditor, AnotherMessagesTextAsksBeforeOverwriting)
{
    game.writeLines("text/en/txt_1_h.txt", {"Welcome"});
    game.writeLines("text/en/txt_1.txt", {"Welcome, @PlName."});
    game.writeLines("text/en/txt_2_h.txt", {"Mire"});
    game.writeLines("text/en/txt_2.txt", {"The mire whispers."});
    const QByteArray title2 = game.read("text/en/txt_2_h.txt"), body2 = game.read("text/en/txt_2.txt");
    type(form->Edit2, "en");
    type(form->Edit1, "1");
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QTest::mouseClick(form->Button1, Qt::LeftButton); // its own files: no question
    EXPECT_TRUE(questions.isEmpty());

    type(form->Edit1, "2");
    QTest::mouseClick(form->Button1, Qt::LeftButton); // Cancel
    ASSERT_EQ(questions.size(), 1);
    // The question names both files of the target, title first, joined by "and".
    EXPECT_EQ(questions[0], "Are you sure you want to overwrite text/en/txt_2_h.txt and text/en/txt_2.txt?");
    EXPECT_EQ(game.read("text/en/txt_2_h.txt"), title2);
    EXPECT_EQ(game.read("text/en/txt_2.txt"), body2);

    type(form->Edit1, "3"); // a message not yet written
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(questions.size(), 1);
    // txt_3 did not exist, so no second question; it gets the same bytes as txt_1, which the first
    // save rewrote from the text loaded out of it.
    EXPECT_EQ(game.read("text/en/txt_3.txt"), game.read("text/en/txt_1.txt"));

    // With Yes the overwrite goes ahead: a second question, and txt_2 now matches txt_1.
    answer = true;
    type(form->Edit1, "2");
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(game.read("text/en/txt_2.txt"), game.read("text/en/txt_1.txt"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(TextEditor, ShowStrarrListsTheWholeTable)
{
    // Index 0 and index 10000 are both set, so the listing must cover the table from its first
    // entry to its last.
    G().strarr[0] = "zero";
    G().strarr[10000] = "last";
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    const QStringList lines = form->Memo2->toPlainText().split('\n');
    // 10001 lines for indexes 0 to 10000, with no empty line after the last; an unset entry shows
    // its index and ") " alone.
    ASSERT_EQ(lines.size(), 10001);
    EXPECT_EQ(lines[0], "0) zero");
    EXPECT_EQ(lines[1], "1) ");
    EXPECT_EQ(lines[10000], "10000) last");
}

TEST_F(TextEditor, TimerEnablesWhatThePlainTextChoiceUses)
{
    // A plain text has no title, so Memo1 is off and Script becomes available; with a title and a
    // body Script is off.
    form->CheckBox1->setChecked(true);
    form->Timer1Timer();
    EXPECT_FALSE(form->Memo1->isEnabled());
    EXPECT_TRUE(form->CheckBox2->isEnabled());
    form->CheckBox1->setChecked(false);
    form->Timer1Timer();
    EXPECT_TRUE(form->Memo1->isEnabled());
    EXPECT_FALSE(form->CheckBox2->isEnabled());
}

} // namespace
} // namespace mf
