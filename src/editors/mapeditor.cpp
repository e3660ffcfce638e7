#include "editors/mapeditor.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/savegame.h"
#include "editors/editordialogs.h"
#include "editors/editorwindow.h"
#include "editors/fieldinput.h"
#include "editors/maprender.h"
#include "game/levelflow.h"
#include "platform/forms/fields.h"
#include "platform/forms/guard.h"
#include "world/cellplan.h"
#include "world/levelscene.h"
#include "world/randomlevel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace mf {

namespace {

const QString kMapFilter = QStringLiteral("Map files (*.map);;All files (*)");

template <typename T>
T* at(T* w, int x, int y, int width, int height = 20)
{
    w->setGeometry(x, y, width, height);
    return w;
}

QLabel* label(const QString& text, QWidget* parent, int x, int y, int width)
{
    return at(new QLabel(text, parent), x, y, width);
}

QLineEdit* edit(const char* name, QWidget* parent, int x, int y, int width, const QString& text = QString())
{
    auto* e = at(named(new QLineEdit(text, parent), name), x, y, width);
    return e;
}

QPushButton* button(const char* name, const QString& caption, QWidget* parent, int x, int y, int width)
{
    return at(named(new QPushButton(caption, parent), name), x, y, width);
}

QCheckBox* check(const char* name, const QString& caption, QWidget* parent, int x, int y, int width)
{
    return at(named(new QCheckBox(caption, parent), name), x, y, width);
}

// An editable drop-down whose handler reacts to the user only.
QComboBox* dropDown(const char* name, QWidget* parent, int x, int y, int width)
{
    auto* c = at(named(new QComboBox(parent), name), x, y, width);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QGroupBox* plainGroup(const QString& title, QWidget* parent, int x, int y, int width, int height)
{
    return at(new QGroupBox(title, parent), x, y, width, height);
}

// A field for numbers, as wide as the longest value it takes needs in its
// own font, so no value shows cut (or without its sign).
QLineEdit* numberEdit(const char* name, QWidget* parent, const QString& widest, const QString& text = QString())
{
    auto* e = named(new QLineEdit(text, parent), name);
    e->resize(forms::fieldWidthFor(*e, widest), 20);
    return e;
}

// Places controls left to right on one row of a group, each at its own
// width, so a field widened for its values pushes the rest along.
class Row {
public:
    Row(QWidget* parent, int x, int y) : parent_(parent), x_(x), y_(y) {}
    // At the width the control already has (number fields) or the given one.
    template <typename T>
    T* put(T* w, int width = 0)
    {
        w->setGeometry(x_, y_, width > 0 ? width : w->width(), 20);
        x_ += w->width() + kGap;
        return w;
    }
    QLabel* label(const QString& text, int width = 0)
    {
        auto* l = new QLabel(text, parent_);
        return put(l, std::max(width, l->sizeHint().width()));
    }
    void skip(int pixels) { x_ += pixels; }
    int x() const { return x_; }
    static constexpr int kGap = 3;

private:
    QWidget* parent_;
    int x_, y_;
};

const char* const kEventTypes[] = {"none",
                                   "force battle",
                                   "make passable",
                                   "remove wall",
                                   "attr. altar",
                                   "key shrine silver",
                                   "key shrine gold",
                                   "swap walls/passability by ID",
                                   "teleport to...",
                                   "external text msg",
                                   "show book (text ex)",
                                   "multievent",
                                   "angelic altar",
                                   "demonic altar",
                                   "undead altar",
                                   "add card",
                                   "add item",
                                   "altar of silence"};
constexpr int kMultievent = 11;

bool inLevel(int x, int y)
{
    const GameState& g = G();
    return x >= 0 && y >= 0 && x <= std::min(g.dw, 100) && y <= std::min(g.dh, 100);
}

// The selected cell; null when x, y name no cell of the level (typed
// outside it, or left outside by a smaller level): then no tool may act,
// since the cells beyond the level are never saved.
lcell* selected()
{
    GameState& g = G();
    return inLevel(g.wcx, g.wcy) ? &g.cells[g.wcx][g.wcy] : nullptr;
}

// The selected cell for a tool that acts on it; with none the tool is
// refused, naming the cell and the level, before anything changes.
lcell& requireSelected(const QString& action)
{
    if (lcell* c = selected())
        return *c;
    const GameState& g = G();
    const QString why = cellOutsideLevel(QStringLiteral("cell"), g.wcx, g.wcy, g.dw, g.dh)
                            .value_or(QStringLiteral("no cell is selected"));
    throw GameError(QStringLiteral("%1: %2; nothing is changed.").arg(action, why));
}

// A file of the level's folder ("levels/<mapid>/<name>"); the id must be one
// folder name (an empty id names the levels folder itself, as the reader has it).
QString levelSide(const QString& name)
{
    const QString& mapid = G().mapid;
    if (!mapid.isEmpty())
        requireSafeName(mapid, QStringLiteral("level id"));
    return gamePath(QStringLiteral("levels/") + mapid + QLatin1Char('/') + name);
}

QString cellSide(int x, int y, const QString& suffix)
{
    return levelSide(QString::number(x) + QLatin1Char('_') + QString::number(y) + QLatin1Char('_') + suffix +
                     QStringLiteral(".txt"));
}

QString eventListPath(int doorno) { return gamePath(QStringLiteral("scripts/scr_%1.txt").arg(doorno)); }

void writeSingleLine(const QString& path, const QString& text)
{
    LineBuffer b;
    b.append(oneLine(text));
    b.saveToFile(path);
}

QString firstLineIfAny(const QString& path)
{
    if (!fileExists(path))
        return QString();
    LineBuffer b;
    b.loadFromFile(path);
    return b.line(0);
}

// A field read by a button: a text that is not a whole number ends the action.
int32_t needInt(const QLineEdit* e, const char* what)
{
    if (const auto v = parseInt(e->text()))
        return *v;
    throw GameError(refusedField(QLatin1String(what), e->text(), QStringLiteral("a whole number")));
}

double needReal(const QLineEdit* e, const char* what)
{
    if (const auto v = parseReal(e->text()))
        return *v;
    throw GameError(refusedField(QLatin1String(what), e->text(), QStringLiteral("a number")));
}

// Refuses an edit of the level's header that its file could not be saved
// with, naming the field; nothing has changed yet.
void requireSavable(const LevelHeader& h, const QString& field)
{
    if (const auto f = levelHeaderFault(h))
        throw GameError(QStringLiteral("%1: %2; nothing is changed.").arg(field, f->what));
}


// Refills a drop-down's list, keeping the text shown.
void refill(QComboBox* c, const QStringList& items)
{
    QSignalBlocker block(c);
    const QString text = c->currentText();
    c->clear();
    c->addItems(items);
    if (c->isEditable())
        c->setEditText(text);
}

void showForm(int n)
{
    if (showFormHook())
        showFormHook()(n);
}

// The cell's script, or its search script.
QString scriptName(bool search, int x, int y)
{
    return (search ? QStringLiteral("sscript_") : QStringLiteral("script_")) +
           QStringLiteral("%1_%2.txt").arg(x).arg(y);
}

QString boolText(bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); }

} // namespace

std::function<void(int form)>& showFormHook()
{
    static std::function<void(int)> hook;
    return hook;
}

// ---------------------------------------------------------------- FoldGroup

FoldGroup::FoldGroup(const QString& title, int fullHeight, QWidget* parent)
    : QGroupBox(title, parent), fullHeight_(fullHeight)
{
}

void FoldGroup::toggleFold() { resize(width(), folded() ? fullHeight_ : kFoldedHeight); }

void FoldGroup::mouseDoubleClickEvent(QMouseEvent* e)
{
    QGroupBox::mouseDoubleClickEvent(e);
    toggleFold();
}

// ---------------------------------------------------------------- MapPicture

MapPicture::MapPicture(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void MapPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (view.isNull())
        p.fillRect(rect(), QColor(192, 192, 192));
    else
        p.drawImage(0, 0, view);
}

void MapPicture::mouseMoveEvent(QMouseEvent* e) { emit pointerMoved(e->position().toPoint()); }

void MapPicture::mouseReleaseEvent(QMouseEvent* e) { emit released(e->button(), e->position().toPoint()); }

