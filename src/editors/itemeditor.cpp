/*
 * The item editor window: it builds its controls, loads one item file and its name override in a
 * chosen locale into G().temploot, shows that record in the fields and writes it back on Save.
 * While the window is visible, a 100 ms timer copies the fields into G().temploot, so the working
 * record follows typing before any save. Save instead reads every field strictly and throws at the
 * first one that does not read. The list on the right names items 0..1000 from G().itms, and a
 * click loads that id. The loot list box is edited as free text and saved only after a chest's
 * reader accepts its bytes. loaded_, typed_ and lootHeld_ keep a fresh window's starting fields
 * from overwriting files.
 */
#include "editors/itemeditor.h"

#include "core/contentfiles.h"
#include "core/errors.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "editors/editorwindow.h"
#include "editors/fieldinput.h"
#include "game/lootlist.h"
#include "platform/forms/fields.h"
#include "platform/forms/guard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QBuffer>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace mf {

namespace {

QLineEdit* edit(const char* name, const QString& text, QWidget* parent)
{
    // The parent takes ownership through Qt's object tree, so none of the controls made here are
    // deleted by hand.
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QPushButton* button(const char* name, const char* caption, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// A field with its label above it, as a labeled edit has it.
QVBoxLayout* labeled(const char* label, QLineEdit* e)
{
    auto* l = new QVBoxLayout;
    l->setSpacing(1);
    l->addWidget(new QLabel(QString::fromUtf8(label)));
    l->addWidget(e);
    return l;
}

// For example, id 12 gives gamePath("items/12.lot").
QString itemFile(int32_t id) { return gamePath(QStringLiteral("items/%1.lot").arg(id)); }

// With locale "ru" and id 12 this is text/ru/overrides/items/12.txt. The locale is put in
// unchecked, so callers test it with isSafeName or requireName first.
QString overrideFile(const QString& locale, int32_t id)
{
    return gamePath(QStringLiteral("text/%1/overrides/items/%2.txt").arg(locale).arg(id));
}

// Kept relative and passed through gamePath at each use.
const QString lootListFile = QStringLiteral("items/lootlist.txt");

} // namespace

TForm7::TForm7(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"Item editor", 600, 440, false, false});
    buildControls();

    // The click runs guarded, so a failed load ends in the error box instead of leaving the signal
    // handler.
    connect(ListBox1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { forms::guarded([&] { ListBox1Click(ListBox1->row(item)); }); });
    onClick(Button1, this, &TForm7::Button1Click);
    onClick(Button2, this, &TForm7::Button2Click);
    onClick(Button3, this, &TForm7::Button3Click);
    onClick(Button4, this, &TForm7::Button4Click);
    onClick(Button5, this, &TForm7::Button5Click);

    // What the author types or picks makes the fields an item of their own;
    // the id, the locale and the override name alone do not.
    markTyped(this, typed_,
              {LabeledEdit1, LabeledEdit5, LabeledEdit6, LabeledEdit7, LabeledEdit8, LabeledEdit9, LabeledEdit10,
               LabeledEdit11, LabeledEdit12, LabeledEdit13, Edit1, Edit2, Edit3},
              {ComboBox1});
    // The loot list box stands for the file once it was loaded or typed into.
    markHeld(this, lootHeld_, Memo1);

    // The timer keeps ticking while the window is hidden; Timer1Timer itself skips the copy then.
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, [this] { forms::swallowed([this] { Timer1Timer(); }); });
    Timer1->start();
}

