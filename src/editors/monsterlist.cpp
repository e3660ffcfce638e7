#include "editors/monsterlist.h"

#include "core/gamestate.h"
#include "core/levelfiles.h"
#include "editors/editorwindow.h"
#include "editors/fieldinput.h"
#include "platform/forms/guard.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace mf {

namespace {

void setAll(bool allowed)
{
    for (bool& b : G().monsterlist)
        b = allowed;
}

} // namespace

TForm13::TForm13(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"monster list", 436, 524, true, true});
    CheckListBox1 = named(new QListWidget(this), "CheckListBox1");
    Button1 = named(new QPushButton(QStringLiteral("Read"), this), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("Save"), this), "Button2");
    Button3 = named(new QPushButton(QStringLiteral("sel all"), this), "Button3");
    Button4 = named(new QPushButton(QStringLiteral("clr all"), this), "Button4");

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addSpacing(12);
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    buttons->addStretch(1);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 8, 8);
    l->addWidget(CheckListBox1, 1);
    l->addLayout(buttons);

    onClick(Button1, this, &TForm13::Button1Click);
    onClick(Button2, this, &TForm13::Button2Click);
    onClick(Button3, this, &TForm13::Button3Click);
    onClick(Button4, this, &TForm13::Button4Click);
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // A tick on an old level's list is not this level's: the list empties
        // once the click is done with it.
        if (!watch_->current()) {
            QMetaObject::invokeMethod(this, [this] { watch_->follow(); }, Qt::QueuedConnection);
            return;
        }
        const int v = CheckListBox1->row(item);
        if (G().monsterlist.inRange(v))
            G().monsterlist[v] = item->checkState() == Qt::Checked;
    });
    watch_ = new LevelWatch(*this, [this] { CheckListBox1->clear(); });
}

void TForm13::Button1Click()
{
    LoadMonsterList();
    ShowMonData();
}

void TForm13::Button2Click()
{
    // A list read on another level is none of this one's: emptied first.
    watch_->follow();
    // Without a level id (a random level has none) the file would land in
    // the levels folder itself.
    if (G().mapid.isEmpty()) {
        forms::showErrorBox(QStringLiteral("Save: the level in play has no level id (a random level has none); "
                                           "give it one with the map editor's Map id \"set\" first."));
        return;
    }
    // The list is empty until Read, "sel all" or "clr all": the author has
    // seen no ticks, so nothing would say what the file gets.
    requireHeld(CheckListBox1->count() > 0, QStringLiteral("Save"),
                QStringLiteral("the monster list (press Read first)"));
    SaveMonsterList();
}

void TForm13::Button3Click()
{
    setAll(true);
    ShowMonData();
}

void TForm13::Button4Click()
{
    setAll(false);
    ShowMonData();
}

void TForm13::ShowMonData()
{
    const GameState& g = G();
    const QSignalBlocker block(CheckListBox1);
    watch_->take();
    CheckListBox1->clear();
    for (int v = 0; v <= 100; ++v) {
        const QString& n = g.monsters[v].oname;
        auto* item = new QListWidgetItem(
            n.isEmpty() ? QString::number(v) : QString::number(v) + QStringLiteral(") ") + n, CheckListBox1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(g.monsterlist[v] ? Qt::Checked : Qt::Unchecked);
    }
}

} // namespace mf
