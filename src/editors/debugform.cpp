#include "editors/debugform.h"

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
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <array>

namespace mf {

namespace {

template <typename T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

constexpr int torso = 3;

std::array<bool*, 8> blocks()
{
    GameState& g = G();
    return {&g.block1, &g.block2, &g.block3, &g.block4, &g.block5, &g.block6, &g.block7, &g.block8};
}

} // namespace

TForm14::TForm14(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"debugging and system editing", 449, 299, false, false});

    auto* ticks = new QGroupBox(QStringLiteral("cadencer 1 control blocks"), this);
    auto* tickGrid = new QGridLayout(ticks);
    std::array<QCheckBox**, 8> boxes = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4,
                                        &CheckBox5, &CheckBox6, &CheckBox7, &CheckBox8};
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("CheckBox%1").arg(i + 1);
        auto* box = new QCheckBox(name, ticks);
        box->setObjectName(name);
        *boxes[size_t(i)] = box;
        tickGrid->addWidget(box, i / 2, i % 2);
        connect(box, &QCheckBox::toggled, this,
                [this, i](bool on) { forms::guarded([&] { CheckBoxClick(i + 1, on); }); });
    }

    auto* steps = new QGroupBox(QStringLiteral("levelsteps"), this);
    LabeledEdit1 = named(new QLineEdit(QStringLiteral("0"), steps), "LabeledEdit1");
    Button1 = named(new QPushButton(QStringLiteral("set"), steps), "Button1");
    {
        auto* l = new QGridLayout(steps);
        l->addWidget(new QLabel(QStringLiteral("level steps")), 0, 0);
        l->addWidget(LabeledEdit1, 1, 0);
        l->addWidget(Button1, 1, 1);
    }

    auto* parts = new QGroupBox(QStringLiteral("bodypartdata config"), this);
    ComboBox1 = named(new QComboBox(parts), "ComboBox1");
    ComboBox1->addItems({QStringLiteral("male"), QStringLiteral("female")});
    ComboBox1->setCurrentIndex(0);
    ComboBox2 = named(new QComboBox(parts), "ComboBox2");
    ComboBox2->addItems({QStringLiteral("face"), QStringLiteral("hair"), QStringLiteral("hair back"),
                         QStringLiteral("torso")});
    ComboBox2->setCurrentIndex(0);
    Edit3 = named(new QLineEdit(QStringLiteral("0"), parts), "Edit3");
    Button2 = named(new QPushButton(QStringLiteral("read"), parts), "Button2");
    Button3 = named(new QPushButton(QStringLiteral("set"), parts), "Button3");
    Button4 = named(new QPushButton(QStringLiteral("set all"), parts), "Button4");
    Edit1 = named(new QLineEdit(QStringLiteral("0"), parts), "Edit1");
    Edit2 = named(new QLineEdit(QStringLiteral("0"), parts), "Edit2");
    Edit4 = named(new QLineEdit(QStringLiteral("0"), parts), "Edit4");
    Edit5 = named(new QLineEdit(QStringLiteral("0"), parts), "Edit5");
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        e->setFixedWidth(50);
    for (QPushButton* b : {Button2, Button3, Button4}) {
        b->setMinimumWidth(0);
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
    }
    LabeledEdit1->setFixedWidth(70);
    {
        auto* l = new QGridLayout(parts);
        l->addWidget(ComboBox1, 0, 0, 1, 2);
        l->addWidget(ComboBox2, 0, 2, 1, 2);
        l->addWidget(new QLabel(QStringLiteral("id")), 1, 0);
        l->addWidget(Edit3, 1, 1);
        l->addWidget(Button2, 1, 2);
        l->addWidget(Button3, 1, 3);
        l->addWidget(Button4, 2, 3);
        l->addWidget(new QLabel(QStringLiteral("w")), 3, 0);
        l->addWidget(Edit1, 3, 1);
        l->addWidget(new QLabel(QStringLiteral("h")), 3, 2);
        l->addWidget(Edit2, 3, 3);
        l->addWidget(new QLabel(QStringLiteral("x")), 4, 0);
        l->addWidget(Edit4, 4, 1);
        l->addWidget(new QLabel(QStringLiteral("y")), 4, 2);
        l->addWidget(Edit5, 4, 3);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(ticks);
    left->addWidget(steps);
    left->addStretch(1);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addWidget(parts, 0, Qt::AlignTop);

    onClick(Button1, this, &TForm14::Button1Click);
    onClick(Button2, this, &TForm14::Button2Click);
    onClick(Button3, this, &TForm14::Button3Click);
    onClick(Button4, this, &TForm14::Button4Click);
}

