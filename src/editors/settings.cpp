/*
 * Builds the settings window and ties each control straight to a field of the shared game state
 * returned by G(), so every change takes effect as it is made. The constructor lays out the
 * controls and only then connects their signals. Each non-spontaneous show runs FormShow, which
 * fills the controls from G() and from the loaded config, and that filling fires the same
 * handlers. The buttons set the language, put back defaults, run the full-screen hook or, for OK,
 * apply anti-aliasing and save. initFullscreenHook is the one hook slot the whole program shares.
 */
#include "editors/settings.h"

#include "core/config.h"
#include "core/errors.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "editors/editorwindow.h"
#include "editors/fieldinput.h"
#include "platform/forms/guard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSlider>
#include <QVBoxLayout>

namespace mf {

namespace {

// The range is inclusive at both ends, and the parent owns the slider, so no one deletes it by
// hand.
QSlider* slider(int low, int high, QWidget* parent)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setRange(low, high);
    return s;
}

// Passing the box to the constructor installs the layout on it. The tight margins and spacing keep
// the groups compact in the two columns.
QVBoxLayout* groupLayout(QGroupBox* box)
{
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(8, 4, 8, 6);
    l->setSpacing(2);
    return l;
}

// A label with its text field at the right.
QHBoxLayout* fieldRow(QLabel* label, QLineEdit* edit)
{
    // The row has no parent of its own; the layout it is added to takes it over. The label's
    // stretch of 1 pushes the fixed 56-pixel field to the right edge.
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    edit->setFixedWidth(56);
    row->addWidget(label, 1);
    row->addWidget(edit);
    return row;
}

} // namespace

// A function-local static: one hook for the whole program, made on the first call and empty until
// something assigns it.
std::function<void()>& initFullscreenHook()
{
    static std::function<void()> hook;
    return hook;
}

// The Qt::Window flag makes the form a top-level window even when it is given a parent.
TForm5::TForm5(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"Settings", 524, 474, true, true});
    // The dialog was laid out for Tahoma at 11 pixels; the system's own face
    // stands in where Tahoma is not installed.
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    // primaryScreen can be null when no screen is present; the window then keeps its default
    // position. The centring uses the size the window has at this point, before its controls
    // exist.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    // The controls must exist before connectActions connects to their signals.
    buildControls();
    connectActions();
}

