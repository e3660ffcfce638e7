/*
 * A window for editing monster and player records that all run through the shared working record
 * G().tempchar. Loading reads monsters/<id>.mon into that record and shows it in the fields. A 200
 * ms timer copies the fields back into it quietly. Saving first reads every field strictly, then
 * writes the monster file and, when an override name is typed, a one-line override file for the
 * chosen language. The spellbook and perk check lists mirror the record's arrays index by index.
 * The player buttons copy between the player and the working record, swapping the current stats
 * for the player's base ones.
 */
#include "editors/chareditor.h"

#include "core/contentfiles.h"
#include "core/errors.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/paths.h"
#include "editors/editorwindow.h"
#include "editors/fieldinput.h"
#include "platform/forms/fields.h"
#include "platform/forms/guard.h"
#include "rules/battle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <functional>
#include <optional>

namespace mf {

namespace {

// Builds the monster's path from its id through gamePath; for id 7 the relative part is
// "monsters/7.mon".
QString monsterFile(int id)
{
    return gamePath(QStringLiteral("monsters/") + QString::number(id) + QStringLiteral(".mon"));
}

// For language "ru" and id 7 the relative part is "text/ru/overrides/monsters/7.txt". The language
// comes from the override field and is checked before use.
QString overrideFile(const QString& lang, int id)
{
    return gamePath(QStringLiteral("text/") + lang + QStringLiteral("/overrides/monsters/") + QString::number(id) +
                    QStringLiteral(".txt"));
}

// Rebuilds the list with count checkable items, numbered by row from 0. The signal blocker keeps
// setCheckState from firing itemChanged, whose handlers would otherwise write each item's state
// back into tempchar while the list is being filled.
void fillChecks(QListWidget* list, int count, const std::function<QString(int)>& caption,
                const std::function<bool(int)>& checked)
{
    const QSignalBlocker block(list);
    list->clear();
    for (int k = 0; k < count; ++k) {
        auto* item = new QListWidgetItem(caption(k), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(checked(k) ? Qt::Checked : Qt::Unchecked);
    }
}

// Expects item k to exist; each caller checks the list's count before calling.
bool ticked(const QListWidget* list, int k) { return list->item(k)->checkState() == Qt::Checked; }

} // namespace

// The editor is its own top-level window.
TForm4::TForm4(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"Character Editor", 611, 509, true, true});
    buildControls();
    connectActions();
}

