// The card editor beside the running game over the built content pack: it
// lists the pack's cards, and the face it previews for a card is the very
// picture the pack ships for it.
#include "app/gamewindowtest.h"
#include "editors/cardeditor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace mf;

namespace {

class CardEditorGlTest : public mf::test::GameWindowTest {
protected:
    CardEditorGlTest() : GameWindowTest(QStringLiteral("cardeditor_gl_test")) {}
};

TEST_F(CardEditorGlTest, PreviewIsThePacksFace)
{
    openWindow();
    if (HasFatalFailure())
        return;
    // The pack draws its faces with the high-quality effect icons.
    G().qs = QStringLiteral("hq");
    TForm3 ed;
    ed.show();
    ASSERT_TRUE(waitFor([&] { return ed.isVisible() && ed.ComboBox2->count() > 30; }));
    EXPECT_EQ(ed.ComboBox2->itemText(9), "Fire Bolt");
    EXPECT_EQ(ed.ComboBox3->count(), 23);

    // No "ok": the labels came with the window.
    // Damage and costs, an effect with its icon, the species block, an item used up.
    for (int id : {4, 9, 33}) {
        SCOPED_TRACE(id);
        ed.Edit1->setText(QString::number(id));
        QTest::mouseClick(ed.Button1, Qt::LeftButton);
        QTest::mouseClick(ed.Button3, Qt::LeftButton);
        const QImage shipped(QStringLiteral(MF_GAME_DIR "/textures/cards/en/%1_0.png").arg(id));
        ASSERT_FALSE(shipped.isNull());
        EXPECT_EQ(ed.preview().convertToFormat(QImage::Format_RGB32), shipped.convertToFormat(QImage::Format_RGB32));
    }
    ed.grab().save(test::shotPath(QStringLiteral("cardeditor_gl_test_window.png")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

} // namespace