// ---------------------------------------------------------------- TForm2

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"MapEd", 1040, 976, false, false});
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    // Centred, but never past the screen's top-left: on a screen smaller than
    // the window the menu and the top bar of editor buttons stay reachable.
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        const QRect avail = s->availableGeometry();
        const QPoint centred = avail.center() - rect().center();
        move(std::max(centred.x(), avail.left()), std::max(centred.y(), avail.top()));
    }
    buildMenu();
    buildTopBar();
    buildMapProperties();
    buildCellProperties();
    buildCentreAndBottom();
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connectHandlers();
    // Text fields keep their own copy and paste keys (eventFilter).
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    watch_ = new LevelWatch(*this, [this] { followLevel(); });
}

TForm2::~TForm2()
{
    // The window closes on the way out, which ends an edit of a size field:
    // nothing may take it then.
    for (QLineEdit* e : {Edit26, Edit27, Edit25})
        disconnect(e, &QLineEdit::editingFinished, this, nullptr);
}

void TForm2::buildMenu()
{
    MainMenu1 = at(named(new QMenuBar(this), "MainMenu1"), 0, 0, 1040, 22);
    auto add = [this](QMenu* m, const char* text, QKeySequence key, void (TForm2::*slot)()) {
        QAction* a = m->addAction(QString::fromUtf8(text));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
        return a;
    };
    QMenu* file = MainMenu1->addMenu(QStringLiteral("File"));
    MenuNew = add(file, "New", QKeySequence(Qt::CTRL | Qt::Key_N), &TForm2::Button8Click);
    MenuSave = add(file, "Save", QKeySequence(Qt::CTRL | Qt::Key_S), &TForm2::Button1Click);
    MenuOpen = add(file, "Open", QKeySequence(Qt::CTRL | Qt::Key_O), &TForm2::Button2Click);
    QMenu* edit = MainMenu1->addMenu(QStringLiteral("Edit"));
    MenuCopy = add(edit, "Copy", QKeySequence(Qt::CTRL | Qt::Key_Insert), &TForm2::CopyClick);
    MenuPaste = add(edit, "Paste", QKeySequence(Qt::SHIFT | Qt::Key_Insert), &TForm2::PasteClick);
    MenuBuffered = add(edit, "Buffered Cell Data", QKeySequence(), &TForm2::BufferedCellDataClick);
    QMenu* map = MainMenu1->addMenu(QStringLiteral("Map"));
    MenuBuild = add(map, "Build", QKeySequence(Qt::CTRL | Qt::Key_B), &TForm2::Button3Click);
    MenuRandom = add(map, "Random", QKeySequence(), &TForm2::RandomClick);
    QMenu* editors = MainMenu1->addMenu(QStringLiteral("Editors"));
    auto form = [this, editors](const char* text, int n) {
        QAction* a = editors->addAction(QString::fromUtf8(text));
        connect(a, &QAction::triggered, this, [n] { forms::guarded([n] { showForm(n); }); });
        return a;
    };
    MenuVarEditor = form("Variable editor", 6);
    MenuTextEditor = form("Text editor", 8);
    MenuItemEditor = form("Item editor", 7);
    MenuCardEditor = form("Card editor", 3);
    MenuCharEditor = form("Character editor", 4);
    MenuPerkEditor = form("Perk Editor", 11);
    MenuMonsterList = form("Monster List Editor", 13);
    editors->addSeparator();
    MenuDebug = form("Debug and gameplay menu", 14);
    QMenu* help = MainMenu1->addMenu(QStringLiteral("Help"));
    MenuScriptingRef = add(help, "Scripting reference", QKeySequence(), &TForm2::ScriptingReferenceClick);
}

void TForm2::buildTopBar()
{
    auto* bar = at(new QWidget(this), 0, 24, 1040, 26);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(3);
    // Twelve buttons and a check box share one row: narrow margins.
    bar->setStyleSheet(QStringLiteral("QPushButton { padding: 2px 6px; }"));
    auto push = [&](const char* name, const char* caption) {
        auto* b = named(new QPushButton(QString::fromUtf8(caption), bar), name);
        row->addWidget(b);
        return b;
    };
    Button3 = push("Button3", "build");
    Button1 = push("Button1", "save");
    Button2 = push("Button2", "load");
    Button8 = push("Button8", "clear");
    row->addWidget(new QLabel(QStringLiteral("Refresh rate"), bar));
    Edit15 = named(new QLineEdit(QStringLiteral("200"), bar), "Edit15");
    Edit15->setFixedWidth(forms::fieldWidthFor(*Edit15, forms::kLongestCount)); // 0 and up
    row->addWidget(Edit15);
    Button6 = push("Button6", "k");
    Button6->setFixedWidth(22);
    Button22 = push("Button22", "Var Edit");
    Button24 = push("Button24", "Text Edit");
    Button23 = push("Button23", "Item Edit");
    Button12 = push("Button12", "Card editor");
    Button13 = push("Button13", "Character editor");
    Button32 = push("Button32", "Perk editor");
    Button36 = push("Button36", "ML editor");
    CheckBox10 = named(new QCheckBox(QStringLiteral("show marks in editor"), bar), "CheckBox10");
    row->addWidget(CheckBox10);
    row->addStretch(1);
}

// The left column holds the level's and the cell's groups; its fields are
// as wide as their longest values, which sets its width.
constexpr int kColumnWidth = 400;

void TForm2::buildMapProperties()
{
    GroupBox5 = at(named(new FoldGroup(QStringLiteral("Map properties"), 235, this), "GroupBox5"), 4, 54,
                   kColumnWidth, 235);
    QWidget* g = GroupBox5;
    const QString& anyInt = forms::kLongestInt;
    const QString cellIndex = QStringLiteral("100"); // 0..100
    label(QStringLiteral("Map id"), g, 6, 16, 45);
    Edit23 = edit("Edit23", g, 52, 16, 110);
    Button28 = button("Button28", QStringLiteral("set"), g, 166, 16, 38);
    Button19 = button("Button19", QStringLiteral("read"), g, 206, 16, 40);
    Button20 = button("Button20", QStringLiteral("dir"), g, 250, 16, 40);
    label(QStringLiteral("Map width, height"), g, 6, 38, 110);
    Edit26 = edit("Edit26", g, 120, 38, 40);
    Edit27 = edit("Edit27", g, 164, 38, 40);
    label(QStringLiteral("Skybox"), g, 6, 60, 45);
    Edit25 = edit("Edit25", g, 52, 60, 110);
    Edit25->resize(std::max(110, forms::fieldWidthFor(*Edit25, anyInt)), 20);

    QGroupBox* se = plainGroup(QStringLiteral("start/exit"), g, 4, 82, kColumnWidth - 8, 66);
    Row r(se, 6, 16);
    r.label(QStringLiteral("start"), 30);
    Edit9 = r.put(numberEdit("Edit9", se, cellIndex));
    Edit10 = r.put(numberEdit("Edit10", se, cellIndex));
    r.skip(3);
    r.label(QStringLiteral("exit"), 26);
    Edit11 = r.put(numberEdit("Edit11", se, cellIndex));
    Edit12 = r.put(numberEdit("Edit12", se, cellIndex));
    r = Row(se, 6, 40);
    r.label(QStringLiteral("direction"), 52);
    // Any number of quarter turns is taken.
    Edit13 = r.put(numberEdit("Edit13", se, anyInt));
    // Kept for the file's second facing value; nobody types it.
    Edit14 = edit("Edit14", se, r.x(), 40, 30, QStringLiteral("0"));
    Edit14->setEnabled(false);
    Edit14->hide();
    Button4 = r.put(named(new QPushButton(QStringLiteral("set"), se), "Button4"), 40);
    Button5 = r.put(named(new QPushButton(QStringLiteral("read"), se), "Button5"), 40);
    Button11 = r.put(named(new QPushButton(QStringLiteral("lookside"), se), "Button11"), 70);

    label(QStringLiteral("Level environment"), g, 6, 150, 110);
    ComboBox4 = at(named(new QComboBox(g), "ComboBox4"), 120, 150, 80);

    QGroupBox* light = plainGroup(QStringLiteral("Level light"), g, 4, 172, kColumnWidth - 8, 60);
    r = Row(light, 6, 16);
    Button31 = r.put(named(new QPushButton(QStringLiteral("read"), light), "Button31"), 40);
    const int labels = std::max(QLabel(QStringLiteral("Atten (c/l/q)"), light).sizeHint().width(),
                                QLabel(QStringLiteral("Color (RGB)"), light).sizeHint().width());
    r.label(QStringLiteral("Atten (c/l/q)"), labels);
    Edit35 = r.put(numberEdit("Edit35", light, anyInt, QStringLiteral("50")));
    Edit36 = r.put(numberEdit("Edit36", light, anyInt, QStringLiteral("1")));
    Edit37 = r.put(numberEdit("Edit37", light, anyInt, QStringLiteral("1")));
    r = Row(light, 6, 38);
    Button29 = r.put(named(new QPushButton(QStringLiteral("d"), light), "Button29"), 18);
    Button30 = r.put(named(new QPushButton(QStringLiteral("s"), light), "Button30"), 19);
    r.label(QStringLiteral("Color (RGB)"), labels);
    Edit38 = r.put(numberEdit("Edit38", light, anyInt, QStringLiteral("255")));
    Edit39 = r.put(numberEdit("Edit39", light, anyInt, QStringLiteral("127")));
    Edit40 = r.put(numberEdit("Edit40", light, anyInt, QStringLiteral("0")));
}