void TForm4::buildControls()
{
    ListBox1 = named(new QListWidget(this), "ListBox1");
    ListBox1->setFixedWidth(120);

    Label2 = named(new QLabel(QStringLiteral("id"), this), "Label2");
    Edit1 = named(new QLineEdit(QStringLiteral("0"), this), "Edit1");
    Button1 = named(new QPushButton(QStringLiteral("load"), this), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("save"), this), "Button2");
    Button3 = named(new QPushButton(QStringLiteral("fight"), this), "Button3");
    Label3 = named(new QLabel(QStringLiteral("override"), this), "Label3");
    Edit2 = named(new QLineEdit(QStringLiteral("ru"), this), "Edit2");
    Edit2->setFixedWidth(40);
    Edit3 = named(new QLineEdit(this), "Edit3");

    // Ties each field to its object name and caption, so that one loop creates all eleven labelled
    // edits and lays them out.
    struct Spec {
        QLineEdit** edit;
        const char* name;
        const char* caption;
    };
    const std::array<Spec, 11> specs{{
        {&LabeledEdit1, "LabeledEdit1", "name"},
        {&LabeledEdit10, "LabeledEdit10", "level"},
        {&LabeledEdit2, "LabeledEdit2", "strength"},
        {&LabeledEdit3, "LabeledEdit3", "intelligence"},
        {&LabeledEdit4, "LabeledEdit4", "speed"},
        {&LabeledEdit5, "LabeledEdit5", "endurance"},
        {&LabeledEdit6, "LabeledEdit6", "sword"},
        {&LabeledEdit7, "LabeledEdit7", "bow"},
        {&LabeledEdit8, "LabeledEdit8", "magic"},
        {&LabeledEdit9, "LabeledEdit9", "armor"},
        {&LabeledEdit11, "LabeledEdit11", "species (living/angel/demon/undead)"},
    }};
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(0);
    int cell = 0;
    for (const Spec& s : specs) {
        *s.edit = named(new QLineEdit(this), s.name);
        auto* label = new QLabel(QString::fromLatin1(s.caption), this);
        label->setObjectName(QString::fromLatin1(s.name) + QStringLiteral("Label"));
        label->setBuddy(*s.edit);
        // The name and the species take a whole row, the numbers two a row.
        const bool wide = s.edit == &LabeledEdit1 || s.edit == &LabeledEdit11;
        // A wide field that would start in the right column moves to the next pair. With the name
        // at cell 0 and nine numbers at cells 2 to 10, the species finds cell 11 and moves to 12,
        // which is grid row 12, spanning both columns.
        if (wide && cell % 2)
            ++cell;
        // Each pair of cells uses two grid rows, the caption above and the edit below. Cell 3
        // gives row 2, column 1, so its caption sits in row 2 and its edit in row 3.
        const int row = cell / 2 * 2, col = cell % 2;
        fields->addWidget(label, row, col, 1, wide ? 2 : 1);
        fields->addWidget(*s.edit, row + 1, col, 1, wide ? 2 : 1);
        cell += wide ? 2 : 1;
    }

    // Every number field shows any whole number, sign included.
    forms::fitText(Edit1, QStringLiteral("100"));
    for (const Spec& s : specs)
        if (s.edit != &LabeledEdit1)
            forms::fitText(*s.edit, forms::kLongestInt);

    CheckBox1 = named(new QCheckBox(QStringLiteral("boss"), this), "CheckBox1");
    Label5 = named(new QLabel(QStringLiteral("sex"), this), "Label5");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");
    ComboBox1->addItems({QStringLiteral("male"), QStringLiteral("female")});
    Button4 = named(new QPushButton(QStringLiteral("read player"), this), "Button4");
    Button5 = named(new QPushButton(QStringLiteral("apply to player"), this), "Button5");
    Button6 = named(new QPushButton(QStringLiteral("add perk pnt"), this), "Button6");

    Label1 = named(new QLabel(QStringLiteral("spellbook"), this), "Label1");
    CheckListBox1 = named(new QListWidget(this), "CheckListBox1");
    Label4 = named(new QLabel(QStringLiteral("perks"), this), "Label4");
    CheckListBox2 = named(new QListWidget(this), "CheckListBox2");

    // The interval at which Timer1Timer copies the fields into tempchar.
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);

    auto* idRow = new QHBoxLayout;
    idRow->addWidget(Label2);
    idRow->addWidget(Edit1, 1);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(Button1);
    fileRow->addWidget(Button2);
    fileRow->addWidget(Button3);
    auto* overrideRow = new QHBoxLayout;
    overrideRow->addWidget(Label3);
    overrideRow->addWidget(Edit2);
    overrideRow->addWidget(Edit3, 1);
    auto* sexRow = new QHBoxLayout;
    sexRow->addWidget(CheckBox1);
    sexRow->addStretch(1);
    sexRow->addWidget(Label5);
    sexRow->addWidget(ComboBox1);

    auto* middle = new QVBoxLayout;
    middle->setSpacing(4);
    middle->addLayout(idRow);
    middle->addLayout(fileRow);
    middle->addLayout(overrideRow);
    middle->addLayout(fields);
    middle->addLayout(sexRow);
    middle->addStretch(1);
    middle->addWidget(Button4);
    middle->addWidget(Button5);
    middle->addWidget(Button6);

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    right->addWidget(Label1);
    right->addWidget(CheckListBox1, 3);
    right->addWidget(Label4);
    right->addWidget(CheckListBox2, 2);

    auto* all = new QHBoxLayout(this);
    all->setContentsMargins(6, 6, 6, 6);
    all->addWidget(ListBox1);
    all->addLayout(middle, 1);
    all->addLayout(right, 1);
}