void TForm5::buildControls()
{
    // Language.
    Label1 = named(new QLabel(QStringLiteral("Language (requires restart)"), this), "Label1");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    // Editable, so a code not in the list can be typed; Button1Click checks it before using it.
    ComboBox1->setEditable(true);
    ComboBox1->addItems({QStringLiteral("en"), QStringLiteral("ru")});
    Button1 = named(new QPushButton(QStringLiteral("Set"), this), "Button1");

    // Movement.
    GroupBox1 = named(new QGroupBox(QStringLiteral("Movement"), this), "GroupBox1");
    Label2 = named(new QLabel(QStringLiteral("Movement speed"), GroupBox1), "Label2");
    // The movement defaults that Button3Click sets, 50 and 10, lie within this range and
    // TrackBar2's.
    TrackBar1 = named(slider(1, 1999, GroupBox1), "TrackBar1");
    Label3 = named(new QLabel(QStringLiteral("Turning speed"), GroupBox1), "Label3");
    TrackBar2 = named(slider(1, 100, GroupBox1), "TrackBar2");
    Button3 = named(new QPushButton(QStringLiteral("Default"), GroupBox1), "Button3");

    // Graphics.
    GroupBox2 = named(new QGroupBox(QStringLiteral("Graphics"), this), "GroupBox2");
    Label4 = named(new QLabel(QStringLiteral("Block rendering distance"), GroupBox2), "Label4");
    Edit1 = named(new QLineEdit(GroupBox2), "Edit1");
    Label5 = named(new QLabel(QStringLiteral("Fog distance"), GroupBox2), "Label5");
    Edit2 = named(new QLineEdit(GroupBox2), "Edit2");
    Label6 = named(new QLabel(QStringLiteral("Camera View Distance"), GroupBox2), "Label6");
    Edit3 = named(new QLineEdit(GroupBox2), "Edit3");
    Label10 = named(new QLabel(QStringLiteral("Brightness"), GroupBox2), "Label10");
    TrackBar5 = named(slider(1, 200, GroupBox2), "TrackBar5");
    CheckBox5 = named(new QCheckBox(QStringLiteral("HQ textures"), GroupBox2), "CheckBox5");
    // Disabled from the start, but FormShow still ticks it from texqual.
    CheckBox5->setEnabled(false);
    CheckBox6 = named(new QCheckBox(QStringLiteral("Less block redraws"), GroupBox2), "CheckBox6");
    CheckBox8 = named(new QCheckBox(QStringLiteral("Show tooltips"), GroupBox2), "CheckBox8");
    Label11 = named(new QLabel(QStringLiteral("Antialiasing"), GroupBox2), "Label11");
    ComboBox2 = named(new QComboBox(GroupBox2), "ComboBox2");
    // The items are read back by index, not by text: Button2Click hands the index to SwitchAA and
    // SaveSettings, so choosing "8" passes 3.
    ComboBox2->addItems({QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"),
                         QStringLiteral("16")});
    ComboBox2->setCurrentIndex(0);
    Label12 = named(new QLabel(QStringLiteral("Card size (reqires restart)"), GroupBox2), "Label12");
    // The range runs below zero, so cardmod can be negative.
    TrackBar6 = named(slider(-20, 50, GroupBox2), "TrackBar6");
    Button4 = named(new QPushButton(QStringLiteral("Default"), GroupBox2), "Button4");

    // Sound.
    GroupBox3 = named(new QGroupBox(QStringLiteral("Sound"), this), "GroupBox3");
    // This box has no text of its own; Label7 sits beside it in the sound layout. CheckBox2 and
    // Label8 work the same way.
    CheckBox1 = named(new QCheckBox(GroupBox3), "CheckBox1");
    Label7 = named(new QLabel(QStringLiteral("Sounds volume"), GroupBox3), "Label7");
    TrackBar3 = named(slider(0, 100, GroupBox3), "TrackBar3");
    CheckBox2 = named(new QCheckBox(GroupBox3), "CheckBox2");
    Label8 = named(new QLabel(QStringLiteral("Music volume"), GroupBox3), "Label8");
    TrackBar4 = named(slider(0, 100, GroupBox3), "TrackBar4");
    Label9 = named(new QLabel(QStringLiteral("Sound quality"), GroupBox3), "Label9");
    Edit4 = named(new QLineEdit(GroupBox3), "Edit4");
    // Hidden, yet still bound to squality and filled by FormShow.
    Label9->hide();
    Edit4->hide();

    // Battle log.
    GroupBox4 = named(new QGroupBox(QStringLiteral("Battle log"), this), "GroupBox4");
    CheckBox3 = named(new QCheckBox(QStringLiteral("Show battle log"), GroupBox4), "CheckBox3");

    // Gameplay.
    GroupBox5 = named(new QGroupBox(QStringLiteral("Gameplay"), this), "GroupBox5");
    Label13 = named(new QLabel(QStringLiteral("Difficulty"), GroupBox5), "Label13");
    TrackBar7 = named(slider(-10, 10, GroupBox5), "TrackBar7");
    Label14 = named(new QLabel(QStringLiteral("0"), GroupBox5), "Label14");
    // The minimum width fits "-10", the widest value the slider can show, plus 2 pixels, so the
    // row does not shift as the value changes.
    Label14->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("-10")) + 2);
    Label14->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CheckBox4 = named(new QCheckBox(QStringLiteral("Leveling"), GroupBox5), "CheckBox4");
    CheckBox7 = named(new QCheckBox(QStringLiteral("Random mode"), GroupBox5), "CheckBox7");
    CheckBox9 = named(new QCheckBox(QStringLiteral("Hardcore"), GroupBox5), "CheckBox9");

    Button2 = named(new QPushButton(QStringLiteral("OK"), this), "Button2");

    // Full screen: its values travel only through mf.cfg, the group never shows.
    GroupBox6 = named(new QGroupBox(QStringLiteral("Fullscreen"), this), "GroupBox6");
    CheckBox10 = named(new QCheckBox(QStringLiteral("Enabled"), GroupBox6), "CheckBox10");
    ComboBox3 = named(new QComboBox(GroupBox6), "ComboBox3");
    // The items follow the order of fullscreenSizes, so the handler can map item i straight to
    // fullscreenSizes[i].
    for (const ScreenSize& s : fullscreenSizes)
        ComboBox3->addItem(QStringLiteral("%1x%2").arg(s.width).arg(s.height));
    Label15 = named(new QLabel(QStringLiteral("Refresh freq"), GroupBox6), "Label15");
    // Starts at 60. connectActions binds no handler to this field.
    Edit5 = named(new QLineEdit(QStringLiteral("60"), GroupBox6), "Edit5");
    Button5 = named(new QPushButton(QStringLiteral("init"), GroupBox6), "Button5");
    {
        auto* l = new QGridLayout(GroupBox6);
        l->addWidget(CheckBox10, 0, 0);
        l->addWidget(ComboBox3, 0, 1);
        l->addWidget(Label15, 1, 0);
        l->addWidget(Edit5, 1, 1);
        l->addWidget(Button5, 2, 1);
    }
    GroupBox6->hide();

    // Two columns: language, movement, sound and the battle log at the left;
    // graphics and gameplay at the right, OK below them.
    {
        auto* l = groupLayout(GroupBox1);
        l->addWidget(Label2);
        l->addWidget(TrackBar1);
        l->addWidget(Label3);
        l->addWidget(TrackBar2);
        l->addWidget(Button3, 0, Qt::AlignRight);
    }
    {
        auto* l = groupLayout(GroupBox2);
        l->addLayout(fieldRow(Label4, Edit1));
        l->addLayout(fieldRow(Label5, Edit2));
        l->addLayout(fieldRow(Label6, Edit3));
        l->addWidget(Label10);
        l->addWidget(TrackBar5);
        l->addWidget(CheckBox5);
        l->addWidget(CheckBox6);
        l->addWidget(CheckBox8);
        auto* aa = new QHBoxLayout;
        aa->addWidget(Label11, 1);
        ComboBox2->setFixedWidth(56);
        aa->addWidget(ComboBox2);
        l->addLayout(aa);
        l->addWidget(Label12);
        l->addWidget(TrackBar6);
        l->addWidget(Button4, 0, Qt::AlignRight);
    }
    {
        auto* l = groupLayout(GroupBox3);
        auto* snd = new QHBoxLayout;
        snd->addWidget(CheckBox1);
        snd->addWidget(Label7, 1);
        l->addLayout(snd);
        l->addWidget(TrackBar3);
        auto* msk = new QHBoxLayout;
        msk->addWidget(CheckBox2);
        msk->addWidget(Label8, 1);
        l->addLayout(msk);
        l->addWidget(TrackBar4);
        auto* quality = new QHBoxLayout;
        quality->addWidget(Label9, 1);
        quality->addWidget(Edit4);
        l->addLayout(quality);
    }
    groupLayout(GroupBox4)->addWidget(CheckBox3);
    {
        auto* l = groupLayout(GroupBox5);
        l->addWidget(Label13);
        auto* d = new QHBoxLayout;
        d->addWidget(TrackBar7, 1);
        d->addWidget(Label14);
        l->addLayout(d);
        l->addWidget(CheckBox4);
        l->addWidget(CheckBox7);
        l->addWidget(CheckBox9);
    }

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(Label1);
    auto* lang = new QHBoxLayout;
    lang->addWidget(ComboBox1, 1);
    lang->addWidget(Button1);
    left->addLayout(lang);
    left->addWidget(GroupBox1);
    left->addWidget(GroupBox3);
    left->addWidget(GroupBox4);
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(GroupBox2);
    right->addWidget(GroupBox5);
    right->addStretch(1);
    right->addWidget(Button2, 0, Qt::AlignRight);

    auto* top = new QHBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(8);
    top->addLayout(left, 1);
    top->addLayout(right, 1);
}

