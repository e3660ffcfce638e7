// The settings dialog: filled from the settings and mf.cfg each time it opens,
// every control writes its setting at once, OK writes the file and reads it
// back, and closing keeps what was changed without writing.
#include "editors/settings.h"

#include "core/config.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "platform/forms/guard.h"
#include "support/testgame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <functional>
#include <memory>

namespace mf {
namespace {

// The fixture fills strarr entries 0 to 310 with "S<i>" so a caption shows which entry it came
// from, writes and reads the default mf.cfg, collects error boxes and messages in separate lists,
// and creates the dialog last.
class Settings : public test::GameTest {
protected:
    Settings()
    {
        GameState& g = G();
        for (int i = 0; i <= 310; ++i)
            g.strarr[i] = QStringLiteral("S%1").arg(i);
        game.writeLines("mf.cfg", test::defaultConfigLines());
        ReadConfig();
        forms::setErrorBoxHook([this](const QString& m) { errors << m; });
        forms::setMessageHook([this](const QString& m) { messages << m; });
        dlg = std::make_unique<TForm5>();
    }
    ~Settings() override
    {
        // The dialog is destroyed before the hooks are cleared, and the full-screen hook set by
        // one test is cleared here.
        dlg.reset();
        initFullscreenHook() = {};
        forms::setErrorBoxHook({});
        forms::setMessageHook({});
    }
    void reopen()
    {
        // Hiding before showing makes the opening-time filling run again even when the dialog is
        // already visible.
        dlg->hide();
        dlg->show();
    }
    QStringList fileLines() const
    {
        // The file is split on CRLF; it ends with a line break, which leaves one empty last entry
        // that is dropped, so each file line gives exactly one entry.
        QStringList l = QString::fromUtf8(game.read("mf.cfg")).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty())
            l.removeLast();
        return l;
    }

