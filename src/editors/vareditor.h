#pragma once
// The script variable editor: reads and sets one variable of the running
// game, iv[id] or sv[id].
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mf {

class TForm6 : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);

    void Button1Click(); // read
    void Button2Click(); // set

    QLabel* Label1 = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr;

private:
    bool valueHeld_ = false; // the value field was read or typed into
};

} // namespace mf
