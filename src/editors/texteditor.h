#pragma once
// The text editor: a message's title and body, a plain text or a script file,
// in the language folder typed; and the whole string table for reference.
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace mf {

class TForm8 : public QWidget {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    void Button1Click(); // save
    void Button2Click(); // load
    void Button3Click(); // show strarr
    void Timer1Timer();

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QPlainTextEdit *Memo1 = nullptr, *Memo2 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr;
    QTimer* Timer1 = nullptr;

private:
    struct Files {
        QString title; // empty: the title box is not used
        QString body;  // both within the game folder
    };
    // The files the two boxes stand for, from the fields and check boxes.
    Files files() const;
    // Whether each box holds a text that was loaded, listed or typed.
    bool titleHeld_ = false, bodyHeld_ = false;
    // The files the boxes were last loaded from or saved to.
    Files from_;
};

} // namespace mf