void TForm2::buildCellProperties()
{
    GroupBox1 =
        at(named(new QGroupBox(QStringLiteral("Cell Properties"), this), "GroupBox1"), 4, 292, kColumnWidth, 562);
    const int inner = kColumnWidth - 12;
    const QString& anyInt = forms::kLongestInt;

    GroupBox10 = at(named(new FoldGroup(QStringLiteral("general"), 122, GroupBox1), "GroupBox10"), 6, 18, inner, 122);
    QWidget* g = GroupBox10;
    Row r(g, 6, 16);
    r.label(QStringLiteral("Cell ID"), 45);
    Edit7 = r.put(numberEdit("Edit7", g, anyInt));
    Button14 = r.put(named(new QPushButton(QStringLiteral("Auto"), g), "Button14"), 44);
    r = Row(g, 6, 38);
    r.label(QStringLiteral("x, y"), 45);
    Edit1 = r.put(numberEdit("Edit1", g, QStringLiteral("100"), QStringLiteral("1")));
    Edit2 = r.put(numberEdit("Edit2", g, QStringLiteral("100"), QStringLiteral("1")));
    Button18 = r.put(named(new QPushButton(QStringLiteral("j"), g), "Button18"), 24);
    CheckBox1 = check("CheckBox1", QStringLiteral("wall"), g, 6, 60, 60);
    CheckBox2 = check("CheckBox2", QStringLiteral("passable"), g, 70, 60, 80);
    CheckBox3 = check("CheckBox3", QStringLiteral("door"), g, 152, 60, 60);
    CheckBox5 = check("CheckBox5", QStringLiteral("chest"), g, 214, 60, 60);
    r = Row(g, 6, 82);
    r.label(QStringLiteral("power"), 45);
    Edit5 = r.put(numberEdit("Edit5", g, anyInt));

    GroupBox7 =
        at(named(new FoldGroup(QStringLiteral("Event controls"), 131, GroupBox1), "GroupBox7"), 6, 142, inner, 131);
    g = GroupBox7;
    r = Row(g, 6, 16);
    CheckBox4 = r.put(named(new QCheckBox(QStringLiteral("event"), g), "CheckBox4"), 60);
    Edit3 = r.put(numberEdit("Edit3", g, anyInt));
    ComboBox3 = r.put(named(new QComboBox(g), "ComboBox3"), 170);
    for (const char* t : kEventTypes)
        ComboBox3->addItem(QString::fromUtf8(t));
    ComboBox3->setCurrentIndex(0);
    r = Row(g, 6, 40);
    r.label(QStringLiteral("par1"), 40);
    Edit4 = r.put(numberEdit("Edit4", g, anyInt));
    r.skip(6);
    r.label(QStringLiteral("par2"), 40);
    Edit6 = r.put(numberEdit("Edit6", g, anyInt));
    Button17 = button("Button17", QStringLiteral("s"), g, 6, 64, 30);
    Button16 = button("Button16", QStringLiteral("l"), g, 40, 64, 30);
    Button15 = button("Button15", QStringLiteral(">"), g, 74, 64, 30);

    GroupBox9 =
        at(named(new FoldGroup(QStringLiteral("cell decoration"), 108, GroupBox1), "GroupBox9"), 6, 275, inner, 108);
    g = GroupBox9;
    CheckBox6 = check("CheckBox6", QStringLiteral("floor"), g, 6, 16, 60);
    CheckBox7 = check("CheckBox7", QStringLiteral("ceiling"), g, 70, 16, 70);
    Button9 = button("Button9", QStringLiteral("auto floor/ceil"), g, 144, 16, 90);
    Button21 = button("Button21", QStringLiteral("no f/c"), g, 238, 16, 44);
    label(QStringLiteral("Cell sprite"), g, 6, 38, 60);
    Edit8 = dropDown("Edit8", g, 68, 38, 150);
    Button33 = button("Button33", QStringLiteral("clr empt."), g, 222, 38, 60);
    label(QStringLiteral("overrides (wall, floor, ceil)"), g, 6, 60, 276);
    ComboBox5 = dropDown("ComboBox5", g, 6, 80, 90);
    ComboBox6 = dropDown("ComboBox6", g, 99, 80, 90);
    ComboBox7 = dropDown("ComboBox7", g, 192, 80, 90);

    GroupBox8 = at(named(new FoldGroup(QStringLiteral("Free sprite"), 170, GroupBox1), "GroupBox8"), 6, 385, inner, 170);
    g = GroupBox8;
    ComboBox1 = at(named(new QComboBox(g), "ComboBox1"), 6, 16, 60);
    CheckBox8 = check("CheckBox8", QStringLiteral("Enabled"), g, 72, 16, 80);
    r = Row(g, 6, 40);
    r.label(QStringLiteral("x,y,z"), 40);
    Edit16 = r.put(numberEdit("Edit16", g, anyInt));
    Edit17 = r.put(numberEdit("Edit17", g, anyInt));
    Edit18 = r.put(numberEdit("Edit18", g, anyInt));
    Button10 = r.put(named(new QPushButton(QStringLiteral("act. cell c."), g), "Button10"), 76);
    r = Row(g, 6, 64);
    r.label(QStringLiteral("w,h"), 40);
    Edit19 = r.put(numberEdit("Edit19", g, anyInt));
    Edit20 = r.put(numberEdit("Edit20", g, anyInt));
    CheckBox9 = check("CheckBox9", QStringLiteral("fixed direction (x,y)"), g, 6, 88, 140);
    // A direction shows as the file holds it: up to 15 digits, sign and exponent.
    r = Row(g, 6, 112);
    Edit21 = r.put(numberEdit("Edit21", g, forms::kLongestReal));
    Edit22 = r.put(numberEdit("Edit22", g, forms::kLongestReal));
    r = Row(g, 6, 136);
    r.label(QStringLiteral("sprite"), 40);
    ComboBox2 = r.put(dropDown("ComboBox2", g, 0, 0, 170));
    Button7 = r.put(named(new QPushButton(QStringLiteral("set"), g), "Button7"), 40);
}

