/*
 * Card editor window. It loads card files into the shared G().tempcard, shows them in its fields,
 * writes them back and renders the three face images of a card for the language in G().celang.
 * Field values reach tempcard through takeControls when an action runs, or quietly once a second
 * from Timer1. cardLoaded records which card was loaded and its file's own name, so cardToWrite
 * can keep that name when the shown one came from a language override. Faces are labelled from
 * G().temparr, which fillLabels fills; requireLabels refuses face saves when those labels belong
 * to another language.
 */
#include "editors/cardeditor.h"

#include "core/config.h"
#include "core/contentfiles.h"
#include "core/errors.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "editors/editordialogs.h"
#include "editors/editorwindow.h"
#include "editors/fieldinput.h"
#include "platform/forms/guard.h"
#include "rules/battle.h"
#include "ui/cardface.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>

namespace mf {

namespace {

// The highest card id: the list and the id field both cover 0 to 1000.
constexpr int kMaxCard = 1000;

// For example, id 7 gives cards/7.crd, resolved through gamePath.
QString cardFile(int id) { return gamePath(QStringLiteral("cards/%1.crd").arg(id)); }

} // namespace

TForm3::TForm3(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"Card editor", 463, 361, true, true});
    setWindowFlag(Qt::Tool, true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    // The dialogs' stored fonts and the render fonts f1, f2 start equal; FormShow copies the
    // stored ones back into f1, f2 on each show.
    FontDialog1 = f1 = defaultCardTitleFont();
    FontDialog2 = f2 = defaultCardTextFont();
    buildControls();
    connectActions();
}