void TForm4::connectActions()
{
    onClick(Button1, this, &TForm4::Button1Click);
    onClick(Button2, this, &TForm4::Button2Click);
    onClick(Button3, this, &TForm4::Button3Click);
    onClick(Button4, this, &TForm4::Button4Click);
    onClick(Button5, this, &TForm4::Button5Click);
    onClick(Button6, this, &TForm4::Button6Click);
    // A click and an activation such as Enter both load the monster in that row, because rows are
    // numbered by monster id.
    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { forms::guarded([&] { ListBox1Click(ListBox1->row(item)); }); });
    connect(ListBox1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { forms::guarded([&] { ListBox1Click(ListBox1->row(item)); }); });
    // Each ticked or cleared spell goes straight into tempchar at its row index. The 0..1000 bound
    // matches the 1001 rows that DisplayTempcharData fills.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int k = CheckListBox1->row(item);
        if (k >= 0 && k <= 1000)
            G().tempchar.spellbook[k] = item->checkState() == Qt::Checked;
    });
    // The same mirroring for perks, whose rows run 0..100.
    connect(CheckListBox2, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        const int k = CheckListBox2->row(item);
        if (k >= 0 && k <= 100)
            G().tempchar.perks[k] = item->checkState() == Qt::Checked;
    });
    // The timer runs from construction onward; Timer1Timer does nothing while the window is
    // hidden.
    connect(Timer1, &QTimer::timeout, this, [this] { forms::swallowed([this] { Timer1Timer(); }); });
    Timer1->start();
    // What the author types, ticks or picks makes the fields a character of
    // their own; the id and the override alone do not.
    markTyped(this, typed_,
              {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4, LabeledEdit5, LabeledEdit6, LabeledEdit7,
               LabeledEdit8, LabeledEdit9, LabeledEdit10, LabeledEdit11},
              {ComboBox1}, {CheckBox1});
}

void TForm4::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only shows that the program itself requests refill the monster list. Spontaneous ones, such
    // as restoring a minimized window, come from the window system and leave it as it is.
    if (!event->spontaneous())
        forms::guarded([this] { FormShow(); });
}

void TForm4::FormShow()
{
    const GameState& g = G();
    const QSignalBlocker block(ListBox1);
    ListBox1->clear();
    // Lists all 101 monster ids so that a row's index is its id. Monster 3 named "Rat" shows as
    // "3) Rat"; a monster with no name shows just its number.
    for (int v = 0; v <= 100; ++v) {
        const QString& n = g.monsters[v].oname;
        ListBox1->addItem(n.isEmpty() ? QString::number(v) : QString::number(v) + QStringLiteral(") ") + n);
    }
}

void TForm4::ListBox1Click(int row)
{
    // A row of -1, meaning no item, loads nothing.
    if (row < 0)
        return;
    Edit1->setText(QString::number(row));
    Button1Click();
}

void TForm4::Button1Click()
{
    // The override language only names a file to read: without a usable
    // one the monster loads and its override field stays empty.
    const auto id = typedId(Edit1, QStringLiteral("id"), 0, 100);
    if (!id)
        return;
    // The whole record is replaced, spellbook and perks included, before the fields show it.
    G().tempchar = LoadChar(monsterFile(*id));
    DisplayTempcharData();
    // Marks the record as a real monster, so Button2Click may save it.
    loaded_ = true;
}

void TForm4::Button2Click()
{
    const auto id = typedId(Edit1, QStringLiteral("id"), 0, 100);
    if (!id)
        return;
    // A fresh editor's empty fields are no monster: they never overwrite one.
    requireHeld(hasCharacter(), QStringLiteral("save"), QStringLiteral("a monster"));
    // An empty override field writes no override: the monster keeps the
    // name its own file gives it.
    const QString name = Edit3->text();
    std::optional<QString> lang;
    // The language is read only when an override name is typed. A name with an unusable language
    // returns here, before anything is checked or written.
    if (!name.isEmpty() && !(lang = typedName(Edit2, QStringLiteral("override"))))
        return;
    // Both names are checked before takeControls, so a name that fails leaves tempchar untouched.
    requireWholeLine(LabeledEdit1->text(), QStringLiteral("name"));
    if (lang)
        requireWholeLine(name, QStringLiteral("override name"));
    // Any number field that does not read stops the save before either file is written.
    if (!takeControls())
        return;
    // Both files or, should the second still fail, a box that says the
    // first was saved: a name typed and not written is reported, not dropped.
    std::vector<FileWrite> files{
        {monsterFile(*id), QStringLiteral("save"), [id] { SaveChar(G().tempchar, monsterFile(*id)); }}};
    if (lang)
        files.push_back({overrideFile(*lang, *id), QStringLiteral("override"), [&] {
                             LineBuffer memo;
                             memo.append(oneLine(name));
                             memo.saveToFile(overrideFile(*lang, *id));
                         }});
    writeFiles(files);
}