void TForm5::connectActions()
{
    // A pointer to member lets one helper serve any int32_t field. The field is captured by value
    // because the helper's parameters end when it returns. Using this as the context ends the
    // connection when the form is destroyed.
    auto onSlider = [this](QSlider* s, int32_t GameState::*field) {
        connect(s, &QSlider::valueChanged, this, [field](int v) { G().*field = v; });
    };
    auto onCheck = [this](QCheckBox* c, bool GameState::*field) {
        // toggled fires for setChecked as well as for clicks, so FormShow's filling writes through
        // here too.
        connect(c, &QCheckBox::toggled, this, [field](bool on) { G().*field = on; });
    };
    // Text that is not a whole number leaves the setting as it was.
    auto onWholeNumber = [this](QLineEdit* e, int32_t GameState::*field) {
        connect(e, &QLineEdit::textChanged, this, [field](const QString& t) {
            // An empty optional leaves the field as it was: "12a" or an empty box changes nothing.
            if (const auto v = parseInt(t))
                G().*field = *v;
        });
    };

    onSlider(TrackBar1, &GameState::mspeed);
    onSlider(TrackBar2, &GameState::tspeed);
    onSlider(TrackBar3, &GameState::snd);
    onSlider(TrackBar4, &GameState::msk);
    onSlider(TrackBar5, &GameState::brightness);
    onSlider(TrackBar6, &GameState::cardmod);
    onSlider(TrackBar7, &GameState::difficulty);
    // A second connection on the same signal keeps the label in step; both run on each change.
    connect(TrackBar7, &QSlider::valueChanged, this, [this](int v) { Label14->setText(QString::number(v)); });

    onWholeNumber(Edit1, &GameState::mbd);
    onWholeNumber(Edit2, &GameState::fogd);
    onWholeNumber(Edit3, &GameState::camd);
    onWholeNumber(Edit4, &GameState::squality);

    onCheck(CheckBox1, &GameState::sndon);
    onCheck(CheckBox2, &GameState::mskon);
    onCheck(CheckBox3, &GameState::showblog);
    onCheck(CheckBox4, &GameState::autopump);
    // Bound by hand because texqual is stored as 1 or 0, while onCheck needs a bool member.
    connect(CheckBox5, &QCheckBox::toggled, this, [](bool on) { G().texqual = on ? 1 : 0; });
    onCheck(CheckBox6, &GameState::spareproc);
    onCheck(CheckBox7, &GameState::randommode);
    onCheck(CheckBox8, &GameState::showtooltips);
    onCheck(CheckBox9, &GameState::hardcore);

    // The bounds check covers -1, which the signal sends when the combo has no current item.
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, [](int i) {
        if (i < 0 || i >= int(fullscreenSizes.size()))
            return;
        G().xres = fullscreenSizes[i].width;
        G().yres = fullscreenSizes[i].height;
    });

    onClick(Button1, this, &TForm5::Button1Click);
    onClick(Button2, this, &TForm5::Button2Click);
    onClick(Button3, this, &TForm5::Button3Click);
    onClick(Button4, this, &TForm5::Button4Click);
    onClick(Button5, this, &TForm5::Button5Click);
}

