// The variable editor: reads and sets iv or sv of the running game; an id
// outside 0..1000 or a value that is no number changes nothing.
#include "editors/vareditor.h"
#include "editors/refusal.h"

#include "core/gamestate.h"
#include "platform/forms/guard.h"
#include "support/testgame.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace mf {
namespace {

// Fixture that opens the variable editor with error and message boxes both collected in boxes; a
// test that expects no box checks that it is empty.
class VarEditor : public test::GameTest {
protected:
    VarEditor()
    {
        forms::setErrorBoxHook([this](const QString& m) { boxes << m; });
        forms::setMessageHook([this](const QString& m) { boxes << m; });
        ed = std::make_unique<TForm6>();
        ed->show();
    }
    ~VarEditor() override
    {
        ed.reset();
        forms::setErrorBoxHook({});
        forms::setMessageHook({});
    }
    void type(QLineEdit* e, const QString& text)
    {
        e->clear();
        // QTest's key table knows only ASCII: other letters go as bare text.
        for (QChar ch : text) {
            if (ch.unicode() < 128)
                QTest::keyClick(e, ch.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }
    // Chooses the table by clicking RadioButton2 for sv or RadioButton1 for iv, types the id and
    // the value, then presses b.
    void run(bool str, const QString& id, const QString& value, QPushButton* b)
    {
        QTest::mouseClick(str ? ed->RadioButton2 : ed->RadioButton1, Qt::LeftButton);
        type(ed->Edit1, id);
        type(ed->Edit2, value);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    std::unique_ptr<TForm6> ed;
    QStringList boxes;
};

TEST_F(VarEditor, SetThenReadBothTables)
{
    GameState& g = G();
    EXPECT_EQ(ed->windowTitle(), "Variable editor");
    EXPECT_TRUE(ed->RadioButton1->isChecked());
    EXPECT_EQ(ed->Edit1->text(), "0");

    struct Case {
        bool str;
        const char* id;
        const char* value;
    };
    // The cases reach both ends of the id range, 0 and 1000, the lowest int, a Cyrillic text and
    // an empty text.
    const Case cases[] = {{false, "10", "7"}, {false, "0", "-2147483648"}, {false, "1000", "42"},
                          {true, "3", "door open"}, {true, "1000", "Ключ"}, {true, "5", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        run(c.str, c.id, QString::fromUtf8(c.value), ed->Button2);
        EXPECT_EQ(ed->RadioButton1->isChecked(), !c.str) << "the two choices clear each other";
        const int id = QString::fromLatin1(c.id).toInt();
        if (c.str)
            EXPECT_EQ(g.sv[id], QString::fromUtf8(c.value));
        else
            EXPECT_EQ(g.iv[id], QString::fromLatin1(c.value).toInt());
        // The field is spoiled so that the read on Button1 must put back the value just set.
        ed->Edit2->setText(QStringLiteral("stale"));
        QTest::mouseClick(ed->Button1, Qt::LeftButton);
        EXPECT_EQ(ed->Edit2->text(), QString::fromUtf8(c.value));
    }
    // Never set: 0 and an empty text.
    run(false, "11", "", ed->Button1);
    EXPECT_EQ(ed->Edit2->text(), "0");
    // The typed "x" is replaced by the read, so the empty result comes from sv[4] and not from the
    // field.
    run(true, "4", "x", ed->Button1);
    EXPECT_EQ(ed->Edit2->text(), "");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
}

TEST_F(VarEditor, BadIdOrValueChangesNothing)
{
    GameState& g = G();
    struct Case {
        bool str;
        const char* id;
        const char* value;
        bool read;
        const char* field;
    };
    // An id outside 0..1000, not a number or empty is refused, as is a value that is not an int or
    // overflows one, like 99999999999. When both are bad for an int set, as 1001 with 7a, the box
    // names the value.
    const Case cases[] = {
        {false, "1001", "5", false, "var id"}, {false, "-1", "5", false, "var id"},
        {false, "x", "5", false, "var id"},    {false, "", "5", false, "var id"},
        {false, "10", "7a", false, "value"},   {false, "10", "99999999999", false, "value"},
        {false, "1001", "7a", false, "value"}, {true, "1001", "text", false, "var id"},
        {true, "-5", "text", true, "var id"},  {false, "abc", "", true, "var id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " / " + c.value);
        boxes.clear();
        // Copies of both tables, compared after the run, show that not one entry changed.
        const auto iv = g.iv;
        const auto sv = g.sv;
        run(c.str, c.id, QString::fromLatin1(c.value), c.read ? ed->Button1 : ed->Button2);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith(QString::fromLatin1(c.field) + ":")) << boxes[0].toStdString();
        if (!*c.id || (!*c.value && QString::fromLatin1(c.field) == "value")) {
            EXPECT_TRUE(test::saysEmpty(boxes[0]));
        }
        EXPECT_TRUE(g.iv == iv);
        EXPECT_TRUE(g.sv == sv);
        // A refused read leaves the value field with what was typed, even an empty one.
        if (c.read) {
            EXPECT_EQ(ed->Edit2->text(), QString::fromLatin1(c.value)) << "the value field stays";
        }
    }
}

} // namespace
} // namespace mf
