#pragma once
// The character and monster editor. It edits one character at a time in the
// working record tempchar: a monster file with its name override, or the live
// player. A 200 ms timer copies the controls into the record; save and "apply
// to player" take the controls first themselves, and refuse a field that does
// not read.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace mf {

class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    void FormShow();             // fills the monster list
    void ListBox1Click(int row); // a monster chosen: its id, then load
    void Button1Click();         // load
    void Button2Click();         // save
    void Button3Click();         // fight
    void Button4Click();         // read player
    void Button5Click();         // apply to player
    void Button6Click();         // add perk pnt
    void Timer1Timer();
    // Shows tempchar in the controls.
    void DisplayTempcharData();

    QListWidget* ListBox1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr;
    // The labeled edits' fields; their captions are labels of their own.
    QLineEdit *LabeledEdit1 = nullptr, *LabeledEdit2 = nullptr, *LabeledEdit3 = nullptr, *LabeledEdit4 = nullptr,
              *LabeledEdit5 = nullptr, *LabeledEdit6 = nullptr, *LabeledEdit7 = nullptr, *LabeledEdit8 = nullptr,
              *LabeledEdit9 = nullptr, *LabeledEdit10 = nullptr, *LabeledEdit11 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QListWidget *CheckListBox1 = nullptr, *CheckListBox2 = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectActions();
    // Copies every control into tempchar after checking that each number
    // reads; on the first that does not, a message naming it and false, with
    // tempchar unchanged.
    bool takeControls();
    // The override of the monster in Edit1 for the language in Edit2, or "".
    QString overrideText() const;
    // Whether the fields hold a character: one was loaded or read from the
    // player, or the author typed into them. A fresh editor holds none.
    bool hasCharacter() const { return loaded_ || typed_; }
    bool loaded_ = false, typed_ = false;
};

} // namespace mf
