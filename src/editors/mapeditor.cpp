#include "editors/mapeditor.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "editors/editordialogs.h"
#include "editors/editorwindow.h"
#include "editors/maprender.h"
#include "game/levelflow.h"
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
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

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

// The selected cell; null when the selection is not a cell of the grid.
lcell* selected()
{
    GameState& g = G();
    if (g.wcx < 0 || g.wcx > 100 || g.wcy < 0 || g.wcy > 100)
        return nullptr;
    return &g.cells[g.wcx][g.wcy];
}

lcell& requireSelected()
{
    if (lcell* c = selected())
        return *c;
    throw GameError(QStringLiteral("no cell is selected"));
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
    throw GameError(QStringLiteral("%1: \"%2\" is not a whole number").arg(QLatin1String(what), e->text()));
}

double needReal(const QLineEdit* e, const char* what)
{
    if (const auto v = parseReal(e->text()))
        return *v;
    throw GameError(QStringLiteral("%1: \"%2\" is not a number").arg(QLatin1String(what), e->text()));
}

void requireInLevel(int x, int y, const char* what)
{
    if (!inLevel(x, y))
        throw GameError(QStringLiteral("%1: (%2, %3) is outside the level").arg(QLatin1String(what)).arg(x).arg(y));
}

// The memo's lines as the line buffer would hold them (a final line break
// starts no line).
QStringList memoLines(const QPlainTextEdit* memo)
{
    QString text = memo->toPlainText();
    if (text.isEmpty())
        return {};
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

void setMemoLines(QPlainTextEdit* memo, const LineBuffer& b)
{
    QStringList lines;
    for (int i = 0; i < b.count(); ++i)
        lines << b.line(i);
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

void saveMemo(const QPlainTextEdit* memo, const QString& path)
{
    LineBuffer b;
    for (const QString& l : memoLines(memo))
        b.append(l);
    b.saveToFile(path);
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

TForm2*& saveReporter()
{
    static TForm2* w = nullptr;
    return w;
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
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    buildMenu();
    buildTopBar();
    buildMapProperties();
    buildCellProperties();
    buildCentreAndBottom();
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connectHandlers();
    // Copy and Paste are the menu's in every field, as the menu bar's keys
    // come before a field's own.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The last editor made reports the level saves (the program makes one).
    saveReporter() = this;
    setSaveCompleteHook([] {
        if (saveReporter() && saveReporter()->isVisible())
            forms::showMessage(QStringLiteral("save complete"));
    });
}

TForm2::~TForm2()
{
    // The window closes on the way out, which ends an edit of a size field:
    // nothing may take it then.
    for (QLineEdit* e : {Edit26, Edit27})
        disconnect(e, &QLineEdit::editingFinished, this, nullptr);
    if (saveReporter() == this)
        saveReporter() = nullptr;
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
    Edit15->setFixedWidth(40);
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

void TForm2::buildMapProperties()
{
    GroupBox5 = at(named(new FoldGroup(QStringLiteral("Map properties"), 235, this), "GroupBox5"), 4, 54, 300, 235);
    QWidget* g = GroupBox5;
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

    QGroupBox* se = plainGroup(QStringLiteral("start/exit"), g, 4, 82, 292, 66);
    label(QStringLiteral("start"), se, 6, 16, 30);
    Edit9 = edit("Edit9", se, 38, 16, 36);
    Edit10 = edit("Edit10", se, 76, 16, 36);
    label(QStringLiteral("exit"), se, 118, 16, 26);
    Edit11 = edit("Edit11", se, 146, 16, 36);
    Edit12 = edit("Edit12", se, 184, 16, 36);
    label(QStringLiteral("direction"), se, 6, 40, 52);
    Edit13 = edit("Edit13", se, 60, 40, 36);
    // Kept for the file's second facing value; nobody types it.
    Edit14 = edit("Edit14", se, 98, 40, 30, QStringLiteral("0"));
    Edit14->setEnabled(false);
    Edit14->hide();
    Button4 = button("Button4", QStringLiteral("set"), se, 132, 40, 40);
    Button5 = button("Button5", QStringLiteral("read"), se, 174, 40, 40);
    Button11 = button("Button11", QStringLiteral("lookside"), se, 216, 40, 70);

    label(QStringLiteral("Level environment"), g, 6, 150, 110);
    ComboBox4 = at(named(new QComboBox(g), "ComboBox4"), 120, 150, 80);

    QGroupBox* light = plainGroup(QStringLiteral("Level light"), g, 4, 172, 292, 60);
    Button31 = button("Button31", QStringLiteral("read"), light, 6, 16, 40);
    label(QStringLiteral("Atten (c/l/q)"), light, 50, 16, 80);
    Edit35 = edit("Edit35", light, 132, 16, 36, QStringLiteral("50"));
    Edit36 = edit("Edit36", light, 170, 16, 36, QStringLiteral("1"));
    Edit37 = edit("Edit37", light, 208, 16, 36, QStringLiteral("1"));
    label(QStringLiteral("Color (RGB)"), light, 50, 38, 80);
    Edit38 = edit("Edit38", light, 132, 38, 36, QStringLiteral("255"));
    Edit39 = edit("Edit39", light, 170, 38, 36, QStringLiteral("127"));
    Edit40 = edit("Edit40", light, 208, 38, 36, QStringLiteral("0"));
    Button29 = button("Button29", QStringLiteral("d"), light, 248, 38, 20);
    Button30 = button("Button30", QStringLiteral("s"), light, 270, 38, 20);
}

void TForm2::buildCellProperties()
{
    GroupBox1 = at(named(new QGroupBox(QStringLiteral("Cell Properties"), this), "GroupBox1"), 4, 292, 300, 562);

    GroupBox10 = at(named(new FoldGroup(QStringLiteral("general"), 122, GroupBox1), "GroupBox10"), 6, 18, 288, 122);
    QWidget* g = GroupBox10;
    label(QStringLiteral("Cell ID"), g, 6, 16, 45);
    Edit7 = edit("Edit7", g, 52, 16, 60);
    Button14 = button("Button14", QStringLiteral("Auto"), g, 116, 16, 44);
    label(QStringLiteral("x, y"), g, 6, 38, 45);
    Edit1 = edit("Edit1", g, 52, 38, 40, QStringLiteral("1"));
    Edit2 = edit("Edit2", g, 96, 38, 40, QStringLiteral("1"));
    Button18 = button("Button18", QStringLiteral("j"), g, 140, 38, 24);
    CheckBox1 = check("CheckBox1", QStringLiteral("wall"), g, 6, 60, 60);
    CheckBox2 = check("CheckBox2", QStringLiteral("passable"), g, 70, 60, 80);
    CheckBox3 = check("CheckBox3", QStringLiteral("door"), g, 152, 60, 60);
    CheckBox5 = check("CheckBox5", QStringLiteral("chest"), g, 214, 60, 60);
    label(QStringLiteral("power"), g, 6, 82, 45);
    Edit5 = edit("Edit5", g, 52, 82, 60);

    GroupBox7 =
        at(named(new FoldGroup(QStringLiteral("Event controls"), 131, GroupBox1), "GroupBox7"), 6, 142, 288, 131);
    g = GroupBox7;
    CheckBox4 = check("CheckBox4", QStringLiteral("event"), g, 6, 16, 60);
    Edit3 = edit("Edit3", g, 70, 16, 36);
    ComboBox3 = at(named(new QComboBox(g), "ComboBox3"), 110, 16, 170);
    for (const char* t : kEventTypes)
        ComboBox3->addItem(QString::fromUtf8(t));
    ComboBox3->setCurrentIndex(0);
    label(QStringLiteral("par1"), g, 6, 40, 40);
    Edit4 = edit("Edit4", g, 48, 40, 60);
    label(QStringLiteral("par2"), g, 116, 40, 40);
    Edit6 = edit("Edit6", g, 158, 40, 60);
    Button17 = button("Button17", QStringLiteral("s"), g, 6, 64, 30);
    Button16 = button("Button16", QStringLiteral("l"), g, 40, 64, 30);
    Button15 = button("Button15", QStringLiteral(">"), g, 74, 64, 30);

    GroupBox9 =
        at(named(new FoldGroup(QStringLiteral("cell decoration"), 108, GroupBox1), "GroupBox9"), 6, 275, 288, 108);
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

    GroupBox8 = at(named(new FoldGroup(QStringLiteral("Free sprite"), 170, GroupBox1), "GroupBox8"), 6, 385, 288, 170);
    g = GroupBox8;
    ComboBox1 = at(named(new QComboBox(g), "ComboBox1"), 6, 16, 60);
    CheckBox8 = check("CheckBox8", QStringLiteral("Enabled"), g, 72, 16, 80);
    label(QStringLiteral("x,y,z"), g, 6, 40, 40);
    Edit16 = edit("Edit16", g, 48, 40, 50);
    Edit17 = edit("Edit17", g, 100, 40, 50);
    Edit18 = edit("Edit18", g, 152, 40, 50);
    Button10 = button("Button10", QStringLiteral("act. cell c."), g, 206, 40, 76);
    label(QStringLiteral("w,h"), g, 6, 64, 40);
    Edit19 = edit("Edit19", g, 48, 64, 50);
    Edit20 = edit("Edit20", g, 100, 64, 50);
    CheckBox9 = check("CheckBox9", QStringLiteral("fixed direction (x,y)"), g, 6, 88, 140);
    Edit21 = edit("Edit21", g, 148, 88, 60);
    Edit22 = edit("Edit22", g, 210, 88, 60);
    label(QStringLiteral("sprite"), g, 6, 112, 40);
    ComboBox2 = dropDown("ComboBox2", g, 48, 112, 170);
    Button7 = button("Button7", QStringLiteral("set"), g, 222, 112, 40);
}

void TForm2::buildCentreAndBottom()
{
    Image1 = at(named(new MapPicture(this), "Image1"), 312, 54, 700, 600);
    ScrollBar2 = at(named(new QScrollBar(Qt::Vertical, this), "ScrollBar2"), 1016, 54, 18, 600);
    ScrollBar1 = at(named(new QScrollBar(Qt::Horizontal, this), "ScrollBar1"), 312, 658, 700, 18);
    for (QScrollBar* s : {ScrollBar1, ScrollBar2}) {
        s->setRange(0, 0);
        s->setPageStep(0);
    }

    QGroupBox* sc = plainGroup(QStringLiteral("Script controls"), this, 312, 682, 170, 70);
    SpeedButton1 = at(named(new QToolButton(sc), "SpeedButton1"), 6, 18, 50);
    SpeedButton1->setText(QStringLiteral("load"));
    SpeedButton2 = at(named(new QToolButton(sc), "SpeedButton2"), 60, 18, 50);
    SpeedButton2->setText(QStringLiteral("save"));
    CheckBox11 = check("CheckBox11", QStringLiteral("search script"), sc, 6, 42, 150);

    QGroupBox* cursor = plainGroup(QStringLiteral("cursor"), this, 312, 756, 170, 44);
    Label25 = at(named(new QLabel(cursor), "Label25"), 6, 18, 150);

    QGroupBox* st = plainGroup(QStringLiteral("Script text"), this, 488, 682, 300, 288);
    ScrMemo = at(named(new QPlainTextEdit(st), "ScrMemo"), 6, 18, 288, 262);
    ScrMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ScrMemo->setLineWrapMode(QPlainTextEdit::NoWrap);

    QGroupBox* m = plainGroup(QStringLiteral("cell meshes"), this, 794, 682, 240, 200);
    m->setObjectName(QStringLiteral("GroupBox3"));
    Edit24 = edit("Edit24", m, 6, 18, 150);
    ComboBox8 = at(named(new QComboBox(m), "ComboBox8"), 160, 18, 60);
    ComboBox8->addItems({QStringLiteral(".obj"), QStringLiteral(".3ds")});
    ComboBox8->hide();
    label(QStringLiteral("Turn angle/roll angle/pitch angle"), m, 6, 42, 228);
    Edit28 = edit("Edit28", m, 6, 62, 50);
    Edit29 = edit("Edit29", m, 60, 62, 50);
    Edit30 = edit("Edit30", m, 114, 62, 50);
    Button25 = button("Button25", QStringLiteral("default"), m, 168, 62, 66);
    Button34 = button("Button34", QStringLiteral("fo"), m, 6, 86, 40);
    Button35 = button("Button35", QStringLiteral("^"), m, 50, 86, 30);
    label(QStringLiteral("Move X,Y,Z"), m, 6, 110, 228);
    Edit31 = edit("Edit31", m, 6, 130, 50);
    Edit32 = edit("Edit32", m, 60, 130, 50);
    Edit33 = edit("Edit33", m, 114, 130, 50);
    Button27 = button("Button27", QStringLiteral("default"), m, 168, 130, 66);
    Button26 = button("Button26", QStringLiteral("ok"), m, 6, 154, 50);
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
    simple(Button19, [this] { Edit23->setText(G().mapid); });
    simple(Button28, [this] {
        const QString id = Edit23->text();
        if (!id.isEmpty())
            requireSafeName(id, QStringLiteral("Map id"));
        G().mapid = id;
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
        Edit35->setText(QStringLiteral("50"));
        Edit36->setText(QStringLiteral("1"));
        Edit37->setText(QStringLiteral("1"));
        Edit38->setText(QStringLiteral("255"));
        Edit39->setText(QStringLiteral("127"));
        Edit40->setText(QStringLiteral("0"));
    });
    simple(Button10, [this] {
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
        if (x && y && inLevel(*x, *y))
            Edit8->setEditText(G().cells[*x][*y].spritename);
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
                LineBuffer b;
                b.loadFromFile(eventListPath(c->doorno));
                setMemoLines(ScrMemo, b);
            });
    });

    // The sprite drop-downs write only what the user types or picks, so a
    // refill or a selection never rewrites a cell.
    auto userEdits = [this](QComboBox* c, std::function<void()> f) {
        connect(c, &QComboBox::textActivated, this, [f] { f(); });
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [f] { f(); });
    };
    auto spriteFromEdit8 = [this] {
        if (lcell* c = selected())
            c->spritename = Edit8->currentText();
    };
    userEdits(Edit8, spriteFromEdit8);
    userEdits(ComboBox2, spriteFromEdit8);
    const std::pair<QComboBox*, const char*> overrides[] = {{ComboBox5, "w"}, {ComboBox6, "f"}, {ComboBox7, "c"}};
    for (const auto& [box, suffix] : overrides)
        userEdits(box, [box = box, suffix = suffix] {
            forms::swallowed([&] {
                const GameState& g = G();
                if (selected())
                    writeSingleLine(cellSide(g.wcx, g.wcy, QLatin1String(suffix)), box->currentText());
            });
        });

    connect(Edit25, &QLineEdit::textChanged, this, [](const QString& t) {
        forms::swallowed([&] { writeSingleLine(levelSide(QStringLiteral("skybox.txt")), t); });
    });

    // The level's size is taken whole when its edit ends (Enter, or leaving
    // the field): typing "200" never passes through 2 and 20 on the way.
    connect(Edit26, &QLineEdit::editingFinished, this, [this] { takeSize(Edit26); });
    connect(Edit27, &QLineEdit::editingFinished, this, [this] { takeSize(Edit27); });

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
    const auto v = parseInt(e->text().trimmed());
    if (v && *v >= 0 && *v <= 100) {
        sizeOf(width) = *v;
        e->setText(QString::number(*v)); // clears the modified mark
        return true;
    }
    // Refused: the level stays as it was and the field says so again,
    // before the box takes the focus.
    const QString typed = e->text();
    e->setText(QString::number(sizeOf(width)));
    forms::showErrorBox(QStringLiteral("Map %1: \"%2\" is not a size of 0 to 100; the %1 stays %3.")
                            .arg(width ? QStringLiteral("width") : QStringLiteral("height"), typed)
                            .arg(sizeOf(width)));
    return false;
}

bool TForm2::takeSizes() { return takeSize(Edit26) && takeSize(Edit27); }

void TForm2::showSizes()
{
    for (QLineEdit* e : {Edit26, Edit27}) {
        const QString level = QString::number(sizeOf(e == Edit26));
        if (!e->isModified() && e->text() != level)
            e->setText(level);
    }
}

bool TForm2::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QKeySequence key(k->keyCombination());
        if (key == MenuCopy->shortcut() || key == MenuPaste->shortcut()) {
            e->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void TForm2::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous())
        forms::guarded([this] { FormShow(); });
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
    QStringList names;
    for (int i = 0; i < b.count(); ++i)
        names << b.line(i);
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
    forms::swallowed([this] {
        GameState& g = G();
        RenderMap(Image1->work, Image1->view, Image1->width(), Image1->height(), CheckBox10->isChecked());
        Image1->update();
        // Typed coordinates select a cell of the level; anything else leaves it.
        const auto x = parseInt(Edit1->text());
        if (x && inLevel(*x, 0)) {
            g.wcx = *x;
            const auto y = parseInt(Edit2->text());
            if (y && inLevel(0, *y))
                g.wcy = *y;
        }
        if (const lcell* c = selected()) {
            const lcell cell = *c; // the boxes write back as they are set
            CheckBox1->setChecked(cell.wall);
            CheckBox2->setChecked(cell.passable);
            CheckBox3->setChecked(cell.door);
            CheckBox4->setChecked(cell.trap);
            CheckBox5->setChecked(cell.chest);
            CheckBox6->setChecked(cell.floor);
            CheckBox7->setChecked(cell.ceil);
        }
        ScrollBar1->setMaximum(std::clamp(g.dw, 0, 100));
        ScrollBar2->setMaximum(std::clamp(g.dh, 0, 100));
        // A size changed elsewhere (a load, a random level) shows at once;
        // one being typed is left alone.
        showSizes();
    });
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
        const QString sky = levelSide(QStringLiteral("skybox.txt"));
        if (fileExists(sky))
            Edit25->setText(firstLineIfAny(sky));
        BuildLevel();
        GoToStart();
        const GameState& g = G();
        Edit23->setText(g.mapid);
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
        GameState& g = G();
        const int32_t spx = needInt(Edit9, "start x");
        requireInLevel(spx, 0, "start x");
        g.spx = spx;
        const int32_t spy = needInt(Edit10, "start y");
        requireInLevel(0, spy, "start y");
        g.spy = spy;
        const int32_t epx = needInt(Edit11, "exit x");
        requireInLevel(epx, 0, "exit x");
        g.epx = epx;
        const int32_t epy = needInt(Edit12, "exit y");
        requireInLevel(0, epy, "exit y");
        g.epy = epy;
        g.stdx = needInt(Edit13, "direction");
        g.stdy = needInt(Edit14, "second direction");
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
        s.name = ComboBox2->currentText();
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
        GameState& g = G();
        requireInLevel(g.wcx, g.wcy, "jump");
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
    });
}

