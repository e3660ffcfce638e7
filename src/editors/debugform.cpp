/*
 * Runs the debug window: eight check boxes switch eight boolean block flags in the game state, one
 * field sets the level's step count, and a group reads and writes body-part placement files of
 * four values (w, h, x, y), chosen by sex, part and id. Showing the window fills the boxes and the
 * steps from the game state, and a LevelWatch refreshes the steps when another level comes into
 * play. Read loads a file into the four fields and marks them held. Set and set all refuse until
 * the values are held and valid, then write the file in its own encoding and line breaks. Set all
 * writes the same values for every id of the chosen part.
 */
#include "editors/debugform.h"

#include "core/errors.h"
#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "editors/editorwindow.h"
#include "editors/fieldinput.h"
#include "platform/forms/fields.h"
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

// Index of the torso in ComboBox2: its values must be whole numbers, and set all writes only id 0
// for it.
constexpr int torso = 3;

// The eight block flags in order, so box n maps to element n-1; the pointers point into the
// GameState that G() returns.
std::array<bool*, 8> blocks()
{
    GameState& g = G();
    return {&g.block1, &g.block2, &g.block3, &g.block4, &g.block5, &g.block6, &g.block7, &g.block8};
}

} // namespace

TForm14::TForm14(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Caption, a 449 by 299 client area, resizable and not kept on top.
    applyWindowLook(*this, {"debugging and system editing", 449, 299, false, false});

    auto* ticks = new QGroupBox(QStringLiteral("cadencer 1 control blocks"), this);
    auto* tickGrid = new QGridLayout(ticks);
    std::array<QCheckBox**, 8> boxes = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4,
                                        &CheckBox5, &CheckBox6, &CheckBox7, &CheckBox8};
    // Two columns: box i goes to row i/2, column i%2, so CheckBox5 (i = 4) sits at row 2, column
    // 0.
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("CheckBox%1").arg(i + 1);
        auto* box = new QCheckBox(name, ticks);
        box->setObjectName(name);
        *boxes[size_t(i)] = box;
        tickGrid->addWidget(box, i / 2, i % 2);
        // i is captured by value, so each box reports its own number 1..8.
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
    // Index 0 is male and 1 is female; placementFile uses that index as the folder number.
    ComboBox1->addItems({QStringLiteral("male"), QStringLiteral("female")});
    ComboBox1->setCurrentIndex(0);
    ComboBox2 = named(new QComboBox(parts), "ComboBox2");
    // The order matches the prefixes in placementFile and the torso constant.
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
    // Each field is as wide as the longest value it takes.
    for (QLineEdit* e : {Edit1, Edit2, Edit4, Edit5})
        e->setFixedWidth(forms::fieldWidthFor(*e, forms::kLongestInt));
    Edit3->setFixedWidth(forms::fieldWidthFor(*Edit3, forms::kLongestCount)); // an id, 0 and up
    for (QPushButton* b : {Button2, Button3, Button4}) {
        b->setMinimumWidth(0);
        // Each button is fixed at its caption's advance plus 16 pixels, so the three buttons take
        // no more room than their text.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
    }
    LabeledEdit1->setFixedWidth(forms::fieldWidthFor(*LabeledEdit1, forms::kLongestInt));
    {
        auto* l = new QGridLayout(parts);
        l->setHorizontalSpacing(4);
        l->addWidget(ComboBox1, 0, 0, 1, 2);
        l->addWidget(ComboBox2, 0, 2, 1, 2);
        l->addWidget(new QLabel(QStringLiteral("id")), 1, 0);
        l->addWidget(Edit3, 1, 1);
        l->addWidget(Button2, 1, 2);
        l->addWidget(Button3, 1, 3);
        // One value a row: fields wide enough for any value still fit
        // the window's width.
        l->addWidget(Button4, 2, 2, 1, 2);
        const std::pair<const char*, QLineEdit*> values[] = {{"w", Edit1}, {"h", Edit2}, {"x", Edit4}, {"y", Edit5}};
        // The values start at row 2, so w shares its row with "set all", and h, x, y take rows 3
        // to 5.
        int row = 2;
        for (const auto& [name, e] : values) {
            l->addWidget(new QLabel(QString::fromLatin1(name)), row, 0);
            l->addWidget(e, row++, 1);
        }
    }

    auto* left = new QVBoxLayout;
    left->addWidget(ticks);
    left->addWidget(steps);
    left->addStretch(1);
    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(6, 6, 6, 6);
    main->addLayout(left);
    main->addWidget(parts, 0, Qt::AlignTop);

    // Typing into any of the four value fields sets valuesHeld_, so typed values count as held
    // just like a file read.
    markTyped(this, valuesHeld_, {Edit1, Edit2, Edit4, Edit5});

    onClick(Button1, this, &TForm14::Button1Click);
    onClick(Button2, this, &TForm14::Button2Click);
    onClick(Button3, this, &TForm14::Button3Click);
    onClick(Button4, this, &TForm14::Button4Click);
    // The steps shown are the level's: another level shows its own, so
    // "set" never gives the new level the old one's count.
    new LevelWatch(*this, [this] { LabeledEdit1->setText(QString::number(G().levelsteps)); });
}