    std::unique_ptr<TForm5> dlg;
    QStringList errors, messages;
};

TEST_F(Settings, OpeningFillsFromTheSettingsAndTheFile)
{
    GameState& g = G();
    g.snd = 33;
    g.msk = 44;
    g.brightness = 150;
    g.cardmod = -7;
    g.difficulty = -3;
    g.mbd = 9;
    g.fogd = 120;
    g.camd = 310;
    g.squality = 22050;
    g.hardcore = true;
    g.showtooltips = false;
    g.xres = 1280;
    g.yres = 720;
    // Language and speeds come from the file, not from the settings.
    QStringList cfg = test::defaultConfigLines();
    cfg[0] = "ru";
    cfg[1] = "333";
    cfg[2] = "44";
    game.writeLines("mf.cfg", cfg);
    g.mspeed = 600;

    dlg->show();
    EXPECT_EQ(dlg->ComboBox1->currentText(), "ru");
    EXPECT_EQ(g.lang, "en") << "the typed language waits for Set";
    EXPECT_EQ(dlg->TrackBar1->value(), 333);
    EXPECT_EQ(g.mspeed, 333);
    EXPECT_EQ(g.tspeed, 44);
    EXPECT_EQ(dlg->TrackBar3->value(), 33);
    EXPECT_EQ(dlg->TrackBar4->value(), 44);
    EXPECT_EQ(dlg->TrackBar5->value(), 150);
    EXPECT_EQ(dlg->TrackBar6->value(), -7);
    EXPECT_EQ(dlg->TrackBar7->value(), -3);
    EXPECT_EQ(dlg->Label14->text(), "-3");
    EXPECT_EQ(dlg->Edit1->text(), "9");
    EXPECT_EQ(dlg->Edit2->text(), "120") << "the fog field shows the fog distance";
    EXPECT_EQ(dlg->Edit3->text(), "310") << "the camera field shows the camera distance";
    EXPECT_EQ(dlg->Edit4->text(), "22050");
    EXPECT_EQ(g.fogd, 120);
    EXPECT_EQ(g.camd, 310);
    EXPECT_TRUE(dlg->CheckBox9->isChecked());
    EXPECT_FALSE(dlg->CheckBox8->isChecked());
    EXPECT_TRUE(dlg->CheckBox1->isChecked());
    // With 1280x720 in force the size list is expected to open at item 10.
    EXPECT_EQ(dlg->ComboBox3->currentIndex(), 10);
    EXPECT_EQ(g.xres, 1280);
    EXPECT_EQ(g.yres, 720);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();

    // A width the list does not have leaves the list where it was.
    g.xres = 1366;
    g.yres = 768;
    reopen();
    EXPECT_EQ(dlg->ComboBox3->currentIndex(), 10);
    EXPECT_EQ(g.xres, 1366);
}

TEST_F(Settings, CaptionsComeFromTheStringTableOnEveryOpening)
{
    dlg->show();
    // Each case pairs a getter with the strarr entry whose "S<n>" it must show; Button3 and
    // Button4 share entry 113.
    const std::pair<std::function<QString()>, int> cases[] = {
        {[&] { return dlg->windowTitle(); }, 108},      {[&] { return dlg->Label1->text(); }, 109},
        {[&] { return dlg->Label2->text(); }, 110},     {[&] { return dlg->Label3->text(); }, 111},
        {[&] { return dlg->Button1->text(); }, 112},    {[&] { return dlg->Button3->text(); }, 113},
        {[&] { return dlg->Button4->text(); }, 113},    {[&] { return dlg->GroupBox1->title(); }, 114},
        {[&] { return dlg->GroupBox2->title(); }, 118}, {[&] { return dlg->Label4->text(); }, 120},
        {[&] { return dlg->Label5->text(); }, 121},     {[&] { return dlg->Label6->text(); }, 122},
        {[&] { return dlg->GroupBox3->title(); }, 123}, {[&] { return dlg->Label7->text(); }, 124},
        {[&] { return dlg->Label9->text(); }, 125},     {[&] { return dlg->Label8->text(); }, 126},
        {[&] { return dlg->GroupBox4->title(); }, 160}, {[&] { return dlg->CheckBox3->text(); }, 161},
        {[&] { return dlg->CheckBox4->text(); }, 164},  {[&] { return dlg->GroupBox5->title(); }, 165},
        {[&] { return dlg->CheckBox5->text(); }, 166},  {[&] { return dlg->CheckBox6->text(); }, 198},
        {[&] { return dlg->Label11->text(); }, 207},    {[&] { return dlg->Label12->text(); }, 235},
        {[&] { return dlg->Label10->text(); }, 237},    {[&] { return dlg->CheckBox7->text(); }, 241},
        {[&] { return dlg->CheckBox8->text(); }, 267},  {[&] { return dlg->CheckBox9->text(); }, 305},
        {[&] { return dlg->Label13->text(); }, 307},    {[&] { return dlg->Button2->text(); }, 90},
    };
    for (const auto& [text, entry] : cases)
        EXPECT_EQ(text(), QStringLiteral("S%1").arg(entry));

    // Entries changed after the first opening must appear on the next opening.
    G().strarr[108] = "Options";
    G().strarr[113] = "Reset";
    reopen();
    EXPECT_EQ(dlg->windowTitle(), "Options");
    EXPECT_EQ(dlg->Button3->text(), "Reset");
    EXPECT_EQ(dlg->Button4->text(), "Reset");
    // The full-screen group keeps its own captions.
    EXPECT_EQ(dlg->GroupBox6->title(), "Fullscreen");
    EXPECT_EQ(dlg->Button5->text(), "init");
}

TEST_F(Settings, AFillActsOnlyWhenTheValueDiffers)
{
    GameState& g = G();
    // The disabled HQ box writes 1 or 0, so it shows whether its action ran.
    g.texqual = 2;
    dlg->show();
    EXPECT_TRUE(dlg->CheckBox5->isChecked());
    EXPECT_EQ(g.texqual, 1) << "the box was ticked: its action ran";
    g.texqual = 2;
    reopen();
    EXPECT_EQ(g.texqual, 2) << "already ticked: no action";

    // The sliders hold their ranges; a value outside comes back clamped.
    g.difficulty = 20;
    g.snd = 150;
    g.cardmod = -90;
    reopen();
    EXPECT_EQ(g.difficulty, 10);
    EXPECT_EQ(dlg->Label14->text(), "10");
    EXPECT_EQ(g.snd, 100);
    EXPECT_EQ(g.cardmod, -20);
}

TEST_F(Settings, UnreadableFileIsReportedAndTheRestStillFilled)
{
    struct Case {
        const char* name;
        QStringList file; // empty: no file
        const char* where;
        int wantMspeed;
    };
    QStringList badSpeed = test::defaultConfigLines();
    badSpeed[1] = "fast";
    // The cases are a missing file, a file whose speed line is not a number, and a file that ends
    // after its second line; wantMspeed shows what was read before reading stopped.
    const Case cases[] = {
        {"missing", {}, "mf.cfg", 600},
        {"line 1", badSpeed, "mf.cfg, line 1:", 600},
        {"two lines", {"ru", "777"}, "mf.cfg, line 2:", 777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameState& g = G();
        if (c.file.isEmpty())
            QFile::remove(game.path("mf.cfg"));
        else
            game.writeLines("mf.cfg", c.file);
        errors.clear();
        g.mspeed = 600;
        // msk and camd come from the settings rather than the file, so they must still be filled
        // after the error.
        g.msk = 12;
        g.camd = 321;
        reopen();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].startsWith(game.path(c.where))) << errors[0].toStdString();
        EXPECT_EQ(g.mspeed, c.wantMspeed) << "what was read before the failure is filled";
        EXPECT_EQ(dlg->TrackBar4->value(), 12);
        EXPECT_EQ(dlg->Edit3->text(), "321");
        EXPECT_TRUE(dlg->isVisible());
    }
}

