/*
 * Edits one perk at a time through the working record G().tempperk. Load reads a perk file into it
 * and fills the fields; save copies the fields back, checks them, and writes both the live table
 * entry and the file. The list on the right holds ids 0 to 100 and loads the one clicked. A
 * one-second timer keeps the bold mode caption and the mode's own fields in step with G().pemode.
 * While the window is visible, the timer also copies the fields, up to the first unreadable one,
 * into the working record.
 */
#include "editors/perkeditor.h"

#include "core/contentfiles.h"
#include "core/errors.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "editors/editorwindow.h"
#include "editors/fieldinput.h"
#include "platform/forms/fields.h"
#include "platform/forms/guard.h"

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
#include <vector>
#include <utility>

namespace mf {

namespace {

// A perk's file is named by its id alone, so id 7 reads and writes perks/p_7.prk under the game
// folder.
QString perkFile(int32_t id) { return gamePath(QStringLiteral("perks/p_%1.prk").arg(id)); }

using Field = int32_t perk::*;
// The eight value fields in the order of Edit4 .. Edit11.
constexpr std::array<Field, 8> bonusFields = {&perk::addst, &perk::addagi, &perk::addin, &perk::addend,
                                              &perk::addsw, &perk::addbw,  &perk::addmg, &perk::addar};
// Index i names the same stat as in bonusFields, so one loop over Edit4 .. Edit11 fills or reads
// either mode by swapping the array.
constexpr std::array<Field, 8> requirementFields = {&perk::recst, &perk::recagi, &perk::recin, &perk::recend,
                                                    &perk::recsw, &perk::recbw,  &perk::recmg, &perk::recar};

} // namespace

TForm11::TForm11(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"perk editor", 600, 440, false, false});
    buildControls();

    // A click loads that row's perk; row numbers are perk ids because FillList always lists 0 to
    // 100.
    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { forms::guarded([&] { ListBox1Click(ListBox1->row(item)); }); });
    onClick(Button1, this, &TForm11::Button1Click);
    onClick(Button2, this, &TForm11::Button2Click);
    onClick(Button3, this, &TForm11::Button3Click);
    onClick(Button4, this, &TForm11::Button4Click);
    onClick(Button5, this, &TForm11::Button5Click);

    // What the author types or picks makes the fields a perk of their own;
    // the id and the override language alone do not.
    markTyped(this, typed_, {Edit2, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14},
              {ComboBox1});

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // The timer runs through forms::swallowed rather than forms::guarded, which the click handlers
    // use.
    connect(Timer1, &QTimer::timeout, this, [this] { forms::swallowed([this] { Timer1Timer(); }); });
    // Started at once, so it ticks while the window is hidden too; Timer1Timer itself checks
    // visibility before taking fields.
    Timer1->start();
}