void TForm5::FormShow()
{
    GameState& g = G();
    const StringTable& s = g.strarr;

    // 1. Captions.
    setWindowTitle(s[108]);
    Label1->setText(s[109]);
    Label2->setText(s[110]);
    Label3->setText(s[111]);
    Button1->setText(s[112]);
    Button3->setText(s[113]);
    Button4->setText(s[113]);
    GroupBox1->setTitle(s[114]);
    GroupBox2->setTitle(s[118]);
    Label4->setText(s[120]);
    Label5->setText(s[121]);
    Label6->setText(s[122]);
    GroupBox3->setTitle(s[123]);
    Label7->setText(s[124]);
    Label9->setText(s[125]);
    Label8->setText(s[126]);
    GroupBox4->setTitle(s[160]);
    CheckBox3->setText(s[161]);
    CheckBox4->setText(s[164]);
    GroupBox5->setTitle(s[165]);
    CheckBox5->setText(s[166]);
    CheckBox6->setText(s[198]);
    Label11->setText(s[207]);
    Label12->setText(s[235]);
    Label10->setText(s[237]);
    CheckBox7->setText(s[241]);
    CheckBox8->setText(s[267]);
    CheckBox9->setText(s[305]);
    Label13->setText(s[307]);
    Button2->setText(s[90]);
    // Set directly, because setValue in step 5 emits no valueChanged when the slider already holds
    // that value, and the label would then keep an old number.
    Label14->setText(QString::number(g.difficulty));

    // 2. Check boxes. A fill that changes a control runs its action, which
    // writes the same value back.
    CheckBox1->setChecked(g.sndon);
    CheckBox2->setChecked(g.mskon);
    CheckBox3->setChecked(g.showblog);
    CheckBox4->setChecked(g.autopump);
    CheckBox5->setChecked(g.texqual != 0);
    CheckBox6->setChecked(g.spareproc);
    CheckBox7->setChecked(g.randommode);
    CheckBox8->setChecked(g.showtooltips);
    CheckBox9->setChecked(g.hardcore);
    // Nothing is bound to CheckBox10's toggled signal, so this tick only shows g.fullscreen.
    CheckBox10->setChecked(g.fullscreen);

    // 3. The full-screen size.
    ComboBox3->setCurrentIndex(fullscreenSizeIndex(g.xres, g.yres, ComboBox3->currentIndex()));

    // 4. Language and speeds as the file has them. An unreadable file is
    // reported once the rest of the dialog is filled.
    QString fileError;
    // If loading throws, the language and speed controls keep what they showed before. Setting
    // TrackBar1 and TrackBar2 fires onSlider, so mspeed and tspeed take the file's values.
    try {
        Memo1().loadFromFile(gamePath(QStringLiteral("mf.cfg")));
        ComboBox1->setEditText(readstr(0));
        TrackBar1->setValue(readint(1));
        TrackBar2->setValue(readint(2));
    } catch (const GameError& e) {
        // Only the message is kept here, so steps 5 and 6 still run before it is shown.
        fileError = e.message();
    }

    // 5. Sliders, and the anti-aliasing in force, so OK keeps it.
    TrackBar3->setValue(g.snd);
    TrackBar4->setValue(g.msk);
    TrackBar5->setValue(g.brightness);
    TrackBar6->setValue(g.cardmod);
    TrackBar7->setValue(g.difficulty);
    // An index outside the items leaves the combo where it was: item 0 on the first show, or the
    // last choice after that.
    if (g.aaIndex >= 0 && g.aaIndex < ComboBox2->count())
        ComboBox2->setCurrentIndex(g.aaIndex);

    // 6. Text fields.
    Edit1->setText(QString::number(g.mbd));
    Edit2->setText(QString::number(g.fogd));
    Edit3->setText(QString::number(g.camd));
    Edit4->setText(QString::number(g.squality));

    if (!fileError.isEmpty())
        forms::showErrorBox(fileError);
}