void TForm7::buildControls()
{
    LabeledEdit4 = edit("LabeledEdit4", QStringLiteral("0"), this);
    Button1 = button("Button1", "Load", this);
    Button2 = button("Button2", "Save", this);
    Button3 = button("Button3", "Give Player", this);
    LabeledEdit1 = edit("LabeledEdit1", QString(), this);
    // The locale field starts as "ru", so an item's override is looked up in that language unless
    // the author changes it.
    LabeledEdit2 = edit("LabeledEdit2", QStringLiteral("ru"), this);
    LabeledEdit3 = edit("LabeledEdit3", QString(), this);

    auto* bonuses = new QGroupBox(QStringLiteral("Bonuses and effects"), this);
    ComboBox1 = new QComboBox(bonuses);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Misc"), QStringLiteral("Sword"), QStringLiteral("Bow"),
                         QStringLiteral("Armor")});
    // Item type is stored as the index into these four entries: 0 Misc, 1 Sword, 2 Bow, 3 Armor.
    ComboBox1->setCurrentIndex(0);
    LabeledEdit5 = edit("LabeledEdit5", QStringLiteral("0"), bonuses);
    LabeledEdit6 = edit("LabeledEdit6", QStringLiteral("0"), bonuses);
    LabeledEdit7 = edit("LabeledEdit7", QStringLiteral("0"), bonuses);
    LabeledEdit8 = edit("LabeledEdit8", QStringLiteral("0"), bonuses);
    LabeledEdit9 = edit("LabeledEdit9", QStringLiteral("0"), bonuses);
    LabeledEdit10 = edit("LabeledEdit10", QStringLiteral("0"), bonuses);
    LabeledEdit11 = edit("LabeledEdit11", QStringLiteral("0"), bonuses);
    LabeledEdit12 = edit("LabeledEdit12", QStringLiteral("0"), bonuses);
    LabeledEdit13 = edit("LabeledEdit13", QStringLiteral("0"), bonuses);
    Edit1 = edit("Edit1", QStringLiteral("0"), bonuses);
    // Every number field shows any whole number, sign included.
    for (QLineEdit* e : {LabeledEdit4, LabeledEdit5, LabeledEdit6, LabeledEdit7, LabeledEdit8, LabeledEdit9,
                         LabeledEdit10, LabeledEdit11, LabeledEdit12, LabeledEdit13, Edit1})
        forms::fitText(e, forms::kLongestInt);
    {
        auto* g = new QGridLayout(bonuses);
        auto* type = new QHBoxLayout;
        type->addWidget(new QLabel(QStringLiteral("Type")));
        type->addWidget(ComboBox1, 1);
        g->addLayout(type, 0, 0, 1, 3);
        const std::pair<const char*, QLineEdit*> fields[] = {
            {"Strength", LabeledEdit5}, {"Intelligence", LabeledEdit6}, {"Speed", LabeledEdit7},
            {"Endurance", LabeledEdit8}, {"Sword", LabeledEdit9},       {"Magic", LabeledEdit10},
            {"Bow", LabeledEdit11},      {"Armor", LabeledEdit12},      {"Card", LabeledEdit13},
        };
        int i = 0;
        for (const auto& [label, e] : fields) {
            // Nine fields in three rows of three below the type row. For example, i = 4 (Sword)
            // lands at row 1 + 4/3 = 2, column 4 % 3 = 1.
            g->addLayout(labeled(label, e), 1 + i / 3, i % 3);
            ++i;
        }
        auto* armor = new QHBoxLayout;
        armor->addWidget(new QLabel(QStringLiteral("Armor")));
        armor->addWidget(Edit1, 1);
        // Row 4 is the first row below the three rows of bonus fields.
        g->addLayout(armor, 4, 0, 1, 3);
    }

    auto* crafting = new QGroupBox(QStringLiteral("crafting"), this);
    // The crafting fields start at -1, not 0 like the bonus fields.
    Edit2 = edit("Edit2", QStringLiteral("-1"), crafting);
    Edit3 = edit("Edit3", QStringLiteral("-1"), crafting);
    forms::fitText(Edit2, forms::kLongestInt);
    forms::fitText(Edit3, forms::kLongestInt);
    {
        auto* l = new QHBoxLayout(crafting);
        l->addWidget(Edit2);
        l->addWidget(new QLabel(QStringLiteral("+")));
        l->addWidget(Edit3);
    }

    auto* lootlist = new QGroupBox(QStringLiteral("loot list"), this);
    Memo1 = new QPlainTextEdit(lootlist);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Button4 = button("Button4", "load", lootlist);
    Button5 = button("Button5", "save", lootlist);
    {
        auto* l = new QVBoxLayout(lootlist);
        l->addWidget(Memo1, 1);
        auto* row = new QHBoxLayout;
        row->addWidget(Button4);
        row->addWidget(Button5);
        l->addLayout(row);
    }

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setFixedWidth(150);

    auto* left = new QVBoxLayout;
    {
        auto* top = new QHBoxLayout;
        top->addLayout(labeled("Id", LabeledEdit4));
        top->addWidget(Button1, 0, Qt::AlignBottom);
        top->addWidget(Button2, 0, Qt::AlignBottom);
        top->addWidget(Button3, 0, Qt::AlignBottom);
        left->addLayout(top);
        auto* names = new QHBoxLayout;
        names->addLayout(labeled("Name", LabeledEdit1), 2);
        names->addLayout(labeled("Locale", LabeledEdit2), 1);
        names->addLayout(labeled("Override Name", LabeledEdit3), 2);
        left->addLayout(names);
        left->addWidget(bonuses);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(crafting, 0, Qt::AlignTop);
        bottom->addWidget(lootlist, 1);
        left->addLayout(bottom, 1);
    }
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addWidget(ListBox1);
}

void TForm7::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only shows the program asks for rebuild the list; a show that comes from the window system,
    // such as a restore, leaves it as it is.
    if (!event->spontaneous())
        forms::guarded([this] { FormShow(); });
}