// Places every control at fixed pixel positions and gives each an object name through named, so a
// widget can be looked up by name, as LabeledEdit11's label is below.
void TForm3::buildControls()
{
    auto button = [this](const char* caption, const char* name, int x, int y, int w) {
        auto* b = named(new QPushButton(QString::fromUtf8(caption), this), name);
        b->setGeometry(x, y, w, 22);
        return b;
    };
    auto label = [this](const char* caption, const char* name, int x, int y, int w) {
        auto* l = named(new QLabel(QString::fromUtf8(caption), this), name);
        l->setGeometry(x, y, w, 14);
        return l;
    };
    auto edit = [this](const char* text, const char* name, int x, int y, int w) {
        auto* e = named(new QLineEdit(QString::fromUtf8(text), this), name);
        e->setGeometry(x, y, w, 20);
        return e;
    };
    // A labeled edit: its caption sits just above it.
    auto labeled = [&](const char* caption, const char* name, int x, int y, int w) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
        l->setGeometry(x, y, w, 14);
        // The edit starts at "0" and sits 14 px below its caption.
        return edit("0", name, x, y + 14, w);
    };

    // Card choice, file and language.
    ComboBox2 = named(new QComboBox(this), "ComboBox2");
    ComboBox2->setEditable(true);
    // Typed text is not a card: the list stays the files'.
    ComboBox2->setInsertPolicy(QComboBox::NoInsert);
    ComboBox2->setEditText(QStringLiteral("Edit"));
    ComboBox2->setGeometry(8, 8, 170, 22);
    Edit1 = edit("0", "Edit1", 182, 9, 40);
    Button1 = button("load", "Button1", 226, 8, 40);
    Button2 = button("save", "Button2", 268, 8, 40);
    Button6 = button("Refr.", "Button6", 8, 34, 40);
    Label2 = label("loc", "Label2", 54, 38, 18);
    Edit2 = edit("en", "Edit2", 72, 35, 30);
    Button9 = button("ok", "Button9", 104, 34, 28);
    Button10 = button("orr", "Button10", 134, 34, 32);
    Button11 = button("get local name", "Button11", 168, 34, 140);

    // The card's fields, three columns of a width that shows any whole
    // number, sign included; the damage range takes two.
    constexpr int c1 = 8, c2 = 110, c3 = 212, w = 96;
    // Numbers start at 0, so a fresh editor's fields all read.
    LabeledEdit9 = labeled("Name", "LabeledEdit9", c1, 60, 198);
    // The name field is the only labeled edit that starts empty.
    LabeledEdit9->clear();
    Label4 = label("consumes", "Label4", c3, 60, w);
    Edit3 = edit("-1", "Edit3", c3, 74, w);

    LabeledEdit1 = labeled("mc", "LabeledEdit1", c1, 96, w);
    LabeledEdit2 = labeled("hpc", "LabeledEdit2", c2, 96, w);
    Label1 = label("governing skill", "Label1", c3, 96, w);
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->addItems({QStringLiteral("sword"), QStringLiteral("bow"), QStringLiteral("magic"),
                         QStringLiteral("armor")});
    ComboBox1->setCurrentIndex(0);
    ComboBox1->setGeometry(c3, 109, w, 22);

    Label5 = label("dmg", "Label5", c1, 132, w);
    Edit4 = edit("0", "Edit4", c1, 146, w);
    // The dash fills the gap between the two damage edits, from c1 + w = 104 to c2 = 110, so it is
    // 6 px wide.
    Label6 = label("-", "Label6", c1 + w, 149, c2 - c1 - w);
    Label6->setAlignment(Qt::AlignCenter);
    LabeledEdit3 = edit("0", "LabeledEdit3", c2, 146, w);
    LabeledEdit4 = labeled("dmgperc", "LabeledEdit4", c3, 132, w);

    LabeledEdit5 = labeled("addhp", "LabeledEdit5", c1, 168, w);
    LabeledEdit6 = labeled("addmp", "LabeledEdit6", c2, 168, w);

    LabeledEdit7 = labeled("add effect", "LabeledEdit7", c1, 204, w);
    ComboBox3 = named(new QComboBox(this), "ComboBox3");
    ComboBox3->setEditable(true);
    ComboBox3->setInsertPolicy(QComboBox::NoInsert);
    ComboBox3->setGeometry(c2, 217, 198, 22);

    LabeledEdit8 = labeled("effect length", "LabeledEdit8", c1, 240, w);
    LabeledEdit12 = labeled("effect strgth", "LabeledEdit12", c2, 240, w);
    Label3 = label("direction", "Label3", c3, 240, w);
    ComboBox4 = named(new QComboBox(this), "ComboBox4");
    ComboBox4->addItems({QStringLiteral("self"), QStringLiteral("target")});
    ComboBox4->setCurrentIndex(0);
    ComboBox4->setGeometry(c3, 253, w, 22);

    CheckBox1 = named(new QCheckBox(QStringLiteral("accum. effect"), this), "CheckBox1");
    CheckBox1->setGeometry(c1, 284, w, 18);
    CheckBox2 = named(new QCheckBox(QStringLiteral("monster only"), this), "CheckBox2");
    CheckBox2->setGeometry(c2, 284, w, 18);

    LabeledEdit10 = labeled("bonus vs", "LabeledEdit10", c1, 310, w);
    LabeledEdit11 = labeled("bonus amount (%)", "LabeledEdit11", c2, 310, w);
    // Found by the object name that labeled gave it, "LabeledEdit11Label"; widened to two columns
    // so the longer caption fits.
    findChild<QLabel*>(QStringLiteral("LabeledEdit11Label"))->setFixedWidth(2 * w);

    // The face: preview and the buttons that make it.
    Image1 = named(new QLabel(this), "Image1");
    Image1->setGeometry(315, 8, 140, 220);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Button3 = button("Make card image", "Button3", 315, 234, 140);
    Button4 = button("Save", "Button4", 315, 260, 69);
    Button5 = button("All", "Button5", 386, 260, 69);
    Button7 = button("title font", "Button7", 315, 286, 69);
    Button8 = button("text font", "Button8", 386, 286, 69);

    // One tick per 1000 ms; connectActions starts it, and Timer1Timer copies the fields into
    // tempcard while the window is visible.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
}