TEST_F(Settings, TextFieldsTakeOnlyWholeNumbers)
{
    dlg->show();
    struct Field {
        QLineEdit* edit;
        int32_t GameState::*value;
    };
    // Member pointers pair each field with the setting it writes, so one loop checks all four
    // fields.
    const Field fields[] = {{dlg->Edit1, &GameState::mbd},
                            {dlg->Edit2, &GameState::fogd},
                            {dlg->Edit3, &GameState::camd},
                            {dlg->Edit4, &GameState::squality}};
    struct Case {
        const char* text;
        int want; // -1000: unchanged
    };
    // Only plain decimals in the int32 range are taken: "2147483648" is one past INT32_MAX and is
    // refused, while INT32_MIN is spelled -2147483647 - 1 because 2147483648 does not fit an int.
    const Case cases[] = {{"12", 12},       {"12a", -1000},          {"-3", -3},       {"", -1000},
                          {" 5", -1000},    {"5 ", -1000},           {"1e3", -1000},   {"0x10", -1000},
                          {"2.5", -1000},   {"2147483648", -1000},   {"-2147483648", -2147483647 - 1}};
    for (const Field& f : fields) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            // Presetting 77 makes an unchanged setting detectable.
            G().*f.value = 77;
            f.edit->setText(c.text);
            EXPECT_EQ(G().*f.value, c.want == -1000 ? 77 : c.want);
        }
    }
}

TEST_F(Settings, EveryControlWritesItsSettingAtOnce)
{
    dlg->show();
    GameState& g = G();
    struct Slider {
        QSlider* slider;
        int32_t GameState::*value;
        int low, high;
    };
    const Slider sliders[] = {{dlg->TrackBar1, &GameState::mspeed, 1, 1999}, {dlg->TrackBar2, &GameState::tspeed, 1, 100},
                              {dlg->TrackBar3, &GameState::snd, 0, 100},     {dlg->TrackBar4, &GameState::msk, 0, 100},
                              {dlg->TrackBar5, &GameState::brightness, 1, 200},
                              {dlg->TrackBar6, &GameState::cardmod, -20, 50},
                              {dlg->TrackBar7, &GameState::difficulty, -10, 10}};
    for (const Slider& s : sliders) {
        SCOPED_TRACE(s.slider->objectName().toStdString());
        // Checks each end and the midpoint, e.g. (1 + 1999) / 2 = 1000 for the mspeed slider.
        for (int v : {s.low, s.high, (s.low + s.high) / 2}) {
            s.slider->setValue(v);
            EXPECT_EQ(g.*s.value, v);
        }
        // QSlider clamps a value past its maximum, so the setting receives the high end.
        s.slider->setValue(s.high + 1);
        EXPECT_EQ(g.*s.value, s.high);
    }
    g.difficulty = 0;
    dlg->TrackBar7->setValue(-6);
    EXPECT_EQ(dlg->Label14->text(), "-6");

    struct Box {
        QCheckBox* box;
        bool GameState::*value;
    };
    const Box boxes[] = {{dlg->CheckBox1, &GameState::sndon},      {dlg->CheckBox2, &GameState::mskon},
                         {dlg->CheckBox3, &GameState::showblog},   {dlg->CheckBox4, &GameState::autopump},
                         {dlg->CheckBox6, &GameState::spareproc},  {dlg->CheckBox7, &GameState::randommode},
                         {dlg->CheckBox8, &GameState::showtooltips}, {dlg->CheckBox9, &GameState::hardcore}};
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.box->objectName().toStdString());
        for (bool on : {true, false, true}) {
            b.box->setChecked(on);
            EXPECT_EQ(g.*b.value, on);
        }
    }
    // The HQ box is disabled, but setChecked still runs its action and writes 0 or 1.
    dlg->CheckBox5->setChecked(false);
    EXPECT_EQ(g.texqual, 0);
    dlg->CheckBox5->setChecked(true);
    EXPECT_EQ(g.texqual, 1);

    // The full-screen size list; its "Enabled" box changes nothing.
    dlg->ComboBox3->setCurrentIndex(12);
    EXPECT_EQ(g.xres, 1920);
    EXPECT_EQ(g.yres, 1080);
    dlg->ComboBox3->setCurrentIndex(6);
    EXPECT_EQ(g.xres, 320);
    EXPECT_EQ(g.yres, 180);
    g.fullscreen = false;
    dlg->CheckBox10->setChecked(true);
    EXPECT_FALSE(g.fullscreen);

    // The anti-aliasing list waits for OK.
    g.aaIndex = 0;
    dlg->ComboBox2->setCurrentIndex(2);
    EXPECT_EQ(g.aaIndex, 0);
}