void TForm7::FormShow()
{
    const GameState& g = G();
    // Signals stay blocked while the list is emptied and refilled.
    QSignalBlocker block(ListBox1);
    ListBox1->clear();
    // One row per id, so a row's number is the item id ListBox1Click gets. An unnamed item shows
    // as "7", a named one as "7) Sword".
    for (int v = 0; v <= 1000; ++v) {
        const QString& name = g.itms[v].name;
        ListBox1->addItem(name.isEmpty() ? QString::number(v) : QStringLiteral("%1) %2").arg(v).arg(name));
    }
}

void TForm7::ListBox1Click(int index)
{
    // row() gives -1 for an item not in the list; anything outside 0..1000 is ignored.
    if (index < 0 || index > 1000)
        return;
    G().temploot.id = index;
    LabeledEdit4->setText(QString::number(index));
    // The load reads the id back from the field just set; a failed load throws to the guarded
    // click handler with the field already showing the clicked id.
    Button1Click();
}

void TForm7::Button1Click()
{
    // The id as typed now, not as the timer last saw it.
    const int32_t id = requireId(LabeledEdit4, QStringLiteral("Id"), 0, 1000);
    // The locale only names a file to read: without a usable one the item
    // loads and its override field stays empty.
    const QString locale = LabeledEdit2->text();

    loot& t = G().temploot;
    // If LoadLoot throws, the assignment never happens and the working record stays as it was.
    t = LoadLoot(itemFile(id));
    // The override belongs to the id the file gives; without one the field
    // is emptied, so the previous item's text is not saved as this one's.
    QString overrideName;
    // t.id is the id the file gave, which may differ from the typed one. isSafeName keeps the
    // locale to one path component before it joins a path.
    if (isSafeName(locale) && fileExists(overrideFile(locale, t.id))) {
        LineBuffer buf;
        buf.loadFromFile(overrideFile(locale, t.id));
        // Only the file's first line is the override name.
        overrideName = buf.line(0);
    }
    LabeledEdit3->setText(overrideName);
    showRecord();
    // Set after showRecord, which fills the fields by code; typed_ is cleared so typing done
    // before the load no longer counts.
    loaded_ = true;
    typed_ = false;
}

void TForm7::showRecord()
{
    const loot& t = G().temploot;
    LabeledEdit1->setText(t.name);
    LabeledEdit4->setText(QString::number(t.id));
    const std::pair<QLineEdit*, int32_t> fields[] = {
        {LabeledEdit5, t.lb_str}, {LabeledEdit6, t.lb_int},  {LabeledEdit7, t.lb_spd},
        {LabeledEdit8, t.lb_end}, {LabeledEdit9, t.lb_sw},   {LabeledEdit10, t.lb_mg},
        {LabeledEdit11, t.lb_bw}, {LabeledEdit12, t.lb_ar},  {LabeledEdit13, t.lb_crd},
        {Edit1, t.l_armor},       {Edit2, t.crf1},           {Edit3, t.crf2},
    };
    for (const auto& [e, v] : fields)
        e->setText(QString::number(v));
    // A type outside the box's entries shows no selection. For example, itmtype 7 gives index -1,
    // and the next timer tick then copies -1 back into itmtype.
    ComboBox1->setCurrentIndex(t.itmtype >= 0 && t.itmtype < ComboBox1->count() ? t.itmtype : -1);
}

void TForm7::takeControls(bool report)
{
    // Works on a copy: G().temploot changes only when the copy is stored, at the end or at the
    // first unreadable field in quiet mode.
    loot r = G().temploot;
    r.name = LabeledEdit1->text();
    // The order is the timer's: in quiet mode it decides which fields are taken before a bad one.
    const std::pair<std::pair<QLineEdit*, const char*>, int32_t loot::*> fields[] = {
        {{LabeledEdit4, "Id"}, &loot::id},
        {{LabeledEdit5, "Strength"}, &loot::lb_str},
        {{LabeledEdit6, "Intelligence"}, &loot::lb_int},
        {{LabeledEdit7, "Speed"}, &loot::lb_spd},
        {{LabeledEdit8, "Endurance"}, &loot::lb_end},
        {{LabeledEdit9, "Sword"}, &loot::lb_sw},
        {{LabeledEdit10, "Magic"}, &loot::lb_mg},
        {{LabeledEdit11, "Bow"}, &loot::lb_bw},
        {{LabeledEdit12, "Armor"}, &loot::lb_ar},
        {{LabeledEdit13, "Card"}, &loot::lb_crd},
        {{Edit1, "Armor look"}, &loot::l_armor},
        {{nullptr, "Type"}, &loot::itmtype},
        {{Edit2, "first crafting item"}, &loot::crf1},
        {{Edit3, "second crafting item"}, &loot::crf2},
    };
    for (const auto& [field, member] : fields) {
        const auto& [e, label] = field;
        // The null entry stands for the type box, which always gives an index and cannot fail.
        if (!e) {
            r.*member = ComboBox1->currentIndex();
            continue;
        }
        if (report) {
            // requireInt throws on a bad field before r is stored, so the working record is left
            // untouched.
            r.*member = requireInt(e, QString::fromUtf8(label));
            continue;
        }
        // For example, with "x" in Speed, Id through Intelligence are copied, and Speed and
        // everything after it keep their earlier values.
        const auto v = parseInt(e->text());
        if (!v) {
            G().temploot = r;
            return;
        }
        r.*member = *v;
    }
    G().temploot = r;
}