void TForm2::buildCentreAndBottom()
{
    const int left = 4 + kColumnWidth + 8;
    Image1 = at(named(new MapPicture(this), "Image1"), left, 54, 1012 - left, 600);
    // A click on the picture takes the keyboard there, so the menu's Copy
    // and Paste keys then work on the map rather than in a text field.
    Image1->setFocusPolicy(Qt::ClickFocus);
    ScrollBar2 = at(named(new QScrollBar(Qt::Vertical, this), "ScrollBar2"), 1016, 54, 18, 600);
    ScrollBar1 = at(named(new QScrollBar(Qt::Horizontal, this), "ScrollBar1"), left, 658, 1012 - left, 18);
    for (QScrollBar* s : {ScrollBar1, ScrollBar2}) {
        s->setRange(0, 0);
        s->setPageStep(0);
    }

    // Below the left column.
    QGroupBox* sc = plainGroup(QStringLiteral("Script controls"), this, 4, 858, 170, 70);
    SpeedButton1 = at(named(new QToolButton(sc), "SpeedButton1"), 6, 18, 50);
    SpeedButton1->setText(QStringLiteral("load"));
    SpeedButton2 = at(named(new QToolButton(sc), "SpeedButton2"), 60, 18, 50);
    SpeedButton2->setText(QStringLiteral("save"));
    CheckBox11 = check("CheckBox11", QStringLiteral("search script"), sc, 6, 42, 150);

    QGroupBox* cursor = plainGroup(QStringLiteral("cursor"), this, 180, 858, 170, 44);
    Label25 = at(named(new QLabel(cursor), "Label25"), 6, 18, 150);

    // The mesh group is as wide as its three number fields in a row.
    QGroupBox* m = new QGroupBox(QStringLiteral("cell meshes"), this);
    m->setObjectName(QStringLiteral("GroupBox3"));
    Edit24 = edit("Edit24", m, 6, 18, 150);
    ComboBox8 = at(named(new QComboBox(m), "ComboBox8"), 160, 18, 60);
    ComboBox8->addItems({QStringLiteral(".obj"), QStringLiteral(".3ds")});
    ComboBox8->hide();
    label(QStringLiteral("Turn angle/roll angle/pitch angle"), m, 6, 42, 228);
    Row r(m, 6, 62);
    Edit28 = r.put(numberEdit("Edit28", m, forms::kLongestInt));
    Edit29 = r.put(numberEdit("Edit29", m, forms::kLongestInt));
    Edit30 = r.put(numberEdit("Edit30", m, forms::kLongestInt));
    const int meshWidth = std::max(240, r.x() + 3);
    r = Row(m, 6, 86);
    Button25 = r.put(named(new QPushButton(QStringLiteral("default"), m), "Button25"), 66);
    Button34 = r.put(named(new QPushButton(QStringLiteral("fo"), m), "Button34"), 40);
    Button35 = r.put(named(new QPushButton(QStringLiteral("^"), m), "Button35"), 30);
    label(QStringLiteral("Move X,Y,Z"), m, 6, 110, 228);
    r = Row(m, 6, 130);
    Edit31 = r.put(numberEdit("Edit31", m, forms::kLongestInt));
    Edit32 = r.put(numberEdit("Edit32", m, forms::kLongestInt));
    Edit33 = r.put(numberEdit("Edit33", m, forms::kLongestInt));
    r = Row(m, 6, 154);
    Button27 = r.put(named(new QPushButton(QStringLiteral("default"), m), "Button27"), 66);
    Button26 = r.put(named(new QPushButton(QStringLiteral("ok"), m), "Button26"), 50);
    m->setGeometry(1034 - meshWidth, 682, meshWidth, 184);

    const int memoRight = m->x() - 6;
    QGroupBox* st = plainGroup(QStringLiteral("Script text"), this, left, 682, memoRight - left, 288);
    ScrMemo = at(named(new QPlainTextEdit(st), "ScrMemo"), 6, 18, st->width() - 12, 262);
    ScrMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
}

void TForm2::connectHandlers()
{
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(Image1, &MapPicture::pointerMoved, this, [this](QPoint p) { Image1MouseMove(p); });
    connect(Image1, &MapPicture::released, this, [this](Qt::MouseButton b, QPoint p) { Image1MouseUp(b, p); });
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [](int v) { G().cx = v; });
    connect(ScrollBar2, &QScrollBar::valueChanged, this, [](int v) { G().cy = v; });

    // Buttons run guarded: a failure ends the action with the error box.
    auto onClick = [this](QAbstractButton* b, void (TForm2::*slot)()) {
        connect(b, &QAbstractButton::clicked, this, [this, slot] { (this->*slot)(); });
    };
    onClick(Button1, &TForm2::Button1Click);
    onClick(Button2, &TForm2::Button2Click);
    onClick(Button3, &TForm2::Button3Click);
    onClick(Button8, &TForm2::Button8Click);
    onClick(Button6, &TForm2::Button6Click);
    onClick(Button4, &TForm2::Button4Click);
    onClick(Button5, &TForm2::Button5Click);
    onClick(Button7, &TForm2::Button7Click);
    onClick(Button14, &TForm2::Button14Click);
    onClick(Button18, &TForm2::Button18Click);
    onClick(Button9, &TForm2::Button9Click);
    onClick(Button21, &TForm2::Button21Click);
    onClick(Button33, &TForm2::Button33Click);
    onClick(Button30, &TForm2::Button30Click);
    onClick(Button31, &TForm2::Button31Click);
    onClick(Button26, &TForm2::Button26Click);
    onClick(Button34, &TForm2::Button34Click);
    onClick(Button35, &TForm2::Button35Click);
    onClick(SpeedButton1, &TForm2::SpeedButton1Click);
    onClick(SpeedButton2, &TForm2::SpeedButton2Click);
    onClick(Button15, &TForm2::Button15Click);
    onClick(Button16, &TForm2::Button16Click);
    onClick(Button17, &TForm2::Button17Click);
    const std::pair<QPushButton*, int> forms[] = {{Button22, 6},  {Button24, 8},  {Button23, 7}, {Button12, 3},
                                                  {Button13, 4}, {Button32, 11}, {Button36, 13}};
    for (const auto& [b, n] : forms)
        connect(b, &QPushButton::clicked, this, [n = n] { forms::guarded([n] { showForm(n); }); });

    auto simple = [this](QAbstractButton* b, std::function<void()> f) {
        connect(b, &QAbstractButton::clicked, this, [f = std::move(f)] { forms::guarded(f); });
    };
    simple(Button19, [this] {
        Edit23->setText(G().mapid);
        mapIdHeld_ = true;
    });
    simple(Button28, [this] {
        // The empty field of a fresh window would take the level's id away.
        requireHeld(mapIdHeld_, QStringLiteral("Map id set"), QStringLiteral("the map id (read it or type it)"));
        // A level without an id has no folder: its scripts, monster list and
        // sky box would no longer reach it.
        if (Edit23->text().isEmpty())
            throw GameError(refusedField(QStringLiteral("Map id set"), Edit23->text(),
                                         QStringLiteral("the level's id, the name of its folder")) +
                            QStringLiteral("; nothing is changed."));
        LevelHeader h = currentLevelHeader();
        h.mapid = Edit23->text();
        requireSavable(h, QStringLiteral("Map id set"));
        G().mapid = h.mapid;
    });
    simple(Button20, [this] {
        const QString id = Edit23->text();
        if (id.isEmpty())
            return;
        requireSafeName(id, QStringLiteral("Map id"));
        const QString folder = gamePath(QStringLiteral("levels/") + id);
        if (!QDir().mkpath(folder))
            throw GameError(folder + QStringLiteral(": the folder cannot be made"));
    });
    simple(Button11, [this] { Edit13->setText(QString::number(G().lookside)); });
    simple(Button29, [this] {
        showDefaultLight();
        lightHeld_ = true;
    });
    simple(Button10, [this] {
        requireSelected(QStringLiteral("act. cell c."));
        Edit16->setText(QString::number(20 * G().wcx));
        Edit17->setText(QString::number(20 * G().wcy));
        Edit18->setText(QStringLiteral("10"));
    });
    simple(Button25, [this] {
        for (QLineEdit* e : {Edit28, Edit29, Edit30})
            e->setText(QStringLiteral("0"));
    });
    simple(Button27, [this] {
        for (QLineEdit* e : {Edit31, Edit32, Edit33})
            e->setText(QStringLiteral("0"));
    });

    markTyped(this, lightHeld_, {Edit35, Edit36, Edit37, Edit38, Edit39, Edit40});
    markTyped(this, mapIdHeld_, {Edit23});
    markTyped(this, meshNameHeld_, {Edit24});
    markHeld(this, memoHeld_, ScrMemo);

    // Controls that write at once: a number that does not read changes
    // nothing, silently.
    const std::pair<QCheckBox*, bool lcell::*> flags[] = {
        {CheckBox1, &lcell::wall},  {CheckBox2, &lcell::passable}, {CheckBox3, &lcell::door},
        {CheckBox4, &lcell::trap},  {CheckBox5, &lcell::chest},    {CheckBox6, &lcell::floor},
        {CheckBox7, &lcell::ceil}};
    for (const auto& [box, field] : flags)
        connect(box, &QCheckBox::toggled, this, [field = field](bool on) {
            if (lcell* c = selected())
                c->*field = on;
        });

    const std::pair<QLineEdit*, int32_t lcell::*> numbers[] = {
        {Edit4, &lcell::doorno}, {Edit6, &lcell::chestno}, {Edit7, &lcell::textid}, {Edit5, &lcell::power},
        {Edit28, &lcell::ta},    {Edit29, &lcell::ra},     {Edit30, &lcell::pa},    {Edit31, &lcell::dx},
        {Edit32, &lcell::dy},    {Edit33, &lcell::dz}};
    for (const auto& [e, field] : numbers)
        connect(e, &QLineEdit::textChanged, this, [field = field](const QString& t) {
            const auto v = parseInt(t);
            lcell* c = selected();
            if (v && c)
                c->*field = *v;
        });

    auto showSprite = [this] {
        const auto x = parseInt(Edit1->text()), y = parseInt(Edit2->text());
        if (x && y && inLevel(*x, *y)) {
            Edit8->setEditText(G().cells[*x][*y].spritename);
            spriteHeld_ = true;
        } else if (x && y) {
            // No cell's sprite: the free sprite's list copies none from it.
            spriteHeld_ = false;
        }
        // Selected at once, not at the next refresh: a field typed into
        // right after writes to the cell x, y name.
        selectTypedCell();
    };
    connect(Edit1, &QLineEdit::textChanged, this, showSprite);
    connect(Edit2, &QLineEdit::textChanged, this, showSprite);

    connect(Edit3, &QLineEdit::textChanged, this, [this](const QString& t) {
        const auto v = parseInt(t);
        if (!v)
            return;
        ComboBox3->setCurrentIndex(*v >= 0 && *v < ComboBox3->count() ? *v : -1);
        if (lcell* c = selected())
            c->traptype = *v;
    });
    connect(ComboBox3, &QComboBox::activated, this, [this](int index) {
        Edit3->setText(QString::number(index));
        if (index != kMultievent)
            return;
        if (const lcell* c = selected())
            forms::swallowed([&] {
                const QString path = eventListPath(c->doorno);
                fillMemo(textOfFile(path), path);
            });
    });

    // The sprite drop-downs write only what the user types or picks, so a
    // refill or a selection never rewrites a cell. A pick is made in the
    // drop-down's own list window, which the level watch does not see: the
    // fields follow the level in play first.
    auto userEdits = [this](QComboBox* c, std::function<void()> f) {
        connect(c, &QComboBox::textActivated, this, [this, f] {
            watch_->follow();
            f();
        });
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [f] { f(); });
    };
    auto spriteFromEdit8 = [this] {
        if (lcell* c = selected())
            c->spritename = savedText(Edit8->currentText());
    };
    userEdits(Edit8, [this, spriteFromEdit8] {
        spriteHeld_ = true;
        spriteFromEdit8();
    });
    // The free sprite's list copies the cell sprite field into the cell:
    // not while that field holds no cell's sprite, which would blank it.
    userEdits(ComboBox2, [this, spriteFromEdit8] {
        if (spriteHeld_)
            spriteFromEdit8();
    });
    const std::pair<QComboBox*, const char*> overrides[] = {{ComboBox5, "w"}, {ComboBox6, "f"}, {ComboBox7, "c"}};
    for (const auto& [box, suffix] : overrides)
        userEdits(box, [box = box, suffix = suffix] {
            forms::swallowed([&] {
                const GameState& g = G();
                if (selected())
                    writeSingleLine(cellSide(g.wcx, g.wcy, QLatin1String(suffix)), box->currentText());
            });
        });

    // The sky box too is taken when its edit ends: a file holding half a
    // number would stop the level, and every game saved on it, from loading.
    connect(Edit25, &QLineEdit::editingFinished, this, [this] {
        // An edit ended by leaving the window after another level came
        // into play was for the level before.
        watch_->follow();
        takeSkybox();
    });

    // The level's size is taken whole when its edit ends (Enter, or leaving
    // the field): typing "200" never passes through 2 and 20 on the way.
    for (QLineEdit* e : {Edit26, Edit27})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            watch_->follow();
            takeSize(e);
        });

    connect(ComboBox4, &QComboBox::activated, this, [this](int index) {
        if (const auto v = parseInt(ComboBox4->itemText(index)))
            G().envir = *v;
    });

    connect(ComboBox1, &QComboBox::activated, this, [this](int n) {
        if (n < 0 || n > 200)
            return;
        GameState& g = G();
        const freesprite& s = g.gfreesprite[n];
        Edit16->setText(QString::number(s.x));
        Edit17->setText(QString::number(s.y));
        Edit18->setText(QString::number(s.z));
        Edit19->setText(QString::number(s.w));
        Edit20->setText(QString::number(s.h));
        Edit21->setText(formatReal(s.dirx));
        Edit22->setText(formatReal(s.diry));
        ComboBox2->setEditText(s.name);
        CheckBox8->setChecked(s.enabled);
        CheckBox9->setChecked(s.fixed);
        g.fsw = n;
    });
}