TEST_F(Settings, DefaultButtons)
{
    G().aaIndex = 3;
    dlg->show();
    dlg->TrackBar1->setValue(900);
    dlg->TrackBar2->setValue(90);
    dlg->Button3->click();
    EXPECT_EQ(G().mspeed, 50);
    EXPECT_EQ(G().tspeed, 10);

    dlg->Edit1->setText("30");
    dlg->Button4->click();
    EXPECT_EQ(G().mbd, 5);
    EXPECT_EQ(G().fogd, 100);
    EXPECT_EQ(G().camd, 250);
    EXPECT_EQ(dlg->Edit1->text(), "5");
    EXPECT_EQ(dlg->ComboBox2->currentIndex(), 0);
    EXPECT_EQ(G().aaIndex, 3) << "no anti-aliasing until OK";

    dlg->Button2->click();
    EXPECT_EQ(G().aaIndex, 0);
    EXPECT_EQ(fileLines().value(16), "0");
    EXPECT_EQ(fileLines().value(1), "50");
    EXPECT_EQ(fileLines().value(5), "250");
}

TEST_F(Settings, OkWritesTheFileHidesAndReadsItBack)
{
    GameState& g = G();
    // squality has no visible control, and the language in force is written to the file instead of
    // the typed "en"; fogEnd is zeroed so the expected 90 after OK can only come from reading the
    // file back.
    g.squality = 11025; // no visible control: written back unchanged
    g.RR = 85;
    g.lang = "ru";      // written as it is in force, not as typed
    dlg->show();
    dlg->ComboBox1->setEditText("en");
    dlg->TrackBar5->setValue(40);
    dlg->Edit2->setText("90");
    dlg->CheckBox3->setChecked(true);
    g.fogEnd = 0;
    dlg->Button2->click();

    EXPECT_FALSE(dlg->isVisible());
    // The file holds 26 lines in this order.
    const QStringList want = {"ru", "600", "50", "7", "90", "200", "80", "60", "11025", "-1", "-1", "-1", "0",
                              "0",  "40", "0", "0", "0", "0", "-1", "0", "0", "0", "1024", "768", "85"};
    EXPECT_EQ(fileLines(), want);
    EXPECT_EQ(g.lang, "ru");
    EXPECT_EQ(g.fogEnd, 90) << "the file was read back";
    EXPECT_DOUBLE_EQ(g.ambientR, 0.2);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("\n").toStdString();
}

TEST_F(Settings, ClosingKeepsTheChangesButWritesNothing)
{
    // The file is compared byte for byte before and after closing.
    const QByteArray before = game.read("mf.cfg");
    dlg->show();
    dlg->TrackBar4->setValue(5);
    dlg->Edit1->setText("3");
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(G().msk, 5);
    EXPECT_EQ(G().mbd, 3);
    EXPECT_EQ(game.read("mf.cfg"), before);
}

