#include "editors/vareditor.h"

#include "core/gamestate.h"
#include "core/linebuffer.h"
#include "editors/editorwindow.h"
#include "editors/fieldinput.h"
#include "platform/forms/fields.h"
#include "platform/forms/guard.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace mf {

namespace {

// The tables iv and sv hold variables 0..1000.
std::optional<int32_t> variableId(const QLineEdit* edit)
{
    return typedId(edit, QStringLiteral("var id"), 0, 1000);
}

} // namespace

TForm6::TForm6(QWidget* parent) : QWidget(parent, Qt::Window)
{
    applyWindowLook(*this, {"Variable editor", 213, 81, true, true});
    Label1 = named(new QLabel(QStringLiteral("var id"), this), "Label1");
    Edit1 = named(new QLineEdit(QStringLiteral("0"), this), "Edit1");
    forms::fitText(Edit1, QStringLiteral("1000")); // the last variable
    RadioButton1 = named(new QRadioButton(QStringLiteral("int"), this), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("str"), this), "RadioButton2");
    RadioButton1->setChecked(true); // the two are exclusive: ticking one clears the other
    Button1 = named(new QPushButton(QStringLiteral("read"), this), "Button1");
    Edit2 = named(new QLineEdit(this), "Edit2");
    forms::fitText(Edit2, forms::kLongestInt); // any whole number a variable holds
    Button2 = named(new QPushButton(QStringLiteral("set"), this), "Button2");

    auto* l = new QGridLayout(this);
    l->setContentsMargins(6, 4, 6, 4);
    l->setSpacing(3);
    l->addWidget(Label1, 0, 0);
    l->addWidget(Edit1, 0, 1);
    l->addWidget(RadioButton1, 0, 2);
    l->addWidget(RadioButton2, 0, 3);
    l->addWidget(Button1, 1, 0);
    l->addWidget(Edit2, 1, 1, 1, 2);
    l->addWidget(Button2, 1, 3);

    // The value field holds a value once it was read or typed into.
    markTyped(this, valueHeld_, {Edit2});

    onClick(Button1, this, &TForm6::Button1Click);
    onClick(Button2, this, &TForm6::Button2Click);
}

void TForm6::Button1Click()
{
    const auto id = variableId(Edit1);
    if (!id)
        return;
    const GameState& g = G();
    Edit2->setText(RadioButton1->isChecked() ? QString::number(g.iv[*id]) : g.sv[*id]);
    valueHeld_ = true;
}

void TForm6::Button2Click()
{
    // The fresh window's empty value field would blank a variable.
    requireHeld(valueHeld_, QStringLiteral("set"), QStringLiteral("the value"));
    GameState& g = G();
    if (RadioButton1->isChecked()) {
        // The value is read before the id.
        const auto v = typedInt(Edit2, QStringLiteral("value"));
        if (!v)
            return;
        if (const auto id = variableId(Edit1))
            g.iv[*id] = *v;
    } else if (const auto id = variableId(Edit1)) {
        g.sv[*id] = savedText(Edit2->text()); // as a save carries it
    }
}

} // namespace mf