void TForm3::connectActions()
{
    // Binds a button's clicked signal to a member handler through a member pointer.
    auto onClick = [this](QPushButton* b, void (TForm3::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onClick(Button1, &TForm3::Button1Click);
    onClick(Button2, &TForm3::Button2Click);
    onClick(Button3, &TForm3::Button3Click);
    onClick(Button4, &TForm3::Button4Click);
    onClick(Button5, &TForm3::Button5Click);
    onClick(Button6, &TForm3::Button6Click);
    onClick(Button7, &TForm3::Button7Click);
    onClick(Button8, &TForm3::Button8Click);
    onClick(Button9, &TForm3::Button9Click);
    onClick(Button10, &TForm3::Button10Click);
    // Button11 ("get local name") has no action.

    connect(CheckBox1, &QCheckBox::toggled, this, [](bool on) { G().tempcard.accum = on; });
    connect(CheckBox2, &QCheckBox::toggled, this, [](bool on) { G().tempcard.monly = on; });
    // Only a choice the user makes, not a list rebuilt by code.
    connect(ComboBox2, &QComboBox::activated, this, [this](int i) { ComboBox2Change(i); });
    connect(ComboBox3, &QComboBox::activated, this, [this](int i) { ComboBox3Change(i); });
    // Typing an effect number shows that effect's name in ComboBox3.
    connect(LabeledEdit7, &QLineEdit::textChanged, this, [this](const QString& t) { LabeledEdit7Change(t); });
    // What the author types or picks makes the fields a card of their own.
    markTyped(this, typed_,
              {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4, LabeledEdit5, LabeledEdit6, LabeledEdit7,
               LabeledEdit8, LabeledEdit9, LabeledEdit10, LabeledEdit11, LabeledEdit12, Edit3, Edit4},
              {ComboBox1, ComboBox3, ComboBox4}, {CheckBox1, CheckBox2});
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Timer1->start();
}

void TForm3::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window restored from the taskbar keeps what it shows.
    if (!event->spontaneous())
        forms::guarded([this] { FormShow(); });
}

// Rebuilds the card list and the effect list from disk and the string table on each
// non-spontaneous show, and resets f1, f2 to the fonts chosen in the dialogs.
void TForm3::FormShow()
{
    GameState& g = G();
    f1 = FontDialog1;
    f2 = FontDialog2;

    // Cards up to the first missing file. One that does not read still gets
    // its entry, under the name read before the failure.
    {
        // Signals stay blocked while the list is rebuilt, so no connected handler runs for the
        // entries added.
        const QSignalBlocker block(ComboBox2);
        ComboBox2->clear();
        // The scan stops at the first missing id: with files 0, 1 and 2 present and 3 missing, the
        // list has three entries even when 4 exists.
        for (int n = 0; n <= kMaxCard; ++n) {
            const QString file = cardFile(n);
            if (!fileExists(file))
                break;
            QString name;
            try {
                name = LoadCard(file, g.lang).name;
            } catch (const std::exception&) {
                // The name comes from Memo1()'s first line only when Memo1() holds this very file;
                // otherwise the entry is blank.
                name = Memo1().fileName() == file ? Memo1().line(0) : QString();
            }
            ComboBox2->addItem(name);
        }
        // The list names the card the fields hold, or none before a load.
        if (loaded_ && *loaded_ < ComboBox2->count()) {
            ComboBox2->setCurrentIndex(*loaded_);
        } else {
            ComboBox2->setCurrentIndex(-1);
            ComboBox2->setEditText(QStringLiteral("Edit"));
        }
    }

    // Effect names from "--none--" up to the last named type.
    {
        const QSignalBlocker block(ComboBox3);
        ComboBox3->clear();
        const QString none = QStringLiteral("--none--");
        // At most 101 entries, types 0 to 100. The loop stops after the last type whose successor
        // is named "--none--": with types 1 to 5 named and 6 "--none--", the entries are 0 to 5.
        for (int t = 0; t <= 100; ++t) {
            ComboBox3->addItem(GetETypeName(t, g.strarr));
            if (t == 100 || GetETypeName(t + 1, g.strarr) == none)
                break;
        }
    }

    Edit2->setText(g.celang);

    // The faces' labels come with the window, as "ok" would load them: a face
    // saved before "ok" is then labelled like every other card's.
    if (labelsOf_ != g.celang)
        forms::swallowed([&] { fillLabels(g.celang); });
}

// labelsOf_ is set only after fillstrarr returns, so it always names the language whose labels
// temparr holds.
void TForm3::fillLabels(const QString& lang)
{
    fillstrarr(lang, G().temparr);
    labelsOf_ = lang;
}

// Throws when labelsOf_ differs from G().celang; nothing is written before this check passes.
void TForm3::requireLabels(const char* action) const
{
    const QString& lang = G().celang;
    if (labelsOf_ != lang)
        throw GameError(QStringLiteral("%1: the labels of language \"%2\" are not loaded (text/%2/strings.txt); "
                                       "press ok first, no face is written")
                            .arg(QLatin1String(action), lang));
}

// Copies the fields into c in a fixed order and returns false at the first one that does not
// parse. quiet selects quietInt; otherwise typedInt gets the field's caption. The combo boxes are
// taken as they stand, -1 when none is selected. The check boxes are not read here.
bool TForm3::readControls(card& c, bool quiet) const
{
    // A field that does not read ends the copy; the ones before it are taken.
    auto num = [quiet](const QLineEdit* e, const char* field, int32_t& to) {
        const auto v = quiet ? quietInt(e) : typedInt(e, QString::fromLatin1(field));
        if (v)
            to = *v;
        return v.has_value();
    };
    c.name = LabeledEdit9->text();
    if (!num(LabeledEdit1, "mc", c.mc) || !num(LabeledEdit2, "hpc", c.hpc) ||
        !num(LabeledEdit3, "dmg (maximum)", c.dmgph) || !num(LabeledEdit4, "dmgperc", c.dmgperc) ||
        !num(LabeledEdit5, "addhp", c.addhp) || !num(LabeledEdit6, "addmp", c.addmp) ||
        !num(LabeledEdit7, "add effect", c.addeffect) || !num(LabeledEdit8, "effect length", c.efflgth))
        return false;
    c.govskill = ComboBox1->currentIndex();
    if (!num(LabeledEdit10, "bonus vs", c.bont) || !num(LabeledEdit11, "bonus amount (%)", c.bonam) ||
        !num(LabeledEdit12, "effect strgth", c.effstrgth))
        return false;
    c.effdir = ComboBox4->currentIndex();
    // Consumes and minimum damage come last, so a bad value there still leaves every other field
    // copied.
    return num(Edit3, "consumes", c.consumes) && num(Edit4, "dmg (minimum)", c.mindam);
}

bool TForm3::takeControls()
{
    // Works on a copy, so tempcard stays unchanged when any field fails; the check boxes are added
    // only on success.
    card c = G().tempcard;
    if (!readControls(c, false))
        return false;
    c.accum = CheckBox1->isChecked();
    c.monly = CheckBox2->isChecked();
    G().tempcard = c;
    return true;
}

void TForm3::Timer1Timer()
{
    // A hidden window leaves tempcard alone.
    if (!isVisible())
        return;
    // The tick says nothing about a field that does not read.
    readControls(G().tempcard, true);
}

// Writes every field of c into the controls; a govskill or effdir outside its combo box's items
// leaves that box with no selection.
void TForm3::showCard(const card& c)
{
    LabeledEdit9->setText(c.name);
    LabeledEdit1->setText(QString::number(c.mc));
    LabeledEdit2->setText(QString::number(c.hpc));
    LabeledEdit3->setText(QString::number(c.dmgph));
    LabeledEdit4->setText(QString::number(c.dmgperc));
    LabeledEdit5->setText(QString::number(c.addhp));
    LabeledEdit6->setText(QString::number(c.addmp));
    LabeledEdit7->setText(QString::number(c.addeffect));
    LabeledEdit8->setText(QString::number(c.efflgth));
    LabeledEdit10->setText(QString::number(c.bont));
    LabeledEdit11->setText(QString::number(c.bonam));
    LabeledEdit12->setText(QString::number(c.effstrgth));
    Edit3->setText(QString::number(c.consumes));
    Edit4->setText(QString::number(c.mindam));
    ComboBox1->setCurrentIndex(c.govskill >= 0 && c.govskill < ComboBox1->count() ? c.govskill : -1);
    ComboBox4->setCurrentIndex(c.effdir >= 0 && c.effdir < ComboBox4->count() ? c.effdir : -1);
    CheckBox1->setChecked(c.accum);
    CheckBox2->setChecked(c.monly);
}

// Edit1 read as an id from 0 to 1000; an empty result makes every caller stop its action.
std::optional<int> TForm3::cardId() const
{
    return typedId(Edit1, QStringLiteral("card id"), 0, kMaxCard);
}

// Records c as the card held: its id in loaded_, the file's first line in ownName_ and the shown
// name in shownName_. It then clears typed_, fills the fields and selects the card in the list.
void TForm3::cardLoaded(int id, const card& c)
{
    // The file's own first line: the name shown may be the override's.
    LineBuffer own;
    own.loadFromFile(cardFile(id));
    G().tempcard = c;
    loaded_ = id;
    ownName_ = own.line(0);
    shownName_ = c.name;
    typed_ = false;
    showCard(c);
    // The list names the card loaded.
    const QSignalBlocker block(ComboBox2);
    if (id < ComboBox2->count())
        ComboBox2->setCurrentIndex(id);
}

// Keeps the file's own name while the name field still shows the loaded one. For example, a file
// named "Fire" shown as "Feu" is saved as "Fire" when unchanged; typing "Blaze" saves "Blaze".
card TForm3::cardToWrite() const
{
    card c = G().tempcard;
    if (loaded_ && c.name == shownName_)
        c.name = ownName_;
    return c;
}

// Loads the card whose id is in Edit1, in the current card language.
void TForm3::loadTyped()
{
    if (const auto id = cardId())
        cardLoaded(*id, LoadCard(cardFile(*id), G().celang));
}

void TForm3::Button1Click()
{
    forms::guarded([this] { loadTyped(); });
}

// Checks a card is held and the name is one line, then reads the id and the fields, range-checks
// the two numbers the card reader checks, and only then writes the file.
void TForm3::Button2Click()
{
    forms::guarded([this] {
        // A fresh editor's empty fields are no card: they never overwrite one.
        requireHeld(hasCard(), QStringLiteral("save"), QStringLiteral("a card"));
        requireWholeLine(LabeledEdit9->text(), QStringLiteral("Name"));
        const auto id = cardId();
        if (!id || !takeControls())
            return;
        // What the card file's reader would refuse, under the field typed in.
        const card& c = G().tempcard;
        requireInRange(c.addeffect, QStringLiteral("add effect"), kEffectTypeRange);
        requireInRange(c.consumes, QStringLiteral("consumes"), kConsumedItemRange);
        // cardToWrite is used so an override name shown in the field is not stored as the card's
        // own.
        SaveCard(cardToWrite(), cardFile(*id));
    });
}

// Renders the preview only; no face is written.
void TForm3::Button3Click()
{
    forms::guarded([this] {
        if (const auto id = cardId(); id && takeControls())
            MakeCard(G().tempcard, *id, false);
    });
}

// Renders and writes the three faces of the card in the fields; it needs a card held and labels
// loaded for celang.
void TForm3::Button4Click()
{
    forms::guarded([this] {
        requireHeld(hasCard(), QStringLiteral("Save"), QStringLiteral("a card"));
        requireLabels("Save");
        if (const auto id = cardId(); id && takeControls())
            MakeCard(G().tempcard, *id, true);
    });
}

// Reloads every listed card, 0 to n - 1, from its file and writes its three faces. A failure after
// some writes reports which files were saved and which were not.
void TForm3::Button5Click()
{
    forms::guarded([this] {
        requireLabels("All");
        GameState& g = G();
        const int n = ComboBox2->count();
        if (n == 0)
            return;
        requireSafeName(g.celang, QStringLiteral("card language"));
        // The faces' folder is checked once, through card 0's face 2 path, before any card is
        // loaded.
        requireFolderOf(cardFaceFile(g.celang, 0, 2), QStringLiteral("All"));
        // A card that stops the run leaves the faces before it saved: the box
        // says which are.
        QStringList saved;
        const auto cardsFrom = [n](int k) {
            return k + 1 < n ? QStringLiteral("the faces of cards %1 to %2").arg(k).arg(n - 1)
                             : QStringLiteral("the faces of card %1").arg(k);
        };
        // Each card's three faces are all rendered before any is written. A load or render failure
        // with nothing saved is rethrown as is; otherwise it names the saved files and cards k
        // onward as unsaved.
        for (int k = 0; k < n; ++k) {
            std::array<QByteArray, 3> png;
            try {
                g.tempcard = LoadCard(cardFile(k), g.celang);
                png = renderFaces(g.tempcard, k, true);
            } catch (const GameError& e) {
                if (saved.isEmpty())
                    throw;
                throw GameError(partlySaved(saved, cardsFrom(k), true, e.message()));
            }
            // Faces are written from 2 down to 0, and rest lists what would stay unsaved if this
            // write failed. For example, with n = 3, k = 1, v = 2, rest is card 1's faces 1 and 0,
            // then "the faces of card 2".
            for (int v = 2; v >= 0; --v) {
                QStringList rest;
                for (int u = v - 1; u >= 0; --u)
                    rest << inGameFolder(cardFaceFile(g.celang, k, u));
                if (k + 1 < n)
                    rest << cardsFrom(k + 1);
                const QString path = cardFaceFile(g.celang, k, v);
                writeNext(saved, path, [&] { writeFileAtomic(path, png[size_t(v)]); }, rest.join(QStringLiteral(", ")));
            }
        }
    });
}

// Hiding and showing again causes a non-spontaneous show, so FormShow rereads the card list and
// the effect names.
void TForm3::Button6Click()
{
    hide();
    show();
}

// The chosen font becomes both the stored choice and the render font f1; with no font returned
// both stay as they were.
void TForm3::Button7Click()
{
    forms::guarded([this] {
        if (const auto f = editorDialogs().chooseFont(this, FontDialog1)) {
            FontDialog1 = *f;
            f1 = *f;
        }
    });
}

// The same for the text font, FontDialog2 and f2.
void TForm3::Button8Click()
{
    forms::guarded([this] {
        if (const auto f = editorDialogs().chooseFont(this, FontDialog2)) {
            FontDialog2 = *f;
            f2 = *f;
        }
    });
}

// The labels load before celang changes, so a failed load leaves both the language and the labels
// as they were.
void TForm3::Button9Click()
{
    forms::guarded([this] {
        if (const auto lang = typedName(Edit2, QStringLiteral("loc"))) {
            fillLabels(*lang);
            G().celang = *lang;
        }
    });
}

// Writes the Name field as a one-line override for this card id in the current card language, to
// text/<lang>/overrides/spells/<id>.txt, built in the Memo1() buffer through addstr.
void TForm3::Button10Click()
{
    forms::guarded([this] {
        const auto id = cardId();
        if (!id)
            return;
        const QString lang = G().celang;
        requireSafeName(lang, QStringLiteral("card language"));
        // An empty override would blank the card's name in that language.
        const QString name = LabeledEdit9->text();
        if (name.isEmpty())
            throw GameError(QStringLiteral("Name: empty, no override written"));
        requireWholeLine(name, QStringLiteral("Name"));
        Memo1().clear();
        addstr(oneLine(name));
        Memo1().saveToFile(gamePath(QStringLiteral("text/%1/overrides/spells/%2.txt").arg(lang).arg(*id)));
    });
}

void TForm3::ComboBox2Change(int index)
{
    // The list index is the card id, because entries are added for ids 0 upward without gaps;
    // Edit1 is set first so the next action uses the picked id.
    Edit1->setText(QString::number(index));
    // A card picked from the list shows at once; what fails is let go.
    forms::swallowed([this, index] {
        cardLoaded(index, LoadCard(cardFile(index), G().celang));
        // The preview is redrawn only when every field reads back.
        if (readControls(G().tempcard, true))
            MakeCard(G().tempcard, index, false);
    });
}

void TForm3::ComboBox3Change(int index)
{
    // Setting the number fires LabeledEdit7's change handler, which then shows the effect's name
    // in the box.
    LabeledEdit7->setText(QString::number(index));
}

void TForm3::LabeledEdit7Change(const QString& text)
{
    // Text that does not parse as a number leaves the box's text unchanged.
    if (const auto t = parseInt(text))
        ComboBox3->setEditText(GetETypeName(*t, G().strarr));
}

// Paints faces 2, 1 and 0 in that order, so preview_ and Image1 end on face 0. With encode, each
// face is PNG-encoded into its slot of the returned array; otherwise the array stays empty.
std::array<QByteArray, 3> TForm3::renderFaces(const card& crd, int id, bool encode)
{
    const GameState& g = G();
    const CardFacePictures pics = loadCardFacePictures(crd, id, g.qs);
    // A consumes value outside the items' range gives the face no consumed-item name.
    const QString consumed =
        decltype(g.itms)::inRange(crd.consumes) ? g.itms[crd.consumes].overridename : QString();
    const int pt = cardFacePointSize(f2);
    std::array<QByteArray, 3> png;
    for (int v = 2; v >= 0; --v) {
        const QImage face = paintCardFace(pics, cardFaceLayout(crd, v, g.temparr, consumed, pt), f1, f2);
        preview_ = face;
        Image1->setPixmap(QPixmap::fromImage(face));
        if (encode) {
            QBuffer buf(&png[size_t(v)]);
            buf.open(QIODevice::WriteOnly);
            if (!face.save(&buf, "PNG"))
                throw GameError(cardFaceFile(g.celang, id, v) + QStringLiteral(": cannot encode the card face"));
        }
    }
    return png;
}

// s chooses saving: false renders the preview only; true also checks the language name and encodes
// all three faces before writeFiles writes any of them.
void TForm3::MakeCard(const card& crd, int id, bool s)
{
    const GameState& g = G();
    if (s)
        requireSafeName(g.celang, QStringLiteral("card language"));
    const std::array<QByteArray, 3> png = renderFaces(crd, id, s);
    if (!s)
        return;
    // All three made before any is written; the folder is there.
    std::vector<FileWrite> files;
    for (int v = 2; v >= 0; --v) {
        const QString path = cardFaceFile(g.celang, id, v);
        // png is captured by reference; writeFiles runs before png leaves scope.
        files.push_back({path, QStringLiteral("Save"), [path, &png, v] { writeFileAtomic(path, png[size_t(v)]); }});
    }
    writeFiles(files);
}

} // namespace mf