TEST_F(Settings, FailedWriteKeepsTheDialogAndReadsNothingBack)
{
    dlg->show();
    dlg->Edit2->setText("90");
    // A folder in the file's place: it cannot be replaced.
    QFile::remove(game.path("mf.cfg"));
    game.write("mf.cfg/x", "");
    // fogEnd 1 must survive, which shows the file was not read back after the failed write.
    G().fogEnd = 1;
    dlg->Button2->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(game.path("mf.cfg"))) << errors[0].toStdString();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(G().fogEnd, 1);
}

// The list opens at the anti-aliasing in force, so OK keeps it instead of
// switching it off.
TEST_F(Settings, AntiAliasingListOpensAtTheValueInForce)
{
    // 0 to 4 cover the five items of the anti-aliasing list.
    for (int aa = 0; aa <= 4; ++aa) {
        SCOPED_TRACE(aa);
        QStringList cfg = test::defaultConfigLines();
        cfg[16] = QString::number(aa);
        game.writeLines("mf.cfg", cfg);
        ReadConfig(); // as after a restart
        // A fresh dialog is used so the list's first opening reads the value just loaded; before
        // show it still sits at 0.
        auto fresh = std::make_unique<TForm5>();
        EXPECT_EQ(fresh->ComboBox2->currentIndex(), 0) << "before the first opening";
        fresh->show();
        EXPECT_EQ(fresh->ComboBox2->currentIndex(), aa);
        fresh->Button2->click();
        EXPECT_EQ(G().aaIndex, aa);
        EXPECT_EQ(fileLines().value(16), QString::number(aa));
    }
}

// Set takes a language only when it can be started in.
TEST_F(Settings, SetTakesOnlyAnInstalledLanguage)
{
    // ru has both files, de only strings.txt, and the root holds its own pair, so only "ru" names
    // a folder with everything needed; the other cases are missing, empty or path-like names.
    game.write("text/ru/strings.txt", "a@");
    game.write("text/ru/cpe.txt", "none");
    game.write("text/de/strings.txt", "a@");
    game.write("strings.txt", "a@");
    game.write("cpe.txt", "none");
    struct Case {
        const char* typed;
        bool taken;
    };
    const Case cases[] = {{"ru", true}, {"de", false}, {"fr", false}, {"", false},
                          {"..", false}, {".", false}, {"../ru", false}, {"ru/", false}};
    dlg->show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        G().lang = "en";
        errors.clear();
        dlg->ComboBox1->setEditText(c.typed);
        dlg->Button1->click();
        EXPECT_EQ(G().lang, c.taken ? QString::fromUtf8(c.typed) : QStringLiteral("en"));
        if (c.taken) {
            EXPECT_TRUE(errors.isEmpty());
        } else {
            ASSERT_EQ(errors.size(), 1);
            // An empty field is said to be empty, not quoted as "".
            if (*c.typed)
                EXPECT_TRUE(errors[0].contains(QStringLiteral("\"%1\"").arg(c.typed))) << errors[0].toStdString();
            else
                EXPECT_TRUE(errors[0].contains("empty") && !errors[0].contains("\"\"")) << errors[0].toStdString();
        }
    }
    // Refusals arrive as error boxes only, never as messages.
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Settings, LooksLikeAFixedDialogOnTopWithItsHiddenParts)
{
    dlg->show();
    EXPECT_EQ(dlg->size(), QSize(524, 474));
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(dlg->GroupBox6->isVisible());
    EXPECT_FALSE(dlg->Label9->isVisible());
    EXPECT_FALSE(dlg->Edit4->isVisible());
    EXPECT_FALSE(dlg->CheckBox5->isEnabled());
    EXPECT_EQ(dlg->ComboBox2->count(), 5);
    EXPECT_EQ(dlg->ComboBox3->count(), 13);
    EXPECT_EQ(dlg->ComboBox3->itemText(5), "1920x1280");
    EXPECT_TRUE(dlg->ComboBox1->isEditable());
    EXPECT_FALSE(dlg->ComboBox2->isEditable());

    // inits counts calls of the hook; the destructor clears it.
    int inits = 0;
    initFullscreenHook() = [&] { ++inits; };
    dlg->Button5->click();
    EXPECT_EQ(inits, 1);
}

} // namespace
} // namespace mf