void TForm11::buildControls()
{
    Label1 = named(new QLabel(QStringLiteral("id"), this), "Label1");
    Edit1 = named(new QLineEdit(QStringLiteral("0"), this), "Edit1");
    Button1 = named(new QPushButton(QStringLiteral("save"), this), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("load"), this), "Button2");
    Label2 = named(new QLabel(QStringLiteral("name"), this), "Label2");
    Edit2 = named(new QLineEdit(QStringLiteral("perk name"), this), "Edit2");
    Edit3 = named(new QLineEdit(QStringLiteral("en"), this), "Edit3");
    Button5 = named(new QPushButton(QStringLiteral("add override"), this), "Button5");
    Button3 = named(new QPushButton(QStringLiteral("SET BONUSES"), this), "Button3");
    Button4 = named(new QPushButton(QStringLiteral("SET REQUIREMENTS"), this), "Button4");

    Label4 = named(new QLabel(QStringLiteral("str"), this), "Label4");
    Label5 = named(new QLabel(QStringLiteral("agi"), this), "Label5");
    Label6 = named(new QLabel(QStringLiteral("int"), this), "Label6");
    Label7 = named(new QLabel(QStringLiteral("en"), this), "Label7");
    Label8 = named(new QLabel(QStringLiteral("sw"), this), "Label8");
    Label9 = named(new QLabel(QStringLiteral("bw"), this), "Label9");
    Label10 = named(new QLabel(QStringLiteral("mag"), this), "Label10");
    Label11 = named(new QLabel(QStringLiteral("arm"), this), "Label11");
    Edit4 = named(new QLineEdit(QStringLiteral("0"), this), "Edit4");
    Edit5 = named(new QLineEdit(QStringLiteral("0"), this), "Edit5");
    Edit6 = named(new QLineEdit(QStringLiteral("0"), this), "Edit6");
    Edit7 = named(new QLineEdit(QStringLiteral("0"), this), "Edit7");
    Edit8 = named(new QLineEdit(QStringLiteral("0"), this), "Edit8");
    Edit9 = named(new QLineEdit(QStringLiteral("0"), this), "Edit9");
    Edit10 = named(new QLineEdit(QStringLiteral("0"), this), "Edit10");
    Edit11 = named(new QLineEdit(QStringLiteral("0"), this), "Edit11");

    Label15 = named(new QLabel(QStringLiteral("card"), this), "Label15");
    // The card, perk and species fields start at -1, the stat fields at 0.
    Edit14 = named(new QLineEdit(QStringLiteral("-1"), this), "Edit14");
    Label3 = named(new QLabel(QStringLiteral("perk"), this), "Label3");
    Edit12 = named(new QLineEdit(QStringLiteral("-1"), this), "Edit12");
    Label13 = named(new QLabel(QStringLiteral("species"), this), "Label13");
    Edit13 = named(new QLineEdit(QStringLiteral("-1"), this), "Edit13");
    Label14 = named(new QLabel(QStringLiteral("0 - living; 1 - angel; 2 - demon; 3 - undead"), this), "Label14");

    // Every number field shows any whole number, sign included.
    for (QLineEdit* e : {Edit1, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13, Edit14})
        forms::fitText(e, forms::kLongestInt);

    Label12 = named(new QLabel(QStringLiteral("hardcoded effect"), this), "Label12");
    ComboBox1 = named(new QComboBox(this), "ComboBox1");

    ListBox1 = named(new QListWidget(this), "ListBox1");
    ListBox1->setFixedWidth(170);

    auto* left = new QVBoxLayout;
    {
        auto* top = new QHBoxLayout;
        top->addWidget(Label1);
        top->addWidget(Edit1);
        top->addWidget(Button2);
        top->addWidget(Button1);
        left->addLayout(top);
        auto* name = new QHBoxLayout;
        name->addWidget(Label2);
        name->addWidget(Edit2, 2);
        name->addWidget(Edit3, 1);
        name->addWidget(Button5);
        left->addLayout(name);
        auto* modes = new QHBoxLayout;
        modes->addWidget(Button3);
        modes->addWidget(Button4);
        left->addLayout(modes);

        auto* values = new QGridLayout;
        const std::pair<QLabel*, QLineEdit*> rows[] = {
            {Label4, Edit4}, {Label5, Edit5}, {Label6, Edit6},   {Label7, Edit7},
            {Label8, Edit8}, {Label9, Edit9}, {Label10, Edit10}, {Label11, Edit11},
        };
        // The eight stat pairs go two to a grid row: pair i sits in row i / 2, label column (i %
        // 2) * 2. For example, i = 5 (bw) lands in row 2, columns 2 and 3, which leaves rows 4 to
        // 7 free for card, perk, species and the legend.
        int i = 0;
        for (const auto& [l, e] : rows) {
            values->addWidget(l, i / 2, (i % 2) * 2);
            values->addWidget(e, i / 2, (i % 2) * 2 + 1);
            ++i;
        }
        values->addWidget(Label15, 4, 0);
        values->addWidget(Edit14, 4, 1);
        values->addWidget(Label3, 5, 0);
        values->addWidget(Edit12, 5, 1);
        values->addWidget(Label13, 6, 0);
        values->addWidget(Edit13, 6, 1);
        // The species legend spans all four grid columns.
        values->addWidget(Label14, 7, 0, 1, 4);
        left->addLayout(values);

        auto* coded = new QHBoxLayout;
        coded->addWidget(Label12);
        coded->addWidget(ComboBox1, 1);
        left->addLayout(coded);
        left->addStretch(1);
    }
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addWidget(ListBox1);
}

void TForm11::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only shows asked for by the program refill the form; a spontaneous show from the window
    // system, such as a restore, keeps what is typed.
    if (!event->spontaneous())
        forms::guarded([this] { FormShow(); });
}