void TForm2::Button26Click()
{
    forms::guarded([this] {
        lcell& c = requireSelected();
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
        requireSelected();
        writeSingleLine(cellSide(G().wcx, G().wcy, QStringLiteral("fo")), Edit24->text());
    });
}

void TForm2::Button35Click()
{
    forms::guarded([this] {
        const lcell& c = requireSelected();
        ReadCellOverrides(G().wcx, G().wcy);
        Edit24->setText(c.fmo);
    });
}

void TForm2::SpeedButton1Click()
{
    forms::guarded([this] {
        const GameState& g = G();
        const QString name = scriptName(CheckBox11->isChecked(), g.wcx, g.wcy);
        LineBuffer b;
        try {
            b.loadFromFile(levelSide(name));
        } catch (const GameError&) {
            forms::showMessage(QStringLiteral("no script for this cell"));
            return;
        }
        setMemoLines(ScrMemo, b);
    });
}

void TForm2::SpeedButton2Click()
{
    forms::guarded([this] {
        const GameState& g = G();
        const QString name = scriptName(CheckBox11->isChecked(), g.wcx, g.wcy);
        saveMemo(ScrMemo, levelSide(name));
    });
}

void TForm2::Button15Click()
{
    forms::guarded([this] {
        QStringList lines = memoLines(ScrMemo);
        lines << Edit3->text() << Edit4->text() << Edit6->text();
        ScrMemo->setPlainText(lines.join(QLatin1Char('\n')));
    });
}

void TForm2::Button16Click()
{
    forms::guarded([this] {
        const lcell& c = requireSelected();
        ScrMemo->clear();
        LineBuffer b;
        b.loadFromFile(eventListPath(c.doorno));
        setMemoLines(ScrMemo, b);
    });
}

void TForm2::Button17Click()
{
    forms::guarded([this] { saveMemo(ScrMemo, eventListPath(requireSelected().doorno)); });
}

void TForm2::CopyClick()
{
    forms::guarded([] { G().cpcell = requireSelected(); });
}

void TForm2::PasteClick()
{
    forms::guarded([] {
        requireSelected() = G().cpcell;
        WriteCellMeshData(G().wcx, G().wcy);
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
        ScrMemo->setPlainText(lines.join(QLatin1Char('\n')));
    });
}

void TForm2::RandomClick()
{
    forms::guarded([] {
        RandomMap();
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
