/*
 * Edits the game's text files in two boxes, a header and a text. files() works out which paths the
 * boxes stand for from the id, the locale and the two check boxes. Load fills the boxes from those
 * paths; save checks that each box used was loaded or typed into and that its lines read back
 * whole, asks before overwriting an existing file it did not last load or save, and then writes
 * the files together. from_ records the last files loaded or saved, and a one-second timer keeps
 * the header box and Script enabled to match Plain text.
 */
#include "editors/texteditor.h"

#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "editors/editordialogs.h"
#include "editors/editorwindow.h"
#include "editors/fieldinput.h"
#include "platform/forms/guard.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace mf {

namespace {

// Every line of the box reads back whole, or nothing of the pair is written.
void requireWholeLines(const QPlainTextEdit* box, const QString& field)
{
    const QStringList lines = linesOf(box->toPlainText());
    for (int i = 0; i < lines.size(); ++i)
        requireWholeLine(lines[i], QStringLiteral("%1, line %2").arg(field).arg(i + 1));
}

void saveFrom(const QPlainTextEdit* box, const QString& path) { bufferOf(box->toPlainText()).saveToFile(path); }

} // namespace

TForm8::TForm8(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"Text Edit", 527, 262, false, false});

    Label1 = named(new QLabel(QStringLiteral("Header"), this), "Label1");
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Label2 = named(new QLabel(QStringLiteral("Text"), this), "Label2");
    Memo2 = named(new QPlainTextEdit(this), "Memo2");
    Label3 = named(new QLabel(QStringLiteral("Locale:"), this), "Label3");
    Edit2 = named(new QLineEdit(QStringLiteral("en"), this), "Edit2");
    Edit1 = named(new QLineEdit(this), "Edit1");
    CheckBox1 = named(new QCheckBox(QStringLiteral("Plain text"), this), "CheckBox1");
    CheckBox2 = named(new QCheckBox(QStringLiteral("Script"), this), "CheckBox2");
    Button1 = named(new QPushButton(QStringLiteral("save"), this), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("load"), this), "Button2");
    Button3 = named(new QPushButton(QStringLiteral("show strarr"), this), "Button3");
    // The header is capped at 60 pixels, so the Text box takes the spare height.
    Memo1->setMaximumHeight(60);
    Edit2->setFixedWidth(50);

    auto* main = new QVBoxLayout(this);
    main->addWidget(Label1);
    main->addWidget(Memo1);
    main->addWidget(Label2);
    main->addWidget(Memo2, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(Label3);
    row->addWidget(Edit2);
    row->addWidget(Edit1, 1);
    row->addWidget(CheckBox1);
    row->addWidget(CheckBox2);
    main->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button3);
    main->addLayout(buttons);

    // A box stands for its file once it was loaded, listed or typed into.
    markHeld(this, titleHeld_, Memo1);
    markHeld(this, bodyHeld_, Memo2);

    onClick(Button1, this, &TForm8::Button1Click);
    onClick(Button2, this, &TForm8::Button2Click);
    onClick(Button3, this, &TForm8::Button3Click);

    // The timer is owned by the form and ticks once a second.
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { forms::swallowed([this] { Timer1Timer(); }); });
    Timer1->start();
}

TForm8::Files TForm8::files() const
{
    // The id is checked first, so a bad id is reported before the locale. With id "intro": Plain
    // text and Script give scripts/intro.txt and ignore the locale; Plain text alone gives
    // text/en/intro.txt; neither gives text/en/txt_intro_h.txt and text/en/txt_intro.txt.
    const QString id = requireName(Edit1, QStringLiteral("text id"));
    if (CheckBox1->isChecked() && CheckBox2->isChecked())
        return {QString(), QStringLiteral("scripts/") + id + QStringLiteral(".txt")};
    const QString locale = requireName(Edit2, QStringLiteral("Locale"));
    const QString folder = QStringLiteral("text/") + locale + QLatin1Char('/');
    if (CheckBox1->isChecked())
        return {QString(), folder + id + QStringLiteral(".txt")};
    return {folder + QStringLiteral("txt_") + id + QStringLiteral("_h.txt"),
            folder + QStringLiteral("txt_") + id + QStringLiteral(".txt")};
}

void TForm8::Button2Click()
{
    const Files f = files();
    // With no header file, Memo1 keeps whatever it held.
    if (!f.title.isEmpty())
        Memo1->setPlainText(textOfFile(gamePath(f.title)));
    Memo2->setPlainText(textOfFile(gamePath(f.body)));
    // Set only once the reads above have run.
    from_ = f;
}

void TForm8::Button1Click()
{
    const Files f = files();
    // A box nothing was loaded or typed into would empty its file.
    if (!f.title.isEmpty())
        requireHeld(titleHeld_, QStringLiteral("save"), QStringLiteral("the Header (%1)").arg(f.title));
    requireHeld(bodyHeld_, QStringLiteral("save"), QStringLiteral("the Text (%1)").arg(f.body));
    if (!f.title.isEmpty())
        requireWholeLines(Memo1, QStringLiteral("Header"));
    requireWholeLines(Memo2, QStringLiteral("Text"));
    // Another text, or one never loaded, over a file that exists: ask first.
    QStringList over;
    // A path counts when it is set, is neither file last loaded or saved, and already exists in
    // the game folder.
    for (const QString& file : {f.title, f.body})
        if (!file.isEmpty() && file != from_.title && file != from_.body && QFileInfo::exists(gamePath(file)))
            over << file;
    if (!over.isEmpty() &&
        !editorDialogs().confirm(this, QStringLiteral("Are you sure you want to overwrite %1?")
                                           .arg(over.join(QStringLiteral(" and ")))))
        return;
    // The header and the text are one save: both, or a box saying which.
    const QString folderField = f.title.isEmpty() && CheckBox2->isChecked() ? QStringLiteral("save")
                                                                            : QStringLiteral("Locale");
    std::vector<FileWrite> writes;
    if (!f.title.isEmpty())
        writes.push_back({gamePath(f.title), folderField, [&] { saveFrom(Memo1, gamePath(f.title)); }});
    writes.push_back({gamePath(f.body), folderField, [&] { saveFrom(Memo2, gamePath(f.body)); }});
    writeFiles(writes);
    // Saving the same files again will not ask a second time.
    from_ = f;
}

void TForm8::Button3Click()
{
    const GameState& g = G();
    QStringList lines;
    // 10001 entries, for indices 0 through 10000 inclusive, each shown as "n) text".
    lines.reserve(10001);
    for (int n = 0; n <= 10000; ++n)
        lines << QStringLiteral("%1) %2").arg(n).arg(g.strarr[n]);
    // This replaces whatever the Text box held.
    Memo2->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm8::Timer1Timer()
{
    // The controls are left alone while the window is hidden.
    if (!isVisible())
        return;
    const bool plain = CheckBox1->isChecked();
    // Plain text has no header, so Memo1 is disabled; Script is enabled only with Plain text,
    // since files() reads it only then.
    Memo1->setEnabled(!plain);
    CheckBox2->setEnabled(plain);
}

} // namespace mf