void TForm7::Button2Click()
{
    // A fresh editor's starting fields are no item: they never overwrite one.
    requireHeld(hasItem(), QStringLiteral("Save"), QStringLiteral("an item"));
    // Checked before takeControls, so a refused name changes neither the record nor any file.
    requireWholeLine(LabeledEdit1->text(), QStringLiteral("Name"));
    // The override is written only when a locale is given, so it is checked only then.
    if (!LabeledEdit2->text().isEmpty())
        requireWholeLine(LabeledEdit3->text(), QStringLiteral("Override Name"));
    // If a range check below refuses, the record has already taken the fields, but no file is
    // written.
    takeControls(true);
    const loot& t = G().temploot;
    // What the item file's reader would refuse, under the field typed in.
    requireInRange(t.id, QStringLiteral("Id"), kItemIdRange);
    requireInRange(t.lb_crd, QStringLiteral("Card"), kTaughtCardRange);
    requireInRange(t.crf1, QStringLiteral("first crafting item"), kCraftingItemRange);
    requireInRange(t.crf2, QStringLiteral("second crafting item"), kCraftingItemRange);
    const QString locale = LabeledEdit2->text();
    if (!locale.isEmpty())
        requireName(LabeledEdit2, QStringLiteral("Locale"));
    // The writer captures t by reference; writeFiles runs it before this function returns.
    std::vector<FileWrite> files{{itemFile(t.id), QStringLiteral("Save"), [&t] { SaveLoot(t, itemFile(t.id)); }}};
    // An empty override would blank the item's name in that language.
    const QString overrideName = LabeledEdit3->text();
    // With no override typed, an existing override file is left as it is.
    if (!locale.isEmpty() && !overrideName.isEmpty())
        files.push_back({overrideFile(locale, t.id), QStringLiteral("Locale"), [&] {
                             LineBuffer buf;
                             buf.append(oneLine(overrideName));
                             buf.saveToFile(overrideFile(locale, t.id));
                         }});
    writeFiles(files);
}

void TForm7::Button3Click()
{
    const int32_t id = requireId(LabeledEdit4, QStringLiteral("Id"), 0, 1000);
    loot& item = G().itms[id];
    // The sum is taken in 64 bits, so count + 1 cannot overflow int32 before sat32 receives it.
    item.count = sat32(int64_t(item.count) + 1);
}

void TForm7::Button4Click()
{
    // textOfFile throws when the file cannot be read, leaving the box's text as it was. On
    // success, markHeld sets lootHeld_ from the text change.
    Memo1->setPlainText(textOfFile(gamePath(lootListFile)));
}

void TForm7::Button5Click()
{
    const QString path = gamePath(lootListFile);
    // An empty box that nobody loaded would leave every chest unopenable.
    requireHeld(lootHeld_, QStringLiteral("loot list save"), QStringLiteral("the loot list"));
    // An empty box gives no lines at all.
    LineBuffer buf = bufferOf(Memo1->toPlainText());
    // The bytes about to be written, read back as a chest reads them: a list
    // a chest would refuse keeps the file as it was.
    QBuffer bytes;
    // The check reads the bytes from memory, so the file on disk is untouched until the list
    // passes.
    bytes.open(QIODevice::ReadWrite);
    buf.saveToDevice(bytes, path);
    // Writing leaves the position at the end; without the rewind the check would read nothing.
    bytes.seek(0);
    try {
        CheckLootList(bytes, path);
    } catch (const GameError& e) {
        // The reader's message is kept and the action named before it, as the error box shows it.
        throw GameError(QStringLiteral("loot list save: %1; a chest would refuse it, so the list is not saved.")
                            .arg(e.message()));
    }
    // Reached only when the check passed.
    buf.saveToFile(path);
}

void TForm7::Timer1Timer()
{
    // While hidden, the fields are not copied into the working record.
    if (isVisible())
        takeControls(false);
}

} // namespace mf