void TForm5::Button1Click()
{
    const QString name = ComboBox1->currentText();
    // A name that is empty or all spaces is refused, but the message quotes it as it was typed.
    if (name.trimmed().isEmpty()) {
        forms::showErrorBox(refusedField(QStringLiteral("Language"), name, QStringLiteral("a language, such as en")) +
                            QLatin1Char('.'));
        return;
    }
    // lang is assigned only after this check passes; an uninstalled name leaves it unchanged.
    if (!languageAvailable(name)) {
        forms::showErrorBox(QStringLiteral("Language \"%1\" is not installed: it needs text/%1/strings.txt and "
                                           "text/%1/cpe.txt in the game folder.")
                                .arg(name));
        return;
    }
    // Only the setting changes; the captions already shown stay as they are.
    G().lang = name;
}

void TForm5::Button2Click()
{
    // The same index goes to both calls: a combo with no current item would pass -1.
    const int aa = ComboBox2->currentIndex();
    SwitchAA(aa);
    SaveSettings(aa);
    // There is no cancel: hiding keeps every change already written to G().
    hide();
    ReadConfig();
}

void TForm5::Button3Click()
{
    // Each setValue fires onSlider, so mspeed becomes 50 and tspeed 10 at once.
    TrackBar1->setValue(50);
    TrackBar2->setValue(10);
}

void TForm5::Button4Click()
{
    // Each setText fires onWholeNumber, so mbd becomes 5, fogd 100 and camd 250. The anti-aliasing
    // index goes back to item "0", but aaIndex is not written; only OK applies the combo.
    Edit1->setText(QStringLiteral("5"));
    Edit2->setText(QStringLiteral("100"));
    Edit3->setText(QStringLiteral("250"));
    ComboBox2->setCurrentIndex(0);
}

void TForm5::Button5Click()
{
    // An empty std::function tests false, so while the hook is unbound the button does nothing.
    if (const auto& f = initFullscreenHook())
        f();
}

void TForm5::showEvent(QShowEvent* event)
{
    // The base handler runs first, then the dialog is filled.
    QWidget::showEvent(event);
    // A window restored from the taskbar keeps what it shows.
    if (!event->spontaneous())
        forms::guarded([this] { FormShow(); });
}

} // namespace mf