namespace {

int32_t& sizeOf(bool width)
{
    LevelState& l = G();
    return width ? l.dw : l.dh;
}

} // namespace

bool TForm2::takeSize(QLineEdit* e)
{
    // Only a value the author typed: a field the level filled is the level's.
    if (!e->isModified())
        return true;
    const bool width = e == Edit26;
    const QString typed = e->text();
    const auto v = parseInt(typed.trimmed());
    const QString field = width ? QStringLiteral("Map width") : QStringLiteral("Map height");
    QString why;
    if (!v || *v < 0 || *v > 100) {
        why = refusedField(field, typed, QStringLiteral("a size of 0 to 100"));
    } else {
        // The level must still hold its start and exit, and the player's
        // cell, or neither it nor a game on it could be saved.
        LevelHeader h = currentLevelHeader();
        (width ? h.dw : h.dh) = *v;
        std::optional<LineFault> f = levelHeaderFault(h);
        if (!f)
            f = playerCellFault(G().plx, G().ply, h.dw, h.dh);
        if (!f) {
            sizeOf(width) = *v;
            e->setText(QString::number(*v)); // clears the modified mark
            // A selection the level no longer holds is none at once.
            showCellFlags();
            return true;
        }
        why = QStringLiteral("%1: with %2, the %3").arg(field, QString::number(*v), f->what);
    }
    // Refused: the level stays as it was and the field says so again,
    // before the box takes the focus.
    e->setText(QString::number(sizeOf(width)));
    const QString what = width ? QStringLiteral("width") : QStringLiteral("height");
    forms::showErrorBox(QStringLiteral("%1; the %2 stays %3.").arg(why, what, QString::number(sizeOf(width))));
    return false;
}

bool TForm2::takeSizes() { return takeSize(Edit26) && takeSize(Edit27); }

namespace {

// The level's sky box as its folder holds it: what the next load of the
// level reads (a level without the file has none, 0).
QString levelSkyboxText()
{
    QString text = QStringLiteral("0");
    forms::swallowed([&] {
        const QString path = levelSide(QStringLiteral("skybox.txt"));
        if (fileExists(path))
            text = firstLineIfAny(path);
    });
    return text;
}

} // namespace

void TForm2::showSkybox(bool always)
{
    if (always || !Edit25->isModified()) {
        const QString level = levelSkyboxText();
        if (Edit25->text() != level || Edit25->isModified())
            Edit25->setText(level); // clears the modified mark
    }
}

bool TForm2::takeSkybox()
{
    if (!Edit25->isModified())
        return true;
    const QString typed = Edit25->text();
    const auto v = parseInt(typed);
    QString refused;
    if (!v) {
        refused = refusedField(QStringLiteral("Skybox"), typed, QStringLiteral("a whole number"));
    } else if (G().mapid.isEmpty()) {
        // Its file would be levels/skybox.txt, which every level without an
        // id shares: nothing is written.
        refused = QStringLiteral("Skybox: the level has no map id, so it has no folder for its sky box");
    } else {
        try {
            writeSingleLine(levelSide(QStringLiteral("skybox.txt")), QString::number(*v));
            Edit25->setText(QString::number(*v)); // clears the modified mark
            return true;
        } catch (const std::exception&) {
            refused = QStringLiteral("Skybox: ") + forms::currentErrorMessage();
        }
    }
    // The field shows the level's sky box again, before the box takes the focus.
    showSkybox(true);
    forms::showErrorBox(QStringLiteral("%1; the sky box stays %2.").arg(refused, Edit25->text()));
    return false;
}