void TForm14::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show from the window system, such as restoring a minimized window, does not
    // refill the controls.
    if (!event->spontaneous())
        forms::guarded([this] { FormShow(); });
}

void TForm14::FormShow()
{
    // Box i shows flag i, the same pairing CheckBoxClick writes through.
    const std::array<bool*, 8> b = blocks();
    const std::array<QCheckBox*, 8> boxes = {CheckBox1, CheckBox2, CheckBox3, CheckBox4,
                                             CheckBox5, CheckBox6, CheckBox7, CheckBox8};
    for (size_t i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(*b[i]);
    LabeledEdit1->setText(QString::number(G().levelsteps));
}

void TForm14::CheckBoxClick(int n, bool checked)
{
    // Any n outside 1..8 is ignored.
    if (n >= 1 && n <= 8)
        *blocks()[size_t(n - 1)] = checked;
}

void TForm14::Button1Click()
{
    // requireInt throws a GameError naming the field when the text does not read, and levelsteps
    // keeps its value.
    G().levelsteps = requireInt(LabeledEdit1, QStringLiteral("level steps"));
}

QString TForm14::placementFile(int id, const char* action) const
{
    // One file-name prefix per body part, indexed by ComboBox2.
    static const char* const prefixes[] = {"head_", "hair_", "hairb_", "torso_"};
    const int sex = ComboBox1->currentIndex();
    const int part = ComboBox2->currentIndex();
    // A combo box with no selection gives -1, which is refused here before prefixes is indexed.
    if (sex < 0 || sex > 1 || part < 0 || part > 3)
        throw GameError(QStringLiteral("%1: choose a sex and a body part").arg(QLatin1String(action)));
    // Female (1), hair (1), id 7 gives bodypartdata/1/hair_7.txt, resolved by gamePath.
    return gamePath(QStringLiteral("bodypartdata/%1/%2%3.txt").arg(sex).arg(QLatin1String(prefixes[part])).arg(id));
}

void TForm14::Button2Click()
{
    // The id must lie in 0..INT32_MAX, so a negative id is refused before any file is read.
    const int id = requireId(Edit3, QStringLiteral("id"), 0, INT32_MAX);
    LineBuffer buf;
    buf.loadFromFile(placementFile(id, "read"));
    const std::array<QLineEdit*, 4> edits = {Edit1, Edit2, Edit4, Edit5};
    for (int i = 0; i < 4; ++i)
        edits[size_t(i)]->setText(i < buf.count() ? buf.line(i) : QStringLiteral("0"));
    // Held even when the file was short, since the fields now show what it holds.
    valuesHeld_ = true;
}

void TForm14::checkValues(const char* action) const
{
    // Nothing read or typed yet: refuse, so the fresh form's zeros are never written.
    requireHeld(valuesHeld_, QLatin1String(action), QStringLiteral("w, h, x, y (read a file or type the values)"));
    const std::pair<QLineEdit*, const char*> values[] = {{Edit1, "w"}, {Edit2, "h"}, {Edit4, "x"}, {Edit5, "y"}};
    if (ComboBox2->currentIndex() == torso) {
        // The portrait takes the torso's proportion from whole numbers, read
        // as they stand (no blanks around them).
        for (const auto& [e, name] : values)
            if (!parseInt(e->text()))
                throw GameError(refusedField(QLatin1String(name), e->text(), QStringLiteral("a whole number")));
        // The dereference is sound because the loop above has already refused any field that does
        // not parse.
        if (*parseInt(Edit2->text()) == 0)
            throw GameError(QStringLiteral("h: a torso's height cannot be 0"));
        return;
    }
    // Every other part accepts any number parseReal reads, whole or not.
    for (const auto& [e, name] : values)
        if (!parseReal(e->text()))
            throw GameError(refusedField(QLatin1String(name), e->text(), QStringLiteral("a number")));
}

namespace {

// How a placement file already ends its lines: the portrait's files have no
// line break after the last value, some end their lines in LF or CR alone,
// and a read and set must leave them byte for byte.
struct FileEnding {
    // As detected by LineBuffer; it stays Plain for a new file.
    TextEncoding encoding = TextEncoding::Plain;
    QString lineBreak = QStringLiteral("\r\n"); // a new file's, as the pack writes them
    bool finalBreak = false; // a new file is written like the pack's
};

FileEnding endingOf(const QString& path)
{
    // The defaults describe a file that does not exist yet.
    FileEnding e;
    if (!fileExists(path))
        return e;
    forms::swallowed([&] {
        LineBuffer old;
        old.loadFromFile(path);
        e.encoding = old.encoding();
        QFile f(path);
        // If the raw file cannot be opened, the encoding stays as read and the breaks keep their
        // defaults.
        if (!f.open(QIODevice::ReadOnly))
            return;
        const QByteArray b = f.readAll();
        // Line breaks are the code units 13 and 10 in every encoding the
        // buffer reads; UTF-16 takes two bytes a unit.
        const bool wide = e.encoding == TextEncoding::Utf16LE || e.encoding == TextEncoding::Utf16BE;
        // The step in bytes from one code unit to the next.
        const qsizetype unit = wide ? 2 : 1;
        const auto codeAt = [&](qsizetype i) -> char16_t {
            if (!wide)
                return uchar(b[i]);
            // UTF-16LE puts the low byte first, UTF-16BE the high byte, so the bytes 0D 00 in
            // UTF-16LE give code 13.
            const uchar lo = uchar(b[e.encoding == TextEncoding::Utf16LE ? i : i + 1]);
            const uchar hi = uchar(b[e.encoding == TextEncoding::Utf16LE ? i + 1 : i]);
            return char16_t(lo | hi << 8);
        };
        // In a UTF-16 file, a trailing odd byte is dropped by the integer division.
        const qsizetype units = b.size() / unit;
        // The file's first line break is its own.
        for (qsizetype k = 0; k < units; ++k) {
            const char16_t c = codeAt(k * unit);
            if (c == u'\n') {
                e.lineBreak = QStringLiteral("\n");
                break;
            }
            if (c == u'\r') {
                // A CR followed by LF gives CRLF and a lone CR gives CR: the text "a\r\nb" yields
                // "\r\n".
                e.lineBreak = k + 1 < units && codeAt((k + 1) * unit) == u'\n' ? QStringLiteral("\r\n")
                                                                                  : QStringLiteral("\r");
                break;
            }
        }
        // An empty file has no last unit, so finalBreak stays false.
        const char16_t last = units > 0 ? codeAt((units - 1) * unit) : 0;
        e.finalBreak = last == u'\n' || last == u'\r';
    });
    return e;
}

} // namespace

void TForm14::writeValues(int id, const char* action) const
{
    // Throws before anything is written when no sex or part is chosen.
    const QString path = placementFile(id, action);
    const FileEnding ending = endingOf(path);
    QStringList lines;
    for (QLineEdit* e : {Edit1, Edit2, Edit4, Edit5})
        lines << oneLine(e->text());
    // The values 10, 20, 3, 4 with CRLF and no final break give "10\r\n20\r\n3\r\n4".
    QString text = lines.join(ending.lineBreak);
    if (ending.finalBreak)
        text += ending.lineBreak;
    writeFileAtomic(path, encodeText(text, ending.encoding));
}

void TForm14::Button3Click()
{
    // The id is checked before the values, so a bad id is reported first.
    const int id = requireId(Edit3, QStringLiteral("id"), 0, INT32_MAX);
    checkValues("set");
    writeValues(id, "set");
}

void TForm14::Button4Click()
{
    checkValues("set all");
    // Called only for its check; the path it returns is discarded.
    placementFile(0, "set all"); // a sex and part are chosen
    const GameState& g = G();
    const bool male = ComboBox1->currentIndex() == 0;
    // Face uses the head counts, hair and hair back share the hair counts, and the torso writes
    // only id 0.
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
    // A count of 0 or less in the game state writes nothing.
    if (count <= 0)
        return;
    // The folder is checked once up front, so a missing or read-only folder fails before the first
    // file.
    requireFolderOf(placementFile(0, "set all"), QStringLiteral("set all"));
    // One file an id: a failure part way says which were written.
    QStringList saved;
    for (int id = 0; id < count; ++id) {
        // Edit3 shows the id being written, so after a failure it holds the id that failed.
        Edit3->setText(QString::number(id));
        const int left = count - 1 - id;
        // rest names the ids not yet reached: with a count of 5, id 2 gives "ids 3 to 4", id 3
        // gives "id 4", and id 4 gives nothing.
        const QString rest = left == 0   ? QString()
                             : left == 1 ? QStringLiteral("id %1").arg(count - 1)
                                         : QStringLiteral("ids %1 to %2").arg(id + 1).arg(count - 1);
        writeNext(saved, placementFile(id, "set all"), [&] { writeValues(id, "set all"); }, rest);
    }
}

} // namespace mf