void TForm14::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        forms::guarded([this] { FormShow(); });
}

void TForm14::FormShow()
{
    const std::array<bool*, 8> b = blocks();
    const std::array<QCheckBox*, 8> boxes = {CheckBox1, CheckBox2, CheckBox3, CheckBox4,
                                             CheckBox5, CheckBox6, CheckBox7, CheckBox8};
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(*b[i]);
    LabeledEdit1->setText(QString::number(G().levelsteps));
}

void TForm14::CheckBoxClick(int n, bool checked)
{
    if (n >= 1 && n <= 8)
        *blocks()[size_t(n - 1)] = checked;
}

void TForm14::Button1Click()
{
    G().levelsteps = requireInt(LabeledEdit1, QStringLiteral("level steps"));
}

QString TForm14::placementFile(int id) const
{
    static const char* const prefixes[] = {"head_", "hair_", "hairb_", "torso_"};
    const int sex = ComboBox1->currentIndex();
    const int part = ComboBox2->currentIndex();
    if (sex < 0 || sex > 1 || part < 0 || part > 3)
        throw GameError(QStringLiteral("choose a sex and a body part"));
    return gamePath(QStringLiteral("bodypartdata/%1/%2%3.txt").arg(sex).arg(QLatin1String(prefixes[part])).arg(id));
}

void TForm14::Button2Click()
{
    const int id = requireId(Edit3, QStringLiteral("id"), 0, INT32_MAX);
    LineBuffer buf;
    buf.loadFromFile(placementFile(id));
    const std::array<QLineEdit*, 4> edits = {Edit1, Edit2, Edit4, Edit5};
    for (int i = 0; i < 4; ++i)
        edits[size_t(i)]->setText(i < buf.count() ? buf.line(i) : QStringLiteral("0"));
}

void TForm14::checkValues() const
{
    const std::pair<QLineEdit*, const char*> values[] = {{Edit1, "w"}, {Edit2, "h"}, {Edit4, "x"}, {Edit5, "y"}};
    if (ComboBox2->currentIndex() == torso) {
        // The portrait takes the torso's proportion from whole numbers.
        for (const auto& [e, name] : values)
            requireInt(e, QString::fromLatin1(name));
        if (*parseInt(Edit2->text()) == 0)
            throw GameError(QStringLiteral("h: a torso's height cannot be 0"));
        return;
    }
    for (const auto& [e, name] : values)
        if (!parseReal(e->text()))
            throw GameError(QStringLiteral("%1: \"%2\" is not a number").arg(QLatin1String(name), e->text()));
}

namespace {

// How a placement file already ends: the portrait's files have no line break
// after the last value, and a read and set must leave them byte for byte.
struct FileEnding {
    TextEncoding encoding = TextEncoding::Plain;
    bool lineBreak = false; // a new file is written like the pack's
};

FileEnding endingOf(const QString& path)
{
    FileEnding e;
    if (!fileExists(path))
        return e;
    forms::swallowed([&] {
        LineBuffer old;
        old.loadFromFile(path);
        e.encoding = old.encoding();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray b = f.readAll();
        // The last character's low byte: UTF-16LE puts it first.
        const qsizetype at = b.size() - (e.encoding == TextEncoding::Utf16LE ? 2 : 1);
        e.lineBreak = at >= 0 && (b[at] == '\n' || b[at] == '\r');
    });
    return e;
}

} // namespace

void TForm14::writeValues(int id) const
{
    const QString path = placementFile(id);
    const FileEnding ending = endingOf(path);
    QStringList lines;
    for (QLineEdit* e : {Edit1, Edit2, Edit4, Edit5})
        lines << oneLine(e->text());
    QString text = lines.join(QStringLiteral("\r\n"));
    if (ending.lineBreak)
        text += QStringLiteral("\r\n");
    writeFileAtomic(path, encodeText(text, ending.encoding));
}

void TForm14::Button3Click()
{
    const int id = requireId(Edit3, QStringLiteral("id"), 0, INT32_MAX);
    checkValues();
    writeValues(id);
}

void TForm14::Button4Click()
{
    checkValues();
    placementFile(0); // a sex and part are chosen
    const GameState& g = G();
    const bool male = ComboBox1->currentIndex() == 0;
    int count = 1;
    switch (ComboBox2->currentIndex()) {
    case 0:
        count = male ? g.maxheadsm : g.maxheadsf;
        break;
    case 1:
    case 2:
        count = male ? g.maxhairm : g.maxhairf;
        break;
    default:
        count = 1;
    }
    for (int id = 0; id < count; ++id) {
        Edit3->setText(QString::number(id));
        writeValues(id);
    }
}

} // namespace mf