void TForm4::Button3Click()
{
    // The battle is handed only the typed id.
    if (const auto id = typedId(Edit1, QStringLiteral("id"), 0, 100))
        StartBattle(*id);
}

void TForm4::Button4Click()
{
    GameState& g = G();
    character& t = g.tempchar;
    // The whole player is copied, spellbook, perks and name included. Only then are the stats
    // replaced.
    t = g.player;
    // The editor shows and edits the base values.
    t.strength = g.player.bstr;
    t.intelligence = g.player.bint;
    t.speed = g.player.bspd;
    t.endurance = g.player.bend;
    t.sword = g.player.bsw;
    t.bow = g.player.bbw;
    t.magic = g.player.bmg;
    t.armor = g.player.bar;
    DisplayTempcharData();
    // Lets the player's copy be saved as a monster or applied back.
    loaded_ = true;
}

void TForm4::Button5Click()
{
    requireHeld(hasCharacter(), QStringLiteral("apply to player"), QStringLiteral("a character"));
    // A field that does not read leaves the player unchanged.
    if (!takeControls())
        return;
    GameState& g = G();
    const character& t = g.tempchar;
    // Every greeting and battle line names the player.
    if (t.name.trimmed().isEmpty())
        throw GameError(QStringLiteral("name: empty; the player keeps the name \"%1\".").arg(g.player.name));
    // After this copy the player's current and base stats are equal, since both come from the
    // edited values.
    g.player = t;
    g.player.name = savedText(t.name); // as a save carries it
    g.player.bstr = t.strength;
    g.player.bint = t.intelligence;
    g.player.bspd = t.speed;
    g.player.bend = t.endurance;
    g.player.bsw = t.sword;
    g.player.bbw = t.bow;
    g.player.bmg = t.magic;
    g.player.bar = t.armor;
}

// Adds one perk point per click, with no upper limit here.
void TForm4::Button6Click() { ++G().perkpoints; }

void TForm4::DisplayTempcharData()
{
    const GameState& g = G();
    const character& t = g.tempchar;
    LabeledEdit1->setText(t.name);
    LabeledEdit2->setText(QString::number(t.strength));
    LabeledEdit3->setText(QString::number(t.intelligence));
    LabeledEdit4->setText(QString::number(t.speed));
    LabeledEdit5->setText(QString::number(t.endurance));
    LabeledEdit6->setText(QString::number(t.sword));
    LabeledEdit7->setText(QString::number(t.bow));
    LabeledEdit8->setText(QString::number(t.magic));
    LabeledEdit9->setText(QString::number(t.armor));
    LabeledEdit10->setText(QString::number(t.lvl));
    // The species shows as its number, and the sex as the combo index.
    LabeledEdit11->setText(QString::number(t.spec));
    CheckBox1->setChecked(t.boss);
    ComboBox1->setCurrentIndex(t.sex);
    // Rows are captioned with the deck's card names, or the index when a card has no name, and
    // ticked from tempchar's spellbook.
    fillChecks(
        CheckListBox1, 1001,
        [&](int k) { return g.deck[k].name.isEmpty() ? QString::number(k) : g.deck[k].name; },
        [&](int k) { return t.spellbook[k]; });
    // Perks are captioned by name only when the perk is enabled; otherwise the row shows its
    // index.
    fillChecks(
        CheckListBox2, 101,
        [&](int k) { return g.bperks[k].enabled ? g.bperks[k].name : QString::number(k); },
        [&](int k) { return t.perks[k]; });
    // Without an override in that language the field is emptied, so a save
    // never hands the monster shown before's name to this one.
    Edit3->setText(overrideText());
}