void TForm11::FormShow()
{
    const GameState& g = G();
    // Each show starts in bonuses mode.
    G().pemode = 1;
    ComboBox1->clear();
    // The combo box lists the 101 coded effects in id order, so its index is the perk's addcoded.
    for (int i = 0; i <= 100; ++i)
        ComboBox1->addItem(g.cpeids[i]);
    ComboBox1->setCurrentIndex(0);
    FillList();
    // Shown again, the fields show the working perk in the mode shown, so a
    // save right after never takes the other mode's values or a reset coded
    // effect. The first time they keep the form's own starting values.
    showMode(true);
    // ShowPerkData needs the combo box filled first, so that addcoded can pick an entry.
    if (shownBefore_)
        ShowPerkData();
    shownBefore_ = true;
}

void TForm11::FillList()
{
    const GameState& g = G();
    QSignalBlocker block(ListBox1);
    ListBox1->clear();
    // A disabled perk still takes its row as --none--, so that rows keep matching ids.
    for (int i = 0; i <= 100; ++i)
        ListBox1->addItem(g.bperks[i].enabled ? g.bperks[i].name : QStringLiteral("--none--"));
}

void TForm11::ShowPerkData()
{
    const GameState& g = G();
    const perk& t = g.tempperk;
    Edit2->setText(t.name);
    // An addcoded with no entry leaves the combo box where it was, at index 0 right after
    // FormShow.
    if (t.addcoded >= 0 && t.addcoded < ComboBox1->count())
        ComboBox1->setCurrentIndex(t.addcoded);
    const std::array<QLineEdit*, 8> edits = {Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11};
    // Each mode fills only its own fields: bonuses leave perk and species untouched, requirements
    // leave card untouched. Any other pemode sets only the name and the coded effect.
    if (g.pemode == 1) {
        for (size_t i = 0; i < edits.size(); ++i)
            edits[i]->setText(QString::number(t.*bonusFields[i]));
        Edit14->setText(QString::number(t.addcard));
    } else if (g.pemode == 2) {
        for (size_t i = 0; i < edits.size(); ++i)
            edits[i]->setText(QString::number(t.*requirementFields[i]));
        Edit12->setText(QString::number(t.recperk));
        Edit13->setText(QString::number(t.recrace));
    }
}

void TForm11::takeControls(bool report)
{
    GameState& g = G();
    // Works on a copy written back only at the end, so a throwing requireInt leaves tempperk as it
    // was.
    perk r = g.tempperk;
    r.name = Edit2->text();
    r.addcoded = ComboBox1->currentIndex();
    struct Value {
        QLineEdit* edit;
        QLabel* label; // names the field in a message
        Field member;
    };
    // The name and coded effect are always taken; the numbers only for the current mode, so the
    // other mode's values stay as tempperk holds them.
    std::vector<Value> fields;
    const std::array<QLineEdit*, 8> edits = {Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11};
    const std::array<QLabel*, 8> labels = {Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11};
    if (g.pemode == 1) {
        for (size_t i = 0; i < edits.size(); ++i)
            fields.push_back({edits[i], labels[i], bonusFields[i]});
        fields.push_back({Edit14, Label15, &perk::addcard});
    } else if (g.pemode == 2) {
        for (size_t i = 0; i < edits.size(); ++i)
            fields.push_back({edits[i], labels[i], requirementFields[i]});
        fields.push_back({Edit12, Label3, &perk::recperk});
        fields.push_back({Edit13, Label13, &perk::recrace});
    }
    for (const Value& f : fields) {
        if (report) {
            r.*f.member = requireInt(f.edit, f.label->text());
            continue;
        }
        const auto v = parseInt(f.edit->text());
        // The quiet path stops at the first unreadable field. For example, in bonus mode with
        // "abc" in the int field, str and agi are taken, while int through arm and card keep their
        // old values.
        if (!v)
            break;
        r.*f.member = *v;
    }
    g.tempperk = r;
}

void TForm11::ListBox1Click(int index)
{
    // A row of -1 (no item) or anything past the list is ignored.
    if (index < 0 || index > 100)
        return;
    // The id goes through the id field, so a list click loads exactly as the load button does.
    Edit1->setText(QString::number(index));
    Button2Click();
}

void TForm11::Button2Click()
{
    // Only ids 0 to 100 are accepted, matching the table and the list.
    const int32_t id = requireId(Edit1, QStringLiteral("id"), 0, 100);
    G().tempperk = LoadPerk(id, perkFile(id));
    ShowPerkData();
    // typed_ is cleared after ShowPerkData has filled the fields, so a loaded perk counts as
    // loaded, not as typed.
    loaded_ = true;
    typed_ = false;
}