void TForm2::showSizes()
{
    for (QLineEdit* e : {Edit26, Edit27}) {
        const QString level = QString::number(sizeOf(e == Edit26));
        if (!e->isModified() && e->text() != level)
            e->setText(level);
    }
}

namespace {

// A control the author types text into (an editable drop-down types into
// its line edit).
bool typesText(const QObject* o)
{
    if (qobject_cast<const QLineEdit*>(o) || qobject_cast<const QPlainTextEdit*>(o))
        return true;
    const auto* c = qobject_cast<const QComboBox*>(o);
    return c && c->isEditable();
}

} // namespace

bool TForm2::eventFilter(QObject* watched, QEvent* e)
{
    // Ctrl+Insert and Shift+Insert are the map's Copy and Paste everywhere
    // but in a text field, where they copy and paste text as in any field;
    // a field claims the key before the menu sees it.
    if (e->type() == QEvent::ShortcutOverride && typesText(watched)) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QKeySequence key(k->keyCombination());
        if (key == MenuCopy->shortcut() || key == MenuPaste->shortcut()) {
            e->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TForm2::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous()) {
        showSkybox(true);
        forms::guarded([this] { FormShow(); });
    }
    if (timerOn_)
        Timer1->start();
}

void TForm2::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (!e->spontaneous())
        Timer1->stop();
}

void TForm2::FormShow()
{
    LineBuffer b;
    b.loadFromFile(gamePath(QStringLiteral("textures/spritelist.txt")));
    QStringList names = b.lines();
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& l, const QString& r) { return l.compare(r, Qt::CaseInsensitive) < 0; });
    for (QComboBox* c : {Edit8, ComboBox2, ComboBox5, ComboBox6, ComboBox7})
        refill(c, names);

    const GameState& g = G();
    QStringList sets;
    for (int i = 0; i < g.sets; ++i)
        sets << QString::number(i);
    refill(ComboBox4, sets);
    ComboBox4->setCurrentIndex(ComboBox4->findText(QString::number(g.envir)));
    QStringList numbers;
    for (int i = 0; i <= 200; ++i)
        numbers << QString::number(i);
    refill(ComboBox1, numbers);
    ComboBox1->setCurrentIndex(0);
}

void TForm2::Timer1Timer()
{
    if (!isVisible())
        return;
    watch_->follow();
    forms::swallowed([this] {
        GameState& g = G();
        RenderMap(Image1->work, Image1->view, Image1->width(), Image1->height(), CheckBox10->isChecked());
        Image1->update();
        selectTypedCell();
        ScrollBar1->setMaximum(std::clamp(g.dw, 0, 100));
        ScrollBar2->setMaximum(std::clamp(g.dh, 0, 100));
        // A size or sky box changed elsewhere (a load, a random level, the
        // next level) shows at once; one being typed is left alone.
        showSizes();
        showSkybox(false);
    });
}

void TForm2::selectTypedCell()
{
    if (!isVisible())
        return;
    // The selection is the cell x, y name, inside the level or not, so the
    // fields, the marker and the tools never name two cells; a text that is
    // no number leaves it.
    GameState& g = G();
    if (const auto x = parseInt(Edit1->text())) {
        g.wcx = *x;
        if (const auto y = parseInt(Edit2->text()))
            g.wcy = *y;
    }
    showCellFlags();
}

void TForm2::showCellFlags()
{
    // Without a cell of the level the cell's controls are greyed and
    // unticked: they take nothing.
    const lcell* c = selected();
    const lcell cell = c ? *c : lcell(); // the boxes write back as they are set
    const std::pair<QCheckBox*, bool> flags[] = {{CheckBox1, c && cell.wall},  {CheckBox2, c && cell.passable},
                                                 {CheckBox3, c && cell.door},  {CheckBox4, c && cell.trap},
                                                 {CheckBox5, c && cell.chest}, {CheckBox6, c && cell.floor},
                                                 {CheckBox7, c && cell.ceil}};
    for (const auto& [box, on] : flags)
        box->setChecked(on);
    for (QWidget* w : std::initializer_list<QWidget*>{
             CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, Edit7, Edit5, Edit3,
             ComboBox3, Edit4, Edit6, Edit8, ComboBox5, ComboBox6, ComboBox7, Edit28, Edit29, Edit30, Edit31,
             Edit32, Edit33})
        w->setEnabled(c != nullptr);
}

void TForm2::showDefaultLight()
{
    // The light a level without a light file gets.
    const std::pair<QLineEdit*, const char*> light[] = {{Edit35, "50"}, {Edit36, "1"},   {Edit37, "1"},
                                                        {Edit38, "255"}, {Edit39, "127"}, {Edit40, "0"}};
    for (const auto& [e, text] : light)
        e->setText(QString::fromLatin1(text));
}

void TForm2::followLevel()
{
    const GameState& g = G();
    // Kept in step with the level: a size or sky box being typed was meant
    // for the level before.
    Edit26->setText(QString::number(g.dw));
    Edit27->setText(QString::number(g.dh));
    showSkybox(true);
    ComboBox4->setCurrentIndex(ComboBox4->findText(QString::number(g.envir)));
    showCellFlags();

    // Filled by a read, a click on a cell or typing: as a fresh window has them.
    Edit23->clear();
    mapIdHeld_ = false;
    for (QLineEdit* e : {Edit9, Edit10, Edit11, Edit12, Edit13})
        e->clear();
    Edit14->setText(QStringLiteral("0"));
    showDefaultLight();
    lightHeld_ = false;
    // The cell's fields; emptied, they write nothing into the cell.
    for (QLineEdit* e : {Edit7, Edit5, Edit3, Edit4, Edit6, Edit24, Edit28, Edit29, Edit30, Edit31, Edit32, Edit33})
        e->clear();
    ComboBox3->setCurrentIndex(0);
    for (QComboBox* c : {Edit8, ComboBox5, ComboBox6, ComboBox7})
        c->setEditText(QString());
    spriteHeld_ = false;
    meshNameHeld_ = false;
    // The free sprite's fields.
    for (QLineEdit* e : {Edit16, Edit17, Edit18, Edit19, Edit20, Edit21, Edit22})
        e->clear();
    ComboBox2->setEditText(QString());
    CheckBox8->setChecked(false);
    CheckBox9->setChecked(false);
    // A script or list loaded or typed for the level before.
    ScrMemo->clear();
    memoFrom_.clear();
    memoHeld_ = false;
}

void TForm2::Image1MouseMove(QPoint at)
{
    const GameState& g = G();
    Label25->setText(QString::number(mapPointerCell(at.x(), g.cx)) + QLatin1Char(',') +
                     QString::number(mapPointerRow(at.y(), g.cy)));
}

void TForm2::Image1MouseUp(Qt::MouseButton button, QPoint at)
{
    forms::guarded([&] {
        GameState& g = G();
        const int col = mapPointerCell(at.x(), g.cx), row = mapPointerRow(at.y(), g.cy);
        if (!inLevel(col, row))
            return;
        Edit1->setText(QString::number(col));
        Edit2->setText(QString::number(row));
        Edit8->setEditText(g.cells[col][row].spritename);
        spriteHeld_ = true;
        g.wcx = col;
        g.wcy = row;
        lcell& c = g.cells[col][row];
        Edit3->setText(QString::number(c.traptype));
        Edit4->setText(QString::number(c.doorno));
        Edit6->setText(QString::number(c.chestno));
        Edit7->setText(QString::number(c.textid));
        ComboBox5->setEditText(firstLineIfAny(cellSide(col, row, QStringLiteral("w"))));
        ComboBox6->setEditText(firstLineIfAny(cellSide(col, row, QStringLiteral("f"))));
        ComboBox7->setEditText(firstLineIfAny(cellSide(col, row, QStringLiteral("c"))));
        ReadCellOverrides(col, row);
        const lcell o = c;
        Edit24->setText(o.wmo);
        Edit28->setText(QString::number(o.ta));
        Edit29->setText(QString::number(o.ra));
        Edit30->setText(QString::number(o.pa));
        Edit31->setText(QString::number(o.dx));
        Edit32->setText(QString::number(o.dy));
        Edit33->setText(QString::number(o.dz));
        Edit5->setText(QString::number(o.power));
        meshNameHeld_ = true;

        if (button == Qt::RightButton) {
            if (!c.wall) {
                c.wall = true;
                c.door = c.floor = c.ceil = c.passable = false;
            } else {
                c.wall = c.door = false;
                c.floor = c.ceil = c.passable = true;
            }
        } else if (button == Qt::MiddleButton) {
            c.door = true;
            c.wall = false;
            c.floor = c.ceil = true;
            c.passable = false;
        }
    });
}