QString TForm4::overrideText() const
{
    // A missing or out-of-range id, or an unusable language, gives an empty override, so no file
    // is read.
    const auto id = quietInt(Edit1);
    if (!id || *id < 0 || *id > 100 || !isSafeName(Edit2->text()))
        return {};
    QString text;
    // A read that throws leaves the text empty rather than interrupting the display.
    forms::swallowed([&] {
        if (auto n = ReadNameOverride(QStringLiteral("monsters"), Edit2->text(), QString::number(*id)))
            text = *n;
    });
    return text;
}

namespace {

// Pairs a field of the form with a field of the record through member pointers, so one table
// drives both the quiet timer copy and the strict copy.
struct NumberField {
    QLineEdit* TForm4::*edit;
    int32_t character::*value;
    const char* label;
};

// In the order the timer takes them; the species comes last.
constexpr std::array<NumberField, 10> numberFields{{
    {&TForm4::LabeledEdit2, &character::strength, "strength"},
    {&TForm4::LabeledEdit3, &character::intelligence, "intelligence"},
    {&TForm4::LabeledEdit4, &character::speed, "speed"},
    {&TForm4::LabeledEdit5, &character::endurance, "endurance"},
    {&TForm4::LabeledEdit6, &character::sword, "sword"},
    {&TForm4::LabeledEdit7, &character::bow, "bow"},
    {&TForm4::LabeledEdit8, &character::magic, "magic"},
    {&TForm4::LabeledEdit9, &character::armor, "armor"},
    {&TForm4::LabeledEdit10, &character::lvl, "level"},
    {&TForm4::LabeledEdit11, &character::spec, "species"},
}};

} // namespace

void TForm4::Timer1Timer()
{
    // Hidden editors leave tempchar alone.
    if (!isVisible())
        return;
    character& t = G().tempchar;
    t.name = LabeledEdit1->text();
    // The first field that does not read ends the tick, silently.
    for (std::size_t i = 0; i + 1 < numberFields.size(); ++i) {
        const auto v = quietInt(this->*numberFields[i].edit);
        if (!v)
            return;
        t.*numberFields[i].value = *v;
    }
    t.boss = CheckBox1->isChecked();
    t.sex = ComboBox1->currentIndex();
    // The spellbook list is empty until a record has been displayed. Until then the tick stops
    // here, and tempchar's spellbook, perks and species keep their own values.
    if (CheckListBox1->count() < 1001)
        return;
    for (int k = 0; k <= 1000; ++k)
        t.spellbook[k] = ticked(CheckListBox1, k);
    for (int k = 0; k <= 100 && k < CheckListBox2->count(); ++k)
        t.perks[k] = ticked(CheckListBox2, k);
    // A species that does not read leaves only itself unchanged.
    if (const auto v = quietInt(LabeledEdit11))
        t.spec = *v;
}

bool TForm4::takeControls()
{
    // Every field, species included, is parsed first. Only when all ten read is tempchar written,
    // so a failure leaves the record untouched.
    std::array<int32_t, numberFields.size()> values{};
    for (std::size_t i = 0; i < numberFields.size(); ++i) {
        const auto v = typedInt(this->*numberFields[i].edit, QString::fromLatin1(numberFields[i].label));
        if (!v)
            return false;
        values[i] = *v;
    }
    character& t = G().tempchar;
    t.name = LabeledEdit1->text();
    for (std::size_t i = 0; i < numberFields.size(); ++i)
        t.*numberFields[i].value = values[i];
    t.boss = CheckBox1->isChecked();
    t.sex = ComboBox1->currentIndex();
    // Lists not yet filled leave the record's own entries.
    if (CheckListBox1->count() >= 1001)
        for (int k = 0; k <= 1000; ++k)
            t.spellbook[k] = ticked(CheckListBox1, k);
    // Perks are limited by the list's count, so an empty list leaves all of them.
    for (int k = 0; k <= 100 && k < CheckListBox2->count(); ++k)
        t.perks[k] = ticked(CheckListBox2, k);
    return true;
}

} // namespace mf