void TForm11::Button1Click()
{
    // A fresh editor's starting fields are no perk: they never overwrite one.
    requireHeld(hasPerk(), QStringLiteral("save"), QStringLiteral("a perk"));
    // The checks run in this order: a perk is held, the id, a single-line name, then every field
    // of the current mode.
    const int32_t id = requireId(Edit1, QStringLiteral("id"), 0, 100);
    requireWholeLine(Edit2->text(), QStringLiteral("name"));
    takeControls(true);
    GameState& g = G();
    // What the perk file's reader would refuse never reaches the live table.
    const perk& t = g.tempperk;
    // These range checks run after takeControls, so a failure keeps the typed values in tempperk
    // but leaves the live table alone.
    requireInRange(t.recperk, QStringLiteral("perk"), kRequiredPerkRange);
    requireInRange(t.addcoded, QStringLiteral("hardcoded effect"), kCodedEffectRange);
    requireInRange(t.addcard, QStringLiteral("card"), kGrantedCardRange);
    // The live table shows the name in the game's language, as start-up put
    // it there; the file keeps the perk's own name.
    const QString shown = NameInGameLanguage(QStringLiteral("perks"), QString::number(id), t.name);
    const perk before = g.bperks[id];
    g.bperks[id] = t;
    g.bperks[id].enabled = true;
    // The entry is filled before SavePerk and put back from before if the write throws, so a
    // failed save leaves the live table as it was.
    try {
        SavePerk(id, perkFile(id));
    } catch (...) {
        g.bperks[id] = before;
        throw;
    }
    // Only now is the table's name swapped for the game-language one, after the file has taken the
    // perk's own name.
    g.bperks[id].name = shown;
    ShowPerkData();
    FillList();
}

void TForm11::Button3Click()
{
    // The fields still belong to the old mode, so they are stored under its members before
    // switching. An unreadable field throws, and the mode stays.
    takeControls(true);
    // The captions and the visible fields follow on the next timer tick, through showMode, within
    // about a second.
    G().pemode = 1;
    ShowPerkData();
}

void TForm11::Button4Click()
{
    takeControls(true);
    G().pemode = 2;
    ShowPerkData();
}

void TForm11::Button5Click()
{
    // Override checks: the id, the language name, a non-empty name, a perk held, then a single
    // line.
    const int32_t id = requireId(Edit1, QStringLiteral("id"), 0, 100);
    const QString locale = requireName(Edit3, QStringLiteral("override language"));
    // An empty override would blank the perk's name in that language.
    if (Edit2->text().isEmpty())
        throw GameError(QStringLiteral("name: empty, no override written"));
    // Nor is the fresh editor's starting name any perk's.
    requireHeld(hasPerk(), QStringLiteral("add override"), QStringLiteral("a perk"));
    requireWholeLine(Edit2->text(), QStringLiteral("name"));
    // The override file holds just the name line. It does not touch tempperk or the live table.
    LineBuffer buf;
    buf.append(oneLine(Edit2->text()));
    buf.saveToFile(gamePath(QStringLiteral("text/%1/overrides/perks/%2.txt").arg(locale).arg(id)));
}

void TForm11::Timer1Timer()
{
    // Only modes 1 and 2 change the captions; any other value leaves them as they are.
    const int mode = G().pemode;
    if (mode == 1 || mode == 2)
        showMode(mode == 1);
    // While the window is visible, tempperk follows the fields each second, so load, save and mode
    // switches start from what is typed.
    if (isVisible())
        takeControls(false);
}

void TForm11::showMode(bool bonuses)
{
    // Both fonts come from Button3's font, which gives the caption of the mode in use bold and the
    // other italic.
    QFont bold = Button3->font(), italic = Button3->font();
    bold.setBold(true);
    bold.setItalic(false);
    italic.setBold(false);
    italic.setItalic(true);
    Button3->setFont(bonuses ? bold : italic);
    Button4->setFont(bonuses ? italic : bold);
    // Bonus mode shows only the card field; requirement mode shows perk, species and the species
    // legend instead.
    Edit14->setVisible(bonuses);
    Label15->setVisible(bonuses);
    for (QWidget* w : {static_cast<QWidget*>(Edit12), static_cast<QWidget*>(Label3), static_cast<QWidget*>(Edit13),
                       static_cast<QWidget*>(Label13), static_cast<QWidget*>(Label14)})
        w->setVisible(!bonuses);
}

} // namespace mf