// ---------------------------------------------------------------- buttons

void TForm2::Button1Click()
{
    forms::guarded([this] {
        // A size still being typed is the level's before it is written.
        if (!takeSizes())
            return;
        QString fn = editorDialogs().saveFile(this, QStringLiteral("Save map"), gamePath(QStringLiteral("levels")),
                                              kMapFilter);
        if (fn.isEmpty())
            return;
        if (QFileInfo(fn).suffix().isEmpty())
            fn += QStringLiteral(".map");
        SaveMap(fn);
        // Said for this save only: the game's own saves write a level file
        // too, as one file of several.
        forms::showMessage(QStringLiteral("save complete"));
    });
}

void TForm2::Button2Click()
{
    forms::guarded([this] {
        const QString fn = editorDialogs().openFile(this, QStringLiteral("Open map"),
                                                    gamePath(QStringLiteral("levels")), kMapFilter);
        // A failed load changes nothing and rebuilds nothing; a cancelled
        // dialog rebuilds the level in memory and goes back to its start.
        if (!fn.isEmpty())
            LoadMap(fn);
        showSkybox(true);
        BuildLevel();
        GoToStart();
        // The fields of the level before go first; the loaded one's follow.
        watch_->follow();
        const GameState& g = G();
        Edit23->setText(g.mapid);
        mapIdHeld_ = true;
        Edit26->setText(QString::number(g.dw));
        Edit27->setText(QString::number(g.dh));
    });
}

void TForm2::Button3Click()
{
    forms::guarded([this] {
        if (takeSizes())
            BuildLevel();
    });
}

void TForm2::Button8Click()
{
    forms::guarded([] { ClearLevel(); });
}

void TForm2::Button6Click()
{
    forms::guarded([this] {
        const int32_t ms = needInt(Edit15, "Refresh rate");
        if (ms < 0)
            throw GameError(QStringLiteral("Refresh rate: %1 is below 0").arg(ms));
        // 0 stops the refresh, as the window library's timer does.
        timerOn_ = ms > 0;
        if (!timerOn_) {
            Timer1->stop();
            return;
        }
        Timer1->setInterval(ms);
        if (isVisible())
            Timer1->start();
    });
}

void TForm2::Button4Click()
{
    forms::guarded([this] {
        // All six or none: a start taken half from one cell and half from
        // another, or one the level could not be saved with, is no start.
        LevelHeader h = currentLevelHeader();
        h.spx = needInt(Edit9, "start x");
        h.spy = needInt(Edit10, "start y");
        h.epx = needInt(Edit11, "exit x");
        h.epy = needInt(Edit12, "exit y");
        // Any number of quarter turns; the field shows the facing it gives.
        h.stdx = wrapFacing(needInt(Edit13, "direction"));
        h.stdy = needInt(Edit14, "second direction");
        requireSavable(h, QStringLiteral("start/exit set"));
        setLevelHeader(h);
        Edit13->setText(QString::number(h.stdx));
    });
}

void TForm2::Button5Click()
{
    forms::guarded([this] {
        const GameState& g = G();
        Edit9->setText(QString::number(g.spx));
        Edit10->setText(QString::number(g.spy));
        Edit11->setText(QString::number(g.epx));
        Edit12->setText(QString::number(g.epy));
        Edit13->setText(QString::number(g.stdx));
        Edit14->setText(QString::number(g.stdy));
    });
}

void TForm2::Button7Click()
{
    forms::guarded([this] {
        GameState& g = G();
        if (g.fsw < 0 || g.fsw > 200)
            throw GameError(QStringLiteral("free sprite %1 does not exist").arg(g.fsw));
        freesprite& s = g.gfreesprite[g.fsw];
        s.x = needInt(Edit16, "free sprite x");
        s.y = needInt(Edit17, "free sprite y");
        s.z = needInt(Edit18, "free sprite z");
        s.w = needInt(Edit19, "free sprite w");
        s.h = needInt(Edit20, "free sprite h");
        s.dirx = needReal(Edit21, "direction x");
        s.diry = needReal(Edit22, "direction y");
        s.enabled = CheckBox8->isChecked();
        s.fixed = CheckBox9->isChecked();
        s.name = savedText(ComboBox2->currentText());
    });
}

void TForm2::Button14Click()
{
    forms::guarded([this] {
        if (!editorDialogs().confirm(this, QStringLiteral("Are you sure you want to set cellid automatically?")))
            return;
        GameState& g = G();
        int32_t n = 1;
        for (int x = 0; x <= std::clamp(g.dw, -1, 100); ++x)
            for (int y = 0; y <= std::clamp(g.dh, -1, 100); ++y)
                g.cells[x][y].textid = n++;
    });
}

void TForm2::Button18Click()
{
    forms::guarded([] {
        requireSelected(QStringLiteral("j"));
        GameState& g = G();
        // A saved game keeps the player's cell: one outside the level would
        // not save.
        if (const auto f = playerCellFault(g.wcx, g.wcy, g.dw, g.dh))
            throw GameError(QStringLiteral("j: %1; the player stays.").arg(f->what));
        g.plx = g.wcx;
        g.ply = g.wcy;
        g.port = true;
    });
}

void TForm2::Button9Click()
{
    forms::guarded([this] {
        const QString q = QStringLiteral("Are you sure you want to set floor and ceilings automatically?");
        if (editorDialogs().confirm(this, q))
            AutoPlaceFloorCeil();
    });
}

void TForm2::Button21Click()
{
    forms::guarded([this] {
        if (!editorDialogs().confirm(this, QStringLiteral("Are you sure you want to remove all floors and ceilings?")))
            return;
        GameState& g = G();
        for (int x = 0; x <= std::clamp(g.dw, -1, 100); ++x)
            for (int y = 0; y <= std::clamp(g.dh, -1, 100); ++y)
                g.cells[x][y].floor = g.cells[x][y].ceil = false;
    });
}

void TForm2::Button33Click()
{
    forms::guarded([] {
        GameState& g = G();
        for (int x = 0; x <= std::clamp(g.dw, -1, 100); ++x)
            for (int y = 0; y <= std::clamp(g.dh, -1, 100); ++y)
                if (g.cells[x][y].spritename.isEmpty())
                    g.cells[x][y].spritename = QStringLiteral("0");
    });
}

void TForm2::Button30Click()
{
    forms::guarded([this] {
        // The fields' starting values are no level's light.
        requireHeld(lightHeld_, QStringLiteral("Level light s"),
                    QStringLiteral("the light fields (read, d, or type the values)"));
        lightparams& l = G().playerlight;
        l.constAtt = double(real(needInt(Edit35, "constant attenuation")) / 100.0L);
        l.linAtt = double(real(needInt(Edit36, "linear attenuation")) / 100.0L);
        l.quadAtt = double(real(needInt(Edit37, "quadratic attenuation")) / 100.0L);
        l.r = double(real(needInt(Edit38, "red")) / 255.0L);
        l.g = double(real(needInt(Edit39, "green")) / 255.0L);
        l.b = double(real(needInt(Edit40, "blue")) / 255.0L);
        const QString& mapid = G().mapid;
        if (!mapid.isEmpty())
            requireSafeName(mapid, QStringLiteral("level id"));
        savelight(double(real(needReal(Edit35, "constant attenuation")) / 100.0L),
                  double(real(needReal(Edit36, "linear attenuation")) / 100.0L),
                  double(real(needReal(Edit37, "quadratic attenuation")) / 100.0L),
                  double(real(needReal(Edit38, "red")) / 255.0L), double(real(needReal(Edit39, "green")) / 255.0L),
                  double(real(needReal(Edit40, "blue")) / 255.0L), 1);
    });
}

void TForm2::Button31Click()
{
    forms::guarded([this] {
        const lightparams& l = G().playerlight;
        Edit35->setText(QString::number(dround(real(l.constAtt) * 100.0L)));
        Edit36->setText(QString::number(dround(real(l.linAtt) * 100.0L)));
        Edit37->setText(QString::number(dround(real(l.quadAtt) * 100.0L)));
        Edit38->setText(QString::number(dround(real(l.r) * 255.0L)));
        Edit39->setText(QString::number(dround(real(l.g) * 255.0L)));
        Edit40->setText(QString::number(dround(real(l.b) * 255.0L)));
        lightHeld_ = true;
    });
}

void TForm2::Button26Click()
{
    forms::guarded([this] {
        lcell& c = requireSelected(QStringLiteral("Wall mesh ok"));
        // An empty name that came from no cell would blank this one's mesh.
        requireHeld(meshNameHeld_, QStringLiteral("Wall mesh ok"),
                    QStringLiteral("the mesh fields (click a cell first)"));
        c.wmo = Edit24->text();
        c.ta = needInt(Edit28, "turn angle");
        c.ra = needInt(Edit29, "roll angle");
        c.pa = needInt(Edit30, "pitch angle");
        c.dx = needInt(Edit31, "move x");
        c.dy = needInt(Edit32, "move y");
        c.dz = needInt(Edit33, "move z");
        WriteCellMeshData(G().wcx, G().wcy);
    });
}

void TForm2::Button34Click()
{
    forms::guarded([this] {
        requireSelected(QStringLiteral("Floor mesh fo"));
        requireHeld(meshNameHeld_, QStringLiteral("Floor mesh fo"), QStringLiteral("the mesh name"));
        writeSingleLine(cellSide(G().wcx, G().wcy, QStringLiteral("fo")), Edit24->text());
    });
}

void TForm2::Button35Click()
{
    forms::guarded([this] {
        const lcell& c = requireSelected(QStringLiteral("Floor mesh ^"));
        ReadCellOverrides(G().wcx, G().wcy);
        Edit24->setText(c.fmo);
        meshNameHeld_ = true;
    });
}

void TForm2::SpeedButton1Click()
{
    forms::guarded([this] {
        requireSelected(QStringLiteral("Script load"));
        const GameState& g = G();
        const QString name = scriptName(CheckBox11->isChecked(), g.wcx, g.wcy);
        const QString path = levelSide(name);
        QString text;
        try {
            text = textOfFile(path);
        } catch (const GameError&) {
            forms::showMessage(QStringLiteral("no script for this cell"));
            return;
        }
        fillMemo(text, path);
    });
}

void TForm2::SpeedButton2Click()
{
    forms::guarded([this] {
        requireSelected(QStringLiteral("Script save"));
        const GameState& g = G();
        const bool search = CheckBox11->isChecked();
        const QString name = scriptName(search, g.wcx, g.wcy);
        saveMemoAs(levelSide(name), QStringLiteral("the %1 of cell %2,%3")
                                        .arg(search ? QStringLiteral("search script") : QStringLiteral("script"))
                                        .arg(g.wcx)
                                        .arg(g.wcy),
                   QStringLiteral("Script save"));
    });
}

void TForm2::Button15Click()
{
    forms::guarded([this] {
        QStringList lines = linesOf(ScrMemo->toPlainText());
        lines << Edit3->text() << Edit4->text() << Edit6->text();
        // Added to what the memo holds, from wherever that came.
        fillMemo(lines.join(QLatin1Char('\n')), memoFrom_);
    });
}

void TForm2::Button16Click()
{
    forms::guarded([this] {
        const lcell& c = requireSelected(QStringLiteral("Event list l"));
        // Emptied first: a list that does not read leaves no memo behind.
        ScrMemo->clear();
        memoFrom_.clear();
        memoHeld_ = false;
        const QString path = eventListPath(c.doorno);
        fillMemo(textOfFile(path), path);
    });
}

void TForm2::Button17Click()
{
    forms::guarded([this] {
        const int32_t list = requireSelected(QStringLiteral("Event list s")).doorno;
        saveMemoAs(eventListPath(list), QStringLiteral("event list %1").arg(list), QStringLiteral("Event list s"));
    });
}

void TForm2::CopyClick()
{
    forms::guarded([this] {
        G().cpcell = requireSelected(QStringLiteral("Copy"));
        copied_ = true;
    });
}

void TForm2::PasteClick()
{
    forms::guarded([this] {
        lcell& c = requireSelected(QStringLiteral("Paste"));
        // An empty buffer would blank the cell and its mesh file.
        requireHeld(copied_, QStringLiteral("Paste"), QStringLiteral("the copy buffer (copy a cell first)"));
        const lcell before = c;
        c = G().cpcell;
        try {
            WriteCellMeshData(G().wcx, G().wcy);
        } catch (...) {
            // Without its mesh file the cell would not read back as pasted.
            c = before;
            throw;
        }
    });
}

void TForm2::BufferedCellDataClick()
{
    forms::guarded([this] {
        const lcell& c = G().cpcell;
        auto n = [](int32_t v) { return QString::number(v); };
        const QStringList lines = {
            QStringLiteral("passable=") + boolText(c.passable), QStringLiteral("wall=") + boolText(c.wall),
            QStringLiteral("floor=") + boolText(c.floor),       QStringLiteral("ceil=") + boolText(c.ceil),
            QStringLiteral("chest=") + boolText(c.chest),       QStringLiteral("chestno=") + n(c.chestno),
            QStringLiteral("door=") + boolText(c.door),         QStringLiteral("doorno=") + n(c.doorno),
            QStringLiteral("trap=") + boolText(c.trap),         QStringLiteral("traptype=") + n(c.traptype),
            QStringLiteral("power=") + n(c.power),              QStringLiteral("textid=") + n(c.textid),
            QStringLiteral("spritename=") + c.spritename,       QStringLiteral("cco=") + c.cco,
            QStringLiteral("fco=") + c.fco,                     QStringLiteral("wco=") + c.wco,
            QStringLiteral("wmo=") + c.wmo,                     QStringLiteral("ta=") + n(c.ta),
            QStringLiteral("ra=") + n(c.ra),                    QStringLiteral("pa=") + n(c.pa),
            QStringLiteral("dx=") + n(c.dx),                    QStringLiteral("dy=") + n(c.dy),
            QStringLiteral("dz=") + n(c.dz)};
        fillMemo(lines.join(QLatin1Char('\n')), QString());
    });
}

void TForm2::fillMemo(const QString& text, const QString& from)
{
    ScrMemo->setPlainText(text);
    memoFrom_ = from;
    memoHeld_ = true;
}

void TForm2::saveMemoAs(const QString& path, const QString& what, const QString& action)
{
    requireHeld(memoHeld_, action, QStringLiteral("the memo (%1)").arg(QFileInfo(path).fileName()));
    // Another file's text, or text never loaded, over a file that exists.
    if (memoFrom_ != path && fileExists(path) &&
        !editorDialogs().confirm(this, QStringLiteral("Are you sure you want to overwrite %1?").arg(what)))
        return;
    bufferOf(ScrMemo->toPlainText()).saveToFile(path);
    // The memo is now that file's text.
    memoFrom_ = path;
}

void TForm2::RandomClick()
{
    forms::guarded([] {
        RandomMap();
        // A player left outside the new level could not be saved there: he
        // goes to its start, the view jumping there as for "j".
        GameState& g = G();
        if (playerCellFault(g.plx, g.ply, g.dw, g.dh)) {
            GoToStart();
            g.port = true;
        }
        BuildLevel();
    });
}

void TForm2::ScriptingReferenceClick()
{
    forms::guarded([] {
        const QString path = gamePath(QStringLiteral("scripting_ref.docx"));
        if (!fileExists(path))
            throw GameError(path + QStringLiteral(": the scripting reference is missing"));
        if (!editorDialogs().openDocument(path))
            throw GameError(path + QStringLiteral(": no program could open the scripting reference"));
    });
}

} // namespace mf
